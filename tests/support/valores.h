#pragma once
// Exact amounts and quantities written as text in the tests: C("12,50") or C("12.50") is a Currency,
// D("0,3333") a Decimal, both parsed by the types' own readers (never through a double).
#include "platform/currency.h"
#include "platform/decimal.h"

#include <QString>

inline Currency C(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }
inline Decimal D(const char* s) { return Decimal::fromString(QString::fromLatin1(s)); }
