// The exchange windows offscreen: keys and clicks, the messages answered by the scripted box, the
// rows checked; bad input gets a clear message and loses nothing. PNGs go to QVR_CAPTURAS.
#include "exchange/ui/frm_backup.h"
#include "exchange/ui/frm_balanco_semestral.h"
#include "exchange/ui/frm_balancas.h"
#include "exchange/ui/frm_exporta_dados.h"
#include "exchange/ui/frm_importacao_exportacao.h"
#include "exchange/ui/frm_plano_fundo.h"
#include "exchange/ui/frm_relatorios_excel.h"
#include "exchange/ui/frm_sms.h"
#include "exchange/ui/frm_sintegra.h"
#include "exchange/ui/frm_transfere_produtos.h"
#include "exchange/ui/registro.h"
#include "shell/principal/tarefas/tarefas.h"
#include "platform/messagebox.h"
#include "platform/report/saida.h"
#include "reports/formdeclarado.h"
#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "apoio_exchange.h"
#include "support/https/https_standin.h"
#include "support/leitura_zip.h"
#include "platform/nome_conexao.h"
#include "support/proxy_commit.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QDir>
#include <QProcess>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "support/esperas.h"

using namespace exchange;
using funcoes::ExecuteSQL;
using funcoes::ValorSQL;

namespace {


// Fetched by name at each call; the connection itself is opened once, in SetUpTestSuite, and
// shared by all the tests of the fixture.
QSqlDatabase bancoForms() { return QSqlDatabase::database(QStringLiteral("forms")); }

// The station's SMS account at the gateway's stand-in.
ContaSMS contaDoGateway(const qvrtest::HttpsStandin& gateway)
{
    ContaSMS conta;
    // The address is that of the server started by the test, so each message ends up in
    // gateway.requests(), where it can be read back.
    conta.endereco = QString::fromStdString(gateway.baseUrl());
    conta.usuario = QStringLiteral("u");
    conta.senha = QStringLiteral("p");
    conta.codigo = QStringLiteral("1");
    return conta;
}

void capturaExchange(QWidget* w, const char* nome)
{
    // Without the variable nothing is drawn or written. The result of save() is not looked at, so
    // a picture that can't be written does not fail a test.
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty()) return;
    QDir().mkpath(pasta);
    w->grab().save(QDir(pasta).filePath(QString::fromLatin1(nome) + QStringLiteral(".png")));
}

// Typed as the keyboard would, accented letters included.
void digitar(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        int tecla = Qt::Key_unknown;
        // For ASCII letters and digits the Qt key code equals the upper-case character, so 'a'
        // becomes 0x41, Key_A. Others, such as 'ç', go with an unknown key and only their text,
        // and a filter has to judge them by that text.
        if (c.isLetterOrNumber() && c.unicode() < 128) tecla = c.toUpper().unicode();
        else if (c == u'?') tecla = Qt::Key_Question;
        QKeyEvent p(QEvent::KeyPress, tecla, Qt::NoModifier, QString(c));
        // sendEvent delivers straight to the widget before returning, so the field needs no focus
        // and the text can be checked right after the call.
        QCoreApplication::sendEvent(w, &p);
        QKeyEvent r(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &r);
    }
}

// The restore window with the program's closing and qvr-backup's start caught: what it would ask.
struct JanelaRestauracao {
    JanelaRestauracao(QSqlDatabase db, const OpcoesRestauracao& o) : f(db, o)
    {
        // The window is a member of this struct, so it must not delete itself when closed.
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        // Both callbacks keep a pointer to this struct, so it has to stay where it was built for
        // as long as the window may call them.
        f.fecharPrograma = [this] { fechou = true; };
        f.iniciar = [this](const PedidoRestauracao& p, QString*) {
            // Keeps the request and answers that the start went well, so the window goes on to
            // close the program as it would after a real start.
            pedido = p;
            return true;
        };
    }
    TFrmRestauraBkp f;
    bool fechou = false;
    // Empty until the window asks for a restore, which lets a test tell "nothing was started" from
    // a request with wrong contents.
    std::optional<PedidoRestauracao> pedido;
};

// Fixture of the window tests. Database rows survive from one test to the next, so the tests
// delete what they depend on or use codes of their own. The message box and the folder belong to
// the fixture object, which GoogleTest builds anew for each test, so no answer or file is carried
// over.
class Formularios : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The name must be the one that bancoForms() looks up.
        qvrtest::openConnection(QStringLiteral("forms"));
        UFuncoesProdutos::ServicoEstoque::PrepararAuditoria(bancoForms());
    }
    ConexaoPg conexao() const
    {
        const qvrtest::DbParams& p = qvrtest::testDb();
        // Filled by position: host, port, user, password, database.
        return {p.host, p.port, p.user, p.password, p.database};
    }
    // A custom dump of the test database, as the restore takes it.
    ::testing::AssertionResult dumpDoBanco(const QString& dump) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Passed in the environment, so pg_dump finds the password without prompting and it does
        // not appear among the arguments.
        env.insert(QStringLiteral("PGPASSWORD"), conexao().senha);
        p.setProcessEnvironment(env);
        // pg_dump is looked for in the PATH. The exclusions are the product's own, so the file has
        // the make-up of a real backup.
        p.start(QStringLiteral("pg_dump"), QStringList{QStringLiteral("--format"), QStringLiteral("custom"), QStringLiteral("--file"), dump}
                                               << conexao().Argumentos() << ExclusoesDoBackup() << QStringLiteral("--dbname")
                                               << conexao().banco);
        // Waits up to two minutes. A program that could not be started also ends in the failure
        // branch, because waitForFinished returns false for it.
        if (p.waitForFinished(120000) && p.exitCode() == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << p.readAllStandardError().toStdString();
    }
    // The restore window's options with its data folder made, a dump of the test database at `dump`,
    // and this connection named as this program's (no other station on the database).
    OpcoesRestauracao restauracaoPronta(const char* pasta, const QString& dump) const
    {
        OpcoesRestauracao o;
        o.conexao = conexao();
        o.pastaDados = tmp.filePath(QLatin1String(pasta));
        QDir().mkpath(o.pastaDados);
        // An EXPECT because the function returns a value: GoogleTest's ASSERT macros work only in
        // functions that return void.
        EXPECT_TRUE(dumpDoBanco(dump));
        // The name is put into the text because PostgreSQL's SET takes no bound parameters. It
        // carries station 1 and this process's id, by which the restore tells its own connection
        // from another station's.
        ExecuteSQL(QStringLiteral("set application_name = '%1'").arg(platform::NomeAplicacaoConexao(1, QCoreApplication::applicationPid())),
                   bancoForms());
        return o;
    }
    // Answers are queued with answer() and consumed in order; the boxes shown are kept for last(),
    // shown() and count(). clear() is called before a step whose boxes are to be counted from
    // zero.
    platform::ScriptedMessageBox caixas;
    // Deleted with the fixture, files included, so the backups and exports written here need no
    // clean-up.
    QTemporaryDir tmp;
};

TEST_F(Formularios, BackupPelaJanela)
{
    OpcoesBackup o;
    o.conexao = conexao();
    o.pastaDados = tmp.filePath(QStringLiteral("dados"));
    // With three empty strings for the configured folders, the only destination offered is the
    // default one under the data folder, the path expected in the first field.
    TFrmEfetuarBackup f(o, DestinosIniciais(o.pastaDados, QString(), QString(), QString()), ComandoDesligar{});
    // The window lives on the stack; deleting itself on close would destroy it twice. The other
    // windows of these tests are set the same way.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_EQ(f.caminho_backup->text(), PastaBackup(o.pastaDados));
    EXPECT_FALSE(f.CheckBox1->isEnabled());  // no shutdown command configured
    // a blank first folder: told, the field focused, nothing written
    f.caminho_backup->clear();
    // A real click, so the connection between the button and its handler is tested too. The
    // handler is called directly further down, where its return value is needed.
    QTest::mouseClick(f.Iniciar, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, kMsgPastaVazia);
    EXPECT_TRUE(QDir(PastaBackup(o.pastaDados)).entryList({QStringLiteral("*.zip")}).isEmpty());
    QTest::keyClicks(f.caminho_backup, PastaBackup(o.pastaDados));
    f.mostradetalhe->setChecked(true);
    // Returns only when the backup has ended, so the message, the button and the folder can be
    // checked at once.
    EXPECT_TRUE(f.IniciarClick());
    EXPECT_EQ(f.mensagem->text(), kMsgSucesso);
    EXPECT_TRUE(f.Iniciar->isEnabled());
    // Exactly one file, which also shows that the refused first attempt left nothing behind.
    EXPECT_EQ(QDir(PastaBackup(o.pastaDados)).entryList({QStringLiteral("*.zip")}).size(), 1);
    EXPECT_TRUE(f.detalhes->toPlainText().contains(QStringLiteral("pg_dump")));
    capturaExchange(&f, "exchange_backup");
    // a wrong password: the error box names the dump's failure
    o.conexao.senha = QStringLiteral("errada");
    // A new window, since the options are given at construction; only the password differs from
    // the run that worked.
    TFrmEfetuarBackup g(o, {PastaBackup(o.pastaDados)}, ComandoDesligar{});
    g.setAttribute(Qt::WA_DeleteOnClose, false);
    caixas.clear();
    EXPECT_FALSE(g.IniciarClick());
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("pg_dump"))) << caixas.last().text.toStdString();
}

