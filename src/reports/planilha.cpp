/*
 * Writes report rows and grid models to .xlsx files through libxlsxwriter. The workbook is built
 * under a side name and takes the user's file name once it has closed without error. A cell the
 * library refuses does not stop the caller: the first refusal is kept and makes the save fail
 * later. Writing cells also records text lengths, from which the column widths come, so the order
 * is cells, then widths, then salvar, which closes the workbook. The exporters and the helpers for
 * amounts, dates and title cells are built on Planilha.
 */
#include "planilha.h"
#include "servicos.h"

#include "platform/decimal.h"
#include "platform/report/expressao.h"
#include "platform/report/mascara.h"
#include "shell/ui/gravador_xlsx.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <algorithm>

namespace relatorios {

// The sheet and the formats belong to livro, which frees them when it closes. While aba is null
// the methods that write or size cells do nothing, and the problem comes out in salvar.
struct Planilha::Impl {
    lxw_workbook* livro = nullptr;
    lxw_worksheet* aba = nullptr;
    QHash<QString, lxw_format*> formatos;
    QHash<int, int> maiores;  // column -> longest text
    QString destino;          // the file the user chose
    QString aoLado;           // where this workbook is written until it is whole
    QString falha;            // the first thing the writer refused: the sheet is not saved without it

    // Later refusals are dropped because the first one names the cell where the trouble began.
    void conferir(lxw_error rc, int linha, int coluna)
    {
        if (rc != LXW_NO_ERROR && falha.isEmpty()) falha = funcoes::MensagemCelulaXLSX(rc, linha, coluna);
    }

    // Returns null for a cell with no attribute set, which libxlsxwriter takes as the default
    // format. Otherwise equal attributes share one format object, so a long sheet does not add a
    // format per cell.
    lxw_format* formato(const FormatoCelula& f)
    {
        if (!f.negrito && !f.fundo.isValid() && !f.borda && f.formatoNumero.isEmpty() && !f.centralizado) return nullptr;
        // The key joins the five attributes: bold with two decimals gives "1||0|#,##0.00|0". A new
        // attribute in FormatoCelula must enter both this key and the test above, or cells that
        // differ would share a format.
        const QString chave = QStringLiteral("%1|%2|%3|%4|%5").arg(f.negrito).arg(f.fundo.isValid() ? f.fundo.name() : QString())
                                  .arg(f.borda).arg(f.formatoNumero).arg(f.centralizado);
        auto it = formatos.find(chave);
        if (it != formatos.end()) return *it;
        lxw_format* x = workbook_add_format(livro);
        if (f.negrito) format_set_bold(x);
        if (f.fundo.isValid()) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            // The mask drops the alpha byte, as the library wants plain RRGGBB: 0xFFFFCC00 becomes
            // 0xFFCC00.
            format_set_bg_color(x, lxw_color_t(f.fundo.rgb() & 0xFFFFFF));
        }
        if (f.borda) format_set_border(x, LXW_BORDER_THIN);
        if (!f.formatoNumero.isEmpty()) format_set_num_format(x, f.formatoNumero.toUtf8().constData());
        if (f.centralizado) format_set_align(x, LXW_ALIGN_CENTER);
        formatos.insert(chave, x);
        return x;
    }

    // Keeps the longest length per column, in characters of the text passed in, not in printed
    // width.
    void medir(int coluna, const QString& texto)
    {
        maiores[coluna] = std::max(maiores.value(coluna), int(texto.size()));
    }
};

Planilha::Planilha(const QString& arquivo, const QString& nomeAba) : d_(std::make_unique<Impl>())
{
    // written aside and put in place once whole: a run that breaks (rows that could not be read)
    // leaves the file the user had under that name as it was
    d_->destino = arquivo;
    d_->aoLado = ArquivoAoLado(arquivo);
    // The library opens the file when the workbook closes, so a folder that cannot be written
    // shows up in salvar, not here.
    d_->livro = workbook_new(QFile::encodeName(d_->aoLado).constData());
    d_->aba = d_->livro ? workbook_add_worksheet(d_->livro, nomeAba.toUtf8().constData()) : nullptr;
    // A sheet name the library refuses, such as one over 31 characters, leaves aba null; recording
    // it here makes salvar return false instead of leaving an empty workbook.
    if (d_->livro && !d_->aba) d_->falha = QStringLiteral("a aba \"%1\" não pôde ser criada").arg(nomeAba);
}

Planilha::~Planilha()
{
    // livro is null after salvar, so a saved or failed workbook is not closed a second time here.
    if (d_->livro) {
        // an unsaved workbook is still freed; libxlsxwriter frees it only when closing (it then
        // writes what it holds, aside, where it is removed)
        workbook_close(d_->livro);
        QFile::remove(d_->aoLado);
    }
}

