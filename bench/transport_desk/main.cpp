// Speed of the transport desks.
//   bench_transport_desk [--ctes N]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, and prints:
//  - the management desk's period list of N CT-e (20,000 by default), each holding 30 KB of
//    generated and of authorised XML, best of five, beside the floor: the bare select of its shown
//    columns through libpq (aim: under 300 ms and within twice the floor);
//  - the round trips of an authorisation's recording (aim: at most 6).
#include "apoio/apoio_bench.h"
#include "invoicing/transport/gravacao_transporte.h"
#include "invoicing/transport/lista_transporte.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QStringList>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 20000;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--ctes")); i >= 0 && i + 1 < args.size()) n = args[i + 1].toInt();
    const QString banco = QStringLiteral("bench_transport_desk_%1").arg(QCoreApplication::applicationPid());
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
            QStringLiteral("INSERT INTO cte (numero, emissao, nome_cidade_ini, estado_ini, nome_cidade_fim, estado_fim, "
                           "nome_remetente, nome_destinatario, total_servico, status, cstat, chave_cte, protocolo_cte, "
                           "arquivo_gerado, arquivo_transmitido) SELECT g, current_date - (g % 10), 'CAMPINAS', 'SP', "
                           "'RIO DE JANEIRO', 'RJ', 'REMETENTE ' || g, 'DESTINATARIO ' || g, 100 + g % 900, "
                           "'Autorizado o uso do CT-e', 100, lpad(g::text, 44, '3'), lpad(g::text, 15, '1'), x.t, x.t "
                           "FROM generate_series(1, %1) g, LATERAL (SELECT string_agg(md5(g::text || '-' || k), '') AS t "
                           "FROM generate_series(1, 960) k) x; ANALYZE cte")
                .arg(n),
            db);
        const QDate de = QDate::currentDate().addDays(-15), ate = QDate::currentDate();
        size_t linhas = 0;
        const double msLista = qvrbench::Melhor(5,
            [&] { linhas = transportdesk::ListarTransporte(db, transportdesk::DescritorCTe(), de, ate).size(); });
        const QByteArray bruto = QStringLiteral("SELECT numero, emissao, status, cstat, cancelado, nome_cidade_ini, estado_ini, "
                                                "nome_cidade_fim, estado_fim, nome_remetente, nome_destinatario, "
                                                "total_servico::text FROM cte WHERE emissao BETWEEN '%1' AND '%2' "
                                                "ORDER BY emissao, numero")
                                     .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))
                                     .toUtf8();
        int linhasPiso = 0;
        const double msPiso = qvrbench::MelhorBruto(db, bruto, 5, linhasPiso);
        // the list's own statement through libpq, apart
        const QByteArray daLista =
            QStringLiteral("SELECT d.numero, d.emissao, COALESCE(d.status, ''), COALESCE(d.cstat, 0), COALESCE(d.cancelado, 'N'), "
                           "d.nome_cidade_ini, d.estado_ini, d.nome_cidade_fim, d.estado_fim, d.nome_remetente, "
                           "d.nome_destinatario, d.total_servico::text, 'N', COALESCE(pg_column_size(d.arquivo_gerado), 0) > 1, "
                           "COALESCE(pg_column_size(d.arquivo_transmitido), 0) > 1, o.estacao, o.pk IS NOT NULL FROM cte d "
                           "LEFT JOIN nfe_operacoes o ON o.aberta = 'S' AND o.loja = 1 AND o.modelo = 57 AND o.numero = d.numero "
                           "WHERE (d.emissao BETWEEN '%1' AND '%2' OR o.pk IS NOT NULL) ORDER BY d.emissao, d.numero")
                .arg(de.toString(Qt::ISODate), ate.toString(Qt::ISODate))
                .toUtf8();
        const double msSql = qvrbench::Melhor(5, [&] { PQclear(PQexec(qvrbench::Handle(db), daLista.constData())); });
        std::printf("lista do período: %zu CT-e em %.1f ms; piso (select das colunas pela libpq): %d em %.1f ms; "
                    "razão %.2f (alvo: < 300 ms e < 2); o comando da lista sozinho pela libpq: %.1f ms\n",
                    linhas, msLista, linhasPiso, msPiso, msLista / msPiso, msSql);
        std::fflush(stdout);

        // an authorisation's recording
        const int numero = n + 1;
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO cte (numero, emissao, status, cstat, arquivo_gerado) VALUES "
                                           "(:pN, current_date, 'Gerado', 0, repeat('x', 30000))"),
                            {{QStringLiteral(":pN"), numero}}, db);
        transportdesk::GravacaoTransporte gravacao(db, transportdesk::DescritorCTe());
        transportdesk::RespostaTransporte r;
        r.cStat = 100;
        r.xMotivo = QStringLiteral("Autorizado o uso do CT-e");
        r.chave = QStringLiteral("%1").arg(numero, 44, 10, QLatin1Char('5'));
        r.protocolo = QStringLiteral("135260000000001");
        r.xml = QByteArray(30000, 'x');
        r.nomeArquivo = r.chave + QStringLiteral("-cte.xml");
        const int viagens = qvrbench::ViagensDe(db, [&] { gravacao.Gravar(numero, r); });
        std::printf("gravação de uma autorização de CT-e: %d viagens (alvo: até 6)\n", viagens);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE %1").arg(banco), adm);
    }
    return 0;
}
