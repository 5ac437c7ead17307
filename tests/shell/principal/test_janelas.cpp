// The windows driven offscreen: login, manager-password dialog, lock screen, look-up, appearance,
// with captures for an outside look when QVR_CAPTURAS is set.
#include "apoio.h"
#include "support/usuario_teste.h"
#include "support/balconista.h"
#include "support/proxy_commit.h"
#include "support/imprime_qstring.h"

#include "platform/acesso/controle_acesso.h"
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/principal/ui/frmlogin.h"
#include "shell/principal/ui/frmmenu.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/principal/ui/frmskin.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>
#include <QPushButton>
#include <cmath>
#include <QRadioButton>

using namespace shell;

namespace {

// Does nothing unless QVR_CAPTURAS names a folder. When it does, the widget is also shown and
// stays shown, so a test that captures goes on with a visible window. "login" with the folder
// /tmp/c ends up as /tmp/c/login.png.
void capturar(QWidget& w, const char* nome)
{
    // qgetenv gives an empty array both for an unset variable and for one set to nothing, so
    // either one turns captures off.
    const QByteArray pasta = qgetenv("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(pasta));
    w.show();
    w.grab().save(QString::fromLocal8Bit(pasta) + QLatin1Char('/') + QLatin1String(nome) + QStringLiteral(".png"));
}

// The access control shared by the tests, built on the first call, once apoio::db() can be used.
// It also makes sure the user "janelas" exists, which is why some tests call it and drop the
// result.
platform::ControleAcesso& uc()
{
    static platform::ControleAcesso c(apoio::db());
    // A static initialiser runs once per process, so the user is looked up a single time. One left
    // by an earlier run is kept as it stands, not made again.
    static bool feito = [] {
        if (!c.UsuarioPorLogin(QStringLiteral("janelas")))
            qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("janelas"), QStringLiteral("senha-janelas"), false, {}, true);
        return true;
    }();
    (void)feito;
    // The reference stays valid until the process ends, so its address can be handed to Iniciar
    // and DefinirControleAcesso.
    return c;
}

}  // namespace

TEST(Janelas, LoginTresTentativasETrocaObrigatoria)
{
    // Declared before any window opens, so the boxes the windows raise are recorded here for the
    // test to read and do not wait for a click.
    platform::ScriptedMessageBox caixas;
    // A ControleAcesso of its own: the login made below belongs to this object and leaves the one
    // in uc() as it was.
    platform::ControleAcesso c(apoio::db());
    // Called for its effect: the user "janelas" must exist before the dialog looks for it.
    uc();
    FrmLogin f(c);
    capturar(f, "login");
    // Confirmar is called directly, with no exec() and no event loop; both fields are filled again
    // on every pass, so each pass is a complete try.
    for (int i = 0; i < 3; ++i) {
        f.EdtLogin()->setText(QStringLiteral("janelas"));
        f.EdtSenha()->setText(QStringLiteral("errada"));
        f.Confirmar();
    }
    // Rejected is 0, which is also the result of a QDialog nobody has answered, so Esgotado() is
    // the check that shows the three tries were used up.
    EXPECT_TRUE(f.Esgotado());
    EXPECT_EQ(f.result(), QDialog::Rejected);
    // A second dialog over the same access control starts with its own three tries, and the login
    // is found in capitals too: "JANELAS" enters as "janelas".
    FrmLogin g(c);
    g.EdtLogin()->setText(QStringLiteral("JANELAS"));
    g.EdtSenha()->setText(QStringLiteral("senha-janelas"));
    g.Confirmar();
    EXPECT_EQ(g.result(), QDialog::Accepted);
    // Confirmar accepts a user whose password change is pending without asking for the new one.
    // The caller has to look at this flag and run TrocarSenha.
    EXPECT_TRUE(c.TrocaSenhaObrigatoria());
}

TEST(Janelas, EnterNoUsuarioENaNovaSenhaSegueParaOCampoSeguinte)
{
    platform::ScriptedMessageBox caixas;
    platform::ControleAcesso c(apoio::db());
    uc();
    // its password set again on every run (the test changes it)
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("janelas_enter"), QStringLiteral("senha-enter"), false, {}, true);
    FrmLogin f(c);
    // The window has to be shown and active for the focus to move between its fields as it does at
    // the counter.
    f.show();
    f.activateWindow();
    f.EdtLogin()->setFocus();
    // Enter after the user goes on to the password, twice, and no try is counted: a wrong password
    // is then the first failure, not the third
    QTest::keyClicks(f.EdtLogin(), QStringLiteral("janelas_enter"));
    // The focus is put back on the login each time, so the second Enter finds a login already
    // typed and a password still empty.
    for (int i = 0; i < 2; ++i) {
        f.EdtLogin()->setFocus();
        QTest::keyClick(f.EdtLogin(), Qt::Key_Return);
        // Asks the window for its focus widget, not the application, so the answer does not depend
        // on which window the desktop has made active.
        EXPECT_EQ(f.focusWidget(), f.EdtSenha());
    }
    // Had the two Enters above been counted, this wrong password would be try number 3 and
    // Esgotado() would be true below.
    QTest::keyClicks(f.EdtSenha(), QStringLiteral("errada"));
    QTest::keyClick(f.EdtSenha(), Qt::Key_Return);
    EXPECT_FALSE(f.Esgotado());
    EXPECT_TRUE(f.isVisible());
    // Nothing here clears the field, so the login passes only if the dialog emptied or selected
    // the refused text. Otherwise the password sent would be "erradasenha-enter".
    QTest::keyClicks(f.EdtSenha(), QStringLiteral("senha-enter"));
    QTest::keyClick(f.EdtSenha(), Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_TRUE(c.TrocaSenhaObrigatoria());
    // the new password: Enter goes on to its confirmation, Enter there confirms
    bool viuConfirmacao = false;
    // Queued before TrocarSenha is called, because that call blocks in the modal dialog's own
    // event loop. The timer fires inside that loop and plays the user.
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        // The two fields are found by object name, so renaming them in the dialog breaks this test
        // and the others that fill it.
        auto* nova = d->findChild<QLineEdit*>(QStringLiteral("EdtNovaSenha"));
        auto* conf = d->findChild<QLineEdit*>(QStringLiteral("EdtConfirmaSenha"));
        ASSERT_TRUE(nova && conf);
        nova->setFocus();
        QTest::keyClicks(nova, QStringLiteral("Escolhida#7"));
        QTest::keyClick(nova, Qt::Key_Return);
        // Read between the two Enters and kept in a variable: after the second one the dialog is
        // confirmed and its focus can no longer be asked for.
        viuConfirmacao = d->focusWidget() == conf;
        QTest::keyClicks(conf, QStringLiteral("Escolhida#7"));
        QTest::keyClick(conf, Qt::Key_Return);
    });
    // Returns once the dialog has been answered by the lambda above. The true goes with a change
    // the user is obliged to make; the change by choice further down passes false.
    EXPECT_TRUE(TrocarSenha(c, true));
    EXPECT_TRUE(viuConfirmacao);
    // Counts from the start of the test, so it also says that the wrong password at the login was
    // told without a message box.
    EXPECT_EQ(caixas.count(), 0);
    // A new ControleAcesso knows nothing of the session above, so the answer comes from what the
    // database now holds.
    EXPECT_TRUE(platform::ControleAcesso(apoio::db()).VerificaUsuario(QStringLiteral("janelas_enter"), QStringLiteral("Escolhida#7")));
}

