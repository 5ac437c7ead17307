// The item tax rule through the grid's path (ImpostosDoItem) and through the dialog's rules
// (EdicaoImpostos): one table of cases, the same figures by both.

#include "invoicing/emissao/itens/edicao_impostos.h"
#include "invoicing/emissao/itens/imposto_item.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace nfeitens;

Currency M(const char* t)
{
    return Currency::parse(QString::fromLatin1(t));
}

Decimal D(const char* t)
{
    return Decimal::fromString(QString::fromLatin1(t));
}

// With quantity 1 the unit price equals the total, so the expected figures can be worked out from
// the total alone.
ItemNota produto(const char* total)
{
    ItemNota i;
    i.qtd = D("1");
    i.valorUn = D(total);
    i.valorTotal = M(total);
    return i;
}

// One tax situation described twice, as a fiscal profile and as typing in the dialog, with a
// single check for both. confere may only look at fields that both paths fill.
struct CasoImposto {
    const char* nome;
    std::function<void(PerfilFiscal&, ItemNota&)> grade;          // the profile and row the grid copies from
    // Null when the case has no counterpart in the dialog; the test then stops after the grid's
    // result.
    std::function<void(EdicaoImpostos&)> dialogo;                  // the same figures typed in the dialog
    std::function<void(const ItemNota&)> confere;
};

class RegraImpostoItem : public ::testing::TestWithParam<CasoImposto> {};

TEST_P(RegraImpostoItem, GradeEDialogoDaoOMesmo)
{
    const CasoImposto& c = GetParam();
    PerfilFiscal p;
    p.codigo = 7;
    p.cstIcms = QStringLiteral("000");
    ItemNota linha = produto("100.00");
    c.grade(p, linha);
    // linha is what the case prepared, including leftovers from an earlier calculation that the
    // rule has to overwrite.
    const ItemNota pelaGrade = ImpostosDoItem(linha, &p, RegimeEmitente::Normal);
    {
        // The inner block ends this trace before the dialog's part, so a failure names only the
        // path it came from.
        SCOPED_TRACE("grade");
        c.confere(pelaGrade);
    }
    if (!c.dialogo) return;
    // The dialog starts from a fresh item, not from the grid's result, so it has to reach the
    // figures by its own rules.
    EdicaoImpostos e(produto("100.00"), RegimeEmitente::Normal, true);
    c.dialogo(e);
    SCOPED_TRACE("dialogo");
    c.confere(e.Item());
}

