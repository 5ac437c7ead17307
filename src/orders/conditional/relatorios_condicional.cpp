/*
 * Turns a report filter into SQL text, bound values, columns and a label, then runs that query and
 * lays the result out on the standard page. Four of the five reports share one FROM and WHERE text
 * for posted lines with a balance left, so they agree on what is still out; the detailed list has
 * its own query. Column field names have to match the names the SELECT yields. A new report type
 * needs its own case in the switch, which has no default and would leave the SQL empty.
 */
#include "orders/conditional/relatorios_condicional.h"

#include "orders/conditional/tabelas_condicional.h"
#include "reports/paginapadrao.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace orders::condicionais {

namespace {

// One report's query and page kept together, so that the SELECT and the columns that read it
// change as a pair: the second argument of a column is a field of the query, such as valor_total.
struct ConsultaRelatorioCondicional {
    QString sql;
    funcoes::Parametros valores;
    std::vector<relatorios::ColunaRelatorio> colunas;
    QString rotulo;  // of pObs ("Produto: "); empty: no filter
};

// Composes the SQL from shared pieces. The aliases c1 for the header and c2 for the lines are
// fixed, because SaldoLinha already writes c2 into its text.
ConsultaRelatorioCondicional consultaRelatorioCondicional(const FiltroRelatorioCondicional& f)
{
    using report::Alinhamento;
    const QString saldo = SaldoLinha();
    // Filters line by line, before any grouping: 5 taken, 2 returned and 3 sold leave 0, and the
    // line drops out. A conditional with all its lines at 0 therefore gives no row. The text ends
    // inside the WHERE, so a case can go on with AND or with GROUP BY.
    const QString aberta = QStringLiteral(" FROM condicional2 c2 JOIN condicional1 c1 ON c1.numero = c2.numero WHERE "
                                          "c1.lancado = 'S' AND ") +
                           saldo + QStringLiteral(" > 0");
    // Values what is left, not what went out: 5 pieces at 10.00 with 1 returned and 1 sold give 3
    // * 10.00 = 30.00. A null unit price counts as 0. Being a SUM, it needs the GROUP BY of the
    // query that uses it.
    const QString valor = QStringLiteral("SUM(COALESCE(c2.valor_un, 0) * ") + saldo + QStringLiteral(") AS valor_total");
    const relatorios::ColunaRelatorio total(QStringLiteral("Total"), QStringLiteral("valor_total"), 30, Alinhamento::Direita,
                                            QStringLiteral("#,##0.00"), true);
    ConsultaRelatorioCondicional c;
    // Preset for the four reports that look up one code; the street list has no :pCod and clears
    // it.
    c.valores = {{QStringLiteral(":pCod"), f.codigo}};
    switch (f.tipo) {
    case RelatorioCondicional::PorProduto:
        c.rotulo = QStringLiteral("Produto: ");
        // Not grouped: a product on two lines of the same conditional gives two rows, in pk order.
        c.sql = QStringLiteral("SELECT c1.emissao, ") + saldo +
                QStringLiteral(" AS qtd, c1.codigo_cliente, c1.nome_cliente, c1.numero") + aberta +
                QStringLiteral(" AND c2.codigo_produto = :pCod ORDER BY c1.numero, c2.pk");
        c.colunas = {{QStringLiteral("Data"), QStringLiteral("emissao"), 25},
                     {QStringLiteral("QTD"), QStringLiteral("qtd"), 25, Alinhamento::Direita, QStringLiteral("#,##0.00"), true},
                     {QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 20},
                     {QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 80},
                     {QStringLiteral("Lançamento"), QStringLiteral("numero"), 25}};
        break;
    case RelatorioCondicional::PorClienteSimples:
        c.rotulo = QStringLiteral("Cliente: ");
        c.sql = QStringLiteral("SELECT c1.numero, c1.emissao, c1.codigo_vendedor, c1.nome_vendedor, ") + valor + aberta +
                QStringLiteral(" AND c1.codigo_cliente = :pCod GROUP BY c1.numero, c1.emissao, c1.codigo_vendedor, "
                               "c1.nome_vendedor ORDER BY c1.numero");
        c.colunas = {{QStringLiteral("Lançamento"), QStringLiteral("numero"), 25},
                     {QStringLiteral("Data"), QStringLiteral("emissao"), 25},
                     {QStringLiteral("Código"), QStringLiteral("codigo_vendedor"), 20},
                     {QStringLiteral("Vendedor"), QStringLiteral("nome_vendedor"), 75},
                     total};
        break;
    case RelatorioCondicional::PorClienteDetalhado:
        c.rotulo = QStringLiteral("Cliente: ");
        // Leaves the shared balance filter out, so a line sold in full is still listed. BETWEEN
        // takes in both end dates, and a null returned mark reads as not returned.
        c.sql = QStringLiteral("SELECT c1.emissao, c2.codigo_produto, c2.nome_produto, c2.un, c2.valor_un, c2.qtd, "
                               "c2.valor_total FROM condicional1 c1 JOIN condicional2 c2 ON c2.numero = c1.numero WHERE "
                               "c1.codigo_cliente = :pCod AND c1.emissao BETWEEN :de AND :ate AND c1.lancado = 'S' AND "
                               "COALESCE(c2.devolvido, 'N') = 'N' ORDER BY c1.numero, c2.pk");
        // Bound in this case alone, as the other queries have no :de or :ate.
        c.valores.push_back({QStringLiteral(":de"), f.de});
        c.valores.push_back({QStringLiteral(":ate"), f.ate});
        c.colunas = {{QStringLiteral("Emissão"), QStringLiteral("emissao"), 22},
                     {QStringLiteral("Código"), QStringLiteral("codigo_produto"), 25},
                     {QStringLiteral("Produto"), QStringLiteral("nome_produto"), 60},
                     {QStringLiteral("UN"), QStringLiteral("un"), 10},
                     {QStringLiteral("Valor Uni"), QStringLiteral("valor_un"), 22, Alinhamento::Direita, QStringLiteral("#,##0.00")},
                     {QStringLiteral("QTD"), QStringLiteral("qtd"), 18, Alinhamento::Direita, QStringLiteral("#,##0.00")},
                     {QStringLiteral("Total"), QStringLiteral("valor_total"), 25, Alinhamento::Direita,
                      QStringLiteral("#,##0.00"), true}};
        break;
    case RelatorioCondicional::PorVendedor:
        c.rotulo = QStringLiteral("Vendedor: ");
        c.sql = QStringLiteral("SELECT c1.numero, c1.emissao, c1.codigo_cliente, c1.nome_cliente, ") + valor + aberta +
                QStringLiteral(" AND c1.codigo_vendedor = :pCod GROUP BY c1.numero, c1.emissao, c1.codigo_cliente, "
                               "c1.nome_cliente ORDER BY c1.numero");
        c.colunas = {{QStringLiteral("Lançamento"), QStringLiteral("numero"), 25},
                     {QStringLiteral("Data"), QStringLiteral("emissao"), 25},
                     {QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 20},
                     {QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 75},
                     total};
        break;
    case RelatorioCondicional::NaRua:
        c.valores.clear();
        // The GROUP BY has no sum and serves to remove repeats: two conditionals of one customer
        // with the same date and seller make a single row.
        c.sql = QStringLiteral("SELECT c1.emissao, c1.codigo_cliente, c1.nome_cliente, cl.endereco, cl.telefone, "
                               "cl.telefone_empresa, c1.codigo_vendedor") +
                aberta +
                QStringLiteral(" GROUP BY c1.emissao, c1.codigo_cliente, c1.nome_cliente, cl.endereco, cl.telefone, "
                               "cl.telefone_empresa, c1.codigo_vendedor ORDER BY ") +
                (f.ordemEmissao ? QStringLiteral("c1.emissao") : QStringLiteral("cl.endereco"));
        // The shared text has no customer table, so the join is slipped in just before its WHERE.
        // The search text must stay equal to the start of that WHERE; if it changed there, nothing
        // would be replaced and the cl columns would be unknown to the database. As an inner join,
        // it drops conditionals whose customer code is not in clientes.
        c.sql.replace(QStringLiteral(" WHERE c1.lancado"),
                      QStringLiteral(" JOIN clientes cl ON cl.codigo = c1.codigo_cliente WHERE c1.lancado"));
        c.colunas = {{QStringLiteral("Emissão"), QStringLiteral("emissao"), 20},
                     {QStringLiteral("Código"), QStringLiteral("codigo_cliente"), 15},
                     {QStringLiteral("Cliente"), QStringLiteral("nome_cliente"), 45},
                     {QStringLiteral("Endereço"), QStringLiteral("endereco"), 45},
                     {QStringLiteral("Telefone Res."), QStringLiteral("telefone"), 25},
                     {QStringLiteral("Telefone Com."), QStringLiteral("telefone_empresa"), 25},
                     {QStringLiteral("Vendedor"), QStringLiteral("codigo_vendedor"), 15}};
        break;
    }
    return c;
}

}  // namespace

