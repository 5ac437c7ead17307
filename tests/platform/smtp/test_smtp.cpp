// The SMTP client against the local stand-in: encryption (implicit, STARTTLS, none offered), the
// server's certificate, both logins, refusals and drops, the MIME message and its envelope.
#include "platform/smtp/smtp.h"
#include "smtp_standin.h"
#include "test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using qvrtest::SmtpStandin;
using qvrtest::SmtpStandinOptions;

namespace {

// The folder's name carries the process id, so test programs running at the same time do not share
// certificates. It is built once and stays the same for every call in this process.
const qvrtest::TestCerts& certificadosSmtp()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-smtp-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

SmtpStandinOptions opcoes(bool implicito = false)
{
    SmtpStandinOptions o;
    o.implicitTls = implicito;
    o.certFile = certificadosSmtp().serverCert;
    o.keyFile = certificadosSmtp().serverKey;
    return o;
}

ContaSmtp conta(const SmtpStandin& s, bool implicito = false)
{
    ContaSmtp c;
    c.servidor = QStringLiteral(" 127.0.0.1 ");
    c.porta = s.port();
    c.usuario = QStringLiteral("loja@example.com");
    c.senha = QStringLiteral("segredo ");
    c.tlsImplicito = implicito;
    c.arquivoCA = QString::fromStdString(certificadosSmtp().caCert);
    return c;
}

MensagemSmtp mensagem()
{
    MensagemSmtp m;
    m.remetente = QStringLiteral("loja@example.com");
    m.nomeRemetente = QStringLiteral("Mercado São Jorge");
    // Two addresses in one list entry, as a user may type them; the client has to split them into
    // two recipients.
    m.destinatarios = QStringList{QStringLiteral("gerente@example.com, dono@example.com")};
    m.assunto = QStringLiteral("Fechamento número 1");
    // The second line starts with a dot, which SMTP requires the sender to double and the receiver
    // to reduce again. Without that, the text would arrive changed.
    m.html = QStringLiteral("<h3>Olá</h3>\n.linha com ponto");
    return m;
}

}  // namespace

