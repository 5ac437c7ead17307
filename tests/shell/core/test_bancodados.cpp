#include "platform/messagebox.h"
#include "platform/settings.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/inicializacao.h"
#include "shell/saida.h"
#include "shell/funcoes_ambiente.h"
#include "support/testdb.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace funcoes;

namespace {

// These tests build their own small tables: they run on an empty database, not on the migrated copy.

void escreveBdIni(const QString& pasta, const qvrtest::DbParams& p, int porta = -1)
{
    QFile f(pasta + "/BD.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("[BancoDados]\r\nIP Servidor=%1\r\nNome Banco Dados=%2\r\nUsuario=%3\r\nSenha=%4\r\nPorta=%5\r\n")
                .arg(p.host, p.database, p.user, p.password)
                .arg(porta < 0 ? p.port : porta)
                .toUtf8());
}

struct Encerramento {
    int vezes = 0;
    int status = 0;
};

TEST(BancoDadosConfig, SwitchesOverBdIniOverDefaults)
{
    QTemporaryDir dir;
    qputenv("QVR_SETTINGS_DIR", dir.filePath("cfg").toUtf8());
    const QString ini = dir.filePath("BD.ini");

    bool criou = false;
    ConfiguracaoConexao c = TBancoDados::LerConfiguracao({"qvr"}, ini, &criou);
    EXPECT_TRUE(criou);
    EXPECT_EQ(c.usuario, "postgres");
    EXPECT_EQ(c.porta, 5432);
    EXPECT_TRUE(c.senha.isEmpty());  // no password is built in
    ASSERT_TRUE(QFile::exists(ini));
    EXPECT_EQ(QFile::permissions(ini) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains("IP Servidor=")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Porta=5432"));
    f.close();

    QFile w(ini);
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write("[BancoDados]\r\nIP Servidor=10.0.0.9\r\nNome Banco Dados=loja\r\nSenha=s1\r\nUsuario=u1\r\nPorta=5432\r\n");
    w.close();

    struct Case { QStringList args; QString servidor, banco, senha, usuario; int porta; } cases[] = {
        {{"qvr"}, "10.0.0.9", "loja", "s1", "u1", 5432},
        {{"qvr", "-ip", "10.0.0.5"}, "10.0.0.5", "loja", "s1", "u1", 5432},
        {{"qvr", "-ub", "caixa"}, "10.0.0.9", "loja", "s1", "caixa", 5432},
        {{"qvr", "-pt", "5433"}, "10.0.0.9", "loja", "s1", "u1", 5433},
        {{"qvr", "-bd", "b2", "-pw", "s2"}, "10.0.0.9", "b2", "s2", "u1", 5432},
        {{"qvr", "-ip"}, "10.0.0.9", "loja", "s1", "u1", 5432},           // a switch at the end has no value
        {{"qvr", "-IP", "1.1.1.1"}, "10.0.0.9", "loja", "s1", "u1", 5432},  // switches are case-sensitive
    };
    for (const auto& k : cases) {
        c = TBancoDados::LerConfiguracao(k.args, ini, &criou);
        EXPECT_FALSE(criou);
        EXPECT_EQ(c.servidor, k.servidor) << k.args.join(' ').toStdString();
        EXPECT_EQ(c.banco, k.banco);
        EXPECT_EQ(c.senha, k.senha);
        EXPECT_EQ(c.usuario, k.usuario);
        EXPECT_EQ(c.porta, k.porta);
    }

    // An empty key leaves the switch or the default in force.
    ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
    w.write("[BancoDados]\r\nIP Servidor=\r\nUsuario=  \r\nPorta=\r\n");
    w.close();
    c = TBancoDados::LerConfiguracao({"qvr", "-ip", "h"}, ini);
    EXPECT_EQ(c.servidor, "h");
    EXPECT_EQ(c.usuario, "postgres");
    EXPECT_EQ(c.porta, 5432);
    qunsetenv("QVR_SETTINGS_DIR");
}

class BancoDadosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QVR_SETTINGS_DIR", dir_.filePath("cfg").toUtf8());
        qputenv("ESTACAO", " 2 ");
        escreveBdIni(dir_.path(), qvrtest::bancoVazio());
    }
    void TearDown() override
    {
        qunsetenv("QVR_SETTINGS_DIR");
        qunsetenv("ESTACAO");
    }
    std::unique_ptr<TBancoDados> novo(Encerramento& e)
    {
        auto b = std::make_unique<TBancoDados>(QStringList{"qvr"}, dir_.path());
        b->Encerrar = [&e](int s) { ++e.vezes; e.status = s; };
        b->EsperaReconexaoMs = 200;
        return b;
    }
    QTemporaryDir dir_;
    platform::ScriptedMessageBox mensagens_;
};

