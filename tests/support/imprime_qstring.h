#pragma once
// How GoogleTest prints a QString in a failure message: as quoted UTF-8 text.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
