// The cash postings under concurrency: openings of one station at once, a closing racing a loop of
// withdrawals, and the background totalisation racing a closing.
#include "apoio_caixa.h"

#include "cash/lancamentos_caixa.h"
#include "cash/totalizacao_fundo.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <thread>

using namespace cashtest;
using namespace UFuncoesCaixa;

namespace {

// Each race test puts one register in a known state, starts threads that use connections of their
// own, joins them, and then reads the tables to see that counters and stored totals agree. The
// posting races hold their threads at a flag so that they collide; the totalisation tests start
// the real background run with the test database's settings. The last tests give that run a wrong
// password and follow its error to a message box or to the interlocutor. Joining comes before
// checking throughout, because the threads use locals of the test. The constant itself registers
// the shared environment with GoogleTest, which owns it.
const auto* const kAmbiente_concorrencia = ::testing::AddGlobalTestEnvironment(new Ambiente);


// Runs fn on a thread of its own with a connection of its own.
template <typename Fn>
std::thread emOutraConexao(const QString& nome, Fn fn)
{
    // Name and function are copied into the thread, so the caller's own may go. An exception that
    // escapes fn would end the whole program, which is why the callers catch the refusals they
    // expect.
    return std::thread([nome, fn] {
        {
            // The inner block destroys this handle before removeDatabase runs; Qt requires that no
            // QSqlDatabase object still refers to a connection being removed.
            QSqlDatabase db = qvrtest::openConnection(nome);
            fn(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(nome);
    });
}

// Translates the test database's parameters into the structure the background run uses to open a
// connection of its own.
ConfiguracaoConexao configuracaoTeste()
{
    const auto& p = qvrtest::testDb();
    ConfiguracaoConexao c;
    c.servidor = p.host;
    c.porta = p.port;
    c.banco = p.database;
    c.usuario = p.user;
    c.senha = p.password;
    return c;
}

// Qt's warnings of the run (a connection used from another thread says so).
QMutex g_avisosMutex;
// Filled from whichever thread logs a message, hence the mutex around each append.
QStringList g_avisos;
// Keeps the messages that mention threads and drops the others, so ordinary Qt output isn't shown
// while this handler is installed.
void coletor(QtMsgType tipo, const QMessageLogContext&, const QString& texto)
{
    if (!texto.contains(QLatin1String("thread"), Qt::CaseInsensitive)) return;
    QMutexLocker l(&g_avisosMutex);
    g_avisos << texto;
}

}  // namespace

TEST(Concorrencia, TwoOpeningsOfOneStationEndWithOneRegister)
{
    for (int rodada = 0; rodada < 5; ++rodada) {
        limpar();
        std::atomic<int> abertos{0}, recusados{0};
        // Holds both threads after they have connected, so that the time spent connecting doesn't
        // keep the two openings apart.
        std::atomic<bool> largada{false};
        auto abrir = [&](QSqlDatabase db) {
            DadosAbertura a;
            a.data = kHoje;
            a.turno = 1;
            a.total = R("100");
            a.valores[0] = R("100");
            while (!largada) std::this_thread::yield();
            try {
                LancarAbertura(db, a);
                ++abertos;
            } catch (const ECaixa& e) {
                // The loser must be refused because the register is already open; any other ECaixa
                // message fails the test.
                EXPECT_EQ(e.Message(), kCaixaAberto);
                ++recusados;
            }
        };
        std::thread a = emOutraConexao(QStringLiteral("abre_a"), abrir);
        std::thread b = emOutraConexao(QStringLiteral("abre_b"), abrir);
        // Gives both threads time to connect and reach the flag before it is raised.
        QThread::msleep(50);
        largada = true;
        a.join();
        b.join();
        EXPECT_EQ(abertos.load(), 1);
        EXPECT_EQ(recusados.load(), 1);
        // Checks the table as well as the counters: a second open row would show here even if one
        // thread had been told no.
        EXPECT_EQ(valor(s("SELECT COUNT(*) FROM caixa WHERE estacao = 1 AND fechado = 'N'")).toInt(), 1);
    }
}

// Two stations' connections confirming the closing of one register at the same moment, the detailed
// and the simple closing in each pairing: it is closed once, with its totals, and the other is told.
TEST(Concorrencia, TwoClosingsAtOnceCloseTheRegisterOnce)
{
    for (const auto [simplesA, simplesB] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, true}}) {
        for (int rodada = 0; rodada < 3; ++rodada) {
            limpar();
            const int n = registro(kHoje, 1, "N", 1, "100");
            // A supply of 5.00 on an opening of 100.00, so the closed register must read 5.00
            // supplied and 105.00 at closing.
            inserir(s("caimov1"), s("lancamento"), {{s("numero"), n}, {s("data"), kHoje}, {s("operacao"), s("U")},
                                                   {s("estacao"), 1}, {s("estornado"), s("N")}, {s("total"), s("5")},
                                                   {s("dinheiro"), s("5")}});
            std::atomic<int> fechados{0}, recusados{0};
            std::atomic<bool> largada{false};
            auto fechar = [&](bool simples) {
                // Returns the body of one thread. The variant is captured by value because the
                // inner lambda outlives this call, while the counters are captured by reference
                // and stay valid until the joins.
                return [&, simples](QSqlDatabase db) {
                    const RegistroCaixa reg = *LerRegistro(db, n, 1);
                    Currency desconto;
                    // Read before the flag, so both threads hold equally fresh totals of an open
                    // register and only the posting itself is raced.
                    const TotaisCaixa mostrados =
                        simples ? CalcularTotaisSimples(db, reg, &desconto) : CalcularTotais(db, reg, kHoje);
                    while (!largada) std::this_thread::yield();
                    try {
                        TotaisCaixa atuais;
                        const ResultadoFechamento r =
                            simples ? LancarFechamentoSimples(db, n, 1, mostrados, &atuais, &desconto)
                                    : LancarFechamento(db, n, 1, mostrados, 1, &atuais);
                        // A result of Alterado adds to neither counter, so the sums below would
                        // reveal it.
                        if (r == ResultadoFechamento::Fechado) ++fechados;
                    } catch (const ECaixa& e) {
                        EXPECT_EQ(e.Message(), kCaixaNaoAberto);
                        ++recusados;
                    }
                };
            };
            std::thread a = emOutraConexao(QStringLiteral("fecha_a"), fechar(simplesA));
            std::thread b = emOutraConexao(QStringLiteral("fecha_b"), fechar(simplesB));
            QThread::msleep(50);
            largada = true;
            a.join();
            b.join();
            EXPECT_EQ(fechados.load(), 1) << simplesA << simplesB;
            EXPECT_EQ(recusados.load(), 1) << simplesA << simplesB;
            // Closed flag, supply and closing amount in one string, so a supply counted twice or a
            // total left unwritten shows at once.
            EXPECT_EQ(valor(s("SELECT fechado || '|' || suprim_total || '|' || fechamento FROM caixa WHERE numero = :n"),
                            {{s(":n"), n}})
                          .toString(),
                      s("S|5.00|105.00"))
                << simplesA << simplesB;
        }
    }
}

