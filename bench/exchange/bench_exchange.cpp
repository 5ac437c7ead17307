// Speed of the exchange's whole-database work.
//   bench_exchange
// The central export of one day (5,000 sales, 25,000 items, 50,000 products) from a clone of the
// test template (QVR_TEST_TEMPLATE) into an empty database, with its seconds and round trips per
// table, beside the floor: the same rows read and sent by one bare COPY per table on the same
// connections. Then a backup with two copies beside the floor of a bare pg_dump of the same
// database, with the switches and exclusions the backup gives it (what the stations' role may not
// read left out, as the backup leaves it), and two plain file copies; a floor's command that fails,
// or writes nothing, fails the bench. Aims: within 1.5x and 1.3x. Makes and drops its databases.
#include "apoio/apoio_bench.h"
#include "apoio/curto.h"
#include "exchange/backup/backup.h"
#include "exchange/backup/ferramentas_pg.h"
#include "exchange/central/exportacao.h"
#include "exchange/central/tabelas_consolidadas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QDate kDia(2024, 3, 5);
const QString kCnpj = QStringLiteral("12.345.678/0001-90");

void sql(QSqlDatabase db, const QString& s)
{
    QSqlQuery q(db);
    if (!q.exec(s)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(s.left(80)), qPrintable(q.lastError().text()));
        std::exit(2);
    }
}

void preparar(QSqlDatabase local, QSqlDatabase central)
{
    // the short run: the same tables and statements over a hundredth of the rows
    const int produtos = qvrbench::Curto(50000, 500), vendas = qvrbench::Curto(5000, 50), itens = qvrbench::Curto(25000, 250);
    sql(local, QStringLiteral("delete from vendas2; delete from vendas1; delete from caimov1; delete from caixa; delete from produtos_estoque; "
                              "delete from produtos"));
    sql(local, QStringLiteral("insert into produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo) select g, 'PRODUTO ' || g, "
                              "'UN', g % 100, 1.5, 3, 3.5 from generate_series(1, %1) g").arg(produtos));
    sql(local, QStringLiteral("insert into caixa (numero, estacao, data, fechado, abertura_total) values (1, 1, '2024-03-05', 'S', 100)"));
    sql(local, QStringLiteral("insert into vendas1 (numero, estacao, np, emissao, tipo, nome_cliente, nome_vendedor, total) select g, 1, "
                              "'P', '2024-03-05', 'V', 'CLIENTE ' || g, 'VENDEDOR', 50 from generate_series(1, %1) g").arg(vendas));
    sql(local, QStringLiteral("insert into vendas2 (numero, codigo_produto, nome_produto, un, custo_un, valor_un, valor_total, qtd) select "
                              "1 + g % %1, 1 + g % %2, 'PRODUTO', 'UN', 1.5, 10, 10, 1.5 from generate_series(1, %3) g")
                      .arg(vendas).arg(produtos).arg(itens));
    sql(local, QStringLiteral("insert into caimov1 (estacao, numero, data, operacao, total) select 1, g, '2024-03-05', 'V', 50 from "
                              "generate_series(1, %1) g").arg(vendas));
    sql(central, QStringLiteral("create table loja (codigo serial primary key, cnpj varchar(20))"));
    sql(central, QStringLiteral("insert into loja (cnpj) values ('12.345.678/0001-90')"));
}

// The floor: each table's local rows read with the same statement and sent by one bare COPY.
double piso(QSqlDatabase local, QSqlDatabase central)
{
    PGconn* l = qvrbench::Handle(local);
    PGconn* c = qvrbench::Handle(central);
    QElapsedTimer t;
    t.start();
    PQclear(PQexec(c, "BEGIN"));
    for (const exchange::TabelaConsolidada& tab : exchange::TabelasConsolidadas()) {
        const QByteArray q = tab.consulta.toUtf8();
        const char* p[] = {"2024-03-05"};
        PGresult* r = PQexecParams(l, q.constData(), tab.porData ? 1 : 0, nullptr, p, nullptr, nullptr, 0);
        PGresult* cp = PQexec(c, QStringLiteral("COPY %1 (%2) FROM STDIN").arg(tab.nome, tab.colunas.join(u',')).toUtf8().constData());
        PQclear(cp);
        QByteArray buf;
        for (int i = 0; i < PQntuples(r); ++i) {
            buf += "2024-03-05\t12.345.678/0001-90";
            for (int j = 0; j < PQnfields(r); ++j) {
                buf += '\t';
                buf += PQgetisnull(r, i, j) ? QByteArray("\\N") : QByteArray(PQgetvalue(r, i, j));
            }
            buf += '\n';
        }
        PQputCopyData(c, buf.constData(), static_cast<int>(buf.size()));
        PQputCopyEnd(c, nullptr);
        while (PGresult* x = PQgetResult(c)) PQclear(x);
        PQclear(r);
    }
    PQclear(PQexec(c, "ROLLBACK"));
    return t.nsecsElapsed() / 1e9;
}

