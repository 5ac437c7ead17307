// The SAT component against the simulator library: commands, files, sessions, time-outs and the
// recovery of lost answers (never a coupon twice).

#include "sat_apoio.h"
#include "support/certificados.h"
#include "sat_simulador.h"

#include "fiscal/sat/ridozsat.h"
#include "fiscal/sat/textoxml.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace satteste;

namespace {

// Fills the component's own coupon with one item of quantity 3 and a payment of 10, and returns
// the text to send. It rewrites s.CFe(), so whatever coupon the component held is lost. Tests that
// retry a sale keep the returned bytes and send those same bytes again.
QByteArray vendaDeTeste(RIDOzSAT &s)
{
    PrepararVenda(s.CFe());
    s.InicializaCFe();
    pcnCFe::TCFe &c = s.CFe();
    AdicionarItem(c, Currency::fromInt(3));
    pcnCFe::TMPCollectionItem *mp = c.Pagto.Add();
    mp->vMP = Currency::fromInt(10);
    return c.GerarXML(true);
}

// Lists the full paths of the files under dir at any depth. A folder that does not exist gives an
// empty list, not an error.
QStringList arquivos(const QString &dir)
{
    QStringList r;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

// Takes the third field of a call line in the simulator's log, since section counts from zero. A
// line with fewer fields gives an empty string.
QString threadDe(const QString &linha) { return linha.section(QLatin1Char(';'), 2, 2); }

} // namespace

TEST(SATComponente, TodosOsComandos)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    struct Caso {
        const char *nome;
        std::function<QString(RIDOzSAT &)> f;
        int codigo;
    };
    // The order of the cases matters, because they share one component and one simulated device.
    // The first cancellation needs the sale before it, and the second gets 7007 because that sale
    // is already cancelled. ConsultarUltimaSessaoFiscal answers 7000 because the last fiscal
    // session is still the cancellation: the end-to-end test in between does not count as one.
    const Caso casos[] = {
        {"ConsultarSAT", [](RIDOzSAT &x) { return x.ConsultarSAT(); }, 8000},
        {"ConsultarStatusOperacional", [](RIDOzSAT &x) { return x.ConsultarStatusOperacional(); }, 10000},
        {"EnviarDadosVenda", [](RIDOzSAT &x) { return x.EnviarDadosVenda(vendaDeTeste(x)); }, 6000},
        {"CancelarUltimaVenda", [](RIDOzSAT &x) { return x.CancelarUltimaVenda(); }, 7000},
        {"CancelarDeNovo", [](RIDOzSAT &x) { return x.CancelarUltimaVenda(); }, 7007},
        {"TesteFimAFim", [](RIDOzSAT &x) { return x.TesteFimAFim(vendaDeTeste(x)); }, 9000},
        {"ConsultarNumeroSessao", [](RIDOzSAT &x) { return x.ConsultarNumeroSessao(1); }, 11003},
        {"ConsultarUltimaSessaoFiscal", [](RIDOzSAT &x) { return x.ConsultarUltimaSessaoFiscal(); }, 7000},
        {"ConfigurarInterfaceDeRede", [](RIDOzSAT &x) { return x.ConfigurarInterfaceDeRede(); }, 12000},
        {"AssociarAssinatura", [](RIDOzSAT &x) { return x.AssociarAssinatura("11222333000181", "assinatura"); }, 13000},
        {"AtualizarSoftwareSAT", [](RIDOzSAT &x) { return x.AtualizarSoftwareSAT(); }, 14000},
        {"ComunicarCertificadoICPBRASIL", [](RIDOzSAT &x) { return x.ComunicarCertificadoICPBRASIL("CERT"); }, 5000},
        {"BloquearSAT", [](RIDOzSAT &x) { return x.BloquearSAT(); }, 16000},
        {"DesbloquearSAT", [](RIDOzSAT &x) { return x.DesbloquearSAT(); }, 17000},
        {"TrocarCodigoDeAtivacao", [&amb](RIDOzSAT &x) {
             // The change must be sent under the old code, so the environment's copy is updated
             // only after the call returns. AtivarSAT, the next case, then runs with the new code.
             const QString r = x.TrocarCodigoDeAtivacao(QByteArray(), 1, "novo-codigo-99");
             amb.codigo = "novo-codigo-99";
             return r; }, 18000},
        {"AtivarSAT", [](RIDOzSAT &x) { return x.AtivarSAT(1, "61585865000151", 35); }, 4000},
    };
    for (const Caso &k : casos) {
        k.f(*s);
        EXPECT_EQ(s->Resposta().codigoDeRetorno(), k.codigo) << k.nome << ": " << s->RespostaComando().toStdString();
    }
    EXPECT_FALSE(s->ExtrairLogs().isEmpty());
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 15000);
    EXPECT_EQ(s->Status().NSERIE, QStringLiteral("900004019"));
    EXPECT_EQ(s->Rede().lanIP, QStringLiteral("192.168.0.50"));

    // every library call ran on one thread, never the caller's
    QSet<QString> threads;
    for (const QString &l : amb.chamadas())
        threads << threadDe(l);
    // A size of exactly one also proves that the log was not empty, so the check after it cannot
    // pass for lack of calls.
    EXPECT_EQ(threads.size(), 1);
    EXPECT_FALSE(threads.contains(QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()))));
}

