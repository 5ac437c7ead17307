// The CT-e reader: every fixture read back and written again gives the same bytes (signed: the same
// canonical form, still verified; enveloped: the protocol as received); the forms other programs
// write read to one canonical document; each element in its own group; bad input refused with a
// clear message and the model unchanged.

#include "cte_apoio.h"

#include "fiscal/transport/cte/xml/pctecter.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace ctetest;
using namespace cte;

namespace {

// Reads a text into a new model and writes that model with a writer set up here, so nothing but
// the XML passes from input to output. A failed read returns empty xml with the reader's error
// among the alerts, which the callers print when a comparison fails.
Escrito lerEEscrever(const QString &xml, TpcnTagAssinatura assinatura = taSomenteSeAssinada, QStringList *naoLidos = nullptr)
{
    // Reader and writer are both given this model's address, so it is declared before them and
    // outlives both.
    TCTe c;
    TCTeR r(&c);
    if (!r.LerXml(xml.toUtf8())) {
        Escrito e;
        e.alertas << r.Erro();
        return e;
    }
    if (naoLidos)
        *naoLidos = r.ElementosNaoLidos();
    cte::TCTeW w(&c);
    // The zone is fixed by hand at -03:00 before generating; with detection by the system, the
    // offsets written could change with the machine that runs the test.
    w.TimeZoneConf().SetModoDeteccao(tzManual);
    w.TimeZoneConf().SetTimeZoneStr(QStringLiteral("-03:00"));
    w.Opcoes().GerarTagAssinatura = assinatura;
    Escrito e;
    e.ok = w.GerarXml();
    e.xml = w.Gerador().ArquivoFormatoXML();
    // The alerts are collected after GerarXml, since they are gathered while the document is being
    // generated.
    e.alertas = w.Gerador().ListaDeAlertas();
    return e;
}

TEST(LeitorCTe, IdaEVoltaDeCadaFixture)
{
    for (const ctefix::Fixture &f : ctefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        const Escrito e = escreverFixture(f.nome);
        QStringList naoLidos;
        const Escrito volta = lerEEscrever(e.xml, taSomenteSeAssinada, &naoLidos);
        EXPECT_EQ(volta.xml, e.xml) << volta.alertas.join(u'\n').toStdString();
        EXPECT_TRUE(naoLidos.isEmpty()) << naoLidos.join(u' ').toStdString();
        // This fixture stops after the plain round trip and is not signed; the envelope has a test
        // of its own below.
        if (f.nome == QLatin1String("cte-autorizado"))
            continue;
        // signed, then enveloped with a protocol carrying its own Id
        const QByteArray assinado = assinar(e.xml);
        const Escrito relida = lerEEscrever(QString::fromUtf8(assinado));
        EXPECT_EQ(canonico(relida.xml.toUtf8()), canonico(assinado));
        EXPECT_EQ(errosAssinatura(relida.xml.toUtf8()), QString());
    }
}

TEST(LeitorCTe, EnvelopeGuardaOProtocoloRecebido)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    // Writing comes first for a second reason: it fills in the model's Id, from which the protocol
    // below takes the key. mid(3) drops the letters "CTe" and leaves the 44 digits.
    const QByteArray assinado = assinar(escrever(c).xml);
    const QString prot = QStringLiteral(
        "<protCTe versao=\"4.00\"><infProt Id=\"CTe135240000000123\"><tpAmb>2</tpAmb><verAplic>SP-1</verAplic>"
        "<chCTe>%1</chCTe><dhRecbto>2024-12-02T10:05:00-03:00</dhRecbto><nProt>135240000000123</nProt>"
        "<digVal>EfatjsUqKYSrqv18O1FlA3hcIHI=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo>"
        "</infProt></protCTe>").arg(c.infCTe.Id.mid(3));
    QString doc = QString::fromUtf8(assinado);
    doc.remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*\\?>")));
    const QString proc = QStringLiteral("<cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\">") + doc +
                         prot + QStringLiteral("</cteProc>");
    // The envelope built by hand is checked against the schema first, so a failure further down
    // points at the reader or the writer and not at a badly composed input.
    EXPECT_EQ(errosEsquema(proc.toUtf8(), QStringLiteral("procCTe_v4.00.xsd")), QString());
    TCTe lido;
    TCTeR r(&lido);
    ASSERT_TRUE(r.LerXml(proc.toUtf8())) << r.Erro().toStdString();
    EXPECT_TRUE(r.Envelopado());
    // The protocol is kept twice: as the literal text, which goes back into the output, and as
    // parsed fields such as Id and cStat.
    EXPECT_EQ(lido.procCTe.XML_prot, prot);
    EXPECT_EQ(lido.procCTe.Id, QStringLiteral("CTe135240000000123"));
    EXPECT_EQ(lido.procCTe.cStat, 100);
    const Escrito volta = lerEEscrever(proc);
    EXPECT_TRUE(volta.xml.contains(prot));
    EXPECT_EQ(canonico(volta.xml.toUtf8()), canonico(proc.toUtf8()));
    EXPECT_EQ(errosAssinatura(volta.xml.toUtf8()), QString());
}

