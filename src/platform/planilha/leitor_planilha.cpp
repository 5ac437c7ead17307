/*
 * Turns a spreadsheet file in one of three formats into a table of strings, so that callers look
 * up cells without knowing the format. Abrir checks the size, picks a reader by the first bytes
 * and lets it fill linhas_; from then on Celula only indexes that table. The readers store their
 * cells through definir, which counts rows and columns from 1 and drops empty text, so rows have
 * uneven lengths and gaps read as empty. A file that cannot be read ends in falha, which throws,
 * and so the library handles sit in small owners that release them while the stack unwinds.
 */
#include "platform/planilha/leitor_planilha.h"

#include "platform/cp1252.h"
#include "platform/exception.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <freexl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cmath>
#include <memory>

namespace platform {

namespace {

// Code after a call to this can rely on the check before it having passed. Both values go into one
// arg() call, so a % sequence in the file name is not taken for a placeholder.
[[noreturn]] void falha(const QString& arquivo, const QString& motivo)
{
    throw Exception(QStringLiteral("Não foi possível ler a planilha %1: %2").arg(QFileInfo(arquivo).fileName(), motivo));
}

void definir(std::vector<QStringList>& linhas, int linha, int coluna, const QString& texto)
{
    // Empty text does not grow the table, so cells that carry only formatting below the data do
    // not move the last used row.
    if (texto.isEmpty() || linha < 1 || coluna < 1) return;
    // Rows skipped on the way come into being empty: storing "x" at row 3, column 2 of an empty
    // table gives three rows, the third holding an empty string and "x".
    if (int(linhas.size()) < linha) linhas.resize(size_t(linha));
    QStringList& l = linhas[size_t(linha - 1)];
    while (l.size() < coluna) l << QString();
    l[coluna - 1] = texto;
}

// --- .xlsx ------------------------------------------------------------------------------------

struct Zip {
    zip_t* z = nullptr;
    ~Zip()
    {
        // Discard rather than close: the archive is only read, so there is nothing to write back.
        if (z) zip_discard(z);
    }
};

// Gives the whole uncompressed part. A missing part raises when exigido is set; otherwise the
// result is an empty array, which the callers take as a part to skip.
QByteArray membro(zip_t* z, const char* nome, const QString& arquivo, bool exigido)
{
    zip_stat_t st;
    if (zip_stat(z, nome, 0, &st) != 0) {
        if (exigido) falha(arquivo, QStringLiteral("falta a parte %1 do arquivo .xlsx").arg(QString::fromLatin1(nome)));
        return {};
    }
    // The size stated in the archive is checked before the buffer is allocated, since a small zip
    // can unpack to a huge part. The bound, 4 x 64 MB = 256 MB, also keeps the size within the int
    // that lerXml hands to the parser.
    if (st.size > quint64(LeitorPlanilha::kTamanhoMaximo) * 4)
        falha(arquivo, QStringLiteral("a parte %1 passa do tamanho aceito").arg(QString::fromLatin1(nome)));
    zip_file_t* f = zip_fopen(z, nome, 0);
    if (!f) falha(arquivo, QStringLiteral("a parte %1 não abre").arg(QString::fromLatin1(nome)));
    QByteArray b(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t n = zip_fread(f, b.data(), st.size);
    zip_fclose(f);
    // A short read, or the -1 of a failed one, differs from the stated size, so a partly filled
    // buffer is not returned.
    if (n != zip_int64_t(st.size)) falha(arquivo, QStringLiteral("a parte %1 está danificada").arg(QString::fromLatin1(nome)));
    return b;
}

// Frees the tree at the end of the scope, also when falha throws halfway. Nodes point into the
// tree, so only copied text may outlive this object.
struct Doc {
    xmlDocPtr d = nullptr;
    ~Doc()
    {
        if (d) xmlFreeDoc(d);
    }
};

xmlDocPtr lerXml(const QByteArray& b, const QString& arquivo, const char* parte)
{
    // no network, no entity expansion, no DTD loading
    xmlDocPtr d = xmlReadMemory(b.constData(), int(b.size()), parte, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!d) falha(arquivo, QStringLiteral("a parte %1 não é XML válido").arg(QString::fromLatin1(parte)));
    return d;
}

// Compares the name without its namespace prefix, which libxml2 keeps apart: row and x:row both
// match "row". The type test comes first because text and comment nodes sit among the children
// too.
bool nome(xmlNodePtr n, const char* local)
{
    return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(local)) == 0;
}

// An absent attribute gives a null string, which callers see as isEmpty() or, through toInt(), as
// 0. As in nome, the prefix is not part of the comparison.
QString atributo(xmlNodePtr n, const char* a)
{
    for (xmlAttrPtr at = n->properties; at; at = at->next)
        if (xmlStrcmp(at->name, reinterpret_cast<const xmlChar*>(a)) == 0) {
            xmlChar* v = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(at));
            const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
            xmlFree(v);
            return s;
        }
    return QString();
}

// The text of the t elements under n, phonetic runs (rPh) left out.
void textos(xmlNodePtr n, QString& s)
{
    for (xmlNodePtr c = n->children; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (nome(c, "rPh")) continue;
        if (nome(c, "t")) {
            xmlChar* v = xmlNodeGetContent(c);
            s += QString::fromUtf8(reinterpret_cast<const char*>(v));
            xmlFree(v);
        } else {
            // Rich text keeps its t elements inside run elements, so the search goes down a level:
            // runs "ab" and "c" come out as "abc".
            textos(c, s);
        }
    }
}

QString conteudo(xmlNodePtr n)
{
    // The returned buffer belongs to the caller, so it is copied into a QString and then released
    // with xmlFree.
    xmlChar* v = xmlNodeGetContent(n);
    const QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

// Looks at direct children only and accepts a null n, so the result of one lookup can be passed to
// the next without a test between them.
xmlNodePtr filho(xmlNodePtr n, const char* local)
{
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
        if (nome(c, local)) return c;
    return nullptr;
}

// A number format that shows a date: the built-in date formats, or a custom code with d, m or y
// outside quotes and brackets.
bool formatoData(int id, const QString& codigo)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    if (codigo.isEmpty()) return false;
    // A letter counts only outside both states. "[Red]0.00" is no date, since its d is inside
    // brackets, and neither is 0" dias", where it is quoted; "dd/mm/yyyy" is accepted at its first
    // d.
    bool aspas = false, colchete = false;
    for (QChar c : codigo) {
        if (c == u'"') aspas = !aspas;
        else if (!aspas && c == u'[') colchete = true;
        else if (!aspas && c == u']') colchete = false;
        else if (!aspas && !colchete && (c == u'd' || c == u'D' || c == u'y' || c == u'Y' || c == u'm' || c == u'M')) return true;
    }
    return false;
}

// A sheet's own limits: a cell past them comes from a damaged or hostile file, and would have the
// reader hold every row and column up to it.
constexpr int kMaxLinhasXlsx = 1048576;
constexpr int kMaxColunasXlsx = 16384;

// "B12" -> column 2 (past the limit: the limit + 1)
int colunaDe(const QString& ref)
{
    // Letters work as base-26 digits running from 1 to 26: "AA5" gives 1, then 1 * 26 + 1 = 27,
    // and "XFD1" gives 16384, the last column allowed. A reference with no leading letter gives 0,
    // a column that definir ignores.
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter()) break;
        c = c * 26 + (ch.toUpper().unicode() - u'A' + 1);
        // Stopping here also keeps c from overflowing on a long run of letters.
        if (c > kMaxColunasXlsx) return kMaxColunasXlsx + 1;
    }
    return c;
}

