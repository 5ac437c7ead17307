// The self-updater against a local HTTPS server: versions, schedule, the download, its size, the
// signature made here with openssl dgst, the version inside, the swap and its failures.
#include "support/imprime_qstring.h"
#include "https_standin.h"
#include "test_certs.h"

#include "platform/messagebox.h"
#include "platform/segredos.h"
#include "platform/settings.h"
#include "shell/atualizador.h"
#include "shell/bancodados.h"
#include "shell/ui/frmatualizador.h"
#include "shell/ui/modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using atualizacao::Resultado;

namespace {

// Tests the updater from version comparison up to its window, against a local HTTPS server and
// real files. Servidor answers with a version, a program and a signature, and publicar fills the
// three so that they agree; the program is a small shell script that prints its version. The
// fixture puts version 1.2.8 in a folder of its own, and Verificacao downloads, verifies and swaps
// there. TAtualizador sits above that and decides by date, hour and settings whether to open the
// window and start the new program, with its clock, window, launch and closing replaceable by the
// tests. Certificates and keys live in one temporary folder shared by the whole run.
QString pastaTeste()
{
    // Created at the first call and removed when the process ends, so the certificates and keys
    // made in it serve all the tests of one run.
    static QTemporaryDir d;
    return d.path();
}

const qvrtest::TestCerts& certsAtualizador()
{
    return qvrtest::testCerts((pastaTeste() + QStringLiteral("/certs")).toStdString());
}

// Returns void because ASSERT_TRUE needs it. A failed ASSERT leaves this function only: the caller
// carries on, with the test already marked as failed.
void gravar(const QString& arquivo, const QByteArray& dados, bool executavel = false)
{
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
    f.close();
    if (executavel)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// A missing or unreadable file gives the same empty result as an empty one, so a caller that must
// tell them apart has to use QFile::exists as well.
QByteArray ler(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the openssl found on the PATH and fails the test with its error output when it exits with
// anything but 0. The minute allowed leaves room for generating a 3072-bit key on a slow machine.
void openssl(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// Two RSA-3072 keys: the one the program trusts and another one.
QString chave(const QString& nome)
{
    const QString arq = pastaTeste() + u'/' + nome + QStringLiteral(".key");
    // Generating a key is slow, so each name gets its pair once per run. The public half goes
    // beside it, as in confiavel.key and confiavel.key.pub, where ambiente() reads it.
    if (!QFile::exists(arq)) {
        openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("RSA"), QStringLiteral("-pkeyopt"),
                 QStringLiteral("rsa_keygen_bits:3072"), QStringLiteral("-out"), arq});
        openssl({QStringLiteral("pkey"), QStringLiteral("-in"), arq, QStringLiteral("-pubout"), QStringLiteral("-out"),
                 arq + QStringLiteral(".pub")});
    }
    return arq;
}

// Returns the raw signature over the SHA-256 of the data. The same two files in pastaTeste() are
// overwritten at each call, so two calls must not overlap.
QByteArray assinar(const QByteArray& dados, const QString& chavePrivada)
{
    const QString arq = pastaTeste() + QStringLiteral("/assinar.bin");
    gravar(arq, dados);
    openssl({QStringLiteral("dgst"), QStringLiteral("-sha256"), QStringLiteral("-sign"), chavePrivada, QStringLiteral("-out"),
             arq + QStringLiteral(".sig"), arq});
    return ler(arq + QStringLiteral(".sig"));
}

// For "1.2.9" this gives "#!/bin/sh", then "echo 1.2.9". The script ignores its arguments, so
// running it with --versao prints the version too.
QByteArray programa(const QString& versao)
{
    return QByteArray("#!/bin/sh\necho ") + versao.toUtf8() + "\n";
}

// One HTTPS server and the release it offers. The handler reads these fields at each request, so a
// test may change them after the constructor has started the server, and may publish a second
// version at the same address.
struct Servidor {
    std::unique_ptr<qvrtest::HttpsStandin> s;
    QByteArray corpo, versao, assinatura;
    bool semAssinatura = false;
    bool redirecionarParaHttp = false;
    qvrtest::StandinReply modelo;   // how the program file is sent

    // With nomeErrado the server presents the certificate and key that testCerts made for the
    // wrong-name case.
    explicit Servidor(bool nomeErrado = false)
    {
        qvrtest::StandinOptions o;
        o.certFile = nomeErrado ? certsAtualizador().wrongNameCert : certsAtualizador().serverCert;
        o.keyFile = nomeErrado ? certsAtualizador().wrongNameKey : certsAtualizador().serverKey;
        s = std::make_unique<qvrtest::HttpsStandin>(o);
        // The handler keeps a pointer to this object, so a Servidor must stay where it was built;
        // moving it would leave the handler reading the old place.
        s->setHandler([this](const qvrtest::StandinRequest& r) {
            qvrtest::StandinReply a;
            // Comes before the paths, so that even the first request is answered by a redirect to
            // plain http on the same port.
            if (redirecionarParaHttp)
                return qvrtest::StandinReply::redirect(302, "http://127.0.0.1:" + std::to_string(s->port()) + r.target);
            if (r.target == "/dist/Version.txt") {
                a.body = versao.toStdString();
            } else if (r.target == "/dist/qvr.sig") {
                if (semAssinatura)
                    a.status = 404;
                else
                    a.body = assinatura.toStdString();
            } else if (r.target == "/dist/qvr") {
                // modelo decides how the reply is sent (length header, cut, pause); its body is
                // always replaced by corpo.
                a = modelo;
                a.body = corpo.toStdString();
            } else {
                a.status = 404;
            }
            return a;
        });
        s->start();
    }
    QString url() const { return QString::fromStdString(s->baseUrl()) + QStringLiteral("/dist/qvr"); }
};

// A release on the server: the version, the program that says it, and its signature by the
// trusted key.
void publicar(Servidor& s, const char* versao, const QByteArray& extra = {})
{
    s.versao = versao;
    // extra goes after the script's final newline. Filled with '#' it is one long shell comment,
    // so a padded program still runs and prints its version.
    s.corpo = programa(QString::fromUtf8(versao)) + extra;
    // Signed last, because the signature has to cover corpo as it will be sent, extra included.
    s.assinatura = assinar(s.corpo, chave(QStringLiteral("confiavel")));
}

class Atualizador : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString prog;
    platform::ScriptedMessageBox caixas;

    void SetUp() override
    {
        prog = dir.filePath(QStringLiteral("qvr"));
        // The installed program prints 1.2.8, the same version that config() reports by default,
        // so a test can tell by the file's content whether the swap took place.
        gravar(prog, programa(QStringLiteral("1.2.8")), true);
    }
    atualizacao::Configuracao config(const Servidor& s, const QString& versao = QStringLiteral("1.2.8"))
    {
        atualizacao::Configuracao c;
        c.arquivoServidor = s.url();
        c.versaoSistema = versao;
        // The local server's certificate comes from the tests' own authority, so the check has to
        // be given that authority's file.
        c.arquivoCA = QString::fromStdString(certsAtualizador().caCert);
        return c;
    }
    atualizacao::Ambiente ambiente()
    {
        // Starts from the real defaults and changes just what a test needs: the program to
        // replace, the key to trust, and no waiting when there is no update. Tests that need a
        // failure replace one more hook in their own copy.
        atualizacao::Ambiente a = atualizacao::Ambiente::padrao();
        a.programa = prog;
        a.chavePublica = ler(chave(QStringLiteral("confiavel")) + QStringLiteral(".pub"));
        a.esperaSemAtualizacaoMs = 0;
        return a;
    }
    // The names that the updater gives its files in the program's folder: the previous program and
    // the download still to be verified.
    QString backup() const { return dir.filePath(QStringLiteral("BKP_qvr")); }
    QString temp() const { return dir.filePath(QStringLiteral("temp.exe")); }
};

TEST(Versoes, PartePorParteComoNumeros)
{
    struct Caso { const char* a; const char* b; int esperado; bool ok; } casos[] = {
        {"1.2.8", "1.2.9", -1, true},     {"2.10", "3.1", -1, true},     {"1.2.10", "1.3.0", -1, true},
        {"3.1", "2.10", 1, true},         {"1.0.0", "1.0.0.0", 0, true}, {"1.2.9", " 1.2.9\r\n", 0, true},
        {"10.0.0.1", "9.9.9.9", 1, true}, {"1.2", "1.x", 0, false},      {"", "1.0", 0, false},
    };
    for (const Caso& c : casos) {
        // Starts true, so the invalid rows pass only if CompararVersoes clears it. Those rows also
        // return 0, so a result of 0 means "equal" only while ok is true.
        bool ok = true;
        EXPECT_EQ(atualizacao::CompararVersoes(QString::fromUtf8(c.a), QString::fromUtf8(c.b), &ok), c.esperado) << c.a << " " << c.b;
        EXPECT_EQ(ok, c.ok) << c.a << " " << c.b;
    }
    // The last part of the address, whatever its name, gives way to Version.txt.
    EXPECT_EQ(atualizacao::EnderecoVersao(QStringLiteral("https://h/a/b/QVR-novo")), QStringLiteral("https://h/a/b/Version.txt"));
    EXPECT_EQ(atualizacao::RetirarCaracteres(QStringLiteral("1.2.9"), QStringLiteral(".")), QStringLiteral("129"));
}

TEST(Horario, DiasEHorasComAsDuasPontasValendo)
{
    TDiasHorarios janela;   // the main window's: Monday to Thursday, 08:00 to 16:00
    janela.p6Sexta = false;
    const QDate quinta(2026, 12, 17), sexta(2026, 12, 18);
    // Both ends belong to the interval: 16:00:00 is inside and 16:00:01 outside, 08:00:00 inside
    // and 07:59:59 outside. In the last row Executar is false, which lifts the limits: a Friday at
    // 23:00 is accepted.
    struct Caso { QDate dia; const char* hora; bool executar; bool esperado; } casos[] = {
        {sexta, "10:00:00", true, false},   {quinta, "16:00:00", true, true}, {quinta, "16:00:01", true, false},
        {quinta, "08:00:00", true, true},   {quinta, "07:59:59", true, false}, {sexta, "23:00:00", false, true},
    };
    for (const Caso& c : casos) {
        TDiasHorarios d = janela;
        d.Executar = c.executar;
        EXPECT_EQ(atualizacao::DentroDoHorario(d, QDateTime(c.dia, QTime::fromString(QString::fromUtf8(c.hora)))), c.esperado)
            << c.dia.toString().toStdString() << " " << c.hora;
    }
}

TEST_F(Atualizador, AgendaNumaSextaNaoAbreJanelaEForcadaAbre)
{
    TAtualizador a;
    a.DiasHorarios.p6Sexta = false;
    // No connection is made to this address, since mostrarJanela below takes the place of the
    // window that would check it.
    a.URLArquivoServidor = QStringLiteral("https://127.0.0.1:1/dist/qvr");
    a.relogio = [] { return QDateTime(QDate(2026, 12, 18), QTime(10, 0)); };
    int janelas = 0;
    a.mostrarJanela = [&](const atualizacao::Configuracao& c, bool* ja) {
        ++janelas;
        // VersaoSistema was left unset, and the configuration then carries 1.0.0.0.
        EXPECT_EQ(c.versaoSistema, QStringLiteral("1.0.0.0"));
        *ja = true;
        return Resultado::SemAtualizacao;
    };
    // Starts with no ini file, so that the date found below can only come from this test's own
    // calls.
    QFile::remove(a.arquivoIni());
    a.Ativo = false;
    EXPECT_FALSE(a.Execute(false));
    // Created with yesterday's date even when the checks are off.
    EXPECT_TRUE(ler(a.arquivoIni()).contains("Data=17/12/2026")) << ler(a.arquivoIni()).toStdString();
    a.Ativo = true;
    // The checks are on now, but the clock says Friday the 18th, a day switched off above, so no
    // window opens.
    EXPECT_FALSE(a.Execute(false));
    EXPECT_EQ(janelas, 0);
    // A forced check ignores the day, and unlike a scheduled one it tells the user when there is
    // nothing newer.
    EXPECT_TRUE(a.Execute(true));
    EXPECT_EQ(janelas, 1);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Você já possui uma versão mais recente do sistema!"));
    a.URLArquivoServidor.clear();
    // The clock moves to a Thursday at 10:00, within the schedule, so that the missing address is
    // the one reason left for the refusal.
    a.relogio = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); };
    EXPECT_FALSE(a.Execute(false));
    EXPECT_EQ(caixas.last().text, QStringLiteral("URL do arquivo não informada nas propriedades do Componente"));
    EXPECT_EQ(janelas, 1);
}

