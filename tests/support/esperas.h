#pragma once
// Qt's checks (QVERIFY, QCOMPARE, QTRY_*) only return from the test function when they fail,
// which GoogleTest takes for a pass. Included after <QTest>, they fail the test instead.

#include <QTest>

#include <gtest/gtest.h>

#undef QVERIFY
#undef QVERIFY2
#undef QCOMPARE
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE_WITH_TIMEOUT

#define QVERIFY(expr) ASSERT_TRUE(bool(expr)) << #expr
#define QVERIFY2(expr, msg) ASSERT_TRUE(bool(expr)) << #expr << ": " << (msg)
#define QCOMPARE(a, b) ASSERT_TRUE((a) == (b)) << #a " == " #b
#define QTRY_VERIFY_WITH_TIMEOUT(expr, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, ms)) << #expr
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, msg, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(expr); }, ms)) << #expr << ": " << (msg)
#define QTRY_COMPARE_WITH_TIMEOUT(a, b, ms) \
    ASSERT_TRUE(QTest::qWaitFor([&] { return (a) == (b); }, ms)) << #a " == " #b
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 5000)
#define QTRY_VERIFY2(expr, msg) QTRY_VERIFY2_WITH_TIMEOUT(expr, msg, 5000)
#define QTRY_COMPARE(a, b) QTRY_COMPARE_WITH_TIMEOUT(a, b, 5000)