TEST_F(BancoDadosDb, ConnectsAndReadsTheTrimmedStation)
{
    Encerramento e;
    auto b = novo(e);
    ASSERT_TRUE(b->DataModuleCreate());
    EXPECT_EQ(vParametrosEstacao, "2");
    EXPECT_TRUE(b->Timer()->isActive());
    EXPECT_EQ(ValorSQL("SHOW client_encoding", {}, b->Conexao()).toString(), "UTF8");
    EXPECT_EQ(mensagens_.count(), 0);
}

// The program connects as the shop's role, as every station does: it owns the database, yet the
// server's powers (roles, server files and programs, server settings) are refused to it, so no test
// passes on them.
TEST_F(BancoDadosDb, TheStationsRoleOwnsTheDatabaseWithoutServerPowers)
{
    Encerramento e;
    auto b = novo(e);
    ASSERT_TRUE(b->DataModuleCreate());
    QSqlDatabase db = b->Conexao();
    EXPECT_EQ(ValorSQL("SELECT rolsuper::text || rolcreaterole::text FROM pg_roles WHERE rolname = current_user", {}, db)
                  .toString(),
              "falsefalse");
    EXPECT_EQ(ValorSQL("SELECT pg_get_userbyid(datdba) = current_user FROM pg_database WHERE datname = current_database()",
                       {}, db)
                  .toBool(),
              true);
    for (const char* proibido : {"CREATE ROLE intruso LOGIN", "COPY (SELECT 1) TO PROGRAM 'true'",
                                 "ALTER SYSTEM SET fsync = off", "SELECT pg_read_file('postgresql.conf')"}) {
        QSqlQuery q(db);
        EXPECT_FALSE(q.exec(QString::fromLatin1(proibido))) << proibido;
        EXPECT_EQ(q.lastError().nativeErrorCode(), "42501") << proibido << ": " << q.lastError().text().toStdString();
    }
    // what a station does need: its own tables in its own database
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec("CREATE TABLE tabela_da_loja (n INTEGER); DROP TABLE tabela_da_loja")) << q.lastError().text().toStdString();
}

TEST_F(BancoDadosDb, FailedFirstConnectionShowsTheMessageAndEnds)
{
    escreveBdIni(dir_.path(), qvrtest::bancoVazio(), 1);
    Encerramento e;
    auto b = novo(e);
    EXPECT_FALSE(b->DataModuleCreate());
    EXPECT_EQ(e.vezes, 1);
    EXPECT_NE(e.status, 0);
    ASSERT_EQ(mensagens_.count(), 1);
    EXPECT_EQ(mensagens_.last().caption, "Erro");
    EXPECT_TRUE(mensagens_.last().text.startsWith("Erro no momento de conectar com o servidor, verifique! \r"));
}

