// The ICMS group of an item: group per CST, CSOSN and regime, rate formats by layout, the forced
// elements of the 938/906 options, and the situations that have no NF-e group.

#include "nfe_apoio.h"

#include <gtest/gtest.h>

using namespace nfetest;
using nfefix::C;

namespace {

// A one-item NF-e whose ICMS the case fills.
struct DocumentoIcms {
    TNFe nfe;
    // Building the item comes first because icms() reaches into item 0. The last step then lays a
    // default TICMS over whatever montarItens filled in, so a case sees only the ICMS values it
    // sets itself, on layout 4.00 unless it asks for another.
    explicit DocumentoIcms(double versao = 4.00)
    {
        nfefix::montarItens(nfe, 1);
        nfe.infNFe.SetVersao(versao);
        icms() = TICMS();
    }
    // Hands out the live group of item 0, not a copy, so what a case assigns through it is what
    // escrever() later writes.
    TICMS &icms() { return nfe.Det.Items(0)->Imposto.ICMS; }
    // Writes without a signature. The optional ajuste receives the writer, which is how a case
    // reaches options such as those for 938 and 906.
    Escrito escrever(const std::function<void(TNFeW &)> &ajuste = nullptr) { return nfetest::escrever(nfe, taNunca, ajuste); }
};

// The inner group of the written ICMS: its tag and its elements in order, as "tag:value" joined by blanks.
QString conteudoICMSIcms(const QString &xml)
{
    // The search text includes the closing bracket, so inner tags such as ICMS00 do not match.
    // Pairing the first opening tag with the last closing one holds only because the document has
    // one item; with two, the slice would run from the first group to the end of the second.
    const qsizetype i = xml.indexOf(QStringLiteral("<ICMS>"));
    const qsizetype f = xml.lastIndexOf(QStringLiteral("</ICMS>"));
    // Six is the length of the opening tag. The result is the raw markup between the two tags; a
    // missing group gives an empty string, which equals none of the expected groups.
    return i < 0 || f < 0 ? QString() : xml.mid(i + 6, f - i - 6);
}

QString tagInternaIcms(const QString &xml)
{
    const QString c = conteudoICMSIcms(xml);
    // Skips the opening bracket and stops before the first closing one: for a group that starts
    // with the ICMS00 tag the bracket is at index 7, so six characters from index 1 give "ICMS00".
    // Empty content gives an empty tag.
    return c.mid(1, c.indexOf(QLatin1Char('>')) - 1);
}

} // namespace

