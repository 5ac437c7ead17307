// The writer's rules that the schema cannot see: codes and texts it fills in, version gates, count
// limits, the access key and CSRT hash, the faults it refuses to pass silently, and repeatability.

#include "nfe_apoio.h"

#include "fiscal/framework/dfeutil.h"
#include "platform/virautil.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace nfetest;
using nfefix::C;

namespace {

// A document with one item, ready to write. Tests change nfe directly and then call escrever; the
// writer fills values into this same nfe, so they can also check what it left in the model.
struct DocumentoEscritor {
    TNFe nfe;
    explicit DocumentoEscritor(double versao = 4.00, int modelo = 55)
    {
        nfefix::montarItens(nfe, 1);
        // Version and model are set after montarItens, so the ones asked for are those that stand.
        nfe.infNFe.SetVersao(versao);
        nfe.Ide.modelo = modelo;
    }
    TDetCollectionItem &item(int i = 0) { return *nfe.Det.Items(i); }
    // The nfetest:: prefix is needed because this member hides the free function of the same name.
    // ajuste receives the writer, which is how a test changes its options before the XML is made.
    Escrito escrever(const std::function<void(TNFeW &)> &ajuste = nullptr) { return nfetest::escrever(nfe, taNunca, ajuste); }
};

} // namespace

TEST(EscritorNFe, SemGTINEAlertasDeGTIN)
{
    struct Caso {
        double versao;
        const char *cEAN, *escrito, *alerta;
    };
    // Blank and empty codes count alike, and layout 3.10 leaves the element empty where 4.00 fills
    // it. For 789100010010 the digits weighted 1 and 3 in turn add up to 47, so the check digit is
    // 3 and a final 4 is invalid. A faulty code is reported but still written as given.
    const Caso casos[] = {
        {4.00, "", "<cEAN>SEM GTIN</cEAN>", nullptr},
        {4.00, "  ", "<cEAN>SEM GTIN</cEAN>", nullptr},
        {3.10, "", "<cEAN/>", nullptr},
        {4.00, "7891000100103", "<cEAN>7891000100103</cEAN>", nullptr},
        {4.00, "7891000100104", "<cEAN>7891000100104</cEAN>", "ID:I03/cEAN(Código de Barra do Item) - Código GTIN inválido.."},
        {4.00, "78910001001", "<cEAN>78910001001</cEAN>", "deve ter 8, 12, 13 ou 14 caracteres."},
        {4.00, "7891000A00103", "<cEAN>7891000A00103</cEAN>", "deve conter somente números."},
    };
    for (const Caso &c : casos) {
        DocumentoEscritor d(c.versao);
        d.item().Prod.cEAN = QString::fromLatin1(c.cEAN);
        // A valid code here, so that an alert about GTIN can come from cEAN alone.
        d.item().Prod.cEANTrib = QStringLiteral("7898987654322");
        const Escrito e = d.escrever();
        SCOPED_TRACE(c.cEAN);
        EXPECT_TRUE(e.xml.contains(QString::fromLatin1(c.escrito))) << e.xml.toStdString();
        if (c.alerta) {
            EXPECT_EQ(alertasCom(e.alertas, QString::fromUtf8(c.alerta)), 1) << e.alertas.join(QLatin1Char('\n')).toStdString();
        } else {
            EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("GTIN")), 0);
        }
        // The filled-in text also goes back into the model, so writing is not a read-only
        // operation on the document.
        if (c.versao >= 4.0 && QString::fromLatin1(c.cEAN).trimmed().isEmpty()) {
            EXPECT_EQ(d.item().Prod.cEAN, QStringLiteral("SEM GTIN"));
        }
    }
}