// A user who must choose a new password at the login, whose new one the server refuses (or whose
// answer is lost): the user is told, asked again, and, giving up, is not let in with the old one.
TEST(Janelas, TrocaObrigatoriaQueFalhaNaoDeixaEntrar)
{
    platform::ScriptedMessageBox caixas;
    platform::ControleAcesso c(apoio::db());
    uc();
    // The last argument leaves the user with a password change pending, which is what makes
    // ExecutarLogin open FrmTrocaSenha after the login.
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("janelas_troca"), QStringLiteral("senha-troca"), false, {}, true);
    // Comes after the user is made: from here until the DROP, each row inserted or updated in
    // uctabsenhas raises the exception, whichever user it belongs to.
    qvrtest::comoAdministrador(QStringLiteral("CREATE FUNCTION recusa_senha() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                              "'senha recusada pelo servidor'; END $$ LANGUAGE plpgsql; CREATE TRIGGER "
                                              "recusa_senha BEFORE INSERT OR UPDATE ON uctabsenhas FOR EACH ROW EXECUTE "
                                              "FUNCTION recusa_senha()"),
                               apoio::db());
    int trocas = 0;
    QTimer passo;
    // A repeating timer, because ExecutarLogin opens one modal dialog after another. Each tick
    // deals with the one on top at that moment.
    passo.setInterval(20);
    QObject::connect(&passo, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        // Between two dialogs no modal window is up, and the tick has nothing to do.
        if (!d) return;
        if (auto* f = qobject_cast<FrmLogin*>(d)) {
            f->EdtLogin()->setText(QStringLiteral("janelas_troca"));
            f->EdtSenha()->setText(QStringLiteral("senha-troca"));
            f->Confirmar();
        } else if (d->objectName() == QLatin1String("FrmTrocaSenha")) {
            // The first dialog gets a valid new password, which the trigger refuses. The second is
            // the program asking again, and the user gives up there, so trocas ends at 2.
            if (++trocas == 1) {
                d->findChild<QLineEdit*>(QStringLiteral("EdtNovaSenha"))->setText(QStringLiteral("Escolhida#8"));
                d->findChild<QLineEdit*>(QStringLiteral("EdtConfirmaSenha"))->setText(QStringLiteral("Escolhida#8"));
                static_cast<QDialog*>(d)->accept();
            } else {
                static_cast<QDialog*>(d)->reject();
            }
        }
    });
    passo.start();
    // Starts as true so that an exception, which would leave it untouched, also fails the
    // EXPECT_FALSE(entrou) below.
    bool entrou = true;
    EXPECT_NO_THROW(entrou = ExecutarLogin(c));
    passo.stop();
    // Done before the checks: the ASSERT_GE below can leave the test early, and a trigger left
    // behind would make later password writes fail.
    qvrtest::comoAdministrador(QStringLiteral("DROP TRIGGER recusa_senha ON uctabsenhas; DROP FUNCTION recusa_senha()"),
                               apoio::db());
    EXPECT_FALSE(entrou);
    // Giving up must also undo the login that the old password had opened, not just make
    // ExecutarLogin answer false.
    EXPECT_FALSE(c.Logado());
    EXPECT_EQ(trocas, 2);
    // An ASSERT, because front() on an empty list of boxes must not be reached.
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.shown().front().text.contains(QStringLiteral("senha recusada pelo servidor"))) << caixas.shown().front().text.toStdString();
    // The old password is still good in the database, so it was the program that kept the user
    // out, not a change that went through.
    EXPECT_TRUE(platform::ControleAcesso(apoio::db()).VerificaUsuario(QStringLiteral("janelas_troca"), QStringLiteral("senha-troca")));
}

// Enter pressed twice after a wrong password, or Enter after the manager's login: what was not
// typed (an empty password) is not a try, so the cashier does not lose one of the three by it.
TEST(Janelas, EnterRepetidoNaoGastaTentativa)
{
    platform::ScriptedMessageBox caixas;
    uc();
    // Made without a pending password change, so the right password alone closes the dialog as
    // accepted.
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("janelasduplo"), QStringLiteral("senha-duplo"));
    {
        // The block ends the cashier's session and window before the manager's dialog below needs
        // the keyboard.
        platform::ControleAcesso c(apoio::db());
        FrmLogin f(c);
        f.show();
        f.activateWindow();
        f.EdtLogin()->setFocus();
        // Words are typed and "Return" is the key. The login and Enter go on to the password,
        // "errada" and Enter is failure 1, and the last two Enters find the password empty. Had
        // they counted, the total would be 3. The window is shown first because windowHandle() is
        // null until the native window exists.
        qvrtest::Balconista caixa(f.windowHandle(), QStringLiteral("janelasduplo Return errada Return Return"));
        ASSERT_TRUE(caixa.Digitar());
        EXPECT_EQ(c.TentativasFalhas(), 1);
        EXPECT_FALSE(f.Esgotado());
        EXPECT_TRUE(f.isVisible());
        // The focus has to be back on the password, since the next script types straight away
        // without choosing a field.
        EXPECT_EQ(f.focusWidget(), f.EdtSenha());
        // Uses the same dialog, so it also shows that the failure and the two empty Enters leave
        // it able to accept the right password.
        qvrtest::Balconista certa(f.windowHandle(), QStringLiteral("senha-duplo Return"));
        ASSERT_TRUE(certa.Digitar());
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_TRUE(c.Logado());
        c.Logoff();
    }
    qvrtest::GerenteDeTeste(apoio::db(), QStringLiteral("gerenteenter"));
    // TFrmSenha takes no arguments: the access control and connection it works with are the ones
    // given here, so this comes before the window is made.
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    TFrmSenha g;
    g.show();
    g.activateWindow();
    g.USUARIO_PK->setFocus();
    // The first Enter is pressed with the password still empty. It must act as a step to the next
    // field, hence zero tries below.
    qvrtest::Balconista gerente(g.windowHandle(), QStringLiteral("gerenteenter Return senha-gerenteenter Return"));
    ASSERT_TRUE(gerente.Digitar());
    EXPECT_EQ(g.Tentativas(), 0);
    EXPECT_EQ(g.result(), QDialog::Accepted);
    // The login that gave the password is kept outside the dialog, where the code that asked for
    // the release can read it.
    EXPECT_EQ(UFuncoesUsuarios::usuario_gerente(), QStringLiteral("gerenteenter"));
    EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
}

// A new password whose answer is lost on the store's network: the user is told what stands (the new
// one, the old one, or that it is not known and which to try), and logs in with the one told.
TEST(Janelas, TrocaDeSenhaComRespostaPerdidaDizQualSenhaVale)
{
    // Where the answer is lost: at the statement that sets the password, at the commit, or at the
    // commit with new connections refused afterwards.
    enum class Corte { Instrucao, Commit, CommitSemVolta };
    // One way of losing the answer and what the user must see and be left with. trocou and
    // novaVale can differ: in "sem-volta" the window answers false although the new password is in
    // force.
    struct Caso {
        const char* nome;
        Corte corte;
        bool trocou;     // what the window answers
        bool novaVale;   // the password the next login takes
        const char* caixa;  // the first box shown ("" none)
    } const casos[] = {
        // the statement's answer lost inside its transaction: nothing changed, asked again on the
        // connection made again, and the second try takes
        {"instrucao", Corte::Instrucao, true, true, "A senha não foi trocada."},
        // the commit's answer lost: the connection is made again and the change is found
        {"commit", Corte::Commit, true, true, ""},
        // ... and not made again: not known, and the next login tries the new one first
        {"sem-volta", Corte::CommitSemVolta, false, true, "não se sabe se a senha nova ficou valendo"},
    };
    uc();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Made anew for each case, so the first box read at the end belongs to this case.
        platform::ScriptedMessageBox caixas;
        // Each case has its own user, such as "janelas_perdida_commit", so the password one case
        // leaves behind does not reach the next.
        const QString login = QStringLiteral("janelas_perdida_") + QLatin1String(caso.nome);
        qvrtest::UsuarioDeTeste(apoio::db(), login, QStringLiteral("senha-antiga"), false, {}, true);
        // Stands between the program and the database. What goes through "rede" can be cut, while
        // apoio::db() goes round it and can still be asked what really happened.
        qvrtest::ProxyCommit proxy;
        int dialogos = 0;
        bool antigaValiaNaSegunda = false;
        // Starts as the opposite of what is expected, so the check fails if TrocarSenha throws or
        // is never reached.
        bool trocou = !caso.trocou;
        proxy.ComConexao(QStringLiteral("troca_senha_proxy"), [&](QSqlDatabase rede) {
            platform::ControleAcesso c(rede);
            // The login is done before any cut is armed, so the answer lost is the password
            // change's and not the login's. An ASSERT in here leaves the lambda, not the test.
            ASSERT_EQ(c.Entrar(login, QStringLiteral("senha-antiga")), platform::ResultadoLogin::Aceito);
            ASSERT_TRUE(c.TrocaSenhaObrigatoria());
            switch (caso.corte) {
            case Corte::Instrucao: proxy.CortarRespostaCom("qvr_acesso_definir_senha"); break;
            // Refusing new connections is set up first and then falls through to arm the same
            // commit cut, so "sem-volta" is "commit" with no way back.
            case Corte::CommitSemVolta: proxy.RecusarLigacoesAoCortar(); [[fallthrough]];
            case Corte::Commit: proxy.CortarProximoCommit(); break;
            }
            QTimer passo;
            passo.setInterval(20);
            QObject::connect(&passo, &QTimer::timeout, [&] {
                QWidget* d = QApplication::activeModalWidget();
                // The timer may tick again while the same dialog is still up, and the "tratado"
                // property keeps it from being answered twice. Asking again opens a new dialog
                // object, without the property, which is how dialogos reaches 2.
                if (!d || d->objectName() != QLatin1String("FrmTrocaSenha") || d->property("tratado").toBool()) return;
                d->setProperty("tratado", true);
                // A third dialog is in none of the cases. Rejecting it lets TrocarSenha return, so
                // the counts below fail and the test does not hang.
                if (++dialogos > 2) {
                    static_cast<QDialog*>(d)->reject();
                    return;
                }
                // what the first failure said stands: the old password is still the user's
                if (dialogos == 2)
                    antigaValiaNaSegunda = platform::ControleAcesso(apoio::db()).VerificaUsuario(login, QStringLiteral("senha-antiga"));
                d->findChild<QLineEdit*>(QStringLiteral("EdtNovaSenha"))->setText(QStringLiteral("Perdida#12"));
                d->findChild<QLineEdit*>(QStringLiteral("EdtConfirmaSenha"))->setText(QStringLiteral("Perdida#12"));
                // accept() runs the dialog's own confirmation with both fields filled, with no
                // keys involved.
                static_cast<QDialog*>(d)->accept();
            });
            passo.start();
            EXPECT_NO_THROW(trocou = TrocarSenha(c, true));
            passo.stop();
        });
        // Exactly one cut shows that the answer was really lost. Without this check a cut that
        // never matched would look like a change that went well.
        EXPECT_EQ(proxy.Cortes(), 1);
        EXPECT_EQ(trocou, caso.trocou);
        // An empty text in the case means no box at all is wanted: the change was found on the new
        // connection and there is nothing to tell.
        if (QLatin1String(caso.caixa).isEmpty()) {
            EXPECT_EQ(caixas.count(), 0) << (caixas.count() ? caixas.last().text.toStdString() : std::string());
        } else {
            // Later boxes are not looked at; the text of the case must be in the first one.
            // fromUtf8 is needed for its accents.
            ASSERT_GE(caixas.count(), 1);
            EXPECT_TRUE(caixas.shown().front().text.contains(QString::fromUtf8(caso.caixa)))
                << caixas.shown().front().text.toStdString();
        }
        // Only this case asks twice: the first try is undone with its transaction and the second
        // is stored.
        if (caso.corte == Corte::Instrucao) {
            EXPECT_EQ(dialogos, 2);
            EXPECT_TRUE(antigaValiaNaSegunda) << "told not changed while the new password stood";
        }
        // Asked over the direct connection with a new ControleAcesso, because the session behind
        // the proxy may have lost its connection.
        EXPECT_EQ(platform::ControleAcesso(apoio::db()).VerificaUsuario(login, QStringLiteral("Perdida#12")), caso.novaVale);
    }
}

