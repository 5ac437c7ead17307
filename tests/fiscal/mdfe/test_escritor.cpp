// The MDF-e writer: every fixture against the official schemas, unsigned and signed, its modal block
// against its own schema, the signature checked by xmlsec1; then what the schema cannot see: the key
// and its write-back, the alerts over the element rows, the layout gates, the loading places, the
// QR code, the CSRT and the protocol of the envelope.

#include "mdfe_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

#include <gtest/gtest.h>

using namespace mdfetest;
using namespace mdfe;

namespace {

// The argument %1 is the 44-digit access key. The plain '&' is not valid in XML text, which is why
// the writer has to wrap the address in CDATA.
const QString kQR = QStringLiteral("https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=%1&tpAmb=2");

// Each fixture is written twice. The first text carries a signature element and is checked as a
// whole; the second has none, gives the modal block, and is then really signed and verified.
TEST(EscritorMDFe, FixturesValidamEAssinadasVerificam)
{
    for (const mdfefix::Fixture &f : mdfefix::fixtures()) {
        SCOPED_TRACE(f.nome.toStdString());
        // With taSempre the writer puts the signature element in by itself, so the full schema can
        // be applied before a signer is involved.
        const Escrito comElemento = escreverFixture(f.nome, taSempre);
        EXPECT_TRUE(comElemento.ok) << comElemento.alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(errosEsquema(comElemento.xml.toUtf8(), QStringLiteral("mdfe_v3.00.xsd")), QString());
        // Written without the element, because assinar adds the real one.
        const Escrito e = escreverFixture(f.nome);
        EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
        // The block is validated alone against the schema named by the fixture, so a fault inside
        // it is reported apart from the rest of the manifest.
        EXPECT_EQ(errosEsquema(blocoModal(e.xml), f.esquemaModal), QString());
        const QByteArray assinado = assinar(e.xml);
        EXPECT_EQ(errosEsquema(assinado, QStringLiteral("mdfe_v3.00.xsd")), QString());
        EXPECT_EQ(errosAssinatura(assinado), QString());
    }
}

// Writing a manifest also changes the model: the random code, the check digit and the Id are
// stored back. The test takes the key apart, recomputes its digit and then writes again to see
// that nothing is drawn anew.
TEST(EscritorMDFe, ChaveCalculadaEDevolvidaAoModelo)
{
    TMDFe m;
    mdfefix::montar(m, QStringLiteral("mdfe-rodoviario"));
    m.Ide.cMDF = 0; // drawn once, then kept
    const Escrito e1 = escrever(m);
    const QString id = m.infMDFe.Id;
    // "MDFe" plus the 44 digits of the key.
    ASSERT_EQ(id.size(), 48);
    const QString chave = id.mid(4);
    // the check digit by an independent modulo 11 over weights 2..9 from the right
    int soma = 0, peso = 2;
    // Runs over the first 43 digits from the right, leaving out the check digit at index 43.
    for (int i = 42; i >= 0; --i) {
        soma += (chave.at(i).unicode() - '0') * peso;
        // After weight 9 the cycle begins again at 2, so the ninth digit from the right has weight
        // 2 once more.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both stand for 0.
    // As an example, the key of the 1.00 fixture in this file, ending in 20304056 before its
    // digit, sums to 577: remainder 5, digit 6.
    EXPECT_EQ(chave.at(43).unicode() - '0', resto < 2 ? 0 : 11 - resto);
    // The parts follow without separators: state 2, year and month 4, CNPJ 14, model 2, series 3,
    // number 9, emission type 1, code 8 and digit 1, together 44. The shorter numbers are filled
    // with zeros on the left, so series 1 is 001.
    EXPECT_EQ(chave.left(2), QStringLiteral("35"));
    EXPECT_EQ(chave.mid(2, 4), QStringLiteral("2412"));
    EXPECT_EQ(chave.mid(6, 14), QStringLiteral("12345678000195"));
    EXPECT_EQ(chave.mid(20, 2), QStringLiteral("58"));
    EXPECT_EQ(chave.mid(22, 3), QStringLiteral("001"));
    EXPECT_EQ(chave.mid(25, 9), QStringLiteral("000000001"));
    EXPECT_EQ(chave.mid(34, 1), QStringLiteral("1"));
    EXPECT_NE(m.Ide.cMDF, 0);
    // A drawn code may have fewer than 8 digits; the key holds it filled with zeros.
    EXPECT_EQ(chave.mid(35, 8), QString::number(m.Ide.cMDF).rightJustified(8, QLatin1Char('0')));
    // The digit is written back to the model as well as to the text, and both must be the one in
    // the key.
    EXPECT_EQ(m.Ide.cDV, chave.at(43).unicode() - '0');
    EXPECT_EQ(elemento(e1.xml, QStringLiteral("cMDF")), chave.mid(35, 8));
    EXPECT_EQ(elemento(e1.xml, QStringLiteral("cDV")), chave.right(1));
    EXPECT_TRUE(e1.xml.startsWith(QStringLiteral("<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" Id=\"") + id));
    // a second run of the same data gives the same key and the same bytes
    const Escrito e2 = escrever(m);
    EXPECT_EQ(m.infMDFe.Id, id);
    EXPECT_EQ(e2.xml, e1.xml);
}

// One row per alert the element rows give, over the road fixture.
TEST(EscritorMDFe, AlertasDasLinhasDeElementos)
{
    // Each row spoils one thing in the valid road fixture and names a part of the alert it must
    // cause. Short parts such as "CNPJ" only tie the alert to its field. The changes index into
    // lists, so the fixture must keep a first unloading place with a first CT-e, and a first
    // trailer.
    const struct {
        const char *nome;
        std::function<void(TMDFe &)> mudar;
        const char *trecho;
    } casos[] = {
        {"razão vazia", [](TMDFe &m) { m.Emit.xNome.clear(); }, "xNome(Razão Social ou Nome) - Nenhum valor informado"},
        {"nome longo", [](TMDFe &m) { m.Emit.xNome = QString(61, QLatin1Char('A')); }, "Tamanho maior que o máximo permitido"},
        {"CNPJ inválido", [](TMDFe &m) { m.Emit.CNPJCPF = QStringLiteral("12345678000190"); }, "CNPJ"},
        {"CNPJ de 13 dígitos", [](TMDFe &m) { m.Emit.CNPJCPF = QStringLiteral("1234567800019"); }, "Conteúdo inválido"},
        {"IE inválida", [](TMDFe &m) { m.Emit.IE = QStringLiteral("123"); }, "IE(Inscrição Estadual) - Conteúdo inválido"},
        {"UF inválida", [](TMDFe &m) { m.Ide.UFFim = QStringLiteral("XX"); }, "UFFim(Sigla da UF) - Conteúdo inválido"},
        {"UF do veículo", [](TMDFe &m) { m.rodo.veicTracao.UF = QStringLiteral("ZZ"); }, "UF(Sigla da UF) - Conteúdo inválido"},
        {"RNTRC de 9 dígitos", [](TMDFe &m) { m.rodo.infANTT.RNTRC = QStringLiteral("123.456.789"); }, "RNTRC"},
        {"chave de CT-e curta", [](TMDFe &m) { m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->chCTe.chop(1); }, "chCTe"},
        {"51 municípios de carga",
         [](TMDFe &m) {
             // Adds valid rows until there is one more than the limit of 50, counting those the
             // fixture already has.
             while (m.Ide.infMunCarrega.Count() < 51) {
                 TinfMunCarregaCollectionItem *c = m.Ide.infMunCarrega.New();
                 c->cMunCarrega = 3509502;
                 c->xMunCarrega = QStringLiteral("CAMPINAS");
             }
         },
         "Número de ocorrências maior que o máximo permitido - Máximo 50"},
        {"quatro reboques",
         [](TMDFe &m) {
             // The new trailers are copies of the first, complete in themselves, so the excess
             // over 3 is what is wrong.
             while (m.rodo.veicReboque.Count() < 4)
                 m.rodo.veicReboque.New()->Assign(*m.rodo.veicReboque.Items(0));
         },
         "Máximo 3"},
        {"11 autorizados",
         [](TMDFe &m) {
             // The same CNPJ may repeat here, since the row is about the count alone.
             while (m.autXML.Count() < 11)
                 m.autXML.New()->CNPJCPF = QStringLiteral("98765432000198");
         },
         "Máximo 10"},
        {"26 UF de percurso",
         [](TMDFe &m) {
             // One state past the limit of 25.
             while (m.Ide.infPercurso.Count() < 26)
                 m.Ide.infPercurso.New()->UFPer = QStringLiteral("MG");
         },
         "Máximo 25"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TMDFe m;
        mdfefix::montar(m, QStringLiteral("mdfe-rodoviario"));
        c.mudar(m);
        // Validation of registrations is switched on for every row; 12345678000190 has the right
        // length and is wrong only in its last digit, which should be 5.
        const Escrito e = escrever(m, taNunca, [](TMDFeW &w) { w.Opcoes().ValidarInscricoes = true; });
        EXPECT_FALSE(e.ok);
        // At least one, because a single bad value may draw several alerts.
        EXPECT_GE(alertasCom(e.alertas, QString::fromUtf8(c.trecho)), 1) << e.alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(e.xml.isEmpty()); // written to its end all the same
    }
}

// The first half checks the form of values in the road fixture, the second that optional groups
// disappear when their data is taken out of the same model.
TEST(EscritorMDFe, GruposOpcionaisEFormas)
{
    TMDFe m;
    mdfefix::montar(m, QStringLiteral("mdfe-rodoviario"));
    m.infAdic.infCpl = QStringLiteral("linha um\nlinha dois");
    const Escrito e = escrever(m);
    // A line break in the complement becomes a semicolon.
    EXPECT_EQ(elemento(e.xml, QStringLiteral("infCpl")), QStringLiteral("linha um;linha dois"));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("tpTransp")), QStringLiteral("1"));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("dhEmi")), QStringLiteral("2024-12-02T10:00:00-03:00"));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("RNTRC")), QStringLiteral("12345678"));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("CPFPg")), QStringLiteral("12345678909"));
    // The instalment number is filled to three digits.
    EXPECT_EQ(elemento(e.xml, QStringLiteral("nParcela")), QStringLiteral("001"));
    // The text is read as it stands in the XML, so '&' appears in its escaped form.
    EXPECT_EQ(elemento(e.xml, QStringLiteral("xProd")), QStringLiteral("PECAS AUTOMOTIVAS &amp; ACESSORIOS"));
    // A payment gives its bank data either as a PIX key or as bank and branch; the fixture has one
    // of each, and neither form may bring in the elements of the other.
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<infBanc><PIX>")), 1);
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<infBanc><codBanco>001</codBanco><codAgencia>1234</codAgencia></infBanc>")), 1);
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<IE>ISENTO</IE>")), 1);
    // A registration without a value is written as an empty element in one place, next to the
    // ISENTO of another; it is not left out.
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<IE/>")), 1);
    // A total that is zero is omitted.
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<qMDFe>")), 0);
    // only the 3.00 groups of the road modal, no 1.00 ones
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<rodo><infANTT>")), 1);

    // The value ttNenhum means that the element is left out, not that a code 0 is written.
    m.Ide.tpTransp = ttNenhum;
    m.infAdic = TinfAdic();
    // Only the product name is cleared. The whole prodPred group goes with it, even though its
    // other fields are still filled.
    m.prodPred.xProd.clear();
    const Escrito s = escrever(m);
    EXPECT_EQ(ocorrencias(s.xml, QStringLiteral("<tpTransp>")), 0);
    EXPECT_EQ(ocorrencias(s.xml, QStringLiteral("<infAdic>")), 0);
    EXPECT_EQ(ocorrencias(s.xml, QStringLiteral("<prodPred>")), 0);
}

