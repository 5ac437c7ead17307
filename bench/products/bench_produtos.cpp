// Speed of the product searches and of the stock postings.
//   bench_produtos [--produtos N] [--concorrencia C --segundos S]
// Searches: 100,000 generated products (each with a 13-digit reference; one name in ten ends in
// " ZINCADO", one in a thousand in " GALVANIZADO", past the positions the names' copy indexes, for
// the "contains" cases of a late word by its length and frequency); the indexes each statement of a search reads once its plan
// has settled, then p50/p95 of each search to the first 100 rows in the grid's model, beside a
// primary-key round trip (the floor), and each search again with index scans off.
// Postings: C connections (1-8) selling one product for S seconds: postings/s, retries and p95,
// beside a bare single-row UPDATE rate; the stock and its history are checked at the end.
// Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD; makes
// and drops a database of its own.
#include "apoio/banco_bench.h"
#include "apoio/curto.h"
#include "products/aquecimento.h"
#include "products/estoque.h"
#include "products/modelo.h"
#include "products/pesquisa.h"
#include "platform/pg/pgdireto.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QString g_banco;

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

struct Medida {
    double p50 = 0;
    double p95 = 0;
};

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

Medida medir(int vezes, const std::function<void()>& f)
{
    std::vector<double> t;
    for (int i = 0; i < vezes; ++i) {
        QElapsedTimer r;
        r.start();
        f();
        t.push_back(r.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return {t[t.size() / 2], t[std::min(t.size() - 1, t.size() * 95 / 100)]};
}

// The grid's model with its first 100 rows.
void primeirasLinhas(QSqlDatabase db, const pesquisa::Consulta& c)
{
    ModeloPesquisa m(db);
    m.Pesquisar(c);
    while (m.rowCount() < 100 && m.canFetchMore()) m.fetchMore();
}

// The statement's plan as the connection runs it once its plan cache has settled (prepared, run a
// few times, then explained): the indexes it reads, or the tables it scans whole.
QString usoDeIndices(QSqlDatabase db, const QString& sql, const funcoes::Parametros& valores)
{
    auto [posicional, textos] = pgdireto::ParaPosicionais(sql, pesquisa::ValoresDe(sql, valores));
    QStringList literais;
    for (const auto& t : textos)
        literais << (t ? u'\'' + QString(*t).replace(u'\'', QStringLiteral("''")) + u'\'' : QStringLiteral("NULL"));
    funcoes::ExecuteSQL(QStringLiteral("PREPARE bench_plano AS ") + posicional, db);
    const QString executar = QStringLiteral("EXECUTE bench_plano") + (literais.isEmpty() ? QString() : u'(' + literais.join(u',') + u')');
    for (int i = 0; i < 6; ++i) pgdireto::Executa(db, executar);
    QStringList usos;
    for (const auto& l : pgdireto::Executa(db, QStringLiteral("EXPLAIN ") + executar).linhas) {
        const QString linha = l[0].value_or(QString()).trimmed();
        static const QRegularExpression uso(QStringLiteral("^(?:-> +)?((?:Index Only Scan|Index Scan|Bitmap Index Scan|Seq Scan)"
                                                           "(?: Backward)?(?: using| on) \\S+|Incremental Sort|Sort)"));
        const QRegularExpressionMatch m = uso.match(linha);
        if (m.hasMatch()) usos << m.captured(1);
    }
    funcoes::ExecuteSQL(QStringLiteral("DEALLOCATE bench_plano"), db);
    return usos.join(QStringLiteral(", "));
}

void buscas(QSqlDatabase db, int produtos)
{
    const auto cols = pesquisa::ColunasProdutos(db);
    const bool bytes = pesquisa::OrdemDeBytes(db);
    // the registry's searches read its grid's columns, as its form asks them
    const QStringList grade = pesquisa::NomesGradeCadastro();
    struct Busca {
        const char* nome;
        pesquisa::Consulta c;
    };
    const QString codigo = QString::number(produtos / 2);
    const std::vector<Busca> lista{
        {"código (diálogo)", pesquisa::PesquisaPorCodigo(codigo)},
        {"13 dígitos (consulta de preço)", pesquisa::ConsultaPrecoPorCodigo(QStringLiteral("7890000050000"))},
        {"13 dígitos, uma referência", pesquisa::ConsultaPrecoPorCodigo(QStringLiteral("7900000050000"))},
        {"prefixo 1 letra", pesquisa::PesquisaPorNome(QStringLiteral("P"), bytes)},
        {"prefixo 3 letras", pesquisa::PesquisaPorNome(QStringLiteral("PAR"), bytes)},
        {"prefixo 6 letras", pesquisa::PesquisaPorNome(QStringLiteral("PARAFU"), bytes)},
        {"contém 1 letra", pesquisa::ConsultaPrecoPorNome(QStringLiteral("P"), bytes)},
        {"contém 3 letras", pesquisa::ConsultaPrecoPorNome(QStringLiteral("FUS"), bytes)},
        {"contém 6 letras", pesquisa::ConsultaPrecoPorNome(QStringLiteral("RAFUSO"), bytes)},
        // a word past the indexed positions, at the names' end: one name in ten, and one in a thousand
        {"contém palavra no fim (1 em 10)", pesquisa::ConsultaPrecoPorNome(QStringLiteral("ZINCADO"), bytes)},
        {"contém 3 letras no fim (1 em 10)", pesquisa::ConsultaPrecoPorNome(QStringLiteral("NCA"), bytes)},
        {"contém 2 letras no fim (1 em 10)", pesquisa::ConsultaPrecoPorNome(QStringLiteral("ZI"), bytes)},
        {"contém palavra no fim (1 em 1000)", pesquisa::ConsultaPrecoPorNome(QStringLiteral("GALVANIZADO"), bytes)},
        {"cadastro \"Nome\"", pesquisa::MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("FUS"), bytes, grade)},
        {"cadastro \"%\"", pesquisa::MontaPesquisa(cols, QStringLiteral("Nome"), QStringLiteral("%"), bytes, grade)},
    };
    std::printf("banco em ordem de bytes: %s\n", bytes ? "sim (o índice de prefixo dá a ordem da grade)" : "não (o prefixo é ordenado)");
    const Medida rt = medir(200, [&] {
        pgdireto::Executa(db, QStringLiteral("SELECT codigo FROM produtos WHERE codigo = $1::bigint"), {codigo});
    });
    std::printf("piso: ida e volta pela chave primária p50 %.2f ms p95 %.2f ms\n", rt.p50, rt.p95);
    // for comparison, what "contains" cost when every name holding the text was visited through the
    // trigram index and sorted: the names' copy reads the early positions in order instead
    for (const char* t : {"FUS", "RAFUSO"}) {
        const Medida m = medir(30, [&] {
            pgdireto::Executa(db, QStringLiteral("SELECT count(*) FROM produtos WHERE nome LIKE $1"),
                              {u'%' + QString::fromLatin1(t) + u'%'});
        });
        const auto n = pgdireto::Executa(db, QStringLiteral("SELECT count(*) FROM produtos WHERE nome LIKE $1"),
                                         {u'%' + QString::fromLatin1(t) + u'%'}).linhas[0][0].value_or(QString());
        std::printf("referência do \"contém %s\": só contar os %s nomes que o contêm (índice de trigramas) p50 %.2f ms p95 %.2f ms\n", t,
                    qPrintable(n), m.p50, m.p95);
    }
    // the plan of each statement of a search as its first page runs it
    std::printf("-- planos (primeira página)\n");
    for (const Busca& b : lista) {
        QStringList partes{b.c.sql};
        partes += b.c.seguintes;
        for (int i = 0; i < partes.size(); ++i) {
            QString sql = partes[i];
            funcoes::Parametros valores = b.c.valores;
            valores.emplace_back(QStringLiteral(":pLimiteGrade"), 101);
            valores.emplace_back(QStringLiteral(":pInicioGrade"), 0);
            if (!sql.contains(QLatin1String(":pLimiteGrade"))) {
                sql += sql.contains(QLatin1String("ORDER BY")) ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ");
                sql += b.c.desempate + QStringLiteral(" LIMIT :pLimiteGrade OFFSET :pInicioGrade");
            }
            std::printf("%-32s parte %d: %s\n", i == 0 ? b.nome : "", i + 1, qPrintable(usoDeIndices(db, sql, valores)));
        }
    }
    const double meta = produtos >= 1000000 ? 10 : 5;
    // what a program start pays: the first searches of a connection just opened, each its own,
    // beside the floor (the same round trip on such a connection)
    std::printf("-- primeiras 6 buscas de uma conexão nova (ms; piso: a ida e volta pela chave primária numa conexão nova)\n");
    const auto nova = [&](const char* ajuste) {
        QSqlDatabase c = conecta(QStringLiteral("nova"), g_banco);
        if (*ajuste) funcoes::ExecuteSQL(QString::fromLatin1(ajuste), c);
        return c;
    };
    // The program's own connection: connected as a station connects, then its event loop runs the
    // steps that ready it for the searches (timed one by one) before the first search.
    QTemporaryDir pasta;
    qputenv("QVR_SETTINGS_DIR", pasta.filePath(QStringLiteral("cfg")).toUtf8());
    funcoes::vParametrosEstacao = QStringLiteral("1");
    TBancoDados programa({QStringLiteral("bench"), QStringLiteral("-ip"),
                          qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")), QStringLiteral("-pt"),
                          QString::number(qEnvironmentVariableIntValue("QVR_TEST_PGPORT")), QStringLiteral("-ub"),
                          qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")), QStringLiteral("-pw"),
                          qEnvironmentVariable("QVR_TEST_PGPASSWORD"), QStringLiteral("-bd"), g_banco},
                         pasta.path());
    std::vector<double> passos;
    programa.RegistrarPreparo(QStringLiteral("pesquisas de produtos"), [&passos] {
        std::vector<TBancoDados::PassoPreparo> v;
        for (pesquisa::PassoAquecimento& p : pesquisa::PassosAquecimento())
            v.push_back([&passos, p](QSqlDatabase c) {
                QElapsedTimer t;
                t.start();
                const bool mais = p(c);
                passos.push_back(t.nsecsElapsed() / 1e6);
                return mais;
            });
        return v;
    });
    // connects again (a new session), then lets the event loop ready it; the connect's time and the
    // steps' sum and longest
    struct Preparo {
        double conectar = 0, total = 0, maior = 0;
        size_t passos = 0;
    };
    const auto conectaPrograma = [&] {
        Preparo r;
        passos.clear();
        QString erro;
        QElapsedTimer t;
        t.start();
        if (!programa.Conectar(&erro)) {
            std::fprintf(stderr, "conexão do programa: %s\n", qPrintable(erro));
            std::exit(2);
        }
        r.conectar = t.nsecsElapsed() / 1e6;
        programa.Timer()->stop();  // no keep-alive probe among the timed searches
        while (!programa.Preparada()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        for (double p : passos) r.total += p, r.maior = std::max(r.maior, p);
        r.passos = passos.size();
        return r;
    };
    {
        std::vector<double> conectar, total, maior;
        size_t n = 0;
        for (int i = 0; i < 5; ++i) {
            const Preparo p = conectaPrograma();
            conectar.push_back(p.conectar);
            total.push_back(p.total);
            maior.push_back(p.maior);
            n = p.passos;
        }
        std::printf("-- o preparo da conexão do programa (5 conexões novas, mediana)\n");
        std::printf("conectar como a estação (o login espera por isto; o preparo não entra nele): %.2f ms\n", mediana(conectar));
        std::printf("preparo depois, no laço de eventos: %zu passos, %.2f ms ao todo; o passo mais longo %.2f ms (o máximo "
                    "que uma pintura ou uma tecla espera por ele)\n",
                    n, mediana(total), mediana(maior));
        QString cada;
        for (double ms : passos) cada += QString::asprintf(" %.1f", ms);
        std::printf("os passos da última (ms):%s\n", qPrintable(cada));
    }
    // Each kind on five new connections readied as the program's are: the worst of each one's first
    // six searches, and the aim judged on the median of the five (one connection's first search is
    // one sample of a shared machine's scheduling; the load is printed beside it)
    std::printf("   (a conexão do programa, depois do preparo que ele faz ao conectar; a cada busca cinco conexões novas; "
                "carga %s)\n",
                qPrintable(qvrbench::CargaDaMaquina()));
    for (const Busca& b : lista) {
        QString linha;
        std::vector<double> piores;
        Preparo p;
        for (int conexao = 0; conexao < 5; ++conexao) {
            p = conectaPrograma();
            double pior = 0;
            for (int i = 0; i < 6; ++i) {
                QElapsedTimer t;
                t.start();
                primeirasLinhas(programa.Conexao(), b.c);
                const double ms = t.nsecsElapsed() / 1e6;
                pior = std::max(pior, ms);
                if (conexao == 0) linha += QString::asprintf(" %7.2f", ms);
            }
            piores.push_back(pior);
        }
        QString cinco;
        for (double ms : piores) cinco += QString::asprintf(" %.2f", ms);
        const double alvoMs = QString::fromUtf8(b.nome).contains(u'%') ? std::max(meta, 10.0) : meta;
        const double med = mediana(piores);
        // the plans the positions' statement ran with (generic: the connection's one plan)
        const auto planos = pgdireto::Executa(programa.Conexao(),
                                              QStringLiteral("SELECT COALESCE(sum(generic_plans), 0) || '/' || COALESCE(sum(custom_plans), 0) "
                                                             "FROM pg_prepared_statements WHERE statement LIKE '%trechos%'"));
        std::printf("%-32s%s  piores das cinco conexões:%s, mediana %.2f%s  (preparo %.1f ms, passo mais longo %.1f ms; "
                    "posições: planos genéricos/próprios %s)\n",
                    b.nome, qPrintable(linha), qPrintable(cinco), med, med <= alvoMs ? "  meta atingida" : "  ACIMA DA META",
                    p.total, p.maior, qPrintable(planos.linhas[0][0].value_or(QString())));
    }
    std::printf("   (carga ao fim: %s)\n", qPrintable(qvrbench::CargaDaMaquina()));
    programa.Conexao().close();
    std::printf("   (conexões novas sem preparo)\n");
    for (const char* ajuste : {"", "SET plan_cache_mode = force_generic_plan", "SET jit = off"}) {
        if (*ajuste) std::printf("   (com %s)\n", ajuste);
        {
            QSqlDatabase c = nova(ajuste);
            QElapsedTimer t;
            t.start();
            pgdireto::Executa(c, QStringLiteral("SELECT codigo FROM produtos WHERE codigo = $1::bigint"), {codigo});
            std::printf("%-32s %.2f\n", "piso", t.nsecsElapsed() / 1e6);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("nova"));
        for (const Busca& b : lista) {
            {
                QSqlDatabase c = nova(ajuste);
                QString linha;
                double pior = 0;
                for (int i = 0; i < 6; ++i) {
                    QElapsedTimer t;
                    t.start();
                    primeirasLinhas(c, b.c);
                    const double ms = t.nsecsElapsed() / 1e6;
                    pior = std::max(pior, ms);
                    linha += QString::asprintf(" %7.2f", ms);
                }
                const double alvoMs = QString::fromUtf8(b.nome).contains(u'%') ? std::max(meta, 10.0) : meta;
                std::printf("%-32s%s%s\n", b.nome, qPrintable(linha), pior <= alvoMs ? "  meta atingida" : "  ACIMA DA META");
            }
            QSqlDatabase::removeDatabase(QStringLiteral("nova"));
        }
    }
    for (const bool semIndices : {false, true}) {
        // the searches keep their plans for the connection's life: without indexes on a connection of its own
        QSqlDatabase alvo = db;
        if (semIndices) {
            alvo = conecta(QStringLiteral("sem_indices"), g_banco);
            funcoes::ExecuteSQL(QStringLiteral("SET enable_indexscan = off; SET enable_bitmapscan = off"), alvo);
            std::printf("-- com as buscas por índice desligadas (outra conexão)\n");
        } else {
            std::printf("-- primeiras 100 linhas no modelo da grade (metas: p95 <= %.0f ms; \"%%\" <= 10 ms)\n", meta);
        }
        for (const Busca& b : lista) {
            const bool tudo = QString::fromUtf8(b.nome).contains(u'%');
            const Medida m = medir(semIndices && tudo ? 5 : 30, [&] { primeirasLinhas(alvo, b.c); });
            const double alvoMs = tudo ? std::max(meta, 10.0) : meta;
            std::printf("%-32s p50 %8.2f ms  p95 %8.2f ms  (%.1fx o piso)%s\n", b.nome, m.p50, m.p95, m.p95 / rt.p95,
                        semIndices ? "" : m.p95 <= alvoMs ? "  meta atingida" : "  ACIMA DA META");
        }
        if (semIndices) alvo.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("sem_indices"));
}

void postagens(int conexoes, int segundos)
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("bench"));
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque) VALUES (9999999, 'VENDIDO', 'UN', 0) "
                                       "ON CONFLICT (codigo) DO UPDATE SET estoque = 0; DELETE FROM produtos_estoque"),
                        db);
    UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(db);
    // the floor: a bare single-row update, one connection
    int nuas = 0;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000) {
        pgdireto::Executa(db, QStringLiteral("UPDATE produtos SET ponto_pedido = COALESCE(ponto_pedido, 0) + 1 WHERE codigo = 9999999"));
        ++nuas;
    }
    std::printf("piso: UPDATE de uma linha: %.0f/s\n", nuas / (t.elapsed() / 1000.0));

    std::atomic<int> feitas{0}, tentativas{0};
    std::mutex mx;
    std::vector<double> tempos;
    std::vector<std::thread> ts;
    for (int c = 0; c < conexoes; ++c)
        ts.emplace_back([&, c] {
            const QString nome = QStringLiteral("venda%1").arg(c);
            {
                QSqlDatabase d = conecta(nome, g_banco);
                UFuncoesProdutos::ServicoEstoque s(d, {QStringLiteral("BENCH"), 0, QStringLiteral("Vendas")});
                QElapsedTimer fim;
                fim.start();
                int n = 0;
                while (fim.elapsed() < segundos * 1000) {
                    QElapsedTimer r;
                    r.start();
                    for (int i = 1;; ++i) {
                        try {
                            funcoes::AbreTransaction(d);
                            UFuncoesProdutos::BaixaEstoqueProduto(s, UFuncoesProdutos::Configuracao(),
                                                                  QStringLiteral("9999999"), QStringLiteral("0"),
                                                                  Decimal::fromInt(1), true, ++n, QDate::currentDate(),
                                                                  QStringLiteral("V"), QStringLiteral("BENCH"));
                            funcoes::SalvaTransaction(d);
                            break;
                        } catch (const EDatabaseError& e) {
                            funcoes::CancelaTransaction(d);
                            if (!e.IsRetryable() || i > 200) throw;
                            ++tentativas;
                        }
                    }
                    ++feitas;
                    std::lock_guard<std::mutex> l(mx);
                    tempos.push_back(r.nsecsElapsed() / 1e6);
                }
                d.close();
            }
            QSqlDatabase::removeDatabase(nome);
        });
    for (auto& x : ts) x.join();
    std::sort(tempos.begin(), tempos.end());
    const double p95 = tempos.empty() ? 0 : tempos[tempos.size() * 95 / 100];
    std::printf("%d conexões: %.0f lançamentos/s, %d novas tentativas, p95 %.2f ms\n", conexoes,
                feitas.load() / double(segundos), tentativas.load(), p95);
    const QVariant estoque = funcoes::ValorSQL(QStringLiteral("SELECT estoque FROM produtos WHERE codigo = 9999999"), {}, db);
    const QVariant linhas = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM produtos_estoque"), {}, db);
    const bool certo = estoque.toLongLong() == -feitas.load() && linhas.toInt() == feitas.load();
    std::printf("estoque %s, histórico %s linhas: %s\n", qPrintable(estoque.toString()), qPrintable(linhas.toString()),
                certo ? "confere" : "NÃO CONFERE");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int produtos = 100000;
    int conexoes = 0;
    int segundos = 5;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i) {
        if (a[i] == QLatin1String("--produtos")) produtos = a[i + 1].toInt();
        if (a[i] == QLatin1String("--concorrencia")) conexoes = std::clamp(a[i + 1].toInt(), 1, 8);
        if (a[i] == QLatin1String("--segundos")) segundos = std::max(1, a[i + 1].toInt());
    }
    g_banco = QStringLiteral("bench_produtos_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = conecta(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, g_banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = conecta(QStringLiteral("bench"), g_banco);
        esquema::VerificarEAtualizar(db, QStringLiteral("1"));
        QElapsedTimer t;
        t.start();
        funcoes::ExecuteSQL(
            QStringLiteral(
                "INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, ativo, referencia1) "
                "SELECT g, (ARRAY['PARAFUSO','PORCA','ARRUELA','COMPARADOR','PREGO','BROCA','ABRACADEIRA','LIXA'])[1 + g % 8] "
                "|| ' ' || md5(g::text) || CASE WHEN g % 1000 = 7 THEN ' GALVANIZADO' WHEN g % 10 = 3 THEN ' ZINCADO' "
                "ELSE '' END, 'UN', g % 50, 1, 2, true, (7900000000000 + g)::text FROM generate_series(1, %1) g;"
                "INSERT INTO produtos (codigo, nome, un, ativo) VALUES (7890000050000, 'CODIGO DE BARRAS', 'UN', true);"
                "ANALYZE produtos")
                .arg(produtos),
            db);
        funcoes::ExecuteSQL(QStringLiteral("ANALYZE produtos; ANALYZE produtos_nomes"), db);
        std::printf("%d produtos gerados em %lld ms\n", produtos, static_cast<long long>(t.elapsed()));
        {
            // the next start of a station finds names and no order buckets yet: its migration takes
            // them, with the late-word pairs and index, as a shop's first start after a load does
            t.restart();
            const esquema::Verificacao v = esquema::VerificarEAtualizar(db, QStringLiteral("1"));
            const auto tamanho = [&db](const char* r) {
                return funcoes::ValorSQL(QStringLiteral("SELECT pg_size_pretty(pg_total_relation_size('%1'))").arg(QLatin1String(r)), {}, db)
                    .toString();
            };
            std::printf("início seguinte (%s): %lld ms; nomes %s (com os índices), índice das palavras %s, pares %s\n",
                        qPrintable(v.diferencas.join(QStringLiteral("; "))), static_cast<long long>(t.elapsed()),
                        qPrintable(tamanho("produtos_nomes")), qPrintable(tamanho("produtos_nomes_chaves_gin")),
                        qPrintable(tamanho("produtos_nomes_pares")));
        }
        buscas(db, produtos);
        if (conexoes > 0) postagens(conexoes, segundos);
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(g_banco), adm);
    }
    return status;
}
