#pragma once
// A PostgreSQL cluster of one test, durable as a shop's (fsync and synchronous commit on, unlike the
// run's relaxed cluster), holding a copy of a test database: a test can crash its server
// (`pg_ctl -m immediate`, what a power cut or a killed postmaster leaves) and start it again on
// the same port, without touching the run's cluster that other tests share.

#include "support/testdb.h"

#include <QString>
#include <QTemporaryDir>

namespace qvrtest {

class ClusterDuravel {
public:
    // Makes and starts the cluster, and copies `origem` (schema and rows, as pg_dump writes them)
    // into its database owned by the shop's role. `erro` says what failed.
    explicit ClusterDuravel(const DbParams& origem);
    ~ClusterDuravel();
    ClusterDuravel(const ClusterDuravel&) = delete;
    ClusterDuravel& operator=(const ClusterDuravel&) = delete;

    // Host, port, role and database of the copy.
    const DbParams& Parametros() const { return params_; }
    // The server stopped at once, as by a crash: no checkpoint, sessions cut; what was committed
    // comes back from the WAL on the next start.
    bool Derrubar();
    // Started again (the crash recovered), on the same port unless another cluster took it while
    // it was down; `erro` then holds the tail of the server's log.
    bool Religar();

    QString erro;

private:
    bool rodar(const QString& programa, const QStringList& args, QByteArray* saida = nullptr,
               const QByteArray& entrada = QByteArray(), const QString& senha = QString());
    QTemporaryDir base_;
    QString pasta_;
    DbParams params_;
    bool iniciado_ = false;
};

}  // namespace qvrtest
