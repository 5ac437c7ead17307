// Instalments, cards and cheques: due dates, the plans' figures, hand edits, card fees, and sums
// that hold for random plans and edits.
#include "sales/payment/parcelas.h"
#include "support/valores.h"
#include "support/imprime_qstring.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace PagamentoVenda;

namespace {

// Fills parc from the front and leaves the unused places at Plano's own default. Position matters:
// a 0 in the first place is an instalment due on the sale date, while the later 0 in {0, 0, 30} is
// an empty place, so that plan yields two instalments.
Plano PlanoDe(std::initializer_list<int> dias)
{
    Plano p;
    p.descricao = QStringLiteral("plano");
    size_t k = 0;
    for (int d : dias) p.parc[k++] = d;
    return p;
}

// Keeps only the amounts, in order, so one vector comparison checks the number of instalments,
// their values and where the odd cent went.
std::vector<Currency> Valores(const std::vector<Parcela>& ps)
{
    std::vector<Currency> v;
    for (const auto& p : ps) v.push_back(p.valor);
    return v;
}

// Relies on a default Currency being zero. The sum is compared exactly, with no tolerance, so one
// stray cent fails a test.
Currency Soma(const std::vector<Parcela>& ps)
{
    Currency s;
    for (const auto& p : ps) s += p.valor;
    return s;
}

const QDate kVenda(2026, 3, 10);

}  // namespace

// The cases expect multiples of 30 days to advance by calendar months when the sale falls on the
// 10th, 15th or 28th, and plain day counting for the 29th and 30th. The two rules differ visibly:
// 28 January plus 30 days would be 27 February, but the month rule gives 28 February.
TEST(Parcelas, Vencimentos)
{
    struct Caso {
        QDate venda;
        int dias;
        QDate vencimento;
    } casos[] = {
        {kVenda, 30, QDate(2026, 4, 10)},             // the 10th: the 10th of the next month
        {kVenda, 750, QDate(2028, 4, 10)},            // 25 months: April two years later
        {kVenda, 0, kVenda},
        {kVenda, 45, QDate(2026, 4, 24)},             // not whole months: days
        {QDate(2026, 3, 30), 30, QDate(2026, 4, 29)}, // the 30th: the sale date plus 30 days
        {QDate(2026, 1, 28), 30, QDate(2026, 2, 28)},
        {QDate(2026, 1, 29), 60, QDate(2026, 3, 30)},
        {QDate(2026, 11, 15), 60, QDate(2027, 1, 15)},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Vencimento(c.venda, c.dias), c.vencimento) << c.venda.toString(Qt::ISODate).toStdString() << " + " << c.dias;
}

