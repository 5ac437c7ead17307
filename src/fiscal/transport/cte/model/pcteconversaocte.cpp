// CT-e code tables and conversions.

#include "fiscal/transport/cte/model/pcteconversaocte.h"

// Tables: constexpr arrays have internal linkage; each is followed by what it defines.

constexpr CodeRow<TpcteFormaPagamento> ktpforPagToStr[] = {
    {fpPago, u"0"},
    {fpAPagar, u"1"},
    {fpOutros, u"2"},
};
// Arguments are the enum, the name of the enum-to-text function, the name of the text-to-enum
// function and the table both share. The reader takes a bool first that reports whether the text
// was found, as the call to ServicoToLayOutCTe shows. Because both directions use one table, a
// code changed there changes what is written and what is accepted together.
QVR_CODE_PAIR_DEF(TpcteFormaPagamento, tpforPagToStr, StrTotpforPag, ktpforPagToStr)

constexpr CodeRow<TpcteTipoCTe> ktpCTePagToStr[] = {
    {tcNormal, u"0"},
    {tcComplemento, u"1"},
    {tcAnulacao, u"2"},
    {tcSubstituto, u"3"},
    {tcGTVe, u"4"},
};
QVR_CODE_PAIR_DEF(TpcteTipoCTe, tpCTePagToStr, StrTotpCTe, ktpCTePagToStr)

constexpr CodeRow<TpcteTipoServico> kTpServPagToStr[] = {
    {tsNormal, u"0"},
    {tsSubcontratacao, u"1"},
    {tsRedespacho, u"2"},
    {tsIntermediario, u"3"},
    {tsMultimodal, u"4"},
    {tsTranspPessoas, u"6"},
    {tsTranspValores, u"7"},
    {tsExcessoBagagem, u"8"},
    {tsGTV, u"9"},
};
// There is no code 5, so from tsTranspPessoas on the code is not the row's position: tsGTV is row
// 8, counting from zero, but has code "9". Never derive one from the other.
QVR_CODE_PAIR_DEF(TpcteTipoServico, TpServPagToStr, StrToTpServ, kTpServPagToStr)

constexpr CodeRow<TpcteRetira> kTpRetiraPagToStr[] = {
    {rtSim, u"0"},
    {rtNao, u"1"},
};
// Here yes is "0" and no is "1", the reverse of TpcteLotacao below, where no is "0". The two
// cannot share a table or a boolean conversion.
QVR_CODE_PAIR_DEF(TpcteRetira, TpRetiraPagToStr, StrToTpRetira, kTpRetiraPagToStr)

constexpr CodeRow<TpcteTomador> kTpTomadorToStr[] = {
    {tmRemetente, u"0"},
    {tmExpedidor, u"1"},
    {tmRecebedor, u"2"},
    {tmDestinatario, u"3"},
    {tmOutros, u"4"},
};
// The codes 0 to 3 name parties that have their own group in the document. tmOutros has none,
// which is why tomadorDe in the component looks at toma4 before it uses this role.
QVR_CODE_PAIR_DEF(TpcteTomador, TpTomadorToStr, StrToTpTomador, kTpTomadorToStr)

constexpr CodeRow<TpcteLotacao> kTpLotacaoToStr[] = {
    {ltNao, u"0"},
    {ltSim, u"1"},
};
QVR_CODE_PAIR_DEF(TpcteLotacao, TpLotacaoToStr, StrToTpLotacao, kTpLotacaoToStr)

constexpr CodeRow<TpcteDirecao> kTpDirecaoToStr[] = {
    {drNorte, u"N"},
    {drLeste, u"L"},
    {drSul, u"S"},
    {drOeste, u"O"},
};
// The codes are the Portuguese initials: L is east and O is west.
QVR_CODE_PAIR_DEF(TpcteDirecao, TpDirecaoToStr, StrToTpDirecao, kTpDirecaoToStr)

constexpr CodeRow<TpcteTipoTrafego> kTpTrafegoToStr[] = {
    {ttProprio, u"0"},
    {ttMutuo, u"1"},
    {ttRodoferroviario, u"2"},
    {ttRodoviario, u"3"},
};
QVR_CODE_PAIR_DEF(TpcteTipoTrafego, TpTrafegoToStr, StrToTpTrafego, kTpTrafegoToStr)

