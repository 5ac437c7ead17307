/*
 * Holds the date, code and text rules for building and reading fiscal documents: UTC offsets per
 * state, state and municipality codes, check digits and XML text. The offset of a date comes from
 * the date itself when it carries one, else from a TTimeZoneConf, whose mode picks the state's
 * rules, a fixed text or the system clock. The state's rules rest on a chain of calendar functions
 * that runs from Easter to Carnival to the ends of summer time. Overloads without a configuration
 * use one shared by the whole process; that object and the date hook are each guarded by a mutex,
 * the other functions keep no state. State names are matched in upper case, so callers normalise
 * them first where needed.
 */
#include "fiscal/framework/pcnauxiliar.h"

#include "platform/validador.h"
#include "platform/virautil.h"
#include "platform/cp1252.h"
#include "platform/exception.h"

#include <QDateTime>

#include <algorithm>

using VIRaUtil::OnlyNumber;

// =============================================================================================
// TTimeZoneConf

TTimeZoneConf::TTimeZoneConf(const TTimeZoneConf &other)
{
    // The source's lock is held while both fields are copied. The new object's own mutex is not
    // taken, since no other thread can reach it yet.
    other.Snapshot(m_modo, m_texto);
}

TTimeZoneConf &TTimeZoneConf::operator=(const TTimeZoneConf &other)
{
    Assign(other);
    return *this;
}

TTimeZoneModoDeteccao TTimeZoneConf::ModoDeteccao() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_modo;
}

QString TTimeZoneConf::TimeZoneStr() const
{
    std::lock_guard<std::mutex> g(m_mutex);
    return m_texto;
}

// Reads mode and text under one lock, so that they belong together. Calling ModoDeteccao and
// TimeZoneStr in turn could give the mode from before a change and the text from after it.
void TTimeZoneConf::Snapshot(TTimeZoneModoDeteccao &modo, QString &texto) const
{
    std::lock_guard<std::mutex> g(m_mutex);
    modo = m_modo;
    texto = m_texto;
}

void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo)
{
    std::lock_guard<std::mutex> g(m_mutex);
    // Setting the mode already in force changes nothing, so a manual text survives a repeated
    // tzManual.
    if (modo == m_modo)
        return;
    m_modo = modo;
    if (modo == tzManual) {
        // The other modes keep no text, so manual mode starts from the system's present offset
        // until SetTimeZoneStr gives another.
        if (m_texto.isEmpty())
            m_texto = GetUTCSistema();
    } else {
        m_texto.clear();
    }
}

void TTimeZoneConf::SetTimeZoneStr(const QString &value)
{
    std::lock_guard<std::mutex> g(m_mutex);
    if (value == m_texto)
        return;
    // A text is kept in manual mode only; in the others it is dropped without an error. Callers
    // therefore set the mode first and the text second.
    if (m_modo != tzManual) {
        m_texto.clear();
        return;
    }
    if (value.trimmed().isEmpty()) {
        m_texto = GetUTCSistema();
        return;
    }
    // From here each check throws before m_texto is assigned, so a refused value leaves the former
    // offset in force, and the guard frees the lock. The length check also makes the fixed
    // positions below valid.
    if (value.size() != 6)
        throw Exception(QStringLiteral("Tamanho de TimeZone deve ser 6. Ex: -03:00"));
    if (value[0] != QLatin1Char('+') && value[0] != QLatin1Char('-'))
        throw Exception(QStringLiteral("Primeiro caractere deve ser \"+,-\". Ex: -03:00"));
    if (value[3] != QLatin1Char(':'))
        throw Exception(QStringLiteral("Quarto caractere deve ser \":\". Ex: -03:00"));
    const QString hh = value.mid(1, 2), mm = value.mid(4, 2);
    // 99 lies outside both ranges, so parts that are not digits end in the range errors below.
    // "-03:00" gives hora -3 and minuto 0; "-12:00" is refused because -12 is under -11.
    int hora = 99, minuto = 99;
    if (VIRaUtil::StrIsNumber(hh))
        hora = hh.toInt() * (value[0] == QLatin1Char('-') ? -1 : 1);
    if (hora < -11 || hora > 14)
        throw Exception(QStringLiteral("Hora deve estar entre -11 a +14. Ex: -03:00"));
    if (VIRaUtil::StrIsNumber(mm))
        minuto = mm.toInt();
    if (minuto < 0 || minuto > 59)
        throw Exception(QStringLiteral("Minuto deve estar entre 0 a 59. Ex: -03:00"));
    m_texto = value;
}

