// Speed of the NF-e desk.
//   bench_nfe_desk [--notas N]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, and prints:
//  - the desk's period list of N notes (20,000 by default), each holding 30 KB of generated and of
//    authorised XML, best of five, beside the floor: the bare select of its columns through libpq
//    (aim: under 300 ms and within twice the floor);
//  - the round trips of an authorisation's recording with 1, 3 and 10 items of a CFOP that takes
//    stock (aim: at most 6 plus 1 per such item).
#include "apoio/apoio_bench.h"
#include "invoicing/nfe/gravacao_nfe.h"
#include "invoicing/nfe/lista_nfe.h"
#include "shell/estacao.h"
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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 20000;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--notas")); i >= 0 && i + 1 < args.size())
        n = args[i + 1].toInt();
    funcoes::vParametrosEstacao = QStringLiteral("1");
    const QString banco = QStringLiteral("bench_nfe_desk_%1").arg(QCoreApplication::applicationPid());
    {
        QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))),
                            adm);
    }
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        // 30 KB of XML per text, of little redundancy so that it is stored as large as it is
        funcoes::ExecuteSQL(
            QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, natureza, codigo_cliente, nome_cliente, valor_nota, tipo, "
                           "status, cstat, chave_nfe, protocolo_nfe, arquivo_gerado, arquivo_transmitido) "
                           "SELECT g, 1, current_date - (g % 10), 'VENDA', NULL, 'CLIENTE ' || g, 100 + g % 900, 0, "
                           "'Autorizado o uso da NF-e', 100, lpad(g::text, 44, '3'), lpad(g::text, 15, '1'), x.t, x.t "
                           "FROM generate_series(1, %1) g, LATERAL (SELECT string_agg(md5(g::text || '-' || k), '') AS t "
                           "FROM generate_series(1, 960) k) x; ANALYZE nota1")
                .arg(n),
            db);
        nfedesk::ListaNFe lista(db, nfedesk::LojaNFe{1});
        const QDate de = QDate::currentDate().addDays(-15), ate = QDate::currentDate();
        size_t linhas = 0;
        const double msLista = qvrbench::Melhor(5, [&] { linhas = lista.Periodo(de, ate).size(); });
        const QByteArray bruto =
            QStringLiteral("SELECT numero, loja, emissao, natureza, codigo_cliente, nome_cliente, valor_nota::text, tipo, status, "
                           "cstat, chave_nfe, protocolo_nfe, cancela, inutilizado, recibo_nfe FROM nota1 "
                           "WHERE emissao BETWEEN '%1' AND '%2' AND loja = 1 ORDER BY numero")
                .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))
                .toUtf8();
        int linhasPiso = 0;
        const double msPiso = qvrbench::MelhorBruto(db, bruto, 5, linhasPiso);
        // the list's own statement (with its join to the open journal rows) through libpq, apart
        const QByteArray daLista =
            QStringLiteral("SELECT n.numero, n.loja, n.emissao, n.natureza, n.codigo_cliente, n.nome_cliente, "
                           "n.valor_nota::text, n.tipo, COALESCE(n.status, ''), COALESCE(n.cstat, 0), COALESCE(n.chave_nfe, ''), "
                           "COALESCE(n.protocolo_nfe, ''), COALESCE(n.cancela, ''), COALESCE(n.inutilizado, ''), o.tipo, "
                           "o.estacao, o.aberta_em, COALESCE(n.recibo_nfe, '') FROM nota1 n LEFT JOIN nfe_operacoes o ON "
                           "o.aberta = 'S' AND o.loja = n.loja AND n.numero BETWEEN o.numero AND COALESCE(o.numero_final, "
                           "o.numero) WHERE (n.emissao BETWEEN '%1' AND '%2' OR o.pk IS NOT NULL) AND n.loja = 1 "
                           "ORDER BY n.numero, n.loja")
                .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))
                .toUtf8();
        const double msSql = qvrbench::Melhor(5, [&] { PQclear(PQexec(qvrbench::Handle(db), daLista.constData())); });
        std::printf("lista do período: %zu notas em %.1f ms; piso (select das colunas pela libpq): %d em %.1f ms; "
                    "razão %.2f (alvo: < 300 ms e < 2); o comando da lista sozinho pela libpq: %.1f ms\n",
                    linhas, msLista, linhasPiso, msPiso, msLista / msPiso, msSql);
        std::fflush(stdout);

        // an authorisation's recording by the number of items that take stock
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cfop (cfop, descricao, baixar_estoque_nfe) VALUES (5102, 'VENDA', true) "
                                           "ON CONFLICT (cfop) DO UPDATE SET baixar_estoque_nfe = true; INSERT INTO produtos (codigo, nome, un, estoque) "
                                           "SELECT 900000 + k, 'ITEM ' || k, 'UN', 1000 FROM generate_series(1, 10) k"),
                            db);
        nfedesk::GravacaoNFe gravacao(db, nfedesk::LojaNFe{1}, {QStringLiteral("BENCH"), 1, QStringLiteral("NFe")});
        int numero = n + 1;
        for (int itens : {1, 3, 10}) {
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota1 (numero, loja, emissao, status, cstat) VALUES "
                                               "(:pN, 1, current_date, 'Gerada', 0)"),
                                {{QStringLiteral(":pN"), numero}}, db);
            funcoes::ExecuteSQL(QStringLiteral("INSERT INTO nota2 (numero, loja, codigo_produto, qtd, cfop) SELECT :pN, 1, "
                                               "900000 + k, 1, 5102 FROM generate_series(1, CAST(:pI AS integer)) k"),
                                {{QStringLiteral(":pN"), numero}, {QStringLiteral(":pI"), itens}}, db);
            nfedesk::RespostaNFe r;
            r.cStat = 100;
            r.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
            r.chave = QStringLiteral("%1").arg(numero, 44, 10, QLatin1Char('5'));
            r.protocolo = QStringLiteral("135260000000001");
            r.xml = QByteArray(30000, 'x');
            r.nomeArquivo = r.chave + QStringLiteral("-nfe.xml");
            nfedesk::ResultadoGravacao g;
            const int viagens = qvrbench::ViagensDe(db, [&] { g = gravacao.Gravar(numero, r); });
            std::printf("gravação de uma autorização com %d itens que baixam estoque: %d viagens, %d movimentos "
                        "(alvo: até %d)\n",
                        itens, viagens, g.itensBaixados, 6 + itens);
            ++numero;
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE %1").arg(banco), adm);
    }
    return 0;
}