// Alt+I Alt+I in one burst: one backup, its log and the folder show one, nothing asked about a file
// of the same name.
TEST_F(Formularios, IniciarDuasVezesNumaRajadaFazUmBackup)
{
    OpcoesBackup o;
    o.conexao = conexao();
    o.pastaDados = tmp.filePath(QStringLiteral("rajada"));
    TFrmEfetuarBackup f(o, DestinosIniciais(o.pastaDados, QString(), QString(), QString()), ComandoDesligar{});
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QApplication::setActiveWindow(&f);
    // the first key clicks once its press is shown; the second, typed while the backup works, is
    // the window's while it runs
    QPointer<TFrmEfetuarBackup> janela(&f);
    const auto teclar = [janela] {
        if (janela) QTest::keyClick(janela.data(), Qt::Key_I, Qt::AltModifier);
    };
    bool segunda = false;
    // Fires every 5 ms while the backup lets events through, which is the only time the second key
    // can arrive in the middle of the work.
    QTimer durante;
    QObject::connect(&durante, &QTimer::timeout, [&] {
        // The button's text marks the running backup. std::exchange sets the flag on the first
        // match, so the second key is typed once, however often the timer fires.
        if (f.Iniciar->text() == QStringLiteral("Iniciando...") && !std::exchange(segunda, true)) teclar();
    });
    durante.start(5);
    // Queued, so the first key is handled from the event loop like one from the keyboard, and not
    // inside this function.
    QMetaObject::invokeMethod(qApp, teclar, Qt::QueuedConnection);
    // Up to 10 seconds (200 turns of 50 ms). Both conditions are needed: before the first key is
    // handled the button is still enabled, so that alone would end the wait too soon.
    for (int i = 0; i < 200 && (!f.Iniciar->isEnabled() ||
                                QDir(PastaBackup(o.pastaDados)).entryList({QStringLiteral("*.zip")}).isEmpty());
         ++i)
        QTest::qWait(50);
    // Time for a second backup, had the second key been kept for later, to start and leave its
    // traces.
    QTest::qWait(200);
    // Without this the test could pass with only one key typed, when the backup ended before the
    // timer saw it running.
    EXPECT_TRUE(segunda);
    EXPECT_EQ(f.mensagem->text(), kMsgSucesso);
    EXPECT_EQ(QDir(PastaBackup(o.pastaDados)).entryList({QStringLiteral("*.zip")}).size(), 1);
    EXPECT_EQ(caixas.count(), 0);
    QFile log(QDir(PastaBackup(o.pastaDados)).filePath(QStringLiteral("Gerar_Backup.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    // The log is counted as well as the folder: a second run that overwrote the same file would
    // leave one zip but two of these entries.
    EXPECT_EQ(QString::fromUtf8(log.readAll()).count(QStringLiteral(" OK    pg_dump")), 1);
}

TEST_F(Formularios, SimAoFecharGravaUmBackup)
{
    const QByteArray antes = qgetenv("QVR_DATA_DIR");
    // The closing backup gets only the connection, so the folder is steered through the
    // environment to the test's own directory.
    qputenv("QVR_DATA_DIR", tmp.filePath(QStringLiteral("programa")).toUtf8());
    bool rodou = false;
    caixas.answer(true);
    // The question goes through the program's usual function, which the scripted box answers with
    // Yes; rodou takes the result of the backup itself, apart from what the offer returns.
    EXPECT_TRUE(shell::OfereceBackup(false, QString(), [](const QString& p) { return funcoes::Pergunta(p); },
                                     [&] { rodou = exchange_ui::EfetuarBackupAoFechar(bancoForms()); }));
    // Put back before the checks, so the tests that follow do not inherit this folder.
    qputenv("QVR_DATA_DIR", antes);
    EXPECT_EQ(caixas.shown().at(0).text, shell::kPerguntaBackup);
    EXPECT_TRUE(rodou);
    EXPECT_EQ(QDir(tmp.filePath(QStringLiteral("programa/BACKUP"))).entryList({QStringLiteral("Backup*.zip")}).size(), 1);
}

TEST_F(Formularios, RestauracaoConfereAntesDeFechar)
{
    OpcoesRestauracao o;
    o.conexao = conexao();
    o.pastaDados = tmp.filePath(QStringLiteral("dados"));
    JanelaRestauracao j(bancoForms(), o);
    TFrmRestauraBkp& f = j.f;
    bool& fechou = j.fechou;
    std::optional<PedidoRestauracao>& pedido = j.pedido;
    f.show();
    // No file chosen: refused with its own message before anything is read.
    EXPECT_FALSE(f.incluirClick());
    EXPECT_EQ(caixas.last().text, kMsgArquivoVazio);
    QFile ruim(tmp.filePath(QStringLiteral("ruim.zip")));
    ruim.open(QIODevice::WriteOnly);
    // Starts with the signature of a ZIP entry and then breaks off, so neither the extension nor
    // the first bytes are enough for the file to be accepted.
    ruim.write("PK\x03\x04 cortado");
    ruim.close();
    f.caminho_backup->setText(ruim.fileName());
    EXPECT_FALSE(f.incluirClick());
    // The program must still be open: once it closes for a restore, the clerk has no window left
    // to choose another file in.
    EXPECT_FALSE(fechou);
    // a wrong file (a line of SQL) refused before anything else, the data intact
    QFile sql(tmp.filePath(QStringLiteral("ok.sql")));
    sql.open(QIODevice::WriteOnly);
    sql.write("select 1;\n");
    sql.close();
    f.caminho_backup->setText(sql.fileName());
    caixas.clear();
    EXPECT_FALSE(f.incluirClick());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("não é um backup do sistema"))) << caixas.last().text.toStdString();
    EXPECT_FALSE(fechou);
    // a real dump passes the file check; another station connected stops it there, named
    const QString dump = tmp.filePath(QStringLiteral("banco.backup"));
    ASSERT_TRUE(dumpDoBanco(dump));
    f.caminho_backup->setText(dump);
    ExecuteSQL(QStringLiteral("set application_name = '%1'").arg(platform::NomeAplicacaoConexao(1, QCoreApplication::applicationPid())),
               bancoForms());
    // a database the stations' role does not own (the shop's protection): restored by its owner,
    // whose account comes from the data folder's pg-dono, never among the arguments
    if (const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO"); !dono.isEmpty()) {
        // The connection's role no longer owns the database from here on, the situation in which
        // the restore has to use another account.
        qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(conexao().banco, dono), bancoForms());
        QDir().mkpath(o.pastaDados);
        QFile pg(QDir(o.pastaDados).filePath(QStringLiteral("pg-dono")));
        ASSERT_TRUE(pg.open(QIODevice::WriteOnly));
        pg.write(QStringLiteral("[BancoDados]\r\nUsuario=%1\r\nSenha=senha-do-dono\r\n").arg(dono).toUtf8());
        pg.close();
        caixas.clear();
        caixas.answer(true);
        EXPECT_TRUE(f.incluirClick());
        // Ownership goes back before the ASSERT that follows, because a failed ASSERT leaves the
        // test and the later ones need the database as it was.
        qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(conexao().banco, conexao().usuario),
                                   bancoForms());
        ASSERT_TRUE(pedido.has_value());
        EXPECT_EQ(pedido->opcoes.conexao.usuario, dono);
        EXPECT_EQ(pedido->opcoes.conexao.senha, QStringLiteral("senha-do-dono"));
        // The restore connects as the owner but still carries the stations' role, which is a
        // separate field of the request.
        EXPECT_EQ(pedido->opcoes.papelEstacoes, conexao().usuario);
        const QStringList args = ArgumentosRestauracao(*pedido);
        // Reads the argument right after the option's name. Were the option absent, indexOf would
        // give -1 and this would compare the first argument, which is not the owner's name.
        EXPECT_EQ(args.value(args.indexOf(QStringLiteral("--usuario-dono")) + 1), dono);
        // Arguments can be read by other users in the system's process list, so the password must
        // not be among them.
        EXPECT_FALSE(args.contains(QStringLiteral("senha-do-dono")));
        EXPECT_TRUE(fechou);
        // The recorded request, the flag and the account file are cleared, so the refusal tested
        // next can't pass or fail because of this block.
        pedido.reset();
        fechou = false;
        QFile::remove(pg.fileName());
    }
    QSqlDatabase outra = qvrtest::openConnection(QStringLiteral("forms_outra"));
    // A second connection named as station 2 with another process id, so the check counts it as
    // somebody else's.
    ExecuteSQL(QStringLiteral("set application_name = '%1'").arg(platform::NomeAplicacaoConexao(2, 4242)), outra);
    caixas.clear();
    EXPECT_FALSE(f.incluirClick());
    const QString aviso = caixas.last().text;
    EXPECT_TRUE(aviso.contains(QStringLiteral("outras conexões"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Estação 2"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("usuário ") + conexao().usuario)) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("desde ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
        << aviso.toStdString();
    // This program's own connection is open too but must not be listed; it is recognised by the
    // name set earlier in the test.
    EXPECT_FALSE(aviso.contains(QStringLiteral("Estação 1"))) << aviso.toStdString();
    EXPECT_FALSE(pedido.has_value());
    EXPECT_FALSE(fechou);
    outra.close();
    capturaExchange(&f, "exchange_restauracao");
}

// The program kept open after the restore was started (a window refused the close): qvr-backup is
// already waiting for it, and the button pressed again starts no second one.
TEST_F(Formularios, RestauracaoIniciadaNaoIniciaOutraSeOProgramaFicaAberto)
{
    // The extension is not .zip: the window takes the custom dump of pg_dump directly as well.
    const QString dump = tmp.filePath(QStringLiteral("aberto.backup"));
    JanelaRestauracao j(bancoForms(), restauracaoPronta("dados-aberto", dump));
    int iniciadas = 0;
    // Replaces the callback of the struct. It counts the starts and reports success each time, as
    // ++iniciadas is above 0 from the first call on.
    j.f.iniciar = [&](const PedidoRestauracao&, QString*) { return ++iniciadas > 0; };
    // Does nothing, so the program stays open after the start, as when another window refuses to
    // close.
    j.f.fecharPrograma = [] {};
    j.f.show();
    j.f.caminho_backup->setText(dump);
    for (int i = 0; i < 2; ++i) {
        // A Yes is ready for each press, so a second start would not be held back merely by an
        // unanswered question.
        caixas.answer(true);
        QTest::mouseClick(j.f.incluir, Qt::LeftButton);
    }
    EXPECT_EQ(iniciadas, 1);
}

// Without pg-dono the window asks the owner's account: a mistyped password is refused there, the
// program kept open and nothing started; the right one goes on to the restore as the owner.
TEST_F(Formularios, RestauracaoPeloDonoDigitadoConfereASenha)
{
    const QString dono = qEnvironmentVariable("QVR_TEST_PGDONO");
    const QString senhaDono = qEnvironmentVariable("QVR_TEST_PGDONOPASSWORD");
    // Both the role and its password are needed, since the test types the password into the
    // dialog; without them it is skipped and not failed.
    if (dono.isEmpty() || senhaDono.isEmpty()) GTEST_SKIP() << "sem o dono do banco (QVR_TEST_PGDONO) neste cluster";
    const QString dump = tmp.filePath(QStringLiteral("dono.backup"));
    const OpcoesRestauracao o = restauracaoPronta("dados-sem-dono", dump);
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(conexao().banco, dono), bancoForms());
    JanelaRestauracao j(bancoForms(), o);
    TFrmRestauraBkp& f = j.f;
    bool& fechou = j.fechou;
    std::optional<PedidoRestauracao>& pedido = j.pedido;
    f.show();
    f.caminho_backup->setText(dump);
    // the owner's user as offered (Enter), then the password typed
    const auto responderDono = [](const QString& senha) {
        // Two answers in the order the dialogs come: an empty text, which leaves the offered user
        // as it is, and then the password.
        auto respostas = std::make_shared<QStringList>(QStringList{QString(), senha});
        // The function schedules itself again, so it is held by a shared pointer that each pending
        // timer can copy; a plain local would be gone when the timer fires.
        auto responder = std::make_shared<std::function<void()>>();
        *responder = [respostas, responder] {
            // incluirClick() does not return while a dialog is open, so the typing has to come
            // from a timer that looks for the modal window on top.
            QWidget* d = QApplication::activeModalWidget();
            auto* campo = d && d->isVisible() ? d->findChild<QLineEdit*>() : nullptr;
            if (campo) {
                QTest::keyClicks(campo, respostas->takeFirst());
                QTest::keyClick(campo, Qt::Key_Return);
            }
            // Tries again every 10 ms while an answer is left. If no dialog is open yet, nothing
            // is taken from the list and the same answer waits for the next turn.
            if (!respostas->isEmpty()) QTimer::singleShot(10, *responder);
        };
        // Scheduled before incluirClick() is called and fired once its dialog runs the event loop.
        QTimer::singleShot(0, *responder);
    };
    caixas.clear();
    caixas.answer(true);
    responderDono(QStringLiteral("senha-errada"));
    // A wrong password has to be noticed while the program is still open; after the closing there
    // would be no window to report it in.
    EXPECT_FALSE(f.incluirClick());
    ASSERT_FALSE(caixas.shown().empty());
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("não conferem"))) << caixas.last().text.toStdString();
    EXPECT_FALSE(pedido.has_value());
    EXPECT_FALSE(fechou);
    caixas.clear();
    caixas.answer(true);
    // The same window is used again, so the refusal must have left it ready for another attempt.
    responderDono(senhaDono);
    EXPECT_TRUE(f.incluirClick());
    // The database returns to the stations' role before the ASSERT, which could leave the test
    // early.
    qvrtest::comoAdministrador(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(conexao().banco, conexao().usuario),
                               bancoForms());
    ASSERT_TRUE(pedido.has_value());
    EXPECT_EQ(pedido->opcoes.conexao.usuario, dono);
    EXPECT_EQ(pedido->opcoes.conexao.senha, senhaDono);
    EXPECT_TRUE(fechou);
}