// The emitter's regime decides whether CST or CSOSN picks the group. The Simples Nacional rows
// also carry a valid CST, so a writer that looked at the wrong field would produce another group
// and fail.
TEST(ICMSNFe, GrupoPorSituacaoERegime)
{
    struct Caso {
        TpcnCRT crt;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
        const char *grupo, *codigo;
    };
    // Several situations share one group: 40, 41 and 50 go to ICMS40, and 102, 103, 300 and 400 to
    // ICMSSN102, so the code element has to be checked too. The reverse also occurs: cstPart10 and
    // cstRep60 write the plain codes 10 and 60, and only the group name tells them from cst10 and
    // cst60. The row with crtSimplesExcessoReceita has both codes set and expects ICMS00, because
    // that regime goes by CST.
    const Caso casos[] = {
        {crtRegimeNormal, cst00, csosnVazio, "ICMS00", "<CST>00</CST>"},
        {crtRegimeNormal, cst10, csosnVazio, "ICMS10", "<CST>10</CST>"},
        {crtRegimeNormal, cst20, csosnVazio, "ICMS20", "<CST>20</CST>"},
        {crtRegimeNormal, cst30, csosnVazio, "ICMS30", "<CST>30</CST>"},
        {crtRegimeNormal, cst40, csosnVazio, "ICMS40", "<CST>40</CST>"},
        {crtRegimeNormal, cst41, csosnVazio, "ICMS40", "<CST>41</CST>"},
        {crtRegimeNormal, cst50, csosnVazio, "ICMS40", "<CST>50</CST>"},
        {crtRegimeNormal, cst51, csosnVazio, "ICMS51", "<CST>51</CST>"},
        {crtRegimeNormal, cst60, csosnVazio, "ICMS60", "<CST>60</CST>"},
        {crtRegimeNormal, cst70, csosnVazio, "ICMS70", "<CST>70</CST>"},
        {crtRegimeNormal, cst90, csosnVazio, "ICMS90", "<CST>90</CST>"},
        {crtRegimeNormal, cstPart10, csosnVazio, "ICMSPart", "<CST>10</CST>"},
        {crtRegimeNormal, cstPart90, csosnVazio, "ICMSPart", "<CST>90</CST>"},
        {crtRegimeNormal, cstRep41, csosnVazio, "ICMSST", "<CST>41</CST>"},
        {crtRegimeNormal, cstRep60, csosnVazio, "ICMSST", "<CST>60</CST>"},
        {crtSimplesExcessoReceita, cst00, csosn101, "ICMS00", "<CST>00</CST>"},
        {crtSimplesNacional, cst00, csosn101, "ICMSSN101", "<CSOSN>101</CSOSN>"},
        {crtSimplesNacional, cst00, csosn102, "ICMSSN102", "<CSOSN>102</CSOSN>"},
        {crtSimplesNacional, cst00, csosn103, "ICMSSN102", "<CSOSN>103</CSOSN>"},
        {crtSimplesNacional, cst00, csosn300, "ICMSSN102", "<CSOSN>300</CSOSN>"},
        {crtSimplesNacional, cst00, csosn400, "ICMSSN102", "<CSOSN>400</CSOSN>"},
        {crtSimplesNacional, cst00, csosn201, "ICMSSN201", "<CSOSN>201</CSOSN>"},
        {crtSimplesNacional, cst00, csosn202, "ICMSSN202", "<CSOSN>202</CSOSN>"},
        {crtSimplesNacional, cst00, csosn203, "ICMSSN202", "<CSOSN>203</CSOSN>"},
        {crtSimplesNacional, cst00, csosn500, "ICMSSN500", "<CSOSN>500</CSOSN>"},
        {crtSimplesNacional, cst00, csosn900, "ICMSSN900", "<CSOSN>900</CSOSN>"},
        // single-phase fuel situations win over the regime
        {crtSimplesNacional, cst02, csosn102, "ICMS02", "<CST>02</CST>"},
        {crtSimplesNacional, cst15, csosn102, "ICMS15", "<CST>15</CST>"},
        {crtRegimeNormal, cst53, csosnVazio, "ICMS53", "<CST>53</CST>"},
        {crtSimplesNacional, cst61, csosn102, "ICMS61", "<CST>61</CST>"},
    };
    for (const Caso &c : casos) {
        DocumentoIcms d;
        d.nfe.Emit.CRT = c.crt;
        d.icms().CST = c.cst;
        d.icms().CSOSN = c.csosn;
        const Escrito e = d.escrever();
        SCOPED_TRACE(c.grupo);
        EXPECT_EQ(tagInternaIcms(e.xml), QString::fromLatin1(c.grupo));
        // Fixes the order as well: origin first, then the code, directly inside the group. The
        // origin is 0 because the cases leave it at the default of TICMS.
        EXPECT_TRUE(conteudoICMSIcms(e.xml).startsWith(QStringLiteral("<%1><orig>0</orig>%2").arg(QString::fromLatin1(c.grupo), QString::fromLatin1(c.codigo))));
    }
    // The repass of 60 before 4.00 is written as ICMS60 (the 3.10 schema's ICMS60 does not take its
    // repass elements; the layout's own rule holds here).
    DocumentoIcms d(3.10);
    // The table above expects ICMSST for this same situation on the default 4.00, so the two
    // together pin the layout at which the group changes.
    d.icms().CST = cstRep60;
    EXPECT_EQ(tagInternaIcms(d.escrever().xml), QStringLiteral("ICMS60"));
}

