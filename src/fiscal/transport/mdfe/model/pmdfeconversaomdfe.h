#pragma once

// Code tables of the MDF-e: its own enumerations in declaration order (ordinals are stored and must
// not change), their converters to and from the codes of the MDF-e XML, the printed insurance text,
// the service, schema and version tables, and the MDF-e reader of event codes for the event-type
// registry ("MDFe", registered once at start-up). The tables shared with NF-e and CT-e (environment,
// emission type, vehicles, units, TIndicador) stay in fiscal/framework/pcnconversao.h.
//
// Every pair follows the generic converter (fiscal/framework/codetable.h): last matching row wins,
// letter case ignored, no trimming, a text in no row gives `ok` false and the first row's value.
// The enumerations live in the namespace mdfe: several member names are those of CT-e tables.

#include "fiscal/framework/codetable.h"
#include "fiscal/framework/pcnconversao.h"

#include <QString>

#include <cstdint>

namespace mdfe {

enum TTpEmitenteMDFe : std::uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum TModalMDFe : std::uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum TVersaoMDFe : std::uint8_t { ve100, ve300 };
enum TLayOutMDFe : std::uint8_t {
    LayMDFeRecepcao, LayMDFeRetRecepcao, LayMDFeConsulta, LayMDFeStatusServico, LayMDFeEvento,
    LayMDFeConsNaoEnc, LayMDFeDistDFeInt, LayMDFeRecepcaoSinc
};
enum TSchemaMDFe : std::uint8_t {
    schErro, schMDFe, schEventoMDFe, schconsReciMDFe, schconsSitMDFe, schconsStatServMDFe, schmdfeModalAereo,
    schmdfeModalAquaviario, schmdfeModalFerroviario, schmdfeModalRodoviario, schevCancMDFe, schevEncMDFe,
    schevIncCondutorMDFe, schdistDFeInt, schconsMDFeNaoEnc, schevInclusaoDFeMDFe, schevPagtoOperMDFe,
    schevConfirmaServMDFe, schevAlteracaoPagtoServMDFe
};
enum TStatusVIRaMDFe : std::uint8_t {
    stMDFeIdle, stMDFeStatusServico, stMDFeRecepcao, stMDFeRetRecepcao, stMDFeConsulta, stMDFeRecibo,
    stMDFeEmail, stMDFeEvento, stMDFeDistDFeInt, stMDFeEnvioWebService
};
enum TTransportadorMDFe : std::uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum TRspSegMDFe : std::uint8_t { rsEmitente, rsTomadorServico };
enum TCarga : std::uint8_t {
    tcGranelSolido, tcGranelLiquido, tcFrigorificada, tcConteinerizada, tcCargaGeral, tcNeogranel,
    tcPerigosaGranelSolido, tcPerigosaGranelLiquido, tcPerigosaCargaFrigorificada, tcPerigosaConteinerizada,
    tcPerigosaCargaGeral
};
enum TIndPag : std::uint8_t { ipVista, ipPrazo };
enum TComp : std::uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcOutros };
enum TtpValePed : std::uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao };
enum TcategCombVeic : std::uint8_t {
    tcNenhum, tcVeicCom2Eixos, tcVeicCom3Eixos, tcVeicCom4Eixos, tcVeicCom5Eixos, tcVeicCom6Eixos,
    tcVeicCom7Eixos, tcVeicCom8Eixos, tcVeicCom9Eixos, tcVeicCom10Eixos, tcVeicComAcima10Eixos
};
enum TtpAntecip : std::uint8_t { taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao };

QVR_CODE_PAIR_DECL(TTpEmitenteMDFe, TpEmitenteToStr, StrToTpEmitente);
QVR_CODE_PAIR_DECL(TModalMDFe, ModalToStr, StrToModal);
QVR_CODE_PAIR_DECL(TTransportadorMDFe, TTransportadorToStr, StrToTTransportador);
QVR_CODE_PAIR_DECL(TRspSegMDFe, RspSeguroMDFeToStr, StrToRspSeguroMDFe);
// The printed text of the DAMDFE (no reverse).
QString RspSeguroMDFeToStrText(TRspSegMDFe valor);
QVR_CODE_PAIR_DECL(TCarga, TCargaToStr, StrToTCarga);
QVR_CODE_PAIR_DECL(TIndPag, TIndPagToStr, StrToTIndPag);
QVR_CODE_PAIR_DECL(TComp, TCompToStr, StrToTComp);
// The high-performance indicator: tiSim "1", tiNao the empty text (the element is then left out).
QVR_CODE_PAIR_DECL(TIndicador, indAltoDesempToStr, StrToindAltoDesemp);
QVR_CODE_PAIR_DECL(TtpValePed, tpValePedToStr, StrTotpValePed);
QVR_CODE_PAIR_DECL(TcategCombVeic, categCombVeicToStr, StrTocategCombVeic);
QVR_CODE_PAIR_DECL(TtpAntecip, tpAntecipToStr, StrTotpAntecip);

// Service names of the endpoint table.
QVR_CODE_PAIR_DECL(TLayOutMDFe, LayOutToServico, ServicoToLayOut);
// The schema of a service's request; schErro for a value outside the type.
TSchemaMDFe LayOutToSchema(TLayOutMDFe layout);
// The schema file's base name: the member's name without its first three letters.
QString SchemaMDFeToStr(TSchemaMDFe schema);

double VersaoMDFeToDbl(TVersaoMDFe versao);
// Exactly 1 and 3; any other number: `ok` false and ve100.
TVersaoMDFe DblToVersaoMDFe(bool &ok, double versao);
// "1.00" or "3.00" as the layout; empty for a version or modal outside their types.
QString GetVersaoModalMDFe(TVersaoMDFe versao, TModalMDFe modal);

// MDF-e event code to event type; registered under "MDFe" by RegistrarEventosMDFe.
TpcnTpEvento StrToTpEventoMDFe(bool &ok, const QString &s);
// Registers StrToTpEventoMDFe (the first registration stays); this unit calls it during static
// initialisation, so any program linking the MDF-e tables reads "MDFe" event codes.
void RegistrarEventosMDFe();

} // namespace mdfe
