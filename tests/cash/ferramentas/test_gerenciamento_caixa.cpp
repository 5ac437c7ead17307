// The cash-day reopening and the shift fix on a real database: which register is reopened or
// opened, the log row, the business day and the reopened flag (the computer's clock untouched), a
// second open register refused by name, the closing clearing both, and the shift fix; each of them
// with its commit's answer lost.
#include "cash/apoio_caixa.h"
#include "cash/ferramentas/gerenciamento_caixa.h"
#include "cash/lancamentos_caixa.h"
#include "support/imprime_qstring.h"
#include "support/proxy_commit.h"
#include "support/usuario_teste.h"

using namespace cashtest;
using namespace UFuncoesCaixa;

// The main window's flag, as the shell keeps it.
class HostReabertura : public HostCaixa {
public:
    // Plain storage with no side effect, so the tests can read reabriu directly to see what the
    // reopening and the closing told the host.
    bool Reabriu() override { return reabriu; }
    void DefinirReabriu(bool r) override { reabriu = r; }
    bool reabriu = false;
};

// The business day, the shift and the host live outside the fixture, so SetUp puts the shift and
// the host in a known state, and the tests that force a day call AposFechamento to release it.
class GerenciamentoCaixaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The same station as the 1 passed to ReabrirDiaCaixa and AjustarTurnos in the tests.
        funcoes::vParametrosEstacao = QStringLiteral("1");
        relogio();
        limpar();
        // The tests count the rows of log in absolute numbers, so it has to start empty.
        qvrtest::comoAdministrador(QStringLiteral("DELETE FROM log"), conexao());
        DefinirHost(&host);
        // Zero is no shift used here, so a 1 or 2 found later can only have been set by the call
        // under test.
        vTurno = 0;
        // The checked manager's session that ReabrirDiaCaixa demands; the user code 7 and the name
        // passed beside it are what the log row records.
        gerente = qvrtest::GerenteDeTeste(conexao());
    }
    // The registered host is a member of this fixture and dies with it, so the pointer is
    // withdrawn first.
    void TearDown() override { DefinirHost(nullptr); }
    HostReabertura host;
    std::optional<platform::SessaoUsuario> gerente;
};

TEST_F(GerenciamentoCaixaTeste, ReabreOUltimoTurnoFechadoDoDia)
{
    const QDate ontem = kHoje.addDays(-1);
    // Three closed registers on one day: shifts 1 and 2 of station 1, and shift 1 of station 2.
    // Only the station's last shift, kept in segundo, may be opened.
    registro(ontem, 1, "S");
    const int segundo = registro(ontem, 2, "S");
    registro(ontem, 1, "S", 2);
    // Taken before the call to show afterwards that only the business day moved, not the
    // computer's date.
    const QDate relogioAntes = QDate::currentDate();
    const auto r = ReabrirDiaCaixa(conexao(), ontem, 1, false, gerente, 7, QStringLiteral("gerente"));
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.mensagens, (QStringList{QStringLiteral("Caixa Aberto com Sucesso!"),
                                        QStringLiteral("A data do caixa foi alterada para 09/03/2026 !")}));
    // The query joins every open register into one text, so equality with this single number
    // proves both that it was opened and that the other two stayed closed.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(numero::text || fechado, ',' ORDER BY numero) FROM caixa WHERE "
                                   "fechado = 'N'"))
                  .toString(),
              QString::number(segundo) + QStringLiteral("N"));
    EXPECT_EQ(valor(QStringLiteral("SELECT operacao || '|' || estacao || '|' || codigo_usuario || '|' || nome_usuario FROM "
                                   "log"))
                  .toString(),
              QStringLiteral("ABERTURA DE CAIXA PELO GERENCIADOR DE CAIXA|1|7|gerente"));
    EXPECT_EQ(vTurno, 2);
    EXPECT_EQ(RelogioNegocio::Hoje(), ontem);
    EXPECT_TRUE(host.reabriu);
    EXPECT_EQ(QDate::currentDate(), relogioAntes);
    // The register of the reopened day is the station's register now.
    EXPECT_TRUE(StatusCaixaOk(false, false, conexao()));
    // With the business day moved back, the status check finds the reopened register and leaves
    // its number in vNumeroCaixa.
    EXPECT_EQ(vNumeroCaixa, segundo);
    // Undoes what the reopening set outside the database: the forced date is dropped, so Hoje()
    // falls back to kHoje, and the host's flag is cleared.
    AposFechamento();
    EXPECT_FALSE(RelogioNegocio::DataForcada().has_value());
    EXPECT_FALSE(host.reabriu);
    EXPECT_EQ(RelogioNegocio::Hoje(), kHoje);
}