// The start's check: on its days and hours it opens the window as the scheduled check does; an
// installation with no update address starts without a word (its ini file made all the same).
TEST_F(Atualizador, PartidaVerificaNoHorarioESemEnderecoNaoAvisa)
{
    TAtualizador a;
    a.relogio = [] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); };  // a Thursday
    int janelas = 0;
    a.mostrarJanela = [&](const atualizacao::Configuracao&, bool* ja) {
        ++janelas;
        *ja = true;
        return Resultado::SemAtualizacao;
    };
    QFile::remove(a.arquivoIni());
    EXPECT_FALSE(a.ExecutarNaPartida());
    EXPECT_EQ(janelas, 0);
    EXPECT_EQ(caixas.count(), 0);
    EXPECT_TRUE(ler(a.arquivoIni()).contains("Data=16/12/2026")) << ler(a.arquivoIni()).toStdString();
    a.URLArquivoServidor = QStringLiteral("https://127.0.0.1:1/dist/qvr");
    EXPECT_TRUE(a.ExecutarNaPartida());
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(caixas.count(), 0);  // the scheduled check tells no "already up to date"
    // Same day, but an hour after the default schedule ends at 16:00, so the count of windows
    // stays at 1.
    a.relogio = [] { return QDateTime(QDate(2026, 12, 17), QTime(17, 0)); };
    EXPECT_FALSE(a.ExecutarNaPartida());
    EXPECT_EQ(janelas, 1);
}

