/*
 * Defines the slip engine's enumerations and a small compile-time registry that ties each to its
 * member names. A NomesEnum<E> specialisation holds the name table and the count; NomeMembro goes
 * through it from value to name and MembroPorNome from name to ordinal, so both work for an
 * enumeration once its specialisation exists. The name tables live in the source file, and three
 * things have to change together when a member is added: the enum, its total and its table. For
 * occurrences there are also functions that turn a member into text for users. Everything here is
 * constant, so no call order is needed.
 */
#pragma once
// Every enumeration of the slip engine. Ordinals are part of the model (bank code and files store
// them), so members stay in their fixed order; each enumeration carries its member names, looked up
// without regard to case, an unknown name giving -1.

#include <QString>
#include <QStringView>

// Declared without a body on purpose: NomeMembro or MembroPorNome used with an enumeration that
// has no specialisation fails to compile instead of reading some default table. Each
// specialisation supplies nomes(), a pointer to the table, and total, its length.
template <typename E> struct NomesEnum;

// The values serve as indexes too: TabelaCodigos keeps its per-layout arrays in the order c400,
// c240, with a third place for "comum". A layout added here would take ordinal 2, the place
// "comum" holds there. The enumerators are unscoped, so c400 and c240 are visible as bare names
// wherever this header is included.
enum RIDOzLayoutRemessa : int { c400, c240 };

// The pattern repeated below each enum. total has to equal the number of enumerators: too small
// and the last members lose their name and cannot be found, too large and the lookups run beyond
// the table. As a constexpr in the header it can be used in constant expressions, while the table
// itself stays in the source file.
template <> struct NomesEnum<RIDOzLayoutRemessa> { static const char *const *nomes(); static constexpr int total = 2; };

// Zero is the member for granting no discount, so a value-initialised field means "no discount"
// here. Not every enumeration below has its neutral member at 0.
enum RIDOzTipoDesconto : int { tdNaoConcederDesconto, tdValorFixoAteDataInformada, tdPercentualAteDataInformada, tdValorAntecipacaoDiaCorrido, tdValorAntecipacaoDiaUtil, tdPercentualSobreValorNominalDiaCorrido, tdPercentualSobreValorNominalDiaUtil, tdCancelamentoDesconto };

template <> struct NomesEnum<RIDOzTipoDesconto> { static const char *const *nomes(); static constexpr int total = 8; };

enum RIDOzIdentDistribuicao : int { tbBancoDistribui, tbClienteDistribui };

template <> struct NomesEnum<RIDOzIdentDistribuicao> { static const char *const *nomes(); static constexpr int total = 2; };

enum RIDOzComplementoOcorrenciaOutrosDados : int { TCompDesconto, TCompJurosDia, TCompDescontoDiasAntecipacao, TCompDataLimiteDesconto, TCompCancelaProtestoAutomatico, TCompCarteiraCobranca, TCompCancelaNegativacaoAutomatica };

template <> struct NomesEnum<RIDOzComplementoOcorrenciaOutrosDados> { static const char *const *nomes(); static constexpr int total = 7; };

enum RIDOzBoletoFCFiltro : int { fiNenhum, fiPDF, fiHTML, fiJPG };

template <> struct NomesEnum<RIDOzBoletoFCFiltro> { static const char *const *nomes(); static constexpr int total = 4; };

// Shares the prefix tb with RIDOzIdentDistribuicao. Unscoped enumerators of both land in the same
// scope, so a name used in one cannot be used again in the other.
enum RIDOzResponEmissao : int { tbCliEmite, tbBancoEmite, tbBancoReemite, tbBancoNaoReemite, tbBancoPreEmite };

template <> struct NomesEnum<RIDOzResponEmissao> { static const char *const *nomes(); static constexpr int total = 5; };

enum RIDOzCaracTitulo : int { tcSimples, tcVinculada, tcCaucionada, tcDescontada, tcVendor, tcDireta, tcSimplesRapComReg, tcCaucionadaRapComReg, tcDiretaEspecial };

