// The fiscal configuration run beside its floor: reading the station's fiscal row (the statement
// and the parameter set's open). The run that changes nothing is timed; it must write no column and
// open no certificate. Prints the medians in milliseconds and their ratio.
#include "apoio/curto.h"
#include "apoio/apoio_bench.h"
#include "invoicing/config/estacao/configurador.h"
#include "platform/segredos.h"
#include "shell/principal/parametros/dmgerais.h"
#include "support/https/test_certs.h"
#include "support/testdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Measures what a repeated run of the fiscal configuration costs when nothing has changed since
// the last one. main seeds the row of station 1, loads the parameter module from it and lets the
// configurator do its first full run untimed. It then notes the configurator's counters and times
// a bare select, the opening of a parameter set and the repeated run, all against the same row.
// The counters must not have moved by the end.
bool exec(QSqlDatabase db, const QString& s)
{
    QSqlQuery q(db);
    if (q.exec(s)) return true;
    std::fprintf(stderr, "%s: %s\n", qPrintable(s), qPrintable(q.lastError().text()));
    return false;
}

}  // namespace

// Exits with 1 when the set-up fails and 2 when a repeated run wrote a column or opened a
// certificate; otherwise the time aim decides the status.
int main(int argc, char** argv)
{
    // Declared first so that the folder is removed last, after everything that keeps files in it.
    // The two variables are set before the application object and the database exist, so later
    // code reads the temporary paths.
    QTemporaryDir pasta;
    qputenv("QVR_DATA_DIR", pasta.path().toUtf8());
    qputenv("QVR_SETTINGS_DIR", (pasta.path() + QStringLiteral("/cfg")).toUtf8());
    QGuiApplication app(argc, argv);
    const qvrtest::DbParams p = qvrtest::createDatabase(QStringLiteral("bench_fiscal_config"));
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("bench"), &p);
    const qvrtest::TestCerts& certs = qvrtest::testCerts((pasta.path() + QStringLiteral("/certs")).toStdString());

    // A full row: NF-e, NFC-e and SAT in use, the certificate, the mail, the receipts.
    if (!exec(db, QStringLiteral("INSERT INTO parametros_nota (estacao, loja) SELECT 1, 1 WHERE NOT EXISTS (SELECT 1 FROM "
                                 "parametros_nota WHERE estacao = 1)")) ||
        !exec(db, QStringLiteral("UPDATE parametros_nota SET utilizar_nfce = 'S', utilizar_sat = 'S', sat_dll = "
                                 "'/nao/existe/libsat.so', webservice_uf = 'SP', webservice_ambiente = 1, nfce_ambiente = 1, "
                                 "certificado_caminho = '%1', certificado_senha = '%2', csc_nfce = '%3', nfce_idcsc = '1', "
                                 "email_host = '127.0.0.1', email_port = 2525, email_user = 'loja@example.com', email_pass = "
                                 "'%4', emitente_cidade = 'CAMPINAS', emitente_uf = 'SP', casas_decimais = 4, "
                                 "casas_decimais_qtd = 3, emitente_nomefantasia = 'LOJA BENCH' WHERE estacao = 1")
                      .arg(QString::fromStdString(certs.clientPfx),
                           platform::Segredos::proteger(QString::fromStdString(certs.clientPfxPassword)),
                           platform::Segredos::proteger(QStringLiteral("CSC-BENCH")),
                           platform::Segredos::proteger(QStringLiteral("senha-mail")))))
        return 1;

    // Loaded only after the row is complete, for the same station 1 that the statements above
    // filled.
    shell::TDMGerais dm;
    dm.DataModuleCreate(db, 1);
    // Empty overrides, so alerts and SAT errors neither stop the run nor add to its time. The
    // configurator receives a pointer to this object, which is declared before it and therefore
    // outlives it.
    struct HostMudo : fiscalconfig::HostConfiguracaoFiscal {
        void Alerta(const QString&) override {}
        void Aviso(const QString&) override {}
        void ErroSAT(const QString&) override {}
    } host;
    fiscalconfig::TConfiguradorFiscal cfg(dm, &host);
    cfg.Registrar();
    // The SAT probe is waited for before the counters are read, so that its work does not overlap
    // the timed runs.
    cfg.SondaSAT().Aguardar();
    // The first run may write columns and open the certificate, so its counts are only the
    // baseline. If it wrote 3 columns, Gravacoes() must still give 3 after all the timed runs.
    const int gravadas = cfg.Gravacoes(), carregados = cfg.CarregamentosCertificado();
    // Without a loaded certificate the timed run would not be the full configuration, so the bench
    // ends here.
    if (!cfg.ErroCertificado().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(cfg.ErroCertificado()));
        return 1;
    }

    const int n = qvrbench::Curto(200, 20);
    // Walks the result without reading any column, so this is the cost of the statement and its
    // fetch alone.
    const double leitura = qvrbench::Medir(n, [&] {
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT * FROM parametros_nota WHERE estacao = 1"));
        while (q.next()) {
        }
    });
    const double abertura = qvrbench::Medir(n, [&] {
        // The set is built anew in each pass, so its construction counts in the figure along with
        // the open.
        shell::ConjuntoParametros c(QStringLiteral("X"), QStringLiteral("PARAMETROS_NOTA"),
                                    QStringLiteral("SELECT * FROM PARAMETROS_NOTA WHERE ESTACAO = :pEst"), true);
        c.Abrir(db, 1);
    });
    // No parameter changes between passes, so each one should find everything already configured.
    const double rodada = qvrbench::Medir(n, [&] { cfg.Atualizar(); });
    std::printf("leitura da linha (SELECT)         %8.3f ms\n", leitura);
    std::printf("abertura do conjunto de parâmetros %8.3f ms\n", abertura);
    // The ratio uses the bare select as its base: 0.5 ms against a run of 3 ms prints 6.0x. A zero
    // base prints 0.0 instead of dividing.
    std::printf("rodada da configuração fiscal      %8.3f ms  (%.1fx a leitura; meta < 20 ms)\n", rodada,
                leitura > 0 ? rodada / leitura : 0.0);
    // Shows the differences from the baseline, both 0 in a good run, and prints them before the
    // check so that a failure still shows its numbers.
    std::printf("colunas gravadas nas rodadas: %d, certificados abertos: %d\n", cfg.Gravacoes() - gravadas,
                cfg.CarregamentosCertificado() - carregados);
    // the counts are the bench's own check whatever the run; the time is an aim, not judged in the short run
    if (cfg.Gravacoes() != gravadas || cfg.CarregamentosCertificado() != carregados) return 2;
    // Only the configuration run is held to the 20 ms aim; the select and the open are there for
    // comparison.
    return qvrbench::StatusDasMetas(rodada < 20);
}