// The dialog steps are ordered, since each entry works on what is already there. In the first case
// the base of 100 goes in before the 10 % reduction, giving 90.00, and 18 % of that is 16.20. In
// the ST reduction case 140 less 10 % is 126.00, and 18 % of it is 22.68, with no own ICMS to take
// off.
const CasoImposto kCasosImposto[] = {
    {"icms_com_reducao",
     [](PerfilFiscal& p, ItemNota&) { p.icms = D("18"); p.reducao = D("10"); },
     [](EdicaoImpostos& e) { e.EntrarAliquotaIcms(D("18")); e.EntrarBaseIcms(M("100")); e.EntrarReducao(D("10")); },
     [](const ItemNota& i) { EXPECT_EQ(i.baseIcms, M("90.00")); EXPECT_EQ(i.valorIcms, M("16.20")); }},
    {"st_com_mva",
     [](PerfilFiscal& p, ItemNota&) { p.cstIcms = QStringLiteral("202"); p.icms = D("18"); p.icmsSubst = D("18"); p.mvaAjustado = D("40"); },
     [](EdicaoImpostos& e) {
         // The rate is typed before the code because choosing 202 fills the ICMS base with the
         // item's total. The own ICMS of 18.00, which the ST subtracts, comes from these two
         // steps.
         e.EntrarAliquotaIcms(D("18"));
         e.EscolherCst(ListaCstItem::Icms, QStringLiteral("202 - TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO"));
         e.EntrarAliquotaSubs(D("18"));
         // The margin builds the ST base: 100 plus 40 % is 140.
         e.EntrarMva(D("40"));
     },
     [](const ItemNota& i) {
         EXPECT_EQ(i.valorIcms, M("18.00"));
         EXPECT_EQ(i.baseSubs, M("140.00"));
         // 140.00 x 18 % is 25.20, less the own ICMS of 18.00.
         EXPECT_EQ(i.valorSubs, M("7.20"));
     }},
    {"st_com_reducao_da_base",
     [](PerfilFiscal& p, ItemNota&) { p.icmsSubst = D("18"); p.porcSubst = D("10"); p.mvaAjustado = D("40"); },
     [](EdicaoImpostos& e) { e.EntrarReducaoSubs(D("10")); e.EntrarAliquotaSubs(D("18")); e.EntrarBaseSubs(M("140")); },
     [](const ItemNota& i) { EXPECT_EQ(i.baseSubs, M("126.00")); EXPECT_EQ(i.valorSubs, M("22.68")); }},
    {"st_nunca_abaixo_de_zero",
     [](PerfilFiscal& p, ItemNota&) { p.icms = D("18"); p.icmsSubst = D("12"); },
     [](EdicaoImpostos& e) { e.EntrarAliquotaIcms(D("18")); e.EntrarBaseIcms(M("100")); e.EntrarAliquotaSubs(D("12")); e.EntrarBaseSubs(M("100")); },
     [](const ItemNota& i) { EXPECT_EQ(i.valorSubs, Currency()); }},
    {"perfil_sem_st_limpa",
     [](PerfilFiscal&, ItemNota& i) { i.baseSubs = M("140"); i.valorSubs = M("7.2"); },
     nullptr,
     [](const ItemNota& i) { EXPECT_EQ(i.baseSubs, Currency()); EXPECT_EQ(i.valorSubs, Currency()); }},
    {"ipi_zero_limpa",
     [](PerfilFiscal&, ItemNota& i) { i.baseIpi = M("100"); i.valorIpi = M("5"); },
     nullptr,
     [](const ItemNota& i) { EXPECT_EQ(i.baseIpi, Currency()); EXPECT_EQ(i.valorIpi, Currency()); }},
    {"ipi_por_aliquota",
     [](PerfilFiscal& p, ItemNota&) { p.ipi = D("5"); },
     [](EdicaoImpostos& e) { e.EntrarBaseIpi(M("100")); e.EntrarAliquotaIpi(D("5")); },
     [](const ItemNota& i) { EXPECT_EQ(i.baseIpi, M("100")); EXPECT_EQ(i.valorIpi, M("5.00")); }},
    {"ipi_por_unidade",
     [](PerfilFiscal& p, ItemNota& i) { p.ipi = D("5"); i.ipiTipoCalculo = QStringLiteral("V"); i.ipiQtdUnPadrao = D("3"); i.ipiValorUn = D("1.25"); },
     [](EdicaoImpostos& e) { e.EntrarTipoCalculoIpi(QStringLiteral("V")); e.EntrarQtdUnPadraoIpi(D("3")); e.EntrarValorUnIpi(D("1.25")); },
     [](const ItemNota& i) { EXPECT_EQ(i.valorIpi, M("3.75")); EXPECT_EQ(i.baseIpi, Currency()); EXPECT_EQ(i.ipi, Decimal()); }},
    {"pis_cofins_cst_01",
     [](PerfilFiscal& p, ItemNota&) { p.cstPis = p.cstCofins = QStringLiteral("01 "); p.pis = D("1.65"); p.cofins = D("7.60"); },
     [](EdicaoImpostos& e) {
         e.EscolherCst(ListaCstItem::Pis, QStringLiteral("01 - Operação Tributável com Alíquota Básica"));
         // These bases are written straight into their columns, before the rate that is applied to
         // them: 1.65 % of 100 is 1.65. ColunaPorNome is dereferenced at once, so the name must be
         // an existing column.
         e.Definir(*ColunaPorNome(QStringLiteral("base_pis")), QStringLiteral("100"));
         e.EntrarPis(D("1.65"));
         e.Definir(*ColunaPorNome(QStringLiteral("base_cofins")), QStringLiteral("100"));
         e.EntrarCofins(D("7.60"));
     },
     [](const ItemNota& i) {
         EXPECT_EQ(i.basePis, M("100"));
         EXPECT_EQ(i.valorPis, M("1.65"));
         EXPECT_EQ(i.valorCofins, M("7.60"));
     }},
    {"pis_outro_cst_zero",
     [](PerfilFiscal& p, ItemNota&) { p.cstPis = QStringLiteral("49 "); p.pis = D("1.65"); },
     nullptr,
     [](const ItemNota& i) { EXPECT_EQ(i.basePis, Currency()); EXPECT_EQ(i.valorPis, Currency()); }},
    {"diferimento_proporcional",
     [](PerfilFiscal& p, ItemNota&) { p.cstIcms = QStringLiteral("051"); p.icms = D("18"); p.pdif = D("40"); },
     [](EdicaoImpostos& e) {
         // The deferral percentage is in place before base and rate. 40 % of the 18.00 is deferred
         // (7.20), while the ICMS value itself stays whole.
         e.Definir(*ColunaPorNome(QStringLiteral("pdif")), QStringLiteral("40"));
         e.EntrarBaseIcms(M("100"));
         e.EntrarAliquotaIcms(D("18"));
     },
     [](const ItemNota& i) { EXPECT_EQ(i.valorIcms, M("18.00")); EXPECT_EQ(i.vdif, M("7.20")); }},
    {"arredondamento_abnt",
     [](PerfilFiscal& p, ItemNota& i) { p.icms = D("12.5"); i.valorTotal = M("1"); i.valorUn = D("1"); },
     nullptr,
     // 0.125 exactly: a dropped 5 alone goes to the even digit (half-up would give 0.13)
     [](const ItemNota& i) { EXPECT_EQ(i.valorIcms, M("0.12")); }},
};