TEST_F(GerenciamentoCaixaTeste, DiaAbertoOuSemAbertura)
{
    // First case: the day's register is already open. The answer is only a message; no log row is
    // written and the business day stays.
    const int hoje = registro(kHoje, 1, "N");
    auto r = ReabrirDiaCaixa(conexao(), kHoje, 1, false, gerente, 7, QStringLiteral("gerente"));
    EXPECT_EQ(r.mensagens.value(0), QStringLiteral("Caixa já está Aberto nessa Data!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);
    EXPECT_EQ(RelogioNegocio::Hoje(), kHoje);
    AposFechamento();
    // Closed directly by SQL, because an open register of the station would make the next
    // reopening of another day be refused.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S' WHERE numero = %1").arg(hoje), conexao());

    const QDate semana = kHoje.addDays(-7);
    // With the fourth argument false, a day that has no register is reported as not done and
    // nothing is created. The same call with true opens one.
    r = ReabrirDiaCaixa(conexao(), semana, 1, false, gerente, 7, QStringLiteral("gerente"));
    EXPECT_FALSE(r.feito);
    EXPECT_FALSE(host.reabriu);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM caixa WHERE data = :d"), {{QStringLiteral(":d"), semana}}).toInt(), 0);
    r = ReabrirDiaCaixa(conexao(), semana, 1, true, gerente, 7, QStringLiteral("gerente"));
    EXPECT_TRUE(r.feito);
    // The new register starts at shift 1, open, at station 1, which read together give "1N1".
    EXPECT_EQ(valor(QStringLiteral("SELECT turno || fechado || estacao FROM caixa WHERE data = :d"),
                    {{QStringLiteral(":d"), semana}})
                  .toString(),
              QStringLiteral("1N1"));
    EXPECT_EQ(vTurno, 1);
    EXPECT_EQ(RelogioNegocio::Hoje(), semana);
    // The forced day is held by RelogioNegocio and TearDown does not reset it, so the test gives
    // it back itself.
    AposFechamento();
}

TEST_F(GerenciamentoCaixaTeste, OutroCaixaAbertoDaEstacaoRecusa)
{
    // The open register of today is what blocks the station; yesterday's closed one would
    // otherwise be a valid day to reopen.
    const int aberto = registro(kHoje, 1, "N");
    registro(kHoje.addDays(-1), 1, "S");
    try {
        ReabrirDiaCaixa(conexao(), kHoje.addDays(-1), 1, false, gerente, 7, QStringLiteral("gerente"));
        // Reached only when no exception was thrown, which fails the test.
        ADD_FAILURE();
    } catch (const ECaixa& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O caixa nº %1 de 10/03/2026 desta estação está aberto: feche-o antes de "
                                              "reabrir outro dia!")
                                   .arg(aberto));
    }
    // The one open register is the one the test created; yesterday's was not touched. With no log
    // row, no forced date and no flag, the refusal left nothing half done.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM caixa WHERE fechado = 'N'")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);
    EXPECT_FALSE(RelogioNegocio::DataForcada().has_value());
    EXPECT_FALSE(host.reabriu);
}