TEST(Parcelas, Planos)
{
    // Base settings for the interest cases; the variants copied from it change one field each, so
    // a differing result points to that field.
    ParametrosParcelas simples;
    simples.aplicarJuros = true;
    simples.acimaPrazo = 45;
    simples.tipoJuros = u'S';
    simples.valorJuros = D("2");
    ParametrosParcelas composto = simples;
    composto.tipoJuros = u'C';
    ParametrosParcelas noLimite = simples;
    // The plan's longest term is also 60 days, so this pins the comparison as strictly greater:
    // interest starts only past the limit.
    noLimite.acimaPrazo = 60;
    ParametrosParcelas dezCentavos;
    // With rounding to ten cents, 100.00 over three gives 33.30 each, and the 0.10 left goes to
    // the first instalment instead of the last.
    dezCentavos.arredondarValor = true;
    ParametrosParcelas outraLetra = simples;
    outraLetra.tipoJuros = u'X';
    struct Caso {
        const char* nome;
        Plano plano;
        const char* total;
        ParametrosParcelas p;
        std::vector<Currency> valores;
        const char* totalFinal;
    } casos[] = {
        {"entrada e dois meses", PlanoDe({0, 30, 60}), "100.00", {}, {C("33.33"), C("33.33"), C("33.34")}, "100.00"},
        {"dez centavos", PlanoDe({0, 30, 60}), "100.00", dezCentavos, {C("33.40"), C("33.30"), C("33.30")}, "100.00"},
        {"juros simples", PlanoDe({30, 60}), "100.00", simples, {C("51.00"), C("51.00")}, "102.00"},
        {"juros compostos", PlanoDe({30, 60}), "100.00", composto, {C("51.00"), C("52.02")}, "103.02"},
        {"60 não passa de 60", PlanoDe({30, 60}), "100.00", noLimite, {C("50.00"), C("50.00")}, "100.00"},
        {"resto negativo na primeira", PlanoDe({30, 60, 90}), "200.00", {}, {C("66.66"), C("66.67"), C("66.67")},
         "200.00"},
        {"letra sem juros", PlanoDe({30, 60, 90}), "200.00", outraLetra, {C("66.66"), C("66.67"), C("66.67")},
         "200.00"},
        {"dias vagos não contam", PlanoDe({0, 0, 30}), "10.00", {}, {C("5.00"), C("5.00")}, "10.00"},
    };
    // Without that rounding, a positive rest goes to the last instalment (3 x 33.33 leaves 0.01)
    // and a negative one to the first (3 x 66.67 is 0.01 too much). Simple interest at 2% charges
    // each 50.00 once, giving 51.00; compound interest charges the second twice, 50.00 x 1.02 x
    // 1.02 = 52.02.
    for (const auto& c : casos) {
        const Parcelamento r = CalculaParcelas(c.plano, C(c.total), kVenda, c.p);
        EXPECT_EQ(Valores(r.parcelas), c.valores) << c.nome;
        EXPECT_EQ(r.total, C(c.totalFinal)) << c.nome;
    }
    // A down payment takes number 0, so the instalments after it count from 1, just as they do in
    // a plan without one.
    const Parcelamento e = CalculaParcelas(PlanoDe({0, 30, 60}), C("100.00"), kVenda, {});
    EXPECT_TRUE(e.temEntrada);
    EXPECT_EQ(e.parcelas[0].vencimento, kVenda);
    EXPECT_EQ(e.parcelas[2].vencimento, QDate(2026, 5, 10));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(e.parcelas[k].numeroParcela, k);
    const Parcelamento s = CalculaParcelas(PlanoDe({30, 60}), C("100.00"), kVenda, {});
    EXPECT_FALSE(s.temEntrada);
    EXPECT_EQ(s.parcelas[0].numeroParcela, 1);

    // The lookup ignores letter case and returns a pointer into this vector, or null when nothing
    // matches; the pointer is good only while the vector is neither destroyed nor reallocated.
    std::vector<Plano> planos = {PlanoDe({30}), PlanoDe({0, 30})};
    planos[1].descricao = QStringLiteral("Entrada + 30");
    EXPECT_EQ(EncontraPlano(planos, QStringLiteral("ENTRADA + 30")), &planos[1]);
    EXPECT_EQ(EncontraPlano(planos, QStringLiteral("60 dias")), nullptr);
}

TEST(Parcelas, EdicaoDeUmaParcela)
{
    // Starting point for every edit: 33.33, 33.33 and 33.34. Refused rows expect exactly these
    // values back.
    const std::vector<Parcela> tres = CalculaParcelas(PlanoDe({0, 30, 60}), C("100.00"), kVenda, {}).parcelas;
    const QDate nova(2026, 6, 1);
    struct Caso {
        const char* nome;
        int indice;
        QDate vencimento;
        const char* valor;
        bool ajustar, temEntrada;
        std::vector<Currency> valores;
        const char* recusa;
    } casos[] = {
        {"segunda: a terceira leva a diferença", 1, nova, "30.00", true, true, {C("33.33"), C("30.00"), C("36.67")}, ""},
        {"terceira: as duas primeiras", 2, nova, "30.00", true, true, {C("35.00"), C("35.00"), C("30.00")}, ""},
        {"sem ajustar", 1, nova, "30.00", false, true, {C("33.33"), C("30.00"), C("33.34")}, ""},
        {"sem vencimento", 1, QDate(), "30.00", true, true, Valores(tres), "Vencimento não informado !"},
        {"valor zero", 1, nova, "0.004", true, true, Valores(tres), "Valor inválido !"},
        {"deixaria outra negativa", 1, nova, "90.00", true, true, Valores(tres), "Valor inválido !"},
        {"vence na venda sem entrada", 1, kVenda, "30.00", true, false, Valores(tres),
         "Vencimento igual a data de emissão, verifique o parcelamento!"},
    };
    for (const auto& c : casos) {
        const Edicao e = RecalcularParcela(tres, c.indice, c.vencimento, C(c.valor), c.ajustar, c.temEntrada, kVenda);
        EXPECT_EQ(Valores(e.parcelas), c.valores) << c.nome;
        EXPECT_EQ(e.recusa, QString::fromUtf8(c.recusa)) << c.nome;
        // The new due date is checked only for accepted edits, since a refusal carries a message
        // instead.
        if (e.recusa.isEmpty()) {
            EXPECT_EQ(e.parcelas[c.indice].vencimento, c.vencimento) << c.nome;
        }
    }
}