TEST(SATComponente, ArquivosAssinaturaESegredo)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    s->EnviarDadosVenda(vendaDeTeste(*s));
    ASSERT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    const QString chave = s->CFe().infCFe.ID;
    ASSERT_EQ(chave.size(), 44);
    // Currency counts in ten-thousandths, so a raw value of 75000 is 7.50, which the payment of 10
    // from vendaDeTeste covers.
    EXPECT_EQ(s->CFe().Total.vCFe, Currency::fromRaw(75000));
    EXPECT_EQ(s->CFe().ide.assinaturaQRCODE.size(), 344);
    // Year and month come from the coupon's own date, not from the clock, so the expected folder
    // stays right if the month turns during the run. A coupon of May 2024 is looked for in
    // Vendas/2024/05.
    const QString ano = s->CFe().ide.dh.toString(QStringLiteral("yyyy/MM"));
    const QString vendido = amb.dir() + QStringLiteral("/Vendas/") + ano + QStringLiteral("/AD") + chave + QStringLiteral(".xml");
    ASSERT_TRUE(QFile::exists(vendido)) << vendido.toStdString();
    // Only the end of the sent file's name is checked: the session padded to six digits, so
    // session 4321 would end in "-004321-env.xml".
    bool enviado = false;
    for (const QString &a : arquivos(amb.dir() + QStringLiteral("/Enviado")))
        enviado |= QFileInfo(a).fileName().endsWith(
            QLatin1Char('-') + QString::number(s->numeroSessao()).rightJustified(6, QLatin1Char('0')) + QStringLiteral("-env.xml"));
    EXPECT_TRUE(enviado);

    QProcess p;
    qvrtest::PrepararProcesso(p, QStringLiteral("xmlsec1"));
    // The coupon comes without a DTD, so xmlsec1 has to be told that Id on infCFe is an ID
    // attribute. Otherwise the signature's reference to that element could not be resolved.
    p.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                        amb.estadoDir() + QStringLiteral("/cert.pem"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("infCFe"), vendido});
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // a device answer read and written back is the same text; written again from the model it is
    // canonically the coupon read, and its signature still verifies
    pcnCFe::TCFe relido;
    relido.SetXMLString(s->CFe().XMLOriginal());
    EXPECT_EQ(relido.XMLOriginal(), s->CFe().XMLOriginal());
    EXPECT_EQ(relido.Total.vCFe, s->CFe().Total.vCFe);
    // With false the coupon is written whole, signature included, which the xmlsec1 run below
    // depends on. vendaDeTeste passes true to get the form that is sent for a sale.
    const QByteArray reescrito = relido.GerarXML(false);
    EXPECT_TRUE(relido.Alteracoes.isEmpty()) << relido.Alteracoes.join(u'\n').toStdString();
    const QString arqReescrito = amb.dir() + QStringLiteral("/reescrito.xml");
    {
        // The inner block closes the file, and so flushes it, before xmlsec1 opens it.
        QFile f(arqReescrito);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reescrito);
    }
    QProcess v;
    qvrtest::PrepararProcesso(v, QStringLiteral("xmlsec1"));
    v.start(QStringLiteral("xmlsec1"), {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"),
                                        amb.estadoDir() + QStringLiteral("/cert.pem"), QStringLiteral("--id-attr:Id"),
                                        QStringLiteral("infCFe"), arqReescrito});
    v.waitForFinished(60000);
    EXPECT_EQ(v.exitCode(), 0) << v.readAllStandardError().toStdString() << reescrito.toStdString();

    s->CancelarUltimaVenda();
    ASSERT_EQ(s->Resposta().codigoDeRetorno(), 7000);
    // The writer works on the component's own cancellation coupon through a pointer, so s has to
    // outlive it.
    TCFeCancW w(&s->CFeCanc());
    EXPECT_TRUE(w.GerarXml(false)) << w.Gerador().ListaDeAlertas().join(u'\n').toStdString();

    // the activation code is in no file the program or the simulator wrote
    for (const QString &a : arquivos(amb.dir())) {
        // This search comes last so that it covers the files left by both the sale and the
        // cancellation, along with the simulator's state.
        QFile f(a);
        f.open(QIODevice::ReadOnly);
        EXPECT_FALSE(f.readAll().contains(kCodigoAtivacao)) << a.toStdString();
    }
}

// Runs 3 rounds of 3334 queries, 10002 in all, and checks each session number against the 100
// before it, across restarts of the component.
TEST(SATComponente, SessoesNaoSeRepetem)
{
    AmbienteSimulador amb;
    QList<int> ultimas;
    for (int reinicio = 0; reinicio < 3; ++reinicio) {
        // Each round destroys the component and builds another over the same environment, while
        // ultimas lives on. The numbers already used must therefore be remembered outside the
        // object.
        auto s = amb.componente();
        s->ArqLOG.clear();
        for (int i = 0; i < 3334; ++i) {
            s->ConsultarSAT();
            const int n = s->numeroSessao();
            ASSERT_GT(n, 0);
            ASSERT_LE(n, 999998);
            ASSERT_FALSE(ultimas.contains(n)) << n;
            ultimas << n;
            // The new number is tested before it is added, and the oldest is dropped once the list
            // reaches 101. The rule is thus no repeat within the last 100; an older number may
            // come back.
            if (ultimas.size() > 100)
                ultimas.removeFirst();
        }
    }
    // a hook's number among the last 100 is refused
    auto s = amb.componente();
    // This number was used by a component that no longer exists, so the new one can refuse it only
    // from what was kept between runs.
    const int repetida = ultimas.last();
    s->OnGetNumeroSessao = [repetida](int &n) { n = repetida; };
    EXPECT_THROW(s->ConsultarSAT(), ERIDOzSATErro);
}

