// The tax-estimate import of a generated table of 30,000 NCM codes (bound multi-row inserts of
// 1,500 rows in one transaction) beside the floor: COPY of the same rows into a scratch table.
// Then the municipal RPS text file of 100 and of 1,000 service invoices of three lines each: its
// round trips (counted from libpq's trace) do not grow with the invoices; the floor is the three
// reads and one update the file needs whatever its size. Uses the server of QVR_TEST_PGHOST,
// QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops a database of its own,
// and for the RPS file a clone of QVR_TEST_TEMPLATE (skipped when the template is not there).
#include "apoio/apoio_bench.h"
#include "apoio/curto.h"
#include "invoicing/config/tabelas/importacao_ncm.h"
#include "invoicing/nfse/rps.h"
#include "shell/funcoes_sql.h"

#include <QTemporaryDir>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Opens a QPSQL connection registered under nome and pointed at banco. A failed open prints the
// driver's message and ends the process with code 2, so callers get an open connection and need no
// check. The name matters later: arquivoRpsBench finds the "adm" connection again by it.
QSqlDatabase conectaBench(const QString& nome, const QString& banco)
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

// Builds a table of n records held in memory. Codes count up from 10000000, so they keep eight
// digits and do not repeat: with n = 30000 the last is 10029999. The rates are the same in each
// record.
fiscalconfig::TabelaIbpt geradaBench(int n)
{
    fiscalconfig::TabelaIbpt t;
    t.versao = QStringLiteral("26.1.A");
    for (int i = 0; i < n; ++i) {
        fiscalconfig::RegistroIbpt r;
        r.codigo = QString::number(10000000 + i);
        r.descricao = QStringLiteral("PRODUTO GERADO NUMERO %1 DA TABELA DE TESTE").arg(i);
        r.nacional = Decimal::fromString(u"13.45");
        r.importado = Decimal::fromString(u"15.45");
        r.estadual = Decimal::fromString(u"18.00");
        r.municipal = Decimal::fromString(u"2.00");
        t.registros.append(r);
    }
    return t;
}

// COPY of the same rows (the table replaced the same way: emptied in the same transaction).
void copiaBench(QSqlDatabase db, const fiscalconfig::TabelaIbpt& t)
{
    // The driver's handle is a QVariant holding a PGconn pointer, so constData gives a pointer to
    // that pointer and one dereference yields the connection. It still belongs to Qt and must not
    // be finished here.
    PGconn* c = *static_cast<PGconn* const*>(db.driver()->handle().constData());
    PQclear(PQexec(c, "BEGIN"));
    PQclear(PQexec(c, "DELETE FROM ncm_copia"));
    // The column list has to follow the order of the tab-separated fields built below. pk is left
    // out and comes from its sequence; tabela is left out and stays null.
    PQclear(PQexec(c, "COPY ncm_copia (versao, ncm, ex, descricao, aliq_nac, aliq_imp, paliq_est, paliq_mun) FROM STDIN"));
    QByteArray dados;
    // The text is built inside the timed call, so formatting counts towards the floor. The
    // generated descriptions hold no tab, newline or backslash, which COPY would need escaped. The
    // version is the literal 261A because t.versao has six characters and the column takes five.
    for (const auto& r : t.registros)
        dados += QStringLiteral("261A\t%1\t0\t%2\t%3\t%4\t%5\t%6\n")
                     .arg(r.codigo, r.descricao, r.nacional.toString(2), r.importado.toString(2), r.estadual.toString(2), r.municipal.toString(2))
                     .toUtf8();
    PQputCopyData(c, dados.constData(), static_cast<int>(dados.size()));
    // A null message ends the COPY normally; a text here would make the server abort it.
    PQputCopyEnd(c, nullptr);
    PQclear(PQgetResult(c));
    PQclear(PQexec(c, "COMMIT"));
}

