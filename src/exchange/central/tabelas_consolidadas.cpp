/*
 * Declares, as data, the central server's five consolidation tables: the statement that creates
 * each one, the columns to be filled and the local query that fills them. One private builder
 * assembles the list, and the public accessor runs it once and hands out the same list from then
 * on. The cash session table is the exception to plain literals: its creation statement, column
 * list and query are all generated from one shared list of names, so the three stay in step.
 * Everywhere else a new column has to be added by hand in all three places, at the same position.
 */
#include "exchange/central/tabelas_consolidadas.h"

namespace exchange {

namespace {
// The money columns of a cash session as the central table holds them, in creation order.
const QStringList& colunasCaixa()
{
    // The names are split on single spaces, so each literal but the last has to end with one;
    // without it the last name of a line and the first of the next would fuse into one column. The
    // order matters too, because creation counts positions in this list.
    static const QStringList c = QStringLiteral(
        "abertura_total abertura_dinheiro abertura_cheque_bom abertura_cheque_pre abertura_cartao abertura_ticket "
        "abertura_outros suprim_total suprim_dinheiro suprim_cheque_bom suprim_cheque_pre suprim_cartao suprim_ticket "
        "suprim_outros sangria_total sangria_dinheiro sangria_cheque_bom sangria_cheque_pre sangria_cartao sangria_ticket "
        "sangria_outros receb_total receb_dinheiro receb_cheque_bom receb_cheque_pre receb_cartao receb_ticket receb_outros "
        "receb_troco venda_total venda_dinheiro venda_cheque_bom venda_cheque_pre venda_cartao venda_ticket venda_outros "
        "venda_troco dinheiro cheque_bom cheque_pre cartao ticket outros troco fechamento fechado total_cartao_cai "
        "total_movimentacao total_cheque_pre_cai total_devolucao desconto juros credito_compra_utilizado "
        "credito_compra_gerado venda_credito_compra_utilizado venda_credito_compra_gerado receb_credito_compra_utilizado "
        "receb_credito_compra_gerado total_venda_prazo total_venda_prazo_vista total_cartao_credito total_cartao_debito")
                                  .split(u' ');
    return c;
}

// Four fixed columns come first, then the shared list, then the two dates. PK is a SERIAL that the
// column lists leave out, so the server numbers the rows itself.
QString criacaoCaixa()
{
    QStringList d{QStringLiteral("PK SERIAL PRIMARY KEY"), QStringLiteral("CNPJ VARCHAR(20)"), QStringLiteral("ESTACAO Integer"),
                  QStringLiteral("NUMERO Integer")};
    // The index is needed for the defaults: positions 0 to 11, abertura_total to suprim_cartao,
    // get DEFAULT 0, and from suprim_ticket on a column left out of an insert is null. Inserting a
    // name near the top of the list moves that boundary.
    for (int i = 0; i < colunasCaixa().size(); ++i) {
        const QString& c = colunasCaixa()[i];
        // The one entry of the list that is not an amount: a one-character flag, which a NUMERIC
        // column would refuse.
        if (c == QLatin1String("fechado")) d << QStringLiteral("fechado VARCHAR(1)");
        else d << c + (i < 12 ? QStringLiteral(" NUMERIC(14,2) DEFAULT 0") : QStringLiteral(" NUMERIC(14,2)"));
    }
    // Two dates are kept: emissao receives the session's own date from the local row, while DATA
    // is the exported date and falls back to the server's current date only when an insert omits
    // it.
    d << QStringLiteral("emissao DATE") << QStringLiteral("DATA DATE DEFAULT current_date");
    return QStringLiteral("CREATE TABLE CaixaConsolidado (") + d.join(QStringLiteral(", ")) + u')';
}

// Each entry is filled by position, and its first five members are all strings, so two swapped
// labels still compile. The two flags at the end may be omitted and are then true.
std::vector<TabelaConsolidada> montar()
{
    std::vector<TabelaConsolidada> t;
    // The stock is a snapshot of the products as they stand when the query runs, with no date to
    // filter on, hence the first false. The second keeps it out of the cash-and-sales-only mode;
    // the other four tables leave both flags at true.
    t.push_back({QStringLiteral("EstoqueConsolidado"), QStringLiteral("Produtos Remota..."), QStringLiteral("Produtos Remota..."),
                 QStringLiteral("Produtos"),
                 QStringLiteral("CREATE TABLE EstoqueConsolidado (PK SERIAL PRIMARY KEY, CNPJ VARCHAR(20), CODIGO BIGINT, "
                                "NOME VARCHAR(100), ESTOQUE NUMERIC(10,3), CUSTO NUMERIC(14,2), PRECO_VISTA NUMERIC(14,2), "
                                "PRECO_PRAZO NUMERIC(14,2), DATA DATE DEFAULT current_date)"),
                 QStringLiteral("data cnpj codigo nome custo preco_vista preco_prazo estoque").split(u' '),
                 QStringLiteral("select codigo, nome, custo, preco_vista, preco_prazo, estoque from produtos order by codigo"), false,
                 false});
    // Values pair with columns by position after data and cnpj: numero is the query's first column
    // and the list's third, and 17 selected values fill the 19 names. Amounts that are null
    // locally are sent as 0.
    t.push_back({QStringLiteral("VendasConsolidado"), QStringLiteral("Vendas Remota..."), QStringLiteral("Vendas Remota..."),
                 QStringLiteral("Vendas"),
                 QStringLiteral("CREATE TABLE VendasConsolidado (PK SERIAL PRIMARY KEY, CNPJ VARCHAR(20), ESTACAO Integer DEFAULT 1, "
                                "NUMERO Integer, NP VARCHAR(1), EMISSAO DATE, CLIENTE VARCHAR(100), VENDEDOR VARCHAR(100), "
                                "TIPO VARCHAR(1), TOTAL NUMERIC(14,2), SUB_TOTAL NUMERIC(14,2), DESCONTO NUMERIC(14,2), "
                                "DINHEIRO NUMERIC(14,2), CARTAO NUMERIC(14,2), CHEQUE_BOM NUMERIC(14,2), CHEQUE_PRE NUMERIC(14,2), "
                                "VALE_COMPRA NUMERIC(14,2), TROCO NUMERIC(14,2), OUTROS NUMERIC(14,2), TIPO_CARTAO VARCHAR(1), "
                                "DATA DATE DEFAULT current_date)"),
                 QStringLiteral("data cnpj numero estacao np emissao tipo cliente vendedor sub_total desconto total dinheiro "
                                "cartao cheque_bom cheque_pre troco vale_compra outros")
                     .split(u' '),
                 QStringLiteral("select numero, estacao, np, emissao, tipo, nome_cliente, nome_vendedor, coalesce(sub_total,0), "
                                "coalesce(desconto,0), coalesce(total,0), coalesce(dinheiro,0), coalesce(cartao,0), "
                                "coalesce(cheque_bom,0), coalesce(cheque_pre,0), coalesce(troco,0), coalesce(vale_compra,0), "
                                "coalesce(outros,0) from vendas1 where emissao = $1 order by numero")});
    // QTD keeps its decimals (a whole number lost 2,5 kg), the code is as wide as the product's key
    // and the unit as wide as the sale's
    t.push_back({QStringLiteral("ITENSCONSOLIDADO"), QStringLiteral("Itens Remota..."), QStringLiteral("Itens Remota..."),
                 QStringLiteral("Itens"),
                 QStringLiteral("CREATE TABLE ITENSCONSOLIDADO (PK SERIAL PRIMARY KEY, CNPJ VARCHAR(20), NUMERO Integer, UN VARCHAR(4), "
                                "CODIGO_PRODUTO BIGINT, NOME_PRODUTO VARCHAR(100), CUSTO NUMERIC(14,2), VALOR_UN NUMERIC(14,2), "
                                "VALOR_TOTAL NUMERIC(14,2), QTD NUMERIC(14,3), DATA DATE DEFAULT current_date)"),
                 QStringLiteral("data cnpj numero codigo_produto nome_produto un custo valor_un valor_total qtd").split(u' '),
                 QStringLiteral("select numero, codigo_produto, nome_produto, un, custo_un, valor_un, valor_total, qtd from vendas2 "
                                "where numero in (select numero from vendas1 where emissao = $1) order by numero, codigo_produto")});
    // The session movement's local data is selected third and so lands in emissao, the fifth name
    // of the list; the list's own data is the exported date. Amounts are selected as they are, and
    // a column's DEFAULT 0 does not replace a null that is given explicitly.
    t.push_back({QStringLiteral("caimov1Consolidado"), QStringLiteral("Movimento de Caixa..."),
                 QStringLiteral("Movimentação Remota..."), QStringLiteral("Movimentação"),
                 QStringLiteral("CREATE TABLE caimov1Consolidado (PK SERIAL PRIMARY KEY, CNPJ VARCHAR(20), ESTACAO Integer, "
                                "NUMERO Integer, OPERACAO VARCHAR(1), CODIGO_CLIENTE Integer, NOME_CLIENTE VARCHAR(100), "
                                "TOTAL NUMERIC(14,2) DEFAULT 0, DINHEIRO NUMERIC(14,2) DEFAULT 0, CHEQUE_BOM NUMERIC(14,2) DEFAULT 0, "
                                "CHEQUE_PRE NUMERIC(14,2) DEFAULT 0, CARTAO NUMERIC(14,2) DEFAULT 0, TICKET NUMERIC(14,2) DEFAULT 0, "
                                "OUTROS NUMERIC(14,2) DEFAULT 0, TROCO NUMERIC(14,2) DEFAULT 0, JUROS NUMERIC(14,2) DEFAULT 0, "
                                "DESCONTO NUMERIC(14,2) DEFAULT 0, TOTAL_SEM_JUROS NUMERIC(14,2) DEFAULT 0, "
                                "JURO_RECEBIMENTO NUMERIC(14,2) DEFAULT 0, ESTORNADO VARCHAR(1), HORA TIME, "
                                "CREDITO_COMPRA NUMERIC(14,2), EMISSAO DATE, DATA DATE DEFAULT current_date, HISTORICO VARCHAR(60))"),
                 QStringLiteral("data cnpj estacao numero emissao operacao codigo_cliente nome_cliente total dinheiro cheque_bom "
                                "cheque_pre cartao ticket outros troco juros desconto total_sem_juros juro_recebimento estornado "
                                "hora credito_compra historico")
                     .split(u' '),
                 QStringLiteral("select estacao, numero, data, operacao, codigo_cliente, nome_cliente, total, dinheiro, cheque_bom, "
                                "cheque_pre, cartao, ticket, outros, troco, juros, desconto, total_sem_juros, juro_recebimento, "
                                "estornado, hora, credito_compra, historico from caimov1 where data = $1 order by estacao, numero")});
    // These five names answer to the query's numero, data, estacao preceded by the two values it
    // does not supply, so the local data again goes to emissao. The shared list follows in both,
    // which keeps the pairing right whatever its length.
    QStringList cols{QStringLiteral("data"), QStringLiteral("cnpj"), QStringLiteral("numero"), QStringLiteral("emissao"),
                     QStringLiteral("estacao")};
    cols << colunasCaixa();
    // Only %1 is replaced by arg; the $1 of the date is no marker for QString and reaches the
    // database untouched.
    t.push_back({QStringLiteral("CaixaConsolidado"), QStringLiteral("CAIXA..."), QStringLiteral("Caixa Remota..."),
                 QStringLiteral("Caixa"), criacaoCaixa(), cols,
                 QStringLiteral("select numero, data, estacao, %1 from caixa where data = $1 order by estacao, numero")
                     .arg(colunasCaixa().join(QStringLiteral(", ")))});
    return t;
}
}  // namespace

const std::vector<TabelaConsolidada>& TabelasConsolidadas()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference
    // or pointers to its entries.
    static const std::vector<TabelaConsolidada> t = montar();
    return t;
}

}  // namespace exchange
