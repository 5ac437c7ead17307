// State codes, dates, time zones, validators and XML text helpers.
#include "fiscal/framework/pcnauxiliar.h"
#include "platform/exception.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>
#include <vector>

namespace {
// Parts left out are zero, so dtAuxiliar(2018, 12, 1) is midnight of that day, which matters in
// the cases at the edges of summer time.
TDateTime dtAuxiliar(int y, int m, int d, int h = 0, int n = 0, int s = 0)
{
    return TDateTime::encodeDateTime(y, m, d, h, n, s);
}
// Settings in tzPCN mode, where the offset follows from the state and the date. Tests that expect
// fixed offsets need it, since a new TTimeZoneConf starts in tzSistema and would depend on the
// machine's zone.
TTimeZoneConf pcnAuxiliar()
{
    TTimeZoneConf c;
    c.SetModoDeteccao(tzPCN);
    return c;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// 8.103

TEST(EstadoCodigos, Conversions)
{
    EXPECT_EQ(CodigoParaUF(35), QStringLiteral("SP"));
    EXPECT_EQ(CodigoParaUF(12), QStringLiteral("AC"));
    EXPECT_EQ(CodigoParaUF(17), QStringLiteral("TO"));
    // 90 and 91 both read as DF, whose own code is 53, so the two conversions aren't inverses: 91
    // gives DF, and DF gives 53.
    EXPECT_EQ(CodigoParaUF(90), QStringLiteral("DF"));
    EXPECT_EQ(CodigoParaUF(91), QStringLiteral("DF"));
    EXPECT_EQ(CodigoParaUF(99), QString());
    EXPECT_EQ(CodigoParaUF(0), QString());
    EXPECT_EQ(UFparaCodigo(QStringLiteral("SP")), 35);
    EXPECT_EQ(UFparaCodigo(QStringLiteral("DF")), 53);
    // A code of 0 doesn't by itself mean a bad state: EX has no code but passes ValidarUF below.
    EXPECT_EQ(UFparaCodigo(QStringLiteral("EX")), 0);
    EXPECT_EQ(UFparaCodigo(QStringLiteral("sp")), 0);
    EXPECT_EQ(UFparaCodigo(QStringLiteral("XX")), 0);
    EXPECT_TRUE(ValidarUF(QStringLiteral("EX")));
    EXPECT_FALSE(ValidarUF(QStringLiteral("sp")));
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(99));
    const char *const ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                               "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    // The round trip starts from the text because several codes can share one state; starting from
    // 90 or 91 it would not return to the same code.
    for (const char *u : ufs)
        EXPECT_EQ(CodigoParaUF(UFparaCodigo(QLatin1String(u))), QLatin1String(u)) << u;
}

TEST(Datas, Texts)
{
    EXPECT_EQ(DateTimeTodh(dtAuxiliar(2018, 1, 10, 14, 5, 9)), QStringLiteral("2018-01-10T14:05:09"));
    // The offset is appended to the clock time as given; 14:05:09 doesn't move.
    EXPECT_EQ(DateTimeTodhUTC(dtAuxiliar(2018, 1, 10, 14, 5, 9), QStringLiteral("-02:00")),
              QStringLiteral("2018-01-10T14:05:09-02:00"));
    EXPECT_EQ(DateTimeWithTimeZone(dtAuxiliar(2018, 1, 10, 14, 5, 9), QStringLiteral("SP"), pcnAuxiliar()),
              QStringLiteral("2018-01-10T14:05:09-02:00"));
    EXPECT_EQ(DateTimeWithTimeZone(dtAuxiliar(2018, 1, 10, 14, 5, 9), 35, pcnAuxiliar()), QStringLiteral("2018-01-10T14:05:09-02:00"));
}

TEST(Datas, EasterAndCarnival)
{
    struct C { int ano, mes, dia; };
    // Gauss's formula gives 26 April for 1981 and 2076 and 25 April for 1954 and 2049, a week
    // late, so these years exercise its two corrections. 1943 and 2038 fall on a genuine 25 April,
    // the latest possible Easter, and must not be corrected.
    const C pascoa[] = {{1954, 4, 18}, {1981, 4, 19}, {2049, 4, 18}, {2076, 4, 19}, {2012, 4, 8}, {2019, 4, 21},
                        {2024, 3, 31}, {2000, 4, 23}, {2008, 3, 23}, {2018, 4, 1}, {2038, 4, 25}, {1943, 4, 25}};
    for (const C &c : pascoa)
        EXPECT_EQ(GetDataDaPascoa(c.ano), TDateTime::encodeDate(c.ano, c.mes, c.dia)) << c.ano;
    // Carnival is 47 days before Easter: 8 April 2012 less 47 days is 21 February, and 21 April
    // 2019 less 47 days is 5 March.
    EXPECT_EQ(GetDataDoCarnaval(2012), TDateTime::encodeDate(2012, 2, 21));
    EXPECT_EQ(GetDataDoCarnaval(2019), TDateTime::encodeDate(2019, 3, 5));
    EXPECT_EQ(GetPrimeiroDomingoDoMes(2018, 11), TDateTime::encodeDate(2018, 11, 4));
    // 1 October 2017 was itself a Sunday, so the third one is 1 + 14 = 15. Counting from the
    // Sunday after it would give the 22nd.
    EXPECT_EQ(GetTerceiroDomingoDoMes(2017, 10), TDateTime::encodeDate(2017, 10, 15));
}

TEST(Datas, DaylightSavingPeriods)
{
    EXPECT_EQ(GetInicioDoHorarioDeVerao(2017), TDateTime::encodeDate(2017, 10, 15));
    EXPECT_EQ(GetInicioDoHorarioDeVerao(2018), TDateTime::encodeDate(2018, 11, 4));
    // A year without a start gives a zero date, so a caller has to test isZero() before comparing
    // with it.
    EXPECT_TRUE(GetInicioDoHorarioDeVerao(2019).isZero());
    EXPECT_EQ(GetFimDoHorarioDeVerao(2012), TDateTime::encodeDate(2012, 2, 26)); // third Sunday was Carnival's
    // Carnival 2018 was on 13 February, so its Sunday was the 11th and the third Sunday, the 18th,
    // stays.
    EXPECT_EQ(GetFimDoHorarioDeVerao(2018), TDateTime::encodeDate(2018, 2, 18));
    // This end closes the period that began in November 2018, which is why 2019 has an end but no
    // start.
    EXPECT_EQ(GetFimDoHorarioDeVerao(2019), TDateTime::encodeDate(2019, 2, 17));
    EXPECT_TRUE(GetFimDoHorarioDeVerao(2020).isZero());
}

TEST(Datas, OffsetEdgesByStateTable)
{
    struct C { const char *uf; TDateTime quando; const char *offset; };
    // The start is inclusive: midnight of 4 November 2018 already has -02:00, one second earlier
    // still has -03:00. The end midnight still counts as summer time, and -03:00 begins after it,
    // as the 2012 rows show to the second. AM, RR, AC, BA and PE get no summer hour in December,
    // and the code 90 is treated like DF.
    const C casos[] = {
        {"SP", dtAuxiliar(2018, 10, 20, 12), "-03:00"},
        {"SP", dtAuxiliar(2018, 11, 3, 23, 59, 59), "-03:00"},
        {"SP", dtAuxiliar(2018, 11, 4, 0, 0), "-02:00"},
        {"SP", dtAuxiliar(2019, 2, 17, 0, 0), "-02:00"},
        {"SP", dtAuxiliar(2019, 2, 17, 0, 1), "-03:00"},
        {"SP", dtAuxiliar(2012, 2, 19, 12), "-02:00"},
        {"SP", dtAuxiliar(2012, 2, 26, 0, 0), "-02:00"},
        {"SP", dtAuxiliar(2012, 2, 26, 0, 0, 1), "-03:00"},
        {"SP", dtAuxiliar(2017, 10, 14, 23, 59), "-03:00"},
        {"SP", dtAuxiliar(2017, 10, 15, 0, 0), "-02:00"},
        {"SP", dtAuxiliar(2018, 1, 10, 14, 5, 9), "-02:00"},
        {"SP", dtAuxiliar(2019, 10, 1), "-03:00"},
        {"SP", dtAuxiliar(2019, 12, 25), "-03:00"},
        {"SP", dtAuxiliar(2020, 1, 15), "-03:00"},
        {"RS", dtAuxiliar(2018, 12, 1), "-02:00"},
        {"DF", dtAuxiliar(2018, 12, 1), "-02:00"},
        {"", dtAuxiliar(2018, 12, 1), "-02:00"},
        {"90", dtAuxiliar(2018, 12, 1), "-02:00"},
        {"MT", dtAuxiliar(2018, 12, 1), "-03:00"},
        {"MS", dtAuxiliar(2018, 6, 1), "-04:00"},
        {"AM", dtAuxiliar(2018, 12, 1), "-04:00"},
        {"RR", dtAuxiliar(2018, 12, 1), "-04:00"},
        {"AC", dtAuxiliar(2018, 12, 1), "-05:00"},
        {"BA", dtAuxiliar(2018, 12, 1), "-03:00"},
        {"PE", dtAuxiliar(2018, 12, 1), "-03:00"},
        {"EX", dtAuxiliar(2018, 12, 1), "-03:00"},
    };
    const TTimeZoneConf conf = pcnAuxiliar();
    for (const C &c : casos) {
        EXPECT_EQ(GetUTCUF(QLatin1String(c.uf), c.quando), QLatin1String(c.offset)) << c.uf << " " << c.quando.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        // In tzPCN mode GetUTC has to give the state table's answer, so both functions run over
        // the same rows.
        EXPECT_EQ(GetUTC(QLatin1String(c.uf), c.quando, conf), QLatin1String(c.offset));
    }
    // The answer depends on the state as well as the date: on the same December day AM isn't in
    // summer time and SP is.
    EXPECT_FALSE(IsHorarioDeVerao(QStringLiteral("AM"), dtAuxiliar(2018, 12, 1)));
    EXPECT_TRUE(IsHorarioDeVerao(QStringLiteral("SP"), dtAuxiliar(2018, 12, 1)));
}

TEST(Datas, SystemModeUsesTheDateAsked)
{
    const QTimeZone sp(QByteArrayLiteral("America/Sao_Paulo"));
    // ASSERT ends the test here if the zone data is absent, since an invalid zone would make the
    // offsets below meaningless.
    ASSERT_TRUE(sp.isValid());
    EXPECT_EQ(GetUTCDoFuso(sp, dtAuxiliar(2018, 1, 10, 14)), QStringLiteral("-02:00")); // summer time then
    EXPECT_EQ(GetUTCDoFuso(sp, dtAuxiliar(2018, 6, 10, 14)), QStringLiteral("-03:00"));
    EXPECT_EQ(GetUTCDoFuso(sp, dtAuxiliar(2023, 1, 10, 14)), QStringLiteral("-03:00"));
    const QTimeZone ny(QByteArrayLiteral("America/New_York"));
    // In the northern hemisphere July has the summer offset, the reverse of São Paulo, so a rule
    // tied to the month would fail here.
    EXPECT_EQ(GetUTCDoFuso(ny, dtAuxiliar(2023, 7, 1)), QStringLiteral("-04:00"));
    EXPECT_EQ(GetUTCDoFuso(ny, dtAuxiliar(2023, 1, 1)), QStringLiteral("-05:00"));
    EXPECT_EQ(GetUTCDoFuso(QTimeZone(QByteArrayLiteral("Asia/Kolkata")), dtAuxiliar(2023, 1, 1)), QStringLiteral("+05:30"));
    // tzSistema follows the computer's zone rules for the date asked
    const TTimeZoneConf sis;
    const QDateTime jan(QDate(2018, 1, 10), QTime(14, 0), Qt::LocalTime);
    // The expected text comes from the running machine, because its zone isn't fixed. January and
    // July are both asked so that using today's offset for both dates fails wherever the zone has
    // summer time.
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), dtAuxiliar(2018, 1, 10, 14), sis), FormatarOffsetUTC(jan.offsetFromUtc()));
    const QDateTime jul(QDate(2018, 7, 10), QTime(14, 0), Qt::LocalTime);
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), dtAuxiliar(2018, 7, 10, 14), sis), FormatarOffsetUTC(jul.offsetFromUtc()));
    EXPECT_EQ(FormatarOffsetUTC(-3 * 3600), QStringLiteral("-03:00"));
    EXPECT_EQ(FormatarOffsetUTC(0), QStringLiteral("+00:00"));
    // The sign has to be set aside before dividing: -12600 seconds is 3 h 30 min below zero, while
    // rounding -3.5 hours down would give -04.
    EXPECT_EQ(FormatarOffsetUTC(-(3 * 3600 + 1800)), QStringLiteral("-03:30"));
}

