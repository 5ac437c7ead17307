// The authorised envelope: its three ways of gathering a protocol, the envelope per model, and the
// cases that must give no envelope at all.

#include "fiscal/transport/cte/model/pcteprocte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a 44-character key: 20 fixed characters, the two of the model, 21 more and a final 9.
// Keys of different models therefore differ only at positions 21 and 22, which is where the
// envelope kind is read from and what makes a protocol belong to another document.
QString chave(const char *modelo)
{
    return QStringLiteral("35241211222333000181") + QLatin1String(modelo) + QStringLiteral("001000000123112345678") +
           QStringLiteral("9");
}

// The smallest document the envelope code accepts: declaration, root, infCte with its versao and
// Id, and a signature element. The Id is "CTe" plus the key whatever the root is called.
QString documento(const QString &ch, const QString &raiz = QStringLiteral("CTe"))
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + raiz +
           QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe") + ch +
           QStringLiteral("\"><ide/></infCte><Signature/></") + raiz + QLatin1Char('>');
}

// The attributes are in single quotes and the reason holds an escaped ampersand on purpose:
// parsing and writing the protocol again would change these bytes, so a search for this exact text
// proves it was embedded untouched.
QString protocolo(const QString &ch, const QString &nProt = QStringLiteral("135240000000001"))
{
    return QStringLiteral("<protCTe versao='4.00'><infProt Id='CTe") + nProt + QStringLiteral("'><tpAmb>2</tpAmb>"
           "<verAplic>SP-1</verAplic><chCTe>") + ch + QStringLiteral("</chCTe><dhRecbto>2024-12-01T10:00:00-03:00"
           "</dhRecbto><nProt>") + nProt + QStringLiteral("</nProt><cStat>100</cStat><xMotivo>Autorizado o uso "
           "&amp; mais</xMotivo></infProt></protCTe>");
}

// Writes the text as UTF-8 and returns the full path. The file is closed when f goes out of scope
// at the return, so its content is complete before the caller reads it. An existing file of the
// same name is truncated.
QString gravar(const QTemporaryDir &d, const char *nome, const QString &texto)
{
    const QString caminho = QDir(d.path()).filePath(QLatin1String(nome));
    QFile f(caminho);
    f.open(QIODevice::WriteOnly);
    f.write(texto.toUtf8());
    return caminho;
}

TEST(ProcCTe, EnvelopePorModelo)
{
    struct Caso {
        // "5X" is no known model: it must fall back to the cteProc envelope instead of failing.
        const char *modelo, *envelope, *raiz;
    } casos[] = {{"57", "cteProc", "CTe"}, {"67", "cteOSProc", "CTeOS"}, {"64", "GTVeProc", "GTVe"}, {"5X", "cteProc", "CTe"}};
    for (const Caso &c : casos) {
        const QString ch = chave(c.modelo);
        TProcCTe p;
        p.Versao = QStringLiteral("4.00");
        const QString raiz = QLatin1String(c.raiz);
        p.XML_CTe = documento(ch, raiz);
        p.XML_prot = protocolo(ch);
        ASSERT_TRUE(p.GerarXML()) << c.modelo;
        // Cuts off the document's own XML declaration by starting at its root tag. The envelope
        // brings one declaration, and a second one in the middle would make the XML malformed.
        const QString doc = p.XML_CTe.mid(p.XML_CTe.indexOf(QLatin1Char('<') + raiz + QStringLiteral(" xmlns")));
        // Compares the whole output, so document and protocol must follow each other unchanged
        // with nothing between them. For model 67 that is the declaration, cteOSProc, the CTeOS
        // document, the protocol and the closing tag.
        EXPECT_EQ(p.Gerador().ArquivoFormatoXML(),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + QLatin1String(c.envelope) +
                      QStringLiteral(" versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">") + doc +
                      p.XML_prot + QStringLiteral("</") + QLatin1String(c.envelope) + QLatin1Char('>'));
    }
}

TEST(ProcCTe, SemVersaoOEnvelopeTomaADoDocumento)
{
    const QString ch = chave("57");
    TProcCTe p;
    // Versao is left unset, so the 4.00 expected on the envelope has to come from the XML given
    // here, where documento writes it on infCte.
    p.XML_CTe = documento(ch);
    p.XML_prot = protocolo(ch);
    ASSERT_TRUE(p.GerarXML());
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().contains(QStringLiteral("<cteProc versao=\"4.00\" xmlns=")))
        << p.Gerador().ArquivoFormatoXML().toStdString();
}

