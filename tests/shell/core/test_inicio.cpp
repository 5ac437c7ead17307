// What a new shop meets first: the station rule of every program, the switches of qvr-migrate,
// a BD.ini lost or damaged, the messages of a failed connection and the password of -pw.
#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "platform/travaarquivo.h"
#include "shell/bancodados.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/inicializacao.h"
#include "shell/saida.h"
#include "support/testdb.h"
#include "support/usuario_teste.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

using namespace funcoes;

namespace {


// Takes the port apart from p.port so a caller can name a real server with a port that will not
// answer, such as 1. The four-string arg fills %1 to %4 in one pass and leaves %5 to the port.
QString textoBdIni(const qvrtest::DbParams& p, int porta)
{
    return QStringLiteral("[BancoDados]\r\nIP Servidor=%1\r\nNome Banco Dados=%2\r\nUsuario=%3\r\nSenha=%4\r\nPorta=%5\r\n")
        .arg(p.host, p.database, p.user, p.password)
        .arg(porta);
}

// ASSERT_TRUE needs a function returning void, and a failed open leaves only this helper: the
// calling test goes on with its failure recorded. The bytes go out untranslated, so \r\n stays as
// given, and f closes on return, which puts the content on disk before a program is started to
// read it.
void grava(const QString& arquivo, const QByteArray& bytes)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A file that cannot be opened gives the same empty array as an empty file, so where presence
// itself matters the tests ask QFile::exists.
QByteArray le(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Saida {
    // Stays -1, with out and err empty, when the program did not start or did not end in time.
    int status = -1;
    QString out, err;
};

// Runs qvr-migrate with the data folder and settings of the test; estacao empty: unset.
Saida migrate(const QStringList& args, const QString& dados, const QString& config, const std::optional<QString>& estacao)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QVR_DATA_DIR", dados);
    env.insert("QVR_SETTINGS_DIR", config);
    // The copied environment may hold the ESTACAO that a test put in this process, so it is
    // removed first. That keeps std::nullopt (unset) apart from an empty string, which is inserted
    // and reaches the tool as a blank variable.
    env.remove("ESTACAO");
    if (estacao) env.insert("ESTACAO", *estacao);
    p.setProcessEnvironment(env);
    // The tool's path comes from the environment of the test run. The arguments go as a list,
    // without a shell, so paths with spaces need no quoting.
    p.start(qEnvironmentVariable("QVR_MIGRATE"), args);
    Saida s;
    // Also false when the program could not be started. A child still running after 60 seconds is
    // killed when p is destroyed.
    if (!p.waitForFinished(60000)) return s;
    s.status = p.exitCode();
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

// Gives each test a temporary folder of its own as data folder, with the settings below it in cfg.
// The paths travel through environment variables, which belong to the whole process, so TearDown
// unsets them before dir_ is removed and the next test starts without them.
class Inicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("QVR_SETTINGS_DIR", dir_.filePath("cfg").toUtf8());
        qputenv("QVR_DATA_DIR", dir_.path().toUtf8());
        qunsetenv("ESTACAO");
    }
    void TearDown() override
    {
        qunsetenv("QVR_SETTINGS_DIR");
        qunsetenv("QVR_DATA_DIR");
        qunsetenv("ESTACAO");
    }
    QString bdIni() const { return dir_.filePath("BD.ini"); }
    // A connection module of the test's folder that does not end the process.
    std::unique_ptr<TBancoDados> banco(int* status)
    {
        // The module keeps a pointer to the caller's status, so that int must outlive it: the
        // tests declare status before the module, and it is therefore destroyed after.
        auto b = std::make_unique<TBancoDados>(QStringList{"qvr"}, dir_.path());
        b->Encerrar = [status](int s) { *status = s; };
        return b;
    }
    QTemporaryDir dir_;
    platform::ScriptedMessageBox mensagens_;
};