// Takes a copy, so sorting leaves the caller's vector in run order. Five values give index 2 and a
// single one index 0; an even count gives the upper of the two middle values. The vector must not
// be empty.
double medianaBench(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// N invoices of three lines of one service, for one identified taker.
void notasRpsBench(QSqlDatabase db, int n)
{
    // Both tables are emptied first, so each size starts with just the numbers 1 to n, the range
    // the caller then asks for.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM notaservico2"), db);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM notaservico"), db);
    // The header amounts agree with the lines inserted next: three lines of 100 make 300, and 2
    // percent of that is the 6 of ISS.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO notaservico (numero, emissao, serie, tipo, natureza_operacao, status_rps, "
                                       "codigo_cliente, nome_cliente, codigo_servico_municipio, valor_total_servicos, valor_base_calculo, "
                                       "aliquota_iss, valor_iss, iss_retido, valor_iss_retido, valor_total_nfse, pis, cofins, ir) "
                                       "SELECT g, DATE '2026-12-01', '1', '0 - RPS', 'Tributação No Múnicipio', '0', 900001, "
                                       "'TOMADOR DO BENCH', '0107', 300, 300, 2, 6, 'N', 0, 300, 0.65, 3, 1.5 FROM generate_series(1, %1) g")
                            .arg(n),
                        db);
    // The cross join of the two series repeats each invoice number three times, so n = 100 gives
    // 300 lines, tied to their header by numero_servico = g.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO notaservico2 (numero_servico, codigo_servico, nome_servico, valor, qtd, valor_total, "
                                       "codigo_servico_municipio) SELECT g, 900001, 'SERVICO DO BENCH', 100, 1, 100, '0107' "
                                       "FROM generate_series(1, %1) g, generate_series(1, 3) l")
                            .arg(n),
                        db);
}

// false when a file came out short or refused
bool arquivoRpsBench()
{
    const QString banco = QStringLiteral("bench_rps_%1").arg(QCoreApplication::applicationPid());
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        // A server without the template is a skip and not a failure, so the function returns true
        // and the exit code is untouched.
        if (!funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = :pN"), {{QStringLiteral(":pN"), modelo}}, adm)
                 .toInt()) {
            std::printf("arquivo RPS: sem o banco modelo %s, não medido\n", qPrintable(modelo));
            return true;
        }
        // A database name cannot be a bound parameter, so both names are put into the text.
        // PostgreSQL refuses the clone while another session is connected to the template.
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo), adm);
    }
    bool ok = true;
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("rps"), banco);
        // The taker has to exist under code 900001, the one notasRpsBench writes in each invoice;
        // the service below shares that number in its own table.
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cnpj, tipo_endereco, endereco, numero, bairro, "
                                           "nome_cidade, nome_estado, cep, email) VALUES (900001, 'TOMADOR DO BENCH', 'J', "
                                           "'45.723.174/0001-10', 'RUA', 'DAS FLORES', '10', 'CENTRO', 'SAO PAULO', 'SP', '01001-000', "
                                           "'tomador@example.com')"),
                            db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO servicos (codigo, nome, valor, codigo_servico_municipio) VALUES "
                                           "(900001, 'SERVICO DO BENCH', 100, '0107')"),
                            db);
        QTemporaryDir pasta;
        for (int n : qvrbench::Curto({100, 1000}, {10, 20})) {
            notasRpsBench(db, n);
            nfse::OpcoesRps o;
            // Selecting by number from 1 to n covers the invoices just inserted, which is why the
            // check below can expect n of them written.
            o.porNumero = true;
            o.numeroInicial = 1;
            o.numeroFinal = n;
            o.pasta = pasta.path();
            o.pastaDados = pasta.path();
            o.cnpjEmitente = QStringLiteral("11.222.333/0001-81");
            o.aliquotaIssEmitente = Currency::fromInt(2);
            nfse::ResultadoRps r;
            QElapsedTimer t;
            t.start();
            // The timer runs around ViagensDe, so the milliseconds include whatever the counting
            // costs. The date and time passed in are fixed, so they do not vary between runs.
            const int viagens = qvrbench::ViagensDe(db, [&] { r = nfse::GerarArquivoRps(db, o, QDateTime(QDate(2026, 12, 17), QTime(10, 0))); });
            const double ms = static_cast<double>(t.nsecsElapsed()) / 1e6;
            std::printf("arquivo RPS de %d notas de 3 linhas: %lld escritas, %.1f ms, %d viagens (piso: 4 comandos, três leituras e uma marcação, 12 viagens preparados pelo QPSQL)%s\n",
                        n, static_cast<long long>(r.escritas.size()), ms, viagens,
                        r.recusa.isEmpty() ? "" : qPrintable(QStringLiteral(" recusa: ") + r.recusa));
            // The failure is only remembered, so the other size is still measured and the database
            // is still dropped.
            if (!r.recusa.isEmpty() || r.escritas.size() != n) ok = false;
        }
    }
    // The db handle went out of scope with the block above. Qt wants no handle left when a
    // connection is removed, and PostgreSQL refuses to drop a database that still has a session.
    QSqlDatabase::removeDatabase(QStringLiteral("rps"));
    QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
    funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE %1").arg(banco), adm);
    return ok;
}

}  // namespace

