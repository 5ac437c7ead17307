// Transport code tables (modal, road vehicle, owner, referenced paper invoice, load units, navigation),
// the yes/no indicator, and the route and intermediation of an NF-e import declaration.

#include "fiscal/framework/pcnconversao.h"

// Maps transport members, the yes/no indicator and the import route and intermediation to text
// codes and back, one constant table per type. Each QVR_CODE_PAIR_DEF line builds the writer and
// the reader from the same table, so a changed row affects both directions. Modal and unit of
// measure also have a table of printed words, used by the two functions at the end.
constexpr CodeRow<TpcteModal> kTpModal[] = {
    {mdRodoviario, u"01"},
    {mdAereo, u"02"},
    {mdAquaviario, u"03"},
    {mdFerroviario, u"04"},
    {mdDutoviario, u"05"},
    {mdMultimodal, u"06"},
};
QVR_CODE_PAIR_DEF(TpcteModal, TpModalToStr, StrToTpModal, kTpModal)

constexpr CodeRow<TpcteTipoRodado> kTpRodado[] = {
    {trNaoAplicavel, u"00"},
    {trTruck, u"01"},
    {trToco, u"02"},
    {trCavaloMecanico, u"03"},
    {trVAN, u"04"},
    {trUtilitario, u"05"},
    {trOutros, u"06"},
};
// "00" is a real code meaning not applicable, not a missing value; the body type table below
// follows the same rule.
QVR_CODE_PAIR_DEF(TpcteTipoRodado, TpRodadoToStr, StrToTpRodado, kTpRodado)

constexpr CodeRow<TpcteTipoCarroceria> kTpCarroceria[] = {
    {tcNaoAplicavel, u"00"},
    {tcAberta, u"01"},
    {tcFechada, u"02"},
    {tcGraneleira, u"03"},
    {tcPortaContainer, u"04"},
    {tcSider, u"05"},
};
QVR_CODE_PAIR_DEF(TpcteTipoCarroceria, TpCarroceriaToStr, StrToTpCarroceria, kTpCarroceria)

constexpr CodeRow<TpcteProp> kTpProp[] = {
    {tpTACAgregado, u"0"},
    {tpTACIndependente, u"1"},
    {tpOutros, u"2"},
};
QVR_CODE_PAIR_DEF(TpcteProp, TpPropToStr, StrToTpProp, kTpProp)

constexpr CodeRow<TpcteModeloNF> kModeloNF[] = {
    {moNF011AAvulsa, u"01"},
    {moNFProdutor, u"04"},
};
// The codes skip from "01" to "04", so they can't be derived from the member's position.
QVR_CODE_PAIR_DEF(TpcteModeloNF, ModeloNFToStr, StrToModeloNF, kModeloNF)

constexpr CodeRow<TUnidMed> kUnidMed[] = {
    {uM3, u"00"},
    {uKG, u"01"},
    {uTON, u"02"},
    {uUNIDADE, u"03"},
    {uLITROS, u"04"},
    {uMMBTU, u"05"},
};
QVR_CODE_PAIR_DEF(TUnidMed, UnidMedToStr, StrToUnidMed, kUnidMed)

constexpr CodeRow<TpcnUnidTransp> kUnidTransp[] = {
    {utRodoTracao, u"1"},
    {utRodoReboque, u"2"},
    {utNavio, u"3"},
    {utBalsa, u"4"},
    {utAeronave, u"5"},
    {utVagao, u"6"},
    {utOutros, u"7"},
};
QVR_CODE_PAIR_DEF(TpcnUnidTransp, UnidTranspToStr, StrToUnidTransp, kUnidTransp)

constexpr CodeRow<TpcnUnidCarga> kUnidCarga[] = {
    {ucContainer, u"1"},
    {ucULD, u"2"},
    {ucPallet, u"3"},
    {ucOutros, u"4"},
};
QVR_CODE_PAIR_DEF(TpcnUnidCarga, UnidCargaToStr, StrToUnidCarga, kUnidCarga)

