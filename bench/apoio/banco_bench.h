#pragma once
// The database of a bench that needs the whole schema with its seeds.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace qvrbench {

// Creates `banco` through the maintenance connection `adm`: a file copy of the test run's template
// (QVR_TEST_TEMPLATE, migrated once by the test command, seeds in place) when the server has it, so
// the migration the bench runs next only checks it and finds it current; otherwise an empty
// database that the migration builds from nothing. Stops the bench on any error.
inline void CriarBancoDoBench(QSqlDatabase adm, const QString& banco)
{
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE");
    QSqlQuery q(adm);
    bool temModelo = false;
    if (!modelo.isEmpty()) {
        q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
        q.addBindValue(modelo);
        if (!q.exec()) {
            std::fprintf(stderr, "banco modelo %s: %s\n", qPrintable(modelo), qPrintable(q.lastError().text()));
            std::exit(2);
        }
        temModelo = q.next();
    }
    const QString sql = temModelo ? QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(banco, modelo)
                                  : QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(banco);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

}  // namespace qvrbench
