// TDateTime: a calendar date with time of day, counted from 30 December 1899 00:00 (the zero of the type,
// which means "not set"). Held exactly as a count of milliseconds (no binary float); the Delphi
// double form (days and fraction of day) is available through fromDouble / toDouble.
//
// The value is the wall-clock time the documents write and read. A value read from a document that
// states its UTC offset ("2026-12-16T23:33:00-03:00", "...Z") keeps that offset beside the wall clock,
// so the moment is known; values made here carry none (their wall clock is the machine's local time).
// Comparisons look at the wall clock only; addDays/addSecs/addMSecs keep the offset. Conversions to
// QDateTime give Qt::LocalTime unless told otherwise (toMoment gives the moment).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QtGlobal>

class TDateTime {
public:
    static constexpr qint64 MSecsPerDay = 86400000;

    constexpr TDateTime() = default;

    static constexpr TDateTime fromMSecs(qint64 msecsSinceZero)
    {
        TDateTime d;
        d.m_ms = msecsSinceZero;
        return d;
    }
    static constexpr TDateTime fromMSecs(qint64 msecsSinceZero, bool comFuso, int fusoSegundos)
    {
        TDateTime d;
        d.m_ms = msecsSinceZero;
        d.m_temFuso = comFuso;
        d.m_fusoSeg = comFuso ? fusoSegundos : 0;
        return d;
    }
    // Delphi form: integer part = days since the zero, fractional part = part of the day. For
    // negative values the fraction still counts forward from the start of the day (Delphi rule):
    // -1.25 is 29 December 1899 06:00. Rounded to the nearest millisecond.
    static TDateTime fromDouble(double days);
    double toDouble() const;

    // Validating constructors: EConvertError (platform/exception.h) on an impossible date or time.
    static TDateTime encodeDate(int year, int month, int day);
    static TDateTime encodeTime(int hour, int minute, int second = 0, int msec = 0);
    static TDateTime encodeDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                    int second = 0, int msec = 0);
    // The same, false instead of an exception.
    static bool tryEncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                                  int msec, TDateTime &out);

    static TDateTime fromQDate(const QDate &date);
    static TDateTime fromQTime(const QTime &time);
    // The wall-clock date and time of the value (its own time zone is not converted).
    static TDateTime fromQDateTime(const QDateTime &dateTime);

    static TDateTime now();
    static TDateTime today();

    QDate toQDate() const;
    QTime toQTime() const;
    QDateTime toQDateTime(Qt::TimeSpec zona = Qt::LocalTime) const;

    constexpr qint64 msecs() const { return m_ms; }

    // The UTC offset the value was read with (seconds east of UTC), if any.
    constexpr bool hasOffset() const { return m_temFuso; }
    constexpr int offsetSecs() const { return m_fusoSeg; }
    constexpr TDateTime withOffset(int segundos) const { return fromMSecs(m_ms, true, segundos); }
    constexpr TDateTime withoutOffset() const { return fromMSecs(m_ms); }
    // The offset of the value, or else the machine's offset on its wall clock.
    int effectiveOffsetSecs() const;
    // The moment: a QDateTime at the value's offset, or in local time when it has none (invalid when zero).
    QDateTime toMoment() const;
    // The same moment on the wall clock of the given offset (the result carries that offset). A value
    // without an offset is taken as local time; the zero value stays zero.
    TDateTime atOffset(int segundos) const;
    // True when both values are the same moment (each without an offset taken as local time).
    bool sameMoment(const TDateTime &other) const;
    constexpr bool isZero() const { return m_ms == 0; }
    // True when the date part is the zero date (30 December 1899), whatever the time.
    bool isZeroDate() const { return dayNumber() == 0; }

    // Whole days since the zero (floor), and milliseconds since the start of that day.
    qint64 dayNumber() const;
    int msecsOfDay() const;

    TDateTime datePart() const { return fromMSecs(dayNumber() * MSecsPerDay); }
    TDateTime timePart() const { return fromMSecs(msecsOfDay()); }

    int year() const { return toQDate().year(); }
    int month() const { return toQDate().month(); }
    int day() const { return toQDate().day(); }
    int hour() const { return msecsOfDay() / 3600000; }
    int minute() const { return (msecsOfDay() / 60000) % 60; }
    int second() const { return (msecsOfDay() / 1000) % 60; }
    int msec() const { return msecsOfDay() % 1000; }
    // Delphi's DayOfWeek: 1 = Sunday .. 7 = Saturday.
    int dayOfWeek() const;

    TDateTime addDays(qint64 days) const { return fromMSecs(m_ms + days * MSecsPerDay, m_temFuso, m_fusoSeg); }
    TDateTime addSecs(qint64 secs) const { return fromMSecs(m_ms + secs * 1000, m_temFuso, m_fusoSeg); }
    TDateTime addMSecs(qint64 ms) const { return fromMSecs(m_ms + ms, m_temFuso, m_fusoSeg); }
    qint64 msecsTo(const TDateTime &other) const { return other.m_ms - m_ms; }

    // Qt format string (QDate/QTime patterns: yyyy MM dd HH mm ss zzz).
    QString toString(const QString &qtFormat) const;

    friend constexpr bool operator==(TDateTime a, TDateTime b) { return a.m_ms == b.m_ms; }
    friend constexpr bool operator!=(TDateTime a, TDateTime b) { return a.m_ms != b.m_ms; }
    friend constexpr bool operator<(TDateTime a, TDateTime b) { return a.m_ms < b.m_ms; }
    friend constexpr bool operator<=(TDateTime a, TDateTime b) { return a.m_ms <= b.m_ms; }
    friend constexpr bool operator>(TDateTime a, TDateTime b) { return a.m_ms > b.m_ms; }
    friend constexpr bool operator>=(TDateTime a, TDateTime b) { return a.m_ms >= b.m_ms; }

private:
    qint64 m_ms = 0;
    qint32 m_fusoSeg = 0;
    bool m_temFuso = false;
};

Q_DECLARE_METATYPE(TDateTime)