TEST_F(BancoDadosDb, KeepAliveReconnectsFailsAnInterruptedPostingAndOutlivesTheServer)
{
    Encerramento e;
    auto b = novo(e);
    ASSERT_TRUE(b->DataModuleCreate());
    QSqlDatabase db = b->Conexao();
    QSqlDatabase admin = qvrtest::openConnection("admin", &qvrtest::bancoVazio());
    auto derruba = [&] {
        const int pid = ValorSQL("SELECT pg_backend_pid()", {}, db).toInt();
        // Waits (up to 10 s) until the server has really ended that session.
        ExecuteSQL("SELECT pg_terminate_backend(:p, 10000)", {{":p", pid}}, admin);
    };

    b->TimerTimer();  // a healthy probe changes nothing
    EXPECT_EQ(mensagens_.count(), 0);

    derruba();
    b->TimerTimer();
    EXPECT_EQ(mensagens_.count(), 1);  // one message, then the reconnect succeeds
    EXPECT_TRUE(mensagens_.last().text.contains("A conexão com o servidor 127.0.0.1 foi perdida.\r"))
        << mensagens_.last().text.toStdString();
    // in Portuguese alone: the driver's English says nothing to the cashier
    EXPECT_FALSE(mensagens_.last().text.contains("server")) << mensagens_.last().text.toStdString();
    EXPECT_FALSE(mensagens_.last().text.contains("FATAL")) << mensagens_.last().text.toStdString();
    EXPECT_EQ(e.vezes, 0);
    EXPECT_TRUE(b->Timer()->isActive());
    EXPECT_EQ(ValorSQL("SELECT 41 + 1", {}, b->Conexao()).toInt(), 42);
    EXPECT_EQ(ValorSQL("SHOW client_encoding", {}, b->Conexao()).toString(), "UTF8");

    // A posting open while the connection is lost: the probe is skipped, and the posting fails.
    ExecuteSQL("CREATE TABLE IF NOT EXISTS kv (a INTEGER)", b->Conexao());
    AbreTransaction(b->Conexao());
    ExecuteSQL("INSERT INTO kv VALUES (1)", b->Conexao());
    b->TimerTimer();
    EXPECT_EQ(mensagens_.count(), 1);
    derruba();
    EXPECT_THROW(ExecuteSQL("INSERT INTO kv VALUES (2)", b->Conexao()), EDatabaseError);
    b->Conexao().close();
    QString erro;
    ASSERT_TRUE(b->Conectar(&erro)) << erro.toStdString();
    ConexaoReaberta(b->Conexao());
    ExecuteSQL("INSERT INTO kv VALUES (3)", b->Conexao());   // goes into a transaction that is refused
    EXPECT_THROW(SalvaTransaction(b->Conexao()), EDatabaseError);
    EXPECT_EQ(ValorSQL("SELECT count(*) FROM kv", {}, b->Conexao()).toInt(), 0);

    // The server stays away: a second message, and the program stays up trying again each tick.
    escreveBdIni(dir_.path(), qvrtest::bancoVazio(), 1);
    mensagens_.clear();
    derruba();
    b->TimerTimer();
    ASSERT_EQ(mensagens_.count(), 2);
    EXPECT_TRUE(mensagens_.shown()[1].text.startsWith("Erro no momento de reconectar com o servidor, verifique! \r"));
    EXPECT_TRUE(mensagens_.shown()[1].text.contains("não aceitou a conexão na porta 1")) << mensagens_.shown()[1].text.toStdString();
    EXPECT_TRUE(mensagens_.shown()[1].text.endsWith("Até lá, nada que precise do banco de dados é gravado."));
    EXPECT_EQ(e.vezes, 0);
    EXPECT_TRUE(b->SemServidor());
    EXPECT_TRUE(b->Timer()->isActive());
    b->TimerTimer();  // still away: nothing more is said
    EXPECT_EQ(mensagens_.count(), 2);
    // back: the next tick reconnects and says so
    escreveBdIni(dir_.path(), qvrtest::bancoVazio());
    b->TimerTimer();
    ASSERT_EQ(mensagens_.count(), 3);
    EXPECT_EQ(mensagens_.last().text,
              "A conexão com o servidor do banco de dados foi restabelecida. O trabalho pode continuar.");
    EXPECT_FALSE(b->SemServidor());
    EXPECT_EQ(ValorSQL("SELECT 41 + 1", {}, b->Conexao()).toInt(), 42);
    EXPECT_EQ(e.vezes, 0);

    // A connection left closed by a reopening that found the server gone: a statement on it says
    // so (its driver gives no text), and the next tick reopens it and says so.
    b->Conexao().close();
    try {
        QSqlQuery q(b->Conexao());
        Executa(q, "SELECT :p::integer", {{":p", 1}});
        ADD_FAILURE() << "a closed connection ran a statement";
    } catch (const EDatabaseError& erro) {
        EXPECT_EQ(erro.Message(), QStringLiteral("A conexão com o banco de dados não está aberta."));
    }
    mensagens_.clear();
    b->TimerTimer();
    ASSERT_EQ(mensagens_.count(), 1);
    EXPECT_EQ(mensagens_.last().text,
              "A conexão com o servidor do banco de dados foi restabelecida. O trabalho pode continuar.");
    EXPECT_EQ(ValorSQL("SELECT 41 + 1", {}, b->Conexao()).toInt(), 42);
    EXPECT_EQ(e.vezes, 0);
}