// Puts each value of ESTACAO through AvaliaEstacao, then through the start of the program in this
// process, then through qvr-migrate as a child, and expects the three to agree.
TEST_F(Inicio, OneStationRuleForEveryProgram)
{
    // Spaces around the number and zeros before it do not count: "000999999999" has twelve
    // characters and is valid as 999999999, while "1000000000", one more, is too large although it
    // would fit a 32-bit int.
    struct Caso {
        std::optional<QString> valor;  // empty: ESTACAO unset
        SituacaoEstacao situacao;
        QString numero;
    } casos[] = {
        {std::nullopt, SituacaoEstacao::NaoDefinida, ""},
        {QStringLiteral(""), SituacaoEstacao::NaoDefinida, ""},
        {QStringLiteral(" 2 "), SituacaoEstacao::Valida, "2"},
        {QStringLiteral("01"), SituacaoEstacao::Valida, "1"},
        {QStringLiteral("000999999999"), SituacaoEstacao::Valida, "999999999"},
        {QStringLiteral("1000000000"), SituacaoEstacao::GrandeDemais, ""},
        {QStringLiteral("0"), SituacaoEstacao::Zero, ""},
        {QStringLiteral("abc"), SituacaoEstacao::NaoNumerica, ""},
        {QStringLiteral("999999999999"), SituacaoEstacao::GrandeDemais, ""},
        {QStringLiteral("1;DROP"), SituacaoEstacao::NaoNumerica, ""},
    };
    // Both programs meet a server that is not there: a valid station gets as far as the connection.
    grava(bdIni(), textoBdIni(qvrtest::clusterParams(), 1).toUtf8());
    int n = 0;
    for (const Caso& c : casos) {
        const std::string nome = c.valor ? c.valor->toStdString() : "(sem ESTACAO)";
        // An unset ESTACAO is judged as an empty one: value_or turns both into an empty string,
        // and both rows expect NaoDefinida.
        const Estacao e = AvaliaEstacao(c.valor.value_or(QString()));
        EXPECT_EQ(e.situacao, c.situacao) << nome;
        EXPECT_EQ(e.numero, c.numero) << nome;
        const bool invalida = c.situacao != SituacaoEstacao::Valida && c.situacao != SituacaoEstacao::NaoDefinida;
        // With no server at port 1, " 2 " should end in kBanco, having passed the station check,
        // and "abc" in kEstacao. A blank station ends the program's start with kOk, after one
        // message and with station 1 stored.
        const int esperado = c.situacao == SituacaoEstacao::NaoDefinida ? saida::kOk
                             : invalida                                ? saida::kEstacao
                                                                       : saida::kBanco;

        // The program.
        const QString config = dir_.filePath(QStringLiteral("cfg%1").arg(++n));
        qputenv("QVR_SETTINGS_DIR", config.toUtf8());
        if (c.valor) qputenv("ESTACAO", c.valor->toUtf8()); else qunsetenv("ESTACAO");
        mensagens_.clear();
        PassosInicializacao passos;
        // The connection fails for a valid station, and the module would then end the process. The
        // empty Encerrar lets Executar come back with its status instead.
        passos.configurarBanco = [](TBancoDados& b) { b.Encerrar = [](int) {}; };
        // A global that outlives the case: without clearing it, the "2" left by " 2 " could pass
        // for a result of the next one.
        vParametrosEstacao.clear();
        EXPECT_EQ(inicializacao::Executar({"qvr"}, passos, dir_.path()), esperado) << nome;
        // An assertion that stops the test, because last() below needs a message to return.
        ASSERT_EQ(mensagens_.count(), 1) << nome;
        if (invalida) {
            EXPECT_EQ(mensagens_.last().text, MensagemEstacao(e)) << nome;
            EXPECT_TRUE(mensagens_.last().text.contains("ESTACAO"));
        } else if (c.situacao == SituacaoEstacao::Valida) {
            EXPECT_EQ(vParametrosEstacao, c.numero) << nome;
        }
        // Read while QVR_SETTINGS_DIR still points to this program's folder; further down the
        // variable is turned to the tool's folder.
        const QString guardada = platform::Settings::value("Environment", "ESTACAO").toString();

        // The command-line tool: the same status for the station, and the same station stored.
        const QString configMigrate = config + QStringLiteral("m");
        const Saida m = migrate({}, dir_.path(), configMigrate, c.valor);
        if (c.situacao == SituacaoEstacao::NaoDefinida) {
            EXPECT_EQ(guardada, "1");
            EXPECT_EQ(m.status, saida::kBanco) << nome;  // station 1 stored, then the server is missing
            qputenv("QVR_SETTINGS_DIR", configMigrate.toUtf8());
            EXPECT_EQ(platform::Settings::value("Environment", "ESTACAO").toString(), "1");
        } else {
            EXPECT_EQ(m.status, esperado) << nome << m.err.toStdString();
        }
        if (invalida) {
            // The same message is expected from both programs, except that its \r line breaks come
            // out of the tool as \n.
            EXPECT_TRUE(m.err.contains(MensagemEstacao(e).replace(u'\r', u'\n'))) << m.err.toStdString();
        }
        if (c.situacao == SituacaoEstacao::Valida) {
            // The tool's first line shows the station in its reduced form: "01" must appear as
            // "estação 1.".
            EXPECT_TRUE(m.out.section(u'\n', 0, 0).endsWith(QStringLiteral("estação %1.").arg(c.numero))) << m.out.toStdString();
        }
    }
    EXPECT_TRUE(MensagemEstacao(AvaliaEstacao("999999999999")).contains("grande demais"));
    // A number made of zeros alone is reported as zero, not as a blank station, however many zeros
    // it has.
    EXPECT_TRUE(MensagemEstacao(AvaliaEstacao("00")).contains("zero"));

    // A blank ESTACAO never hides the station stored for the user.
    qputenv("QVR_SETTINGS_DIR", dir_.filePath("cfg-guardada").toUtf8());
    // The environment wins over the stored station when it holds a number: with 7 stored, two
    // spaces give 7 and "3" gives 3.
    platform::Settings::setValue("Environment", "ESTACAO", "7");
    qputenv("ESTACAO", "  ");
    EXPECT_EQ(LerEstacao(), "7");
    qputenv("ESTACAO", "3");
    EXPECT_EQ(LerEstacao(), "3");
}

