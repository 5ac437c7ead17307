// MDF-e code tables and conversions.

#include "fiscal/transport/mdfe/model/pmdfeconversaomdfe.h"

namespace mdfe {

// Tables: constexpr arrays have internal linkage; each is followed by what it defines.

constexpr CodeRow<TTpEmitenteMDFe> kTpEmitente[] = {
    {teTransportadora, u"1"},
    {teTranspCargaPropria, u"2"},
    {teTranspCTeGlobalizado, u"3"},
};
// The macro builds both directions from this one table. The first row doubles as the fallback:
// StrToTpEmitente of "9" sets ok to false and still returns teTransportadora.
QVR_CODE_PAIR_DEF(TTpEmitenteMDFe, TpEmitenteToStr, StrToTpEmitente, kTpEmitente)

constexpr CodeRow<TModalMDFe> kModal[] = {
    {moRodoviario, u"1"},
    {moAereo, u"2"},
    {moAquaviario, u"3"},
    {moFerroviario, u"4"},
};
// A text such as "5" returns moRodoviario, a real modal, so only ok tells a failed reading from a
// true "1".
QVR_CODE_PAIR_DEF(TModalMDFe, ModalToStr, StrToModal, kModal)

constexpr CodeRow<TTransportadorMDFe> kTransportador[] = {
    {ttNenhum, u"0"},
    {ttETC, u"1"},
    {ttTAC, u"2"},
    {ttCTC, u"3"},
};
// Here "none" has a code of its own: "0" reads as ttNenhum with ok true, while an empty text
// matches no row and leaves ok false.
QVR_CODE_PAIR_DEF(TTransportadorMDFe, TTransportadorToStr, StrToTTransportador, kTransportador)

constexpr CodeRow<TRspSegMDFe> kRspSeguro[] = {
    {rsEmitente, u"1"},
    {rsTomadorServico, u"2"},
};
QVR_CODE_PAIR_DEF(TRspSegMDFe, RspSeguroMDFeToStr, StrToRspSeguroMDFe, kRspSeguro)

constexpr CodeRow<TRspSegMDFe> kRspSeguroTexto[] = {
    {rsEmitente, u"EMITENTE"},
    {rsTomadorServico, u"TOMADOR SERVICO"},
};
// Uses the words table instead of the code table above, which must keep "1" and "2" for the XML.
QString RspSeguroMDFeToStrText(TRspSegMDFe valor) { return EnumeradoToStr<TRspSegMDFe>(valor, kRspSeguroTexto); }

// Codes are two digits wide and one above the ordinal: tcGranelSolido is 0 and "01",
// tcPerigosaCargaGeral is 10 and "11". A bare "1" matches no row.
constexpr CodeRow<TCarga> kCarga[] = {
    {tcGranelSolido, u"01"},
    {tcGranelLiquido, u"02"},
    {tcFrigorificada, u"03"},
    {tcConteinerizada, u"04"},
    {tcCargaGeral, u"05"},
    {tcNeogranel, u"06"},
    {tcPerigosaGranelSolido, u"07"},
    {tcPerigosaGranelLiquido, u"08"},
    {tcPerigosaCargaFrigorificada, u"09"},
    {tcPerigosaConteinerizada, u"10"},
    {tcPerigosaCargaGeral, u"11"},
};
QVR_CODE_PAIR_DEF(TCarga, TCargaToStr, StrToTCarga, kCarga)

constexpr CodeRow<TIndPag> kIndPag[] = {
    {ipVista, u"0"},
    {ipPrazo, u"1"},
};
QVR_CODE_PAIR_DEF(TIndPag, TIndPagToStr, StrToTIndPag, kIndPag)

constexpr CodeRow<TComp> kComp[] = {
    {tcValePedagio, u"01"},
    {tcImpostos, u"02"},
    {tcDespesas, u"03"},
    {tcOutros, u"99"},
};
// tcOutros has ordinal 3 but code "99", so a code cannot be worked out from the ordinal.
QVR_CODE_PAIR_DEF(TComp, TCompToStr, StrToTComp, kComp)

constexpr CodeRow<TIndicador> kAltoDesemp[] = {
    {tiSim, u"1"},
    {tiNao, u""},
};
// tiSim stands first and is therefore the fallback: "0" gives ok false together with tiSim, while
// the empty text gives tiNao with ok true. Test ok before using the value.
QVR_CODE_PAIR_DEF(TIndicador, indAltoDesempToStr, StrToindAltoDesemp, kAltoDesemp)

constexpr CodeRow<TtpValePed> kValePed[] = {
    {tvpNenhum, u""},
    {tvpTAG, u"01"},
    {tvpCupom, u"02"},
    {tvpCartao, u"03"},
};
// An empty text and an unknown one such as "04" both return tvpNenhum; ok is true for the first
// and false for the second.
QVR_CODE_PAIR_DEF(TtpValePed, tpValePedToStr, StrTotpValePed, kValePed)

// The layout's categories skip 01, 03, 05 and 09.
constexpr CodeRow<TcategCombVeic> kCategComb[] = {
    {tcNenhum, u""},
    {tcVeicCom2Eixos, u"02"},
    {tcVeicCom3Eixos, u"04"},
    {tcVeicCom4Eixos, u"06"},
    {tcVeicCom5Eixos, u"07"},
    {tcVeicCom6Eixos, u"08"},
    {tcVeicCom7Eixos, u"10"},
    {tcVeicCom8Eixos, u"11"},
    {tcVeicCom9Eixos, u"12"},
    {tcVeicCom10Eixos, u"13"},
    {tcVeicComAcima10Eixos, u"14"},
};
// The gaps are refused, not rounded to a neighbour: "05" gives ok false and tcNenhum, while "07"
// is five axles.
QVR_CODE_PAIR_DEF(TcategCombVeic, categCombVeicToStr, StrTocategCombVeic, kCategComb)

constexpr CodeRow<TtpAntecip> kAntecip[] = {
    {taNenhum, u""},
    {taNaoPermiteAntecipar, u"0"},
    {taPermiteAntecipar, u"1"},
    {taPermiteAnteciparComConfirmacao, u"2"},
};
// The empty text (taNenhum, nothing stated) and "0" (taNaoPermiteAntecipar, a stated refusal) are
// different values and must not be merged.
QVR_CODE_PAIR_DEF(TtpAntecip, tpAntecipToStr, StrTotpAntecip, kAntecip)

constexpr CodeRow<TLayOutMDFe> kServicos[] = {
    {LayMDFeRecepcao, u"MDFeRecepcao"},
    {LayMDFeRetRecepcao, u"MDFeRetRecepcao"},
    {LayMDFeConsulta, u"MDFeConsultaProtocolo"},
    {LayMDFeStatusServico, u"MDFeStatusServico"},
    {LayMDFeEvento, u"RecepcaoEvento"},
    {LayMDFeConsNaoEnc, u"MDFeConsNaoEnc"},
    {LayMDFeDistDFeInt, u"MDFeDistDFeInt"},
    {LayMDFeRecepcaoSinc, u"MDFeRecepcaoSinc"},
};
// Two names do not follow their members: LayMDFeConsulta is "MDFeConsultaProtocolo" and
// LayMDFeEvento is "RecepcaoEvento".
QVR_CODE_PAIR_DEF(TLayOutMDFe, LayOutToServico, ServicoToLayOut, kServicos)

TSchemaMDFe LayOutToSchema(TLayOutMDFe layout)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a service is added.
    switch (layout) {
    case LayMDFeRecepcao:
    // Batch and synchronous sending share the manifest's own schema.
    case LayMDFeRecepcaoSinc: return schMDFe;
    case LayMDFeRetRecepcao: return schconsReciMDFe;
    case LayMDFeConsulta: return schconsSitMDFe;
    case LayMDFeStatusServico: return schconsStatServMDFe;
    // This is the general event schema; the schev members for single event types are not reached
    // from a service.
    case LayMDFeEvento: return schEventoMDFe;
    case LayMDFeConsNaoEnc: return schconsMDFeNaoEnc;
    case LayMDFeDistDFeInt: return schdistDFeInt;
    }
    // Reached only by a value cast from outside the enumeration.
    return schErro;
}

