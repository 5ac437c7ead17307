// A slip mailed through the slip mail service over the fiscal mail component to the local SMTP
// stand-in: the recipients split at ";", the subject, the text and the slip's PDF attached.
#include "finance/slips/boletos_venda.h"
#include "finance/slips/criacao_boletos.h"
#include "finance/slips/email_boleto.h"
#include "finance/slips/remessa_boletos.h"
#include "shell/funcoes_sql.h"
#include "smtp_standin.h"
#include "support/testdb.h"
#include "test_certs.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

using namespace Boletos;

namespace {

// Both tests work through this one named connection, opened at the first call and held by the
// static. They use different customer codes, 701 and 702, so the receivable search of the first
// test never meets the second test's customer.
QSqlDatabase bancoEmail()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("boletos_email"));
    return db;
}

// The process id in the directory name keeps two test processes running at once from sharing
// certificates. The static keeps the name the same for the whole run, so the server's certificate,
// its key and the CA are asked for from one directory.
const qvrtest::TestCerts& certsEmail()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-boleto-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

qvrtest::SmtpStandinOptions opcoesServidor()
{
    qvrtest::SmtpStandinOptions o;
    o.certFile = certsEmail().serverCert;
    o.keyFile = certsEmail().serverKey;
    return o;
}

// Points the mail service at the local server. Both tests call start() before this, because the
// port is read from the server object and not fixed here.
void contaDoServidor(EmailBoletoSmtp& servico, const qvrtest::SmtpStandin& servidor)
{
    servico.Mail.Conta.servidor = QStringLiteral("127.0.0.1");
    servico.Mail.Conta.porta = servidor.port();
    servico.Mail.Conta.usuario = QStringLiteral("loja@example.com");
    servico.Mail.Conta.senha = QStringLiteral("segredo");
    // The CA comes from the same set as the certificate given in opcoesServidor(), so the client
    // can check the server against it.
    servico.Mail.Conta.arquivoCA = QString::fromStdString(certsEmail().caCert);
}

}  // namespace

// Takes the whole path of a single slip: an open receivable is found by Candidatos, turned into a
// slip by CriarBoletos, and the resulting slip number is handed to the mail function.
TEST(BoletosEmail, SlipPdfMailedAtTheStandIn)
{
    qvrtest::SmtpStandin servidor(opcoesServidor());
    servidor.start();

    const int conta = funcoes::ValorSQL(
                          QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, "
                                         "n_conta, digito_conta, codigo_cedente, codigo_convenio, pessoa, cpf_cnpj, "
                                         "nosso_numero_inicial) VALUES ('LOJA', 'BRADESCO', '1234', '5', '66666', '6', "
                                         "'4455667', '4455667', 'J', '11222333000181', 0) RETURNING codigo"),
                          {}, bancoEmail())
                          .toInt();
    // A customer 701 already in the table is left as it is, so the address check further down
    // relies on that row holding this same e-mail.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, email) VALUES (701, 'BIA', 'F', "
                                       "'12345678909', 'bia@exemplo.com.br') ON CONFLICT DO NOTHING"),
                        bancoEmail());
    const int rec = funcoes::ValorSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, "
                                                     "abc, valor, recebido, gerar_boleto) VALUES (701, 'BIA', '2026-04-01', "
                                                     "'2026-05-10', '1/1', 12.34, 'N', 'N') RETURNING lancamento"),
                                      {}, bancoEmail())
                            .toInt();
    PedidoCriacao p;
    // The receivable was issued on 1 April and falls due on 10 May, so it is the due date that
    // brings it into the period of 1 to 31 May. The count of one below also needs customer 701 to
    // have no other open receivable due in that month.
    p.lista = Candidatos(bancoEmail(), {QDate(2026, 5, 1), QDate(2026, 5, 31), 701, false, DatasCandidatos::Periodo, {}});
    ASSERT_EQ(p.lista.size(), 1u);
    EXPECT_EQ(p.lista[0].lancamento, rec);
    p.umBoleto = false;
    p.ajustes.codigoConta = conta;
    p.estacao = 1;
    // A fixed day, before the due date, keeps the result independent of the date the test runs on.
    p.hoje = QDate(2026, 4, 15);
    const ResultadoCriacao r = CriarBoletos(bancoEmail(), p);
    EXPECT_EQ(EmailDoBoleto(bancoEmail(), r.boletos[0]), "bia@exemplo.com.br");

    EmailBoletoSmtp servico;
    contaDoServidor(servico, servidor);
    // The recipients are passed as typed text and not taken from the customer's record, with a
    // blank after the ";" on purpose: the check on rcptTo expects two addresses, in the typed
    // order and without that blank.
    EnviarBoletoPorEmail(bancoEmail(), r.boletos[0], QStringLiteral("bia@exemplo.com.br; financeiro@exemplo.com.br"),
                         QStringLiteral("Boleto - LOJA"), QStringLiteral("Segue o boleto."), servico,
                         TDateTime::encodeDateTime(2026, 4, 15, 9, 0));
    const auto msgs = servidor.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].rcptTo, (std::vector<std::string>{"bia@exemplo.com.br", "financeiro@exemplo.com.br"}));
    EXPECT_TRUE(msgs[0].session.tls);
    const QString dados = QString::fromStdString(msgs[0].data);
    EXPECT_TRUE(dados.contains(QStringLiteral("Boleto - LOJA"))) << msgs[0].data;
    // The text may travel plain or in base64. Its 15 bytes make exactly five groups of three, thus
    // 20 characters without padding, so the encoded form is still found when more text follows it
    // in the same part.
    EXPECT_TRUE(dados.contains(QStringLiteral("Segue o boleto.")) || dados.contains(QString::fromLatin1(QByteArray("Segue o boleto.").toBase64()))) << msgs[0].data.substr(0, 1500);
    EXPECT_TRUE(dados.contains(QStringLiteral("application/pdf"))) << msgs[0].data.substr(0, 2000);
    EXPECT_TRUE(dados.contains(QStringLiteral("boleto_%1.pdf").arg(r.boletos[0])));
    servidor.stop();
}

