// Speed of the database restore.
//   bench_restauracao [--produtos N] [--vendas M] [--rodadas R]
// A clone of the migrated template (QVR_TEST_TEMPLATE), the seeds in place, given N products (100,000)
// and M sales of five items (20,000) beside them; a custom-format dump of it is the backup restored.
// Each round restores that backup over the database as the restore does (exchange::RestaurarBanco:
// the safety dump of the database in use, the backup listed, a new database made and restored into
// by pg_restore, its tables checked, the swap), and beside it, in the same round, its two floors: a
// bare pg_dump of the same database with the safety dump's switches, and a new empty database made
// and the same file handed to a bare pg_restore (with the list the restore hands it, the guard of
// the stations' statements left out, which only the server's administrator makes). The safety dump
// is timed from its step to the next one (the restore's progress callback), the restore as the rest
// of the run; each timed part starts after a checkpoint. Aims: each within 1.3x its floor (the
// medians of the rounds). The machine's load is printed beside the figures. Makes and drops its
// databases; exits qvrbench::kMetaNaoCumprida when an aim is missed, 1 when the restore or a floor
// failed.
#include "apoio/apoio_bench.h"
#include "apoio/curto.h"
#include "exchange/backup/esquema/esquema_exigido.h"
#include "exchange/backup/restauracao.h"
#include "schema/definicoes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

int argumento(const QStringList& args, const QString& nome, int padrao)
{
    const int i = args.indexOf(nome);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : padrao;
}

exchange::ConexaoPg conexao(const QString& banco)
{
    return {qEnvironmentVariable("QVR_TEST_PGHOST", QStringLiteral("127.0.0.1")), qEnvironmentVariableIntValue("QVR_TEST_PGPORT"),
            qEnvironmentVariable("QVR_TEST_PGUSER", QStringLiteral("postgres")), qEnvironmentVariable("QVR_TEST_PGPASSWORD"), banco};
}

// A tool run to its end, in ms; -1, said on stderr, when it failed.
double executar(const QString& programa, const QStringList& args)
{
    QProcess p;
    QElapsedTimer t;
    t.start();
    p.start(programa, args);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(programa), p.readAllStandardError().constData());
        return -1;
    }
    return t.nsecsElapsed() / 1e6;
}

bool preparar(QSqlDatabase db, int produtos, int vendas)
{
    // beside the seeds: codes past the highest the new shop holds
    const QStringList passos{
        QStringLiteral("INSERT INTO produtos (codigo, nome, un, estoque, custo, preco_vista, preco_prazo) SELECT m.c + g, "
                       "'PRODUTO ' || g, 'UN', mod(g, 100), 1.5, 3, 3.5 FROM generate_series(1, %1) g, "
                       "(SELECT COALESCE(MAX(codigo), 0) AS c FROM produtos) m")
            .arg(produtos),
        QStringLiteral("INSERT INTO vendas1 (numero, estacao, np, emissao, tipo, nome_cliente, nome_vendedor, total) SELECT m.n + g, 1, "
                       "'P', DATE '2026-01-01' + mod(g, 365), 'V', 'CLIENTE ' || g, 'VENDEDOR', 50 FROM generate_series(1, %1) g, "
                       "(SELECT COALESCE(MAX(numero), 0) AS n FROM vendas1) m")
            .arg(vendas),
        QStringLiteral("INSERT INTO vendas2 (numero, codigo_produto, nome_produto, un, custo_un, valor_un, valor_total, qtd) SELECT "
                       "v.numero, 1 + mod(v.numero * 5 + i, %1), 'PRODUTO', 'UN', 1.5, 10, 10, 1 FROM vendas1 v, generate_series(1, 5) i "
                       "WHERE v.nome_vendedor = 'VENDEDOR'")
            .arg(produtos),
        QStringLiteral("ANALYZE produtos, vendas1, vendas2")};
    for (const QString& s : passos)
        if (!qvrbench::Executar(db, s)) return false;
    return true;
}