// The order of the steps matters: the workbook gives a relationship id, the relationships turn it
// into the name of the sheet's part, and the shared strings and styles must be loaded before the
// cells that refer to them by index.
void lerXlsx(const QString& arquivo, std::vector<QStringList>& linhas)
{
    Zip z;
    int erro = 0;
    z.z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z.z) falha(arquivo, QStringLiteral("o arquivo .xlsx está danificado"));

    // the first sheet of the workbook, through its relationship
    Doc wb;
    wb.d = lerXml(membro(z.z, "xl/workbook.xml", arquivo, true), arquivo, "xl/workbook.xml");
    // The attribute wanted is r:id, whose local name is "id"; sheetId has another name and is
    // passed over.
    QString rid;
    if (xmlNodePtr sheets = filho(xmlDocGetRootElement(wb.d), "sheets"))
        if (xmlNodePtr s = filho(sheets, "sheet"))
            for (xmlAttrPtr at = s->properties; at; at = at->next)
                if (xmlStrcmp(at->name, reinterpret_cast<const xmlChar*>("id")) == 0)
                    rid = conteudo(reinterpret_cast<xmlNodePtr>(at));
    if (rid.isEmpty()) falha(arquivo, QStringLiteral("a pasta de trabalho não tem planilhas"));
    QString alvo;
    {
        Doc rels;
        rels.d = lerXml(membro(z.z, "xl/_rels/workbook.xml.rels", arquivo, true), arquivo, "xl/_rels/workbook.xml.rels");
        for (xmlNodePtr r = xmlDocGetRootElement(rels.d)->children; r; r = r->next)
            if (nome(r, "Relationship") && atributo(r, "Id") == rid) alvo = atributo(r, "Target");
    }
    if (alvo.isEmpty()) falha(arquivo, QStringLiteral("a primeira planilha não foi encontrada"));
    // A target is either absolute within the archive or relative to xl/:
    // "/xl/worksheets/sheet1.xml" and "worksheets/sheet1.xml" both become
    // "xl/worksheets/sheet1.xml".
    if (alvo.startsWith(u'/')) alvo = alvo.mid(1);
    else alvo = QStringLiteral("xl/") + alvo;

    // Cells refer to these by position, so an si without text must still add its empty string;
    // leaving it out would shift every later index.
    QStringList compartilhados;
    {
        const QByteArray b = membro(z.z, "xl/sharedStrings.xml", arquivo, false);
        if (!b.isEmpty()) {
            Doc d;
            d.d = lerXml(b, arquivo, "xl/sharedStrings.xml");
            for (xmlNodePtr si = xmlDocGetRootElement(d.d)->children; si; si = si->next)
                if (nome(si, "si")) {
                    QString s;
                    textos(si, s);
                    compartilhados << s;
                }
        }
    }
    // One flag for each xf in cellXfs, in file order, because a cell's s attribute is an index
    // into that list.
    std::vector<bool> estiloData;
    {
        const QByteArray b = membro(z.z, "xl/styles.xml", arquivo, false);
        if (!b.isEmpty()) {
            Doc d;
            d.d = lerXml(b, arquivo, "xl/styles.xml");
            // The custom codes must be collected before cellXfs is walked. An id with no custom
            // code looks up as an empty string, and formatoData then decides by the id alone.
            QHash<int, QString> formatos;
            xmlNodePtr raiz = xmlDocGetRootElement(d.d);
            if (xmlNodePtr nf = filho(raiz, "numFmts"))
                for (xmlNodePtr f = nf->children; f; f = f->next)
                    if (nome(f, "numFmt")) formatos.insert(atributo(f, "numFmtId").toInt(), atributo(f, "formatCode"));
            if (xmlNodePtr xfs = filho(raiz, "cellXfs"))
                for (xmlNodePtr xf = xfs->children; xf; xf = xf->next)
                    if (nome(xf, "xf")) {
                        const int id = atributo(xf, "numFmtId").toInt();
                        estiloData.push_back(formatoData(id, formatos.value(id)));
                    }
        }
    }

    Doc folha;
    folha.d = lerXml(membro(z.z, alvo.toUtf8().constData(), arquivo, true), arquivo, "sheet");
    xmlNodePtr dados = filho(xmlDocGetRootElement(folha.d), "sheetData");
    // The r attribute of rows and cells is optional. One without it takes the place right after
    // its predecessor, starting from 1.
    int proximaLinha = 1;
    for (xmlNodePtr row = dados ? dados->children : nullptr; row; row = row->next) {
        if (!nome(row, "row")) continue;
        const QString r = atributo(row, "r");
        const int linha = r.isEmpty() ? proximaLinha : r.toInt();
        proximaLinha = linha + 1;
        int proximaColuna = 1;
        for (xmlNodePtr c = row->children; c; c = c->next) {
            if (!nome(c, "c")) continue;
            const QString ref = atributo(c, "r");
            // Only the column is taken from the cell's reference; the row comes from the enclosing
            // row element.
            const int coluna = ref.isEmpty() ? proximaColuna : colunaDe(ref);
            proximaColuna = coluna + 1;
            // This has to come before definir, which would enlarge the table up to whatever row
            // the file names.
            if (linha > kMaxLinhasXlsx || coluna > kMaxColunasXlsx)
                falha(arquivo, QStringLiteral("a célula %1 (linha %2) passa dos limites de uma planilha")
                                   .arg(ref.isEmpty() ? QString::number(coluna) : ref.left(20))
                                   .arg(linha));
            const QString t = atributo(c, "t");
            xmlNodePtr v = filho(c, "v");
            QString texto;
            if (t == QLatin1String("s")) {
                // An index outside the list, or a cell without v, leaves texto empty, so the cell
                // counts as blank.
                const int i = v ? conteudo(v).toInt() : -1;
                if (i >= 0 && i < compartilhados.size()) texto = compartilhados[i];
            } else if (t == QLatin1String("inlineStr")) {
                if (xmlNodePtr is = filho(c, "is")) textos(is, texto);
            } else if (t == QLatin1String("str")) {
                texto = v ? conteudo(v) : QString();
            } else if (t == QLatin1String("b")) {
                if (v) texto = conteudo(v).trimmed() == QLatin1String("1") ? QStringLiteral("VERDADEIRO") : QStringLiteral("FALSO");
            } else if (t == QLatin1String("e")) {
                texto = v ? conteudo(v) : QString();
            } else if (v) {
                // Reached when t is absent or is none of the kinds above. A value that does not
                // parse as a number is kept as written.
                bool ok = false;
                const double d = conteudo(v).trimmed().toDouble(&ok);
                // A cell without s yields 0 and so takes the first style.
                const int s = atributo(c, "s").toInt();
                // The same stored number reads differently by style: 45292 becomes 01/01/2024
                // under a date format and "45292" otherwise. A style index beyond the list is
                // treated as a plain number.
                if (ok) texto = s >= 0 && size_t(s) < estiloData.size() && estiloData[size_t(s)] ? TextoDataPlanilha(d) : TextoNumeroPlanilha(d);
                else texto = conteudo(v);
            }
            definir(linhas, linha, coluna, texto);
        }
    }
}