TEST(Janelas, LoginAutomaticoPelaSenhaProtegida)
{
    platform::ControleAcesso c(apoio::db());
    uc();
    // The parameters live in the database, so they are written through a data module just as the
    // program would read them.
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    auto& p = dm.ParametrosNFE();
    // What is stored in the parameters and whether LoginAutomatico should enter with it.
    struct Caso {
        bool ativo;
        QString senha;
        bool esperado;
    };
    // In order: switched off with the right password, on with the right one, on with a wrong one,
    // and on with the password not protected.
    const Caso casos[] = {{false, platform::Segredos::proteger(QStringLiteral("senha-janelas")), false},
                          {true, platform::Segredos::proteger(QStringLiteral("senha-janelas")), true},
                          {true, platform::Segredos::proteger(QStringLiteral("outra")), false},
                          {true, QStringLiteral("senha-janelas"), true}};  // stored in clear by an earlier release
    for (const Caso& k : casos) {
        p.Definir(QStringLiteral("AUTOLOGIN"), k.ativo);
        p.Definir(QStringLiteral("AUTOLOGIN_USERLOGIN"), QStringLiteral("janelas"));
        p.Definir(QStringLiteral("AUTOLOGIN_USERSENHA"), k.senha);
        // The values set by Definir are saved by Post, so the three fields of a case go in
        // together before the login reads them.
        p.Post();
        // A new access control for each case, so a login accepted in one does not count as a login
        // in the next.
        platform::ControleAcesso novo(apoio::db());
        EXPECT_EQ(LoginAutomatico(novo, p), k.esperado) << k.ativo;
        // Holds for the wrong password as well: the automatic try does not use up one of the three
        // the user has in the dialog.
        EXPECT_EQ(novo.TentativasFalhas(), 0);
    }
    // The parameters outlast the test, so the automatic login is switched off again.
    p.Definir(QStringLiteral("AUTOLOGIN"), false);
    p.Post();
}

// The automatic login at the start whose answer is lost on the way (the connection fell): the
// program goes on to the login dialog, where the failure is told, instead of ending without a word.
TEST(Janelas, LoginAutomaticoComRespostaPerdidaVaiAoDialogo)
{
    uc();
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    // dm works on the direct connection, so the parameters can still be read and written after the
    // proxy cuts the other one.
    auto& p = dm.ParametrosNFE();
    p.Definir(QStringLiteral("AUTOLOGIN"), true);
    p.Definir(QStringLiteral("AUTOLOGIN_USERLOGIN"), QStringLiteral("janelas"));
    p.Definir(QStringLiteral("AUTOLOGIN_USERSENHA"), platform::Segredos::proteger(QStringLiteral("senha-janelas")));
    p.Post();
    qvrtest::ProxyCommit proxy;
    proxy.ComConexao(QStringLiteral("autologin_proxy"), [&](QSqlDatabase rede) {
        platform::ControleAcesso c(rede);
        // Armed after the access control is made and matched by the login's name, so the answer
        // lost is that of a statement that carries "janelas".
        proxy.CortarRespostaCom("janelas");
        // Starts as true so that an exception also fails the check on entrou.
        bool entrou = true;
        EXPECT_NO_THROW(entrou = LoginAutomatico(c, p));
        EXPECT_FALSE(entrou);
        EXPECT_FALSE(c.Logado());
    });
    // Without a cut, a login refused for some other reason would pass the checks inside.
    EXPECT_EQ(proxy.Cortes(), 1);
    p.Definir(QStringLiteral("AUTOLOGIN"), false);
    p.Post();
}

// Three wrong passwords in the manager's dialog close it as rejected, with a box for each failure
// and one more for the end of the tries.
TEST(Janelas, SenhaGerenteTresTentativas)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    TFrmSenha f;
    for (int i = 0; i < 3; ++i) {
        // Both fields are set on each pass, so the three tries are the same whatever the dialog
        // clears after a refusal.
        f.USUARIO_PK->setText(QStringLiteral("janelas"));
        f.SENHA_PK->setText(QStringLiteral("x"));
        f.OKClick();
    }
    EXPECT_EQ(f.Tentativas(), 3);
    // Three refusals and the final notice make at least 4 boxes, and the notice must be the last
    // of them.
    ASSERT_GE(caixas.count(), 4);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Numeros de tentativas esgotado!"));
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST(Janelas, TelaDeLiberacaoRecusaEntradaNaoNumerica)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    // The failures are kept by LiberacaoBloqueio and not by the window, so those of an earlier
    // test would still count here.
    UFuncoesUsuarios::LiberacaoBloqueio::LimparFalhas();
    TFrmTelaBloqueioSuspender f;
    // The last argument is the component name of the action to be released. Configurar comes
    // before the window is shown, so its texts are in place for the capture.
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, true, QStringLiteral("janelas"),
                 QStringLiteral("Senha de Identificação"), QStringLiteral("LIBERAÇÃO DE SENHA"),
                 QStringLiteral("ZerarEstoqueProdutos1"));
    f.resize(1024, 700);
    capturar(f, "liberacao");
    // No login is typed in EdtUsuario, so the letters are judged alone. They get the same answer
    // as a wrong password, the field is emptied and the window is not accepted.
    f.EdtPass->setText(QStringLiteral("abc"));
    f.BTConfirmarClick();
    EXPECT_EQ(caixas.last().text, QStringLiteral("A senha está incorreta, por favor verifique!"));
    EXPECT_TRUE(f.EdtPass->text().isEmpty());
    EXPECT_NE(f.result(), QDialog::Accepted);
}

