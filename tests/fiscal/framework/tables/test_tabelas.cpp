// Every code table of the shared fiscal enumerations, row by row: value to code, code to value in any
// letter case, no trimming, and the first row's value for an unknown text.

#include "fiscal/framework/pcnconversao.h"

#include "codetable_casos.h"

#include <gtest/gtest.h>

namespace {

// Each test here lists a table as value and code pairs and hands verificarTabela both conversion
// functions. The third argument is the value expected for a text outside the table and equals the
// first row's value throughout, so a new row belongs after the first one. Here an unlisted "3"
// reads as taProducao, the same result as "1".
TEST(CodeTables, TpAmb)
{
    verificarTabela<TpcnTipoAmbiente>(TpAmbToStr, StrToTpAmb, taProducao, {
        {taProducao, "1"},
        {taHomologacao, "2"},
    });
}

TEST(CodeTables, TpEmis)
{
    // An unlisted "0" reads as teNormal, so a caller that looks at the returned value alone can't
    // tell it from a real "1".
    verificarTabela<TpcnTipoEmissao>(TpEmisToStr, StrToTpEmis, teNormal, {
        {teNormal, "1"},
        {teContingencia, "2"},
        {teSCAN, "3"},
        {teDPEC, "4"},
        {teFSDA, "5"},
        {teSVCAN, "6"},
        {teSVCRS, "7"},
        {teSVCSP, "8"},
        {teOffLine, "9"},
    });
}

TEST(CodeTables, TpImp)
{
    // Codes start at "0" in this table, so "0" is a real answer here, while the same text is
    // outside the TpEmis table and falls back there.
    verificarTabela<TpcnTipoImpressao>(TpImpToStr, StrToTpImp, tiSemGeracao, {
        {tiSemGeracao, "0"},
        {tiRetrato, "1"},
        {tiPaisagem, "2"},
        {tiSimplificado, "3"},
        {tiNFCe, "4"},
        {tiMsgEletronica, "5"},
    });
}

TEST(CodeTables, procEmi)
{
    verificarTabela<TpcnProcessoEmissao>(procEmiToStr, StrToprocEmi, peAplicativoContribuinte, {
        {peAplicativoContribuinte, "0"},
        {peAvulsaFisco, "1"},
        {peAvulsaContribuinte, "2"},
        {peContribuinteAplicativoFisco, "3"},
    });
}

TEST(CodeTables, Indpag)
{
    // ipOutras is this table's value, written "2"; ipOutros belongs to TpcnIndicadorProcesso in
    // the indProc test and is written "9". One letter separates the two names.
    verificarTabela<TpcnIndicadorPagamento>(IndpagToStr, StrToIndpag, ipVista, {
        {ipVista, "0"},
        {ipPrazo, "1"},
        {ipOutras, "2"},
        {ipNenhum, ""},
    });
}

TEST(CodeTables, tpNF)
{
    verificarTabela<TpcnTipoNFe>(tpNFToStr, StrToTpNF, tnEntrada, {
        {tnEntrada, "0"},
        {tnSaida, "1"},
    });
}

TEST(CodeTables, DestinoOperacao)
{
    // The codes start at "1", so "0" has no row and reads as doInterna, although "0" is a listed
    // code in the neighbouring tpNF and ConsumidorFinal tables.
    verificarTabela<TpcnDestinoOperacao>(DestinoOperacaoToStr, StrToDestinoOperacao, doInterna, {
        {doInterna, "1"},
        {doInterestadual, "2"},
        {doExterior, "3"},
    });
}

TEST(CodeTables, ConsumidorFinal)
{
    verificarTabela<TpcnConsumidorFinal>(ConsumidorFinalToStr, StrToConsumidorFinal, cfNao, {
        {cfNao, "0"},
        {cfConsumidorFinal, "1"},
    });
}

TEST(CodeTables, PresencaComprador)
{
    // After "5" the codes jump to "9": pcOutros is the seventh row but is written "9", so a row's
    // position can't serve as its code. "6", "7" and "8" read as pcNao.
    verificarTabela<TpcnPresencaComprador>(PresencaCompradorToStr, StrToPresencaComprador, pcNao, {
        {pcNao, "0"},
        {pcPresencial, "1"},
        {pcInternet, "2"},
        {pcTeleatendimento, "3"},
        {pcEntregaDomicilio, "4"},
        {pcPresencialForaEstabelecimento, "5"},
        {pcOutros, "9"},
    });
}

TEST(CodeTables, indIEDest)
{
    // inNaoContribuinte is the third row and is written "9". "3" is unlisted and reads as
    // inContribuinte, the opposite of what the position suggests.
    verificarTabela<TpcnindIEDest>(indIEDestToStr, StrToindIEDest, inContribuinte, {
        {inContribuinte, "1"},
        {inIsento, "2"},
        {inNaoContribuinte, "9"},
    });
}

TEST(CodeTables, ECFModRef)
{
    // Letters bring the case rule into play: "2b" reads as ECFModRef2B, which is written back as
    // "2B". "2B " with a trailing space is another text, since nothing is trimmed, and gives
    // ECFModRefVazio.
    verificarTabela<TpcnECFModRef>(ECFModRefToStr, StrToECFModRef, ECFModRefVazio, {
        {ECFModRefVazio, ""},
        {ECFModRef2B, "2B"},
        {ECFModRef2C, "2C"},
        {ECFModRef2D, "2D"},
    });
}

TEST(CodeTables, TipoAutor)
{
    // "4" is missing between taEmpresa and taFisco. A gap counts as an unknown text, so "4" reads
    // as taEmpresaEmitente and not as a neighbouring row.
    verificarTabela<TpcnTipoAutor>(TipoAutorToStr, StrToTipoAutor, taEmpresaEmitente, {
        {taEmpresaEmitente, "1"},
        {taEmpresaDestinataria, "2"},
        {taEmpresa, "3"},
        {taFisco, "5"},
        {taRFB, "6"},
        {taOutros, "9"},
    });
}

TEST(CodeTables, IndOperacao)
{
    verificarTabela<TpcnIndOperacao>(IndOperacaoToStr, StrToIndOperacao, ioConsultaCSC, {
        {ioConsultaCSC, "1"},
        {ioNovoCSC, "2"},
        {ioRevogaCSC, "3"},
    });
}

TEST(CodeTables, Orig)
{
    // The digits "0" to "9" are all taken, so the fallback to oeNacional is met by other texts,
    // such as "10".
    verificarTabela<TpcnOrigemMercadoria>(OrigToStr, StrToOrig, oeNacional, {
        {oeNacional, "0"},
        {oeEstrangeiraImportacaoDireta, "1"},
        {oeEstrangeiraAdquiridaBrasil, "2"},
        {oeNacionalConteudoImportacaoSuperior40, "3"},
        {oeNacionalProcessosBasicos, "4"},
        {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
        {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
        {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
        {oeNacionalConteudoImportacaoSuperior70, "8"},
        {oeReservadoParaUsoFuturo, "9"},
        {oeVazio, ""},
    });
}

TEST(CodeTables, CSOSNIcms)
{
    // The table opens with csosnVazio, so an unknown "104" ends there and not as one of the
    // numbered values. The CSTIPI, CSTPIS and CSTCOFINS tables open with a numbered value and lack
    // that distinction.
    verificarTabela<TpcnCSOSNIcms>(CSOSNIcmsToStr, StrToCSOSNIcms, csosnVazio, {
        {csosnVazio, ""},
        {csosn101, "101"},
        {csosn102, "102"},
        {csosn103, "103"},
        {csosn201, "201"},
        {csosn202, "202"},
        {csosn203, "203"},
        {csosn300, "300"},
        {csosn400, "400"},
        {csosn500, "500"},
        {csosn900, "900"},
    });
}

TEST(CodeTables, modBC)
{
    verificarTabela<TpcnDeterminacaoBaseIcms>(modBCToStr, StrTomodBC, dbiMargemValorAgregado, {
        {dbiMargemValorAgregado, "0"},
        {dbiPauta, "1"},
        {dbiPrecoTabelado, "2"},
        {dbiValorOperacao, "3"},
        {dbiNenhum, ""},
    });
}

// The last row uses kAusente, not one of the dbis names. Its place at the end keeps
// dbisPrecoTabelado first and so as the fallback.
TEST(CodeTables, modBCST)
{
    // These codes don't match those of modBC even where the names do: dbiPauta is "1" but
    // dbisPauta is "5", dbiPrecoTabelado is "2" but dbisPrecoTabelado is "0". A text has to be
    // read with the function of its own table.
    verificarTabela<TpcnDeterminacaoBaseIcmsST>(modBCSTToStr, StrTomodBCST, dbisPrecoTabelado, {
        {dbisPrecoTabelado, "0"},
        {dbisListaNegativa, "1"},
        {dbisListaPositiva, "2"},
        {dbisListaNeutra, "3"},
        {dbisMargemValorAgregado, "4"},
        {dbisPauta, "5"},
        {dbisValordaOperacao, "6"},
        {kAusente<TpcnDeterminacaoBaseIcmsST>, ""},
    });
}

TEST(CodeTables, motDesICMS)
{
    // Codes aren't padded here, and they leave the row order after "12": the thirteenth row is
    // written "16", and the next one "90". "13" is unlisted and reads as mdiTaxi.
    verificarTabela<TpcnMotivoDesoneracaoICMS>(motDesICMSToStr, StrTomotDesICMS, mdiTaxi, {
        {mdiTaxi, "1"},
        {mdiDeficienteFisico, "2"},
        {mdiProdutorAgropecuario, "3"},
        {mdiFrotistaLocadora, "4"},
        {mdiDiplomaticoConsular, "5"},
        {mdiAmazoniaLivreComercio, "6"},
        {mdiSuframa, "7"},
        {mdiVendaOrgaosPublicos, "8"},
        {mdiOutros, "9"},
        {mdiDeficienteCondutor, "10"},
        {mdiDeficienteNaoCondutor, "11"},
        {mdiOrgaoFomento, "12"},
        {mdiOlimpiadaRio2016, "16"},
        {mdiSolicitadoFisco, "90"},
        {kAusente<TpcnMotivoDesoneracaoICMS>, ""},
    });
}

TEST(CodeTables, CSTIPI)
{
    // The rows aren't in numeric order: "00", "49", "50" and "99" come before "01". What matters
    // is that ipi00 stays first, because an unlisted "06" is expected to read as ipi00.
    verificarTabela<TpcnCstIpi>(CSTIPIToStr, StrToCSTIPI, ipi00, {
        {ipi00, "00"},
        {ipi49, "49"},
        {ipi50, "50"},
        {ipi99, "99"},
        {ipi01, "01"},
        {ipi02, "02"},
        {ipi03, "03"},
        {ipi04, "04"},
        {ipi05, "05"},
        {ipi51, "51"},
        {ipi52, "52"},
        {ipi53, "53"},
        {ipi54, "54"},
        {ipi55, "55"},
    });
}

TEST(CodeTables, CSTPIS)
{
    // The leading zero is part of the code. "2" isn't "02", so it is an unknown text and reads as
    // pis01, a plausible but different value.
    verificarTabela<TpcnCstPis>(CSTPISToStr, StrToCSTPIS, pis01, {
        {pis01, "01"},
        {pis02, "02"},
        {pis03, "03"},
        {pis04, "04"},
        {pis05, "05"},
        {pis06, "06"},
        {pis07, "07"},
        {pis08, "08"},
        {pis09, "09"},
        {pis49, "49"},
        {pis50, "50"},
        {pis51, "51"},
        {pis52, "52"},
        {pis53, "53"},
        {pis54, "54"},
        {pis55, "55"},
        {pis56, "56"},
        {pis60, "60"},
        {pis61, "61"},
        {pis62, "62"},
        {pis63, "63"},
        {pis64, "64"},
        {pis65, "65"},
        {pis66, "66"},
        {pis67, "67"},
        {pis70, "70"},
        {pis71, "71"},
        {pis72, "72"},
        {pis73, "73"},
        {pis74, "74"},
        {pis75, "75"},
        {pis98, "98"},
        {pis99, "99"},
    });
}

TEST(CodeTables, CSTCOFINS)
{
    // The codes are those of the CSTPIS table, row for row, but they belong to a separate
    // enumeration with its own functions, so a code added to one table doesn't reach the other.
    verificarTabela<TpcnCstCofins>(CSTCOFINSToStr, StrToCSTCOFINS, cof01, {
        {cof01, "01"},
        {cof02, "02"},
        {cof03, "03"},
        {cof04, "04"},
        {cof05, "05"},
        {cof06, "06"},
        {cof07, "07"},
        {cof08, "08"},
        {cof09, "09"},
        {cof49, "49"},
        {cof50, "50"},
        {cof51, "51"},
        {cof52, "52"},
        {cof53, "53"},
        {cof54, "54"},
        {cof55, "55"},
        {cof56, "56"},
        {cof60, "60"},
        {cof61, "61"},
        {cof62, "62"},
        {cof63, "63"},
        {cof64, "64"},
        {cof65, "65"},
        {cof66, "66"},
        {cof67, "67"},
        {cof70, "70"},
        {cof71, "71"},
        {cof72, "72"},
        {cof73, "73"},
        {cof74, "74"},
        {cof75, "75"},
        {cof98, "98"},
        {cof99, "99"},
    });
}

TEST(CodeTables, CRT)
{
    // crtRegimeNormal has two rows, and a value can be written in just one way. The false on the
    // first row sets it apart from the row with "3", the code the value is written with. An
    // unlisted "5" also reads as crtRegimeNormal.
    verificarTabela<TpcnCRT>(CRTToStr, StrToCRT, crtRegimeNormal, {
        {crtRegimeNormal, "", false},
        {crtSimplesNacional, "1"},
        {crtSimplesExcessoReceita, "2"},
        {crtRegimeNormal, "3"},
        {crtSimplesNacionalMEI, "4"},
    });
}

TEST(CodeTables, indTot)
{
    verificarTabela<TpcnIndicadorTotal>(indTotToStr, StrToindTot, itNaoSomaTotalNFe, {
        {itNaoSomaTotalNFe, "0"},
        {itSomaTotalNFe, "1"},
    });
}

TEST(CodeTables, ISSQNcSitTrib)
{
    // Single letters match in either case: "n" and "N" both read as ISSQNcSitTribNORMAL, which is
    // written as the capital. An unlisted "X" gives ISSQNcSitTribVazio.
    verificarTabela<TpcnISSQNcSitTrib>(ISSQNcSitTribToStr, StrToISSQNcSitTrib, ISSQNcSitTribVazio, {
        {ISSQNcSitTribVazio, ""},
        {ISSQNcSitTribNORMAL, "N"},
        {ISSQNcSitTribRETIDA, "R"},
        {ISSQNcSitTribSUBSTITUTA, "S"},
        {ISSQNcSitTribISENTA, "I"},
    });
}

TEST(CodeTables, indISS)
{
    verificarTabela<TpcnindISS>(indISSToStr, StrToindISS, iiExigivel, {
        {iiExigivel, "1"},
        {iiNaoIncidencia, "2"},
        {iiIsencao, "3"},
        {iiExportacao, "4"},
        {iiImunidade, "5"},
        {iiExigSuspDecisaoJudicial, "6"},
        {iiExigSuspProcessoAdm, "7"},
    });
}

TEST(CodeTables, indIncentivo)
{
    // "0" isn't the no of this table. iiNao is "2", and "0" is an unlisted text that reads as
    // iiSim, the reverse of ConsumidorFinal, where "0" is cfNao.
    verificarTabela<TpcnindIncentivo>(indIncentivoToStr, StrToindIncentivo, iiSim, {
        {iiSim, "1"},
        {iiNao, "2"},
    });
}

TEST(CodeTables, indProc)
{
    verificarTabela<TpcnIndicadorProcesso>(indProcToStr, StrToindProc, ipSEFAZ, {
        {ipSEFAZ, "0"},
        {ipJusticaFederal, "1"},
        {ipJusticaEstadual, "2"},
        {ipSecexRFB, "3"},
        {ipOutros, "9"},
    });
}

TEST(CodeTables, indSomaPISST)
{
    // An unknown text gives ispNenhum and not ispPISSTNaoCompoe, so a text without a known meaning
    // stays apart from a plain "0".
    verificarTabela<TIndSomaPISST>(indSomaPISSTToStr, StrToindSomaPISST, ispNenhum, {
        {ispNenhum, ""},
        {ispPISSTNaoCompoe, "0"},
        {ispPISSTCompoe, "1"},
    });
}

TEST(CodeTables, indSomaCOFINSST)
{
    verificarTabela<TIndSomaCOFINSST>(indSomaCOFINSSTToStr, StrToindSomaCOFINSST, iscNenhum, {
        {iscNenhum, ""},
        {iscCOFINSSTNaoCompoe, "0"},
        {iscCOFINSSTCompoe, "1"},
    });
}

TEST(CodeTables, FormaPagamento)
{
    // The codes have gaps: "05" is followed by "10", and "19" by "90". A text in a gap, such as
    // "06", reads as fpDinheiro and not as fpOutro.
    verificarTabela<TpcnFormaPagamento>(FormaPagamentoToStr, StrToFormaPagamento, fpDinheiro, {
        {fpDinheiro, "01"},
        {fpCheque, "02"},
        {fpCartaoCredito, "03"},
        {fpCartaoDebito, "04"},
        {fpCreditoLoja, "05"},
        {fpValeAlimentacao, "10"},
        {fpValeRefeicao, "11"},
        {fpValePresente, "12"},
        {fpValeCombustivel, "13"},
        {fpDuplicataMercantil, "14"},
        {fpBoletoBancario, "15"},
        {fpDepositoBancario, "16"},
        {fpPagamentoInstantaneo, "17"},
        {fpTransfBancario, "18"},
        {fpProgramaFidelidade, "19"},
        {fpSemPagamento, "90"},
        {fpRegimeEspecial, "98"},
        {fpOutro, "99"},
    });
}

TEST(CodeTables, BandeiraCartao)
{
    // Twenty-seven consecutive codes from "01" are followed by "99". An unlisted "28" doesn't end
    // as bcOutros; it falls back to the first row, the value written "01".
    verificarTabela<TpcnBandeiraCartao>(BandeiraCartaoToStr, StrToBandeiraCartao, bcVisa, {
        {bcVisa, "01"},
        {bcMasterCard, "02"},
        {bcAmericanExpress, "03"},
        {bcSorocred, "04"},
        {bcDinersClub, "05"},
        {bcElo, "06"},
        {bcHipercard, "07"},
        {bcAura, "08"},
        {bcCabal, "09"},
        {bcAlelo, "10"},
        {bcBanesCard, "11"},
        {bcCalCard, "12"},
        {bcCredz, "13"},
        {bcDiscover, "14"},
        {bcGoodCard, "15"},
        {bcGreenCard, "16"},
        {bcHiper, "17"},
        {bcJcB, "18"},
        {bcMais, "19"},
        {bcMaxVan, "20"},
        {bcPolicard, "21"},
        {bcRedeCompras, "22"},
        {bcSodexo, "23"},
        {bcValeCard, "24"},
        {bcVerocheque, "25"},
        {bcVR, "26"},
        {bcTicket, "27"},
        {bcOutros, "99"},
        {kAusente<TpcnBandeiraCartao>, ""},
    });
}

TEST(CodeTables, tpIntegra)
{
    verificarTabela<TtpIntegra>(tpIntegraToStr, StrTotpIntegra, tiNaoInformado, {
        {tiNaoInformado, ""},
        {tiPagIntegrado, "1"},
        {tiPagNaoIntegrado, "2"},
    });
}

TEST(CodeTables, CodigoMP)
{
    // The codes agree with FormaPagamento except that "14" and "98" have no row here. "14"
    // therefore reads as mpDinheiro in this table, but as fpDuplicataMercantil in the other.
    verificarTabela<TpcnCodigoMP>(CodigoMPToStr, StrToCodigoMP, mpDinheiro, {
        {mpDinheiro, "01"},
        {mpCheque, "02"},
        {mpCartaodeCredito, "03"},
        {mpCartaodeDebito, "04"},
        {mpCreditoLoja, "05"},
        {mpValeAlimentacao, "10"},
        {mpValeRefeicao, "11"},
        {mpValePresente, "12"},
        {mpValeCombustivel, "13"},
        {mpBoletoBancario, "15"},
        {mpDepositoBancario, "16"},
        {mpPagamentoInstantaneo, "17"},
        {mpTransfBancario, "18"},
        {mpProgramaFidelidade, "19"},
        {mpSemPagamento, "90"},
        {mpOutros, "99"},
    });
}

TEST(CodeTables, RegTrib)
{
    // RTRegimeNormal appears twice. Both "0" and "3" read as that value, but it is written back as
    // "3"; the false marks the row that isn't used for writing. "2" has no row here, unlike in the
    // CRT table, and falls back to RTRegimeNormal too.
    verificarTabela<TpcnRegTrib>(RegTribToStr, StrToRegTrib, RTRegimeNormal, {
        {RTRegimeNormal, "0", false},
        {RTSimplesNacional, "1"},
        {RTRegimeNormal, "3"},
    });
}

TEST(CodeTables, RegTribISSQN)
{
    verificarTabela<TpcnRegTribISSQN>(RegTribISSQNToStr, StrToRegTribISSQN, RTISSNenhum, {
        {RTISSNenhum, "0"},
        {RTISSMicroempresaMunicipal, "1"},
        {RTISSEstimativa, "2"},
        {RTISSSociedadeProfissionais, "3"},
        {RTISSCooperativa, "4"},
        {RTISSMEI, "5"},
        {RTISSMEEPP, "6"},
    });
}

TEST(CodeTables, indRatISSQN)
{
    // irSim opens the table, so an unlisted text such as "X" or "1" counts as yes.
    verificarTabela<TpcnindRatISSQN>(indRatISSQNToStr, StrToindRatISSQN, irSim, {
        {irSim, "S"},
        {irNao, "N"},
    });
}

TEST(CodeTables, indRegra)
{
    verificarTabela<TpcnindRegra>(indRegraToStr, StrToindRegra, irArredondamento, {
        {irArredondamento, "A"},
        {irTruncamento, "T"},
    });
}

TEST(CodeTables, TpModal)
{
    // The codes differ from TipoViaTransp for the same means of transport: mdAereo is "02" and
    // tvAerea "4", mdRodoviario "01" and tvRodoviaria "7". One table's code can't be used with the
    // other.
    verificarTabela<TpcteModal>(TpModalToStr, StrToTpModal, mdRodoviario, {
        {mdRodoviario, "01"},
        {mdAereo, "02"},
        {mdAquaviario, "03"},
        {mdFerroviario, "04"},
        {mdDutoviario, "05"},
        {mdMultimodal, "06"},
    });
}

TEST(CodeTables, TpRodado)
{
    // trNaoAplicavel has its own code "00" and is also the fallback, so an unlisted "07" reads as
    // trNaoAplicavel and not as trOutros, which is "06".
    verificarTabela<TpcteTipoRodado>(TpRodadoToStr, StrToTpRodado, trNaoAplicavel, {
        {trNaoAplicavel, "00"},
        {trTruck, "01"},
        {trToco, "02"},
        {trCavaloMecanico, "03"},
        {trVAN, "04"},
        {trUtilitario, "05"},
        {trOutros, "06"},
    });
}

TEST(CodeTables, TpCarroceria)
{
    verificarTabela<TpcteTipoCarroceria>(TpCarroceriaToStr, StrToTpCarroceria, tcNaoAplicavel, {
        {tcNaoAplicavel, "00"},
        {tcAberta, "01"},
        {tcFechada, "02"},
        {tcGraneleira, "03"},
        {tcPortaContainer, "04"},
        {tcSider, "05"},
    });
}

TEST(CodeTables, TpProp)
{
    // Codes have one digit here, unlike the two-digit tables just above. "01" isn't
    // tpTACIndependente: it has no row and reads as tpTACAgregado.
    verificarTabela<TpcteProp>(TpPropToStr, StrToTpProp, tpTACAgregado, {
        {tpTACAgregado, "0"},
        {tpTACIndependente, "1"},
        {tpOutros, "2"},
    });
}

TEST(CodeTables, ModeloNF)
{
    verificarTabela<TpcteModeloNF>(ModeloNFToStr, StrToModeloNF, moNF011AAvulsa, {
        {moNF011AAvulsa, "01"},
        {moNFProdutor, "04"},
    });
}

TEST(CodeTables, UnidMed)
{
    verificarTabela<TUnidMed>(UnidMedToStr, StrToUnidMed, uM3, {
        {uM3, "00"},
        {uKG, "01"},
        {uTON, "02"},
        {uUNIDADE, "03"},
        {uLITROS, "04"},
        {uMMBTU, "05"},
    });
}

TEST(CodeTables, UnidTransp)
{
    // utOutros is "7", ucOutros in the next table is "4" and bcOutros is "99". The tables share no
    // common code for other kinds.
    verificarTabela<TpcnUnidTransp>(UnidTranspToStr, StrToUnidTransp, utRodoTracao, {
        {utRodoTracao, "1"},
        {utRodoReboque, "2"},
        {utNavio, "3"},
        {utBalsa, "4"},
        {utAeronave, "5"},
        {utVagao, "6"},
        {utOutros, "7"},
    });
}

TEST(CodeTables, UnidCarga)
{
    verificarTabela<TpcnUnidCarga>(UnidCargaToStr, StrToUnidCarga, ucContainer, {
        {ucContainer, "1"},
        {ucULD, "2"},
        {ucPallet, "3"},
        {ucOutros, "4"},
    });
}

TEST(CodeTables, TpNavegacao)
{
    verificarTabela<TTipoNavegacao>(TpNavegacaoToStr, StrToTpNavegacao, tnInterior, {
        {tnInterior, "0"},
        {tnCabotagem, "1"},
    });
}

TEST(CodeTables, TIndicador)
{
    // tiSim comes first although its code is "1" and that of tiNao is "0". The order goes with the
    // fallback: an unlisted "2" reads as tiSim, and sorting the rows by code would put tiNao
    // first.
    verificarTabela<TIndicador>(TIndicadorToStr, StrToTIndicador, tiSim, {
        {tiSim, "1"},
        {tiNao, "0"},
    });
}

TEST(CodeTables, TipoViaTransp)
{
    // Thirteen consecutive codes without padding, so the text grows to two digits from
    // tvEntradaSaidaFicta on. "1" and "10" are separate codes, and a match on the first character
    // would confuse them.
    verificarTabela<TpcnTipoViaTransp>(TipoViaTranspToStr, StrToTipoViaTransp, tvMaritima, {
        {tvMaritima, "1"},
        {tvFluvial, "2"},
        {tvLacustre, "3"},
        {tvAerea, "4"},
        {tvPostal, "5"},
        {tvFerroviaria, "6"},
        {tvRodoviaria, "7"},
        {tvConduto, "8"},
        {tvMeiosProprios, "9"},
        {tvEntradaSaidaFicta, "10"},
        {tvCourier, "11"},
        {tvEmMaos, "12"},
        {tvPorReboque, "13"},
    });
}

TEST(CodeTables, TipoIntermedio)
{
    // The ti prefix is also used by TpcnTipoImpressao, TtpIntegra and TIndicador. tiContaPropria
    // and tiSim are both "1", so a code alone doesn't tell which enumeration it belongs to.
    verificarTabela<TpcnTipoIntermedio>(TipoIntermedioToStr, StrToTipoIntermedio, tiContaPropria, {
        {tiContaPropria, "1"},
        {tiContaOrdem, "2"},
        {tiEncomenda, "3"},
    });
}

} // namespace
