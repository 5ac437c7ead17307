/*
 * Runs the caller's function on two threads released together by a latch, and returns both results
 * once the threads are joined.
 */
#pragma once
// Two stations running one generation at the same moment, each on its own connection.

#include "support/testdb.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <latch>
#include <thread>
#include <vector>

// What each station inserted.
inline std::array<int, 2> GerarEmDuasEstacoes(const QString& prefixo, const std::function<int(QSqlDatabase)>& gerar)
{
    std::latch largada(2);
    std::array<int, 2> inseridos{0, 0};
    std::vector<std::thread> estacoes;
    for (int e = 0; e < 2; ++e)
        estacoes.emplace_back([e, &largada, &inseridos, &prefixo, &gerar] {
            const QString nome = prefixo + QStringLiteral("_%1").arg(e);
            {
                QSqlDatabase db = qvrtest::openConnection(nome);
                // The connection is already open here, so connecting time does not stagger the two
                // calls.
                largada.arrive_and_wait();
                inseridos[size_t(e)] = gerar(db);
                db.close();
            }
            // Comes after the inner scope has destroyed db, since Qt warns when a connection is
            // removed while still in use.
            QSqlDatabase::removeDatabase(nome);
        });
    for (auto& t : estacoes) t.join();
    return inseridos;
}
