#pragma once
// The connection that makes and drops a bench's database: the server's administrator of the run
// (QVR_TEST_PGADMIN), since the stations' role makes no database; the role of QVR_TEST_PGUSER when
// no administrator is named. A bench cannot go on without it: a failure ends the program with status 2.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace qvrbench {

inline QSqlDatabase ConectarAdministrador(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    const bool temAdministrador = !qEnvironmentVariableIsEmpty("QVR_TEST_PGADMIN");
    db.setUserName(temAdministrador ? qEnvironmentVariable("QVR_TEST_PGADMIN")
                                    : qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable(temAdministrador ? "QVR_TEST_PGADMINPASSWORD" : "QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão do administrador: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

}  // namespace qvrbench