constexpr CodeRow<TTipoNavegacao> kTpNavegacao[] = {
    {tnInterior, u"0"},
    {tnCabotagem, u"1"},
};
QVR_CODE_PAIR_DEF(TTipoNavegacao, TpNavegacaoToStr, StrToTpNavegacao, kTpNavegacao)

constexpr CodeRow<TIndicador> kTIndicador[] = {
    {tiSim, u"1"},
    {tiNao, u"0"},
};
// tiSim comes first but carries "1", and tiNao carries "0"; a code taken from the row position
// would swap yes and no.
QVR_CODE_PAIR_DEF(TIndicador, TIndicadorToStr, StrToTIndicador, kTIndicador)

constexpr CodeRow<TpcnTipoViaTransp> kTipoViaTransp[] = {
    {tvMaritima, u"1"},
    {tvFluvial, u"2"},
    {tvLacustre, u"3"},
    {tvAerea, u"4"},
    {tvPostal, u"5"},
    {tvFerroviaria, u"6"},
    {tvRodoviaria, u"7"},
    {tvConduto, u"8"},
    {tvMeiosProprios, u"9"},
    {tvEntradaSaidaFicta, u"10"},
    {tvCourier, u"11"},
    {tvEmMaos, u"12"},
    {tvPorReboque, u"13"},
};
// These codes have no leading zero and grow to two digits: tvMeiosProprios is "9" and
// tvEntradaSaidaFicta is "10". Padding them like the modal codes would give "01", which has no row
// here.
QVR_CODE_PAIR_DEF(TpcnTipoViaTransp, TipoViaTranspToStr, StrToTipoViaTransp, kTipoViaTransp)

constexpr CodeRow<TpcnTipoIntermedio> kTipoIntermedio[] = {
    {tiContaPropria, u"1"},
    {tiContaOrdem, u"2"},
    {tiEncomenda, u"3"},
};
QVR_CODE_PAIR_DEF(TpcnTipoIntermedio, TipoIntermedioToStr, StrToTipoIntermedio, kTipoIntermedio)

namespace {

constexpr CodeRow<TpcteModal> kTpModalTexto[] = {
    {mdRodoviario, u"RODOVIÁRIO"},
    {mdAereo, u"AÉREO"},
    {mdAquaviario, u"AQUAVIÁRIO"},
    {mdFerroviario, u"FERROVIÁRIO"},
    {mdDutoviario, u"DUTOVIÁRIO"},
    {mdMultimodal, u"MULTIMODAL"},
};

// Printed abbreviations, not codes: uUNIDADE is "03" in kUnidMed but prints as "UND", and uLITROS
// is "04" but prints as "LT".
constexpr CodeRow<TUnidMed> kUnidMedDescricao[] = {
    {uM3, u"M3"},
    {uKG, u"KG"},
    {uTON, u"TON"},
    {uUNIDADE, u"UND"},
    {uLITROS, u"LT"},
    {uMMBTU, u"MMBTU"},
};

} // namespace

// Gives the upper-case name, so mdAereo yields "AÉREO", where TpModalToStr yields "02".
QString TpModalToStrText(TpcteModal modal)
{
    return EnumeradoToStr<TpcteModal>(modal, kTpModalTexto);
}

QString UnidMedToDescricaoStr(TUnidMed unidade)
{
    // Searches the table directly to supply its own fallback: a unit without a row gives a null
    // pointer and prints "NÃO DEFINIDO". The code field holds the printed word here, so uTON gives
    // "TON". The null test must come before r is read.
    const auto* r = codetable::findLastByValue(std::span<const CodeRow<TUnidMed>>(kUnidMedDescricao), unidade);
    return r ? r->code.toString() : QStringLiteral("NÃO DEFINIDO");
}