TEST(TimeZoneConf, ManualOffsetChecks)
{
    TTimeZoneConf c;
    c.SetTimeZoneStr(QStringLiteral("-03:00"));
    EXPECT_TRUE(c.TimeZoneStr().isEmpty()); // tzSistema drops any text
    c.SetModoDeteccao(tzManual);
    EXPECT_EQ(c.TimeZoneStr(), GetUTCSistema()); // filled with the computer's offset
    struct C { const char *valor; const char *mensagem; };
    // Each row pairs a refused text with its message. "03:00 " ends in a space to reach six
    // characters, so that the sign check and not the length check reports it. The hour range isn't
    // symmetric: "-12:00" fails while "+14:00" passes below. Letters in the hour place are
    // reported as an hour out of range.
    const C ruins[] = {
        {"+15:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"-03:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
        {"03:00 ", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-0300", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-ab:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
    };
    for (const C &r : ruins) {
        // Taken before the call, to prove below that a refused text leaves the earlier setting
        // unchanged.
        const QString antes = c.TimeZoneStr();
        try {
            c.SetTimeZoneStr(QLatin1String(r.valor));
            ADD_FAILURE() << r.valor;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(r.mensagem)) << r.valor;
        }
        EXPECT_EQ(c.TimeZoneStr(), antes);
    }
    c.SetTimeZoneStr(QStringLiteral("-03:30"));
    EXPECT_EQ(c.TimeZoneStr(), QStringLiteral("-03:30"));
    c.SetTimeZoneStr(QStringLiteral("+14:00"));
    // A manual offset wins over the state and the date: SP in January 2018 has -02:00 by the state
    // table but gets +14:00 here.
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), dtAuxiliar(2018, 1, 1), c), QStringLiteral("+14:00"));
    // Blank text isn't a length error; it brings back the computer's offset, as entering tzManual
    // did.
    c.SetTimeZoneStr(QStringLiteral("  "));
    EXPECT_EQ(c.TimeZoneStr(), GetUTCSistema());
    c.SetModoDeteccao(tzPCN);
    EXPECT_TRUE(c.TimeZoneStr().isEmpty());
    // Assign copies both fields without the checks
    TTimeZoneConf d;
    TTimeZoneConf m;
    m.SetModoDeteccao(tzManual);
    m.SetTimeZoneStr(QStringLiteral("-04:00"));
    // d is still in tzSistema here. Copying the text through the setter before the mode would lose
    // it, which the checks below would show.
    d.Assign(m);
    EXPECT_EQ(d.ModoDeteccao(), tzManual);
    EXPECT_EQ(d.TimeZoneStr(), QStringLiteral("-04:00"));
}

