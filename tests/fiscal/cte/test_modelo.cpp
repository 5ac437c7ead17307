// The CT-e model: defaults of a new document, the version text, the lists and the deep copy.

#include "fiscal/transport/cte/model/pctecte.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace cte;

namespace {

TEST(ModeloCTe, PadroesDeUmDocumentoNovo)
{
    TCTe c;
    EXPECT_EQ(c.ide.indGlobalizado, tiNao);
    EXPECT_EQ(c.infCTeNorm.infCteSub.indAlteraToma, tiNao);
    EXPECT_EQ(c.infCTe.versao, 0.0);
    // versao is still 0.0 here, yet the text is not "0.00": VersaoStr falls back to 2.00 when the
    // number is zero or negative.
    EXPECT_EQ(c.infCTe.VersaoStr(), QStringLiteral("versao=\"2.00\""));
    EXPECT_EQ(c.ide.toma03.Toma, tmRemetente);
    EXPECT_EQ(c.imp.ICMS.SituTrib, cst00);
    EXPECT_EQ(c.imp.ICMS.ICMS00.CST, cst00);
    EXPECT_EQ(c.imp.ICMS.ICMS20.CST, cst00);
    EXPECT_EQ(c.Compl.Entrega.TipoData, tdSemData);
    EXPECT_EQ(c.Compl.Entrega.TipoHora, thSemHorario);
    EXPECT_EQ(c.infCTeNorm.rodo.lota, ltNao);
    EXPECT_EQ(c.Emit.CRT, TCRT::crtNenhum);
    EXPECT_TRUE(c.infCTeNorm.refCTeCanc.isEmpty());
    EXPECT_TRUE(c.infCteComp.chave.isEmpty());
    // Counts cannot be negative, so a sum of zero proves that each of these lists starts empty.
    EXPECT_EQ(c.autXML.Count() + c.infCteComp10.Count() + c.infCTeNorm.infDoc.infNFe.Count() +
                  c.infCTeNorm.seg.Count() + c.detGTV.infEspecie.Count() + c.Compl.ObsCont.Count(),
              0);
    EXPECT_TRUE(c.detGTV.qCarga.isZero());
}

TEST(ModeloCTe, TextoDaVersao)
{
    const QLocale antes;
    // Brazilian Portuguese writes decimals with a comma. Under this default locale a locale-aware
    // conversion would give "3,00", so the cases show that VersaoStr keeps the point the XML
    // needs.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        double versao;
        const char *texto;
    } casos[] = {{3.0, "3.00"}, {4.0, "4.00"}, {2.5, "2.50"}, {0, "2.00"}, {-1, "2.00"}};
    for (const Caso &c : casos) {
        TInfCTe i;
        i.versao = c.versao;
        EXPECT_EQ(i.VersaoStr(), QStringLiteral("versao=\"%1\"").arg(QLatin1String(c.texto)));
    }
    // The default locale belongs to the whole process; left changed, it would leak into tests that
    // run later.
    QLocale::setDefault(antes);
}

TEST(ModeloCTe, ListasECopia)
{
    TCTe c;
    TInfNFCollectionItem *nf = c.infCTeNorm.infDoc.infNF.New();
    EXPECT_EQ(nf->infUnidTransp.Count(), 0);
    TinfUnidTranspCollectionItem *u = nf->infUnidTransp.Add();
    EXPECT_EQ(u->lacUnidTransp.Count() + u->infUnidCarga.Count(), 0);
    u->lacUnidTransp.New()->nLacre = QStringLiteral("L1");
    u->qtdRat = Decimal::fromString(u"1.5");
    EXPECT_EQ(c.infCTeNorm.infDoc.infNF.Count(), 1);

    c.vPrest.Comp.New()->xNome = QStringLiteral("A");
    c.vPrest.Comp.New()->xNome = QStringLiteral("B");
    auto *novo = new TCompCollectionItem;
    novo->xNome = QStringLiteral("C");
    // Index 1 held "B". SetItem replaces it in place, so the count stays 2 and the slot now reads
    // "C".
    c.vPrest.Comp.SetItem(1, novo);
    EXPECT_EQ(c.vPrest.Comp.Count(), 2);
    EXPECT_EQ(c.vPrest.Comp[1]->xNome, QStringLiteral("C"));
    // With two items the valid indexes are 0 and 1, so 2 is the first one out of range.
    EXPECT_THROW(c.vPrest.Comp.GetItem(2), EListError);

    c.procCTe.nProt = QStringLiteral("135000000000001");
    TCTe copia;
    copia.Assign(c);
    // The source is changed after Assign, four levels down. A copy that shared any nested list or
    // item would show "mudou" instead of "L1".
    c.infCTeNorm.infDoc.infNF[0]->infUnidTransp[0]->lacUnidTransp[0]->nLacre = QStringLiteral("mudou");
    EXPECT_EQ(copia.infCTeNorm.infDoc.infNF[0]->infUnidTransp[0]->lacUnidTransp[0]->nLacre, QStringLiteral("L1"));
    EXPECT_EQ(copia.infCTeNorm.infDoc.infNF[0]->infUnidTransp[0]->qtdRat.toString(3), QStringLiteral("1.500"));
    EXPECT_EQ(copia.vPrest.Comp.Count(), 2);
    EXPECT_EQ(copia.procCTe.nProt, QStringLiteral("135000000000001"));
}

} // namespace
