// The clock's time texts: their reading, the period's duration, both running pairs and SomaHoras.
#include "timeclock/regras/horas.h"

#include <gtest/gtest.h>

using namespace ponto;

namespace {

// Checks the time arithmetic by running tables of cases through it and comparing exact texts,
// minute counts or signed pairs. A refusal shows up in two ways: Hora::Ler returns an empty
// optional, while SomaHoras and DuracaoPeriodo throw. No state passes between the tests, so they
// can run in any order.
struct CasoSoma {
    const char* a;
    const char* b;
    bool menos;
    const char* esperado;  // nullptr: refused with the program's message
};

TEST(PontoHoras, SomaHoras)
{
    // With menos set, b is taken from a, and the result may be negative: 01:00 less 02:30 is 60 -
    // 150 = -90 minutes, "-01:30:00". 1000:00 is refused even though taking 01:00 off would give
    // 999:00, so the limit applies to the operand as well.
    const CasoSoma casos[] = {
        {"08:00", "01:00", true, "07:00:00"},
        {"01:00", "02:30", true, "-01:30:00"},
        {"00:30", "01:00", true, "-00:30:00"},
        {"08:00:00", "01:00", true, "07:00:00"},   // the registry's own form, seconds dropped
        {"04:00:59", "01:00", true, "03:00:00"},
        {"100:30", "01:45", false, "102:15:00"},
        {"999:00", "00:59", false, "999:59:00"},
        {"1000:00", "01:00", true, nullptr},
    };
    for (const CasoSoma& c : casos) {
        SCOPED_TRACE(c.a);
        if (c.esperado) {
            EXPECT_EQ(SomaHoras(QString::fromLatin1(c.a), QString::fromLatin1(c.b), c.menos, {}), QString::fromLatin1(c.esperado));
        } else {
            try {
                SomaHoras(QString::fromLatin1(c.a), QString::fromLatin1(c.b), c.menos, {});
                // Reached only when nothing was thrown; without it a missing refusal would pass
                // unnoticed.
                ADD_FAILURE() << "aceito";
            } catch (const ESomaHoras& e) {
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("A Função SomaHoras 1.0 só suporta até\n")));
            }
        }
    }
    try {
        // The pair in braces comes back in the exception as funcionario and coluna, next to the
        // text that did not read.
        SomaHoras(QStringLiteral("8h"), QStringLiteral("01:00"), true, {QStringLiteral("ANA"), QStringLiteral("carga_horario_diaria")});
        ADD_FAILURE() << "aceito";
    } catch (const ETextoHora& e) {
        EXPECT_EQ(e.funcionario, QStringLiteral("ANA"));
        EXPECT_EQ(e.coluna, QStringLiteral("carga_horario_diaria"));
        EXPECT_EQ(e.valor, QStringLiteral("8h"));
    }
}