TEST_F(Formularios, ExportacaoSemServidorDizNoRotulo)
{
    ferramentas::ConfiguracaoCentral c;
    c.host = QStringLiteral("127.0.0.1");
    // Nothing is expected to listen on port 1 of this machine, so the connection is refused at
    // once instead of running into a timeout.
    c.porta = 1;
    TFrmExportaDados f(bancoForms(), c, QStringLiteral("1"));
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // Switches from one day to a period: the first date's label changes and the final date
    // appears.
    f.CheckBox2->setChecked(true);
    EXPECT_EQ(f.Label4->text(), QStringLiteral("Data inicial"));
    EXPECT_TRUE(f.data_final->isVisible());
    EXPECT_FALSE(f.Button1Click());
    // what was tried and why it failed, in Portuguese
    EXPECT_EQ(f.Label2->text(), kMsgSemConexaoCentral + QStringLiteral("\nServidor 127.0.0.1, porta 1, usuário \"\", banco "
                                                                       "\"\".\nMotivo: o servidor recusou a conexão: não há "
                                                                       "banco de dados atendendo nesse endereço e porta (confira "
                                                                       "a porta e se o serviço do servidor está ativo)."));
    // The failure is told in the label alone; a box would stop an unattended export until somebody
    // answered it.
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_TRUE(f.Button1->isEnabled());
    capturaExchange(&f, "exchange_exportacao");
}

// A closed register and a product of the day (the stock snapshot marks the date as exported) on
// this store, and the central server's settings.
ferramentas::ConfiguracaoCentral diaParaExportar(const qvrtest::DbParams& central, const QDate& dia, int numero)
{
    // Registers left on this date by another test would change the export, so they go first. The
    // one number given serves as the register's number and as the product's code, and the caller
    // uses it to delete the register afterwards.
    ExecuteSQL(QStringLiteral("delete from caixa where data = :d"), {{":d", dia}}, bancoForms());
    ExecuteSQL(QStringLiteral("insert into caixa (numero, estacao, data, fechado, abertura_total) values (:n, 1, :d, 'S', 0)"),
               {{":n", numero}, {":d", dia}}, bancoForms());
    // Leaves a single product, the "Produtos: 1" that one of the callers looks for in the message.
    ExecuteSQL(QStringLiteral("delete from produtos_estoque; delete from produtos"), bancoForms());
    ExecuteSQL(QStringLiteral("insert into produtos (codigo, nome, un, estoque, custo, preco_vista) values (:n, 'CHA', 'UN', 1, 1, 2)"),
               {{":n", numero}}, bancoForms());
    ferramentas::ConfiguracaoCentral c;
    c.host = central.host;
    c.porta = central.port;
    c.banco = central.database;
    c.usuario = central.user;
    c.senha = central.password;
    return c;
}

TEST_F(Formularios, ExportacaoConcluidaDesligaEFecha)
{
    // a second database of the cluster as the central server, with its store row
    static const qvrtest::DbParams central = qvrtest::createDatabase(QStringLiteral("formcentral"), false);
    QSqlDatabase r = qvrtest::openConnection(QStringLiteral("forms_central"), &central);
    ExecuteSQL(QStringLiteral("create table loja (codigo serial primary key, cnpj varchar(20))"), r);
    ExecuteSQL(QStringLiteral("insert into loja (cnpj) values ('1')"), r);
    const QDate dia(2024, 3, 6);
    const ferramentas::ConfiguracaoCentral c = diaParaExportar(central, dia, 901);
    ComandoDesligar desligar;
    // A command that does nothing, present so that the box for shutting down is enabled; in the
    // backup window, without a command, the same kind of box is disabled.
    desligar.programa = QStringLiteral("/bin/true");
    TFrmExportaDados f(bancoForms(), c, QStringLiteral("1"), desligar);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    int desligamentos = 0;
    // Takes the place of the real shutdown and counts the requests.
    f.aoDesligar = [&](const ComandoDesligar& d) {
        EXPECT_EQ(d.programa, QStringLiteral("/bin/true"));
        ++desligamentos;
    };
    f.show();
    f.data_exportacao->setDate(dia);
    ASSERT_TRUE(f.CheckBox1->isEnabled());
    f.CheckBox1->setChecked(true);
    // the first run creates the tables and commits, no restart asked: 200 ms later the shutdown,
    // 200 ms after that the form closes
    EXPECT_TRUE(f.Button1Click()) << f.Resultado().mensagem.toStdString();
    EXPECT_TRUE(f.Resultado().mensagem.contains(QStringLiteral("Tabelas criadas no servidor central"))) << f.Resultado().mensagem.toStdString();
    EXPECT_EQ(f.Label2->text(), kMsgExportado);
    // The click has returned and the shutdown is still to come: it is delayed, so the final
    // message can be read first.
    EXPECT_EQ(desligamentos, 0);
    // Pumps the event loop until the delayed call arrives, with 2 seconds allowed for slow
    // machines.
    QTRY_COMPARE_WITH_TIMEOUT(desligamentos, 1, 2000);
    EXPECT_EQ(f.Label2->text(), QStringLiteral("O Computador está sendo Desligado...!"));
    QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 2000);
    // the date already exported: told, no shutdown, the form stays
    f.show();
    EXPECT_FALSE(f.Button1Click());
    EXPECT_EQ(caixas.last().text, kMsgJaExportado);
    // Longer than the two delays of 200 ms together, so a shutdown scheduled by mistake would have
    // happened by now.
    QTest::qWait(500);
    EXPECT_EQ(desligamentos, 1);
    EXPECT_TRUE(f.isVisible());
    // The register, the stock rows and the product are removed, as the fixture does not clear
    // tables between tests.
    ExecuteSQL(QStringLiteral("delete from caixa where numero = 901; delete from produtos_estoque; delete from produtos"), bancoForms());
}

// A new, empty central server: the window's one run makes what it needs, copies the day and says
// what it created and copied; no restart is asked.
TEST_F(Formularios, ExportacaoParaServidorNovoDizOQueCopiou)
{
    static const qvrtest::DbParams central = qvrtest::createDatabase(QStringLiteral("formcentralnovo"), false);
    const QDate dia(2024, 3, 7);
    const ferramentas::ConfiguracaoCentral c = diaParaExportar(central, dia, 902);
    TFrmExportaDados f(bancoForms(), c, QStringLiteral("2"));
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    f.data_exportacao->setDate(dia);
    // Emptied so that the box read afterwards is known to come from this run.
    caixas.clear();
    EXPECT_TRUE(f.Button1Click()) << f.Resultado().mensagem.toStdString();
    ASSERT_GT(caixas.count(), 0);
    // The box and the result carry the same text, so a caller that reads only Resultado() learns
    // what the clerk was told.
    EXPECT_EQ(caixas.last().text, f.Resultado().mensagem);
    EXPECT_TRUE(caixas.last().text.startsWith(kMsgExportado + QStringLiteral("\rTabelas criadas no servidor central: Lojas, ")))
        << caixas.last().text.toStdString();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("Produtos: 1"))) << caixas.last().text.toStdString();
    // A successful run closes the window by itself after a short delay.
    QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 2000);
    ExecuteSQL(QStringLiteral("delete from caixa where numero = 902; delete from produtos_estoque; delete from produtos"), bancoForms());
}

