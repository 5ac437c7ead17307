/*
 * Reads a CSV of the CEST table and merges it into tab_cest. LerArquivoCest loads the file and
 * LerTabelaCest decodes, splits and checks it; the first bad line refuses the whole file, with the
 * reason in erro and no rows. ImportarTabelaCest then sends the accepted rows as three parallel
 * arrays to a single statement, which updates the pairs of CEST and NCM already in the table and
 * inserts the others. It counts on the reader having left each pair only once.
 */
#include "schema/tabela_cest.h"

#include "platform/cp1252.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <map>

namespace esquema {

namespace {

LeituraCest recusa(const QString& erro)
{
    LeituraCest r;
    r.erro = erro;
    return r;
}

QString texto(const QByteArray& conteudo)
{
    QByteArray b = conteudo;
    // a spreadsheet's "Unicode text" is UTF-16 with its byte-order mark
    if (b.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(b.mid(2));
    if (b.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(b.mid(2));
    if (b.startsWith("\xEF\xBB\xBF")) b.remove(0, 3);
    // Stateless makes a sequence cut off at the end count as an error. Windows-1252 text with
    // accents rarely passes as UTF-8: its "ç" is the byte E7, which an ASCII letter may not
    // follow. Such text is decoded again as Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString t = utf8(b);
    return utf8.hasError() ? Cp1252::decode(b) : t;
}

// The separator outside quotes that the line has more of.
QChar separador(const QString& linha)
{
    int pv = 0, v = 0;
    bool aspas = false;
    for (QChar c : linha) {
        if (c == u'"') aspas = !aspas;
        else if (!aspas && c == u';') ++pv;
        else if (!aspas && c == u',') ++v;
    }
    // A line such as 0100100;38151210;Aditivos, outros has two semicolons and one comma, so the
    // semicolon wins. It also wins a tie, but a line with neither gets the comma.
    return pv >= v && pv > 0 ? QChar(u';') : QChar(u',');
}

// The fields of a line; false when a quote is left open.
bool campos(const QString& linha, QChar sep, QStringList& saida)
{
    saida.clear();
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha[i];
        if (aspas) {
            // A doubled quote inside quotes stands for one: "tubo 3"" novo" gives tubo 3" novo.
            // The second one is skipped so that it does not close the field.
            if (c == u'"' && i + 1 < linha.size() && linha[i + 1] == u'"') {
                atual += u'"';
                ++i;
            } else if (c == u'"') {
                aspas = false;
            } else {
                atual += c;
            }
        } else if (c == u'"') {
            aspas = true;
        } else if (c == sep) {
            saida << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    // The last field has no separator after it and is added here, even when empty. So saida has at
    // least one field, and the caller can read f[0] without a test.
    saida << atual;
    return !aspas;
}

// Takes the usual punctuation out of a code: 01.001.00 becomes 0100100.
QString digitos(QString s)
{
    s.remove(u'.').remove(u' ');
    return s.trimmed();
}

// True for an empty text, so callers that need a code test the length as well. The comparison
// admits only 0 to 9, not the digits of other scripts.
bool soDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// A text array literal for a bound parameter: every element quoted, NULL for a null one.
QString arrayTexto(const std::vector<LinhaCest>& linhas, QString LinhaCest::*campo, bool vazioNulo)
{
    QString r = QStringLiteral("{");
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (i) r += u',';
        const QString& v = linhas[i].*campo;
        // In an array literal only an unquoted NULL is a null; in quotes it would be the
        // four-letter text.
        if (vazioNulo && v.isEmpty()) {
            r += QStringLiteral("NULL");
            continue;
        }
        r += u'"';
        // The quotes around the element keep commas and braces as plain text, so only the quote
        // and the backslash need escaping: a"b becomes "a\"b".
        for (QChar c : v) {
            if (c == u'"' || c == u'\\') r += u'\\';
            r += c;
        }
        r += u'"';
    }
    return r + u'}';
}

}  // namespace

LeituraCest LerTabelaCest(const QByteArray& conteudo)
{
    // Tested here as well as in LerArquivoCest, because the content can also be handed over
    // directly.
    if (conteudo.size() > kTamanhoMaximoCest)
        return recusa(QStringLiteral("O arquivo tem mais de %1 MB: não é uma tabela CEST.").arg(kTamanhoMaximoCest / (1024 * 1024)));
    const QString t = texto(conteudo);
    // NULs left: UTF-16 without its mark, or no text at all; quoting such a line would cut the message
    if (t.contains(QChar(0)))
        return recusa(QStringLiteral("O arquivo não é um texto CSV (tem bytes nulos, como um texto UTF-16 sem marca de "
                                     "ordem de bytes): salve a tabela CEST como CSV em UTF-8 ou Windows-1252."));
    const QStringList linhas = t.split(u'\n');
    // Counts the pieces of the split, blank ones included. A final line break leaves one empty
    // piece at the end, for which the extra one makes room.
    if (linhas.size() > kLinhasMaximasCest + 1)
        return recusa(QStringLiteral("O arquivo tem mais de %1 linhas: não é uma tabela CEST.")
                          .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kLinhasMaximasCest)));
    LeituraCest r;
    // Maps each pair of CEST and NCM to the index of its row in r.linhas.
    std::map<std::pair<QString, QString>, size_t> pares;
    QChar sep;
    bool primeira = true;
    QStringList f;
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        QString linha = linhas[n];
        if (linha.endsWith(u'\r')) linha.chop(1);
        if (linha.trimmed().isEmpty()) continue;
        // Counted over all lines, skipped ones too, so the number matches what a text editor
        // shows.
        const QString numero = QStringLiteral("Linha %1: ").arg(n + 1);
        // The first line that is not blank, heading or not, settles the separator for the whole
        // file.
        if (primeira) sep = separador(linha);
        if (!campos(linha, sep, f)) return recusa(numero + QStringLiteral("as aspas de um campo não foram fechadas."));
        const QString cest = digitos(f[0]);
        // a first line that does not start with a code is the heading
        if (primeira && !soDigitos(cest)) {
            primeira = false;
            continue;
        }
        primeira = false;
        if (f.size() < 3 || f.size() > 4)
            return recusa(numero + QStringLiteral("são esperados 3 ou 4 campos (CEST, NCM, descrição e segmento), "
                                                  "há %1.").arg(f.size()));
        if (cest.size() != 7 || !soDigitos(cest))
            return recusa(numero + QStringLiteral("o CEST \"%1\" não tem 7 dígitos.").arg(f[0].trimmed()));
        const QString ncm = digitos(f[1]);
        // A shorter or empty NCM is accepted; the import stores an empty one as null.
        if (ncm.size() > 8 || !soDigitos(ncm))
            return recusa(numero + QStringLiteral("o NCM \"%1\" não tem até 8 dígitos.").arg(f[1].trimmed()));
        const QString descricao = f[2].trimmed();
        if (descricao.isEmpty()) return recusa(numero + QStringLiteral("a descrição está vazia."));
        if (descricao.size() > 1500) return recusa(numero + QStringLiteral("a descrição passa de 1.500 caracteres."));
        // The segment is checked when present, but is not kept in the row.
        if (f.size() == 4) {
            const QString segmento = digitos(f[3]);
            if (segmento.size() > 2 || !soDigitos(segmento))
                return recusa(numero + QStringLiteral("o segmento \"%1\" não é um número de até 2 dígitos.").arg(f[3].trimmed()));
        }
        const auto chave = std::make_pair(cest, ncm);
        const auto it = pares.find(chave);
        // For a repeated pair the later description replaces the earlier one in place. Two equal
        // rows would both pass the NOT EXISTS of the import and both be inserted.
        if (it != pares.end()) {
            r.linhas[it->second].descricao = descricao;
        } else {
            pares.emplace(chave, r.linhas.size());
            r.linhas.push_back({cest, ncm, descricao});
        }
    }
    if (r.linhas.empty()) return recusa(QStringLiteral("O arquivo não tem nenhuma linha da tabela CEST."));
    return r;
}