TEST(EscritorNFe, TextosDeHomologacao)
{
    // The item text and the recipient text differ in their opening, and neither contains the
    // other, so counting one does not pick up the other.
    const QString item = QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    const QString dest = QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
    struct Caso {
        int modelo;
        TpcnTipoAmbiente amb;
        bool itemFixo, destFixo;
    };
    // The recipient's name is replaced in homologation for both models, the item's text for model
    // 65 alone, and production leaves both as given.
    for (const Caso &c : {Caso{65, taHomologacao, true, true}, Caso{65, taProducao, false, false},
                          Caso{55, taHomologacao, false, true}, Caso{55, taProducao, false, false}}) {
        DocumentoEscritor d(4.00, c.modelo);
        d.nfe.Ide.tpAmb = c.amb;
        d.nfe.Dest.CNPJCPF = QStringLiteral("12345678909");
        // Model 65 gets no name at all, which shows that the fixed text is written even with
        // nothing to replace.
        d.nfe.Dest.xNome = c.modelo == 65 ? QString() : QStringLiteral("CLIENTE");
        // With a second item in the list, the count of one shows that the text goes to item 1 and
        // not to every item. The number is set after Assign, so a copied one cannot remain.
        TDetCollectionItem &segundo = *d.nfe.Det.New();
        segundo.Prod.Assign(d.item().Prod);
        segundo.Prod.nItem = 2;
        const Escrito e = d.escrever();
        SCOPED_TRACE(testing::Message() << c.modelo << " " << c.amb);
        EXPECT_EQ(ocorrencias(e.xml, item), c.itemFixo ? 1 : 0);
        EXPECT_EQ(ocorrencias(e.xml, dest), c.destFixo ? 1 : 0);
    }
    // An item numbered 1 gets the text even when it is not the first of the list.
    DocumentoEscritor d(4.00, 65);
    d.nfe.Ide.tpAmb = taHomologacao;
    d.item().Prod.nItem = 2;
    d.nfe.Det.New()->Prod.Assign(d.item().Prod);
    d.nfe.Det.Items(1)->Prod.nItem = 1;
    const Escrito e = d.escrever();
    // A missing text gives -1 from indexOf and fails this comparison as well, so no separate check
    // for its presence is needed.
    EXPECT_TRUE(e.xml.indexOf(item) > e.xml.indexOf(QStringLiteral("<det nItem=\"1\">")));
}