// The case name becomes part of the test's name, so GoogleTest needs it unique and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Casos, RegraImpostoItem, ::testing::ValuesIn(kCasosImposto),
                         [](const auto& info) { return std::string(info.param.nome); });

// A profile full of rates must have no effect on a service row.
TEST(RegraImpostoServico, LinhaDeServicoTodaZerada)
{
    PerfilFiscal p;
    p.icms = D("18");
    p.ipi = D("5");
    p.icmsSubst = D("18");
    p.cstPis = QStringLiteral("01");
    p.pis = D("1.65");
    ItemNota s = produto("50");
    s.pS = QStringLiteral("S");
    // A leftover ST base, so the test shows that the rule clears old values and does not merely
    // skip the calculation.
    s.baseSubs = M("9");
    const ItemNota r = ImpostosDoItem(s, &p, RegimeEmitente::Normal);
    for (Currency v : {r.baseIcms, r.valorIcms, r.baseSubs, r.valorSubs, r.baseIpi, r.valorIpi, r.basePis, r.valorPis,
                       r.baseCofins, r.valorCofins, r.baseIssqn, r.valorIssqn})
        EXPECT_EQ(v, Currency());
}

// The profile's values are distinct from one another, so a value copied into the wrong field would
// show.
TEST(RegraImpostoPerfil, CopiaOsCamposQueOFormularioLe)
{
    PerfilFiscal p;
    p.codigo = 3;
    p.cfop = 5102;
    p.mvaAjustado = D("35");
    p.cenqIpi = QStringLiteral("301");
    p.reducaoIssqn = D("5");
    p.pdif = D("33.33");
    const ItemNota r = ImpostosDoItem(produto("10"), &p, RegimeEmitente::Normal);
    EXPECT_EQ(r.codigoCfop, 3);
    EXPECT_EQ(r.cfop, 5102);
    EXPECT_EQ(r.mvaAjustado, D("35"));
    EXPECT_EQ(r.cenqIpi, QStringLiteral("301"));
    EXPECT_EQ(r.reducaoIssqn, D("5"));
    EXPECT_EQ(r.pdif, D("33.33"));
    // The already filled row goes through again without a profile. What the first profile left
    // must not survive: the code returns to 0 and the IPI framing code to its default "999", not
    // to empty.
    const ItemNota semPerfil = ImpostosDoItem(r, nullptr, RegimeEmitente::Normal);
    EXPECT_EQ(semPerfil.codigoCfop, 0);
    EXPECT_EQ(semPerfil.cenqIpi, QStringLiteral("999"));
}