TEST(TimeZoneConf, EachWriterUsesItsOwnSettingsAcrossThreads)
{
    // Workers write dates with their own settings while the process-wide setting keeps changing.
    std::atomic<bool> parar{false};
    // One manual setting and one by state are swapped into the process-wide object without pause,
    // so a worker that read it instead of its own settings would pick up +05:00 or a state offset.
    std::thread mexe([&] {
        TTimeZoneConf a, b;
        a.SetModoDeteccao(tzManual);
        a.SetTimeZoneStr(QStringLiteral("+05:00"));
        b.SetModoDeteccao(tzPCN);
        while (!parar) {
            TimeZoneConf().Assign(a);
            TimeZoneConf().Assign(b);
        }
    });
    std::atomic<int> erros{0};
    std::vector<std::thread> ws;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the threads run. The
        // other captures can be references, since the workers are joined before those variables go
        // out of scope.
        ws.emplace_back([&, t] {
            TTimeZoneConf meu;
            meu.SetModoDeteccao(tzManual);
            // Worker 0 uses -01:00 and worker 3 uses -04:00, so a mix-up between two workers'
            // settings also shows as an error.
            meu.SetTimeZoneStr(QStringLiteral("-0%1:00").arg(t + 1));
            const QString esperado = QStringLiteral("2018-01-10T14:05:09-0%1:00").arg(t + 1);
            for (int i = 0; i < 2000; ++i)
                if (DateTimeWithTimeZone(dtAuxiliar(2018, 1, 10, 14, 5, 9), QStringLiteral("SP"), meu) != esperado)
                    ++erros;
        });
    }
    for (auto &w : ws)
        w.join();
    // The flag is set after the workers are joined, so the process-wide setting keeps changing
    // during their whole run. It has to be set before the next join, which would otherwise wait
    // forever.
    parar = true;
    mexe.join();
    EXPECT_EQ(erros.load(), 0);
    // The process-wide object outlives the test, so it is put back to the default; otherwise later
    // tests that pass no settings would inherit one of the two used here.
    TimeZoneConf().Assign(TTimeZoneConf());
}

