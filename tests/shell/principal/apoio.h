#pragma once
// The test program's connection and a private data and settings folder (the installation key and
// the initial user live there).

#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace apoio {

inline QTemporaryDir& pasta()
{
    static QTemporaryDir d;
    static const bool feito = [] {
        qputenv("QVR_DATA_DIR", d.path().toUtf8());
        qputenv("QVR_SETTINGS_DIR", (d.path() + QStringLiteral("/cfg")).toUtf8());
        return true;
    }();
    (void)feito;
    return d;
}

inline QSqlDatabase db()
{
    pasta();
    if (QSqlDatabase::contains(QStringLiteral("principal"))) return QSqlDatabase::database(QStringLiteral("principal"));
    return qvrtest::openConnection(QStringLiteral("principal"));
}

inline void sql(const QString& s)
{
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << " " << s.toStdString();
}

inline QVariant valor(const QString& s)
{
    QSqlQuery q(db());
    EXPECT_TRUE(q.exec(s)) << q.lastError().text().toStdString() << " " << s.toStdString();
    return q.next() ? q.value(0) : QVariant();
}

}  // namespace apoio