constexpr CodeRow<TpcteTipoDataPeriodo> kTpDataPeriodoToStr[] = {
    {tdSemData, u"0"},
    {tdNaData, u"1"},
    {tdAteData, u"2"},
    {tdApartirData, u"3"},
    {tdNoPeriodo, u"4"},
    {tdNaoInformado, u"N"},
};
// The last code is a letter among digits, so these codes have to be handled as text and not parsed
// as numbers. The time-interval table below follows the same pattern.
QVR_CODE_PAIR_DEF(TpcteTipoDataPeriodo, TpDataPeriodoToStr, StrToTpDataPeriodo, kTpDataPeriodoToStr)

constexpr CodeRow<TpcteTipoHorarioIntervalo> kTpHorarioIntervaloToStr[] = {
    {thSemHorario, u"0"},
    {thNoHorario, u"1"},
    {thAteHorario, u"2"},
    {thApartirHorario, u"3"},
    {thNoIntervalo, u"4"},
    {thNaoInformado, u"N"},
};
QVR_CODE_PAIR_DEF(TpcteTipoHorarioIntervalo, TpHorarioIntervaloToStr, StrToTpHorarioIntervalo, kTpHorarioIntervaloToStr)

constexpr CodeRow<TpcteTipoDocumento> kTpDocumentoToStr[] = {
    {tdDeclaracao, u"00"},
    {tdDutoviario, u"10"},
    {tdCFeSAT, u"59"},
    {tdNFCe, u"65"},
    {tdOutros, u"99"},
};
// The leading zero is part of the code: tdDeclaracao is written "00", not "0".
QVR_CODE_PAIR_DEF(TpcteTipoDocumento, TpDocumentoToStr, StrToTpDocumento, kTpDocumentoToStr)

constexpr CodeRow<TpcteTipoDocumentoAnterior> kTpDocumentoAnteriorToStr[] = {
    {daCTRC, u"00"},
    {daCTAC, u"01"},
    {daACT, u"02"},
    {daNF7, u"03"},
    {daNF27, u"04"},
    {daCAN, u"05"},
    {daCTMC, u"06"},
    {daATRE, u"07"},
    {daDTA, u"08"},
    {daCAI, u"09"},
    {daCCPI, u"10"},
    {daCA, u"11"},
    {daTIF, u"12"},
    {daBL, u"13"},
    {daOutros, u"99"},
};
// Codes run from 00 to 13 in row order and then jump to 99 for daOutros, so a new document type
// goes before that last row with its own code.
QVR_CODE_PAIR_DEF(TpcteTipoDocumentoAnterior, TpDocumentoAnteriorToStr, StrToTpDocumentoAnterior, kTpDocumentoAnteriorToStr)

constexpr CodeRow<TpcteTipoPropriedade> kTpPropriedadeToStr[] = {
    {tpProprio, u"P"},
    {tpTerceiro, u"T"},
};
QVR_CODE_PAIR_DEF(TpcteTipoPropriedade, TpPropriedadeToStr, StrToTpPropriedade, kTpPropriedadeToStr)

constexpr CodeRow<TpcteTrafegoMutuo> kTrafegoMutuoToStr[] = {
    {tmOrigem, u"1"},
    {tmDestino, u"2"},
};
QVR_CODE_PAIR_DEF(TpcteTrafegoMutuo, TrafegoMutuoToStr, StrToTrafegoMutuo, kTrafegoMutuoToStr)

constexpr CodeRow<TpcnindNegociavel> kindNegociavelToStr[] = {
    {inNaoNegociavel, u"0"},
    {inNegociavel, u"1"},
};
QVR_CODE_PAIR_DEF(TpcnindNegociavel, indNegociavelToStr, StrToindNegociavel, kindNegociavelToStr)

constexpr CodeRow<TpcteTipoVeiculo> kTpVeiculoToStr[] = {
    {tvTracao, u"0"},
    {tvReboque, u"1"},
};
QVR_CODE_PAIR_DEF(TpcteTipoVeiculo, TpVeiculoToStr, StrToTpVeiculo, kTpVeiculoToStr)

