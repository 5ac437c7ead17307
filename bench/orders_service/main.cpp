// Speed of the service-order desk.
//   bench_orders_service [--vezes N]
// Posting an order of 20 products, 10 services with 2 technicians each, 2 attachments of 1 MiB and
// an advance: p50/p95, round trips and bytes sent from libpq's trace, beside the floor: the
// posting's own statements (recorded as it sent them) sent bare in one transaction, committed as
// the posting commits (its durable flush paid). Aim: within 1.5 times the floor; the round trips do
// not grow with the lines, and each attachment's bytes are sent once (when attached, never again by
// the posting). Then the posting by step: round trips and the median time of each.
// The board over 50,000 orders and 200,000 sale lines (500 orders open): the listing and a refresh
// with nothing new beside the bare selection. Aims: listing <= 1.3 times the query, p95 < 300 ms;
// the refresh 1 round trip. Uses the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT, QVR_TEST_PGUSER,
// QVR_TEST_PGPASSWORD; makes and drops a database of its own.
#include "apoio/banco_bench.h"
#include "apoio/apoio_bench.h"
#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/service/lancamento_os.h"
#include "orders/service/quadro_os.h"
#include "platform/messagebox.h"
#include "products/estoque.h"
#include "schema/migracao.h"
#include "schema/passo_etapas.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using qvrbench::Medida;

// The order typed on station 1, its attachments already in the work table.
void digitar(QSqlDatabase db, const orders::Rascunho& t, const QByteArray& anexo)
{
    using namespace orders::servico;
    t.Limpar(db);
    funcoes::ExecuteSQL(
        QStringLiteral("INSERT INTO %1 (numero, emissao, codigo_cliente, nome_cliente, codigo_vendedor, lancado, venda, "
                       "codigo_situacao, dinheiro, cartao) VALUES (0, CURRENT_DATE, 1, 'CONSUMIDOR', 1, 'N', 'N', 1, 50, 20);"
                       "INSERT INTO %2 (codigo_produto, nome_produto, un, qtd, valor_un_vista, valor_total_vista, "
                       "valor_un_prazo, valor_total_prazo) SELECT g, 'PRODUTO ' || g, 'UN', 1, 5, 5, 6, 6 FROM "
                       "generate_series(1, 20) g;"
                       "INSERT INTO %3 (pk, codigo_servico, nome_servico, valor_servico, qtd, valor_total) SELECT g, 1, "
                       "'SERVICO', 30, 1, 30 FROM generate_series(1, 10) g;"
                       "INSERT INTO %4 (codigo_mecanico, nome_mecanico, comissao, os3_pk) SELECT m, 'MECANICO', 10, g FROM "
                       "generate_series(1, 10) g, generate_series(1, 2) m")
            .arg(t.Nome(kCabecalho), t.Nome(kProdutos), t.Nome(kServicos), t.Nome(kMecanicos)),
        db);
    for (int i = 0; i < 2; ++i)
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO %1 (descricao, nome_arquivo, arquivo) VALUES ('FOTO', 'foto.jpg', :a)")
                                .arg(t.Nome(kAnexos)),
                            {{QStringLiteral(":a"), anexo}}, db);
}