TEST(Concorrencia, AClosingRacingWithdrawalsLosesNone)
{
    limpar();
    const int n = registro(kHoje, 1, "N", 1, "500");
    std::atomic<int> lancadas{0}, recusadas{0};
    std::atomic<bool> parar{false};
    std::thread sangrias = emOutraConexao(QStringLiteral("sangrias"), [&](QSqlDatabase db) {
        // Withdrawals of 1.00 each, so the number posted is also the amount withdrawn.
        const DadosMovimento m = sangria(n, "1");
        for (int i = 0; i < 400 && !parar; ++i) {
            try {
                LancarMovimento(db, m);
                ++lancadas;
            } catch (const ECaixa&) {
                ++recusadas;
                // Ends at the fourth refusal; once the register is closed the remaining attempts
                // would all be refused.
                if (recusadas > 3) break;
            }
        }
    });
    while (lancadas < 5) QThread::msleep(2);
    // the closing as the form does it: shown totals, confirm, shown again while they moved
    ResultadoFechamento r = ResultadoFechamento::Alterado;
    int voltas = 0;
    // Taken while withdrawals are still arriving, so it may be out of date at once. The loop below
    // passes the same variable in as the totals shown and out as the current ones, and each retry
    // starts from the newer figures.
    TotaisCaixa mostrados = CalcularTotais(conexao(), *LerRegistro(conexao(), n, 1), kHoje);
    while (r == ResultadoFechamento::Alterado && voltas++ < 5000) r = LancarFechamento(conexao(), n, 1, mostrados, 1, &mostrados);
    parar = true;
    sangrias.join();
    // The loop also ends when its 5000 tries run out, so the closing has to be confirmed before
    // the sums mean anything.
    ASSERT_EQ(r, ResultadoFechamento::Fechado);
    const int linhas = valor(s("SELECT COUNT(*) FROM caimov1 WHERE numero = :n"), {{s(":n"), n}}).toInt();
    // Every withdrawal reported as posted has its row. If one had slipped in after the closing,
    // the rows would outnumber the stored total checked next: after 37 withdrawals that total must
    // be 37 and the cash 500 - 37 = 463.
    EXPECT_EQ(linhas, lancadas.load());
    EXPECT_EQ(Moeda(valor(s("SELECT sangria_total FROM caixa WHERE numero = :n"), {{s(":n"), n}})),
              Currency::fromInt(lancadas.load()));
    EXPECT_EQ(Moeda(valor(s("SELECT dinheiro FROM caixa WHERE numero = :n"), {{s(":n"), n}})),
              Currency::fromInt(500 - lancadas.load()));
}