TEST(EscritorNFe, IPIPISeCOFINSPorModelo)
{
    // presente is a fragment that has to appear and ausente one that must not; a null pointer
    // skips that half of the check.
    struct Caso {
        const char *nome;
        int modelo;
        std::function<void(TImposto &)> preencher;
        const char *presente, *ausente;
    };
    // One filled field is enough to bring the whole group with its defaults: vIPI of 1.5 gives
    // cEnq 999, CST 00 and zeros for the rest. A zeroed PIS of CST 01 is written for model 55 and
    // dropped for model 65, while CST 07 stays there because its group holds no values.
    const Caso casos[] = {
        {"IPI padrão não escrito", 55, [](TImposto &) {}, nullptr, "<IPI>"},
        {"IPI só com vIPI", 55, [](TImposto &i) { i.IPI.vIPI = C("1.5"); },
         "<IPI><cEnq>999</cEnq><IPITrib><CST>00</CST><vBC>0.00</vBC><pIPI>0.0000</pIPI><vIPI>1.50</vIPI></IPITrib></IPI>",
         nullptr},
        {"IPI na NFC-e nunca", 65, [](TImposto &i) { i.IPI.vIPI = C("1.5"); }, nullptr, "<IPI>"},
        {"IPI não tributado", 55, [](TImposto &i) { i.IPI.CST = ipi53; i.IPI.cEnq = QStringLiteral("301"); },
         "<IPINT><CST>53</CST></IPINT>", nullptr},
        {"clEnq antes de 4.00 só", 55, [](TImposto &i) { i.IPI.CST = ipi53; i.IPI.clEnq = QStringLiteral("A1"); }, nullptr,
         "<clEnq>"},
        {"PIS 01 zerado na NF-e", 55,
         [](TImposto &i) { i.PIS.vBC = i.PIS.pPIS = i.PIS.vPIS = Currency(); },
         "<PIS><PISAliq><CST>01</CST><vBC>0.00</vBC><pPIS>0.0000</pPIS><vPIS>0.00</vPIS></PISAliq></PIS>", nullptr},
        {"PIS 01 zerado na NFC-e", 65, [](TImposto &i) { i.PIS.vBC = i.PIS.pPIS = i.PIS.vPIS = Currency(); }, nullptr,
         "<PIS>"},
        {"PIS 07 zerado na NFC-e", 65, [](TImposto &i) { i.PIS.CST = pis07; }, "<PIS><PISNT><CST>07</CST></PISNT></PIS>",
         nullptr},
        {"II pela CFOP de importação", 55, [](TImposto &) {},
         "<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu><vII>0.00</vII><vIOF>0.00</vIOF></II>", nullptr},
    };
    for (const Caso &c : casos) {
        DocumentoEscritor d(4.00, c.modelo);
        // preencher reaches the taxes but not the product, so the import CFOP is set here, chosen
        // by the case's name. The IPI cases are not caught, as their names begin with "IP" and not
        // "II".
        if (QByteArray(c.nome).startsWith("II"))
            d.item().Prod.CFOP = QStringLiteral("3102");
        c.preencher(d.item().Imposto);
        const Escrito e = d.escrever();
        if (c.presente) {
            EXPECT_TRUE(e.xml.contains(QString::fromLatin1(c.presente)))
                << c.nome << "\n" << grupo(e.xml, QStringLiteral("imposto")).toStdString();
        }
        if (c.ausente) {
            EXPECT_FALSE(e.xml.contains(QString::fromLatin1(c.ausente))) << c.nome;
        }
    }
    // An IPI written without cEnq keeps "999" in the model.
    DocumentoEscritor d;
    d.item().Imposto.IPI.vIPI = C("1.5");
    // The XML is dropped on purpose: the check that follows looks at what the writer put into the
    // model.
    d.escrever();
    EXPECT_EQ(d.item().Imposto.IPI.cEnq, QStringLiteral("999"));
    // Without the option a not-taxed IPI is left out.
    DocumentoEscritor sem;
    sem.item().Imposto.IPI.CST = ipi53;
    EXPECT_FALSE(sem.escrever([](TNFeW &w) { w.Opcoes().GerarTagIPIparaNaoTributado = false; }).xml.contains(QStringLiteral("<IPI>")));
    // PIS-ST by rate and by quantity: two groups and one alert.
    DocumentoEscritor st;
    // Both ways of calculating are filled at once: vBc and pPis for the rate, qBCProd and
    // vAliqProd for the quantity. indSomaPISST is expected in both groups.
    TPISST &p = st.item().Imposto.PISST;
    p.vBc = C("10");
    p.pPis = C("1");
    p.qBCProd = C("2");
    p.vAliqProd = C("0.5");
    p.indSomaPISST = ispPISSTCompoe;
    const Escrito e = st.escrever();
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<PISST>")), 2);
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<indSomaPISST>1</indSomaPISST>")), 2);
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:R01/PISST")), 1);
    // The same document written again under 3.10, so the version is the one thing that changed
    // when the element disappears.
    st.nfe.infNFe.SetVersao(3.10);
    EXPECT_FALSE(st.escrever().xml.contains(QStringLiteral("indSomaPISST")));
}

TEST(EscritorNFe, ServicoOuMercadoria)
{
    struct Caso {
        double versao;
        TpcnISSQNcSitTrib sit;
        const char *lista;
        bool servico;
    };
    // From 3.10 a filled cListServ makes the item a service even with cSitTrib empty, while the
    // same data under 3.00 stay goods. Under 2.00 the case states cSitTrib. An empty list under
    // 4.00 gives goods.
    for (const Caso &c : {Caso{3.10, ISSQNcSitTribVazio, "14.01", true}, Caso{3.00, ISSQNcSitTribVazio, "14.01", false},
                          Caso{2.00, ISSQNcSitTribNORMAL, "1401", true}, Caso{4.00, ISSQNcSitTribVazio, "", false}}) {
        DocumentoEscritor d(c.versao);
        d.item().Imposto.ISSQN.cSitTrib = c.sit;
        d.item().Imposto.ISSQN.cListServ = QString::fromLatin1(c.lista);
        d.item().Imposto.ISSQN.cMunFG = 3550308;
        // An IPI value is present in all cases, so whether the group appears depends on the
        // version and on the kind of item, not on missing data.
        d.item().Imposto.IPI.vIPI = C("1");
        const QString imposto = grupo(d.escrever().xml, QStringLiteral("imposto"));
        SCOPED_TRACE(c.versao);
        EXPECT_EQ(imposto.contains(QStringLiteral("<ISSQN>")), c.servico);
        // ISSQN and ICMS exclude each other: an item carries one or the other, so the two checks
        // use opposite conditions.
        EXPECT_EQ(imposto.contains(QStringLiteral("<ICMS>")), !c.servico);
        // a service of layout 2.00 carries no IPI; from 3.00 it does, before ISSQN
        EXPECT_EQ(imposto.contains(QStringLiteral("<IPI>")), !(c.servico && c.versao < 3.0));
    }
    DocumentoEscritor d(3.10);
    d.item().Imposto.ISSQN.cListServ = QStringLiteral("99.99");
    d.item().Imposto.ISSQN.cMunFG = 3550308;
    // The list is checked when this option is on. 99.99 is not a code of the service list and
    // gives one alert; 14.01 is, and the shorter "ID:U06" below makes sure that no other alert of
    // that group appears either.
    const Escrito e = d.escrever([](TNFeW &w) { w.Opcoes().ValidarListaServicos = true; });
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:U06/cListServ")), 1);
    d.item().Imposto.ISSQN.cListServ = QStringLiteral("14.01");
    EXPECT_EQ(alertasCom(d.escrever([](TNFeW &w) { w.Opcoes().ValidarListaServicos = true; }).alertas,
                         QStringLiteral("ID:U06")),
              0);
}