// The release of an action names it and takes a manager's login and password, typed: a user who is
// no manager is refused with the window where managers are made; a privileged user releases.
TEST(Janelas, TelaDeLiberacaoNomeiaAAcaoEAceitaOLoginDeUmGerente)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    UFuncoesUsuarios::LiberacaoBloqueio::LimparFalhas();
    // Makes a user whose password is "senha-" and the login, the rule digitar uses below: "chefe"
    // types "senha-chefe".
    const auto usuario = [](const char* login, bool privilegiado) {
        qvrtest::UsuarioDeTeste(apoio::db(), QString::fromLatin1(login), QStringLiteral("senha-") + QString::fromLatin1(login),
                                privilegiado);
    };
    usuario("chefe", true);
    usuario("caixa2", false);
    TFrmTelaBloqueioSuspender f;
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, true, QStringLiteral("caixa2"),
                 QStringLiteral("Senha de Identificação"), QStringLiteral("LIBERAÇÃO DE SENHA"),
                 QStringLiteral("Aplicardescontopelo1"));
    f.resize(1024, 700);
    f.show();
    // digitar sends its keys to QApplication::focusWidget(), which is null while the application
    // has no active window, so the test waits for one.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The window was given "Aplicardescontopelo1" and must show words a person can read, not the
    // component's name.
    EXPECT_TRUE(f.LabelAcao->text().contains(QStringLiteral("Aplicar desconto"))) << f.LabelAcao->text().toStdString();
    capturar(f, "liberacao_gerente");
    // After the login the keys go to whatever has the focus, not to a named field, so the password
    // arrives in its place only if Enter moved the focus there.
    const auto digitar = [&](const char* login) {
        // Only the login is cleared here. What the refused try left in the password field must be
        // emptied or replaced by the window, or the second password would be typed after the
        // first.
        f.EdtUsuario->clear();
        f.EdtUsuario->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(login));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("senha-") + QString::fromLatin1(login));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // "caixa2" gives the right password of an ordinary user, so the refusal is about the privilege
    // and the box points to the window where it is given.
    digitar("caixa2");
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Cadastro De Usuários"))) << caixas.last().text.toStdString();
    EXPECT_NE(f.result(), QDialog::Accepted);
    // Typed in the same window after the refusal, which must still be open and usable.
    digitar("chefe");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(UFuncoesUsuarios::usuario_gerente(), QStringLiteral("chefe"));
}

// While the station is suspended (or a release is asked) the windows under the lock screen take no
// click and no key: the lock is the application's modal window from the moment it is up.
TEST(Janelas, TelaDeBloqueioPrendeAsJanelasDeBaixo)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    UFuncoesUsuarios::LiberacaoBloqueio::LimparFalhas();
    // the openers log through the program's access control
    DefinirControleAcesso(&uc());
    // An ordinary visible window, so there is something for the lock screen to block.
    QWidget principal;
    principal.resize(800, 600);
    principal.show();
    // abrir blocks until the lock screen closes, so each case also brings sair, which the timer
    // calls from inside to let abrir return.
    struct Caso {
        const char* nome;
        std::function<void()> abrir;
        std::function<void(TFrmTelaBloqueioSuspender&)> sair;
    };
    // The suspended register is left with the password of the user who suspended it, and the
    // release by giving up. Both openers must make their window modal.
    const Caso casos[] = {
        {"suspensão do caixa", [] { SuspenderCaixa(QStringLiteral("janelas"), QStringLiteral("JANELAS"), QStringLiteral("CAIXA SUPENSO")); },
         [](TFrmTelaBloqueioSuspender& f) {
             f.EdtPass->setText(QStringLiteral("senha-janelas"));
             f.BTConfirmarClick();
         }},
        {"liberação de ação", [] { LiberarAcao(QStringLiteral("ZerarEstoqueProdutos1")); },
         [](TFrmTelaBloqueioSuspender& f) { f.reject(); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bool aberta = false, widgetModal = false, janelaModal = false;
        // Scheduled before abrir, whose own event loop is what delivers it.
        QTimer::singleShot(0, [&] {
            TFrmTelaBloqueioSuspender* tela = nullptr;
            // Searches all top-level windows and not activeModalWidget(): a screen that is up but
            // not modal must still be found, so that the modality checks fail and not the search.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<TFrmTelaBloqueioSuspender*>(w); t && t->isVisible()) tela = t;
            // With no screen found, aberta stays false and the test reports that.
            if (!tela) return;
            aberta = true;
            // Modality is checked twice: Qt's widget side and its window side keep separate
            // notions of it, and input that arrives at a native window is blocked by the window
            // side.
            widgetModal = QApplication::activeModalWidget() == tela;
            janelaModal = tela->windowHandle() && QGuiApplication::modalWindow() == tela->windowHandle();
            // Must come last: it closes the screen, after which there is no modality left to read.
            c.sair(*tela);
        });
        c.abrir();
        EXPECT_TRUE(aberta);
        EXPECT_TRUE(widgetModal);
        EXPECT_TRUE(janelaModal);
    }
    // The openers take the access control from this global pointer, so it is cleared for the tests
    // that follow.
    DefinirControleAcesso(nullptr);
}

TEST(Janelas, PesquisaSobreClientesReais)
{
    // ON CONFLICT DO NOTHING lets the test run again on a database that already has client 9101.
    apoio::sql(QStringLiteral("INSERT INTO clientes (codigo, nome, nome_cidade, nome_estado, ativo) VALUES (9101, 'Ana Paula "
                              "Souza', 'Londrina', 'PR', true) ON CONFLICT DO NOTHING"));
    ConfigPesquisa c;
    c.tabela = QStringLiteral("CLIENTES");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    // The third column is computed by the query, and descricoes below gives one heading for each
    // of the three, in the same order.
    c.colunas = QStringLiteral("CODIGO, NOME, (NOME_CIDADE || ' - ' || NOME_ESTADO) AS CIDADE_ESTADO");
    c.filtro = QStringLiteral("ATIVO = TRUE");
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade-UF")};
    c.titulo = QStringLiteral("Pesquisa de Clientes");
    TPesquisaDados p(apoio::db(), c);
    FrmPesquisa f(p);
    // "paula" in small letters must find "Ana Paula Souza", so the search ignores case and looks
    // inside the name. The rows are read right after setText, with no event loop in between, so
    // the search has to run within that call.
    f.Campo()->setText(QStringLiteral("paula"));
    ASSERT_GE(f.Modelo()->rowCount(), 1);
    // No row is clicked: the choice is the row the window makes current after searching. The
    // record holds the key column, which is how the caller knows which client it was.
    const auto r = f.Escolhido();
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value(QStringLiteral("codigo")).toInt(), 9101);
    capturar(f, "pesquisa");
}

TEST(Janelas, PesquisaMostraONomeInteiroSemLarguraConfigurada)
{
    const QString nome = QStringLiteral("MARIA APARECIDA DOS SANTOS OLIVEIRA");
    apoio::sql(QStringLiteral("INSERT INTO clientes (codigo, nome, ativo) VALUES (9148, '%1', true) ON CONFLICT DO NOTHING").arg(nome));
    // Widths given in the configuration and the width the name column should get from them.
    struct Caso {
        QList<int> tamanhos;
        bool nomeInteiro;     // the name column fits the whole name
        int larguraNome;      // or this exact width (a configured one); 0: not checked
    };
    // Without widths the column grows to the whole name. With {20, 0} the first column is 80
    // pixels, 4 for each unit, and the 0 leaves the second at the grid's default.
    const Caso casos[] = {{{}, true, 0}, {{20, 0}, false, 80}};
    for (const Caso& caso : casos) {
        ConfigPesquisa c;
        c.tabela = QStringLiteral("clientes");
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("nome, codigo");
        c.titulo = QStringLiteral("Pesquisa De Clientes");
        c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
        c.tamanhos = caso.tamanhos;
        // Gives "teste_largura_0" and "teste_largura_2", so the two searches do not go by the same
        // name.
        c.nome = QStringLiteral("teste_largura_%1").arg(caso.tamanhos.size());
        TPesquisaDados p(apoio::db(), c);
        FrmPesquisa f(p);
        f.Campo()->setText(QStringLiteral("aparecida dos"));
        ASSERT_GE(f.Modelo()->rowCount(), 1);
        // Measured in the grid's own font, so the comparison holds whatever font the machine uses.
        const int texto = f.Grade()->fontMetrics().horizontalAdvance(nome);
        // Compares two truths: in the second case the name must not fit, which shows that a
        // configured width wins over the length of the text.
        EXPECT_EQ(f.Grade()->columnWidth(0) >= texto, caso.nomeInteiro) << f.Grade()->columnWidth(0) << " " << texto;
        if (caso.larguraNome > 0) {
            EXPECT_EQ(f.Grade()->columnWidth(0), caso.larguraNome);
        }
        // a number column keeps the grid's width
        EXPECT_EQ(f.Grade()->columnWidth(1), f.Grade()->horizontalHeader()->defaultSectionSize());
        if (caso.tamanhos.isEmpty()) capturar(f, "pesquisa_nome_inteiro");
        f.reject();
    }
}