template <> struct NomesEnum<RIDOzCaracTitulo> { static const char *const *nomes(); static constexpr int total = 9; };

// pFisica is 0 and pNenhum is 3, so a zeroed field reads as a natural person, not as "none".
// RIDOzPessoaCedente further down is an alias of this type, not a narrower one: the compiler
// accepts pOutras and pNenhum there too, and keeping to 0 and 1 is up to the caller.
enum RIDOzPessoa : int { pFisica, pJuridica, pOutras, pNenhum };

template <> struct NomesEnum<RIDOzPessoa> { static const char *const *nomes(); static constexpr int total = 4; };

// lPadraoEntrega (3) and lPadraoEntrega2 (5) are separate layouts with another between them;
// ordinals follow this order, not the similarity of names.
enum RIDOzBolLayOut : int { lPadrao, lCarne, lFatura, lPadraoEntrega, lReciboTopo, lPadraoEntrega2, lFaturaDetal, lTermica80mm, lPadraoPIX, lPrestaServicos, lCarneA5 };

template <> struct NomesEnum<RIDOzBolLayOut> { static const char *const *nomes(); static constexpr int total = 11; };

// Yes is 0 and no is 1, the reverse of a boolean. Used directly as a condition, atSim would count
// as false, so compare with the member by name.
enum RIDOzAceiteTitulo : int { atSim, atNao };

template <> struct NomesEnum<RIDOzAceiteTitulo> { static const char *const *nomes(); static constexpr int total = 2; };

enum RIDOzTipoDiasIntrucao : int { diCorridos, diUteis };

template <> struct NomesEnum<RIDOzTipoDiasIntrucao> { static const char *const *nomes(); static constexpr int total = 2; };

// tipCarne is 0, so the zero value selects the booklet form rather than tipNormal.
enum RIDOzTipoImpressao : int { tipCarne, tipNormal };

template <> struct NomesEnum<RIDOzTipoImpressao> { static const char *const *nomes(); static constexpr int total = 2; };

enum RIDOzTipoCarteira : int { tctSimples, tctRegistrada, tctEletronica };

template <> struct NomesEnum<RIDOzTipoCarteira> { static const char *const *nomes(); static constexpr int total = 3; };

enum RIDOzCarteiraEnvio : int { tceCedente, tceBanco, tceBancoEmail };

template <> struct NomesEnum<RIDOzCarteiraEnvio> { static const char *const *nomes(); static constexpr int total = 3; };

// cdSemDesconto is 0 here, unlike the interest and fine enumerations that follow, where the exempt
// member is 2. The three cannot be cast into one another by ordinal.
enum RIDOzCodigoDesconto : int { cdSemDesconto, cdValorFixo, cdPercentual };

template <> struct NomesEnum<RIDOzCodigoDesconto> { static const char *const *nomes(); static constexpr int total = 3; };

// The exempt member cjIsento stands in the middle, at 2. A zeroed field therefore means
// cjValorDia, an amount per day, so code that wants no interest must set cjIsento explicitly.
enum RIDOzCodigoJuros : int { cjValorDia, cjTaxaMensal, cjIsento, cjValorMensal, cjTaxaDiaria };

template <> struct NomesEnum<RIDOzCodigoJuros> { static const char *const *nomes(); static constexpr int total = 5; };

// As with interest, exemption is 2 and zero means a fixed amount; a default-initialised field does
// not stand for "no fine".
enum RIDOzCodigoMulta : int { cmValorFixo, cmPercentual, cmIsento };

template <> struct NomesEnum<RIDOzCodigoMulta> { static const char *const *nomes(); static constexpr int total = 3; };

// cnNenhum (0) is the absence of an instruction, while cnNaoProtestar (3) and cnNaoNegativar (5)
// are instructions in themselves. A test for "nothing set" has to compare with cnNenhum alone.
enum RIDOzCodigoNegativacao : int { cnNenhum, cnProtestarCorrido, cnProtestarUteis, cnNaoProtestar, cnNegativar, cnNaoNegativar, cnCancelamento };

template <> struct NomesEnum<RIDOzCodigoNegativacao> { static const char *const *nomes(); static constexpr int total = 7; };