LeituraCest LerArquivoCest(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return recusa(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    if (f.size() > kTamanhoMaximoCest)
        return recusa(QStringLiteral("O arquivo %1 tem mais de %2 MB: não é uma tabela CEST.")
                          .arg(QFileInfo(arquivo).fileName())
                          .arg(kTamanhoMaximoCest / (1024 * 1024)));
    // Asks for one byte more than the limit, so that a file that grew after the size test is still
    // refused by LerTabelaCest.
    return LerTabelaCest(f.read(kTamanhoMaximoCest + 1));
}

ResultadoCest ImportarTabelaCest(QSqlDatabase db, const std::vector<LinhaCest>& linhas)
{
    ResultadoCest r;
    if (linhas.empty()) return r;
    // The order must match $1, $2 and $3 of the statement, and row i of the table is element i of
    // each array.
    const std::vector<pgdireto::Valor> parametros{arrayTexto(linhas, &LinhaCest::cest, false),
                                                  arrayTexto(linhas, &LinhaCest::ncm, true),
                                                  arrayTexto(linhas, &LinhaCest::descricao, false)};
    // PostgreSQL holds a table lock until the transaction ends, so the lock and the statement have
    // to share one. This mode keeps other writers out but lets readers go on.
    funcoes::EmTransacao(db, [&] {
        // the table has no key: two imports at once would add a pair twice
        funcoes::ExecuteSQL(QStringLiteral("LOCK TABLE tab_cest IN SHARE ROW EXCLUSIVE MODE"), db);
        // IS NOT DISTINCT FROM lets a null NCM match a null one; with a plain = those rows would
        // never match and each import would add them again. All parts of the statement see the
        // table as it was before it, so the insert does not depend on what the update did.
        const pgdireto::Resultado res = pgdireto::Executa(
            db,
            QStringLiteral(
                "WITH novos AS (SELECT * FROM unnest($1::text[], $2::text[], $3::text[]) AS n(cest, ncm, descricao)), "
                "atualizadas AS (UPDATE tab_cest t SET descricao = n.descricao FROM novos n WHERE t.cest = n.cest AND "
                "t.ncm IS NOT DISTINCT FROM n.ncm RETURNING t.cest, t.ncm), "
                "inseridas AS (INSERT INTO tab_cest (cest, ncm, descricao) SELECT n.cest, n.ncm, n.descricao FROM novos n "
                "WHERE NOT EXISTS (SELECT 1 FROM tab_cest t WHERE t.cest = n.cest AND t.ncm IS NOT DISTINCT FROM n.ncm) "
                "RETURNING 1) "
                "SELECT (SELECT count(*) FROM (SELECT DISTINCT cest, ncm FROM atualizadas) a), (SELECT count(*) FROM inseridas)"),
            parametros);
        // Counts distinct pairs, not rows: a pair that the table holds twice has both rows updated
        // but counts as one.
        r.atualizadas = res.linhas.at(0).at(0).value_or(QString()).toInt();
        r.novas = res.linhas.at(0).at(1).value_or(QString()).toInt();
    });
    return r;
}

}  // namespace esquema