TEST(SATComponente, DispositivoLentoEnquantoOTimerAnda)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    // Makes the simulated library take 400 ms to answer, long enough for a 20 ms timer to fire
    // many times.
    amb.knobs({{QStringLiteral("atraso_ms"), 400}});
    int ticks = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(20);
    QList<bool> aguardando;
    s->OnAguardandoRespostaChange = [&](bool v) { aguardando << v; };
    s->ConsultarSAT();
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 8000);
    // The timer lives on the calling thread, so it ticks only if ConsultarSAT keeps processing
    // events while it waits; a blocking wait would leave ticks at zero. About 20 ticks fit into
    // 400 ms, and a floor of 5 leaves room for a loaded machine.
    EXPECT_GE(ticks, 5);
    // The hook must fire exactly twice, once when the wait starts and once when it ends, with no
    // repeats between.
    EXPECT_EQ(aguardando, (QList<bool>{true, false}));
}

TEST(SATComponente, TravadoTempoEsgotadoERespostaAtrasada)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    s->TempoLimiteConsulta = 500;
    s->TempoLimiteVenda = 500;
    // With this knob the library call does not return until amb.liberar() is called.
    amb.knobs({{QStringLiteral("travar"), true}});
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(s->ConsultarSAT(), ERIDOzSATErro);
    EXPECT_LT(t.elapsed(), 1000);
    // Together with the check above, this puts the wait between 500 and 1000 ms: the whole limit
    // is used, and the caller gets control back soon after it.
    EXPECT_GE(t.elapsed(), 500);
    // The first call is still stuck in the library even though its caller has given up, so a
    // second command must be refused as busy instead of being queued behind it.
    try {
        s->ConsultarStatusOperacional();
        FAIL();
    } catch (const ERIDOzSATErro &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("SAT ocupado!"))) << e.Message().toStdString();
    }
    amb.liberar();
    // liberar only lets the call go on. The next command would still be refused as busy until the
    // stuck one has really returned.
    while (s->AguardandoResposta())
        QThread::msleep(5);

    // a sale registered while its caller gave up: the late answer settles the retry
    amb.knobs({{QStringLiteral("depois_de_registrar"), QStringLiteral("travar")}});
    const QByteArray venda = vendaDeTeste(*s);
    EXPECT_THROW(s->EnviarDadosVenda(venda), ERIDOzSATErro);
    // A non-zero pending session means that the sale was sent and its outcome is not yet known to
    // the caller. Zero means that nothing is left to settle.
    EXPECT_NE(s->SessaoPendente(), 0);
    amb.liberar();
    while (s->AguardandoResposta())
        QThread::msleep(5);
    amb.knobs({});
    // The same bytes are sent again, which lets the component take this for a retry and not a new
    // sale.
    s->EnviarDadosVenda(venda);
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    EXPECT_EQ(s->SessaoPendente(), 0);
    // One registered coupon and one EnviarDadosVenda call: the retry got its 6000 without the sale
    // reaching the device a second time.
    EXPECT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1);
    EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 1);
}

TEST(SATComponente, ChamadaPresaNaoSeguraOFim)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    s->TempoLimiteConsulta = 200;
    amb.knobs({{QStringLiteral("travar"), true}});
    EXPECT_THROW(s->ConsultarSAT(), ERIDOzSATErro);
    QElapsedTimer t;
    t.start();
    s.reset(); // the library still holds the call
    // liberar is not called before the reset, so a destructor that waited for the library call to
    // finish would hang here. It has to let go of the stuck call instead.
    EXPECT_LT(t.elapsed(), 1000);
}

TEST(SATComponente, ValidarDadosVendaComOEsquemaDaLoja)
{
    // No model or library is set, because validation runs locally against the schema file and
    // needs no device.
    RIDOzSAT s;
    QString msg;
    EXPECT_THROW(s.ValidarDadosVenda("<CFe/>", msg), ERIDOzSATErro);
    s.Config().ArqSchema = Pasta() + QStringLiteral("/esquema/cfe_transcrito.xsd");
    // Two kinds of failure are kept apart. A missing schema or blank data throws, since nothing
    // can be validated; data that breaks the schema returns false and explains itself in msg.
    EXPECT_THROW(s.ValidarDadosVenda("  ", msg), ERIDOzSATErro);
    pcnCFe::TCFe c;
    PrepararVenda(c);
    EXPECT_TRUE(s.ValidarDadosVenda(c.GerarXML(true), msg)) << msg.toStdString();
    QByteArray ruim = c.GerarXML(true);
    // Cuts out one element so that the text stays well formed but no longer fits the schema. If
    // the generator wrote this element differently, the replace would do nothing and the next
    // check would fail.
    ruim.replace("<numeroCaixa>001</numeroCaixa>", "");
    EXPECT_FALSE(s.ValidarDadosVenda(ruim, msg));
    EXPECT_FALSE(msg.isEmpty());
}

