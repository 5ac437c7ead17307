// The bank slips of a sale on the slip component: the beneficiary and rules of the first live
// batch, one title per receivable of every live batch, the rule cases of discount, fine, interest,
// protest and instruction codes, the bank found by its name; printed through a recording engine.
#include "apoio_impressao.h"

#include "sales/print/boletos_venda.h"

using namespace printtest;
using namespace UFuncoesVendas;

namespace {

const auto* const kAmbienteBoletos = ::testing::AddGlobalTestEnvironment(new Ambiente);

// An engine that keeps what it was asked to print.
struct MotorRegistro : RIDOzBoletoFCClass {
    QStringList impressos;
    void Imprimir() override
    {
        const RIDOzBoleto& b = *VIRaBoleto();
        for (int i = 0; i < b.ListadeBoletos().Count(); ++i) {
            const RIDOzTitulo& t = *b.ListadeBoletos()[i];
            impressos << s("%1|%2|%3|%4").arg(t.NumeroDocumento, t.ValorDocumento().toString(2),
                                             t.Vencimento().toQDate().toString(Qt::ISODate), t.NossoNumero());
        }
    }
};

}  // namespace

TEST(BoletosVenda, TitlesOfEveryLiveBatchAndTheirRules)
{
    sql(s("INSERT INTO contas (codigo, nome_conta, nome_banco) VALUES (9901, 'CONTA', 'banco do BRASIL') ON CONFLICT "
          "(codigo) DO UPDATE SET nome_banco = EXCLUDED.nome_banco"));
    const int n = valor(s("INSERT INTO vendas1 (emissao, hora, estacao, tipo, np, lancado, boleto) VALUES ('2026-03-10', "
                          "'10:00', 1, 'P', 'P', 'S', 'S') RETURNING numero"))
                      .toInt();
    const auto novoLote = [&](const char* valores, bool excluido) {
        return valor(s("INSERT INTO boletos (numero_venda, codigo_conta, excluido, layout, carteira, especie, aceite, parcela_fim, "
                       "cedente_nome, cedente_pessoa, sacado_nome, sacado_pessoa, sacado_cep, instrucao1, instrucao2, "
                       "instrucao3, mensagem, desconto_em_reais, valor_porc_desconto, dias_desconto, valor_porc_juros_multa, "
                       "dias_multa, valor_juros_mora, dias_protesto, tipo_dias_protesto) VALUES (:v, 9901, :x, %1) RETURNING "
                       "lancamento")
                         .arg(s(valores)),
                     {{s(":v"), n}, {s(":x"), excluido}})
            .toInt();
    };
    const int primeiro = novoLote("'Carne', '17', 'DM', 'SIM', 3, 'LOJA', 'J', 'ANA', 'F', '01234-567', '1', '', '123', "
                                  "'PAGAVEL EM QUALQUER BANCO\nAPOS O VENCIMENTO', true, 5, 2, 2, 0, 1.5, 0, 'U'",
                                  false);
    const int segundo = novoLote("'Padrao', '18', 'DS', 'NAO', 9, 'OUTRA', 'F', 'BIA', 'J', '', '', '', '', '', false, 5, 2, "
                                 "2, 3, 1.5, 5, 'C'",
                                 false);
    const int excluido = novoLote("'Padrao', '18', 'DS', 'NAO', 9, 'X', 'F', 'X', 'J', '', '', '', '', '', false, 0, 0, 0, 0, 0, "
                                  "0, 'C'",
                                  true);
    sql(s("UPDATE boletos SET cedente_codigo_convenio = '1234567', cedente_numero_agencia = '1234', cedente_digito_agencia = "
          "'5', cedente_numero_conta = '12345', cedente_digito_conta = '6' WHERE numero_venda = :n"),
        {{s(":n"), n}});
    int k = 0;
    for (int b : {primeiro, primeiro, segundo, excluido}) {
        ++k;
        const int r = valor(s("INSERT INTO receber (documento, valor, vencimento, emissao, recebido, boleto_referencia, "
                              "nosso_numero) VALUES (:n, :v, :d, '2026-03-10', 'N', :b, :nn) RETURNING lancamento"),
                            {{s(":n"), n}, {s(":v"), 100 * k}, {s(":d"), kHoje.addMonths(k)}, {s(":b"), b},
                             {s(":nn"), s("%1").arg(k)}})
                            .toInt();
        sql(s("INSERT INTO vendas3 (numero, vencimento, valor, receber, numero_parcela) VALUES (:n, :d, :v, :r, :k)"),
            {{s(":n"), n}, {s(":d"), kHoje.addMonths(k)}, {s(":v"), 100 * k}, {s(":r"), r}, {s(":k"), k}});
    }
    RIDOzBoleto boleto;
    MotorRegistro motor;
    boleto.setVIRaBoletoFC(&motor);
    ASSERT_TRUE(PreencherBoletosVenda(conexao(), n, boleto, TDateTime::fromQDate(kHoje)));
    EXPECT_EQ(boleto.Banco().TipoCobranca(), int(cobBancoDoBrasil));  // blanks and case of the name ignored
    EXPECT_EQ(motor.LayOut, lCarne);
    EXPECT_EQ(boleto.Cedente().Nome, s("LOJA"));  // the first live batch
    ASSERT_EQ(boleto.ListadeBoletos().Count(), 3);
    const RIDOzTitulo& t1 = *boleto.ListadeBoletos()[0];
    EXPECT_EQ(t1.NumeroDocumento, s("%1-1").arg(n));
    EXPECT_EQ(t1.ValorDesconto, Currency::fromInt(5));  // in reais
    EXPECT_EQ(t1.DataDesconto.toQDate(), kHoje.addMonths(1).addDays(-2));
    EXPECT_EQ(t1.PercentualMulta, Decimal());           // a fine of 2 % with no days: none, nor interest
    EXPECT_EQ(t1.ValorMoraJuros, Currency());
    EXPECT_TRUE(t1.DataProtesto().toQDate().isNull() || t1.DataProtesto() == TDateTime());
    EXPECT_EQ(t1.Instrucao1, s("01"));
    EXPECT_EQ(t1.Instrucao2, s("00"));
    EXPECT_EQ(t1.Instrucao3, s("12"));
    EXPECT_EQ(t1.Aceite, atSim);
    EXPECT_EQ(t1.Sacado.CEP, s("01234567"));
    EXPECT_EQ(t1.Mensagem, (QStringList{s("PAGAVEL EM QUALQUER BANCO"), s("APOS O VENCIMENTO")}));
    EXPECT_EQ(t1.CodigoMoraJuros, cjValorMensal);
    EXPECT_EQ(t1.QtdePagamentoParcial, 1);
    EXPECT_EQ(t1.TipoPagamento, tpNao_Aceita_Valor_Divergente);
    // the titles of the second batch follow the first batch's rules
    const RIDOzTitulo& t3 = *boleto.ListadeBoletos()[2];
    EXPECT_EQ(t3.ValorDocumento(), Currency::fromInt(300));
    EXPECT_EQ(t3.ValorDesconto, Currency::fromInt(5));

    // the percentage cases: discount of the value, fine and interest from their day, protest
    sql(s("UPDATE boletos SET desconto_em_reais = false, dias_multa = 3, valor_porc_juros_multa = 2, dias_protesto = 10 "
          "WHERE lancamento = :b"),
        {{s(":b"), primeiro}});
    ASSERT_TRUE(PreencherBoletosVenda(conexao(), n, boleto, TDateTime::fromQDate(kHoje)));
    const RIDOzTitulo& p2 = *boleto.ListadeBoletos()[1];
    EXPECT_EQ(p2.ValorDesconto, Currency::fromInt(10));  // 5 % of 200
    EXPECT_EQ(p2.PercentualMulta, Decimal::fromInt(2));
    EXPECT_EQ(p2.DataMulta.toQDate(), kHoje.addMonths(2).addDays(3));
    EXPECT_EQ(p2.ValorMoraJuros, Currency::fromString(u"1.5"));
    EXPECT_EQ(p2.DataProtesto().toQDate(), kHoje.addMonths(2).addDays(10));
    EXPECT_EQ(p2.TipoDiasProtesto(), diUteis);

    // printed through the engine, the list emptied
    ASSERT_TRUE(ImprimirBoletos(conexao(), n, boleto));
    EXPECT_EQ(motor.impressos.size(), 3);
    EXPECT_TRUE(motor.impressos[0].startsWith(s("%1-1|100.00|").arg(n)));
    EXPECT_EQ(boleto.ListadeBoletos().Count(), 0);

    // without an engine the component's refusal is shown and reaches the caller
    platform::ScriptedMessageBox caixas;
    RIDOzBoleto semMotor;
    EXPECT_ANY_THROW(ImprimirBoletos(conexao(), n, semMotor));
    ASSERT_GE(caixas.count(), 1);
    EXPECT_TRUE(caixas.shown()[0].text.startsWith(s("Ocorreu um erro no momento de efetuar a impressão dos boletos.")));
}