TEST(EscritorNFe, PortasDeVersao)
{
    struct Caso {
        const char *trecho;
        double versao;
        int modelo;
        bool presente;
    };
    // Fragments include the closing bracket, so "<pag>" matches that element alone. In the 3.10
    // line with nLote followed by qLote, the text can come just from med, because rastro has the
    // same batch number but is not written in that version.
    const Caso casos[] = {
        {"<indPag>", 3.10, 55, true},      {"<indPag>", 4.00, 55, false},     {"<dhEmi>", 3.10, 55, true},
        {"<dEmi>", 2.00, 55, true},        {"<idDest>", 2.00, 55, false},     {"<idDest>", 3.00, 55, true},
        {"<indIntermed>", 4.00, 55, true}, {"<indIntermed>", 3.10, 55, false}, {"<pag>", 3.10, 55, false},
        {"<pag>", 3.10, 65, true},         {"<pag>", 4.00, 55, true},         {"<detPag>", 3.10, 65, false},
        {"<infRespTec>", 4.00, 55, true},  {"<infRespTec>", 3.10, 55, false}, {"<rastro>", 4.00, 55, true},
        {"<rastro>", 3.10, 55, false},     {"<cProdANVISA>", 4.00, 55, true}, {"<cProdANVISA>", 3.10, 55, false},
        {"<nLote>L1</nLote><qLote>", 3.10, 55, true}, {"<indIEDest>", 3.10, 55, true}, {"<indIEDest>", 3.00, 55, false},
        {"<vFCP>", 4.00, 55, true},        {"<vFCP>", 3.10, 55, false},       {"<vICMSDeson>", 3.10, 55, true},
    };
    for (const Caso &c : casos) {
        // All groups are filled for every case, whatever its version or model. An absent fragment
        // is then the work of the version gate and not of an empty field.
        DocumentoEscritor d(c.versao, c.modelo);
        d.nfe.Ide.indIntermed = iiOperacaoSemIntermediador;
        d.nfe.infRespTec.CNPJ = QStringLiteral("12345678000195");
        d.nfe.infRespTec.xContato = QStringLiteral("CONTATO");
        d.nfe.infRespTec.email = QStringLiteral("a@b.com.br");
        d.nfe.infRespTec.fone = QStringLiteral("1133334444");
        TRastroCollectionItem &r = *d.item().Prod.rastro.New();
        r.nLote = QStringLiteral("L1");
        TmedCollectionItem &m = *d.item().Prod.med.New();
        m.cProdANVISA = QStringLiteral("ISENTO");
        m.nLote = QStringLiteral("L1");
        const Escrito e = d.escrever();
        EXPECT_EQ(e.xml.contains(QString::fromLatin1(c.trecho)), c.presente)
            << c.trecho << " " << c.versao << " " << c.modelo;
    }
}

