// The sale coupon: model rules, the two written forms, reading back and the transcribed schema.

#include "sat_apoio.h"
#include "support/certificados.h"
#include "support/disco_cheio.h"
#include "support/imprime_qstring.h"

#include "fiscal/sat/pcncfe.h"
#include "fiscal/sat/pcncfer.h"
#include "fiscal/sat/pcncfew.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace pcnCFe;
using namespace satteste;

namespace {

QString texto(const QByteArray &b) { return QString::fromUtf8(b); }

QString aplicacao(TCFe &c) { return texto(c.GerarXML(true)); }

QStringList alertas(TCFe &c, bool aplicacaoForm)
{
    TCFeW w(&c);
    w.GerarXml(aplicacaoForm);
    return w.Gerador().ListaDeAlertas();
}

} // namespace

TEST(CFeModelo, ClearSessaoMantemConfiguracao)
{
    TCFe c;
    PrepararVenda(c);
    CompletarComoSAT(c);
    c.GerarXML(true);
    c.ClearSessao();
    EXPECT_EQ(c.Emit.CNPJ, kCnpjEmitente);
    EXPECT_FALSE(c.ide.signAC.isEmpty());
    EXPECT_EQ(c.infCFe.versaoDadosEnt, Currency::fromRaw(700));
    EXPECT_EQ(c.ide.nCFe, 0);
    EXPECT_EQ(c.Det.Count(), 0);
    EXPECT_EQ(c.Pagto.Count(), 0);
    EXPECT_TRUE(c.XMLOriginal().isEmpty());
    c.Clear();
    EXPECT_EQ(c.ide.tpAmb, taHomologacao);
    EXPECT_EQ(c.Emit.cRegTribISSQN, RTISSNenhum);
    TMPCollectionItem *mp = c.Pagto.Add();
    EXPECT_EQ(mp->cMP, mpDinheiro);
    EXPECT_EQ(mp->cAdmC, 0);
    EXPECT_TRUE(mp->cAut.isEmpty());
}

TEST(CFeModelo, DataEHoraSaoVistasSeparadas)
{
    Tide ide;
    ide.SetdEmi(TDateTime::encodeDateTime(2024, 5, 6, 10, 11, 12));
    EXPECT_EQ(ide.dhEmi(), TDateTime::encodeDate(2024, 5, 6));
    ide.SethEmi(TDateTime::encodeTime(8, 30, 0));
    EXPECT_EQ(ide.dhEmi(), TDateTime::encodeDateTime(2024, 5, 6, 8, 30, 0));
}

TEST(CFeEscritor, FormaDaAplicacaoDeUmItemByteAByte)
{
    TCFe c;
    PrepararVenda(c);
    const QString esperado = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe><infCFe versaoDadosEnt=\"0.07\"><ide>"
        "<CNPJ>11222333000181</CNPJ><signAC>SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT</signAC>"
        "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>61585865000151</CNPJ><IE>111111111111</IE>"
        "<indRatISSQN>N</indRatISSQN></emit><dest></dest><det nItem=\"1\"><prod><cProd>0001</cProd>"
        "<xProd>Pao de queijo</xProd><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>2.50</vUnCom>"
        "<indRegra>A</indRegra></prod><imposto><ICMS><ICMSSN102><Orig>0</Orig><CSOSN>102</CSOSN></ICMSSN102>"
        "</ICMS><PIS><PISSN><CST>49</CST></PISSN></PIS><COFINS><COFINSSN><CST>49</CST></COFINSSN></COFINS>"
        "</imposto></det><total><vCFeLei12741>0.00</vCFeLei12741></total><pgto><MP><cMP>01</cMP>"
        "<vMP>2.50</vMP></MP></pgto></infCFe></CFe>");
    EXPECT_EQ(aplicacao(c), esperado);
    EXPECT_EQ(c.AsXMLString(), esperado.toUtf8());
    EXPECT_TRUE(alertas(c, true).isEmpty()) << alertas(c, true).join(u'\n').toStdString();
}

// One change to the prepared sale, and a fragment its application form must (or must not) hold.
struct CasoEscritor {
    const char *nome;
    std::function<void(TCFe &)> alterar;
    const char *contem;
    const char *naoContem;
    bool completo = false;
};