TEST(ProcCTe, ProtocoloDosValores)
{
    const QTemporaryDir d;
    const QString ch = chave("57");
    // The first case has cMsg 0, so no infFisco group may appear, and its protocol number shows
    // "<" escaped. The second has cMsg 7 with an empty xMsg: the group is written all the same,
    // with an empty xMsg element, and digVal is filled rather than empty.
    struct Caso {
        int cMsg;
        QString xMsg, digVal;
        QString contem, naoContem;
    } casos[] = {
        {0, QString(), QString(), QStringLiteral("<nProt>1352&lt;1</nProt><cStat>100</cStat>"), QStringLiteral("infFisco")},
        {7, QString(), QStringLiteral("abc="),
         QStringLiteral("</infProt><infFisco><cMsg>7</cMsg><xMsg></xMsg></infFisco></protCTe>"), QStringLiteral("<digVal></digVal>")},
    };
    for (const Caso &c : casos) {
        TProcCTe p;
        p.PathCTe = gravar(d, "cte.xml", documento(ch));
        p.Versao = QStringLiteral("4.00");
        // Neither XML_prot nor an answer file is given, so the protocol has to be built from these
        // single values. The "<" and the quotes in them must come out escaped.
        p.nProt = QStringLiteral("1352<1");
        p.cStat = 100;
        p.xMotivo = QStringLiteral("Autorizado \"já\"");
        p.digVal = c.digVal;
        p.cMsg = c.cMsg;
        p.xMsg = c.xMsg;
        // A manual time zone fixes the offset at -03:00, so the dhRecbto text expected below does
        // not depend on the zone of the machine running the test.
        p.FusoHorario.SetModoDeteccao(tzManual);
        p.FusoHorario.SetTimeZoneStr(QStringLiteral("-03:00"));
        p.dhRecbto = TDateTime::encodeDateTime(2024, 12, 1, 10, 0);
        ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join(u';').toStdString();
        const QString saida = p.Gerador().ArquivoFormatoXML();
        EXPECT_TRUE(saida.contains(c.contem)) << saida.toStdString();
        EXPECT_FALSE(saida.contains(c.naoContem));
        EXPECT_TRUE(saida.contains(QStringLiteral("<dhRecbto>2024-12-01T10:00:00-03:00</dhRecbto>")));
        EXPECT_TRUE(saida.contains(QStringLiteral("<xMotivo>Autorizado &quot;já&quot;</xMotivo>")));
        // The test never sets chCTe: GerarXML fills it with the key of the document it loaded.
        EXPECT_EQ(p.chCTe, ch);
    }
}