constexpr CodeRow<TpcteRspSeg> kTpRspSeguroToStr[] = {
    {rsRemetente, u"0"},
    {rsExpedidor, u"1"},
    {rsRecebedor, u"2"},
    {rsDestinatario, u"3"},
    {rsEmitenteCTe, u"4"},
    {rsTomadorServico, u"5"},
};
// Codes 0 to 3 name the same parties as in TpcteTomador, but 4 differs: here it is the issuer,
// there it is tmOutros. A code must not be carried from one field to the other.
QVR_CODE_PAIR_DEF(TpcteRspSeg, TpRspSeguroToStr, StrToTpRspSeguro, kTpRspSeguroToStr)

constexpr CodeRow<TEspecie> kTEspecieToStr[] = {
    {teNumerario, u"1"},
    {teCheque, u"2"},
    {teMoeda, u"3"},
    {teOutros, u"4"},
};
// Codes start at 1, not at 0. The event reader uses this pair for the tpEspecie of each infEspecie
// in a GTV event.
QVR_CODE_PAIR_DEF(TEspecie, TEspecieToStr, StrToTEspecie, kTEspecieToStr)

constexpr CodeRow<TpInfManu> kTpInfManuToStr[] = {
    {imCEEAV, u"01"},
    {imAPCDEA, u"02"},
    {imSAC, u"03"},
    {imAPDENR, u"04"},
    {imAPQI, u"05"},
    {imGSR, u"06"},
    {imNR, u"07"},
    {imAPCC, u"08"},
    {imAAGA, u"09"},
    {imPI965, u"10"},
    {imPI966, u"11"},
    {imPI967, u"12"},
    {imPI968, u"13"},
    {imPI969, u"14"},
    {imPI970, u"15"},
    {imOUTRO, u"99"},
};
// Two-digit form of the codes. A second table over the same enum follows with one-digit codes, and
// the pairs must not be mixed: imCEEAV is "01" here and "1" there.
QVR_CODE_PAIR_DEF(TpInfManu, TpInfManuToStr, StrToTpInfManu, kTpInfManuToStr)

constexpr CodeRow<TpInfManu> kTpInfManuToStrV2[] = {
    {imCEEAV, u"1"},
    {imAPCDEA, u"2"},
    {imSAC, u"3"},
    {imAPDENR, u"4"},
    {imAPQI, u"5"},
    {imGSR, u"6"},
    {imNR, u"7"},
    {imAPCC, u"8"},
    {imAAGA, u"9"},
    {imOUTRO, u"99"},
};
// Shorter table for the other form: it has no rows for imPI965 to imPI970, so those values have no
// code in it. imOUTRO is "99" in both.
QVR_CODE_PAIR_DEF(TpInfManu, TpInfManuToStrV2, StrToTpInfManuV2, kTpInfManuToStrV2)

constexpr CodeRow<TpUniMed> kUniMedToStr[] = {
    {umKG, u"1"},
    {umKGG, u"2"},
    {umLitros, u"3"},
    {umTI, u"4"},
    {umUnidades, u"5"},
};
QVR_CODE_PAIR_DEF(TpUniMed, UniMedToStr, StrToUniMed, kUniMedToStr)

constexpr CodeRow<TtpFretamento> kTpFretamentoToStr[] = {
    {tfNenhum, u""},
    {tfEventual, u"1"},
    {tpContinuo, u"2"},
};
// tpContinuo belongs to this enum although its prefix differs from that of its two neighbours.
QVR_CODE_PAIR_DEF(TtpFretamento, TpFretamentoToStr, StrToTpFretamento, kTpFretamentoToStr)

constexpr CodeRow<TtpComp> ktpCompToStr[] = {
    {tcCustodia, u"1"},
    {tcEmbarque, u"2"},
    {tcTempodeespera, u"3"},
    {tcMalote, u"4"},
    {tcAdValorem, u"5"},
    {tcOutros, u"6"},
};
QVR_CODE_PAIR_DEF(TtpComp, tpCompToStr, StrTotpComp, ktpCompToStr)