TEST(CFeEscritor, CasosDeCampos)
{
    const CasoEscritor casos[] = {
        {"caixa com tres digitos", [](TCFe &c) { c.ide.numeroCaixa = 2; }, "<numeroCaixa>002</numeroCaixa>", nullptr},
        {"CNPJ vazio vira zeros", [](TCFe &c) { c.ide.CNPJ.clear(); }, "<ide><CNPJ>00000000000000</CNPJ>", nullptr},
        {"CEP com oito digitos", [](TCFe &c) { CompletarComoSAT(c); c.Emit.EnderEmit.CEP = 1310; }, "<CEP>00001310</CEP>",
         nullptr, true},
        {"numero da rua com tres digitos", [](TCFe &c) { CompletarComoSAT(c); }, "<nro>007</nro>", nullptr, true},
        {"combustivel trunca e usa tres casas",
         [](TCFe &c) { c.Det[0]->Prod.EhCombustivel = true; c.Det[0]->Prod.vUnCom = Decimal::fromString(u"4.1999"); },
         "<vUnCom>4.200</vUnCom><indRegra>T</indRegra>", nullptr},
        {"outro item arredonda",
         [](TCFe &c) { c.Det[0]->Prod.vUnCom = Decimal::fromString(u"4.125"); }, "<vUnCom>4.13</vUnCom><indRegra>A</indRegra>",
         nullptr},
        {"pPIS com quatro casas",
         [](TCFe &c) { auto &p = c.Det[0]->Imposto.PIS; p.CST = pis01; p.vBC = Currency::fromRaw(25000); p.pPIS = Currency::fromRaw(165); },
         "<PISAliq><CST>01</CST><vBC>2.50</vBC><pPIS>0.0165</pPIS></PISAliq>", nullptr},
        {"ISSQN com aliquota de seis caracteres",
         [](TCFe &c) { auto &s = c.Det[0]->Imposto.ISSQN; s.cNatOp = 1; s.vAliq = Currency::fromInt(2); s.cMunFG = 3550308; },
         "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vAliq>002.00</vAliq><cMunFG>3550308</cMunFG><cNatOp>01</cNatOp>"
         "<indIncFisc>2</indIncFisc></ISSQN>", "<ICMS>"},
        {"servico sem valores nao tem ICMS nem ISSQN", [](TCFe &c) { c.Det[0]->Imposto.ISSQN.cNatOp = 1; },
         "<imposto><PIS>", "<ISSQN>"},
        {"CST 10 no regime normal da ICMS vazio",
         [](TCFe &c) { c.Emit.cRegTrib = RTRegimeNormal; c.Det[0]->Imposto.ICMS.CST = cst10; }, "<ICMS></ICMS>", nullptr},
        {"CPF de dez digitos ganha zero", [](TCFe &c) { c.Dest.CNPJCPF = QStringLiteral("1234567809"); },
         "<dest><CPF>01234567809</CPF></dest>", nullptr},
        {"versao 0.07 sem CEST", [](TCFe &c) { c.Det[0]->Prod.CEST = QStringLiteral("1234567"); }, nullptr, "CEST"},
        {"versao 0.08 com CEST",
         [](TCFe &c) { c.infCFe.versaoDadosEnt = Currency::fromRaw(800); c.Det[0]->Prod.CEST = QStringLiteral("1234567"); },
         "<CEST>1234567</CEST>", nullptr},
        {"cAut so a partir de 0.09",
         [](TCFe &c) { c.infCFe.versaoDadosEnt = Currency::fromRaw(900); c.Pagto[0]->cAut = QStringLiteral("123"); },
         "<cAut>123</cAut>", nullptr},
        {"cAut fora em 0.08",
         [](TCFe &c) { c.infCFe.versaoDadosEnt = Currency::fromRaw(800); c.Pagto[0]->cAut = QStringLiteral("123"); },
         nullptr, "cAut"},
        {"item numerado pelo nItem", [](TCFe &c) { c.Det[0]->nItem = 3; }, "<det nItem=\"3\">", nullptr},
        {"infCpl guarda os espacos", [](TCFe &c) { c.InfAdic.infCpl = QStringLiteral("Mesa  12"); },
         "<infAdic><infCpl>Mesa  12</infCpl></infAdic>", nullptr},
        {"obsFisco de 0.07 no infAdic",
         [](TCFe &c) { CompletarComoSAT(c); auto *o = c.InfAdic.obsFisco.Add(); o->xCampo = QStringLiteral(" xA "); o->xTexto = QStringLiteral("t"); },
         "<infAdic><obsFisco xCampo=\"xA\"><xTexto>t</xTexto></obsFisco></infAdic>", nullptr, true},
        {"obsFisco de 0.08 depois do infAdic",
         [](TCFe &c) { CompletarComoSAT(c); c.infCFe.versaoDadosEnt = Currency::fromRaw(800); auto *o = c.obsFisco.Add(); o->xCampo = QStringLiteral("xB"); o->xTexto = QStringLiteral("u"); },
         "</pgto><obsFisco xCampo=\"xB\"><xTexto>u</xTexto></obsFisco></infCFe>", nullptr, true},
        {"completo leva Id e versoes", [](TCFe &c) { CompletarComoSAT(c); },
         "<infCFe versao=\"0.07\" versaoDadosEnt=\"0.07\" versaoSB=\"010000\" Id=\"CFe35240161585865000151599000012340000123456788\">",
         nullptr, true},
        {"completo leva datas e totais", [](TCFe &c) { CompletarComoSAT(c); },
         "<dEmi>20240131</dEmi><hEmi>140509</hEmi>", nullptr, true},
    };
    for (const CasoEscritor &k : casos) {
        TCFe c;
        PrepararVenda(c);
        k.alterar(c);
        const QString xml = texto(c.GerarXML(!k.completo));
        if (k.contem) {
            EXPECT_TRUE(xml.contains(QString::fromUtf8(k.contem))) << k.nome << "\n" << xml.toStdString();
        }
        if (k.naoContem) {
            EXPECT_FALSE(xml.contains(QString::fromUtf8(k.naoContem))) << k.nome << "\n" << xml.toStdString();
        }
    }
}