TEST(ProcCTe, ProtocoloDasRespostas)
{
    const QTemporaryDir d;
    const QString ch = chave("57");
    const QString doc = gravar(d, "cte.xml", documento(ch));
    {
        // a protocol-query answer with its protCTe: embedded as received
        TProcCTe p;
        p.PathCTe = doc;
        p.Versao = QStringLiteral("4.00");
        p.PathRetConsSitCTe = gravar(d, "sit.xml", QStringLiteral("<retConsSitCTe><cStat>100</cStat>") + protocolo(ch) +
                                                       QStringLiteral("</retConsSitCTe>"));
        ASSERT_TRUE(p.GerarXML());
        EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().contains(protocolo(ch)));
    }
    {
        // a cancelled document's answer without protCTe: rebuilt from infCanc
        TProcCTe p;
        p.PathCTe = doc;
        p.Versao = QStringLiteral("4.00");
        // The answer carries two protocol numbers, 111 in infProt and 999 in infCanc. With no
        // protCTe to embed, the infCanc values must win, including its Id.
        p.PathRetConsSitCTe = gravar(d, "sit101.xml", QStringLiteral(
            "<retConsSitCTe><cStat>101</cStat><infProt><nProt>111</nProt><chCTe>") + ch + QStringLiteral(
            "</chCTe></infProt><infCanc Id=\"ID999\"><tpAmb>2</tpAmb><chCTe>") + ch + QStringLiteral(
            "</chCTe><nProt>999</nProt><cStat>101</cStat><xMotivo>A &amp; B</xMotivo></infCanc></retConsSitCTe>"));
        ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join(u';').toStdString();
        const QString s = p.Gerador().ArquivoFormatoXML();
        EXPECT_TRUE(s.contains(QStringLiteral("<infProt Id=\"ID999\"><tpAmb>2</tpAmb>"))) << s.toStdString();
        // The ampersand stays escaped once. Reading "&amp;" without unescaping it and then
        // escaping again would give "&amp;amp;".
        EXPECT_TRUE(s.contains(QStringLiteral("<nProt>999</nProt><cStat>101</cStat><xMotivo>A &amp; B</xMotivo>")));
    }
    {
        // a receipt answer whose protocols are of other keys: no envelope
        TProcCTe p;
        p.PathCTe = doc;
        p.Versao = QStringLiteral("4.00");
        // Both keys differ from the document's only in the model, so a match that ignored those
        // two characters would wrongly accept them.
        p.PathRetConsReciCTe = gravar(d, "reci.xml", QStringLiteral("<retConsReciCTe>") + protocolo(chave("67")) +
                                                         protocolo(chave("64")) + QStringLiteral("</retConsReciCTe>"));
        // A refusal has three visible signs that go together: a false result, an empty output and
        // at least one alert telling why.
        EXPECT_FALSE(p.GerarXML());
        EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().isEmpty());
        EXPECT_FALSE(p.Gerador().ListaDeAlertas().isEmpty());
    }
    {
        // the one protocol of the key among others
        TProcCTe p;
        p.PathCTe = doc;
        p.Versao = QStringLiteral("4.00");
        // The matching protocol comes second, so taking the first one of the answer would fail:
        // the choice goes by key, not by position.
        p.PathRetConsReciCTe = gravar(d, "reci2.xml", QStringLiteral("<retConsReciCTe>") + protocolo(chave("67")) +
                                                          protocolo(ch) + QStringLiteral("</retConsReciCTe>"));
        ASSERT_TRUE(p.GerarXML());
        EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().endsWith(protocolo(ch) + QStringLiteral("</cteProc>")));
    }
}

TEST(ProcCTe, SemDocumentoOuSemProtocoloNaoHaEnvelope)
{
    const QString ch = chave("57");
    // In order: a document without protocol, a protocol without document, a document with a
    // foreign root, a protocol text without protCTe, and a document path that does not exist
    // although a protocol number is given.
    struct Caso {
        QString xml, prot, path;
        QString nProt;
    } casos[] = {
        {documento(ch), QString(), QString(), QString()},
        {QString(), protocolo(ch), QString(), QString()},
        {QStringLiteral("<outro/>"), protocolo(ch), QString(), QString()},
        {documento(ch), QStringLiteral("<retorno/>"), QString(), QString()},
        {QString(), QString(), QStringLiteral("/nao/existe.xml"), QStringLiteral("1")},
    };
    for (const Caso &c : casos) {
        TProcCTe p;
        p.Versao = QStringLiteral("4.00");
        p.XML_CTe = c.xml;
        p.XML_prot = c.prot;
        p.PathCTe = c.path;
        p.nProt = c.nProt;
        // Each of these inputs ends in a plain false; an exception would fail the test too.
        EXPECT_FALSE(p.GerarXML());
        EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().isEmpty());
        EXPECT_FALSE(p.Gerador().ListaDeAlertas().isEmpty());
    }
}

} // namespace
