// The reversal window offscreen, driven by keys: the number typed, the posting shown, the manager's
// release asked before anything is written, the reversal confirmed and the form cleared.
#include "cash/estorno/ui/frm_estorno_lancamento.h"
#include "cash/recebimento/apoio_recebimento.h"
#include "platform/messagebox.h"
#include "shell/principal/acesso/usuarios.h"
#include "support/proxy_commit.h"
#include "shell/ui/janela_mdi.h"
#include "support/usuario_teste.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace recebimentoteste;
using namespace EstornoCaixa;

namespace {

// Registered during static initialization, before the tests run. Googletest takes ownership of the
// environment, so nothing here deletes it, and the constant exists only to make the call happen at
// namespace scope.
const auto* const kAmbienteFrmEstorno = ::testing::AddGlobalTestEnvironment(new AmbienteRec);

}  // namespace

// Menu double that keeps each entry's action under its name, so a test opens the window by running
// the same callback the registration supplied. Adding a name again replaces the earlier action.
struct MenuFrmEstorno : UFuncoesCaixa::MenuCaixa {
    std::map<QString, std::function<void()>> entradas;
    QMdiArea* area = nullptr;  // the main window's area, where a test gives one
    void Adicionar(const QString& e, std::function<void()> a) override { entradas[e] = std::move(a); }
    void MostrarForm(QWidget* f) override
    {
        if (area) funcoes::MostrarNaAreaMdi(area, f);
        else UFuncoesCaixa::MenuCaixa::MostrarForm(f);
    }
};

// Gives the cash code a fixed logged-in user, number 5 and login "ana", with no login window.
struct HostFrmEstorno : UFuncoesCaixa::HostCaixa {
    int UsuarioId() override { return 5; }
    QString UsuarioLogin() override { return QStringLiteral("ana"); }
};

namespace {

// Saves a picture of the widget only when QVR_CAPTURAS names a folder; unset or empty, it returns
// at once. The result of the save is not checked, so a picture that cannot be written does not
// change the test's outcome.
void capturaFrmEstorno(QWidget* w, const char* nome)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

}  // namespace

class FrmEstornoLancamentoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        limparRec();
        // The manager's release starts switched off, so only a test that sets it to 'S' goes
        // through the dialog.
        funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET pedir_senha_estorno = 'N'"), conexaoRec());
        caixa = caixaAberto();
        clienteRec(1);
        t1 = tituloRec(1, 501, "1/1", "100,00", 0);
        UFuncoesCaixa::DefinirHost(&host);
        // The menu gets a function, not a connection, so the connection is fetched when the
        // function is called.
        RegistrarMenuEstorno(menu, [] { return conexaoRec(); });
    }
    void TearDown() override
    {
        // Windows are closed first, while the scripted message box, the host and the menu, all
        // fixture members, still exist. The host pointer and the dialog hook are global and may
        // refer to the fixture or to a finished test's locals, so both are reset before the next
        // test.
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QApplication::processEvents();
        UFuncoesCaixa::DefinirHost(nullptr);
        UFuncoesUsuarios::DialogoGerente() = nullptr;
    }
    // Pays the client's first open title in full and returns the number of the resulting posting,
    // which the tests type into the form. With the title from SetUp, that posting is worth 100,00.
    int receber()
    {
        auto conta = contaRec(1);
        RecebimentoConta::BaixarTotal(conta[0]);
        return RecebimentoConta::RecebeConta(conexaoRec(), pedidoRec(caixa, 1, conta));
    }
    // Runs the menu entry and returns the global form pointer. A function that returns a value
    // cannot use ASSERT, so a null pointer is only recorded here and callers check it before using
    // the form. An unregistered entry makes at() throw.
    TFrmEstornoLancamento* abrir()
    {
        menu.entradas.at(kMenuEstorno)();
        EXPECT_NE(FrmEstornoLancamento, nullptr);
        return FrmEstornoLancamento;
    }
    // Reads the flag from the table, "S" or "N", so the checks do not rely on what the form shows.
    QString estornado(int lanc)
    {
        return valorRec(QStringLiteral("SELECT estornado FROM caimov1 WHERE lancamento = :l"), {{QStringLiteral(":l"), lanc}})
            .toString();
    }
    platform::ScriptedMessageBox caixas;
    HostFrmEstorno host;
    MenuFrmEstorno menu;
    // caixa is the register's number, shown before the date in the form; t1 is the title's own
    // posting number, not the one receber() returns.
    int caixa = 0, t1 = 0;
};

