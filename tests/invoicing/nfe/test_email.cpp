// "Enviar Por Email" at the SMTP stand-in: the authorised XML as "<key>-nfe.xml" and its DANFE as
// PDF; a note without its XML is refused.

#include "gerencia_fixture.h"

#include "fiscal/mail/dfemailsmtp.h"
#include "fiscal/print/danfe/danferl.h"
#include "fiscal/print/vinculo/impressaodanfe.h"
#include "support/disco_cheio.h"
#include "support/smtp/smtp_standin.h"

#include <optional>

namespace {

using nfedesk::ResultadoNFe;

class GerenciaNFeEmail : public gerenciatest::Gerencia {};

TEST_F(GerenciaNFeEmail, XmlEDanfeAoCliente)
{
    const QString chave = gerada(4101, 1, 71717171);
    gerada(4102, 1, 72727272);
    // Clears the fixed customer code first, so that the insert cannot collide with a row already
    // in the table.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM clientes WHERE codigo = 4101"), db);
    // The spaces around the address are deliberate: EmailDoCliente must return it trimmed.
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
    // Not named again, but built from nfe and danfe before the send whose PDF part is checked
    // below, and kept in scope until the test ends.
    TImpressaoDANFe vinculo(*nfe, danfe);

    // Note 4102 was generated but never transmitted, so it has no authorised XML to attach. The
    // refusal must come before anything reaches the server.
    const ResultadoNFe semXml = m.EnviarPorEmail(4102, QStringLiteral("cliente@example.com"), QStringLiteral("NF-e"),
                                                 QStringLiteral("Segue a nota."));
    EXPECT_EQ(semXml.tipo, ResultadoNFe::Tipo::Recusada);
    EXPECT_EQ(semXml.mensagem, QStringLiteral("É necessário selecionar Uma nota"));
    EXPECT_TRUE(srv.messages().empty());

    const ResultadoNFe r = m.EnviarPorEmail(4101, m.EmailDoCliente(4101), QStringLiteral("Sua NF-e"),
                                            QStringLiteral("Segue a nota."));
    // Success is reported as SemAlteracao: mailing a note leaves its fiscal state as it was.
    EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::SemAlteracao) << qPrintable(r.mensagem);
    ASSERT_EQ(srv.messages().size(), 1u);
    const auto msg = srv.messages()[0];
    EXPECT_EQ(msg.rcptTo, std::vector<std::string>{"cliente@example.com"});
    EXPECT_NE(msg.data.find("application/xml; name=\"" + chave.toStdString() + "-nfe.xml\""), std::string::npos);
    // The attachment must equal the stored authorised XML byte for byte, not a version built again
    // for the mail.
    EXPECT_EQ(qvrtest::partOf(msg.data, "application/xml"),
              coluna(4101, 1, QStringLiteral("arquivo_transmitido")).toString().toStdString());
    EXPECT_EQ(qvrtest::partOf(msg.data, "application/pdf").substr(0, 5), "%PDF-");

    // a refused mail comes back with its reason
    qvrtest::SmtpScript recusa;
    // A 5xx reply is a permanent refusal in SMTP. It is given at the DATA step, after the sender
    // and recipient have been accepted.
    recusa.refuseDataCode = 554;
    srv.setScript(recusa);
    EXPECT_EQ(m.EnviarPorEmail(4101, QStringLiteral("cliente@example.com"), QStringLiteral("x"), QStringLiteral("y")).tipo,
              ResultadoNFe::Tipo::Rejeitada);
    nfe->MAIL = nullptr;
}

// A mailed correction letter whose event file cannot be kept beside the notes' files (the disk
// takes only some of it, here the file-size limit; the folder is under a file): the mail goes all
// the same, and the window is told the file's failure, naming it, not only "Email Enviado!".
TEST_F(GerenciaNFeEmail, CartaPorEmailSemOArquivoGuardadoEDita)
{
    gerada(4105, 1, 75757575);
    auto m = gerencia(*nfe);
    ASSERT_EQ(m.Transmitir(4105).tipo, ResultadoNFe::Tipo::Autorizada);
    const ResultadoNFe carta =
        m.EnviarCartaCorrecao(4105, QStringLiteral("Endereco do destinatario: Rua das Flores, 10"), cnpj, 35);
    ASSERT_EQ(carta.tipo, ResultadoNFe::Tipo::Corrigida) << qPrintable(carta.mensagem);
    // the event file's place: the letter's month and file name under the notes' files
    const QString lugar = funcoes::ValorSQL(QStringLiteral("SELECT to_char(emissao, 'YYYYMM') || '/' || nome_arquivo_cce FROM "
                                                           "correcao_nfe WHERE numero_nota = 4105 AND seq_evento = 1 AND loja = 1"),
                                            {}, db)
                              .toString();
    ASSERT_FALSE(lugar.isEmpty());

    gerenciatest::CorreioGerencia correio;
    TDFeMailSmtp mail(correio.conta);
    nfe->MAIL = &mail;
    // A plain file that stands where the second case needs a directory: "ocupado/geradas" cannot
    // be created under it, whatever the permissions.
    QFile ocupado(dir.filePath(QStringLiteral("ocupado")));
    ASSERT_TRUE(ocupado.open(QIODevice::WriteOnly));
    ocupado.close();
    const struct {
        const char *nome;
        const char *pasta;  // the notes' files folder
        rlim_t limite;      // 0: none
    } casos[] = {
        {"disco cheio", "geradas", 512},
        {"pasta sob um arquivo", "ocupado/geradas", 0},
    };
    size_t enviados = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString pasta = dir.filePath(QString::fromLatin1(c.pasta));
        const QString arquivo = QDir(pasta).filePath(QStringLiteral("CartaCorrecao/") + lugar);
        // The notes' folder is given when the desk is built, so each case builds its own. The
        // letter is found again through the database.
        nfedesk::TransmissaoNFe desk(db, *diario, *nfe, nfedesk::LojaNFe{1}, {QStringLiteral("TESTE"), 1, QStringLiteral("NFe")},
                                     pasta);
        ResultadoNFe r;
        {
            // Confines the file-size limit to the send. It is lifted at the closing brace, before
            // the checks and the next case write anything; with a limit of 0 it is never set.
            std::optional<qvrtest::DiscoCheio> cheio;
            if (c.limite) cheio.emplace(c.limite);
            r = desk.EnviarCartaPorEmail(4105, 1, QStringLiteral("cliente@example.com"), QStringLiteral("CC-e"),
                                         QStringLiteral("Segue a carta."), QString());
        }
        // The outcome names the failed file although the mail went out, so the caller can tell it
        // from a plain success and from a mail that was refused.
        EXPECT_EQ(r.tipo, ResultadoNFe::Tipo::NaoGravada);
        EXPECT_EQ(r.mensagem, QStringLiteral("Email Enviado!\nNão foi possível gravar o arquivo %1. Verifique se a pasta existe, "
                                             "se há permissão de gravação nela e espaço livre no disco.")
                                  .arg(arquivo));
        // The counter rises before the comparison, so 1 message is expected after the first case
        // and 2 after the second: one mail per case, with no repeat.
        EXPECT_EQ(correio.srv.messages().size(), ++enviados) << "the mail goes all the same";
        // In the 512-byte case part of the file may have been written, and that fragment must not
        // stay under the final name, where it would pass for the whole event.
        EXPECT_FALSE(QFile::exists(arquivo));
    }
    nfe->MAIL = nullptr;
}

} // namespace