TEST(TimeZoneConf, ProcessWideStaysForCompatibility)
{
    TTimeZoneConf p = pcnAuxiliar();
    TimeZoneConf().Assign(p);
    // No settings are passed, so the offset comes from the process-wide object changed just above.
    EXPECT_EQ(GetUTC(QStringLiteral("SP"), dtAuxiliar(2018, 1, 10)), QStringLiteral("-02:00"));
    EXPECT_EQ(DateTimeWithTimeZone(dtAuxiliar(2018, 6, 10, 1, 2, 3), QStringLiteral("AM")), QStringLiteral("2018-06-10T01:02:03-04:00"));
    QString tz;
    // The moment comes back unchanged and the offset is delivered through the pointer, so both are
    // checked.
    EXPECT_EQ(AjustarDataHoraParaUf(QStringLiteral("SP"), dtAuxiliar(2018, 1, 10), &tz), dtAuxiliar(2018, 1, 10));
    EXPECT_EQ(tz, QStringLiteral("-02:00"));
    TimeZoneConf().Assign(TTimeZoneConf());
    EXPECT_EQ(TimeZoneConf().ModoDeteccao(), tzSistema);
}

// ---------------------------------------------------------------------------------------------
// 8.104

TEST(Validadores, CnpjCpfOnRealValues)
{
    struct C { const char *doc; bool cnpj; bool valido; };
    // For 123456780001 the weighted sum is 222, remainder 2 by 11, so the first digit is 11 - 2 =
    // 9; with it the next sum is 237, remainder 6, second digit 5. The CPF 11111111111 satisfies
    // the arithmetic (54 and 65 both leave 10, giving 1 and 1), so repeated digits need a rule of
    // their own. Usual punctuation is accepted, a stray letter isn't.
    const C casos[] = {
        {"33000167000101", true, true},  {"00000000000191", true, true}, {"33592510000154", true, true},
        {"60746948000112", true, true},  {"12345678000195", true, true}, {"12.345.678/0001-95", true, true},
        {"12345678000196", true, false}, {"12345678000185", true, false}, {"11111111111111", true, false},
        {"1234567800019", true, false},  {"", true, false},               {"12345678000195x", true, false},
        {"11144477735", false, true},    {"52998224725", false, true},    {"111.444.777-35", false, true},
        {"11144477736", false, false},   {"11111111111", false, false},   {"1114447773", false, false},
    };
    for (const C &c : casos) {
        if (c.cnpj)
            EXPECT_EQ(ValidarCNPJ(QLatin1String(c.doc)), c.valido) << c.doc;
        else
            EXPECT_EQ(ValidarCPF(QLatin1String(c.doc)), c.valido) << c.doc;
        // The combined check isn't told the kind of document, so it has to reach the same answer
        // from the text alone.
        EXPECT_EQ(ValidarCNPJouCPF(QLatin1String(c.doc)), c.valido) << c.doc;
    }
}

