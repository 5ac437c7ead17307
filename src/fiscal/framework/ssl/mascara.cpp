/*
 * Masks secrets by name: the two masking functions cut names out of a URL query or header lines
 * and ask NomeDeCredencial about each, replacing the value when it says yes. User information in a
 * URL is masked whatever its content.
 */
#include "fiscal/framework/ssl/mascara.h"

#include <QStringList>

namespace dfessl {

bool NomeDeCredencial(QStringView nome)
{
    // Matched anywhere inside the lower-cased name, so the test leans towards masking: "monkey"
    // counts because it contains "key".
    static const char *const partes[] = {"auth", "token", "key", "chave", "senha", "pass", "pwd", "secret", "segredo",
                                         "cookie", "cred", "session", "sessao", "signature", "assinatura", "csc"};
    const QString n = nome.trimmed().toString().toLower();
    if (n.isEmpty())
        return false;
    for (const char *p : partes)
        if (n.contains(QLatin1String(p)))
            return true;
    // These two are compared whole, since as fragments they would also hit "design" and
    // "shipping".
    return n == QLatin1String("sig") || n == QLatin1String("pin");
}

QString MascararURL(const QString &url)
{
    QString r = url;
    // user information: between "//" and the '@' that ends the authority
    const qsizetype esquema = r.indexOf(QLatin1String("//"));
    if (esquema >= 0) {
        const qsizetype ini = esquema + 2;
        qsizetype fimAutoridade = r.size();
        for (qsizetype i = ini; i < r.size(); ++i) {
            const QChar c = r[i];
            if (c == QLatin1Char('/') || c == QLatin1Char('?') || c == QLatin1Char('#')) {
                fimAutoridade = i;
                break;
            }
        }
        const qsizetype arroba = r.lastIndexOf(QLatin1Char('@'), fimAutoridade - 1);
        if (arroba >= ini)
            r.replace(ini, arroba - ini, QStringLiteral("***"));
    }
    // query values named like credentials
    const qsizetype q = r.indexOf(QLatin1Char('?'));
    if (q < 0)
        return r;
    qsizetype fimQuery = r.indexOf(QLatin1Char('#'), q);
    if (fimQuery < 0)
        fimQuery = r.size();
    // For example "?id=5&token=ab#x" becomes "?id=5&token=***#x". Pairs without '=' or without a
    // name stay as they are.
    QStringList pares = r.mid(q + 1, fimQuery - q - 1).split(QLatin1Char('&'));
    for (QString &par : pares) {
        const qsizetype igual = par.indexOf(QLatin1Char('='));
        if (igual > 0 && NomeDeCredencial(QStringView(par).left(igual)))
            par = par.left(igual + 1) + QStringLiteral("***");
    }
    return r.left(q + 1) + pares.join(QLatin1Char('&')) + r.mid(fimQuery);
}

QString MascararCabecalhos(const QString &linhas)
{
    // One CR LF anywhere makes it the separator for the whole text, and the same separator is used
    // to join the lines again.
    const bool crlf = linhas.contains(QLatin1String("\r\n"));
    QStringList ls = linhas.split(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    for (QString &l : ls) {
        const qsizetype p = l.indexOf(QLatin1Char(':'));
        if (p > 0 && NomeDeCredencial(QStringView(l).left(p)))
            l = l.left(p).trimmed() + QStringLiteral(": ***");
    }
    return ls.join(crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

} // namespace dfessl