TEST(Janelas, AparenciaGravaAtivoEDesfazPrevia)
{
    platform::ScriptedMessageBox caixas;
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    // The window needs a row to edit. Where the table is empty one is inserted by SQL, and the
    // open data set has to be closed to see it.
    if (dm.ParametrosAparencia().Vazio()) {
        apoio::sql(QStringLiteral("INSERT INTO aparencia (estacao, skin, ativo) VALUES (1, 'Black', 'S')"));
        dm.ParametrosAparencia().Fechar();  // reopens itself
    }
    ASSERT_FALSE(dm.ParametrosAparencia().Vazio());
    {
        TFrmSkin f(dm.ParametrosAparencia());
        capturar(f, "aparencia");
        // "NENHUMA" is stored as the skin's name and also turns ativo to "N", as the two SELECTs
        // on the table show.
        f.skins->setCurrentText(QStringLiteral("NENHUMA"));
        f.SEMinutos->setValue(7);
        f.Confirmar();
    }
    // Read by SQL and not through dm, so the value has to have reached the table.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT ativo FROM aparencia WHERE estacao = 1")).toString(), QStringLiteral("N"));
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT protecao_tela_tempo FROM aparencia WHERE estacao = 1")).toInt(), 7);
    {
        TFrmSkin f(dm.ParametrosAparencia());
        // Choosing in the list already previews the skin. Cancelar must drop it and leave the
        // stored name alone.
        f.skins->setCurrentText(QStringLiteral("Blue"));
        f.Cancelar();
    }
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT skin FROM aparencia WHERE estacao = 1")).toString(), QStringLiteral("NENHUMA"));
    // Esc leaves as "Cancelar" does: the skin seen while choosing is undone
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    {
        TFrmSkin f(dm.ParametrosAparencia());
        f.show();
        f.skins->setFocus();
        f.skins->setCurrentText(QStringLiteral("Black"));
        // The preview is a style sheet on the whole application. This check makes sure there is
        // one, otherwise finding none after Esc would show nothing.
        EXPECT_FALSE(qApp->styleSheet().isEmpty());
        // The key goes to the list, which has the focus, and must still close the window from
        // there.
        QTest::keyClick(f.skins, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    // The sheet is empty again because the stored skin is "NENHUMA". With another skin stored,
    // undoing the preview would bring that one back.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT skin FROM aparencia WHERE estacao = 1")).toString(), QStringLiteral("NENHUMA"));
    // Has to be changed together with the list of skins when one is added or taken out.
    EXPECT_EQ(NomesSkins().size(), 30);
}

// Every skin sets one text colour for all widgets: a disabled button and field must still look
// unlike enabled ones (the NFS-e desk keeps its print buttons disabled until an invoice is authorised).
TEST(Janelas, AparenciaMostraOQueEstaDesabilitado)
{
    for (const char* skin : {"Black", "Blue", "Silver", "Caramel"}) {
        SCOPED_TRACE(skin);
        // The skin applies to the whole application, so it is in force for the widgets made below.
        AplicarSkin(QString::fromLatin1(skin), true);
        // Draws any widget in a given state. Both copies get the same size and are polished before
        // the grab, so a difference between two images can come from the state alone.
        auto imagem = [](bool habilitado, auto* w) {
            w->setEnabled(habilitado);
            w->resize(160, 30);
            w->ensurePolished();
            return w->grab().toImage();
        };
        // Two buttons with the same text, one drawn enabled and one disabled. The images are
        // compared pixel by pixel, so any visible difference is enough.
        QPushButton b1(QStringLiteral("Gerar PDF")), b2(QStringLiteral("Gerar PDF"));
        EXPECT_TRUE(imagem(true, &b1) != imagem(false, &b2)) << "a disabled button looks enabled";
        QLineEdit e1(QStringLiteral("SAO PAULO")), e2(QStringLiteral("SAO PAULO"));
        EXPECT_TRUE(imagem(true, &e1) != imagem(false, &e2)) << "a disabled field looks enabled";
    }
    // Takes the skin off the application so that later tests draw their windows without it.
    AplicarSkin(QString(), false);
}

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is made
// linear before it is weighted.
double luminancia(const QColor& c)
{
    // Dark values follow a straight line and the others a power curve: 0.5 becomes (0.555 / 1.055)
    // to the power 2.4, about 0.21.
    const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// The contrast ratio of two colours (1 to 21); text reads from about 3.
double contraste(const QColor& a, const QColor& b)
{
    // Taking the larger over the smaller makes the order of the colours irrelevant. The 0.05 keeps
    // black from dividing by zero: white on black is 1.05 / 0.05 = 21, and a colour on itself is
    // 1.
    const double x = luminancia(a), y = luminancia(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

// Under every skin the menu item under the keyboard or mouse stands out from the others, and the
// calendar's weekday headings read against their background.
TEST(Janelas, AparenciaDestacaOMenuEOsDiasDaSemana)
{
    for (const char* skin : {"NENHUMA", "Black", "Blue", "Silver", "Caramel"}) {
        SCOPED_TRACE(skin);
        // The second argument switches the skin on. It is false for "NENHUMA", so the look without
        // a skin goes through the same checks.
        AplicarSkin(QString::fromLatin1(skin), QLatin1String(skin) != QLatin1String("NENHUMA"));
        QMenu menu;
        QAction* primeiro = menu.addAction(QStringLiteral("Cadastro De Clientes"));
        QAction* segundo = menu.addAction(QStringLiteral("Cadastro De Produtos"));
        // show() returns at once, where exec() would wait for a choice. The active item is then
        // set by hand, as the mouse or keyboard would do it.
        menu.show();
        menu.setActiveAction(primeiro);
        // Lets the menu be laid out and painted with its active item before the grab.
        QApplication::processEvents();
        const QImage m = menu.grab().toImage();
        // Takes the background of an item from a pixel 2 in from its left edge at mid height,
        // clear of the text.
        const auto fundo = [&](QAction* a) {
            const QRect r = menu.actionGeometry(a);
            return m.pixelColor(r.left() + 2, r.center().y());
        };
        // Compares two backgrounds, not a text with its background, so the limit is far below 3.
        // Items that look the same give 1.0 and fail.
        EXPECT_GT(contraste(fundo(primeiro), fundo(segundo)), 1.3)
            << fundo(primeiro).name().toStdString() << " / " << fundo(segundo).name().toStdString();
        menu.hide();

        QCalendarWidget calendario;
        calendario.show();
        QApplication::processEvents();
        // The calendar's inner table. In its model row 0 holds the weekday headings and column 0
        // the week numbers, hence columns 1 to 7 below.
        auto* dias = calendario.findChild<QTableView*>();
        ASSERT_NE(dias, nullptr);
        for (int coluna = 1; coluna <= 7; ++coluna) {
            const QModelIndex i = dias->model()->index(0, coluna);
            // Colours come from the model and not from pixels. A role that is not set yields the
            // default black brush, so with neither set the contrast is 1 and the check fails.
            const QColor texto = i.data(Qt::ForegroundRole).value<QBrush>().color();
            const QColor atras = i.data(Qt::BackgroundRole).value<QBrush>().color();
            EXPECT_GE(contraste(texto, atras), 3.0) << coluna << ' ' << texto.name().toStdString() << " on " << atras.name().toStdString();
        }
    }
    // The style sheet outlives the test, so the skin is removed.
    AplicarSkin(QString(), false);
}

// A contact address is opened only as http or https. Local files, program paths, script addresses
// and an empty text are refused.
TEST(Janelas, EnderecosDeContatoSoWeb)
{
    struct Caso {
        const char* endereco;
        bool aceito;
    };
    const Caso casos[] = {{"https://loja.example/contato", true}, {"http://wa.me/5511999999999", true},
                          {"file:///etc/passwd", false},          {"/usr/bin/xterm", false},
                          {"javascript:alert(1)", false},         {"", false}};
    // EnderecoWeb is static, so the rule is tested without building the menu window.
    for (const Caso& c : casos) EXPECT_EQ(TFrmMenu::EnderecoWeb(QLatin1String(c.endereco)), c.aceito) << c.endereco;
}

TEST(Janelas, MenuAbertoCapturado)
{
    // The test is there for its picture, so without a folder it is reported as skipped, not as
    // passed.
    if (qgetenv("QVR_CAPTURAS").isEmpty()) GTEST_SKIP();
    TDMGerais dm;
    dm.DataModuleCreate(apoio::db(), 1);
    TFrmMenu m(uc(), &dm);
    m.resize(1041, 579);
    m.show();
    QMenu* cadastro = m.menuBar()->findChild<QMenu*>(QStringLiteral("MnuCadastro"));
    ASSERT_NE(cadastro, nullptr);
    // popup() returns at once while exec() would block. The point is mapped to the screen, since a
    // menu is placed in global coordinates.
    cadastro->popup(m.mapToGlobal(QPoint(0, 30)));
    cadastro->grab().save(QString::fromLocal8Bit(qgetenv("QVR_CAPTURAS")) + QStringLiteral("/menu_aberto.png"));
    cadastro->hide();
}

// The users window as the administrator fills it in: a new user, its password and a right, saved
// through the database's security functions under the administrator's session, marked "Gerente"
// (a seller linked to it, marked manager); the same window in a cashier's hands saves nothing (the
// database refuses it).
TEST(Janelas, CadastroDeUsuariosPeloPrivilegiadoERecusadoAoCaixa)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("chefe_janela"), QStringLiteral("senha-chefe"), true);
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("caixa_janela"), QStringLiteral("senha-caixa"));
    // Fills a new user in the window and presses Salvar under the session of the access control it
    // is given. The false opens the window for users; the tests on profiles pass true.
    const auto preencher = [](platform::ControleAcesso& c, const QString& login) {
        FrmUsuarios f(c, false);
        f.show();
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Login")), login);
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Nome")), login.toUpper());
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Senha")), QStringLiteral("senha-") + login);
        auto* arvore = f.findChild<QTreeWidget*>(QStringLiteral("Direitos"));
        // Entries are recognised by the component name kept in UserRole, not by their text.
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("CadastroDeClientes1"))
                (*it)->setCheckState(0, Qt::Checked);
        QTest::mouseClick(f.findChild<QCheckBox*>(QStringLiteral("Gerente")), Qt::LeftButton);
        // The button has to be found by its text, "&Salvar", mnemonic included. With another text
        // nothing would be clicked and no box would come.
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Salvar")) QTest::mouseClick(b, Qt::LeftButton);
    };
    // Gives 1 only when the user exists, has the right ticked in the window and must change the
    // password at the next login. If any of the three fails, the join yields 0.
    const auto linhas = [](const char* login) {
        return apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers u JOIN uctabrights r ON r.uciduser = u.uciduser "
                                           "WHERE u.uclogin = '%1' AND r.uccompname = 'CadastroDeClientes1' AND "
                                           "u.ucpassexpired = 'Y'")
                                .arg(QLatin1String(login)))
            .toInt();
    };

    platform::ControleAcesso chefe(apoio::db());
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe_janela"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    preencher(chefe, QStringLiteral("novo_janela"));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Dados gravados com sucesso!"));
    EXPECT_EQ(linhas("novo_janela"), 1);
    // Aggregated into one text, so a second seller linked to the user would show up too.
    // "NOVO_JANELA" is the name typed in the window and "S" the manager's mark.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT string_agg(v.nome || '|' || v.gerente, ',') FROM vendedores v JOIN "
                                          "uctabusers u ON u.uciduser = v.ucuserid WHERE u.uclogin = 'novo_janela'"))
                  .toString(),
              QStringLiteral("NOVO_JANELA|S"));
    platform::ControleAcesso novo(apoio::db());
    // The password typed by the administrator must open a real login, and the user is then obliged
    // to change it.
    EXPECT_EQ(novo.Entrar(QStringLiteral("novo_janela"), QStringLiteral("senha-novo_janela")), platform::ResultadoLogin::Aceito);
    EXPECT_TRUE(novo.TrocaSenhaObrigatoria());
    novo.Logoff();
    // The administrator's session ends before the cashier's starts on the same connection, so the
    // refusal below is measured with the cashier's rights.
    chefe.Logoff();

    platform::ControleAcesso caixa(apoio::db());
    ASSERT_EQ(caixa.Entrar(QStringLiteral("caixa_janela"), QStringLiteral("senha-caixa")), platform::ResultadoLogin::Aceito);
    // The boxes of the first half are still in the list, so a new one is recognised by the count
    // going up.
    const int antes = caixas.count();
    preencher(caixa, QStringLiteral("intruso_janela"));
    ASSERT_GT(caixas.count(), antes);
    EXPECT_NE(caixas.last().text.indexOf(QStringLiteral("sem permissão")), -1) << caixas.last().text.toStdString();
    // The refusal must leave nothing half done: neither the user nor the seller that goes with the
    // manager's mark.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers WHERE uclogin = 'intruso_janela'")).toInt(), 0);
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM vendedores WHERE login = 'intruso_janela'")).toInt(), 0);
    caixa.Logoff();
}

