/*
 * Works out the values of one sale line in exact fractions and rounds an amount only when it is
 * stored or printed. The post rule copies the typed line, numbers it, normalises the price, then
 * derives gross, discount and net in that order, since each step reads the one before. The
 * description text reads a line already posted, and the quantity bought by a paid amount is the
 * inverse calculation, sharing the same price normalisation. No state is kept between calls.
 */
#include "sales/screen/linha_item.h"

namespace TelaVenda {

namespace {

// Percentages are kept to the two places of their columns.
Decimal Porcentagem(const Fracao& f) { return f.decimal(2, Arredondamento::ABNT); }

QString Agrupado(Currency v) { return v.toStringBR(2, true); }

}  // namespace

ModoArredondamento ModoArredondamentoDe(QStringView letra)
{
    const QStringView l = letra.trimmed();
    if (l.compare(u"A", Qt::CaseInsensitive) == 0) return ModoArredondamento::Arredondamento;
    if (l.compare(u"T", Qt::CaseInsensitive) == 0) return ModoArredondamento::Truncamento;
    return ModoArredondamento::Nenhum;
}

Decimal NormalizaValorUn(Decimal valorUn, int casas)
{
    return valorUn.round(casas, Decimal::Rounding::HalfUp);
}

std::optional<Currency> ArredondaLinha(const Fracao& valor, ModoArredondamento modo)
{
    switch (modo) {
    case ModoArredondamento::Arredondamento: return ABNT(valor);
    case ModoArredondamento::Truncamento: return Trunca(2, valor);
    case ModoArredondamento::Nenhum: break;
    }
    return std::nullopt;
}

ResultadoPost RegraPostItem(const LinhaItem& entrada, const ParametrosLinha& p, const ContextoPost& c)
{
    ResultadoPost r;
    LinhaItem& l = r.linha;
    l = entrada;
    // Zero means not numbered yet: with a highest number of 7 the line becomes 8, and with none it
    // becomes 1. A line posted again keeps its number.
    if (l.numItem == 0) l.numItem = (c.maiorNumItem > 0 ? c.maiorNumItem : 0) + 1;
    l.valorUn = NormalizaValorUn(l.valorUn, p.casasValorUn);
    const Fracao bruto = Fracao(l.valorUn) * Fracao(l.qtd);
    // Without a rounding mode the incoming valorTotal stands as the gross value for the steps
    // below.
    if (const auto v = ArredondaLinha(bruto, p.modo)) l.valorTotal = *v;
    const Currency totalBruto = l.valorTotal;

    // The discount pair: the typed one and the other derived from it, exact.
    Fracao desconto = l.desconto;
    Fracao porc = l.descontoPorc;
    if (p.iniciarDescontoPorc) {
        desconto = bruto.porcento(porc);
    } else if (bruto.zero()) {
        porc = Fracao();
    } else {
        // The percentage compares the exact gross with the net counted from the rounded gross. For
        // 1.333 x 3.33 = 4.43889, rounded to 4.44, a discount of 0.44 leaves 4.00, so it is
        // 0.43889 / 4.43889, or 9.89 %. The zero test above prevents a division by zero.
        porc = (bruto - (Fracao(totalBruto) - desconto)) / bruto * Fracao::inteiro(100);
    }

    bool semDesconto = !(totalBruto > Currency());
    // The limit is tested on the unrounded percentage and is itself allowed: with a limit of 10,
    // exactly 10 passes and 10.004 asks for the manager.
    if (!semDesconto && p.mostraDescontoProduto && !c.recuperandoVenda && porc > Fracao(p.totalDescontoPermitido)
        && !c.gerenteLiberou) {
        r.pedirGerente = true;
        semDesconto = true;
    }
    std::optional<Currency> liquido;
    if (!semDesconto) {
        liquido = ArredondaLinha(Fracao(totalBruto) - desconto, p.modo);
        // A discount beyond the line's value would leave a negative line: it is dropped.
        if (liquido && liquido->isNegative()) semDesconto = true;
    }
    // A gross value not above zero, a refused limit and a negative net all end here, with the
    // gross total restored but the new number and normalised price kept.
    if (semDesconto) {
        l.desconto = Currency();
        l.descontoPorc = Decimal();
        l.valorTotal = totalBruto;
        return r;
    }
    if (liquido) {
        l.valorTotal = *liquido;
        // Taking the discount back from the rounded net keeps the two adding up: 12.5 % of 9.99 is
        // 1.24875, the net 8.74125 becomes 8.74, and the stored discount is 1.25.
        l.desconto = totalBruto - *liquido;
    } else {
        l.desconto = ABNT(desconto);
    }
    // A typed percentage stays as typed; only a derived one is written back.
    if (!p.iniciarDescontoPorc) l.descontoPorc = Porcentagem(porc);
    return r;
}

std::optional<QString> DescricaoCompletaLinha(const LinhaItem& l, const DescricaoLinha& d)
{
    if (l.numItem <= 0 || d.codigoProduto.trimmed().isEmpty() || !(l.valorUn > Decimal()) || !(l.qtd > Decimal()))
        return std::nullopt;
    // The gross is multiplied again because valorTotal may already have the discount taken off.
    const Fracao bruto = Fracao(l.valorUn) * Fracao(l.qtd);
    QString s = QString::number(l.numItem).rightJustified(3, u'0') + QStringLiteral("  ")
                + d.codigoProduto.rightJustified(15, u'0') + QStringLiteral("  ") + d.nomeProduto
                + QStringLiteral("  \r");
    s += l.valorUn.toStringBR(d.casasValorUn, true) + QStringLiteral(" x ") + l.qtd.toStringBR(d.casasQtd, true)
         + u' ' + d.un + QStringLiteral(" = ")
         + Agrupado(bruto.moeda(4, Arredondamento::HalfUp));
    if (l.desconto > Currency()) {
        if (d.iniciarDescontoPorc)
            s += QStringLiteral("\r-DESCONTO DE ") + l.descontoPorc.toStringBR(2, true) + QStringLiteral(" % = R$ ")
                 + Agrupado(bruto.porcento(l.descontoPorc).moeda(2, Arredondamento::HalfUp));
        else
            s += QStringLiteral("\r-DESCONTO DE R$ ") + Agrupado(l.desconto);
        s += QStringLiteral("\r-TOTAL DE R$ ") + Agrupado(l.valorTotal);
    }
    return s;
}

}  // namespace TelaVenda