// The full-load group needs a loading and an unloading place, each given by postcode or by
// coordinates. With neither place the group is left out without an alert; with only one it is
// written and the other is reported.
TEST(EscritorMDFe, LocaisDaLotacao)
{
    const struct {
        const char *nome;
        int cepCarrega;
        const char *latDescarrega;
        bool grupo;
        bool ok;
        const char *trecho;
    } casos[] = {
        {"CEP e coordenadas", 13000000, "-22.906847", true, true, "<infLocalCarrega><CEP>13000000</CEP></infLocalCarrega>"},
        {"nenhum local", 0, "0", false, true, ""},
        {"descarga sem CEP nem coordenadas", 1234567, "0", true, false, "<infLocalCarrega><CEP>01234567</CEP>"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TMDFe m;
        mdfefix::montar(m, QStringLiteral("mdfe-rodoviario"));
        m.prodPred.infLocalCarrega.CEP = c.cepCarrega;
        // In the first row only the latitude comes from the table; the longitude is the fixture's.
        m.prodPred.infLocalDescarrega.latitude = mdfefix::D(c.latDescarrega);
        // A zero latitude alone would leave the fixture's longitude behind, so both are cleared to
        // make the place truly empty.
        if (QByteArray(c.latDescarrega) == "0")
            m.prodPred.infLocalDescarrega.longitude = Decimal();
        const Escrito e = escrever(m);
        EXPECT_EQ(e.ok, c.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<infLotacao>")), c.grupo ? 1 : 0);
        // The row without any place has an empty text here, and there is nothing to search for.
        if (*c.trecho) {
            EXPECT_EQ(ocorrencias(e.xml, QString::fromLatin1(c.trecho)), 1);
        }
        if (!c.ok) {
            // Exactly one alert, for the unloading place; the loading place has its postcode,
            // written as 01234567 from the number 1234567 because the leading zero is restored.
            EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("local de descarregamento")), 1);
        }
    }
}