TEST(PontoHoras, LeituraEDuracao)
{
    struct Caso {
        QVariant texto;
        int segundos;  // -1: does not read
    };
    // A lone number is hours, so "10" is 10 * 3600 = 36000. Spaces and single digits are accepted:
    // " 7:5:3 " is 25200 + 300 + 3 = 25503.
    const Caso leituras[] = {{QStringLiteral("00:10"), 600},     {QStringLiteral("10"), 36000},
                             {QStringLiteral("08:00:00"), 28800}, {QStringLiteral(" 7:5:3 "), 25503},
                             {QStringLiteral("99:99"), -1},       {QStringLiteral(":"), -1},
                             {QStringLiteral(""), -1},            {QStringLiteral("24:00"), -1},
                             {QStringLiteral("12:60"), -1},       {QStringLiteral("ab"), -1}};
    for (const Caso& c : leituras) {
        SCOPED_TRACE(c.texto.toString().toStdString());
        const auto h = Hora::Ler(c.texto.toString());
        EXPECT_EQ(h ? h->Segundos() : -1, c.segundos);
    }
    struct Periodo {
        QVariant ini, fim;
        int minutos;
    };
    // Seconds do not count: 08:00:00 to 12:00:59 is 240 minutes. An end of 00:00:00 means no end
    // yet, giving 0 and not 480.
    const Periodo periodos[] = {
        {QStringLiteral("08:00:00"), QStringLiteral("12:00:59"), 240},
        {QStringLiteral("13:00:00"), QStringLiteral("08:30:00"), 270},  // absolute difference
        {QStringLiteral("08:00:00"), QStringLiteral("00:00:00"), 0},    // still open
        {QStringLiteral("08:00:00"), QStringLiteral(":"), 0},
        {QStringLiteral("08:00:00"), QVariant(), 0},
        {QVariant(), QStringLiteral("12:00:00"), 0},
        {QStringLiteral(" : "), QStringLiteral("12:00:00"), 0},
    };
    for (const Periodo& p : periodos) {
        SCOPED_TRACE(p.fim.toString().toStdString());
        EXPECT_EQ(DuracaoPeriodo(p.ini, p.fim, QStringLiteral("ANA")), p.minutos);
    }
    // A blank or null end counts as 0, but a filled one that does not read throws.
    EXPECT_THROW(DuracaoPeriodo(QStringLiteral("08:00:00"), QStringLiteral("99:99"), QStringLiteral("ANA")), ETextoHora);
    EXPECT_EQ(corrigeDoisPontos(QStringLiteral(" : ")), QString());
    EXPECT_EQ(corrigeDoisPontos(QStringLiteral("12:00")), QStringLiteral("12:00"));
    EXPECT_EQ(SomaHoraDuracao(*Hora::Ler(QStringLiteral("08:00:00")), *Hora::Ler(QStringLiteral("07:00:00"))),
              QStringLiteral("15:00:00"));
    // The sum wraps at midnight: 20 + 8 = 28 hours, shown as 04:00:00.
    EXPECT_EQ(SomaHoraDuracao(*Hora::Ler(QStringLiteral("20:00:00")), *Hora::Ler(QStringLiteral("08:00"))),
              QStringLiteral("04:00:00"));
}

TEST(PontoHoras, AcumulaComSinal)
{
    struct Caso {
        Saldo inicio;
        int horas, minutos;
        Saldo fim;
        const char* texto;
    };
    // Both fields carry the sign, since zero hours cannot show it: {0, 20} less one hour is 20 -
    // 60 = -40, held as {0, -40}. In the last case 10210 - 10560 = -350 minutes, or {-5, -50}.
    const Caso casos[] = {
        {{0, 0}, -1, -30, {-1, -30}, "-1:30"}, {{0, 0}, 0, -30, {0, -30}, "-0:30"},  {{1, 10}, 0, 55, {2, 5}, "2:05"},
        {{-1, -30}, 2, 0, {0, 30}, "0:30"},    {{0, 20}, -1, 0, {0, -40}, "-0:40"},   {{170, 10}, -176, 0, {-5, -50}, "-5:50"},
    };
    for (const Caso& c : casos) {
        // AcumulaSaldo changes its argument in place, so it works on a copy of the constant case.
        Saldo s = c.inicio;
        AcumulaSaldo(s, c.horas, c.minutos);
        EXPECT_EQ(s.horas, c.fim.horas);
        EXPECT_EQ(s.minutos, c.fim.minutos);
        EXPECT_EQ(TextoSaldo(s), QString::fromLatin1(c.texto));
    }
    Saldo t{7, 50};
    Acumula(t, 25);
    EXPECT_EQ(t.horas, 8);
    EXPECT_EQ(t.minutos, 15);
    Saldo n{0, -10};
    // Acumula takes minutes alone: -10 - 65 = -75, carried to -1 and -15.
    Acumula(n, -65);
    EXPECT_EQ(n.horas, -1);
    EXPECT_EQ(n.minutos, -15);
}

}  // namespace
