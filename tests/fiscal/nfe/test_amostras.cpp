// Documents as other issuers and the authority write them, read then written again: the real samples
// of fixtures/amostras (their provenance in its README) and variants of our fixtures written by hand in the forms the layout allows.
// Both sides are compared as canonical XML after one normalisation, listed in `normalizar`.

#include "nfe_apoio.h"

#include "fiscal/nfe/tool/nfearquivo.h"
#include "fiscal/nfe/xml/pcnnfer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

QString raizAmostras()
{
    const QString r = qEnvironmentVariable("QVR_SOURCE_DIR");
    return r.isEmpty() ? QStringLiteral(QVR_FONTES_PADRAO) : r;
}
QString pastaAmostrasAmostras() { return raizAmostras() + QStringLiteral("/tests/fiscal/nfe/fixtures/amostras"); }
QString programaAmostras() { return programaNfe(); }

QByteArray lerAmostras(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

void gravarAmostras(const QString &caminho, const QByteArray &b)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
}

struct SaidaAmostras {
    int rc = -1;
    QString out, err;
};
SaidaAmostras executarAmostras(const QString &prog, const QStringList &args)
{
    QProcess p;
    p.start(prog, args);
    p.waitForFinished(120000);
    SaidaAmostras s;
    s.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Canonical XML with the blanks between elements dropped, one element per line.
QStringList canonicoAmostras(const QByteArray &xml)
{
    QTemporaryDir d;
    const QString c = d.path() + QStringLiteral("/x.xml");
    gravarAmostras(c, xml);
    const SaidaAmostras s = executarAmostras(QStringLiteral("xmllint"), {QStringLiteral("--noblanks"), QStringLiteral("--c14n"), c});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    QString t = s.out;
    t.replace(QRegularExpression(QStringLiteral(">\\s+<")), QStringLiteral("><"));
    t.replace(QStringLiteral("><"), QStringLiteral(">\n<"));
    t.replace(QRegularExpression(QStringLiteral("<([A-Za-z0-9:]+)([^>]*)>\n</\\1>")), QStringLiteral("<\\1\\2></\\1>"));
    return t.split(QLatin1Char('\n'));
}

// The one normalisation applied to both sides, with its reasons:
// - decimal places: "10.5", "10.50" and "10.5000" are one number (issuers write other numbers of places);
// - optional zeros: a value, quantity or rate element (v*, q*, p*) of zero is dropped (issuers write
//   optional zero values that our writer leaves out, and the reverse), and cPais loses leading zeros;
// - whitespace: blanks between elements (indentation, CR LF) and around texts (trimmed when read);
// - line breaks inside texts become one blank (the writer writes a text on one line);
// - the country default: cPais 1058 and xPais BRASIL of an address (the reader fills them when absent);
// - an empty cEAN / cEANTrib: the writer of 4.00 writes "SEM GTIN" for a product without a code;
// - an empty signature element (an unsigned document is re-written with it, for the schema check).
QStringList normalizarAmostras(QStringList linhas)
{
    static const QRegularExpression kNum(QStringLiteral("^<([A-Za-z0-9]+)>(-?)(\\d+)(?:\\.(\\d*))?</\\1>$"));
    static const QRegularExpression kVazioNum(QStringLiteral("^<([vqp][A-Za-z0-9]*)>-?0+(\\.0*)?</\\1>$"));
    QStringList r;
    bool assinaturaVazia = false;
    QStringList assinatura;
    for (QString l : linhas) {
        l = l.trimmed();
        l.replace(QRegularExpression(QStringLiteral("\\s*[\\r\\n]+\\s*")), QStringLiteral(" "));
        l.replace(QRegularExpression(QStringLiteral(">\\s+")), QStringLiteral(">"));
        l.replace(QRegularExpression(QStringLiteral("\\s+</")), QStringLiteral("</"));
        if (l.startsWith(QLatin1String("<Signature "))) {
            assinatura = {l};
            continue;
        }
        if (!assinatura.isEmpty()) {
            assinatura << l;
            if (l == QLatin1String("<DigestValue></DigestValue>"))
                assinaturaVazia = true;
            if (l == QLatin1String("</Signature>")) {
                if (!assinaturaVazia)
                    r << assinatura;
                assinatura.clear();
                assinaturaVazia = false;
            }
            continue;
        }
        if (kVazioNum.match(l).hasMatch())
            continue;
        if (l == QLatin1String("<cEAN></cEAN>") || l == QLatin1String("<cEAN>SEM GTIN</cEAN>"))
            l = QStringLiteral("<cEAN>SEM GTIN</cEAN>");
        if (l == QLatin1String("<cEANTrib></cEANTrib>") || l == QLatin1String("<cEANTrib>SEM GTIN</cEANTrib>"))
            l = QStringLiteral("<cEANTrib>SEM GTIN</cEANTrib>");
        if (l == QLatin1String("<cPais>1058</cPais>") || l.compare(QLatin1String("<xPais>BRASIL</xPais>"), Qt::CaseInsensitive) == 0)
            continue;
        if (l.startsWith(QLatin1String("<cPais>")))
            l.replace(QRegularExpression(QStringLiteral("<cPais>0+")), QStringLiteral("<cPais>"));
        const auto m = kNum.match(l);
        if (m.hasMatch() && m.captured(4).size() > 0) {
            QString dec = m.captured(4);
            while (dec.endsWith(QLatin1Char('0')))
                dec.chop(1);
            l = QStringLiteral("<%1>%2%3%4</%1>").arg(m.captured(1), m.captured(2), m.captured(3),
                                                   dec.isEmpty() ? QString() : QLatin1Char('.') + dec);
        }
        r << l;
    }
    return r;
}

// The lines of the infNFe element alone.
QStringList soInfNFeAmostras(const QStringList &linhas)
{
    QStringList r;
    bool dentro = false;
    for (const QString &l : linhas) {
        if (l.startsWith(QLatin1String("<infNFe ")))
            dentro = true;
        if (dentro)
            r << l;
        if (l == QLatin1String("</infNFe>"))
            dentro = false;
    }
    return r;
}

// The lines that differ (a short report), empty when both sides are the same.
QString diferencasAmostras(const QStringList &a, const QStringList &b)
{
    QString out;
    int n = 0;
    const qsizetype m = qMax(a.size(), b.size());
    for (qsizetype i = 0, j = 0; (i < a.size() || j < b.size()) && n < 12 && i + j < 2 * m; ++i, ++j) {
        const QString x = i < a.size() ? a[i] : QString();
        const QString y = j < b.size() ? b[j] : QString();
        if (x != y) {
            out += QStringLiteral("- %1\n+ %2\n").arg(x, y);
            ++n;
        }
    }
    return out;
}

// Reads the text as a stored file, writes it again as the program does, gives the written bytes.
QByteArray reescreverAmostras(const QByteArray &fonte, QStringList *alertas = nullptr)
{
    QTemporaryDir d;
    const QString origem = d.path() + QStringLiteral("/origem.xml");
    gravarAmostras(origem, fonte);
    TNFe nfe;
    const nfearquivo::Carregado c = nfearquivo::Carregar(origem, nfe);
    const nfearquivo::Reescrito r = nfearquivo::Reescrever(nfe, c, d.path() + QStringLiteral("/saida"));
    if (alertas)
        *alertas = r.alertas;
    return lerAmostras(r.caminho);
}

} // namespace