// A statement of the counter that failed on a lost connection: the connection is made again at
// once (the scan can be read again) and the counter hears it; while the server is away it is told
// so in Portuguese, without the driver's English, and the keep-alive goes on.
TEST_F(BancoDadosDb, CounterRetakesALostConnectionAtOnce)
{
    Encerramento e;
    auto b = novo(e);
    ASSERT_TRUE(b->DataModuleCreate());
    QSqlDatabase admin = qvrtest::openConnection("admin_retomada", &qvrtest::bancoVazio());
    int avisos = 0;
    QObject::connect(b.get(), &TBancoDados::Reconectado, [&avisos] { ++avisos; });
    EXPECT_EQ(b->RetomarConexao(), TBancoDados::Retomada::Viva);
    const int pid = ValorSQL("SELECT pg_backend_pid()", {}, b->Conexao()).toInt();
    ExecuteSQL("SELECT pg_terminate_backend(:p, 10000)", {{":p", pid}}, admin);
    EXPECT_THROW(ValorSQL("SELECT 1", {}, b->Conexao()), EDatabaseError);
    EXPECT_EQ(b->RetomarConexao(), TBancoDados::Retomada::Reaberta);
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(ValorSQL("SELECT 41 + 1", {}, b->Conexao()).toInt(), 42);
    EXPECT_EQ(mensagens_.count(), 0);  // no box: the counter shows it on its own foot
    // the server away
    escreveBdIni(dir_.path(), qvrtest::bancoVazio(), 1);
    const int pid2 = ValorSQL("SELECT pg_backend_pid()", {}, b->Conexao()).toInt();
    ExecuteSQL("SELECT pg_terminate_backend(:p, 10000)", {{":p", pid2}}, admin);
    QString fora;
    EXPECT_EQ(b->RetomarConexao(&fora), TBancoDados::Retomada::Fora);
    EXPECT_TRUE(fora.startsWith("O servidor do banco de dados está inacessível.")) << fora.toStdString();
    EXPECT_FALSE(fora.contains("server")) << fora.toStdString();
    EXPECT_TRUE(b->SemServidor());
    // back: the keep-alive's tick reconnects, and the counter hears it too; no box over the
    // counter, which would take the next scan for itself
    escreveBdIni(dir_.path(), qvrtest::bancoVazio());
    b->TimerTimer();
    EXPECT_EQ(avisos, 2);
    EXPECT_EQ(mensagens_.count(), 0) << (mensagens_.count() ? mensagens_.last().text.toStdString() : std::string());
    EXPECT_FALSE(b->SemServidor());
    EXPECT_EQ(e.vezes, 0);
}

