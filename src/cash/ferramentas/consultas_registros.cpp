/*
 * Reads the listings of deleted sale items, manager releases and cashback, and describes the grid
 * columns that show them. Each query has a matching column function, tied to it only by name: a
 * column's campo must equal a name or alias in the SELECT, so the two change together. The
 * optional customer and sale filters add their condition and bind their parameter under the same
 * test, greater than zero. The column lists are static, built on the first call and returned by
 * reference.
 */
#include "cash/ferramentas/consultas_registros.h"

#include "reports/consulta.h"
#include "shell/funcoes_sql.h"

namespace UFuncoesCaixa {

namespace {

// The SQL passed in has to name both :pDe and :pAte. BETWEEN includes both ends and does not swap
// them, so a period with de after ate returns no rows.
std::shared_ptr<report::VisaoDados> lerPeriodo(QSqlDatabase db, const QString& sql, const QDate& de, const QDate& ate)
{
    relatorios::MontadorConsulta m;
    m.add(sql).bind(QStringLiteral(":pDe"), de).bind(QStringLiteral(":pAte"), ate);
    return m.ler(db);
}

relatorios::ColunaGrade coluna(const char* legenda, const char* campo, const char* mascara = "")
{
    relatorios::ColunaGrade c;
    // Captions carry accents and are read as UTF-8; field names and masks are read as Latin-1, so
    // they should stay plain ASCII.
    c.legenda = QString::fromUtf8(legenda);
    c.campo = QString::fromLatin1(campo);
    c.mascara = QString::fromLatin1(mascara);
    return c;
}

relatorios::ColunaGrade somada(const char* legenda, const char* campo)
{
    relatorios::ColunaGrade c = coluna(legenda, campo, "#,##0.00");
    // Adds a sum of the column, so it suits only values that appear once per row counted.
    c.resumo = report::Agregado::Soma;
    return c;
}

// The posted sales' cashback, of one customer when given; `extra` narrows it further.
QString deVendasCashBack(int cliente, const QString& extra = {})
{
    // The extra text lands between the ON condition and the WHERE, so it can hold further joins
    // but no WHERE of its own. With a customer above zero the text names :pCODCLIENTE and the
    // caller must bind it; with zero there is no WHERE at all.
    return QStringLiteral(" FROM vendas_cashback vc JOIN vendas1 v1 ON v1.numero = vc.numero AND v1.lancado = 'S'") + extra +
           (cliente > 0 ? QStringLiteral(" WHERE v1.codigo_cliente = :pCODCLIENTE") : QString());
}

}  // namespace

std::shared_ptr<report::VisaoDados> LogExclusoesVendas(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    // The trailing pk settles the order of rows with the same date and product.
    return lerPeriodo(db,
                      QStringLiteral("SELECT estacao, data, codigo_produto, nome_produto, codigo_vendedor, nome_vendedor, usuario "
                                     "FROM logexclusoesvenda WHERE data BETWEEN :pDe AND :pAte ORDER BY data, codigo_produto, pk"),
                      de, ate);
}

const std::vector<relatorios::ColunaGrade>& ColunasLogExclusoes()
{
    // Two columns share the caption "CÓDIGO"; only their fields tell product from seller.
    static const std::vector<relatorios::ColunaGrade> c{
        coluna("ESTAÇÃO", "estacao"),       coluna("DATA", "data", "dd/MM/yyyy"), coluna("CÓDIGO", "codigo_produto"),
        coluna("DESCRIÇÃO DO PRODUTO", "nome_produto"), coluna("CÓDIGO", "codigo_vendedor"), coluna("VENDEDOR", "nome_vendedor"),
        coluna("USUÁRIO", "usuario")};
    return c;
}

std::shared_ptr<report::VisaoDados> LogsGerente(QSqlDatabase db, const QDate& de, const QDate& ate)
{
    return lerPeriodo(db,
                      QStringLiteral("SELECT data, hora, usuario, gerente, formulario, acao FROM logs_gerente WHERE data BETWEEN "
                                     ":pDe AND :pAte ORDER BY data, hora, id"),
                      de, ate);
}

const std::vector<relatorios::ColunaGrade>& ColunasLogsGerente()
{
    static const std::vector<relatorios::ColunaGrade> c{coluna("DATA", "data", "dd/MM/yyyy"), coluna("HORA", "hora"),
                                                        coluna("USUÁRIO LOGADO", "usuario"), coluna("USUÁRIO GERENTE", "gerente"),
                                                        coluna("TELA", "formulario"),        coluna("AÇÃO LIBERADA", "acao")};
    return c;
}

std::shared_ptr<report::VisaoDados> CashBackVendas(QSqlDatabase db, int cliente)
{
    relatorios::MontadorConsulta m;
    // The join gives one row per cashback entry and the grouping folds them into one per sale:
    // entries of 1.00, 2.00 and 0.50 show 3.50. Sales without a cashback entry do not appear.
    m.add(QStringLiteral("SELECT v1.numero, v1.codigo_cliente, v1.nome_cliente, v1.emissao, v1.total, SUM(vc.valor_gerar_total) AS "
                         "valor_gerar_total") +
          deVendasCashBack(cliente) +
          QStringLiteral(" GROUP BY v1.numero, v1.codigo_cliente, v1.nome_cliente, v1.emissao, v1.total ORDER BY v1.numero"));
    if (cliente > 0) m.bind(QStringLiteral(":pCODCLIENTE"), cliente);
    return m.ler(db);
}

const std::vector<relatorios::ColunaGrade>& ColunasCashBackVendas()
{
    // Summing the sale total is right only because the query returns each sale once; ungrouped, a
    // sale of 100.00 with three entries would add 300.00.
    static const std::vector<relatorios::ColunaGrade> c{coluna("N°", "numero"),        coluna("Cód.", "codigo_cliente"),
                                                        coluna("Cliente", "nome_cliente"), coluna("Emissão", "emissao", "dd/MM/yyyy"),
                                                        somada("Total", "total"),          somada("Total CashBack", "valor_gerar_total")};
    return c;
}

std::shared_ptr<report::VisaoDados> CashBackItens(QSqlDatabase db, int cliente, int numero)
{
    relatorios::MontadorConsulta m;
    // The credit date is the issue date plus the days to release: 10 March with 30 days gives 9
    // April.
    const QString sql = QStringLiteral("SELECT v1.numero, v2.codigo_produto, v2.nome_produto, vc.valor_total, vc.valor_rateio, "
                                       "vc.valor_porc, vc.valor_gerar_total, v1.emissao + vc.dias_liberar AS data_credito") +
                        deVendasCashBack(cliente, QStringLiteral(" JOIN vendas2 v2 ON v2.numero = v1.numero AND v2.pk = vc.pk_vendas2"));
    // The joining word depends on whether deVendasCashBack already wrote a WHERE. Customer 5 and
    // sale 120 give "WHERE v1.codigo_cliente = :pCODCLIENTE AND v1.numero = :pNum"; customer 0 and
    // sale 120 give "WHERE v1.numero = :pNum".
    m.add(sql + (numero > 0 ? (cliente > 0 ? QStringLiteral(" AND") : QStringLiteral(" WHERE")) + QStringLiteral(" v1.numero = :pNum")
                            : QString()) +
          QStringLiteral(" ORDER BY v1.numero, v2.pk"));
    if (cliente > 0) m.bind(QStringLiteral(":pCODCLIENTE"), cliente);
    if (numero > 0) m.bind(QStringLiteral(":pNum"), numero);
    return m.ler(db);
}

const std::vector<relatorios::ColunaGrade>& ColunasCashBackItens()
{
    static const std::vector<relatorios::ColunaGrade> c{
        coluna("N°", "numero"),
        coluna("Cód.", "codigo_produto"),
        coluna("Produto", "nome_produto"),
        coluna("Total", "valor_total", "#,##0.00"),
        coluna("Rateio", "valor_rateio", "#,##0.00"),
        coluna("Valor %", "valor_porc", "#,##0.00"),
        coluna("Valor CashBack", "valor_gerar_total", "#,##0.00"),
        coluna("Data Crédito", "data_credito", "dd/MM/yyyy")};
    return c;
}

std::optional<QString> NomeClienteCashBack(QSqlDatabase db, int cliente)
{
    const QVariant n = funcoes::ValorSQL(QStringLiteral("SELECT nome FROM clientes WHERE codigo = :nCod"),
                                         {{QStringLiteral(":nCod"), cliente}}, db);
    // An invalid value becomes nullopt, so the caller can tell it from a name that is merely
    // blank.
    if (!n.isValid()) return std::nullopt;
    return n.toString();
}

std::shared_ptr<report::VisaoDados> CashBackSaldo(QSqlDatabase db, int cliente)
{
    relatorios::MontadorConsulta m;
    // Type 1 keeps its sign and type 2 is negated, so a stored 15.00 of type 2 shows as -15.00;
    // another type would give a null value. The balance is read as stored, highest id first.
    // Unlike the sales queries, the customer is a fixed condition here, so zero does not mean
    // every customer.
    m.add(QStringLiteral("SELECT CASE tipo WHEN 1 THEN valor WHEN 2 THEN valor * -1 END AS valor, saldo, data FROM saldo_cashback "
                         "WHERE codigo_cliente = :pCODIGO_CLIENTE ORDER BY id DESC"))
        .bind(QStringLiteral(":pCODIGO_CLIENTE"), cliente);
    return m.ler(db);
}

const std::vector<relatorios::ColunaGrade>& ColunasCashBackSaldo()
{
    static const std::vector<relatorios::ColunaGrade> c{coluna("Valor", "valor", "#,##0.00"), coluna("Saldo", "saldo", "#,##0.00"),
                                                        coluna("Data", "data", "dd/MM/yyyy hh:mm")};
    return c;
}

}  // namespace UFuncoesCaixa
