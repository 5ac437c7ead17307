// The authorised envelope: from the two texts, from a receipt answer, from a situation answer and from
// the values; every envelope written validates, every failure answers false with no output.

#include "nfe_apoio.h"

#include "fiscal/framework/leitor.h"
#include "fiscal/framework/pcnauxiliar.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfetest;

namespace {

struct DocumentoProcnfe {
    QString xml; // the NF-e with its (empty) signature element
    QString chave;
};

// Gives the tests a matching pair of NF-e text and access key. Both come from the same fixture, so
// a protocol made for this key belongs to this document and one made for another key does not.
DocumentoProcnfe documentoProcnfe()
{
    DocumentoProcnfe d;
    TNFe nfe;
    nfefix::montar(nfe, QStringLiteral("nfe-cst"));
    d.xml = escrever(nfe, taSempre).xml;
    // The ID is the access key behind the three letters "NFe", while chNFe in a protocol holds the
    // key alone, so the prefix is cut off.
    d.chave = nfe.infNFe.ID.mid(3);
    return d;
}

// Makes a protNFe answer for the given key and number. The extra text lands inside the opening
// infProt tag, at %4, so it must begin with a space, as in ' Id="ID1352..."'; the %3 before the
// closing tag is filled with nothing. The four values are put in by one arg call, so a percent
// sign inside a value is not taken for a placeholder.
QString protProcnfe(const QString &chave, const QString &nProt, const QString &extra = QString())
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt%4><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<chNFe>%1</chNFe><dhRecbto>2026-01-15T10:31:00-03:00</dhRecbto><nProt>%2</nProt>"
                          "<digVal>QUJDREVGR0hJSktMTU5PUFFSU1RVVldY</digVal><cStat>100</cStat>"
                          "<xMotivo>Autorizado o uso da NF-e</xMotivo>%3</infProt></protNFe>")
        .arg(chave, nProt, QString(), extra);
}

// Writes the text as UTF-8 and returns the full path. The file is closed when f goes out of scope,
// so the content is complete before a test hands the path on. Opening for writing truncates, which
// lets the loops below use the same file name for each case.
QString gravarProcnfe(QTemporaryDir &d, const QString &nome, const QString &texto)
{
    const QString c = d.path() + QLatin1Char('/') + nome;
    QFile f(c);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
    return c;
}

// Call it only after GerarXML has answered true, since it reads the output left in the generator.
// The comparison with an empty text makes a failure print the schema errors themselves.
void validarProcnfe(const TProcNFe &p)
{
    EXPECT_EQ(errosEsquema(p.Gerador().ArquivoFormatoXML().toUtf8(), QStringLiteral("procNFe_v4.00.xsd")), QString());
}

} // namespace