// Such an item is still written, but the result is not ok and carries an alert. The alert names
// the field the regime goes by: with Simples Nacional and no CSOSN it is N12a, even though the CST
// there is a valid 00.
TEST(ICMSNFe, SituacoesSemGrupoNaNFeSaoAlertadas)
{
    struct Caso {
        TpcnCRT crt;
        TpcnCSTIcms cst;
        TpcnCSOSNIcms csosn;
        const char *id;
    };
    for (const Caso &c : {Caso{crtRegimeNormal, cst45, csosnVazio, "ID:N12/CST"},
                          Caso{crtRegimeNormal, cstVazio, csosnVazio, "ID:N12/CST"},
                          Caso{crtRegimeNormal, cstICMSOutraUF, csosnVazio, "ID:N12/CST"},
                          Caso{crtRegimeNormal, cstICMSSN, csosnVazio, "ID:N12/CST"},
                          Caso{crtSimplesNacional, cst00, csosnVazio, "ID:N12a/CSOSN"}}) {
        DocumentoIcms d;
        d.nfe.Emit.CRT = c.crt;
        d.icms().CST = c.cst;
        d.icms().CSOSN = c.csosn;
        const Escrito e = d.escrever();
        EXPECT_FALSE(e.ok) << c.cst;
        // Exactly one, so an alert raised twice for the same item fails as well as one that is
        // missing.
        EXPECT_EQ(alertasCom(e.alertas, QString::fromLatin1(c.id)), 1) << c.cst;
    }
}

TEST(ICMSNFe, FormatoDasAliquotasPorLeiaute)
{
    struct Caso {
        double versao;
        TpcnCSTIcms cst;
        const char *trecho;
    };
    // The value 18 shows only how many zeros are padded; the four-decimal ones also show rounding.
    // On 2.00 the margin 37.4567 becomes 37.46 and the reduction 12.3456 becomes 12.35, while from
    // 3.10 on these rows keep all four decimals.
    const Caso casos[] = {
        {4.00, cst00, "<pICMS>18.0000</pICMS>"},
        {3.10, cst00, "<pICMS>18.0000</pICMS>"},
        {2.00, cst00, "<pICMS>18.00</pICMS>"},
        // a four-decimal margin keeps its decimals in ICMS90 and in the partition (two only before 3.10)
        {4.00, cst90, "<pMVAST>37.4567</pMVAST>"},
        {3.10, cst90, "<pMVAST>37.4567</pMVAST>"},
        {2.00, cst90, "<pMVAST>37.46</pMVAST>"},
        {4.00, cstPart90, "<pMVAST>37.4567</pMVAST>"},
        {4.00, cstPart10, "<pRedBC>12.3456</pRedBC>"},
        {2.00, cstPart10, "<pRedBC>12.35</pRedBC>"},
    };
    for (const Caso &c : casos) {
        DocumentoIcms d(c.versao);
        TICMS &i = d.icms();
        // Every case gets the same values whatever its group, and the layout and CST decide which
        // of them appear. Only the expected fragment is looked for, so the other elements of the
        // group do not matter here.
        i.CST = c.cst;
        i.pICMS = C("18");
        i.pMVAST = C("37.4567");
        i.pRedBC = C("12.3456");
        // A non-zero base and value give the ST part of ICMS90 something to write, so that the
        // margin has a place to appear.
        i.vBCST = C("100");
        i.vICMSST = C("10");
        // Needed by the partition groups only; PartilhaSemUFSTePBCOpEscreveOsDoisEAlerta covers
        // what happens when they are left out.
        i.UFST = QStringLiteral("MG");
        i.pBCOp = C("50");
        const Escrito e = d.escrever();
        EXPECT_TRUE(e.xml.contains(QString::fromLatin1(c.trecho))) << c.versao << " " << c.trecho << "\n"
                                                                   << conteudoICMSIcms(e.xml).toStdString();
    }
}