// The dialog's own rules.
TEST(DialogoImpostosRegras, ReducaoSobreABaseAtual)
{
    // Reductions build on the current base: 20 % after 10 % takes 90 to 72, not 100 to 80. Typing
    // 0 is the way back, as it restores the item's total.
    EdicaoImpostos e(produto("100"), RegimeEmitente::Normal, true);
    e.EntrarReducao(D("0"));
    EXPECT_EQ(e.Item().baseIcms, M("100"));
    e.EntrarReducao(D("10"));
    EXPECT_EQ(e.Item().baseIcms, M("90"));
    e.EntrarReducao(D("20"));
    EXPECT_EQ(e.Item().baseIcms, M("72"));
    e.EntrarReducao(D("0"));
    EXPECT_EQ(e.Item().baseIcms, M("100"));
}

// The deferral percentage of 40 is still in the item, yet a zero rate has to leave no ICMS value
// and no deferred value behind.
TEST(DialogoImpostosRegras, AliquotaZeroLimpaValorEDiferido)
{
    ItemNota i = produto("100");
    i.valorIcms = M("18");
    i.vdif = M("7.2");
    i.pdif = D("40");
    EdicaoImpostos e(i, RegimeEmitente::Normal, true);
    e.EntrarAliquotaIcms(D("0"));
    EXPECT_EQ(e.Item().valorIcms, Currency());
    EXPECT_EQ(e.Item().vdif, Currency());
}

// 120 x 18 % is 21.60, less the 12.00 of ICMS already in the item, which gives 9.60. The own ICMS
// is taken as the stored value, since no ICMS rate is entered here.
TEST(DialogoImpostosRegras, StDoDialogo)
{
    ItemNota i = produto("100");
    i.valorIcms = M("12");
    EdicaoImpostos e(i, RegimeEmitente::Normal, true);
    e.EntrarBaseSubs(M("120"));
    e.EntrarAliquotaSubs(D("18"));
    EXPECT_EQ(e.Item().valorSubs, M("9.60"));
}

// The lists show "code - description" and the item stores only the code. The PIS and IPI codes
// have two digits and are stored with a trailing space, so a comparison with plain "01" would
// fail.
TEST(DialogoImpostosRegras, CodigosDasListas)
{
    ItemNota i = produto("100");
    i.baseIpi = M("100");
    i.ipi = D("5");
    i.reducaoIpi = D("1");
    i.valorIpi = M("5");
    EdicaoImpostos e(i, RegimeEmitente::Normal, true);
    e.EscolherCst(ListaCstItem::Icms, QStringLiteral("202 - TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO"));
    EXPECT_EQ(e.Item().cstIcms, QStringLiteral("202"));
    EXPECT_EQ(e.Item().baseIcms, M("100"));
    // Works on the base of 100 that choosing 202 has just filled in: 100 x 1.40.
    e.EntrarMva(D("40"));
    EXPECT_EQ(e.Item().baseSubs, M("140"));
    e.EscolherCst(ListaCstItem::Pis, QStringLiteral("01 - Operação Tributável com Alíquota Básica"));
    EXPECT_EQ(e.Item().cstPis, QStringLiteral("01 "));
    // An exempt code drops the IPI figures set at the top: base, value, rate and reduction.
    e.EscolherCst(ListaCstItem::Ipi, QStringLiteral("52 - SAÍDA ISENTA"));
    EXPECT_EQ(e.Item().cstIpi, QStringLiteral("52 "));
    EXPECT_EQ(e.Item().baseIpi, Currency());
    EXPECT_EQ(e.Item().valorIpi, Currency());
    EXPECT_EQ(e.Item().ipi, Decimal());
    EXPECT_EQ(e.Item().reducaoIpi, Decimal());
}

// An empty calculation type counts as by value. Opening the dialog is enough to clear the
// percentage fields, before anything is typed.
TEST(DialogoImpostosRegras, TipoIpiVazioAbrePorValor)
{
    ItemNota i = produto("100");
    i.ipiTipoCalculo.clear();
    i.baseIpi = M("100");
    i.ipi = D("5");
    EdicaoImpostos e(i, RegimeEmitente::Normal, true);
    EXPECT_FALSE(e.CamposIpiPercentualEditaveis());
    EXPECT_EQ(e.Item().baseIpi, Currency());
    EXPECT_EQ(e.Item().ipi, Decimal());
}