TEST(SATComponente, RespostasPerdidasNaoDuplicamOCupom)
{
    struct Caso {
        const char *nome;
        QJsonObject knobs;
    };
    // In each case the device registers the sale, but its answer is lost in a different way: the
    // call fails, the text is scrambled, or the answer belongs to another session.
    const Caso casos[] = {
        {"falha depois de registrar", {{QStringLiteral("depois_de_registrar"), QStringLiteral("falhar")}}},
        {"resposta embaralhada", {{QStringLiteral("depois_de_registrar"), QStringLiteral("embaralhar")}}},
        {"resposta de outra sessao", {{QStringLiteral("outra_sessao"), true}}},
    };
    for (const Caso &k : casos) {
        // Every case gets a new environment, so the counts of coupons and calls below start from
        // zero.
        AmbienteSimulador amb;
        auto s = amb.componente();
        const QByteArray venda = vendaDeTeste(*s);
        amb.knobs(k.knobs);
        // Whether the first attempt throws or recovers by itself may differ from case to case, so
        // the exception is ignored here and only the final state is judged.
        try {
            s->EnviarDadosVenda(venda);
        } catch (const ERIDOzSATErro &) {
        }
        amb.knobs({});
        // The second attempt is made only when the first did not end in 6000, as an operator would
        // repeat a sale that failed.
        if (s->Resposta().codigoDeRetorno() != 6000)
            s->EnviarDadosVenda(venda);
        EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000) << k.nome;
        EXPECT_EQ(s->CFe().infCFe.ID.size(), 44) << k.nome;
        EXPECT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1) << k.nome;
        // The library saw the sale command once, so a lost answer was recovered by other means
        // than sending the data again.
        EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 1) << k.nome;
        EXPECT_EQ(s->SessaoPendente(), 0) << k.nome;
    }
}

// Another program of the station holding the device's journal lock (a forked process taking the
// same advisory lock on its file): a sale waits for it, is refused in Portuguese when the wait runs
// out with nothing sent to the device, and goes through once the holder lets go or dies.
TEST(SATComponente, TravaDeOutroProgramaEsperaOuRecusa)
{
    struct Caso {
        const char *nome;
        int segurarMs; // how long the other program holds the lock
        bool matar;    // killed (SIGKILL) before the sale
        bool vende;
    };
    // The holding times are set against the 800 ms wait used below: 60000 outlasts it, so the sale
    // is refused, and 150 ends well inside it, so the sale goes through. In the last case the
    // holder would keep the lock for a minute, but the kernel releases a flock when its process
    // dies.
    const Caso casos[] = {
        {"segura alem da espera", 60000, false, false},
        {"solta durante a espera", 150, false, true},
        {"morto segurando", 60000, true, true},
    };
    for (const Caso &k : casos) {
        AmbienteSimulador amb;
        auto s = amb.componente();
        // the refusal costs the whole wait: short, and still far past the release during it
        s->TempoEsperaDiario = 800;
        const QByteArray venda = vendaDeTeste(*s);
        // The path is encoded before the fork, so the child can use it without allocating memory.
        const QByteArray trava = QFile::encodeName(s->PastaDiario() + QStringLiteral("/sat.lock"));
        // The pipe puts the two processes in order: the child writes one byte once it holds the
        // lock, and the parent does not start the sale before reading it.
        int pronto[2];
        ASSERT_EQ(::pipe(pronto), 0);
        const pid_t outro = ::fork();
        ASSERT_GE(outro, 0);
        // The child opens the lock file itself because a flock belongs to the open file
        // description. A descriptor inherited from the parent would share the parent's lock
        // instead of competing with it.
        if (outro == 0) {
            // only async-signal-safe calls in the child of a threaded process
            const int fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            // If any step fails, the child exits without writing its byte, and the parent's read
            // then reports the end of the pipe.
            if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(pronto[1], "1", 1) != 1)
                ::_exit(2);
            // Seconds and nanoseconds are split because tv_nsec must stay below one thousand
            // million: 150 ms becomes 0 s and 150000000 ns, and 60000 ms becomes 60 s and 0 ns.
            const struct timespec pausa {k.segurarMs / 1000, (k.segurarMs % 1000) * 1000000L};
            ::nanosleep(&pausa, nullptr);
            ::_exit(0);
        }
        ::close(pronto[1]);
        char c = 0;
        // The parent has already closed its own writing end, so a child that died early makes this
        // read return 0 and the test stop. With that end still open, the read would block for
        // ever.
        ASSERT_EQ(::read(pronto[0], &c, 1), 1) << k.nome;
        ::close(pronto[0]);
        // Waiting for the killed child makes sure that it is gone, and its lock with it, before
        // the sale starts.
        if (k.matar) {
            ::kill(outro, SIGKILL);
            ::waitpid(outro, nullptr, 0);
        }
        QString erro;
        try {
            s->EnviarDadosVenda(venda);
        } catch (const ERIDOzSATErro &e) {
            erro = e.Message();
        }
        if (k.vende) {
            EXPECT_EQ(erro, QString()) << k.nome;
            EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000) << k.nome;
            EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 1) << k.nome;
        } else {
            EXPECT_EQ(erro, QStringLiteral("O SAT está atendendo outro programa desta estação. Aguarde e tente novamente."))
                << k.nome;
            EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 0) << k.nome;
            // The refusal comes before anything is written to the journal, so the refused sale
            // leaves no session to settle.
            EXPECT_EQ(s->SessaoPendente(), 0) << k.nome;
        }
        // A child that has already exited keeps its pid until it is waited for, so the signal is
        // harmless in the 150 ms case. A child killed earlier was already reaped and is left out,
        // since its pid could by now belong to another process.
        if (!k.matar) {
            ::kill(outro, SIGKILL);
            ::waitpid(outro, nullptr, 0);
        }
        // once free, the refused sale goes through
        if (!k.vende) {
            s->EnviarDadosVenda(venda);
            EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000) << k.nome;
            EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 1) << k.nome;
        }
    }
}