TEST(Concorrencia, BackgroundRunsRacingAClosingLeaveItClosed)
{
    g_avisos.clear();
    // Collects Qt's thread warnings while connections are opened and used in parallel; the
    // previous handler is put back before the list is checked.
    const QtMessageHandler anterior = qInstallMessageHandler(coletor);
    platform::ScriptedMessageBox caixas;
    for (int rodada = 0; rodada < 4; ++rodada) {
        limpar();
        const int n = registro(kHoje, 1, "N", 1, "100");
        inserir(s("caimov1"), s("lancamento"), {{s("numero"), n}, {s("data"), kHoje}, {s("operacao"), s("U")},
                                               {s("estacao"), 1}, {s("estornado"), s("N")}, {s("total"), s("5")},
                                               {s("dinheiro"), s("5")}});
        std::vector<std::thread> fundo;
        // These runs overlap the closing. Three more start right after it and another three after
        // the late row, so both an early and a late writer are tried.
        for (int i = 0; i < 3; ++i) fundo.push_back(IniciarTotalizacaoFundo(configuracaoTeste(), n, 1));
        TotaisCaixa mostrados = CalcularTotais(conexao(), *LerRegistro(conexao(), n, 1), kHoje);
        ResultadoFechamento r = ResultadoFechamento::Alterado;
        // A background run may move the totals between showing and confirming, so the closing is
        // tried again with the refreshed ones, at most 20 times.
        for (int v = 0; v < 20 && r == ResultadoFechamento::Alterado; ++v)
            r = LancarFechamento(conexao(), n, 1, mostrados, 1, &mostrados);
        for (int i = 0; i < 3; ++i) fundo.push_back(IniciarTotalizacaoFundo(configuracaoTeste(), n, 1));
        // a row that a late run would pick up, were it to write into the closed register
        inserir(s("caimov1"), s("lancamento"), {{s("numero"), n}, {s("data"), kHoje}, {s("operacao"), s("U")},
                                               {s("estacao"), 1}, {s("estornado"), s("N")}, {s("total"), s("50")},
                                               {s("dinheiro"), s("50")}});
        for (int i = 0; i < 3; ++i) fundo.push_back(IniciarTotalizacaoFundo(configuracaoTeste(), n, 1));
        // All nine threads are joined before the first ASSERT, because returning from the test
        // with a joinable thread would terminate the program.
        for (auto& t : fundo) t.join();
        ASSERT_EQ(r, ResultadoFechamento::Fechado);
        EXPECT_EQ(valor(s("SELECT fechado FROM caixa WHERE numero = :n"), {{s(":n"), n}}).toString(), s("S"));
        // The late row of 50 must not show: a run that wrote into the closed register would leave
        // 55 here and 155 as the closing.
        EXPECT_EQ(Moeda(valor(s("SELECT suprim_total FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("5"));
        EXPECT_EQ(Moeda(valor(s("SELECT fechamento FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("105"));
    }
    qInstallMessageHandler(anterior);
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_TRUE(g_avisos.isEmpty()) << g_avisos.join(u'\n').toStdString();
}

// No thread is handed back by ProtecaoTelaExecute, so the test learns that the run finished by
// polling the register until its closing amount appears.
TEST(Concorrencia, LockScreenStartsOneRunOnlyWhenSetAndOpen)
{
    limpar();
    funcoes::ExecuteSQL(s("DELETE FROM parametros_caixa"), conexao());
    funcoes::ExecuteSQL(s("INSERT INTO parametros_caixa (estacao, atualizar_fechamento_automaticamente) VALUES (1, FALSE)"),
                        conexao());
    const int n = registro(kHoje, 1, "N", 1, "100");
    EXPECT_FALSE(ProtecaoTelaExecute(conexao(), configuracaoTeste()));
    funcoes::ExecuteSQL(s("UPDATE parametros_caixa SET atualizar_fechamento_automaticamente = TRUE"), conexao());
    ASSERT_TRUE(ProtecaoTelaExecute(conexao(), configuracaoTeste()));
    // Waits in steps of 10 ms, for up to about five seconds, first for a valid result and then for
    // a value that isn't null.
    for (int i = 0; i < 500 && !valor(s("SELECT fechamento FROM caixa WHERE numero = :n"), {{s(":n"), n}}).isValid(); ++i)
        QThread::msleep(10);
    for (int i = 0; i < 500 && valor(s("SELECT fechamento FROM caixa WHERE numero = :n"), {{s(":n"), n}}).isNull(); ++i)
        QThread::msleep(10);
    // With no movements the closing amount is just the opening of 100.
    EXPECT_EQ(Moeda(valor(s("SELECT fechamento FROM caixa WHERE numero = :n"), {{s(":n"), n}})), R("100"));
    // The setting is still on, so only the closed register can explain the refusal that follows.
    funcoes::ExecuteSQL(s("UPDATE caixa SET fechado = 'S'"), conexao());
    EXPECT_FALSE(ProtecaoTelaExecute(conexao(), configuracaoTeste()));
    funcoes::ExecuteSQL(s("DELETE FROM parametros_caixa"), conexao());
}

TEST(Concorrencia, ABackgroundRunsErrorIsShownOnTheMainThread)
{
    platform::ScriptedMessageBox caixas;
    ConfiguracaoConexao errada = configuracaoTeste();
    errada.senha += QStringLiteral("-errada");
    std::thread t = IniciarTotalizacaoFundo(errada, 1, 1);
    for (int i = 0; i < 2000 && caixas.count() == 0; ++i) {
        // The worker's error reaches the box through the main thread's event loop, so the loop has
        // to be run here; merely joining would leave the box unraised.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    t.join();
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(s("Erro no momento de calcular o fechamento do caixa.\rErro: ")));
    // The error text is shown to the user, so the connection password must not appear in it.
    EXPECT_FALSE(caixas.last().text.contains(errada.senha));
    // the main connection's own run reports the same way
    caixas.clear();
    // A default-constructed connection is invalid, which makes the run fail on the calling thread
    // without any worker.
    EXPECT_FALSE(TotalizaCaixa(QSqlDatabase(), 1, 1));
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(s("Erro no momento de calcular o fechamento do caixa.")));
}

// The background run and the main connection's run tell their error to the interlocutor they were
// handed, from the worker thread too; no box is raised.
TEST(Concorrencia, ErroDaTotalizacaoDitoAQuemAChamou)
{
    platform::ScriptedMessageBox caixas;
    ConfiguracaoConexao errada = configuracaoTeste();
    errada.senha += QStringLiteral("-errada");
    platform::InterlocutorRoteiro fundo;
    // The interlocutor is declared before the thread and read after the join, so it outlives the
    // run. No events are processed in between: the worker speaks to it directly.
    std::thread t = IniciarTotalizacaoFundo(errada, 1, 1, fundo);
    t.join();
    ASSERT_EQ(fundo.falas().size(), 1u);
    EXPECT_EQ(fundo.falas()[0].tipo, platform::Interlocutor::Tipo::Erro);
    EXPECT_TRUE(fundo.falas()[0].texto.startsWith(s("Erro no momento de calcular o fechamento do caixa.\rErro: ")));
    platform::InterlocutorRoteiro principal;
    // Has an interlocutor of its own, so its single error can't be mistaken for the one from the
    // background run.
    EXPECT_FALSE(TotalizaCaixa(QSqlDatabase(), 1, 1, principal));
    ASSERT_EQ(principal.textos(platform::Interlocutor::Tipo::Erro).size(), 1u);
    EXPECT_TRUE(principal.falas()[0].texto.startsWith(s("Erro no momento de calcular o fechamento do caixa.")));
    EXPECT_EQ(caixas.count(), 0);
}