TEST(Smtp, EncryptionAndLoginByServerKind)
{
    // tls is the outcome expected, not a setting. A null mecanismo leaves the choice between the
    // offered logins to the client.
    struct Caso {
        const char* nome;
        bool implicito;
        bool oferecerStartTls;
        const char* mecanismos;
        bool tls;
        const char* mecanismo;
    } casos[] = {
        {"STARTTLS offered is used", false, true, "PLAIN LOGIN", true, nullptr},
        {"implicit TLS", true, false, "PLAIN LOGIN", true, nullptr},
        {"LOGIN only", false, true, "LOGIN", true, "LOGIN"},
        {"PLAIN only", true, false, "PLAIN", true, "PLAIN"},
        {"a server without TLS", false, false, "PLAIN LOGIN", false, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SmtpStandinOptions o = opcoes(c.implicito);
        // With neither implicit TLS nor STARTTLS, as in the last entry, the message is still
        // expected to go through, and the login is then seen in clear.
        o.offerStartTls = c.oferecerStartTls;
        o.mechanisms = c.mecanismos;
        SmtpStandin s(o);
        s.start();
        const ResultadoSmtp r = EnviarEmailSmtp(conta(s, c.implicito), mensagem());
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        ASSERT_EQ(s.messages().size(), 1u);
        const auto m = s.messages()[0];
        EXPECT_TRUE(m.session.authOk);
        EXPECT_EQ(m.session.tls, c.tls);
        EXPECT_EQ(m.session.passwordInClear, !c.tls);
        if (c.mecanismo) {
            EXPECT_EQ(m.session.authMechanism, c.mecanismo);
        }
    }
}

TEST(Smtp, MessageAndEnvelope)
{
    SmtpStandin s(opcoes());
    s.start();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("nota fiscal.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 conteudo");
    // Closed before sending, so that the client reads the complete file.
    f.close();
    MensagemSmtp m = mensagem();
    // The blank second entry must be skipped. Taken as a path, it would count as a missing
    // attachment and stop the whole message.
    m.anexos = QStringList{pdf, QStringLiteral(" ")};
    const ResultadoSmtp r = EnviarEmailSmtp(conta(s), m);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const auto got = s.messages().at(0);
    EXPECT_EQ(got.mailFrom, "loja@example.com");
    EXPECT_EQ(got.rcptTo, (std::vector<std::string>{"gerente@example.com", "dono@example.com"}));
    // blind copies: no recipient in the message itself
    EXPECT_EQ(qvrtest::headerOf(got.data, "To"), "");
    EXPECT_EQ(qvrtest::headerOf(got.data, "Cc"), "");
    EXPECT_EQ(got.data.find("gerente@"), std::string::npos);
    // A header may hold only ASCII, so the accented subject travels as an encoded word: the
    // character set, B for Base64, then the encoded UTF-8 bytes.
    EXPECT_EQ(qvrtest::headerOf(got.data, "Subject"),
              "=?UTF-8?B?" + QStringLiteral("Fechamento número 1").toUtf8().toBase64().toStdString() + "?=");
    EXPECT_NE(qvrtest::headerOf(got.data, "From").find("<loja@example.com>"), std::string::npos);
    EXPECT_NE(qvrtest::headerOf(got.data, "Content-Type").find("multipart/mixed"), std::string::npos);
    EXPECT_EQ(qvrtest::htmlPartOf(got.data), m.html.toUtf8().toStdString());
    EXPECT_NE(got.data.find("Content-Type: application/pdf; name=\"nota fiscal.pdf\""), std::string::npos);
    // The 17 bytes of the file become 24 Base64 characters, short enough to stay on one line, so a
    // plain search finds them.
    EXPECT_NE(got.data.find(QByteArray("%PDF-1.4 conteudo").toBase64().toStdString()), std::string::npos);
}

TEST(Smtp, PlainTextAlternativeAttachmentsInMemoryAndShownAddresses)
{
    SmtpStandin s(opcoes());
    s.start();
    MensagemSmtp m = mensagem();
    m.texto = QStringLiteral("Olá\n.linha com ponto");
    m.destinatarios = QStringList{QStringLiteral("oculto@example.com")};
    m.para = QStringList{QStringLiteral("cliente@example.com")};
    m.copias = QStringList{QStringLiteral("contador@example.com; fiscal@example.com")};
    m.responderPara = QStringList{QStringLiteral("vendas@example.com\r\nBcc: intruso@example.com")};
    const QByteArray xml("<?xml version=\"1.0\"?><CFe>\xc3\xa7</CFe>");
    QByteArray binario;
    // Goes through all 256 byte values and then 0 to 43 again, so zeros, line breaks and bytes
    // above 127 must all survive the transfer.
    for (int i = 0; i < 300; ++i) binario += static_cast<char>(i % 256);
    // The second attachment brings a folder, quotes and no type. Only the last part of the name is
    // used, its quotes become underscores, and the type falls back to application/octet-stream
    // although the name ends in .pdf.
    m.anexosMemoria = {{QStringLiteral("AD3524.xml"), xml, QStringLiteral("application/xml")},
                       {QStringLiteral("pasta/extrato \"1\".pdf"), binario, QString()}};
    const ResultadoSmtp r = EnviarEmailSmtp(conta(s), m);
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    const auto got = s.messages().at(0);
    // The envelope lists the shown addresses first, then the copies, then the hidden ones. The
    // entry in copias is split at its semicolon.
    EXPECT_EQ(got.rcptTo, (std::vector<std::string>{"cliente@example.com", "contador@example.com", "fiscal@example.com",
                                                     "oculto@example.com"}));
    EXPECT_EQ(qvrtest::headerOf(got.data, "To"), "<cliente@example.com>");
    EXPECT_EQ(qvrtest::headerOf(got.data, "Cc"), "<contador@example.com>, <fiscal@example.com>");
    // a line break in an address cannot add a header
    EXPECT_EQ(qvrtest::headerOf(got.data, "Reply-To"), "<vendas@example.comBcc: intruso@example.com>");
    EXPECT_EQ(qvrtest::headerOf(got.data, "Bcc"), "");
    // The hidden recipient may appear in the envelope only, not in any part of the message text.
    EXPECT_EQ(got.data.find("oculto@"), std::string::npos);
    EXPECT_NE(got.data.find("Content-Type: multipart/alternative"), std::string::npos);
    // In multipart/alternative the parts go from the simplest to the preferred one, and a reader
    // shows the last it supports. HTML placed first would lose to the plain text.
    EXPECT_LT(got.data.find("Content-Type: text/plain"), got.data.find("Content-Type: text/html"));
    EXPECT_EQ(qvrtest::partOf(got.data, "text/plain"), m.texto.toUtf8().toStdString());
    EXPECT_EQ(qvrtest::htmlPartOf(got.data), m.html.toUtf8().toStdString());
    EXPECT_NE(got.data.find("Content-Type: application/xml; name=\"AD3524.xml\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(got.data, "application/xml"), xml.toStdString());
    EXPECT_NE(got.data.find("Content-Type: application/octet-stream; name=\"extrato _1_.pdf\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(got.data, "application/octet-stream"), binario.toStdString());

    // the plain text alone is the body
    MensagemSmtp so = mensagem();
    so.html.clear();
    so.texto = QStringLiteral("Só texto");
    ASSERT_TRUE(EnviarEmailSmtp(conta(s), so).ok);
    const auto got2 = s.messages().at(1);
    EXPECT_EQ(got2.data.find("multipart/alternative"), std::string::npos);
    EXPECT_EQ(got2.data.find("text/html"), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(got2.data, "text/plain"), so.texto.toUtf8().toStdString());
}

TEST(Smtp, FailuresByStage)
{
    struct Caso {
        const char* nome;
        qvrtest::SmtpScript roteiro;
        bool caConfiavel;
        EtapaSmtp etapa;  // Nenhuma: only "it failed"
        // the whole message went and no answer came (-1: either; a drop while the message goes may
        // come after the client handed it all over, and then it cannot tell it from a lost answer)
        int respostaPerdida = 0;
    };
    qvrtest::SmtpScript recusaLogin;
    recusaLogin.refuseLogin = true;
    qvrtest::SmtpScript recusaRcpt;
    recusaRcpt.refuseRcptCode = 550;
    qvrtest::SmtpScript recusaDados;
    recusaDados.refuseDataCode = 554;
    qvrtest::SmtpScript cai;
    cai.drop = qvrtest::SmtpDrop::AfterGreeting;
    qvrtest::SmtpScript caiDados;
    caiDados.drop = qvrtest::SmtpDrop::DuringData;
    qvrtest::SmtpScript semResposta;
    semResposta.drop = qvrtest::SmtpDrop::AfterData;
    // Entries that leave out the last value get 0: the client must then say that no answer was
    // lost. Only the last entry expects the opposite, and the drop during the data accepts both.
    const Caso casos[] = {
        {"login refused", recusaLogin, true, EtapaSmtp::Conexao},
        {"server certificate not trusted", {}, false, EtapaSmtp::Conexao},
        {"recipient refused", recusaRcpt, true, EtapaSmtp::Envio},
        {"message refused", recusaDados, true, EtapaSmtp::Envio},
        {"dropped after the greeting", cai, true, EtapaSmtp::Nenhuma},
        {"dropped while sending", caiDados, true, EtapaSmtp::Nenhuma, -1},
        {"taken, its answer lost", semResposta, true, EtapaSmtp::Nenhuma, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SmtpStandin s(opcoes());
        s.setScript(c.roteiro);
        s.start();
        ContaSmtp k = conta(s);
        // Trusting an unrelated certificate makes the server's own fail verification. The failure
        // belongs to the connection stage, before any login.
        if (!c.caConfiavel) k.arquivoCA = QString::fromStdString(certificadosSmtp().otherCert);
        const ResultadoSmtp r = EnviarEmailSmtp(k, mensagem());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.erro.isEmpty());
        // The error text may be shown or logged, so it must not repeat the password.
        EXPECT_FALSE(r.erro.contains(QStringLiteral("segredo")));
        if (c.etapa != EtapaSmtp::Nenhuma) {
            EXPECT_EQ(r.etapa, c.etapa) << r.erro.toStdString();
        }
        if (c.respostaPerdida >= 0) {
            EXPECT_EQ(r.respostaPerdida, c.respostaPerdida == 1);
        }
        // Only where the answer was lost did the server take the message, although the client
        // reports a failure there too. Sending again in that case could deliver it twice, which is
        // what respostaPerdida lets a caller know.
        EXPECT_EQ(s.messages().size(), c.respostaPerdida == 1 ? 1u : 0u);
    }
    // nobody listening
    int porta = 0;
    {
        SmtpStandin s(opcoes());
        s.start();
        porta = s.port();
    }
    ContaSmtp k;
    k.servidor = QStringLiteral("127.0.0.1");
    k.porta = porta;
    k.usuario = QStringLiteral("a@b");
    k.senha = QStringLiteral("x");
    const ResultadoSmtp r = EnviarEmailSmtp(k, mensagem());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.etapa, EtapaSmtp::Conexao);
}

TEST(Smtp, ARefusedAddressLetsTheOthersThrough)
{
    SmtpStandin s(opcoes());
    qvrtest::SmtpScript roteiro;
    // Only the second of the two addresses contains this text, so one recipient is accepted and
    // one refused.
    roteiro.refuseRcptContaining = "dono@";
    s.setScript(roteiro);
    s.start();
    const ResultadoSmtp r = EnviarEmailSmtp(conta(s), mensagem());
    EXPECT_TRUE(r.ok) << r.erro.toStdString();
    // The send counts as a success, so this list is the only sign a caller gets that an address
    // was left out.
    EXPECT_EQ(r.recusados, QStringList{QStringLiteral("dono@example.com")});
    ASSERT_TRUE(s.waitForMessages(1, std::chrono::seconds(5)));
    EXPECT_EQ(s.messages().at(0).rcptTo, std::vector<std::string>{"gerente@example.com"});
}

TEST(Smtp, AMissingAttachmentSendsNothing)
{
    SmtpStandin s(opcoes());
    s.start();
    MensagemSmtp m = mensagem();
    m.anexos = QStringList{QStringLiteral("/nao/existe.zip")};
    const ResultadoSmtp r = EnviarEmailSmtp(conta(s), m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.etapa, EtapaSmtp::Anexos);
    // Not even a connection was opened: attachments are read before the client contacts the
    // server, so a missing file cannot leave a message half sent.
    EXPECT_TRUE(s.sessions().empty());
}

TEST(Smtp, Recipients)
{
    // Commas and semicolons both separate. Spaces around an address are dropped, as are the empty
    // entries made by ";;" and by the final comma.
    EXPECT_EQ(SepararDestinatarios(QStringLiteral(" a@b.com, c@d.com;;e@f.com ,")),
              (QStringList{QStringLiteral("a@b.com"), QStringLiteral("c@d.com"), QStringLiteral("e@f.com")}));
    EXPECT_TRUE(SepararDestinatarios(QStringLiteral(" , ")).isEmpty());
}

TEST(Smtp, AttachedFilesDeclaredByTheirExtension)
{
    QTemporaryDir dir;
    // Covers an extension in capitals, two spellings of one type, an unknown extension and a name
    // with none. The last two fall back to application/octet-stream.
    const std::pair<const char*, const char*> casos[] = {
        {"boleto.pdf", "application/pdf"}, {"nota.XML", "application/xml"},   {"lote.zip", "application/zip"},
        {"boleto001.jpeg", "image/jpeg"},  {"foto.jpg", "image/jpeg"},        {"logo.png", "image/png"},
        {"pagina.html", "text/html"},      {"leia.txt", "text/plain"},        {"dados.rem", "application/octet-stream"},
        {"sem_extensao", "application/octet-stream"}};
    MensagemSmtp m = mensagem();
    for (const auto& [nome, tipo] : casos) {
        QFile f(dir.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // f goes out of scope at the end of each turn, which closes the file before MontarMensagem
        // reads it.
        f.write("x");
        m.anexos << f.fileName();
    }
    QByteArray corpo;
    // Builds the message without a server. The last argument may be null when the caller has no
    // use for it.
    ASSERT_TRUE(MontarMensagem(m, &corpo, nullptr));
    for (const auto& [nome, tipo] : casos)
        EXPECT_TRUE(corpo.contains(QByteArray("Content-Type: ") + tipo + "; name=\"" + nome + "\"")) << nome;
    EXPECT_FALSE(corpo.contains("x-zip-compressed"));
}