TEST(SATComponente, OutrosDadosSaoRecusadosNomeandoOCupom)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    s->TempoLimiteVenda = 300;
    const QByteArray venda = vendaDeTeste(*s);
    // The first sale is registered and its answer then held back, which leaves a pending session
    // behind when the caller gives up.
    amb.knobs({{QStringLiteral("depois_de_registrar"), QStringLiteral("travar")}});
    EXPECT_THROW(s->EnviarDadosVenda(venda), ERIDOzSATErro);
    amb.liberar();
    while (s->AguardandoResposta())
        QThread::msleep(5);
    amb.knobs({});
    QByteArray outra = venda;
    // Changing the quantity from 3 to 4 makes this a different sale, so the pending one must not
    // be taken as its answer.
    outra.replace("<qCom>3.0000</qCom>", "<qCom>4.0000</qCom>");
    try {
        s->EnviarDadosVenda(outra);
        FAIL();
    } catch (const ERIDOzSATErro &e) {
        // While refusing, the component has recovered the first coupon into CFe(), so the message
        // can name its 44-character key and the operator can find it.
        EXPECT_TRUE(e.Message().contains(s->CFe().infCFe.ID)) << e.Message().toStdString();
        EXPECT_EQ(s->CFe().infCFe.ID.size(), 44);
    }
    EXPECT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1);
    // that coupon may be cancelled, and then the other sale goes
    s->CancelarUltimaVenda();
    // The cancellation is given no key and works on the coupon just recovered.
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 7000);
    s->EnviarDadosVenda(outra);
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    // registros counts the sales the device accepted. It was 1 after the refusal and is 2 now, so
    // the cancellation did not add to it.
    EXPECT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 2);
}

TEST(SATComponente, SessaoNaoRegistradaEnviaUmaVez)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    const QByteArray venda = vendaDeTeste(*s);
    // the program died before the device got the data: an entry of a session the device never saw,
    // left where an earlier release kept it (the sent-files folder), is taken over by the journal
    QDir().mkpath(amb.dir() + QStringLiteral("/Enviado"));
    QFile f(amb.dir() + QStringLiteral("/Enviado/sat-pendente.json"));
    f.open(QIODevice::WriteOnly);
    // The simulator starts with new state and has never seen session 4321, so asking about it
    // cannot bring back a coupon.
    f.write(R"({"sessao":4321,"comando":"EnviarDadosVenda","sha256":"x","hora":"2024-01-01T00:00:00"})");
    f.close();
    s->EnviarDadosVenda(venda);
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 1);
    // The pending session is asked about exactly once, and only after the device turns out not to
    // know it is the new sale sent, also once.
    EXPECT_EQ(amb.contar(QStringLiteral("ConsultarNumeroSessao")), 1);
    EXPECT_FALSE(f.exists());
}

TEST(SATComponente, DiarioReescritoNoLugar)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    s->EnviarDadosVenda(vendaDeTeste(*s));
    ASSERT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    // the settled entry leaves the journal's file blank, kept for the next entry
    QFile diario(s->PastaDiario() + QStringLiteral("/sat-pendente.json"));
    // Opening for reading only also proves that the file is there, since this mode does not create
    // it.
    ASSERT_TRUE(diario.open(QIODevice::ReadOnly));
    EXPECT_TRUE(diario.readAll().trimmed().isEmpty());
    diario.close();
    EXPECT_EQ(s->SessaoPendente(), 0);
    // an entry an earlier release left in the sent-files folder takes the blank file's place
    QFile antigo(amb.dir() + QStringLiteral("/Enviado/sat-pendente.json"));
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write(R"({"sessao":4321,"comando":"EnviarDadosVenda","sha256":"x","hora":"2024-01-01T00:00:00"})");
    antigo.close();
    // Asking for the pending session is enough to bring the old entry over: no command has been
    // sent yet, and the file in the sent-files folder is already gone.
    EXPECT_EQ(s->SessaoPendente(), 4321);
    EXPECT_FALSE(antigo.exists());
    s->EnviarDadosVenda(vendaDeTeste(*s));
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    EXPECT_EQ(amb.contar(QStringLiteral("ConsultarNumeroSessao")), 1);
    // Two sends in total, the first sale and this one. Session 4321 cost only the single query
    // counted above.
    EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 2);
    EXPECT_EQ(s->SessaoPendente(), 0);
    // an entry cut short (a crash while it was written, before the command left) is no entry
    ASSERT_TRUE(diario.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate, so the broken entry is written over the start of the blank file
    // and whatever blanks lie beyond it remain, much as an interrupted write in place would leave
    // it.
    diario.write(R"({"sessao":98765,"comando":"EnviarDad)");
    diario.close();
    EXPECT_EQ(s->SessaoPendente(), 0);
    s->EnviarDadosVenda(vendaDeTeste(*s));
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    // The broken entry holds nothing up: the third sale goes out as usual.
    EXPECT_EQ(amb.contar(QStringLiteral("EnviarDadosVenda")), 3);
}