// The percentages and amounts that differ by regime, kept as text for D() and M(). The remaining
// inputs are fixed in the test.
struct CasoPartilha {
    RegimeEmitente regime;
    const char* partilhaDestino;
    const char* remetentePerc;
    const char* remetenteValor;
    const char* destinoValor;
};

class DialogoImpostosPartilha : public ::testing::TestWithParam<CasoPartilha> {};

// The difference between the rates is 18 - 12 = 6 %, which is 6.00 on a base of 100. With 60 % for
// the destination state, 3.60 goes there and 2.40 stays with the sender's state.
TEST_P(DialogoImpostosPartilha, PorRegime)
{
    const CasoPartilha& c = GetParam();
    EdicaoImpostos e(produto("100"), c.regime, true);
    e.EntrarPercBaseUfDest(D("100"));
    e.EntrarPercAliqIntUfDest(D("18"));
    e.EntrarPercAliqUfEnvolvidas(D("12"));
    e.EntrarPercFundoPobreza(D("2"));
    // Entered last, when the difference to be split is already known.
    e.EntrarPercPartilhaUfDest(D(c.partilhaDestino));
    const ItemNota& i = e.Item();
    EXPECT_EQ(i.valorBaseUfDest, M("100"));
    EXPECT_EQ(i.percDifalPartilhado, D("6"));
    EXPECT_EQ(i.valorDifalPartilhado, M("6"));
    EXPECT_EQ(i.valorFundoPobreza, M("2"));
    EXPECT_EQ(i.valorPartilhaUfDest, M(c.destinoValor));
    // The total for the destination is its share alone; the 2.00 of the poverty fund is kept
    // apart.
    EXPECT_EQ(i.totalIcmsRecolhidoDest, M(c.destinoValor));
    EXPECT_EQ(i.percPartilhaUfRemetente, D(c.remetentePerc));
    EXPECT_EQ(i.valorPartilhaUfRemetente, M(c.remetenteValor));
    // The grid recomputes the same sharing from the row's percentages.
    ItemNota g = produto("100");
    // Only the percentages are given, as in a stored row. CalculaImpostos fills in the amounts in
    // place, and they have to match the dialog's so that reopening a note does not change its
    // figures.
    g.percBaseUfDest = D("100");
    g.percAliqIntUfDest = D("18");
    g.percAliqUfEnvolvidas = D("12");
    g.percFundoPobreza = D("2");
    g.percPartilhaUfDest = D(c.partilhaDestino);
    CalculaImpostos(g, c.regime);
    EXPECT_EQ(g.valorPartilhaUfRemetente, i.valorPartilhaUfRemetente);
    EXPECT_EQ(g.valorPartilhaUfDest, i.valorPartilhaUfDest);
}

// In both rows the sender's percentage is what the destination leaves over: 100 - 100 = 0 and 100
// - 60 = 40.
INSTANTIATE_TEST_SUITE_P(Regimes, DialogoImpostosPartilha,
                         ::testing::Values(CasoPartilha{RegimeEmitente::SimplesNacional, "100", "0", "0", "6"},
                                           CasoPartilha{RegimeEmitente::Normal, "60", "40", "2.40", "3.60"}));

// The empty IPI type with a rate of 5 is the state that opening with permission would clear, so
// the comparison of the whole item also covers the constructor. After it come a typed rate, a
// base, a list choice and a direct column write.
TEST(DialogoImpostosRegras, SemPermissaoNadaMuda)
{
    ItemNota i = produto("100");
    i.ipiTipoCalculo.clear();
    i.ipi = D("5");
    EdicaoImpostos e(i, RegimeEmitente::Normal, false);
    e.EntrarAliquotaIcms(D("18"));
    e.EntrarBaseIcms(M("100"));
    e.EscolherCst(ListaCstItem::Icms, QStringLiteral("202 - X"));
    e.Definir(*ColunaPorNome(QStringLiteral("pdif")), QStringLiteral("40"));
    EXPECT_TRUE(e.Item() == i);
}

}  // namespace