TEST(Validadores, GtinOnRealValues)
{
    struct C { const char *gtin; bool valido; bool prefixo; };
    // With weights 1 and 3 in turn, 789100031550 sums to 73, so the check digit is 7. A 1 in front
    // for the 14-digit form adds 3, giving 76 and the digit 4. 2001234567893 and 9991234567890
    // have a right digit but a refused prefix, so one check doesn't replace the other.
    const C casos[] = {
        {"7891000315507", true, true}, {"7894900011517", true, true}, {"7896004000855", true, true},
        {"4006381333931", true, true}, {"036000291452", true, true},  {"96385074", true, true},
        {"17891000315504", true, true}, {"7891000315508", false, true}, {"789100031550", false, true},
        {"78910003155077", false, true}, {"SEM GTIN", false, false},   {"2001234567893", true, false},
        {"9780306406157", true, true},  {"9991234567890", true, false},
    };
    for (const C &c : casos) {
        EXPECT_EQ(ValidarGTIN(QLatin1String(c.gtin)), c.valido) << c.gtin;
        // The prefix is compared for valid codes alone; in the other rows the third field has no
        // effect.
        if (c.valido) {
            EXPECT_EQ(ValidarPrefixoGTIN(QLatin1String(c.gtin)), c.prefixo) << c.gtin;
        }
    }
}

TEST(Validadores, MunicipalityCheckDigit)
{
    struct C { int codigo; bool valido; };
    // For 355030, weights 1 and 2 in turn, adding the digits of each product, give 3+1+5+0+3+0 =
    // 12, so the check digit is 8. 2201919 and 2201988 are exceptions: the arithmetic would give 1
    // and 6. 9999999 is accepted although it would need a 6. Six or eight digits are refused.
    const C casos[] = {
        {9999999, true},  {3550308, true},  {3304557, true},  {5300108, true},  {4106902, true},
        {2304400, true},  {2927408, true},  {4314902, true},  {1302603, true},  {2201919, true},
        {2201910, false}, {2201988, true},  {5203962, true},  {3550300, false}, {3550301, false},
        {3550309, false}, {3500003, false}, {9950308, false}, {355030, false},  {35503080, false},
    };
    for (const C &c : casos)
        EXPECT_EQ(ValidarMunicipio(c.codigo), c.valido) << c.codigo;
    for (int d = 0; d <= 9; ++d)
        if (d != 8) {
            EXPECT_FALSE(ValidarMunicipio(3550300 + d)) << d;
        }
    // an exception code's first six digits accept only the exception itself
    EXPECT_TRUE(ValidarMunicipio(3117836));
    // 311783 sums to 25, which would make the digit 5, yet 3117835 is refused because 3117836
    // takes that number.
    EXPECT_FALSE(ValidarMunicipio(3117835));
}