TEST(CFeEscritor, AlertasSemCortarValores)
{
    TCFe c;
    PrepararVenda(c);
    for (int i = 0; i < 11; ++i)
        c.Pagto.Add()->vMP = Currency::fromInt(1);
    c.Det[0]->Prod.xProd = QString(130, QLatin1Char('x'));
    const QStringList a = alertas(c, true);
    EXPECT_TRUE(a.join(u'\n').contains(QStringLiteral("Máximo 10")));
    EXPECT_TRUE(a.join(u'\n').contains(QStringLiteral("Tamanho maior que o máximo permitido")));
    EXPECT_EQ(aplicacao(c).count(QStringLiteral("<MP>")), 12);
    EXPECT_TRUE(aplicacao(c).contains(QString(130, QLatin1Char('x'))));
}

TEST(CFeLeitor, RespostaDoSATIdaEVolta)
{
    TCFe origem;
    PrepararVenda(origem);
    CompletarComoSAT(origem);
    origem.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    origem.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    origem.signature.X509Certificate = QStringLiteral("Y2VydA==");
    const QByteArray resposta = origem.GerarXML(false);
    ASSERT_TRUE(texto(resposta).contains(QStringLiteral("URI=\"#CFe") + kChave));

    TCFe lido;
    PrepararVenda(lido); // a previous sale leaves nothing behind
    lido.Det.Add();
    lido.SetXMLString(resposta);
    EXPECT_EQ(lido.XMLOriginal(), resposta);
    EXPECT_EQ(lido.infCFe.ID, kChave);
    EXPECT_EQ(lido.Det.Count(), 1);
    EXPECT_EQ(lido.Pagto.Count(), 1);
    EXPECT_EQ(lido.ide.nserieSAT, 900001234);
    EXPECT_EQ(lido.ide.dhEmi(), TDateTime::encodeDateTime(2024, 1, 31, 14, 5, 9));
    EXPECT_EQ(lido.Det[0]->Prod.xProd, QStringLiteral("Pao de queijo"));
    EXPECT_EQ(lido.Det[0]->Prod.vUnCom, Decimal::fromString(u"2.5"));
    EXPECT_EQ(lido.Total.vCFe, Currency::fromRaw(25000));
    EXPECT_EQ(lido.signature.URI, QStringLiteral("#CFe") + kChave);
    EXPECT_EQ(lido.signature.DigestValue, QStringLiteral("ZGlnZXN0"));

    // written again from what was read, the complete form is the same document
    TCFe copia;
    copia.SetXMLString(resposta);
    EXPECT_EQ(copia.GerarXML(false), resposta);
}