// A station logged in before the store's CNPJ was registered: the window reads it at its run; with
// none registered it says so (not "store not found").
TEST_F(Formularios, ExportacaoLeOCnpjCadastradoDepoisDoLogin)
{
    static const qvrtest::DbParams central = qvrtest::createDatabase(QStringLiteral("formcentralcnpj"), false);
    const QDate dia(2024, 3, 8);
    const ferramentas::ConfiguracaoCentral c = diaParaExportar(central, dia, 903);
    // Opened without a CNPJ and without a reader for it, so the first click has nothing to go by.
    TFrmExportaDados f(bancoForms(), c, QString());
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    f.data_exportacao->setDate(dia);
    caixas.clear();
    EXPECT_FALSE(f.Button1Click());
    ASSERT_GT(caixas.count(), 0);
    EXPECT_EQ(caixas.last().text, kMsgSemCnpjCentral);
    QString cadastrado;
    // The reader returns the captured variable. It is still empty at the second click and is
    // filled before the third, so the window must ask again at each run and not keep the first
    // answer.
    f.lerCnpj = [&] { return cadastrado; };
    EXPECT_FALSE(f.Button1Click());
    cadastrado = QStringLiteral("3");
    EXPECT_TRUE(f.Button1Click()) << f.Resultado().mensagem.toStdString();
    QSqlDatabase r = qvrtest::openConnection(QStringLiteral("forms_central_cnpj"), &central);
    // All the stores of the table are joined, so the runs refused for lack of a CNPJ must not have
    // created a row of their own.
    EXPECT_EQ(ValorSQL(QStringLiteral("select string_agg(cnpj, ',') from loja"), {}, r).toString(), QStringLiteral("3"));
    r.close();
    QTRY_VERIFY_WITH_TIMEOUT(!f.isVisible(), 2000);
    ExecuteSQL(QStringLiteral("delete from caixa where numero = 903; delete from produtos_estoque; delete from produtos"), bancoForms());
}

TEST_F(Formularios, TransferenciaPelaJanela)
{
    ExecuteSQL(QStringLiteral("delete from transfere_produtos; delete from produtos_estoque; delete from produtos"), bancoForms());
    // Stock 2 and cost 10.5: the numbers behind the amounts checked below.
    ExecuteSQL(QStringLiteral("insert into produtos (codigo, nome, un, estoque, custo, preco_vista) values (10, 'CAFE', 'UN', 2, 10.5, 15)"),
               bancoForms());
    // Catches what would go to the preview, so the printed texts can be read without a printer or
    // a window.
    report::HostSaidaRoteiro saida;
    TFrmTransfereProdutos f(bancoForms(), {QStringLiteral("MARIA"), 1, QStringLiteral("Transferencia de Produtos")},
                            QStringLiteral("11.111.111/0001-11"));
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // Chosen without an extension; the file is expected on disk with .txt added.
    const QString arquivo = tmp.filePath(QStringLiteral("envio"));
    f.escolherArquivoSalvar = [&] { return arquivo; };
    f.show();
    {
        // a store without its CNPJ: told, before anything is asked
        TFrmTransfereProdutos semCnpj(bancoForms(), {QStringLiteral("MARIA"), 1, QStringLiteral("Transferencia de Produtos")}, QString());
        semCnpj.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_FALSE(semCnpj.CarregarClick());
        // The message for the missing CNPJ has to come first: no file chooser was given to this
        // window.
        EXPECT_EQ(caixas.last().text, kMsgSemCnpj);
    }
    EXPECT_FALSE(f.ExportarClick());
    EXPECT_EQ(caixas.last().text, kMsgListaVazia);
    EXPECT_FALSE(f.ImprimirLista(false));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum produto incluso na Lista"));
    // Lower case and only the start of the name: the search has to find CAFE all the same.
    QTest::keyClicks(f.ChavePesquisa, QStringLiteral("caf"));
    QTest::keyClick(f.ChavePesquisa, Qt::Key_Return);
    ASSERT_EQ(f.produtos->rowCount(), 1);
    f.produtos->setCurrentCell(0, 0);
    f.AdicionarLista();
    ASSERT_EQ(f.envio->rowCount(), 1);
    // more than the stock: asked; No puts the quantity back
    caixas.answer(false);
    f.envio->item(0, 4)->setText(QStringLiteral("3"));
    EXPECT_EQ(f.envio->item(0, 4)->text(), QStringLiteral("1"));
    // 1,5 with a decimal comma is within the stock and accepted without a question. It then is the
    // value that must survive the invalid text.
    f.envio->item(0, 4)->setText(QStringLiteral("1,5"));
    f.envio->item(0, 4)->setText(QStringLiteral("abc"));  // refused, kept
    EXPECT_EQ(f.envio->item(0, 4)->text(), QStringLiteral("1,5"));
    caixas.clear();
    // The answers are used in the order of the questions: first the confirmation of the sending,
    // then the printing.
    caixas.answer(true);
    caixas.answer(true);  // and the list printed
    EXPECT_TRUE(f.ExportarClick());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Deseja imprimir a Lista?"));
    ASSERT_EQ(saida.visualizados.size(), 1u);
    // the line's total is its cost times its quantity
    const QStringList impresso = saida.visualizados[0].textos();
    EXPECT_TRUE(impresso.contains(QStringLiteral("CAFE"))) << impresso.join(u'|').toStdString();
    // 10.5 times 1.5 gives 15,75, written with a decimal comma.
    EXPECT_TRUE(impresso.contains(QStringLiteral("15,75"))) << impresso.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(arquivo + QStringLiteral(".txt")));
    // 2 less the 1.5 sent leaves 0.500 in the database.
    EXPECT_EQ(ValorSQL(QStringLiteral("select estoque::numeric(14,3)::text from produtos where codigo = 10"), {}, bancoForms()).toString(),
              QStringLiteral("0.500"));
    // the stock shown is the stock left
    ASSERT_EQ(f.produtos->rowCount(), 1);
    EXPECT_EQ(f.produtos->item(0, 4)->text(), QStringLiteral("0,50"));
    capturaExchange(&f, "exchange_transferencia");
    // the movements of the day: the send listed, nothing received
    auto* rel = static_cast<relatorios::FormDeclarado*>(f.relatorio);
    f.paginas->setCurrentIndex(2);
    rel->de->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    rel->ate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    caixas.clear();
    rel->confirmar->click();
    // With the choice as it opens, the report looks for receipts, and this store has only sent.
    EXPECT_EQ(caixas.last().text, QStringLiteral("Nenhum registro encontrado!!"));
    for (QRadioButton* r : rel->findChildren<QRadioButton*>())
        if (r->text() == QStringLiteral("Saída")) r->setChecked(true);
    caixas.clear();
    rel->confirmar->click();
    EXPECT_EQ(caixas.count(), 0);
    // The second preview: the first was the list printed at the sending.
    EXPECT_EQ(saida.visualizados.size(), 2u);
    // the same store's file is refused on receiving
    f.escolherArquivoAbrir = [&] { return arquivo + QStringLiteral(".txt"); };
    EXPECT_FALSE(f.CarregarClick());
    EXPECT_EQ(caixas.last().text, kMsgMesmoCnpj);
    {
        // another station of this store, whose parameters hold the CNPJ without its punctuation: the
        // same store, refused all the same, nothing listed
        TFrmTransfereProdutos irma(bancoForms(), {QStringLiteral("MARIA"), 1, QStringLiteral("Transferencia de Produtos")},
                                   QStringLiteral("11111111000111"));
        irma.setAttribute(Qt::WA_DeleteOnClose, false);
        irma.escolherArquivoAbrir = f.escolherArquivoAbrir;
        caixas.clear();
        EXPECT_FALSE(irma.CarregarClick());
        EXPECT_EQ(caixas.last().text, kMsgMesmoCnpj);
        EXPECT_EQ(irma.recebimento->rowCount(), 0);
    }

    // Another store, its emitter registered after the window opened: it receives without a
    // restart, the known code matched; the same file offered again is refused by Enter (No), and
    // taken again only when the desk says Yes, which is logged.
    qvrtest::comoAdministrador(QStringLiteral("delete from log"), bancoForms());
    ExecuteSQL(QStringLiteral("delete from parametros_nota where estacao = 77"), bancoForms());
    TFrmTransfereProdutos outra(bancoForms(), {QStringLiteral("JOSE"), 2, QStringLiteral("Transferencia de Produtos")}, QString());
    outra.setAttribute(Qt::WA_DeleteOnClose, false);
    // The reader looks up station 77's row at each call. That row is inserted only after the
    // window exists, so a value read at opening would be empty.
    outra.estacao = 77;
    outra.lerCnpj = [] { return CnpjEmitente(bancoForms(), 77); };
    outra.escolherArquivoAbrir = f.escolherArquivoAbrir;
    ExecuteSQL(QStringLiteral("insert into parametros_nota (estacao, loja, emitente_cnpj) values (77, 1, '22.222.222/0001-22')"),
               bancoForms());
    caixas.clear();
    caixas.answer(false);  // no print
    ASSERT_TRUE(outra.CarregarClick()) << caixas.last().text.toStdString();
    ASSERT_EQ(outra.recebimento->rowCount(), 1);
    // The item keeps code 10, which this database already has, so the receipt adds to that
    // product.
    EXPECT_EQ(outra.recebimento->item(0, 0)->text(), QStringLiteral("10"));
    ASSERT_TRUE(outra.ImportarClick());
    const auto estoque = [] {
        return ValorSQL(QStringLiteral("select estoque::numeric(14,3)::text from produtos where codigo = 10"), {}, bancoForms()).toString();
    };
    // 0.5 left after the sending plus 1.5 received.
    EXPECT_EQ(estoque(), QStringLiteral("2.000"));
    caixas.clear();
    EXPECT_FALSE(outra.CarregarClick());  // no answer scripted: the default button
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Este arquivo já foi importado em"))) << caixas.last().text.toStdString();
    EXPECT_EQ(outra.recebimento->rowCount(), 0);
    // Yes to taking the file again, then No to printing.
    caixas.answer(true);
    caixas.answer(false);  // no print
    ASSERT_TRUE(outra.CarregarClick());
    ASSERT_TRUE(outra.ImportarClick());
    // 2 plus another 1.5: a file accepted for the second time counts in full.
    EXPECT_EQ(estoque(), QStringLiteral("3.500"));
    // Without a filter, so the ordinary receipt must not have been logged: only the repeated one
    // is, with its station and user.
    EXPECT_EQ(ValorSQL(QStringLiteral("select estacao || ':' || nome_usuario from log"), {}, bancoForms()).toString(),
              QStringLiteral("77:JOSE"));
    ExecuteSQL(QStringLiteral("delete from parametros_nota where estacao = 77"), bancoForms());
}