// Returns 1 when an import wrote fewer or more rows than generated or when the RPS part failed;
// neither stops the remaining steps, so the databases are dropped on those paths too.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString banco = QStringLiteral("bench_tabelas_%1").arg(QCoreApplication::applicationPid());
    int rc = 0;
    {
        QSqlDatabase adm = conectaBench(QStringLiteral("adm"), QStringLiteral("postgres"));
        // template0 is used because PostgreSQL lets a copy of it take an encoding different from
        // the cluster's default.
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(banco), adm);
    }
    {
        QSqlDatabase db = conectaBench(QStringLiteral("bench"), banco);
        // One column text serves both tables, so the import and the COPY write to the same types
        // and maintain the same single index.
        const QString colunas = QStringLiteral("(pk SERIAL PRIMARY KEY, ncm VARCHAR(10) NOT NULL, ex INTEGER, tabela INTEGER, aliq_nac NUMERIC(6,2), "
                                               "aliq_imp NUMERIC(6,2), versao VARCHAR(5), descricao VARCHAR(255), paliq_est NUMERIC(6,2), paliq_mun NUMERIC(6,2))");
        funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE ncm ") + colunas, db);
        funcoes::ExecuteSQL(QStringLiteral("CREATE TABLE ncm_copia ") + colunas, db);
        // the short run: the same import over a hundredth of the rows, once
        const int linhas = qvrbench::Curto(30000, 300);
        const auto tabela = geradaBench(linhas);
        std::vector<double> importacao, copia;
        int lotes = 0;
        // Import and COPY take turns, so a slow spell of the server tends to touch both series.
        // The first round meets empty tables and later ones meet full tables; the median keeps
        // that one round from deciding the result.
        for (int i = 0; i < qvrbench::Curto(5, 1); ++i) {
            QElapsedTimer t;
            t.start();
            const fiscalconfig::ResultadoImportacaoNcm r = fiscalconfig::ImportarNcm(db, tabela);
            lotes = r.lotes;
            if (r.inseridos != linhas) {
                std::fprintf(stderr, "importação: %d de %d linhas gravadas\n", r.inseridos, linhas);
                rc = 1;
            }
            importacao.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
            t.restart();
            copiaBench(db, tabela);
            copia.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        const double mi = medianaBench(importacao), mc = medianaBench(copia);
        std::printf("importação de %d linhas: %.1f ms (%d comandos INSERT)\n", linhas, mi, lotes);
        std::printf("piso COPY das mesmas linhas: %.1f ms\n", mc);
        // An import of 300 ms over a COPY of 100 ms prints 3.00x. The target is only printed:
        // missing it does not change the exit code.
        std::printf("razão: %.2fx (meta: até 3x)\n", mi / mc);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE %1").arg(banco), adm);
    }
    // Runs after the first database is gone and relies on "adm" still being registered.
    if (!arquivoRpsBench()) rc = 1;
    return rc;
}
