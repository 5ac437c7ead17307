// The interest rule of open receivables: graces, the fine, partial receipts before and after the due
// date, the ten-cent rounding and exactness until the one rounding to cents.
#include "cash/contas/juros.h"
#include "support/imprime_qstring.h"
#include "support/valores.h"

#include <gtest/gtest.h>

using namespace Financeiro;

namespace {

const QDate kHojeJuros(2026, 3, 31);

RegraJuros Regra(const char* mensal, int carencia, const char* multa, int carenciaMulta, QChar tipo = u'A',
                 bool arredondar = false)
{
    RegraJuros r;
    r.jurosMensal = D(mensal);
    r.diasCarencia = carencia;
    r.jurosMulta = D(multa);
    r.diasCarenciaMulta = carenciaMulta;
    r.tipoRecParc = tipo;
    r.arredondarUltimaCasa = arredondar;
    return r;
}

FigurasTitulo Titulo(const char* valor, int diasAtraso)
{
    FigurasTitulo t;
    t.valor = C(valor);
    t.vencimento = kHojeJuros.addDays(-diasAtraso);
    return t;
}

struct CasoJuros {
    const char* nome;
    RegraJuros regra;
    const char* valor;
    int dias;
    const char* esperado;
};

}  // namespace

TEST(JurosRegra, ValorAtualPorDiasECarencias)
{
    const CasoJuros casos[] = {
        {"sem carências, juros e multa", Regra("3", 0, "2", 0), "100,00", 10, "103,00"},
        {"sem multa", Regra("3", 0, "0", 0), "100,00", 10, "101,00"},
        {"no dia da carência de juros", Regra("3", 7, "2", 10), "100,00", 7, "100,00"},
        {"um dia após a carência: todos os dias", Regra("3", 7, "2", 10), "100,00", 8, "100,80"},
        {"no dia da carência de multa: multa", Regra("3", 7, "2", 10), "100,00", 10, "103,00"},
        {"após as duas carências", Regra("3", 7, "2", 10), "100,00", 11, "103,10"},
        {"vencendo hoje", Regra("3", 0, "2", 0), "100,00", 0, "100,00"},
        {"a vencer", Regra("3", 0, "2", 0), "100,00", -5, "100,00"},
        {"carência 5, 10 dias", Regra("3", 5, "0", 0), "100,00", 10, "101,00"},
        {"carência 5, 5 dias", Regra("3", 5, "0", 0), "100,00", 5, "100,00"},
        {"exato até o fim: 2,5% em 30 dias", Regra("2,5", 0, "0", 0), "1000,00", 30, "1025,00"},
        {"um terço de centavo arredonda uma vez", Regra("1", 0, "0", 0), "0,10", 1, "0,10"},
        {"tipo N arredonda os juros ao décimo", Regra("3", 0, "0", 0, u'N'), "123,40", 1, "123,50"},
        {"arredondar a última casa", Regra("3", 0, "2", 0, u'A', true), "123,40", 1, "126,00"},
    };
    for (const auto& c : casos) {
        const auto r = CalculaValorAtual(c.regra, Titulo(c.valor, c.dias), kHojeJuros);
        EXPECT_EQ(r.valor, C(c.esperado)) << c.nome;
        EXPECT_EQ(r.juros, C(c.esperado) - C(c.valor)) << c.nome;
        EXPECT_EQ(r.dias, std::max(0, c.dias)) << c.nome;
    }
}

TEST(JurosRegra, SemCalcularJurosMostraONominal)
{
    const auto r = CalculaValorAtual(Regra("3", 0, "2", 0), Titulo("100,00", 10), kHojeJuros, false);
    EXPECT_EQ(r.valor, C("100,00"));
    EXPECT_EQ(r.juros, Currency());
    EXPECT_EQ(r.dias, 10);
}

TEST(JurosRegra, ParciaisAntesEDepoisDoVencimento)
{
    const RegraJuros regra = Regra("3", 0, "2", 0);
    // Paid in part 4 days ago, after the due date (10 days ago): 4 days on the rest of 50,00, no fine.
    FigurasTitulo depois = Titulo("60,00", 10);
    depois.dataParc = kHojeJuros.addDays(-4);
    depois.tmpValor2 = C("50,00");
    EXPECT_EQ(CalculaValorAtual(regra, depois, kHojeJuros).valor, C("50,20"));
    // Paid in part before the due date: the nominal value with interest and fine as usual.
    FigurasTitulo antes = Titulo("60,00", 10);
    antes.dataParc = antes.vencimento.addDays(-3);
    antes.tmpValor2 = C("60,00");
    EXPECT_EQ(CalculaValorAtual(regra, antes, kHojeJuros).valor, C("61,80"));
}

TEST(JurosRegra, ArredondamentoDaUltimaCasa)
{
    const std::pair<const char*, const char*> casos[] = {{"12,34", "12,30"}, {"12,35", "12,30"}, {"12,36", "12,40"},
                                                         {"12,99", "13,00"}, {"10,05", "10,00"}, {"10,06", "10,10"},
                                                         {"10,99", "11,00"}, {"10,00", "10,00"}};
    for (const auto& [de, para] : casos) EXPECT_EQ(ArredondaUltimaCasaDecimal(C(de)), C(para)) << de;
}

TEST(JurosRegra, DiasAtrasoGuardaCincoDigitos)
{
    EXPECT_EQ(DiasAtraso(QDate(1700, 1, 1), QDate(2026, 1, 1)), QDate(1700, 1, 1).daysTo(QDate(2026, 1, 1)) % 100000);
    EXPECT_EQ(DiasAtraso(QDate(2026, 2, 1), QDate(2026, 1, 1)), 0);
}

TEST(JurosRegra, JurosDiariosDosExtratos)
{
    EXPECT_EQ(ValorComJurosDiarios(C("100,00"), D("3"), 10), C("101,00"));
    EXPECT_EQ(ValorComJurosDiarios(C("33,33"), D("1"), 7), C("33,41"));
    // 2,5 % a month for 30 days on 1.000,00, no fine whatever the days: exactly 25,00.
    EXPECT_EQ(ValorComJurosDiarios(C("1000,00"), D("2,5"), 30), C("1025,00"));
}
