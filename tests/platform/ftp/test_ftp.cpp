// The FTP upload at its stand-in on 127.0.0.1: passive and binary, TLS when offered or required,
// the certificate verified, a cut leaving only the partial name and a retry one file; no message
// carries the password.
#include "platform/ftp/ftp.h"
#include "ftp_standin.h"
#include "support/https/test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The certificates are asked for in one folder for the whole run, with the process id in its name
// so that test processes running side by side do not share files.
const qvrtest::TestCerts& certificadosFtp()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-ftp-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

// Holds the local file to send and a copy of its bytes. arquivo() has to run before a test
// compares with conteudo, and each call replaces both.
class Ftp : public ::testing::Test {
protected:
    QString arquivo(qint64 tamanho)
    {
        QFile f(tmp.filePath(QStringLiteral("Backup5032024140307.zip")));
        f.open(QIODevice::WriteOnly);
        QByteArray b;
        // Since 7 is odd, the pattern passes through all 256 byte values before repeating (0, 7,
        // 14, ... and 3 at position 37). It therefore contains CR, LF and zero, which a transfer
        // in text mode could change.
        for (qint64 i = 0; i < tamanho; ++i) b.append(static_cast<char>((i * 7) % 256));
        conteudo = b.toStdString();
        f.write(b);
        return f.fileName();
    }
    platform::OpcoesFtp opcoes(const qvrtest::FtpStandin& s) const
    {
        platform::OpcoesFtp o;
        o.host = QStringLiteral("127.0.0.1");
        o.porta = s.port();
        o.usuario = QStringLiteral("backup");
        o.senha = QStringLiteral("segredo");
        o.arquivoCA = QString::fromStdString(certificadosFtp().caCert);
        o.segundosTotal = 30;
        return o;
    }
    QTemporaryDir tmp;
    std::string conteudo;
};

TEST_F(Ftp, EnvioConformeOServidorOferece)
{
    struct Caso {
        const char* nome;
        bool oferecido, exigidoServidor, exigidoCliente;
        bool ok, tls;
    };
    // The last two columns are the expected result. In the last row the client demands TLS and the
    // server has none: the upload must fail and not go on in the clear.
    const std::vector<Caso> casos = {
        {"sem TLS", false, false, false, true, false},
        {"TLS oferecido", true, false, false, true, true},
        {"TLS exigido pelo servidor", true, true, false, true, true},
        {"TLS exigido pelo cliente", true, false, true, true, true},
        {"cliente exige, servidor não oferece", false, false, true, false, false},
    };
    const QString local = arquivo(200000);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        qvrtest::FtpStandinOptions so;
        so.tlsOferecido = c.oferecido;
        so.tlsExigido = c.exigidoServidor;
        so.certFile = certificadosFtp().serverCert;
        so.keyFile = certificadosFtp().serverKey;
        // a slow server: the whole file waits in its socket before it reads; the upload must not
        // be reset meanwhile (a client closing its TLS data connection with unread records was)
        so.msAntesDeLer = 300;
        // A new server for each case, so its files and commands come from this upload alone.
        qvrtest::FtpStandin s(so);
        s.start();
        platform::OpcoesFtp o = opcoes(s);
        o.exigirTls = c.exigidoCliente;
        const platform::ResultadoFtp r = platform::EnviarFtp(o, local, QStringLiteral("Backup5032024140307.zip"));
        EXPECT_EQ(r.ok, c.ok) << r.erro.toStdString();
        // The control and data connections are checked separately, because protecting only the
        // first would send the file itself in the clear.
        EXPECT_EQ(s.usouTls(), c.tls);
        EXPECT_EQ(s.dadosComTls(), c.tls);
        if (c.ok) {
            const auto a = s.arquivos();
            ASSERT_EQ(a.size(), 1u);
            EXPECT_EQ(a.begin()->first, "Backup5032024140307.zip");
            // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not 200000
            // bytes of content.
            EXPECT_TRUE(a.begin()->second == conteudo) << a.begin()->second.size() << " de " << conteudo.size();
            bool passivo = false, binario = false;
            for (const std::string& l : s.comandos()) {
                // Either passive command will do, as the client is free to choose between them.
                if (l == "EPSV" || l == "PASV") passivo = true;
                if (l == "TYPE I") binario = true;
                EXPECT_EQ(l.find("segredo"), std::string::npos);
            }
            EXPECT_TRUE(passivo);
            EXPECT_TRUE(binario);
        } else {
            // The refusal has to name TLS as the reason and come before anything is stored, even
            // under a partial name.
            EXPECT_TRUE(r.erro.contains(QStringLiteral("TLS"))) << r.erro.toStdString();
            EXPECT_TRUE(s.arquivos().empty());
        }
    }
}

TEST_F(Ftp, SenhaErradaECertificadoNaoConfiavel)
{
    qvrtest::FtpStandinOptions so;
    so.tlsOferecido = true;
    so.certFile = certificadosFtp().serverCert;
    so.keyFile = certificadosFtp().serverKey;
    qvrtest::FtpStandin s(so);
    s.start();
    const QString local = arquivo(1000);
    platform::OpcoesFtp o = opcoes(s);
    // A password unlike any other text in the test, so finding it in the message can only mean
    // that it leaked. The message must still say that the password was the problem.
    o.senha = QStringLiteral("errada123");
    platform::ResultadoFtp r = platform::EnviarFtp(o, local, QStringLiteral("a.zip"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("senha"))) << r.erro.toStdString();
    EXPECT_FALSE(r.erro.contains(QStringLiteral("errada123")));
    // Starting again from opcoes() restores the right password, which leaves the CA file as the
    // only reason for the second failure.
    o = opcoes(s);
    o.arquivoCA = QString::fromStdString(certificadosFtp().otherCert);
    r = platform::EnviarFtp(o, local, QStringLiteral("a.zip"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(s.arquivos().empty());
}

TEST_F(Ftp, CorteDeixaSoOParcialENovaTentativaUmArquivo)
{
    qvrtest::FtpStandin s(qvrtest::FtpStandinOptions{});
    s.start();
    const QString local = arquivo(300000);
    // Only the next upload is cut, after 100000 of its 300000 bytes, so the retry further down
    // runs to the end against the same server.
    s.cortarProximoEnvio(100000);
    const platform::ResultadoFtp r = platform::EnviarFtp(opcoes(s), local, QStringLiteral("b.zip"));
    EXPECT_FALSE(r.ok);
    auto a = s.arquivos();
    ASSERT_EQ(a.size(), 1u);
    // The final name must not exist yet, since whoever looks for b.zip would take the cut file for
    // a whole one.
    EXPECT_EQ(a.begin()->first, "b.zip.parcial");
    EXPECT_EQ(a.begin()->second.size(), 100000u);
    ASSERT_TRUE(platform::EnviarFtp(opcoes(s), local, QStringLiteral("b.zip")).ok);
    a = s.arquivos();
    // One file again: the partial name is gone, and the content is the whole file, not the retry
    // appended to the first 100000 bytes.
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.begin()->first, "b.zip");
    EXPECT_TRUE(a.begin()->second == conteudo);
}

}  // namespace
