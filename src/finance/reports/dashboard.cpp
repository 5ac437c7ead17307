/*
 * Reads five grouped selections of sales, products, instalments and payments and turns them into
 * chart data whose amounts are already formatted text. lerDashboard runs the statements of
 * consultasDashboard by index and stores each result in its member of DadosDashboard, so the order
 * of the list and those assignments must change together. graficosDashboard then needs no
 * database: it hands each result to graficoDashboard with the column names the statements give. It
 * can also run before anything is read, since a missing result gives a chart with named but empty
 * series.
 */
#include "dashboard.h"

#include "reports/consulta.h"

#include "platform/decimal.h"
#include "platform/report/mascara.h"

#include <algorithm>
#include <numeric>

namespace relatorios_financeiro {

namespace {

// The section after the semicolon is for negative amounts and puts the minus before the currency
// sign.
const QString kMoedaDashboard = QStringLiteral("R$ #,##0.00;-R$ #,##0.00");
// the window: today and the seven days before it
const QString kJanelaDashboard = QStringLiteral("BETWEEN CAST(:pHoje AS DATE) - 7 AND CAST(:pHoje AS DATE)");
// Written without a table alias, so it fits the statements that read vendas1 alone. The products
// statement joins two tables and spells the same condition out with the alias v; a change here has
// to be made there too.
const QString kPostadasDashboard = QStringLiteral("lancado = 'S' AND np IN ('P', 'N', 'S')");

// A Decimal is formatted as it is, other types go through their text, and a null counts as zero.
QString moedaDashboard(const QVariant& v)
{
    if (v.typeId() == qMetaTypeId<Decimal>()) return report::formatarNumero(v.value<Decimal>(), kMoedaDashboard);
    return report::formatarNumero(v.isNull() ? Decimal() : Decimal::fromString(v.toString()), kMoedaDashboard);
}

// The rows' order of the category field (dates as dates, names as text), stable.
std::vector<int> ordemDashboard(const report::VisaoDados& d, const QString& campo)
{
    // Sorts row numbers instead of rows, so the data keeps the statement's order, on which
    // legendaTopoDashboard relies.
    std::vector<int> ordem(size_t(d.quantidade()));
    std::iota(ordem.begin(), ordem.end(), 0);
    const int i = d.indice(campo);
    // Text is compared by character code: capitals come before small letters and accented letters
    // after z. Rows with equal categories keep the order the statement gave them.
    std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
        const QVariant& x = d.linha(a)[i];
        const QVariant& y = d.linha(b)[i];
        if (x.typeId() == QMetaType::QDate && y.typeId() == QMetaType::QDate) return x.toDate() < y.toDate();
        return x.toString() < y.toString();
    });
    return ordem;
}

// Gives every series one value per category, so the value at position n belongs to the category at
// position n. categoria and the second name of each pair in series must be columns of the result.
GraficoDashboard graficoDashboard(const QString& titulo, GraficoBarras::Tipo tipo, const report::VisaoDados* d, const QString& categoria,
                                  const std::vector<std::pair<QString, QString>>& series, bool ordenar = true)
{
    GraficoDashboard g{titulo, tipo, {}, {}};
    for (const auto& [nome, campo] : series) g.series.push_back({nome, {}});
    // The series are named before this return, so a chart without data still has its title and
    // series names.
    if (!d) return g;
    std::vector<int> ordem = ordenar ? ordemDashboard(*d, categoria) : std::vector<int>();
    if (!ordenar) {
        ordem.resize(size_t(d->quantidade()));
        std::iota(ordem.begin(), ordem.end(), 0);
    }
    const int ic = d->indice(categoria);
    for (int linha : ordem) {
        const QVariant& c = d->linha(linha)[ic];
        // Trimming affects only the label shown; the sort above compared the untrimmed text.
        g.categorias << (c.typeId() == QMetaType::QDate ? c.toDate().toString(QStringLiteral("dd/MM/yyyy")) : c.toString().trimmed());
        // s can index both lists because g.series was filled from series in the same order.
        for (size_t s = 0; s < series.size(); ++s) g.series[s].valores << moedaDashboard(d->valor(linha, series[s].second));
    }
    return g;
}

}  // namespace