// Zero is the most permissive member, accepting any amount; refusing a different amount is 2 and
// has to be chosen explicitly.
enum TTipo_Pagamento : int { tpAceita_Qualquer_Valor, tpAceita_Valores_entre_Minimo_Maximo, tpNao_Aceita_Valor_Divergente, tpSomente_Valor_Minimo };

template <> struct NomesEnum<TTipo_Pagamento> { static const char *const *nomes(); static constexpr int total = 4; };

// tchNenhuma is 0, so a zeroed field means that no key type was given.
enum RIDOzPIXTipoChave : int { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };

template <> struct NomesEnum<RIDOzPIXTipoChave> { static const char *const *nomes(); static constexpr int total = 6; };

// One ordinal per collection variant, and a bank may have several, as the members ending in API
// and WS show. The ordinal is therefore not a bank number. New members go at the end, because an
// insertion would change the meaning of values already stored.
enum RIDOzTipoCobranca : int { cobNenhum, cobBancoDoBrasil, cobSantander, cobCaixaEconomica, cobCaixaSicob, cobBradesco, cobItau, cobBancoMercantil, cobSicred, cobBancoob, cobBanrisul, cobBanestes, cobHSBC, cobBancoDoNordeste, cobBRB, cobBicBanco, cobBradescoSICOOB, cobBancoSafra, cobSafraBradesco, cobBancoCECRED, cobBancoDaAmazonia, cobBancoDoBrasilSICOOB, cobUniprime, cobUnicredRS, cobBanese, cobCrediSIS, cobUnicredES, cobBancoCresolSCRS, cobCitiBank, cobBancoABCBrasil, cobDaycoval, cobUniprimeNortePR, cobBancoPine, cobBancoPineBradesco, cobUnicredSC, cobBancoAlfa, cobBancoDoBrasilAPI, cobBancoDoBrasilWS, cobBancoCresol, cobMoneyPlus, cobBancoC6, cobBancoRendimento, cobBancoInter, cobBancoSofisaSantander, cobBS2, cobPenseBankAPI, cobBTGPactual, cobBancoOriginal, cobBancoVotorantim, cobBancoPefisa, cobBancoFibra, cobBancoSofisaItau, cobBancoIndustrialBrasil, cobBancoAthenaBradesco };

template <> struct NomesEnum<RIDOzTipoCobranca> { static const char *const *nomes(); static constexpr int total = 54; };