std::unique_ptr<report::Relatorio> MontarRelatorioCondicional(QSqlDatabase db, const FiltroRelatorioCondicional& f)
{
    const ConsultaRelatorioCondicional c = consultaRelatorioCondicional(f);
    QSqlQuery q(db);
    report::PrepararConsultaExata(q);
    funcoes::Executa(q, c.sql, c.valores);
    auto r = std::make_unique<report::Relatorio>();
    r->titulo = QStringLiteral("RelatorioCondicional");
    r->setDados(report::VisaoDados::daConsulta(q));
    const bool detalhado = f.tipo == RelatorioCondicional::PorClienteDetalhado;
    r->setParametro(QStringLiteral("pEmpresa"), f.empresa);
    // The detailed list has a fixed heading and ignores the caption in the filter.
    r->setParametro(QStringLiteral("pCabecalho"),
                    detalhado ? QStringLiteral("Relatório de Condicional Detalhado") : f.cabecalho);
    // Reads like "Código: 15   Produto: CAMISA"; the street list, which has no label, gets an
    // empty text.
    r->setParametro(QStringLiteral("pObs"), c.rotulo.isEmpty() ? QString()
                                                               : QStringLiteral("Código: ") + QString::number(f.codigo) +
                                                                     QStringLiteral("   ") + c.rotulo + f.nome.trimmed());
    relatorios::montarPaginaPadrao(*r, c.colunas);
    return r;
}

}  // namespace orders::condicionais
