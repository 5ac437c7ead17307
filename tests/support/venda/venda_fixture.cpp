/*
 * Writes an open sale straight into a station's work tables and builds the posting and reversal
 * requests that go with it. A test first calls abrirVenda or abrirVendaFiscal, then passes the
 * matching request to the code under test. The amounts stay text or Currency up to the server, so
 * no cent is lost in a double.
 */
#include "support/venda/venda_fixture.h"

#include "platform/currency.h"
#include "sales/posting/tabelas_venda.h"
#include "shell/funcoes_sql.h"

namespace qvrtest {

void abrirVenda(QSqlDatabase db, int estacao, const QDate& emissao, const QString& tipo,
                const std::vector<ItemVenda>& itens, const char* desconto, const QString& np)
{
    using funcoes::ExecuteSQL;
    const UFuncoesVendas::TabelasVenda t(estacao);
    UFuncoesVendas::LimparTabelasTMP(t, db);
    Currency sub;
    // The subtotal adds the totals as given, not quantity times price, so the caller keeps the
    // three consistent.
    for (const auto& i : itens) sub = sub + Currency::fromString(QString::fromLatin1(i.total));
    const Currency total = sub - Currency::fromString(QString::fromLatin1(desconto));
    // The sale is paid exactly in cash, with no change: items of 30.00 and 10.00 with discount "0"
    // give subtotal, total and cash of 40.00. Number 0 and lancado 'N' leave it as not yet posted.
    // The amounts are bound as text and cast by the server.
    ExecuteSQL(QStringLiteral("INSERT INTO %1 (numero, emissao, tipo, np, codigo_cliente, nome_cliente, "
                              "codigo_vendedor, sub_total, desconto, total, dinheiro, troco, lancado, documento) "
                              "VALUES (0, :e, :t, :np, 1, 'ANA', 1, CAST(:s AS NUMERIC), CAST(:d AS NUMERIC), "
                              "CAST(:tot AS NUMERIC), CAST(:tot2 AS NUMERIC), 0, 'N', 0)")
                   .arg(t.vendas1),
               {{":e", emissao}, {":t", tipo}, {":np", np}, {":s", sub.toString(2)},
                {":d", QString::fromLatin1(desconto)}, {":tot", total.toString(2)}, {":tot2", total.toString(2)}},
               db);
    // Incremented before use in the binding, so the first item is number 1.
    int n = 0;
    for (const auto& i : itens)
        ExecuteSQL(QStringLiteral("INSERT INTO %1 (codigo_produto, nome_produto, un, valor_un, qtd, valor_total, "
                                  "num_item) VALUES (:c, 'ITEM', 'UN', CAST(:v AS NUMERIC), CAST(:q AS NUMERIC), "
                                  "CAST(:t AS NUMERIC), :n)")
                       .arg(t.vendas2),
                   {{":c", i.codigo}, {":v", QString::fromLatin1(i.valorUn)}, {":q", QString::fromLatin1(i.qtd)},
                    {":t", QString::fromLatin1(i.total)}, {":n", ++n}},
                   db);
}

void abrirVendaFiscal(QSqlDatabase db, const QString& np)
{
    abrirVenda(db, 1, QDate::currentDate(), QStringLiteral("V"), {{101, "3", "10.00", "30.00"}, {102, "2", "5.00", "10.00"}},
               "0", np);
    // The table is named outright, so this holds for station 1 alone, the one opened above; it
    // touches every line there, which are just the two items because abrirVenda emptied the
    // tables.
    funcoes::ExecuteSQL(QStringLiteral("UPDATE tmpvendas2_1 SET ncm = '22030000', codigo_cfop = 1"), db);
}

UFuncoesVendas::PedidoLancamento pedidoEstacao1(const UFuncoesVendas::FiscalEmitter* fiscal)
{
    // The request keeps the pointer and not a copy, so the emitter must live as long as the
    // request is used.
    UFuncoesVendas::PedidoLancamento p;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("MARIA");
    p.fiscal = fiscal;
    return p;
}

// `numero` is the sale to reverse; station, register and user match those of pedidoEstacao1.
UFuncoesVendas::PedidoEstorno estornoEstacao1(int numero, const UFuncoesVendas::FiscalEmitter* fiscal)
{
    UFuncoesVendas::PedidoEstorno p;
    p.numero = numero;
    p.estacao = 1;
    p.numeroCaixa = 1;
    p.usuario = QStringLiteral("MARIA");
    p.fiscal = fiscal;
    return p;
}

}  // namespace qvrtest
