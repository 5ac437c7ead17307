#pragma once
// The emitter's tax regime as the fiscal parameters store it ("geral_regimecrt": 0 Simples Nacional,
// 1 Simples Nacional - excesso de sublimite, 2 Regime Normal, 3 Simples Nacional - MEI) and the code
// each document's layout writes for it: one table, read by every fill (NF-e and NFC-e CRT, CT-e CRT,
// CF-e SAT cRegTrib, the national NFS-e's opSimpNac). The MDF-e's layout has no regime field. An
// empty or unknown stored value has no row: the fill refuses it rather than guess.

#include <QString>
#include <QStringView>

#include <optional>

namespace regimetributario {

enum class Documento { NFe, NFCe, SAT, CTe, MDFe, NFSe };

struct LinhaRegime {
    int armazenado;        // the parameters' value
    QStringView rotulo;    // as the parameters' list shows it
    QStringView nfe;       // CRT of the NF-e and the NFC-e (1 to 4)
    QStringView cte;       // CRT of the CT-e (1 to 4)
    QStringView sat;       // cRegTrib of the CF-e SAT (1 Simples Nacional, 3 Regime Normal)
    QStringView nfse;      // opSimpNac of the national NFS-e (1 not opting, 2 MEI, 3 ME/EPP)
    bool csosn;            // the ICMS of the items by CSOSN (CRT 1 and 4) rather than by CST
};

inline constexpr LinhaRegime kRegimes[] = {
    {0, u"Simples Nacional", u"1", u"1", u"1", u"3", true},
    {1, u"Simples Nacional - Excesso de Sublimite da Receita Bruta", u"2", u"2", u"1", u"3", false},
    {2, u"Regime Normal", u"3", u"3", u"3", u"1", false},
    {3, u"Simples Nacional - Microempreendedor Individual - MEI", u"4", u"4", u"1", u"2", true},
};

// The row of a stored value (its text as the column holds it, blanks ignored).
inline const LinhaRegime* Regime(int armazenado)
{
    for (const LinhaRegime& l : kRegimes)
        if (l.armazenado == armazenado) return &l;
    return nullptr;
}
inline const LinhaRegime* Regime(const QString& armazenado)
{
    bool ok = false;
    const int v = armazenado.trimmed().toInt(&ok);
    return ok ? Regime(v) : nullptr;
}

// The layout's code for the stored value: empty when the value has no row or the layout no field.
inline QString Codigo(Documento d, int armazenado)
{
    const LinhaRegime* l = Regime(armazenado);
    if (!l) return QString();
    switch (d) {
    case Documento::NFe:
    case Documento::NFCe: return l->nfe.toString();
    case Documento::CTe: return l->cte.toString();
    case Documento::SAT: return l->sat.toString();
    case Documento::NFSe: return l->nfse.toString();
    case Documento::MDFe: break;
    }
    return QString();
}

// Whether the items' ICMS goes by CSOSN for the stored value (an unknown value: by CST).
inline bool ItensPorCSOSN(int armazenado)
{
    const LinhaRegime* l = Regime(armazenado);
    return l && l->csosn;
}

}  // namespace regimetributario
