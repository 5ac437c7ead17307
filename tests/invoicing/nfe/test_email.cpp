// "Enviar Por Email" at the SMTP stand-in: the authorised XML as "<key>-nfe.xml" and its DANFE as
// PDF; a note without its XML is refused.

#include "gerencia_fixture.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "support/smtp/smtp_standin.h"

namespace {

using nfedesk::ResultadoNFe;

class GerenciaNFeEmail : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeEmail, XmlEDanfeAoCliente)
{
    const QString chave = gerada(4101, 1, 71717171);
    gerada(4102, 1, 72727272);
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo = 4101"), db);
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, email) VALUES (4101, 'CLIENTE', ' cliente@example.com ')"),
                        db);
    funcoes::ExecuteSQL(QStringLiteral("UPDATE nota1 SET codigo_cliente = 4101 WHERE numero = 4101"), db);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4101).tipo, ResultadoNFe::Tipo::Autorizada);
    EXPECT_EQ(m.EmailDoCliente(4101), QStringLiteral("cliente@example.com"));
    EXPECT_EQ(m.EmailDoCliente(4102), QString());

    gerenciatest::CorreioGerencia correio;
    auto& srv = correio.srv;
    TDFeMailSmtp mail(correio.conta);
    nfe->MAIL = &mail;
    RIDOzNFeDANFeRL danfe;
    danfe.SetPathPDF(dir.filePath(QStringLiteral("pdf")));
    TImpressaoDANFe vinculo(*nfe, danfe);

    const ResultadoNFe semXml = m.EnviarPorEmail(4102, QStringLiteral("cliente@example.com"), QStringLiteral("NF-e"),
                                                 QStringLiteral("Segue a nota."));
    EXPECT_EQ(semXml.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(semXml.mensagem, QStringLiteral("É necessário selecionar Uma nota"));
    EXPECT_TRUE(srv.messages().empty());

    const ResultadoNFe r = m.EnviarPorEmail(4101, m.EmailDoCliente(4101), QStringLiteral("Sua NF-e"),
                                            QStringLiteral("Segue a nota."));
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::SemAlteracao) << qPrintable(r.mensagem);
    ASSERT_EQ(srv.messages().size(), 1u);
    const auto msg = srv.messages()[0];
    EXPECT_EQ(msg.rcptTo, std::vector<std::string>{"cliente@example.com"});
    EXPECT_NE(msg.data.find("application/xml; name=\"" + chave.toStdString() + "-nfe.xml\""), std::string::npos);
    EXPECT_EQ(qvrtest::partOf(msg.data, "application/xml"),
              coluna(4101, 1, QStringLiteral("arquivo_transmitido")).toString().toStdString());
    EXPECT_EQ(qvrtest::partOf(msg.data, "application/pdf").substr(0, 5), "%PDF-");

    // a refused mail comes back with its reason
    qvrtest::SmtpScript recusa;
    recusa.refuseDataCode = 554;
    srv.setScript(recusa);
    EXPECT_EQ(m.EnviarPorEmail(4101, QStringLiteral("cliente@example.com"), QStringLiteral("x"), QStringLiteral("y")).tipo,
              ResultadoNFe::Tipo::Rejeitada);
    nfe->MAIL = nullptr;
}

} // namespace