TEST_F(Atualizador, ConfiguracaoDaJanelaPrincipal)
{
    // The spaces around the address are deliberate: the value read back must come without them.
    platform::Settings::setValue(QStringLiteral("Atualizador"), QStringLiteral("URLArquivoServidor"),
                                 QStringLiteral(" https://atualiza.exemplo/qvr/qvr "));
    platform::Settings::setValue(QStringLiteral("Atualizador"), QStringLiteral("ProxyServidor"), QStringLiteral("10.0.0.1"));
    // Stored in its protected form; DaJanelaPrincipal has to hand back the plain text.
    platform::Settings::setValue(QStringLiteral("Atualizador"), QStringLiteral("ProxySenha"),
                                 platform::Segredos::proteger(QStringLiteral("s3nha")));
    const TAtualizador a = TAtualizador::DaJanelaPrincipal();
    EXPECT_EQ(a.URLArquivoServidor, QStringLiteral("https://atualiza.exemplo/qvr/qvr"));
    EXPECT_TRUE(a.Ativo);
    EXPECT_TRUE(a.DiasHorarios.p5Quinta);
    EXPECT_FALSE(a.DiasHorarios.p6Sexta);
    // No setting here switches the proxy on: naming its server is enough.
    EXPECT_TRUE(a.Proxy.Ativo);
    EXPECT_EQ(a.Proxy.SenhaProxy, QStringLiteral("s3nha"));
    EXPECT_TRUE(a.VersaoSistema.isEmpty());
}