TEST_F(Inicio, MigrateRefusesUnknownSwitchesBeforeConnecting)
{
    // Created with false, the database has no tables. The count of 0 after the five refused runs
    // therefore shows that none of them went on to build the schema.
    const qvrtest::DbParams alvo = qvrtest::createDatabase(QStringLiteral("chaves"), false);
    grava(bdIni(), textoBdIni(alvo, alvo.port).toUtf8());
    const QString config = dir_.filePath("cfg");
    // Covers unknown switches, a switch without its value ("-pt" alone, "-ip" at the end) and a
    // loose word. In the last two lists a correct -bd pair comes first, so a good beginning must
    // not let the rest through.
    for (const QStringList& args : {QStringList{"--version"}, QStringList{"--frobnicate"}, QStringList{"-pt"},
                                    QStringList{"-bd", alvo.database, "-ip"}, QStringList{"-bd", alvo.database, "x"}}) {
        const Saida s = migrate(args, dir_.path(), config, QStringLiteral("1"));
        EXPECT_EQ(s.status, saida::kUso) << args.join(' ').toStdString();
        EXPECT_TRUE(s.err.contains("uso: qvr-migrate")) << s.err.toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << s.out.toStdString();
    }
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("chaves"), &alvo);
    EXPECT_EQ(ValorSQL("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'public'", {}, db).toInt(), 0);

    const Saida ajuda = migrate({"--help"}, dir_.path(), config, QStringLiteral("1"));
    EXPECT_EQ(ajuda.status, saida::kOk);
    for (const QString& parte : {bdIni(), QStringLiteral("ESTACAO"), QStringLiteral("-pt porta"), QStringLiteral("Códigos de saída"),
                                 QStringLiteral("3 estação inválida")})
        EXPECT_TRUE(ajuda.out.contains(parte)) << parte.toStdString() << '\n' << ajuda.out.toStdString();

    // The first line names the server, the port and the database; a bad port is a settings error.
    const Saida fora = migrate({"-pt", "1"}, dir_.path(), config, QStringLiteral("1"));
    EXPECT_EQ(fora.status, saida::kBanco);
    EXPECT_EQ(fora.out.section(u'\n', 0, 0),
              QStringLiteral("Servidor %1, porta 1, banco de dados %2, estação 1.").arg(alvo.host, alvo.database));
    EXPECT_TRUE(fora.err.contains("não aceitou a conexão na porta 1")) << fora.err.toStdString();
    // A port that is no number ends in kConfiguracao, not in kBanco: the value is refused as a
    // setting instead of being tried as a connection.
    const Saida porta = migrate({"-pt", "abc"}, dir_.path(), config, QStringLiteral("1"));
    EXPECT_EQ(porta.status, saida::kConfiguracao);
    EXPECT_TRUE(porta.err.contains("\"abc\" do parâmetro -pt")) << porta.err.toStdString();
}

