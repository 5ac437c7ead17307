#pragma once
// The rules of the item tax dialog, headless: they work on a copy of the item row and run as
// explicit calls, in the order the dialog runs them (a value stored where a rule watches runs that
// rule). Every figure comes from the computations of the item tax rule (imposto_item.h). The
// copy reaches the row only through Confirmar; a dialog cancelled leaves the row as it was.

#include "invoicing/emissao/itens/imposto_item.h"

namespace nfeitens {

enum class ListaCstItem { Icms, Pis, Cofins, Ipi };

class EdicaoImpostos {
public:
    // permiteAlterar: false while the note is not being edited, or is authorised, cancelled or voided.
    EdicaoImpostos(const ItemNota& item, RegimeEmitente regime, bool permiteAlterar);

    const ItemNota& Item() const { return m_item; }
    bool PermiteAlterar() const { return m_permite; }
    bool Confirmado() const { return m_confirmado; }

    // A code chosen from a list by its item text: the first three characters are stored
    // ("01 " for the two-digit codes); ICMS "202" sets the ICMS base to the item total, IPI "52"
    // clears the IPI.
    void EscolherCst(ListaCstItem lista, const QString& textoItem);

    void EntrarBaseIcms(Currency v);
    void EntrarAliquotaIcms(Decimal v);
    void EntrarReducao(Decimal v);
    void EntrarBaseSubs(Currency v);
    void EntrarAliquotaSubs(Decimal v);
    void EntrarReducaoSubs(Decimal v);
    void EntrarMva(Decimal v);
    void EntrarPis(Decimal v);
    void EntrarCofins(Decimal v);
    void EntrarTipoCalculoIpi(const QString& v);
    void EntrarBaseIpi(Currency v);
    void EntrarAliquotaIpi(Decimal v);
    void EntrarQtdUnPadraoIpi(Decimal v);
    void EntrarValorUnIpi(Decimal v);
    // Interstate percentages: an empty editor (nullopt) computes nothing, an entered 0 does.
    void EntrarPercBaseUfDest(std::optional<Decimal> v);
    void EntrarPercAliqIntUfDest(std::optional<Decimal> v);
    void EntrarPercAliqUfEnvolvidas(std::optional<Decimal> v);
    void EntrarPercFundoPobreza(std::optional<Decimal> v);
    void EntrarPercPartilhaUfDest(std::optional<Decimal> v);
    // Any other column, stored as typed with no rule (bases and reductions of PIS and COFINS, the
    // deferral rate, the credit rate, the values withheld earlier, the returned IPI ...).
    void Definir(const ColunaItem& coluna, const QString& valor);

    // The IPI mode: by percentage the unit fields are 0 and locked; otherwise base, reduction and
    // rate are 0 and locked.
    bool CamposIpiPercentualEditaveis() const { return IpiPorPercentual(m_item); }

    // "&Confirmar": the copy is the row's from now on.
    void Confirmar() { m_confirmado = true; }

private:
    enum class Origem { Usuario, RegraReducao };
    void regraIcms(bool entradaBase, Origem origem);
    void regraReducao();
    void regraSt(bool entradaBase);
    void regraReducaoSt();
    void regraModoIpi();
    void regraValorIpiPercentual();
    void regraValorIpiUnidade();

    ItemNota m_item;
    RegimeEmitente m_regime;
    bool m_permite;
    bool m_confirmado = false;
};

}  // namespace nfeitens
