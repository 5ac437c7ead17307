// The e-mail dispatch: the station's account or, on the user's word, the installation's default one,
// the review dialog, the sending thread and its boxes; the password shows up nowhere.
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/email/enviaemail.h"
#include "shell/email/frm_enviar_email.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "smtp_standin.h"
#include "support/testdb.h"
#include "test_certs.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

#include <gtest/gtest.h>

using namespace UFuncoesGerais;

namespace {

// The directory name carries the process id, so two test processes running at once don't write
// over each other's certificates. It is worked out on the first call and stays the same for the
// rest of the run.
const qvrtest::TestCerts& certsEmail()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-email-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// The connection is opened on the first call and kept for the whole run. Copies of a QSqlDatabase
// refer to the same connection, so returning by value is cheap and the tests all see the same
// data.
QSqlDatabase db()
{
    static QSqlDatabase c = qvrtest::openConnection(QStringLiteral("email_teste"));
    return c;
}

// Qt calls the message handler in the thread that logs, and a sending runs in its own thread, so
// appends to g_log go through this lock.
QMutex g_logMutex;
QStringList g_log;
// While installed it takes the place of the previous handler: messages are collected for the check
// in TearDown() and are not passed on.
void coletor(QtMsgType, const QMessageLogContext&, const QString& texto)
{
    QMutexLocker l(&g_logMutex);
    g_log << texto;
}

const QString kSenha = QStringLiteral("S3nh@DaLoja!");

// A test gets a running server, an empty parametros_nota table and a fresh set of scripted boxes.
// It then writes its account with conta(), starts a sending and waits with AguardarEnvios() before
// it looks at the server or at the boxes.
struct Fixture : ::testing::Test {
    qvrtest::SmtpStandin* servidor = nullptr;
    platform::ScriptedMessageBox caixas;
    QtMessageHandler anterior = nullptr;

    void SetUp() override
    {
        // The same station number that conta() writes in the estacao column.
        funcoes::vParametrosEstacao = QStringLiteral("1");
        qvrtest::SmtpStandinOptions o;
        o.certFile = certsEmail().serverCert;
        o.keyFile = certsEmail().serverKey;
        o.password = kSenha.toStdString();
        servidor = new qvrtest::SmtpStandin(o);
        servidor->start();
        // The test server's certificate comes from a private authority, so the client is pointed
        // at that authority's certificate to be able to verify it.
        platform::Settings::setValue(QStringLiteral("Email"), QStringLiteral("ArquivoCA"),
                                     QString::fromStdString(certsEmail().caCert));
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota"), db());
        g_log.clear();
        // Installed last, after the log is emptied, and the previous handler is kept because
        // TearDown() has to put it back.
        anterior = qInstallMessageHandler(coletor);
    }
    void TearDown() override
    {
        // The wait comes first because a sending still under way uses the server, the boxes and
        // the log, which the next lines read or take down.
        EXPECT_TRUE(AguardarEnvios(20000));
        qInstallMessageHandler(anterior);
        // This runs after every test of the fixture, so the failure paths are also checked for a
        // password that leaks into the log or, below, into a box.
        for (const QString& l : g_log) EXPECT_FALSE(l.contains(kSenha)) << l.toStdString();
        for (const auto& c : caixas.shown()) EXPECT_FALSE(c.text.contains(kSenha)) << c.text.toStdString();
        servidor->stop();
        delete servidor;
        // The callbacks the tests register capture local variables of the test body by reference,
        // so none may stay registered for the next test.
        DefinirReabilitarBotoes(nullptr);
    }
    // Inserts the row without removing an earlier one, so a caller that changes the account
    // deletes first. In these tests ssl 1 goes with the servers started without implicitTls and 0
    // with the one that has it. With protegida false the password goes into the row in clear.
    void conta(const QString& host, int porta, int ssl, bool protegida = true)
    {
        funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, email_host, email_user, email_pass, "
                                           "email_port, email_ssl, emitente_nomefantasia) VALUES (1, 1, :h, "
                                           "'loja@example.com', :s, :p, :ssl, 'Mercado Boa Vista')"),
                            {{QStringLiteral(":h"), host},
                             {QStringLiteral(":s"), protegida ? platform::Segredos::proteger(kSenha) : kSenha},
                             {QStringLiteral(":p"), porta},
                             {QStringLiteral(":ssl"), ssl}},
                            db());
    }
    // Two recipients in one comma-separated string. A true result means only that the sending was
    // started; whether the server took the message is known after AguardarEnvios().
    bool envia(bool dialogo = false, bool notificar = true, const QStringList* anexos = nullptr)
    {
        return EnviaEmail(QStringLiteral("a@example.com,b@example.com"), QStringLiteral("Assunto"),
                          QStringLiteral("<p>corpo</p>"), anexos, 0, dialogo, notificar, db());
    }
};

}  // namespace