TEST(CFeLeitor, CasosDeLeitura)
{
    // a partial text keeps what it lacks and appends its items
    TCFe c;
    PrepararVenda(c);
    c.Emit.xNome = QStringLiteral("Guardado");
    c.SetXMLString(QByteArrayLiteral("<CFe><infCFe versaoDadosEnt=\"0.07\"><emit><CNPJ>61585865000151</CNPJ></emit>"
                                     "<det nItem=\"3\"><prod><cProd>9</cProd><indRegra>T</indRegra></prod></det>"
                                     "<total/></infCFe></CFe>"));
    EXPECT_EQ(c.Emit.xNome, QStringLiteral("Guardado"));
    ASSERT_EQ(c.Det.Count(), 2);
    EXPECT_EQ(c.Det[1]->nItem, 3);
    EXPECT_TRUE(c.Det[1]->Prod.EhCombustivel);

    // lower-case prefix, single quotes, 0.07 observations copied to both lists
    TCFe d;
    d.SetXMLString(QByteArrayLiteral("<CFe><infCFe versao='0.07' Id='cfe35240161585865000151599000012340000123456788'>"
                                     "<ide><nserieSAT>1</nserieSAT></ide><infAdic><obsFisco xCampo='a'><xTexto>1</xTexto></obsFisco>"
                                     "<obsFisco xCampo='b'><xTexto>2</xTexto></obsFisco></infAdic></infCFe></CFe>"));
    EXPECT_EQ(d.infCFe.ID, kChave);
    EXPECT_EQ(d.infCFe.versao, Currency::fromRaw(700));
    EXPECT_EQ(d.InfAdic.obsFisco.Count(), 2);
    ASSERT_EQ(d.obsFisco.Count(), 2);
    EXPECT_EQ(d.obsFisco[1]->xCampo, QStringLiteral("b"));

    // items are read by the document's structure: a "<total" inside an item's text or the name of
    // an element inside it does not cut the item short
    TCFe t;
    t.SetXMLString(QByteArrayLiteral("<CFe><infCFe versao=\"0.07\"><det nItem=\"1\"><prod><cProd>1</cProd>"
                                     "<xProd><![CDATA[<total> A & B]]></xProd><vItem>1.00</vItem></prod></det>"
                                     "<det nItem=\"2\"><prod><cProd>2</cProd><totalItem>9</totalItem><vItem>2.50</vItem></prod>"
                                     "</det><total><vCFe>3.50</vCFe></total></infCFe></CFe>"));
    ASSERT_EQ(t.Det.Count(), 2);
    EXPECT_EQ(t.Det[0]->Prod.xProd, QStringLiteral("<total> A & B"));
    EXPECT_EQ(t.Det[1]->Prod.cProd, QStringLiteral("2"));
    EXPECT_EQ(t.Det[1]->Prod.vItem, Currency::fromRaw(25000));
    EXPECT_EQ(t.Total.vCFe, Currency::fromRaw(35000));

    // a non-integer item number stops the reading
    TCFe e;
    EXPECT_THROW(e.SetXMLString(QByteArrayLiteral("<CFe><infCFe><det nItem=\"x\"><prod/></det><total/></infCFe></CFe>")),
                 EConvertError);
}

TEST(CFeLeitor, DeclaracaoDeOutraCodificacao)
{
    const QByteArray latin = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><CFe><infCFe>"
                                               "<emit><xNome>Jos\xE9</xNome></emit></infCFe></CFe>");
    TCFe c;
    c.SetXMLString(latin);
    EXPECT_EQ(c.Emit.xNome, QStringLiteral("José"));
    EXPECT_EQ(c.XMLOriginal(), latin);
}

TEST(CFeArquivo, SalvaECarregaOsMesmosBytes)
{
    QTemporaryDir dir;
    TCFe c;
    PrepararVenda(c);
    CompletarComoSAT(c);
    const QByteArray xml = c.GerarXML(false);
    const QString arq = dir.filePath(QStringLiteral("venda.xml"));
    ASSERT_TRUE(c.SaveToFile(arq));
    TCFe d;
    ASSERT_TRUE(d.LoadFromFile(arq));
    EXPECT_EQ(d.XMLOriginal(), xml);
    EXPECT_EQ(d.NomeArquivo, arq);
    EXPECT_THROW(d.LoadFromFile(dir.filePath(QStringLiteral("nao-existe.xml"))), Exception);
}