// Remittance commands and return occurrences share one numbering, so one variable can hold either
// and conversions need no second type. Remittance members run from 0 to 90, return members from 91
// to 344, with toTipoOcorrenciaNenhum at 302. The type does not keep the directions apart: passing
// a return member where a command is expected compiles.
enum RIDOzTipoOcorrencia : int {
    // Zero is a real command, registering the slip. A zeroed or forgotten field would therefore
    // ask for a registration; use toTipoOcorrenciaNenhum for "nothing".
    toRemessaRegistrar,
    toRemessaBaixar,
    toRemessaDebitarEmConta,
    toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento,
    toRemessaConcederDesconto,
    toRemessaCancelarDesconto,
    toRemessaAlterarVencimento,
    toRemessaAlterarVencimentoSustarProtesto,
    toRemessaProtestar,
    toRemessaSustarProtesto,
    toRemessaCancelarInstrucaoProtestoBaixa,
    toRemessaCancelarInstrucaoProtesto,
    toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado,
    toRemessaAlterarNumeroControle,
    toRemessaOutrasOcorrencias,
    toRemessaAlterarControleParticipante,
    toRemessaAlterarSeuNumero,
    toRemessaTransfCessaoCreditoIDProd10,
    toRemessaTransferenciaCarteira,
    toRemessaDevTransferenciaCarteira,
    toRemessaDesagendarDebitoAutomatico,
    toRemessaAcertarRateioCredito,
    toRemessaCancelarRateioCredito,
    toRemessaAlterarUsoEmpresa,
    toRemessaNaoProtestar,
    toRemessaProtestoFinsFalimentares,
    toRemessaBaixaporPagtoDiretoCedente,
    toRemessaCancelarInstrucao,
    // Not the same member as toRemessaAlterarVencimentoSustarProtesto: that one is 8, this one 30,
    // and each has its own description. Merging them would shift the ordinals that follow.
    toRemessaAlterarVencSustarProtesto,
    toRemessaCedenteDiscordaSacado,
    toRemessaCedenteSolicitaDispensaJuros,
    toRemessaOutrasAlteracoes,
    toRemessaAlterarModalidade,
    toRemessaAlterarExclusivoCliente,
    toRemessaNaoCobrarJurosMora,
    toRemessaCobrarJurosMora,
    toRemessaAlterarValorTitulo,
    toRemessaExcluirSacadorAvalista,
    toRemessaAlterarNumeroDiasProtesto,
    toRemessaAlterarPrazoProtesto,
    toRemessaAlterarPrazoDevolucao,
    toRemessaAlterarOutrosDados,
    toRemessaAlterarDadosEmissaoBloqueto,
    toRemessaAlterarProtestoDevolucao,
    toRemessaAlterarDevolucaoProtesto,
    // Ordinal 47, the last member DescricaoComandoRemessa has a text for. From the next one on it
    // returns an empty string.
    toRemessaNegativacaoSerasa,
    toRemessaExcluirNegativacaoSerasa,
    toRemessaAlterarJurosMora,
    toRemessaAlterarMulta,
    toRemessaDispensarMulta,
    toRemessaAlterarDesconto,
    toRemessaNaoConcederDesconto,
    toRemessaAlterarValorAbatimento,
    toRemessaAlterarPrazoLimiteRecebimento,
    toRemessaDispensarPrazoLimiteRecebimento,
    toRemessaAlterarNumeroTituloBeneficiario,
    toRemessaAlterarDadosPagador,
    toRemessaAlterarDadosSacadorAvalista,
    toRemessaRecusaAlegacaoPagador,
    toRemessaAlterarDadosRateioCredito,
    toRemessaPedidoCancelamentoDadosRateioCredito,
    toRemessaPedidoDesagendamentoDebietoAutom,
    toRemessaAlterarEspecieTitulo,
    toRemessaAlterarContratoCobran,
    toRemessaNegativacaoSemProtesto,
    toRemessaBaixaTituloNegativadoSemProtesto,
    toRemessaAlterarValorMinimo,
    toRemessaAlterarValorMaximo,
    toRemessaExcluirNegativacaoSerasaBaixar,
    toRemessaPedidoNegativacao,
    toRemessaExcluirNegativacaoBaixar,
    toRemessaExcluirNegativacaoManterEmCarteira,
    toRemessaSustarProtestoBaixarTitulo,
    toRemessaSustarProtestoManterCarteira,
    toRemessaRecusaAlegacaoSacado,
    toRemessaProtestoAutomatico,
    toRemessaAlterarStatusDesconto,
    toRemessaProtestarUrgente,
    toRemessaRegistrarDireta,
    toRemessaAlterarNumeroDiasBaixa,
    toRemessaAlterarValorMinimoMaximo,
    toRemessaAlteracaoQuantidadeParcela,
    toRemessaAlteracaoValorNominal,
    toRemessaNaoBaixarAutomaticamente,
    toRemessaAlteracaoPercentualParaMinimo,
    toRemessaAlteracaoPercentualParaMaximo,
    toRemessaAlteracaoPercentualParaMinimoMaximo,
    toRemessaProrrogarVencimento,
    toRemessaHibrido,
    // First return member, ordinal 91. A command added just above it would shift this and the 253
    // members after it by one, which is why later additions stand at the end even if they break
    // the alphabetical run.
    toRetornoAbatimentoCancelado,
    toRetornoAbatimentoConcedido,
    toRetornoAcertoControleParticipante,
    toRetornoAcertoDadosRateioCredito,
    toRetornoAcertoDepositaria,
    toRetornoAguardandoAutorizacaoProtestoEdital,
    toRetornoAlegacaoDoSacado,
    toRetornoAlteracaoDadosBaixa,
    toRetornoAlteracaoDadosNovaEntrada,
    toRetornoAlteracaoDadosRejeitados,
    toRetornoAlteracaoDataEmissao,
    toRetornoAlteracaoEspecie,
    toRetornoAlteracaoInstrucao,
    toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada,
    toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada,
    toRetornoAlteracaoOutrosDadosRejeitada,
    toRetornoAlteracaoReemissaoBloquetoConfirmada,
    toRetornoAlteracaoSeuNumero,
    toRetornoAlteracaoUsoCedente,
    toRetornoAlterarDataDesconto,
    toRetornoAlterarPrazoLimiteRecebimento,
    toRetornoAlterarSacadorAvalista,
    toRetornoBaixaAutomatica,
    toRetornoBaixaCreditoCCAtravesSispag,
    toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp,
    toRetornoBaixado,
    toRetornoBaixadoFrancoPagamento,
    toRetornoBaixadoInstAgencia,
    toRetornoBaixadoPorDevolucao,
    toRetornoBaixadoViaArquivo,
    toRetornoBaixaLiquidadoEdital,
    toRetornoBaixaManualConfirmada,
    toRetornoBaixaOuLiquidacaoEstornada,
    toRetornoBaixaPorProtesto,
    toRetornoBaixaPorTerSidoLiquidado,
    toRetornoBaixaRejeitada,
    toRetornoBaixaSimples,
    toRetornoBaixaSolicitada,
    toRetornoBaixaTituloNegativadoSemProtesto,
    toRetornoBaixaTransferenciaParaDesconto,
    toRetornoCancelamentoDadosRateio,
    toRetornoChequeCompensado,
    toRetornoChequeDevolvido,
    toRetornoChequePendenteCompensacao,
    toRetornoCobrancaContratual,
    toRetornoCobrancaCreditar,
    toRetornoComandoRecusado,
    toRetornoConfCancelamentoNegativacaoExpressaTarifa,
    toRetornoConfEntradaNegativacaoExpressaTarifa,
    toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa,
    toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca,
    toRetornoConfirmacaoAlteracaoBancoSacado,
    toRetornoConfirmacaoAlteracaoJurosMora,
    toRetornoConfirmacaoEmailSMS,
    toRetornoConfirmacaoEntradaCobrancaSimples,
    toRetornoConfirmacaoExclusaoBancoSacado,
    toRetornoConfirmacaoInclusaoBancoSacado,
    toRetornoConfirmacaoPedidoExclNegativacao,
    toRetornoConfirmacaoRecebPedidoNegativacao,
    toRetornoConfirmaRecebimentoInstrucaoNaoNegativar,
    toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa,
    toRetornoConfRecebimentoInstEntradaNegativacaoExpressa,
    toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa,
    toRetornoCustasCartorio,
    toRetornoCustasCartorioDistribuidor,
    toRetornoCustasEdital,
    toRetornoCustasIrregularidade,
    toRetornoCustasProtesto,
    toRetornoCustasSustacao,
    toRetornoCustasSustacaoJudicial,
    toRetornoDadosAlterados,
    toRetornoDebitoCustasAntecipadas,
    toRetornoDebitoDiretoAutorizado,
    toRetornoDebitoDiretoNaoAutorizado,
    toRetornoDebitoEmConta,
    toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos,
    toRetornoDebitoMensalTarifasExtradoPosicao,
    toRetornoDebitoMensalTarifasManutencaoTitulosVencidos,
    toRetornoDebitoMensalTarifasOutrasInstrucoes,
    toRetornoDebitoMensalTarifasOutrasOcorrencias,
    toRetornoDebitoMensalTarifasProtestos,
    toRetornoDebitoMensalTarifasSustacaoProtestos,
    toRetornoDebitoTarifas,
    toRetornoDesagendamentoDebitoAutomatico,
    toRetornoDescontoCancelado,
    toRetornoDescontoConcedido,
    toRetornoDescontoRetificado,
    toRetornoDespesaCartorio,
    toRetornoDespesasProtesto,
    toRetornoDespesasSustacaoProtesto,
    toRetornoDevolvidoPeloCartorio,
    toRetornoDispensarIndexador,
    toRetornoDispensarPrazoLimiteRecebimento,
    toRetornoEmailSMSRejeitado,
    toRetornoEmissaoBloquetoBancoSacado,
    toRetornoEncaminhadoACartorio,
    toRetornoEnderecoSacadoAlterado,
    toRetornoEntradaBorderoManual,
    toRetornoEntradaConfirmadaRateioCredito,
    toRetornoEntradaEmCartorio,
    toRetornoEntradaRegistradaAguardandoAvaliacao,
    toRetornoEntradaRejeitaCEPIrregular,
    toRetornoEntradaRejeitadaCarne,
    toRetornoEntradaTituloBancoSacadoRejeitada,
    toRetornoEqualizacaoVendor,
    toRetornoEstornoBaixaLiquidacao,
    toRetornoEstornoPagamento,
    toRetornoEstornoProtesto,
    toRetornoInstrucaoCancelada,
    toRetornoInstrucaoNegativacaoExpressaRejeitada,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente,
    toRetornoInstrucaoRejeitada,
    // Shows how a name becomes text: the last capital of the run "IOFI" opens a new word because a
    // small letter follows, so the description reads "IOF inválido".
    toRetornoIOFInvalido,
    toRetornoJurosDispensados,
    toRetornoLiquidado,
    toRetornoLiquidadoAposBaixaOuNaoRegistro,
    toRetornoLiquidadoEmCartorio,
    toRetornoLiquidadoParcialmente,
    toRetornoLiquidadoPorConta,
    toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro,
    toRetornoManutencaoBancoSacadoRejeitada,
    toRetornoManutencaoSacadoRejeitada,
    toRetornoManutencaoTituloVencido,
    toRetornoNegativacaoExpressaInformacional,
    toRetornoNomeSacadoAlterado,
    toRetornoOcorrenciasDoSacado,
    toRetornoOutrasOcorrencias,
    toRetornoOutrasTarifasAlteracao,
    toRetornoPagadorDDA,
    toRetornoPrazoDevolucaoAlterado,
    toRetornoPrazoProtestoAlterado,
    toRetornoProtestado,
    toRetornoProtestoImediatoFalencia,
    toRetornoProtestoOuSustacaoEstornado,
    toRetornoProtestoSustado,
    toRetornoRecebimentoInstrucaoAlterarDados,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado,
    toRetornoRecebimentoInstrucaoAlterarJuros,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado,
    toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoRecebimentoInstrucaoAlterarValorTitulo,
    toRetornoRecebimentoInstrucaoAlterarVencimento,
    toRetornoRecebimentoInstrucaoBaixar,
    toRetornoRecebimentoInstrucaoCancelarAbatimento,
    toRetornoRecebimentoInstrucaoCancelarDesconto,
    toRetornoRecebimentoInstrucaoConcederAbatimento,
    toRetornoRecebimentoInstrucaoConcederDesconto,
    toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoRecebimentoInstrucaoNaoProtestar,
    toRetornoRecebimentoInstrucaoProtestar,
    toRetornoRecebimentoInstrucaoSustarProtesto,
    toRetornoReembolsoDevolucaoDescontoVendor,
    toRetornoReembolsoNaoEfetuado,
    toRetornoReembolsoTransferenciaDescontoVendor,
    toRetornoRegistroConfirmado,
    toRetornoRegistroRecusado,
    toRetornoRelacaoDeTitulos,
    toRetornoRemessaRejeitada,
    toRetornoReservado,
    toRetornoRetiradoDeCartorio,
    toRetornoSegundaViaInstrumentoProtesto,
    toRetornoSegundaViaInstrumentoProtestoCartorio,
    toRetornoSolicitacaoImpressaoTituloConfirmada,
    toRetornoSustacaoEnvioCartorio,
    toRetornoSustadoJudicial,
    toRetornoTarifaAvisoCobranca,
    toRetornoTarifaDeManutencaoDeTitulosVencidos,
    toRetornoTarifaDeRelacaoDasLiquidacoes,
    toRetornoTarifaEmailCobrancaAtivaEletronica,
    toRetornoTarifaEmissaoAvisoMovimentacaoTitulos,
    toRetornoTarifaEmissaoBoletoEnvioDuplicata,
    toRetornoTarifaExtratoPosicao,
    toRetornoTarifaInstrucao,
    toRetornoTarifaMensalBaixasBancosCorrespCarteira,
    toRetornoTarifaMensalBaixasCarteira,
    toRetornoTarifaMensalCancelamentoNegativacaoExpressa,
    toRetornoTarifaMensalEmailCobrancaAtivaEletronica,
    toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata,
    toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa,
    toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao,
    toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira,
    toRetornoTarifaMensalLiquidacoesCarteira,
    toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaMensalRefEntradasBancosCorrespCarteira,
    toRetornoTarifaMensalSMSCobrancaAtivaEletronica,
    toRetornoTarifaOcorrencias,
    toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica,
    toRetornoTarifaSMSCobrancaAtivaEletronica,
    toRetornoTipoCobrancaAlterado,
    toRetornoTituloDDANaoReconhecidoPagador,
    toRetornoTituloDDAReconhecidoPagador,
    toRetornoTituloDDARecusadoCIP,
    toRetornoTituloEmSer,
    toRetornoTituloJaBaixado,
    toRetornoTituloNaoExiste,
    toRetornoTituloPagamentoCancelado,
    toRetornoTituloPagoEmCheque,
    toRetornoTituloSustadoJudicialmente,
    toRetornoTransferenciaCarteira,
    toRetornoTransferenciaCarteiraBaixa,
    toRetornoTransferenciaCarteiraEntrada,
    toRetornoTransferenciaCedente,
    toRetornoTransitoPagoCartorio,
    toRetornoVencimentoAlterado,
    toRetornoRejeicaoSacado,
    toRetornoAceiteSacado,
    toRetornoLiquidadoOnLine,
    toRetornoEstornoLiquidacaoOnLine,
    toRetornoConfirmacaoAlteracaoValorNominal,
    toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo,
    // The "no occurrence" value has ordinal 302, neither 0 nor the last. Tests must compare with
    // the member itself; checks such as "not zero" or "greater than" give wrong answers, since
    // further return members follow.
    toTipoOcorrenciaNenhum,
    toRetornoConfRecPedidoNegativacao,
    toRetornoConfRecPedidoExclusaoNegativacao,
    toRetornoConfEntradaNegativacao,
    toRetornoEntradaNegativacaoRejeitada,
    toRetornoConfExclusaoNegativacao,
    toRetornoExclusaoNegativacaoRejeitada,
    toRetornoExcusaoNegativacaoOutrosMotivos,
    toRetornoOcorrenciaInfOutrosMotivos,
    toRetornoInclusaoNegativacao,
    toRetornoExclusaoNegativacao,
    toRetornoEmTransito,
    toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor,
    toRetornoProtestoSustadoDefinitivo,
    toRetornoLiquidadoTituloDescontado,
    toRetornoProtestadoEmCartorio,
    toRetornoSustacaoSolicitada,
    toRetornoTituloDescontado,
    toRetornoTituloDescontavel,
    toRetornoIntensaoPagamento,
    toRetornoEntradaConfirmadaNaCip,
    toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual,
    toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual,
    toRetornoConfirmacaoPedidoDispensaMulta,
    toRetornoConfirmacaoPedidoCobrancaMulta,
    toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo,
    toRetornoExcluirProtestoCartaAnuencia,
    toRetornoConfirmacaoCancelamentoBaixaAutomatica,
    toRetornoConfAlteracaoDiasBaixaAutomatica,
    toRetornoConfInstrucaoProtesto,
    toRetornoConfInstrucaoSustacaoProtesto,
    toRetornoConfInstrucaoNaoProtestar,
    toRetornoConfInstrucaoNaoBaixarAutomaticamente,
    toRetornoAlteracaoPercentualMinimo,
    toRetornoAlteracaoPercentualMaximo,
    toRetornoAlteracaoPercentualMinimoMaximo,
    toRetornoRecebimentoInstrucaoNaoBaixar,
    toRetornoConfirmacaoProtesto,
    toRetornoConfirmacaoSustacao,
    toRetornoProtestoSustadoJudicialmente,
    toRetornoConfInstrucaoSustarProtesto,
    // Distinct from toRetornoConfAlteracaoDiasBaixaAutomatica, 13 places earlier (330 against
    // 343). Lookups compare the whole name, so a table has to name exactly the one it means.
    toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica,
    // Ordinal 344, the highest. TabelaCodigos stores ordinals as qint16 and marks a default by the
    // complement, so 344 becomes -345, well within range, and even ordinal 0 turns into -1, which
    // stays distinguishable from a plain row. A new member goes after this one, with its name last
    // in the table and the total raised to 346.
    toRetornoAlteracaoQuantidadeParcela
};

