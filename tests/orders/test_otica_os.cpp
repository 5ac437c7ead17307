// The optical service order over the registry controller: an irregular customer asked about, the
// dependant rotation, six lines valued quantity × unit price with the discount, and the right to
// type the values checked where they are written and at the save.
#include "orders/apoio_orders.h"
#include "orders/service/otica_os.h"
#include "orders/service/visitas_os.h"
#include "platform/messagebox.h"
#include "registries/controlador.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace teste_otica_os {

using namespace orders::servico;
using namespace qvrtest::orders;
using registries::ControladorRegistro;

class Otica : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PrepararPrograma(); }
    void SetUp() override
    {
        Executar(QStringLiteral("DELETE FROM os"));
        PrepararBase();
        Executar(QStringLiteral(
            "UPDATE clientes SET credito = 'S', spc = 'N', nome_dependente1 = 'LIA', nome_dependente2 = NULL, "
            "nome_dependente3 = 'RUI', nome_dependente4 = '' WHERE codigo = 1;"
            "UPDATE produtos SET preco_vista = 120.50 WHERE codigo = 101; UPDATE produtos SET preco_vista = 0.35 WHERE "
            "codigo = 102"));
    }
    ConfigOtica config(bool pode = true)
    {
        ConfigOtica c;
        c.hoje = [] { return QDate(2026, 3, 10); };
        c.podeDigitarValores = [this, pode] { return pode && direito; };
        return c;
    }
    bool direito = true;
    platform::ScriptedMessageBox caixas;
};

