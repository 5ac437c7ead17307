/*
 * Turns a tab number into a page title, a fixed SELECT and grid columns, then runs that SELECT for
 * one customer. AbaDoHistorico only builds the declaration and touches no database;
 * ConsultaHistorico asks it for the same declaration, binds the customer's code and, where the
 * query needs it, today's date, and reads the rows. Nothing is kept between calls, so a caller
 * that takes the columns from one function and the rows from the other must pass both the same tab
 * and the same detalhado.
 */
#include "registries/clientes/historico.h"

#include "registries/controlador.h"

namespace registries {

namespace {

// Builds a tab's grid columns from pairs of result column and caption, kept in the order written.
// The captions carry accents ("Nº Lançamento ") and so go through fromUtf8; read as Latin-1 they
// would come out garbled.
QList<ColunaGrade> g(std::initializer_list<std::pair<const char*, const char*>> l)
{
    QList<ColunaGrade> r;
    for (auto [c, t] : l) r.append({QString::fromLatin1(c), QString::fromUtf8(t)});
    return r;
}

}  // namespace

// A new tab needs its own case here and a higher kAbasHistorico. The SELECTs use the placeholder
// :pCLI for the customer, the name ConsultaHistorico binds.
AbaHistorico AbaDoHistorico(int aba, bool detalhado)
{
    switch (aba) {
    case 0:
        // The inner joins give one row per receivable settled, not one per receipt. A receipt of
        // 300 that settled three receivables shows three rows, each with 300 in valor and its own
        // amount in valor_receber, so adding up valor would count that receipt three times.
        // Reversed receipts are left out by estornado = 'N'.
        if (detalhado)
            return {QStringLiteral("Contas Pagas"),
                    QStringLiteral("SELECT C1.lancamento, C1.data AS data_recebimento, C1.desconto, C1.total AS valor, "
                                   "C2.lanc_receber, R.documento, R.emissao, R.vencimento, R.valor AS valor_receber, "
                                   "R.historico, R.dias_atraso FROM caimov1 C1 "
                                   "INNER JOIN caimov2 C2 ON C2.lancamento = C1.lancamento "
                                   "INNER JOIN receber R ON R.lancamento = C2.lanc_receber "
                                   "WHERE C1.estornado = 'N' AND C1.codigo_cliente = :pCLI ORDER BY C1.data DESC, C1.lancamento"),
                    g({{"lancamento", "Nº Lançamento "}, {"data_recebimento", "Data"}, {"valor", "Valor"},
                       {"documento", "Nº Documento"}, {"emissao", "Emissão"}, {"vencimento", "Vencimento"},
                       {"dias_atraso", "Dias atraso"}, {"valor_receber", "Valor"}, {"historico", "Histórico"}})};
        // The short form reads receipts alone, newest first, and stops at 15 rows. The distinct
        // works on date and total together, so two receipts of 50 on one day appear as a single
        // row.
        return {QStringLiteral("Contas Pagas"),
                QStringLiteral("select distinct data as data_recebimento, total as valor from caimov1 "
                               "where estornado = 'N' and codigo_cliente = :pCLI order by data_recebimento desc limit 15"),
                g({{"data_recebimento", "Data de Recebimento"}, {"valor", "Valor"}, {"dias_atraso", "Dias atraso"}})};
    // Everything still unpaid, whatever its due date, so an overdue receivable is listed here and
    // in tab 2 as well.
    case 1:
        return {QStringLiteral("Contas a Pagar"),
                QStringLiteral("SELECT codigo_cliente, emissao, vencimento, valor, documento, historico FROM receber "
                               "WHERE recebido = 'N' AND codigo_cliente = :pCLI ORDER BY vencimento"),
                g({{"documento", "Documento"}, {"emissao", "Emissão"}, {"vencimento", "Vencimento"}, {"valor", "Valor"},
                   {"historico", "Historico"}})};
    // The strict comparison keeps a receivable due today out of the list. Subtracting two dates in
    // PostgreSQL gives whole days: due on 1 March and seen on 10 March, dia is 9. The date comes
    // from the caller, not from the server's clock.
    case 2:
        return {QStringLiteral("Contas em Atraso"),
                QStringLiteral("SELECT codigo_cliente, documento, emissao, vencimento, valor, "
                               "(CAST(:pHOJE AS DATE) - vencimento) AS dia FROM receber "
                               "WHERE recebido = 'N' AND vencimento < CAST(:pHOJE2 AS DATE) AND codigo_cliente = :pCLI "
                               "ORDER BY vencimento"),
                g({{"documento", "Documento"}, {"emissao", "Emissão"}, {"vencimento", "Vencimento"}, {"valor", "Valor"},
                   {"dia", "Dias em Atraso"}})};
    // Tabs 3 and 4 differ only in the amount column they read, each renamed to cheque. A null or
    // zero amount means the sale had no such cheque and is skipped.
    case 3:
        return {QStringLiteral("Cheque Bom"),
                QStringLiteral("SELECT codigo_cliente, documento, emissao, cheque_bom AS cheque FROM vendas1 "
                               "WHERE cheque_bom IS NOT NULL AND cheque_bom <> 0 AND lancado = 'S' AND codigo_cliente = :pCLI "
                               "ORDER BY emissao"),
                g({{"documento", "Documento"}, {"emissao", "Emissão"}, {"cheque", "Cheque Bom"}})};
    case 4:
        return {QStringLiteral("Cheque Pré"),
                QStringLiteral("SELECT codigo_cliente, documento, emissao, cheque_pre AS cheque FROM vendas1 "
                               "WHERE cheque_pre IS NOT NULL AND cheque_pre <> 0 AND lancado = 'S' AND codigo_cliente = :pCLI "
                               "ORDER BY emissao"),
                g({{"documento", "Documento"}, {"emissao", "Emissão"}, {"cheque", "Cheque Pré"}})};
    // Notes are not filtered by status; the status is a column of the grid instead.
    case 5:
        return {QStringLiteral("NFE"),
                QStringLiteral("SELECT C.codigo, n1.emissao, n1.natureza, n1.valor_produtos, n1.valor_nota, n1.desconto, "
                               "n1.data_lancamento, n1.recibo_nfe, n1.status FROM nota1 n1 "
                               "INNER JOIN clientes C ON n1.codigo_cliente = C.codigo WHERE C.codigo = :pCLI "
                               "ORDER BY n1.emissao"),
                g({{"emissao", "Emissão"}, {"natureza", "Natureza"}, {"valor_produtos", "Valor do Produto"},
                   {"valor_nota", "Valor da Nota"}, {"desconto", "Desconto"}, {"data_lancamento", "Data do Lançamento"},
                   {"recibo_nfe", "Recibo NFE"}, {"status", "Status"}})};
    // One row per item sold. Ordering by product code puts repeated purchases of one product next
    // to each other.
    case 6:
        return {QStringLiteral("Produtos Comprados"),
                QStringLiteral("select vendas1.emissao, vendas2.codigo_produto, vendas2.nome_produto, vendas2.qtd, "
                               "vendas2.valor_un, vendas2.valor_total from vendas1, vendas2 "
                               "where vendas1.numero = vendas2.numero and vendas1.lancado = 'S' "
                               "and vendas1.codigo_cliente = :pCLI order by codigo_produto"),
                g({{"codigo_produto", "Codigo"}, {"nome_produto", "Produto"}, {"valor_un", "Valor UN"}, {"qtd", "QTD"},
                   {"valor_total", "Valor Total"}, {"emissao", "Data da Compra"}})};
    case 7:
        return {QStringLiteral("Vendas a Vista"),
                QStringLiteral("select emissao, codigo_cliente, nome_cliente, total, numero, nome_vendedor from vendas1 "
                               "where lancado = 'S' and codigo_cliente = :pCLI order by emissao, numero"),
                g({{"numero", "Nº Venda"}, {"emissao", "Emissão"}, {"codigo_cliente", "Código"}, {"nome_cliente", "Cliente"},
                   {"total", "Total"}, {"nome_vendedor", "Vendedor"}})};
    case 8:
        return {QStringLiteral("Serviços Efetuados"),
                QStringLiteral("select vendas1.emissao, vendas6.codigo_servico, vendas6.servico, vendas6.qtd, vendas6.valor, "
                               "vendas6.valor_total from vendas1, vendas6 "
                               "where vendas1.numero = vendas6.numero and vendas1.codigo_cliente = :pCLI order by emissao"),
                g({{"codigo_servico", "Codigo"}, {"servico", "Serviço"}, {"valor", "Valor UN"}, {"qtd", "QTD"},
                   {"valor_total", "Valor Total"}, {"emissao", "Data Comprado"}})};
    // A number outside 0 to 8 gets an empty declaration, whose empty sql is what ConsultaHistorico
    // tests.
    default:
        break;
    }
    return {};
}

QList<QVariantMap> ConsultaHistorico(int aba, int codigoCliente, bool detalhado, const QDate& hoje, QSqlDatabase db)
{
    const AbaHistorico a = AbaDoHistorico(aba, detalhado);
    // An unknown tab yields no rows and never reaches the database.
    if (a.sql.isEmpty()) return {};
    funcoes::Parametros ps{{QStringLiteral(":pCLI"), codigoCliente}};
    // This test also decides :pHOJE2, so a query that uses the second name must use the first too.
    // Both carry the same date, and queries without them get only :pCLI.
    if (a.sql.contains(QLatin1String(":pHOJE"))) {
        ps.emplace_back(QStringLiteral(":pHOJE"), hoje);
        ps.emplace_back(QStringLiteral(":pHOJE2"), hoje);
    }
    return LerLinhas({a.sql, ps}, db);
}

}  // namespace registries
