// Speed of the NF-e item entry.
//   bench_nfe_emissao_itens [--itens N] [--vezes V]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, writes a
// note of N items (990 by default) and prints, as the median of V entries (50 by default):
//  - a typed product code until the row is priced, taxed and the note's totals read;
//  - beside it the floor, the product's primary-key read alone through libpq (PQexecParams);
//  - the round trips of one entry (none per item of the note).
#include "apoio/apoio_bench.h"
#include "invoicing/emissao/itens/lancamento_itens.h"
#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double medianaItensBench(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int itens = 990, vezes = 50;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--itens")); i >= 0 && i + 1 < args.size()) itens = args[i + 1].toInt();
    if (const qsizetype i = args.indexOf(QStringLiteral("--vezes")); i >= 0 && i + 1 < args.size()) vezes = args[i + 1].toInt();
    const QString banco = QStringLiteral("bench_nfe_itens_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))),
                            adm);
    }
    int status = 0;
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        for (const char* s : {
                 "INSERT INTO configuracao_cfop (codigo, cfop, cst_icms, cst_ipi, cst_pis, cst_cofins, icms, pis, cofins, reducao, "
                 "icms_subst, mva_ajustado) VALUES (9901, 5405, '010', '50 ', '01 ', '01 ', 18, 1.65, 7.6, 10, 18, 40)",
                 "INSERT INTO produtos (codigo, nome, un, codigo_perfil_fiscal, ncm, preco_vista, preco_prazo, peso, ativo) "
                 "SELECT 800000 + g, 'PRODUTO ' || g, 'UN', 9901, '73181500', 10 + g % 7, 12 + g % 7, 0.5, true "
                 "FROM generate_series(1, 5000) g",
                 "INSERT INTO clientes (codigo, nome, nome_estado, ie) VALUES (9901, 'CLIENTE', 'SP', '1')",
                 "INSERT INTO nota1 (numero, loja, status, tipo, codigo_cliente, cancela) VALUES (9901, 1, 'Em Digitação', '0', 9901, 'N')"})
            funcoes::ExecuteSQL(QString::fromLatin1(s), db);
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (pk, loja, numero, p_s, codigo_produto, nome_produto, qtd, valor_un, "
                                           "valor_total, codigo_cfop) SELECT g, 1, 9901, 'P', 800000 + g, 'PRODUTO', 1, 10, 10, 9901 "
                                           "FROM generate_series(1, :n) g"),
                            {{QStringLiteral(":n"), itens}}, db);
        int proxima = itens;
        nfeitens::LancamentoItens l(db, {1, 9901}, [&proxima](const QString&, const QString&, int) { return ++proxima; });
        l.CarregarNota(1);
        auto totais = [&] {
            return pgdireto::ExecutaPreparado(
                db, QStringLiteral("SELECT SUM(valor_total), SUM(valor_icms), SUM(valor_subs), SUM(valor_ipi) FROM nota2 "
                                   "WHERE numero = $1 AND loja = $2"),
                {QStringLiteral("9901"), QStringLiteral("1")});
        };
        // The rows are taken before the clock runs, as F2 takes them before the code is typed.
        std::vector<qint64> linhas;
        for (int i = 0; i <= vezes; ++i) linhas.push_back(l.IncluirProduto());
        l.ProdutoPorCodigo(linhas[0], QStringLiteral("800001"));
        totais();
        std::vector<double> entrada, piso;
        QElapsedTimer t;
        for (int i = 1; i <= vezes; ++i) {
            const QString codigo = QString::number(800000 + (i * 37) % 5000 + 1);
            t.start();
            l.ProdutoPorCodigo(linhas[static_cast<size_t>(i)], codigo);
            totais();
            entrada.push_back(t.nsecsElapsed() / 1e6);
            const QByteArray c = codigo.toUtf8();
            const char* valores[] = {c.constData()};
            t.start();
            PGresult* r = PQexecParams(qvrbench::Handle(db), "SELECT * FROM produtos WHERE codigo = $1", 1, nullptr, valores, nullptr,
                                       nullptr, 0);
            piso.push_back(t.nsecsElapsed() / 1e6);
            PQclear(r);
        }
        const qint64 extra = l.IncluirProduto();
        const int viagens = qvrbench::ViagensDe(db, [&] {
            l.ProdutoPorCodigo(extra, QStringLiteral("800123"));
            totais();
        });
        const double me = medianaItensBench(entrada), mp = medianaItensBench(piso);
        std::printf("nota de %d itens, %d entradas\n", itens, vezes);
        std::printf("código digitado até linha tributada e totais lidos: %.3f ms (mediana; meta < 60 ms)\n", me);
        std::printf("piso, leitura do produto pela chave via libpq:      %.3f ms (razão %.1f)\n", mp, mp > 0 ? me / mp : 0.0);
        std::printf("viagens ao servidor por entrada: %d (nenhuma por item da nota)\n", viagens);
        if (status == 0) status = qvrbench::StatusDasMetas(me < 60);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE %1").arg(banco), adm);
    }
    return status;
}