TEST_F(Otica, SeisLinhasValoradasEDescontoNoValorDaNota)
{
    ControladorRegistro c(CadastroOs(config()), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_EQ(c.Valor(QStringLiteral("emissao")).toDate(), QDate(2026, 3, 10));
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_cliente")), QStringLiteral("ANA"));
    EXPECT_EQ(caixas.count(), 0);  // a regular customer: no question
    c.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
    EXPECT_EQ(c.Texto(ColunaOtica("produtos", 1)), QStringLiteral("CAFE"));
    EXPECT_EQ(c.Texto(ColunaOtica("valor", 1)), QStringLiteral("120.50"));
    c.SetValor(ColunaOtica("codigo_produtos", 6), QStringLiteral("102"));
    c.SetValor(ColunaOtica("qtd", 6), 3);
    EXPECT_EQ(c.Texto(ColunaOtica("valor", 6)), QStringLiteral("1.05"));
    c.SetValor(ColunaOtica("custo", 1), QStringLiteral("99.99"));  // a price typed with the right
    c.SetValor(QStringLiteral("desconto"), QStringLiteral("1.04"));
    EXPECT_EQ(c.Texto(QStringLiteral("sub_total")), QStringLiteral("101.04"));
    EXPECT_EQ(c.Texto(QStringLiteral("valor_nota")), QStringLiteral("100.00"));
    c.SetValor(ColunaOtica("codigo_produtos", 3), QStringLiteral("999999"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Produto de código 999999 não encontrado (linha 3)."));
    EXPECT_TRUE(c.Texto(ColunaOtica("codigo_produtos", 3)).isEmpty());
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(Texto(QStringLiteral("SELECT custo::numeric(14,2) || '|' || qtd1 || '|' || valor1 || '|' || custo6::numeric(14,2) "
                                   "|| '|' || valor6 || '|' || valor_nota || '|' || COALESCE(valor3::text, '-') FROM os")),
              QStringLiteral("99.99|1|99.99|0.35|1.05|100.00|-"));
}

TEST_F(Otica, ClienteIrregularPerguntadoEDependenteEmRodizio)
{
    Executar(QStringLiteral("UPDATE clientes SET spc = 'S' WHERE codigo = 1"));
    ControladorRegistro c(CadastroOs(config()), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_TRUE(ProximoDependente(c).isEmpty());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o cliente antes de escolher o dependente."));
    caixas.answer(false);
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_EQ(caixas.last().text, QStringLiteral("Cliente Com Situação Irregular! Deseja Continuar mesmo Assim?"));
    EXPECT_TRUE(c.Texto(QStringLiteral("codigo_cliente")).isEmpty());
    EXPECT_TRUE(c.Texto(QStringLiteral("nome_cliente")).isEmpty());
    caixas.answer(true);
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_EQ(c.Texto(QStringLiteral("nome_cliente")), QStringLiteral("ANA"));
    // the customer, LIA, RUI (blank dependants skipped), the customer again
    EXPECT_EQ(ProximoDependente(c), QStringLiteral("LIA"));
    EXPECT_EQ(ProximoDependente(c), QStringLiteral("RUI"));
    EXPECT_TRUE(ProximoDependente(c).isEmpty());
    EXPECT_EQ(ProximoDependente(c), QStringLiteral("LIA"));
    c.SetValor(ColunaOtica("codigo_produtos", 2), QStringLiteral("101"));
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(Texto(QStringLiteral("SELECT nome_dependente1 || '|' || codigo_produtos2 || '|' || valor2 FROM os")),
              QStringLiteral("LIA|101|120.50"));
}

TEST_F(Otica, SemDireitoOValorVoltaAoDoProdutoEASalvaConfere)
{
    ControladorRegistro c(CadastroOs(config(false)), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_FALSE(c.Habilitado(ColunaOtica("custo", 1)));
    EXPECT_FALSE(c.Habilitado(QStringLiteral("desconto")));
    EXPECT_TRUE(c.Habilitado(ColunaOtica("qtd", 1)));
    c.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
    c.SetValor(ColunaOtica("custo", 1), QStringLiteral("1.00"));
    EXPECT_EQ(caixas.last().text, kSemDireitoValores);
    EXPECT_EQ(c.Texto(ColunaOtica("custo", 1)), QStringLiteral("120.50"));
    c.SetValor(QStringLiteral("desconto"), QStringLiteral("20"));
    EXPECT_TRUE(c.Texto(QStringLiteral("desconto")).isEmpty());
    EXPECT_EQ(c.Texto(QStringLiteral("valor_nota")), QStringLiteral("120.50"));
    // typed while the right held, the right gone before the save: refused there
    ControladorRegistro d(CadastroOs(config()), Banco());
    d.Abrir();
    ASSERT_TRUE(d.Incluir());
    d.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    d.SetValor(ColunaOtica("codigo_produtos", 1), QStringLiteral("101"));
    d.SetValor(ColunaOtica("custo", 1), QStringLiteral("1.00"));
    direito = false;
    EXPECT_FALSE(d.Salvar());
    EXPECT_EQ(caixas.last().text, kSemDireitoValores);
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os")), 0);
    ASSERT_TRUE(c.Salvar());
    EXPECT_EQ(Contar(QStringLiteral("SELECT count(*) FROM os")), 1);
}

TEST_F(Otica, SemClienteOuSemProdutoOuQuantidadeRecusa)
{
    ControladorRegistro c(CadastroOs(config()), Banco());
    c.Abrir();
    ASSERT_TRUE(c.Incluir());
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe o cliente da ordem de serviço."));
    c.SetValor(QStringLiteral("codigo_cliente"), QStringLiteral("1"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe ao menos um produto na ordem de serviço."));
    c.SetValor(ColunaOtica("codigo_produtos", 4), QStringLiteral("102"));
    c.SetValor(ColunaOtica("qtd", 4), 0);
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe a quantidade da linha 4."));
    EXPECT_EQ(c.FocoPedido(), QStringLiteral("qtd4"));
    c.SetValor(ColunaOtica("qtd", 4), 2);
    c.SetValor(QStringLiteral("desconto"), QStringLiteral("5"));
    EXPECT_FALSE(c.Salvar());
    EXPECT_EQ(caixas.last().text, QStringLiteral("O desconto é maior que a soma dos produtos."));
}

// Visit records: the filled filters combine; a loaded visit can be deleted, a new one cannot.
TEST_F(Otica, VisitasFiltrosCombinadosEExcluirNaCarregada)
{
    Executar(QStringLiteral("DELETE FROM ficha_visita; DELETE FROM vendas1 WHERE codigo_cliente = 1;"
                            "INSERT INTO vendas1 (emissao, codigo_cliente, lancado) VALUES ('2026-02-01', 1, 'S'), "
                            "('2026-03-01', 1, 'N')"));
    const auto ana = VisitaDoCliente(Banco(), 1);
    ASSERT_TRUE(ana.has_value());
    EXPECT_EQ(ana->nomeCliente, QStringLiteral("ANA"));
    EXPECT_EQ(ana->ultimaCompra, QDate(2026, 2, 1));  // the unposted sale is no purchase
    EXPECT_FALSE(VisitaDoCliente(Banco(), 999999).has_value());
    Visita nova = *ana;
    EXPECT_FALSE(EstadoVisita(nova).excluir);
    EXPECT_EQ(GravarVisita(Banco(), nova), 0);
    EXPECT_EQ(caixas.last().text, QStringLiteral("Informe a data da visita, por exemplo 10/03/2026."));
    const auto gravar = [&](int cliente, int vendedor, QDate dia) {
        Visita v;
        v.codigoCliente = cliente;
        v.codigoVendedor = vendedor;
        v.dataChamada = dia;
        v.horaChamada = QTime(14, 30);
        return GravarVisita(Banco(), v);
    };
    const int a = gravar(1, 1, QDate(2026, 3, 2));
    ASSERT_GT(a, 0);
    gravar(1, 2, QDate(2026, 3, 5));
    gravar(2, 1, QDate(2026, 3, 5));
    gravar(1, 1, QDate(2026, 4, 1));
    const auto contar = [&](FiltroVisitas f) { return int(ListarVisitas(Banco(), f).size()); };
    EXPECT_EQ(contar({}), 4);
    EXPECT_EQ(contar({1, std::nullopt, {}, {}}), 3);
    EXPECT_EQ(contar({1, 1, {}, {}}), 2);
    EXPECT_EQ(contar({1, 1, QDate(2026, 3, 1), QDate(2026, 3, 31)}), 1);
    EXPECT_EQ(contar({std::nullopt, 1, QDate(2026, 3, 5), {}}), 2);
    const auto carregada = LerVisita(Banco(), a);
    ASSERT_TRUE(carregada.has_value());
    EXPECT_EQ(carregada->horaChamada, QTime(14, 30));
    EXPECT_TRUE(EstadoVisita(*carregada).excluir);
    caixas.answer(false);
    EXPECT_FALSE(ExcluirVisita(Banco(), a));
    caixas.answer(true);
    EXPECT_TRUE(ExcluirVisita(Banco(), a));
    EXPECT_EQ(contar({}), 3);
    Visita sumiu = *carregada;
    EXPECT_EQ(GravarVisita(Banco(), sumiu), 0);
    EXPECT_EQ(caixas.last().text, QStringLiteral("A visita nº %1 não existe mais: foi excluída em outra estação.").arg(a));
}

}  // namespace teste_otica_os
