/*
 * Turns the template tables of the included data into one layout text per version, and that text
 * back into a list of lines. Both the TXT reader and the NF-e writer work from the same tables, so
 * a change to them affects reading and writing alike. An unknown version gives an empty text and
 * therefore an empty list.
 */
#include "fiscal/nfe/txt/pcnlayouttxt.h"

#include "fiscal/nfe/xml/pcnnfew.h"

#include <QRegularExpression>

#include <iterator>

namespace {

#include "fiscal/nfe/txt/pcnlayouttxt_dados.inc"

// N is deduced from the table, so tables of different lengths share this one function.
template <std::size_t N>
QString montar(const char *const (&tabela)[N])
{
    QString t;
    for (const char *linha : tabela) {
        QString s = QString::fromUtf8(linha);
        // Only a to z are changed, by the fixed distance of 32 ("a" is 97, "A" is 65); accented
        // letters and the other signs of a template stay as they are.
        for (QChar &c : s)
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = QChar(c.unicode() - 32);
        t += s;
        t += QLatin1String("\n\r");
    }
    return t;
}

} // namespace

QString CarregarLayoutTXT(const QString &versao)
{
    if (versao == QLatin1String("4.00"))
        return montar(k400);
    if (versao == QLatin1String("3.10"))
        return montar(k310);
    if (versao == QLatin1String("2.00"))
        return montar(k200);
    if (versao == QLatin1String("1.10"))
        return montar(k110);
    return QString();
}

QStringList LinhasLayoutTXT(const QString &versao)
{
    static const QRegularExpression kQuebra(QStringLiteral("[\\r\\n]+"));
    return CarregarLayoutTXT(versao).split(kQuebra, Qt::SkipEmptyParts);
}

// The writer gets a function, not the lines, so the layout is built when it asks for a version.
void RegistrarLayoutTXTNoEscritor() { SetCarregarLayoutTXT([](const QString &v) { return LinhasLayoutTXT(v); }); }
