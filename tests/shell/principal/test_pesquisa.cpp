// The look-up over real customer, product and sale rows: the searched column only from the
// configured list, values bound, case ignored, decimal comma, aliased expressions.
#include "apoio.h"
#include "support/imprime_qstring.h"

#include "shell/principal/pesquisa/modelo_pesquisa.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlQuery>

using shell::ConfigPesquisa;
using shell::TPesquisaDados;

namespace {

QStringList rodar(const TPesquisaDados::Consulta& c, int coluna = 1)
{
    QSqlQuery q(apoio::db());
    funcoes::Executa(q, c.sql, c.parametros);
    QStringList r;
    while (q.next()) r << q.value(coluna).toString();
    return r;
}

ConfigPesquisa clientes()
{
    ConfigPesquisa c;
    c.tabela = QStringLiteral("CLIENTES");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.colunas = QStringLiteral("CODIGO, NOME, (NOME_CIDADE || ' - ' || NOME_ESTADO) AS CIDADE_ESTADO, CNPJ, CPF");
    c.filtro = QStringLiteral("ATIVO = TRUE");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    return c;
}

}  // namespace

TEST(Pesquisa, EntradasDaListaDeColunas)
{
    EXPECT_EQ(TPesquisaDados::Entradas(QStringLiteral("codigo, nome,un, preco_vista")),
              (QStringList{"codigo", "nome", "un", "preco_vista"}));
    EXPECT_EQ(TPesquisaDados::Entradas(QStringLiteral("a, CASE WHEN x = 1 THEN 'S' ELSE 'N' END AS sit, b")),
              (QStringList{"a", "CASE WHEN x = 1 THEN 'S' ELSE 'N' END", "b"}));
    EXPECT_EQ(TPesquisaDados::Entradas(QStringLiteral("(NOME_CIDADE || ' - ' || NOME_ESTADO) AS CIDADE_ESTADO")),
              (QStringList{"(NOME_CIDADE || ' - ' || NOME_ESTADO)"}));
    EXPECT_TRUE(TPesquisaDados::Entradas(QStringLiteral("   ")).isEmpty());
}

TEST(Pesquisa, ClientesProdutosEVendas)
{
    apoio::sql(QStringLiteral("INSERT INTO clientes (codigo, nome, nome_cidade, nome_estado, ativo) VALUES (9001, 'Maria da "
                              "Silva', 'Campinas', 'SP', true), (9002, 'JOSE MARIANO', 'Curitiba', 'PR', true), (9003, "
                              "'Mariana Inativa', 'Campinas', 'SP', false)"));
    TPesquisaDados pc(apoio::db(), clientes());
    EXPECT_EQ(rodar(pc.Simples(QStringLiteral("MARIA"))), (QStringList{"Maria da Silva", "JOSE MARIANO"}));
    EXPECT_EQ(rodar(pc.Simples(QStringLiteral("   "))), QStringList());
    EXPECT_EQ(rodar(pc.Simples(QStringLiteral("'; DROP TABLE clientes; --"))), QStringList());
    EXPECT_EQ(rodar(pc.Avancada(2, QStringLiteral("campinas - sp"))), QStringList{"Maria da Silva"});
    EXPECT_EQ(rodar(pc.Avancada(0, QStringLiteral("9002"))), QStringList{"JOSE MARIANO"});
    EXPECT_FALSE(pc.Avancada(0, QStringLiteral("90.0x")).erro.isEmpty());
    EXPECT_EQ(pc.Avancada(0, QStringLiteral("  ")).erro, QStringLiteral("Preencha o que deseja pesquisar!"));
    EXPECT_TRUE(pc.Avancada(9, QStringLiteral("x")).vazia);  // only entries of the list

    apoio::sql(QStringLiteral("INSERT INTO produtos (codigo, nome, un, preco_vista, ativo) VALUES (8001, 'Arroz Tipo 1', "
                              "'KG', 12.5, true), (8002, 'ARROZ INTEGRAL', 'KG', 9.9, true)"));
    ConfigPesquisa cp;
    cp.tabela = QStringLiteral("produtos");
    cp.chave = QStringLiteral("codigo");
    cp.colunaPesquisa = QStringLiteral("nome");
    cp.colunas = QStringLiteral("codigo, nome,un, preco_vista");
    cp.filtro = QStringLiteral("ativo = true");
    TPesquisaDados pp(apoio::db(), cp);
    EXPECT_EQ(rodar(pp.Simples(QStringLiteral("arroz"))), (QStringList{"ARROZ INTEGRAL", "Arroz Tipo 1"}));
    EXPECT_EQ(rodar(pp.Avancada(3, QStringLiteral("12,5"))), QStringList{"Arroz Tipo 1"});
    EXPECT_EQ(rodar(pp.Avancada(2, QStringLiteral("kg"))).size(), 2);
    EXPECT_EQ(rodar(pp.Simples(QStringLiteral("%"))).size(),
              apoio::valor(QStringLiteral("SELECT count(*) FROM produtos WHERE ativo = true")).toInt());

    apoio::sql(QStringLiteral("INSERT INTO vendas1 (numero, emissao, nome_cliente, total) VALUES (77001, '2026-05-10', "
                              "'Maria da Silva', 10)"));
    ConfigPesquisa cv;
    cv.tabela = QStringLiteral("vendas1");
    cv.chave = QStringLiteral("numero");
    cv.colunaPesquisa = QStringLiteral("numero");
    cv.colunas = QStringLiteral("numero, nome_cliente, emissao, total");
    TPesquisaDados pv(apoio::db(), cv);
    EXPECT_EQ(rodar(pv.Avancada(2, QStringLiteral("10/05/2026"))), QStringList{"Maria da Silva"});
    EXPECT_EQ(rodar(pv.Avancada(3, QStringLiteral("10"))), QStringList{"Maria da Silva"});
    EXPECT_FALSE(pv.Avancada(2, QStringLiteral("31/02/2026")).erro.isEmpty());
    // a barcode typed at an integer column is no row's number: nothing found, not the server's
    // refusal of a figure past the column's range
    EXPECT_EQ(rodar(pv.Avancada(0, QStringLiteral("2060459990758"))), QStringList());
    EXPECT_EQ(rodar(pv.Avancada(0, QStringLiteral("77001"))), QStringList{"Maria da Silva"});
}

