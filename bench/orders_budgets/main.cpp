// Speed of the budget desk and of the conditional return.
//   bench_orders_budgets [--vezes N]
// Budget posting of 10, 50 and 200 lines (every fifth a kit, 5 services, RETIRAR_ESTOQUE and
// CONTROLAR_KITS on): postings/s, p50/p95 and round trips per posting from libpq's trace, beside
// the floor: the same header, lines, services and stock updates as single-row statements in one
// committed libpq transaction. A typed quantity and a typed cash price through the entry rules (the line
// read and written, the totals recomputed) at 10 and 200 lines and a conditional return scan: p95
// and round trips, beside their aims (the scan also beside its own statements sent bare). Uses the server of QVR_TEST_PGHOST,
// QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes and drops a database of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "orders/budgets/edicao_orcamento.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "orders/budgets/precos_orcamento.h"
#include "orders/conditional/devolucao_condicional.h"
#include "orders/conditional/lancamento_condicional.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using qvrbench::Medida;

void digitarOrcamento(QSqlDatabase db, const orders::Rascunho& t, int linhas)
{
    using namespace orders::orcamentos;
    // Emptied first, so repeated calls leave one header and not a pile of them. In the SQL below
    // the modulo sign is followed by a space, which keeps QString::arg from reading "% 5" as a
    // place marker.
    t.Limpar(db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, codigo_cliente, nome_cliente, codigo_vendedor, total_vista, "
                                       "total_prazo, lancado, venda, qtd_dias_validade_precos) VALUES (0, 1, 'CLIENTE', 1, "
                                       "100, 110, 'N', 'N', 10);"
                                       "INSERT INTO %2 (codigo_produto, nome_produto, un, qtd, valor_un_vista, "
                                       "valor_total_vista, valor_un_prazo, valor_total_prazo, tipo, comprimento, "
                                       "qtd_comprimento, custo_un) SELECT CASE WHEN g % 5 = 0 THEN 1000 + g % 3 ELSE g END, "
                                       "'ITEM ' || g, 'UN', 2, 5, 10, 6, 12, CASE WHEN g % 5 = 0 THEN 'K' ELSE 'P' END, "
                                       "CASE WHEN g % 7 = 0 THEN 1 ELSE 0 END, CASE WHEN g % 7 = 0 THEN 2 ELSE 0 END, 3 "
                                       "FROM generate_series(1, %4) g;"
                                       "INSERT INTO %3 (codigo_servico, nome_servico, qtd, valor_un, valor_total) SELECT "
                                       "1, 'SERVICO', 1, 30, 30 FROM generate_series(1, 5)")
                            .arg(t.Nome(kCabecalho), t.Nome(kItens), t.Nome(kServicos))
                            .arg(linhas),
                        db);
}

// The floor: the same rows as bare single-row statements in one libpq transaction, committed as the
// posting is.
double piso(QSqlDatabase db, int linhas)
{
    // One statement per round trip: BEGIN, header, two per line, five services and COMMIT make 2 x
    // linhas + 8, so 28 trips for 10 lines and 408 for 200.
    QElapsedTimer r;
    r.start();
    PGconn* c = qvrbench::Handle(db);
    PQclear(PQexec(c, "BEGIN"));
    // The insert draws the budget's number from the sequence; the lines and services below pick it
    // up with currval, which works only on this same connection and saves reading the number back.
    PQclear(PQexec(c, "INSERT INTO orcamentos1 (codigo_cliente, codigo_vendedor, lancado) VALUES (1, 1, 'S')"));
    for (int i = 1; i <= linhas; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The parameter goes as text and v only points into n, so n has to stay alive until both
        // calls of this turn are done.
        const char* v[1] = {n.constData()};
        PQclear(PQexecParams(c, "INSERT INTO orcamentos2 (numero, codigo_produto, qtd) VALUES (currval('orcamentos1_numero_seq'), $1, 2)",
                             1, nullptr, v, nullptr, nullptr, 0));
        // Takes 2 units from products 1 to linhas; the clean-up below gives back the same 2 over
        // the same range, so a change here has to be matched there.
        PQclear(PQexecParams(c, "UPDATE produtos SET estoque = estoque - 2 WHERE codigo = $1", 1, nullptr, v, nullptr,
                             nullptr, 0));
    }
    // Five, as digitarOrcamento types, so that floor and posting write the same number of service
    // rows.
    for (int i = 0; i < 5; ++i)
        PQclear(PQexec(c, "INSERT INTO orcamentos3 (numero, codigo_servico, qtd) VALUES (currval('orcamentos1_numero_seq'), 1, 1)"));
    PGresult* fim = PQexec(c, "COMMIT");
    const bool ok = PQresultStatus(fim) == PGRES_COMMAND_OK;
    PQclear(fim);
    // The clock is read after the COMMIT answers and before the clean-up, so the flush of the
    // commit counts and the deletes do not.
    const double ms = r.nsecsElapsed() / 1e6;
    // what the floor wrote taken away, untimed: the next one meets the same rows
    if (!ok || !qvrbench::Executar(db, QStringLiteral("DELETE FROM orcamentos3 WHERE numero = currval('orcamentos1_numero_seq');"
                                                      "DELETE FROM orcamentos2 WHERE numero = currval('orcamentos1_numero_seq');"
                                                      "DELETE FROM orcamentos1 WHERE numero = currval('orcamentos1_numero_seq');"
                                                      "UPDATE produtos SET estoque = estoque + 2 WHERE codigo BETWEEN 1 AND %1")
                                           .arg(linhas)))
        throw std::runtime_error("piso do lançamento");
    return ms;
}

}  // namespace

