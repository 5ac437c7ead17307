// The download client against the local HTTPS server: announced sizes, progress, bodies without a
// size, cut transfers, abort from another thread, and the signature check.
#include "support/imprime_qstring.h"
#include "https_standin.h"
#include "test_certs.h"

#include "platform/download.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <thread>

namespace {

// The directory name is fixed on the first call and carries the process id, so server and client
// use one certificate set and test processes running side by side do not share files.
const qvrtest::TestCerts& certs()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-download-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// Each call gives a separate server, already started; the caller owns it through the pointer.
std::unique_ptr<qvrtest::HttpsStandin> servidor()
{
    qvrtest::StandinOptions o;
    o.certFile = certs().serverCert;
    o.keyFile = certs().serverKey;
    auto s = std::make_unique<qvrtest::HttpsStandin>(o);
    s->start();
    return s;
}

// Names the CA from the same certificate set the server uses, since a CA made for tests is not
// among those the system trusts.
platform::ClienteDownload cliente()
{
    platform::OpcoesDownload o;
    o.arquivoCA = QString::fromStdString(certs().caCert);
    return platform::ClienteDownload(o);
}

TEST(Download, TamanhoAnunciadoProgressoESemTamanho)
{
    auto s = servidor();
    const std::string corpo(100000, 'z');
    for (bool semTamanho : {false, true}) {
        qvrtest::StandinReply r;
        r.body = corpo;
        r.omitContentLength = semTamanho;
        s->setDefault(r);
        platform::ClienteDownload c = cliente();
        // -2 is never a valid report, so it would show that aoIniciar did not fire; -1 means the
        // server gave no size.
        qint64 anunciado = -2, ultimo = 0;
        bool crescente = true;
        c.aoIniciar([&](qint64 t) { anunciado = t; });
        // The count is a running total, not the size of each piece: it must grow at every call and
        // end at 100000.
        c.aoReceber([&](qint64 n) {
            crescente = crescente && n > ultimo;
            ultimo = n;
        });
        QByteArray recebido;
        const platform::RespostaDownload res = c.get(QString::fromStdString(s->baseUrl()) + QStringLiteral("/a"), &recebido);
        ASSERT_TRUE(res.ok) << res.erro.toStdString();
        EXPECT_EQ(recebido.size(), qsizetype(corpo.size()));
        EXPECT_EQ(anunciado, semTamanho ? -1 : qint64(corpo.size()));
        EXPECT_EQ(res.tamanhoAnunciado, anunciado);
        EXPECT_TRUE(crescente);
        EXPECT_EQ(ultimo, qint64(corpo.size()));
        // HEAD brings headers alone, so the size can be known while recebidos stays 0. It comes
        // after the checks on anunciado and ultimo, which the callbacks still installed could
        // change.
        const platform::RespostaDownload h = c.head(QString::fromStdString(s->baseUrl()) + QStringLiteral("/a"));
        ASSERT_TRUE(h.ok) << h.erro.toStdString();
        EXPECT_EQ(h.tamanhoAnunciado, semTamanho ? -1 : qint64(corpo.size()));
        EXPECT_EQ(h.recebidos, 0);
    }
    EXPECT_EQ(s->requests().back().method, "HEAD");
}

TEST(Download, CortadaEErroHttpFalham)
{
    auto s = servidor();
    qvrtest::StandinReply cortada;
    cortada.body = std::string(50000, 'c');
    // Only 1000 of the 50000 bytes are sent; the transfer must fail, not pass as a short file.
    cortada.sendOnly = 1000;
    s->enqueue(cortada);
    qvrtest::StandinReply ausente;
    ausente.status = 404;
    ausente.body = "nada";
    s->enqueue(ausente);
    platform::ClienteDownload c = cliente();
    QByteArray b;
    platform::RespostaDownload r = c.get(QString::fromStdString(s->baseUrl()) + QStringLiteral("/x"), &b);
    EXPECT_FALSE(r.ok);
    // The cut transfer may have left bytes here, which would spoil the check that the 404 body was
    // kept out.
    b.clear();
    r = c.get(QString::fromStdString(s->baseUrl()) + QStringLiteral("/y"), &b);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 404);
    EXPECT_TRUE(b.isEmpty());   // an error page is not the file
    EXPECT_TRUE(r.erro.contains(QStringLiteral("HTTP 404")));
}