// An administrator whose privilege another station took away while the users window was open here,
// and a cashier switched off at another station while changing the password: the database refuses
// each, and the box says it is the user's permission (with the database's reason), not a table or a
// column missing.
TEST(Janelas, DireitoTiradoEmOutraEstacaoDizQueFaltaPermissao)
{
    platform::ScriptedMessageBox caixas;
    // Looks at the first box since the list was last cleared, hence the clear() between the two
    // halves of the test.
    const auto conferir = [&caixas](const char* caso) {
        SCOPED_TRACE(caso);
        ASSERT_GE(caixas.count(), 1);
        const QString m = caixas.shown().front().text;
        EXPECT_TRUE(m.contains(QStringLiteral("por falta de permissão"))) << m.toStdString();
        // The other explanation for a database refusal, which would send the user after the wrong
        // cause.
        EXPECT_FALSE(m.contains(QStringLiteral("tabela ou coluna"))) << m.toStdString();
    };
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("chefe_tirado"), QStringLiteral("senha-chefe"), true);
    {
        platform::ControleAcesso chefe(apoio::db());
        ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe_tirado"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
        FrmUsuarios f(chefe, false);
        f.show();
        // The same user stored again without the privilege, while the session and window opened
        // with it stay up. What the window knows is now out of date and the database has to
        // decide.
        qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("chefe_tirado"), QStringLiteral("senha-chefe"), false);
        QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Login")), QStringLiteral("depois_tirado"));
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Salvar")) QTest::mouseClick(b, Qt::LeftButton);
        conferir("cadastro");
        EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers WHERE uclogin = 'depois_tirado'")).toInt(), 0);
        chefe.Logoff();
    }
    // conferir reads the front of the list, which would otherwise still be the box of the first
    // half.
    caixas.clear();
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("caixa_desligado"), QStringLiteral("senha-caixa"));
    platform::ControleAcesso caixa(apoio::db());
    ASSERT_EQ(caixa.Entrar(QStringLiteral("caixa_desligado"), QStringLiteral("senha-caixa")), platform::ResultadoLogin::Aceito);
    // Switched off after the login, so the session was good when it began. It is done as the
    // administrator, not through the cashier's session.
    qvrtest::comoAdministrador(QStringLiteral("UPDATE uctabusers SET ucinative = 1 WHERE uclogin = 'caixa_desligado'"),
                               apoio::db());
    int dialogos = 0;
    QTimer passo;
    passo.setInterval(20);
    QObject::connect(&passo, &QTimer::timeout, [&] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d || d->objectName() != QLatin1String("FrmTrocaSenha") || d->property("tratado").toBool()) return;
        d->setProperty("tratado", true);
        // If the program asks again after the refusal, the second dialog is given up so that
        // TrocarSenha returns.
        if (++dialogos > 1) {
            static_cast<QDialog*>(d)->reject();
            return;
        }
        d->findChild<QLineEdit*>(QStringLiteral("EdtNovaSenha"))->setText(QStringLiteral("Desligado#3"));
        d->findChild<QLineEdit*>(QStringLiteral("EdtConfirmaSenha"))->setText(QStringLiteral("Desligado#3"));
        static_cast<QDialog*>(d)->accept();
    });
    passo.start();
    // The false is a change made by choice: this user has none pending.
    EXPECT_FALSE(TrocarSenha(caixa, false));
    passo.stop();
    conferir("troca de senha");
    EXPECT_TRUE(caixas.shown().front().text.contains(QStringLiteral("entre no sistema de novo")))
        << caixas.shown().front().text.toStdString();
    caixa.Logoff();
    // The row stays in the database, so the user is switched on again.
    qvrtest::comoAdministrador(QStringLiteral("UPDATE uctabusers SET ucinative = 0 WHERE uclogin = 'caixa_desligado'"),
                               apoio::db());
}