void TTimeZoneConf::Assign(const TTimeZoneConf &source)
{
    if (&source == this)
        return;
    TTimeZoneModoDeteccao modo;
    QString texto;
    // Taking the two locks one after the other keeps two threads that assign a to b and b to a
    // from waiting on each other for ever.
    source.Snapshot(modo, texto); // never hold both locks at once
    std::lock_guard<std::mutex> g(m_mutex);
    m_modo = modo;
    m_texto = texto;
}

TTimeZoneConf &TimeZoneConf()
{
    // Built at the first call; the language makes that initialisation thread-safe.
    static TTimeZoneConf instance;
    return instance;
}

// =============================================================================================
// State codes

namespace {
// kCodigos and kSiglas run in parallel: an entry takes three characters in each, so a position
// found in one is valid in the other. A new entry must go to the same place in both. 90 and 91
// both give DF.
const char *const kCodigos = ".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91.";
const char *const kSiglas = ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.DF.DF.";
// Parallel by index with kSiglasUF. 90 and 91 are left out here, so DF turns back into 53 only.
const int kCodigosUF[27] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25, 41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17};
const char *const kSiglasUF[27] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                   "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
} // namespace

bool ValidarCodigoUF(int codigo)
{
    if (codigo == 90 || codigo == 91)
        return true;
    return std::find(std::begin(kCodigosUF), std::end(kCodigosUF), codigo) != std::end(kCodigosUF);
}

// EX passes as a state here, yet has no code: UFparaCodigo gives 0 for it, as for an unknown
// state.
bool ValidarUF(const QString &uf)
{
    if (uf == QLatin1String("EX"))
        return true;
    for (const char *s : kSiglasUF)
        if (uf == QLatin1String(s))
            return true;
    return false;
}

QString CodigoParaUF(int codigo)
{
    if (!ValidarCodigoUF(codigo))
        return QString();
    const QString cods = QLatin1String(kCodigos);
    // The dots on both sides keep a match from starting inside an entry. For 27, ".27." is found
    // at 3 and the two letters from position 4 of kSiglas are "AL".
    const qsizetype p = cods.indexOf(QStringLiteral(".%1.").arg(codigo, 2, 10, QLatin1Char('0')));
    if (p < 0)
        return QString();
    return QLatin1String(kSiglas).mid(p + 1, 2).toString();
}

int UFparaCodigo(const QString &uf)
{
    if (uf == QLatin1String("EX") || !ValidarUF(uf))
        return 0;
    for (int i = 0; i < 27; ++i)
        if (uf == QLatin1String(kSiglasUF[i]))
            return kCodigosUF[i];
    return 0;
}

// =============================================================================================
// Dates

QString DateTimeTodh(const TDateTime &dt)
{
    const QDate d = dt.toQDate();
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(dt.hour(), 2, 10, QLatin1Char('0'))
        .arg(dt.minute(), 2, 10, QLatin1Char('0'))
        .arg(dt.second(), 2, 10, QLatin1Char('0'));
}

QString DateTimeTodhUTC(const TDateTime &dt, const QString &tz)
{
    return DateTimeTodh(dt) + tz;
}

// Moves a date to the state's clock, with its offset attached, only in tzSistema mode and only
// when it has no offset yet. A zero date, one with an offset, or another mode gives the date back
// as it came.
TDateTime DataHoraDoDocumento(const TDateTime &dt, const QString &uf, const TTimeZoneConf &conf)
{
    if (dt.isZero() || dt.hasOffset() || conf.ModoDeteccao() != tzSistema)
        return dt;
    return MomentoNaUF(dt.toMoment(), uf);
}

QString DateTimeWithTimeZone(const TDateTime &dt, const QString &uf, const TTimeZoneConf &conf)
{
    const TDateTime d = DataHoraDoDocumento(dt, uf, conf);
    // The offset is asked for the converted date, not for dt: a conversion leaves the offset on d
    // and GetUTC returns that one, so clock time and offset in the text describe the same moment.
    return DateTimeTodhUTC(d, GetUTC(uf, d, conf));
}

QString DateTimeWithTimeZone(const TDateTime &dt, int codigoUF, const TTimeZoneConf &conf)
{
    // An unknown code becomes an empty state, which GetUTCUF treats as DF.
    return DateTimeWithTimeZone(dt, CodigoParaUF(codigoUF), conf);
}

QString DateTimeWithTimeZone(const TDateTime &dt, const QString &uf)
{
    return DateTimeWithTimeZone(dt, uf, TimeZoneConf());
}

QString DateTimeWithTimeZone(const TDateTime &dt, int codigoUF)
{
    return DateTimeWithTimeZone(dt, CodigoParaUF(codigoUF), TimeZoneConf());
}

namespace {
std::mutex g_hookMutexAuxiliar;
TAjustarDataHoraParaUfHook g_hookAuxiliar;
} // namespace

