#pragma once

// Code tables of the national fiscal layouts shared by every kind of fiscal document (unit pcnConversao):
// the enumerations, in declaration order (the order gives the ordinals, which are stored and must not
// change), and the converters between each value and the code text written in the XML or TXT layouts.
//
// Every `...ToStr` / `StrTo...` pair follows the rules of the generic converter in codetable.h: the last
// row holding a value gives its text, a value in no row gives the empty text; a text is matched without
// regard to letter case and without trimming, the last matching row wins, and a text that matches no
// row sets `ok` to false and gives the value of the table's FIRST row.
//
// `TpcnDeterminacaoBaseIcmsST`, `TpcnMotivoDesoneracaoICMS` and `TpcnBandeiraCartao` have no member for
// "no value": the ordinal 255 (`kAusente<E>`) stands for it, and fields of these types must hold it.

#include "fiscal/framework/codetable.h"
#include "fiscal/framework/tipocampo.h"

#include <QList>
#include <QString>

#include <cstdint>

// ---------------------------------------------------------------------------------------------------
// Document and service level

enum TpcnTipoAmbiente : std::uint8_t {
    taProducao, taHomologacao
};
enum TpcnTipoEmissao : std::uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum TpcnTipoImpressao : std::uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum TpcnProcessoEmissao : std::uint8_t {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum TpcnIndicadorPagamento : std::uint8_t {
    ipVista, ipPrazo, ipOutras, ipNenhum
};
enum TpcnTipoNFe : std::uint8_t {
    tnEntrada, tnSaida
};
enum TpcnDestinoOperacao : std::uint8_t {
    doInterna, doInterestadual, doExterior
};
enum TpcnConsumidorFinal : std::uint8_t {
    cfNao, cfConsumidorFinal
};
enum TpcnPresencaComprador : std::uint8_t {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcPresencialForaEstabelecimento,
    pcOutros
};
enum TpcnindIEDest : std::uint8_t {
    inContribuinte, inIsento, inNaoContribuinte
};
enum TpcnECFModRef : std::uint8_t {
    ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D
};
enum TpcnTipoAutor : std::uint8_t {
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros
};
enum TpcnIndOperacao : std::uint8_t {
    ioConsultaCSC, ioNovoCSC, ioRevogaCSC
};
enum TSituacaoDFe : std::uint8_t {
    snAutorizado, snDenegado, snCancelado, snEncerrado
};
enum TSchemaDFe : std::uint8_t {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe, schprocCTeOS,
    schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe, schprocBPe, schprocEventoBPe,
    schprocGTVe
};

// Declared here for every fiscal unit; converted elsewhere or not at all. The field formats
// `TpcnTipoCampo` and the output kind `TpcnFormatoGravacao` of the XML writer come from tipocampo.h.
enum TpcnTagAssinatura : std::uint8_t {
    taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada
};
enum TForcarGeracaoTag : std::uint8_t {
    fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre
};
enum TpcnindISSRet : std::uint8_t {
    iirSim, iirNao
};
enum TDetFormato : std::uint8_t {
    tdetInteger, tdetMascara
};
enum TpcnPercentualTributos : std::uint8_t {
    ptValorProdutos, ptValorNF, ptPersonalizado
};
enum TPosRecibo : std::uint8_t {
    prCabecalho, prRodape, prEsquerda
};
enum TPosReciboLayout : std::uint8_t {
    prlPadrao, prlBarra
};
enum TpcnImprimeDescAcrescItem : std::uint8_t {
    idaiSempre, idaiNunca, idaiComValor
};
enum TImprimirUnidQtdeValor : std::uint8_t {
    iuComercial, iuTributavel, iuComercialETributavel
};
enum TpcnTamanhoPapel : std::uint8_t {
    tpA4, tpA4_2vias, tpA5
};

QVR_CODE_PAIR_DECL(TpcnTipoAmbiente, TpAmbToStr, StrToTpAmb);
QVR_CODE_PAIR_DECL(TpcnTipoEmissao, TpEmisToStr, StrToTpEmis);
QVR_CODE_PAIR_DECL(TpcnTipoImpressao, TpImpToStr, StrToTpImp);
QVR_CODE_PAIR_DECL(TpcnProcessoEmissao, procEmiToStr, StrToprocEmi);
QVR_CODE_PAIR_DECL(TpcnIndicadorPagamento, IndpagToStr, StrToIndpag);
QVR_CODE_PAIR_DECL(TpcnTipoNFe, tpNFToStr, StrToTpNF);
QVR_CODE_PAIR_DECL(TpcnDestinoOperacao, DestinoOperacaoToStr, StrToDestinoOperacao);
QVR_CODE_PAIR_DECL(TpcnConsumidorFinal, ConsumidorFinalToStr, StrToConsumidorFinal);
QVR_CODE_PAIR_DECL(TpcnPresencaComprador, PresencaCompradorToStr, StrToPresencaComprador);
QVR_CODE_PAIR_DECL(TpcnindIEDest, indIEDestToStr, StrToindIEDest);
QVR_CODE_PAIR_DECL(TpcnECFModRef, ECFModRefToStr, StrToECFModRef);
QVR_CODE_PAIR_DECL(TpcnTipoAutor, TipoAutorToStr, StrToTipoAutor);
QVR_CODE_PAIR_DECL(TpcnIndOperacao, IndOperacaoToStr, StrToIndOperacao);
// `cSitNFe` of a document summary in the distribution answer: reading only.
TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s);