TEST_F(Fixture, AnUnconfiguredAccountAsksForTheDefaultOne)
{
    // Two ways for a row to be incomplete: an empty host with a good port, and a good host with
    // port 0.
    struct Caso {
        const char* host;
        int porta;
    } casos[] = {{"", 25}, {"127.0.0.1", 0}};
    for (const Caso& c : casos) {
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota"), db());
        conta(QString::fromLatin1(c.host), c.porta, 1);
        caixas.clear();
        // Answers are queued before the call, because the question is asked and answered inside
        // it.
        caixas.answer(false);
        EXPECT_FALSE(envia());
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text, kPerguntaContaPadrao);
    }
    // no row at all, and Yes: the installation's account (plain, upgraded by STARTTLS)
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota"), db());
    ContaPadraoEmail::Gravar(QStringLiteral("127.0.0.1"), QStringLiteral("loja@example.com"), kSenha,
                             QStringLiteral("QVR"));
    // Gravar() is given no port here, so the port the server is listening on is written straight
    // into the setting.
    platform::Settings::setValue(QStringLiteral("EmailPadrao"), QStringLiteral("Porta"), servidor->port());
    // Gravar() received the password in clear; what it left in the settings must already be
    // protected.
    EXPECT_TRUE(platform::Segredos::protegido(
        platform::Settings::value(QStringLiteral("EmailPadrao"), QStringLiteral("Senha")).toString()));
    caixas.clear();
    caixas.answer(true);
    EXPECT_TRUE(envia());
    ASSERT_TRUE(AguardarEnvios(20000));
    ASSERT_EQ(servidor->messages().size(), 1u);
    EXPECT_TRUE(servidor->messages()[0].session.startTls);
    EXPECT_FALSE(servidor->messages()[0].session.passwordInClear);
    // The question about the default account, then the notice of success.
    ASSERT_EQ(caixas.count(), 2);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Email enviado com sucesso!"));
}

TEST_F(Fixture, TheStationsAccountWithImplicitTls)
{
    // The server from SetUp() doesn't speak TLS from the first byte, so another takes its place.
    // It goes into the same pointer, which TearDown() stops and deletes, and the account is
    // written afterwards because it needs the new port.
    servidor->stop();
    delete servidor;
    qvrtest::SmtpStandinOptions o;
    o.implicitTls = true;
    o.certFile = certsEmail().serverCert;
    o.keyFile = certsEmail().serverKey;
    o.password = kSenha.toStdString();
    servidor = new qvrtest::SmtpStandin(o);
    servidor->start();
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 0);
    bool reabilitou = false;
    DefinirReabilitarBotoes([&] { reabilitou = true; });
    EXPECT_TRUE(envia(false, false));
    ASSERT_TRUE(AguardarEnvios(20000));
    ASSERT_EQ(servidor->messages().size(), 1u);
    const auto m = servidor->messages()[0];
    EXPECT_TRUE(m.session.tls);
    // The comma-separated string became two recipients of a single message.
    EXPECT_EQ(m.rcptTo, (std::vector<std::string>{"a@example.com", "b@example.com"}));
    // The sender's display name comes from emitente_nomefantasia in the row written by conta().
    EXPECT_NE(qvrtest::headerOf(m.data, "From").find("Mercado Boa Vista"), std::string::npos);
    EXPECT_EQ(caixas.count(), 0);  // no notification asked
    EXPECT_TRUE(reabilitou);
}