TEST_F(Atualizador, CasosDaVerificacao)
{
    const QString confiavel = chave(QStringLiteral("confiavel")), outra = chave(QStringLiteral("outra"));
    // Ruim is signed with the trusted key but over other bytes; OutraChave is signed over the
    // right bytes with a key the program does not trust.
    enum Assinatura { Boa, Ruim, Ausente, OutraChave };
    struct Caso {
        const char* nome;
        const char* versaoServidor;
        const char* versaoDentro;
        Assinatura assinatura;
        bool semTamanho;
        // Bytes of the program to send before stopping; -1 sends it whole.
        long long enviarSo;
        Resultado esperado;
        bool trocado;
        const char* aviso;   // part of the warning; "" for none
    } casos[] = {
        {"mesma versão", "1.2.8", "1.2.8", Boa, false, -1, Resultado::SemAtualizacao, false, ""},
        {"servidor mais velho", "1.2.7", "1.2.7", Boa, false, -1, Resultado::SemAtualizacao, false, ""},
        {"atualização", "1.2.9", "1.2.9", Boa, false, -1, Resultado::Atualizada, true, ""},
        {"sem tamanho", "1.2.9", "1.2.9", Boa, true, -1, Resultado::Atualizada, true, ""},
        {"assinatura ruim", "1.2.9", "1.2.9", Ruim, false, -1, Resultado::SemAtualizacao, false, "assinatura válida"},
        {"sem assinatura", "1.2.9", "1.2.9", Ausente, false, -1, Resultado::SemAtualizacao, false, "não foi encontrada"},
        {"outra chave", "1.2.9", "1.2.9", OutraChave, false, -1, Resultado::SemAtualizacao, false, "assinatura válida"},
        {"versão de dentro", "1.2.9", "1.2.7", Boa, false, -1, Resultado::SemAtualizacao, false, "informa a versão \"1.2.7\""},
        {"download curto", "1.2.9", "1.2.9", Boa, false, 10, Resultado::SemAtualizacao, false, ""},
        {"versão inválida", "1.2.x", "1.2.9", Boa, false, -1, Resultado::SemAtualizacao, false, "Não foi possível fazer o download"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        gravar(prog, programa(QStringLiteral("1.2.8")), true);
        // An older backup with known content: it must be replaced by a swap and left as it was by
        // a refusal.
        gravar(backup(), "velho");
        QFile::remove(temp());
        Servidor s;
        // The line end is part of the case: a Version.txt saved with CRLF has to be read all the
        // same.
        s.versao = QByteArray(c.versaoServidor) + "\r\n";
        // What the program says of itself can differ from what Version.txt says. In "versão de
        // dentro" the server announces 1.2.9 while the signed program prints 1.2.7, and it is
        // refused despite its valid signature.
        s.corpo = programa(QString::fromUtf8(c.versaoDentro));
        s.assinatura = c.assinatura == Ruim ? assinar(s.corpo + "x", confiavel)
                                            : assinar(s.corpo, c.assinatura == OutraChave ? outra : confiavel);
        s.semAssinatura = c.assinatura == Ausente;
        s.modelo.omitContentLength = c.semTamanho;
        s.modelo.sendOnly = c.enviarSo;
        atualizacao::Verificacao v(config(s), ambiente());
        EXPECT_EQ(v.executar(), c.esperado);
        // Needed beside the next check, because every text contains the empty string: a row with
        // no expected warning would otherwise accept any warning.
        EXPECT_EQ(v.aviso().isEmpty(), QByteArray(c.aviso).isEmpty()) << v.aviso().toStdString();
        EXPECT_TRUE(v.aviso().contains(QString::fromUtf8(c.aviso))) << v.aviso().toStdString();
        if (c.trocado) {
            EXPECT_EQ(ler(prog), s.corpo);
            EXPECT_EQ(ler(backup()), programa(QStringLiteral("1.2.8")));   // the old backup was replaced
            EXPECT_TRUE(QFileInfo(prog).isExecutable());
            EXPECT_FALSE(QFile::exists(temp()));
        } else {
            EXPECT_EQ(ler(prog), programa(QStringLiteral("1.2.8")));
            // A refused download must not cost the user the backup, so the old one is given up
            // only when the swap goes ahead.
            EXPECT_EQ(ler(backup()), QByteArray("velho"));
        }
        // Only a verified file ever becomes runnable.
        if (QFile::exists(temp())) {
            EXPECT_FALSE(QFileInfo(temp()).isExecutable());
        }
    }
}

TEST_F(Atualizador, AtualizacaoGravaDataEReiniciaComOsArgumentos)
{
    Servidor s;
    publicar(s, "1.2.9");
    TAtualizador a;
    a.URLArquivoServidor = s.url();
    a.VersaoSistema = QStringLiteral("1.2.8");
    a.ArquivoCA = QString::fromStdString(certsAtualizador().caCert);
    a.programa = prog;
    a.argumentos = {QStringLiteral("-bd"), QStringLiteral("loja")};
    a.relogio = [] { return QDateTime(QDate(2026, 12, 17), QTime(9, 30)); };
    // Runs the real check without a window, on the configuration that TAtualizador put together
    // but in the fixture's environment, with the test's key and program.
    a.mostrarJanela = [&](const atualizacao::Configuracao& c, bool* ja) {
        atualizacao::Verificacao v(c, ambiente());
        const Resultado r = v.executar();
        *ja = v.jaAtualizado();
        return r;
    };
    QStringList iniciado;
    int encerrado = 0;
    a.iniciar = [&](const QString& p, const QStringList& args) {
        iniciado = QStringList{p} + args;
        return true;
    };
    // a window that keeps the program open (work not saved): no second program beside it
    a.encerrar = [&] {
        ++encerrado;
        return false;
    };
    // True even though nothing was started: the update itself was installed, and encerrar was
    // asked and refused.
    EXPECT_TRUE(a.Execute(false));
    EXPECT_EQ(encerrado, 1);
    EXPECT_TRUE(iniciado.isEmpty());
    // Served from the same address. VersaoSistema is still 1.2.8 here, and 1.2.10 is newer than
    // that when compared part by part.
    publicar(s, "1.2.10");
    a.encerrar = [&] {
        ++encerrado;
        return true;
    };
    EXPECT_TRUE(a.Execute(false));
    EXPECT_EQ(iniciado, (QStringList{prog, QStringLiteral("-bd"), QStringLiteral("loja")}));
    // One request to close per update, two in all.
    EXPECT_EQ(encerrado, 2);
    EXPECT_TRUE(ler(a.arquivoIni()).contains("Data=17/12/2026"));
    EXPECT_EQ(ler(prog), s.corpo);
    EXPECT_EQ(caixas.count(), 0);
}

// A station started with its database password on the command line (-pw, taken out of the
// arguments at start-up): the program the update installed is started with that password too, as
// a restart passes it, so it connects again.
TEST_F(Atualizador, ProgramaInstaladoIniciaComASenhaDaLinhaDeComando)
{
    const QString saida = dir.filePath(QStringLiteral("iniciado.txt"));
    // This program writes down the password it finds in its environment and its arguments,
    // separated by '|', so one file shows both.
    gravar(prog, "#!/bin/sh\nprintf '%s|%s' \"$QVR_SENHA_REINICIO\" \"$*\" > '" + saida.toUtf8() + "'\n", true);
    // Arrays rather than literals, because argv needs writable char pointers, and a closing
    // nullptr as main receives it.
    QByteArray a0("qvr"), a1("-pw"), a2("senha-da-linha");
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    int argc = 3;
    TBancoDados::RecolherSenha(argc, argv);
    // Both -pw and its value are gone, leaving the program's name alone.
    ASSERT_EQ(argc, 1);
    TAtualizador a;
    a.URLArquivoServidor = QStringLiteral("https://127.0.0.1/dist/qvr");
    a.programa = prog;
    a.argumentos = {QStringLiteral("-bd"), QStringLiteral("loja")};
    // Reports an update with no check behind it, so the script written above is the program that
    // gets started. iniciar is not replaced in this test: the launch is a real one.
    a.mostrarJanela = [](const atualizacao::Configuracao&, bool*) { return Resultado::Atualizada; };
    a.encerrar = [] { return true; };
    a.VerificaAtualizacao(true);
    // The password collected is held outside this object, so it is dropped here to keep it from
    // reaching the tests that follow.
    TBancoDados::EsquecerSenhaRecolhida();
    // The started program runs on its own, so its file is polled for up to 200 x 25 ms, 5 seconds.
    for (int i = 0; i < 200 && ler(saida).isEmpty(); ++i) QThread::msleep(25);
    EXPECT_EQ(ler(saida), QByteArray("senha-da-linha|-bd loja"));
}

TEST_F(Atualizador, SemChaveNaoTrocaEAvisa)
{
    Servidor s;
    publicar(s, "1.2.9");
    atualizacao::Ambiente a = ambiente();
    // The release itself is good and well signed; the missing key is the only thing wrong.
    a.chavePublica.clear();
    atualizacao::Verificacao v(config(s), a);
    EXPECT_EQ(v.executar(), Resultado::SemAtualizacao);
    EXPECT_TRUE(v.aviso().contains(QStringLiteral("sem a chave de verificação")));
    EXPECT_EQ(ler(prog), programa(QStringLiteral("1.2.8")));
    EXPECT_EQ(s.s->requestCount(), 2u);   // HEAD and the version: nothing downloaded
}

TEST_F(Atualizador, RenomeacaoQueFalhaDeixaUmProgramaQueRoda)
{
    Servidor s;
    publicar(s, "1.2.9");
    atualizacao::Ambiente a = ambiente();
    // Only the move of the download into place fails. Setting the installed program aside and
    // putting it back still work, which is the path being tested.
    a.renomear = [](const QString& de, const QString& para) {
        return de.endsWith(QStringLiteral("temp.exe")) ? false : QFile::rename(de, para);
    };
    atualizacao::Verificacao v(config(s), a);
    EXPECT_EQ(v.executar(), Resultado::SemAtualizacao);
    EXPECT_TRUE(v.aviso().contains(QStringLiteral("O programa instalado foi mantido"))) << v.aviso().toStdString();
    EXPECT_EQ(ler(prog), programa(QStringLiteral("1.2.8")));
    // The backup was renamed back to the program's name, so none is left behind.
    EXPECT_FALSE(QFile::exists(backup()));
    // Running the file shows that its execute permission survived along with its content.
    QProcess p;
    p.start(prog, {QStringLiteral("--versao")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("1.2.8"));
}

// Two programs of one folder checking at the same moment (the program opened twice, or one folder
// that two users' sessions run): the one that verified its download installs what it verified, not
// what the other left in the download's file meanwhile (here a download cut short); the other
// leaves the folder to it.
TEST_F(Atualizador, DuasVerificacoesDaMesmaPastaInstalamOQueFoiVerificado)
{
    Servidor s;
    publicar(s, "1.2.9");
    Servidor cortado;
    publicar(cortado, "1.2.9");
    cortado.modelo.sendOnly = 10;
    atualizacao::Ambiente a = ambiente();
    // Starts at the result that must not come out, so the test fails if the second check never
    // ran.
    Resultado daOutra = Resultado::Atualizada;
    QString avisoDaOutra;
    const auto versao = a.versaoDoPrograma;
    // This hook is called with the downloaded file in the middle of the first check. Running the
    // second check inside it places the overlap at the same point every time, with no threads to
    // time.
    a.versaoDoPrograma = [&](const QString& baixado) {
        const QString lida = versao(baixado);
        // Takes a new ambiente(), whose hook is the default one, so the inner check does not start
        // another inside itself. It works on the same program and folder as the outer one.
        atualizacao::Verificacao outra(config(cortado), ambiente());
        daOutra = outra.executar();
        avisoDaOutra = outra.aviso();
        return lida;
    };
    atualizacao::Verificacao v(config(s), a);
    EXPECT_EQ(v.executar(), Resultado::Atualizada) << v.aviso().toStdString();
    EXPECT_EQ(ler(prog), s.corpo);
    EXPECT_EQ(ler(backup()), programa(QStringLiteral("1.2.8")));
    EXPECT_EQ(daOutra, Resultado::SemAtualizacao);
    EXPECT_TRUE(avisoDaOutra.contains(QStringLiteral("O programa instalado foi mantido"))) << avisoDaOutra.toStdString();
    QProcess p;
    p.start(prog, {QStringLiteral("--versao")});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.readAllStandardOutput().trimmed(), QByteArray("1.2.9"));
}

// A lock file another user's program left behind when it died (readable by its owner only, and not
// removable here) does not keep this user's checks from running; as root the check runs as another
// user, as it would on a shop's computer, otherwise over a lock file this user cannot open.
TEST_F(Atualizador, TravaDeixadaPorOutroUsuarioNaoImpedeAVerificacao)
{
    Servidor s;
    // The same version as the one installed, so a check that is allowed to run ends with no update
    // and no warning.
    publicar(s, "1.2.8");
    const bool root = ::geteuid() == 0;
    const QString deixada = dir.filePath(QStringLiteral("atualizacao.lock"));
    gravar(deixada, QByteArray("4242\nqvr\noutro-usuario\n"), false);
    // As root the file stays readable by root, and the check runs under another user; otherwise
    // all permissions are removed, which keeps even its owner from opening it.
    QFile::setPermissions(deixada, root ? (QFileDevice::ReadOwner | QFileDevice::WriteOwner) : QFileDevice::Permissions());
    atualizacao::Configuracao c = config(s);
    // The certificates' folder is a QTemporaryDir, closed to other users, so the authority's file
    // is copied to where the other user can read it.
    c.arquivoCA = dir.filePath(QStringLiteral("ca.pem"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(certsAtualizador().caCert), c.arquivoCA));
    // Built before the fork, because reading the key in pastaTeste() needs this user's rights.
    const atualizacao::Ambiente a = ambiente();
    // Gives a number that can travel as an exit code: 0 for a quiet check with no update, 1 when
    // it was held off by another program, 2 for anything else. The child uses 3 when it cannot
    // change user.
    auto verificar = [&] {
        atualizacao::Verificacao v(c, a);
        const Resultado r = v.executar();
        if (v.aviso().contains(QStringLiteral("Outro programa desta pasta"))) return 1;
        return r == Resultado::SemAtualizacao && v.aviso().isEmpty() ? 0 : 2;
    };
    int resultado = -1;
    if (root) {
        // The other user has to create files in this folder, so it is opened to everyone.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(c.arquivoCA, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QFile::setPermissions(prog, QFileDevice::Permissions(0x7755));
        // Giving up root cannot be undone, so it happens in a child process and the rest of the
        // tests keep their rights.
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            // The group goes first: once the user is changed, the process may no longer change its
            // group. Leaving through _exit skips the destructors and exit handlers, which would
            // otherwise remove folders the parent still uses.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
            ::_exit(verificar());
        }
        int status = 0;
        for (int i = 0; i < 600 && ::waitpid(filho, &status, WNOHANG) == 0; ++i) QThread::msleep(50);
        if (!WIFEXITED(status)) {
            ::kill(filho, SIGKILL);
            ::waitpid(filho, &status, 0);
        }
        resultado = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    } else {
        resultado = verificar();
    }
    EXPECT_EQ(resultado, 0);
    // At least two requests reached the server, so the check did its work and did not just end
    // quietly.
    EXPECT_GE(s.s->requestCount(), 2u);
}