constexpr CodeRow<TtpNumerario> ktpNumerarioToStr[] = {
    {tnNacional, u"1"},
    {tnEstrangeiro, u"2"},
};
QVR_CODE_PAIR_DEF(TtpNumerario, tpNumerarioToStr, StrTotpNumerario, ktpNumerarioToStr)

constexpr CodeRow<TCRT> kCRTCTeToStr[] = {
    {TCRT::crtNenhum, u""},
    {TCRT::crtSimplesNacional, u"1"},
    {TCRT::crtSimplesExcessoReceita, u"2"},
    {TCRT::crtRegimeNormal, u"3"},
    {TCRT::crtSimplesNacionalMEI, u"4"},
};
QVR_CODE_PAIR_DEF(TCRT, CRTCTeToStr, StrToCRTCTe, kCRTCTeToStr)

constexpr CodeRow<TtpMotivo> ktpMotivoToStr[] = {
    {tmNaoEncontrado, u"1"},
    {tmRecusa, u"2"},
    {tmInexistente, u"3"},
    {tmOutro, u"4"},
};
// These enumerators share their scope with those of TpcteTomador: tmOutro here and tmOutros there
// differ by one letter, belong to different types and both have code "4".
QVR_CODE_PAIR_DEF(TtpMotivo, tpMotivoToStr, StrTotpMotivo, ktpMotivoToStr)

constexpr CodeRow<TLayOutCTe> kLayOutToServico[] = {
    {LayCTeRecepcao, u"CTeRecepcao"},
    {LayCTeRetRecepcao, u"CTeRetRecepcao"},
    {LayCTeCancelamento, u"CTeCancelamento"},
    {LayCTeInutilizacao, u"CTeInutilizacao"},
    {LayCTeConsulta, u"CTeConsultaProtocolo"},
    {LayCTeStatusServico, u"CTeStatusServico"},
    {LayCTeCadastro, u"CTeConsultaCadastro"},
    {LayCTeEvento, u"RecepcaoEvento"},
    {LayCTeEventoAN, u"RecepcaoEventoAN"},
    {LayCTeDistDFeInt, u"CTeDistribuicaoDFe"},
    {LayCTeRecepcaoOS, u"CTeRecepcaoOS"},
    {LayCTeRecepcaoSinc, u"CTeRecepcaoSinc"},
    {LayCTeRecepcaoGTVe, u"CTeRecepcaoGTVe"},
};
// These names do double duty: the component passes them to the endpoint table as service keys and
// turns them back into layouts to find a schema name. Changing the spelling of one breaks the
// lookup of its address. The event services have no "CTe" prefix. A new layout needs a row here
// and a case in LayOutToSchema.
QVR_CODE_PAIR_DEF(TLayOutCTe, LayOutToServico, ServicoToLayOutCTe, kLayOutToServico)

constexpr CodeRow<TVersaoCTe> kVersaoCTeToStr[] = {
    {TVersaoCTe::ve200, u"2.00"},
    {TVersaoCTe::ve300, u"3.00"},
    {TVersaoCTe::ve400, u"4.00"},
};
// The text form always has two decimals; the numeric form of the same versions comes from
// VersaoCTeToDbl, so a new version has to be added to both, and to DblToVersaoCTe.
QVR_CODE_PAIR_DEF(TVersaoCTe, VersaoCTeToStr, StrToVersaoCTe, kVersaoCTeToStr)

constexpr CodeRow<TModeloCTe> kModeloCTeToStr[] = {
    {moCTe, u"57"},
    {moGTVe, u"64"},
    {moCTeOS, u"67"},
};
// These are the numeric model codes. The names used for the endpoint table and file names come
// from ModeloCTeToPrefixo instead.
QVR_CODE_PAIR_DEF(TModeloCTe, ModeloCTeToStr, StrToModeloCTe, kModeloCTeToStr)