namespace UFuncoesVendas {

using TelaVenda::ABNT;
using TelaVenda::Fracao;

Decimal CalculaQtdPeloValorTotal(Currency total, Decimal valorUn, int casasValorUn, int casasQtd,
                                 int ramoAtividade)
{
    if (!(total > Currency())) return Decimal();
    const Decimal preco = TelaVenda::NormalizaValorUn(valorUn, casasValorUn);
    if (!(preco > Decimal())) return Decimal();
    const int casas = casasQtd < 0 ? 0 : (casasQtd > Decimal::kScale ? Decimal::kScale : casasQtd);
    const Decimal q = (Fracao(total) / Fracao(preco)).decimal(casas, Decimal::Rounding::ABNT);
    if (casasQtd < 2 || casasQtd > 7) return q;
    if (ramoAtividade != 5 && ABNT(Fracao(preco) * Fracao(q)) == total) return q;
    // Raising Q one step at a time while ABNT(P x raised Q) stays within the total stops at the
    // largest such raise, since the rounded product never falls as Q grows: found by halving.
    __int128 unidadesDoPasso = 1;  // 10^-casasQtd in Decimal's raw units
    for (int i = casasQtd; i < Decimal::kScale; ++i) unidadesDoPasso *= 10;
    const Decimal passo = Decimal::fromRaw(unidadesDoPasso);
    auto cabe = [&](int64_t k) { return !(ABNT(Fracao(preco) * Fracao(q + passo * k)) > total); };
    int64_t dentro = 0, fora = 1;
    // Doubling ends because the price is above zero. From here on dentro is the largest raise
    // known to fit and fora one that does not; zero is taken as fitting without a test, so the
    // quotient is never lowered.
    while (cabe(fora)) {
        dentro = fora;
        fora *= 2;
    }
    while (fora - dentro > 1) {
        const int64_t meio = dentro + (fora - dentro) / 2;
        (cabe(meio) ? dentro : fora) = meio;
    }
    return q + passo * dentro;
}

}  // namespace UFuncoesVendas
