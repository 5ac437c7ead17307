// A grid as an .xlsx workbook through libxlsxwriter: rows streamed in the grid's order
// (constant-memory mode), one cell format per column built from its display format, the headings
// of a grouped grid in bold above their rows.
#include "shell/mensagens.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>
#include <QUrl>

#include <xlsxwriter.h>

#include <memory>
#include <vector>

namespace funcoes {

std::function<QString()> gEscolherArquivoXLSX = [] {
    QString arquivo = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Exportar Dados"), QString(),
                                                   QStringLiteral("Excel (*.xlsx)"));
    if (!arquivo.isEmpty() && !arquivo.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".xlsx");
    return arquivo;
};

std::function<void(const QString&)> gAbrirArquivo = [](const QString& arquivo) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
};

namespace {

// Days since 1899-12-30, the serial numbers spreadsheets keep dates as.
double serialData(const QDate& d) { return double(QDate(1899, 12, 30).daysTo(d)); }

QByteArray mascaraNumero(const QString& m)
{
    return m.isEmpty() ? QByteArray("#,##0.00") : m.toUtf8();
}

QByteArray mascaraData(const QString& m)
{
    return m.isEmpty() ? QByteArray("dd/mm/yyyy") : m.toLower().replace(QStringLiteral("nn"), QStringLiteral("mm")).toUtf8();
}

}  // namespace

bool GravarGradeXLSX(const TGrade& grade, const QString& arquivo, QString* erro)
{
    auto falha = [erro](const QString& m) {
        if (erro)
            *erro = m;
        return false;
    };
    const QAbstractItemModel* fonte = grade.modelo();
    if (!fonte)
        return falha(QStringLiteral("A grade não tem dados."));
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    const QByteArray caminho = arquivo.toLocal8Bit();
    lxw_workbook* wb = workbook_new_opt(caminho.constData(), &opcoes);
    if (!wb)
        return falha(QStringLiteral("Não foi possível criar o arquivo ") + arquivo);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);

    const QHeaderView* h = grade.view()->horizontalHeader();
    struct Coluna {
        int indice;
        TipoColuna tipo;
        lxw_format* formato;
    };
    std::vector<Coluna> colunas;
    lxw_format* cabecalho = workbook_add_format(wb);
    format_set_bold(cabecalho);
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c))
            continue;
        const FormatoColuna f = grade.formato(c);
        lxw_format* fmt = nullptr;
        if (f.tipo != TipoColuna::Texto) {
            fmt = workbook_add_format(wb);
            const QByteArray m = f.tipo == TipoColuna::Numero ? mascaraNumero(f.mascara) : mascaraData(f.mascara);
            format_set_num_format(fmt, m.constData());
        }
        colunas.push_back({c, f.tipo, fmt});
        const QByteArray titulo = grade.caption(c).toUtf8();
        worksheet_write_string(ws, 0, lxw_col_t(colunas.size() - 1), titulo.constData(), cabecalho);
        worksheet_set_column(ws, lxw_col_t(colunas.size() - 1), lxw_col_t(colunas.size() - 1),
                             qMax(8.0, h->sectionSize(c) / 7.0), nullptr);
    }

    // Grouped, each group's heading goes above its rows, every group expanded.
    const QSortFilterProxyModel* proxy = grade.proxy();
    const std::vector<LinhaAgrupada> linhas = grade.linhasAgrupadas(true);
    std::vector<lxw_format*> titulos;
    QByteArray texto;
    for (std::size_t r = 0; r < linhas.size(); ++r) {
        const lxw_row_t linha = lxw_row_t(r + 1);
        if (linhas[r].ehTitulo()) {
            const std::size_t nivel = std::size_t(linhas[r].nivel);
            while (titulos.size() <= nivel) {
                lxw_format* f = workbook_add_format(wb);
                format_set_bold(f);
                format_set_indent(f, uint8_t(titulos.size()));
                titulos.push_back(f);
            }
            texto = linhas[r].titulo.toUtf8();
            if (!colunas.empty())
                worksheet_write_string(ws, linha, 0, texto.constData(), titulos[nivel]);
            continue;
        }
        const int origem = proxy->mapToSource(proxy->index(linhas[r].linhaProxy, 0)).row();
        for (std::size_t k = 0; k < colunas.size(); ++k) {
            const Coluna& col = colunas[k];
            const QVariant v = fonte->index(origem, col.indice).data(Qt::DisplayRole);
            if (!v.isValid() || v.isNull())
                continue;
            const lxw_col_t ck = lxw_col_t(k);
            if (col.tipo == TipoColuna::Numero) {
                bool ok = false;
                const double d = TGrade::numero(v, &ok);
                if (ok) {
                    worksheet_write_number(ws, linha, ck, d, col.formato);
                    continue;
                }
            } else if (col.tipo == TipoColuna::Data) {
                const int tipo = v.metaType().id();
                if (tipo == QMetaType::QDateTime) {
                    const QDateTime dt = v.toDateTime();
                    worksheet_write_number(ws, linha, ck,
                                           serialData(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0, col.formato);
                    continue;
                }
                const QDate d = tipo == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
                if (d.isValid()) {
                    worksheet_write_number(ws, linha, ck, serialData(d), col.formato);
                    continue;
                }
            }
            texto = v.toString().toUtf8();
            worksheet_write_string(ws, linha, ck, texto.constData(), nullptr);
        }
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR)
        return falha(QString::fromUtf8(lxw_strerror(rc)));
    return true;
}

bool ExportarGridXLSX(const TGrade& grade)
{
    const QString arquivo = gEscolherArquivoXLSX ? gEscolherArquivoXLSX() : QString();
    if (arquivo.isEmpty())
        return false;
    QString erro;
    if (!GravarGradeXLSX(grade, arquivo, &erro)) {
        UFuncoesMensagens::Erro(QStringLiteral("Ocorreu um erro no momento de gerar o arquivo, verifique!\rErro: ") + erro);
        return false;
    }
    if (UFuncoesMensagens::Pergunta(QStringLiteral("Arquivo gerado com sucesso, deseja abrir?")) && gAbrirArquivo)
        gAbrirArquivo(arquivo);
    return true;
}

}  // namespace funcoes