// One more than the ordinal of the last member, 344. It bounds both the value check in NomeMembro
// and the search in MembroPorNome.
template <> struct NomesEnum<RIDOzTipoOcorrencia> { static const char *const *nomes(); static constexpr int total = 345; };

enum RIDOzCalcDigFormula : int { frModulo11, frModulo10PIS, frModulo10 };

template <> struct NomesEnum<RIDOzCalcDigFormula> { static const char *const *nomes(); static constexpr int total = 3; };

// The member range of a beneficiary's inscription type (pFisica..pJuridica).
using RIDOzPessoaCedente = RIDOzPessoa;

// The name of a member ("" outside the enumeration).
template <typename E> QString NomeMembro(E valor)
{
    // The underlying type is a fixed int, so a cast from a stored or parsed number can hold a
    // value that matches no member; the range test works on that raw number.
    const int i = static_cast<int>(valor);
    // Guards the table access at both ends. For RIDOzLayoutRemessa, with total 2, c240 is 1 and
    // yields "c240", while a value of 2 or -1 yields an empty text instead of reading outside the
    // array.
    if (i < 0 || i >= NomesEnum<E>::total) return {};
    // The names are ASCII identifiers, so Latin-1 decoding is exact. Passing the result to
    // MembroPorNome of the same enumeration gives the ordinal back.
    return QString::fromLatin1(NomesEnum<E>::nomes()[i]);
}