// The steps registered to ready the connection run after each connect from the event loop, one call
// a turn, never inside a posting; one that fails is passed over, one with more to do is called
// again, and a reconnect (a new session) runs them all again.
TEST_F(BancoDadosDb, ReadiesEachNewSessionFromTheEventLoopOutsidePostings)
{
    Encerramento e;
    auto b = novo(e);
    QStringList feitos;
    b->RegistrarPreparo("teste", [&feitos] {
        return std::vector<TBancoDados::PassoPreparo>{
            [&feitos](QSqlDatabase db) {
                feitos << QString::number(ValorSQL("SELECT pg_backend_pid()", {}, db).toInt());
                return false;
            },
            [](QSqlDatabase db) {
                ExecuteSQL("SELECT * FROM tabela_que_nao_existe", db);
                return true;
            },
            [&feitos, vez = 0](QSqlDatabase) mutable {
                feitos << QString::number(++vez);
                return vez < 2;
            }};
    });
    const auto esperar = [&b] {
        while (!b->Preparada()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    ASSERT_TRUE(b->DataModuleCreate());
    EXPECT_TRUE(feitos.isEmpty());  // the connect itself waits for none
    AbreTransaction(b->Conexao());
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    EXPECT_TRUE(feitos.isEmpty());
    CancelaTransaction(b->Conexao());
    esperar();
    const QString pid = QString::number(ValorSQL("SELECT pg_backend_pid()", {}, b->Conexao()).toInt());
    EXPECT_EQ(feitos, (QStringList{pid, "1", "2"}));
    QString erro;
    ASSERT_TRUE(b->Conectar(&erro)) << erro.toStdString();
    esperar();
    ASSERT_EQ(feitos.size(), 6);
    EXPECT_NE(feitos[3], pid);
    EXPECT_EQ(feitos.mid(4), (QStringList{"1", "2"}));
    EXPECT_EQ(ProfundidadeTransacao(b->Conexao()), 0);
}

TEST_F(BancoDadosDb, SequenceIsUniqueAcrossTwoStations)
{
    QSqlDatabase db = qvrtest::openConnection("seq0", &qvrtest::bancoVazio());
    ExecuteSQL("CREATE TABLE nota_seq (numero INTEGER, loja INTEGER, UNIQUE (numero, loja))", db);
    ExecuteSQL("INSERT INTO nota_seq VALUES (41, 1), (7, 2)", db);

    Encerramento e;
    auto b = novo(e);
    ASSERT_TRUE(b->DataModuleCreate());
    // the series table is the migration's: a database without it says what to run, and no station makes it
    try {
        b->GeraSequencia("nota_seq", "numero", 1);
        ADD_FAILURE() << "numerou sem a tabela de numeração";
    } catch (const EDatabaseError& x) {
        EXPECT_TRUE(x.Message().contains("qvr_sequencias")) << x.Message().toStdString();
        EXPECT_TRUE(x.Message().contains("qvr-migrate")) << x.Message().toStdString();
    }
    EXPECT_FALSE(funcoes::TabelaExiste("qvr_sequencias", db));
    ExecuteSQL("CREATE TABLE qvr_sequencias (serie VARCHAR(130) NOT NULL, loja INTEGER NOT NULL, ultimo INTEGER, "
               "PRIMARY KEY (serie, loja))", db);
    EXPECT_EQ(b->GeraSequencia("nota_seq", "numero", 1), 42);
    EXPECT_EQ(b->GeraSequencia("nota_seq", "numero", 3), 1);
    EXPECT_THROW(b->GeraSequencia("nota_seq; drop table x", "numero", 1), EDatabaseError);
    // On the caller's connection, per store or over the whole table (every store's rows).
    EmTransacao(db, [&] {
        EXPECT_EQ(TBancoDados::GeraSequencia(db, "nota_seq", "numero", 2), 8);
        EXPECT_EQ(TBancoDados::GeraSequencia(db, "nota_seq", "numero", std::nullopt), 42);
    });

    // Two stations take numbers and insert them in their own transactions, many times over.
    std::atomic<int> falhas{0};
    auto estacao = [&](int id) {
        Encerramento e2;
        TBancoDados m({"qvr"}, dir_.path());
        m.Encerrar = [&](int) { ++falhas; };
        if (!m.Conectar(nullptr)) { ++falhas; return; }
        m.Timer()->stop();
        for (int i = 0; i < 25; ++i) {
            try {
                EmTransacao(m.Conexao(), [&] {
                    const int n = m.GeraSequencia("nota_seq", "numero", 1);
                    ExecuteSQL("INSERT INTO nota_seq VALUES (:n, 1)", {{":n", n}}, m.Conexao());
                }, 10);
            } catch (const EDatabaseError& ex) {
                ADD_FAILURE() << ex.SqlState().toStdString() << " " << ex.what();
                ++falhas;
            }
        }
        (void)id;
    };
    std::thread t1(estacao, 1), t2(estacao, 2);
    t1.join();
    t2.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(ValorSQL("SELECT count(*) FROM nota_seq WHERE loja = 1", {}, db).toInt(), 51);
    EXPECT_EQ(ValorSQL("SELECT max(numero) FROM nota_seq WHERE loja = 1", {}, db).toInt(), 91);
}

TEST_F(BancoDadosDb, CashbackIsReleasedOnceWithARunningBalance)
{
    QSqlDatabase db = qvrtest::openConnection("cb", &qvrtest::bancoVazio());
    ExecuteSQL("CREATE TABLE vendas1 (numero INTEGER PRIMARY KEY, emissao DATE, codigo_cliente INTEGER, lancado VARCHAR(1));"
               "CREATE TABLE vendas_cashback (numero INTEGER, pk_vendas2 INTEGER, codigo_cashback INTEGER, "
               "dias_liberar INTEGER, gerado BOOLEAN DEFAULT FALSE, valor_gerar_total NUMERIC(14,4));"
               "CREATE TABLE saldo_cashback (id SERIAL PRIMARY KEY, numero INTEGER, pk_vendas2 INTEGER, "
               "codigo_cashback INTEGER, codigo_cliente INTEGER, data TIMESTAMP, valor NUMERIC(14,4), tipo INTEGER, "
               "saldo NUMERIC(14,4))", db);
    ExecuteSQL("INSERT INTO vendas1 VALUES (1, CURRENT_DATE - 10, 5, 'S'), (2, CURRENT_DATE, 5, 'S'), "
               "(3, CURRENT_DATE - 10, 5, 'N');"
               "INSERT INTO vendas_cashback (numero, pk_vendas2, codigo_cashback, dias_liberar, valor_gerar_total) VALUES "
               "(1, 1, 1, 5, 1.2345), (1, 2, 1, 10, 2.5), (2, 3, 1, 5, 9), (3, 4, 1, 0, 9)", db);
    Encerramento e;
    auto b = novo(e);
    ASSERT_TRUE(b->DataModuleCreate());
    b->GeraSaldoCashBackLiberado();
    b->GeraSaldoCashBackLiberado();  // nothing left to do
    QSqlQuery q(db);
    Executa(q, "SELECT valor, saldo, tipo FROM saldo_cashback ORDER BY id");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "1.2345");
    EXPECT_EQ(q.value(1).toString(), "1.2345");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toString(), "3.7345");
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_FALSE(q.next());
}