// One posting by step: its round trips, from a libpq trace read again as each step starts, and the
// median time of each step over `vezes` more postings (untraced). Before the first step: the work
// header, the register, its lock and the BEGIN; the last step ("limpeza") also holds the COMMIT,
// the lock's release and the message.
struct Passo {
    QString nome;
    int viagens = 0;
    std::vector<double> ms;
};
std::vector<Passo> porPasso(QSqlDatabase db, orders::servico::SessaoOs& s, const std::function<void()>& preparar,
                            const std::function<void()>& lancar, int vezes)
{
    std::vector<Passo> passos;
    for (int k = 0; k <= vezes; ++k) {
        preparar();
        QTemporaryFile arq;
        FILE* f = nullptr;
        if (k == 0) {
            arq.open();
            f = std::fopen(qPrintable(arq.fileName()), "w");
            PQtrace(qvrbench::Handle(db), f);
            PQsetTraceFlags(qvrbench::Handle(db), PQTRACE_SUPPRESS_TIMESTAMPS);
        }
        std::vector<QString> nomes{QStringLiteral("antes (cabeçalho, caixa, trava)")};
        std::vector<int> viagens{0};
        std::vector<double> inicio{0};
        QElapsedTimer r;
        s.aoPasso = [&](const char* nome) {
            nomes.push_back(QString::fromUtf8(nome));
            inicio.push_back(r.nsecsElapsed() / 1e6);
            if (f) {
                std::fflush(f);
                viagens.push_back(qvrbench::ViagensDoRastro(arq.fileName()));
            }
        };
        r.start();
        lancar();
        const double fim = r.nsecsElapsed() / 1e6;
        s.aoPasso = nullptr;
        if (f) {
            PQuntrace(qvrbench::Handle(db));
            std::fclose(f);
            viagens.push_back(qvrbench::ViagensDoRastro(arq.fileName()));
            for (size_t i = 0; i < nomes.size(); ++i) passos.push_back({nomes[i], viagens[i + 1] - viagens[i], {}});
            passos.back().nome += QStringLiteral(" (+ confirmação)");
            continue;
        }
        for (size_t i = 0; i < passos.size() && i < inicio.size(); ++i)
            passos[i].ms.push_back((i + 1 < inicio.size() ? inicio[i + 1] : fim) - inicio[i]);
    }
    return passos;
}

