/*
 * Applies the tax dialog's entries to a private copy of the item, recalculating what depends on
 * each one. An entry method stores its value and then runs the matching rule, or the interstate
 * computations shared with the full item calculation. ICMS and its substitution reapply their
 * reduction when a base is entered, which is why their rules call each other. With editing not
 * allowed, the entry methods return without touching the copy. Confirmar only raises a flag: the
 * owner of the dialog reads it and takes Item().
 */
#include "invoicing/emissao/itens/edicao_impostos.h"

#include "invoicing/config/cadastros/cst.h"

namespace nfeitens {

namespace {

// IPI is answered after the switch, so every path returns a value; with no default label, a
// compiler can warn when a list is added to the enum.
fiscalconfig::ImpostoCst impostoDaListaEdicao(ListaCstItem l)
{
    switch (l) {
    case ListaCstItem::Icms: return fiscalconfig::ImpostoCst::Icms;
    case ListaCstItem::Pis: return fiscalconfig::ImpostoCst::Pis;
    case ListaCstItem::Cofins: return fiscalconfig::ImpostoCst::Cofins;
    case ListaCstItem::Ipi: break;
    }
    return fiscalconfig::ImpostoCst::Ipi;
}

}  // namespace

// Opening an editable dialog may already change the copy, because the fields of the IPI mode not
// in use are zeroed. valorIpi is kept.
EdicaoImpostos::EdicaoImpostos(const ItemNota& item, RegimeEmitente regime, bool permiteAlterar)
    : m_item(item), m_regime(regime), m_permite(permiteAlterar)
{
    // A locked dialog shows the row as it is: nothing is recomputed on it.
    if (m_permite) regraModoIpi();
}

// The stored code may carry a trailing space, hence the trimming before each comparison.
void EdicaoImpostos::EscolherCst(ListaCstItem lista, const QString& textoItem)
{
    if (!m_permite) return;
    const QString codigo = fiscalconfig::CodigoCst(impostoDaListaEdicao(lista), textoItem);
    switch (lista) {
    case ListaCstItem::Icms:
        m_item.cstIcms = codigo;
        // The base restarts from the item total and then passes through the reduction: a total of
        // 1000.00 with a reduction of 10 ends as a base of 900.00, and the ICMS is computed on
        // that.
        if (codigo.trimmed() == QLatin1String("202")) {
            m_item.baseIcms = m_item.valorTotal;
            regraIcms(true, Origem::Usuario);
        }
        break;
    case ListaCstItem::Pis: m_item.cstPis = codigo; break;
    case ListaCstItem::Cofins: m_item.cstCofins = codigo; break;
    case ListaCstItem::Ipi:
        m_item.cstIpi = codigo;
        if (codigo.trimmed() == QLatin1String("52")) {
            m_item.baseIpi = m_item.valorIpi = Currency();
            m_item.reducaoIpi = m_item.ipi = Decimal();
        }
        break;
    }
}

// origem stops an endless loop: regraReducao ends by calling this rule, which would otherwise call
// it again. With a total of 1000.00 and a reduction of 10, the first pass restores the base to
// 1000.00 and the second makes it 900.00; at a rate of 18 the ICMS is 162.00.
void EdicaoImpostos::regraIcms(bool entradaBase, Origem origem)
{
    ItemNota& i = m_item;
    if (entradaBase && i.reducao > Decimal() && origem != Origem::RegraReducao) {
        // The base typed is reduced again: first back to the total, then by the reduction.
        const Decimal r = i.reducao;
        i.reducao = Decimal();
        regraReducao();
        i.reducao = r;
        regraReducao();
    }
    // Without a rate there is neither ICMS nor a deferred part, though the base stays as entered.
    if (i.icms <= Decimal()) {
        i.valorIcms = i.vdif = Currency();
        return;
    }
    i.valorIcms = ValorPorAliquota(i.baseIcms, i.icms);
    if (i.pdif > Decimal()) i.vdif = ValorDiferido(i.valorIcms, i.pdif);
}

void EdicaoImpostos::regraReducao()
{
    ItemNota& i = m_item;
    if (i.reducao <= Decimal()) {
        // An item with no total keeps the base it has, as there is nothing to restore it from.
        if (i.valorTotal > Currency()) i.baseIcms = i.valorTotal;
    } else if (i.baseIcms > Currency()) {
        i.baseIcms = BaseReduzida(i.baseIcms, i.reducao);
    }
    regraIcms(true, Origem::RegraReducao);
}

// A base entered is taken as unreduced: 1400.00 with porcSubst 10 becomes 1260.00. A change of
// rate passes entradaBase false, so the base is not reduced a second time.
void EdicaoImpostos::regraSt(bool entradaBase)
{
    ItemNota& i = m_item;
    if (entradaBase && i.porcSubst > Decimal()) {
        const Decimal r = i.porcSubst;
        i.porcSubst = Decimal();
        regraReducaoSt();
        i.porcSubst = r;
        regraReducaoSt();
    }
    if (i.icmsSubst > Decimal()) i.valorSubs = ValorSubstituicao(i.baseSubs, i.icmsSubst, i.valorIcms);
}

void EdicaoImpostos::regraReducaoSt()
{
    ItemNota& i = m_item;
    if (i.porcSubst > Decimal() && i.baseSubs > Currency()) i.baseSubs = BaseReduzida(i.baseSubs, i.porcSubst);
}

// The two modes exclude each other, so the inputs of the other one are cleared and cannot be
// mistaken for data in use.
void EdicaoImpostos::regraModoIpi()
{
    ItemNota& i = m_item;
    if (IpiPorPercentual(i)) {
        i.ipiQtdUnPadrao = i.ipiValorUn = Decimal();
    } else {
        i.baseIpi = Currency();
        i.reducaoIpi = i.ipi = Decimal();
    }
}

void EdicaoImpostos::regraValorIpiPercentual()
{
    m_item.valorIpi = ValorPorAliquota(m_item.baseIpi, m_item.ipi);
}

void EdicaoImpostos::regraValorIpiUnidade()
{
    m_item.valorIpi = ValorIpiPorUnidade(m_item.ipiQtdUnPadrao, m_item.ipiValorUn);
}

void EdicaoImpostos::EntrarBaseIcms(Currency v)
{
    if (!m_permite) return;
    m_item.baseIcms = v;
    regraIcms(true, Origem::Usuario);
}

// The base is left alone here; only the ICMS and, with a deferral rate, its deferred part follow
// the new rate.
void EdicaoImpostos::EntrarAliquotaIcms(Decimal v)
{
    if (!m_permite) return;
    m_item.icms = v;
    regraIcms(false, Origem::Usuario);
}

void EdicaoImpostos::EntrarReducao(Decimal v)
{
    if (!m_permite) return;
    m_item.reducao = v;
    regraReducao();
}

void EdicaoImpostos::EntrarBaseSubs(Currency v)
{
    if (!m_permite) return;
    m_item.baseSubs = v;
    regraSt(true);
}

void EdicaoImpostos::EntrarAliquotaSubs(Decimal v)
{
    if (!m_permite) return;
    m_item.icmsSubst = v;
    regraSt(false);
}

void EdicaoImpostos::EntrarReducaoSubs(Decimal v)
{
    if (!m_permite) return;
    m_item.porcSubst = v;
    regraReducaoSt();
}

void EdicaoImpostos::EntrarMva(Decimal v)
{
    if (!m_permite) return;
    m_item.mvaAjustado = v;
    if (m_item.cstIcms.trimmed() != QLatin1String("202")) return;
    // The reduction is passed as zero because regraSt applies porcSubst next; passing it here
    // would reduce the base twice. A total of 1000.00 with a margin of 40 gives 1400.00 before
    // that reduction.
    m_item.baseSubs = BaseSubstituicao(m_item.valorTotal, v, Decimal());
    regraSt(true);
}

void EdicaoImpostos::EntrarPis(Decimal v)
{
    if (!m_permite) return;
    m_item.pis = v;
    m_item.valorPis = ValorPorAliquota(m_item.basePis, v);
}

void EdicaoImpostos::EntrarCofins(Decimal v)
{
    if (!m_permite) return;
    m_item.cofins = v;
    m_item.valorCofins = ValorPorAliquota(m_item.baseCofins, v);
}

void EdicaoImpostos::EntrarTipoCalculoIpi(const QString& v)
{
    if (!m_permite) return;
    m_item.ipiTipoCalculo = v;
    regraModoIpi();
}

// The entry is stored even when zero, but only a positive one recomputes valorIpi. The other three
// IPI figures follow the same pattern.
void EdicaoImpostos::EntrarBaseIpi(Currency v)
{
    if (!m_permite) return;
    m_item.baseIpi = v;
    if (v > Currency()) regraValorIpiPercentual();
}

void EdicaoImpostos::EntrarAliquotaIpi(Decimal v)
{
    if (!m_permite) return;
    m_item.ipi = v;
    if (v > Decimal()) regraValorIpiPercentual();
}

void EdicaoImpostos::EntrarQtdUnPadraoIpi(Decimal v)
{
    if (!m_permite) return;
    m_item.ipiQtdUnPadrao = v;
    if (v > Decimal()) regraValorIpiUnidade();
}

void EdicaoImpostos::EntrarValorUnIpi(Decimal v)
{
    if (!m_permite) return;
    m_item.ipiValorUn = v;
    if (v > Decimal()) regraValorIpiUnidade();
}

// An empty editor leaves the earlier percentage in place, unlike an entered 0, which is stored and
// computed.
void EdicaoImpostos::EntrarPercBaseUfDest(std::optional<Decimal> v)
{
    if (!m_permite || !v) return;
    m_item.percBaseUfDest = *v;
    PartilhaBase(m_item);
}

void EdicaoImpostos::EntrarPercAliqIntUfDest(std::optional<Decimal> v)
{
    if (!m_permite || !v) return;
    m_item.percAliqIntUfDest = *v;
    PartilhaAliquotaInterna(m_item);
}

void EdicaoImpostos::EntrarPercAliqUfEnvolvidas(std::optional<Decimal> v)
{
    if (!m_permite || !v) return;
    m_item.percAliqUfEnvolvidas = *v;
    PartilhaAliquotaEnvolvidas(m_item);
}

void EdicaoImpostos::EntrarPercFundoPobreza(std::optional<Decimal> v)
{
    if (!m_permite || !v) return;
    m_item.percFundoPobreza = *v;
    PartilhaFundoPobreza(m_item);
}

// The regime matters here because the sender's share is recomputed along with the destination's.
void EdicaoImpostos::EntrarPercPartilhaUfDest(std::optional<Decimal> v)
{
    if (!m_permite || !v) return;
    m_item.percPartilhaUfDest = *v;
    PartilhaDestino(m_item, m_regime);
}

void EdicaoImpostos::Definir(const ColunaItem& coluna, const QString& valor)
{
    if (!m_permite) return;
    DefinirColuna(m_item, coluna, valor);
}

}  // namespace nfeitens