TEST_F(Atualizador, EnderecoHttpENomeErradoSaoRecusados)
{
    {
        Servidor s;
        atualizacao::Configuracao c = config(s);
        c.arquivoServidor.replace(QStringLiteral("https://"), QStringLiteral("http://"));
        atualizacao::Verificacao v(c, ambiente());
        EXPECT_EQ(v.executar(), Resultado::SemAtualizacao);
        EXPECT_TRUE(v.aviso().contains(QStringLiteral("somente https"))) << v.aviso().toStdString();
        // Refused on the address alone, before any connection.
        EXPECT_EQ(s.s->requestCount(), 0u);
    }
    {
        // a redirection to plain http is not followed
        Servidor s;
        s.redirecionarParaHttp = true;
        atualizacao::Verificacao v(config(s), ambiente());
        EXPECT_EQ(v.executar(), Resultado::SemAtualizacao);
        EXPECT_TRUE(v.aviso().startsWith(QStringLiteral("Erro: protocolo não permitido"))) << v.aviso().toStdString();
        // The one request is the one that got the redirect; nothing followed it to http.
        EXPECT_EQ(s.s->requestCount(), 1u);
    }
    {
        Servidor s(true);
        s.versao = "1.2.9";
        atualizacao::Verificacao v(config(s), ambiente());
        EXPECT_EQ(v.executar(), Resultado::SemAtualizacao);
        EXPECT_TRUE(v.aviso().startsWith(QStringLiteral("Erro: o certificado do servidor não foi aceito")))
            << v.aviso().toStdString();
        // The TLS handshake fails first, so no request is ever sent, and none of the server's
        // content matters.
        EXPECT_EQ(s.s->requestCount(), 0u);
    }
}