// The slips of a posted sale mailed after the sale: the customer's address proposed, the PDF of the
// sale's titles attached, as the stand-in got it.
TEST(BoletosEmail, SaleSlipsMailedAtTheStandIn)
{
    qvrtest::SmtpStandin servidor(opcoesServidor());
    servidor.start();
    // The account code is kept as text here, which is why the slip row's INSERT casts :c to an
    // integer.
    const QString conta = funcoes::ValorSQL(
                              QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, "
                                             "n_conta, digito_conta, codigo_cedente, codigo_convenio, pessoa, cpf_cnpj, "
                                             "nosso_numero_inicial) VALUES ('LOJA', 'BRADESCO', '1234', '5', '77777', '7', "
                                             "'4455667', '4455667', 'J', '11222333000181', 0) RETURNING codigo"),
                              {}, bancoEmail())
                              .toString();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, email) VALUES (702, 'CAIO', 'F', "
                                       "'12345678909', 'caio@exemplo.com.br') ON CONFLICT DO NOTHING"),
                        bancoEmail());
    const int venda = funcoes::ValorSQL(QStringLiteral("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, "
                                                       "boleto, codigo_cliente) VALUES ('2026-04-15', '10:00', 1, 'P', 'P', "
                                                       "'S', 'S', 702) RETURNING numero"),
                                        {}, bancoEmail())
                          .toInt();
    // The slip row is written directly, without CriarBoletos, so it must carry the beneficiary's
    // data itself. It is live (excluido false), and parcela_fim 1 agrees with the single
    // instalment inserted below.
    const int lote = funcoes::ValorSQL(QStringLiteral("INSERT INTO boletos (numero_venda, codigo_conta, excluido, layout, "
                                                      "carteira, especie, aceite, parcela_fim, cedente_nome, cedente_pessoa, "
                                                      "cedente_numero_agencia, cedente_digito_agencia, cedente_numero_conta, "
                                                      "cedente_digito_conta, cedente_codigo, cedente_cpf_cnpj, sacado_nome) "
                                                      "VALUES (:v, CAST(:c AS INTEGER), false, 'Padrao', '09', 'DM', 'SIM', 1, "
                                                      "'LOJA', 'J', '1234', '5', '77777', '7', '4455667', "
                                                      "'11222333000181', 'CAIO') RETURNING lancamento"),
                                       {{QStringLiteral(":v"), venda}, {QStringLiteral(":c"), conta}}, bancoEmail())
                         .toInt();
    // Ties the receivable to both sides: documento holds the sale's number and boleto_referencia
    // the slip row. The nosso_numero is given by hand, since no slip creation runs in this test to
    // assign one.
    const int rec = funcoes::ValorSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, documento, valor, vencimento, emissao, "
                                                     "recebido, boleto_referencia, nosso_numero) VALUES (702, :v, 55.5, "
                                                     "'2026-05-15', '2026-04-15', 'N', :b, 31) RETURNING lancamento"),
                                      {{QStringLiteral(":v"), venda}, {QStringLiteral(":b"), lote}}, bancoEmail())
                        .toInt();
    // The instalment goes in last because it needs the keys of the sale and of the receivable. It
    // repeats the receivable's due date and value, 15 May and 55.5.
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO vendas3 (numero, vencimento, valor, receber, numero_parcela) VALUES (:v, "
                                       "'2026-05-15', 55.5, :r, 1)"),
                        {{QStringLiteral(":v"), venda}, {QStringLiteral(":r"), rec}}, bancoEmail());

    EmailBoletoSmtp servico;
    contaDoServidor(servico, servidor);
    EmailBoletosVenda email;
    // Only a pointer is stored, as with pedido.email below, so servico and email must both outlive
    // the call that sends.
    email.servico = &servico;
    email.estacao = 1;
    // Stands in for the user's answers: the message is replaced, while any other question gets its
    // proposal back unchanged. An empty optional for the address would cancel the mailing.
    email.entrada = [](const QString& rotulo, const QString& proposta) -> std::optional<QString> {
        return rotulo == QStringLiteral("Mensagem do Email") ? QStringLiteral("Segue o carne.") : proposta;
    };
    PedidoBoletosVenda pedido;
    // With printing off, the call goes through the mail path alone and needs no print capture.
    pedido.imprimir = false;
    pedido.email = &email;
    pedido.agora = TDateTime::encodeDateTime(2026, 4, 15, 9, 0);
    RIDOzBoleto boleto;
    ComponenteBoletoVenda componente(boleto);
    ASSERT_TRUE(ImprimirBoletosVenda(bancoEmail(), venda, componente, pedido));
    const auto msgs = servidor.messages();
    ASSERT_EQ(msgs.size(), 1u);
    // No address is typed in this test: this one is the proposal read from customer 702 and handed
    // back by entrada.
    EXPECT_EQ(msgs[0].rcptTo, (std::vector<std::string>{"caio@exemplo.com.br"}));
    const QString dados = QString::fromStdString(msgs[0].data);
    EXPECT_TRUE(dados.contains(QStringLiteral("application/pdf"))) << msgs[0].data.substr(0, 2000);
    // The attachment is named after the sale's number and not the slip row's, unlike the single
    // slip's boleto_ name in the test above.
    EXPECT_TRUE(dados.contains(QStringLiteral("boleto_venda_%1.pdf").arg(venda)));
    servidor.stop();
}
