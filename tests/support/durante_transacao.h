#pragma once
// A second station's work started while the first still holds its rows: `segura` runs in a
// transaction on a connection of its own; before that transaction commits, `outra` runs on another
// connection in a thread and is seen waiting for a lock; the first then commits and the second
// goes on. Returns what `outra` threw (empty when it ran through).

#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <exception>
#include <thread>

namespace qvrtest {

template <typename Segura, typename Outra>
QString DuranteTransacao(const QString& nome, Segura&& segura, Outra&& outra)
{
    QString falha;
    const QString primeira = nome + QStringLiteral("_primeira");
    {
        QSqlDatabase db = openConnection(primeira);
        std::thread t;
        std::atomic<bool> terminou{false};
        funcoes::EmTransacao(
            db,
            [&] {
                segura(db);
                t = std::thread([&] {
                    const QString segunda = nome + QStringLiteral("_segunda");
                    {
                        QSqlDatabase outraDb = openConnection(segunda);
                        try {
                            outra(outraDb);
                        } catch (const std::exception& e) {
                            falha = QString::fromUtf8(e.what());
                        }
                        outraDb.close();
                    }
                    QSqlDatabase::removeDatabase(segunda);
                    terminou = true;
                });
                EXPECT_TRUE(EsperaBloqueio(db, 1, QString(), [&] { return terminou.load(); }));
            },
            1);
        t.join();
        db.close();
    }
    QSqlDatabase::removeDatabase(primeira);
    return falha;
}

}  // namespace qvrtest
