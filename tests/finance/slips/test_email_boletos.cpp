// A slip mailed through the slip mail service over the fiscal mail component to the local SMTP
// stand-in: the recipients split at ";", the subject, the text and the slip's PDF attached.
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

QSqlDatabase bancoEmail()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("boletos_email"));
    return db;
}

const qvrtest::TestCerts& certsEmail()
{
    static const std::string dir =
        (QDir::tempPath() + QStringLiteral("/qvr-boleto-certs-%1").arg(QCoreApplication::applicationPid())).toStdString();
    return qvrtest::testCerts(dir);
}

}  // namespace

TEST(BoletosEmail, SlipPdfMailedAtTheStandIn)
{
    qvrtest::SmtpStandinOptions o;
    o.certFile = certsEmail().serverCert;
    o.keyFile = certsEmail().serverKey;
    qvrtest::SmtpStandin servidor(o);
    servidor.start();

    const int conta = funcoes::ValorSQL(
                          QStringLiteral("INSERT INTO contas (nome_conta, nome_banco, numero_agencia, digito_agencia, "
                                         "n_conta, digito_conta, codigo_cedente, codigo_convenio, pessoa, cpf_cnpj, "
                                         "nosso_numero_inicial) VALUES ('LOJA', 'BRADESCO', '1234', '5', '66666', '6', "
                                         "'4455667', '4455667', 'J', '11222333000181', 0) RETURNING codigo"),
                          {}, bancoEmail())
                          .toInt();
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO clientes (codigo, nome, pessoa, cpf, email) VALUES (701, 'BIA', 'F', "
                                       "'12345678909', 'bia@exemplo.com.br') ON CONFLICT DO NOTHING"),
                        bancoEmail());
    const int rec = funcoes::ValorSQL(QStringLiteral("INSERT INTO receber (codigo_cliente, nome_cliente, emissao, vencimento, "
                                                     "abc, valor, recebido, gerar_boleto) VALUES (701, 'BIA', '2026-04-01', "
                                                     "'2026-05-10', '1/1', 12.34, 'N', 'N') RETURNING lancamento"),
                                      {}, bancoEmail())
                            .toInt();
    PedidoCriacao p;
    p.lista = Candidatos(bancoEmail(), {QDate(2026, 5, 1), QDate(2026, 5, 31), 701, false});
    ASSERT_EQ(p.lista.size(), 1u);
    EXPECT_EQ(p.lista[0].lancamento, rec);
    p.umBoleto = false;
    p.ajustes.codigoConta = conta;
    p.estacao = 1;
    p.hoje = QDate(2026, 4, 15);
    const ResultadoCriacao r = CriarBoletos(bancoEmail(), p);
    EXPECT_EQ(EmailDoBoleto(bancoEmail(), r.boletos[0]), "bia@exemplo.com.br");

    EmailBoletoSmtp servico;
    servico.Mail.Conta.servidor = QStringLiteral("127.0.0.1");
    servico.Mail.Conta.porta = servidor.port();
    servico.Mail.Conta.usuario = QStringLiteral("loja@example.com");
    servico.Mail.Conta.senha = QStringLiteral("segredo");
    servico.Mail.Conta.arquivoCA = QString::fromStdString(certsEmail().caCert);
    EnviarBoletoPorEmail(bancoEmail(), r.boletos[0], QStringLiteral("bia@exemplo.com.br; financeiro@exemplo.com.br"),
                         QStringLiteral("Boleto - LOJA"), QStringLiteral("Segue o boleto."), servico,
                         TDateTime::encodeDateTime(2026, 4, 15, 9, 0));
    const auto msgs = servidor.messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].rcptTo, (std::vector<std::string>{"bia@exemplo.com.br", "financeiro@exemplo.com.br"}));
    EXPECT_TRUE(msgs[0].session.tls);
    const QString dados = QString::fromStdString(msgs[0].data);
    EXPECT_TRUE(dados.contains(QStringLiteral("Boleto - LOJA"))) << msgs[0].data;
    EXPECT_TRUE(dados.contains(QStringLiteral("Segue o boleto.")) || dados.contains(QString::fromLatin1(QByteArray("Segue o boleto.").toBase64()))) << msgs[0].data.substr(0, 1500);
    EXPECT_TRUE(dados.contains(QStringLiteral("application/pdf"))) << msgs[0].data.substr(0, 2000);
    EXPECT_TRUE(dados.contains(QStringLiteral("boleto_%1.pdf").arg(r.boletos[0])));
    servidor.stop();
}
