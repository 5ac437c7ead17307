// TDateTime: a calendar date with time of day, counted from 30 December 1899 00:00 (the zero of the type,
// which means "not set"). Held exactly as a count of milliseconds (no binary float); the Delphi
// double form (days and fraction of day) is available through fromDouble / toDouble.
//
// The value has no time zone: it is the wall-clock time the documents write and read. Conversions to
// QDateTime give Qt::LocalTime unless told otherwise.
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

    TDateTime addDays(qint64 days) const { return fromMSecs(m_ms + days * MSecsPerDay); }
    TDateTime addSecs(qint64 secs) const { return fromMSecs(m_ms + secs * 1000); }
    TDateTime addMSecs(qint64 ms) const { return fromMSecs(m_ms + ms); }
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
};

Q_DECLARE_METATYPE(TDateTime)