// A coupon's XML the disk cuts short (here the file-size limit) or whose folder is a file: refused
// naming the file and what to check, and the file of that name as it was.
TEST(CFeArquivo, QueNaoPodeSerGravadoEDito)
{
    QTemporaryDir dir;
    TCFe c;
    PrepararVenda(c);
    CompletarComoSAT(c);
    QFile ocupado(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const struct {
        const char *nome;
        const char *arquivo;
        rlim_t limite; // 0: none
    } casos[] = {
        {"disco cheio", "venda.xml", 512},
        {"pasta que é um arquivo", "ocupado/venda.xml", 0},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.nome);
        const QString arq = dir.filePath(QString::fromLatin1(k.arquivo));
        if (k.limite) {
            QFile f(arq);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("anterior");
        }
        QString erro;
        try {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (k.limite)
                cheio.emplace(k.limite);
            c.SaveToFile(arq);
            ADD_FAILURE() << "gravado";
        } catch (const Exception &e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, QStringLiteral("Não foi possível gravar o arquivo %1. Verifique se a pasta existe, se há permissão de "
                                       "gravação nela e espaço livre no disco.")
                            .arg(arq));
        if (k.limite) {
            QFile f(arq);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("anterior"));
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("ocupado"), QStringLiteral("venda.xml")}));
}

TEST(CFeEsquema, AsDuasFormasPassamNoEsquemaTranscrito)
{
    TCFe c;
    PrepararVenda(c);
    EXPECT_EQ(ErroEsquema(c.GerarXML(true), QStringLiteral("cfe_transcrito.xsd")), QString());
    CompletarComoSAT(c);
    c.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    c.signature.SignatureValue = QStringLiteral("c2lnbmF0dXJl");
    c.signature.X509Certificate = QStringLiteral("Y2VydA==");
    EXPECT_EQ(ErroEsquema(c.GerarXML(false), QStringLiteral("cfe_transcrito.xsd")), QString());
    QByteArray ruim = c.GerarXML(false);
    ruim.replace("<numeroCaixa>001</numeroCaixa>", "<numeroCaixa>1</numeroCaixa>");
    EXPECT_TRUE(ErroEsquema(ruim, QStringLiteral("cfe_transcrito.xsd")).contains(QStringLiteral("numeroCaixa")));
}

namespace {

QString rodarProcesso(const QString &programa, const QStringList &args, int *codigo)
{
    QProcess p;
    qvrtest::PrepararProcesso(p, programa);
    p.start(programa, args);
    p.waitForFinished(60000);
    *codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

} // namespace

// One key in ten ends in the check digit 0: the device's coupon carries it, and so does its rewrite.
TEST(CFe, DigitoVerificadorZeroEscrito)
{
    TCFe c;
    PrepararVenda(c);
    CompletarComoSAT(c);
    c.ide.cDV = 0;
    EXPECT_TRUE(c.GerarXML(false).contains("<cDV>0</cDV>"));
}

// A coupon as a device signs it (RSA-SHA256, SHA-256 digest), with an ICMS group that is not the
// issuer's regime's: its bytes are kept as read, and written again it keeps the group and the
// algorithms, so its signature still verifies.
TEST(CFe, LidoEReescritoAindaVerifica)
{
    QTemporaryDir dir;
    int codigo = 0;
    const QString chave = dir.filePath(QStringLiteral("chave.pem")), cert = dir.filePath(QStringLiteral("cert.pem"));
    rodarProcesso(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-sha256"), QStringLiteral("-days"), QStringLiteral("2"),
                   QStringLiteral("-subj"), QStringLiteral("/CN=SAT TESTE:") + kCnpjEmitente, QStringLiteral("-keyout"), chave,
                   QStringLiteral("-out"), cert},
                  &codigo);
    ASSERT_EQ(codigo, 0);