void Planilha::texto(int linha, int coluna, const QString& valor, const FormatoCelula& f)
{
    if (!d_->aba) return;
    d_->conferir(worksheet_write_string(d_->aba, lxw_row_t(linha), lxw_col_t(coluna), valor.toUtf8().constData(), d_->formato(f)),
                 linha, coluna);
    d_->medir(coluna, valor);
}

void Planilha::numero(int linha, int coluna, const QString& valorDecimal, const FormatoCelula& f)
{
    if (!d_->aba) return;
    d_->conferir(worksheet_write_number(d_->aba, lxw_row_t(linha), lxw_col_t(coluna), valorDecimal.toDouble(), d_->formato(f)),
                 linha, coluna);
    // Three extra characters leave room for what the number format adds, such as thousands
    // separators: "1234.50" counts as 10.
    d_->medir(coluna, valorDecimal + QStringLiteral("   "));
}

void Planilha::formula(int linha, int coluna, const QString& formula, const FormatoCelula& f, const QString& resultado)
{
    if (!d_->aba) return;
    // Without a result there is no text to measure, so the formula does not count towards the
    // column's width.
    if (resultado.isEmpty())
        d_->conferir(worksheet_write_formula(d_->aba, lxw_row_t(linha), lxw_col_t(coluna), formula.toUtf8().constData(),
                                             d_->formato(f)),
                     linha, coluna);
    else {
        d_->conferir(worksheet_write_formula_num(d_->aba, lxw_row_t(linha), lxw_col_t(coluna), formula.toUtf8().constData(),
                                                 d_->formato(f), resultado.toDouble()),
                     linha, coluna);
        d_->medir(coluna, resultado + QStringLiteral("   "));
    }
}

// The text is not measured: it spreads over several columns, and counting it would widen the first
// one alone. A refusal is reported at the far corner of the range.
void Planilha::mesclar(int l1, int c1, int l2, int c2, const QString& valor, const FormatoCelula& f)
{
    if (!d_->aba) return;
    d_->conferir(worksheet_merge_range(d_->aba, lxw_row_t(l1), lxw_col_t(c1), lxw_row_t(l2), lxw_col_t(c2),
                                       valor.toUtf8().constData(), d_->formato(f)),
                 std::max(l1, l2), std::max(c1, c2));
}

void Planilha::largura(int coluna, double caracteres)
{
    if (!d_->aba) return;
    worksheet_set_column(d_->aba, lxw_col_t(coluna), lxw_col_t(coluna), caracteres, nullptr);
}

void Planilha::altura(int linha, double pontos)
{
    if (!d_->aba) return;
    worksheet_set_row(d_->aba, lxw_row_t(linha), pontos, nullptr);
}

void Planilha::ajustarLarguras()
{
    // At least 4 characters plus 2 of margin: a longest text of 10 gives 12, one of 2 gives 6.
    // This replaces a width set earlier on a measured column, so fixed widths go in afterwards.
    for (auto it = d_->maiores.cbegin(); it != d_->maiores.cend(); ++it) largura(it.key(), std::max(4, it.value()) + 2);
}

bool Planilha::salvar(QString* erro)
{
    if (!d_->livro) {
        if (erro) *erro = QStringLiteral("Não foi possível criar a planilha");
        return false;
    }
    // Closing is what writes the file, and it frees the workbook even when it fails; livro is
    // cleared at once so that the destructor does not close it again.
    const lxw_error rc = workbook_close(d_->livro);
    d_->livro = nullptr;
    // A refused cell fails the save even if the file was written, since the sheet would lack that
    // cell. Its message goes before the closing error because it tells which cell it was.
    if (!d_->falha.isEmpty() || rc != LXW_NO_ERROR) {
        QFile::remove(d_->aoLado);
        if (erro) *erro = d_->falha.isEmpty() ? funcoes::MensagemGravadorXLSX(rc) : d_->falha;
        return false;
    }
    // The user's file is touched for the first time here, after the new one is complete.
    if (!PorNoLugar(d_->aoLado, d_->destino)) {
        QFile::remove(d_->aoLado);
        if (erro) *erro = QStringLiteral("o arquivo não pôde ser substituído");
        return false;
    }
    return true;
}

QString ArquivoAoLado(const QString& arquivo) { return funcoes::ArquivoAoLadoXLSX(arquivo); }

bool PorNoLugar(const QString& aoLado, const QString& arquivo) { return funcoes::PorNoLugarXLSX(aoLado, arquivo); }

