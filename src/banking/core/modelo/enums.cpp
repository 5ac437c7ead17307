/*
 * Holds the member names of the engine's enumerations as constant text and turns them into lookups
 * and Portuguese descriptions. A name table is reached through its NomesEnum<E>::nomes(), which
 * the header's templates NomeMembro and MembroPorNome pair with the enumeration's total, so a
 * position in a table stands for an ordinal. For an occurrence the path runs from ordinal to name,
 * from name to words in PalavrasDoNome, and from words to an accented text in
 * DescricaoGeralOcorrencia. DescricaoComandoRemessa takes a shorter path, straight from ordinal to
 * a fixed text. The one piece of state built at run time is the accent dictionary, filled on first
 * need and read-only afterwards.
 */
#include "banking/core/modelo/enums.h"

#include <QHash>

namespace {

// In this and the following name tables the entry at index i has to spell the enumerator whose
// value is i: c400 is 0 and sits first, c240 is 1 and sits second. The compiler compares neither
// order nor length with the enum in the header, so a swapped pair would still build and make
// NomeMembro report the wrong member. A table shorter than its NomesEnum total would be read past
// its end.
const char *const kNomesRIDOzLayoutRemessa[] = {"c400", "c240"};
const char *const kNomesRIDOzTipoDesconto[] = {"tdNaoConcederDesconto", "tdValorFixoAteDataInformada", "tdPercentualAteDataInformada", "tdValorAntecipacaoDiaCorrido", "tdValorAntecipacaoDiaUtil", "tdPercentualSobreValorNominalDiaCorrido", "tdPercentualSobreValorNominalDiaUtil", "tdCancelamentoDesconto"};
const char *const kNomesRIDOzIdentDistribuicao[] = {"tbBancoDistribui", "tbClienteDistribui"};
const char *const kNomesRIDOzComplementoOcorrenciaOutrosDados[] = {"TCompDesconto", "TCompJurosDia", "TCompDescontoDiasAntecipacao", "TCompDataLimiteDesconto", "TCompCancelaProtestoAutomatico", "TCompCarteiraCobranca", "TCompCancelaNegativacaoAutomatica"};
const char *const kNomesRIDOzBoletoFCFiltro[] = {"fiNenhum", "fiPDF", "fiHTML", "fiJPG"};
const char *const kNomesRIDOzResponEmissao[] = {"tbCliEmite", "tbBancoEmite", "tbBancoReemite", "tbBancoNaoReemite", "tbBancoPreEmite"};
// A search stays inside the table of one enumeration and compares whole names, so "tcSimples" here
// and "tctSimples" in the RIDOzTipoCarteira table cannot answer for each other.
const char *const kNomesRIDOzCaracTitulo[] = {"tcSimples", "tcVinculada", "tcCaucionada", "tcDescontada", "tcVendor", "tcDireta", "tcSimplesRapComReg", "tcCaucionadaRapComReg", "tcDiretaEspecial"};
const char *const kNomesRIDOzPessoa[] = {"pFisica", "pJuridica", "pOutras", "pNenhum"};
const char *const kNomesRIDOzBolLayOut[] = {"lPadrao", "lCarne", "lFatura", "lPadraoEntrega", "lReciboTopo", "lPadraoEntrega2", "lFaturaDetal", "lTermica80mm", "lPadraoPIX", "lPrestaServicos", "lCarneA5"};
const char *const kNomesRIDOzAceiteTitulo[] = {"atSim", "atNao"};
const char *const kNomesRIDOzTipoDiasIntrucao[] = {"diCorridos", "diUteis"};
const char *const kNomesRIDOzTipoImpressao[] = {"tipCarne", "tipNormal"};
const char *const kNomesRIDOzTipoCarteira[] = {"tctSimples", "tctRegistrada", "tctEletronica"};
const char *const kNomesRIDOzCarteiraEnvio[] = {"tceCedente", "tceBanco", "tceBancoEmail"};
const char *const kNomesRIDOzCodigoDesconto[] = {"cdSemDesconto", "cdValorFixo", "cdPercentual"};
const char *const kNomesRIDOzCodigoJuros[] = {"cjValorDia", "cjTaxaMensal", "cjIsento", "cjValorMensal", "cjTaxaDiaria"};
const char *const kNomesRIDOzCodigoMulta[] = {"cmValorFixo", "cmPercentual", "cmIsento"};
const char *const kNomesRIDOzCodigoNegativacao[] = {"cnNenhum", "cnProtestarCorrido", "cnProtestarUteis", "cnNaoProtestar", "cnNegativar", "cnNaoNegativar", "cnCancelamento"};
// The underscores belong to the key: "tpaceita_qualquer_valor" finds ordinal 0 because case is
// ignored, while the same words separated by spaces find nothing.
const char *const kNomesTTipo_Pagamento[] = {"tpAceita_Qualquer_Valor", "tpAceita_Valores_entre_Minimo_Maximo", "tpNao_Aceita_Valor_Divergente", "tpSomente_Valor_Minimo"};
const char *const kNomesRIDOzPIXTipoChave[] = {"tchNenhuma", "tchEmail", "tchCPF", "tchCNPJ", "tchCelular", "tchAleatoria"};
// 54 entries, indexes 0 (cobNenhum) to 53. These are positions in the model, not the numbers banks
// are known by, so a new entry goes at the end, together with the enumerator and the total in the
// header.
const char *const kNomesRIDOzTipoCobranca[] = {"cobNenhum", "cobBancoDoBrasil", "cobSantander", "cobCaixaEconomica", "cobCaixaSicob", "cobBradesco", "cobItau", "cobBancoMercantil", "cobSicred", "cobBancoob", "cobBanrisul", "cobBanestes", "cobHSBC", "cobBancoDoNordeste", "cobBRB", "cobBicBanco", "cobBradescoSICOOB", "cobBancoSafra", "cobSafraBradesco", "cobBancoCECRED", "cobBancoDaAmazonia", "cobBancoDoBrasilSICOOB", "cobUniprime", "cobUnicredRS", "cobBanese", "cobCrediSIS", "cobUnicredES", "cobBancoCresolSCRS", "cobCitiBank", "cobBancoABCBrasil", "cobDaycoval", "cobUniprimeNortePR", "cobBancoPine", "cobBancoPineBradesco", "cobUnicredSC", "cobBancoAlfa", "cobBancoDoBrasilAPI", "cobBancoDoBrasilWS", "cobBancoCresol", "cobMoneyPlus", "cobBancoC6", "cobBancoRendimento", "cobBancoInter", "cobBancoSofisaSantander", "cobBS2", "cobPenseBankAPI", "cobBTGPactual", "cobBancoOriginal", "cobBancoVotorantim", "cobBancoPefisa", "cobBancoFibra", "cobBancoSofisaItau", "cobBancoIndustrialBrasil", "cobBancoAthenaBradesco"};
// 345 entries in the order of RIDOzTipoOcorrencia: remittance members at 0 to 90, return members
// from 91 on, and toTipoOcorrenciaNenhum among the latter at 302. The spelling does double duty.
// It is the key OrdinalPorNome matches, so text that uses an old spelling stops resolving after a
// rename, and it is the raw material of DescricaoGeralOcorrencia, so a rename also changes what
// users read.
const char *const kNomesRIDOzTipoOcorrencia[] = {"toRemessaRegistrar", "toRemessaBaixar", "toRemessaDebitarEmConta", "toRemessaConcederAbatimento", "toRemessaCancelarAbatimento", "toRemessaConcederDesconto", "toRemessaCancelarDesconto", "toRemessaAlterarVencimento", "toRemessaAlterarVencimentoSustarProtesto", "toRemessaProtestar", "toRemessaSustarProtesto", "toRemessaCancelarInstrucaoProtestoBaixa", "toRemessaCancelarInstrucaoProtesto", "toRemessaDispensarJuros", "toRemessaAlterarNomeEnderecoSacado", "toRemessaAlterarNumeroControle", "toRemessaOutrasOcorrencias", "toRemessaAlterarControleParticipante", "toRemessaAlterarSeuNumero", "toRemessaTransfCessaoCreditoIDProd10", "toRemessaTransferenciaCarteira", "toRemessaDevTransferenciaCarteira", "toRemessaDesagendarDebitoAutomatico", "toRemessaAcertarRateioCredito", "toRemessaCancelarRateioCredito", "toRemessaAlterarUsoEmpresa", "toRemessaNaoProtestar", "toRemessaProtestoFinsFalimentares", "toRemessaBaixaporPagtoDiretoCedente", "toRemessaCancelarInstrucao", "toRemessaAlterarVencSustarProtesto", "toRemessaCedenteDiscordaSacado", "toRemessaCedenteSolicitaDispensaJuros", "toRemessaOutrasAlteracoes", "toRemessaAlterarModalidade", "toRemessaAlterarExclusivoCliente", "toRemessaNaoCobrarJurosMora", "toRemessaCobrarJurosMora", "toRemessaAlterarValorTitulo", "toRemessaExcluirSacadorAvalista", "toRemessaAlterarNumeroDiasProtesto", "toRemessaAlterarPrazoProtesto", "toRemessaAlterarPrazoDevolucao", "toRemessaAlterarOutrosDados", "toRemessaAlterarDadosEmissaoBloqueto", "toRemessaAlterarProtestoDevolucao", "toRemessaAlterarDevolucaoProtesto", "toRemessaNegativacaoSerasa", "toRemessaExcluirNegativacaoSerasa", "toRemessaAlterarJurosMora", "toRemessaAlterarMulta", "toRemessaDispensarMulta", "toRemessaAlterarDesconto", "toRemessaNaoConcederDesconto", "toRemessaAlterarValorAbatimento", "toRemessaAlterarPrazoLimiteRecebimento", "toRemessaDispensarPrazoLimiteRecebimento", "toRemessaAlterarNumeroTituloBeneficiario", "toRemessaAlterarDadosPagador", "toRemessaAlterarDadosSacadorAvalista", "toRemessaRecusaAlegacaoPagador", "toRemessaAlterarDadosRateioCredito", "toRemessaPedidoCancelamentoDadosRateioCredito", "toRemessaPedidoDesagendamentoDebietoAutom", "toRemessaAlterarEspecieTitulo", "toRemessaAlterarContratoCobran", "toRemessaNegativacaoSemProtesto", "toRemessaBaixaTituloNegativadoSemProtesto", "toRemessaAlterarValorMinimo", "toRemessaAlterarValorMaximo", "toRemessaExcluirNegativacaoSerasaBaixar", "toRemessaPedidoNegativacao", "toRemessaExcluirNegativacaoBaixar", "toRemessaExcluirNegativacaoManterEmCarteira", "toRemessaSustarProtestoBaixarTitulo", "toRemessaSustarProtestoManterCarteira", "toRemessaRecusaAlegacaoSacado", "toRemessaProtestoAutomatico", "toRemessaAlterarStatusDesconto", "toRemessaProtestarUrgente", "toRemessaRegistrarDireta", "toRemessaAlterarNumeroDiasBaixa", "toRemessaAlterarValorMinimoMaximo", "toRemessaAlteracaoQuantidadeParcela", "toRemessaAlteracaoValorNominal", "toRemessaNaoBaixarAutomaticamente", "toRemessaAlteracaoPercentualParaMinimo", "toRemessaAlteracaoPercentualParaMaximo", "toRemessaAlteracaoPercentualParaMinimoMaximo", "toRemessaProrrogarVencimento", "toRemessaHibrido", "toRetornoAbatimentoCancelado", "toRetornoAbatimentoConcedido", "toRetornoAcertoControleParticipante", "toRetornoAcertoDadosRateioCredito", "toRetornoAcertoDepositaria", "toRetornoAguardandoAutorizacaoProtestoEdital", "toRetornoAlegacaoDoSacado", "toRetornoAlteracaoDadosBaixa", "toRetornoAlteracaoDadosNovaEntrada", "toRetornoAlteracaoDadosRejeitados", "toRetornoAlteracaoDataEmissao", "toRetornoAlteracaoEspecie", "toRetornoAlteracaoInstrucao", "toRetornoAlteracaoOpcaoDevolucaoParaProtestoConfirmada", "toRetornoAlteracaoOpcaoProtestoParaDevolucaoConfirmada", "toRetornoAlteracaoOutrosDadosRejeitada", "toRetornoAlteracaoReemissaoBloquetoConfirmada", "toRetornoAlteracaoSeuNumero", "toRetornoAlteracaoUsoCedente", "toRetornoAlterarDataDesconto", "toRetornoAlterarPrazoLimiteRecebimento", "toRetornoAlterarSacadorAvalista", "toRetornoBaixaAutomatica", "toRetornoBaixaCreditoCCAtravesSispag", "toRetornoBaixaCreditoCCAtravesSispagSemTituloCorresp", "toRetornoBaixado", "toRetornoBaixadoFrancoPagamento", "toRetornoBaixadoInstAgencia", "toRetornoBaixadoPorDevolucao", "toRetornoBaixadoViaArquivo", "toRetornoBaixaLiquidadoEdital", "toRetornoBaixaManualConfirmada", "toRetornoBaixaOuLiquidacaoEstornada", "toRetornoBaixaPorProtesto", "toRetornoBaixaPorTerSidoLiquidado", "toRetornoBaixaRejeitada", "toRetornoBaixaSimples", "toRetornoBaixaSolicitada", "toRetornoBaixaTituloNegativadoSemProtesto", "toRetornoBaixaTransferenciaParaDesconto", "toRetornoCancelamentoDadosRateio", "toRetornoChequeCompensado", "toRetornoChequeDevolvido", "toRetornoChequePendenteCompensacao", "toRetornoCobrancaContratual", "toRetornoCobrancaCreditar", "toRetornoComandoRecusado", "toRetornoConfCancelamentoNegativacaoExpressaTarifa", "toRetornoConfEntradaNegativacaoExpressaTarifa", "toRetornoConfExclusaoEntradaNegativacaoExpressaPorLiquidacaoTarifa", "toRetornoConfInstrucaoTransferenciaCarteiraModalidadeCobranca", "toRetornoConfirmacaoAlteracaoBancoSacado", "toRetornoConfirmacaoAlteracaoJurosMora", "toRetornoConfirmacaoEmailSMS", "toRetornoConfirmacaoEntradaCobrancaSimples", "toRetornoConfirmacaoExclusaoBancoSacado", "toRetornoConfirmacaoInclusaoBancoSacado", "toRetornoConfirmacaoPedidoExclNegativacao", "toRetornoConfirmacaoRecebPedidoNegativacao", "toRetornoConfirmaRecebimentoInstrucaoNaoNegativar", "toRetornoConfRecebimentoInstCancelamentoNegativacaoExpressa", "toRetornoConfRecebimentoInstEntradaNegativacaoExpressa", "toRetornoConfRecebimentoInstExclusaoEntradaNegativacaoExpressa", "toRetornoCustasCartorio", "toRetornoCustasCartorioDistribuidor", "toRetornoCustasEdital", "toRetornoCustasIrregularidade", "toRetornoCustasProtesto", "toRetornoCustasSustacao", "toRetornoCustasSustacaoJudicial", "toRetornoDadosAlterados", "toRetornoDebitoCustasAntecipadas", "toRetornoDebitoDiretoAutorizado", "toRetornoDebitoDiretoNaoAutorizado", "toRetornoDebitoEmConta", "toRetornoDebitoMensalTarifaAvisoMovimentacaoTitulos", "toRetornoDebitoMensalTarifasExtradoPosicao", "toRetornoDebitoMensalTarifasManutencaoTitulosVencidos", "toRetornoDebitoMensalTarifasOutrasInstrucoes", "toRetornoDebitoMensalTarifasOutrasOcorrencias", "toRetornoDebitoMensalTarifasProtestos", "toRetornoDebitoMensalTarifasSustacaoProtestos", "toRetornoDebitoTarifas", "toRetornoDesagendamentoDebitoAutomatico", "toRetornoDescontoCancelado", "toRetornoDescontoConcedido", "toRetornoDescontoRetificado", "toRetornoDespesaCartorio", "toRetornoDespesasProtesto", "toRetornoDespesasSustacaoProtesto", "toRetornoDevolvidoPeloCartorio", "toRetornoDispensarIndexador", "toRetornoDispensarPrazoLimiteRecebimento", "toRetornoEmailSMSRejeitado", "toRetornoEmissaoBloquetoBancoSacado", "toRetornoEncaminhadoACartorio", "toRetornoEnderecoSacadoAlterado", "toRetornoEntradaBorderoManual", "toRetornoEntradaConfirmadaRateioCredito", "toRetornoEntradaEmCartorio", "toRetornoEntradaRegistradaAguardandoAvaliacao", "toRetornoEntradaRejeitaCEPIrregular", "toRetornoEntradaRejeitadaCarne", "toRetornoEntradaTituloBancoSacadoRejeitada", "toRetornoEqualizacaoVendor", "toRetornoEstornoBaixaLiquidacao", "toRetornoEstornoPagamento", "toRetornoEstornoProtesto", "toRetornoInstrucaoCancelada", "toRetornoInstrucaoNegativacaoExpressaRejeitada", "toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente", "toRetornoInstrucaoRejeitada", "toRetornoIOFInvalido", "toRetornoJurosDispensados", "toRetornoLiquidado", "toRetornoLiquidadoAposBaixaOuNaoRegistro", "toRetornoLiquidadoEmCartorio", "toRetornoLiquidadoParcialmente", "toRetornoLiquidadoPorConta", "toRetornoLiquidadoSaldoRestante", "toRetornoLiquidadoSemRegistro", "toRetornoManutencaoBancoSacadoRejeitada", "toRetornoManutencaoSacadoRejeitada", "toRetornoManutencaoTituloVencido", "toRetornoNegativacaoExpressaInformacional", "toRetornoNomeSacadoAlterado", "toRetornoOcorrenciasDoSacado", "toRetornoOutrasOcorrencias", "toRetornoOutrasTarifasAlteracao", "toRetornoPagadorDDA", "toRetornoPrazoDevolucaoAlterado", "toRetornoPrazoProtestoAlterado", "toRetornoProtestado", "toRetornoProtestoImediatoFalencia", "toRetornoProtestoOuSustacaoEstornado", "toRetornoProtestoSustado", "toRetornoRecebimentoInstrucaoAlterarDados", "toRetornoRecebimentoInstrucaoAlterarEnderecoSacado", "toRetornoRecebimentoInstrucaoAlterarJuros", "toRetornoRecebimentoInstrucaoAlterarNomeSacado", "toRetornoRecebimentoInstrucaoAlterarTipoCobranca", "toRetornoRecebimentoInstrucaoAlterarValorTitulo", "toRetornoRecebimentoInstrucaoAlterarVencimento", "toRetornoRecebimentoInstrucaoBaixar", "toRetornoRecebimentoInstrucaoCancelarAbatimento", "toRetornoRecebimentoInstrucaoCancelarDesconto", "toRetornoRecebimentoInstrucaoConcederAbatimento", "toRetornoRecebimentoInstrucaoConcederDesconto", "toRetornoRecebimentoInstrucaoDispensarJuros", "toRetornoRecebimentoInstrucaoNaoProtestar", "toRetornoRecebimentoInstrucaoProtestar", "toRetornoRecebimentoInstrucaoSustarProtesto", "toRetornoReembolsoDevolucaoDescontoVendor", "toRetornoReembolsoNaoEfetuado", "toRetornoReembolsoTransferenciaDescontoVendor", "toRetornoRegistroConfirmado", "toRetornoRegistroRecusado", "toRetornoRelacaoDeTitulos", "toRetornoRemessaRejeitada", "toRetornoReservado", "toRetornoRetiradoDeCartorio", "toRetornoSegundaViaInstrumentoProtesto", "toRetornoSegundaViaInstrumentoProtestoCartorio", "toRetornoSolicitacaoImpressaoTituloConfirmada", "toRetornoSustacaoEnvioCartorio", "toRetornoSustadoJudicial", "toRetornoTarifaAvisoCobranca", "toRetornoTarifaDeManutencaoDeTitulosVencidos", "toRetornoTarifaDeRelacaoDasLiquidacoes", "toRetornoTarifaEmailCobrancaAtivaEletronica", "toRetornoTarifaEmissaoAvisoMovimentacaoTitulos", "toRetornoTarifaEmissaoBoletoEnvioDuplicata", "toRetornoTarifaExtratoPosicao", "toRetornoTarifaInstrucao", "toRetornoTarifaMensalBaixasBancosCorrespCarteira", "toRetornoTarifaMensalBaixasCarteira", "toRetornoTarifaMensalCancelamentoNegativacaoExpressa", "toRetornoTarifaMensalEmailCobrancaAtivaEletronica", "toRetornoTarifaMensalEmissaoBoletoEnvioDuplicata", "toRetornoTarifaMensalExclusaoEntradaNegativacaoExpressa", "toRetornoTarifaMensalExclusaoNegativacaoExpressaPorLiquidacao", "toRetornoTarifaMensalLiquidacoesBancosCorrespCarteira", "toRetornoTarifaMensalLiquidacoesCarteira", "toRetornoTarifaMensalPorBoletoAte03EnvioCobrancaAtivaEletronica", "toRetornoTarifaMensalRefEntradasBancosCorrespCarteira", "toRetornoTarifaMensalSMSCobrancaAtivaEletronica", "toRetornoTarifaOcorrencias", "toRetornoTarifaPorBoletoAte03EnvioCobrancaAtivaEletronica", "toRetornoTarifaSMSCobrancaAtivaEletronica", "toRetornoTipoCobrancaAlterado", "toRetornoTituloDDANaoReconhecidoPagador", "toRetornoTituloDDAReconhecidoPagador", "toRetornoTituloDDARecusadoCIP", "toRetornoTituloEmSer", "toRetornoTituloJaBaixado", "toRetornoTituloNaoExiste", "toRetornoTituloPagamentoCancelado", "toRetornoTituloPagoEmCheque", "toRetornoTituloSustadoJudicialmente", "toRetornoTransferenciaCarteira", "toRetornoTransferenciaCarteiraBaixa", "toRetornoTransferenciaCarteiraEntrada", "toRetornoTransferenciaCedente", "toRetornoTransitoPagoCartorio", "toRetornoVencimentoAlterado", "toRetornoRejeicaoSacado", "toRetornoAceiteSacado", "toRetornoLiquidadoOnLine", "toRetornoEstornoLiquidacaoOnLine", "toRetornoConfirmacaoAlteracaoValorNominal", "toRetornoConfirmacaoAlteracaoValorpercentualMinimoMaximo", "toTipoOcorrenciaNenhum", "toRetornoConfRecPedidoNegativacao", "toRetornoConfRecPedidoExclusaoNegativacao", "toRetornoConfEntradaNegativacao", "toRetornoEntradaNegativacaoRejeitada", "toRetornoConfExclusaoNegativacao", "toRetornoExclusaoNegativacaoRejeitada", "toRetornoExcusaoNegativacaoOutrosMotivos", "toRetornoOcorrenciaInfOutrosMotivos", "toRetornoInclusaoNegativacao", "toRetornoExclusaoNegativacao", "toRetornoEmTransito", "toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor", "toRetornoProtestoSustadoDefinitivo", "toRetornoLiquidadoTituloDescontado", "toRetornoProtestadoEmCartorio", "toRetornoSustacaoSolicitada", "toRetornoTituloDescontado", "toRetornoTituloDescontavel", "toRetornoIntensaoPagamento", "toRetornoEntradaConfirmadaNaCip", "toRetornoConfirmacaoAlteracaoValorMinimoOuPercentual", "toRetornoConfirmacaoAlteracaoValorMaximoOuPercentual", "toRetornoConfirmacaoPedidoDispensaMulta", "toRetornoConfirmacaoPedidoCobrancaMulta", "toRetornoConfirmacaoPedidoAlteracaoBeneficiarioTitulo", "toRetornoExcluirProtestoCartaAnuencia", "toRetornoConfirmacaoCancelamentoBaixaAutomatica", "toRetornoConfAlteracaoDiasBaixaAutomatica", "toRetornoConfInstrucaoProtesto", "toRetornoConfInstrucaoSustacaoProtesto", "toRetornoConfInstrucaoNaoProtestar", "toRetornoConfInstrucaoNaoBaixarAutomaticamente", "toRetornoAlteracaoPercentualMinimo", "toRetornoAlteracaoPercentualMaximo", "toRetornoAlteracaoPercentualMinimoMaximo", "toRetornoRecebimentoInstrucaoNaoBaixar", "toRetornoConfirmacaoProtesto", "toRetornoConfirmacaoSustacao", "toRetornoProtestoSustadoJudicialmente", "toRetornoConfInstrucaoSustarProtesto", "toRetornoConfInstrucaoAlteracaoDiasBaixaAutomatica", "toRetornoAlteracaoQuantidadeParcela"};
// "frModulo10PIS" at 1 stands before its own beginning "frModulo10" at 2. Equality on the whole
// name is what lets a search for "frModulo10" pass over index 1 and return 2; a prefix comparison
// would stop too early.
const char *const kNomesRIDOzCalcDigFormula[] = {"frModulo11", "frModulo10PIS", "frModulo10"};

// Indexed by the ordinal of the remittance member, from toRemessaRegistrar (0) to
// toRemessaNegativacaoSerasa (47); entry 18, for instance, belongs to toRemessaAlterarSeuNumero. A
// member inserted among the first 48 would shift the later texts onto the wrong commands. The
// length must agree with kTotalDescricoesComandoRemessa, which is written by hand in the header.
const char *const kDescricoesRemessa[] = {
    "Remessa Registrar",
    "Remessa Baixar",
    "Remessa Debitar Em Conta",
    "Remessa Conceder Abatimento",
    "Remessa Cancelar Abatimento",
    "Remessa Conceder Desconto",
    "Remessa Cancelar Desconto",
    "Remessa Alterar Vencimento",
    "Remessa Alterar Vencimento Sustar Protesto",
    "Remessa Protestar",
    "Remessa Sustar Protesto",
    "Remessa Cancelar Instrucao Protesto Baixa",
    "Remessa Cancelar Instrucao Protesto",
    "Remessa Dispensar Juros",
    "Remessa Alterar Nome Endereco Sacado",
    "Remessa Alterar Numero Controle",
    "Remessa Outras Ocorrencias",
    "Remessa Alterar Controle Participante",
    "Remessa Alterar SeuNumero",
    "Remessa Transf Cessao Credito ID Prod10",
    "Remessa Transferencia Carteira",
    "Remessa Dev Transferencia Carteira",
    "Remessa Desagendar Debito Automatico",
    "Remessa Acertar Rateio Credito",
    "Remessa Cancelar Rateio Credito",
    "Remessa Alterar Uso Empresa",
    "Remessa Nao Protestar",
    "Remessa Protesto Fins Falimentares",
    "Remessa Baixa Por Pagto Direto Cedente",
    "Remessa Cancelar Instrucao",
    "Remessa Alterar Venc Sustar Protesto",
    "Remessa Cedente Discorda Sacado",
    "Remessa Cedente Solicita Dispensa Juros",
    "Remessa Outras Alteracoes",
    "Remessa Alterar Modalidade",
    "Remessa Alterar Exclusivo Cliente",
    "Remessa Nao Cobrar Juros Mora",
    "Remessa Cobrar Juros Mora",
    "Remessa Alterar Valor Titulo",
    "Remessa Excluir Sacador Avalista",
    "Remessa Alterar Numero Dias Protesto",
    "Remessa Alterar Prazo Protesto",
    "Remessa Alterar Prazo Devolucao",
    "Remessa Alterar Outros Dados",
    "Remessa Alterar Dados Emissao Bloqueto",
    "Remessa Alterar Protesto Devolucao",
    "Remessa Alterar Devolucao Protesto",
    "Remessa Negativacao Serasa",};

}  // namespace