TEST_F(FrmEstornoLancamentoTeste, AbreConfirmaELimpa)
{
    const int lanc = receber();
    TFrmEstornoLancamento* f = abrir();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->confirmar->isEnabled());
    QTest::mouseClick(f->abrir_lancamento, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, kNumeroNaoInformado);
    QTest::keyClicks(f->lancamento, QStringLiteral("x") + QString::number(lanc));
    EXPECT_EQ(f->lancamento->text(), QString::number(lanc));  // letters do not go in
    QTest::mouseClick(f->abrir_lancamento, Qt::LeftButton);
    EXPECT_EQ(f->numero_data->text(), QString::number(caixa) + QStringLiteral(" - 31/03/2026"));
    EXPECT_EQ(f->cliente_historico->text(), QStringLiteral("1 / MARIA DAS DORES"));
    EXPECT_EQ(f->operacao->text(), QStringLiteral("RECEBIMENTO"));
    EXPECT_EQ(f->valor->Valor(), C("100,00"));
    EXPECT_TRUE(f->confirmar->isEnabled());
    // The number is locked while a posting is shown, so the one confirmed is the one on screen.
    EXPECT_FALSE(f->lancamento->isEnabled());
    capturaFrmEstorno(f, "estorno_lancamento_aberto");
    QTest::mouseClick(f->confirmar, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, kSucesso);
    EXPECT_EQ(estornado(lanc), QStringLiteral("S"));
    // Reversing the receipt must also reopen the title it paid: recebido goes back to "N".
    EXPECT_EQ(valorRec(QStringLiteral("SELECT recebido FROM receber WHERE lancamento = :l"), {{QStringLiteral(":l"), t1}})
                  .toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(f->lancamento->text().isEmpty());
    EXPECT_TRUE(f->abrir_lancamento->isEnabled());
    EXPECT_FALSE(f->confirmar->isEnabled());
    // Opened again, the posting is refused with its reason.
    QTest::keyClicks(f->lancamento, QString::number(lanc));
    QTest::mouseClick(f->abrir_lancamento, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, kJaEstornado);
    EXPECT_TRUE(f->abrir_lancamento->isEnabled());
}

// A reversal whose commit's answer is lost, the connection then not made again (the server out of
// reach), the server having written it: the cashier reads that whether it was reversed is not known
// and what to check, never "Erro ao estornar o lançamento!"; the posting stays shown.
TEST_F(FrmEstornoLancamentoTeste, DesfechoIncertoNaoSeDizErro)
{
    const int lanc = receber();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("estorno_incerto"), [&](QSqlDatabase db) {
        // Built directly on the proxy's connection, because the menu entry would use the fixture's
        // direct one.
        TFrmEstornoLancamento f(db);
        f.show();
        QTest::keyClicks(f.lancamento, QString::number(lanc));
        QTest::mouseClick(f.abrir_lancamento, Qt::LeftButton);
        ASSERT_TRUE(f.confirmar->isEnabled());
        // Emptied here so that the count checked at the end covers only the messages from the
        // confirmation.
        caixas.clear();
        // Armed only after the posting is loaded, so the commit that is cut is the reversal's.
        // Refusing new connections as well makes the reconnection fail, which leaves the outcome
        // unknown to the form.
        proxy.CortarProximoCommit();
        proxy.RecusarLigacoes(true);
        QTest::mouseClick(f.confirmar, Qt::LeftButton);
        proxy.RecusarLigacoes(false);
        // One cut proves the reversal got as far as its commit instead of failing earlier.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(f.valor->Valor(), C("100,00"));  // the posting stays shown
    });
    ASSERT_EQ(caixas.count(), 1);
    const QString m = caixas.last().text;
    EXPECT_TRUE(m.startsWith(QStringLiteral("A conexão com o banco de dados caiu enquanto o lançamento nº %1 era estornado e "
                                            "não pôde ser refeita: não se sabe se ele foi estornado.")
                                 .arg(lanc)))
        << m.toStdString();
    // Read through the fixture's own connection, this shows the server did write the reversal
    // although the form could not know it.
    EXPECT_EQ(estornado(lanc), QStringLiteral("S"));
}

