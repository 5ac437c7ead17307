/*
 * Turns the user's filters into SQL over the sales tables and keeps one station's picks in
 * importapedidos_nfe. Both lists share one condition builder, which fills the parameter vector
 * handed on to the query, so placeholders and values stay in step. Abrir comes first and empties
 * the earlier picks, Adicionar and Remover then change them, and Importar confirms once at least
 * one is there. The picks live in the table and not in the object, so the selection, its total and
 * the final list each read it afresh.
 */
#include "invoicing/emissao/itens/pedidos_nfe.h"

#include "invoicing/nfe/situacao_nota.h"

#include "platform/pg/pgdireto.h"

#include <QStringList>

namespace nfeitens {

namespace {

// The invoiced quantity of the sale item v2: authorised NF-e only.
QString faturadoPedidos() { return nfedesk::SqlQtdFaturadaNFe(QStringLiteral("v2.numero"), QStringLiteral("v2.pk")); }

// The chosen filters as fixed conditions over the sale v1, their values as $n parameters.
QString condicoesPedidos(const FiltroPedidos& f, std::vector<pgdireto::Valor>& p)
{
    // Each value is pushed before its placeholder is written, so p.size() is its $n: a customer
    // and a period give the customer $1 and the dates $2 and $3. Pushing after writing would point
    // each condition at the wrong value.
    QStringList c;
    if (f.cliente > 0) {
        p.push_back(QString::number(f.cliente));
        c << QStringLiteral("v1.codigo_cliente = $%1").arg(p.size());
    }
    // A single valid date adds no condition; it is not read as an open-ended period. BETWEEN takes
    // in both end days.
    if (f.de.isValid() && f.ate.isValid()) {
        p.push_back(f.de.toString(Qt::ISODate));
        p.push_back(f.ate.toString(Qt::ISODate));
        c << QStringLiteral("v1.emissao BETWEEN $%1::date AND $%2::date").arg(p.size() - 1).arg(p.size());
    }
    if (f.tipoVenda == FiltroPedidos::TipoVenda::Vista) c << QStringLiteral("v1.tipo = 'V'");
    if (f.tipoVenda == FiltroPedidos::TipoVenda::Prazo) c << QStringLiteral("v1.tipo = 'P'");
    // A sale whose np is null or none of these four letters matches neither kind and is listed
    // under Todas alone.
    if (f.tipoEmissao == FiltroPedidos::TipoEmissao::Fiscal) c << QStringLiteral("v1.np IN ('S', 'N', 'C')");
    if (f.tipoEmissao == FiltroPedidos::TipoEmissao::NaoFiscal) c << QStringLiteral("v1.np = 'P'");
    if (!f.numeroPedido.trimmed().isEmpty()) {
        // The text goes through a number, so "0012" looks for sale 12, and text that is no number
        // becomes 0 and looks for sale 0 instead of failing.
        p.push_back(QString::number(f.numeroPedido.trimmed().toLongLong()));
        c << QStringLiteral("v1.numero = $%1").arg(p.size());
    }
    // The leading AND lets the result follow a WHERE that already holds a condition, as both
    // callers have; with no filter nothing is appended.
    return c.isEmpty() ? QString() : QStringLiteral(" AND ") + c.join(QStringLiteral(" AND "));
}

// Columns are read by position, so the queries that end here must select number, date, customer
// code, customer name and total in this order. Null numbers become 0 and a null date an invalid
// QDate; left(10) drops a time part, "2024-03-05 00:00:00" giving 2024-03-05.
std::vector<PedidoNFe> pedidosDaConsultaNFe(const pgdireto::Resultado& r)
{
    std::vector<PedidoNFe> l;
    for (const auto& x : r.linhas)
        l.push_back({x[0].value_or(QString()).toLongLong(), QDate::fromString(x[1].value_or(QString()).left(10), Qt::ISODate),
                     x[2].value_or(QString()).toLongLong(), x[3].value_or(QString()), Currency::fromString(x[4].value_or(QString()))});
    return l;
}

}  // namespace

ImportaPedidosNFe::ImportaPedidosNFe(QSqlDatabase db, int estacao, bool controlarSaldo)
    : m_db(db), m_estacao(estacao), m_controlarSaldo(controlarSaldo)
{
}

void ImportaPedidosNFe::Abrir()
{
    pgdireto::Executa(m_db, QStringLiteral("DELETE FROM importapedidos_nfe WHERE estacao = $1"), {QString::number(m_estacao)});
    m_confirmou = false;
}

bool ImportaPedidosNFe::AlgumFiltro(const FiltroPedidos& f)
{
    // These tests mirror those of condicoesPedidos. A filter added there and not here would list
    // nothing when used alone.
    return f.cliente > 0 || (f.de.isValid() && f.ate.isValid()) || f.tipoVenda != FiltroPedidos::TipoVenda::Todas
           || f.tipoEmissao != FiltroPedidos::TipoEmissao::Todas || !f.numeroPedido.trimmed().isEmpty();
}

std::vector<PedidoNFe> ImportaPedidosNFe::Pedidos(const FiltroPedidos& f) const
{
    // Without this stop the conditions would be empty and the query would return the posted sales
    // of all customers and dates.
    if (!AlgumFiltro(f)) return {};
    std::vector<pgdireto::Valor> p;
    const QString cond = condicoesPedidos(f, p);
    QString sql = QStringLiteral("SELECT v1.numero, v1.emissao, v1.codigo_cliente, v1.nome_cliente, v1.total FROM vendas1 v1 "
                                 "WHERE v1.lancado = 'S'")
                  + cond;
    // One open item is enough: a sale with items sold 10 and 5, invoiced 10 and 4, stays listed
    // for the second. A null quantity counts as 0.
    if (m_controlarSaldo)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM vendas2 v2 WHERE v2.numero = v1.numero AND COALESCE(v2.qtd, 0) > ")
               + faturadoPedidos() + QStringLiteral(")");
    sql += QStringLiteral(" ORDER BY v1.numero");
    return pedidosDaConsultaNFe(pgdireto::Executa(m_db, sql, p));
}

std::vector<ItemPedidoNFe> ImportaPedidosNFe::Itens(const FiltroPedidos& f) const
{
    if (!AlgumFiltro(f)) return {};
    std::vector<pgdireto::Valor> p;
    const QString cond = condicoesPedidos(f, p);
    // The balance switch is not applied here, so wholly invoiced items appear too, with their
    // invoiced quantity in the last column. The reading below goes by position in this select
    // list.
    const auto r = pgdireto::Executa(
        m_db,
        QStringLiteral("SELECT v2.numero, v2.pk, v2.codigo_produto, v2.nome_produto, v2.qtd, v2.valor_total, ") + faturadoPedidos()
            + QStringLiteral(" FROM vendas2 v2 JOIN vendas1 v1 ON v1.numero = v2.numero WHERE v1.lancado = 'S'") + cond
            + QStringLiteral(" ORDER BY v2.numero, v2.pk"),
        p);
    std::vector<ItemPedidoNFe> l;
    for (const auto& x : r.linhas)
        l.push_back({x[0].value_or(QString()).toLongLong(), x[1].value_or(QString()).toLongLong(), x[2].value_or(QString()).toLongLong(),
                     x[3].value_or(QString()), Decimal::fromString(x[4].value_or(QString())),
                     Currency::fromString(x[5].value_or(QString())), Decimal::fromString(x[6].value_or(QString()))});
    return l;
}

std::optional<QString> ImportaPedidosNFe::NomeCliente(qint64 codigo) const
{
    const auto r = pgdireto::Executa(m_db, QStringLiteral("SELECT nome FROM clientes WHERE codigo = $1"), {QString::number(codigo)});
    // An unknown code gives nothing, while a known customer with a null name gives an empty text,
    // so the two can be told apart.
    if (r.vazio()) return std::nullopt;
    return r.linhas.front()[0].value_or(QString());
}

QString ImportaPedidosNFe::Adicionar(const PedidoNFe& p)
{
    // The test includes the station, so the same sale may be picked at two stations but just once
    // at each.
    const auto existe = pgdireto::Executa(m_db, QStringLiteral("SELECT 1 FROM importapedidos_nfe WHERE estacao = $1 AND numero_pedido = $2"),
                                          {QString::number(m_estacao), QString::number(p.numero)});
    if (!existe.vazio()) return QStringLiteral("Pedido já foi importado.");
    // An invalid date is stored as null and comes back from Selecao as an invalid date. The
    // importar column is not written here, so it takes the table's default; PedidosEscolhidos
    // returns the rows where it is true.
    pgdireto::Executa(m_db,
                      QStringLiteral("INSERT INTO importapedidos_nfe (numero_pedido, emissao, codigo_cliente, nome_cliente, total, estacao) "
                                     "VALUES ($1, $2, $3, $4, $5, $6)"),
                      {QString::number(p.numero), p.emissao.isValid() ? pgdireto::Valor(p.emissao.toString(Qt::ISODate)) : std::nullopt,
                       QString::number(p.codigoCliente), p.nomeCliente, p.total.toString(2), QString::number(m_estacao)});
    return {};
}

void ImportaPedidosNFe::Remover(qint64 numeroPedido)
{
    pgdireto::Executa(m_db, QStringLiteral("DELETE FROM importapedidos_nfe WHERE estacao = $1 AND numero_pedido = $2"),
                      {QString::number(m_estacao), QString::number(numeroPedido)});
}

std::vector<PedidoNFe> ImportaPedidosNFe::Selecao() const
{
    return pedidosDaConsultaNFe(pgdireto::Executa(
        m_db,
        QStringLiteral("SELECT numero_pedido, emissao, codigo_cliente, nome_cliente, total FROM importapedidos_nfe WHERE estacao = $1 "
                       "ORDER BY numero_pedido"),
        {QString::number(m_estacao)}));
}

Currency ImportaPedidosNFe::TotalSelecao() const
{
    Currency t;
    for (const PedidoNFe& p : Selecao()) t += p.total;
    return t;
}

QString ImportaPedidosNFe::Importar()
{
    // An empty selection returns before m_confirmou is touched. The method copies no sale itself;
    // it just records the confirmation that Confirmou reports.
    if (Selecao().empty()) return QStringLiteral("Nenhum pedido selecionado!");
    m_confirmou = true;
    return {};
}

std::vector<PedidoNFe> ImportaPedidosNFe::PedidosEscolhidos(QSqlDatabase db, int estacao)
{
    // Static, so the picks can be read with a connection and a station alone, without the object
    // that made them. The rows come by sale number, whatever the order of picking.
    return pedidosDaConsultaNFe(pgdireto::Executa(
        db,
        QStringLiteral("SELECT numero_pedido, emissao, codigo_cliente, nome_cliente, total FROM importapedidos_nfe "
                       "WHERE estacao = $1 AND importar = true ORDER BY numero_pedido"),
        {QString::number(estacao)}));
}

}  // namespace nfeitens
