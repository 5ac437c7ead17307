// Speed of the schema: the start-up check on a current database (catalog round trips and time) and
// a complete database created from nothing (time and number of statements).
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops a database of its own.
#include "apoio/curto.h"
#include "schema/migracao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The connection is registered in Qt under nome, so main can fetch it again by that name after the
// returned handle is gone. A failed open ends the process with status 2.
QSqlDatabase conecta(const QString& nome, const QString& banco)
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

// Sorts its own copy, which leaves the caller's vector as it was. It needs at least one sample;
// with two, as in the short run, it returns the larger.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The process id in the name keeps runs at the same time on one server apart.
    const QString banco = QStringLiteral("bench_schema_%1").arg(QCoreApplication::applicationPid());
    {
        // The end of this block drops the handle, not the connection: "adm" stays registered and
        // serves again for the final DROP.
        QSqlDatabase adm = conecta(QStringLiteral("adm"), QStringLiteral("postgres"));
        // PostgreSQL allows an encoding other than the template's when copying template0, and that
        // template carries no local additions.
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(banco), adm);
    }
    int status = 0;
    // An exception from the steps below ends in the catch, so control still reaches the DROP at
    // the bottom.
    try {
        QElapsedTimer t;
        t.start();
        // Loaded once and timed apart; the migrations below share defs, so reading the definitions
        // is not part of their times.
        const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
        std::printf("definições: %lld tabelas, %d colunas, lidas em %lld ms\n", static_cast<long long>(defs.Tabelas().size()),
                    defs.TotalColunas(), static_cast<long long>(t.elapsed()));

        QSqlDatabase db = conecta(QStringLiteral("bench"), banco);
        t.restart();
        // Declared outside the block because m, which holds the count, is gone by the time it is
        // printed.
        int comandos = 0;
        {
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::TravaEsquema trava(db);
            // Executar runs only when Verificar reports the database as behind, which is the
            // expected case for one just created.
            if (m.Verificar().atrasado) m.Executar();
            comandos = m.Comandos();
        }
        std::printf("banco completo a partir do nada: %lld ms, %d comandos\n", static_cast<long long>(t.elapsed()), comandos);

        std::vector<double> tempos;
        int consultas = 0;
        // the short run: the whole database still made from nothing; each check repeated twice
        for (int i = 0; i < qvrbench::Curto(25, 2); ++i) {
            QElapsedTimer r;
            r.start();
            // ConsultasFeitas is a running count, so the check's own round trips are the
            // difference between two readings. If it stood at 40 before and 43 after, the check
            // made 3. The figure printed is that of the last repetition.
            const int antes = esquema::Catalogo::ConsultasFeitas();
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::TravaEsquema trava(db);
            const bool atrasado = m.Verificar().atrasado;
            // Released before the clock is read, so the sample includes giving up the lock as well
            // as taking it.
            trava.Liberar();
            tempos.push_back(r.nsecsElapsed() / 1e6);
            consultas = esquema::Catalogo::ConsultasFeitas() - antes;
            if (atrasado) {
                std::fprintf(stderr, "a verificação achou o banco desatualizado\n");
                // Marks the run as failed but lets the loop go on, so the times are still printed
                // and the database is still dropped.
                status = 1;
            }
        }
        std::printf("verificação de um banco em dia, conexão já usada: %d consultas ao catálogo, mediana %.1f ms (mín %.1f, máx %.1f)\n",
                    consultas, mediana(tempos), *std::min_element(tempos.begin(), tempos.end()),
                    *std::max_element(tempos.begin(), tempos.end()));

        // As at a start: a new connection that has run only the session set-up of the connection module.
        tempos.clear();
        for (int i = 0; i < qvrbench::Curto(15, 2); ++i) {
            const QString nome = QStringLiteral("nova%1").arg(i);
            {
                // Connecting and the SET come before the timer starts: the sample holds the first
                // check on a fresh session, not the cost of opening it.
                QSqlDatabase nova = conecta(nome, banco);
                funcoes::ExecuteSQL(QStringLiteral("SET client_encoding TO 'UTF8'"), nova);
                QElapsedTimer r;
                r.start();
                esquema::Migracao m(defs, nova, QStringLiteral("1"));
                esquema::TravaEsquema trava(nova);
                const bool atrasado = m.Verificar().atrasado;
                trava.Liberar();
                if (atrasado) {
                    std::fprintf(stderr, "a verificação numa conexão nova achou o banco desatualizado\n");
                    status = 1;
                }
                tempos.push_back(r.nsecsElapsed() / 1e6);
                // The close comes after the sample is stored. The block then destroys nova, the
                // migration and the lock, because removeDatabase expects that no handle to the
                // connection is still in use.
                nova.close();
            }
            QSqlDatabase::removeDatabase(nome);
        }
        std::printf("verificação de um banco em dia, conexão nova: mediana %.1f ms (mín %.1f, máx %.1f)\n", mediana(tempos),
                    *std::min_element(tempos.begin(), tempos.end()), *std::max_element(tempos.begin(), tempos.end()));
        // PostgreSQL refuses to drop a database that still has sessions, so this one is closed
        // ahead of the DROP.
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(esquema::TextoDoErro(e)));
        status = 1;
    }
    // Stands outside the try, where db no longer exists on either path, normal or by exception.
    // Removing the connection also closes it if the exception skipped the close above.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    // 0 means the checks found the database current and nothing was thrown; the measured times do
    // not affect the status.
    return status;
}