void SetOnAjustarDataHoraParaUf(TAjustarDataHoraParaUfHook hook)
{
    std::lock_guard<std::mutex> g(g_hookMutexAuxiliar);
    g_hookAuxiliar = std::move(hook);
}

TDateTime AjustarDataHoraParaUf(const QString &uf, const TDateTime &dt, const TTimeZoneConf &conf, QString *tz)
{
    // The hook is copied under the lock and called outside it, so a hook may call back into these
    // functions or replace itself without a deadlock.
    TAjustarDataHoraParaUfHook hook;
    {
        std::lock_guard<std::mutex> g(g_hookMutexAuxiliar);
        hook = g_hookAuxiliar;
    }
    // With a hook set, both the date and the offset text are the hook's. Without one the date is
    // returned unchanged and only the text is worked out. tz may be null when the caller does not
    // want it.
    if (hook) {
        QString t;
        TDateTime r = hook(uf, dt, t);
        if (tz)
            *tz = t;
        return r;
    }
    if (tz)
        *tz = GetUTC(uf, dt, conf);
    return dt;
}

TDateTime AjustarDataHoraParaUf(const QString &uf, const TDateTime &dt, QString *tz)
{
    return AjustarDataHoraParaUf(uf, dt, TimeZoneConf(), tz);
}

TDateTime AjustarDataHoraParaUf(int codigoUF, const TDateTime &dt, QString *tz)
{
    return AjustarDataHoraParaUf(CodigoParaUF(codigoUF), dt, TimeZoneConf(), tz);
}

QString GetUTC(const QString &uf, const TDateTime &dt, const TTimeZoneConf &conf)
{
    // An offset carried by the date wins over every mode.
    if (dt.hasOffset())
        return FormatarOffsetUTC(dt.offsetSecs());
    TTimeZoneModoDeteccao modo;
    QString texto;
    // Mode and text are taken in one step, so a change by another thread cannot pair tzManual with
    // a text already cleared.
    conf.Snapshot(modo, texto);
    switch (modo) {
    case tzPCN: return GetUTCUF(uf, dt);
    case tzManual: return texto;
    case tzSistema: break;
    }
    return GetUTCSistema(dt);
}

QString GetUTC(const QString &uf, const TDateTime &dt)
{
    return GetUTC(uf, dt, TimeZoneConf());
}