// The schema members by name, in declaration order, without their "sch" prefix.
constexpr QStringView kNomesSchema[] = {
    u"Erro",
    u"MDFe",
    u"EventoMDFe",
    u"consReciMDFe",
    u"consSitMDFe",
    u"consStatServMDFe",
    u"mdfeModalAereo",
    u"mdfeModalAquaviario",
    u"mdfeModalFerroviario",
    u"mdfeModalRodoviario",
    u"evCancMDFe",
    u"evEncMDFe",
    u"evIncCondutorMDFe",
    u"distDFeInt",
    u"consMDFeNaoEnc",
    u"evInclusaoDFeMDFe",
    u"evPagtoOperMDFe",
    u"evConfirmaServMDFe",
    u"evAlteracaoPagtoServMDFe",
};
// The ordinal is the index, so a schema added to TSchemaMDFe needs its name at the same position:
// schevCancMDFe is 10 and finds "evCancMDFe".
QString SchemaMDFeToStr(TSchemaMDFe schema) { return EnumeradoToStr2(int(schema), kNomesSchema); }

// A value that is neither version gives 0.0, which DblToVersaoMDFe in turn refuses.
double VersaoMDFeToDbl(TVersaoMDFe versao) { return versao == ve300 ? 3.0 : versao == ve100 ? 1.0 : 0.0; }