TEST_F(Fixture, ARefusedLoginIsReportedAfterTheCallReturnedTrue)
{
    qvrtest::SmtpScript r;
    r.refuseLogin = true;
    servidor->setScript(r);
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1, false);  // a password stored in clear is still read
    // The login takes place in the sending thread, so the call has already succeeded when the
    // server refuses; the error reaches the user through a box.
    EXPECT_TRUE(envia());
    ASSERT_TRUE(AguardarEnvios(20000));
    EXPECT_TRUE(servidor->messages().empty());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().kind, platform::MessageKind::Error);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Erro na autenticação de usuário: "))) << caixas.last().text.toStdString();
}

TEST_F(Fixture, AFailedSendingEnablesTheFormsButtonsAgain)
{
    qvrtest::SmtpScript r;
    // 554 is a permanent SMTP failure, given here to the message data after the login and the
    // recipients went through.
    r.refuseDataCode = 554;
    servidor->setScript(r);
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
    bool reabilitou = false;
    DefinirReabilitarBotoes([&] { reabilitou = true; });
    EXPECT_TRUE(envia());
    ASSERT_TRUE(AguardarEnvios(20000));
    EXPECT_TRUE(reabilitou);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Erro no Envio do email : ")));
}

TEST_F(Fixture, BatchesOfBlindCopiesWithOneNoticeForTheRun)
{
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
    qvrtest::SmtpScript r;
    r.refuseRcptContaining = "recusado";
    servidor->setScript(r);
    // With batches of 50, 3 addresses make one message and 120 make three, of 50, 50 and 20.
    // Address 70 falls in the second batch and is refused there, which must not stop the other 49
    // or the third batch.
    struct Caso {
        int enderecos;
        std::size_t mensagens;
        bool comRecusado;
    } casos[] = {{3, 1, false}, {120, 3, true}};
    for (const Caso& c : casos) {
        // A new server for each case, so messages() counts from zero. It needs the script set
        // again, and the account row is rewritten for its port.
        servidor->stop();
        delete servidor;
        qvrtest::SmtpStandinOptions o;
        o.certFile = certsEmail().serverCert;
        o.keyFile = certsEmail().serverKey;
        o.password = kSenha.toStdString();
        servidor = new qvrtest::SmtpStandin(o);
        servidor->setScript(r);
        servidor->start();
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_nota"), db());
        conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
        caixas.clear();
        QStringList d;
        for (int i = 0; i < c.enderecos; ++i)
            d << (c.comRecusado && i == 70 ? QStringLiteral("recusado@example.com") : QStringLiteral("c%1@example.com").arg(i));
        bool reabilitou = false;
        DefinirReabilitarBotoes([&] { reabilitou = true; });
        // The 50 is the batch size; the 2 comes back as the second argument of
        // TextoResultadoLotes() below.
        EXPECT_TRUE(EnviaEmailEmLotes(d, QStringLiteral("Promoção"), QStringLiteral("<p>oferta</p>"), {}, 50, 2, db()));
        ASSERT_TRUE(AguardarEnvios(30000));
        EXPECT_TRUE(reabilitou);
        const auto m = servidor->messages();
        ASSERT_EQ(m.size(), c.mensagens);
        std::size_t total = 0;
        for (const auto& x : m) {
            EXPECT_LE(x.rcptTo.size(), 50u);
            EXPECT_TRUE(qvrtest::headerOf(x.data, "To").empty());  // blind copies only
            total += x.rcptTo.size();
        }
        const int recusados = c.comRecusado ? 1 : 0;
        // For the second case 50 + 49 + 20 = 119, that is 120 less the refused one.
        EXPECT_EQ(total, std::size_t(c.enderecos - recusados));
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_EQ(caixas.last().text,
                  TextoResultadoLotes(c.enderecos - recusados, 2,
                                      c.comRecusado ? QStringList{QStringLiteral("recusado@example.com")} : QStringList{}));
    }
}