// The sign is taken before the division, so offsets under an hour keep it: -1800 gives "-00:30".
// Seconds that do not fill a minute are dropped.
QString FormatarOffsetUTC(int offsetSeconds)
{
    const QChar sinal = offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const int a = std::abs(offsetSeconds) / 60;
    return QStringLiteral("%1%2:%3").arg(sinal).arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

// Returns false and leaves segundos untouched when no offset can be read, so a caller may set a
// default first. For "2024-05-10T08:00:00.123-03:00" the fraction moves i from 19 to 23, the rest
// is "-03:00" and segundos becomes -10800.
bool LerFusoDataHora(const QString &dataHora, int &segundos)
{
    // after "yyyy-MM-ddTHH:mm:ss" (19 characters) and any fraction of a second
    const QString c = dataHora.trimmed();
    qsizetype i = 19;
    if (c.size() < i)
        return false;
    if (i < c.size() && (c[i] == QLatin1Char('.') || c[i] == QLatin1Char(','))) {
        ++i;
        while (i < c.size() && c[i].isDigit())
            ++i;
    }
    const QStringView resto = QStringView(c).mid(i);
    if (resto == QLatin1String("Z") || resto == QLatin1String("z")) {
        segundos = 0;
        return true;
    }
    // The length is tested first because the positions after it would lie outside a shorter text.
    if (resto.size() != 6 || (resto[0] != QLatin1Char('+') && resto[0] != QLatin1Char('-')) || resto[3] != QLatin1Char(':'))
        return false;
    for (qsizetype k : {1, 2, 4, 5})
        if (!resto[k].isDigit())
            return false;
    const int horas = resto.mid(1, 2).toInt();
    const int minutos = resto.mid(4, 2).toInt();
    if (horas > 14 || minutos > 59)
        return false;
    segundos = (horas * 60 + minutos) * 60 * (resto[0] == QLatin1Char('-') ? -1 : 1);
    return true;
}

// Takes dt as clock time in the given zone, so the offset is the one that zone has on that date,
// its summer time included.
QString GetUTCDoFuso(const QTimeZone &zone, const TDateTime &dt)
{
    const QDateTime local(dt.toQDate(), dt.toQTime(), zone);
    return FormatarOffsetUTC(local.offsetFromUtc());
}

// The offset of this moment; the overload with a date gives the one the system's zone has on that
// date, which can differ where there is summer time.
QString GetUTCSistema()
{
    return FormatarOffsetUTC(QDateTime::currentDateTime().offsetFromUtc());
}

QString GetUTCSistema(const TDateTime &dt)
{
    const QDateTime local(dt.toQDate(), dt.toQTime(), Qt::LocalTime);
    return FormatarOffsetUTC(local.offsetFromUtc());
}

namespace {
bool temHorarioDeVerao(const QString &uf)
{
    static const char *const ufs[] = {"MT", "MS", "GO", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "DF"};
    for (const char *s : ufs)
        if (uf == QLatin1String(s))
            return true;
    return false;
}
} // namespace

QString GetUTCUF(const QString &ufIn, const TDateTime &dt)
{
    QString uf = ufIn;
    // No state and the codes 90 and 91 follow DF, the same state CodigoParaUF gives for those
    // codes.
    if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91"))
        uf = QStringLiteral("DF");
    if (uf == QLatin1String("AC"))
        return QStringLiteral("-05:00");
    if (uf == QLatin1String("AM") || uf == QLatin1String("RR") || uf == QLatin1String("RO"))
        return QStringLiteral("-04:00");
    // Must stand before the general summer test: both states are in that list too, and its branch
    // would put them one hour ahead.
    if (uf == QLatin1String("MT") || uf == QLatin1String("MS"))
        return IsHorarioDeVerao(uf, dt) ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    if (temHorarioDeVerao(uf))
        return IsHorarioDeVerao(uf, dt) ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    // The remaining states, and any text that is no state, have this offset all year.
    return QStringLiteral("-03:00");
}

int FusoDaUFSegundos(const QString &uf, const TDateTime &dt)
{
    // no date: the rules in force since 2019 (no summer time)
    const TDateTime d = dt.isZero() ? TDateTime::encodeDate(2020, 6, 1) : dt;
    // The default stands if the text cannot be read. GetUTCUF returns only an offset, so a fixed
    // date of 19 characters goes before it to put it where LerFusoDataHora looks.
    int segundos = -3 * 3600;
    LerFusoDataHora(QStringLiteral("2000-01-01T00:00:00") + GetUTCUF(uf.trimmed().toUpper(), d), segundos);
    return segundos;
}

// Finds the state's clock time in two steps, because summer time depends on the local date and the
// local date on the offset. Take 12:00 UTC on 10 December 2018 in SP: the standard -03:00 gives
// 09:00, a date in summer time, so fuso is -7200 and the result is 10:00 with -02:00. An invalid
// moment gives a zero date.
TDateTime MomentoNaUF(const QDateTime &momento, const QString &uf)
{
    if (!momento.isValid())
        return TDateTime();
    const QDateTime utc = momento.toUTC();
    // the rules of a date are read on the state's standard time; only the old summer dates differ
    const int padrao = FusoDaUFSegundos(uf, TDateTime());
    const QDateTime aproximado = utc.addSecs(padrao);
    const int fuso = FusoDaUFSegundos(uf, TDateTime::fromQDate(aproximado.date()).addSecs(aproximado.time().msecsSinceStartOfDay() / 1000));
    const QDateTime parede = utc.addSecs(fuso);
    return TDateTime::fromQDate(parede.date())
        .addMSecs(parede.time().msecsSinceStartOfDay())
        .withOffset(fuso);
}

TDateTime AgoraNaUF(const QString &uf)
{
    // Starts from UTC, so the time zone set on the machine does not affect the result.
    return MomentoNaUF(QDateTime::currentDateTimeUtc(), uf);
}

TDateTime AgoraNaUF(int codigoUF)
{
    return AgoraNaUF(CodigoParaUF(codigoUF));
}

// Unlike MomentoNaUF this leaves the clock time as it is and only attaches the offset the state
// has at that time. Zero dates and dates that already have an offset pass unchanged.
TDateTime HoraDaUF(const TDateTime &paredeDaUF, const QString &uf)
{
    if (paredeDaUF.isZero() || paredeDaUF.hasOffset())
        return paredeDaUF;
    return paredeDaUF.withOffset(FusoDaUFSegundos(uf, paredeDaUF));
}

bool IsHorarioDeVerao(const QString &uf, const TDateTime &dt)
{
    if (!temHorarioDeVerao(uf))
        return false;
    const int ano = dt.year();
    TDateTime inicio, fim;
    // A season crosses the new year, so months up to September belong to the one begun the year
    // before. January 2018 is tested from 15 October 2017 to 18 February 2018.
    if (dt.month() <= 9) {
        inicio = GetInicioDoHorarioDeVerao(ano - 1);
        fim = GetFimDoHorarioDeVerao(ano);
    } else {
        inicio = GetInicioDoHorarioDeVerao(ano);
        fim = GetFimDoHorarioDeVerao(ano + 1);
    }
    // A zero start or end means there was no such season: from October 2019 on the start is zero,
    // which keeps a date from being compared with an empty limit.
    if (inicio.isZero() || fim.isZero())
        return false;
    return dt >= inicio && dt <= fim;
}

TDateTime GetPrimeiroDomingoDoMes(int ano, int mes)
{
    // Seven days in a row hold each weekday once; dayOfWeek counts Sunday as 1.
    for (int d = 1; d <= 7; ++d) {
        TDateTime t = TDateTime::encodeDate(ano, mes, d);
        if (t.dayOfWeek() == 1)
            return t;
    }
    return TDateTime();
}

TDateTime GetTerceiroDomingoDoMes(int ano, int mes)
{
    // The first Sunday falls on the 7th at the latest, so 14 days more stay within the month.
    return GetPrimeiroDomingoDoMes(ano, mes).addDays(14);
}

TDateTime GetInicioDoHorarioDeVerao(int ano)
{
    if (ano <= 2017)
        return GetTerceiroDomingoDoMes(ano, 10);
    if (ano == 2018)
        return GetPrimeiroDomingoDoMes(ano, 11);
    // The zero date tells IsHorarioDeVerao that no season starts in that year.
    return TDateTime();
}

TDateTime GetFimDoHorarioDeVerao(int ano)
{
    // The season begun in November 2018 ends in February 2019 and is the last one.
    if (ano >= 2020)
        return TDateTime();
    TDateTime domingo = GetTerceiroDomingoDoMes(ano, 2);
    const TDateTime domingoCarnaval = GetDataDoCarnaval(ano).addDays(-2);
    // An end that would fall on Carnival Sunday moves one week on. In 2015 Carnival Tuesday was 17
    // February, so its Sunday was the 15th, also the third Sunday of the month; the season ended
    // on the 22nd.
    if (domingo == domingoCarnaval)
        domingo = domingo.addDays(7);
    return domingo;
}

TDateTime GetDataDoCarnaval(int ano)
{
    return GetDataDaPascoa(ano).addDays(-47);
}

TDateTime GetDataDaPascoa(int ano)
{
    // Gauss's algorithm with the constants of 1900-2099 (M = 24, N = 5) and its two exceptions.
    const int a = (19 * (ano % 19) + 24) % 30;
    const int b = (2 * (ano % 4) + 4 * (ano % 7) + 6 * a + 5) % 7;
    int dia, mes;
    // a + b counts the days after 22 March, and 9 reaches the 31st. For 2015, a is 13 and b is 1,
    // so the sum 14 gives 5 April.
    if (a + b <= 9) {
        dia = 22 + a + b;
        mes = 3;
    } else {
        dia = a + b - 9;
        mes = 4;
    }
    // The two exceptions pull a date one week back: 1981 comes out as 26 April and becomes the
    // 19th, 1954 comes out as the 25th and becomes the 18th.
    if (mes == 4 && dia == 26)
        dia = 19; // a = 29 and b = 6
    else if (mes == 4 && dia == 25 && a == 28 && b == 6 && (ano % 19) > 10)
        dia = 18;
    return TDateTime::encodeDate(ano, mes, dia);
}

// =============================================================================================
// Validators

bool ValidarAAMM(const QString &aamm)
{
    if (aamm.size() != 4 || !VIRaUtil::StrIsNumber(aamm))
        return false;
    const int mes = aamm.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12;
}

// Has three results, so it must not be used as a bool: 1 for a listed code, 0 for an unlisted one
// whose check digit is right, -1 otherwise. The digit of 1058 works out as 1*4 + 0*3 + 5*2 = 14,
// remainder 3 by 11, and 11 - 3 = 8.
int ValidarCodigoPais(int codigo)
{
    static const int paises[] = {
        9946, 132, 7560, 175, 230, 370, 400, 418, 434, 477, 531, 590, 639, 647, 655, 698, 728, 736, 779, 809,
        9950, 817, 833, 850, 876, 884, 2291, 906, 973, 990, 981, 1015, 1058, 1082, 1112, 310, 1155, 1198, 1279,
        1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589, 1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775,
        8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953, 1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399,
        2437, 2470, 2461, 2453, 2496, 2518, 7544, 2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852,
        2895, 2917, 2933, 2976, 3018, 3050, 3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450,
        3514, 3557, 3573, 3611, 3654, 3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111,
        4200, 4235, 4260, 4278, 4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618,
        4642, 4677, 3595, 4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936, 930, 4995, 4901, 5053, 4944, 4952,
        4979, 4985, 5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970, 5665,
        5738, 5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238, 6254, 6289,
        6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980, 6998,
        699, 7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676, 7706, 7722,
        7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281, 8311, 8338, 8451,
        8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653, 8958,
    };
    // Stops the build when the list changes without its count, so a code lost or doubled in an
    // edit is noticed.
    static_assert(sizeof(paises) / sizeof(paises[0]) == 254, "254 country codes");
    if (std::find(std::begin(paises), std::end(paises), codigo) != std::end(paises))
        return 1;
    const QString c = IntToStrZero(codigo < 0 ? 0 : codigo, 4);
    const int soma = (c[0].unicode() - '0') * 4 + (c[1].unicode() - '0') * 3 + (c[2].unicode() - '0') * 2;
    const int r = soma % 11;
    const int dv = (r == 0 || r == 1) ? 0 : 11 - r;
    return dv == c[3].unicode() - '0' ? 0 : -1;
}

bool ValidarCListServ(int item)
{
    struct Faixa { int de, ate; };
    // Both ends of a range are included and the gaps are refused: 715 lies between 713 and 716 and
    // is not valid.
    static const Faixa faixas[] = {
        {101, 108}, {201, 201}, {302, 305}, {401, 423}, {501, 509}, {601, 605}, {701, 713}, {716, 722},
        {801, 802}, {901, 903}, {1001, 1010}, {1101, 1104}, {1201, 1217}, {1302, 1305}, {1401, 1413},
        {1501, 1518}, {1601, 1601}, {1701, 1706}, {1708, 1724}, {1801, 1801}, {1901, 1901}, {2001, 2003},
        {2101, 2101}, {2201, 2201}, {2301, 2301}, {2401, 2401}, {2501, 2504}, {2601, 2601}, {2701, 2701},
        {2801, 2801}, {2901, 2901}, {3001, 3001}, {3101, 3101}, {3201, 3201}, {3301, 3301}, {3401, 3401},
        {3501, 3501}, {3601, 3601}, {3701, 3701}, {3801, 3801}, {3901, 3901}, {4001, 4001},
    };
    for (const Faixa &f : faixas)
        if (item >= f.de && item <= f.ate)
            return true;
    return false;
}

bool ValidarMunicipio(int codigo)
{
    if (codigo == 9999999)
        return true;
    // These codes end in a digit that the calculation below does not give. Once the first six
    // digits match one, only the listed code is accepted: 2201919 passes, while 2201911, which the
    // calculation would accept, is refused.
    static const int excecoes[] = {2201919, 2202251, 2201988, 2611533, 3117836, 3152131, 4305871, 5203939, 5203962};
    for (int e : excecoes)
        if (codigo / 10 == e / 10) {
            for (int x : excecoes)
                if (x == codigo)
                    return true;
            return false;
        }
    const QString c = QString::number(codigo);
    if (c.size() != 7)
        return false;
    if (!ValidarCodigoUF(c.left(2).toInt()))
        return false;
    if (c.mid(2, 4) == QLatin1String("0000"))
        return false;
    static const int pesos[6] = {1, 2, 1, 2, 1, 2};
    int soma = 0;
    for (int i = 0; i < 6; ++i) {
        // A product of two digits counts as the sum of its digits. For 3550308 the terms are 3, 1,
        // 5, 0, 3 and 0, in all 12, so the last digit must be 8.
        int p = (c[i].unicode() - '0') * pesos[i];
        soma += p / 10 + p % 10;
    }
    const int dv = (soma % 10 == 0) ? 0 : 10 - soma % 10;
    return dv == c[6].unicode() - '0';
}

bool ValidarMod(int modelo, double versao)
{
    if (versao < 4.0)
        return modelo == 1;
    return modelo == 1 || modelo == 2;
}

bool ValidarISUF(const QString &isuf)
{
    // At least nine digits also means at least nine characters, so the indexes below stay within
    // the text.
    if (OnlyNumber(isuf).size() < 9)
        return false;
    for (int i = 0; i < 9; ++i)
        if (isuf[i].unicode() < '0' || isuf[i].unicode() > '9')
            return false; // punctuation: invalid, never an exception
    // Weights run from 9 down to 2. For 123456789 the sum is 156, remainder 2 by 11, and 11 - 2 =
    // 9 matches the last digit; results of 10 and 11 become 0.
    int soma = 0;
    for (int i = 0; i < 8; ++i)
        soma += (isuf[i].unicode() - '0') * (9 - i);
    int dv = 11 - soma % 11;
    if (dv > 9)
        dv = 0;
    return isuf[8].unicode() - '0' == dv;
}

bool ValidarNumeros(const QString &texto) { return VIRaUtil::StrIsNumber(texto); }
// The VIRaValidador functions return a text that is empty when the value is valid, hence isEmpty
// here and in the wrappers below.
bool ValidarCNPJ(const QString &cnpj) { return VIRaValidador::ValidarCNPJ(cnpj).isEmpty(); }
bool ValidarCPF(const QString &cpf) { return VIRaValidador::ValidarCPF(cpf).isEmpty(); }

bool ValidarCNPJouCPF(const QString &documento)
{
    // The choice goes by the number of digits, so punctuation does not turn a CPF into a CNPJ.
    return OnlyNumber(documento).size() <= 11 ? ValidarCPF(documento) : ValidarCNPJ(documento);
}

bool ValidarIE(const QString &ie, const QString &uf) { return VIRaValidador::ValidarIE(ie, uf).isEmpty(); }
bool ValidarGTIN(const QString &gtin) { return VIRaValidador::ValidarGTIN(gtin).isEmpty(); }
bool ValidarPrefixoGTIN(const QString &gtin) { return VIRaValidador::ValidarPrefixoGTIN(gtin).isEmpty(); }

// =============================================================================================
// Text filter and its reverse

QString RemoverCaracteresProibidosXML(const QString &texto)
{
    const auto proibido = [](char16_t u) {
        return (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF;
    };
    const qsizetype n = texto.size();
    qsizetype i = 0;
    // Looks for the first character that may have to go. Most of the work is saved when there is
    // none, as the text is then returned without building a new one.
    for (; i < n; ++i) {
        const char16_t u = texto[i].unicode();
        if (proibido(u) || QChar::isSurrogate(u))
            break;
    }
    if (i == n)
        return texto;
    QString r;
    r.reserve(n);
    r.append(QStringView(texto).left(i));
    for (; i < n; ++i) {
        const char16_t u = texto[i].unicode();
        // A complete surrogate pair is one character and is copied whole; the extra step over its
        // second half keeps that half from being taken for a lone one.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(texto[i + 1].unicode())) {
            r.append(texto[i]);
            r.append(texto[++i]);
            continue;
        }
        if (proibido(u) || QChar::isSurrogate(u))
            continue; // a lone surrogate is no character either
        r.append(texto[i]);
    }
    return r;
}

QString FiltrarTextoXML(bool retirarEspacos, const QString &texto, bool retirarAcentos,
                        bool substituirQuebrasLinha, const QString &quebraDeLinha)
{
    QString t = retirarAcentos ? VIRaUtil::TiraAcentos(RemoverCaracteresProibidosXML(texto))
                               : RemoverCaracteresProibidosXML(texto);
    // Escaping comes before the line breaks are replaced, so markup given in quebraDeLinha enters
    // the result as written instead of being escaped.
    t = VIRaUtil::EscapeXml(Cp1252::passThrough(t));
    if (retirarEspacos) {
        QString c;
        c.reserve(t.size());
        bool prevBlank = false;
        for (QChar ch : t) {
            const bool blank = ch == QLatin1Char(' ');
            if (blank && prevBlank)
                continue;
            c.append(ch);
            prevBlank = blank;
        }
        t = c;
    }
    if (substituirQuebrasLinha && !t.trimmed().isEmpty()) {
        // The pair goes first; otherwise a CR LF would count as two breaks.
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (quebraDeLinha != QLatin1String("\n"))
            t.replace(QLatin1Char('\n'), quebraDeLinha);
    }
    return VIRaUtil::TrimCtl(t);
}

namespace {
// Zero is refused also because DecodificarEntidadesXML uses 0 for a reference it did not
// recognise.
bool validCodePoint(qint64 cp)
{
    if (cp <= 0 || cp > 0x10FFFF)
        return false;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return false;
    return true;
}
} // namespace

// Appends to out without clearing it. Text between references is copied in blocks from copiarDe.
// What has been decoded is not read again, so "&amp;lt;" gives "&lt;" and not "<".
void DecodificarEntidadesXML(QStringView t, QString &out)
{
    // One pass: a reference is looked for only within the longest one that can be valid, so a
    // text of many '&' without ';' stays linear.
    constexpr qsizetype kMaiorReferencia = 12;
    const qsizetype n = t.size();
    out.reserve(out.size() + n);
    qsizetype copiarDe = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (t[i] != QLatin1Char('&'))
            continue;
        qsizetype semi = -1;
        for (qsizetype k = i + 1; k < n && k - i <= kMaiorReferencia; ++k) {
            if (t[k] == QLatin1Char(';')) {
                semi = k;
                break;
            }
            if (t[k] == QLatin1Char('&'))
                break;
        }
        if (semi < 0)
            continue;
        const QStringView ent = t.mid(i + 1, semi - i - 1);
        char32_t rep = 0;
        if (ent == QLatin1String("lt")) rep = '<';
        else if (ent == QLatin1String("gt")) rep = '>';
        else if (ent == QLatin1String("quot")) rep = '"';
        else if (ent == QLatin1String("apos")) rep = '\'';
        else if (ent == QLatin1String("amp")) rep = '&';
        else if (ent.startsWith(QLatin1Char('#')) && ent.size() > 1) {
            bool ok = false;
            qint64 cp = -1;
            if (ent[1] == QLatin1Char('x') || ent[1] == QLatin1Char('X')) {
                const QStringView h = ent.mid(2);
                bool hexOnly = !h.isEmpty();
                // The digits are checked here because toLongLong would also take a sign or a "0x"
                // prefix, which a reference may not have.
                for (QChar hc : h) {
                    const ushort u = hc.unicode();
                    hexOnly = hexOnly && ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F'));
                }
                if (hexOnly)
                    cp = h.toLongLong(&ok, 16);
            } else {
                const QStringView d = ent.mid(1);
                if (VIRaUtil::StrIsNumber(d))
                    cp = d.toLongLong(&ok, 10);
            }
            if (ok && validCodePoint(cp))
                rep = static_cast<char32_t>(cp);
        }
        // An unrecognised reference stays in the text: copiarDe does not move, so the next block
        // copies it as written.
        if (rep == 0)
            continue;
        out.append(t.mid(copiarDe, i - copiarDe));
        // QString holds UTF-16, so a character above 0xFFFF takes two units: 0x1F600 becomes
        // 0xD83D and 0xDE00.
        if (rep > 0xFFFF) {
            out.append(QChar::highSurrogate(rep));
            out.append(QChar::lowSurrogate(rep));
        } else {
            out.append(QChar(char16_t(rep)));
        }
        i = semi;
        copiarDe = semi + 1;
    }
    out.append(t.mid(copiarDe));
}