TEST(Validadores, CountryCheckDigit)
{
    struct C { int codigo; int esperado; };
    // The result has three states and must not be read as true or false, as -1 would count as
    // true. With weights 4, 3 and 2, 105 gives 14, remainder 3 by 11, so the digit is 8. 1066 has
    // its right digit too (16, remainder 5, digit 6) but gives 0 instead of 1, while 1067 fails on
    // the digit with -1.
    const C casos[] = {{1058, 1}, {1059, -1}, {1066, 0}, {132, 1}, {9946, 1}, {8958, 1}, {1067, -1}, {5517, 1}, {1060, -1}};
    for (const C &c : casos)
        EXPECT_EQ(ValidarCodigoPais(c.codigo), c.esperado) << c.codigo;
}

TEST(Validadores, OtherRules)
{
    EXPECT_TRUE(ValidarAAMM(QStringLiteral("9912")));
    EXPECT_TRUE(ValidarAAMM(QStringLiteral("1801")));
    // The last two digits are the month, and 13 is out of range.
    EXPECT_FALSE(ValidarAAMM(QStringLiteral("2013")));
    EXPECT_FALSE(ValidarAAMM(QStringLiteral("201")));
    EXPECT_FALSE(ValidarAAMM(QStringLiteral("18a1")));
    // Whether 2 is accepted depends on the second argument: refused with 3.10, accepted with 4.00.
    EXPECT_FALSE(ValidarMod(2, 3.10));
    EXPECT_TRUE(ValidarMod(2, 4.00));
    EXPECT_TRUE(ValidarMod(1, 3.10));
    EXPECT_FALSE(ValidarMod(3, 4.00));
    EXPECT_TRUE(ValidarCListServ(101));
    EXPECT_TRUE(ValidarCListServ(1001));
    EXPECT_TRUE(ValidarCListServ(4001));
    EXPECT_FALSE(ValidarCListServ(714));
    EXPECT_FALSE(ValidarCListServ(1707));
    EXPECT_FALSE(ValidarCListServ(301));
    EXPECT_TRUE(ValidarNumeros(QStringLiteral("0123")));
    EXPECT_FALSE(ValidarNumeros(QString()));
    EXPECT_FALSE(ValidarNumeros(QStringLiteral("1 2")));
    EXPECT_TRUE(ValidarIE(QStringLiteral("ISENTO"), QStringLiteral("SP")));
    // The punctuation is skipped and the last digit checked: 11004249011 with weights 3, 2 and
    // then 10 down to 2 gives 125, remainder 4 by 11, so 4 passes and 5 doesn't.
    EXPECT_TRUE(ValidarIE(QStringLiteral("110.042.490.114"), QStringLiteral("SP")));
    EXPECT_FALSE(ValidarIE(QStringLiteral("110.042.490.115"), QStringLiteral("SP")));
}

TEST(Validadores, SuframaNeverRaises)
{
    struct C { const char *isuf; bool valido; };
    // Unlike for CNPJ and CPF, punctuation isn't accepted. For 10001234 the weights 9 down to 2
    // give 39, remainder 6 by 11, so the digit is 11 - 6 = 5 and a 6 fails.
    const C casos[] = {{"100012345", true}, {"100012346", false}, {"10001234", false}, {"10.001234-5", false},
                       {"1000-12345", false}, {"", false}, {"abcdefghi123456789", false}, {"1000123450", true}};
    for (const C &c : casos) {
        // Kept apart from the value check so that an exception on letters or a short text is
        // reported as such.
        EXPECT_NO_THROW(ValidarISUF(QLatin1String(c.isuf))) << c.isuf;
        EXPECT_EQ(ValidarISUF(QLatin1String(c.isuf)), c.valido) << c.isuf;
    }
}

