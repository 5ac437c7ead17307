/*
 * Fills NF-e documents from the fixtures and runs the XML writer over them, answers path and NFC-e
 * address queries with predictable values, and reads finished PDFs back with outside programs. The
 * documents are filled first and written second, because the writer works through a pointer on the
 * same object the test later prints. pdftotext and pdfinfo go through one process helper that
 * returns their standard output as text, which the other functions return whole or search with
 * regular expressions. Barcodes come from a separate reader in the support library.
 */
#include "apoio_danfe.h"

#include "fiscal/nfe/fixtures/nfe_fixtures.h"
#include "fiscal/nfe/xml/pcnnfew.h"
#include "support/leitura_pdf.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace apoiodanfe {

std::unique_ptr<TNFe> documento(const QString& fixture, double versao)
{
    auto n = std::make_unique<TNFe>();
    nfefix::montar(*n, fixture, versao);
    // The writer keeps a raw pointer to the document, so the fixture has to be in place before
    // GerarXml. What the test keeps is the state left in n; the writer itself ends with this
    // function.
    TNFeW w(n.get());
    nfefix::configurar(w);
    w.GerarXml();
    return n;
}

std::unique_ptr<TNFe> comItens(int itens)
{
    auto n = std::make_unique<TNFe>();
    // montarItens takes no version, unlike montar, so it is set by hand before the items are
    // added.
    n->infNFe.SetVersao(4.00);
    nfefix::montarItens(*n, itens);
    TNFeW w(n.get());
    nfefix::configurar(w);
    w.GerarXml();
    return n;
}

// Fills only the protocol block. The reason text is the same whatever cStat is given.
void autorizar(TNFe& nfe, int cStat)
{
    nfe.procNFe.cStat = cStat;
    nfe.procNFe.nProt = QStringLiteral("135260000012345");
    nfe.procNFe.dhRecbto = TDateTime::encodeDateTime(2026, 1, 15, 10, 31, 5);
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
}

// For example "/p", CNPJ "123", model "NFe", January 2026 and literal "X" give
// "/p/123/NFe/202601/X". The slash after the folder is added only if missing, and an empty literal
// adds no last level.
QString NFeTeste::GetPath(const QString& pasta, const QString& lit, const QString& cnpj, const QString& ie, const TDateTime& data,
                          const QString& modelo) const
{
    QString p = pasta;
    if (!p.endsWith(u'/')) p += u'/';
    return p + cnpj + u'/' + modelo + u'/' + data.toString(QStringLiteral("yyyyMM")) + (lit.isEmpty() ? QString() : u'/' + lit);
}

QString NFeTeste::GetURLQRCode(int cUF, TpcnTipoAmbiente tpAmb, const QString& chave, const QString&, const TDateTime&, Currency,
                               Currency, const QString&, double) const
{
    // Only the key and the environment vary here (production gives 1, the rest 2), so a test can
    // foresee the address without knowing the date, the values or the digest.
    const QString base = chave + QStringLiteral("|2|") + QString::number(tpAmb == taProducao ? 1 : 2) + QStringLiteral("|1");
    // The "CSC-TESTE" suffix enters the hashed text only. The address carries base and the
    // upper-case SHA-1, never the suffix.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash((base + QStringLiteral("CSC-TESTE")).toUtf8(),
                                                                      QCryptographicHash::Sha1).toHex().toUpper());
    // arg() runs on the template alone, before the concatenation, so nothing in the key or hash
    // can be taken for a placeholder.
    return QStringLiteral("https://nfce.uf%1.teste/qrcode?p=").arg(cUF) + base + u'|' + hash;
}

QString NFeTeste::GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente, double) const
{
    return QStringLiteral("www.nfce.uf%1.teste/consulta").arg(cUF);
}

// Blocks for up to 120 seconds. A program that can't be started gives an empty string, not an
// exception, so callers see it as missing text.
QString rodar(const QString& programa, const QStringList& args, int* codigo)
{
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(120000);
    if (codigo) *codigo = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoPdf(const QString& arquivo)
{
    // The last "-" sends the text to standard output, which is where rodar collects it.
    return rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

QString barras(const QString& arquivo, int pagina)
{
    return qvrtest::CodigosNoPdf(arquivo, pagina);
}

QString infoPdf(const QString& arquivo, const QString& campo)
{
    const QString info = rodar(QStringLiteral("pdfinfo"), {arquivo});
    // Multiline mode lets ^ and $ match at each line, so "Pages:   2" gives "2". Only blanks and
    // tabs are skipped after the colon: a wider \s could cross the line end and return the next
    // field for an empty one.
    const auto m = QRegularExpression(QStringLiteral("^%1:[ \\t]*(.*)$").arg(QRegularExpression::escape(campo)),
                                      QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

QStringList palavrasForaDaArea(const QString& arquivo, double sup, double inf, double esq, double dir)
{
    const QString html = rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), arquivo, QStringLiteral("-")});
    // Margins arrive in millimetres and pdftotext reports points: 10 mm is about 28.35 points.
    // folga forgives one point of rounding on each side.
    const double pt = 72.0 / 25.4, folga = 1.0;
    QStringList fora;
    double w = 0, h = 0;
    int pagina = 0;
    const QRegularExpression rePagina(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const QRegularExpression rePalavra(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The page size read from a page tag holds for the word lines after it until the next page
    // tag, so the order of the lines matters.
    for (const QString& linha : html.split(u'\n')) {
        const auto mp = rePagina.match(linha);
        if (mp.hasMatch()) {
            w = mp.captured(1).toDouble();
            h = mp.captured(2).toDouble();
            ++pagina;
            continue;
        }
        const auto m = rePalavra.match(linha);
        if (!m.hasMatch()) continue;
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble(), x1 = m.captured(3).toDouble(), y1 = m.captured(4).toDouble();
        // Coordinates grow from the top left corner. On a page 595 points wide with a 10 mm right
        // margin, a word may end at up to 595 - 28.35 + 1 = 567.65 points.
        if (x0 < esq * pt - folga || y0 < sup * pt - folga || x1 > w - dir * pt + folga || y1 > h - inf * pt + folga)
            fora << QStringLiteral("%1: %2").arg(pagina).arg(m.captured(5));
    }
    return fora;
}

// An unreadable file has no such field, and the empty string then converts to 0 pages.
int paginasPdf(const QString& arquivo) { return infoPdf(arquivo, QStringLiteral("Pages")).toInt(); }

}  // namespace apoiodanfe