// These definitions are the way out for the tables above, which the unnamed namespace hides from
// other translation units. What is returned is a pointer to the first entry, so the length is lost
// and callers have to take it from NomesEnum<E>::total. The arrays have static storage: the
// pointers stay valid for the whole run and nobody frees them.
const char *const *NomesEnum<RIDOzLayoutRemessa>::nomes() { return kNomesRIDOzLayoutRemessa; }
const char *const *NomesEnum<RIDOzTipoDesconto>::nomes() { return kNomesRIDOzTipoDesconto; }
const char *const *NomesEnum<RIDOzIdentDistribuicao>::nomes() { return kNomesRIDOzIdentDistribuicao; }
const char *const *NomesEnum<RIDOzComplementoOcorrenciaOutrosDados>::nomes() { return kNomesRIDOzComplementoOcorrenciaOutrosDados; }
const char *const *NomesEnum<RIDOzBoletoFCFiltro>::nomes() { return kNomesRIDOzBoletoFCFiltro; }
const char *const *NomesEnum<RIDOzResponEmissao>::nomes() { return kNomesRIDOzResponEmissao; }
const char *const *NomesEnum<RIDOzCaracTitulo>::nomes() { return kNomesRIDOzCaracTitulo; }
const char *const *NomesEnum<RIDOzPessoa>::nomes() { return kNomesRIDOzPessoa; }
const char *const *NomesEnum<RIDOzBolLayOut>::nomes() { return kNomesRIDOzBolLayOut; }
const char *const *NomesEnum<RIDOzAceiteTitulo>::nomes() { return kNomesRIDOzAceiteTitulo; }
const char *const *NomesEnum<RIDOzTipoDiasIntrucao>::nomes() { return kNomesRIDOzTipoDiasIntrucao; }
const char *const *NomesEnum<RIDOzTipoImpressao>::nomes() { return kNomesRIDOzTipoImpressao; }
const char *const *NomesEnum<RIDOzTipoCarteira>::nomes() { return kNomesRIDOzTipoCarteira; }
const char *const *NomesEnum<RIDOzCarteiraEnvio>::nomes() { return kNomesRIDOzCarteiraEnvio; }
const char *const *NomesEnum<RIDOzCodigoDesconto>::nomes() { return kNomesRIDOzCodigoDesconto; }
const char *const *NomesEnum<RIDOzCodigoJuros>::nomes() { return kNomesRIDOzCodigoJuros; }
const char *const *NomesEnum<RIDOzCodigoMulta>::nomes() { return kNomesRIDOzCodigoMulta; }
const char *const *NomesEnum<RIDOzCodigoNegativacao>::nomes() { return kNomesRIDOzCodigoNegativacao; }
const char *const *NomesEnum<TTipo_Pagamento>::nomes() { return kNomesTTipo_Pagamento; }
const char *const *NomesEnum<RIDOzPIXTipoChave>::nomes() { return kNomesRIDOzPIXTipoChave; }
const char *const *NomesEnum<RIDOzTipoCobranca>::nomes() { return kNomesRIDOzTipoCobranca; }
// Besides name lookups, this table feeds DescricaoGeralOcorrencia through NomeMembro, which makes
// it the one name table here whose contents end up in text for users.
const char *const *NomesEnum<RIDOzTipoOcorrencia>::nomes() { return kNomesRIDOzTipoOcorrencia; }
const char *const *NomesEnum<RIDOzCalcDigFormula>::nomes() { return kNomesRIDOzCalcDigFormula; }