TEST_F(Atualizador, PastaSemPermissaoDeGravacao)
{
    Servidor s;
    atualizacao::Ambiente a = ambiente();
    // Root can write to any folder whatever its permissions, so under root the answer is given by
    // hand.
    a.podeGravar = [](const QString&) { return false; };
    const bool root = ::geteuid() == 0;
    if (!root) {   // a real folder without write permission (root writes every folder)
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Drops the replacement so that the updater's own test of the folder meets the real
        // permissions.
        a.podeGravar = nullptr;
    }
    atualizacao::Verificacao v(config(s), a);
    EXPECT_EQ(v.executar(), Resultado::SemAtualizacao);
    // Put back before the checks below, since the temporary folder cannot be emptied at the end of
    // the test without write permission.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(v.aviso().contains(QStringLiteral("gerenciador de pacotes")));
    EXPECT_EQ(s.s->requestCount(), 0u);
}

// Runs an event loop until the window reports its end, or for 60 seconds at most. Call it right
// after show(), before events are processed: a signal emitted earlier would be missed and the
// whole minute spent.
void esperar(TFrmAtualizador& j)
{
    QEventLoop laco;
    QObject::connect(&j, &TFrmAtualizador::concluida, &laco, &QEventLoop::quit);
    QTimer::singleShot(60000, &laco, &QEventLoop::quit);
    laco.exec();
}