// --- .xls -------------------------------------------------------------------------------------

void lerXls(const QString& arquivo, std::vector<QStringList>& linhas)
{
    const void* h = nullptr;
    if (freexl_open(QFile::encodeName(arquivo).constData(), &h) != FREEXL_OK) falha(arquivo, QStringLiteral("o arquivo .xls está danificado"));
    // Built only once the open has succeeded; it closes the workbook on each way out, including
    // the throws below.
    struct Fechar {
        const void* h;
        ~Fechar() { freexl_close(h); }
    } fechar{h};
    // FreeXL answers for dimensions and cells from the active worksheet, so the selection must
    // come first.
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK) falha(arquivo, QStringLiteral("a pasta de trabalho não tem planilhas"));
    unsigned int nLinhas = 0;
    unsigned short nColunas = 0;
    if (freexl_worksheet_dimensions(h, &nLinhas, &nColunas) != FREEXL_OK) falha(arquivo, QStringLiteral("a planilha não pôde ser lida"));
    for (unsigned int r = 0; r < nLinhas; ++r)
        for (unsigned short c = 0; c < nColunas; ++c) {
            FreeXL_CellValue v;
            // A cell that cannot be fetched is left blank instead of failing the whole file.
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
            QString texto;
            switch (v.type) {
            case FREEXL_CELL_INT:
                texto = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                texto = TextoNumeroPlanilha(v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                texto = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                // FreeXL hands dates over as ISO text, so "2024-01-31" is parsed and written again
                // as 31/01/2024.
                texto = QDate::fromString(QString::fromLatin1(v.value.text_value), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"));
                break;
            case FREEXL_CELL_DATETIME: {
                const QDateTime dt = QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                texto = dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                break;
            }
            case FREEXL_CELL_TIME:
                texto = QString::fromLatin1(v.value.text_value);
                break;
            default:
                break;
            }
            // FreeXL counts rows and columns from 0, the table from 1.
            definir(linhas, int(r) + 1, int(c) + 1, texto);
        }
}

// --- .csv -------------------------------------------------------------------------------------

void lerCsv(const QString& arquivo, const QByteArray& bytes, std::vector<QStringList>& linhas)
{
    QByteArray b = bytes;
    // The byte order mark is dropped, or it would stick to the text of the first cell.
    if (b.startsWith("\xEF\xBB\xBF")) b = b.mid(3);
    // Stateless makes a sequence cut off at the end of the input count as an error instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(b);
    if (utf8.hasError()) {
        // Windows-1252, line by line: rows pasted in from a file of the other encoding keep their
        // accents, where the whole file read in one would garble theirs
        texto.clear();
        for (qsizetype inicio = 0; inicio < b.size();) {
            const qsizetype fim = b.indexOf('\n', inicio);
            // The line keeps its '\n', so the rebuilt text has the same breaks; length -1 takes
            // the rest of the file. Cutting at this byte cannot split a UTF-8 character, whose
            // multi-byte forms use no byte below 0x80.
            const QByteArray linha = b.mid(inicio, fim < 0 ? -1 : fim - inicio + 1);
            QStringDecoder l(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString t = l.decode(linha);
            texto += l.hasError() ? Cp1252::decode(linha) : t;
            inicio = fim < 0 ? b.size() : fim + 1;
        }
    }
    // A null character marks binary content that matched neither signature in Abrir; a text table
    // has none.
    if (texto.contains(QChar(0))) falha(arquivo, QStringLiteral("o arquivo não é uma planilha (.xlsx, .xls ou .csv)"));
    const qsizetype fimPrimeira = texto.indexOf(u'\n');
    const QString primeira = texto.left(fimPrimeira < 0 ? texto.size() : fimPrimeira);
    // The first line decides for the whole file. A tie goes to ';', and so does a file of one
    // column, where both counts are 0.
    const QChar sep = primeira.count(u';') >= primeira.count(u',') ? QChar(u';') : QChar(u',');
    int linha = 1, coluna = 1;
    QString campo;
    bool aspas = false;
    int linhaAspas = 0;  // where the quoted text open now began
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            // Inside quotes, separators and line breaks are ordinary text. A doubled quote stands
            // for one: "a""b" gives a"b, and the extra ++i skips the second of the pair.
            if (c == u'"') {
                if (i + 1 < texto.size() && texto.at(i + 1) == u'"') {
                    campo += u'"';
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                campo += c;
            }
        } else if (c == u'"' && campo.isEmpty()) {
            // A quote opens quoted text only at the start of a field; in 5" tubo it is kept as a
            // character.
            aspas = true;
            linhaAspas = linha;
        } else if (c == sep) {
            definir(linhas, linha, coluna++, campo);
            campo.clear();
        } else if (c == u'\n' || c == u'\r') {
            // "\r\n" ends one row, not two; a lone '\r' ends a row as well.
            if (c == u'\r' && i + 1 < texto.size() && texto.at(i + 1) == u'\n') ++i;
            definir(linhas, linha, coluna, campo);
            campo.clear();
            ++linha;
            coluna = 1;
        } else {
            campo += c;
        }
    }
    // A quote that never closes took every row after it into one cell: a file cut in the middle
    // of a quoted text, or a stray quote, whose rows would be lost without a word.
    if (aspas)
        falha(arquivo, QStringLiteral("o texto entre aspas que começa na linha %1 não se fecha até o fim do arquivo (o "
                                      "arquivo pode ter sido gravado pela metade ou ter uma aspa a mais); as linhas "
                                      "seguintes não seriam lidas. Corrija o arquivo e importe de novo.")
                            .arg(linhaAspas));
    // The last field has no separator or break after it to store it. When the file does end in a
    // break, campo is empty here and definir ignores it.
    definir(linhas, linha, coluna, campo);
}

}  // namespace