// Linear search shared by every MembroPorNome<E>; being a plain function over a pointer and a
// count, it is compiled once instead of once per enumeration. The index of the match is the
// ordinal, because the enumerators carry no explicit values and so count up from 0. The caller
// must pass a total no larger than the table. An empty name equals no entry and gives -1.
int OrdinalPorNome(const char *const *nomes, int total, QStringView nome)
{
    // Scans upward, so if two entries differed only in case the lower ordinal would win. An
    // unknown occurrence name costs the full 345 comparisons, which matters to code that looks
    // names up in a loop.
    for (int i = 0; i < total; ++i)
        if (nome.compare(QLatin1String(nomes[i]), Qt::CaseInsensitive) == 0) return i;
    // -1 cannot be mistaken for a member, since ordinals start at 0. Callers have to test for it
    // before casting the result to the enumeration.
    return -1;
}

// One pass over the name with a mark at the start of the open word; a word is closed when the
// capital that opens the next one is met. No character is dropped or changed, so joining the
// result without a separator gives the name back. An empty name gives an empty list, and a name
// without an inner boundary comes back as a single word.
QStringList PalavrasDoNome(QStringView nome)
{
    QStringList palavras;
    // Start of the word still open. What lies before it has already been emitted, and it moves
    // only to a position where a new word begins.
    qsizetype inicio = 0;
    // Begins at 1 because the test looks one character back; this also means the first letter
    // cannot cut off an empty word in front of itself.
    for (qsizetype i = 1; i < nome.size(); ++i) {
        // A digit is neither upper nor lower case, so a capital right after one does not start a
        // word: "Ate03Envio" stays in one piece.
        const QChar c = nome[i], antes = nome[i - 1];
        // A capital after a small letter, or the last capital of a run followed by a small letter
        // ("IOFInvalido": "IOF", "Invalido"), starts a word.
        if (c.isUpper() && (antes.isLower() || (antes.isUpper() && i + 1 < nome.size() && nome[i + 1].isLower()))) {
            // The capital at i is left out, as it belongs to the next word. In "OutrasOcorrencias"
            // the second "O" is at i = 6, so mid(0, 6) yields "Outras" and the mark moves to 6.
            // toString makes a copy, so the list does not depend on the caller's buffer.
            palavras << nome.mid(inicio, i - inicio).toString();
            inicio = i;
        }
    }
    // The loop closes a word only on meeting the next one, so the last word is still open here:
    // "Ocorrencias" in the example above, or the whole name when no boundary was found. The
    // condition fails just for an empty name and keeps an empty string out of the list.
    if (inicio < nome.size()) palavras << nome.mid(inicio).toString();
    return palavras;
}

