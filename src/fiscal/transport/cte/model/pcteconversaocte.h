#pragma once

// Code tables of the CT-e family (CT-e, CT-e OS and GTV-e): the enumerations in declaration order
// (ordinals are stored and must not change), their converters to and from the codes of the CT-e XML,
// the printed DACTE texts, the service, schema, version and model tables, and the CT-e reader of
// event codes for the event-type registry ("CTe", registered once at start-up).
//
// Every `...ToStr` / `StrTo...` pair follows the generic converter (fiscal/framework/codetable.h):
// last matching row wins, letter case ignored, no trimming, a text in no row gives `ok` false and the
// first row's value, a value in no row gives the empty text. The layout version and schema names are
// scoped: their member names are those of the NF-e tables, which share translation units with these.

#include "fiscal/framework/codetable.h"
#include "fiscal/framework/pcnconversao.h"

#include <QString>

#include <cstdint>

enum TLayOutCTe : std::uint8_t {
    LayCTeRecepcao, LayCTeRetRecepcao, LayCTeCancelamento, LayCTeInutilizacao, LayCTeConsulta,
    LayCTeStatusServico, LayCTeCadastro, LayCTeEvento, LayCTeEventoAN, LayCTeDistDFeInt, LayCTeRecepcaoOS,
    LayCTeRecepcaoSinc, LayCTeRecepcaoGTVe
};
enum class TSchemaCTe : std::uint8_t {
    schErro, schCTe, schCTeOS, schGTVe, schcancCTe, schInutCTe, schEventoCTe, schconsReciCTe, schconsSitCTe,
    schconsStatServCTe, schconsCad, schcteModalAereo, schcteModalAquaviario, schcteModalDutoviario,
    schcteModalFerroviario, schcteModalRodoviario, schcteMultiModal, schevEPECCTe, schevCancCTe,
    schevRegMultimodal, schevCCeCTe, schdistDFeInt, schcteModalRodoviarioOS, schevPrestDesacordo, schevGTV,
    schevCECTe, schevCancCECTe, schevCancPrestDesacordo, schevIECTe, schevCancIECTe
};
enum TStatusVIRaCTe : std::uint8_t {
    stCTeIdle, stCTeStatusServico, stCTeRecepcao, stCTeRetRecepcao, stCTeConsulta, stCTeCancelamento,
    stCTeInutilizacao, stCTeRecibo, stCTeCadastro, stCTeEmail, stCTeCCe, stCTeEvento, stCTeDistDFeInt,
    stCTeEnvioWebService
};
enum TModeloCTe : std::uint8_t { moCTe, moCTeOS, moGTVe };
enum class TVersaoCTe : std::uint8_t { ve200, ve300, ve400 };

enum TpcteFormaPagamento : std::uint8_t { fpPago, fpAPagar, fpOutros };
enum TpcteTipoCTe : std::uint8_t { tcNormal, tcComplemento, tcAnulacao, tcSubstituto, tcGTVe };
enum TpcteTipoServico : std::uint8_t {
    tsNormal, tsSubcontratacao, tsRedespacho, tsIntermediario, tsMultimodal, tsTranspPessoas, tsTranspValores,
    tsExcessoBagagem, tsGTV
};
enum TpcteRetira : std::uint8_t { rtSim, rtNao };
enum TpcteTomador : std::uint8_t { tmRemetente, tmExpedidor, tmRecebedor, tmDestinatario, tmOutros };
enum TpcteLotacao : std::uint8_t { ltNao, ltSim };
enum TpcteDirecao : std::uint8_t { drNorte, drLeste, drSul, drOeste };
enum TpcteTipoTrafego : std::uint8_t { ttProprio, ttMutuo, ttRodoferroviario, ttRodoviario };
enum TpcteTipoDataPeriodo : std::uint8_t {
    tdSemData, tdNaData, tdAteData, tdApartirData, tdNoPeriodo, tdNaoInformado
};
enum TpcteTipoHorarioIntervalo : std::uint8_t {
    thSemHorario, thNoHorario, thAteHorario, thApartirHorario, thNoIntervalo, thNaoInformado
};
enum TpcteTipoDocumento : std::uint8_t { tdDeclaracao, tdDutoviario, tdCFeSAT, tdNFCe, tdOutros };
enum TpcteTipoDocumentoAnterior : std::uint8_t {
    daCTRC, daCTAC, daACT, daNF7, daNF27, daCAN, daCTMC, daATRE, daDTA, daCAI, daCCPI, daCA, daTIF, daBL,
    daOutros
};
enum TpcteTipoPropriedade : std::uint8_t { tpProprio, tpTerceiro };
enum TpcteTrafegoMutuo : std::uint8_t { tmOrigem, tmDestino };
enum TpcnindNegociavel : std::uint8_t { inNaoNegociavel, inNegociavel };
enum TpcteTipoVeiculo : std::uint8_t { tvTracao, tvReboque };
enum TpcteRspSeg : std::uint8_t {
    rsRemetente, rsExpedidor, rsRecebedor, rsDestinatario, rsEmitenteCTe, rsTomadorServico
};
enum TEspecie : std::uint8_t { teNumerario, teCheque, teMoeda, teOutros };
enum TpInfManu : std::uint8_t {
    imCEEAV, imAPCDEA, imSAC, imAPDENR, imAPQI, imGSR, imNR, imAPCC, imAAGA, imPI965, imPI966, imPI967,
    imPI968, imPI969, imPI970, imOUTRO
};
enum TpUniMed : std::uint8_t { umKG, umKGG, umLitros, umTI, umUnidades };
// The third member is spelled with "tp": callers know it by that name.
enum TtpFretamento : std::uint8_t { tfNenhum, tfEventual, tpContinuo };
enum TtpComp : std::uint8_t { tcCustodia, tcEmbarque, tcTempodeespera, tcMalote, tcAdValorem, tcOutros };
enum TtpNumerario : std::uint8_t { tnNacional, tnEstrangeiro };
// Scoped: three member names are those of the NF-e regime table.
enum class TCRT : std::uint8_t {
    crtNenhum, crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI
};
enum TtpMotivo : std::uint8_t { tmNaoEncontrado, tmRecusa, tmInexistente, tmOutro };