TEST_F(Inicio, BdIniIsWrittenAgainFromTheEmbeddedCopyOrNamed)
{
    const qvrtest::DbParams& p = qvrtest::bancoVazio();
    const QString marca = dir_.filePath("pg-embutido");
    // The copy that a lost BD.ini is written again from: the same section with one more key,
    // Pasta. As long as this file is in the folder a damaged BD.ini is repaired; its removal
    // further down turns the same damage into an error.
    grava(marca, (textoBdIni(p, p.port) + "Pasta=/var/lib/qvr/pgdata\r\n").toUtf8());
    QByteArray lixo(512, '\0');
    for (char& c : lixo) c = char(QRandomGenerator::global()->bounded(256));
    // guardaCopia tells whether a .danificado file must remain. A missing or empty BD.ini has
    // nothing worth keeping, while random bytes or a file with the wrong section are put aside
    // unchanged.
    struct Caso { const char* nome; std::optional<QByteArray> conteudo; bool guardaCopia; } casos[] = {
        {"apagado", std::nullopt, false},
        {"vazio", QByteArray(), false},
        {"bytes ao acaso", lixo, true},
        {"sem a seção", QByteArray("[Outra]\r\nIP Servidor=10.9.9.9\r\n"), true},
    };
    for (const Caso& c : casos) {
        QFile::remove(bdIni());
        // The case before may have left its copy, which would make the existence check below speak
        // of the wrong file.
        QFile::remove(bdIni() + ".danificado");
        if (c.conteudo) grava(bdIni(), *c.conteudo);
        mensagens_.clear();
        int status = -1;
        auto b = banco(&status);
        ASSERT_TRUE(b->DataModuleCreate()) << c.nome;
        // Asks the server itself, so a repaired file that led to some other database would be
        // noticed.
        EXPECT_EQ(ValorSQL("SELECT current_database()", {}, b->Conexao()).toString(), p.database);
        ASSERT_EQ(mensagens_.count(), 1) << c.nome;
        EXPECT_EQ(mensagens_.last().kind, platform::MessageKind::Information);
        EXPECT_TRUE(mensagens_.last().text.contains(bdIni())) << mensagens_.last().text.toStdString();
        EXPECT_EQ(QFile::exists(bdIni() + ".danificado"), c.guardaCopia) << c.nome;
        if (c.guardaCopia) {
            EXPECT_EQ(le(bdIni() + ".danificado"), *c.conteudo);
        }
        // The file written again holds the database password, so neither the group nor others may
        // read or write it.
        EXPECT_EQ(QFile::permissions(bdIni()) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0);
        // The next start finds it whole and says nothing.
        mensagens_.clear();
        auto outro = banco(&status);
        ASSERT_TRUE(outro->DataModuleCreate());
        EXPECT_EQ(mensagens_.count(), 0) << c.nome;
    }

    // Without the embedded copy a damaged file is named, and nothing is connected.
    QFile::remove(marca);
    // Three kinds of damage, each with the words its message must hold: bytes that are not text, a
    // missing section, and one bad value in an otherwise good file. In the last, a port of 5432
    // would become "54x", and the message must quote both the value and its key.
    struct Ruim { QByteArray conteudo; QStringList partes; } ruins[] = {
        {lixo, {bdIni(), "não pode ser usado", "caracteres que não são texto"}},
        {QByteArray("[Outra]\r\nx=1\r\n"), {bdIni(), "falta a seção [BancoDados]"}},
        {textoBdIni(p, p.port).replace(QStringLiteral("Porta=%1").arg(p.port), "Porta=54x").toUtf8(),
         {"\"54x\"", "\"Porta\"", bdIni()}},
    };
    for (const Ruim& r : ruins) {
        grava(bdIni(), r.conteudo);
        mensagens_.clear();
        int status = -1;
        auto b = banco(&status);
        EXPECT_FALSE(b->DataModuleCreate());
        EXPECT_EQ(status, saida::kConfiguracao);
        ASSERT_EQ(mensagens_.count(), 1);
        EXPECT_TRUE(mensagens_.last().text.startsWith("Erro no momento de conectar com o servidor, verifique! \r"));
        for (const QString& parte : r.partes)
            EXPECT_TRUE(mensagens_.last().text.contains(parte)) << parte.toStdString() << '\n'
                                                                 << mensagens_.last().text.toStdString();
        EXPECT_EQ(le(bdIni()), r.conteudo);  // left as it was for the user to see
    }
}

