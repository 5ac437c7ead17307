/*
 * Holds the arithmetic of an item's taxes, used both for the full calculation of a row and for
 * single entries in the tax dialog. ImpostosDoItem copies the fiscal profile into the row and then
 * derives bases and amounts from valorTotal, which must be set beforehand. Percentages are whole
 * figures (18 means 18%), and amounts are rounded to cents as each is stored, so later steps work
 * on rounded values. The order inside CalculaImpostos matters, since substitution reads the ICMS
 * and the interstate shares build on one another.
 */
#include "invoicing/emissao/itens/imposto_item.h"

namespace nfeitens {

namespace {

const Decimal kCemImpostoItem = Decimal::fromInt(100);

Decimal decimalDoImpostoItem(Currency c)
{
    return Decimal::fromCurrency(c);
}

// v × taxa / 100, exact to the ten places of Decimal.
Decimal porcentoImpostoItem(Decimal v, Decimal taxa)
{
    return v * taxa / kCemImpostoItem;
}

// One non-zero percentage is enough to run the interstate computation.
bool algumaPartilhaImpostoItem(const ItemNota& i)
{
    return !i.percBaseUfDest.isZero() || !i.percAliqIntUfDest.isZero() || !i.percAliqUfEnvolvidas.isZero()
           || !i.percPartilhaUfDest.isZero() || !i.percFundoPobreza.isZero();
}

// Only derived figures are cleared; the percentages entered by the user are not touched.
void zeraPartilhaImpostoItem(ItemNota& i)
{
    i.percDifalPartilhado = i.percPartilhaUfRemetente = Decimal();
    i.valorBaseUfDest = i.valorAliqIntUfDest = i.valorAliqUfEnvolvidas = i.valorDifalPartilhado = Currency();
    i.valorPartilhaUfDest = i.valorFundoPobreza = i.totalIcmsRecolhidoDest = i.valorPartilhaUfRemetente = Currency();
}

}  // namespace

// The codes count from 0, and a value other than 0 or 1 falls back to the normal regime.
RegimeEmitente RegimePorCodigo(int geralRegimeCrt)
{
    switch (geralRegimeCrt) {
    case 0: return RegimeEmitente::SimplesNacional;
    case 1: return RegimeEmitente::SimplesExcesso;
    default: return RegimeEmitente::Normal;
    }
}

Currency Arredonda(Decimal valor)
{
    return valor.roundABNT(2).toCurrency();
}

Currency TotalItem(Decimal qtd, Decimal valorUn)
{
    return Arredonda(qtd * valorUn);
}

// A reduction of zero or less returns the base unchanged. With 33.33, 1000.00 loses 333.30 and
// becomes 666.70.
Currency BaseReduzida(Currency base, Decimal reducao)
{
    if (reducao <= Decimal()) return base;
    const Decimal b = decimalDoImpostoItem(base);
    return Arredonda(b - porcentoImpostoItem(b, reducao));
}

Currency ValorPorAliquota(Currency base, Decimal aliquota)
{
    return Arredonda(porcentoImpostoItem(decimalDoImpostoItem(base), aliquota));
}

// The margin is added first and the reduction taken from the enlarged figure: 1000.00 with a
// margin of 40 is 1400.00, and a reduction of 10 leaves 1260.00. Rounding happens once, at the
// end.
Currency BaseSubstituicao(Currency total, Decimal mva, Decimal reducaoSt)
{
    const Decimal t = decimalDoImpostoItem(total);
    const Decimal comMargem = t + porcentoImpostoItem(t, mva);
    return Arredonda(comMargem - porcentoImpostoItem(comMargem, reducaoSt));
}

// The item's own ICMS is deducted from the tax on the substitution base: 1260.00 at 18 is 226.80,
// less 180.00 leaves 46.80. When the own ICMS is larger the result is zero, never negative.
Currency ValorSubstituicao(Currency baseSt, Decimal aliquotaSt, Currency valorIcms)
{
    const Currency v = Arredonda(porcentoImpostoItem(decimalDoImpostoItem(baseSt), aliquotaSt) - decimalDoImpostoItem(valorIcms));
    return v.isNegative() ? Currency() : v;
}

Currency ValorDiferido(Currency valorIcms, Decimal pdif)
{
    return ValorPorAliquota(valorIcms, pdif);
}

Currency ValorIpiPorUnidade(Decimal qtdUnPadrao, Decimal valorUn)
{
    return Arredonda(qtdUnPadrao * valorUn);
}

// Case and surrounding spaces are ignored; anything but P, an empty type included, means
// calculation by unit.
bool IpiPorPercentual(const ItemNota& item)
{
    return item.ipiTipoCalculo.trimmed().compare(QLatin1String("P"), Qt::CaseInsensitive) == 0;
}

bool CstTributadoPisCofins(const QString& cst)
{
    const QString c = cst.trimmed();
    return c == QLatin1String("01") || c == QLatin1String("02");
}

// Both rate steps read this base, so a full calculation runs it before them.
void PartilhaBase(ItemNota& i)
{
    i.valorBaseUfDest = ValorPorAliquota(i.valorTotal, i.percBaseUfDest);
}

// With a base of 1000.00 and rates of 18 and 12, the difference is 6 points and 60.00. Each rate
// step calls this, so the figures are final only once both amounts are current.
void PartilhaDiferenca(ItemNota& i)
{
    i.percDifalPartilhado = i.percAliqIntUfDest - i.percAliqUfEnvolvidas;
    i.valorDifalPartilhado = i.valorAliqIntUfDest - i.valorAliqUfEnvolvidas;
}

void PartilhaAliquotaInterna(ItemNota& i)
{
    i.valorAliqIntUfDest = ValorPorAliquota(i.valorBaseUfDest, i.percAliqIntUfDest);
    PartilhaDiferenca(i);
}

void PartilhaAliquotaEnvolvidas(ItemNota& i)
{
    i.valorAliqUfEnvolvidas = ValorPorAliquota(i.valorBaseUfDest, i.percAliqUfEnvolvidas);
    PartilhaDiferenca(i);
}

void PartilhaFundoPobreza(ItemNota& i)
{
    i.valorFundoPobreza = ValorPorAliquota(i.valorTotal, i.percFundoPobreza);
}

// The sender gets what the destination leaves: with 80 for the destination and a difference of
// 60.00, the shares are 48.00 and 12.00. Under SimplesNacional the sender's part is zero.
void PartilhaRemetente(ItemNota& i, RegimeEmitente regime)
{
    if (regime == RegimeEmitente::SimplesNacional) {
        i.percPartilhaUfRemetente = Decimal();
        i.valorPartilhaUfRemetente = Currency();
        return;
    }
    i.percPartilhaUfRemetente = kCemImpostoItem - i.percPartilhaUfDest;
    i.valorPartilhaUfRemetente = ValorPorAliquota(i.valorDifalPartilhado, i.percPartilhaUfRemetente);
}

// The difference must be up to date before this runs, as both shares are taken from it.
void PartilhaDestino(ItemNota& i, RegimeEmitente regime)
{
    i.valorPartilhaUfDest = ValorPorAliquota(i.valorDifalPartilhado, i.percPartilhaUfDest);
    i.totalIcmsRecolhidoDest = i.valorPartilhaUfDest;
    PartilhaRemetente(i, regime);
}

// A null profile does not keep the old data: the fields are overwritten with the defaults of an
// empty PerfilFiscal. The IPI calculation type, its unit figures and the interstate percentages do
// not come from the profile and stay as the row has them.
void CopiaPerfil(ItemNota& i, const PerfilFiscal* perfil)
{
    const PerfilFiscal vazio;
    const PerfilFiscal& p = perfil ? *perfil : vazio;
    i.cfop = p.cfop;
    i.issqn = p.issqn;
    i.ipi = p.ipi;
    i.icms = p.icms;
    i.pis = p.pis;
    i.cofins = p.cofins;
    i.reducao = p.reducao;
    i.icmsSubst = p.icmsSubst;
    i.porcSubst = p.porcSubst;
    i.codigoCfop = p.codigo;
    i.cstIcms = p.cstIcms;
    i.cstPis = p.cstPis;
    i.cstCofins = p.cstCofins;
    i.cstIpi = p.cstIpi;
    i.cstIssqn = p.cstIssqn;
    i.pCredSn = p.pCredSn;
    i.mvaAjustado = p.mvaAjustado;
    i.reducaoIssqn = p.reducaoIssqn;
    i.pdif = p.pdif;
    i.cenqIpi = p.cenqIpi.trimmed().isEmpty() ? QStringLiteral("999") : p.cenqIpi;
}

// Results are cleared first, so a tax that does not apply keeps nothing from an earlier
// calculation.
void CalculaImpostos(ItemNota& i, RegimeEmitente regime)
{
    i.reducaoPis = i.reducaoCofins = i.reducaoIpi = Decimal();
    i.baseIcms = i.valorIcms = i.vdif = Currency();
    i.basePis = i.valorPis = i.baseCofins = i.valorCofins = Currency();
    i.baseIssqn = i.valorIssqn = Currency();
    // A service carries none of the product taxes, and the interstate fields are left as they
    // were.
    if (i.servico()) {
        i.baseIpi = i.valorIpi = i.baseSubs = i.valorSubs = Currency();
        return;
    }
    // This precedes substitution because valorIcms is deducted there; with no rate it stays at the
    // zero set above and nothing is deducted.
    if (i.icms > Decimal()) {
        i.baseIcms = BaseReduzida(i.valorTotal, i.reducao);
        i.valorIcms = ValorPorAliquota(i.baseIcms, i.icms);
        if (i.pdif > Decimal()) i.vdif = ValorDiferido(i.valorIcms, i.pdif);
    }
    if (i.icmsSubst > Decimal()) {
        i.baseSubs = BaseSubstituicao(i.valorTotal, i.mvaAjustado, i.porcSubst);
        i.valorSubs = ValorSubstituicao(i.baseSubs, i.icmsSubst, i.valorIcms);
    } else {
        i.baseSubs = i.valorSubs = Currency();
    }
    // This code takes precedence over the calculation type, so no IPI arises even when a rate or
    // unit figures are present.
    if (i.cstIpi.trimmed() == QLatin1String("52")) {
        i.ipi = Decimal();
        i.baseIpi = i.valorIpi = Currency();
    } else if (IpiPorPercentual(i)) {
        i.ipiQtdUnPadrao = i.ipiValorUn = Decimal();
        if (i.ipi > Decimal()) {
            i.baseIpi = i.valorTotal;
            i.valorIpi = ValorPorAliquota(i.baseIpi, i.ipi);
        } else {
            i.baseIpi = i.valorIpi = Currency();
        }
    } else {
        i.ipi = Decimal();
        i.baseIpi = Currency();
        i.valorIpi = ValorIpiPorUnidade(i.ipiQtdUnPadrao, i.ipiValorUn);
    }
    if (CstTributadoPisCofins(i.cstPis)) {
        i.basePis = i.valorTotal;
        i.valorPis = ValorPorAliquota(i.basePis, i.pis);
    }
    if (CstTributadoPisCofins(i.cstCofins)) {
        i.baseCofins = i.valorTotal;
        i.valorCofins = ValorPorAliquota(i.baseCofins, i.cofins);
    }
    // The early return keeps an ordinary item from receiving a sender's share of 100 percent,
    // which PartilhaRemetente would derive from a destination share of 0.
    if (!algumaPartilhaImpostoItem(i)) {
        zeraPartilhaImpostoItem(i);
        return;
    }
    PartilhaBase(i);
    PartilhaAliquotaInterna(i);
    PartilhaAliquotaEnvolvidas(i);
    PartilhaFundoPobreza(i);
    PartilhaDestino(i, regime);
}

// item is taken by value, so the caller's row changes only if the result is assigned back to it.
ItemNota ImpostosDoItem(ItemNota item, const PerfilFiscal* perfil, RegimeEmitente regime)
{
    CopiaPerfil(item, perfil);
    CalculaImpostos(item, regime);
    return item;
}

}  // namespace nfeitens
