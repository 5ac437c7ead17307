#include "invoicing/config/tabelas/ibpt.h"

#include "platform/cp1252.h"

#include <QStringDecoder>

namespace fiscalconfig {

namespace {

// One line's fields; a quoted field may hold ';' and doubled quotes.
QStringList camposIbpt(QStringView linha)
{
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
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError()) texto = Cp1252::decode(bytes);
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);
    return texto;
}

TabelaIbpt LerTabelaIbpt(const QByteArray& bytes)
{
    TabelaIbpt t;
    const QString texto = TextoTabelaIbpt(bytes);
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (qsizetype n = 1; n < linhas.size(); ++n) {  // the first line is the header
        QStringView linha = linhas.at(n);
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        const QStringList c = camposIbpt(linha);
        if (c.size() != 13 || c.at(2).trimmed().isEmpty()) continue;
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
        if (t.registros.isEmpty()) t.versao = r.versao;
        t.registros.append(r);
    }
    return t;
}

}  // namespace fiscalconfig