TEST(EscritorNFe, LimitesDeOcorrenciasAlertamUmaVezEEscrevemTudo)
{
    struct Caso {
        const char *nome, *id, *grupo;
        int quantidade;
        std::function<void(TNFe &)> preencher;
    };
    // quantidade is one more than the layout takes, such as 11 autXML where 10 are allowed, and
    // also the number of groups expected in the XML. "<obsFisco " ends in a space and not a
    // bracket because that element has an attribute.
    const Caso casos[] = {
        {"autXML", "ID:G50/autXML", "<autXML>", 11,
         [](TNFe &n) { n.autXML.New()->CNPJCPF = QStringLiteral("11222333000181"); }},
        {"NFref", "ID:B12a/NFref", "<NFref>", 1000,
         [](TNFe &n) { n.Ide.NFref.New()->refNFe = QStringLiteral("35251298765432000198550010000012341000012346"); }},
        {"NVE", "ID:I05a/NVE", "<NVE>", 9, [](TNFe &n) { n.Det.Items(0)->Prod.NVE.New()->NVE = QStringLiteral("AA0001"); }},
        {"reboque", "ID:X22/reboque", "<reboque>", 6,
         [](TNFe &n) { n.Transp.Reboque.New()->placa = QStringLiteral("ABC1234"); }},
        {"dup", "ID:Y07/dup", "<dup>", 121,
         [](TNFe &n) {
             TDupCollectionItem &d = *n.Cobr.Dup.New();
             d.nDup = QStringLiteral("001");
             d.dVenc = TDateTime::encodeDate(2026, 2, 1);
             d.vDup = Currency::fromInt(1);
         }},
        {"pag", "ID:YA01/pag", "<detPag>", 101, [](TNFe &n) { n.pag.New()->vPag = Currency::fromInt(1); }},
        {"obsFisco", "ID:Z07/obsFisco", "<obsFisco ", 11,
         [](TNFe &n) {
             TobsFiscoCollectionItem &o = *n.InfAdic.obsFisco.New();
             o.xCampo = QStringLiteral("CAMPO");
             o.xTexto = QStringLiteral("TEXTO");
         }},
        {"origComb", "ID:LA18/origComb", "<origComb>", 31,
         [](TNFe &n) {
             TComb &c = n.Det.Items(0)->Prod.comb;
             c.cProdANP = 320102001;
             c.descANP = QStringLiteral("GASOLINA");
             c.UFcons = QStringLiteral("SP");
             c.origComb.New()->cUFOrig = 35;
         }},
        {"med", "ID:K01/med", "<med>", 2,
         [](TNFe &n) { n.Det.Items(0)->Prod.med.New()->cProdANVISA = QStringLiteral("ISENTO"); }},
    };
    for (const Caso &c : casos) {
        DocumentoEscritor d;
        // Payments already in the prepared document would be added to the 101 written here and
        // upset the count.
        if (QByteArray(c.nome) == "pag")
            d.nfe.pag.Clear();
        for (int k = 0; k < c.quantidade; ++k)
            c.preencher(d.nfe);
        const Escrito e = d.escrever();
        SCOPED_TRACE(c.nome);
        // The first check counts alerts of this kind for the whole document and the next one for
        // this id. Both being one shows that the alert is not repeated for each excess entry and
        // that no other group raised it.
        EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("Número de ocorrências maior que o máximo permitido")), 1)
            << e.alertas.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(alertasCom(e.alertas, QString::fromLatin1(c.id)), 1);
        // Going over the limit does not cut anything: all entries are written, and it is left to
        // the alert to say there are too many.
        EXPECT_EQ(ocorrencias(e.xml, QString::fromLatin1(c.grupo)), c.quantidade);
    }
    // 991 items: one alert, every item written with its own number.
    TNFe n;
    nfefix::montarItens(n, 991);
    n.infNFe.SetVersao(4.00);
    const Escrito e = escrever(n);
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:H02/nItem")), 1);
    EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<det nItem=")), 991);
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<det nItem=\"991\">")));
}