// The send's and the receive's commit answered to no one and the connection not made again (the
// server out of reach): the clerk is told that whether the stock moved is not known, never that
// nothing changed; the send's file is not put in place.
TEST_F(Formularios, TransferenciaSemRespostaNemConexaoNaoDizQueNadaMudou)
{
    ExecuteSQL(QStringLiteral("delete from transfere_produtos; delete from produtos_estoque; delete from produtos; "
                              "insert into produtos (codigo, nome, un, estoque, custo, preco_vista) values (10, 'CAFE', "
                              "'UN', 2, 10, 15)"),
               bancoForms());
    // Reads over the direct connection and not through the proxy, so it still sees what the server
    // holds when the window has lost its own link.
    const auto estoque = [] {
        return ValorSQL(QStringLiteral("select estoque::numeric(14,3)::text from produtos where codigo = 10"), {}, bancoForms()).toString();
    };
    LinhaTransferencia l;
    l.codigo = 10;
    l.nome = QStringLiteral("CAFE");
    l.qtd = Decimal::fromInt(3);
    l.custo = Decimal::fromInt(10);
    l.precoVista = Decimal::fromInt(15);
    const QString recebido = tmp.filePath(QStringLiteral("de_outra_loja.txt"));
    {
        QFile a(recebido);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        // Written under another store's CNPJ, since a file of the receiving store would be refused
        // before it got to the commit.
        a.write(ArquivoTransferencia(QStringLiteral("22.222.222/0001-22"), {l}));
    }
    const QString enviado = tmp.filePath(QStringLiteral("sem_resposta"));
    qvrtest::ProxyCommit proxy;
    // Each case has a step that fills the window, a step that writes, the start of the message and
    // the stock the server should then hold. The order matters: the second case starts from the
    // stock left by the first.
    const struct {
        const char* nome;
        std::function<bool(TFrmTransfereProdutos&)> preparar, gravar;
        QString fala, estoque;
    } casos[] = {
        {"envio",
         [&](TFrmTransfereProdutos& f) {
             f.escolherArquivoSalvar = [&] { return enviado; };
             QTest::keyClicks(f.ChavePesquisa, QStringLiteral("caf"));
             QTest::keyClick(f.ChavePesquisa, Qt::Key_Return);
             if (f.produtos->rowCount() != 1) return false;
             f.produtos->setCurrentCell(0, 0);
             f.AdicionarLista();
             // Queued in the preparation and used by the sending itself. One unit goes out, the
             // quantity a line starts with, so the stock falls from 2 to 1.
             caixas.answer(true);  // the file made and the stock taken out
             return f.envio->rowCount() == 1;
         },
         [](TFrmTransfereProdutos& f) { return f.ExportarClick(); }, funcoes::MensagemDesfechoIncerto(kIncertezaEnvio), QStringLiteral("1.000")},
        {"recebimento",
         [&](TFrmTransfereProdutos& f) {
             f.escolherArquivoAbrir = [&] { return recebido; };
             caixas.answer(false);  // no print
             // The file must have been matched to product 10 before the commit is cut. It brings
             // 3, so the stock goes from 1 to 4.
             return f.CarregarClick() && f.recebimento->rowCount() == 1 && f.recebimento->item(0, 0)->text() == QStringLiteral("10");
         },
         [](TFrmTransfereProdutos& f) { return f.ImportarClick(); }, funcoes::MensagemDesfechoIncerto(kIncertezaRecebimento), QStringLiteral("4.000")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        proxy.ComConexao(QStringLiteral("transferencia_sem_resposta"), [&](QSqlDatabase db) {
            TFrmTransfereProdutos f(db, {QStringLiteral("MARIA"), 1, QStringLiteral("Transferencia de Produtos")},
                                    QStringLiteral("11.111.111/0001-11"));
            f.setAttribute(Qt::WA_DeleteOnClose, false);
            f.show();
            caixas.clear();
            ASSERT_TRUE(c.preparar(f)) << caixas.last().text.toStdString();
            // Taken as a base because the proxy is shared by both cases and its counter goes on
            // from one to the next.
            const int cortes = proxy.Cortes();
            // Armed only after the preparation, so that loading and searching work normally and
            // the cut falls on the commit of the sending or the receipt.
            proxy.CortarProximoCommit();
            proxy.RecusarLigacoes(true);
            EXPECT_FALSE(c.gravar(f));
            // Connections are allowed again before the next case opens its own.
            proxy.RecusarLigacoes(false);
            // Exactly one commit was cut, so the test did reach the uncertain moment it is about.
            EXPECT_EQ(proxy.Cortes(), cortes + 1);
            EXPECT_TRUE(caixas.last().text.startsWith(c.fala)) << caixas.last().text.toStdString();
            EXPECT_FALSE(caixas.last().text.contains(QStringLiteral("nada foi alterado")));
            EXPECT_EQ(estoque(), c.estoque);  // the server had posted it
        });
    }
    // Checked after both cases: although the stock did leave, the file must not be found under its
    // final name, because the window could not confirm the sending.
    EXPECT_FALSE(QFile::exists(enviado + QStringLiteral(".txt")));
}

// "Carregar Produtos" pressed again on the same file does not list its lines twice, and files loaded
// together and received at once are each known afterwards as received.
TEST_F(Formularios, TransferenciaCarregadaDuasVezesEntraUmaVez)
{
    ExecuteSQL(QStringLiteral("delete from transfere_produtos; delete from produtos_estoque; delete from produtos; "
                              "insert into produtos (codigo, nome, un, estoque, custo, preco_vista) values (10, 'CAFE', "
                              "'UN', 0, 10, 15), (20, 'ACUCAR', 'UN', 0, 4, 6)"),
               bancoForms());
    // Writes a file with a single product line and returns its path. Both files come from the same
    // other store and differ in product and quantity, so each can be followed in the stock.
    const auto arquivo = [&](const char* nome, qint64 codigo, const char* qtd) {
        LinhaTransferencia l;
        l.codigo = codigo;
        l.nome = QStringLiteral("ITEM");
        l.qtd = Decimal::fromString(QString::fromLatin1(qtd));
        l.custo = Decimal::fromInt(5);
        l.precoVista = Decimal::fromInt(9);
        const QString caminho = tmp.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ArquivoTransferencia(QStringLiteral("11.111.111/0001-11"), {l}));
        return caminho;
    };
    const QString a = arquivo("a.txt", 10, "2"), b = arquivo("b.txt", 20, "3");
    TFrmTransfereProdutos f(bancoForms(), {QStringLiteral("JOSE"), 2, QStringLiteral("Transferencia de Produtos")},
                            QStringLiteral("22.222.222/0001-22"));
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // The chooser returns this variable, so assigning another path is all it takes to pick another
    // file.
    QString escolhido = a;
    f.escolherArquivoAbrir = [&] { return escolhido; };
    caixas.answer(false);  // no print
    ASSERT_TRUE(f.CarregarClick());
    caixas.clear();
    EXPECT_FALSE(f.CarregarClick());  // the same file again
    // Still one line: doubled lines would be received as twice the quantity.
    EXPECT_EQ(f.recebimento->rowCount(), 1);
    escolhido = b;
    caixas.answer(false);
    ASSERT_TRUE(f.CarregarClick());
    ASSERT_EQ(f.recebimento->rowCount(), 2);
    // One receipt for the lines of both files. Each file must be remembered separately, or the
    // loop below would load one of them again.
    ASSERT_TRUE(f.ImportarClick());
    // Both products started at 0, so the figures are the files' own quantities, 2 and 3, each
    // entered once.
    EXPECT_EQ(ValorSQL(QStringLiteral("select string_agg(codigo || ':' || estoque::numeric(14,3), ',' order by codigo) "
                                      "from produtos"),
                       {}, bancoForms())
                  .toString(),
              QStringLiteral("10:2.000,20:3.000"));
    for (const QString& c : {a, b}) {
        SCOPED_TRACE(c.toStdString());
        escolhido = c;
        caixas.clear();
        // No answer is queued, so the question takes its default, which is to refuse.
        EXPECT_FALSE(f.CarregarClick());  // Enter: kept out
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Este arquivo já foi importado em"))) << caixas.last().text.toStdString();
    }
}

// A large catalogue opens on one page of names; a code typed finds a product past it.
TEST_F(Formularios, TransferenciaAbreNumaPagina)
{
    // 250 products whose names run against their codes: 1001 is ITEM 999 and 1250 is ITEM 750. A
    // page sorted by code would therefore show the wrong end.
    ExecuteSQL(QStringLiteral("insert into produtos (codigo, nome, un, estoque, custo, preco_vista) select g, 'ITEM ' || (2000 - g), "
                              "'UN', 1, 1, 2 from generate_series(1001, 1250) g"),
               bancoForms());
    TFrmTransfereProdutos f(bancoForms(), {QStringLiteral("MARIA"), 1, QStringLiteral("Transferencia de Produtos")},
                            QStringLiteral("11.111.111/0001-11"));
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // The page must be full and no larger than its limit, although more products than that exist.
    ASSERT_EQ(f.produtos->rowCount(), kPaginaTransferencia);
    // the first names in order; the last ones are past the page
    QStringList nomes;
    for (int i = 0; i < f.produtos->rowCount(); ++i) nomes << f.produtos->item(i, 1)->text();
    EXPECT_TRUE(std::is_sorted(nomes.begin(), nomes.end()));
    EXPECT_TRUE(nomes.contains(QStringLiteral("ITEM 750")));
    EXPECT_FALSE(nomes.contains(QStringLiteral("ITEM 999")));
    // 1001 is the lowest code but has the last of the ITEM names, so it can be found only if the
    // search goes to the database and not just through the rows already shown.
    QTest::keyClicks(f.ChavePesquisa, QStringLiteral("1001"));
    QTest::keyClick(f.ChavePesquisa, Qt::Key_Return);
    ASSERT_EQ(f.produtos->rowCount(), 1);
    EXPECT_EQ(f.produtos->item(0, 1)->text(), QStringLiteral("ITEM 999"));
    // Removed by the range of codes, so the other tests don't have to search a large catalogue.
    ExecuteSQL(QStringLiteral("delete from produtos where codigo between 1001 and 1250"), bancoForms());
}

