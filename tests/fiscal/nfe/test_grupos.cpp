// When the optional groups of the document are written, and with what: one table of small cases over
// a one-item NF-e of layout 4.00 (or the layout the case names).

#include "nfe_apoio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfetest;
using nfefix::C;

namespace {

// Drives the NF-e writer with small changes to a one-item document and looks for fragments in the
// XML or in the list of alerts. In the table test a case names its layout, a function that alters
// the model or the writer options, and the fragments that must or must not appear. The two tests
// after it cover options that bring in other data or checks: completing municipalities from a text
// file, and validating registration numbers.
struct CasoGrupos {
    const char *nome;
    double versao;
    // Gets the writer as well as the model, because some cases change an option and not the
    // document. It runs before GerarXml, so both kinds of change take effect.
    std::function<void(TNFe &, TNFeW &)> preparar;
    // Fragments are matched literally, so one that spans several elements also fixes their order,
    // their decimals and the fact that nothing stands between them. A fragment that starts with
    // ALERTA: is looked up in the alerts instead of the XML.
    QStringList presentes, ausentes;
};

// Returns a reference into the first item, so assignments through it change the document itself.
// The document must already have an item, which montarItens(n, 1) provides.
TComb &combGrupos(TNFe &n) { return n.Det.Items(0)->Prod.comb; }

// Fills what the fuel cases share. The product code is a parameter because it decides whether the
// GLP fields are written.
void combustivelGrupos(TNFe &n, int anp)
{
    combGrupos(n).cProdANP = anp;
    combGrupos(n).descANP = QStringLiteral("PRODUTO ANP");
    combGrupos(n).UFcons = QStringLiteral("SP");
}

} // namespace