TEST(ICMSNFe, ElementosForcadosPelasOpcoes938e906)
{
    struct Caso {
        TForcarGeracaoTag opcao938, opcao906;
        TpcnTipoAmbiente amb;
        TpcnConsumidorFinal indFinal;
        bool ret, efet;
    };
    // Option 938 drives the retained ST elements and depends on the environment alone in these
    // rows: it forces them even with cfNao. Option 906 drives the effective elements and also
    // needs a final consumer, which is why fgtSempre with cfNao expects nothing. The "only in"
    // values act just when tpAmb is the environment they name.
    const Caso casos[] = {
        {fgtNunca, fgtNunca, taHomologacao, cfConsumidorFinal, false, false},
        {fgtSempre, fgtNunca, taProducao, cfNao, true, false},
        {fgtSomenteProducao, fgtNunca, taProducao, cfNao, true, false},
        {fgtSomenteProducao, fgtNunca, taHomologacao, cfNao, false, false},
        {fgtSomenteHomologacao, fgtNunca, taHomologacao, cfNao, true, false},
        {fgtNunca, fgtSempre, taProducao, cfConsumidorFinal, false, true},
        {fgtNunca, fgtSempre, taProducao, cfNao, false, false},
        {fgtNunca, fgtSomenteHomologacao, taHomologacao, cfConsumidorFinal, false, true},
        {fgtNunca, fgtSomenteHomologacao, taProducao, cfConsumidorFinal, false, false},
        {fgtNunca, fgtSomenteProducao, taProducao, cfConsumidorFinal, false, true},
    };
    for (TpcnCSTIcms cst : {cst60, cstRep60}) {
        for (const Caso &c : casos) {
            DocumentoIcms d;
            d.nfe.Ide.tpAmb = c.amb;
            d.nfe.Ide.indFinal = c.indFinal;
            d.icms().CST = cst;
            // The options belong to the writer and not to the document, so they are set through
            // the callback, on the writer that escrever() uses for this case.
            const Escrito e = d.escrever([&](TNFeW &w) {
                w.Opcoes().ForcarGerarTagRejeicao938 = c.opcao938;
                w.Opcoes().ForcarGerarTagRejeicao906 = c.opcao906;
            });
            const QString icms = conteudoICMSIcms(e.xml);
            SCOPED_TRACE(testing::Message() << cst << " " << c.opcao938 << c.opcao906 << c.amb << c.indFinal);
            const bool rep = cst == cstRep60;
            // No amount is set in these documents, so a zero element in the text can come only
            // from the option or from the group's own layout.
            EXPECT_EQ(icms.contains(QStringLiteral("<vICMSSubstituto>0.00</vICMSSubstituto>")), c.ret) << icms.toStdString();
            EXPECT_EQ(icms.contains(QStringLiteral("<pST>0.0000</pST>")), c.ret);
            // ICMSST carries the retained base even when nothing is forced, whereas ICMS60 without
            // values stops at the CST. Hence the repass expects it in every row.
            EXPECT_EQ(icms.contains(QStringLiteral("<vBCSTRet>0.00</vBCSTRet>")), c.ret || rep);
            // Searched as one string, so the four elements must be adjacent and in this order.
            EXPECT_EQ(icms.contains(QStringLiteral("<pRedBCEfet>0.0000</pRedBCEfet><vBCEfet>0.00</vBCEfet>"
                                                   "<pICMSEfet>0.0000</pICMSEfet><vICMSEfet>0.00</vICMSEfet>")),
                      c.efet);
        }
    }
    // The Simples Nacional group of 500 follows the same options.
    DocumentoIcms d;
    d.nfe.Emit.CRT = crtSimplesNacional;
    d.nfe.Ide.indFinal = cfConsumidorFinal;
    d.icms().CSOSN = csosn500;
    // The environment is not set here, so the expectation relies on the built document being in
    // homologation.
    const Escrito e = d.escrever([](TNFeW &w) { w.Opcoes().ForcarGerarTagRejeicao906 = fgtSomenteHomologacao; });
    EXPECT_TRUE(conteudoICMSIcms(e.xml).contains(QStringLiteral("<vICMSEfet>0.00</vICMSEfet>")));
}