TEST_F(GerenciamentoCaixaTeste, AjustaTurnosDoDiaDaEstacao)
{
    // Shifts 1 and 2 closed and 3 open at station 1, plus a shift 2 at station 2 as the control
    // that must not change.
    for (int t : {1, 2, 3}) registro(kHoje, t, t < 3 ? "S" : "N");
    registro(kHoje, 2, "S", 2);
    // Sales and movements are created only under shifts 2 and 3, so a 1 found in them later can
    // only come from the adjustment.
    for (int t : {2, 3})
        for (const char* sql : {"INSERT INTO vendas1 (emissao, estacao, turno) VALUES (:d, 1, :t)",
                                "INSERT INTO caimov1 (data, estacao, turno, operacao, estornado) VALUES (:d, 1, :t, 'U', 'N')"})
            funcoes::ExecuteSQL(QString::fromLatin1(sql), {{QStringLiteral(":d"), kHoje}, {QStringLiteral(":t"), t}},
                                conexao());
    AjustarTurnos(conexao(), kHoje, 1);
    // Each text carries the table with the name of its date column, because vendas1 dates its rows
    // by emissao and the other two by data.
    for (const char* t : {"caixa WHERE data", "vendas1 WHERE emissao", "caimov1 WHERE data"})
        EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(DISTINCT turno::text, ',') FROM %1 = :d AND estacao = 1")
                            .arg(QLatin1String(t)),
                        {{QStringLiteral(":d"), kHoje}})
                      .toString(),
                  QStringLiteral("1"))
            << t;
    EXPECT_EQ(valor(QStringLiteral("SELECT turno FROM caixa WHERE estacao = 2")).toInt(), 2);
}

// The connection falls as the commit is answered, the server having committed it: a closed day
// reopened, a day without a register opened afresh and the shifts fixed are read back and reported
// done, the business day and the shift set as after any reopening, the log row written once.
TEST_F(GerenciamentoCaixaTeste, ReaberturaEAjusteCujaRespostaDoCommitSePerdeSaoDadosComoFeitos)
{
    const QDate ontem = kHoje.addDays(-1), semana = kHoje.addDays(-7);
    const int fechado = registro(ontem, 2, "S");
    qvrtest::ProxyCommit proxy;
    // The operations under test run on the proxied connection db; the checks of the rows read
    // through conexao(), which the cut does not touch.
    proxy.ComConexao(QStringLiteral("gerenciamento_proxy"), [&](QSqlDatabase db) {
        // Arms a single cut, so it is repeated before each operation. Cortes() then counts 1, 2
        // and 3, proving that the answer was really lost each time.
        proxy.CortarProximoCommit();
        // Declared outside the macro because EXPECT_NO_THROW runs its statement in a block of its
        // own, and the result is needed afterwards.
        ResultadoReabertura r;
        EXPECT_NO_THROW(r = ReabrirDiaCaixa(db, ontem, 1, false, gerente, 7, QStringLiteral("gerente")));
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_TRUE(r.feito);
        EXPECT_EQ(r.mensagens.value(0), QStringLiteral("Caixa Aberto com Sucesso!"));
        EXPECT_EQ(vTurno, 2);
        EXPECT_EQ(RelogioNegocio::Hoje(), ontem);
        EXPECT_TRUE(host.reabriu);
        EXPECT_EQ(valor(QStringLiteral("SELECT fechado FROM caixa WHERE numero = %1").arg(fechado)).toString(),
                  QStringLiteral("N"));
        // A single row shows that the lost answer was settled by reading back, not by running the
        // reopening a second time.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM log")).toInt(), 1);
        AposFechamento();
        // The register just reopened would otherwise count as another open one and refuse the next
        // day.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE caixa SET fechado = 'S'"), conexao());

        proxy.CortarProximoCommit();
        // Cleared so that the feito left by the first call cannot satisfy the check of the second.
        r = {};
        EXPECT_NO_THROW(r = ReabrirDiaCaixa(db, semana, 1, true, gerente, 7, QStringLiteral("gerente")));
        EXPECT_EQ(proxy.Cortes(), 2);
        EXPECT_TRUE(r.feito);
        EXPECT_EQ(vTurno, 1);
        EXPECT_EQ(RelogioNegocio::Hoje(), semana);
        // A second opening after the lost answer would show here as "1N,1N".
        EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(turno || fechado, ',') FROM caixa WHERE data = :d"),
                        {{QStringLiteral(":d"), semana}})
                      .toString(),
                  QStringLiteral("1N"));
        AposFechamento();

        proxy.CortarProximoCommit();
        EXPECT_NO_THROW(AjustarTurnos(db, ontem, 1));
        EXPECT_EQ(proxy.Cortes(), 3);
        // This register was created as shift 2; as the only one of its day, it becomes shift 1.
        EXPECT_EQ(valor(QStringLiteral("SELECT turno FROM caixa WHERE numero = %1").arg(fechado)).toInt(), 1);
        // No transaction may be left counted as open on the connection that fell, or later work on
        // it would be taken as nested.
        EXPECT_EQ(funcoes::ProfundidadeTransacao(db), 0);
    });
}