// A second program meeting the damaged file while the first one repairs it (holding the repair's
// lock, the damaged file already put aside) finds it repaired: the damaged copy stays the damaged file.
TEST_F(Inicio, TwoProgramsRepairingOneBdIniKeepTheDamagedCopy)
{
    const qvrtest::DbParams& p = qvrtest::bancoVazio();
    grava(dir_.filePath("pg-embutido"), (textoBdIni(p, p.port) + "Pasta=/var/lib/qvr/pgdata\r\n").toUtf8());
    const QByteArray danificado("[Outra]\r\nIP Servidor=10.9.9.9\r\n");
    const QByteArray reparado = textoBdIni(p, p.port).toUtf8();
    QFile::remove(bdIni() + ".danificado");
    grava(bdIni(), danificado);

    // Stands for the first program. The lock must be held before the thread starts, or the second
    // program could begin a repair of its own.
    auto primeiro = std::make_unique<TravaArquivo>(bdIni() + ".lock");
    ASSERT_TRUE(primeiro->Tomar());
    // Filled by the thread and read here only after wait has returned true, so the two threads
    // never use it at the same time.
    ConfiguracaoConexao segundo;
    std::unique_ptr<QThread> t(QThread::create([&] { segundo = TBancoDados::LerConfiguracao({"qvr"}, bdIni(), nullptr); }));
    t->start();
    // Gives the second program half a second to meet the damaged file and stop at the lock. The
    // result is ignored because the thread is expected to be still running.
    t->wait(500);
    // the first program's repair, as it goes on under its lock
    QFile::remove(bdIni() + ".danificado");
    // Between this rename and the write below there is no BD.ini at all, a state that the lock has
    // to keep from the second program.
    ASSERT_TRUE(QFile::rename(bdIni(), bdIni() + ".danificado"));
    grava(bdIni(), reparado);
    // Frees the lock only once the repaired file is in place, so the second program goes on to
    // read a whole file.
    primeiro.reset();
    ASSERT_TRUE(t->wait(20000));

    // A second repair would have moved the already repaired file over this copy, and the user's
    // damaged content would be lost.
    EXPECT_EQ(le(bdIni() + ".danificado"), danificado);
    EXPECT_EQ(le(bdIni()), reparado);
    EXPECT_TRUE(segundo.problema.isEmpty()) << segundo.problema.toStdString();
    // The notice belongs to the program that made the repair; the second one repaired nothing and
    // has nothing to tell.
    EXPECT_TRUE(segundo.aviso.isEmpty()) << segundo.aviso.toStdString();
    EXPECT_EQ(segundo.banco, p.database);
    EXPECT_FALSE(QFile::exists(bdIni() + ".lock"));
}

// The installation key between two stations of one database: a station without the file, once
// another made the key (or used one made before the record existed), is told to copy it and makes
// none of its own; on a new installation the first station makes it.
TEST_F(Inicio, StationWithoutTheKeyFileMakesNoKeyOfItsOwn)
{
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("chave_instalacao"));
    funcoes::RegistrarChaveInstalacao(db);
    struct Caso {
        const char* nome;
        bool registrada;  // the key recorded before the second station's save (else made before the record)
    } casos[] = {{"registrada ao ser criada", true}, {"criada antes do registro, registrada ao ser usada", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without its row the database looks like a new installation again, which the second case
        // needs after the first has recorded a key.
        ExecuteSQL(QStringLiteral("DELETE FROM chave_instalacao"), db);
        // The bool is written as 1 or 0, giving principal-1.key and principal-0.key, so neither
        // case finds a key file of the other.
        const QString principal = dir_.filePath(QStringLiteral("principal-%1.key").arg(c.registrada));
        const QString outra = dir_.filePath(QStringLiteral("outra-%1.key").arg(c.registrada));
        // Both stations live in this one process: changing ArquivoChave is what moves the test
        // from one station to the other.
        platform::Settings::setValue(QStringLiteral("Seguranca"), QStringLiteral("ArquivoChave"), principal);
        QString senha;
        if (c.registrada) {
            senha = platform::Segredos::proteger(QStringLiteral("senha-smtp"));  // a new installation: made here
        } else {
            // With the record taken away, the key is made and nothing reaches the table, hence the
            // count of 0. Once the record is back, the first use of the key, here by revelar, must
            // write the row.
            platform::Segredos::removerRegistroChave();
            senha = platform::Segredos::proteger(QStringLiteral("senha-smtp"));
            EXPECT_EQ(ValorSQL(QStringLiteral("SELECT COUNT(*) FROM chave_instalacao"), {}, db).toInt(), 0);
            funcoes::RegistrarChaveInstalacao(db);
            EXPECT_EQ(platform::Segredos::revelar(senha), QStringLiteral("senha-smtp"));
        }
        ASSERT_TRUE(QFile::exists(principal));
        // Compared while ArquivoChave still names the main station's file, since
        // identificadorChave speaks of the key in use.
        EXPECT_EQ(ValorSQL(QStringLiteral("SELECT identificador FROM chave_instalacao WHERE id = 1"), {}, db).toString(),
                  platform::Segredos::identificadorChave());

        // the second station, without the file
        platform::Settings::setValue(QStringLiteral("Seguranca"), QStringLiteral("ArquivoChave"), outra);
        try {
            platform::Segredos::proteger(QStringLiteral("outra-senha"));
            // Reached only if proteger did not throw. It records the failure without leaving the
            // test, so the file check and the cleanup below still run.
            ADD_FAILURE() << "a key of its own was made";
        } catch (const platform::ESegredo& e) {
            EXPECT_TRUE(e.Message().contains(outra)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("copie-o da estação principal junto com o BD.ini"))) << e.Message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(outra));
        // given the file, it reads and seals as the first one
        ASSERT_TRUE(QFile::copy(principal, outra));
        EXPECT_EQ(platform::Segredos::revelar(senha), QStringLiteral("senha-smtp"));
        EXPECT_EQ(platform::Segredos::revelar(platform::Segredos::proteger(QStringLiteral("outra-senha"))), QStringLiteral("outra-senha"));
    }
    // The record is set for the whole process, not for this fixture, so it is taken away before
    // other tests use keys without this database.
    platform::Segredos::removerRegistroChave();
    platform::Settings::remove(QStringLiteral("Seguranca"), QStringLiteral("ArquivoChave"));
}