TEST(TextoXML, FilterAndReverse)
{
    // The last two arguments turn a line break into the given text. CR and LF count as one break,
    // so a single ";" appears, and each ampersand of the input is escaped once although the other
    // escapes add ampersands of their own.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("  Pão & Cia\r\n<Ltda>  "), true, true, QStringLiteral(";")),
              QStringLiteral("Pao &amp; Cia;&lt;Ltda&gt;"));
    EXPECT_EQ(FiltrarTextoXML(false, QStringLiteral("a  b\"'"), false, false), QStringLiteral("a  b&quot;&#39;"));
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("a\tb"), true), QStringLiteral("a b"));
    EXPECT_EQ(FiltrarTextoXML(true, QString::fromUtf8("ÁÉÍÓÚ àèìòù ãõ âêô ç ñ ü Nº"), true),
              QStringLiteral("AEIOU aeiou ao aeo c n u No"));
    // Accents are kept here, but the text still has to fit the code page: the euro sign does, and
    // Ā becomes a question mark.
    EXPECT_EQ(FiltrarTextoXML(true, QString::fromUtf8("€ ĀB"), false), QString::fromUtf8("€ ?B")); // code page
    // A line feed asked for as the replacement has to survive, so it can't be treated like the tab
    // above, which becomes a space.
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("a\nb"), true, true, QStringLiteral("\n")), QStringLiteral("a\nb"));
    EXPECT_EQ(FiltrarTextoXML(true, QStringLiteral("a\r\nb"), true, true, QString()), QStringLiteral("ab"));

    struct C { const char *entrada; const char *saida; };
    // Decoding is done once, so &amp;lt; ends as &lt; and goes no further. 233 and xE9 are one
    // character in decimal and hex. x1F600 lies beyond 16 bits and takes two QChar units. Zero,
    // the lone surrogate xD800 and unknown names stay as written. CDATA content loses its wrapper
    // but isn't decoded.
    const C casos[] = {
        {"a &amp;lt; b", "a &lt; b"},
        {"&#x41;BC", "ABC"},
        {"&#65;&#x42;&#X43;", "ABC"},
        {"&#233;t&#xE9;", "\xC3\xA9t\xC3\xA9"},
        {"&#x20AC; &#8364;", "\xE2\x82\xAC \xE2\x82\xAC"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&lt;&gt;&quot;&#39;&apos;&amp;", "<>\"''&"},
        {"&#xZZ; &#; &#0; &#xD800; &bogus;", "&#xZZ; &#; &#0; &#xD800; &bogus;"},
        {"  x  ", "x"},
        {"<![CDATA[a &amp; <b>]]>", "a &amp; <b>"},
        {"R&D", "R&D"},
    };
    for (const C &c : casos)
        EXPECT_EQ(ReverterFiltroTextoXML(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
}

TEST(TextoXML, SmallHelpers)
{
    // The width is exact, not a minimum: 12345 in 3 places loses its leading digits and gives 345.
    EXPECT_EQ(IntToStrZero(12345, 3), QStringLiteral("345"));
    EXPECT_EQ(IntToStrZero(7, 3), QStringLiteral("007"));
    // Padding to three places applies to plain numbers that are shorter, so 1A and 1234 come back
    // unchanged. With false the text is trimmed but not padded.
    EXPECT_EQ(ExecutarAjusteTagNro(true, QStringLiteral("7")), QStringLiteral("007"));
    EXPECT_EQ(ExecutarAjusteTagNro(true, QStringLiteral("10")), QStringLiteral("010"));
    EXPECT_EQ(ExecutarAjusteTagNro(true, QStringLiteral("1A")), QStringLiteral("1A"));
    EXPECT_EQ(ExecutarAjusteTagNro(true, QStringLiteral("1234")), QStringLiteral("1234"));
    EXPECT_EQ(ExecutarAjusteTagNro(false, QStringLiteral(" 7 ")), QStringLiteral("7"));
    // The second text is a list separated by bars, and one entry found in the first text is
    // enough. infNFe fails below because the entry includes xmlns.
    EXPECT_TRUE(SubStrEmSubStr(QStringLiteral("NFe xmlns=\"x\""), QStringLiteral("|?xml version|NFe xmlns|")));
    EXPECT_FALSE(SubStrEmSubStr(QStringLiteral("NFe xmlns=\"x\""), QString()));
    EXPECT_FALSE(SubStrEmSubStr(QStringLiteral("infNFe"), QStringLiteral("|NFe xmlns|")));
    // Positions count from 1, and 0 means not found: in abcb a search from 1 finds 2, and from 3
    // it finds 4.
    EXPECT_EQ(RetornarPosEx(QStringLiteral("b"), QStringLiteral("abcb"), 1), 2);
    EXPECT_EQ(RetornarPosEx(QStringLiteral("b"), QStringLiteral("abcb"), 3), 4);
    EXPECT_EQ(RetornarPosEx(QStringLiteral("x"), QStringLiteral("abcb"), 1), 0);
    EXPECT_EQ(IIf(true, 1, 2).toInt(), 1);
    EXPECT_EQ(IIf(false, 1, 2).toInt(), 2);
}

// Documents and events are dated in the emitter state's legal time whatever the machine's zone: the
// same moment (2027-01-01 02:10:05 UTC) written under TZ=UTC and under a zone far from Brazil.
TEST(FusoDaUF, DocumentoNoFusoDoEstadoEmQualquerFusoDaMaquina)
{
    // Saves TZ when created and restores it when the test is left, also by an early return. tinha
    // tells an unset variable from one set to nothing, as qgetenv gives an empty result for both.
    // The object has to exist before the first qputenv.
    struct Restaura {
        QByteArray tz = qgetenv("TZ");
        bool tinha = qEnvironmentVariableIsSet("TZ");
        ~Restaura()
        {
            if (tinha) qputenv("TZ", tz); else qunsetenv("TZ");
            tzset();
        }
    } restaura;
    const QDateTime momento(QDate(2027, 1, 1), QTime(2, 10, 5), Qt::UTC);
    struct C { const char *uf, *escrito; };
    // The moment is 02:10:05 in UTC, so AC, five hours behind, is still at 21:10:05 on 31
    // December. All the expected texts fall in the previous year.
    const C casos[] = {
        {"AC", "2026-12-31T21:10:05-05:00"}, {"AM", "2026-12-31T22:10:05-04:00"}, {"RO", "2026-12-31T22:10:05-04:00"},
        {"RR", "2026-12-31T22:10:05-04:00"}, {"MT", "2026-12-31T22:10:05-04:00"}, {"MS", "2026-12-31T22:10:05-04:00"},
        {"SP", "2026-12-31T23:10:05-03:00"}, {"PE", "2026-12-31T23:10:05-03:00"}, {"RS", "2026-12-31T23:10:05-03:00"},
        {"DF", "2026-12-31T23:10:05-03:00"},
    };
    for (const char *zona : {"UTC", "Asia/Tokyo", "America/Sao_Paulo"}) {
        qputenv("TZ", zona);
        // Without tzset() the C library may go on using the zone it read before, and local times
        // would belong to the previous round.
        tzset();
        // what a station's clock gives: the machine's wall clock, without an offset
        const TDateTime relogio = TDateTime::fromQDateTime(momento.toLocalTime());
        TTimeZoneConf sistema;
        for (const C &c : casos) {
            SCOPED_TRACE(std::string(zona) + " " + c.uf);
            const QString uf = QLatin1String(c.uf);
            // The machine's clock time is moved into the state's: under Asia/Tokyo relogio is
            // 11:10:05 on 1 January, and SP has to be written as 23:10:05 on 31 December.
            EXPECT_EQ(DateTimeWithTimeZone(relogio, uf, sistema), QLatin1String(c.escrito));
            EXPECT_EQ(DateTimeWithTimeZone(relogio, UFparaCodigo(uf), sistema), QLatin1String(c.escrito));
            // naUF carries its offset, so the text can be built from the value alone; for AC
            // offsetSecs() is -18000, written -05:00.
            const TDateTime naUF = MomentoNaUF(momento, uf);
            EXPECT_EQ(DateTimeTodhUTC(naUF, FormatarOffsetUTC(naUF.offsetSecs())), QLatin1String(c.escrito));
            // a value that carries its offset is written as it stands, in any mode
            EXPECT_EQ(DateTimeWithTimeZone(naUF, QStringLiteral("SP"), pcnAuxiliar()), QLatin1String(c.escrito));
            // the shop's stored wall clock takes the state's offset without moving
            EXPECT_EQ(DateTimeTodhUTC(HoraDaUF(dtAuxiliar(2026, 12, 29, 9, 0, 0), uf),
                                      FormatarOffsetUTC(HoraDaUF(dtAuxiliar(2026, 12, 29, 9, 0, 0), uf).offsetSecs())),
                      QStringLiteral("2026-12-29T09:00:00") + QLatin1String(c.escrito).right(6));
        }
        // the access key's year and month come from the written date (December, though the machine's clock says January)
        EXPECT_EQ(DataHoraDoDocumento(relogio, QStringLiteral("SP"), sistema).month(), 12);
    }
}