TVersaoMDFe DblToVersaoMDFe(bool &ok, double versao)
{
    ok = true;
    // Exact comparison works here because 1.0 and 3.0 have exact binary forms.
    if (versao == 1.0)
        return ve100;
    if (versao == 3.0)
        return ve300;
    ok = false;
    return ve100;
}

QString GetVersaoModalMDFe(TVersaoMDFe versao, TModalMDFe modal)
{
    // One upper bound is enough as the cast is unsigned. It relies on moFerroviario staying the
    // last modal; beyond this check the modal does not affect the result.
    if (std::uint8_t(modal) > std::uint8_t(moFerroviario))
        return QString();
    if (versao == ve100)
        return QStringLiteral("1.00");
    if (versao == ve300)
        return QStringLiteral("3.00");
    return QString();
}

// Only the events of the MDF-e are listed, although the type is shared. teNaoMapeado comes first
// so that an unknown code falls back to it with ok false.
constexpr CodeRow<TpcnTpEvento> kEventosMDFe[] = {
    {teNaoMapeado, u"-99999"},
    {teCancelamento, u"110111"},
    {teEncerramento, u"110112"},
    {teInclusaoCondutor, u"110114"},
    {teInclusaoDFe, u"110115"},
    {tePagamentoOperacao, u"110116"},
    {teEncerramentoFisco, u"310112"},
    {teRegistroPassagemBRId, u"510620"},
    {teConfirmaServMDFe, u"110117"},
    {teAlteracaoPagtoServMDFe, u"110118"},
};
TpcnTpEvento StrToTpEventoMDFe(bool &ok, const QString &s) { return StrToEnumerado<TpcnTpEvento>(ok, s, kEventosMDFe); }

// The key "MDFe" is the same text that RIDOzMDFe::GetNomeModeloDFe returns.
void RegistrarEventosMDFe() { RegisterStrToTpEventoDFe(&StrToTpEventoMDFe, QStringLiteral("MDFe")); }

namespace {
// Registers the MDF-e event-code reader whenever this unit is linked into the program; the registry is
// built on first use, so the order of static initialisation does not matter.
[[maybe_unused]] const bool kEventosMDFeRegistrados = (RegistrarEventosMDFe(), true);
} // namespace

} // namespace mdfe