// A manager locked for too many wrong passwords (typed at other stations) who releases an action
// with the right one, at the manager-password dialog or at the release screen by login: told that
// the login is locked and until when, not that the password is wrong.
TEST(Janelas, GerenteBloqueadoNaLiberacaoOuveQueEstaBloqueado)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    UFuncoesUsuarios::LiberacaoBloqueio::LimparFalhas();
    const auto gerente = qvrtest::GerenteDeTeste(apoio::db(), QStringLiteral("gerentepreso"));
    ASSERT_TRUE(gerente);
    // Writes the lock straight into uctabtentativas: 10 failures and a term 15 minutes ahead, or 0
    // and no term. This avoids typing wrong passwords and leaves the windows' own counts at zero.
    const auto travar = [&](bool preso) {
        qvrtest::comoAdministrador(
            QStringLiteral("UPDATE uctabtentativas SET ucfalhas = %1, ucbloqueio = %2 WHERE uciduser = %3")
                .arg(preso ? 10 : 0)
                .arg(preso ? QStringLiteral("now() + interval '15 minutes'") : QStringLiteral("NULL"))
                .arg(gerente->Id()),
            apoio::db());
    };
    travar(true);
    // The password is the right one, so a refusal can come only from the lock.
    const QString teclas = QStringLiteral("gerentepreso Return senha-gerentepreso Return");
    // Checks the beginning of the text, because the time that follows changes on every run. It
    // reads the first box, so the list is cleared between windows.
    const auto conferir = [&caixas](const char* janela) {
        SCOPED_TRACE(janela);
        ASSERT_GE(caixas.count(), 1);
        EXPECT_TRUE(caixas.shown().front().text.startsWith(QStringLiteral("Usuário bloqueado por excesso de tentativas até ")))
            << caixas.shown().front().text.toStdString();
    };
    {
        TFrmSenha f;
        f.show();
        f.activateWindow();
        f.USUARIO_PK->setFocus();
        qvrtest::Balconista b(f.windowHandle(), teclas);
        ASSERT_TRUE(b.Digitar());
        // Even the right password must not release the action while the lock lasts.
        EXPECT_NE(f.result(), QDialog::Accepted);
        conferir("senha do gerente");
    }
    caixas.clear();
    {
        TFrmTelaBloqueioSuspender f;
        f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, true, QStringLiteral("janelas"),
                     QStringLiteral("Senha de Identificação"), QStringLiteral("LIBERAÇÃO DE SENHA"),
                     QStringLiteral("Aplicardescontopelo1"));
        f.resize(1024, 700);
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The script starts with the login, so the focus is put on that field first.
        f.EdtUsuario->setFocus();
        qvrtest::Balconista b(f.windowHandle(), teclas);
        ASSERT_TRUE(b.Digitar());
        EXPECT_NE(f.result(), QDialog::Accepted);
        conferir("tela de liberação");
    }
    caixas.clear();
    {
        // and a register suspended by that user, back with the right password
        TFrmTelaBloqueioSuspender f;
        // Here the user is the one given to Configurar and no login is typed: the script is Space,
        // the password and Enter.
        f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wSuspender, true, QStringLiteral("gerentepreso"),
                     QStringLiteral("GERENTEPRESO"), QStringLiteral("CAIXA SUSPENSO"), QString());
        f.resize(1024, 700);
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        qvrtest::Balconista b(f.windowHandle(), QStringLiteral("Space senha-gerentepreso Return"));
        ASSERT_TRUE(b.Digitar());
        // The register stays suspended: the window must not close on a locked login.
        EXPECT_TRUE(f.isVisible());
        conferir("caixa suspenso");
    }
    // The lock is in the database and would hold for 15 minutes after the test.
    travar(false);
}

// Two administrators on the same user: one switches him off and grants a right at another station
// while the users window here shows him; the name and the right changed here are saved over it
// without switching him on again nor dropping that right. A user deleted meanwhile is not saved.
TEST(Janelas, CadastroDeUsuariosGuardaOQueOutraEstacaoMudou)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("chefe_duas"), QStringLiteral("senha-chefe"), true);
    const int alvo = qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("alvo_duas"), QStringLiteral("senha-alvo"), false,
                                             {QStringLiteral("CadastroDeClientes1")});
    // The other station: a separate administrator connection whose changes the open window does
    // not hear of.
    platform::ControleAcesso outra(qvrtest::ConexaoAdministrador(apoio::db()));
    platform::ControleAcesso chefe(apoio::db());
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe_duas"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    FrmUsuarios f(chefe, false);
    f.show();
    auto* lista = f.findChild<QListWidget*>(QStringLiteral("Lista"));
    auto* nome = f.findChild<QLineEdit*>(QStringLiteral("Nome"));
    auto* arvore = f.findChild<QTreeWidget*>(QStringLiteral("Direitos"));
    // Selects the user by login in the list. If he is not there the selection stays as it was,
    // which the check on the name after each call catches.
    const auto mostrar = [&] {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text() == QLatin1String("alvo_duas")) lista->setCurrentRow(i);
    };
    const auto salvar = [&] {
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Salvar")) QTest::mouseClick(b, Qt::LeftButton);
    };
    mostrar();
    ASSERT_EQ(nome->text(), QStringLiteral("ALVO_DUAS"));

    // A copy of the stored user is changed and saved, as a window at the other station would do,
    // while this one still shows him active.
    platform::UsuarioAcesso u = *outra.Usuario(alvo);
    u.inativo = true;
    outra.SalvarUsuario(u);
    // The list holds the right he already had as well as the new one. The window here still shows
    // him with the first alone.
    outra.DefinirDireitos(alvo, {QStringLiteral("CadastroDeClientes1"), QStringLiteral("AberturaDeCaixa1")});

    // Selecting first makes the typing replace the old name and not add to it.
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("ALVO RENOMEADO"));
    // Ticks a third right, so the rights expected after saving come from three places:
    // CadastroDeClientes1 from before, AberturaDeCaixa1 from the other station and
    // InclusoDeVendas1 from here.
    for (QTreeWidgetItemIterator it(arvore); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String("InclusoDeVendas1")) (*it)->setCheckState(0, Qt::Checked);
    salvar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Dados gravados com sucesso!"));
    // The name comes from this window and the 1 from the other station. A window that saved
    // everything it shows would give "ALVO RENOMEADO|0".
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT ucusername || '|' || ucinative FROM uctabusers WHERE uciduser = %1").arg(alvo))
                  .toString(),
              QStringLiteral("ALVO RENOMEADO|1"));
    // (with the groups the window stores for the entries ticked in it)
    EXPECT_EQ(outra.Direitos(alvo), (QStringList{QStringLiteral("AberturaDeCaixa1"), QStringLiteral("CadastroDeClientes1"),
                                                QStringLiteral("Clientes1"), QStringLiteral("InclusoDeVendas1"),
                                                QStringLiteral("MnuCadastro"), QStringLiteral("Movimentao1"),
                                                QStringLiteral("Vendas1")}));

    // deleted at the other station while shown here
    mostrar();
    ASSERT_EQ(nome->text(), QStringLiteral("ALVO RENOMEADO"));
    // The window goes on showing the user, and the next save is aimed at an id that no longer
    // exists.
    outra.ExcluirUsuario(alvo);
    nome->selectAll();
    QTest::keyClicks(nome, QStringLiteral("ALVO DE NOVO"));
    salvar();
    EXPECT_EQ(caixas.last().text, QStringLiteral("Este usuário foi excluído em outra estação: nada foi gravado."));
    // Covers both ways he could come back: under his old id, or as a new user with the name just
    // typed.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabusers WHERE uciduser = %1 OR ucusername = 'ALVO DE NOVO'")
                               .arg(alvo))
                  .toInt(),
              0);
    // No right may be written either, since it would belong to nobody.
    EXPECT_EQ(apoio::valor(QStringLiteral("SELECT count(*) FROM uctabrights WHERE uciduser = %1").arg(alvo)).toInt(), 0);
    chefe.Logoff();
}

// The rights tree offers what the station's menu shows: one "Ordem de Serviço" group (the board's,
// for a shop), not the optician's beside it.
TEST(Janelas, ArvoreDeDireitosSoComOQueOMenuMostra)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("chefe_arvore"), QStringLiteral("senha-chefe"), true);
    platform::ControleAcesso chefe(apoio::db());
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe_arvore"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    // The expectation below holds for this line of business, so the test stops here if the
    // database is set to another.
    ASSERT_EQ(shell::RamoAtividade(), 1);
    FrmUsuarios f(chefe, true);
    f.show();
    auto* arvore = f.findChild<QTreeWidget*>(QStringLiteral("Direitos"));
    ASSERT_NE(arvore, nullptr);
    QStringList grupos;
    // Hidden items are skipped, so what is collected is what the administrator can see and tick.
    for (QTreeWidgetItemIterator it(arvore, QTreeWidgetItemIterator::NotHidden); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Ordem de Serviço")) grupos << (*it)->data(0, Qt::UserRole).toString();
    // Compares the whole list, so a second group with the same text fails the test even if the
    // right one is there.
    EXPECT_EQ(grupos, QStringList{QStringLiteral("OrdemdeServio1")});
}