TEST_F(Inicio, ConnectionMessagesNameTheCause)
{
    const qvrtest::DbParams& p = qvrtest::bancoVazio();
    // Each copy differs from working settings in one field, so the message can have one cause
    // only. Nothing is expected to listen on port 1.
    qvrtest::DbParams senhaErrada = p, semBanco = p, parado = p;
    senhaErrada.password = "nao-e-esta";
    semBanco.database = "banco_que_nao_existe";
    parado.port = 1;
    struct Caso { const qvrtest::DbParams* params; QString causa; } casos[] = {
        {&senhaErrada, QStringLiteral("O servidor recusou o usuário \"%1\" com a senha informada").arg(p.user)},
        {&semBanco, QStringLiteral("O banco de dados \"banco_que_nao_existe\" não existe no servidor %1.").arg(p.host)},
        {&parado, QStringLiteral("O servidor %1 não aceitou a conexão na porta 1").arg(p.host)},
    };
    for (const Caso& c : casos) {
        grava(bdIni(), textoBdIni(*c.params, c.params->port).toUtf8());
        mensagens_.clear();
        int status = -1;
        auto b = banco(&status);
        EXPECT_FALSE(b->DataModuleCreate());
        // The BD.ini is well formed here, so the status is kBanco, where an unusable file gives
        // kConfiguracao.
        EXPECT_EQ(status, saida::kBanco);
        ASSERT_EQ(mensagens_.count(), 1);
        const QString texto = mensagens_.last().text;
        const QString prefixo = QStringLiteral("Erro no momento de conectar com o servidor, verifique! \r");
        ASSERT_TRUE(texto.startsWith(prefixo + c.causa)) << texto.toStdString();
        // The driver's text follows on one line, without stray spacing.
        const QString driver = texto.mid(texto.lastIndexOf(u'\r') + 1);
        EXPECT_FALSE(driver.isEmpty());
        EXPECT_FALSE(driver.contains(u'\n') || driver.contains(u'\t') || driver.contains("  ") || driver.startsWith(u' '))
            << driver.toStdString();
    }
}