TEST_F(Formularios, SmsTeclasEMarcas)
{
    ExecuteSQL(QStringLiteral("delete from smsenviados; delete from receber; delete from clientes"), bancoForms());
    // 21 clients, one more than a single sending accepts.
    for (int i = 1; i <= 21; ++i)
        ExecuteSQL(QStringLiteral("insert into clientes (codigo, nome, celular) values (:c, :n, '(17)9912-3456')"),
                   {{":c", i}, {":n", QStringLiteral("CLIENTE %1").arg(i)}}, bancoForms());
    qvrtest::HttpsStandin gateway{exchange_teste::SemTls()};
    gateway.start();
    // Answers every request with success, so the refusals seen in this test come from the window
    // and not from the gateway.
    gateway.setDefault({200, "", {}, "<retorno><ind_sucesso>S</ind_sucesso><msg_retorno/></retorno>"});
    const ContaSMS conta = contaDoGateway(gateway);
    TFrmSMS f(bancoForms(), [conta] { return conta; });
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // The question mark, the hyphen, the ç and the ã are dropped, which turns "Ação-1" into "Ao1".
    digitar(f.mensagem, QStringLiteral("Oi? Ação-1"));
    EXPECT_EQ(f.mensagem->toPlainText(), QStringLiteral("Oi Ao1"));
    // Enter goes on to the next field, in the message too, and writes nothing
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.mensagem->setFocus();
    QTest::keyClick(f.mensagem, Qt::Key_Return);
    EXPECT_EQ(f.mensagem->toPlainText(), QStringLiteral("Oi Ao1"));
    EXPECT_FALSE(f.mensagem->hasFocus());
    // The focus is on whatever field follows; the test asks only that Enter moves it on again, so
    // a change in the field order does not break it.
    QWidget* seguinte = QApplication::focusWidget();
    ASSERT_NE(seguinte, nullptr);
    QTest::keyClick(seguinte, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), seguinte);
    // a mobile number has eleven digits: all of them reach the gateway and the log; a click past
    // the blanks of the empty field still lets them be typed
    QTest::mouseClick(f.celular, Qt::LeftButton, {}, QPoint(f.celular->width() - 5, f.celular->height() / 2));
    QTest::keyClicks(f.celular, QStringLiteral("17991234567"));
    EXPECT_TRUE(f.Button1Click());
    EXPECT_EQ(caixas.last().text, kMsgSmsEnviado);
    // The log keeps the number with its mask, while the request checked next carries the digits
    // alone.
    EXPECT_EQ(ValorSQL(QStringLiteral("select celular || '|' || mensagem from smsenviados"), {}, bancoForms()).toString(),
              QStringLiteral("(17)99123-4567|Oi Ao1"));
    ASSERT_EQ(gateway.requests().size(), 1u);
    // The recorded target has only the path and the query, so a scheme and a host are put in front
    // to let QUrl parse it.
    EXPECT_EQ(QUrlQuery(QUrl(QString::fromStdString("http://x" + gateway.requests()[0].target)))
                  .queryItemValue(QStringLiteral("to")),
              QStringLiteral("17991234567"));
    // After a sending only the characters of the mask are left, so the next number can't be mixed
    // with the last one.
    EXPECT_TRUE(f.celular->text().remove(u'(').remove(u')').remove(u'-').trimmed().isEmpty());
    ExecuteSQL(QStringLiteral("delete from smsenviados"), bancoForms());
    // each page at its own size
    f.cxPageControl1->setCurrentIndex(2);
    EXPECT_EQ(f.width(), 700);
    f.cxPageControl1->setCurrentIndex(0);
    EXPECT_EQ(f.size(), QSize(502, 302));
    f.cxPageControl1->setCurrentIndex(1);
    EXPECT_EQ(f.size(), QSize(885, 415));
    f.CarregarLista();
    ASSERT_EQ(f.grade->rowCount(), 21);
    // Marked one by one as a click would do. The 21st is one too many: the message appears and the
    // mark is taken off again.
    for (int i = 0; i < 21; ++i) f.grade->item(i, 3)->setCheckState(Qt::Checked);
    EXPECT_EQ(caixas.last().text, kMsgMaximoSms);
    EXPECT_EQ(f.grade->item(20, 3)->checkState(), Qt::Unchecked);
    QTest::keyClicks(f.cxMemo1, QStringLiteral("Promo hoje"));
    // Returns how many messages were sent; each leaves a row in the log, counted in the table and
    // then in the grid.
    EXPECT_EQ(f.Button2Click(), 20);
    EXPECT_EQ(ValorSQL(QStringLiteral("select count(*) from smsenviados"), {}, bancoForms()).toInt(), 20);
    f.cxPageControl1->setCurrentIndex(2);
    EXPECT_EQ(f.log->rowCount(), 20);
    // the window opened on another station refills the store's list: this one's marks are gone, and
    // its send says so instead of sending
    {
        // Building the second window is enough, and it is closed at once: the list lives in the
        // database, so refilling it there also clears the marks of the first window.
        TFrmSMS outra(bancoForms(), [conta] { return conta; });
        outra.setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // The number of requests before the click, so that "nothing sent" is checked at the gateway
    // too and not just by the returned 0.
    const size_t pedidos = gateway.requests().size();
    EXPECT_EQ(f.Button2Click(), 0);
    EXPECT_EQ(caixas.last().text, kMsgListaRecarregada);
    EXPECT_EQ(gateway.requests().size(), pedidos);
    capturaExchange(&f, "exchange_sms");
}

// The gateway's refusal is shown as the gateway wrote it: a markup in its text is neither drawn
// nor a link the clerk could follow to open a file of the station.
TEST_F(Formularios, SmsRecusaDoGatewayMostradaComoTexto)
{
    qvrtest::HttpsStandin gateway{exchange_teste::SemTls()};
    gateway.start();
    const QString recusa = QStringLiteral("Saldo <b>insuficiente</b>: <a href=\"file:///bin/sh\">recarregue</a>");
    // The markup is escaped for XML, so once parsed the reply reads exactly as the text kept in
    // recusa.
    gateway.setDefault({200, "", {}, "<retorno><ind_sucesso>N</ind_sucesso><msg_retorno>Saldo &lt;b&gt;insuficiente&lt;/b&gt;: "
                                     "&lt;a href=\"file:///bin/sh\"&gt;recarregue&lt;/a&gt;</msg_retorno></retorno>"});
    const ContaSMS conta = contaDoGateway(gateway);
    TFrmSMS f(bancoForms(), [conta] { return conta; });
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QTest::keyClicks(f.mensagem, QStringLiteral("Oi"));
    QTest::mouseClick(f.celular, Qt::LeftButton, {}, QPoint(f.celular->width() - 5, f.celular->height() / 2));
    QTest::keyClicks(f.celular, QStringLiteral("17991234567"));
    // The real message window takes the place of the scripted one, because what matters is how the
    // label draws the text. The previous host is kept to be put back.
    platform::MessageBoxHost* anterior = platform::messageBoxHost();
    platform::setMessageBoxHost(platform::windowMessageBoxHost());
    // A value no text format has, so a box that never appeared can't be taken for a correct one.
    int formato = -1;
    QString mostrado;
    QTimer relogio;
    relogio.setInterval(15);
    // The click does not return while its box is open, so a timer reads the box and closes it from
    // within the box's event loop.
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible()) return;
        // qt_msgbox_label is the object name that Qt gives to the label holding a message box's
        // text.
        if (const auto* l = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            formato = int(l->textFormat());
            mostrado = l->text();
        }
        caixa->accept();
    });
    relogio.start();
    EXPECT_FALSE(f.Button1Click());
    relogio.stop();
    // Put back before the checks, so a failure in them does not leave real windows waiting for an
    // answer in other tests.
    platform::setMessageBoxHost(anterior);
    // Plain text has to be set explicitly: Qt's automatic format would take this message for rich
    // text and draw the link.
    EXPECT_EQ(formato, int(Qt::PlainText));
    EXPECT_EQ(mostrado, recusa);
    ExecuteSQL(QStringLiteral("delete from smsenviados"), bancoForms());
}

TEST_F(Formularios, PlanoDeFundoCriaALinhaDaEstacao)
{
    // The station starts without a row, so an update alone would save nothing: the row has to be
    // created.
    ExecuteSQL(QStringLiteral("delete from parametros_backup where estacao = 77"), bancoForms());
    TFrmBackup f(bancoForms(), 77);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    QString carregado;
    // Records the path instead of loading a picture, so the file does not have to exist.
    f.carregarPlanoFundo = [&](const QString& c) {
        carregado = c;
        return true;
    };
    f.caminho_papel_de_parede->setText(QStringLiteral("/tmp/fundo.png"));
    // No to the confirmation: the click reports that nothing was done, and only the Yes that
    // follows loads and saves.
    caixas.answer(false);
    EXPECT_FALSE(f.cxButton1Click());
    caixas.answer(true);
    EXPECT_TRUE(f.cxButton1Click());
    EXPECT_EQ(carregado, QStringLiteral("/tmp/fundo.png"));
    EXPECT_EQ(ValorSQL(QStringLiteral("select caminho_papel_de_parede from parametros_backup where estacao = 77"), {}, bancoForms()).toString(),
              QStringLiteral("/tmp/fundo.png"));
}


