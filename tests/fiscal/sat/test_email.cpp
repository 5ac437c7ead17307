// The CF-e by mail: the XML into a stream, and the message the fiscal mail component sends through
// the local SMTP server (addresses, body and its plain-text alternative, the coupon and the files).

#include "sat_apoio.h"
#include "smtp_standin.h"
#include "test_certs.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/sat/ridozsat.h"
#include "platform/gravacao_inteira.h"
#include "support/disco_cheio.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace satteste;

namespace {

const qvrtest::TestCerts &certs()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-sat-mail-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

qvrtest::SmtpStandinOptions opcoes()
{
    qvrtest::SmtpStandinOptions o;
    o.certFile = certs().serverCert;
    o.keyFile = certs().serverKey;
    return o;
}

platform::ContaSmtp conta(const qvrtest::SmtpStandin &s)
{
    platform::ContaSmtp c;
    c.servidor = QStringLiteral("127.0.0.1");
    c.porta = s.port();
    c.usuario = QStringLiteral("loja@example.com");
    c.senha = QStringLiteral("segredo");
    c.arquivoCA = QString::fromStdString(certs().caCert);
    return c;
}

void cupom(RIDOzSAT &s)
{
    PrepararVenda(s.CFe());
    CompletarComoSAT(s.CFe());
}

} // namespace

TEST(SATEmail, GravarStreamGeraOuUsaOXMLGuardado)
{
    RIDOzSAT s;
    cupom(s);
    ASSERT_TRUE(s.CFe().XMLOriginal().isEmpty());
    QBuffer b;
    b.setData("conteúdo anterior que deve sumir, mais longo que nada");
    b.open(QIODevice::ReadWrite);
    b.seek(5);
    EXPECT_TRUE(s.GravarStream(b));
    EXPECT_FALSE(s.CFe().XMLOriginal().isEmpty());
    EXPECT_EQ(b.data(), s.CFe().XMLOriginal());
    EXPECT_TRUE(b.data().contains("<nserieSAT>"));  // the complete form

    const QByteArray guardado = s.CFe().XMLOriginal();
    s.CFe().SetXMLString(guardado);
    QBuffer c;
    EXPECT_TRUE(s.GravarStream(c));
    EXPECT_EQ(c.data(), guardado);
}

// A file given as the stream that cannot take the CF-e's XML (its folder is a file, the disk is full)
// is a failure naming the file, never an XML told as written.
TEST(SATEmail, GravarStreamNumArquivoQueNaoOComportaEDito)
{
    RIDOzSAT s;
    cupom(s);
    QTemporaryDir dir;
    QFile ocupa(dir.filePath(QStringLiteral("pasta")));
    ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
    ocupa.close();
    struct Caso { const char *nome; bool discoCheio; } casos[] = {{"pasta/cfe.xml", false}, {"cfe.xml", true}};
    for (const Caso &c : casos) {
        QFile f(dir.filePath(QString::fromLatin1(c.nome)));
        if (c.discoCheio) ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString mensagem = QStringLiteral("gravado");
        {
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.discoCheio) cheio.emplace(100);
            try {
                s.GravarStream(f);
            } catch (const ERIDOzSATErro &e) {
                mensagem = e.Message();
            }
        }
        EXPECT_EQ(mensagem, QStringLiteral("O XML do CF-e não foi gravado. ") + platform::MensagemNaoGravado(f.fileName())) << c.nome;
    }
}

TEST(SATEmail, SemComponenteDeEmail)
{
    RIDOzSAT s;
    cupom(s);
    const QByteArray x("x");
    for (int forma = 0; forma < 2; ++forma) {
        try {
            if (forma == 0)
                s.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("CF-e"), {QStringLiteral("oi")});
            else
                s.EnviarEmail(QStringLiteral("a@b.com"), QStringLiteral("CF-e"), {}, {}, {}, &x, QStringLiteral("x.xml"));
            ADD_FAILURE() << "sem exceção na forma " << forma;
        } catch (const ERIDOzSATErro &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Componente VIRaMail não associado"));
        }
    }
}