// A profile made by ticking groups grants every entry of them (a cashier's "Caixa" and
// "Movimentação"), unticking a group clears its entries, and a profile without "Logoff" is
// questioned before it is stored ("Não": nothing stored).
TEST(Janelas, PerfilPorGruposConcedeSuasEntradas)
{
    platform::ScriptedMessageBox caixas;
    qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("chefe_perfil"), QStringLiteral("senha-chefe"), true);
    platform::ControleAcesso chefe(apoio::db());
    ASSERT_EQ(chefe.Entrar(QStringLiteral("chefe_perfil"), QStringLiteral("senha-chefe")), platform::ResultadoLogin::Aceito);
    FrmUsuarios f(chefe, true);
    f.show();
    auto* arvore = f.findChild<QTreeWidget*>(QStringLiteral("Direitos"));
    // Finds an entry by its component name, or gives nullptr. It is searched for on each call, so
    // no item pointer is kept across a save.
    const auto item = [&](const char* componente) -> QTreeWidgetItem* {
        for (QTreeWidgetItemIterator it(arvore); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == QLatin1String(componente)) return *it;
        return nullptr;
    };
    const auto salvar = [&] {
        for (QPushButton* b : f.findChildren<QPushButton*>())
            if (b->text() == QLatin1String("&Salvar")) QTest::mouseClick(b, Qt::LeftButton);
    };
    // Reads the stored rights of the profile. With no row string_agg gives NULL, which becomes an
    // empty text, and SkipEmptyParts turns that into an empty list instead of one with a blank in
    // it.
    const auto direitos = [] {
        return apoio::valor(QStringLiteral("SELECT string_agg(r.uccompname, ',' ORDER BY r.uccompname) FROM uctabrights r "
                                           "JOIN uctabusers u ON u.uciduser = r.uciduser WHERE u.uclogin = 'CAIXAS_GRUPO'"))
            .toString()
            .split(QLatin1Char(','), Qt::SkipEmptyParts);
    };
    // The query above looks the profile up by uclogin, so the name typed here is what ends up in
    // that column.
    QTest::keyClicks(f.findChild<QLineEdit*>(QStringLiteral("Nome")), QStringLiteral("CAIXAS_GRUPO"));
    ASSERT_NE(item("Caixa1"), nullptr);
    ASSERT_NE(item("Movimentao1"), nullptr);
    // Ticking a group changes its entries at once through the tree's signals, so the states can be
    // read right after, with no save.
    item("Caixa1")->setCheckState(0, Qt::Checked);
    item("Movimentao1")->setCheckState(0, Qt::Checked);
    EXPECT_EQ(item("AberturaDeCaixa1")->checkState(0), Qt::Checked);
    EXPECT_EQ(item("InclusoDeVendas1")->checkState(0), Qt::Checked);
    // A group nobody ticked must stay clear.
    EXPECT_EQ(item("Seguranca")->checkState(0), Qt::Unchecked);

    // Given before the save because the question is asked and answered inside that click.
    caixas.answer(false);  // no "Logoff": the question, and "Não" stores nothing
    salvar();
    ASSERT_GE(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QString::fromUtf8(kPerfilSemLogoff));
    EXPECT_TRUE(direitos().isEmpty());

    item("Logoff")->setCheckState(0, Qt::Checked);
    // One entry ticked among several leaves its group half ticked, not ticked.
    EXPECT_EQ(item("Seguranca")->checkState(0), Qt::PartiallyChecked);
    const int antes = caixas.count();
    salvar();
    // Exactly one more box: with "Logoff" ticked the question does not come, only the notice that
    // the data was saved.
    ASSERT_EQ(caixas.count(), antes + 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Dados gravados com sucesso!"));
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Information);
    const QStringList d = direitos();
    // Entries from both groups, and "Logoff" ticked on its own. Names are compared without regard
    // to case.
    for (const char* c : {"AberturaDeCaixa1", "FechamentoDeCaixa1", "RelatrioDeSangrias1", "InclusoDeVendas1",
                          "ManutenoDeVendas1", "Logoff"})
        EXPECT_TRUE(d.contains(QLatin1String(c), Qt::CaseInsensitive)) << c;
    // "Seguranca" was only half ticked, so the other entries under it must not have been stored
    // with "Logoff".
    EXPECT_FALSE(d.contains(QStringLiteral("CadastroDeUsurios"), Qt::CaseInsensitive));

    // the user of the profile may open what it shows
    const int perfil = apoio::valor(QStringLiteral("SELECT uciduser FROM uctabusers WHERE uclogin = 'CAIXAS_GRUPO'")).toInt();
    const int caixa = qvrtest::UsuarioDeTeste(apoio::db(), QStringLiteral("caixa_grupo"), QStringLiteral("senha-caixa"));
    // Links the user to the profile. He has no right of his own, so what TemDireito finds below
    // comes through the profile.
    qvrtest::comoAdministrador(QStringLiteral("UPDATE uctabusers SET ucprofile = %1 WHERE uciduser = %2").arg(perfil).arg(caixa),
                               apoio::db());
    EXPECT_TRUE(chefe.TemDireito(caixa, QStringLiteral("AberturaDeCaixa1")));
    EXPECT_TRUE(chefe.TemDireito(caixa, QStringLiteral("InclusoDeVendas1")));

    // unticking a group clears its entries
    item("Caixa1")->setCheckState(0, Qt::Unchecked);
    // Read before saving: the tree itself must follow the group in both directions.
    EXPECT_EQ(item("AberturaDeCaixa1")->checkState(0), Qt::Unchecked);
    salvar();
    EXPECT_FALSE(direitos().contains(QStringLiteral("AberturaDeCaixa1"), Qt::CaseInsensitive));
    // The user loses the right as soon as the profile does, without his own record being touched.
    EXPECT_FALSE(chefe.TemDireito(caixa, QStringLiteral("AberturaDeCaixa1")));
    // The other group was left ticked and must survive the second save.
    EXPECT_TRUE(chefe.TemDireito(caixa, QStringLiteral("InclusoDeVendas1")));
    chefe.Logoff();
}

// The release screen on a shop's 1366×768 display: the explanation of what is released is shown
// whole, the login panel and the clock fit on the screen, and the artwork is not covered by them.
TEST(Janelas, TelaDeLiberacaoInteiraEm1366x768)
{
    platform::ScriptedMessageBox caixas;
    UFuncoesUsuarios::Iniciar(&uc(), apoio::db());
    TFrmTelaBloqueioSuspender f;
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, true, QStringLiteral("janelas"),
                 QStringLiteral("Senha de Identificação"), QStringLiteral("LIBERAÇÃO DE SENHA"),
                 QStringLiteral("Alterarvalortotaldoltimoitem1"));
    // The size is fixed before showing, and the events processed afterwards let the layout settle
    // before anything is measured.
    f.resize(1366, 768);
    f.show();
    QApplication::processEvents();
    capturar(f, "liberacao_1366x768");
    const QRect tela = f.rect();
    // A widget's rectangle in the window's coordinates. geometry() would be relative to the
    // parent, which is wrong for fields that sit inside a panel.
    const auto dentro = [&](QWidget* w) { return QRect(w->mapTo(&f, QPoint(0, 0)), w->size()); };
    // The list's type is spelled out because the members are pointers to different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{f.GBLogin, f.LabelAcao, f.LabelTopo, f.LabelHora, f.LabelData,
                                                     f.EdtUsuario, f.EdtPass}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(tela.contains(dentro(w))) << dentro(w).x() << ',' << dentro(w).y() << ' ' << dentro(w).width() << 'x'
                                              << dentro(w).height();
    }
    // every line of the explanation has its room
    EXPECT_GE(f.LabelAcao->height(), f.LabelAcao->heightForWidth(f.LabelAcao->width()));
    // Goes with the height check above: a very narrow label could have room for all its lines in
    // height and still be hard to read.
    EXPECT_GE(f.LabelAcao->width(), 300);
    // These labels must be at least as wide as their text asks for, or the end would be cut off.
    for (QLabel* l : {f.LabelTopo, f.LabelHora, f.LabelData})
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
    // AreaLogo() is already in the window's coordinates, so the panel is mapped to them before the
    // two are compared.
    EXPECT_FALSE(f.AreaLogo().intersects(dentro(f.GBLogin)));
    EXPECT_TRUE(tela.contains(f.AreaLogo()));
    // the logo's name is drawn whole inside its square: its edges stay clear
    const QImage logo = PinturaBloqueio(f.imagens.logo, f.AreaLogo().size()).toImage();
    // Looks at the two outermost columns on each side, over the full height. One pixel there that
    // is not fully transparent means the drawing reaches the edge, and the ASSERT stops at the
    // first.
    for (int y = 0; y < logo.height(); ++y)
        for (int x : {0, 1, logo.width() - 2, logo.width() - 1})
            ASSERT_EQ(qAlpha(logo.pixel(x, y)), 0) << x << ',' << y;
}
