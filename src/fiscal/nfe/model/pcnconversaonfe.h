#pragma once

// Code tables of the NF-e / NFC-e family (unit pcnConversaoNFe): the enumerations, in declaration order
// (ordinals are stored in the model and must not change), their converters to and from the codes of
// the NF-e XML, the service names, schemas and versions the NF-e component needs, the printed texts of
// the DANFE, and the NF-e reader of event codes for the event-type registry.
//
// Every `...ToStr` / `StrTo...` pair follows the rules of the generic converter (fiscal/framework/
// codetable.h): last matching row wins, letter case ignored, no trimming, a text in no row gives `ok`
// false and the first row's value, a value in no row gives the empty text.

#include "fiscal/framework/pcnconversao.h"

#include <QString>

#include <cstdint>

enum TLayOut : std::uint8_t {
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
    LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN, LayNFeConsNFeDest,
    LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt,
    LayNFCeEPEC
};
enum TSchemaNFe : std::uint8_t {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto, schEnvEPEC,
    schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe,
    schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC, schCancSubst, schPedProrrog1, schPedProrrog2,
    schCanPedProrrog1, schCanPedProrrog2, schManifDestConfirmacao, schManifDestCiencia,
    schManifDestDesconhecimento, schManifDestOperNaoRealizada, schCompEntrega, schCancCompEntrega,
    schAtorInteressadoNFe
};
enum TpcnFinalidadeNFe : std::uint8_t {
    fnNormal, fnComplementar, fnAjuste, fnDevolucao
};
enum TpcnVersaoQrCode : std::uint8_t {
    veqr000, veqr100, veqr200
};
enum TpcnModeloDF : std::uint8_t {
    moNFe, moNFCe
};
enum TpcnVersaoDF : std::uint8_t {
    ve200, ve300, ve310, ve400
};
enum TpcnTipoOperacao : std::uint8_t {
    toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros
};
enum TpcnCondicaoVeiculo : std::uint8_t {
    cvAcabado, cvInacabado, cvSemiAcabado
};
enum TpcnTipoArma : std::uint8_t {
    taUsoPermitido, taUsoRestrito
};
enum TpcnIndEscala : std::uint8_t {
    ieRelevante, ieNaoRelevante, ieNenhum
};
enum TpcnModalidadeFrete : std::uint8_t {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente, mfProprioDestinatario,
    mfSemFrete
};
enum TAutorizacao : std::uint8_t {
    taNaoPermite, taPermite
};
enum TindIntermed : std::uint8_t {
    iiSemOperacao, iiOperacaoSemIntermediador, iiOperacaoComIntermediador
};
enum TtpAto : std::uint8_t {
    taNenhum, taTermoAcordo, taRegimeEspecial, taAutorizacaoEspecifica
};
enum TindImport : std::uint8_t {
    iiNacional, iiImportado
};
enum TmotRedAdRem : std::uint8_t {
    motTranspColetivo, motOutros
};
// Activity state of the NF-e component and its web services; no conversion.
enum TStatusVIRaNFe : std::uint8_t {
    stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta, stNFeCancelamento,
    stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe, stNFeEvento, stConsNFeDest,
    stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};
// Where the DANFE shows the payments; no conversion.
enum TpcnInformacoesDePagamento : std::uint8_t {
    eipNunca, eipAdicionais, eipQuadro
};

// ---------------------------------------------------------------------------------------------------
// Code conversions