// Builds the texts once, on the first call, and returns the same list afterwards. The window
// includes both ends: for 10 March it runs from 3 to 10 March. A day without sales or due
// instalments gives no row, hence no point in its chart. %2 stands twice in the payment statement
// and arg replaces both, so sales and cash movements cover the same days.
const std::vector<QString>& consultasDashboard()
{
    // In the payment statement v and m are sums without GROUP BY, one row each even when nothing
    // matches, so the VALUES list gives all six forms, with 0 where there was no movement. Cash
    // traced: a sale paid with 100 and change of 20 adds 80, a receipt of 50 without change adds
    // 50, and a refund ('D') of 30 takes 30 off, which leaves 100.
    static const std::vector<QString> c = {
        // sales per day, cash and credit
        QStringLiteral("SELECT emissao, SUM(CASE WHEN tipo = 'V' THEN COALESCE(total, 0) ELSE 0 END) AS total_vista, "
                       "SUM(CASE WHEN tipo = 'P' THEN COALESCE(total, 0) ELSE 0 END) AS total_prazo FROM vendas1 "
                       "WHERE %1 AND tipo IN ('V', 'P') AND emissao %2 GROUP BY emissao ORDER BY emissao")
            .arg(kPostadasDashboard, kJanelaDashboard),
        // the three best sellers
        QStringLiteral("SELECT codigo_vendedor, nome_vendedor, SUM(COALESCE(total, 0)) AS total, SUM(COALESCE(desconto, 0)) AS desconto "
                       "FROM vendas1 WHERE %1 AND emissao %2 GROUP BY codigo_vendedor, nome_vendedor ORDER BY total DESC LIMIT 3")
            .arg(kPostadasDashboard, kJanelaDashboard),
        // the five best products, items not returned
        QStringLiteral("SELECT i.codigo_produto, i.nome_produto, SUM(COALESCE(i.valor_total, 0)) AS valor_total, SUM(COALESCE(i.qtd, 0)) AS qtd "
                       "FROM vendas2 i JOIN vendas1 v ON v.numero = i.numero WHERE i.devolvido = 'N' AND v.lancado = 'S' "
                       "AND v.np IN ('P', 'N', 'S') AND v.emissao %1 GROUP BY i.codigo_produto, i.nome_produto "
                       "ORDER BY valor_total DESC LIMIT 5")
            .arg(kJanelaDashboard),
        // instalments per due date (a title due on its own emission day is a cash one)
        QStringLiteral("SELECT vencimento, SUM(COALESCE(valor, 0)) AS valor_receber, SUM(COALESCE(valor_recebido, 0)) AS valor_recebido "
                       "FROM receber WHERE vencimento %1 AND emissao <> vencimento GROUP BY vencimento ORDER BY vencimento")
            .arg(kJanelaDashboard),
        // the six payment forms as the register's closing counts them: the cash sales and the receipts
        // with their change taken off, cash refunds out, advances in; the opening, supplies and
        // withdrawals move money between drawers and are no payment, but a supply row that names a
        // customer is money he paid in (a reservation's advance) and counts as his payment
        QStringLiteral("WITH v AS (SELECT SUM(COALESCE(dinheiro, 0) - COALESCE(troco, 0)) AS dinheiro, "
                       "SUM(COALESCE(cheque_bom, 0) + COALESCE(cheque_pre, 0)) AS cheque, "
                       "SUM(COALESCE(cartao, 0)) AS cartao, SUM(COALESCE(ticket, 0)) AS ticket, SUM(COALESCE(outros, 0)) AS outros, "
                       "SUM(COALESCE(vale_compra, 0)) AS vale FROM vendas1 WHERE %1 AND tipo = 'V' AND emissao %2), "
                       "m AS (SELECT SUM(CASE WHEN operacao = 'R' THEN COALESCE(dinheiro, 0) - COALESCE(troco, 0) WHEN operacao = 'A' OR "
                       "pago_cliente THEN COALESCE(dinheiro, 0) WHEN operacao = 'D' THEN -COALESCE(dinheiro, 0) ELSE 0 END) AS dinheiro, "
                       "SUM(CASE WHEN operacao = 'R' OR pago_cliente THEN COALESCE(cheque_bom, 0) + COALESCE(cheque_pre, 0) ELSE 0 END) AS cheque, "
                       "SUM(CASE WHEN operacao IN ('R', 'A') OR pago_cliente THEN COALESCE(cartao, 0) ELSE 0 END) AS cartao, "
                       "SUM(CASE WHEN operacao = 'R' OR pago_cliente THEN COALESCE(ticket, 0) ELSE 0 END) AS ticket, "
                       "SUM(CASE WHEN operacao = 'R' OR pago_cliente THEN COALESCE(outros, 0) ELSE 0 END) AS outros, "
                       "SUM(CASE WHEN operacao = 'R' THEN COALESCE(vale_compra, 0) ELSE 0 END) AS vale FROM (SELECT *, "
                       "operacao = 'U' AND COALESCE(codigo_cliente, 0) > 0 AS pago_cliente FROM caimov1 WHERE "
                       "estornado = 'N' AND data %2) c) "
                       "SELECT f.total, f.forma_pagamento FROM v, m, LATERAL (VALUES "
                       "(1, 'DINHEIRO', COALESCE(v.dinheiro, 0) + COALESCE(m.dinheiro, 0)), (2, 'CHEQUE', COALESCE(v.cheque, 0) + COALESCE(m.cheque, 0)), "
                       "(3, 'CARTÃO', COALESCE(v.cartao, 0) + COALESCE(m.cartao, 0)), (4, 'PIX', COALESCE(v.ticket, 0) + COALESCE(m.ticket, 0)), "
                       "(5, 'OUTROS', COALESCE(v.outros, 0) + COALESCE(m.outros, 0)), (6, 'VALE COMPRA', COALESCE(v.vale, 0) + COALESCE(m.vale, 0))) "
                       "AS f (ordem, forma_pagamento, total) ORDER BY f.ordem")
            .arg(kPostadasDashboard, kJanelaDashboard)};
    return c;
}