// The NF-e text may come bare, behind an XML declaration, or already wrapped in an nfeProc with an
// older protocol. The three must give the same envelope: one declaration, the bare NF-e and the
// new protocol, so protocol number 1 of the third form must not survive.
TEST(ProcNFe, DosDoisTextos)
{
    const DocumentoProcnfe d = documentoProcnfe();
    for (const QString &nfeTexto : {d.xml, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + d.xml,
                                    QStringLiteral("<nfeProc versao=\"4.00\">") + d.xml + protProcnfe(d.chave, QStringLiteral("1")) +
                                        QStringLiteral("</nfeProc>")}) {
        TProcNFe p;
        p.Versao = QStringLiteral("4.00");
        p.XML_NFe = nfeTexto;
        p.XML_prot = protProcnfe(d.chave, QStringLiteral("135260000000001"));
        ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
        // The texts are compared whole, because the NF-e has to enter the envelope character for
        // character: a signature covers its content, and reformatting could invalidate it.
        EXPECT_EQ(p.Gerador().ArquivoFormatoXML(),
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                                 "xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                      d.xml + p.XML_prot + QStringLiteral("</nfeProc>"));
        validarProcnfe(p);
    }
}

// A receipt answer can carry the protocols of several documents. The first two here belong to
// another key and only the third to this one, so picking by position would take the wrong
// protocol; the match has to go by chNFe.
TEST(ProcNFe, DoRetornoDoRecibo)
{
    const DocumentoProcnfe d = documentoProcnfe();
    QTemporaryDir dir;
    const QString outra = QStringLiteral("35260112345678000195550010000099991000000001");
    // The Id attribute makes this protocol differ from a plainly built one, so the comparison
    // below shows that it was taken over as received.
    const QString terceiro = protProcnfe(d.chave, QStringLiteral("135260000000003"), QStringLiteral(" Id=\"ID135260000000003\""));
    const QString ret = QStringLiteral("<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>") +
                        protProcnfe(outra, QStringLiteral("135260000000001")) + protProcnfe(outra, QStringLiteral("135260000000002")) +
                        terceiro + QStringLiteral("</retConsReciNFe>");
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.PathNFe = gravarProcnfe(dir, QStringLiteral("nfe.xml"), d.xml);
    p.PathRetConsReciNFe = gravarProcnfe(dir, QStringLiteral("ret.xml"), ret);
    ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
    // GerarXML also fills the object's own fields: XML_prot with the chosen protocol and nProt
    // with the number read from it.
    EXPECT_EQ(p.XML_prot, terceiro);
    EXPECT_EQ(p.nProt, QStringLiteral("135260000000003"));
    validarProcnfe(p);

    // The same NF-e with an answer whose two protocols are both for another key. Neither may be
    // used as a substitute: the call answers false and leaves two alerts.
    TProcNFe semChave;
    semChave.Versao = QStringLiteral("4.00");
    semChave.PathNFe = p.PathNFe;
    semChave.PathRetConsReciNFe = gravarProcnfe(dir, QStringLiteral("ret2.xml"),
                                         QStringLiteral("<r>") + protProcnfe(outra, QStringLiteral("1")) +
                                             protProcnfe(outra, QStringLiteral("2")) + QStringLiteral("</r>"));
    EXPECT_FALSE(semChave.GerarXML());
    EXPECT_EQ(alertasCom(semChave.Gerador().ListaDeAlertas(), QStringLiteral("PROTOCOLO/NFe")), 2);
    EXPECT_TRUE(semChave.Gerador().ArquivoFormatoXML().isEmpty());
}

TEST(ProcNFe, DoRetornoDaSituacao)
{
    const DocumentoProcnfe d = documentoProcnfe();
    QTemporaryDir dir;
    // With ok false the case expects no output at all, and protEsperado is not looked at.
    struct Caso {
        const char *nome;
        QString retorno;
        bool ok;
        QString protEsperado; // empty: only checked to be valid
    };
    // The protocol as the authority would send it, Id included. Two cases expect exactly this text
    // back, even where the answer around it uses single quotes.
    const QString recebido = protProcnfe(d.chave, QStringLiteral("135260000000001"), QStringLiteral(" Id=\"ID135260000000001\""));
    const QList<Caso> casos = {
        // A cancelled document: the protocol of the authorisation as the authority sent it, never one
        // rebuilt from the cancellation.
        {"cancelada", QStringLiteral("<retConsSitNFe versao=\"4.00\"><cStat>101</cStat><chNFe>") + d.chave +
                          QStringLiteral("</chNFe>") + recebido +
                          QStringLiteral("<procEventoNFe><evento><infEvento><nProt>135260000000099</nProt></infEvento>"
                                         "</evento></procEventoNFe></retConsSitNFe>"),
         true, recebido},
        {"autorizada com aspas simples",
         QStringLiteral("<retConsSitNFe versao='4.00'><cStat>100</cStat>") + QString(recebido).replace(QLatin1Char('"'), QLatin1Char('\'')) +
             QStringLiteral("</retConsSitNFe>"),
         true, recebido},
        {"só infProt, sem cMsg", QStringLiteral("<ret><cStat>100</cStat><infProt><tpAmb>2</tpAmb><verAplic>X</verAplic><chNFe>") +
                                     d.chave +
                                     QStringLiteral("</chNFe><dhRecbto>2026-01-15T10:31:00-03:00</dhRecbto><nProt>135260000000005"
                                                    "</nProt><digVal>QUJD</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo>"
                                                    "</infProt></ret>"),
         true, QString()},
        {"de outra chave", QStringLiteral("<ret><cStat>100</cStat>") +
                               protProcnfe(QStringLiteral("35260112345678000195550010000099991000000001"), QStringLiteral("1")) +
                               QStringLiteral("</ret>"),
         false, QString()},
        {"sem protocolo", QStringLiteral("<ret><cStat>217</cStat><xMotivo>NF-e não consta</xMotivo></ret>"), false, QString()},
    };
    // Each case gets a new TProcNFe, so no protocol or alert from the case before can make it
    // pass.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TProcNFe p;
        p.Versao = QStringLiteral("4.00");
        p.PathNFe = gravarProcnfe(dir, QStringLiteral("nfe.xml"), d.xml);
        p.PathRetConsSitNFe = gravarProcnfe(dir, QStringLiteral("sit.xml"), c.retorno);
        // A wrong answer is recorded without ending the test, so the remaining cases still run.
        EXPECT_EQ(p.GerarXML(), c.ok) << p.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
        if (!c.ok) {
            EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().isEmpty());
            continue;
        }
        // The case that has only an infProt gives no protNFe to take over, so its text is not
        // fixed here and the schema check below judges the result.
        if (!c.protEsperado.isEmpty())
            EXPECT_EQ(p.XML_prot, c.protEsperado);
        // No answer in the table carries a message, so an element for one would have been invented
        // while the protocol was put together.
        EXPECT_FALSE(p.XML_prot.contains(QLatin1String("<cMsg>")));
        validarProcnfe(p);
    }
}