// Takes the member's name, removes the direction prefix, splits the rest into words, lowers and
// accents them, and joins them with spaces. toRetornoTituloDDARecusadoCIP becomes
// "TituloDDARecusadoCIP", then "Titulo", "DDA", "Recusado", "CIP", and finally "Título DDA
// recusado CIP". A value outside the enumeration has no name and passes through every step as an
// empty text, so the result is empty too.
QString DescricaoGeralOcorrencia(RIDOzTipoOcorrencia tipo)
{
    // Answered before the general path, which would strip just "to" and produce "Tipo ocorrência
    // nenhum".
    if (tipo == toTipoOcorrenciaNenhum) return QString::fromUtf8("Nenhuma ocorrência");
    // Words of the occurrences' names that are written with accents.
    static const QHash<QString, QString> acentos = [] {
        // The dictionary is filled by a lambda run once, on the first call that gets this far. C++
        // guarantees a single initialisation even if several threads arrive together, and being
        // const it is only read from then on.
        QHash<QString, QString> h;
        // Keys are whole words in lower case without accents, the form a word has when it is
        // looked up below. Nothing is derived from a stem, so singular and plural need a row each,
        // as with "titulo" and "titulos". A word of a new member that takes an accent needs its
        // own row, or it is shown without one.
        const char *const pares[][2] = {
            {"ocorrencias", "ocorrências"}, {"ocorrencia", "ocorrência"}, {"titulo", "título"},
            {"titulos", "títulos"}, {"debito", "débito"}, {"credito", "crédito"}, {"instrucao", "instrução"},
            {"alteracao", "alteração"}, {"alteracoes", "alterações"}, {"confirmacao", "confirmação"},
            {"liquidacao", "liquidação"}, {"liquidacoes", "liquidações"}, {"sustacao", "sustação"},
            {"negativacao", "negativação"}, {"manutencao", "manutenção"}, {"emissao", "emissão"},
            {"relacao", "relação"}, {"posicao", "posição"}, {"devolucao", "devolução"},
            {"compensacao", "compensação"}, {"avaliacao", "avaliação"}, {"cessao", "cessão"},
            {"transferencia", "transferência"}, {"solicitacao", "solicitação"}, {"impressao", "impressão"},
            {"exclusao", "exclusão"}, {"inclusao", "inclusão"}, {"rejeicao", "rejeição"},
            {"movimentacao", "movimentação"}, {"cartorio", "cartório"}, {"numero", "número"},
            {"endereco", "endereço"}, {"alegacao", "alegação"}, {"apos", "após"}, {"nao", "não"},
            {"especie", "espécie"}, {"opcao", "opção"}, {"reemissao", "reemissão"}, {"transito", "trânsito"},
            {"cobranca", "cobrança"}, {"depositaria", "depositária"}, {"eletronica", "eletrônica"},
            {"juridico", "jurídico"}, {"tramite", "trâmite"}, {"invalido", "inválido"},
        };
        // The keys are plain ASCII, so Latin-1 decoding suffices. The values hold accented letters
        // as multi-byte sequences and must be decoded as UTF-8, or "não" would turn into garbled
        // characters.
        for (const auto &p : pares) h.insert(QString::fromLatin1(p[0]), QString::fromUtf8(p[1]));
        return h;
    }();
    // Empty when the value lies outside the enumeration; none of the prefix tests below matches
    // then.
    QString nome = NomeMembro(tipo);
    QString prefixo;
    // The longer prefixes are tested first because both begin with "to"; with the short test in
    // front, "Retorno" or "Remessa" would stay in the text.
    if (nome.startsWith(QLatin1String("toRetorno"))) {
        // 9 is the length of "toRetorno", and of "toRemessa" in the next branch; a change of
        // prefix has to change the number with it.
        nome = nome.mid(9);
    } else if (nome.startsWith(QLatin1String("toRemessa"))) {
        nome = nome.mid(9);
        // Return members get no such mark, so a remittance command and a bank's answer with
        // similar words can be told apart in a list.
        prefixo = QStringLiteral("Remessa: ");
    } else if (nome.startsWith(QLatin1String("to"))) {
        nome = nome.mid(2);
    }
    // The split has to come before the lowering, since capitals are the sole sign of where words
    // begin.
    QStringList palavras = PalavrasDoNome(nome);
    for (QString &p : palavras) {
        // A word of two or more characters without small letters is taken as an acronym and keeps
        // its capitals: "IDProd10" splits into "ID", kept, and "Prod10", lowered to "prod10". The
        // length test matters for one-letter words: toRetornoEncaminhadoACartorio gives
        // "Encaminhado", "A", "Cartorio", and without it the text would read "Encaminhado A
        // cartório" instead of "Encaminhado a cartório".
        const bool sigla = p.size() > 1 && p == p.toUpper();
        if (sigla) continue;
        p = p.toLower();
        // The second argument is the default, so a word missing from the dictionary, such as
        // "baixado", stays as it is rather than becoming empty.
        p = acentos.value(p, p);
    }
    QString texto = palavras.join(u' ');
    // The capital goes to the first letter of the whole text, so it is added only when no prefix
    // comes in front: "Outras ocorrências", but "Remessa: registrar". The emptiness test protects
    // texto[0], which does not exist for a value outside the enumeration.
    if (!texto.isEmpty() && prefixo.isEmpty()) texto[0] = texto[0].toUpper();
    return prefixo + texto;
}

// Covers the first 48 remittance commands and answers with an empty text for the rest, including
// toRemessaExcluirNegativacaoSerasa (48) and the return members. Where a text is needed for any
// defined member, DescricaoGeralOcorrencia supplies one, though worded differently: "Remessa
// Registrar" here, "Remessa: registrar" there.
QString DescricaoComandoRemessa(RIDOzTipoOcorrencia tipo)
{
    const int i = static_cast<int>(tipo);
    // Both ends are checked because the enum has int as its underlying type and can carry any int
    // read from elsewhere: 47 passes and gives the last text, 48 and -1 do not reach the array.
    if (i < 0 || i >= kTotalDescricoesComandoRemessa) return {};
    return QString::fromUtf8(kDescricoesRemessa[i]);
}
