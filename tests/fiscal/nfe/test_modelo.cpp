// The document model: defaults, version text, fuel description, decimals, deep copies and lists.

#include "nfe_apoio.h"

#include "platform/exception.h"

#include <gtest/gtest.h>

#include <memory>

using nfefix::C;
using nfefix::D;

// Builds a document with no value set beyond one new item and one new payment, then compares what
// the constructors left there. These defaults matter because a caller that skips a field gets them
// in the XML: an unset tpAmb reads as taProducao and an unset CRT as crtRegimeNormal, not as an
// empty value.
TEST(ModeloNFe, ValoresIniciais)
{
    TNFe n;
    // New both appends the item and returns it, so d and p refer to items held by n's lists and
    // must not be used after those lists are cleared.
    TDetCollectionItem &d = *n.Det.New();
    TpagCollectionItem &p = *n.pag.New();
    // The enumerators convert to int, which lets one table hold fields of unrelated enum types;
    // campo is printed on a mismatch because the numbers alone would not tell which row failed.
    struct Caso {
        const char *campo;
        int obtido, esperado;
    };
    const Caso casos[] = {
        {"Ide.indPag", n.Ide.indPag, ipVista},
        {"Ide.tpNF", n.Ide.tpNF, tnEntrada},
        {"Ide.idDest", n.Ide.idDest, doInterna},
        {"Ide.tpImp", n.Ide.tpImp, tiSemGeracao},
        {"Ide.tpEmis", n.Ide.tpEmis, teNormal},
        {"Ide.tpAmb", n.Ide.tpAmb, taProducao},
        {"Ide.finNFe", n.Ide.finNFe, fnNormal},
        {"Ide.indFinal", n.Ide.indFinal, cfNao},
        {"Ide.indPres", n.Ide.indPres, pcNao},
        {"Ide.indIntermed", n.Ide.indIntermed, iiSemOperacao},
        {"Ide.procEmi", n.Ide.procEmi, peAplicativoContribuinte},
        {"Emit.CRT", n.Emit.CRT, crtRegimeNormal},
        {"Emit.EnderEmit.cPais", n.Emit.EnderEmit.cPais, 1058},
        {"Dest.EnderDest.cPais", n.Dest.EnderDest.cPais, 1058},
        {"Dest.indIEDest", n.Dest.indIEDest, inContribuinte},
        {"Prod.IndTot", d.Prod.IndTot, itSomaTotalNFe},
        {"Prod.indEscala", d.Prod.indEscala, ieNenhum},
        {"veicProd.tpOP", d.Prod.veicProd.tpOP, toVendaConcessionaria},
        {"veicProd.condVeic", d.Prod.veicProd.condVeic, cvAcabado},
        {"ICMS.orig", d.Imposto.ICMS.orig, oeNacional},
        {"ICMS.CST", d.Imposto.ICMS.CST, cst00},
        {"ICMS.CSOSN", d.Imposto.ICMS.CSOSN, csosnVazio},
        {"ICMS.modBC", d.Imposto.ICMS.modBC, dbiMargemValorAgregado},
        {"ICMS.modBCST", d.Imposto.ICMS.modBCST, dbisPrecoTabelado},
        {"ICMS.motDesICMS", d.Imposto.ICMS.motDesICMS, mdiTaxi},
        {"ICMS.motDesICMSST", d.Imposto.ICMS.motDesICMSST, mdiTaxi},
        {"ICMS.motRedAdRem", d.Imposto.ICMS.motRedAdRem, motTranspColetivo},
        {"IPI.CST", d.Imposto.IPI.CST, ipi00},
        {"PIS.CST", d.Imposto.PIS.CST, pis01},
        {"COFINS.CST", d.Imposto.COFINS.CST, cof01},
        {"PISST.indSomaPISST", d.Imposto.PISST.indSomaPISST, ispNenhum},
        {"COFINSST.indSomaCOFINSST", d.Imposto.COFINSST.indSomaCOFINSST, iscNenhum},
        {"ISSQN.cSitTrib", d.Imposto.ISSQN.cSitTrib, ISSQNcSitTribVazio},
        {"ISSQN.indISSRet", d.Imposto.ISSQN.indISSRet, iirSim},
        {"ISSQN.indISS", d.Imposto.ISSQN.indISS, iiExigivel},
        {"ISSQN.indIncentivo", d.Imposto.ISSQN.indIncentivo, iiSim},
        {"ISSQNtot.cRegTrib", n.Total.ISSQNtot.cRegTrib, RTISSMicroempresaMunicipal},
        {"Transp.modFrete", n.Transp.modFrete, mfContaEmitente},
        {"pag.indPag", p.indPag, ipNenhum},
        {"pag.tPag", p.tPag, fpDinheiro},
        {"pag.tpIntegra", p.tpIntegra, tiNaoInformado},
        {"pag.tBand", p.tBand, 255},
        {"procRef.indProc", TprocRefCollectionItem().indProc, ipSEFAZ},
        {"procRef.tpAto", TprocRefCollectionItem().tpAto, taNenhum},
        {"arma.tpArma", TarmaCollectionItem().tpArma, taUsoPermitido},
        {"DI.tpViaTransp", TDICollectionItem().tpViaTransp, tvMaritima},
        {"DI.tpIntermedio", TDICollectionItem().tpIntermedio, tiContaPropria},
        {"origComb.indImport", TorigCombCollectionItem().indImport, iiNacional},
        {"RefECF.modelo", TNFrefCollectionItem().RefECF.modelo, ECFModRefVazio},
        {"procNFe.tpAmb", n.procNFe.tpAmb, taProducao},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.campo;
    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_TRUE(n.pag.vTroco.isZero());
    // tBand starts at 255, as the table above checks, and that value has no text, while a named
    // brand such as bcElo has one.
    EXPECT_TRUE(BandeiraCartaoToStr(p.tBand).isEmpty());
    p.tBand = bcElo;
    EXPECT_FALSE(BandeiraCartaoToStr(p.tBand).isEmpty());
    // One sum covers four lists: counts cannot be negative, so a total of 0 means that each list
    // starts empty.
    EXPECT_EQ(n.Ide.NFref.Count() + n.autXML.Count() + n.Transp.Vol.Count() + n.Cobr.Dup.Count(), 0);
}

TEST(ModeloNFe, VersaoEVersaoStr)
{
    struct Caso {
        double guardada, lida;
        const char *texto;
    };
    for (const Caso &c : {Caso{0, 2, "versao=\"2.00\""}, Caso{4, 4, "versao=\"4.00\""}, Caso{3.1, 3.1, "versao=\"3.10\""},
                          Caso{-1, 2, "versao=\"2.00\""}}) {
        TNFe n;
        n.infNFe.SetVersao(c.guardada);
        // 3.1 has no exact binary form, so the comparison allows for floating-point rounding.
        EXPECT_DOUBLE_EQ(n.infNFe.Versao(), c.lida) << c.guardada;
        EXPECT_EQ(n.infNFe.VersaoStr(), QString::fromLatin1(c.texto)) << c.guardada;
    }
}

// The code is matched by its number and not by its text: "16" and "016" give the same line, and
// "1" is padded to "01 - ALCOOL". A code without a description, a text that is no number and an
// empty text come back as they stand, with no error.
TEST(ModeloNFe, DescricaoDoCombustivel)
{
    struct Caso {
        const char *tpComb, *descricao;
    };
    for (const Caso &c : {Caso{"16", "16 - ALCOOL/GASOLINA"}, Caso{"016", "16 - ALCOOL/GASOLINA"}, Caso{"1", "01 - ALCOOL"},
                          Caso{"18", "18 - GASOLINA/ELETRICO"}, Caso{"99", "99"}, Caso{"", ""}, Caso{"X", "X"}}) {
        TveicProd v;
        v.tpComb = QString::fromLatin1(c.tpComb);
        EXPECT_EQ(v.CombDescricao(), QString::fromLatin1(c.descricao)) << c.tpComb;
    }
}

TEST(ModeloNFe, DecimaisExatos)
{
    TProd p;
    // Currency keeps four decimals, so 1.23456 ends as 1.2346. The unit prices below use Decimal
    // because they need up to ten.
    p.qCom = Currency::fromString(u"1.23456");
    EXPECT_EQ(p.qCom.toString(4), QStringLiteral("1.2346"));
    // A value that enters through a double must not show binary noise in the further places, hence
    // the four zeros expected after 0.123456.
    p.vUnCom = Decimal::fromDouble(0.123456);
    EXPECT_EQ(p.vUnCom.toString(10), QStringLiteral("0.1234560000"));
    // This number has 21 significant digits and a double holds about 17 at most, so it survives
    // only when text, storage and output all stay decimal.
    p.vUnTrib = D("12345678901.1234567891");
    EXPECT_EQ(p.vUnTrib.toString(10), QStringLiteral("12345678901.1234567891"));
    TCana cana;
    cana.qTotMes = D("1.1234567891");
    cana.vFor = Currency::fromString(u"1.123456");
    EXPECT_EQ(cana.qTotMes.toString(10), QStringLiteral("1.1234567891"));
    EXPECT_EQ(cana.vFor.toString(4), QStringLiteral("1.1235"));
    // Half a unit in the tenth place rounds up to a whole one. Together with -2.5 giving -3 below,
    // this fixes rounding of halves as away from zero; rounding halves to even would give -2.
    EXPECT_EQ(D("0.00000000005").toString(10), QStringLiteral("0.0000000001"));
    EXPECT_EQ(D("-2.5").toString(0), QStringLiteral("-3"));
}

TEST(ModeloNFe, ItensForaDoIntervaloLevantamErro)
{
    TNFe n;
    n.Det.New();
    // The list holds one item, so 1 is the first index past the end. The empty NFref list refuses
    // even index 0, and the count check further down shows that the refused calls, SetItem
    // included, left the list as it was.
    EXPECT_THROW(n.Det.Items(1), EListError);
    EXPECT_THROW(n.Det.Items(-1), EListError);
    EXPECT_THROW(n.Ide.NFref.Items(0), EListError);
    EXPECT_THROW(n.Det.SetItem(1, nullptr), EListError);
    EXPECT_EQ(n.Det.Count(), 1);
    // Add appends an item and returns it, as New does. The sub-records of the new reference can be
    // read at once, with zero numbers and empty texts, before it is known which kind of reference
    // it will be.
    TNFrefCollectionItem &r = *n.Ide.NFref.Add();
    EXPECT_EQ(r.RefNF.nNF, 0);
    EXPECT_TRUE(r.RefNFP.CNPJCPF.isEmpty());
    EXPECT_TRUE(r.RefECF.nCOO.isEmpty());
    EXPECT_EQ(n.Ide.NFref.Count(), 1);
}

TEST(ModeloNFe, CopiaIndependente)
{
    // Every fixture: the copy, after the source is changed and freed, writes the source's bytes.
    for (const nfefix::Fixture &f : nfefix::fixtures()) {
        // The source lives on the heap so that it can be destroyed before the copy is written.
        auto origem = std::make_unique<TNFe>();
        nfefix::montar(*origem, f.nome);
        // The signature is filled so that its copy is put to the test as well; it is emptied in
        // the source further down.
        origem->signature.DigestValue = QStringLiteral("ZGlnZXN0");
        origem->signature.SignatureValue = QStringLiteral("YXNzaW5hdHVyYQ==");
        origem->signature.X509Certificate = QStringLiteral("Y2VydA==");
        TNFe copia;
        copia.Assign(*origem);
        // The expected text has to be taken here, before the lines below alter the source.
        const QString esperado = nfetest::escrever(*origem, taSomenteSeAssinada).xml;
        // Changing a text, emptying the lists and then freeing the object each break a different
        // kind of sharing: a shared item would show ALTERADO, a shared list would lose its
        // entries, and a kept pointer would reach freed memory. Items(0) needs a fixture with at
        // least one item, or it throws EListError.
        origem->Det.Items(0)->Prod.xProd = QStringLiteral("ALTERADO");
        origem->Det.Clear();
        origem->pag.Clear();
        origem->Ide.NFref.Clear();
        origem->Transp.Vol.Clear();
        origem->signature.Clear();
        origem.reset();
        EXPECT_EQ(nfetest::escrever(copia, taSomenteSeAssinada).xml, esperado) << f.nome.toStdString();
    }
}

// The data nests lists inside list items, adi inside DI inside Det and Lacres inside Vol, because
// a copy that goes only one level deep would pass with flat lists.
TEST(ModeloNFe, CopiaDeListas)
{
    TNFe a;
    a.Ide.NFref.New()->refNFe = QStringLiteral("1");
    a.Ide.NFref.New()->refNFe = QStringLiteral("2");
    a.autXML.New()->CNPJCPF = QStringLiteral("11222333000181");
    TDetCollectionItem &d = *a.Det.New();
    d.Prod.rastro.New()->nLote = QStringLiteral("L1");
    TDICollectionItem &di = *d.Prod.DI.New();
    di.adi.New()->nAdicao = 1;
    di.adi.New()->nAdicao = 2;
    // vTroco belongs to the payment list itself and not to one of its items, so a copy that only
    // walks the items would lose it.
    a.pag.vTroco = C("5.5");
    a.pag.New()->vPag = C("10");
    a.pag.New()->vPag = C("20");
    TVolCollectionItem &v = *a.Transp.Vol.Add();
    v.Lacres.New()->nLacre = QStringLiteral("A");
    v.Lacres.New()->nLacre = QStringLiteral("B");

    TNFe b;
    b.Assign(a);
    // The write goes to the copy and the check reads the source, the opposite direction to the
    // clearing further down.
    b.Ide.NFref.Items(0)->refNFe = QStringLiteral("X");
    EXPECT_EQ(a.Ide.NFref.Items(0)->refNFe, QStringLiteral("1"));
    EXPECT_EQ(b.Ide.NFref.Count(), 2);
    EXPECT_EQ(b.autXML.Count(), 1);
    EXPECT_EQ(b.pag.vTroco, C("5.5"));
    EXPECT_EQ(b.pag.Count(), 2);
    EXPECT_EQ(b.pag.Items(1)->vPag, C("20"));
    EXPECT_NE(b.pag.Items(0), a.pag.Items(0));
    a.Det.Clear();
    a.Transp.Vol.Clear();
    // Stops the test when the item is gone, since the lines below index into it.
    ASSERT_EQ(b.Det.Count(), 1);
    EXPECT_EQ(b.Det.Items(0)->Prod.rastro.Items(0)->nLote, QStringLiteral("L1"));
    EXPECT_EQ(b.Det.Items(0)->Prod.DI.Items(0)->adi.Count(), 2);
    EXPECT_EQ(b.Det.Items(0)->Prod.DI.Items(0)->adi.Items(1)->nAdicao, 2);
    EXPECT_EQ(b.Transp.Vol.Items(0)->Lacres.Count(), 2);

    // Assigning a list keeps the list object and copies the items.
    TTransp t;
    TVolCollection *lista = &t.Vol;
    t.Assign(b.Transp);
    EXPECT_EQ(&t.Vol, lista);
    // The volumes of b were themselves copied from a, whose list is now empty, so this reads a
    // copy of a copy down to the second seal.
    EXPECT_EQ(t.Vol.Items(0)->Lacres.Items(1)->nLacre, QStringLiteral("B"));
}