// With neither protocol text nor answer file, the protocol is built from the single fields, and
// the key is taken from the NF-e file. The cases fix how the time offset, the Id and the optional
// message are written.
TEST(ProcNFe, DosValores)
{
    const DocumentoProcnfe d = documentoProcnfe();
    QTemporaryDir dir;
    const QString caminho = gravarProcnfe(dir, QStringLiteral("nfe.xml"), d.xml);
    // The offset is the state's (by the process-wide setting): taken from the states' table here.
    const TTimeZoneModoDeteccao modo = TimeZoneConf().ModoDeteccao();
    // The setting holds for the whole process, so the mode in force has to be read before this
    // line changes it.
    TimeZoneConf().SetModoDeteccao(tzPCN);
    // Restoring in a destructor also covers the ASSERT below, which returns from the test at once;
    // otherwise the tests that run afterwards would inherit tzPCN.
    struct Restaura {
        TTimeZoneModoDeteccao m;
        ~Restaura() { TimeZoneConf().SetModoDeteccao(m); }
    } restaura{modo};
    // An empty dh means that the receipt time is not checked. The default of fusoLido lets most
    // rows leave it out, and an empty one means that the time is set directly, with no offset
    // read.
    struct Caso {
        const char *versao, *nProt, *verAplic;
        int cMsg;
        const char *xMsg;
        const char *dh, *id;
        const char *fusoLido = ""; // the offset the answer stated, when the value was read from one
    };
    // Version 2.00 writes the time without an offset, 4.00 with one. A number that already begins
    // with "ID" must not get the prefix twice, and an offset read as "Z" is written as "+00:00".
    const QList<Caso> casos = {
        {"2.00", "135260000000001", "SP_NFE", 0, "", "<dhRecbto>2026-01-15T10:31:00</dhRecbto>", "ID135260000000001"},
        {"4.00", "135260000000001", "SP_NFE", 0, "", "<dhRecbto>2026-01-15T10:31:00-03:00</dhRecbto>", "ID135260000000001"},
        {"4.0", "ID135260000000001", "SVRS", 0, "", "<dhRecbto>2026-01-15T10:31:00-03:00</dhRecbto>", "ID135260000000001"},
        {"4.00", "135260000000001", "SP_NFE", 7, "Aviso & nota", "", "ID135260000000001"},
        // read with its own offset: written back with it, not the state's
        {"4.00", "135260000000001", "SP_NFE", 0, "", "<dhRecbto>2026-01-15T10:31:00-02:00</dhRecbto>", "ID135260000000001", "-02:00"},
        {"4.00", "135260000000001", "SP_NFE", 0, "", "<dhRecbto>2026-01-15T10:31:00+00:00</dhRecbto>", "ID135260000000001", "Z"},
        {"4.00", "135260000000001", "SVRS", 0, "", "<dhRecbto>2026-01-15T10:31:00+00:00</dhRecbto>", "ID135260000000001", "+00:00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.versao) + " " + c.nProt);
        TProcNFe p;
        p.Versao = QString::fromLatin1(c.versao);
        p.PathNFe = caminho;
        p.tpAmb = taHomologacao;
        p.verAplic = QString::fromLatin1(c.verAplic);
        p.nProt = QString::fromLatin1(c.nProt);
        p.dhRecbto = TDateTime::encodeDateTime(2026, 1, 15, 10, 31, 0);
        // The offset travels with the value that the reader returns, so these cases pass the time
        // through TLeitor; encodeDateTime alone gives the same clock time without a stated offset,
        // and the state's then applies.
        if (*c.fusoLido) {
            TLeitor l;
            l.SetGrupo(QStringLiteral("<infProt><dhRecbto>2026-01-15T10:31:00%1</dhRecbto></infProt>")
                           .arg(QLatin1String(c.fusoLido)));
            p.dhRecbto = l.rCampo(tcDatHor, QStringLiteral("dhRecbto")).value<TDateTime>();
        }
        p.digVal = QStringLiteral("QUJD");
        p.cStat = 100;
        p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        p.cMsg = c.cMsg;
        p.xMsg = QString::fromUtf8(c.xMsg);
        ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
        // The test does not set chNFe, so it must have come from the NF-e file.
        EXPECT_EQ(p.chNFe, d.chave);
        EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<infProt Id=\"") + QString::fromLatin1(c.id) + QLatin1Char('"')));
        if (*c.dh)
            EXPECT_TRUE(p.XML_prot.contains(QString::fromLatin1(c.dh))) << p.XML_prot.toStdString();
        // The message element appears exactly when cMsg is not zero, and the xMsg text is escaped:
        // "Aviso & nota" becomes "Aviso &amp; nota".
        EXPECT_EQ(p.XML_prot.contains(QLatin1String("<cMsg>")), c.cMsg != 0);
        if (c.cMsg)
            EXPECT_TRUE(p.XML_prot.contains(QLatin1String("<xMsg>Aviso &amp; nota</xMsg>")));
        // The schema is that of 4.00, so the 2.00 case is left out, and so is the case whose nProt
        // itself begins with "ID".
        if (QString::fromLatin1(c.versao).startsWith(QLatin1Char('4')) && c.nProt[0] != 'I')
            validarProcnfe(p);
    }
}

