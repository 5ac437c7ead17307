// A grid as an .xlsx workbook through libxlsxwriter: rows streamed in the grid's order
// (constant-memory mode), one cell format per column built from its display format, the headings
// of a grouped grid in bold above their rows.
#include "shell/mensagens.h"
#include "shell/ui/gravador_xlsx.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QDate>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTableView>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace funcoes {

// A cancelled dialog leaves the name empty, with no extension added, so the caller can recognise
// it. Otherwise ".xlsx" is appended if missing, whatever the case: "vendas" becomes "vendas.xlsx"
// and "VENDAS.XLSX" stays as it is.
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

// The grid's masks write minutes as "nn", spreadsheets write them as "mm". Lowercasing comes first
// so that "NN" is replaced too: "DD/MM/YYYY HH:NN" gives "dd/mm/yyyy hh:mm".
QByteArray mascaraData(const QString& m)
{
    return m.isEmpty() ? QByteArray("dd/mm/yyyy") : m.toLower().replace(QStringLiteral("nn"), QStringLiteral("mm")).toUtf8();
}

}  // namespace

// Builds the sheet in a fixed order: headings and the table of visible columns, then the rows,
// then the close that produces the file, and last the move to the final name. On failure it
// returns false and, when erro is not null, leaves the reason there.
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
    // Constant-memory mode flushes a row once a later one is started, so cells must be written
    // from the top row down. That is why the headings go out before the data and group titles are
    // written in passing.
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;
    // Written aside and put in place whole: a sheet the writer could not hold whole is not saved
    // and the file the user had under that name stays.
    const QString aoLado = ArquivoAoLadoXLSX(arquivo);
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(aoLado).constData(), &opcoes);
    if (!wb)
        return falha(QStringLiteral("Não foi possível criar o arquivo ") + arquivo);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    QString recusa;  // the first cell the writer refused
    // Keeps just the first refusal, since later ones would hide the cell where the trouble began.
    // The row is capped at kLinhasXLSX before it is narrowed to int for the message.
    auto conferir = [&recusa](lxw_error rc, std::size_t linha, std::size_t coluna) {
        if (rc != LXW_NO_ERROR && recusa.isEmpty())
            recusa = MensagemCelulaXLSX(rc, int(std::min<std::size_t>(linha, kLinhasXLSX)), int(coluna));
    };

    const QHeaderView* h = grade.view()->horizontalHeader();
    // Ties a sheet column, which is the position in the vector, to its model column. With model
    // columns shown in the order 2, 1, 0 and column 1 hidden, sheet columns 0 and 1 carry indice 2
    // and 0.
    struct Coluna {
        int indice;
        TipoColuna tipo;
        lxw_format* formato;
    };
    std::vector<Coluna> colunas;
    lxw_format* cabecalho = workbook_add_format(wb);
    format_set_bold(cabecalho);
    // Walks visual positions, so the sheet follows the order the user dragged the columns into,
    // and hidden ones leave no gap.
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c))
            continue;
        const FormatoColuna f = grade.formato(c);
        // Text columns keep a null format; the other types get one format each, shared by all
        // cells of the column.
        lxw_format* fmt = nullptr;
        if (f.tipo != TipoColuna::Texto) {
            fmt = workbook_add_format(wb);
            const QByteArray m = f.tipo == TipoColuna::Numero ? mascaraNumero(f.mascara) : mascaraData(f.mascara);
            format_set_num_format(fmt, m.constData());
        }
        colunas.push_back({c, f.tipo, fmt});
        const QByteArray titulo = grade.caption(c).toUtf8();
        conferir(worksheet_write_string(ws, 0, lxw_col_t(colunas.size() - 1), titulo.constData(), cabecalho), 0,
                 colunas.size() - 1);
        // Converts pixels to character widths at about 7 pixels a character, with a floor of 8: a
        // 140-pixel section gives 20, a 35-pixel one gives 8 instead of 5.
        worksheet_set_column(ws, lxw_col_t(colunas.size() - 1), lxw_col_t(colunas.size() - 1),
                             qMax(8.0, h->sectionSize(c) / 7.0), nullptr);
    }

    // Grouped, each group's heading goes above its rows, every group expanded.
    const QSortFilterProxyModel* proxy = grade.proxy();
    const std::vector<LinhaAgrupada> linhas = grade.linhasAgrupadas(true);
    std::vector<lxw_format*> titulos;
    QByteArray texto;
    // A refused cell ends the loop after its row, because the file will be discarded anyway.
    for (std::size_t r = 0; r < linhas.size() && recusa.isEmpty(); ++r) {
        // Sheet row 0 holds the headings, so entry r lands on row r + 1.
        const std::size_t l = r + 1;
        const lxw_row_t linha = lxw_row_t(l);
        if (linhas[r].ehTitulo()) {
            const std::size_t nivel = std::size_t(linhas[r].nivel);
            // One bold format per nesting level, made when that level first appears and indented
            // by its own number. If level 2 comes up with just level 0 present, the loop adds
            // those for 1 and 2, so titulos[nivel] exists.
            while (titulos.size() <= nivel) {
                lxw_format* f = workbook_add_format(wb);
                format_set_bold(f);
                format_set_indent(f, uint8_t(titulos.size()));
                titulos.push_back(f);
            }
            texto = linhas[r].titulo.toUtf8();
            if (!colunas.empty())
                conferir(worksheet_write_string(ws, linha, 0, texto.constData(), titulos[nivel]), l, 0);
            continue;
        }
        // linhaProxy counts rows of the sorted and filtered view, while cells are read from the
        // source model. Without the mapping a sorted grid would export the wrong records.
        const int origem = proxy->mapToSource(proxy->index(linhas[r].linhaProxy, 0)).row();
        for (std::size_t k = 0; k < colunas.size(); ++k) {
            const Coluna& col = colunas[k];
            const QVariant v = fonte->index(origem, col.indice).data(Qt::DisplayRole);
            // A null value leaves its cell blank instead of writing a zero or an empty text.
            if (!v.isValid() || v.isNull())
                continue;
            const lxw_col_t ck = lxw_col_t(k);
            if (col.tipo == TipoColuna::Numero) {
                bool ok = false;
                const double d = TGrade::numero(v, &ok);
                // A value that does not convert to a number falls through to the text branch
                // below, so it is exported as shown and not lost.
                if (ok) {
                    conferir(worksheet_write_number(ws, linha, ck, d, col.formato), l, k);
                    continue;
                }
            } else if (col.tipo == TipoColuna::Data) {
                const int tipo = v.metaType().id();
                if (tipo == QMetaType::QDateTime) {
                    const QDateTime dt = v.toDateTime();
                    // The time of day is the fraction of the serial number: 18:00 is 64800000 /
                    // 86400000, or 0.75, added to the day count.
                    conferir(worksheet_write_number(ws, linha, ck,
                                                    serialData(dt.date()) + dt.time().msecsSinceStartOfDay() / 86400000.0,
                                                    col.formato),
                             l, k);
                    continue;
                }
                // Text in a date column counts as a date if it is in ISO form: "2024-01-31"
                // becomes a serial number, "31/01/2024" does not parse and is written as text.
                const QDate d = tipo == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
                if (d.isValid()) {
                    conferir(worksheet_write_number(ws, linha, ck, serialData(d), col.formato), l, k);
                    continue;
                }
            }
            texto = v.toString().toUtf8();
            conferir(worksheet_write_string(ws, linha, ck, texto.constData(), nullptr), l, k);
        }
    }
    // Closing is needed after a refusal too: it frees the workbook with its formats and lets go of
    // the file, which is then removed.
    const lxw_error rc = workbook_close(wb);
    if (!recusa.isEmpty() || rc != LXW_NO_ERROR) {
        QFile::remove(aoLado);
        return falha(recusa.isEmpty() ? MensagemGravadorXLSX(rc) : recusa);
    }
    if (!PorNoLugarXLSX(aoLado, arquivo)) {
        QFile::remove(aoLado);
        return falha(QStringLiteral("o arquivo não pôde ser substituído"));
    }
    return true;
}

// False covers both a cancelled choice, which shows no message, and a failed export, which shows
// one. Once the file is written the answer is true, whether or not the user opens it.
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
