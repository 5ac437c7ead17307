#pragma once
// The item step of the NF-e generation: one det per nota2 row, from the row's own stored columns
// (the item tax rule computed them), with the note's discount, freight, insurance and other
// expenses spread over the product items by one rule, and the sums the totals and the additional
// information need.
//
// The ICMS codes are rows of one table (kCodigosIcmsNFe): each code its own group, the own-ICMS,
// ST, deferral, retained-ST and credit parts filled by one mapping for every code that carries
// them (vBCST base_subs, pICMSST icms_subst, vICMSST valor_subs, pRedBCST porc_subst, pMVAST
// mva_ajustado). A code the table lacks (ad rem codes whose amounts no column holds included)
// stops the note in the product check. PIS and COFINS follow one rule: each code its own CST, the
// row's stored base, rate and value.

#include "invoicing/emissao/geracao/dados_geracao.h"
#include "fiscal/nfe/model/pcnnfe.h"
#include "platform/currency.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace nfegeracao {

// The shares of an amount over the items, in item order: R2(T × A / P) for each product item, cut
// at what is left of A, the last product item taking the remainder, none below 0; a service item
// (nullopt) gets 0. Empty when A > 0 and the product items total nothing.
std::optional<std::vector<Currency>> RatearNFe(Currency valor, const std::vector<std::optional<Currency>>& totais);

// One ICMS code of the table.
struct CodigoIcmsNFe {
    QStringView codigo;
    bool simples;      // a CSOSN of the Simples Nacional emitter (geral_regimecrt 0)
    TpcnCSTIcms cst;
    TpcnCSOSNIcms csosn;
    bool proprio;      // vBC, pICMS, vICMS, pRedBC
    bool st;           // the ST mapping
    bool diferido;     // CST 51: vICMSOp, pDif, vICMSDif, vICMS the rest
    bool retido;       // ST withheld earlier
    bool credito;      // pCredSN, vCredICMSSN (added to the note's credit sum when `somaCredito`)
    bool somaCredito;
    bool desonerado;   // motDesICMS
};
// The row of the item's code under the regime; nullptr when the table has none. A CST of three
// digits carries the origin first.
const CodigoIcmsNFe* CodigoIcms(const QString& cstIcms, int regimeCrt);

// The reasons the row cannot be written (ICMS, PIS, COFINS codes and the origin), each a text of the
// product check; empty when none.
QStringList MotivosCodigosItem(const ItemGeracaoNFe& item, int regimeCrt);

struct ContextoItensNFe {
    int regimeCrt = 2;
    bool controlaArma = false;
    bool partilha = false;   // the interstate sharing group is due (date, destination, consumer)
    QString ufCliente;
    int municipioCliente = 0;
};

struct SomasItensNFe {
    Currency tribImportacao, tribFederal, tribEstadual, tribMunicipal;
    Currency vST, vPIS, vCOFINS, vISS;
    Currency credito;          // vCredICMSSN of the CSOSN 101 items
    Currency aliquotaCredito;  // pCredSN of the last of them
    Currency vFCPUFDest, vICMSUFDest, vICMSUFRemet;
};

struct RateioItemNFe {
    Currency desconto, frete, seguro, outros;
};

// The items' amounts as each det writes them (to cents), summed while the dets are filled, and
// checked against the totals the note writes: the same sums an authority adds up, taken once from
// the values going out rather than read back from the written document.
class SomasEscritasNFe {
public:
    // `v400`: the layout is 4.00 (a service item there is also one with a service code alone).
    void Somar(const TDetCollectionItem& det, bool v400);
    // The differences, empty when none; and the note's value against the sum of its parts.
    QStringList Diferencas(const TTotal& total) const;

private:
    Currency vBC, vICMS, vBCST, vST, vProd, vFrete, vSeg, vDesc, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vTotTrib,
        vFCPUFDest, vICMSUFDest, vICMSUFRemet, vServ, vISS;
};

// Fills one det; the sums follow. A row whose code or origin cannot be written raises its text.
void PreencherItemNFe(TDetCollectionItem& det, const ItemGeracaoNFe& item, int nItem, const RateioItemNFe& rateio,
                      const ContextoItensNFe& ctx, SomasItensNFe& somas);

// The origin digit of classifica_origem; empty when its first character is no digit.
std::optional<TpcnOrigemMercadoria> OrigemProduto(const QString& classificaOrigem);

}  // namespace nfegeracao