// Each case starts from an object with only the version set, and preparar adds just enough to
// cause one failure. The alert text is checked as well as the false answer, so a case cannot pass
// by failing for some other reason.
TEST(ProcNFe, FalhasRespondemFalsoSemSaida)
{
    const DocumentoProcnfe d = documentoProcnfe();
    QTemporaryDir dir;
    const QString caminho = gravarProcnfe(dir, QStringLiteral("nfe.xml"), d.xml);
    struct Caso {
        const char *nome;
        // The lambdas capture by reference, so d, dir and caminho must outlive the table, as they
        // do here.
        std::function<void(TProcNFe &)> preparar;
        const char *alerta;
    };
    const QList<Caso> casos = {
        {"só o texto da NF-e", [&](TProcNFe &p) { p.XML_NFe = d.xml; }, "PROTOCOLO/NFe"},
        {"só o protocolo", [&](TProcNFe &p) { p.XML_prot = protProcnfe(d.chave, QStringLiteral("1")); }, "NFE"},
        {"texto sem NFe", [&](TProcNFe &p) {
             // Well-formed XML with a valid protocol beside it: what is refused is the absence of
             // an NFe element.
             p.XML_NFe = QStringLiteral("<CTe/>");
             p.XML_prot = protProcnfe(d.chave, QStringLiteral("1"));
         }, "NFe"},
        {"os dois retornos", [&](TProcNFe &p) {
             // The three paths name a file that exists, so the refusal comes from giving both
             // answers at once and not from a missing file.
             p.PathNFe = caminho;
             p.PathRetConsReciNFe = caminho;
             p.PathRetConsSitNFe = caminho;
         }, "RECIBO/SITUAÇÃO"},
        {"arquivo da NF-e ausente", [&](TProcNFe &p) {
             // A protocol number is given here, and the missing NF-e is reported as XR04. The next
             // case has the same missing file but no number, and is expected to report XR06.
             p.PathNFe = dir.path() + QStringLiteral("/nada.xml");
             p.nProt = QStringLiteral("1");
         }, "XR04"},
        {"sem recibo, situação nem valores", [&](TProcNFe &p) { p.PathNFe = dir.path() + QStringLiteral("/nada.xml"); },
         "XR06"},
        {"valores sem número de protocolo", [&](TProcNFe &p) { p.PathNFe = caminho; }, "PROTOCOLO/NFe"},
        {"recibo ausente", [&](TProcNFe &p) {
             p.PathNFe = caminho;
             p.PathRetConsReciNFe = dir.path() + QStringLiteral("/nada.xml");
         }, "XR06"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        TProcNFe p;
        p.Versao = QStringLiteral("4.00");
        // Leaves an old text in the generator, so the check for empty output below shows that a
        // failed call clears it; a caller cannot mistake an earlier envelope for the new one.
        p.Gerador().SetArquivoFormatoXML(QStringLiteral("<anterior/>"));
        c.preparar(p);
        EXPECT_FALSE(p.GerarXML());
        // At least one matching alert is asked for and not an exact count, since one cause may
        // leave further alerts.
        EXPECT_GE(alertasCom(p.Gerador().ListaDeAlertas(), QString::fromUtf8(c.alerta)), 1)
            << p.Gerador().ListaDeAlertas().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(p.Gerador().ArquivoFormatoXML().isEmpty());
    }
}