TEST(SATComponente, CodigoRecusadoNaoChegaMaisAoDispositivo)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    // Changes the code that the component's hook hands out from here on, so the next command
    // reaches the device with a wrong one.
    amb.codigo = "codigo-errado";
    s->ConsultarStatusOperacional();
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 10001);
    const int antes = static_cast<int>(amb.chamadas().size());
    // Ten more attempts, five queries and five sales, must all throw before they reach the
    // library. The call count taken above therefore has to stay the same, and the simulated device
    // has no reason to lock itself.
    for (int i = 0; i < 5; ++i) {
        EXPECT_THROW(s->ConsultarStatusOperacional(), ERIDOzSATErro);
        EXPECT_THROW(s->EnviarDadosVenda(vendaDeTeste(*s)), ERIDOzSATErro);
    }
    EXPECT_EQ(amb.chamadas().size(), antes);
    EXPECT_FALSE(amb.estado().contains(QStringLiteral("bloqueadoAte")));
    // The refusal is tied to the rejected code and not to the component: once the hook returns
    // another code, commands go through again without a restart.
    amb.codigo = kCodigoAtivacao;
    s->ConsultarStatusOperacional();
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 10000);
}

// Run only as the child of ProcessoMortoNaChamada.
TEST(SATFilho, VendaQueTrava)
{
    // Without this variable the test skips itself, so a normal run of the whole program does not
    // start a sale that hangs.
    if (qEnvironmentVariable("QVR_SAT_FILHO").isEmpty())
        GTEST_SKIP();
    auto s = std::make_unique<RIDOzSAT>();
    s->SetModelo(satDinamico_cdecl);
    s->SetNomeDLL(Simulador());
    // Uses the folder the parent passed in, so that both processes work on the same sent files.
    s->ConfigArquivos().SetPastaEnvio(qEnvironmentVariable("QVR_SAT_FILHO") + QStringLiteral("/Enviado"));
    s->OnGetcodigoDeAtivacao = [] { return kCodigoAtivacao; };
    s->Inicializar();
    // Base64 carries the XML through an environment variable without line breaks or accents being
    // altered. The parent has set the simulator to hang after registering, so the child is still
    // inside this call when it is killed.
    s->EnviarDadosVenda(QByteArray::fromBase64(qgetenv("QVR_SAT_FILHO_VENDA")));
}

TEST(SATComponente, ProcessoMortoNaChamada)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    const QByteArray venda = vendaDeTeste(*s);
    amb.knobs({{QStringLiteral("depois_de_registrar"), QStringLiteral("travar")}});
    QProcess filho;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QVR_SAT_FILHO"), amb.dir());
    env.insert(QStringLiteral("QVR_SAT_FILHO_VENDA"), QString::fromLatin1(venda.toBase64()));
    // Points the child's simulator at the same state folder, so it obeys the knobs set here and
    // its registered sale can be seen from this process.
    env.insert(QStringLiteral("QVR_SATSIM_DIR"), amb.estadoDir());
    filho.setProcessEnvironment(env);
    // The child is this same test program, limited by the filter to the one test that sends the
    // sale.
    filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SATFilho.VendaQueTrava")});
    ASSERT_TRUE(filho.waitForStarted());
    // A failed ASSERT leaves the test function at once, and this guard then still kills the child.
    // It is declared after filho, so it is destroyed first, while the process object is still
    // valid.
    struct Matar {
        QProcess &p;
        ~Matar() { p.kill(); p.waitForFinished(); }
    } matar{filho};
    QElapsedTimer t;
    t.start();
    // Looks at the simulator's state from outside until the child's sale is registered. The 60 s
    // limit keeps a child that failed early from holding the test for ever.
    while (amb.estado().value(QStringLiteral("registros")).toInt() == 0 && t.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1);
    // On Unix, kill sends SIGKILL, so no destructor or clean-up runs in the child. Only what it
    // had already written to disk is left for the parent.
    filho.kill();
    filho.waitForFinished();
    amb.knobs({});
    // This component has sent nothing itself. It must learn of the dead process's sale from what
    // that process left behind, and get the coupon back without registering a second one.
    s->EnviarDadosVenda(venda);
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 6000);
    EXPECT_EQ(amb.estado().value(QStringLiteral("registros")).toInt(), 1);
    EXPECT_EQ(s->SessaoPendente(), 0);
}