TEST(ICMSNFe, BlocosDeValores)
{
    struct Caso {
        const char *nome;
        double versao;
        std::function<void(TICMS &)> preencher;
        const char *esperado;
    };
    // A fragment that ends with the group's closing tag also proves that nothing follows it, and
    // one that starts with the opening tag proves that nothing was put in between. The rows mark
    // where an element appears or vanishes: a pFCP of 2 brings a vFCP of 0.00 along, a base in ST
    // alone drops the normal block of ICMS90, dbiNenhum drops modBC from ICMS51, and a negative
    // vICMSDeson counts as none. On 3.00 the same relief of 5 is written for 70 but not for 20.
    const Caso casos[] = {
        {"00 sem FCP", 4.00, [](TICMS &i) { i.CST = cst00; i.vBC = C("10"); i.pICMS = C("18"); i.vICMS = C("1.8"); },
         "<ICMS00><orig>0</orig><CST>00</CST><modBC>0</modBC><vBC>10.00</vBC><pICMS>18.0000</pICMS><vICMS>1.80</vICMS></ICMS00>"},
        {"00 com pFCP", 4.00, [](TICMS &i) { i.CST = cst00; i.pFCP = C("2"); },
         "<vICMS>0.00</vICMS><pFCP>2.0000</pFCP><vFCP>0.00</vFCP></ICMS00>"},
        {"60 sem valores", 4.00, [](TICMS &i) { i.CST = cst60; }, "<ICMS60><orig>0</orig><CST>60</CST></ICMS60>"},
        {"ST repasse sempre com destino", 4.00, [](TICMS &i) { i.CST = cstRep41; },
         "<ICMSST><orig>0</orig><CST>41</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet>"
         "<vBCSTDest>0.00</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST>"},
        {"90 só ST", 4.00, [](TICMS &i) { i.CST = cst90; i.vBCST = C("100"); },
         "<ICMS90><orig>0</orig><CST>90</CST><modBCST>0</modBCST><vBCST>100.00</vBCST><pICMSST>0.0000</pICMSST>"
         "<vICMSST>0.00</vICMSST></ICMS90>"},
        {"51 sem modBC", 4.00, [](TICMS &i) { i.CST = cst51; i.modBC = dbiNenhum; },
         "<ICMS51><orig>0</orig><CST>51</CST><pRedBC>"},
        {"40 em 2.00 com vICMS", 2.00, [](TICMS &i) { i.CST = cst40; i.vICMS = C("10"); i.motDesICMS = mdiOutros; },
         "<CST>40</CST><vICMS>10.00</vICMS><motDesICMS>9</motDesICMS></ICMS40>"},
        {"40 em 2.00 sem vICMS", 2.00, [](TICMS &i) { i.CST = cst40; }, "<CST>40</CST></ICMS40>"},
        {"40 desonerado", 4.00, [](TICMS &i) { i.CST = cst40; i.vICMSDeson = C("5"); i.motDesICMS = mdiSuframa; },
         "<CST>40</CST><vICMSDeson>5.00</vICMSDeson><motDesICMS>7</motDesICMS></ICMS40>"},
        {"desoneração negativa não conta", 4.00, [](TICMS &i) { i.CST = cst40; i.vICMSDeson = C("-5"); },
         "<CST>40</CST></ICMS40>"},
        {"70 em 3.00 com Deson", 3.00, [](TICMS &i) { i.CST = cst70; i.vICMSDeson = C("5"); },
         "<vICMSDeson>5.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS70>"},
        {"20 em 3.00 sem Deson", 3.00, [](TICMS &i) { i.CST = cst20; i.vICMSDeson = C("5"); },
         "<vICMS>0.00</vICMS></ICMS20>"},
        {"15 sem redução", 4.00, [](TICMS &i) { i.CST = cst15; },
         "<vICMSMonoReten>0.00</vICMSMonoReten></ICMS15>"},
    };
    for (const Caso &c : casos) {
        DocumentoIcms d(c.versao);
        c.preencher(d.icms());
        const QString icms = conteudoICMSIcms(d.escrever().xml);
        EXPECT_TRUE(icms.contains(QString::fromUtf8(c.esperado))) << c.nome << "\n" << icms.toStdString();
    }
}

// Leaving the two elements out would hide the problem, so pBCOp goes out as a zero rate and UFST
// as an empty element, and the missing state is reported. The bases and the tax are filled so that
// the rest of the partition has real values.
TEST(ICMSNFe, PartilhaSemUFSTePBCOpEscreveOsDoisEAlerta)
{
    for (TpcnCSTIcms cst : {cstPart10, cstPart90}) {
        DocumentoIcms d;
        d.icms().CST = cst;
        d.icms().vBC = C("100");
        d.icms().vICMS = C("12");
        d.icms().vBCST = C("100");
        const Escrito e = d.escrever();
        // Ending with the closing tag of ICMSPart checks that the pair comes last in the group.
        EXPECT_TRUE(conteudoICMSIcms(e.xml).contains(QStringLiteral("<pBCOp>0.0000</pBCOp><UFST/></ICMSPart>")))
            << conteudoICMSIcms(e.xml).toStdString();
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(alertasCom(e.alertas, QStringLiteral("ID:N24/UFST")), 1);
    }
}