constexpr QStringView ktpCTToStrText[] = {u"NORMAL", u"COMPLEMENTO", u"ANULAÇÃO", u"SUBSTITUTO", u"GTVe"};
// The display texts are found by the enumerator's integer value, not by its code, so the array
// must follow the enum's declaration order from 0. A value inserted in the middle of the enum
// shifts the texts after it unless the array changes too.
QString tpCTToStrText(TpcteTipoCTe valor) { return EnumeradoToStr2(int(valor), ktpCTToStrText); }

constexpr QStringView ktpforPagToStrText[] = {u"PAGO", u"A PAGAR", u"OUTROS"};
QString tpforPagToStrText(TpcteFormaPagamento valor) { return EnumeradoToStr2(int(valor), ktpforPagToStrText); }

constexpr QStringView kTpServToStrText[] = {u"NORMAL", u"SUBCONTRATAÇÃO", u"REDESPACHO", u"REDESP. INTERMEDIÁRIO", u"VINC. A MULTIMODAL", u"TRANSP. PESSOAS", u"TRANSP. VALORES", u"EXCESSO BAGAGEM", u"GTV"};
// Position and code part ways here: "GTV" is entry 8, while the code of tsGTV is "9".
QString TpServToStrText(TpcteTipoServico valor) { return EnumeradoToStr2(int(valor), kTpServToStrText); }

constexpr QStringView kTpTomadorToStrText[] = {u"REMETENTE", u"EXPEDIDOR", u"RECEBEDOR", u"DESTINATARIO", u"OUTROS"};
QString TpTomadorToStrText(TpcteTomador valor) { return EnumeradoToStr2(int(valor), kTpTomadorToStrText); }

constexpr QStringView kTpRspSeguroToStrText[] = {u"REMETENTE", u"EXPEDIDOR", u"RECEBEDOR", u"DESTINATARIO", u"EMITENTE", u"TOMADOR SERVICO"};
// Entries 0 to 3 match the taker's texts, and 4 and 5 are the issuer and the taker, in the order
// of the code table above.
QString TpRspSeguroToStrText(TpcteRspSeg valor) { return EnumeradoToStr2(int(valor), kTpRspSeguroToStrText); }

// Maps event codes to the framework's shared event type, in the reading direction. It also accepts
// two MDF-e events, 310610 and 310611, besides the CT-e's own. The rows follow no numeric order.
constexpr CodeRow<TpcnTpEvento> kEventosCTe[] = {
    {teNaoMapeado, u"-99999"},
    {teCCe, u"110110"},
    {teCancelamento, u"110111"},
    {teEPEC, u"110113"},
    {teMultiModal, u"110160"},
    {teGTV, u"110170"},
    {teComprEntrega, u"110180"},
    {teCancComprEntrega, u"110181"},
    {tePrestDesacordo, u"610110"},
    {teMDFeAutorizado2, u"310610"},
    {teMDFeCancelado2, u"310611"},
    {teCancPrestDesacordo, u"610111"},
    {teInsucessoEntregaCTe, u"110190"},
    {teCancInsucessoEntregaCTe, u"110191"},
};
// The signature is fixed by the registry: RegistrarEventosCTe passes this function's address to
// it, so a change of parameters has to suit both.
TpcnTpEvento StrToTpEventoCTe(bool &ok, const QString &s) { return StrToEnumerado<TpcnTpEvento>(ok, s, kEventosCTe); }

// The schema members by name, in declaration order, without their "sch" prefix.
constexpr QStringView kNomesSchema[] = {
    u"Erro",
    u"CTe",
    u"CTeOS",
    u"GTVe",
    u"cancCTe",
    u"InutCTe",
    u"EventoCTe",
    u"consReciCTe",
    u"consSitCTe",
    u"consStatServCTe",
    u"consCad",
    u"cteModalAereo",
    u"cteModalAquaviario",
    u"cteModalDutoviario",
    u"cteModalFerroviario",
    u"cteModalRodoviario",
    u"cteMultiModal",
    u"evEPECCTe",
    u"evCancCTe",
    u"evRegMultimodal",
    u"evCCeCTe",
    u"distDFeInt",
    u"cteModalRodoviarioOS",
    u"evPrestDesacordo",
    u"evGTV",
    u"evCECTe",
    u"evCancCECTe",
    u"evCancPrestDesacordo",
    u"evIECTe",
    u"evCancIECTe",
};
// Looks up the name by position, so a new schema needs its name at the same place in the array as
// in the enum. schErro gives "Erro" and not an empty text, so a caller that wants to detect
// failure must test the enum first.
QString SchemaCTeToStr(TSchemaCTe schema) { return EnumeradoToStr2(int(schema), kNomesSchema); }