// Stands outside the Inicio fixture, so it makes its own folder and sets and clears the settings
// variable itself.
TEST(Senha, TheValueOfPwLeavesTheArgumentsAtOnce)
{
    // In the process: the pair leaves argv, its bytes are wiped, and the connection still gets it.
    char a0[] = "qvr", a1[] = "-ip", a2[] = "h", a3[] = "-pw", a4[] = "segredo", a5[] = "-bd", a6[] = "b";
    // Points to writable arrays because the password is wiped in place, which string literals
    // would not allow. The closing nullptr is part of the list and must move down with it.
    char* argv[] = {a0, a1, a2, a3, a4, a5, a6, nullptr};
    int argc = 7;
    TBancoDados::RecolherSenha(argc, argv);
    // Two of the seven entries leave, so "-bd" moves from index 5 to 3 and the closing nullptr
    // from 7 to 5.
    ASSERT_EQ(argc, 5);
    EXPECT_STREQ(argv[3], "-bd");
    EXPECT_EQ(argv[5], nullptr);
    // a4 is no longer in argv but is still the buffer that held the password, so its emptiness
    // shows that the bytes were wiped and not merely unlinked.
    EXPECT_EQ(std::strlen(a4), 0u);
    QTemporaryDir dir;
    qputenv("QVR_SETTINGS_DIR", dir.filePath("cfg").toUtf8());
    // Neither the arguments nor a BD.ini give a password here, so it can only be the one collected
    // above. The next line shows that a -pw in the arguments goes before it.
    EXPECT_EQ(TBancoDados::LerConfiguracao({"qvr", "-ip", "h"}, dir.filePath("BD.ini")).senha, "segredo");
    EXPECT_EQ(TBancoDados::LerConfiguracao({"qvr", "-pw", "outra"}, dir.filePath("BD.ini")).senha, "outra");
    // The collected password is kept for the whole process; left there, it would turn up in later
    // tests that read a configuration.
    TBancoDados::EsquecerSenhaRecolhida();
    qunsetenv("QVR_SETTINGS_DIR");

    // From outside: another process of the user sees neither the value of -pw nor the password
    // handed over by a restart.
    struct Caso { QStringList args; QString herdada; QString esperado; } casos[] = {
        {{"-ip", "h", "-pw", "segredo-123", "-bd", "b"}, {}, "-ip h -bd b|segredo-123"},
        {{"-ip", "h"}, "herdada-456", "-ip h|herdada-456"},
    };
    for (const Caso& c : casos) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!c.herdada.isEmpty()) env.insert(TBancoDados::kVariavelSenhaReinicio, c.herdada);
        p.setProcessEnvironment(env);
        // The child answers with one line: the arguments it has left, a bar, and the password it
        // obtained. The first case must give "-ip h -bd b|segredo-123", so the password arrives
        // although its pair is gone.
        p.start(qEnvironmentVariable("QVR_ARGV_FILHO"), c.args);
        ASSERT_TRUE(p.waitForStarted());
        ASSERT_TRUE(p.waitForReadyRead(30000));
        EXPECT_EQ(QString::fromUtf8(p.readLine()).trimmed(), c.esperado);
        // These entries exist only while the child lives, so they are read before its input is
        // closed below.
        const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
        const QString segredo = c.esperado.section(u'|', 1);
        EXPECT_FALSE(le(proc + "cmdline").contains(segredo.toUtf8())) << le(proc + "cmdline").toStdString();
        // Linux shows here the memory of the environment the process started with. Unsetting the
        // variable would not be enough to hide the value; its bytes must be overwritten.
        EXPECT_FALSE(le(proc + "environ").contains(segredo.toUtf8()));
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
    }
}

}  // namespace