// The look-up's rows are all fetched at once (past the driver's first batch), and a statement the
// database refuses raises and leaves the rows shown before.
TEST(Pesquisa, ModeloTrazTodasAsLinhasEGuardaAsAnterioresNumErro)
{
    shell::ModeloPesquisa m;
    TPesquisaDados::Consulta c;
    c.sql = QStringLiteral("SELECT g AS codigo FROM generate_series(1, :pN) g");
    c.parametros = {{QStringLiteral(":pN"), 700}};
    m.Abrir(apoio::db(), c);
    EXPECT_EQ(m.rowCount(), 700);
    EXPECT_FALSE(m.canFetchMore());
    EXPECT_EQ(m.record(699).value(QStringLiteral("codigo")).toInt(), 700);
    TPesquisaDados::Consulta ruim;
    ruim.sql = QStringLiteral("SELECT coluna_que_nao_existe FROM clientes");
    EXPECT_ANY_THROW(m.Abrir(apoio::db(), ruim));
    EXPECT_EQ(m.rowCount(), 700);
}

// A search over dates (the receivables' due dates) shows them as dd/MM/yyyy; the row's value stays a date.
TEST(Pesquisa, DatasMostradasComoNoProgramaTodo)
{
    shell::ModeloPesquisa m;
    TPesquisaDados::Consulta c;
    c.sql = QStringLiteral("SELECT DATE '2026-12-01' AS vencimento, TIMESTAMP '2026-12-01 09:05:00' AS quando, NULL::date AS vazio");
    m.Abrir(apoio::db(), c);
    ASSERT_EQ(m.rowCount(), 1);
    EXPECT_EQ(m.index(0, 0).data().toString(), QStringLiteral("01/12/2026"));
    EXPECT_EQ(m.index(0, 1).data().toString(), QStringLiteral("01/12/2026 09:05:00"));
    EXPECT_TRUE(m.index(0, 2).data().toString().isEmpty());
    EXPECT_EQ(m.record(0).value(QStringLiteral("vencimento")).toDate(), QDate(2026, 12, 1));
}

// Amounts and quantities show with the decimal comma (a sale's item found by product: "15,90", not
// "15.9"), a litre's price with its three places; whole codes stay as they are; the row keeps the number.
TEST(Pesquisa, ValoresMostradosComVirgula)
{
    shell::ModeloPesquisa m;
    TPesquisaDados::Consulta c;
    c.sql = QStringLiteral("SELECT 15.9::numeric(14,5) AS valor_un, 1::numeric(14,7) AS qtd, 5.899::numeric(14,5) AS litro, "
                           "1234.5::numeric(14,2) AS total, 1002::bigint AS codigo, -3.25::numeric AS saldo");
    m.Abrir(apoio::db(), c);
    ASSERT_EQ(m.rowCount(), 1);
    const QStringList esperado{"15,90", "1,00", "5,899", "1.234,50", "1002", "-3,25"};
    for (int i = 0; i < esperado.size(); ++i) EXPECT_EQ(m.index(0, i).data().toString(), esperado[i]) << i;
    EXPECT_DOUBLE_EQ(m.record(0).value(QStringLiteral("valor_un")).toDouble(), 15.9);
}