    TCFe c;
    PrepararVenda(c);
    CompletarComoSAT(c);
    c.Emit.cRegTrib = RTSimplesNacional;
    QByteArray xml = c.GerarXML(false);
    // the issuer under the normal regime, its item still in the Simples group
    ASSERT_TRUE(xml.contains("<cRegTrib>1</cRegTrib>") && xml.contains("<ICMSSN102>"));
    xml.replace("<cRegTrib>1</cRegTrib>", "<cRegTrib>3</cRegTrib>");
    // what a device's coupon carries beyond our application form: the municipal registration with
    // its special regime, and the subtotal's discount and surcharge apportioned to the item, zeros too
    ASSERT_TRUE(xml.contains("<cRegTrib>3</cRegTrib>") && xml.contains("</vItem>") && !xml.contains("<IM>"));
    xml.replace("<cRegTrib>3</cRegTrib>", "<IM>12345</IM><cRegTrib>3</cRegTrib><cRegTribISSQN>1</cRegTribISSQN>");
    xml.replace("</vItem>", "</vItem><vRatDesc>0.00</vRatDesc><vRatAcr>0.50</vRatAcr>");
    const QByteArray modelo =
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
        "<Reference URI=\"#CFe" + kChave.toLatin1() + "\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue></DigestValue></Reference></SignedInfo>"
        "<SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature>";
    ASSERT_TRUE(xml.contains("</infCFe></CFe>"));
    xml.replace("</infCFe></CFe>", "</infCFe>" + modelo + "</CFe>");
    const QString modeloArq = GravarArquivo(dir.path(), QStringLiteral("modelo.xml"), xml);
    const QString assinado = dir.filePath(QStringLiteral("assinado.xml"));
    const QString saida = rodarProcesso(QStringLiteral("xmlsec1"),
                                        {QStringLiteral("--sign"), QStringLiteral("--privkey-pem"), chave + u',' + cert,
                                         QStringLiteral("--id-attr:Id"), QStringLiteral("infCFe"), QStringLiteral("--output"), assinado,
                                         modeloArq},
                                        &codigo);
    ASSERT_EQ(codigo, 0) << saida.toStdString();
    QFile f(assinado);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray original = f.readAll();
    auto verifica = [&](const QString &arq) {
        int rc = 0;
        const QString s = rodarProcesso(QStringLiteral("xmlsec1"),
                                        {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), cert, QStringLiteral("--id-attr:Id"),
                                         QStringLiteral("infCFe"), arq},
                                        &rc);
        return rc == 0 ? QString() : s;
    };
    ASSERT_EQ(verifica(assinado), QString());

    TCFe lido;
    lido.SetXMLString(original);
    EXPECT_EQ(lido.XMLOriginal(), original);
    EXPECT_EQ(lido.AsXMLString(), original) << "a coupon kept is its own bytes";
    EXPECT_EQ(lido.Emit.cRegTrib, RTRegimeNormal);
    EXPECT_EQ(lido.Det[0]->Imposto.ICMS.Grupo, QStringLiteral("ICMSSN102"));

    const QByteArray reescrito = lido.GerarXML(false);
    EXPECT_TRUE(reescrito.contains("<ICMSSN102>")) << reescrito.toStdString();
    EXPECT_TRUE(reescrito.contains("xmldsig-more#rsa-sha256"));
    EXPECT_TRUE(reescrito.contains("xmlenc#sha256"));
    EXPECT_EQ(verifica(GravarArquivo(dir.path(), QStringLiteral("reescrito.xml"), reescrito)), QString()) << reescrito.toStdString();
    EXPECT_TRUE(lido.Alteracoes.isEmpty()) << lido.Alteracoes.join(u'\n').toStdString();
    for (const char *elemento : {"<vRatDesc>0.00</vRatDesc>", "<vRatAcr>0.50</vRatAcr>", "<cRegTribISSQN>1</cRegTribISSQN>",
                                 "<nCFe>"})
        EXPECT_TRUE(reescrito.contains(elemento)) << elemento;

    // changed after reading: written without the signature that no longer holds, the change listed
    lido.Det[0]->Prod.xProd = QStringLiteral("Pao de sal");
    const QByteArray alterado = lido.GerarXML(false);
    EXPECT_FALSE(alterado.contains("<Signature")) << alterado.toStdString();
    EXPECT_TRUE(lido.Alteracoes.contains(QStringLiteral("lido: infCFe/det/prod/xProd: Pao de queijo")))
        << lido.Alteracoes.join(u'\n').toStdString();
    EXPECT_TRUE(lido.Alteracoes.contains(QStringLiteral("escrito: infCFe/det/prod/xProd: Pao de sal")));
    EXPECT_EQ(lido.signature.SignatureValue.isEmpty(), false);

    // a coupon we build keeps choosing its group by the regime
    TCFe novo;
    PrepararVenda(novo);
    novo.Emit.cRegTrib = RTRegimeNormal;
    novo.Det[0]->Imposto.ICMS.CST = cst40;
    EXPECT_TRUE(novo.GerarXML(true).contains("<ICMS40>"));
}
