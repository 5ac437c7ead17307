#pragma once
// Helpers shared by the case tables of the text routines.

#include "platform/currency.h"

#include "support/imprime_qstring.h"

#include <QString>
#include <gtest/gtest.h>

// An exact amount from its decimal text ("1234.56").
inline Currency valor(const char* texto)
{
    bool ok = false;
    const Currency c = Currency::fromString(QString::fromUtf8(texto), &ok);
    EXPECT_TRUE(ok) << texto;
    return c;
}