// The search behind MembroPorNome, not tied to a type: total must be the length of the very table
// passed in nomes, which the template takes care of by reading both from the same NomesEnum.
int OrdinalPorNome(const char *const *nomes, int total, QStringView nome);

// The ordinal of a member by its name, without regard to case; -1 when no member has it.
template <typename E> int MembroPorNome(QStringView nome)
{
    // E cannot be deduced from the argument, so the caller names it:
    // MembroPorNome<RIDOzPessoa>(u"PJURIDICA") gives 1. The result is an int rather than E so that
    // -1 can be reported; check it before casting.
    return OrdinalPorNome(NomesEnum<E>::nomes(), NomesEnum<E>::total, nome);
}

// Texts of the remittance commands, by member from toRemessaRegistrar on (48 of them).
QString DescricaoComandoRemessa(RIDOzTipoOcorrencia tipo);
// Has to equal the number of entries in kDescricoesRemessa, which nothing compares at compile
// time. DescricaoComandoRemessa uses it as its upper bound, so raising it without adding the text
// would read past the array, and adding a text without raising it would leave that text
// unreachable.
constexpr int kTotalDescricoesComandoRemessa = 48;

// The words of a member's name, split where a capital starts one: "BancoDoBrasilSICOOB" gives
// "Banco", "Do", "Brasil", "SICOOB"; "BS2" stays whole.
QStringList PalavrasDoNome(QStringView nome);

// A text a user reads for any occurrence, made from the occurrence itself when the bank gives none:
// "Outras ocorrências" for toRetornoOutrasOcorrencias, "Remessa: registrar" for toRemessaRegistrar.
QString DescricaoGeralOcorrencia(RIDOzTipoOcorrencia tipo);
