// The simple look-up of products as the user types: from the keystroke to the first rows, over
// 100,000 products, beside the same statement sent bare through libpq (its floor). Makes and drops
// a database of its own, cloned from QVR_TEST_TEMPLATE.
#include "apoio/curto.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Opens and registers a connection under nome. The handle returned is a light reference to it;
// main later asks Qt for "adm" by name. Failure to open ends the process with status 2, the same
// value main returns when the clone cannot be made.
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

// Works on a copy. The samples must not be empty; for the 25 taken here it returns the thirteenth
// in order.
double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString banco = QStringLiteral("qvr_bench_pesquisa");
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    {
        QSqlDatabase adm = conecta(QStringLiteral("adm"), QStringLiteral("postgres"));
        QSqlQuery q(adm);
        // The name is fixed, so a database left by an earlier run has to go first. The result is
        // not examined: if the old one is still there, the CREATE below fails and reports it.
        q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
        // The clone brings the tables, produtos among them. PostgreSQL needs the template to be
        // free of other sessions while it is copied.
        if (!q.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo))) {
            std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            return 2;
        }
    }
    int status = 0;
    {
        QSqlDatabase db = conecta(QStringLiteral("bench"), banco);
        QSqlQuery q(db);
        // Products whose code is a multiple of 97 end in ARROZ, the others in FEIJAO: among
        // 100,000 rows, 1,030 have ARROZ and 98,970 FEIJAO. The texts below thus include both a
        // rare and a very common word.
        q.exec(QStringLiteral("INSERT INTO produtos (codigo, nome, un, preco_vista, ativo) SELECT g, 'PRODUTO ' || g || "
                              "CASE WHEN g % 97 = 0 THEN ' ARROZ' ELSE ' FEIJAO' END, 'UN', 1, true FROM "
                              "generate_series(1, %1) g").arg(qvrbench::Curto(100000, 2000)));
        // Gives the planner statistics on the new rows at once, so that its plans do not depend on
        // when autovacuum comes by.
        q.exec(QStringLiteral("ANALYZE produtos"));
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("produtos");
        c.chave = c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("codigo, nome,un, preco_vista, estoque");
        c.filtro = QStringLiteral("ativo = true");
        shell::TPesquisaDados p(db, c);

        // Same variables and defaults as conecta, so the floor talks to the same server and
        // database. The last three values go in through a single arg call, which keeps a %5 inside
        // the password from being taken as a place marker.
        const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                        .arg(qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")))
                                        .arg(qEnvironmentVariableIntValue("QVR_TEST_PGPORT"))
                                        .arg(qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")),
                                             qEnvironmentVariable("QVR_TEST_PGPASSWORD"), banco)
                                        .toUtf8();
        // Opened once, before the loops, so connecting is in neither measure.
        PGconn* pg = PQconnectdb(conninfo.constData());
        std::vector<double> nosso, piso;
        // Five texts by five repetitions give 25 samples a side.
        for (const char* texto : {"ARROZ", "PRODUTO 5", "FEIJ", "99", "ARR"}) {
            for (int i = 0; i < 5; ++i) {
                QElapsedTimer t;
                t.start();
                // Building the statement is timed too, as it happens on each keystroke. The sample
                // ends when next() has moved to the first row.
                const shell::TPesquisaDados::Consulta k = p.Simples(QString::fromLatin1(texto));
                QSqlQuery r(db);
                funcoes::Executa(r, k.sql, k.parametros);
                r.next();
                nosso.push_back(t.nsecsElapsed() / 1e6);

                // The same statement, bare.
                QString sql = k.sql;
                // The longer name must be replaced first: ":nPesq" is its prefix, and the other
                // order would turn ":nPesq2" into "$12".
                sql.replace(QStringLiteral(":nPesq2"), QStringLiteral("$2")).replace(QStringLiteral(":nPesq"), QStringLiteral("$1"));
                const QByteArray s = sql.toUtf8();
                // Relies on the order of parametros: entry 0 belongs to :nPesq ($1), entry 1 to
                // :nPesq2 ($2). The arrays are named variables because vals points into them until
                // the call returns.
                const QByteArray a1 = k.parametros[0].second.toString().toUtf8(), a2 = k.parametros[1].second.toString().toUtf8();
                const char* vals[] = {a1.constData(), a2.constData()};
                // Restarted after the text conversions, which therefore stay out of the floor.
                t.restart();
                // Null types leave the server to infer them, and values and results travel as
                // text. The call returns when the whole result has arrived.
                PGresult* res = PQexecParams(pg, s.constData(), 2, nullptr, vals, nullptr, nullptr, 0);
                piso.push_back(t.nsecsElapsed() / 1e6);
                PQclear(res);
            }
        }
        PQfinish(pg);
        // The median is taken over the five texts mixed together, so one slow text can be hidden
        // by the others.
        const double m = mediana(nosso), f = mediana(piso);
        std::printf("pesquisa simples em 100000 produtos: tecla até as primeiras linhas %.1f ms (mediana); comando puro "
                    "pela libpq %.1f ms; razão %.2f; meta 100 ms: %s\n",
                    m, f, m / f, m < 100 ? "atingida" : "NÃO atingida");
        // The status follows the 100 ms aim alone; the ratio to libpq is printed for information.
        // A median of 80 ms gives 0 even at three times the floor.
        status = m < 100 ? 0 : 1;
    }
    // The block above has ended, so db and the queries on it are gone. The connection has to be
    // closed before the DROP, which PostgreSQL refuses while a session is open.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        QSqlQuery(adm).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco));
    }
    return status;
}