TEST_F(Formularios, SintegraPelasTeclas)
{
    QSqlDatabase db = bancoForms();
    // One sale of 14 November 2026, inside the period typed below.
    ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; INSERT INTO vendas1 (numero, emissao, np, total, numero_cfe) "
                              "VALUES (9201, '2026-11-14', 'N', 10.00, 10)"),
               {}, db);
    // The emitter's data leave out the responsible person on purpose; that gap is what the list of
    // errors has to show.
    const QVariantMap emitente = {{QStringLiteral("emitente_cnpj"), QStringLiteral("12.345.678/0001-90")},
                                  {QStringLiteral("emitente_ie"), QStringLiteral("123.456.789")},
                                  {QStringLiteral("emitente_uf"), QStringLiteral("SP")},
                                  {QStringLiteral("emitente_telefone"), QStringLiteral("(11) 3333-4444")}};
    TFrmSintegra f(db, [emitente] { return emitente; });
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.pasta = tmp.filePath(QStringLiteral("Sintegra"));
    f.show();
    // no start date: told, and the field keeps the focus
    QTest::mouseClick(f.Confirmar, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Favor informe a data inicial"));
    EXPECT_TRUE(QDir(f.pasta).entryList(QDir::Files).isEmpty());
    // typed at once, Enter going to the next field
    f.de->setFocus();
    f.de->setCursorPosition(0);
    // Only digits are typed; the separators of the date belong to the field's mask.
    QTest::keyClicks(f.de, QStringLiteral("01112026"));
    QTest::keyClick(f.de, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.ate);
    f.ate->setCursorPosition(0);
    QTest::keyClicks(f.ate, QStringLiteral("30112026"));
    f.ComboBox5->setCurrentIndex(1);
    caixas.clear();
    f.Confirmar->setFocus();
    // Enter on the focused button has to run it, whereas in a date field it moves to the next one.
    QTest::keyClick(f.Confirmar, Qt::Key_Return);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().caption, QStringLiteral("informação"));
    const QStringList arquivos = QDir(f.pasta).entryList(QDir::Files);
    // One file, because the attempt without a date wrote none.
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].startsWith(QStringLiteral("ArquivoSintegra_")));
    // the missing responsible person is listed, and stays there after a second run
    EXPECT_TRUE(f.mmErros->toPlainText().contains(QStringLiteral("Responsavel não informado")));
    f.ConfirmarClick();
    // Two after the second run: the list is added to and not cleared, so the earlier messages can
    // still be read.
    EXPECT_EQ(f.mmErros->toPlainText().count(QStringLiteral("Responsavel não informado")), 2);
    capturaExchange(&f, "exchange_sintegra");
    QTest::keyClick(f.de, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Formularios, BalancasPelasJanelas)
{
    QSqlDatabase db = bancoForms();
    // The other products are taken off the scale list first, so the exports below hold these two
    // and nothing else.
    ExecuteSQL(QStringLiteral("UPDATE produtos SET balanca = 'N'; DELETE FROM produtos WHERE codigo IN (9401, 9402);"
                              "INSERT INTO produtos (codigo, nome, un, preco_vista, balanca, ativo, validade) VALUES "
                              "(9401, 'MORTADELA', 'KG', 19.9, 'S', true, 10), (9402, 'COXINHA', 'UN', 4.5, 'S', true, 1)"),
               {}, db);
    TFrmExportaProdutosFilizolaSmartEditor f(db);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.pasta = tmp.filePath(QStringLiteral("Filizola"));
    f.show();
    // no folder: said so by name, nothing written
    f.confirmar->setFocus();
    // The folder has been named but not created yet, which gives the message with its path and
    // leaves the window open for another try.
    QTest::keyClick(f.confirmar, Qt::Key_Return);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, MensagemPastaBalanca(f.pasta));
    EXPECT_TRUE(f.isVisible());
    QDir().mkpath(f.pasta);
    caixas.clear();
    EXPECT_TRUE(f.confirmarClick());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Dados Exportados Com Sucesso !"));
    EXPECT_FALSE(f.isVisible());
    QFile cad(QDir(f.pasta).filePath(QStringLiteral("CADTXT.TXT")));
    ASSERT_TRUE(cad.open(QIODevice::ReadOnly));
    // Code in 6 digits, P for the product sold by KG and U for the one by UN, the name padded to a
    // fixed width, then the price in cents in 7 digits and the shelf life in 3. So 19.9 and 10
    // days give 0001990 and 010.
    EXPECT_EQ(cad.readAll(), QByteArray("009401PMORTADELA             0001990010\r\n009402UCOXINHA               0000450001\r\n"));

    TFrmExportaToledo t(db);
    t.setAttribute(Qt::WA_DeleteOnClose, false);
    t.pasta = tmp.filePath(QStringLiteral("Toledo"));
    QDir().mkpath(t.pasta);
    t.show();
    // The space bar works on the focused option as a click would, so the choice is tested from the
    // keyboard.
    QTest::keyClick(t.cbAmanha, Qt::Key_Space);
    EXPECT_TRUE(t.confirmarClick());
    EXPECT_TRUE(QFile::exists(QDir(t.pasta).filePath(QStringLiteral("TXITENS.TXT"))));

    // Notes the files that would be opened instead of starting another program.
    struct Area : relatorios::Area {
        QStringList abertos;
        void abrir(const QString& a) override { abertos << a; }
    } area;
    relatorios::setAreaTrabalho(&area);
    TFrmExposrtarListaProdutosBalanca l(db);
    l.setAttribute(Qt::WA_DeleteOnClose, false);
    l.arquivoPlanilha = tmp.filePath(QStringLiteral("lista.xlsx"));
    l.show();
    EXPECT_EQ(l.grade->model()->rowCount(), 2);
    // By name COXINHA comes before MORTADELA, the reverse of the codes 9402 and 9401, so the first
    // row shows which order is in use.
    QTest::mouseClick(l.rbNome, Qt::LeftButton);
    l.CarregaTabela();
    EXPECT_EQ(l.grade->model()->index(0, 1).data().toString(), QStringLiteral("COXINHA"));
    EXPECT_EQ(l.cxButton1Click(), l.arquivoPlanilha);
    EXPECT_EQ(area.abertos, QStringList{l.arquivoPlanilha});
    // An .xlsx is a ZIP archive whose texts normally sit in this shared table, so headings and
    // names are looked for here.
    const QString textos = qvrtest::lerDoZip(l.arquivoPlanilha, QStringLiteral("xl/sharedStrings.xml"));
    for (const char* t2 : {"Codigo", "Nome", "Tipo Unidade", "COXINHA"}) EXPECT_TRUE(textos.contains(QString::fromLatin1(t2))) << t2;
    // area is a local variable, so the global pointer to it has to be cleared before the test
    // ends.
    relatorios::setAreaTrabalho(nullptr);
    // "Imprimir": the preview of the grid as shown, titled, on A4 landscape, rows in the grid's order
    {
        report::HostSaidaRoteiro saida;
        caixas.clear();
        QTest::mouseClick(l.cxButton2, Qt::LeftButton);
        EXPECT_EQ(caixas.count(), 0);
        // The click goes straight to the preview, with no dialog of printing options before it.
        EXPECT_EQ(saida.opcoesMostradas, 0);
        ASSERT_EQ(saida.visualizados.size(), 1u);
        const report::Documento& doc = saida.visualizados[0];
        ASSERT_EQ(doc.quantidadePaginas(), 1);
        const report::PaginaModelo& pg = doc.paginas[0];
        EXPECT_NEAR(pg.tamanhoMm.width(), 297, 0.5);
        EXPECT_NEAR(pg.tamanhoMm.height(), 210, 0.5);
        EXPECT_EQ(pg.textosDaBanda(QStringLiteral("titulo")), QStringList{QStringLiteral("Lista De Produtos de Balança")});
        EXPECT_EQ(pg.textosDaBanda(QStringLiteral("legendas")),
                  (QStringList{QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("UN")}));
        // The band's texts are read from left to right and row by row, so this one list checks the
        // columns and the order chosen on screen.
        EXPECT_EQ(pg.textosDaBanda(QStringLiteral("linha")),
                  (QStringList{QStringLiteral("9402"), QStringLiteral("COXINHA"), QStringLiteral("UN"), QStringLiteral("9401"),
                               QStringLiteral("MORTADELA"), QStringLiteral("KG")}))
            << doc.textos().join(u'|').toStdString();
        EXPECT_EQ(pg.textosDaBanda(QStringLiteral("pagina")), QStringList{QStringLiteral("1/1")});
    }
    capturaExchange(&l, "exchange_lista_balanca");
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo IN (9401, 9402)"), {}, db);
}

TEST_F(Formularios, ImportacaoEExportacaoPelaJanela)
{
    QSqlDatabase db = bancoForms();
    TFrmImportacaoExportacao f(db, {QStringLiteral("MARIA"), 1, QStringLiteral("Importação e Exportação de Arquivos")});
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList abertos;
    // Keeps the paths that would be opened, so no spreadsheet program starts.
    f.abrirArquivo = [&](const QString& a) { abertos << a; };
    f.show();
    // a file that is not there: said, nothing read
    f.arquivo_selecionado->setText(tmp.filePath(QStringLiteral("nada.xlsx")));
    QTest::mouseClick(f.Confirmar, Qt::LeftButton);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Arquivo não encontrado, Favor verificar o caminho!"));
    // The button must be usable again after a refusal, or the clerk could not correct the path and
    // go on.
    EXPECT_TRUE(f.Confirmar->isEnabled());
    // a CSV of products: the good row written, the bad one listed with its line
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo IN (9801, 9802)"), {}, db);
    QFile csv(tmp.filePath(QStringLiteral("produtos.csv")));
    ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
    csv.write("codigo;nome;un;custo\r\n9801;caneta;un;1,25\r\n9802;lapis;unidade;1\r\n");
    csv.close();
    f.rbProdutos->setChecked(true);
    f.escolherArquivo = [&] { return csv.fileName(); };
    QTest::mouseClick(f.procurar, Qt::LeftButton);
    EXPECT_EQ(f.arquivo_selecionado->text(), csv.fileName());
    caixas.clear();
    f.ConfirmarClick();
    EXPECT_TRUE(f.Memo1->toPlainText().startsWith(QStringLiteral("Linha 3: a coluna un aceita até 4 caracteres")));
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("1 linha(s) gravada(s), 1 não gravada(s)")));
    // Typed as "caneta" and stored in capitals.
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT nome FROM produtos WHERE codigo = 9801"), {}, db).toString(), QStringLiteral("CANETA"));
    // a sheet that writes nothing (headings only; rows without their code) is told as such, never
    // as a success, with what was skipped and refused
    struct Vazia {
        const char* conteudo;
        const char* contagem;
    } vazias[] = {{"codigo;nome;un\r\n", "0 linha(s) gravada(s), 0 pulada(s) sem código, 0 recusada(s)"},
                  {"codigo;nome;un\r\n;caneta;un\r\n;lapis;un\r\n", "0 linha(s) gravada(s), 2 pulada(s) sem código, 0 recusada(s)"},
                  {"codigo;nome;un\r\n9802;lapis;unidade\r\n", "0 linha(s) gravada(s), 0 pulada(s) sem código, 1 recusada(s)"}};
    for (const Vazia& v : vazias) {
        SCOPED_TRACE(v.conteudo);
        // Truncated, because the same file is reused and the rest of a longer earlier content
        // would be read as extra lines.
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly | QIODevice::Truncate));
        csv.write(v.conteudo);
        csv.close();
        caixas.clear();
        f.ConfirmarClick();
        ASSERT_EQ(caixas.count(), 1);
        EXPECT_FALSE(caixas.last().text.contains(QStringLiteral("Sucesso"))) << caixas.last().text.toStdString();
        EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Nenhuma linha foi importada: ")));
        EXPECT_TRUE(caixas.last().text.contains(QString::fromUtf8(v.contagem))) << caixas.last().text.toStdString();
        // The kind of box is checked as well as the words, since a success icon over this text
        // would mislead.
        EXPECT_NE(caixas.last().kind, platform::MessageKind::Information);
    }
    // Product 9802 was offered twice, each time with the invalid value, and must not exist in any
    // form.
    EXPECT_EQ(ValorSQL(QStringLiteral("SELECT count(*) FROM produtos WHERE codigo = 9802"), {}, db).toInt(), 0);
    // the text format is not offered
    f.rbTexto->setChecked(true);
    caixas.clear();
    f.ConfirmarClick();
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("não é oferecido")));
    // the export into the chosen folder, opened there
    f.rbExcel->setChecked(true);
    f.rbExportar->setChecked(true);
    // In export mode the browse button asks for a folder and not for a file, so another callback
    // answers it.
    f.escolherPasta = [&] { return tmp.path(); };
    QTest::mouseClick(f.procurar, Qt::LeftButton);
    f.ConfirmarClick();
    EXPECT_EQ(abertos, QStringList{QDir(tmp.path()).filePath(QStringLiteral("Produtos.xls"))});
    EXPECT_TRUE(f.lblImporta->text().startsWith(QStringLiteral("Exportando ")));
    capturaExchange(&f, "exchange_importacao_exportacao");
    ExecuteSQL(QStringLiteral("DELETE FROM produtos WHERE codigo IN (9801, 9802)"), {}, db);
}