QVR_CODE_PAIR_DECL(TpcteFormaPagamento, tpforPagToStr, StrTotpforPag);
QVR_CODE_PAIR_DECL(TpcteTipoCTe, tpCTePagToStr, StrTotpCTe);
QVR_CODE_PAIR_DECL(TpcteTipoServico, TpServPagToStr, StrToTpServ);
QVR_CODE_PAIR_DECL(TpcteRetira, TpRetiraPagToStr, StrToTpRetira);
QVR_CODE_PAIR_DECL(TpcteTomador, TpTomadorToStr, StrToTpTomador);
QVR_CODE_PAIR_DECL(TpcteLotacao, TpLotacaoToStr, StrToTpLotacao);
QVR_CODE_PAIR_DECL(TpcteDirecao, TpDirecaoToStr, StrToTpDirecao);
QVR_CODE_PAIR_DECL(TpcteTipoTrafego, TpTrafegoToStr, StrToTpTrafego);
QVR_CODE_PAIR_DECL(TpcteTipoDataPeriodo, TpDataPeriodoToStr, StrToTpDataPeriodo);
QVR_CODE_PAIR_DECL(TpcteTipoHorarioIntervalo, TpHorarioIntervaloToStr, StrToTpHorarioIntervalo);
QVR_CODE_PAIR_DECL(TpcteTipoDocumento, TpDocumentoToStr, StrToTpDocumento);
QVR_CODE_PAIR_DECL(TpcteTipoDocumentoAnterior, TpDocumentoAnteriorToStr, StrToTpDocumentoAnterior);
QVR_CODE_PAIR_DECL(TpcteTipoPropriedade, TpPropriedadeToStr, StrToTpPropriedade);
QVR_CODE_PAIR_DECL(TpcteTrafegoMutuo, TrafegoMutuoToStr, StrToTrafegoMutuo);
QVR_CODE_PAIR_DECL(TpcnindNegociavel, indNegociavelToStr, StrToindNegociavel);
QVR_CODE_PAIR_DECL(TpcteTipoVeiculo, TpVeiculoToStr, StrToTpVeiculo);
QVR_CODE_PAIR_DECL(TpcteRspSeg, TpRspSeguroToStr, StrToTpRspSeguro);
QVR_CODE_PAIR_DECL(TEspecie, TEspecieToStr, StrToTEspecie);
QVR_CODE_PAIR_DECL(TpInfManu, TpInfManuToStr, StrToTpInfManu);
// The one-digit code set of the later layouts; the six PI values have no code there.
QVR_CODE_PAIR_DECL(TpInfManu, TpInfManuToStrV2, StrToTpInfManuV2);
QVR_CODE_PAIR_DECL(TpUniMed, UniMedToStr, StrToUniMed);
QVR_CODE_PAIR_DECL(TtpFretamento, TpFretamentoToStr, StrToTpFretamento);
QVR_CODE_PAIR_DECL(TtpComp, tpCompToStr, StrTotpComp);
QVR_CODE_PAIR_DECL(TtpNumerario, tpNumerarioToStr, StrTotpNumerario);
QVR_CODE_PAIR_DECL(TCRT, CRTCTeToStr, StrToCRTCTe);
QVR_CODE_PAIR_DECL(TtpMotivo, tpMotivoToStr, StrTotpMotivo);

// Printed texts of the DACTE (upper case); a value outside the table gives the empty text.
QString tpCTToStrText(TpcteTipoCTe valor);
QString tpforPagToStrText(TpcteFormaPagamento valor);
QString TpServToStrText(TpcteTipoServico valor);
QString TpTomadorToStrText(TpcteTomador valor);
QString TpRspSeguroToStrText(TpcteRspSeg valor);

// Service names of the endpoint table.
// The reverse is named for CT-e: the NF-e tables hold a ServicoToLayOut of the same arguments.
QVR_CODE_PAIR_DECL(TLayOutCTe, LayOutToServico, ServicoToLayOutCTe);
// The schema of a service's request; schErro for a value outside the type.
TSchemaCTe LayOutToSchema(TLayOutCTe layout);
// The schema file's base name: the member's name without its first three letters.
QString SchemaCTeToStr(TSchemaCTe schema);

QVR_CODE_PAIR_DECL(TVersaoCTe, VersaoCTeToStr, StrToVersaoCTe);
double VersaoCTeToDbl(TVersaoCTe versao);
// Exact equality with 2.0, 3.0 and 4.0; any other number: `ok` false and ve200.
TVersaoCTe DblToVersaoCTe(bool &ok, double versao);
// The version written in the modal wrapper; empty for a version or modal outside their types.
QString GetVersaoModalCTe(TVersaoCTe versao, TpcteModal modal);

QVR_CODE_PAIR_DECL(TModeloCTe, ModeloCTeToStr, StrToModeloCTe);
// The document name under which the endpoint table groups its sections.
QString ModeloCTeToPrefixo(TModeloCTe modelo);

// CT-e event code to event type; registered under "CTe" by RegistrarEventosCTe.
TpcnTpEvento StrToTpEventoCTe(bool &ok, const QString &s);
// Registers StrToTpEventoCTe (the first registration stays); this unit calls it during static
// initialisation, so any program linking the CT-e tables reads "CTe" event codes.
void RegistrarEventosCTe();