TEST(AmostrasNFe, ReaisLidasEReescritasDaoOMesmoXmlCanonico)
{
    const QStringList validas = {
        QStringLiteral("26180875335849000115550010000016871192213331-nfe.xml"),
        QStringLiteral("35180834128745000152550010000474281920007498-nfe.xml"),
        QStringLiteral("35180834128745000152550010000474641681223493-nfe.xml"),
        QStringLiteral("35180834128745000152550010000476121675985748-nfe.xml"),
        QStringLiteral("35180834128745000152550010000476861118934859-nfe.xml"),
        QStringLiteral("41170706117473000150550010000463202612756525-procNFe.xml"),
        QStringLiteral("42210775277525000178550030000266631762885493-procNFe.xml"), // its signature removed
    };
    // Re-indented after signing, their infNFe is not the one written: each rewrite is unsigned, has
    // neither signature nor protocol, keeps the key read and lists every value it changed.
    for (const QString &nome : validas) {
        SCOPED_TRACE(nome.toStdString());
        const QByteArray fonte = lerAmostras(pastaAmostrasAmostras() + QLatin1Char('/') + nome);
        QStringList alertas;
        const QByteArray escrito = reescreverAmostras(fonte, &alertas);
        const QString e = QString::fromUtf8(escrito);
        EXPECT_EQ(errosEsquema(escrito, QStringLiteral("nfe_v4.00.xsd")), QString());
        EXPECT_FALSE(e.contains(QLatin1String("<protNFe")));
        EXPECT_TRUE(elemento(e, QStringLiteral("SignatureValue")).isEmpty());
        EXPECT_EQ(QRegularExpression(QStringLiteral("Id=\"NFe(\\d{44})\"")).match(e).captured(1), nome.left(44));
        EXPECT_EQ(alertasCom(alertas, QStringLiteral("a assinatura e o protocolo foram retirados")), 1);
        EXPECT_GE(alertasCom(alertas, QStringLiteral("Valor mudado: infNFe/")), 1);
        // Two issuers wrote an ide that disagrees with their key (tpEmis, cDV): the key read is kept
        // and the disagreement said.
        const QString texto = QString::fromUtf8(fonte);
        EXPECT_EQ(elemento(e, QStringLiteral("cDV")), elemento(texto, QStringLiteral("cDV")));
        const QStringList a = soInfNFeAmostras(normalizarAmostras(canonicoAmostras(fonte)));
        const QStringList b = soInfNFeAmostras(normalizarAmostras(canonicoAmostras(escrito)));
        EXPECT_FALSE(a.isEmpty());
        EXPECT_EQ(diferencasAmostras(a, b), QString());
    }
}