// The bare selection of the board, through libpq; ms.
double consultaNua(QSqlDatabase db)
{
    const QByteArray sql = (QStringLiteral("SELECT o.numero, COALESCE(o.codigo_situacao, 0), COALESCE(o.nome_cliente, ''), "
                                           "COALESCE(o.placa_veiculo, '') FROM os1 o WHERE ") +
                            orders::servico::CondicaoOrdemAberta(QStringLiteral("o")) + QStringLiteral(" ORDER BY o.numero"))
                               .toUtf8();
    QElapsedTimer r;
    r.start();
    PQclear(PQexec(qvrbench::Handle(db), sql.constData()));
    return r.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int vezes = 30;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); ++i)
        if (a[i] == QLatin1String("--vezes")) vezes = std::max(5, a[i + 1].toInt());
    platform::ScriptedMessageBox caixas;
    funcoes::vParametrosEstacao = QStringLiteral("1");
    const QString banco = QStringLiteral("bench_ordens_servico_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        qvrbench::CriarBancoDoBench(adm, banco);
    }
    int status = 0;
    try {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        {
            const esquema::Definicoes defs = esquema::Definicoes::Carregar(esquema::Definicoes::PastaPadrao());
            esquema::Migracao m(defs, db, QStringLiteral("1"));
            esquema::InstalarPassos(m.etapas);
            esquema::TravaEsquema trava(db);
            if (m.Verificar().atrasado) m.Executar();
        }
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome) VALUES (1, 'CONSUMIDOR') ON CONFLICT (codigo) DO NOTHING;"
                                           "INSERT INTO vendedores (codigo, nome) VALUES (1, 'VENDEDOR');"
                                           "INSERT INTO servicos (codigo, nome, valor) VALUES (1, 'SERVICO', 30);"
                                           "INSERT INTO caixa (data, turno, fechado, estacao, abertura_total) VALUES "
                                           "(CURRENT_DATE, 1, 'N', 1, 0);"
                                           "INSERT INTO parametros_os (estacao, incluir_mecanico) VALUES (1, 'N') ON "
                                           "CONFLICT (estacao) DO NOTHING"),
                            db);
        using namespace orders::servico;
        const orders::Rascunho t = TabelasOrdemServico(1);
        if (!t.CriarTabelas(db).isEmpty()) throw std::runtime_error("tabelas de trabalho");
        const ConfigOs cfg = ConfigOs::Ler(db, 1);
        SessaoOs s;
        s.estacao = 1;
        const QByteArray anexo(1 << 20, 'x');
        std::printf("%-34s %9s %9s %9s %12s %12s\n", "", "p50 ms", "p95 ms", "viagens", "bytes", "piso p50 ms");
        const auto lancar = [&] {
            if (!Lancar(db, s, cfg).ok) throw std::runtime_error("lançamento recusado");
        };
        const Medida m = qvrbench::Medir(db, vezes, [&] { digitar(db, t, anexo); }, lancar);
        digitar(db, t, anexo);
        const auto instrucoes = qvrbench::Gravar(lancar);
        std::vector<double> pisos;
        for (int k = 0; k < 9; ++k) {
            digitar(db, t, anexo);
            pisos.push_back(qvrbench::PisoInstrucoes(db, instrucoes, qvrbench::FimPiso::Confirma));
        }
        std::sort(pisos.begin(), pisos.end());
        std::printf("%-34s %9.2f %9.2f %9d %12lld %12.2f  (razão %.2f; alvo <= 1,5; anexos: %lld bytes na digitação)\n",
                    "lançamento (20 prod., 10 serv.)", m.p50, m.p95, m.viagens, static_cast<long long>(m.bytes), pisos[4],
                    m.p50 / pisos[4], static_cast<long long>(2 * anexo.size()));
        for (const Passo& p : porPasso(db, s, [&] { digitar(db, t, anexo); }, lancar, qvrbench::Curto(15, 3)))
            std::printf("  %-32s %9.2f %19d\n", qPrintable(p.nome), qvrbench::Mediana(p.ms), p.viagens);

        // The board: 50,000 orders, 500 of them open; 200,000 sale lines (the short run: a
        // twenty-fifth of them, the same shares).
        const int ordens = qvrbench::Curto(50000, 2000);
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO vendas1 (numero, lancado) SELECT g, 'S' FROM generate_series(1, %1) g;"
                           "INSERT INTO os1 (numero, lancado, codigo_situacao, nome_cliente) SELECT g, 'S', CASE WHEN g % "
                           "100 = 0 THEN 3 ELSE 8 END, 'CLIENTE ' || g FROM generate_series(100000, %2) g;"
                           "INSERT INTO vendas2 (numero, codigo_produto, numero_os1, pk_os2) SELECT 1 + g % %1, 1, CASE "
                           "WHEN g % 4 = 0 THEN 100001 + g % %3 ELSE NULL END, CASE WHEN g % 4 = 0 THEN 1 ELSE NULL END "
                           "FROM generate_series(1, %4) g WHERE g % 4 <> 0 OR (100001 + g % %3) % 100 <> 0;"
                           "ANALYZE os1; ANALYZE vendas1; ANALYZE vendas2; ANALYZE vendas6")
                .arg(ordens)
                .arg(100000 + ordens - 1)
                .arg(ordens - 1)
                .arg(4 * ordens),
            db);
        std::vector<double> nuas;
        for (int k = 0; k < qvrbench::Curto(15, 3); ++k) nuas.push_back(consultaNua(db));
        std::sort(nuas.begin(), nuas.end());
        QuadroOs quadro(11);
        size_t cartoes = 0;
        const Medida lista = qvrbench::Medir(db, vezes, [&] { quadro = QuadroOs(11); }, [&] { cartoes = quadro.Atualizar(db).size(); });
        std::printf("%-34s %9.2f %9.2f %9d %12lld %12.2f  (razão %.2f; alvo <= 1,3, p95 < 300 ms; %zu cartões)\n",
                    "quadro: listagem", lista.p50, lista.p95, lista.viagens, static_cast<long long>(lista.bytes), nuas[7],
                    lista.p50 / nuas[7], cartoes);
        const Medida nada = qvrbench::Medir(db, vezes, [] {}, [&] {
            if (!quadro.Atualizar(db).empty()) throw std::runtime_error("cartão novo sem ordem nova");
        });
        std::printf("%-34s %9.2f %9.2f %9d %12lld  (alvo: 1 viagem)\n", "quadro: atualização sem novidade", nada.p50,
                    nada.p95, nada.viagens, static_cast<long long>(nada.bytes));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erro: %s\n", e.what());
        status = 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