QString Planilha::celula(int linha, int coluna) { return funcoes::CelulaXLSX(linha, coluna); }

bool exportarLinhas(const report::VisaoDados& dados, const QStringList& rotulos, const QString& arquivo)
{
    Planilha p(arquivo);
    const QStringList& campos = dados.campos();
    // A column beyond the labels given takes its field name: with three fields and two labels, the
    // third caption is the field's. Without rows the file still gets this caption row.
    for (int c = 0; c < campos.size(); ++c) p.texto(0, c, c < rotulos.size() ? rotulos[c] : campos[c]);
    for (int l = 0; l < dados.quantidade(); ++l)
        for (int c = 0; c < campos.size(); ++c) p.texto(l + 1, c, report::textoDe(dados.linha(l).value(c)));
    p.ajustarLarguras();
    return p.salvar();
}

// EditRole decides the type of each cell and the display text is the fallback, so a double, for
// instance, goes out as the text the grid shows.
bool exportarModelo(const QAbstractItemModel& modelo, const QString& arquivo, QString* erro)
{
    Planilha p(arquivo);
    for (int c = 0; c < modelo.columnCount(); ++c) p.texto(0, c, modelo.headerData(c, Qt::Horizontal).toString());
    FormatoCelula dinheiro, dia;
    dinheiro.formatoNumero = QStringLiteral("#,##0.00");
    dia.formatoNumero = QStringLiteral("dd/mm/yyyy");
    for (int l = 0; l < modelo.rowCount(); ++l)
        for (int c = 0; c < modelo.columnCount(); ++c) {
            const QModelIndex i = modelo.index(l, c);
            // the grid as shown; amounts, whole numbers (sale numbers, codes) and dates as the
            // workbook's numbers and days (summed and sorted there, not text)
            const QVariant v = modelo.data(i, Qt::EditRole);
            // an empty value is an empty cell (or the text the grid shows for it), never a zero
            if (v.isNull()) {
                p.texto(l + 1, c, modelo.data(i).toString());
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            // No number format here, so codes and sale numbers get no separators or decimals.
            case QMetaType::UShort: p.numero(l + 1, c, v.toString()); break;
            case QMetaType::QDate:
                // The cell holds a day count; without the dia format it would show as a bare
                // number.
                if (v.toDate().isValid()) p.numero(l + 1, c, DiaPlanilha(v.toDate()), dia);
                else p.texto(l + 1, c, QString());
                break;
            default:
                // Decimal is not a built-in Qt type, so its id is known at run time and cannot be
                // a case label.
                if (v.userType() == qMetaTypeId<Decimal>()) p.numero(l + 1, c, v.value<Decimal>().toString(), dinheiro);
                else p.texto(l + 1, c, modelo.data(i).toString());
            }
        }
    p.ajustarLarguras();
    return p.salvar(erro);
}

// 01/01/2000 gives "36526". Starting on 30/12/1899 matches spreadsheet day numbers from March 1900
// on, as these count a 29/02/1900 that did not exist.
QString DiaPlanilha(const QDate& d) { return QString::number(QDate(1899, 12, 30).daysTo(d)); }

void valorPlanilha(Planilha& p, int linha, int coluna, const QVariant& v, const FormatoCelula& f, bool vazioFormatado)
{
    if (const auto d = report::decimalDe(v)) p.numero(linha, coluna, d->toString(2), f);
    else if (vazioFormatado) p.texto(linha, coluna, QString(), f);
}

// caminho is used just for the message; the file written is the one given to the constructor.
QString salvarPlanilha(Planilha& p, const QString& caminho)
{
    QString erro;
    if (!p.salvar(&erro)) return QStringLiteral("Não foi possível gravar a planilha ") + caminho + QStringLiteral(": ") + erro;
    return {};
}

FormatoCelula TituloPlanilhaEmitente(Planilha& p, const QString& titulo)
{
    FormatoCelula f;
    f.negrito = f.borda = f.centralizado = true;
    const auto emitente = [](const char* c) { return parametrosNFE()->campo(QString::fromLatin1(c)).toString().trimmed(); };
    // Column index 2 is C. These texts are measured like other cells, so ajustarLarguras widens C
    // to fit them.
    p.texto(0, 2, titulo, f);
    p.texto(1, 2, emitente("emitente_nomefantasia"), f);
    p.texto(2, 2, QStringLiteral("Telefone: ") + emitente("emitente_telefone"), f);
    p.texto(3, 2, QStringLiteral("Cidade/Estado: ") + emitente("emitente_cidade") + u'/' + emitente("emitente_uf"), f);
    return f;
}

}  // namespace relatorios