// Creates the database from an administrator connection, runs the measurements inside one try, and
// drops the database afterwards whether they ended or threw a std::exception. The exit code is 1
// when a measurement threw.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vezes = 40;
    const QStringList a = app.arguments();
    // The bound i + 1 makes the option count only when a value follows it. Text that is no number
    // reads as 0 and is raised to 5, so "--vezes abc" runs 5 times.
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--vezes")) vezes = std::max(5, a[i + 1].toInt());
    platform::ScriptedMessageBox caixas;  // the postings' notices are answered, never shown
    // The process id in the name keeps two runs at the same time on one server from sharing a
    // database.
    const QString banco = QStringLiteral("bench_orcamentos_%1").arg(QCoreApplication::applicationPid());
    {
        // Only the local handle ends with this block; the connection stays registered as "adm" and
        // is fetched by that name for the final drop.
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        // Declared inside the try so that this handle and its copies are gone before
        // removeDatabase is called below.
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        {
            // The steps are installed in the migration before it is checked or run, and the lock
            // object lives until the end of this block, over both the check and the run.
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
        // The rows the typed budgets refer to: products 1 to 200 for the plain lines, kits 1000 to
        // 1002 for every fifth, each kit made of products 1 to 3. The parameters for station 1
        // have to be written before ConfigOrcamento::Ler reads them.
        funcoes::ExecuteSQL(QStringLiteral(
                                "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo) SELECT g, 'PRODUTO ' || g, "
                                "'UN', 1000000, true, 'P' FROM generate_series(1, 200) g;"
                                "INSERT INTO produtos (codigo, nome, un, estoque, ativo, tipo) SELECT g, 'KIT ' || g, "
                                "'UN', 1000000, true, 'K' FROM generate_series(1000, 1002) g;"
                                "INSERT INTO produtos_kit (codigo_produto, codigo_produto_kit, qtd, custo) SELECT k, c, 1, "
                                "2 FROM generate_series(1000, 1002) k, generate_series(1, 3) c;"
                                "INSERT INTO clientes (codigo, nome) VALUES (1, 'CLIENTE') ON CONFLICT (codigo) DO NOTHING;"
                                "INSERT INTO vendedores (codigo, nome) VALUES (1, 'VENDEDOR');"
                                "INSERT INTO servicos (codigo, nome, valor) VALUES (1, 'SERVICO', 30);"
                                "CREATE TABLE IF NOT EXISTS parametros_vendas (estacao INTEGER PRIMARY KEY);"
                                "ALTER TABLE parametros_vendas ADD COLUMN IF NOT EXISTS baixar_estoque BOOLEAN, ADD "
                                "COLUMN IF NOT EXISTS controlar_kits BOOLEAN;"
                                "INSERT INTO parametros_vendas (estacao, baixar_estoque, controlar_kits) VALUES (1, true, "
                                "true);"
                                "INSERT INTO parametros_orcamento (estacao, retirar_estoque, qtd_dias_validade_precos) "
                                "VALUES (1, true, 10) ON CONFLICT (estacao) DO UPDATE SET retirar_estoque = true;"
                                "INSERT INTO parametros_gerais_movimento (estacao, modo_arredondamento, "
                                "trabalhar_comprimento_vendas_orcamentos) VALUES (1, 'A', true) ON CONFLICT (estacao) DO "
                                "UPDATE SET trabalhar_comprimento_vendas_orcamentos = true"),
                            db);
        using namespace orders::orcamentos;
        // Lancar receives the session and not these tables, so the station here and s.estacao have
        // to be the same number.
        const orders::Rascunho t = TabelasOrcamento(1);
        if (!t.CriarTabelas(db).isEmpty()) throw std::runtime_error("tabelas de trabalho");
        const ConfigOrcamento cfg = ConfigOrcamento::Ler(db, 1);
        SessaoOrcamento s;
        s.estacao = 1;
        s.usuario = QStringLiteral("BENCH");
        std::printf("%-28s %10s %9s %9s %9s %12s\n", "", "por s", "p50 ms", "p95 ms", "viagens", "piso p50 ms");
        for (const int linhas : {10, 50, 200}) {
            // The 200-line budget runs a quarter as often, but at least 5 times: 40 gives 10, 12
            // gives 5 and not 3. Typing and posting are handed over as separate functions, so the
            // typing stays out of the posting's time.
            const Medida m = qvrbench::Medir(db, linhas >= 200 ? std::max(5, vezes / 4) : vezes, [&] { digitarOrcamento(db, t, linhas); },
                                   [&] {
                                       // A refusal ends the bench, since a posting that wrote
                                       // nothing would otherwise pass for a fast one.
                                       if (!Lancar(db, s, cfg).ok) throw std::runtime_error("lançamento recusado");
                                   });
            std::vector<double> pisos;
            for (int k = 0; k < 7; ++k) pisos.push_back(piso(db, linhas));
            // Sorted so that pisos[3], the middle of the seven, is the median; changing the count
            // of 7 means changing that index. A posting of 30 ms over a floor of 20 prints a ratio
            // of 1.50.
            std::sort(pisos.begin(), pisos.end());
            std::printf("%-28s %10.1f %9.2f %9.2f %9d %12.2f  (razão %.2f)\n",
                        qPrintable(QStringLiteral("orçamento de %1 linhas").arg(linhas)), m.porSegundo, m.p50, m.p95,
                        m.viagens, pisos[3], m.p50 / pisos[3]);
        }
        // A typed quantity and a typed cash price through the entry screen's rules (the line read,
        // written, the budget totalised). Aims: at most 4 round trips, p95 under 20 ms, 200 lines
        // within 1.5 times 10 lines.
        {
            platform::ScriptedMessageBox caixasDigitacao;
            InclusaoOrcamento e(db, s);
            // The p95 at 10 lines, index 0 for the quantity and 1 for the price, kept until the
            // 200-line turn divides by it. The sizes below therefore have to run with 10 first.
            double p95Dez[2] = {0, 0};
            for (const int linhas : {10, 200}) {
                digitarOrcamento(db, t, linhas);
                // The key is looked up because the work table is refilled for each size, and its
                // numbering need not start again at 1.
                const int pk = funcoes::ValorSQL(QStringLiteral("SELECT min(pk) FROM %1").arg(t.Nome(kItens)), {}, db).toInt();
                for (int tipo = 0; tipo < 2; ++tipo) {
                    int q = 1;
                    const Medida m = qvrbench::Medir(db, vezes, [] {}, [&] {
                        // Gives 3, 4 and so on to 9, then 1, 2, 3: from 1 to 9, not zero and
                        // different from the value before, so no run types what the line already
                        // holds. The first, 3, also differs from the typed quantity 2 and price 5.
                        const Decimal x = Decimal::fromInt(++q % 9 + 1);
                        if (tipo == 0)
                            e.Quantidade(pk, x);
                        else
                            e.PrecoVista(pk, x);
                    });
                    if (linhas == 10) p95Dez[tipo] = m.p95;
                    const QString nome = (tipo == 0 ? QStringLiteral("quantidade digitada, %1 linhas")
                                                    : QStringLiteral("preço digitado, %1 linhas"))
                                             .arg(linhas);
                    // The ratio is printed on the 200-line rows only: 6 ms at 10 lines and 9 ms at
                    // 200 give 1.50. A stored p95 of zero prints 0.00 in place of a division by
                    // zero.
                    std::printf("%-28s %10.1f %9.2f %9.2f %9d  (alvo: <= 4 viagens, p95 < 20 ms%s)\n", qPrintable(nome),
                                m.porSegundo, m.p50, m.p95, m.viagens,
                                linhas == 200 ? qPrintable(QStringLiteral(", razão 200/10 %1 <= 1,5")
                                                               .arg(p95Dez[tipo] > 0 ? m.p95 / p95Dez[tipo] : 0.0, 0, 'f', 2))
                                              : "");
                }
            }
        }
        {
            using namespace orders::condicionais;
            const orders::Rascunho tc = TabelasCondicional(1);
            if (!tc.CriarTabelas(db).isEmpty()) throw std::runtime_error("tabelas de trabalho");
            // A single line of 5000 units of product 7 leaves room for one unit per scan, so
            // --vezes has to stay well under that. The constants are written in full because
            // orders::orcamentos, still in force from the outer block, has the same names.
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, codigo_cliente, codigo_vendedor, total, "
                                               "lancado) VALUES (0, CURRENT_DATE, 1, 1, 10, 'S'); INSERT INTO %2 "
                                               "(codigo_produto, nome_produto, qtd, valor_un, valor_total) VALUES (7, "
                                               "'P7', 5000, 1, 5000)")
                                    .arg(tc.Nome(orders::condicionais::kCabecalho), tc.Nome(orders::condicionais::kItens)),
                                db);
            SessaoCondicional sc;
            sc.estacao = 1;
            sc.usuario = QStringLiteral("BENCH");
            // The scans need the number given by the posting; the work header itself holds 0.
            const int n = LancarCondicional(db, sc).numero;
            // Shared by the measurement and the recording, so the floor replays the very operation
            // that was timed.
            const auto devolver = [&] {
                if (!DevolverUnidade(db, n, QStringLiteral("7"), sc).ok) throw std::runtime_error("devolução recusada");
            };
            const Medida m = qvrbench::Medir(db, vezes, [] {}, devolver);
            // The floor: the statements of one scan sent one by one, bare, committed as the scan
            // commits; what each replay wrote (the unit returned, its stock movement) is set back
            // untimed, so every replay meets the rows the first found.
            const auto instrucoes = qvrbench::Gravar(devolver);
            // Read after the recording, whose scan was itself committed, so the replays are set
            // back to the state that scan left. COALESCE gives 0 for an empty table, which keeps
            // the "greater than" deletes below valid SQL.
            const QString antes =
                QStringLiteral("SELECT (SELECT COALESCE(qtd_devolvida, 0) FROM condicional2 WHERE numero = %1 AND codigo_produto = 7),"
                               " (SELECT estoque FROM produtos WHERE codigo = 7),"
                               " (SELECT COALESCE(max(lancamento), 0) FROM produtos_estoque),"
                               " (SELECT COALESCE(max(id_audit), 0) FROM tab_produtos_audit)")
                    .arg(n);
            QSqlQuery q(db);
            if (!q.exec(antes) || !q.next()) throw std::runtime_error("estado antes do piso da devolução");
            // The first arg puts the number in %1, the next fills %2 to %4 in one pass in the
            // order of the SELECT: returned, stock, last movement. With a last movement of 41, the
            // rows from 42 on are deleted.
            const QString desfaz =
                QStringLiteral("UPDATE condicional2 SET qtd_devolvida = %2, devolvido = 'N', data_devolucao = NULL WHERE numero = %1 "
                               "AND codigo_produto = 7; UPDATE produtos SET estoque = %3 WHERE codigo = 7;"
                               "DELETE FROM produtos_estoque WHERE lancamento > %4")
                    .arg(n)
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
            // the audit copy only takes rows from the stations: its replays' rows go as the administrator
            const QString desfazAuditoria = QStringLiteral("DELETE FROM tab_produtos_audit WHERE id_audit > %1").arg(q.value(3).toString());
            std::vector<double> pisos;
            for (int k = 0; k < 9; ++k) {
                // A negative time marks a replay that failed and stops the bench before anything
                // is undone. Both undo steps have to succeed, or the next replay would start from
                // other rows.
                pisos.push_back(qvrbench::PisoInstrucoes(db, instrucoes, qvrbench::FimPiso::Confirma));
                if (pisos.back() < 0 || !qvrbench::Executar(db, desfaz) || !qvrbench::ExecutarComoAdministrador(banco, desfazAuditoria))
                    throw std::runtime_error("piso da devolução");
            }
            // Nine floors here, so the median is pisos[4].
            std::sort(pisos.begin(), pisos.end());
            std::printf("%-28s %10.1f %9.2f %9.2f %9d %12.2f  (razão %.2f; alvo: <= 2 viagens, p95 < 15 ms)\n",
                        "devolução (uma leitura)", m.porSegundo, m.p50, m.p95, m.viagens, pisos[4], m.p50 / pisos[4]);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    // PostgreSQL refuses to drop a database that still has sessions, so the bench connection is
    // closed first.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        // A database cannot be dropped from a connection to itself; this one is to "postgres".
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
