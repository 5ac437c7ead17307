// The MDF-e reader: write, read, write gives the same bytes for every fixture (bare, signed and
// enveloped); each value is read in its own group (the vehicle's UF beside its owner's, a unit's
// qtdRat beside its cargo's); the intake refuses what is no one sound manifest, clearly and quickly.

#include "mdfe_apoio.h"

#include "fiscal/transport/mdfe/xml/pmdfemdfer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace mdfetest;
using namespace mdfe;

namespace {

// Reads into a new manifest and writes that one out. A failed read gives an empty string, which
// can't match the text it is compared with; the reader's message goes out through erro when the
// caller passes one. m is declared before r because r works on it through a pointer.
QString reescrever(const QString &xml, TpcnTagAssinatura assinatura, QString *erro = nullptr)
{
    TMDFe m;
    TMDFeR r(&m);
    const bool ok = r.LerXml(xml);
    if (erro)
        *erro = r.Erro();
    if (!ok)
        return QString();
    return escrever(m, assinatura).xml;
}

TEST(LeitorMDFe, EscreverLerEscreverDaOsMesmosBytes)
{
    QStringList nomes;
    for (const mdfefix::Fixture &f : mdfefix::fixtures())
        nomes << f.nome;
    nomes << QStringLiteral("mdfe-1.00-rodoviario");
    for (const QString &nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        const Escrito e = escreverFixture(nome);
        QString erro;
        EXPECT_EQ(reescrever(e.xml, taNunca, &erro), e.xml) << erro.toStdString();
        // Read a second time because reescrever keeps its reader to itself, and the list of
        // elements left unread has to be empty too.
        TMDFe m;
        TMDFeR r(&m);
        ASSERT_TRUE(r.LerXml(e.xml)) << r.Erro().toStdString();
        EXPECT_EQ(r.ElementosNaoLidos(), QStringList());
    }
    // signed: the signature values come back and are written as they were
    const QString assinado = QString::fromUtf8(assinar(escreverFixture(QStringLiteral("mdfe-rodoviario")).xml));
    // The signed text is compared in canonical form, so a difference in how the same XML is
    // spelled doesn't count. The mode writes a signature if the manifest read has one, whereas the
    // bare fixtures above are written with none.
    EXPECT_EQ(canonico(reescrever(assinado, taSomenteSeAssinada).toUtf8()), canonico(assinado.toUtf8()));
}

TEST(LeitorMDFe, CadaValorNoSeuGrupo)
{
    TMDFe m;
    TMDFeR r(&m);
    QString xml = escreverFixture(QStringLiteral("mdfe-rodoviario")).xml;
    // an indented document: the vehicle's UF after a line break, its owner's before it
    xml.replace(QStringLiteral("</tpCar><UF>"), QStringLiteral("</tpCar>\n      <UF>"));
    ASSERT_TRUE(r.LerXml(xml)) << r.Erro().toStdString();
    EXPECT_EQ(m.rodo.veicTracao.UF, QStringLiteral("SP"));
    EXPECT_EQ(m.rodo.veicTracao.prop.UF, QStringLiteral("MG"));
    EXPECT_EQ(m.rodo.veicReboque.Items(0)->UF, QStringLiteral("RJ"));
    // The unit and the two cargo units inside it each have a qtdRat, with the distinct values 3.5,
    // 1 and 2, so a value taken from the wrong level shows at once.
    const TinfUnidTranspCollectionItem *u = m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infUnidTransp.Items(0);
    EXPECT_EQ(u->qtdRat, mdfefix::D("3.5"));
    EXPECT_EQ(u->infUnidCarga.Items(0)->qtdRat, mdfefix::D("1"));
    EXPECT_EQ(u->infUnidCarga.Items(1)->qtdRat, mdfefix::D("2"));
    EXPECT_EQ(m.rodo.lacRodo.Count(), 2);
    EXPECT_EQ(m.Ide.indCanalVerde, tiSim);
    // This field holds a CPF of 11 digits as well as a CNPJ.
    EXPECT_EQ(m.rodo.infANTT.valePed.disp.Items(1)->CNPJPg, QStringLiteral("12345678909"));
    EXPECT_EQ(m.rodo.infANTT.infContratante.Items(1)->idEstrangeiro, QStringLiteral("US-99887766"));
    // A contractor known by a foreign id has no CNPJ or CPF; the field must stay empty and not
    // take a value from the contractor before it.
    EXPECT_EQ(m.rodo.infANTT.infContratante.Items(1)->CNPJCPF, QString());
    EXPECT_EQ(m.prodPred.infLocalDescarrega.latitude, mdfefix::D("-22.906847"));
    EXPECT_EQ(m.seg.Items(0)->aver.Count(), 2);
    // The angle brackets are escaped in the XML and must come back as plain characters.
    EXPECT_EQ(m.infAdic.infCpl, QStringLiteral("Entregar em horario comercial <08h-18h>"));
    // a date read keeps its moment
    EXPECT_EQ(m.Ide.dhEmi.offsetSecs(), -3 * 3600);

    // a unit without its own qtdRat reads 0; a tractor written as veicPrincipal is the tractor
    xml.replace(QStringLiteral("<qtdRat>3.50</qtdRat></infUnidTransp>"), QStringLiteral("</infUnidTransp>"));
    // The pattern has no opening bracket, so it matches the start tag and the end tag alike.
    xml.replace(QStringLiteral("veicTracao>"), QStringLiteral("veicPrincipal>"));
    TMDFe n;
    TMDFeR rn(&n);
    ASSERT_TRUE(rn.LerXml(xml)) << rn.Erro().toStdString();
    EXPECT_TRUE(n.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infUnidTransp.Items(0)->qtdRat.isZero());
    EXPECT_EQ(n.rodo.veicTracao.placa, QStringLiteral("ABC1D23"));
}

TEST(LeitorMDFe, EnvelopeEProtocolo)
{
    TMDFe m;
    mdfefix::montar(m, QStringLiteral("mdfe-ferroviario-vagoes"));
    const QString assinado = QString::fromUtf8(assinar(escrever(m).xml));
    TProcMDFe p;
    p.XML_MDFe = assinado;
    p.Versao = QStringLiteral("3.00");
    // The protocol must agree with the manifest it authorises: %1 is the key, which is the Id
    // without its first four letters, "MDFe", and %2 is the digest from the signature just made.
    const QString prot = QStringLiteral(
        "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe935240000000999\"><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><chMDFe>%1"
        "</chMDFe><dhRecbto>2024-12-02T11:00:00-03:00</dhRecbto><nProt>935240000000999</nProt><digVal>%2</digVal>"
        "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>")
                             .arg(m.infMDFe.Id.mid(4), elemento(assinado, QStringLiteral("DigestValue")));
    p.XML_Prot = prot;
    ASSERT_TRUE(p.GerarXML());
    const QString env = p.Gerador().ArquivoFormatoXML();
    EXPECT_EQ(errosEsquema(env.toUtf8(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    EXPECT_EQ(errosAssinatura(env.toUtf8()), QString());

    TMDFe lido;
    TMDFeR r(&lido);
    ASSERT_TRUE(r.LerXml(env.toUtf8())) << r.Erro().toStdString();
    EXPECT_TRUE(r.Envelopado());
    EXPECT_EQ(lido.procMDFe.nProt, QStringLiteral("935240000000999"));
    EXPECT_EQ(lido.procMDFe.cStat, 100);
    // The protocol is kept as the text received, not rebuilt from the fields read.
    EXPECT_EQ(lido.procMDFe.XML_Prot, prot);
    EXPECT_EQ(lido.ferrov.vag.Count(), 2);
    // written again: the envelope as it was (the protocol embedded as received, the signature kept)
    const Escrito de = escrever(lido, taSomenteSeAssinada);
    // The declaration in front of mdfeProc is left out of the comparison.
    EXPECT_EQ(canonico(de.xml.toUtf8()), canonico(env.mid(env.indexOf(QLatin1String("<mdfeProc"))).toUtf8()));
}

TEST(LeitorMDFe, EntradaRecusadaOuLidaCertoEmMenosDeUmSegundo)
{
    const QString xml = escreverFixture(QStringLiteral("mdfe-aereo-entrega-parcial")).xml;
    const QByteArray utf8 = xml.toUtf8();
    QByteArray grande = utf8;
    // The long value goes at the end of infAdFisco if the fixture has one and otherwise at the end
    // of xFant, so that the document stays well formed and the size of the field is the reason for
    // the refusal.
    grande.insert(grande.indexOf("</infAdFisco>") > 0 ? grande.indexOf("</infAdFisco>") : grande.indexOf("</xFant>"),
                  QByteArray(17000, 'A'));
    QByteArray prefixo = utf8;
    // Moving the namespace to a prefix on the root leaves the elements inside without one, and
    // they still have to be read.
    prefixo.replace("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">", "<m:MDFe xmlns:m=\"http://www.portalfiscal.inf.br/mdfe\">");
    prefixo.replace("</MDFe>", "</m:MDFe>");
    QByteArray cdata = utf8;
    cdata.replace("<xNome>TRANSPORTES TESTE LTDA</xNome>", "<xNome><![CDATA[TRANSPORTES TESTE LTDA]]></xNome>");
    QByteArray comentario = utf8;
    comentario.replace("<ide>", "<!-- emitido em teste --><ide>");
    QByteArray byteRuim = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + utf8;
    // The byte 0xFF can't occur in UTF-8, so it contradicts the declaration. The 0xC7 put in the
    // same place below is a valid letter in ISO-8859-1 and is accepted under that declaration.
    byteRuim.replace("TRANSTESTE", "TRANS\xff" "TESTE");
    QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + utf8;
    latin1.replace("TRANSTESTE", "TRANS\xc7" "TESTE");
    const struct {
        const char *nome;
        QByteArray bytes;
        bool ok;
        const char *erro;
    } casos[] = {
        {"DOCTYPE", "<!DOCTYPE MDFe [<!ENTITY x \"y\">]>" + utf8, false, "DOCTYPE"},
        {"prefixo", prefixo, true, ""},
        {"CDATA", cdata, true, ""},
        {"comentário", comentario, true, ""},
        {"byte inválido em UTF-8 declarado", byteRuim, false, ""},
        {"latin-1 declarado", latin1, true, ""},
        {"campo enorme", grande, false, "passa de"},
        {"arquivo enorme", QByteArray(kMDFeMaxTamanho + 1, ' '), false, "acima do limite"},
        {"não é MDF-e", "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"/>", false, "não é um MDF-e"},
        {"vazio", "", false, "vazio"},
        {"mal formado", utf8.left(utf8.size() - 3), false, "bem formado"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TMDFe m;
        m.Ide.nMDF = 77; // left as it was on failure
        TMDFeR r(&m);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(r.LerXml(c.bytes), c.ok) << r.Erro().toStdString();
        // The time covers the read alone, in milliseconds, and applies to refused input as well as
        // to accepted input.
        EXPECT_LT(t.elapsed(), 1000);
        if (c.ok) {
            // All the accepted rows come from one fixture and leave these two values unchanged in
            // meaning, so the same check serves for each.
            EXPECT_EQ(m.Emit.xNome, QStringLiteral("TRANSPORTES TESTE LTDA"));
            EXPECT_EQ(m.aereo.nVoo, QStringLiteral("AB1234"));
        } else {
            EXPECT_TRUE(r.Erro().contains(QString::fromUtf8(c.erro))) << r.Erro().toStdString();
            EXPECT_EQ(m.Ide.nMDF, 77);
        }
    }
}

TEST(LeitorMDFe, ElementoForaDoModeloAlertado)
{
    QString xml = escreverFixture(QStringLiteral("mdfe-emitente-cpf-920")).xml;
    xml.replace(QStringLiteral("</tot>"), QStringLiteral("</tot><infSolicNFF><xSolic>PEDIDO</xSolic></infSolicNFF>"));
    TMDFe m;
    TMDFeR r(&m);
    ASSERT_TRUE(r.LerXml(xml)) << r.Erro().toStdString();
    // Just the outermost unknown element is reported, by its path: xSolic inside it adds no entry,
    // and there is one alert. The read itself succeeds, and the fields around it keep their
    // values.
    EXPECT_EQ(r.ElementosNaoLidos(), QStringList{QStringLiteral("/MDFe/infMDFe/infSolicNFF")});
    EXPECT_EQ(r.Alertas().size(), 1);
    EXPECT_EQ(m.Emit.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(m.Ide.serie, 920);
}

} // namespace
