#include "orders/budgets/precos_orcamento.h"

#include "sales/posting/sql_venda.h"

namespace orders::orcamentos {

namespace {
namespace sqlv = UFuncoesVendas::sql;
const Decimal kCem = Decimal::fromInt(100);
}  // namespace

Arredondamento ModoArredondamento(const QString& modo)
{
    const QString m = modo.trimmed().toUpper();
    if (m == QLatin1String("A")) return Arredondamento::Arredonda;
    if (m == QLatin1String("T")) return Arredondamento::Trunca;
    return Arredondamento::Nenhum;
}

std::optional<Currency> R(Decimal x, Arredondamento modo)
{
    switch (modo) {
    case Arredondamento::Arredonda: return x.round(2, Decimal::Rounding::ABNT).toCurrency();
    case Arredondamento::Trunca: return x.truncateTo(2).toCurrency();
    case Arredondamento::Nenhum: break;
    }
    return std::nullopt;
}

Currency Round2(Decimal x) { return x.round(2, Decimal::Rounding::ABNT).toCurrency(); }

void RecalcularLinha(LinhaPreco& l, Arredondamento modo)
{
    const Decimal d = Decimal::fromCurrency(l.d);
    if (auto t = R(Decimal::fromCurrency(l.v) * l.q - d, modo)) l.totalVista = *t;
    if (auto t = R(Decimal::fromCurrency(l.p) * l.q - d, modo)) l.totalPrazo = *t;
}

Currency TotalGuardadoVista(const LinhaPreco& l)
{
    return (Decimal::fromCurrency(l.v) * l.q - Decimal::fromCurrency(l.d)).roundTo(2).toCurrency();
}

Currency TotalGuardadoPrazo(const LinhaPreco& l)
{
    return (Decimal::fromCurrency(l.p) * l.q - Decimal::fromCurrency(l.d)).roundTo(2).toCurrency();
}

bool PromocaoVale(const QDate& hoje, const std::optional<QDate>& inicio, const std::optional<QDate>& fim)
{
    if (!fim || !fim->isValid()) return false;
    if (inicio && inicio->isValid() && hoje < *inicio) return false;
    return hoje <= *fim;
}

Currency PrecoVista(Currency precoVista, Currency precoPromocao, const QDate& hoje, const std::optional<QDate>& inicio,
                    const std::optional<QDate>& fim)
{
    return PromocaoVale(hoje, inicio, fim) ? precoPromocao : precoVista;
}

Currency PrecoPrazo(Currency v, Decimal juros)
{
    const Decimal dv = Decimal::fromCurrency(v);
    return Round2(dv + dv * juros / kCem);
}

Currency Margem(Currency v, Currency c)
{
    if (c <= Currency()) return Currency();
    return Round2(Decimal::fromCurrency(v) * kCem / Decimal::fromCurrency(c) - kCem);
}

Currency PrecoPorMargem(Currency c, Currency m)
{
    const Decimal dc = Decimal::fromCurrency(c);
    return Round2(dc + dc * Decimal::fromCurrency(m) / kCem);
}

void AplicarMargem(LinhaPreco& l, Currency m, Decimal juros, Arredondamento modo)
{
    l.ml = m;
    l.v = PrecoPorMargem(l.c, m);
    l.p = PrecoPrazo(l.v, juros);
    // Both totals follow the new prices: a cash total left from before would be stale.
    RecalcularLinha(l, modo);
}

Decimal QtdComprimento(Decimal comprimento, Decimal pecas) { return comprimento * pecas; }

Decimal PecasPorQtd(Decimal q, Decimal comprimento)
{
    if (comprimento.isZero()) return Decimal();
    return q / comprimento;
}

Currency PercentualDesconto(Currency desconto, Currency bruto)
{
    if (bruto.isZero()) return Currency();
    return (Decimal::fromCurrency(desconto) / Decimal::fromCurrency(bruto) * kCem).toCurrency();
}

Currency DescontoDoPercentual(Currency bruto, Currency percentual)
{
    return (Decimal::fromCurrency(bruto) * Decimal::fromCurrency(percentual) / kCem).toCurrency();
}

Currency ParteDesconto(const LinhaPreco& l, Currency percentual)
{
    return (Decimal::fromCurrency(l.v) * l.q / kCem * Decimal::fromCurrency(percentual)).roundTo(2).toCurrency();
}

Currency BrutoVista(const std::vector<LinhaPreco>& linhas)
{
    Decimal s;
    for (const LinhaPreco& l : linhas)
        if (l.comProduto) s += Decimal::fromCurrency(l.v) * l.q;
    return s.toCurrency();
}

TotaisOrcamento Totalizar(const std::vector<LinhaPreco>& linhas, Currency servicos, Currency descontoPorc)
{
    TotaisOrcamento t;
    Currency vista, prazo;
    Decimal custo;
    for (const LinhaPreco& l : linhas) {
        if (!l.comProduto) continue;
        vista += TotalGuardadoVista(l);
        prazo += TotalGuardadoPrazo(l);
        t.desconto += l.d;
        custo += Decimal::fromCurrency(l.c) * l.q;
    }
    t.totalVista = vista + servicos;
    t.totalPrazo = prazo + servicos;
    if (custo > Decimal()) t.mlVista = Round2(Decimal::fromCurrency(vista) * kCem / custo - kCem);
    if (custo > Decimal() && !vista.isZero())
        t.mlPrazo = Round2(Decimal::fromCurrency(prazo) * kCem / Decimal::fromCurrency(vista) - kCem);
    t.descontoPorc = t.desconto > Currency() ? descontoPorc : Currency();
    return t;
}

TotaisOrcamento TotalizarRascunho(QSqlDatabase db, const Rascunho& t, int modo, Currency desconto)
{
    const QString itens = t.Nome(kItens);
    const auto r = sqlv::Q(db,
                           QStringLiteral("SELECT pk, codigo_produto IS NOT NULL, COALESCE(qtd, 0), COALESCE(valor_un_vista, "
                                          "0), COALESCE(valor_un_prazo, 0), COALESCE(desconto, 0), COALESCE(custo_un, 0), "
                                          "(SELECT COALESCE(sum(COALESCE(valor_total, 0)), 0) FROM %1), (SELECT "
                                          "COALESCE(desconto_porc, 0) FROM %2 LIMIT 1) FROM %3 ORDER BY pk")
                               .arg(t.Nome(kServicos), t.Nome(kCabecalho), itens));
    std::vector<LinhaPreco> linhas;
    std::vector<int> pks;
    Currency servicos, porc;
    if (r.vazio()) {
        const auto s = sqlv::Q(db, QStringLiteral("SELECT COALESCE(sum(COALESCE(valor_total, 0)), 0) FROM ") + t.Nome(kServicos));
        servicos = sqlv::Moeda(s.linhas[0][0]);
    }
    for (const auto& l : r.linhas) {
        LinhaPreco x;
        x.comProduto = sqlv::Txt(l[1]) == QLatin1String("t");
        x.q = sqlv::Dec(l[2]);
        x.v = sqlv::Moeda(l[3]);
        x.p = sqlv::Moeda(l[4]);
        x.d = sqlv::Moeda(l[5]);
        x.c = sqlv::Moeda(l[6]);
        servicos = sqlv::Moeda(l[7]);
        porc = sqlv::Moeda(l[8]);
        linhas.push_back(x);
        pks.push_back(sqlv::Int(l[0]));
    }
    const Currency bruto = BrutoVista(linhas);
    if (modo == 0 && !linhas.empty()) {
        porc = PercentualDesconto(desconto, bruto);
        for (LinhaPreco& l : linhas)
            if (l.comProduto) l.d = ParteDesconto(l, porc);
    } else if (modo == 1) {
        Currency soma;
        for (const LinhaPreco& l : linhas)
            if (l.comProduto) soma += l.d;
        porc = PercentualDesconto(soma, bruto);
    }
    QStringList chaves, descontos, vistas, prazos;
    for (size_t i = 0; i < linhas.size(); ++i) {
        if (!linhas[i].comProduto) continue;
        chaves << QString::number(pks[i]);
        descontos << linhas[i].d.toString(2);
        vistas << TotalGuardadoVista(linhas[i]).toString(2);
        prazos << TotalGuardadoPrazo(linhas[i]).toString(2);
    }
    const auto arr = [](const QStringList& l) { return QLatin1Char('{') + l.join(QLatin1Char(',')) + QLatin1Char('}'); };
    const TotaisOrcamento tot = Totalizar(linhas, servicos, porc);
    // The lines that change and the header in one statement: one round trip after the read.
    sqlv::Q(db,
            QStringLiteral("WITH linhas AS (UPDATE %1 w SET desconto = u.d, valor_total_vista = u.tv, valor_total_prazo = "
                           "u.tp FROM unnest($1::integer[], $2::numeric[], $3::numeric[], $4::numeric[]) AS u(pk, d, tv, "
                           "tp) WHERE w.pk = u.pk AND (w.desconto, w.valor_total_vista, w.valor_total_prazo) IS DISTINCT FROM (u.d, "
                           "u.tv, u.tp) RETURNING 1) UPDATE %2 SET total_vista = $5::numeric, total_prazo = "
                           "$6::numeric, desconto = $7::numeric, desconto_porc = $8::numeric, total_ml_vista = "
                           "$9::numeric, total_ml_prazo = $10::numeric")
                .arg(itens, t.Nome(kCabecalho)),
            {arr(chaves), arr(descontos), arr(vistas), arr(prazos), tot.totalVista.toString(2), tot.totalPrazo.toString(2),
             tot.desconto.toString(2), tot.descontoPorc.toString(4), tot.mlVista.toString(2), tot.mlPrazo.toString(2)});
    return tot;
}

}  // namespace orders::orcamentos