TEST(AmostrasNFe, QuebradaComoRecebidaERecusadaComMensagemClara)
{
    const QString caminho = pastaAmostrasAmostras() + QStringLiteral("/NFe35200159594315000157550010000000012062777161.xml");
    TNFe nfe;
    try {
        nfearquivo::Carregar(caminho, nfe);
        ADD_FAILURE() << "lida sem erro";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Atributo Id de infNFe inválido"))) << e.what();
    }
    EXPECT_EQ(nfe.Det.Count(), 0);
    EXPECT_TRUE(nfe.infNFe.ID.isEmpty());
}

TEST(AmostrasNFe, FormasQueOLayoutPermite)
{
    struct Caso {
        const char *nome;
        const char *fixture;
        std::function<QString(QString)> mudar;
    };
    const QList<Caso> casos = {
        {"outras casas decimais", "nfe-cst",
         [](QString x) {
             x.replace(QRegularExpression(QStringLiteral("<(vProd|vNF|vBC)>(\\d+)\\.(\\d\\d)</")),
                       QStringLiteral("<\\1>\\2.\\30</"));
             return x;
         }},
        {"sem cPais", "nfe-cst",
         [](QString x) {
             x.remove(QStringLiteral("<cPais>1058</cPais>"));
             x.remove(QStringLiteral("<xPais>BRASIL</xPais>"));
             return x;
         }},
        {"aspas simples", "nfe-simples",
         [](QString x) {
             x.replace(QRegularExpression(QStringLiteral("(\\s[A-Za-z:]+)=\"([^\"]*)\"")), QStringLiteral("\\1='\\2'"));
             return x;
         }},
        {"indentação e CR LF", "nfe-importacao",
         [](QString x) {
             x.replace(QStringLiteral("><"), QStringLiteral(">\r\n    <"));
             return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + x + QStringLiteral("\r\n");
         }},
        {"qrCode em CDATA", "nfce-consumidor",
         [](QString x) {
             const QString qr = elemento(x, QStringLiteral("qrCode"));
             QString cru = qr;
             cru.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
             x.replace(QStringLiteral("<qrCode>") + qr, QStringLiteral("<qrCode><![CDATA[") + cru + QStringLiteral("]]>"));
             return x;
         }},
        {"acentos em UTF-8", "nfe-cst",
         [](QString x) {
             x.replace(QStringLiteral("<xNome>EMPRESA TESTE LTDA</xNome>"),
                       QStringLiteral("<xNome>CONFECÇÕES SÃO JOÃO &amp; FILHOS</xNome>"));
             return x;
         }},
        {"protNFe com Id e assinatura", "nfe-autorizada",
         [](QString x) {
             // the optional zero discount of the invoice left out, as the reading writes it: the rewrite
             // is then the document read, and keeps its signature and protocol
             x.replace(QStringLiteral("<vDesc>0.00</vDesc><vLiq>"), QStringLiteral("<vLiq>"));
             x.replace(QStringLiteral("<infProt>"), QStringLiteral("<infProt Id=\"ID135260000000001\">"));
             x.replace(QStringLiteral("</infProt>"),
                       QStringLiteral("</infProt><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                                      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                                      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
                                      "<Reference URI=\"#ID135260000000001\"><DigestMethod "
                                      "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>QUJD</DigestValue>"
                                      "</Reference></SignedInfo><SignatureValue>REVG</SignatureValue></Signature>"));
             return x;
         }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const Escrito base = escreverFixture(QString::fromLatin1(c.fixture), 4.00, taSempre);
        const QString fonte = c.mudar(base.xml);
        ASSERT_NE(fonte, base.xml);
        QStringList alertas;
        const QByteArray escrito = reescreverAmostras(fonte.toUtf8(), &alertas);
        EXPECT_EQ(diferencasAmostras(normalizarAmostras(canonicoAmostras(fonte.toUtf8())), normalizarAmostras(canonicoAmostras(escrito))), QString()) << alertas.join(QLatin1Char('\n')).toStdString();
    }
}

TEST(AmostrasNFe, ProgramaResumoEReescrever)
{
    QTemporaryDir d;
    const QString fixture = d.path() + QStringLiteral("/fixture.xml");
    gravarAmostras(fixture, escreverFixture(QStringLiteral("nfe-cst")).xml.toUtf8());
    const QString proc = pastaAmostrasAmostras() + QStringLiteral("/41170706117473000150550010000463202612756525-procNFe.xml");

    SaidaAmostras s = executarAmostras(programaAmostras(), {QStringLiteral("resumo"), fixture});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QLatin1String("Modelo: 55"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("Assinada: não")));
    EXPECT_TRUE(s.out.contains(QLatin1String("Protocolo: (sem protocolo)")));

    s = executarAmostras(programaAmostras(), {QStringLiteral("resumo"), proc});
    EXPECT_EQ(s.rc, 0);
    EXPECT_TRUE(s.out.contains(QLatin1String("Protocolo: 141170000487910  cStat: 100"))) << s.out.toStdString();
    EXPECT_TRUE(s.out.contains(QLatin1String("Valor total (vNF): 84.90")));
    EXPECT_TRUE(s.out.contains(QLatin1String("Assinada: sim")));

    const QString pasta = d.path() + QStringLiteral("/saida");
    s = executarAmostras(programaAmostras(), {QStringLiteral("reescrever"), fixture, pasta});
    EXPECT_EQ(s.rc, 0) << s.err.toStdString();
    const QStringList gravados = QDir(pasta).entryList({QStringLiteral("*-nfe.xml")});
    ASSERT_EQ(gravados.size(), 1);
    EXPECT_EQ(errosEsquema(lerAmostras(pasta + QLatin1Char('/') + gravados[0]), QStringLiteral("nfe_v4.00.xsd")), QString());

    const QString ruim = d.path() + QStringLiteral("/ruim.xml");
    gravarAmostras(ruim, escreverFixture(QStringLiteral("nfe-cst")).xml.left(900).toUtf8());
    s = executarAmostras(programaAmostras(), {QStringLiteral("resumo"), ruim});
    EXPECT_EQ(s.rc, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não está bem formado"))) << s.err.toStdString();
    EXPECT_EQ(executarAmostras(programaAmostras(), {QStringLiteral("resumo")}).rc, 2);

    // Files that are not one NF-e: each an error with its reason, exit status 1.
    const QString x = escreverFixture(QStringLiteral("nfe-cst")).xml;
    const QList<QPair<QString, QString>> ruins = {
        {QStringLiteral("<lote>") + x + x + QStringLiteral("</lote>"), QStringLiteral("contém 2 NF-e")},
        {QStringLiteral("<!DOCTYPE NFe [<!ENTITY e \"x\">]>") + x, QStringLiteral("DOCTYPE")},
        {QStringLiteral("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe1\"/></CTe>"),
         QStringLiteral("não contém uma NF-e")},
        {QStringLiteral("NOTAFISCAL|2\r\nA|4.00|NFe1\r\n"), QStringLiteral("notas fiscais")},
    };
    for (const auto &r : ruins) {
        gravarAmostras(ruim, r.first.toUtf8());
        s = executarAmostras(programaAmostras(), {QStringLiteral("resumo"), ruim});
        EXPECT_EQ(s.rc, 1) << r.second.toStdString();
        EXPECT_TRUE(s.err.contains(r.second)) << s.err.toStdString();
    }
}
