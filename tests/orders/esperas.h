#pragma once
// Qt's waiting checks only return from the test function when they fail, which GoogleTest takes for
// a pass: included after <QTest>, they fail the test instead.

#include <QTest>

#include <gtest/gtest.h>

#undef QTRY_VERIFY
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); })) << #expr
#define QTRY_COMPARE(a, b) ASSERT_TRUE(QTest::qWaitFor([&] { return (a) == (b); })) << #a " == " #b