// A floor's command, timed; one that does not finish well, or leaves `arquivo` empty, clears `ok`.
double executar(const QString& programa, const QStringList& args, const QString& arquivo, bool& ok)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(programa, args);
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || QFileInfo(arquivo).size() == 0) {
        std::fprintf(stderr, "piso: %s terminou com %d e deixou %lld bytes: %s\n", qPrintable(programa), p.exitCode(),
                     static_cast<long long>(QFileInfo(arquivo).size()), qPrintable(QString::fromLocal8Bit(p.readAllStandardError())));
        ok = false;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    const QString nomeLocal = QStringLiteral("bench_exchange_local_%1").arg(QCoreApplication::applicationPid());
    const QString nomeCentral = QStringLiteral("bench_exchange_central_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        sql(adm, QStringLiteral("create database %1 template %2").arg(nomeLocal, modelo));
        sql(adm, QStringLiteral("create database %1 template template0 encoding 'UTF8'").arg(nomeCentral));
    }
    int rc = 0;
    {
        QSqlDatabase local = qvrbench::Conectar(QStringLiteral("local"), nomeLocal);
        QSqlDatabase central = qvrbench::Conectar(QStringLiteral("central"), nomeCentral);
        preparar(local, central);
        exchange::HostExportacao h;
        exchange::CriarTabelasFaltantes(central, false, h);  // the consolidated tables, before the timed run
        const double chao = piso(local, central);
        QElapsedTimer t;
        t.start();
        exchange::ResultadoExportacao r;
        const int viagens = qvrbench::ViagensDe(central, [&] { r = exchange::ExportarDia(local, central, kCnpj, kDia, h); });
        const double seg = t.nsecsElapsed() / 1e9;
        std::printf("exportação central: %s\n", qPrintable(r.mensagem));
        for (const auto& [tabela, linhas] : r.linhas) std::printf("  %-20s %6d linhas\n", qPrintable(tabela), linhas);
        std::printf("  %.3f s, %d viagens ao servidor central (%.1f por tabela); COPY puro: %.3f s; razão %.2f (meta 1,5)\n", seg,
                    viagens, viagens / 5.0, chao, seg / chao);
        if (!r.Ok()) rc = 1;

        QTemporaryDir tmp;
        QDir().mkpath(tmp.filePath(QStringLiteral("c1")));
        QDir().mkpath(tmp.filePath(QStringLiteral("c2")));
        exchange::OpcoesBackup o;
        o.conexao = {qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")), qEnvironmentVariableIntValue("QVR_TEST_PGPORT"),
                     qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")), qEnvironmentVariable("QVR_TEST_PGPASSWORD"),
                     nomeLocal};
        o.pastaDados = tmp.filePath(QStringLiteral("dados"));
        o.destinos = {tmp.filePath(QStringLiteral("c1")), tmp.filePath(QStringLiteral("c2")), QString()};
        qputenv("PGPASSWORD", o.conexao.senha.toUtf8());
        const QString bare = tmp.filePath(QStringLiteral("bare.backup"));
        bool pisoOk = true;
        double chaoBackup = executar(QStringLiteral("pg_dump"),
                                     QStringList(o.conexao.Argumentos())
                                         << QStringLiteral("--format") << QStringLiteral("custom") << QStringLiteral("--blobs")
                                         << exchange::ExclusoesDoBackup() << QStringLiteral("--file") << bare
                                         << QStringLiteral("--dbname") << nomeLocal,
                                     bare, pisoOk);
        for (const char* c : {"c1/bare", "c2/bare"}) {
            const QString copia = tmp.filePath(QString::fromLatin1(c));
            chaoBackup += executar(QStringLiteral("cp"), {bare, copia}, copia, pisoOk);
        }
        QElapsedTimer tb;
        tb.start();
        const exchange::ResultadoBackup b = exchange::EfetuarBackup(o);
        const double segBackup = tb.nsecsElapsed() / 1e9;
        std::printf("backup com duas cópias: %s\n  %.3f s; pg_dump e cp puros: %.3f s; razão %.2f (meta 1,3)\n", qPrintable(b.mensagem),
                    segBackup, chaoBackup, segBackup / chaoBackup);
        std::printf("  o piso: pg_dump de %lld bytes\n", static_cast<long long>(QFileInfo(bare).size()));
        if (!b.ok) rc = 1;
        if (!pisoOk) {
            std::printf("o piso do backup falhou: a razão não vale\n");
            rc = 1;
        }
        local.close();
        central.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("local"));
    QSqlDatabase::removeDatabase(QStringLiteral("central"));
    QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
    sql(adm, QStringLiteral("drop database %1").arg(nomeLocal));
    sql(adm, QStringLiteral("drop database %1").arg(nomeCentral));
    return rc;
}