// The first part compares the 1.00 fixture with a complete text, so order, omitted elements and
// number formats are all fixed at once. The second part crosses the layouts: data that belongs to
// one version is put into a manifest of the other.
TEST(EscritorMDFe, Leiaute100TextoDeReferenciaEPortoes)
{
    const Escrito e = escreverFixture(QStringLiteral("mdfe-1.00-rodoviario"));
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    // In this layout dhEmi has no offset, where the 3.00 road fixture writes -03:00, and RNTRC,
    // CIOT and the toll vouchers stand directly under rodo instead of inside infANTT.
    EXPECT_EQ(e.xml,
              QStringLiteral(
                  "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"1.00\" Id=\"MDFe35241212345678000195580010000000061203040566\">"
                  "<ide><cUF>35</cUF><tpAmb>2</tpAmb><tpEmit>1</tpEmit><mod>58</mod><serie>1</serie><nMDF>6</nMDF>"
                  "<cMDF>20304056</cMDF><cDV>6</cDV><modal>1</modal><dhEmi>2024-12-02T10:00:00</dhEmi><tpEmis>1</tpEmis>"
                  "<procEmi>0</procEmi><verProc>QVR 1.0</verProc><UFIni>SP</UFIni><UFFim>RJ</UFFim>"
                  "<infMunCarrega><cMunCarrega>3509502</cMunCarrega><xMunCarrega>CAMPINAS</xMunCarrega></infMunCarrega></ide>"
                  "<emit><CNPJ>12345678000195</CNPJ><IE>244123456119</IE><xNome>TRANSPORTES TESTE LTDA</xNome>"
                  "<xFant>TRANSTESTE</xFant><enderEmit><xLgr>AVENIDA DAS INDUSTRIAS</xLgr><nro>200</nro>"
                  "<xBairro>DISTRITO INDUSTRIAL</xBairro><cMun>3509502</cMun><xMun>CAMPINAS</xMun><CEP>13000000</CEP>"
                  "<UF>SP</UF><fone>1933334444</fone><email>fiscal@transteste.example.com</email></enderEmit></emit>"
                  "<infModal versaoModal=\"1.00\"><rodo><RNTRC>12345678</RNTRC><CIOT>123456789012</CIOT>"
                  "<veicTracao><cInt>CAV01</cInt><placa>ABC1D23</placa><RENAVAM>123456789</RENAVAM><tara>8000</tara>"
                  "<capKG>30000</capKG><capM3>90</capM3><condutor><xNome>JOSE MOTORISTA</xNome><CPF>12345678909</CPF>"
                  "</condutor><tpRod>03</tpRod><tpCar>02</tpCar><UF>SP</UF></veicTracao><valePed><disp>"
                  "<CNPJForn>11222333000181</CNPJForn><CNPJPg>98765432000198</CNPJPg><nCompra>100</nCompra></disp>"
                  "</valePed></rodo></infModal><infDoc><infMunDescarga><cMunDescarga>3304557</cMunDescarga>"
                  "<xMunDescarga>RIO DE JANEIRO</xMunDescarga><infCTe><chCTe>%1</chCTe></infCTe><infCT><nCT>12345</nCT>"
                  "<serie>1</serie><subser>0</subser><dEmi>2024-11-30</dEmi><vCarga>800.00</vCarga></infCT>"
                  "</infMunDescarga></infDoc><tot><qCTe>1</qCTe><qCT>1</qCT><vCarga>15000.00</vCarga><cUnid>01</cUnid>"
                  "<qCarga>1250.5000</qCarga></tot></infMDFe></MDFe>")
                  .arg(mdfefix::chaveCTe(60)));

    // what 1.00 does not hold is named, not written; what 3.00 does not hold likewise
    const struct {
        // The 3.00 rows change nothing themselves: the paper CT and its total already come with
        // the 1.00 fixture, and setting the version is enough to make them foreign.
        const char *nome;
        double versao;
        std::function<void(TMDFe &)> mudar;
        const char *tag;
    } portoes[] = {
        {"seguro em 1.00", 1.0, [](TMDFe &m) { m.seg.New()->xSeg = QStringLiteral("S"); }, "<seg>"},
        {"produto em 1.00", 1.0, [](TMDFe &m) { m.prodPred.xProd = QStringLiteral("P"); }, "<prodPred>"},
        {"infANTT em 1.00", 1.0, [](TMDFe &m) { m.rodo.infANTT.RNTRC = QStringLiteral("12345678"); }, "<infANTT>"},
        {"tpTransp em 1.00", 1.0, [](TMDFe &m) { m.Ide.tpTransp = ttETC; }, "<tpTransp>"},
        {"responsável em 1.00", 1.0, [](TMDFe &m) { m.infRespTec.CNPJ = QStringLiteral("12345678000195"); }, "<infRespTec>"},
        {"CT em papel em 3.00", 3.0, [](TMDFe &) {}, "<infCT>"},
        {"qCT em 3.00", 3.0, [](TMDFe &) {}, "<qCT>"},
    };
    for (const auto &p : portoes) {
        SCOPED_TRACE(p.nome);
        TMDFe m;
        mdfefix::montar(m, QStringLiteral("mdfe-1.00-rodoviario"));
        // Must be set after montar, which fills in the fixture's own version.
        m.infMDFe.versao = p.versao;
        // These road fields also belong to 1.00 only. They are emptied so that the alert found
        // below comes from the paper CT and its total, not from them.
        if (p.versao == 3.0)
            m.rodo.RNTRC.clear(), m.rodo.CIOT.clear(), m.rodo.valePed.disp.Clear();
        p.mudar(m);
        const Escrito x = escrever(m);
        // Data the layout cannot hold is never dropped in silence: the element is missing from the
        // text, the result is false and an alert names the layout.
        EXPECT_FALSE(x.ok);
        EXPECT_EQ(ocorrencias(x.xml, QString::fromLatin1(p.tag)), 0);
        EXPECT_GE(alertasCom(x.alertas, QStringLiteral("Não existe no leiaute")), 1) << x.alertas.join(QLatin1Char('\n')).toStdString();
    }
}