TEST(Download, AbortarDeOutraThread)
{
    auto s = servidor();
    qvrtest::StandinReply lenta;
    lenta.body = std::string(200000, 'l');
    lenta.pauseAfter = 1000;
    // The 30 second pause after 1000 bytes leaves the transfer open long enough for abortar() to
    // reach it midway.
    lenta.pause = std::chrono::milliseconds(30000);
    s->setDefault(lenta);
    platform::ClienteDownload c = cliente();
    std::atomic<bool> chegou{false};
    c.aoReceber([&](qint64) { chegou = true; });
    // Waits for the first bytes, so the abort hits a running transfer and not one still to begin.
    // chegou is atomic because the callback sets it while this thread reads it.
    std::thread t([&] {
        while (!chegou)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        c.abortar();
    });
    QByteArray b;
    const platform::RespostaDownload r = c.get(QString::fromStdString(s->baseUrl()) + QStringLiteral("/z"), &b);
    // The thread uses c and chegou by reference, so it must end before they go out of scope;
    // destroying an unjoined std::thread would also terminate the program.
    t.join();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.abortado);
    EXPECT_LT(b.size(), 200000);
    // Later transfers are refused until the client is started again.
    EXPECT_TRUE(c.head(QString::fromStdString(s->baseUrl())).abortado);
    s->stop();
}

TEST(Download, AssinaturaDestacada)
{
    QTemporaryDir d;
    auto rodar = [](const QStringList& a) {
        QProcess p;
        p.start(QStringLiteral("openssl"), a);
        p.waitForFinished(60000);
        return p.exitCode();
    };
    const QString chave = d.filePath(QStringLiteral("k.pem")), pub = d.filePath(QStringLiteral("p.pem"));
    const QString arq = d.filePath(QStringLiteral("programa")), sig = arq + QStringLiteral(".sig");
    ASSERT_EQ(rodar({"genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:3072", "-out", chave}), 0);
    ASSERT_EQ(rodar({"pkey", "-in", chave, "-pubout", "-out", pub}), 0);
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300000, 'p'));
    // Closing flushes buffered bytes; openssl reads the file from another process and could
    // otherwise sign incomplete content.
    f.close();
    ASSERT_EQ(rodar({"dgst", "-sha256", "-sign", chave, "-out", sig, arq}), 0);
    auto ler = [](const QString& n) {
        QFile x(n);
        x.open(QIODevice::ReadOnly);
        return x.readAll();
    };
    QString erro;
    EXPECT_TRUE(platform::VerificarAssinaturaArquivo(arq, ler(sig), ler(pub), &erro)) << erro.toStdString();
    QByteArray ruim = ler(sig);
    // One flipped bit leaves the length unchanged, so the refusal must come from the signature's
    // content.
    ruim[5] = char(ruim[5] ^ 1);
    EXPECT_FALSE(platform::VerificarAssinaturaArquivo(arq, ruim, ler(pub), &erro));
    EXPECT_FALSE(platform::VerificarAssinaturaArquivo(arq, QByteArray(), ler(pub), &erro));
    EXPECT_FALSE(platform::VerificarAssinaturaArquivo(arq, ler(sig), "não é chave", &erro));
    EXPECT_TRUE(erro.contains(QStringLiteral("chave pública")));
}

}  // namespace

TEST(Download, FormularioPostadoECookiesDoCliente)
{
    auto s = servidor();
    // Echoes method, cookie, content type and body, so one comparison shows what the client sent.
    // The cookie is set only on GET and, being Secure, goes back only over HTTPS.
    s->setHandler([](const qvrtest::StandinRequest& req) {
        qvrtest::StandinReply r;
        if (req.method == "GET") r.headers = {{"Set-Cookie", "sessao=abc123; Path=/; Secure; HttpOnly"}};
        r.body = req.method + " " + req.header("Cookie") + " " + req.header("Content-Type") + " " + req.body;
        return r;
    });
    const QString url = QString::fromStdString(s->baseUrl()) + QStringLiteral("/pagina");
    for (bool manter : {true, false}) {
        SCOPED_TRACE(manter);
        platform::ClienteDownload c = cliente();
        c.manterCookies(manter);
        QByteArray b;
        ASSERT_TRUE(c.get(url, &b).ok);
        EXPECT_EQ(c.cookies().size(), manter ? 1 : 0);
        b.clear();
        // Names and values are percent-encoded as UTF-8: /wE+Pw== becomes %2FwE%2BPw%3D%3D, a
        // space %20 and é %C3%A9.
        const platform::RespostaDownload r =
            c.post(url, {{QStringLiteral("__VIEWSTATE"), QStringLiteral("/wE+Pw==")}, {QStringLiteral("ctl00$chave"), QStringLiteral("1234-5678 é")}}, &b);
        ASSERT_TRUE(r.ok) << qPrintable(r.erro);
        // With cookies off the cookie slot is empty, which leaves two blanks after POST.
        EXPECT_EQ(b, QByteArray(manter ? "POST sessao=abc123 " : "POST  ") +
                         "application/x-www-form-urlencoded __VIEWSTATE=%2FwE%2BPw%3D%3D&ctl00%24chave=1234-5678%20%C3%A9");
    }
    // The form is refused on a plain address like every transfer.
    platform::ClienteDownload c = cliente();
    QByteArray b;
    EXPECT_FALSE(c.post(QStringLiteral("http://127.0.0.1:1/x"), {}, &b).ok);
}