// Each result is stored as soon as it is read. If a statement throws, the members after it keep
// what d held before the call, and concluir is not reached.
void lerDashboard(QSqlDatabase db, const QDate& hoje, DadosDashboard& d)
{
    const std::vector<QString>& c = consultasDashboard();
    // the five figures from one snapshot: a sale posted meanwhile is in the day's sales and in
    // the payment forms alike, or in neither
    relatorios::LeituraConjunta leitura(db);
    // Has to come before the first read, and concluir after the last; a read moved outside the
    // pair would not share the snapshot.
    leitura.iniciar();
    // A new builder for each statement keeps text and bound values from carrying over to the next.
    const auto ler = [&](const QString& sql) {
        relatorios::MontadorConsulta m;
        m.add(sql).bind(QStringLiteral(":pHoje"), hoje);
        return m.ler(db);
    };
    d.vendasDia = ler(c[0]);
    d.vendedores = ler(c[1]);
    d.produtos = ler(c[2]);
    d.receber = ler(c[3]);
    d.formas = ler(c[4]);
    leitura.concluir();
}

// Only borrows the results through get(); the returned charts hold their own texts. The array has
// its own order (sales, payment forms, products, instalments, sellers), which is not that of the
// statements.
std::array<GraficoDashboard, 5> graficosDashboard(const DadosDashboard& d)
{
    using T = GraficoBarras::Tipo;
    return {graficoDashboard(QStringLiteral("Vendas"), T::Linha, d.vendasDia.get(), QStringLiteral("emissao"),
                             {{QStringLiteral("Vista"), QStringLiteral("total_vista")}, {QStringLiteral("Prazo"), QStringLiteral("total_prazo")}}),
            // the payment forms keep their fixed order
            graficoDashboard(QStringLiteral("Formas de pagamentos"), T::ColunasEmpilhadas, d.formas.get(), QStringLiteral("forma_pagamento"),
                             {{QStringLiteral("Total"), QStringLiteral("total")}}, false),
            graficoDashboard(QStringLiteral("Top 5 Produtos"), T::Pizza, d.produtos.get(), QStringLiteral("nome_produto"),
                             {{QStringLiteral("Valor"), QStringLiteral("valor_total")}}),
            graficoDashboard(QStringLiteral("Receber/Recebidas"), T::Barras, d.receber.get(), QStringLiteral("vencimento"),
                             {{QStringLiteral("Valor receber"), QStringLiteral("valor_receber")},
                              {QStringLiteral("Valor recebido"), QStringLiteral("valor_recebido")}}),
            graficoDashboard(QStringLiteral("Top 3 Vendedores"), T::Pizza, d.vendedores.get(), QStringLiteral("nome_vendedor"),
                             {{QStringLiteral("Valor total"), QStringLiteral("total")}})};
}

// Takes row 0 in the statement's order, which for products and sellers is the one with the highest
// total. The chart itself is sorted by name: with Zeca at 900 and Ana at 500 the chart starts with
// Ana and the caption says Zeca. A blank name in that row gives an empty caption, not padrao.
QString legendaTopoDashboard(const report::VisaoDados* dados, const QString& campo, const QString& padrao)
{
    if (!dados || dados->quantidade() == 0) return padrao;
    return dados->valor(0, campo).toString().trimmed();
}

// Integer division drops the fractions: 1025 gives 517, 256 and 256, while 1024 gives no widths
// and the caller must handle that case.
std::optional<std::array<int, 3>> largurasDashboard(int largura)
{
    if (largura < 1025) return std::nullopt;
    return std::array<int, 3>{largura / 2 + 5, largura / 4, largura / 4};
}

}  // namespace relatorios_financeiro