// Several layouts can share a schema: both the batch and the synchronous reception give schCTe,
// and both event services give schEventoCTe. The switch has no default, which lets the compiler
// warn when a new layout is left out; a value outside the enum falls through to schErro.
TSchemaCTe LayOutToSchema(TLayOutCTe layout)
{
    switch (layout) {
    case LayCTeRecepcao:
    case LayCTeRecepcaoSinc: return TSchemaCTe::schCTe;
    case LayCTeRecepcaoOS: return TSchemaCTe::schCTeOS;
    case LayCTeRecepcaoGTVe: return TSchemaCTe::schGTVe;
    case LayCTeRetRecepcao: return TSchemaCTe::schconsReciCTe;
    case LayCTeCancelamento: return TSchemaCTe::schcancCTe;
    case LayCTeInutilizacao: return TSchemaCTe::schInutCTe;
    case LayCTeConsulta: return TSchemaCTe::schconsSitCTe;
    case LayCTeStatusServico: return TSchemaCTe::schconsStatServCTe;
    case LayCTeCadastro: return TSchemaCTe::schconsCad;
    case LayCTeEvento:
    case LayCTeEventoAN: return TSchemaCTe::schEventoCTe;
    case LayCTeDistDFeInt: return TSchemaCTe::schdistDFeInt;
    }
    return TSchemaCTe::schErro;
}

double VersaoCTeToDbl(TVersaoCTe versao)
{
    switch (versao) {
    case TVersaoCTe::ve200: return 2.0;
    case TVersaoCTe::ve300: return 3.0;
    case TVersaoCTe::ve400: return 4.0;
    }
    // Reached for a value outside the three versions; 0.0 is no version, and DblToVersaoCTe
    // refuses it.
    return 0.0;
}

// Inverse of VersaoCTeToDbl. On failure ok is false and the result is still ve200, so callers must
// look at ok before using the version.
TVersaoCTe DblToVersaoCTe(bool &ok, double versao)
{
    ok = true;
    // Exact comparison works because 2, 3 and 4 have exact binary forms. Anything between them,
    // such as 3.1, is refused and not rounded.
    if (versao == 2.0)
        return TVersaoCTe::ve200;
    if (versao == 3.0)
        return TVersaoCTe::ve300;
    if (versao == 4.0)
        return TVersaoCTe::ve400;
    ok = false;
    return TVersaoCTe::ve200;
}

QString GetVersaoModalCTe(TVersaoCTe versao, TpcteModal modal)
{
    // Takes mdMultimodal as the highest valid modal. The unsigned cast lets one test cover
    // negative values as well: -1 becomes 255 and is refused.
    if (std::uint8_t(modal) > std::uint8_t(mdMultimodal))
        return QString();
    // The modal's version is the layout's own: ve300 gives "3.00" for each accepted modal.
    return VersaoCTeToStr(versao);
}

// A model other than the two tested gives "CTe", so a new model would silently share the CT-e's
// section until it gets a branch here.
QString ModeloCTeToPrefixo(TModeloCTe modelo)
{
    if (modelo == moCTeOS)
        return QStringLiteral("CTeOS");
    if (modelo == moGTVe)
        return QStringLiteral("GTVe");
    return QStringLiteral("CTe");
}

// Hands the event-code reader to the framework under the name "CTe", so that shared code can
// convert CT-e event codes without depending on this unit.
void RegistrarEventosCTe()
{
    RegisterStrToTpEventoDFe(&StrToTpEventoCTe, QStringLiteral("CTe"));
}

namespace {
// Registers the CT-e event-code reader whenever this unit is linked into the program; the registry is
// built on first use, so the order of static initialisation does not matter.
[[maybe_unused]] const bool kEventosCTeRegistrados = (RegistrarEventosCTe(), true);
} // namespace