TEST_F(BancoDadosDb, StartUpPaths)
{
    platform::ScriptedMessageBox& msgs = mensagens_;
    int criouJanela = 0, modulos = 0, laco = 0;
    PassosInicializacao passos;
    passos.configurarBanco = [](TBancoDados& b) { b.Encerrar = [](int) {}; };
    passos.criarModulosDados = [&](TBancoDados&) { ++modulos; };
    passos.criarJanelaPrincipal = [&](TBancoDados&) { ++criouJanela; return true; };
    passos.lacoMensagens = [&] { ++laco; return 0; };

    EXPECT_EQ(inicializacao::Executar({"qvr"}, passos, dir_.path()), 0);
    EXPECT_EQ(criouJanela, 1);
    EXPECT_EQ(modulos, 1);
    EXPECT_EQ(laco, 1);
    EXPECT_EQ(msgs.count(), 0);

    // After a migration the data modules are created but no main window.
    passos.verificarEstrutura = [](TBancoDados&) { return true; };
    int migrou = 0;
    passos.atualizarEstrutura = [&](TBancoDados&) { ++migrou; };
    EXPECT_EQ(inicializacao::Executar({"qvr"}, passos, dir_.path()), 0);
    EXPECT_EQ(migrou, 1);
    EXPECT_EQ(modulos, 2);
    EXPECT_EQ(criouJanela, 1);

    // An unreachable server: the message, and a non-zero status.
    escreveBdIni(dir_.path(), qvrtest::bancoVazio(), 1);
    EXPECT_EQ(inicializacao::Executar({"qvr"}, passos, dir_.path()), 1);
    EXPECT_TRUE(msgs.last().text.startsWith("Erro no momento de conectar com o servidor, verifique! "));
    EXPECT_EQ(modulos, 2);

    // A station number that is not digits is refused before the database is opened.
    qputenv("ESTACAO", "1; drop table x");
    msgs.clear();
    EXPECT_EQ(inicializacao::Executar({"qvr"}, passos, dir_.path()), saida::kEstacao);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains("ESTACAO"));

    // First run: blanks only. "1" is stored for the next start, the question is asked, the process ends.
    for (bool resposta : {true, false}) {
        platform::Settings::remove(QStringLiteral("Environment"), QStringLiteral("ESTACAO"));
        qputenv("ESTACAO", "   ");
        msgs.clear();
        msgs.answer(resposta);
        EXPECT_EQ(inicializacao::Executar({"qvr"}, passos, dir_.path()), 0);
        ASSERT_EQ(msgs.count(), 1);
        EXPECT_EQ(msgs.last().caption, "Reinicialização Necessária");
        EXPECT_EQ(msgs.last().text, "o QVR Acabou de Ser Instalado \r Para Inicia-lo é Necessário Reiniciar o Sistema \r"
                                    "Deseja Reiniciar Agora?");
        qunsetenv("ESTACAO");
        EXPECT_EQ(tbGetEnvVar("ESTACAO"), "1");
    }
    EXPECT_EQ(modulos, 2);
}

