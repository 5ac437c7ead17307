// Speed of the bank return file.
//   bench_finance_boletos [--titulos N] [--retorno arquivo.ret]
// Clones the test template (QVR_TEST_TEMPLATE on the server of QVR_TEST_PGHOST, QVR_TEST_PGPORT,
// QVR_TEST_PGUSER, QVR_TEST_PGPASSWORD) into a database of its own, dropped at the end, makes N
// receivables on N slips of one Bradesco account, writes a CNAB 400 return liquidating all of them
// (the header, a liquidated detail and the trailer of the bank's fixture given by --retorno, the
// title number and sequence changed per line) and prints the file read alone, the settling under
// its locks, and the floor: one UPDATE of the same N receivables.
#include "apoio/apoio_bench.h"
#include "banking/core/boleto.h"
#include "finance/slips/retorno_boletos.h"
#include "platform/cp1252.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Times how a bank return file is read and settled against a database holding exactly the
// receivables that the file liquidates. One helper opens a named connection and another builds the
// file in memory. main seeds the rows, writes the file to disk and takes three timings from one
// timer. The number g ties everything together: it is the slip, the receivable's reference and
// nosso_numero, and the title number on a detail line. The settled rows are set back to open
// before the floor is timed, so both timings turn the same rows from open to received.
QSqlDatabase conectaBoletosBench(const QString& nome, const QString& banco)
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

