/*
 * Computes the money side of a goods entry: sharing header amounts among items, prices and
 * margins, unit conversion, average cost and instalments. The functions touch no database and keep
 * no state between calls. Ratear is the centre: it builds a base per item, spreads the header
 * amounts over the bases, then derives costs, prices and header totals. Where an amount is split,
 * the rounding difference goes to a chosen part, so the parts still add up to the whole.
 */
#include "products/entrada/calculos.h"

namespace Entrada {
namespace {

constexpr auto kMeioParRateio = Decimal::Rounding::ABNT;  // halves to the even digit

Decimal dec(Currency c) { return Decimal::fromCurrency(c); }
// The helpers below return through this rounding, so a chain of them rounds at each step;
// reordering multiplications and divisions can change the last digit.
Currency moeda(Decimal d) { return d.toCurrency(kMeioParRateio); }
Currency multRateio(Currency a, Currency b) { return moeda(dec(a) * dec(b)); }
Currency divRateio(Currency a, Currency b) { return b.isZero() ? Currency() : moeda(dec(a) / dec(b)); }

const Currency kCemRateio = Currency::fromInt(100);

// Each item's share of a header amount, the last one taking what the others leave.
std::vector<Currency> partesRateio(Currency h, Currency t, const std::vector<Currency>& bases)
{
    std::vector<Currency> partes(bases.size());
    if (h <= Currency() || bases.empty()) return partes;
    // The share goes through a percentage: 10.00 over bases 50 and 150 gives 5 percent, so 2.50
    // for the first item and the remaining 7.50 for the last.
    const Currency pct = multRateio(divRateio(h, t), kCemRateio);
    Currency soma;
    for (size_t i = 0; i + 1 < bases.size(); ++i) {
        Currency p = multRateio(divRateio(bases[i], kCemRateio), pct);
        // Rounded shares can add up to more than h; the cap keeps the last item's remainder from
        // going negative.
        if (p > h - soma) p = h - soma;
        partes[i] = p;
        soma += p;
    }
    partes.back() = h - soma;
    return partes;
}

}  // namespace

Currency Arredonda2(Currency c) { return c.roundABNT(2); }
Currency Vezes(Currency c, Decimal q) { return moeda(dec(c) * q); }
Currency Dividido(Currency c, Decimal q) { return q.isZero() ? Currency() : moeda(dec(c) / q); }

Currency PrecoPelaMargem(Currency custo, Currency ml) { return Arredonda2(custo + divRateio(multRateio(custo, ml), kCemRateio)); }
Currency PrazoPeloJuros(Currency precoVista, Currency juros)
{
    return Arredonda2(precoVista + divRateio(multRateio(precoVista, juros), kCemRateio));
}
Currency MargemPeloPreco(Currency precoVista, Currency custo)
{
    // A zero cost has no margin, so 0 is returned. Otherwise price 130 over cost 100 gives 30, the
    // margin that PrecoPelaMargem turns back into 130.
    if (custo.isZero()) return Currency();
    return Arredonda2(divRateio(multRateio(precoVista, kCemRateio), custo) - kCemRateio);
}

Currency TotalDigitado(Currency subTotal, Currency frete, Currency valorIpi, Currency outrasDespesas, Currency desconto)
{
    return subTotal + frete + valorIpi + outrasDespesas - desconto;
}

// Works on copies and assigns them at the end, so an item refused with ECalculoEntrada leaves the
// caller's header and items as they were.
void Ratear(CabecalhoRateio& cabOut, std::vector<ItemRateio>& itensOut, bool precoPelaMargem)
{
    if (itensOut.empty()) return;
    std::vector<ItemRateio> itens = itensOut;
    CabecalhoRateio cab = cabOut;
    const Currency zero;
    std::vector<Currency> bases;
    Currency t;
    for (ItemRateio& it : itens) {
        // The base cost is kept apart because custoUn is overwritten below with the shares
        // included; a second run starts from custoSemImposto and does not add them twice.
        if (it.custoSemImposto <= zero) it.custoSemImposto = it.custoUn;
        if (it.custoSemImposto <= zero)
            throw ECalculoEntrada(
                QStringLiteral("Produto: %1/%2, está com o custo ZERO !").arg(it.codigo, it.nome));
        if (it.qtd <= Decimal())
            throw ECalculoEntrada(
                QStringLiteral("Produto: %1/%2, está com a quantidade ZERO !").arg(it.codigo, it.nome));
        bases.push_back(Vezes(it.custoSemImposto, it.qtd));
        t += bases.back();
    }
    const auto desconto = partesRateio(cab.desconto, t, bases);
    const auto frete = partesRateio(cab.frete, t, bases);
    const auto outras = partesRateio(cab.xml ? zero : cab.outrasDespesas, t, bases);
    const auto transp = partesRateio(cab.valorTransportadora, t, bases);
    cab.subTotal = cab.valorIpi = cab.valorPis = cab.valorCofins = cab.valorIcms = cab.valorIcmsSt = zero;
    for (size_t i = 0; i < itens.size(); ++i) {
        ItemRateio& it = itens[i];
        // A header discount replaces the items' own; without one, an item keeps its positive
        // discount.
        if (cab.desconto > zero)
            it.desconto = desconto[i];
        else if (it.desconto <= zero)
            it.desconto = zero;
        Currency extra;
        if (cab.frete > zero) {
            extra += frete[i];
            it.valorFrete = frete[i];
        }
        extra += outras[i] + transp[i];
        for (Currency v : {it.valorIpi, it.valorSubs, it.valorDespesa})
            if (v > zero) extra += v;
        if (it.desconto > zero) extra -= it.desconto;
        // Base 100 with 10 of freight and 4 of discount gives 106, or 53 each for a quantity of 2.
        // With no extras, a total already present is kept.
        if (!extra.isZero() || it.custoTotal.isZero()) it.custoTotal = bases[i] + extra;
        it.custoUn = Dividido(it.custoTotal, it.qtd);
        if (it.custoTotal > zero) it.custoComImposto = it.custoUn;
        if (precoPelaMargem)
            it.precoVista = PrecoPelaMargem(it.custoUn, it.ml);
        else if (!it.custoUn.isZero())
            it.ml = MargemPeloPreco(it.precoVista, it.custoUn);
        it.precoPrazo = PrazoPeloJuros(it.precoVista, it.jurosPrazo);
        cab.subTotal += it.custoTotal;
        if (it.valorDespesa > zero) cab.subTotal -= it.valorDespesa;
        cab.valorIpi += it.valorIpi;
        cab.valorPis += it.valorPis;
        cab.valorCofins += it.valorCofins;
        cab.valorIcms += it.valorIcms;
        cab.valorIcmsSt += it.valorSubs;
    }
    // The carrier's amount was spread into the item costs but stays out of the subtotal. An xml
    // header keeps the total it came with.
    cab.subTotal -= cab.valorTransportadora;
    if (!cab.xml) cab.total = cab.subTotal;
    itensOut = std::move(itens);
    cabOut = cab;
}

ItemConvertido ConverterUnidade(const ItemConvertido& item, const ConversaoUnidade& c)
{
    const Decimal q = c.multiplica ? item.qtd * c.qtdEntrada * c.qtd : (c.qtd.isZero() ? Decimal() : item.qtd / c.qtd);
    if (q <= Decimal()) return item;
    // The line's value is what conversion preserves: 2 boxes worth 120, at 12 units each, become
    // 24 units at 5. An item without a positive quantity or value is returned unconverted.
    const Currency linha = item.custoTotal > Currency() ? item.custoTotal : Vezes(item.custoUn, item.qtd);
    if (linha <= Currency()) return item;
    ItemConvertido r = item;
    r.un = c.un;
    r.qtd = q;
    r.custoTotal = linha;
    r.custoUn = Dividido(linha, q);
    const auto seguir = [&](Currency v) { return v > Currency() ? Dividido(Vezes(v, item.qtd), q) : v; };
    r.custoSemImposto = seguir(item.custoSemImposto);
    r.custoComImposto = seguir(item.custoComImposto);
    return r;
}

// Weighted by quantity: 10 in stock at 4 plus 5 entering at 7 gives 75 / 15 = 5. Negative stock
// has no average, and a zero sum keeps the current cost.
std::optional<Currency> CustoMedio(Decimal estoque, Currency custo, Decimal qtd, Currency custoUn)
{
    if (estoque < Decimal()) return std::nullopt;
    const Decimal soma = estoque + qtd;
    if (soma.isZero()) return custo;
    return moeda((dec(custo) * estoque + dec(custoUn) * qtd) / soma);
}

GradeLoteItem QuantidadeGradeLote(const QString& codigo, const QString& nome, Decimal qtdDigitada, Decimal somaLote,
                                  Decimal somaGrade)
{
    const Decimal zero;
    GradeLoteItem r{qtdDigitada, false, false};
    // When both sums are filled they must agree; otherwise the positive one replaces the typed
    // quantity.
    if (somaLote > zero && somaGrade > zero) {
        if (somaLote < somaGrade)
            throw ECalculoEntrada(QStringLiteral("Quantidade Grade superior que Lote, Verifique! Codigo\\Nome.: ") +
                                  codigo + QStringLiteral(" \\ ") + nome);
        if (somaGrade < somaLote)
            throw ECalculoEntrada(QStringLiteral("Quantidade Lote superior que Grade, Verifique! Codigo\\Nome.: ") +
                                  codigo + QStringLiteral(" \\ ") + nome);
        return {somaLote, true, true};
    }
    if (somaLote > zero) return {somaLote, false, true};
    if (somaGrade > zero) return {somaGrade, true, false};
    return r;
}

std::vector<ParcelaGerada> ParcelasDaCondicao(Currency total, int parc1, const std::vector<int>& demais)
{
    std::vector<ParcelaGerada> p{{parc1, Currency()}};
    for (int d : demais)
        if (d != 0 && p.size() < 12) p.push_back({d, Currency()});
    const Currency v = Arredonda2(total / static_cast<int64_t>(p.size()));
    Currency soma;
    for (ParcelaGerada& x : p) {
        x.valor = v;
        soma += v;
    }
    // 100 in three gives 33.33 each and the first takes the missing 0.01; 200 in three gives 66.67
    // each and the last drops to 66.66.
    const Currency resto = total - soma;
    if (resto > Currency()) p.front().valor += resto;
    if (resto < Currency()) p.back().valor += resto;
    return p;
}

std::vector<Currency> RedistribuirParcelas(std::vector<Currency> valores, size_t editada, Currency novo)
{
    const size_t n = valores.size();
    if (editada >= n) return valores;
    const size_t depois = n - 1 - editada;
    // The difference goes to the instalments after the edited one; when the last is edited, it
    // wraps round to all the others. Changing the first of three 100s to 80 makes the other two
    // 110.
    const size_t m = depois > 0 ? depois : n - 1;
    if (m == 0) throw ECalculoEntrada(QStringLiteral("Impossível Atualizar Parcelas Restantes !"));
    const Currency d = valores[editada] - novo;
    const Currency q = Arredonda2(d / static_cast<int64_t>(m));
    std::vector<size_t> alvos;
    for (size_t k = 1; k <= m; ++k) alvos.push_back((editada + k) % n);
    for (size_t i : alvos) valores[i] += q;
    const Currency e = Arredonda2(d - q * static_cast<int64_t>(m));
    if (e > Currency()) valores[alvos.front()] += e;
    if (e < Currency()) valores[alvos.back()] += e;
    valores[editada] = novo;
    return valores;
}

bool CfopBonificacao(const QString& cfop)
{
    const QString c = cfop.trimmed();
    return c == QLatin1String("5910") || c == QLatin1String("6910");
}

}  // namespace Entrada