// qvr-migrate --cest: the file checked whole before the database is reached; then, with the schema
// up to date, its rows merged into tab_cest.
TEST_F(Inicio, MigrateImportaATabelaCest)
{
    // Created with true, the database has the schema, and tab_cest already has rows: the import
    // below counts one of its two as an update. The checks therefore compare with the count taken
    // before.
    const qvrtest::DbParams alvo = qvrtest::createDatabase(QStringLiteral("cest"), true);
    grava(bdIni(), textoBdIni(alvo, alvo.port).toUtf8());
    const QString config = dir_.filePath("cfg");
    const QString ruim = dir_.filePath("ruim.csv"), bom = dir_.filePath("cest.csv");
    // The first line is good and the second has no description, so a tool that imported line by
    // line would leave one row behind.
    grava(ruim, "2806400;22030000;Cerveja\n2806500;2203;\n");
    grava(bom, "CEST;NCM;DESCRICAO\n2806400;22030000;Cerveja\n0100100;38151210;Catalisadores (revisto)\n");
    QSqlDatabase db = qvrtest::openConnection(QStringLiteral("cest_migrate"), &alvo);
    const int antes = ValorSQL("SELECT count(*) FROM tab_cest", {}, db).toInt();

    const Saida recusada = migrate({"--cest", ruim}, dir_.path(), config, QStringLiteral("1"));
    EXPECT_EQ(recusada.status, saida::kConfiguracao);
    EXPECT_TRUE(recusada.err.contains("Linha 2: a descrição está vazia")) << recusada.err.toStdString();
    EXPECT_TRUE(recusada.out.isEmpty()) << recusada.out.toStdString();  // the database was not reached
    EXPECT_EQ(ValorSQL("SELECT count(*) FROM tab_cest", {}, db).toInt(), antes);

    // The import takes a user of the system with the right of the window that imports it, as the
    // other tools do; the password in an owner-only file.
    qvrtest::UsuarioDeTeste(db, QStringLiteral("caixa"), QStringLiteral("senha-caixa"), false, {QStringLiteral("Vendas1")});
    qvrtest::UsuarioDeTeste(db, QStringLiteral("fiscal"), QStringLiteral("senha-fiscal"), false,
                            {QStringLiteral("AtualizarTabelasSEFAZ1")});
    const QString senhas = dir_.filePath("senha");
    // Each case gets one step further than the one before: no user at all, a user with the right
    // but a wrong password, and a correct password for a user without the right.
    struct Recusa { QStringList usuario; QString senha; QString motivo; } recusas[] = {
        {{}, {}, "Informe o usuário com --usuario LOGIN"},
        {{"--usuario", "fiscal", "--arquivo-senha", senhas}, "errada", "Senha ou Usuário inválido !"},
        {{"--usuario", "caixa", "--arquivo-senha", senhas}, "senha-caixa", "Usuário sem permissão para acessar esta opção."},
    };
    for (const Recusa& r : recusas) {
        // The line end is not part of the password, since "senha-fiscal" followed by \n is
        // accepted further down.
        grava(senhas, r.senha.toUtf8() + "\n");
        QFile::setPermissions(senhas, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const Saida x = migrate(QStringList{"--cest", bom} + r.usuario, dir_.path(), config, QStringLiteral("1"));
        EXPECT_EQ(x.status, saida::kConfiguracao) << r.motivo.toStdString();
        EXPECT_TRUE(x.err.contains(r.motivo)) << x.err.toStdString();
        EXPECT_EQ(ValorSQL("SELECT count(*) FROM tab_cest", {}, db).toInt(), antes);
    }
    // Writing over the existing file keeps its permissions, so it is still for the owner only.
    grava(senhas, "senha-fiscal\n");
    const Saida s = migrate({"--cest", bom, "--usuario", "fiscal", "--arquivo-senha", senhas}, dir_.path(), config,
                            QStringLiteral("1"));
    EXPECT_EQ(s.status, saida::kOk) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("Tabela CEST importada: 1 linha(s) nova(s), 1 atualizada(s).")) << s.out.toStdString();
    // Two rows in the file add only one to the table: 2806400 is new, and 0100100 only has its
    // description changed.
    EXPECT_EQ(ValorSQL("SELECT count(*) FROM tab_cest", {}, db).toInt(), antes + 1);
    EXPECT_EQ(ValorSQL("SELECT cest FROM tab_cest WHERE ncm = '22030000'", {}, db).toString(), QStringLiteral("2806400"));
}

// A key the database lost over rows that break it: qvr-migrate names the rows and never says the
// schema is current without saying what waits for them.
TEST_F(Inicio, MigrateNomeiaAChaveQueAsLinhasImpedem)
{
    const qvrtest::DbParams alvo = qvrtest::createDatabase(QStringLiteral("chave_impedida"), true);
    // The key's name is looked up in pg_constraint, not assumed, and CASCADE also drops the
    // foreign keys that rest on it. The drop must come first, because the two rows with codigo 1
    // could not be inserted while the key stood.
    qvrtest::comoAdministrador(
        QStringLiteral("DO $$ BEGIN EXECUTE (SELECT format('ALTER TABLE produtos DROP CONSTRAINT %I CASCADE', conname) "
                       "FROM pg_constraint WHERE conrelid = 'produtos'::regclass AND contype = 'p'); END $$; "
                       "INSERT INTO produtos (codigo, nome) VALUES (1, 'PRIMEIRO'), (1, 'SEGUNDO')"),
        &alvo);
    grava(bdIni(), textoBdIni(alvo, alvo.port).toUtf8());
    const Saida s = migrate({}, dir_.path(), dir_.filePath("cfg"), QStringLiteral("1"));
    // A key that cannot be made again does not fail the run: the status stays kOk, the rows are
    // named on the error output, and the closing line counts the key as an exception.
    EXPECT_EQ(s.status, saida::kOk) << s.err.toStdString();
    EXPECT_TRUE(s.err.contains("A chave primária de produtos (codigo) não pôde ser refeita: 2 linhas com codigo = 1."))
        << s.err.toStdString();
    EXPECT_TRUE(s.out.contains("Estrutura do banco de dados em dia, exceto 1 chave(s) que as linhas ditas acima impedem de "
                               "refazer"))
        << s.out.toStdString();
}