double mediana(std::vector<double> v) { return qvrbench::Mediana(std::move(v)); }

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each round's line as it ends
    const QStringList args = app.arguments();
    const int produtos = argumento(args, QStringLiteral("--produtos"), qvrbench::Curto(100000, 300));
    const int vendas = argumento(args, QStringLiteral("--vendas"), qvrbench::Curto(20000, 50));
    const int rodadas = argumento(args, QStringLiteral("--rodadas"), qvrbench::Curto(3, 1));
    const QString modelo = qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"));
    const QString banco = QStringLiteral("bench_restauracao_%1").arg(QCoreApplication::applicationPid());
    const QString bancoPiso = banco + QStringLiteral("_piso");
    QSqlDatabase adm = qvrbench::Conectar(QStringLiteral("adm"), QStringLiteral("postgres"));
    if (!qvrbench::Executar(adm, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(banco, modelo))) return 2;
    int status = 0;
    {
        QSqlDatabase db = qvrbench::Conectar(QStringLiteral("bench"), banco);
        if (!preparar(db, produtos, vendas)) status = 2;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));

    QTemporaryDir tmp;
    const exchange::ConexaoPg c = conexao(banco);
    qputenv("PGPASSWORD", c.senha.toUtf8());
    const QString backup = tmp.filePath(QStringLiteral("bench.backup"));
    QList<exchange::TabelaExigida> exigidas;
    try {
        exigidas = exchange::EsquemaExigido(esquema::Definicoes::PastaPadrao());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "definições: %s\n", e.what());
        status = 2;
    }
    // the backup restored: the database as the shop's backup dumps it
    if (status == 0 &&
        executar(QStringLiteral("pg_dump"), QStringList(c.Argumentos()) << QStringLiteral("--format") << QStringLiteral("custom")
                                                                        << QStringLiteral("--blobs") << exchange::ExclusoesDoBackup()
                                                                        << QStringLiteral("--file") << backup
                                                                        << QStringLiteral("--dbname") << banco) < 0)
        status = 2;
    // The restore leaves out the guard of the stations' statements (an event trigger and its routine,
    // the server administrator's, made again by the protection): so does the floor, by the same list,
    // made once here untimed.
    const QString lista = tmp.filePath(QStringLiteral("piso.lista"));
    if (status == 0) {
        QProcess p;
        p.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), backup});
        QStringList itens;
        if (p.waitForFinished(-1) && p.exitCode() == 0)
            for (const QString& linha : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
                if (!linha.contains(QLatin1String(" EVENT TRIGGER ")) && !linha.contains(QLatin1String(" FUNCTION public qvr_protecao_ddl()")))
                    itens << linha;
        QFile f(lista);
        if (itens.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(itens.join(u'\n').toUtf8()) < 0) status = 2;
    }
    std::vector<double> seguranca, restauracao, pisoDump, pisoRestore;
    std::printf("restauração de %d produtos e %d vendas de 5 itens (backup de %.1f MB), %d rodadas\n", produtos, vendas,
                QFileInfo(backup).size() / 1048576.0, rodadas);
    std::printf("carga da máquina no início (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
    // Each timed part starts after a checkpoint (untimed, as the server's administrator): the pages
    // the part before it dirtied are written out then, not during the next one.
    const auto checkpoint = [] { qvrbench::ExecutarComoAdministrador(QStringLiteral("postgres"), QStringLiteral("CHECKPOINT")); };
    for (int i = 0; i < rodadas && status == 0; ++i) {
        checkpoint();
        // the floor of the safety dump: bare pg_dump of the same database with its switches
        const QString bare = tmp.filePath(QStringLiteral("bare.backup"));
        const double d = executar(QStringLiteral("pg_dump"), QStringList(c.Argumentos())
                                                                 << QStringLiteral("--format") << QStringLiteral("custom")
                                                                 << QStringLiteral("--blobs") << exchange::ExclusoesDoBackup()
                                                                 << QStringLiteral("--file") << bare << QStringLiteral("--dbname")
                                                                 << banco);
        QFile::remove(bare);
        checkpoint();
        // the floor of the restore: a new database and bare pg_restore of the same file into it
        QElapsedTimer tr;
        tr.start();
        double r = qvrbench::Executar(adm, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(bancoPiso)) ? 0 : -1;
        if (r == 0)
            r = executar(QStringLiteral("pg_restore"), QStringList(c.Argumentos())
                                                           << QStringLiteral("--exit-on-error") << QStringLiteral("--single-transaction")
                                                           << QStringLiteral("--no-owner")
                                                           << QStringLiteral("--no-privileges") << QStringLiteral("--use-list") << lista
                                                           << QStringLiteral("--dbname") << bancoPiso << backup) < 0
                    ? -1
                    : tr.nsecsElapsed() / 1e6;
        try {
            qvrbench::ApagarBanco(adm, bancoPiso);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            r = -1;
        }
        if (d < 0 || r < 0) {
            status = 1;
            break;
        }
        pisoDump.push_back(d);
        pisoRestore.push_back(r);

        checkpoint();
        // the restore itself, its steps timed by its progress
        QTemporaryDir dados;
        exchange::OpcoesRestauracao o;
        o.conexao = c;
        o.arquivo = backup;
        o.pastaDados = dados.path();
        o.esquema = exigidas;
        QElapsedTimer t;
        double inicioSeguranca = -1, fimSeguranca = -1;
        std::vector<std::pair<QString, double>> passos;  // each step of the restore and when it began
        o.progresso = [&](const QString& passo) {
            const double agora = t.nsecsElapsed() / 1e6;
            passos.emplace_back(passo, agora);
            if (passo.startsWith(QLatin1String("Gravando o backup de seguran"))) inicioSeguranca = agora;
            else if (inicioSeguranca >= 0 && fimSeguranca < 0) fimSeguranca = agora;
        };
        t.start();
        const exchange::ResultadoRestauracao res = exchange::RestaurarBanco(o);
        const double total = t.nsecsElapsed() / 1e6;
        if (!res.ok || inicioSeguranca < 0 || fimSeguranca < 0) {
            std::fprintf(stderr, "restauração: %s\n", qPrintable(res.mensagem));
            status = 1;
            break;
        }
        seguranca.push_back(fimSeguranca - inicioSeguranca);
        restauracao.push_back(total - (fimSeguranca - inicioSeguranca));
        std::printf("  rodada %d: backup de segurança %.0f ms (pg_dump puro %.0f); restauração %.0f ms (banco novo e pg_restore "
                    "puro %.0f); carga %s\n",
                    i + 1, seguranca.back(), d, restauracao.back(), r, qPrintable(qvrbench::CargaDaMaquina()));
        for (size_t k = 0; k < passos.size(); ++k)
            std::printf("    %-45s %8.0f ms\n", qPrintable(passos[k].first),
                        (k + 1 < passos.size() ? passos[k + 1].second : total) - passos[k].second);
    }
    bool metas = true;
    if (status == 0 && !seguranca.empty()) {
        const double s = mediana(seguranca), ps = mediana(pisoDump), r = mediana(restauracao), pr = mediana(pisoRestore);
        std::printf("backup de segurança: %.0f ms; piso (pg_dump puro, as mesmas opções): %.0f ms; razão %.2f (meta 1,3)\n", s, ps,
                    s / ps);
        std::printf("restauração sem o backup de segurança: %.0f ms; piso (CREATE DATABASE e pg_restore puro): %.0f ms; razão %.2f "
                    "(meta 1,3)\n",
                    r, pr, r / pr);
        std::printf("restauração inteira: %.0f ms; os dois pisos somados: %.0f ms; razão %.2f\n", s + r, ps + pr, (s + r) / (ps + pr));
        metas = s / ps <= 1.3 && r / pr <= 1.3;
    }
    std::printf("carga da máquina ao fim (1, 5, 15 min): %s\n", qPrintable(qvrbench::CargaDaMaquina()));
    try {
        qvrbench::ApagarBanco(adm, banco);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        if (status == 0) status = 1;
    }
    if (status != 0) return status;
    return qvrbench::StatusDasMetas(metas);
}