TEST(Parcelas, Cartoes)
{
    ParametrosCartao p;
    // Each band is first instalment count, last count and percentage, both ends included; 5 and 6
    // fall in both bands here.
    p.bandeiras[0].faixas[0] = {2, 6, D("3")};
    p.bandeiras[0].faixas[1] = {5, 12, D("9")};  // overlapping: the first band wins
    p.bandeiras[0].creditoJuroAVista = D("2");
    p.bandeiras[1].debitoJuro = D("1.5");
    p.antecipacaoJuro = D("1");
    EXPECT_EQ(juroscartao(p, 0, 3), D("3"));
    EXPECT_EQ(juroscartao(p, 0, 6), D("3"));
    EXPECT_EQ(juroscartao(p, 0, 7), D("9"));
    EXPECT_TRUE(juroscartao(p, 0, 13).isZero());
    EXPECT_TRUE(juroscartao(p, 2, 3).isZero());
    EXPECT_EQ(IndiceBandeira(u'M'), 1);
    // A null character falls to index 2, which has no rates set in this test and so charges
    // nothing.
    EXPECT_EQ(IndiceBandeira(QChar()), 2);

    // Each 100.00 share loses the 3% fee, leaving 97.00, and the third falls due three months
    // after the sale.
    const ParcelasCartao tres = ParcelasDoCartao(p, 0, 3, C("300.00"), false, kVenda);
    EXPECT_EQ(Valores(tres.parcelas), std::vector<Currency>(3, C("97.00")));
    EXPECT_EQ(tres.totalRecebe, C("291.00"));
    EXPECT_EQ(tres.parcelas[2].vencimento, QDate(2026, 6, 10));
    // Anticipation adds a 1% discount. The total takes it after the fee and the instalments before
    // it, yet both agree: 3 x 96.03 = 288.09.
    const ParcelasCartao antecipado = ParcelasDoCartao(p, 0, 3, C("300.00"), true, kVenda);
    EXPECT_EQ(antecipado.totalRecebe, C("288.09"));                               // 291.00 - 2.91
    EXPECT_EQ(Valores(antecipado.parcelas), std::vector<Currency>(3, C("96.03")));  // 99.00 - 2.97
    // With no bands there is no fee, and 7 x 42.86 = 300.02 while the total received stays 300.00,
    // so the instalments must not be summed to obtain it.
    ParametrosCartao semFaixa;
    const ParcelasCartao sete = ParcelasDoCartao(semFaixa, 0, 7, C("300.00"), false, kVenda);
    EXPECT_EQ(Valores(sete.parcelas), std::vector<Currency>(7, C("42.86")));  // the rest is not spread
    EXPECT_EQ(sete.totalRecebe, C("300.00"));

    // Debit uses its own rate, 1.5% of 200.00. Credit in one payment uses creditoJuroAVista rather
    // than the bands, and anticipation then takes 1% of the remaining 196.00.
    EXPECT_EQ(TotalRecebeCartao(p, 1, TipoCartao::Debito, C("200.00"), false), C("197.00"));
    EXPECT_EQ(TotalRecebeCartao(p, 0, TipoCartao::Credito, C("200.00"), false), C("196.00"));
    EXPECT_EQ(TotalRecebeCartao(p, 0, TipoCartao::Credito, C("200.00"), true), C("194.04"));
}