TEST(SATEmail, CupomPeloServidorSmtp)
{
    qvrtest::SmtpStandin srv(opcoes());
    srv.start();
    TDFeMailSmtp mail(conta(srv));
    mail.FromName = QStringLiteral("Mercado São Jorge");
    RIDOzSAT s;
    cupom(s);
    s.MAIL = &mail;
    QTemporaryDir dir;
    const QString pdf = GravarArquivo(dir.path(), QStringLiteral("extrato.pdf"), "%PDF-1.4 extrato");
    s.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("Seu cupom fiscal"),
                  {QStringLiteral("<p>Olá,</p>"), QStringLiteral("<p>segue o <b>CF-e</b>.</p>")},
                  {QStringLiteral("contador@example.com")}, {pdf});
    ASSERT_EQ(srv.messages().size(), 1u);
    const auto m = srv.messages()[0];
    EXPECT_EQ(m.mailFrom, "loja@example.com");
    EXPECT_EQ(m.rcptTo, (std::vector<std::string>{"cliente@example.com", "contador@example.com"}));
    EXPECT_EQ(qvrtest::headerOf(m.data, "To"), "<cliente@example.com>");
    EXPECT_EQ(qvrtest::headerOf(m.data, "Cc"), "<contador@example.com>");
    EXPECT_EQ(qvrtest::htmlPartOf(m.data), "<p>Olá,</p>\r\n<p>segue o <b>CF-e</b>.</p>");
    EXPECT_EQ(qvrtest::partOf(m.data, "text/plain"), "Olá,\r\nsegue o CF-e.");
    const std::string nome = "AD" + s.CFe().infCFe.ID.toStdString() + ".xml";
    EXPECT_NE(m.data.find("Content-Type: application/xml; name=\"" + nome + "\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(m.data, "application/xml"), s.CFe().XMLOriginal().toStdString());
    EXPECT_NE(m.data.find("Content-Type: application/pdf; name=\"extrato.pdf\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(m.data, "application/pdf"), "%PDF-1.4 extrato");

    // an attachment that cannot be read stops the mail before the server; a refusal is raised
    EXPECT_THROW(s.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("x"), {}, {},
                               {dir.filePath(QStringLiteral("nao-existe.pdf"))}),
                 DURIvOReDedodadur);
    qvrtest::SmtpScript recusa;
    recusa.refuseRcptCode = 550;
    srv.setScript(recusa);
    try {
        s.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("x"), {});
        ADD_FAILURE() << "sem exceção";
    } catch (const DURIvOReDedodadur &e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Erro ao enviar o email: "))) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("segredo")));
    }
    EXPECT_EQ(srv.messages().size(), 1u);
}

TEST(SATEmail, ContaDosParametrosDaEstacao)
{
    struct Caso {
        const char *nome;
        QVariant ssl;
        bool implicito;
    };
    const Caso casos[] = {{"0: TLS from the first byte", 0, true}, {"1: upgraded when offered", 1, false}, {"none", QVariant(), false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        qvrtest::SmtpStandinOptions o = opcoes();
        o.implicitTls = c.implicito;
        qvrtest::SmtpStandin srv(o);
        srv.start();
        QVariantMap linha{{QStringLiteral("EMAIL_HOST"), QStringLiteral(" 127.0.0.1 ")},
                          {QStringLiteral("email_port"), srv.port()},
                          {QStringLiteral("email_user"), QStringLiteral("loja@example.com")},
                          {QStringLiteral("email_pass"), QStringLiteral("segredo")},
                          {QStringLiteral("emitente_nomefantasia"), QStringLiteral("Mercado São Jorge")}};
        if (c.ssl.isValid())
            linha.insert(QStringLiteral("email_SSL"), c.ssl);
        TDFeMailSmtp mail;
        ConfigurarMailSmtp(mail, TLinhaParametros(linha), QString::fromStdString(certs().caCert));
        EXPECT_EQ(mail.Conta.tlsImplicito, c.implicito);
        EXPECT_EQ(mail.Conta.servidor, QStringLiteral("127.0.0.1"));
        EXPECT_EQ(mail.From, QStringLiteral("loja@example.com"));
        RIDOzSAT s;
        cupom(s);
        s.MAIL = &mail;
        s.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("CF-e"), {QStringLiteral("oi")});
        ASSERT_EQ(srv.messages().size(), 1u);
        EXPECT_TRUE(srv.messages()[0].session.tls);
        EXPECT_NE(qvrtest::headerOf(srv.messages()[0].data, "From").find("<loja@example.com>"), std::string::npos);
    }
}