// The QR address contains the key, and the key exists only after a first writing, so the manifest
// is written once to obtain it and again with the supplement.
TEST(EscritorMDFe, QRCodeEmCDATAECSRTSoPeloHash)
{
    TMDFe m;
    mdfefix::montar(m, QStringLiteral("mdfe-rodoviario"));
    // The text is thrown away; the call is made for the Id it stores in the model.
    escrever(m);
    // Skipping four characters removes "MDFe" and leaves the key.
    m.infMDFeSupl.qrCodMDFe = kQR.arg(m.infMDFe.Id.mid(4));
    const Escrito e = escrever(m);
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    // The address must appear unescaped, with its '&' as it is, inside the CDATA section.
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<infMDFeSupl><qrCodMDFe><![CDATA[") + m.infMDFeSupl.qrCodMDFe +
                                     QStringLiteral("]]></qrCodMDFe></infMDFeSupl>")),
              1);
    // The expected hash is computed from the secret and the same key. The manifest carries the
    // hash and the number of the secret, while the secret itself must not appear.
    EXPECT_EQ(elemento(e.xml, QStringLiteral("hashCSRT")), CalcularHashCSRT(mdfefix::kCSRT, m.infMDFe.Id.mid(4)));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("idCSRT")), QStringLiteral("001"));
    EXPECT_EQ(ocorrencias(e.xml, mdfefix::kCSRT), 0);
    // the signature verifies with the supplement before it
    const QByteArray assinado = assinar(e.xml);
    EXPECT_EQ(errosAssinatura(assinado), QString());
    EXPECT_EQ(errosEsquema(assinado, QStringLiteral("mdfe_v3.00.xsd")), QString());
    // no CSRT configured: no idCSRT, no hash
    const Escrito s = escrever(m, taNunca, [](TMDFeW &w) { w.IdCSRT = 0; });
    EXPECT_EQ(ocorrencias(s.xml, QStringLiteral("<idCSRT>")), 0);
    EXPECT_EQ(ocorrencias(s.xml, QStringLiteral("<hashCSRT>")), 0);
    // a fault in the code writes no secret into the alerts either
    m.infRespTec.fone.clear();
    const Escrito a = escrever(m);
    EXPECT_EQ(alertasCom(a.alertas, mdfefix::kCSRT), 0);
}