TEST_F(FrmEstornoLancamentoTeste, LiberacaoDoGerenteCanceladaNaoMudaNada)
{
    const int lanc = receber();
    funcoes::ExecuteSQL(QStringLiteral("UPDATE parametros_caixa SET pedir_senha_estorno = 'S'"), conexaoRec());
    int pedidos = 0;
    UFuncoesUsuarios::DialogoGerente() = [&] {
        ++pedidos;
        return false;
    };
    TFrmEstornoLancamento* f = abrir();
    ASSERT_TRUE(f);
    // Choosing payments changes the caption to the supplier's; the choice then returns to
    // postings, the kind receber() created.
    f->tipoPagamentos->setChecked(true);
    EXPECT_EQ(f->cxLabel3->text(), QStringLiteral("Fornecedor / Histórico"));
    f->tipoLancamentos->setChecked(true);
    QTest::keyClicks(f->lancamento, QString::number(lanc));
    QTest::keyClick(f->lancamento, Qt::Key_Return);
    QTest::mouseClick(f->abrir_lancamento, Qt::LeftButton);
    // Counted before confirming, since the silent cancellation is proved by no message being
    // added.
    const int mensagens = caixas.count();
    QTest::mouseClick(f->confirmar, Qt::LeftButton);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(caixas.count(), mensagens);  // cancelled silently
    EXPECT_EQ(estornado(lanc), QStringLiteral("N"));
    // A release without a manager's checked session is refused by the reversal itself.
    UFuncoesUsuarios::DialogoGerente() = [] { return true; };
    QTest::mouseClick(f->confirmar, Qt::LeftButton);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Usuário não tem permissão para continuar!"));
    EXPECT_EQ(estornado(lanc), QStringLiteral("N"));
    // The manager's password typed in the dialog: its checked session goes with the reversal.
    const int id = qvrtest::UsuarioDeTeste(conexaoRec(), QStringLiteral("gerente1"), QStringLiteral("senha-gerente"));
    platform::ControleAcesso acesso(conexaoRec());
    // Links the test user to a seller marked as manager through ucuserid. The DELETE first lets
    // the INSERT succeed even if row 93 was left by an earlier run.
    qvrtest::comoAdministrador(QStringLiteral("DELETE FROM vendedores WHERE codigo = 93; INSERT INTO vendedores (codigo, nome, "
                                              "gerente, ucuserid) VALUES (93, 'GERENTE', 'S', %1)")
                                   .arg(id),
                               conexaoRec());
    // The checked session is stored before the dialog reports success, because the reversal needs
    // both. The posting is still loaded after the two refusals, so confirming again is enough.
    UFuncoesUsuarios::DialogoGerente() = [&] {
        UFuncoesUsuarios::sessao_gerente() = acesso.Conferir(QStringLiteral("gerente1"), QStringLiteral("senha-gerente"));
        return true;
    };
    QTest::mouseClick(f->confirmar, Qt::LeftButton);
    EXPECT_EQ(estornado(lanc), QStringLiteral("S"));
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM vendedores WHERE codigo = 93"), conexaoRec());
}

// The window opened from the main menu and left behind another child window: asked again by the
// menu, it comes in front and the number then typed is its own, not the other window's.
TEST_F(FrmEstornoLancamentoTeste, JanelaAbertaAtrasDeOutraVemParaAFrente)
{
    QMdiArea area;
    area.resize(1200, 650);
    area.show();
    QApplication::setActiveWindow(&area);
    // Keyboard focus depends on an active window, so the test stops here if the area cannot become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    menu.area = &area;
    TFrmEstornoLancamento* f = abrir();
    ASSERT_NE(f, nullptr);
    auto* outra = new QWidget;
    auto* campo = new QLineEdit(outra);
    QMdiSubWindow* janelaOutra = funcoes::MostrarNaAreaMdi(&area, outra);
    campo->setFocus();
    QApplication::processEvents();
    // Precondition of the test: unless the other window is really in front, the second opening
    // would prove nothing.
    ASSERT_EQ(area.activeSubWindow(), janelaOutra);
    // The same pointer means the menu reused the open form instead of creating a second one.
    EXPECT_EQ(abrir(), f);
    QApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), funcoes::JanelaMdiDe(f));
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    // The keys go to whichever widget holds the focus, not to the number field by name, so focus
    // left in the other window would put "12" there and fail both checks.
    QTest::keyClicks(foco, QStringLiteral("12"));
    EXPECT_EQ(f->lancamento->text(), QStringLiteral("12"));
    EXPECT_TRUE(campo->text().isEmpty());
    menu.area = nullptr;
    funcoes::JanelaMdiDe(f)->close();
    // The area is a local that ends before TearDown, so the menu's pointer to it is dropped and
    // the form's window closed first. Deferred deletions are then delivered explicitly, as
    // processEvents() alone does not guarantee them, while the area still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