QString ReverterFiltroTextoXML(const QString &texto)
{
    // Inside CDATA an "&" is plain text, so only the markers are removed, 9 characters and 3, and
    // nothing is decoded.
    if (texto.contains(QLatin1String("<![CDATA["))) {
        QString t = texto;
        t.remove(t.indexOf(QLatin1String("<![CDATA[")), 9);
        const qsizetype e = t.indexOf(QLatin1String("]]>"));
        if (e >= 0)
            t.remove(e, 3);
        return VIRaUtil::TrimCtl(t);
    }
    if (!texto.contains(QLatin1Char('&')))
        return VIRaUtil::TrimCtl(texto);
    QString out;
    DecodificarEntidadesXML(texto, out);
    return VIRaUtil::TrimCtl(out);
}

// =============================================================================================
// Small helpers

bool SubStrEmSubStr(const QString &subStr1, const QString &subStr2)
{
    if (subStr2.isEmpty())
        return false;
    const QString alvo = QLatin1Char('|') + subStr1;
    const QStringList itens = subStr2.split(QLatin1Char('|'));
    for (const QString &item : itens) {
        if (item.isEmpty())
            continue;
        if (alvo.contains(QLatin1Char('|') + item))
            return true;
    }
    return false;
}

int RetornarPosEx(const QString &subStr, const QString &texto, int inicio)
{
    if (inicio < 1 || subStr.isEmpty())
        return 0;
    // Positions count from 1, and indexOf's -1 becomes 0 for not found.
    return static_cast<int>(texto.indexOf(subStr, inicio - 1)) + 1;
}

QString IntToStrZero(qint64 numero, int tamanho)
{
    QString s = QString::number(numero);
    if (s.size() < tamanho)
        s = QString(tamanho - s.size(), QLatin1Char('0')) + s;
    // The result has exactly tamanho characters, a longer number keeping its last digits: 12345
    // with 4 gives "2345". ValidarCodigoPais relies on the fixed width for its indexes.
    return s.right(tamanho);
}

QVariant IIf(bool condicao, const QVariant &verdadeiro, const QVariant &falso)
{
    return condicao ? verdadeiro : falso;
}

QString ExecutarAjusteTagNro(bool corrigir, const QString &nro)
{
    QString r = nro.trimmed();
    // Only one or two digits are padded, "7" to "007". Longer, empty or non-numeric texts are just
    // trimmed.
    if (corrigir && (r.size() == 1 || r.size() == 2) && VIRaUtil::StrIsNumber(r))
        r = VIRaUtil::PadLeft(r, 3, QLatin1Char('0'));
    return r;
}