TEST(LeitorCTe, FormasDeOutrosProgramasDaoUmXmlCanonico)
{
    TCTe c;
    ctefix::montar(c, QStringLiteral("cte-rodoviario"));
    c.infCTeSupl.qrCodCTe = QStringLiteral("https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=%1&tpAmb=2");
    // The QR code address needs the document's key, which exists only after a first write. So the
    // model is written once with the %1 still in place, the key is then put in, and the second
    // write gives the reference text.
    escrever(c);
    c.infCTeSupl.qrCodCTe = c.infCTeSupl.qrCodCTe.arg(c.infCTe.Id.mid(3));
    const QString nosso = escrever(c).xml;
    // Each row changes the form of the text but not its meaning. The function takes its QString by
    // value, so it may edit its copy while nosso stays intact for the next row.
    struct Caso {
        const char *nome;
        std::function<QString(QString)> mudar;
    } casos[] = {
        {"aspas simples", [](QString x) { return x.replace(QLatin1Char('"'), QLatin1Char('\'')); }},
        {"CR LF entre elementos", [](QString x) { return x.replace(QStringLiteral("><"), QStringLiteral(">\r\n<")); }},
        {"qrCode escapado", [](QString x) {
             // Replaces the CDATA section by escaped text. The opening mark has 9 characters and
             // the closing one 3: with i = 100 and f = 150, the content is the 41 characters from
             // 109, and 53 characters from 100 are replaced. Outside CDATA a bare "&" is not well
             // formed, hence the "&amp;".
             const qsizetype i = x.indexOf(QLatin1String("<![CDATA["));
             const qsizetype f = x.indexOf(QLatin1String("]]>"), i);
             QString dentro = x.mid(i + 9, f - i - 9);
             return x.replace(i, f + 3 - i, dentro.replace(QLatin1Char('&'), QLatin1String("&amp;")));
         }},
        {"declaração", [](QString x) { return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n") + x; }},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        const Escrito e = lerEEscrever(k.mudar(nosso));
        EXPECT_EQ(e.xml, nosso) << e.alertas.join(u'\n').toStdString();
    }
}

// Some tag names occur in several groups, so a reader that looked them up too widely would take
// the wrong one. Each part gives such a document to the reader and checks which field received the
// value.
TEST(LeitorCTe, CadaElementoNoSeuGrupo)
{
    TCTe os;
    ctefix::montar(os, QStringLiteral("cteos-passageiros"));
    TPropOS &p = os.infCTeNorm.rodoOS.veic.prop;
    p.CNPJCPF = QStringLiteral("12345678909");
    p.TAF = QStringLiteral("999999999999");
    p.xNome = QStringLiteral("DONO DO ONIBUS");
    p.IE = QStringLiteral("123456789");
    p.UF = QStringLiteral("MG");
    // With the vehicle's own UF left out, the owner's "MG" is the only one in the vehicle's group.
    // If it turned up in the vehicle's field, the reader would have searched inside the nested
    // owner.
    os.infCTeNorm.rodoOS.veic.UF = QString();
    TCTe lido;
    TCTeR r(&lido);
    ASSERT_TRUE(r.LerXml(escrever(os).xml.toUtf8())) << r.Erro().toStdString();
    EXPECT_EQ(lido.infCTeNorm.rodoOS.veic.UF, QString());
    EXPECT_EQ(lido.infCTeNorm.rodoOS.veic.prop.UF, QStringLiteral("MG"));
    EXPECT_EQ(lido.infCTeNorm.rodoOS.TAF, QStringLiteral("123456789012"));
    EXPECT_EQ(lido.infCTeNorm.rodoOS.veic.prop.TAF, QStringLiteral("999999999999"));

    TCTe m;
    ctefix::montar(m, QStringLiteral("cte-multimodal"));
    TCTe lm;
    TCTeR rm(&lm);
    ASSERT_TRUE(rm.LerXml(escrever(m).xml.toUtf8()));
    // The insurer of a multimodal document sits inside that modal's group; it must not create an
    // entry in the general insurance list.
    EXPECT_EQ(lm.infCTeNorm.seg.Count(), 0);
    EXPECT_EQ(lm.infCTeNorm.multimodal.xSeg, QStringLiteral("SEGURADORA MULTI"));

    TCTe g;
    ctefix::montar(g, QStringLiteral("gtve-contingencia"));
    TCTe lg;
    TCTeR rg(&lg);
    ASSERT_TRUE(rg.LerXml(escrever(g).xml.toUtf8()));
    EXPECT_EQ(lg.origem.fone, QStringLiteral("1933334444"));
    EXPECT_EQ(lg.destino.fone, QStringLiteral("1933334444"));

    TCTe o;
    ctefix::montar(o, QStringLiteral("cte-rodoviario"));
    TCTe lo;
    TCTeR ro(&lo);
    ASSERT_TRUE(ro.LerXml(escrever(o).xml.toUtf8()));
    ASSERT_EQ(lo.Compl.ObsCont.Count(), 1);
    // Quotes and angle brackets have to be escaped in the XML, so this value shows that they come
    // back as plain characters.
    EXPECT_EQ(lo.Compl.ObsCont[0]->xCampo, QStringLiteral("Pedido \"A\"<1>"));
}

// Unknown elements do not make the read fail. They are reported by full path, in document order,
// with one alert each.
TEST(LeitorCTe, ElementosQueOModeloNaoTemSaoNomeados)
{
    QString x = escreverFixture(QStringLiteral("cte-icms20-toma4")).xml;
    x.replace(QStringLiteral("<vICMS>162.00</vICMS></ICMS20>"),
              QStringLiteral("<vICMS>162.00</vICMS><vICMSDeson>1.00</vICMSDeson><cBenef>SP000001</cBenef></ICMS20>"));
    x.replace(QStringLiteral("</infRespTec>"), QStringLiteral("</infRespTec><infSolicNFF><xSolic>pedido</xSolic></infSolicNFF>"));
    TCTe c;
    TCTeR r(&c);
    ASSERT_TRUE(r.LerXml(x.toUtf8())) << r.Erro().toStdString();
    const QStringList esperados = {QStringLiteral("/CTe/infCte/imp/ICMS/ICMS20/vICMSDeson"),
                                   QStringLiteral("/CTe/infCte/imp/ICMS/ICMS20/cBenef"),
                                   QStringLiteral("/CTe/infCte/infSolicNFF")};
    // An unknown group is named once, at its top: infSolicNFF is listed, but its child xSolic is
    // not.
    EXPECT_EQ(r.ElementosNaoLidos(), esperados);
    EXPECT_EQ(r.Alertas().size(), 3);
    EXPECT_TRUE(r.Alertas().join(u' ').contains(QLatin1String("vICMSDeson")));
}

TEST(LeitorCTe, EntradaRuimRecusadaComMensagem)
{
    const QString bom = escreverFixture(QStringLiteral("cte-rodoviario")).xml;
    // Id="CTe takes up 7 characters, so the 44 digits of the key start 7 places after it.
    const QString chave = bom.mid(bom.indexOf(QLatin1String("Id=\"CTe")) + 7, 44);
    QByteArray profundo;
    for (int i = 0; i < 300; ++i)
        profundo += "<a>";
    // Most rows take the valid document and damage one thing, so the message can be tied to that
    // damage. In the row with a bad byte, C3 opens a two-byte UTF-8 sequence and needs a byte from
    // 80 to BF next, but 28 follows. The size row is a single byte over kCTeMaxTamanho.
    struct Caso {
        const char *nome;
        QByteArray xml;
        QString mensagem;
    } casos[] = {
        {"truncado", bom.left(bom.size() / 2).toUtf8(), QStringLiteral("bem formado")},
        {"mal formado", QString(bom).replace(QLatin1String("</ide>"), QLatin1String("</idx>")).toUtf8(), QStringLiteral("bem formado")},
        {"dois documentos", (bom + bom).toUtf8(), QStringLiteral("bem formado")},
        {"DOCTYPE com entidade", ("<!DOCTYPE CTe [<!ENTITY e \"x\">]>" + bom).toUtf8(), QStringLiteral("DOCTYPE")},
        {"byte ruim após a marca UTF-8", QByteArray("\xEF\xBB\xBF<CTe>\xC3\x28</CTe>"), QStringLiteral("")},
        {"profundo demais", profundo, QStringLiteral("")},
        {"campo longo demais", QString(bom).replace(QLatin1String("<xObs>"), QStringLiteral("<xObs>") + QString(20000, QLatin1Char('a'))).toUtf8(),
         QStringLiteral("xObs")},
        {"acima do limite", QByteArray(kCTeMaxTamanho + 1, ' '), QStringLiteral("limite")},
        {"Id sem dígitos", QString(bom).replace(QStringLiteral("Id=\"CTe") + chave, QStringLiteral("Id=\"CTeABC")).toUtf8(), QStringLiteral("44 dígitos")},
        {"versão ruim", QString(bom).replace(QLatin1String("infCte versao=\"4.00\""), QLatin1String("infCte versao=\"4.0x\"")).toUtf8(), QStringLiteral("Versão")},
        {"cCT vazio", QString(bom).replace(QRegularExpression(QStringLiteral("<cCT>[0-9]+</cCT>")), QStringLiteral("<cCT></cCT>")).toUtf8(), QStringLiteral("cCT")},
        {"uma NF-e", QByteArray("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\"/></NFe>"), QStringLiteral("não é um CT-e")},
        {"vazio", QByteArray(), QStringLiteral("vazio")},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TCTe c;
        // The model is filled with another document before the refused read. Its text, taken now
        // and compared at the end, reveals any field that the reader cleared or overwrote before
        // giving up.
        ctefix::montar(c, QStringLiteral("cteos-valores"));
        const QString antes = escrever(c).xml;
        TCTeR r(&c);
        QElapsedTimer t;
        t.start();
        EXPECT_FALSE(r.LerXml(k.xml));
        // Refusal must also be quick: the oversized input and the 300 nested elements have to be
        // rejected within a second, like the rest.
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_FALSE(r.Erro().isEmpty());
        EXPECT_TRUE(r.Erro().contains(k.mensagem)) << r.Erro().toStdString();
        EXPECT_EQ(escrever(c).xml, antes);
    }
}

} // namespace