TEST(GruposNFe, QuandoCadaGrupoEhEscrito)
{
    const CasoGrupos casos[] = {
        {"veículo de chassi em branco", 4.00,
         [](TNFe &n, TNFeW &) {
             // Three spaces count as no chassis, and the colour set next to it is not enough to
             // bring the group out.
             n.Det.Items(0)->Prod.veicProd.chassi = QStringLiteral("   ");
             n.Det.Items(0)->Prod.veicProd.xCor = QStringLiteral("AZUL");
         },
         {}, {"<veicProd>"}},
        {"combustível sem código ANP", 4.00, [](TNFe &n, TNFeW &) { combGrupos(n).encerrante.nBico = 1; }, {}, {"<comb>"}},
        {"GLP com 100% de GLP", 4.00,
         [](TNFe &n, TNFeW &) {
             // The expected text pins the decimals too: 100 comes out as 100.00, while the two
             // shares left at zero come out as 0.0000.
             combustivelGrupos(n, 210203001);
             combGrupos(n).pGLP = C("100");
             combGrupos(n).vPart = C("5");
         },
         {"<pGLP>100.00</pGLP><pGNn>0.0000</pGNn><pGNi>0.0000</pGNi><vPart>5.00</vPart>"}, {}},
        {"outro combustível sem os campos do GLP", 4.00,
         [](TNFe &n, TNFeW &) {
             // pGLP is filled on purpose. With this product code it must still be left out, so the
             // code decides and not the value.
             combustivelGrupos(n, 320102001);
             combGrupos(n).pGLP = C("50");
         },
         {"<descANP>PRODUTO ANP</descANP><UFCons>SP</UFCons>"}, {"<pGLP>", "<vPart>"}},
        {"encerrante sem bomba", 4.00,
         [](TNFe &n, TNFeW &) {
             // The pump number stays unset and must vanish entirely, leaving nTanque directly
             // after nBico instead of a zero between them.
             combustivelGrupos(n, 320102001);
             combGrupos(n).encerrante.nBico = 2;
             combGrupos(n).encerrante.nTanque = 1;
         },
         {"<encerrante><nBico>2</nBico><nTanque>1</nTanque>"}, {"<nBomba>"}},
        {"ICMS do combustível não existe em 4.00", 4.00,
         [](TNFe &n, TNFeW &) {
             // The value is filled so that the absence of the three groups comes from the layout
             // and not from empty data.
             combustivelGrupos(n, 320102001);
             combGrupos(n).ICMS.vICMS = C("10");
         },
         {}, {"<ICMSComb>", "<ICMSInter>", "<ICMSCons>"}},
        {"medicamento ANVISA de seis dígitos", 4.00,
         [](TNFe &n, TNFeW &) { n.Det.Items(0)->Prod.med.New()->cProdANVISA = QStringLiteral("123456"); },
         {"<cProdANVISA>123456</cProdANVISA>", "ALERTA:ID:K01a/cProdANVISA(Código de Produto da ANVISA) - Valor inválido."},
         {}},
        {"medicamento ISENTO", 4.00,
         [](TNFe &n, TNFeW &) { n.Det.Items(0)->Prod.med.New()->cProdANVISA = QStringLiteral("ISENTO"); },
         {"<cProdANVISA>ISENTO</cProdANVISA>"}, {"ALERTA:ANVISA"}},
        {"retTransp só com município", 4.00, [](TNFe &n, TNFeW &) { n.Transp.retTransp.cMunFG = 3550308; },
         {"<retTransp><vServ>0.00</vServ><vBCRet>0.00</vBCRet><pICMSRet>0.00</pICMSRet><vICMSRet>0.00</vICMSRet><CFOP/>"
          "<cMunFG>3550308</cMunFG></retTransp>"},
         {}},
        {"transportadora só com nome", 4.00,
         [](TNFe &n, TNFeW &) { n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES"); },
         {"<transporta><xNome>TRANSPORTES</xNome></transporta>"}, {}},
        {"volume só com lacre", 4.00, [](TNFe &n, TNFeW &) { n.Transp.Vol.New()->Lacres.New()->nLacre = QStringLiteral("L1"); },
         {"<vol><qVol>0</qVol><lacres><nLacre>L1</nLacre></lacres></vol>"}, {}},
        {"seis reboques: alerta antes dos grupos", 4.00,
         [](TNFe &n, TNFeW &) {
             // Only the alert is checked here; the case makes no claim about how many of the six
             // groups are written.
             for (int k = 0; k < 6; ++k)
                 n.Transp.Reboque.New()->placa = QStringLiteral("ABC1234");
         },
         {"ALERTA:ID:X22/reboque"}, {}},
        {"fatura só com valor líquido", 4.00, [](TNFe &n, TNFeW &) { n.Cobr.Fat.vLiq = C("10"); },
         {"<fat><nFat/><vOrig>0.00</vOrig><vDesc>0.00</vDesc><vLiq>10.00</vLiq></fat>"}, {}},
        {"fatura sem campos obrigatórios", 4.00,
         [](TNFe &n, TNFeW &w) {
             // Same amount as in the case before, which expects nFat, vOrig and vDesc even when
             // empty. With the option off only vLiq remains.
             n.Cobr.Fat.vLiq = C("10");
             w.Opcoes().CamposFatObrigatorios = false;
         },
         {"<fat><vLiq>10.00</vLiq></fat>"}, {"<nFat"}},
        {"duplicata sem número antes de 4.00", 3.10,
         [](TNFe &n, TNFeW &) { n.Cobr.Dup.New()->vDup = C("10"); }, {"<dup><vDup>10.00</vDup></dup>"}, {}},
        {"cartão sem integração", 4.00,
         [](TNFe &n, TNFeW &) { n.pag.Items(0)->tBand = bcVisa; }, {}, {"<card>"}},
        {"cana só com deduções", 4.00,
         [](TNFe &n, TNFeW &) {
             // The deduction of 1 is not added up by the writer: vTotDed is a field of its own in
             // the model and is still expected as 0.00.
             TDeducCollectionItem &d = *n.cana.deduc.New();
             d.xDed = QStringLiteral("TAXA");
             d.vDed = C("1");
         },
         {"<cana><qTotMes>0.0000000000</qTotMes><qTotAnt>0.0000000000</qTotAnt><qTotGer>0.0000000000</qTotGer><deduc>",
          "<vFor>0.00</vFor><vTotDed>0.00</vTotDed><vLiqFor>0.00</vLiqFor></cana>"},
         {}},
        {"infAdic em branco", 4.00, [](TNFe &n, TNFeW &) { n.InfAdic.infCpl = QStringLiteral("   "); }, {}, {"<infAdic>"}},
        {"processo da justiça federal sem tpAto", 4.00,
         [](TNFe &n, TNFeW &) {
             // tpAto is set, yet with this indProc it must be dropped, so procRef closes right
             // after indProc.
             TprocRefCollectionItem &p = *n.InfAdic.procRef.New();
             p.nProc = QStringLiteral("123");
             p.indProc = ipJusticaFederal;
             p.tpAto = taTermoAcordo;
         },
         {"<procRef><nProc>123</nProc><indProc>1</indProc></procRef>"}, {"<tpAto>"}},
        {"exportação 3.10 só com os campos antigos", 3.10,
         [](TNFe &n, TNFeW &) { n.exporta.UFembarq = QStringLiteral("SP"); }, {}, {"<exporta>"}},
        {"exportação 2.00", 2.00,
         [](TNFe &n, TNFeW &) {
             // UFembarq alone gives no exporta group in the 3.10 case above; in 2.00 these same
             // fields are the ones that are written.
             n.exporta.UFembarq = QStringLiteral("SP");
             n.exporta.xLocEmbarq = QStringLiteral("SANTOS");
         },
         {"<exporta><UFEmbarq>SP</UFEmbarq><xLocEmbarq>SANTOS</xLocEmbarq></exporta>"}, {}},
        {"sem serviços não há ISSQNtot", 3.10, [](TNFe &n, TNFeW &) { n.Total.ISSQNtot.vISSRet = C("5"); }, {},
         {"<ISSQNtot>"}},
        {"destinatário isento de IE", 4.00,
         [](TNFe &n, TNFeW &) {
             // The registration number is filled but must be suppressed. The absent fragment
             // includes the digits, since a bare IE tag could also match the issuer's.
             n.Dest.indIEDest = inIsento;
             n.Dest.IE = QStringLiteral("123456789");
         },
         {"<indIEDest>2</indIEDest>"}, {"<IE>123456789</IE>"}},
        {"destinatário sem IE em 2.00", 2.00, [](TNFe &n, TNFeW &) { n.Dest.IE.clear(); }, {"<IE/>"}, {}},
        {"CPF de dez dígitos completado", 4.00,
         [](TNFe &n, TNFeW &) { n.Dest.CNPJCPF = QStringLiteral("1234567890"); }, {"<CPF>01234567890</CPF>"}, {}},
        {"saída com data na NF-e", 4.00,
         [](TNFe &n, TNFeW &) { n.Ide.dSaiEnt = TDateTime::encodeDateTime(2026, 1, 16, 8, 0, 0); },
         {"<dhSaiEnt>2026-01-16T08:00:00-03:00</dhSaiEnt>"}, {}},
        {"documentos referenciados depois de cMunFG em 2.00", 2.00,
         [](TNFe &n, TNFeW &) {
             // New() appends the reference and Items(0) then reaches the same one, which holds
             // only while the list starts empty. The numbers are padded with zeros: 1 becomes 001
             // and 12 becomes 000012. The fragment runs from cMunFG to tpImp to fix the position
             // of the group.
             n.Ide.NFref.New()->RefECF.nCOO = QStringLiteral("12");
             n.Ide.NFref.Items(0)->RefECF.nECF = QStringLiteral("1");
             n.Ide.NFref.Items(0)->RefECF.modelo = ECFModRef2B;
         },
         {"<cMunFG>3550308</cMunFG><NFref><refECF><mod>2B</mod><nECF>001</nECF><nCOO>000012</nCOO></refECF></NFref><tpImp>"},
         {}},
        {"intermediador só a partir de 4.00", 3.10,
         [](TNFe &n, TNFeW &) { n.infIntermed.CNPJ = QStringLiteral("11222333000181"); }, {}, {"<infIntermed>"}},
    };
    for (const CasoGrupos &c : casos) {
        // Each case starts from a new document and a new writer, so no change carries over to the
        // next one.
        TNFe n;
        nfefix::montarItens(n, 1);
        n.infNFe.SetVersao(c.versao);
        // The writer is given the address of n, so what preparar changes afterwards is still seen
        // by GerarXml. n must outlive w.
        TNFeW w(&n);
        nfefix::configurar(w);
        // Has to come after configurar, or the common settings could overwrite an option chosen by
        // the case.
        c.preparar(n, w);
        w.GerarXml();
        const QString xml = w.Gerador().ArquivoFormatoXML();
        const QString alertas = w.Gerador().ListaDeAlertas().join(QLatin1Char('\n'));
        // The prefix ALERTA: is seven characters long, so mid(7) turns ALERTA:ID:X22/reboque into
        // ID:X22/reboque, which is searched for in the joined alerts.
        auto tem = [&](const QString &t) {
            return t.startsWith(QLatin1String("ALERTA:")) ? alertas.contains(t.mid(7)) : xml.contains(t);
        };
        for (const QString &t : c.presentes)
            EXPECT_TRUE(tem(t)) << c.nome << ": " << t.toStdString() << "\n" << alertas.toStdString();
        for (const QString &t : c.ausentes)
            EXPECT_FALSE(tem(t)) << c.nome << ": " << t.toStdString();
    }
}

TEST(GruposNFe, MunicipiosNormatizadosPeloArquivo)
{
    // The folder is deleted when this object is destroyed, so it must stay alive until the
    // document has been written.
    QTemporaryDir pasta;
    QFile f(pasta.path() + QStringLiteral("/VIRaIBGE.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("3550308;SP;SAO PAULO\n3509502;SP;CAMPINAS\n");
    // Closing flushes the buffered lines to disk; the writer opens the file by path and could
    // otherwise find it empty.
    f.close();
    TNFe n;
    nfefix::montarItens(n, 1);
    n.infNFe.SetVersao(4.00);
    n.Emit.EnderEmit.cMun = 0;                 // looked up by name and state
    n.Dest.EnderDest.xMun.clear();             // name and state from the code
    n.Dest.EnderDest.UF.clear();
    const Escrito e = escrever(n, taNunca, [&](TNFeW &w) {
        // Both options are needed: one turns the lookup on, the other gives the folder only, so
        // the file created above must bear the name the writer expects.
        w.Opcoes().NormatizarMunicipios = true;
        w.Opcoes().PathArquivoMunicipios = pasta.path();
    });
    // Each check is narrowed to one address group, because a cMun found elsewhere in the document
    // would prove nothing about this one.
    EXPECT_TRUE(grupo(e.xml, QStringLiteral("enderEmit")).contains(QStringLiteral("<cMun>3550308</cMun>")));
    EXPECT_TRUE(grupo(e.xml, QStringLiteral("enderDest")).contains(QStringLiteral("<cMun>3509502</cMun><xMun>CAMPINAS</xMun><UF>SP</UF>")));
}

TEST(GruposNFe, InscricoesValidadasQuandoPedido)
{
    TNFe n;
    nfefix::montarItens(n, 1);
    n.infNFe.SetVersao(4.00);
    n.Emit.IE = QStringLiteral("123");
    n.Dest.IE = QStringLiteral("456");
    n.Dest.ISUF = QStringLiteral("12345678");
    n.Transp.Transporta.xNome = QStringLiteral("T");
    n.Transp.Transporta.IE = QStringLiteral("789");
    // Registration numbers follow rules that differ by state, so the carrier needs a UF for its
    // number to be judged.
    n.Transp.Transporta.UF = QStringLiteral("SP");
    // The same invalid numbers are written first with the option off and must raise no IE alert,
    // so the alerts below can only come from the option.
    EXPECT_EQ(alertasCom(escrever(n).alertas, QStringLiteral("/IE(")), 0);
    const Escrito e = escrever(n, taNunca, [](TNFeW &w) { w.Opcoes().ValidarInscricoes = true; });
    // The field ID is part of the searched text because issuer, recipient and carrier all have an
    // element called IE; each must be reported exactly once.
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:C17/IE")), 1);
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:E17/IE")), 1);
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:E18/ISUF")), 1);
    EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:X07/IE")), 1);
}