// A batched sending (a promotion) whose second batch the server refuses: the user is told that the
// first batch went, and the same message sent again goes only to the addresses that did not get
// it. Once it went whole, the same message sent later goes to everyone again.
TEST_F(Fixture, BatchesSentAgainAfterAFailureGoOnlyToTheRest)
{
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
    qvrtest::SmtpScript r;
    r.refuseDataCode = 554;
    // Connections count from 0. With batches of one address, c0 goes over connection 0 and the
    // refusal starts at the next, so c1 and c2 are left undelivered.
    r.fromConnection = 1;
    servidor->setScript(r);
    const QStringList d{QStringLiteral("c0@example.com"), QStringLiteral("c1@example.com"), QStringLiteral("c2@example.com")};
    // The boxes are cleared first, so the counts below cover one run. The call returns true in the
    // failing run too.
    const auto enviar = [&] {
        caixas.clear();
        EXPECT_TRUE(EnviaEmailEmLotes(d, QStringLiteral("Promoção"), QStringLiteral("<p>oferta</p>"), {}, 1, 0, db()));
        EXPECT_TRUE(AguardarEnvios(30000));
    };
    // Flattens the recipients of all messages since the server started. It accumulates over the
    // runs, hence d after the second and d + d after the third.
    const auto recebidos = [&] {
        QStringList r;
        for (const auto& m : servidor->messages())
            for (const auto& a : m.rcptTo) r << QString::fromStdString(a);
        return r;
    };
    enviar();
    EXPECT_EQ(recebidos(), QStringList{QStringLiteral("c0@example.com")});
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Erro no Envio do email : ")));
    EXPECT_TRUE(caixas.last().text.endsWith(
        QStringLiteral("\nO email já foi entregue a 1 endereço(s); enviado de novo, vai só aos demais.")))
        << caixas.last().text.toStdString();
    servidor->setScript({});
    enviar();
    EXPECT_EQ(recebidos(), d);
    ASSERT_EQ(caixas.count(), 1);
    // 2 addresses sent now and 1 skipped, c0 from the first run.
    EXPECT_EQ(caixas.last().text,
              TextoResultadoLotes(2, 0, {}) + QStringLiteral("\nEntregues no envio anterior, não enviados de novo: 1"));
    enviar();
    EXPECT_EQ(recebidos(), d + d);
    EXPECT_EQ(caixas.last().text, TextoResultadoLotes(3, 0, {}));
}

// The addresses an interrupted mailing reached are kept in the database as each batch goes, so the
// program started again (its memory gone), or another station, sends the same message to the rest
// only; once it went whole they are forgotten.
TEST_F(Fixture, AnInterruptedMailingIsTakenUpAfterTheProgramStartsAgain)
{
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
    // These rows outlive a test, so leftovers would disturb the comparison below.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM email_lotes_entregues"), db());
    qvrtest::SmtpScript r;
    r.refuseDataCode = 554;
    // Two batches get through this time, and the third is refused.
    r.fromConnection = 2;
    servidor->setScript(r);
    // The second address has capitals on purpose: it is stored in lower case and must still be
    // recognised as delivered when the mailing is repeated.
    const QStringList d{QStringLiteral("c0@example.com"), QStringLiteral("C1@Example.com"), QStringLiteral("c2@example.com")};
    const auto enviar = [&] {
        caixas.clear();
        EXPECT_TRUE(EnviaEmailEmLotes(d, QStringLiteral("Promoção de verão"), QStringLiteral("oferta"), {}, 1, 0, db()));
        EXPECT_TRUE(AguardarEnvios(30000));
    };
    // Reads the table directly, sorted so that the comparison doesn't depend on the order of
    // insertion.
    const auto guardados = [&] {
        QStringList r;
        QSqlQuery q(db());
        q.exec(QStringLiteral("SELECT endereco FROM email_lotes_entregues ORDER BY endereco"));
        while (q.next()) r << q.value(0).toString();
        return r;
    };
    enviar();
    ASSERT_EQ(servidor->messages().size(), 2u);
    EXPECT_EQ(guardados(), (QStringList{QStringLiteral("c0@example.com"), QStringLiteral("c1@example.com")}));

    servidor->setScript({});
    enviar();
    // Two messages from the first run and one from this; sending everything again would have made
    // five.
    ASSERT_EQ(servidor->messages().size(), 3u);
    EXPECT_EQ(servidor->messages().back().rcptTo, std::vector<std::string>{"c2@example.com"});
    EXPECT_EQ(caixas.last().text,
              TextoResultadoLotes(1, 0, {}) + QStringLiteral("\nEntregues no envio anterior, não enviados de novo: 2"));
    EXPECT_TRUE(guardados().isEmpty());
}