QVR_CODE_PAIR_DECL(TpcnFinalidadeNFe, FinNFeToStr, StrToFinNFe);
QString VersaoQrCodeToStr(TpcnVersaoQrCode versao);
QVR_CODE_PAIR_DECL(TpcnModeloDF, ModeloDFToStr, StrToModeloDF);
QString VersaoDFToStr(TpcnVersaoDF versao);
QVR_CODE_PAIR_DECL(TpcnTipoOperacao, tpOPToStr, StrTotpOP);
QVR_CODE_PAIR_DECL(TpcnCondicaoVeiculo, condVeicToStr, StrTocondVeic);
QVR_CODE_PAIR_DECL(TpcnTipoArma, tpArmaToStr, StrTotpArma);
QVR_CODE_PAIR_DECL(TpcnIndEscala, IndEscalaToStr, StrToIndEscala);
QVR_CODE_PAIR_DECL(TpcnModalidadeFrete, modFreteToStr, StrTomodFrete);
QVR_CODE_PAIR_DECL(TAutorizacao, AutorizacaoToStr, StrToAutorizacao);
QVR_CODE_PAIR_DECL(TindIntermed, IndIntermedToStr, StrToIndIntermed);
QVR_CODE_PAIR_DECL(TtpAto, tpAtoToStr, StrTotpAto);
QVR_CODE_PAIR_DECL(TindImport, indImportToStr, StrToindImport);
QVR_CODE_PAIR_DECL(TmotRedAdRem, motRedAdRemToStr, StrTomotRedAdRem);

// ---------------------------------------------------------------------------------------------------
// Numbers, model and versions

double VersaoQrCodeToDbl(TpcnVersaoQrCode versao); // veqr100 1, veqr200 2, any other 0
double VersaoDFToDbl(TpcnVersaoDF versao);
// Sets `ok` to true. Below 3.00 (or not a number) ve200; below 3.10 ve300; below 4.00 ve310; else
// ve400. 3.10 is compared at extended precision, so the double nearest to 3.10 gives ve310.
TpcnVersaoDF DblToVersaoDF(bool& ok, double versao);
// "NFCe" for moNFCe, "NFe" for every other value: the document-kind name of the endpoint sections.
QString ModeloDFToPrefixo(TpcnModeloDF modelo);

// ---------------------------------------------------------------------------------------------------
// Layouts and schemas

// Service name of the endpoint table for a layout, and back. Three layouts share "RecepcaoEvento";
// read back it gives LayNFeEventoAN (the last row).
QString LayOutToServico(TLayOut layout);
TLayOut ServicoToLayOut(bool& ok, const QString& servico);
// Schema of the request of a layout; schErro for a value outside the table.
TSchemaNFe LayOutToSchema(TLayOut layout);
// The schema's base name: the member's name without its first three characters ("consStatServ").
QString SchemaNFeToStr(TSchemaNFe schema);
// Schema name of an event's detail ("e110110"); empty for schemas that are not events.
QString SchemaEventoToStr(TSchemaNFe schema);

// ---------------------------------------------------------------------------------------------------
// Event codes

// The event code of an NF-e event to its TpcnTpEvento; an unknown code gives teNaoMapeado, `ok` false.
TpcnTpEvento StrToTpEventoNFe(bool& ok, const QString& s);
// Registers StrToTpEventoNFe under the document kind "NFe" (idempotent). Called by the program's
// start-up; the library also does it during static initialisation when this unit is linked in.
void RegistrarConversaoNFe();

// ---------------------------------------------------------------------------------------------------
// Printed texts of the DANFE

QString VeiculosTipoOperStr(TpcnTipoOperacao tpOP);
QString VeiculosCondicaoStr(TpcnCondicaoVeiculo condVeic);
QString ArmaTipoStr(TpcnTipoArma tpArma);
QString VeiculosVinStr(const QString& vin);        // "R", "N" (letter case respected), else "NÃO DEFINIDA"
QString VeiculosRestricaoStr(int restricao);      // unknown: the digits + "NÃO DEFINIDO"
QString VeiculosEspecieStr(int especie);          // unknown: the digits + "NÃO DEFINIDA"
QString VeiculosTipoStr(int tipo);                // unknown: the digits + "NÃO DEFINIDO"
QString VeiculosCorDENATRANStr(const QString& cor);       // read as integer; unknown: the text + "NÃO DEFINIDA"
QString VeiculosCombustivelStr(const QString& combustivel); // read as integer; unknown: the text + "NÃO DEFINIDO"
// Freight caption by modality and layout version (ve400 has its own captions for 0 and 1).
QString modFreteToDesStr(TpcnModalidadeFrete modFrete, TpcnVersaoDF versao);
