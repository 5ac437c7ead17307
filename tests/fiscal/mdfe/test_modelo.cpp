// The MDF-e model: defaults of a new manifest and of new items, the version text, deep copies.

#include "fiscal/mdfe/fixtures/mdfe_fixtures.h"

#include "support/imprime_qstring.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace mdfe;

namespace {

TEST(ModeloMDFe, NovoManifestoENovosItens)
{
    TMDFe m;
    EXPECT_EQ(m.Ide.infMunCarrega.Count(), 0);
    EXPECT_EQ(m.infDoc.infMunDescarga.Count(), 0);
    EXPECT_EQ(m.seg.Count(), 0);
    EXPECT_EQ(m.rodo.lacRodo.Count(), 0);
    EXPECT_EQ(m.Ide.indCanalVerde, tiNao);
    EXPECT_EQ(m.Ide.indCarregaPosterior, tiNao);
    EXPECT_EQ(m.infMDFe.versao, 0);
    // A version still at 0 is written as 1.00.
    EXPECT_EQ(m.infMDFe.VersaoStr(), QStringLiteral("versao=\"1.00\""));
    // Brazilian Portuguese uses a decimal comma, so a text made with the default locale would read
    // 3,00. The default applies to the whole process and is put back to the C locale below; the
    // check between is an EXPECT so that a failure doesn't skip that step.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    m.infMDFe.versao = 3;
    EXPECT_EQ(m.infMDFe.VersaoStr(), QStringLiteral("versao=\"3.00\""));
    QLocale::setDefault(QLocale::c());

    TinfPagCollectionItem *p = m.rodo.infANTT.infPag.New();
    EXPECT_EQ(p->Comp.Count(), 0);
    EXPECT_EQ(p->infPrazo.Count(), 0);
    EXPECT_TRUE(p->infBanc.PIX.isEmpty());
    EXPECT_EQ(p->indAntecipaAdiant, tiNao);
    TinfCTeCollectionItem *a = m.infDoc.infMunDescarga.New()->infCTe.New();
    // New and Add on the same list must give two distinct items, each with empty lists and zero
    // quantities.
    TinfCTeCollectionItem *b = m.infDoc.infMunDescarga.Items(0)->infCTe.Add();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->infUnidTransp.Count(), 0);
    EXPECT_EQ(a->peri.Count(), 0);
    EXPECT_TRUE(a->infEntregaParcial.qtdTotal.isZero());
    EXPECT_TRUE(a->infEntregaParcial.qtdParcial.isZero());
}

TEST(ModeloMDFe, CopiaIndependente)
{
    TMDFe m;
    mdfefix::montar(m, QStringLiteral("mdfe-rodoviario"));
    m.procMDFe.nProt = QStringLiteral("135240000000001");
    TMDFe c;
    c.Assign(m);
    EXPECT_EQ(c.rodo.infANTT.infPag.Count(), 2);
    EXPECT_EQ(c.procMDFe.nProt, m.procMDFe.nProt);
    // The changes are made several lists down, one to a value and one to a whole list. A copy that
    // shared items at any of these levels would turn the original's 150.00 into 1.00 or empty its
    // two cargo units.
    c.rodo.infANTT.infPag.Items(0)->Comp.Items(0)->vComp = mdfefix::C("1.00");
    c.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infUnidTransp.Items(0)->infUnidCarga.Clear();
    EXPECT_EQ(m.rodo.infANTT.infPag.Items(0)->Comp.Items(0)->vComp, mdfefix::C("150.00"));
    EXPECT_EQ(m.infDoc.infMunDescarga.Items(0)->infCTe.Items(0)->infUnidTransp.Items(0)->infUnidCarga.Count(), 2);
}

} // namespace