// The return file: the fixture's header, its liquidated detail once per title, its trailer.
QByteArray retornoBoletosBench(const QString& fixture, int n)
{
    QFile f(fixture);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "retorno: %s\n", qPrintable(fixture));
        std::exit(2);
    }
    const QStringList l = Cp1252::decode(f.readAll()).split(QStringLiteral("\r\n"));
    RIDOzBoleto b;
    // The bank is chosen before any title is built, since the check digit below is calculated
    // through it.
    b.Banco().setTipoCobranca(cobBradesco);
    QStringList saida{l[0]};
    for (int i = 1; i <= n; ++i) {
        RIDOzTitulo& t = *b.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(QString::number(i));
        QString d = l[3];
        // Offset 70 is column 71. The title number plus its check digit must fill exactly the 12
        // characters taken out, or every later column shifts, including the sequence at offset
        // 394.
        d.replace(70, 12, t.NossoNumero() + b.Banco().CalcularDigitoVerificador(t));
        // The header is record 1, so title i is record i + 1: the first detail carries 000002.
        // With 5000 titles the trailer below gets 005002. The field stays six characters wide up
        // to 999,997 titles, because rightJustified pads but does not cut.
        d.replace(394, 6, QString::number(i + 1).rightJustified(6, u'0'));
        saida << d;
    }
    QString trailer = l[8];
    trailer.replace(394, 6, QString::number(n + 2).rightJustified(6, u'0'));
    saida << trailer;
    return Cp1252::encode(saida.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int n = 5000;
    QString fixture = QStringLiteral(QVR_SOURCE_DIR_BOLETOS "/tests/banking/bradesco/retorno400.ret");
    const QStringList args = app.arguments();
    // A flag given last, without a value, is ignored and the default stays. A count that is not a
    // number becomes 0.
    if (const qsizetype i = args.indexOf(QStringLiteral("--titulos")); i >= 0 && i + 1 < args.size()) n = args[i + 1].toInt();
    if (const qsizetype i = args.indexOf(QStringLiteral("--retorno")); i >= 0 && i + 1 < args.size()) fixture = args[i + 1];
    funcoes::vParametrosEstacao = QStringLiteral("1");
    // The process id in the name keeps two runs at the same time from sharing a database.
    const QString banco = QStringLiteral("bench_boletos_%1").arg(QCoreApplication::applicationPid());
    int status = 0;
    {
        // This connection goes to the postgres database because a database cannot be dropped from
        // a session connected to it. Only the local handle ends with the block; the connection
        // stays registered as "adm" for the drop at the end.
        QSqlDatabase adm = conectaBoletosBench(QStringLiteral("adm"), QStringLiteral("postgres"));
        funcoes::ExecuteSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2")
                                .arg(banco, qEnvironmentVariable("QVR_TEST_TEMPLATE", QStringLiteral("qvr_template"))),
                            adm);
    }
    {
        QSqlDatabase db = conectaBoletosBench(QStringLiteral("bench"), banco);
        // Slip g, receivable g and nosso_numero g are made equal so that detail line g finds its
        // own receivable. Carteira 09 matches the one set on the titles when the file is built.
        // The single arg(n) fills both %1 marks.
        funcoes::ExecuteSQL(
            QStringLiteral(
                "INSERT INTO contas (codigo, nome_conta, nome_banco, numero_agencia, digito_agencia, n_conta, digito_conta, "
                "codigo_cedente, codigo_convenio, pessoa, cpf_cnpj) VALUES (1, 'LOJA', 'BRADESCO', '1234', '5', '12345', '6', "
                "'4455667', '4455667', 'J', '11222333000181'); INSERT INTO boletos (lancamento, codigo_conta, carteira) "
                "SELECT g, 1, '09' FROM generate_series(1, %1) g; INSERT INTO receber (codigo_cliente, nome_cliente, "
                "vencimento, documento, abc, valor, recebido, gerar_boleto, boleto_referencia, nosso_numero) SELECT 1, "
                "'CLIENTE', DATE '2024-05-10', g, '1/1', 150.00, 'N', 'S', g, g FROM generate_series(1, %1) g")
                .arg(n),
            db);
        // The rows were just inserted in bulk, so the planner needs fresh statistics, and the
        // index lets a lookup by nosso_numero avoid scanning all N receivables.
        if (!qvrbench::ExecutarComoAdministrador(banco, QStringLiteral("CREATE INDEX IF NOT EXISTS bench_receber_nn ON "
                                                                       "receber (nosso_numero); ANALYZE receber; ANALYZE "
                                                                       "boletos")))
            return 2;
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("retorno.ret"));
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly);
        f.write(retornoBoletosBench(fixture, n));
        f.close();

        // Building the reader and choosing account 1 happen before the timer starts, as does
        // generating the file, so the first figure covers LerArquivo alone.
        Boletos::RetornoBoletos r(db, 1);
        r.ConfigurarConta(1);
        QElapsedTimer t;
        t.start();
        r.LerArquivo(arquivo);
        const qint64 leitura = t.elapsed();
        t.restart();
        const auto res = r.Confirmar(QDate(2024, 5, 20));
        const qint64 baixa = t.elapsed();
        // Puts the receivables back to open outside the timing. The restart after it keeps this
        // reset out of the floor.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'N', valor_recebido = NULL"), db);
        t.restart();
        // 151.75 is the 150.00 of each receivable plus 1.75 of interest. The range 1 to N covers
        // every receivable inserted above.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE receber SET recebido = 'S', valor_recebido = 151.75, data_recebimento = "
                                           "DATE '2024-05-14', tmp_juros = 1.75 WHERE boleto_referencia BETWEEN 1 AND %1")
                                .arg(n),
                            db);
        const qint64 piso = t.elapsed();
        std::printf("retorno de %d títulos (%d lidos, %d baixados)\n", n, r.Titulos(), res.baixadas);
        // Timings mean nothing if titles were skipped, so both counts must equal N. A mismatch
        // only sets the exit status: the figures are still printed and the database is still
        // dropped.
        if (r.Titulos() != n || res.baixadas != n) {
            std::fprintf(stderr, "o retorno de %d títulos leu %d e baixou %d\n", n, r.Titulos(), res.baixadas);
            status = 1;
        }
        std::printf("  leitura do arquivo:            %6lld ms\n", static_cast<long long>(leitura));
        std::printf("  baixa na transação (travas):   %6lld ms\n", static_cast<long long>(baixa));
        std::printf("  piso: um UPDATE dos %d títulos: %6lld ms\n", n, static_cast<long long>(piso));
        db.close();
    }
    // Must come after the block, once the handles to this connection are gone, since Qt warns when
    // a connection still in use is removed. PostgreSQL also refuses to drop a database while a
    // session is connected to it.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    {
        // Fetches the connection registered at the start by its name instead of opening another.
        QSqlDatabase adm = QSqlDatabase::database(QStringLiteral("adm"));
        funcoes::ExecuteSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(banco), adm);
    }
    return status;
}