TEST_F(Atualizador, JanelaMostraOProgressoEAbandonarNaoMoveNada)
{
    Servidor s;
    // 300 KB, sent up to 200 KB and then held for 30 seconds, which leaves time to find the window
    // halfway through a download and abandon it.
    publicar(s, "1.2.9", QByteArray(300 * 1024, '#'));
    s.modelo.pauseAfter = 200 * 1024;
    s.modelo.pause = std::chrono::milliseconds(30000);
    TFrmAtualizador j(config(s), ambiente());
    j.show();
    // Wait until part of the program has arrived.
    for (int i = 0; i < 600 && !j.lblContador->text().contains(QStringLiteral("200 Kb")); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    EXPECT_EQ(j.lblContador->text(), QStringLiteral("Transferidos: 200 Kb"));
    EXPECT_EQ(j.lblStatus->text(), QStringLiteral("Download em andamento, aguarde...!"));
    EXPECT_TRUE(j.BTNIniciar->isEnabled());
    funcoes::CapturarJanela(j, QStringLiteral("atualizador.png"));
    // The same button that starts the check abandons it while the download is running.
    j.BTNIniciar->click();
    EXPECT_EQ(j.threadConcluida(), Resultado::Abandonada);
    EXPECT_EQ(ler(prog), programa(QStringLiteral("1.2.8")));
    // No backup means the installed program was not even set aside.
    EXPECT_FALSE(QFile::exists(backup()));
    s.s->stop();
}

TEST_F(Atualizador, JanelaAvisaDoErroDoServidor)
{
    Servidor s;
    // A reply that arrives properly but holds no version number.
    s.versao = "não é versão";
    TFrmAtualizador j(config(s), ambiente());
    j.show();
    esperar(j);
    EXPECT_EQ(j.threadConcluida(), Resultado::SemAtualizacao);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().caption, QStringLiteral("Atenção"));
    // The \r parts the general sentence from the reason; only the beginning is compared, as the
    // rest depends on the error.
    EXPECT_TRUE(caixas.last().text.startsWith(QStringLiteral("Não foi possível fazer o download da Atualização! \rErro: ")));
}

// "Verificar Atualizações do Sistema" on a station with no update address: the window tells which
// setting to fill, and nothing is asked of any server.
TEST_F(Atualizador, JanelaSemEnderecoDizQualConfigurar)
{
    Servidor s;
    atualizacao::Configuracao c = config(s);
    // The server is running and has an address, so the count of 0 below shows that the check
    // stopped at the empty setting.
    c.arquivoServidor.clear();
    TFrmAtualizador j(c, ambiente());
    j.show();
    esperar(j);
    EXPECT_EQ(j.threadConcluida(), Resultado::SemAtualizacao);
    ASSERT_EQ(caixas.count(), 1);
    EXPECT_EQ(caixas.last().text,
              QStringLiteral("Erro: O endereço de atualização do programa não está configurado (Atualizador/URLArquivoServidor)."));
    EXPECT_EQ(s.s->requestCount(), 0u);
}

}  // namespace