// Follows a manifest from signing to its authorised envelope. The signature values are copied into
// the model first, then the protocol is written in two ways: built from the fields of procMDFe,
// and taken over from a received text.
TEST(EscritorMDFe, ProtocoloDoEnvelope)
{
    TMDFe m;
    mdfefix::montar(m, QStringLiteral("mdfe-aereo-entrega-parcial"));
    // Signing has to come first, as the digest is needed both in the model and in the protocol.
    // This writing also fills the Id used further down.
    const QString assinado = QString::fromUtf8(assinar(escrever(m).xml));
    // the signed bytes come back into the model as read by the services: the signature values
    m.signature.DigestValue = elemento(assinado, QStringLiteral("DigestValue"));
    m.signature.SignatureValue = elemento(assinado, QStringLiteral("SignatureValue"));
    m.signature.X509Certificate = elemento(assinado, QStringLiteral("X509Certificate"));

    // rebuilt from the values: offset, escapes, infFisco only with a message
    m.procMDFe.tpAmb = taHomologacao;
    m.procMDFe.verAplic = QStringLiteral("SVRS<1>&");
    // The date is given without an offset; the writer adds the -03:00 expected below.
    m.procMDFe.dhRecbto = TDateTime::encodeDateTime(2024, 12, 2, 10, 5, 0);
    m.procMDFe.nProt = QStringLiteral("935240000000123");
    // The protocol repeats the digest of the signed manifest, which links the two.
    m.procMDFe.digVal = m.signature.DigestValue;
    m.procMDFe.cStat = 100;
    m.procMDFe.xMotivo = QStringLiteral("Autorizado o uso do MDF-e");
    // With taSomenteSeAssinada the signature element is built from the three values stored above.
    const Escrito e = escrever(m, taSomenteSeAssinada);
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    // With the protocol filled in, the root is mdfeProc and the manifest stands inside it; without
    // it the same model gave a plain MDFe.
    EXPECT_TRUE(e.xml.startsWith(QStringLiteral("<mdfeProc versao=\"3.00\" xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><MDFe")));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("dhRecbto")), QStringLiteral("2024-12-02T10:05:00-03:00"));
    // Values from the service are escaped like any other text, so '<' and '&' in them cannot break
    // the envelope.
    EXPECT_EQ(elemento(e.xml, QStringLiteral("verAplic")), QStringLiteral("SVRS&lt;1&gt;&amp;"));
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<infFisco>")), 0);
    EXPECT_EQ(errosEsquema(e.xml.toUtf8(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    m.procMDFe.cMsg = 1;
    m.procMDFe.xMsg = QStringLiteral("Mensagem");
    // The message group follows infProt as its sibling and is not placed inside it.
    EXPECT_EQ(ocorrencias(escrever(m, taSomenteSeAssinada).xml, QStringLiteral("</infProt><infFisco><cMsg>1</cMsg><xMsg>Mensagem</xMsg></infFisco>")), 1);

    // a received protMDFe of the same nProt is embedded as received
    const QString recebido = QStringLiteral(
        "<protMDFe versao=\"3.00\"><infProt Id=\"MDFe935240000000123\"><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><chMDFe>%1"
        "</chMDFe><dhRecbto>2024-12-02T10:05:00-03:00</dhRecbto><nProt>935240000000123</nProt><digVal>%2</digVal>"
        "<cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe>")
                                  .arg(m.infMDFe.Id.mid(4), m.signature.DigestValue);
    // The received text differs from the fields: it has an Id on infProt and plain SVRS as
    // application. Finding it whole in the output shows that it is used in place of the fields,
    // and the equal nProt is the condition for that.
    m.procMDFe.XML_Prot = recebido;
    const Escrito r = escrever(m, taSomenteSeAssinada);
    EXPECT_EQ(ocorrencias(r.xml, recebido), 1);
    EXPECT_EQ(errosEsquema(r.xml.toUtf8(), QStringLiteral("procMDFe_v3.00.xsd")), QString());
    // The signature was made over an earlier writing and only its values were kept, so it verifies
    // here only if the writer produces the same signed content again inside the envelope.
    EXPECT_EQ(errosAssinatura(r.xml.toUtf8()), QString());
}

} // namespace
