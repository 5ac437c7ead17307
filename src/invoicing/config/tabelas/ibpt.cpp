/*
 * Turns the bytes of an IBPT file into records plus a list of findings about the file.
 * LerArquivoTabelaIbpt does the bounded file reading, LerTabelaIbpt decodes the text, splits it
 * into lines and checks them, and camposIbpt cuts one line into fields. Damaged content does not
 * throw here: it ends up in `problemas`, and the records that could be read are still returned, so
 * a caller must look at that list before using them.
 */
#include "invoicing/config/tabelas/ibpt.h"

#include "platform/arquivolimitado.h"
#include "platform/cp1252.h"
#include "platform/exception.h"

#include <QFile>
#include <QStringDecoder>

namespace fiscalconfig {

namespace {

// One line's fields; a quoted field may hold ';' and doubled quotes.
QStringList camposIbpt(QStringView linha)
{
    // A small state machine in which `aspas` tells whether the scan is inside quotes. The line
    // a;"b;""c""";d gives three fields: a, then b;"c", then d. An unclosed quote swallows the
    // remaining separators, so the line comes out with fewer fields.
    QStringList r;
    QString atual;
    bool aspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar ch = linha.at(i);
        if (aspas) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"')) {
                    atual += QLatin1Char('"');
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                atual += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            aspas = true;
        } else if (ch == QLatin1Char(';')) {
            r << atual;
            atual.clear();
        } else {
            atual += ch;
        }
    }
    // The last field has no separator after it, so it is added here. A line ending in ';'
    // therefore yields a final empty field, which counts towards the 13.
    r << atual;
    return r;
}

Decimal taxaIbpt(const QString& texto)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(texto.trimmed(), &ok);
    return ok ? d : Decimal();
}

}  // namespace

QString TextoTabelaIbpt(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the input count as an error too, so such
    // bytes also go to the Windows-1252 reading.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // A lone byte 0xE7, "ç" in Windows-1252, is not valid UTF-8 and leads here. The whole text is
    // then decoded again, so the two encodings are never mixed.
    if (utf8.hasError()) texto = Cp1252::decode(bytes);
    // A byte order mark left in place would make the header comparison fail.
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    return texto;
}

TabelaIbpt LerTabelaIbpt(const QByteArray& bytes)
{
    TabelaIbpt t;
    const QString texto = TextoTabelaIbpt(bytes);
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    constexpr int kProblemasListados = 10;
    int problemas = 0;
    const auto problema = [&](const QString& p) {
        // Counts each finding but keeps the text of the first ten. With 13 findings the list holds
        // ten texts and the closing line "... e mais 3".
        if (++problemas <= kProblemasListados) t.problemas << p;
    };
    // An empty file still splits into one empty line, so it is reported here and yields no
    // records.
    if (!linhas.value(0).trimmed().startsWith(QLatin1String("codigo;ex;tipo;descricao"), Qt::CaseInsensitive))
        problema(QStringLiteral("A primeira linha não é o cabeçalho da tabela IBPT (codigo;ex;tipo;descricao;...)."));
    for (qsizetype n = 1; n < linhas.size(); ++n) {  // the first line is the header
        QStringView linha = linhas.at(n);
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        if (linha.trimmed().isEmpty()) continue;
        const QStringList c = camposIbpt(linha);
        if (c.size() != 13) {
            problema(QStringLiteral("Linha %1: %2 campos, o leiaute tem 13.").arg(n + 1).arg(c.size()));
            continue;
        }
        for (int k = 4; k < 8; ++k) {
            bool ok = false;
            const Decimal taxa = Decimal::fromString(c.at(k).trimmed(), &ok);
            // A blank rate is no finding; taxaIbpt turns it into 0 when the record is built.
            if (!ok && !c.at(k).trimmed().isEmpty())
                problema(QStringLiteral("Linha %1: a alíquota \"%2\" não é um número.").arg(n + 1).arg(c.at(k).trimmed()));
            // a damaged line: every receipt of the product would print a negative tax estimate
            else if (ok && taxa < Decimal())
                problema(QStringLiteral("Linha %1: a alíquota \"%2\" é negativa.").arg(n + 1).arg(c.at(k).trimmed()));
        }
        // The check stays off until a record has set the table's version. It comes before the skip
        // for an empty table type, so such lines are compared as well.
        if (!t.versao.isEmpty() && c.at(11).trimmed() != t.versao)
            problema(QStringLiteral("Linha %1: versão %2, diferente da versão %3 da tabela.")
                         .arg(n + 1)
                         .arg(c.at(11).trimmed(), t.versao));
        if (c.at(2).trimmed().isEmpty()) continue;
        RegistroIbpt r;
        r.codigo = c.at(0).trimmed();
        r.excecao = c.at(1).trimmed();
        r.tabela = c.at(2).trimmed();
        r.descricao = c.at(3);
        r.nacional = taxaIbpt(c.at(4));
        r.importado = taxaIbpt(c.at(5));
        r.estadual = taxaIbpt(c.at(6));
        r.municipal = taxaIbpt(c.at(7));
        r.versao = c.at(11).trimmed();
        r.linha = static_cast<int>(n + 1);
        // Must run before the append, as the empty list is what identifies the first record.
        if (t.registros.isEmpty()) t.versao = r.versao;
        t.registros.append(r);
    }
    if (problemas > kProblemasListados)
        t.problemas << QStringLiteral("... e mais %1 linhas com problemas.").arg(problemas - kProblemasListados);
    return t;
}

TabelaIbpt LerArquivoTabelaIbpt(const QString& caminho, qint64 tamanhoMaximo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, f.errorString()));
    return LerTabelaIbpt(platform::LerLimitado(f, tamanhoMaximo, [&](qint64 tamanho) {
        return Exception(QStringLiteral("O arquivo tem %1 bytes, acima do limite de %2 bytes da tabela IBPT; a tabela "
                                        "não foi alterada.")
                             .arg(tamanho)
                             .arg(tamanhoMaximo));
    }));
}

}  // namespace fiscalconfig
