// The lines of the hour reports computed in memory, and the reports over the database.
#include "apoio_ponto.h"

#include "timeclock/relatorios/linhas.h"

using namespace apoio_ponto;
using ponto::RegistroHoras;

namespace {

// Builds a row in February 2026, so the tests only give the day. A null ini or fim becomes an
// invalid QVariant, standing for a missing time, which is different from the text "00:00:00". The
// row's descricao is left unset here.
RegistroHoras r(int dia, const char* ini, const char* fim, const char* status)
{
    return {QDate(2026, 2, dia), ini ? QVariant(QString::fromLatin1(ini)) : QVariant(),
            fim ? QVariant(QString::fromLatin1(fim)) : QVariant(), QString::fromLatin1(status)};
}

// Flattens each line into one string, so that a whole report compares at once and a failure shows
// the columns side by side. An empty column still leaves its bar, so position tells the field: in
// "05|08:00:00|12:00:00||||04:00:00||" the 04:00:00 is folga. The fields funcionario and marca are
// not included.
QStringList texto(const ponto::Detalhado& d)
{
    QStringList t;
    for (const auto& l : d.linhas)
        t << QStringList{l.data.toString(QStringLiteral("dd")), l.inicioExpediente, l.inicioAlmoco, l.fimAlmoco, l.fimExpediente,
                         l.tempoAlmoco, l.folga, l.ferias, l.totalHoras}
                 .join(u'|');
    return t;
}

TEST(PontoRelatorioDetalhado, LinhasDosDias)
{
    // Rows of one day are paired in order: the first two periods share a line and a third opens
    // another. On the 3rd, 08-12 and 13-15 give one hour of lunch and 4 + 2 = 6 hours, while the
    // period from 15:30 starts its own line.
    const ponto::Detalhado d = ponto::LinhasDetalhadas(
        {r(2, "08:00:00", "12:00:00", "A"), r(2, "13:00:00", "17:00:00", "P"),               // one line
         r(3, "08:00:00", "12:00:00", "A"), r(3, "13:00:00", "15:00:00", "P"), r(3, "15:30:00", "00:00:00", "P"),  // two lines
         r(4, "08:00:00", "12:00:00", "A"), r(4, "13:00:00", "15:00:00", "F"),               // a day off on a worked day
         r(5, "08:00:00", "12:00:00", "F"),                                                  // a day off alone
         r(6, nullptr, nullptr, "F"),                                                        // a day off without its times
         r(8, "08:00:00", "16:00:00", "R"), r(9, "08:00:00", "16:00:00", "E")},
        QStringLiteral("ANA"));
    // A period alone on its line puts its end in the inicioAlmoco column, not in fimExpediente. An
    // end of 00:00:00 counts as not closed and adds no time. On the 4th the "F" period shows only
    // as 02:00:00 of folga, without its own start and end.
    EXPECT_EQ(texto(d), (QStringList{QStringLiteral("02|08:00:00|12:00:00|13:00:00|17:00:00|01:00:00|||08:00:00"),
                                     QStringLiteral("03|08:00:00|12:00:00|13:00:00|15:00:00|01:00:00|||06:00:00"),
                                     QStringLiteral("03|15:30:00|Incompleta||||||00:00:00"),
                                     QStringLiteral("04|08:00:00|12:00:00||||02:00:00||04:00:00"),
                                     QStringLiteral("05|08:00:00|12:00:00||||04:00:00||"),
                                     QStringLiteral("06||||||||"),
                                     QStringLiteral("08|08:00:00|16:00:00||||||08:00:00"),
                                     QStringLiteral("09|08:00:00|16:00:00|||||08:00:00|08:00:00")}));
    // In day order: the 2nd, 3rd, 4th, 8th and 9th. The "R" and "E" days count as worked time, so
    // the 8 hours of the 9th enter both this total and the vacation one; "F" periods stay out.
    EXPECT_EQ(d.minutosTrabalhados, (8 + 6 + 4 + 8 + 8) * 60);
    // Two hours from the 4th and four from the 5th; the 6th has no times and adds nothing.
    EXPECT_EQ(d.minutosFolgas, 6 * 60);
    EXPECT_EQ(d.minutosFerias, 8 * 60);
    EXPECT_EQ(ponto::TextoTotal(d.minutosTrabalhados), QStringLiteral("34:00"));
}

// Each kind of day says what it is in its own mark: the paid rest, a paid holiday, a holiday worked,
// vacation, a day off, INSS; a period never closed says "Incompleta" in place of its end.
TEST(PontoRelatorioDetalhado, MarcasDosDias)
{
    // Same row as r(), plus the description, which the mark can be taken from.
    const auto g = [](int dia, const char* ini, const char* fim, const char* status, const char* descricao) {
        RegistroHoras x = r(dia, ini, fim, status);
        x.descricao = QString::fromLatin1(descricao);
        return x;
    };
    // Ten rows make nine lines, since only the two periods of the 2nd are joined; the two "R" rows
    // of the 8th stay apart. The last argument is the holiday calendar: it marks the 2nd, which
    // was worked, but does not replace the descriptions of the 8th. The "R" row of the 15th has an
    // empty description and still gets the D.S.R. mark.
    const ponto::Detalhado d = ponto::LinhasDetalhadas(
        {g(1, "08:00:00", "16:00:00", "R", "** D.S.R. **"), g(2, "08:00:00", "12:00:00", "A", ""),
         g(2, "13:00:00", "17:00:00", "P", ""), g(3, "08:00:00", "00:00:00", "A", ""),
         g(8, "08:00:00", "16:00:00", "R", "** D.S.R. **"), g(8, "08:00:00", "16:00:00", "R", "Feriado: CARNAVAL"),
         g(9, "08:00:00", "16:00:00", "E", "Ferias!"), g(10, "08:00:00", "16:00:00", "F", "Folga Integral"),
         g(11, "08:00:00", "16:00:00", "I", "INSS"), g(15, "08:00:00", "16:00:00", "R", "")},
        QStringLiteral("ANA"), {{QDate(2026, 2, 2), QStringLiteral("ANIVERSARIO CIDADE")}, {QDate(2026, 2, 8), QStringLiteral("CARNAVAL")}});
    struct Caso {
        int dia;
        const char* fim;    // the line's end of the day, or of its first period when alone
        const char* marca;
    } casos[] = {{1, "", "** D.S.R. **"},
                 {2, "17:00:00", "Feriado trabalhado: ANIVERSARIO CIDADE"},
                 {3, "", ""},
                 {8, "", "** D.S.R. **"},
                 {8, "", "Feriado: CARNAVAL"},
                 {9, "", "Ferias!"},
                 {10, "", "Folga Integral"},
                 {11, "", "INSS"},
                 {15, "", "** D.S.R. **"}};
    // Must stop the test on a mismatch, because the loop below indexes casos by the position of
    // the line.
    ASSERT_EQ(d.linhas.size(), int(std::size(casos)));
    for (int i = 0; i < d.linhas.size(); ++i) {
        const auto& l = d.linhas[i];
        SCOPED_TRACE(casos[i].dia);
        EXPECT_EQ(l.data.day(), casos[i].dia);
        EXPECT_EQ(l.marca, QString::fromUtf8(casos[i].marca));
        EXPECT_EQ(l.fimExpediente, QString::fromLatin1(casos[i].fim));
        EXPECT_EQ(l.funcionario, QStringLiteral("ANA"));
    }
    // Index 2 is the 3rd, a single period ending at 00:00:00, so the word goes where a lone
    // period's end is written.
    EXPECT_EQ(d.linhas[2].inicioAlmoco, QStringLiteral("Incompleta"));
}

class PontoRelatorios : public Base {};

// "TODOS": every employee with rows in the period, by name, each with his own lines and the
// holidays of the calendar; the totals of them all.
TEST_F(PontoRelatorios, DetalhadoDeTodos)
{
    // The codes run opposite to the names, so ABEL coming first below shows that the order is by
    // name and not by code.
    funcionario(934, QStringLiteral("ZULMIRA"));
    funcionario(935, QStringLiteral("ABEL"));
    // The date is deleted first so that the calendar holds CARNAVAL once for it, whatever was
    // there before.
    sql(QStringLiteral("delete from feriados where data = '2026-02-17'; "
                       "insert into feriados (data, descricao) values ('2026-02-17', 'CARNAVAL'); "
                       "insert into horas (codigo_vendedor, nome_vendedor, data, horai, horas, status, descricao) values "
                       "(934, 'ZULMIRA', '2026-02-17', '08:00:00', '12:00:00', 'A', null), "
                       "(935, 'ABEL', '2026-02-15', '08:00:00', '16:00:00', 'R', '** D.S.R. **'), "
                       "(935, 'ABEL', '2026-02-16', '08:00:00', '12:00:00', 'A', null)"));
    const ponto::Detalhado d = ponto::RelatorioDetalhado(banco(), std::nullopt, QDate(2026, 2, 15), QDate(2026, 2, 17));
    QStringList t;
    // With nullopt the report covers everyone, so lines of other employees in the database are
    // left out of the comparison.
    for (const auto& l : d.linhas)
        if (l.funcionario == QLatin1String("ABEL") || l.funcionario == QLatin1String("ZULMIRA"))
            t << QStringLiteral("%1 %2 %3").arg(l.funcionario, l.data.toString(QStringLiteral("dd")), l.marca);
    EXPECT_EQ(t, (QStringList{QStringLiteral("ABEL 15 ** D.S.R. **"), QStringLiteral("ABEL 16 "),
                              QStringLiteral("ZULMIRA 17 Feriado trabalhado: CARNAVAL")}));
    // The same period for one code: ZULMIRA's single 08-12 line, four hours.
    const ponto::Detalhado so = ponto::RelatorioDetalhado(banco(), 934, QDate(2026, 2, 15), QDate(2026, 2, 17));
    ASSERT_EQ(so.linhas.size(), 1);
    EXPECT_EQ(so.minutosTrabalhados, 4 * 60);
    // ZULMIRA's 4 plus ABEL's 8 of paid rest and 4 worked. It is a lower bound because the total,
    // unlike the list above, is not filtered by name.
    EXPECT_GE(d.minutosTrabalhados, (4 + 8 + 4) * 60);
}

TEST_F(PontoRelatorios, TotaisSaldosEMeses)
{
    funcionario(931, QStringLiteral("ZECA"));
    funcionario(932, QStringLiteral("ANA"), {}, QStringLiteral("N"));
    funcionario(933, QStringLiteral("BIA"));
    // ZECA's February is 4:00 worked plus 2:30 of status "F", giving 6:30, so days off count here;
    // his March row falls outside the period. BIA has no rows and must still appear, with zeros.
    sql(QStringLiteral("insert into horas (codigo_vendedor, data, horai, horas, status) values "
                       "(931, '2026-02-02', '08:00:00', '12:00:00', 'A'), (931, '2026-02-03', '08:00:00', '10:30:00', 'F'), "
                       "(932, '2026-02-02', '08:00:00', '09:15:00', 'A'), (931, '2026-03-02', '08:00:00', '12:00:00', 'A')"));
    const auto t = ponto::RelatorioTotais(banco(), std::nullopt, QDate(2026, 2, 1), QDate(2026, 2, 28));
    QStringList tt;
    for (const auto& x : t)
        if (x.funcionario == QLatin1String("ANA") || x.funcionario == QLatin1String("BIA") || x.funcionario == QLatin1String("ZECA"))
            tt << QStringLiteral("%1 %2:%3").arg(x.funcionario).arg(x.horas).arg(x.minutos);
    EXPECT_EQ(tt, (QStringList{QStringLiteral("ANA 1:15"), QStringLiteral("BIA 0:0"), QStringLiteral("ZECA 6:30")}));

    // ZECA's balances add up to 70 - 150 + 5 = -75 minutes, expected as -1 hour and -15 minutes,
    // with the sign on both parts. His months are inserted out of order for the last check.
    sql(QStringLiteral("insert into apuracao_horas (codigo_funcionario, nome_funcionario, mes_ano_apuracao, saldo_horas, saldo_minutos) "
                       "values (931, 'ZECA', '02/2025', 1, 10), (931, 'ZECA', '01/2026', -2, -30), (931, 'ZECA', '12/2025', 0, 5), "
                       "(932, 'ANA', '01/2026', 9, 0)"));
    QStringList s;
    for (const auto& x : ponto::RelatorioSaldos(banco(), std::nullopt))
        if (x.codigo >= 931 && x.codigo <= 933) s << QStringLiteral("%1 %2 %3").arg(x.nome).arg(x.horas).arg(x.minutos);
    EXPECT_EQ(s, (QStringList{QStringLiteral("ZECA -1 -15"), QStringLiteral("BIA 0 0")}));  // ANA inactive
    QStringList m;
    // The order must be chronological: sorted as text, "01/2026" would come before "02/2025".
    for (const auto& x : ponto::RelatorioSaldosMensais(banco(), 931)) m << x.mesAno;
    EXPECT_EQ(m, (QStringList{QStringLiteral("02/2025"), QStringLiteral("12/2025"), QStringLiteral("01/2026")}));
}

}  // namespace
