/*
 * Converts between a count of milliseconds from the zero date and calendar fields, Qt types and
 * the double form. dayNumber and msecsOfDay split the count into a day and a time within it, and
 * the conversions out of the type rest on that pair. The UTC offset plays no part in the split; it
 * matters only in effectiveOffsetSecs, toMoment, atOffset and sameMoment.
 */
#include "platform/datetime.h"

#include <QTimeZone>

#include "platform/exception.h"

#include <cmath>

namespace {
// Day number 0; earlier dates have negative day numbers.
const QDate kZeroDate(1899, 12, 30);
}

// The fraction is added even to a negative day: -1.25 gives -86400000 + 21600000 = -64800000 ms,
// which is day -1 at 06:00. Between -1 and 0 the whole part is zero, so -0.25 reads the same as
// 0.25. A fraction that rounds to a full day carries into the next one.
TDateTime TDateTime::fromDouble(double days)
{
    double whole = std::trunc(days);
    double frac = std::fabs(days - whole);
    qint64 ms = static_cast<qint64>(whole) * MSecsPerDay + static_cast<qint64>(std::llround(frac * MSecsPerDay));
    return fromMSecs(ms);
}

double TDateTime::toDouble() const
{
    qint64 d = dayNumber();
    int ms = msecsOfDay();
    if (d >= 0)
        return static_cast<double>(d) + static_cast<double>(ms) / MSecsPerDay;
    // Delphi: the integer part is the day (truncated towards zero), the fraction counts forward.
    // A negative day with a time: day -1 at 06:00 is -1.25.
    return static_cast<double>(d) - static_cast<double>(ms) / MSecsPerDay;
}

// C++ division truncates towards zero, so a negative remainder means one day further back:
// -64800000 divides to 0 and becomes -1, while exactly -86400000 is already -1.
qint64 TDateTime::dayNumber() const
{
    qint64 q = m_ms / MSecsPerDay;
    if (m_ms % MSecsPerDay < 0)
        --q;
    return q;
}

// Because the day is a floor, this stays in 0..86399999 before the zero date too: -64800000 +
// 86400000 = 21600000, 06:00.
int TDateTime::msecsOfDay() const
{
    return static_cast<int>(m_ms - dayNumber() * MSecsPerDay);
}

// `out` is left untouched when false is returned. A leap second (second 60) is refused.
bool TDateTime::tryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                  int msec, TDateTime &out)
{
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    qint64 days = kZeroDate.daysTo(QDate(year, month, day));
    out = fromMSecs(days * MSecsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + msec);
    return true;
}

TDateTime TDateTime::encodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    TDateTime out;
    if (!tryEncodeDateTime(year, month, day, hour, minute, second, msec, out))
        throw EConvertError(QStringLiteral("Data ou hora inválida: %1-%2-%3 %4:%5:%6")
                                .arg(year, 4, 10, QLatin1Char('0'))
                                .arg(month, 2, 10, QLatin1Char('0'))
                                .arg(day, 2, 10, QLatin1Char('0'))
                                .arg(hour, 2, 10, QLatin1Char('0'))
                                .arg(minute, 2, 10, QLatin1Char('0'))
                                .arg(second, 2, 10, QLatin1Char('0')));
    return out;
}

TDateTime TDateTime::encodeDate(int year, int month, int day)
{
    return encodeDateTime(year, month, day);
}

// The time is placed on the zero date, so midnight equals the zero value and isZero is true for
// it.
TDateTime TDateTime::encodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError(QStringLiteral("Hora inválida: %1:%2:%3")
                                .arg(hour, 2, 10, QLatin1Char('0'))
                                .arg(minute, 2, 10, QLatin1Char('0'))
                                .arg(second, 2, 10, QLatin1Char('0')));
    return fromMSecs(((hour * 60 + minute) * 60 + second) * 1000LL + msec);
}

// An invalid date gives the zero value instead of an exception, unlike encodeDate.
TDateTime TDateTime::fromQDate(const QDate &date)
{
    if (!date.isValid())
        return TDateTime();
    return fromMSecs(kZeroDate.daysTo(date) * MSecsPerDay);
}

TDateTime TDateTime::fromQTime(const QTime &time)
{
    if (!time.isValid())
        return TDateTime();
    return fromMSecs(time.msecsSinceStartOfDay());
}

TDateTime TDateTime::fromQDateTime(const QDateTime &dt)
{
    if (!dt.isValid())
        return TDateTime();
    // Only the wall clock is taken over: the result has no offset, even when `dt` has one.
    return fromMSecs(kZeroDate.daysTo(dt.date()) * MSecsPerDay + dt.time().msecsSinceStartOfDay());
}

TDateTime TDateTime::now()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

TDateTime TDateTime::today()
{
    return fromQDate(QDate::currentDate());
}

QDate TDateTime::toQDate() const
{
    return kZeroDate.addDays(dayNumber());
}

QTime TDateTime::toQTime() const
{
    return QTime::fromMSecsSinceStartOfDay(msecsOfDay());
}

// `zona` only labels the wall clock; nothing is shifted, and a stored offset is ignored.
QDateTime TDateTime::toQDateTime(Qt::TimeSpec zona) const
{
    return QDateTime(toQDate(), toQTime(), zona);
}

int TDateTime::effectiveOffsetSecs() const
{
    if (m_temFuso)
        return m_fusoSeg;
    // Asked for the value's own date, since daylight saving can make the local offset differ
    // through the year.
    return QDateTime(toQDate(), toQTime(), Qt::LocalTime).offsetFromUtc();
}

QDateTime TDateTime::toMoment() const
{
    if (isZero())
        return QDateTime();
    if (m_temFuso)
        return QDateTime(toQDate(), toQTime(), QTimeZone(m_fusoSeg));
    return QDateTime(toQDate(), toQTime(), Qt::LocalTime);
}

TDateTime TDateTime::atOffset(int segundos) const
{
    if (isZero())
        return TDateTime();
    // 23:33 at -03:00 taken to offset 0 moves by (0 + 10800) * 1000 ms, giving 02:33 of the next
    // day.
    const qint64 deslocamento = qint64(segundos - effectiveOffsetSecs()) * 1000;
    return fromMSecs(m_ms + deslocamento, true, segundos);
}

bool TDateTime::sameMoment(const TDateTime &other) const
{
    // Zero is no moment, so it matches only another zero, whatever the offsets.
    if (isZero() || other.isZero())
        return isZero() && other.isZero();
    // Subtracting the offset brings both wall clocks to UTC: 23:33 at -03:00 matches 02:33 of the
    // next day at offset 0.
    return m_ms - qint64(effectiveOffsetSecs()) * 1000 == other.m_ms - qint64(other.effectiveOffsetSecs()) * 1000;
}

int TDateTime::dayOfWeek() const
{
    // Sunday goes 7 to 0 to 1, Monday 1 to 2, Saturday 6 to 7.
    return toQDate().dayOfWeek() % 7 + 1; // Qt: 1 = Monday .. 7 = Sunday
}

// The zero value gets no special treatment and is formatted as 30 December 1899, 00:00.
QString TDateTime::toString(const QString &qtFormat) const
{
    // UTC: no daylight-saving gap can move the wall-clock value being formatted.
    return QDateTime(toQDate(), toQTime(), Qt::UTC).toString(qtFormat);
}