// The reopening checks the manager's release itself: without a manager's checked session (none,
// or a user who is no manager) it is refused with the window's message and nothing changes.
TEST_F(GerenciamentoCaixaTeste, SemGerenteNaoReabre)
{
    const QDate ontem = kHoje.addDays(-1);
    registro(ontem, 1, "S");
    qvrtest::UsuarioDeTeste(conexao(), QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
    // The password is right and the session is valid, so the refusal below can only come from the
    // user not being a manager.
    const auto caixa1 = platform::ControleAcesso(conexao()).Conferir(QStringLiteral("caixa1"), QStringLiteral("senha-caixa1"));
    ASSERT_TRUE(caixa1);
    // An empty session and a cashier's session must be refused alike, with the same message. The
    // state is checked after each, so the first cannot hide a change made by the second.
    for (const auto& liberacao : {std::optional<platform::SessaoUsuario>(), caixa1}) {
        try {
            ReabrirDiaCaixa(conexao(), ontem, 1, false, liberacao, 7, QStringLiteral("caixa1"));
            ADD_FAILURE() << "reaberto sem gerente";
        } catch (const ECaixa& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Senha Inválida"));
        }
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM caixa WHERE fechado = 'N'")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM log")).toInt(), 0);
    }
}

// A day reopened, moved and closed again, twice over: each closing totals every movement of the
// register, the reopening of a day already open writes nothing, and each closing gives the day back.
TEST_F(GerenciamentoCaixaTeste, ReabertoFechadoDeNovoDuasVezes)
{
    const QDate ontem = kHoje.addDays(-1);
    // The last argument gives the register the 100 in cash from which the withdrawals are taken.
    const int n = registro(ontem, 1, "S", 1, "100");
    // Each pair holds the round and the withdrawals expected at its closing. Every round withdraws
    // 10, so the second closing must show 20.00, the total since the register's start and not just
    // since the last reopening.
    for (const auto [volta, sangrias] : {std::pair{1, "10.00"}, std::pair{2, "20.00"}}) {
        SCOPED_TRACE(volta);
        ASSERT_TRUE(ReabrirDiaCaixa(conexao(), ontem, 1, false, gerente, 7, QStringLiteral("gerente")).feito);
        // The second call in the same round finds the day open and must write no log row, which
        // the count at the end of the round confirms.
        EXPECT_EQ(ReabrirDiaCaixa(conexao(), ontem, 1, false, gerente, 7, QStringLiteral("gerente")).mensagens.value(0),
                  QStringLiteral("Caixa já está Aberto nessa Data!"));
        LancarMovimento(conexao(), sangria(n, "10"));
        // The closing receives the totals as they were shown, worked out on the reopened day. This
        // has to come before AposFechamento, which returns the business day to kHoje.
        const TotaisCaixa mostrados = CalcularTotais(conexao(), *LerRegistro(conexao(), n, 1), RelogioNegocio::Hoje());
        ASSERT_EQ(LancarFechamento(conexao(), n, 1, mostrados, vTurno, nullptr), ResultadoFechamento::Fechado);
        AposFechamento();
        // Round 1 gives 100 - 10 = 90.00 in cash, and round 2 gives 100 - 20 = 80.00.
        EXPECT_EQ(valor(QStringLiteral("SELECT fechado || '|' || sangria_total || '|' || dinheiro || '|' || turno FROM "
                                       "caixa WHERE numero = :n"),
                        {{QStringLiteral(":n"), n}})
                      .toString(),
                  QStringLiteral("S|%1|%2|1").arg(QLatin1String(sangrias), volta == 1 ? QStringLiteral("90.00")
                                                                                      : QStringLiteral("80.00")));
        // One log row for each reopening that really happened: two calls per round, but one row.
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM log")).toInt(), volta);
        EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM caixa WHERE fechado = 'N'")).toInt(), 0);
        EXPECT_EQ(RelogioNegocio::Hoje(), kHoje);
        EXPECT_FALSE(host.reabriu);
    }
}