TEST(SATBiblioteca, CasosDeCarga)
{
    AmbienteSimulador amb;
    // Returns a component that is configured but not started, so a load error appears in the
    // Inicializar call of the test that uses it.
    auto iniciar = [&](const QString &dll) {
        auto s = std::make_unique<RIDOzSAT>();
        s->SetModelo(satDinamico_stdcall);
        s->SetNomeDLL(dll);
        s->ConfigArquivos().SetPastaEnvio(amb.dir() + QStringLiteral("/Enviado"));
        s->OnGetcodigoDeAtivacao = [] { return kCodigoAtivacao; };
        return s;
    };
    struct Caso {
        QString dll;
        const char *contem;
    };
    // The cases separate the ways a load can fail. A full path is checked for existence first,
    // while a bare name is left to the system's library search and fails only at the first
    // function looked up. A Windows path gets a message that mentions SAT_DLL.
    const Caso casos[] = {
        {Simulador("sem_extrairlogs"), "Erro ao carregar a função: ExtrairLogs na Biblioteca: "},
        {amb.dir() + QStringLiteral("/nao-existe.so"), "Arquivo não encontrado: "},
        {QStringLiteral("c:\\SAT\\SAT.dll"), "SAT_DLL"},
        {QStringLiteral("libnao-existe-sat.so"), "Erro ao carregar a função: AssociarAssinatura"},
    };
    for (const Caso &k : casos) {
        auto s = iniciar(k.dll);
        try {
            s->Inicializar();
            FAIL() << k.contem;
        } catch (const ERIDOzSATErro &e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(k.contem))) << e.Message().toStdString();
            // A failed start must leave the component not started, not half loaded.
            EXPECT_FALSE(s->Inicializado());
        }
    }
    // dlerror's text after a line break
    try {
        iniciar(QStringLiteral("libnao-existe-sat.so"))->Inicializar();
    } catch (const ERIDOzSATErro &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("\r\nlibnao-existe-sat.so"))) << e.Message().toStdString();
    }
    // Unlike ExtrairLogs in the first case, a missing ConsultarUltimaSessaoFiscal does not prevent
    // the start. Other commands work, and the error comes only when that function is called, with
    // its name in the message.
    auto s = iniciar(Simulador("sem_ultimasessao"));
    s->Inicializar();
    EXPECT_EQ(s->ModeloStr(), QStringLiteral("Emulador_SAT_Dinamico"));
    s->ConsultarSAT();
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 8000);
    try {
        s->ConsultarUltimaSessaoFiscal();
        FAIL();
    } catch (const ERIDOzSATErro &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ConsultarUltimaSessaoFiscal"))) << e.Message().toStdString();
    }
    // The failed call must not leave the component marked as waiting, or later commands would be
    // refused as busy.
    EXPECT_FALSE(s->AguardandoResposta());

    // With no model chosen, both starting and sending a command must throw.
    RIDOzSAT semModelo;
    EXPECT_THROW(semModelo.Inicializar(), ERIDOzSATErro);
    EXPECT_THROW(semModelo.ConsultarSAT(), ERIDOzSATErro);
    s->SetModelo(satDinamico_stdcall); // the same model while started: nothing changes
    EXPECT_THROW(s->SetModelo(satDinamico_cdecl), ERIDOzSATErro);
}

TEST(SATComponente, SessaoTrocadaCodificacaoRedeEStatus)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    // Reads the log file afresh at each call. The text only grows during the test, so a check for
    // something absent covers everything logged so far.
    auto log = [&] {
        QFile f(amb.dir() + QStringLiteral("/sat.log"));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    };
    // another session's answer: logged when the check is off, fetched again when it is on
    amb.knobs({{QStringLiteral("outra_sessao"), true}});
    s->ConsultarStatusOperacional();
    EXPECT_TRUE(log().contains(QStringLiteral("ERRO: Sessao retornada pelo SAT [")));
    EXPECT_EQ(amb.contar(QStringLiteral("ConsultarNumeroSessao")), 0);
    // From here on, an answer with the wrong session number is not accepted: the component asks
    // the device for the answer of the session it really sent.
    s->ValidarNumeroSessaoResposta = true;
    s->ConsultarStatusOperacional();
    EXPECT_EQ(amb.contar(QStringLiteral("ConsultarNumeroSessao")), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("recuperada com sucesso")));
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 10000);

    // the answers' code page
    struct Caso {
        const char *codificacao;
        bool utf8;
    };
    // The simulator's encoding and the component's flag are changed together, and both pairs must
    // give the same text. The "ç" is one byte in cp1252 and two in UTF-8, so reading with the
    // wrong flag would garble it.
    for (const Caso &k : {Caso{"cp1252", false}, Caso{"utf8", true}}) {
        amb.knobs({{QStringLiteral("codificacao"), QString::fromLatin1(k.codificacao)}});
        s->Config().SetEhUTF8(k.utf8);
        s->ConsultarSAT();
        EXPECT_EQ(s->Resposta().mensagemRetorno(), QStringLiteral("SAT em operação")) << k.codificacao;
    }

    // the network settings' secrets never reach the log
    amb.knobs({});
    TRede rede;
    rede.tipoInter = infWIFI;
    rede.SSID = QStringLiteral("loja");
    rede.codigo = QStringLiteral("senha-do-wifi");
    rede.tipoLan = lanPPPoE;
    rede.senha = QStringLiteral("senha-pppoe");
    s->ConfigurarInterfaceDeRede(rede.GetXMLString());
    EXPECT_EQ(s->Resposta().codigoDeRetorno(), 12000);
    EXPECT_FALSE(log().contains(QStringLiteral("senha-do-wifi")));
    EXPECT_FALSE(log().contains(QStringLiteral("senha-pppoe")));
    // The mask has a fixed length: the 13 characters of "senha-do-wifi" become six asterisks, so
    // the log does not even show how long the secret is.
    EXPECT_TRUE(log().contains(QStringLiteral("<codigo>******</codigo>")));

    // a status of 27 fields, an empty MAC
    amb.knobs({{QStringLiteral("campos_status"), 27}, {QStringLiteral("mac_vazio"), true}, {QStringLiteral("dh_cfe_antigo"), true}});
    s->ConsultarStatusOperacional();
    // An empty field still counts as a field: the list keeps its 27 entries, and the date and
    // operating state checked below are still read correctly beside the empty MAC.
    EXPECT_EQ(s->Resposta().RetornoLst().size(), 27);
    EXPECT_TRUE(s->Status().LAN_MAC.isEmpty());
    EXPECT_EQ(s->Status().DH_CFe, TDateTime::encodeDate(2015, 1, 1));
    EXPECT_EQ(s->Status().ESTADO_OPERACAO, opDESBLOQUEADO);
}

