// The month of one employee computed in memory: tables of days in, generated rows and result out.
#include "timeclock/apuracao/calculo.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using namespace ponto;

namespace {

// Used as a daily load of zero: a paid rest still gets its row, from 08:00 to 08:00, but adds no
// hours.
const QString k0 = QStringLiteral("00:00:00");

LinhaHoras linha(const QDate& d, const char* ini, const char* fim, const char* status)
{
    LinhaHoras l;
    l.data = d;
    l.horai = ini ? QVariant(QString::fromLatin1(ini)) : QVariant();
    l.horas = fim ? QVariant(QString::fromLatin1(fim)) : QVariant();
    l.status = QString::fromLatin1(status);
    return l;
}

// Every weekday 08-12 and 13-17, every Saturday 08-12, but the days of `faltas`.
QList<LinhaHoras> trabalhado(const QDate& de, const QDate& ate, const QList<QDate>& faltas = {})
{
    QList<LinhaHoras> r;
    for (QDate d = de; d <= ate; d = d.addDays(1)) {
        if (faltas.contains(d) || d.dayOfWeek() == Qt::Sunday) continue;
        r << linha(d, "08:00:00", "12:00:00", "A");
        if (d.dayOfWeek() != Qt::Saturday) r << linha(d, "13:00:00", "17:00:00", "P");
    }
    return r;
}

// Builds an input in which the employee worked the full schedule. The list of absences is applied
// to the month and to the trailing days before it, so a test can empty a day of the previous month
// as well. A case that wants a reason for an absence adds the vacation, leave or holiday itself.
EntradaMes mes(int ano, int m, const QList<QDate>& faltas = {})
{
    EntradaMes e;
    e.funcionario = {7, QStringLiteral("ANA SOUZA "), QStringLiteral("S"), QStringLiteral("08:00:00"),
                     QStringLiteral("08:00:00"), QStringLiteral("04:00:00"), 176};
    e.ano = ano;
    e.mes = m;
    const QDate primeiro(ano, m, 1);
    e.linhasMes = trabalhado(primeiro, primeiro.addDays(primeiro.daysInMonth() - 1), faltas);
    // When the start of the trailing week falls after the last day of the previous month, the loop
    // in trabalhado does not run and the list is empty.
    e.linhasAnterior = trabalhado(InicioSemanaAnterior(ano, m), primeiro.addDays(-1), faltas);
    return e;
}

// Shows the day and month without the year, and a null time or description as nothing, so a row
// without times reads 13/02 F - with a space at the end.
QStringList texto(const QList<LinhaHoras>& ls)
{
    QStringList r;
    for (const LinhaHoras& l : ls)
        r << QStringLiteral("%1 %2 %3-%4 %5")
                 .arg(l.data.toString(QStringLiteral("dd/MM")), l.status, l.horai.toString(), l.horas.toString(),
                      l.descricao.toString());
    return r;
}

const QDate fev(int d) { return QDate(2026, 2, d); }
// The end is 08:00 plus the daily load, hence 16:00 for 8 hours; a test with another load passes
// its own end.
const QString dsr(int d, const char* fim = "16:00:00")
{
    return QStringLiteral("%1/02 R 08:00:00-%2 ** D.S.R. **").arg(d, 2, 10, QLatin1Char('0')).arg(QString::fromLatin1(fim));
}

// montar receives the fully worked February and may change it or put a new input in its place,
// which it does when days have to be absent.
struct CasoMes {
    const char* nome;
    std::function<void(EntradaMes&)> montar;
    QStringList geradas;
};

// February 2026 starts on a Sunday (January ends on a Saturday: no trailing week) and has 28 days.
TEST(PontoCalculo, DiasDoMes)
{
    const QStringList todos{dsr(1), dsr(8), dsr(15), dsr(22)};
    const CasoMes casos[] = {
        {"mês inteiro, começando num domingo", [](EntradaMes&) {}, todos},
        {"quarta sem justificativa e feriado da semana perdidos",
         [](EntradaMes& e) {
             // Monday 9 is a holiday and Wednesday 11 is absent without a reason. The one
             // unexplained day costs the week both the holiday and the rest of Sunday 15, so
             // nothing is paid between the rests of 8 and 22.
             e = mes(2026, 2, {fev(9), fev(11)});
             e.feriados = {{fev(9), QStringLiteral("FERIADO MUNICIPAL")}};
         },
         {dsr(1), dsr(8), dsr(22)}},
        {"sábado sem linhas não tira o descanso", [](EntradaMes& e) { e = mes(2026, 2, {fev(7)}); }, todos},
        {"feriado trabalhado, feriado no domingo e feriado folgado",
         [](EntradaMes& e) {
             // Only the holiday of Monday 16 gives a row: Tuesday 17 was worked and Sunday 22 has
             // its rest already. The row stands after the rest of 22, because a holiday follows
             // the Sunday that closes its week.
             e = mes(2026, 2, {fev(16)});
             e.feriados = {{fev(16), QStringLiteral("CARNAVAL  ")},
                           {fev(17), QStringLiteral("CARNAVAL")},
                           {fev(22), QStringLiteral("DOMINGO FESTIVO")}};
         },
         {dsr(1), dsr(8), dsr(15), dsr(22), QStringLiteral("16/02 R 08:00:00-16:00:00 Feriado: CARNAVAL")}},
        {"período aberto conta como dia trabalhado",
         [](EntradaMes& e) {
             e = mes(2026, 2, {fev(11)});
             // The end 00:00:00 marks the period as open; the day counts as present and the rest
             // of Sunday 15 stays.
             e.linhasMes << linha(fev(11), "08:00:00", "00:00:00", "A");
         },
         todos},
        {"férias numa semana, a sexta com uma hora a menos",
         [](EntradaMes& e) {
             e = mes(2026, 2, {fev(2), fev(3), fev(4), fev(5), fev(6), fev(7)});
             // Monday to Thursday give 8 hours, Friday 7 and Saturday its own load of 4; the week
             // counts as justified and Sunday 8 is paid.
             e.ferias = {{fev(2), fev(7)}};
         },
         {dsr(1), QStringLiteral("02/02 E 08:00:00-16:00:00 Ferias!"), QStringLiteral("03/02 E 08:00:00-16:00:00 Ferias!"),
          QStringLiteral("04/02 E 08:00:00-16:00:00 Ferias!"), QStringLiteral("05/02 E 08:00:00-16:00:00 Ferias!"),
          QStringLiteral("06/02 E 08:00:00-15:00:00 Ferias!"), QStringLiteral("07/02 E 08:00:00-12:00:00 Ferias!"), dsr(8),
          dsr(15), dsr(22)}},
        {"folgas: integral, parcial, de outro tipo e num dia trabalhado; INSS nunca no sábado",
         [](EntradaMes& e) {
             e = mes(2026, 2, {fev(10), fev(12), fev(13), fev(14)});
             e.folgas = {{fev(10), QStringLiteral("08:00:00"), QStringLiteral("10:00:00"), QStringLiteral("P"), QVariant()},
                         {fev(12), QVariant(), QVariant(), QStringLiteral("I"), QStringLiteral("CONSULTA MEDICA ")},
                         {fev(13), QVariant(), QVariant(), QStringLiteral("X"), QVariant()},
                         {fev(18), QVariant(), QVariant(), QStringLiteral("I"), QVariant()}};
             e.inss = {{fev(14), fev(14)}};
         },
         {dsr(1), dsr(8), QStringLiteral("10/02 F 08:00:00-10:00:00 Folga Parcial"),
          QStringLiteral("12/02 F 08:00:00-16:00:00 CONSULTA MEDICA"), QStringLiteral("13/02 F - "), dsr(15),
          QStringLiteral("18/02 F 08:00:00-16:00:00 Folga Integral"), dsr(22)}},
    };
    for (const CasoMes& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaMes e = mes(2026, 2);
        c.montar(e);
        const SaidaMes s = ApurarMes(e);
        EXPECT_EQ(texto(s.geradas), c.geradas);
    }
}

// January 2026: December 2025 ends on a Wednesday, so its last three days are the trailing week.
TEST(PontoCalculo, SemanaAnterior)
{
    const QDate jan1(2026, 1, 1), dez30(2025, 12, 30);
    EntradaMes com = mes(2026, 1, {jan1});
    com.feriados = {{jan1, QStringLiteral("CONFRATERNIZACAO UNIVERSAL")}};
    // The first week runs from Monday 29/12 to Sunday 04/01, and its rest precedes its holiday.
    // The description is cut to 25 characters, which drops UNIVERSAL.
    EXPECT_EQ(texto(ApurarMes(com).geradas).mid(0, 2),
              (QStringList{QStringLiteral("04/01 R 08:00:00-16:00:00 ** D.S.R. **"),
                           QStringLiteral("01/01 R 08:00:00-16:00:00 Feriado: CONFRATERNIZACAO")}));
    // A weekday of December with no row and no reason: January's first Sunday earns nothing, the
    // January holiday is still paid.
    EntradaMes sem = mes(2026, 1, {jan1, dez30});
    sem.feriados = com.feriados;
    EXPECT_EQ(texto(ApurarMes(sem).geradas).mid(0, 2),
              (QStringList{QStringLiteral("01/01 R 08:00:00-16:00:00 Feriado: CONFRATERNIZACAO"),
                           QStringLiteral("11/01 R 08:00:00-16:00:00 ** D.S.R. **")}));
    // The same weekday on vacation is written, dated in December.
    EntradaMes ferias = sem;
    // The same absent Tuesday now has a reason, so the rest of 04/01 comes back and 30/12 gets a
    // row of 8 hours.
    ferias.ferias = {{dez30, dez30}};
    EXPECT_EQ(texto(ApurarMes(ferias).geradas).mid(0, 3),
              (QStringList{QStringLiteral("30/12 E 08:00:00-16:00:00 Ferias!"), QStringLiteral("04/01 R 08:00:00-16:00:00 ** D.S.R. **"),
                           QStringLiteral("01/01 R 08:00:00-16:00:00 Feriado: CONFRATERNIZACAO")}));
}

// December 2026 opens on a Tuesday: Monday 30/11 is the trailing week. Vacation, leave and
// holidays of December are credited whatever 30/11 holds; every vacation day has its row.
TEST(PontoCalculo, FeriasNoComecoDoMesDepoisDeUmaFalta)
{
    const auto dez = [](int d) { return QDate(2026, 12, d); };
    const QDate nov30(2026, 11, 30);
    const auto dia = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM")); };
    // the rows a vacation from `de` to `ate` must give: weekdays Ferias (Friday an hour short,
    // Saturday its own load), Sundays the weekly rest
    const auto ferias = [&](const QDate& de, const QDate& ate) {
        QStringList r;
        for (QDate d = de; d <= ate; d = d.addDays(1)) {
            if (d.dayOfWeek() == Qt::Sunday) r << dia(d) + QStringLiteral(" R 08:00:00-16:00:00 ** D.S.R. **");
            else
                r << dia(d) + QStringLiteral(" E 08:00:00-%1 Ferias!")
                                  .arg(d.dayOfWeek() == Qt::Saturday ? QStringLiteral("12:00:00")
                                       : d.dayOfWeek() == Qt::Friday ? QStringLiteral("15:00:00")
                                                                     : QStringLiteral("16:00:00"));
        }
        return r;
    };
    const auto dsrs = [&](std::initializer_list<int> dias) {
        QStringList r;
        for (int d : dias) r << dia(dez(d)) + QStringLiteral(" R 08:00:00-16:00:00 ** D.S.R. **");
        return r;
    };
    const auto semPonto = [&](const QDate& de, const QDate& ate) {
        QList<QDate> r;
        for (QDate d = de; d <= ate; d = d.addDays(1)) r << d;
        return r;
    };
    struct Caso {
        const char* nome;
        bool faltaAnterior;
        QDate feriasDe, feriasAte;
        QDate feriado;
        QStringList geradas;
    };
    // An absence on 30/11 costs the rest of Sunday 06/12, so dsrs starts at 13. A vacation from
    // the first on keeps that Sunday, because ferias lists it with the others. In the last case
    // the holiday of 08/12 takes the place of that day's vacation row, which the filter removes.
    const Caso casos[] = {
        {"falta em 30/11, férias desde o dia 1", true, dez(1), dez(30), {}, ferias(dez(1), dez(30))},
        {"sem falta, férias desde o dia 1", false, dez(1), dez(30), {}, ferias(dez(1), dez(30))},
        {"falta em 30/11, férias desde o dia 15", true, dez(15), dez(31), {}, dsrs({13}) + ferias(dez(15), dez(31))},
        {"falta em 30/11, feriado na semana", true, {}, {}, dez(3),
         dsrs({13, 20, 27}) << QStringLiteral("03/12 R 08:00:00-16:00:00 Feriado: FERIADO MUNICIPA")},
        {"falta em 30/11, feriado nas férias", true, dez(1), dez(30), dez(8),
         ferias(dez(1), dez(30)).filter(QRegularExpression(QStringLiteral("^(?!08/12)")))
             << QStringLiteral("08/12 R 08:00:00-16:00:00 Feriado: FERIADO MUNICIPA")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<QDate> faltas;
        if (c.faltaAnterior) faltas << nov30;
        if (c.feriasDe.isValid()) faltas << semPonto(c.feriasDe, c.feriasAte);
        if (c.feriado.isValid()) faltas << c.feriado;
        EntradaMes e = mes(2026, 12, faltas);
        if (c.feriasDe.isValid()) e.ferias = {{c.feriasDe, c.feriasAte}};
        if (c.feriado.isValid()) e.feriados = {{c.feriado, QStringLiteral("FERIADO MUNICIPAL")}};
        QStringList geradas = texto(ApurarMes(e).geradas), esperadas = c.geradas;
        // Holidays come after their week's rest and so out of date order; both lists are sorted,
        // because these cases check which rows exist.
        geradas.sort();
        esperadas.sort();
        EXPECT_EQ(geradas.join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
    }
}

TEST(PontoCalculo, ResultadoESaldo)
{
    // 20 weekdays of 8 h and 4 Saturdays of 4 h with a paid rest of no length: 176 h; two days
    // shorter by 5 h 50 min give 170 h 10 min against 176 h.
    EntradaMes e = mes(2026, 2);
    e.funcionario.cargaDiaria = k0;
    for (LinhaHoras& l : e.linhasMes) {
        // The afternoon of the 3rd falls to nothing (4 h lost) and that of the 4th to 2 h 10 min
        // (1 h 50 min lost): 5 h 50 min together.
        if (l.data == fev(3) && l.status == QLatin1String("P")) l.horas = QStringLiteral("13:00:00");
        if (l.data == fev(4) && l.status == QLatin1String("P")) l.horas = QStringLiteral("15:10:00");
    }
    const SaidaMes s = ApurarMes(e);
    ASSERT_TRUE(s.resultado);
    // Hours and minutes of the balance carry the same sign: -5 and -50 stand for -5 h 50 min.
    EXPECT_EQ(*s.resultado, (ResultadoMes{170, 10, 176, -5, -50}));
    // A day off credits nothing; a month without rows gives no result; no target is a target of 0.
    EntradaMes folga = mes(2026, 2, {fev(12)});
    folga.folgas = {{fev(12), QVariant(), QVariant(), QStringLiteral("I"), QVariant()}};
    folga.funcionario.cargaMensal = QVariant();
    const SaidaMes f = ApurarMes(folga);
    // 19 weekdays of 8 h, 4 Saturdays of 4 h and 4 rests of 8 h: 152 + 16 + 32 = 200, and with no
    // target the balance is the same.
    EXPECT_EQ(*f.resultado, (ResultadoMes{200, 0, 0, 200, 0}));
    EntradaMes vazio;
    vazio.funcionario = e.funcionario;
    vazio.ano = 2026;
    vazio.mes = 2;
    vazio.linhasAnterior = {};
    // Nothing worked: the first weekday clears the week, and so on each week; no row, no result.
    const SaidaMes v = ApurarMes(vazio);
    // February opens on the Sunday, with no earlier weekday in a trailing week to be missing, so
    // that one rest is earned. It gives the month a row and a result of 0 hours, hence 0 - 176 =
    // -176.
    EXPECT_EQ(texto(v.geradas), QStringList{dsr(1, "08:00:00")});
    ASSERT_TRUE(v.resultado);
    EXPECT_EQ(v.resultado->saldoHoras, -176);
}

TEST(PontoCalculo, TextoQueNaoLe)
{
    EntradaMes e = mes(2026, 2, {fev(6)});
    e.ferias = {{fev(6), fev(6)}};
    e.funcionario.cargaDiaria = QStringLiteral("8 horas");
    try {
        ApurarMes(e);
        ADD_FAILURE() << "aceito";
    } catch (const ETextoHora& x) {
        EXPECT_EQ(x.funcionario, QStringLiteral("ANA SOUZA"));
        EXPECT_EQ(x.coluna, QStringLiteral("carga_horario_diaria"));
        EXPECT_TRUE(x.Message().contains(QStringLiteral("\"8 horas\"")));
    }
}

}  // namespace