TEST(EscritorNFe, HashCSRTIgualAoDoOpenSSL)
{
    const Escrito e = escreverFixture(QStringLiteral("nfe-intermediador"));
    ASSERT_TRUE(e.ok) << e.alertas.join(QLatin1Char('\n')).toStdString();
    // Id="NFe is seven characters long, so the key starts at +7 and has 44 digits. OnlyNumber
    // followed by the size check proves that all 44 are digits.
    const QString chave = VIRaUtil::OnlyNumber(e.xml.mid(e.xml.indexOf(QStringLiteral("Id=\"NFe")) + 7, 44));
    ASSERT_EQ(chave.size(), 44);
    QProcess p;
    // In bash -c the first argument after the script is $0, which is why "hash" stands there and
    // the CSRT and the key become $1 and $2. printf adds no newline, which would change the
    // digest, and -binary hands base64 the 20 raw bytes instead of their hexadecimal text.
    p.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                     QStringLiteral("printf '%s%s' \"$1\" \"$2\" | openssl dgst -sha1 -binary | base64"),
                                     QStringLiteral("hash"), nfefix::kCSRT, chave});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString esperado = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    EXPECT_EQ(elemento(e.xml, QStringLiteral("hashCSRT")), esperado);
    EXPECT_EQ(elemento(e.xml, QStringLiteral("idCSRT")), QStringLiteral("01"));
    // The CSRT is a secret shared with the tax office; the XML may carry its hash and its id but
    // not the code itself.
    EXPECT_FALSE(e.xml.contains(nfefix::kCSRT));
    // Without an IdCSRT the contact data stay and neither CSRT element is written.
    TNFe n;
    nfefix::montar(n, QStringLiteral("nfe-intermediador"));
    // An id of 0 means that no CSRT is in use. infRespTec is still written, just without idCSRT
    // and hashCSRT.
    const Escrito sem = escrever(n, taNunca, [](TNFeW &w) { w.IdCSRT = 0; });
    EXPECT_TRUE(sem.xml.contains(QStringLiteral("<xContato>")));
    EXPECT_FALSE(sem.xml.contains(QStringLiteral("CSRT")));
}

TEST(EscritorNFe, CodigoNumericoSorteadoConfereComAChave)
{
    // Fixed bytes replace the random source, so the number drawn is the same in every run: 11, 48,
    // 85, 122 and so on, cut to eight bits. Returning true reports that the buffer was filled.
    SetDFeRandomSource([](unsigned char *buf, int len) {
        for (int k = 0; k < len; ++k)
            buf[k] = static_cast<unsigned char>(37 * k + 11);
        return true;
    });
    DocumentoEscritor d;
    // Zero asks the writer to draw a code; with another value there would be nothing to draw.
    d.nfe.Ide.cNF = 0;
    const Escrito e = d.escrever();
    // Put back before the first ASSERT, which may leave the test early. The source is set for the
    // whole process, and later tests would otherwise draw these same bytes.
    SetDFeRandomSource(nullptr);
    const QString chave = VIRaUtil::OnlyNumber(d.nfe.infNFe.ID);
    ASSERT_EQ(chave.size(), 44);
    EXPECT_TRUE(ValidarChave(chave));
    EXPECT_NE(d.nfe.Ide.cNF, 0);
    // In the key, 35 digits come before the numeric code: 2 of state, 4 of year and month, 14 of
    // CNPJ, 2 of model, 3 of series, 9 of number and 1 of emission type. The code takes the next
    // 8, zero-padded, and the check digit is the last.
    EXPECT_EQ(chave.mid(35, 8), QStringLiteral("%1").arg(d.nfe.Ide.cNF, 8, 10, QLatin1Char('0')));
    EXPECT_EQ(chave.right(1).toInt(), d.nfe.Ide.cDV);
    EXPECT_EQ(elemento(e.xml, QStringLiteral("cNF")), chave.mid(35, 8));
    EXPECT_EQ(elemento(e.xml, QStringLiteral("cDV")), chave.right(1));
    // A second writer on the same model, now with the code filled in. Getting the same key in the
    // file name shows that the number drawn was kept and not drawn again.
    TNFeW w(&d.nfe);
    w.GerarXml();
    EXPECT_EQ(w.ObterNomeArquivo(), chave + QStringLiteral("-nfe.xml"));
    // The key of a document issued by the tax office carries that office's CNPJ.
    DocumentoEscritor avulsa;
    avulsa.nfe.Avulsa.CNPJ = QStringLiteral("46377222000129");
    avulsa.escrever();
    // The ID starts with "NFe", followed by 2 digits of state and 4 of year and month, so the CNPJ
    // begins at position 9.
    EXPECT_EQ(avulsa.nfe.infNFe.ID.mid(9, 14), QStringLiteral("46377222000129"));
}