TEST_F(Fixture, TheDialogSendsWhatTheUserTyped)
{
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
    // Queued before the call, because envia() doesn't return until the dialog is closed. The timer
    // fires once the dialog's event loop is running, when FrmEnviarEmail is set.
    QTimer::singleShot(0, [] {
        ASSERT_NE(FrmEnviarEmail, nullptr);
        EXPECT_EQ(FrmEnviarEmail->email_destinatario->text(), QStringLiteral("a@example.com,b@example.com"));
        FrmEnviarEmail->email_destinatario->setText(QStringLiteral("outro@example.com"));
        FrmEnviarEmail->assunto->setText(QStringLiteral("Novo assunto"));
        FrmEnviarEmail->menssagem->setPlainText(QStringLiteral("<b>novo</b>"));
        FrmEnviarEmail->enviar->click();
    });
    // A list holding one empty name must count as no attachment; the check for the zip type below
    // confirms that no such part was added.
    const QStringList anexos{QString()};
    EXPECT_TRUE(envia(true, false, &anexos));
    ASSERT_TRUE(AguardarEnvios(20000));
    ASSERT_EQ(servidor->messages().size(), 1u);
    const auto m = servidor->messages()[0];
    EXPECT_EQ(m.rcptTo, std::vector<std::string>{"outro@example.com"});
    // The text typed in the plain editor is sent as the HTML part, with its tags unescaped.
    EXPECT_EQ(qvrtest::htmlPartOf(m.data), "<b>novo</b>");
    EXPECT_EQ(m.data.find("application/x-zip-compressed"), std::string::npos);
    EXPECT_EQ(FrmEnviarEmail, nullptr);
}

TEST_F(Fixture, ACancelledDialogSendsNothing)
{
    conta(QStringLiteral("127.0.0.1"), servidor->port(), 1);
    bool reabilitou = false;
    DefinirReabilitarBotoes([&] { reabilitou = true; });
    caixas.answer(false);  // "Deseja cancelar o Envio?" No: the dialog stays
    caixas.answer(true);   // then Yes
    QTimer::singleShot(0, [] {
        // close() asks its question before returning, so the first answer, No, is already used up
        // when visibility is checked, and the second close() gets the Yes.
        FrmEnviarEmail->close();
        EXPECT_TRUE(FrmEnviarEmail->isVisible());
        FrmEnviarEmail->close();
    });
    EXPECT_FALSE(envia(true));
    EXPECT_TRUE(reabilitou);
    EXPECT_EQ(caixas.count(), 2);
    // Looks at sessions and not at messages: the server wasn't even contacted.
    EXPECT_TRUE(servidor->sessions().empty());
}

TEST_F(Fixture, AProtectedPasswordWithoutTheKeyIsAPreparationError)
{
    // Written by hand because conta() would protect a real password, which could be read back.
    // This value has the form of a protected one but can't be opened.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_nota (estacao, loja, email_host, email_user, email_pass, "
                                       "email_port, email_ssl) VALUES (1, 1, '127.0.0.1', 'loja@example.com', "
                                       "'enc:v1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA', 25, 1)"),
                        db());
    // The password is needed before the sending starts, so the failure shows in the result itself
    // and the box is there without AguardarEnvios().
    EXPECT_FALSE(envia());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Ocorreu um erro no momento de Enviar o email, verifique!")));
}