// The main window's creation failing on the database (the connection fell under the login): the
// error is told, what was built is freed, and the process ends with the database's status, instead
// of the run-time library's abort without a word.
TEST_F(BancoDadosDb, JanelaPrincipalQueFalhaNaCriacaoDizOErro)
{
    platform::ScriptedMessageBox& msgs = mensagens_;
    int laco = 0, liberados = 0;
    PassosInicializacao passos;
    passos.configurarBanco = [](TBancoDados& b) { b.Encerrar = [](int) {}; };
    passos.criarJanelaPrincipal = [](TBancoDados&) -> bool { throw EDatabaseError(QStringLiteral("conexão perdida na entrada")); };
    passos.liberarModulosDados = [&] { ++liberados; };
    passos.lacoMensagens = [&] { ++laco; return 0; };
    int status = -1;
    EXPECT_NO_THROW(status = inicializacao::Executar({"qvr"}, passos, dir_.path()));
    EXPECT_EQ(status, saida::kBanco);
    EXPECT_EQ(laco, 0);
    EXPECT_EQ(liberados, 1);
    ASSERT_EQ(msgs.count(), 1);
    EXPECT_TRUE(msgs.last().text.contains("conexão perdida na entrada")) << msgs.last().text.toStdString();
}

// What the toolkit says while the exit runs, kept by the test that installs it.
QStringList* g_avisos = nullptr;
void guardarAviso(QtMsgType, const QMessageLogContext&, const QString& texto)
{
    if (g_avisos) *g_avisos << texto;
}

// The exit of the program after the message loop: a window its last steps closed (freed later, as
// a closed window is) still holds the connection, and so do the main window and the data modules;
// each is freed before the connection is removed, so the toolkit never finds it still in use.
TEST_F(BancoDadosDb, TheExitFreesWhatHoldsTheConnectionBeforeRemovingIt)
{
    struct Janela : QObject {
        QSqlDatabase db;
    };
    QPointer<Janela> fechada;
    std::unique_ptr<Janela> principal, modulos;
    PassosInicializacao passos;
    passos.configurarBanco = [](TBancoDados& b) { b.Encerrar = [](int) {}; };
    passos.criarModulosDados = [&](TBancoDados& b) {
        modulos = std::make_unique<Janela>();
        modulos->db = b.Conexao();
    };
    passos.liberarModulosDados = [&] { modulos.reset(); };
    passos.criarJanelaPrincipal = [&](TBancoDados& b) {
        principal = std::make_unique<Janela>();
        principal->db = b.Conexao();
        fechada = new Janela;
        fechada->db = b.Conexao();
        return true;
    };
    passos.liberarJanelaPrincipal = [&] { principal.reset(); };
    passos.lacoMensagens = [&] {
        QEventLoop laco;
        QTimer::singleShot(0, &laco, [&] {
            fechada->deleteLater();
            laco.quit();
        });
        return laco.exec();
    };
    QStringList avisos;
    g_avisos = &avisos;
    const QtMessageHandler anterior = qInstallMessageHandler(guardarAviso);
    const int status = inicializacao::Executar({"qvr"}, passos, dir_.path());
    qInstallMessageHandler(anterior);
    g_avisos = nullptr;
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fechada.isNull());
    EXPECT_TRUE(avisos.filter(QStringLiteral("still in use")).isEmpty()) << avisos.join(u'\n').toStdString();
}

}  // namespace