// State codes of the IBGE numbering over the 27 federative units (no national-environment codes, no
// abbreviation for abroad). `UFtoCUF` respects letter case and gives -1 for an unknown abbreviation;
// `CUFtoUF` gives the empty text for an unknown code.
int UFtoCUF(const QString& uf);
QString CUFtoUF(int cUF);

// The `TSchemaDFe` member named by a distribution `schema` attribute ("resNFe_v1.01" gives schresNFe):
// the text before the first "_", with "sch" put in front unless it begins with exactly "sch", looked up
// among the member names without regard to letter case. An unknown name throws the platform's general
// `Exception` (platform/exception.h, not the fiscal exception) whose message is the formed name in double
// quotes followed by " não é um valor TSchemaDFe válido.".
TSchemaDFe StrToSchemaDFe(const QString& s);

// ---------------------------------------------------------------------------------------------------
// Tax situation

enum TpcnOrigemMercadoria : std::uint8_t {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70, oeReservadoParaUsoFuturo,
    oeVazio
};
enum TpcnCSTIcms : std::uint8_t {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60, cst02, cst15, cst53, cst61
};
enum TpcnCSOSNIcms : std::uint8_t {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500,
    csosn900
};
enum TpcnDeterminacaoBaseIcms : std::uint8_t {
    dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
// Has no member for "no value": kAusente<TpcnDeterminacaoBaseIcmsST> (255) stands for it.
enum TpcnDeterminacaoBaseIcmsST : std::uint8_t {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado,
    dbisPauta, dbisValordaOperacao
};
// Has no member for "no value": kAusente<TpcnMotivoDesoneracaoICMS> (255) stands for it.
enum TpcnMotivoDesoneracaoICMS : std::uint8_t {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
enum TpcnCstIpi : std::uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum TpcnCstPis : std::uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53, pis54,
    pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74,
    pis75, pis98, pis99
};
enum TpcnCstCofins : std::uint8_t {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53, cof54,
    cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74,
    cof75, cof98, cof99
};
enum TpcnCRT : std::uint8_t {
    crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal, crtSimplesNacionalMEI
};
enum TpcnIndicadorTotal : std::uint8_t {
    itSomaTotalNFe, itNaoSomaTotalNFe
};
enum TpcnISSQNcSitTrib : std::uint8_t {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA
};
enum TpcnindISS : std::uint8_t {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
enum TpcnindIncentivo : std::uint8_t {
    iiSim, iiNao
};
enum TpcnIndicadorProcesso : std::uint8_t {
    ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros
};
enum TIndSomaPISST : std::uint8_t {
    ispNenhum, ispPISSTNaoCompoe, ispPISSTCompoe
};
enum TIndSomaCOFINSST : std::uint8_t {
    iscNenhum, iscCOFINSSTNaoCompoe, iscCOFINSSTCompoe
};

QVR_CODE_PAIR_DECL(TpcnOrigemMercadoria, OrigToStr, StrToOrig);
// Foreign goods (origins 1, 2, 6 and 7): the tax estimate takes the table's import federal rate for
// them and the national federal rate for every other origin, never both.
bool OrigemEstrangeira(TpcnOrigemMercadoria o);
QVR_CODE_PAIR_DECL(TpcnCSOSNIcms, CSOSNIcmsToStr, StrToCSOSNIcms);
QVR_CODE_PAIR_DECL(TpcnDeterminacaoBaseIcms, modBCToStr, StrTomodBC);
QVR_CODE_PAIR_DECL(TpcnDeterminacaoBaseIcmsST, modBCSTToStr, StrTomodBCST);
QVR_CODE_PAIR_DECL(TpcnMotivoDesoneracaoICMS, motDesICMSToStr, StrTomotDesICMS);
QVR_CODE_PAIR_DECL(TpcnCstIpi, CSTIPIToStr, StrToCSTIPI);
QVR_CODE_PAIR_DECL(TpcnCstPis, CSTPISToStr, StrToCSTPIS);
QVR_CODE_PAIR_DECL(TpcnCstCofins, CSTCOFINSToStr, StrToCSTCOFINS);
QVR_CODE_PAIR_DECL(TpcnCRT, CRTToStr, StrToCRT);
QVR_CODE_PAIR_DECL(TpcnIndicadorTotal, indTotToStr, StrToindTot);
QVR_CODE_PAIR_DECL(TpcnISSQNcSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib);
QVR_CODE_PAIR_DECL(TpcnindISS, indISSToStr, StrToindISS);
QVR_CODE_PAIR_DECL(TpcnindIncentivo, indIncentivoToStr, StrToindIncentivo);
QVR_CODE_PAIR_DECL(TpcnIndicadorProcesso, indProcToStr, StrToindProc);
QVR_CODE_PAIR_DECL(TIndSomaPISST, indSomaPISSTToStr, StrToindSomaPISST);
QVR_CODE_PAIR_DECL(TIndSomaCOFINSST, indSomaCOFINSSTToStr, StrToindSomaCOFINSST);

// The ICMS tax situation: one table, three texts. The written code of the partilha, repasse and
// other-state rows is the plain code of their group ("10", "90", "41", "60", "90"); the read codes
// "10part", "90part", "41rep", "60rep" and "91" name those members directly.
QVR_CODE_PAIR_DECL(TpcnCSTIcms, CSTICMSToStr, StrToCSTICMS);
QString CSTICMSToStrTagPosText(TpcnCSTIcms cst);   // printed text of the situation
// Group codes of the NF-e writer (value to text only; a value in no row gives the empty text).
QString CSTICMSToStrTagPos(TpcnCSTIcms cst);       // position code of an ICMS group ("N" + code)
QString CSOSNToStrTagPos(TpcnCSOSNIcms csosn);     // tag suffix of the Simples Nacional group
QString CSOSNToStrID(TpcnCSOSNIcms csosn);         // layout-identifier suffix of that group
QString indProcToDescrStr(TpcnIndicadorProcesso ind); // printed origin of a referenced process

// ---------------------------------------------------------------------------------------------------
// Event types

// One enumeration of the event types of every document kind. Several members share a code (document
// kinds reuse numbers), so reading a code back is always done for a document kind, through the
// registry below.
enum TpcnTpEvento : std::uint8_t {
    teNaoMapeado, // 0
    teCCe, // 1
    teCancelamento, // 2
    teManifDestConfirmacao, // 3
    teManifDestCiencia, // 4
    teManifDestDesconhecimento, // 5
    teManifDestOperNaoRealizada, // 6
    teEncerramento, // 7
    teEPEC, // 8
    teInclusaoCondutor, // 9
    teMultiModal, // 10
    teRegistroPassagem, // 11
    teRegistroPassagemBRId, // 12
    teEPECNFe, // 13
    teRegistroCTe, // 14
    teRegistroPassagemNFeCancelado, // 15
    teRegistroPassagemNFeRFID, // 16
    teCTeCancelado, // 17
    teMDFeCancelado, // 18
    teVistoriaSuframa, // 19
    tePedProrrog1, // 20
    tePedProrrog2, // 21
    teCanPedProrrog1, // 22
    teCanPedProrrog2, // 23
    teEventoFiscoPP1, // 24
    teEventoFiscoPP2, // 25
    teEventoFiscoCPP1, // 26
    teEventoFiscoCPP2, // 27
    teRegistroPassagemNFe, // 28
    teConfInternalizacao, // 29
    teCTeAutorizado, // 30
    teMDFeAutorizado, // 31
    tePrestDesacordo, // 32
    teGTV, // 33
    teMDFeAutorizado2, // 34
    teNaoEmbarque, // 35
    teMDFeCancelado2, // 36
    teMDFeAutorizadoComCTe, // 37
    teRegPasNfeProMDFe, // 38
    teRegPasNfeProMDFeCte, // 39
    teRegPasAutMDFeComCte, // 40
    teCancelamentoMDFeAutComCTe, // 41
    teAverbacaoExportacao, // 42
    teAutCteComplementar, // 43
    teCancCteComplementar, // 44
    teCTeSubstituicao, // 45
    teCTeAnulacao, // 46
    teLiberacaoEPEC, // 47
    teLiberacaoPrazoCanc, // 48
    teAutorizadoRedespacho, // 49
    teautorizadoRedespIntermed, // 50
    teAutorizadoSubcontratacao, // 51
    teautorizadoServMultimodal, // 52
    teCancSubst, // 53
    teAlteracaoPoltrona, // 54
    teComprEntrega, // 55
    teCancComprEntrega, // 56
    teInclusaoDFe, // 57
    teAutorizadoSubstituicao, // 58
    teAutorizadoAjuste, // 59
    teLiberacaoPrazoCancelado, // 60
    tePagamentoOperacao, // 61
    teExcessoBagagem, // 62
    teEncerramentoFisco, // 63
    teComprEntregaNFe, // 64
    teCancComprEntregaNFe, // 65
    teAtorInteressadoNFe, // 66
    teComprEntregaCTe, // 67
    teCancComprEntregaCTe, // 68
    teConfirmaServMDFe, // 69
    teAlteracaoPagtoServMDFe, // 70
    teCancPrestDesacordo, // 71
    teInsucessoEntregaCTe, // 72
    teCancInsucessoEntregaCTe, // 73
};

inline constexpr int kTpcnTpEventoCount = 74;

QString TpEventoToStr(TpcnTpEvento tpEvento);     // six-digit event code, taken by position
QString TpEventoToDescStr(TpcnTpEvento tpEvento); // short name; empty for the members without one

// Registry of the event-code readers of each document kind ("NFe", "CTe", "MDFe"), process-wide, in
// registration order. Names are stored in upper case and compared in upper case.
using TStrToTpEventoMethod = TpcnTpEvento (*)(bool& ok, const QString& s);
struct TStrToTpEventoDFe {
    TStrToTpEventoMethod StrToTpEventoMethod;
    QString NomeDFe;
};
// Adds the reader of a kind unless the kind is registered already (the first registration stays).
void RegisterStrToTpEventoDFe(TStrToTpEventoMethod method, const QString& dfe);
// The member that the reader registered for the kind gives for the code, and its `ok`; for a kind that
// nobody registered, teNaoMapeado with `ok` false.
TpcnTpEvento StrToTpEventoDFe(bool& ok, const QString& s, const QString& dfe);
// A copy of the registry's entries, in registration order.
QList<TStrToTpEventoDFe> StrToTpEventoDFeList();

// ---------------------------------------------------------------------------------------------------
// Payment, card and SAT

enum TpcnFormaPagamento : std::uint8_t {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao,
    fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario, fpDepositoBancario,
    fpPagamentoInstantaneo, fpTransfBancario, fpProgramaFidelidade, fpSemPagamento, fpRegimeEspecial, fpOutro
};
// Has no member for "no brand": kAusente<TpcnBandeiraCartao> (255) stands for it.
enum TpcnBandeiraCartao : std::uint8_t {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura, bcCabal,
    bcAlelo, bcBanesCard, bcCalCard, bcCredz, bcDiscover, bcGoodCard, bcGreenCard, bcHiper, bcJcB, bcMais,
    bcMaxVan, bcPolicard, bcRedeCompras, bcSodexo, bcValeCard, bcVerocheque, bcVR, bcTicket, bcOutros
};
enum TtpIntegra : std::uint8_t {
    tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado
};
enum TpcnCodigoMP : std::uint8_t {
    mpDinheiro, mpCheque, mpCartaodeCredito, mpCartaodeDebito, mpCreditoLoja, mpValeAlimentacao,
    mpValeRefeicao, mpValePresente, mpValeCombustivel, mpBoletoBancario, mpDepositoBancario,
    mpPagamentoInstantaneo, mpTransfBancario, mpProgramaFidelidade, mpSemPagamento, mpOutros
};
enum TpcnRegTrib : std::uint8_t {
    RTSimplesNacional, RTRegimeNormal
};
enum TpcnRegTribISSQN : std::uint8_t {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI,
    RTISSMEEPP, RTISSNenhum
};
enum TpcnindRatISSQN : std::uint8_t {
    irSim, irNao
};
enum TpcnindRegra : std::uint8_t {
    irArredondamento, irTruncamento
};

QVR_CODE_PAIR_DECL(TpcnFormaPagamento, FormaPagamentoToStr, StrToFormaPagamento);
QVR_CODE_PAIR_DECL(TpcnBandeiraCartao, BandeiraCartaoToStr, StrToBandeiraCartao);
QVR_CODE_PAIR_DECL(TtpIntegra, tpIntegraToStr, StrTotpIntegra);
QVR_CODE_PAIR_DECL(TpcnCodigoMP, CodigoMPToStr, StrToCodigoMP);
QVR_CODE_PAIR_DECL(TpcnRegTrib, RegTribToStr, StrToRegTrib);
QVR_CODE_PAIR_DECL(TpcnRegTribISSQN, RegTribISSQNToStr, StrToRegTribISSQN);
QVR_CODE_PAIR_DECL(TpcnindRatISSQN, indRatISSQNToStr, StrToindRatISSQN);
QVR_CODE_PAIR_DECL(TpcnindRegra, indRegraToStr, StrToindRegra);

// Printed description of an NF-e payment form; fpOutro with a non-empty free description (`xPag`)
// gives that description.
QString FormaPagamentoToDescricao(TpcnFormaPagamento forma, const QString& xPag);
QString BandeiraCartaoToDescStr(TpcnBandeiraCartao bandeira); // empty for 255
QString CodigoMPToDescricao(TpcnCodigoMP codigo);

// ---------------------------------------------------------------------------------------------------
// Transport and remaining

enum TpcteModal : std::uint8_t {
    mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal
};
enum TpcteTipoRodado : std::uint8_t {
    trNaoAplicavel, trTruck, trToco, trCavaloMecanico, trVAN, trUtilitario, trOutros
};
enum TpcteTipoCarroceria : std::uint8_t {
    tcNaoAplicavel, tcAberta, tcFechada, tcGraneleira, tcPortaContainer, tcSider
};
enum TpcteProp : std::uint8_t {
    tpTACAgregado, tpTACIndependente, tpOutros
};
enum TpcteModeloNF : std::uint8_t {
    moNF011AAvulsa, moNFProdutor
};
enum TUnidMed : std::uint8_t {
    uM3, uKG, uTON, uUNIDADE, uLITROS, uMMBTU
};
enum TpcnUnidTransp : std::uint8_t {
    utRodoTracao, utRodoReboque, utNavio, utBalsa, utAeronave, utVagao, utOutros
};
enum TpcnUnidCarga : std::uint8_t {
    ucContainer, ucULD, ucPallet, ucOutros
};
enum TTipoNavegacao : std::uint8_t {
    tnInterior, tnCabotagem
};
// Note the order: tiSim is "1" and comes first, so a text that is no code reads as tiSim.
enum TIndicador : std::uint8_t {
    tiSim, tiNao
};
enum TpcnTipoViaTransp : std::uint8_t {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
    tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvEmMaos, tvPorReboque
};
enum TpcnTipoIntermedio : std::uint8_t {
    tiContaPropria, tiContaOrdem, tiEncomenda
};

QVR_CODE_PAIR_DECL(TpcteModal, TpModalToStr, StrToTpModal);
QVR_CODE_PAIR_DECL(TpcteTipoRodado, TpRodadoToStr, StrToTpRodado);
QVR_CODE_PAIR_DECL(TpcteTipoCarroceria, TpCarroceriaToStr, StrToTpCarroceria);
QVR_CODE_PAIR_DECL(TpcteProp, TpPropToStr, StrToTpProp);
QVR_CODE_PAIR_DECL(TpcteModeloNF, ModeloNFToStr, StrToModeloNF);
QVR_CODE_PAIR_DECL(TUnidMed, UnidMedToStr, StrToUnidMed);
QVR_CODE_PAIR_DECL(TpcnUnidTransp, UnidTranspToStr, StrToUnidTransp);
QVR_CODE_PAIR_DECL(TpcnUnidCarga, UnidCargaToStr, StrToUnidCarga);
QVR_CODE_PAIR_DECL(TTipoNavegacao, TpNavegacaoToStr, StrToTpNavegacao);
QVR_CODE_PAIR_DECL(TIndicador, TIndicadorToStr, StrToTIndicador);
QVR_CODE_PAIR_DECL(TpcnTipoViaTransp, TipoViaTranspToStr, StrToTipoViaTransp);
QVR_CODE_PAIR_DECL(TpcnTipoIntermedio, TipoIntermedioToStr, StrToTipoIntermedio);

QString TpModalToStrText(TpcteModal modal);      // printed name of the modal
QString UnidMedToDescricaoStr(TUnidMed unidade); // printed abbreviation; "NÃO DEFINIDO" for no unit