TEST(Parcelas, Cheques)
{
    const auto tres = ChequesPreDatados(C("100.00"), 3, kVenda);
    EXPECT_EQ(Valores(tres), (std::vector<Currency>{C("33.33"), C("33.33"), C("33.34")}));
    EXPECT_EQ(tres[0].vencimento, QDate(2026, 4, 10));
    EXPECT_EQ(Valores(ChequesPreDatados(C("200.00"), 3, kVenda)),
              (std::vector<Currency>{C("66.66"), C("66.67"), C("66.67")}));
    // 3.33 over two: 1.665 is half and goes to 1.66, the cent left to the first of them.
    const Edicao e = EditaCheque(tres, 0, C("30.00"));
    EXPECT_TRUE(e.recusa.isEmpty());
    EXPECT_EQ(Valores(e.parcelas), (std::vector<Currency>{C("30.00"), C("35.00"), C("35.00")}));
    // A lone cheque has no other to absorb the difference, so the edit is refused and the list
    // comes back unchanged.
    const auto um = ChequesPreDatados(C("100.00"), 1, kVenda);
    const Edicao so = EditaCheque(um, 0, C("50.00"));
    EXPECT_EQ(so.recusa, QStringLiteral("Impossível Atualizar Parcelas Restantes !"));
    EXPECT_EQ(Valores(so.parcelas), Valores(um));
}

// Random plans, edits and cheques: the instalments always sum to the total reported (the sale's own
// when no interest applies), and none is zero or negative.
TEST(Parcelas, SomasFecham)
{
    // The fixed seed makes each run repeat the same cases, so the k printed on failure identifies
    // the failing one.
    QRandomGenerator g(7103);
    for (int k = 0; k < 3000; ++k) {
        const int n = 1 + static_cast<int>(g.bounded(12));
        Plano plano;
        // About one plan in three starts with a down payment; the next line then continues with
        // 30, 60 and so on, or with 60, 90 when the first term is 30, so no later term is 0.
        plano.parc[0] = g.bounded(3) == 0 ? 0 : 30;
        for (int i = 1; i < n; ++i) plano.parc[i] = 30 * (i + (plano.parc[0] ? 1 : 0));
        ParametrosParcelas p;
        p.arredondarValor = g.bounded(2) == 1;
        p.aplicarJuros = g.bounded(2) == 1;
        p.acimaPrazo = static_cast<int>(g.bounded(200));
        p.tipoJuros = QChar(u"SCN"[g.bounded(3)]);
        p.valorJuros = Decimal::fromRaw(static_cast<__int128>(g.bounded(500)) * 100000000);
        // The n * 100 floor keeps the average share at 100 steps or more; a total of fewer steps
        // than instalments would force some of them to zero.
        const Currency total = Currency::fromRaw(static_cast<int64_t>(n * 100 + g.bounded(1000000)) * 100);
        const Parcelamento r = CalculaParcelas(plano, total, kVenda, p);
        ASSERT_EQ(Soma(r.parcelas), r.total) << k;
        if (!r.comJuros) {
            ASSERT_EQ(r.total, total) << k;
        }
        for (const auto& pa : r.parcelas) ASSERT_TRUE(pa.valor > Currency()) << k;

        const int i = static_cast<int>(g.bounded(static_cast<quint32>(r.parcelas.size())));
        // The new value runs from one step up to the whole total, so some edits are bound to be
        // refused; the checks below still hold because a refusal returns the original instalments.
        const Currency novo = Currency::fromRaw(static_cast<int64_t>(1 + g.bounded(static_cast<quint32>(
                                                    r.total.raw() / 100))) * 100);
        const Edicao e = RecalcularParcela(r.parcelas, i, kVenda.addDays(400), novo, true, true, kVenda);
        // A single instalment has nowhere to move the difference, so its sum is not required to
        // match the total.
        if (r.parcelas.size() > 1) {
            ASSERT_EQ(Soma(e.parcelas), r.total) << k;
        }
        for (const auto& pa : e.parcelas) ASSERT_TRUE(pa.valor > Currency()) << k;

        // Cheques are split from the sale total, not r.total, which may include interest.
        const auto cheques = ChequesPreDatados(total, n, kVenda);
        ASSERT_EQ(Soma(cheques), total) << k;
    }
}