TEST(SATComponente, LoteDeCupons)
{
    AmbienteSimulador amb;
    // Reading a batch needs no library or model, only the folder in which the coupons are to be
    // saved.
    RIDOzSAT s;
    s.ConfigArquivos().SetPastaCFeVenda(amb.dir() + QStringLiteral("/Vendas"));
    QByteArray lote = "<LoteCFe>";
    for (int i = 0; i < 2; ++i) {
        pcnCFe::TCFe c;
        PrepararVenda(c);
        CompletarComoSAT(c);
        // Replaces the character at index 40 with 0 or 1, so the two coupons have different keys
        // and do not share a file name.
        c.infCFe.ID.replace(40, 1, QString::number(i));
        // An XML declaration may stand only at the very start of a document, so each coupon loses
        // its own before it goes inside the batch element.
        lote += satxml::RemoverDeclaracao(QString::fromUtf8(c.GerarXML(false))).toUtf8() + "\n";
    }
    lote += "</LoteCFe>";
    const QString arq = amb.dir() + QStringLiteral("/lote.xml");
    satxml::GravarArquivo(arq, lote);
    // With true, each coupon read is also saved to the sales folder. The file checked below lies
    // directly in Vendas, with no year and month folders, unlike the sale in
    // ArquivosAssinaturaESegredo.
    ASSERT_TRUE(s.LerLoteCFe(arq, true));
    ASSERT_EQ(s.LoteCFe().Count(), 2);
    EXPECT_EQ(s.LoteCFe()[1]->infCFe.ID.mid(40, 1), QStringLiteral("1"));
    EXPECT_TRUE(QFile::exists(amb.dir() + QStringLiteral("/Vendas/AD") + s.LoteCFe()[0]->infCFe.ID + QStringLiteral(".xml")));
    satxml::GravarArquivo(arq, "<outro/>");
    // A file with another root element returns false and also empties the list, so the two coupons
    // read before cannot be mistaken for its contents.
    EXPECT_FALSE(s.LerLoteCFe(arq, false));
    EXPECT_EQ(s.LoteCFe().Count(), 0);
}

TEST(SATComponente, VersaoDoSAT)
{
    AmbienteSimulador amb;
    auto s = amb.componente();
    EXPECT_DOUBLE_EQ(s->VerificarVersaoSAT(), 0.08);
    // The argument is the lowest version the caller accepts, and the result is still the device's
    // own: asking for 0.07 gives 0.08.
    EXPECT_DOUBLE_EQ(s->VerificarVersaoSAT(0.07), 0.08);
    struct Caso {
        const char *nome;
        QJsonObject knobs;
        double pedida;
        const char *erro;
    };
    // A pedida of 0 sets no minimum, so those three cases fail on the device's answer alone. Text
    // that is not a number and a version of zero give the same message, while a refused status
    // query has its own.
    const Caso casos[] = {
        {"versão mais nova que a do SAT", {}, 0.09, "VerificarVersaoSAT: SAT não suporta a versão [0.090000]"},
        {"versão ilegível", {{QStringLiteral("ver_layout"), QStringLiteral("x.y")}}, 0,
         "VerificarVersaoSAT: Falha ao ler versão do SAT"},
        {"versão zero", {{QStringLiteral("ver_layout"), QStringLiteral("00,00")}}, 0,
         "VerificarVersaoSAT: Falha ao ler versão do SAT"},
        {"status recusado", {{QStringLiteral("codigos"), QJsonObject{{QStringLiteral("ConsultarStatusOperacional"), QStringLiteral("10098")}}}}, 0,
         "VerificarVersaoSAT: Erro ao ConsultarStatusOperacional"},
    };
    for (const Caso &k : casos) {
        amb.knobs(k.knobs);
        try {
            s->VerificarVersaoSAT(k.pedida);
            ADD_FAILURE() << k.nome;
        } catch (const ERIDOzSATErro &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(k.erro)) << k.nome;
        }
    }
    amb.knobs({{QStringLiteral("ver_layout"), QStringLiteral("0,09")}});
    // The device now reports 0,09 with a decimal comma. It is read as 0.09, and a version equal to
    // the one asked for is accepted.
    EXPECT_DOUBLE_EQ(s->VerificarVersaoSAT(0.09), 0.09);

    // started with no layout version, the component takes the device's
    RIDOzSAT t;
    t.SetModelo(satDinamico_cdecl);
    t.SetNomeDLL(Simulador());
    t.OnGetcodigoDeAtivacao = [&amb] { return amb.codigo; };
    // A zero version counts as not set, which lets Inicializar fill it in; the device still
    // reports the 0,09 set above.
    t.Config().infCFe_versaoDadosEnt = Currency();
    t.Inicializar();
    // In ten-thousandths, 0.09 is a raw value of 900.
    EXPECT_EQ(t.Config().infCFe_versaoDadosEnt, Currency::fromRaw(900));
    t.DesInicializar();
}