TEST(EscritorNFe, FalhasQueOEsquemaRecusariaSaoAlertadas)
{
    {   // a justification without the moment of the contingency
        DocumentoEscritor d;
        d.nfe.Ide.xJust = QStringLiteral("SEM COMUNICACAO COM A SEFAZ");
        const Escrito e = d.escrever();
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:B28/dhCont")), 1);
    }
    {   // 4.00 without payments
        DocumentoEscritor d;
        d.nfe.pag.Clear();
        const Escrito e = d.escrever();
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:YA01a/detPag")), 1);
    }
    {   // a referenced document with no reference, and one with two kinds
        DocumentoEscritor d;
        // Three entries: one empty, one with two kinds of document, and one with refNFe and
        // refNFeSig together. The empty one is still written as an empty group, and refNFeSig is
        // left out when refNFe is there.
        d.nfe.Ide.NFref.New();
        TNFrefCollectionItem &dois = *d.nfe.Ide.NFref.New();
        dois.refNFe = QStringLiteral("35251298765432000198550010000012341000012346");
        dois.refCTe = QStringLiteral("35251211222333000181570010000005551000005552");
        TNFrefCollectionItem &assinada = *d.nfe.Ide.NFref.New();
        assinada.refNFe = QStringLiteral("35251298765432000198550010000012341000012346");
        assinada.refNFeSig = QStringLiteral("35251298765432000198550010000012341000012346");
        const Escrito e = d.escrever();
        EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:B12a/NFref")), 2);
        EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<NFref></NFref>")), 1);
        EXPECT_EQ(ocorrencias(e.xml, QStringLiteral("<refNFeSig>")), 0);
    }
}

TEST(EscritorNFe, PaisZeroEhBrasil)
{
    struct Caso {
        double versao;
        int cPais;
        const char *documento, *municipio;
    };
    // Code 0 has to give the same result as 1058, Brazil. With another country the writer ignores
    // the Brazilian address and CNPJ still in the model and puts 9999999, EXTERIOR, EX and an
    // empty idEstrangeiro in their place.
    for (const Caso &c : {Caso{3.10, 1058, "<CNPJ>98765432000198</CNPJ>", "<cMun>3509502</cMun><xMun>CAMPINAS</xMun><UF>SP</UF>"},
                          Caso{3.10, 0, "<CNPJ>98765432000198</CNPJ>", "<cMun>3509502</cMun><xMun>CAMPINAS</xMun><UF>SP</UF>"},
                          Caso{3.10, 1600, "<idEstrangeiro/>", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"}}) {
        DocumentoEscritor d(c.versao);
        // montar fills the document from another fixture, so the version is passed again to keep
        // the one of the case.
        nfefix::montar(d.nfe, QStringLiteral("nfe-st-difal"), c.versao);
        d.nfe.Dest.EnderDest.cMun = 3509502;
        d.nfe.Dest.EnderDest.xMun = QStringLiteral("CAMPINAS");
        d.nfe.Dest.EnderDest.UF = QStringLiteral("SP");
        d.nfe.Dest.EnderDest.cPais = c.cPais;
        const QString dest = grupo(d.escrever().xml, QStringLiteral("dest"));
        EXPECT_TRUE(dest.contains(QString::fromLatin1(c.documento))) << c.cPais << dest.toStdString();
        EXPECT_TRUE(dest.contains(QString::fromLatin1(c.municipio))) << c.cPais << dest.toStdString();
    }
    // The pick-up place follows the emitter's country: 0 counts as Brazil there too.
    TNFe n;
    nfefix::montar(n, QStringLiteral("nfe-intermediador"));
    // Just the issuer's country changes between the two writings; the state of the pick-up place
    // in the model stays the same, so UF going from SP to EX comes from that country.
    n.Emit.EnderEmit.cPais = 0;
    EXPECT_TRUE(grupo(escrever(n).xml, QStringLiteral("retirada")).contains(QStringLiteral("<UF>SP</UF>")));
    n.Emit.EnderEmit.cPais = 1600;
    EXPECT_TRUE(grupo(escrever(n).xml, QStringLiteral("retirada")).contains(QStringLiteral("<UF>EX</UF>")));
}

TEST(EscritorNFe, ProtocoloEmbutidoEscapadoComVersao)
{
    const Escrito e = escreverFixture(QStringLiteral("nfe-autorizada"));
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<protNFe versao=\"4.00\"><infProt>")));
    // The message of the protocol is free text and has to be escaped like any other field, or its
    // & and < would break the XML. The accented letters pass unchanged.
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<xMsg>Mensagem da SEFAZ: prazos &amp; condições &lt;ver portal&gt;</xMsg>")));
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<cMsg>200</cMsg>")));
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<dhRecbto>2026-01-15T10:31:05-03:00</dhRecbto>")));
    EXPECT_TRUE(e.xml.startsWith(QStringLiteral("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe")));
    // without a message, no cMsg/xMsg
    TNFe n;
    nfefix::montar(n, QStringLiteral("nfe-autorizada"));
    // Both fields are emptied, the code to 0 and the text to nothing, as a protocol without a
    // message leaves them.
    n.procNFe.cMsg = 0;
    n.procNFe.xMsg.clear();
    EXPECT_FALSE(escrever(n).xml.contains(QStringLiteral("<cMsg>")));
}

