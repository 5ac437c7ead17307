#include "apoio/apoio_bench.h"

#include <QByteArray>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include <cstdio>
#include <cstdlib>

namespace qvrbench {

QSqlDatabase Conectar(const QString& nome, const QString& banco)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")));
    db.setPort(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"));
    db.setUserName(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")));
    db.setPassword(qEnvironmentVariable("QVR_TEST_PGPASSWORD"));
    db.setDatabaseName(banco);
    if (!db.open()) {
        std::fprintf(stderr, "conexão: %s\n", qPrintable(db.lastError().text()));
        std::exit(2);
    }
    return db;
}

PGconn* Handle(QSqlDatabase db) { return *static_cast<PGconn* const*>(db.driver()->handle().constData()); }

int ViagensDoRastro(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    int n = 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("F\t") && (l.contains("\tSync") || l.contains("\tQuery\t"))) ++n;
    return n;
}

}  // namespace qvrbench
