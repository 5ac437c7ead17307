// The card settlement of one row in a report's period, as a table of cases for both variants:
// debit paid inside and outside the period, brands without settings, advanced credit, instalment
// ranges (one without a range: the message and 0), a receipt in instalments; and the settings of a
// station range read from the table.
#include "cash/apoio_caixa.h"
#include "cash/relatorios/liquidacao_cartao.h"
#include "support/imprime_qstring.h"

using namespace cashtest;
using namespace relatorios_caixa;

// The first test builds the card settings in memory and sends each row through LiquidacaoCartao
// twice, once per variant, comparing the settled value and the error text. The second takes the
// database route: it writes rows to parametros_cartao and reads them back with
// ParametrosCartaoDasEstacoes. Both read settings by column name, so the names in the table here
// have to match the columns of that table.
TEST(LiquidacaoCartao, TabelaDeCasos)
{
    UFuncoesCaixa::LinhaParametros cfg;
    // Percentages and day counts go in as text. The instalment ranges are 1 to 1, 2 to 6 and 7 to
    // 12, so 4 instalments take the 4 percent rate (100 becomes 96.00) and 13 fall past the last
    // range.
    for (const auto& [c, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"visa_debito_juro", "2"},          {"visa_debito_dias_reembolso", "1"},   {"master_credito_juro_avista", "0"},
             {"master_credito_reembolso", "1"},  {"master_credito_parcela1_de", "1"},   {"master_credito_parcela1_ate", "1"},
             {"master_credito_juro_parcela1", "3"}, {"master_credito_parcela2_de", "2"}, {"master_credito_parcela2_ate", "6"},
             {"master_credito_juro_parcela2", "4"}, {"master_credito_parcela3_de", "7"}, {"master_credito_parcela3_ate", "12"},
             {"master_credito_juro_parcela3", "5"}, {"antecipacao_juro", "2.5"}})
        cfg.Definir(QLatin1String(c), QString::fromLatin1(v));
    // With one day of reimbursement, a debit sale of 28 February is paid on 1 March and counts,
    // 100 less 2 percent giving 98.00. One of 10 March is paid on the 11th and gives 0.
    const QDate de(2026, 3, 1), ate(2026, 3, 10);
    const QString erro = QStringLiteral("Ocorreu um erro inesperado, Contate o seu programador!");
    struct Caso {
        const char* nome;
        LinhaCartao linha;
        const char *completa, *simples;
        // Applies to the Completa variant alone; Simples is expected to leave the error empty in
        // every case.
        bool comErro = false;
    } casos[] = {
        {"débito da véspera do período", {true, "D", "", "V", "", false, QDate(2026, 2, 28), R("100")}, "98.00", "98.00"},
        {"débito do último dia", {true, "D", "", "V", "", false, ate, R("100")}, "0", "0"},
        {"bandeira X", {true, "C", "V", "X", "", false, QDate(2026, 3, 2), R("100")}, "0", "0"},
        {"sem bandeira", {true, "D", "", "", "", false, QDate(2026, 3, 2), R("100")}, "0", "0"},
        {"antecipado na véspera do fim", {true, "C", "V", "M", "", true, QDate(2026, 3, 9), R("100")}, "97.50", "100.00"},
        {"antecipado no meio do período", {true, "C", "V", "M", "", true, QDate(2026, 3, 4), R("100")}, "97.50", "100.00"},
        {"antecipado no último dia", {true, "C", "V", "M", "", true, ate, R("100")}, "0", "0"},
        {"4 parcelas", {true, "C", "P", "M", "4", false, QDate(2026, 3, 5), R("100")}, "96.00", "0"},
        {"13 parcelas", {true, "C", "P", "M", "13", false, QDate(2026, 3, 5), R("100")}, "0", "0", true},
        {"recebimento parcelado", {false, "C", "P", "M", "4", false, QDate(2026, 3, 5), R("100")}, "0", "0"},
    };
    for (const Caso& c : casos) {
        const ValorLiquidado a = LiquidacaoCartao(cfg, c.linha, de, ate, VarianteLiquidacao::Completa);
        EXPECT_EQ(a.valor, R(c.completa)) << c.nome;
        EXPECT_EQ(a.erro, c.comErro ? erro : QString()) << c.nome;
        // Same row and period, yet the variants part on advanced credit: Completa takes off 2.5
        // percent (97.50) while Simples keeps 100.00.
        const ValorLiquidado b = LiquidacaoCartao(cfg, c.linha, de, ate, VarianteLiquidacao::Simples);
        EXPECT_EQ(b.valor, R(c.simples)) << c.nome;
        EXPECT_EQ(b.erro, QString()) << c.nome;
    }
}

TEST(LiquidacaoCartao, ConfiguracaoDaPrimeiraEstacaoDaFaixa)
{
    // Station 3 is left without a row, so the range 3 to 5 has to skip it and answer with station
    // 4's 1.25, not station 5's 9.
    funcoes::ExecuteSQL(QStringLiteral("DELETE FROM parametros_cartao WHERE estacao IN (3, 4, 5)"), conexao());
    funcoes::ExecuteSQL(QStringLiteral("INSERT INTO parametros_cartao (estacao, visa_debito_juro) VALUES (4, 1.25), (5, 9)"), conexao());
    const auto cfg = ParametrosCartaoDasEstacoes(conexao(), 3, 5);
    ASSERT_TRUE(cfg.Existe());
    EXPECT_EQ(UFuncoesCaixa::Moeda(cfg.Valor(QStringLiteral("visa_debito_juro"))), R("1.25"));
    EXPECT_FALSE(ParametrosCartaoDasEstacoes(conexao(), 6, 7).Existe());
}