TEST(EscritorNFe, MesmosBytesNaRepeticaoEEmOutraThread)
{
    TNFe n;
    nfefix::montar(n, QStringLiteral("nfe-intermediador"));
    const QString primeira = escrever(n).xml;
    // Writing fills values into the model, so the second pass starts from a changed document and
    // still has to give the same text.
    EXPECT_EQ(escrever(n).xml, primeira);

    // The process-wide time-zone setting changes meanwhile: the writer reads only its own.
    std::atomic<bool> parar{false};
    // Switches the process-wide zone between +05:00 and -10:00 without pause while the other
    // thread writes. If the writer read that setting, the offsets in its dates would change from
    // one pass to another.
    std::thread mexe([&] {
        int k = 0;
        while (!parar) {
            TimeZoneConf().SetModoDeteccao(tzManual);
            TimeZoneConf().SetTimeZoneStr(++k % 2 ? QStringLiteral("+05:00") : QStringLiteral("-10:00"));
        }
    });
    QString naThread;
    std::thread escreve([&] {
        for (int k = 0; k < 20; ++k) {
            const QString s = escrever(n).xml;
            // Stops at the first difference and keeps that text, so the comparison at the end
            // prints the deviating XML. When all 20 passes agree, naThread holds the last one,
            // equal to primeira.
            if (s != primeira) {
                naThread = s;
                break;
            }
            naThread = s;
        }
    });
    // The writing thread is joined first, so that the zone goes on changing during all its passes;
    // only then is the other told to stop. naThread may be read after this join and not before.
    escreve.join();
    parar = true;
    mexe.join();
    // Has to come after mexe has ended, or that thread could set the manual mode again and leave
    // it to the tests that follow.
    TimeZoneConf().SetModoDeteccao(tzSistema);
    EXPECT_EQ(naThread, primeira);
}

TEST(EscritorNFe, ObservacoesDeInfAdic)
{
    TNFe n;
    nfefix::montar(n, QStringLiteral("nfe-intermediador"));
    // The two kinds of note differ: obsCont keeps the leading spaces of xCampo as given, while
    // obsFisco is trimmed. The & in the second also checks that attribute values are escaped.
    n.InfAdic.obsCont.Items(0)->xCampo = QStringLiteral("  CAMPO COM ESPACOS");
    n.InfAdic.obsFisco.Items(0)->xCampo = QStringLiteral("  CAMPO & FISCO");
    TobsContCollectionItem &longo = *n.InfAdic.obsCont.New();
    // 21 characters, one over the 20 the layout gives xCampo. The writer raises one alert and
    // writes the name whole, without cutting it.
    longo.xCampo = QStringLiteral("123456789012345678901");
    longo.xTexto = QStringLiteral("X");
    const Escrito e = escrever(n);
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<obsCont xCampo=\"  CAMPO COM ESPACOS\">")));
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<obsFisco xCampo=\"CAMPO &amp; FISCO\">")));
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<obsCont xCampo=\"123456789012345678901\">")));
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:Z05/xCampo")), 1);
    EXPECT_TRUE(e.xml.contains(QStringLiteral("<infCpl>Pedido 12345;Entrega em 5 dias</infCpl>")));
}