TEST_F(Formularios, GeradorDeRelatoriosSemSegredos)
{
    QSqlDatabase db = bancoForms();
    // Two sales of today and one 40 days old that the opening period must leave out, plus a seller
    // with passwords to look for in the results.
    ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; INSERT INTO vendas1 (numero, emissao, total, sub_total, desconto, "
                              "lancado) VALUES (9901, current_date, 10.10, 11, 0.90, 'S'), (9902, current_date, 1020.20, 1020.20, 0, 'N'), "
                              "(9903, current_date - 40, 5, 5, 0, 'S');"
                              "INSERT INTO vendedores (nome, senha, senhafp) VALUES ('VENDEDOR PLANILHA', 'segredo123', 'enc:v1:abc')"),
               {}, db);
    struct Area : relatorios::Area {
        QString arquivo;
        QStringList abertos;
        // Answers the "save as" dialog with the path set by the test, so nothing waits for a
        // click.
        QString salvarComo(const QString&, const QString&, const QString&) override { return arquivo; }
        void abrir(const QString& a) override { abertos << a; }
    } area;
    // Asked for with .xls, but the file is expected with the .xlsx ending that fits its contents.
    area.arquivo = tmp.filePath(QStringLiteral("vendas.xls"));
    relatorios::setAreaTrabalho(&area);
    TFrmRelatoriosExcel f(db);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // Nothing to save until a report has been run; the button is enabled when rows arrive.
    EXPECT_FALSE(f.btnGerar->isEnabled());
    QTest::mouseClick(f.btnExecutar, Qt::LeftButton);
    ASSERT_EQ(f.modelo().rowCount(), 2);
    EXPECT_TRUE(f.btnGerar->isEnabled());
    // The column is found by its heading, so the check does not depend on its position; -1 left at
    // the end fails the ASSERT.
    int total = -1;
    for (int c = 0; c < f.modelo().columnCount(); ++c)
        if (f.modelo().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == QLatin1String("TOTAL")) total = c;
    ASSERT_GE(total, 0);
    // 10.10 plus 1020.20 makes 1030.30; the 5.00 of the old sale is not in it.
    EXPECT_EQ(f.modelo().rodape(total), QStringLiteral("1.030,30"));
    // The footer grid is a separate view and has to show the figure that the model calculated.
    EXPECT_EQ(f.rodape->model()->index(0, total).data().toString(), QStringLiteral("1.030,30"));
    // The first row has lancado 'S' and the second 'N', and each state has its own colour.
    EXPECT_EQ(f.corDaLinha(0), QColor(0xC0, 0xDC, 0xC0));
    EXPECT_EQ(f.corDaLinha(1), QColor(0xFF, 0x80, 0x80));
    EXPECT_EQ(f.btnGerarClick(), tmp.filePath(QStringLiteral("vendas.xlsx")));
    EXPECT_EQ(area.abertos, QStringList{tmp.filePath(QStringLiteral("vendas.xlsx"))});
    // amounts go as numbers the sheet can sum, an empty document as an empty cell
    const QString folhaVendas = qvrtest::lerDoZip(tmp.filePath(QStringLiteral("vendas.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(folhaVendas.contains(QStringLiteral("<v>1020.2</v>"))) << folhaVendas.left(600).toStdString();
    // Had the amount gone as formatted text, it would be in the table of texts and a sum in the
    // sheet would pass over it.
    EXPECT_FALSE(qvrtest::lerDoZip(tmp.filePath(QStringLiteral("vendas.xlsx")), QStringLiteral("xl/sharedStrings.xml"))
                     .contains(QStringLiteral("1.020,20")));
    EXPECT_FALSE(folhaVendas.contains(QStringLiteral("<c r=\"C2\"><v>0</v>")));
    f.resize(1366, 700);
    QApplication::processEvents();
    capturaExchange(&f, "exchange_gerador_relatorios");
    // sellers: the period hidden, no password in the grid nor in the file
    f.rbRelatorio->selecionar(4);
    EXPECT_FALSE(f.de->isVisible());
    EXPECT_FALSE(f.ate->isVisible());
    for (QLabel* l : f.findChildren<QLabel*>())
        EXPECT_FALSE(l->isVisible() && (l->text() == u"De" || l->text() == u"Até")) << l->text().toStdString();
    f.btnExecutarClick();
    ASSERT_GT(f.modelo().rowCount(), 0);
    for (int c = 0; c < f.modelo().columnCount(); ++c)
        EXPECT_NE(f.modelo().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toLower(), QStringLiteral("senha"));
    EXPECT_EQ(f.corDaLinha(0), QColor());
    // This name has no extension at all, so the path returned by the click is the one used to open
    // the file.
    area.arquivo = tmp.filePath(QStringLiteral("vendedores"));
    const QString arq = f.btnGerarClick();
    const QString textosVendedores = qvrtest::lerDoZip(arq, QStringLiteral("xl/sharedStrings.xml"));
    EXPECT_TRUE(textosVendedores.contains(QStringLiteral("VENDEDOR PLANILHA")));
    // Looks for the column headings as well as the values, in any letter case, because a heading
    // alone would show that the column had been exported.
    for (const char* segredo : {"segredo123", "enc:v1:abc", ">senha<", ">senhafp<"})
        EXPECT_FALSE(textosVendedores.contains(QString::fromLatin1(segredo), Qt::CaseInsensitive)) << segredo;
    // Every cell of the grid is checked by the prefix that the stored encrypted value starts with,
    // whichever column it might be in.
    for (int l = 0; l < f.modelo().rowCount(); ++l)
        for (int c = 0; c < f.modelo().columnCount(); ++c)
            EXPECT_FALSE(f.modelo().index(l, c).data().toString().startsWith(QStringLiteral("enc:v1:")));
    relatorios::setAreaTrabalho(nullptr);
}

TEST_F(Formularios, BalancoSemestralPelasTeclas)
{
    QSqlDatabase db = bancoForms();
    // Two sales in August 2032: one of 45, paid with 50 and 5 of change, and one of 7. They differ
    // in kind, so the filter of the report should keep only the first.
    ExecuteSQL(QStringLiteral("DELETE FROM vendas2; DELETE FROM vendas1; INSERT INTO vendas1 (numero, emissao, np, lancado, total, "
                              "dinheiro, troco) VALUES (9601, '2032-08-03', 'N', 'S', 45, 50, 5), (9602, '2032-08-04', 'P', 'S', 7, 7, 0)"),
               {}, db);
    struct Area : relatorios::Area {
        QStringList abertos;
        // An empty answer, as from a cancelled dialog; the report writes into the window's own
        // folder and does not depend on it.
        QString salvarComo(const QString&, const QString&, const QString&) override { return {}; }
        void abrir(const QString& a) override { abertos << a; }
    } area;
    relatorios::setAreaTrabalho(&area);
    TFrmBalancoSemestral f(db);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.pasta = tmp.path();
    f.show();
    EXPECT_EQ(f.ano->currentText(), QStringLiteral("2016"));
    EXPECT_TRUE(f.opcoesCupom[0]->isChecked());
    // a year that is not a number: told, nothing written, the year keeps the focus
    f.ano->lineEdit()->selectAll();
    QTest::keyClicks(f.ano->lineEdit(), QStringLiteral("20x2"));
    f.cxButton1->setFocus();
    QTest::keyClick(f.cxButton1, Qt::Key_Return);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_TRUE(caixas.last().text.contains(QStringLiteral("\"20x2\""))) << caixas.last().text.toStdString();
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());
    // The year is an editable combo box, so the focus may be reported on the box or on the line
    // edit inside it; both count.
    EXPECT_TRUE(f.focusWidget() == f.ano || f.focusWidget() == f.ano->lineEdit());
    // a year outside the list and a half typed as "3" (the second); Enter goes from field to field
    caixas.clear();
    f.ano->lineEdit()->selectAll();
    QTest::keyClicks(f.ano->lineEdit(), QStringLiteral("2032"));
    QTest::keyClick(f.ano->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(f.focusWidget() == f.semestre || f.focusWidget() == f.semestre->lineEdit())
        << (f.focusWidget() ? f.focusWidget()->metaObject()->className() : "nenhum");
    f.semestre->lineEdit()->selectAll();
    // There is no third half, so 3 is taken as the second, and the 2 in the file name confirms it.
    QTest::keyClicks(f.semestre->lineEdit(), QStringLiteral("3"));
    f.opcoesCupom[1]->setChecked(true);
    const QString arquivo = f.cxButton1Click();
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_EQ(arquivo, QDir(tmp.path()).filePath(QStringLiteral("VisaoSemestral_2032_2.xlsx")));
    EXPECT_EQ(area.abertos, QStringList{arquivo});
    EXPECT_EQ(f.cxButton1->text(), QStringLiteral("Gerar Relatório"));
    EXPECT_TRUE(f.cxButton1->isEnabled());
    // the fiscal sale alone, its change taken off: 45 in August (column C)
    const QString folha = qvrtest::lerDoZip(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    // The second half starts in July, which puts August one column further, in C.
    EXPECT_TRUE(folha.contains(QStringLiteral("<c r=\"C4\" s="))) << folha.left(400).toStdString();
    EXPECT_TRUE(folha.contains(QStringLiteral("<v>45</v>")));
    // 52 would be 45 plus 7, the sum with the other sale left in.
    EXPECT_FALSE(folha.contains(QStringLiteral("<v>52</v>")));
    capturaExchange(&f, "exchange_balanco_semestral");
    // Escape closes the window from a field, with no need to reach a button.
    QTest::keyClick(f.ano, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    // The pointer would otherwise outlive the local area it points to.
    relatorios::setAreaTrabalho(nullptr);
}

}  // namespace