QString TextoNumeroPlanilha(double v)
{
    // Whole numbers print without decimals or exponent. The limit keeps the cast within qint64 and
    // sends infinities on to the general format.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0,3" and not
    // 0,30000000000000004.
    QString s = QString::number(v, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

QString TextoDataPlanilha(double serial)
{
    const qint64 dias = qint64(std::floor(serial));
    // Numbers from 61 on include a 29/02/1900 that never existed, so their base lies one day
    // earlier: 59 gives 28/02/1900 and 61 gives 01/03/1900.
    const QDate d = dias >= 61 ? QDate(1899, 12, 30).addDays(dias) : QDate(1899, 12, 31).addDays(dias);
    // The fraction is the part of the day gone by: 45292.5 leaves 0.5, or 43200 seconds, and gives
    // "01/01/2024 12:00:00".
    const double fracao = serial - double(dias);
    const QString data = d.toString(QStringLiteral("dd/MM/yyyy"));
    if (fracao <= 0) return data;
    const int segundos = int(std::lround(fracao * 86400.0));
    return data + u' ' + QTime(0, 0).addSecs(segundos).toString(QStringLiteral("HH:mm:ss"));
}

// The result is returned only once its reader has finished, so a caller never gets a half-read
// table.
LeitorPlanilha LeitorPlanilha::Abrir(const QString& arquivo)
{
    LeitorPlanilha l;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) falha(arquivo, f.errorString());
    if (f.size() > kTamanhoMaximo)
        falha(arquivo, QStringLiteral("o arquivo tem %1 MB; o limite é de %2 MB").arg(f.size() / (1024 * 1024)).arg(kTamanhoMaximo / (1024 * 1024)));
    // peek leaves the position at the start, so readAll in the last branch still gets these bytes.
    const QByteArray inicio = f.peek(8);
    if (inicio.startsWith("PK\x03\x04")) {
        // The reader opens the file again by its path, so this handle is no longer needed.
        f.close();
        l.tipo_ = QStringLiteral("xlsx");
        lerXlsx(arquivo, l.linhas_);
    } else if (inicio.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        f.close();
        l.tipo_ = QStringLiteral("xls");
        lerXls(arquivo, l.linhas_);
    } else {
        // Whatever has neither signature is tried as text, an empty file included, which ends with
        // no rows.
        l.tipo_ = QStringLiteral("csv");
        lerCsv(arquivo, f.readAll(), l.linhas_);
    }
    // trailing rows with nothing in them are not used rows
    while (!l.linhas_.empty()) {
        bool vazia = true;
        for (const QString& c : l.linhas_.back())
            if (!c.isEmpty()) vazia = false;
        if (!vazia) break;
        l.linhas_.pop_back();
    }
    return l;
}

// Rows reach only as far as their last filled column, so a position outside the table is normal
// and gives an empty string; callers can loop over fixed columns without asking for a row's
// length.
QString LeitorPlanilha::Celula(int linha, int coluna) const
{
    if (linha < 1 || linha > int(linhas_.size())) return QString();
    const QStringList& l = linhas_[size_t(linha - 1)];
    return coluna >= 1 && coluna <= l.size() ? l[coluna - 1] : QString();
}

}  // namespace platform
