// Payment, card and SAT code tables, with their printed descriptions.

#include "fiscal/framework/pcnconversao.h"

// Turns payment, card, tax-regime and ISSQN members into short text codes and back. Each
// QVR_CODE_PAIR_DEF line ties one table to a writer and a reader, so both directions rest on the
// same rows. Separate tables hold printed words for payment forms, card brands and CodigoMP
// members, and the functions at the end look those words up. A new member therefore needs a row in
// its code table and, where there is one, in its description table too. The tables are constant,
// and no state passes from one call to the next.
constexpr CodeRow<TpcnFormaPagamento> kFormaPagamento[] = {
    {fpDinheiro, u"01"},
    {fpCheque, u"02"},
    {fpCartaoCredito, u"03"},
    {fpCartaoDebito, u"04"},
    {fpCreditoLoja, u"05"},
    {fpValeAlimentacao, u"10"},
    {fpValeRefeicao, u"11"},
    {fpValePresente, u"12"},
    {fpValeCombustivel, u"13"},
    {fpDuplicataMercantil, u"14"},
    {fpBoletoBancario, u"15"},
    {fpDepositoBancario, u"16"},
    {fpPagamentoInstantaneo, u"17"},
    {fpTransfBancario, u"18"},
    {fpProgramaFidelidade, u"19"},
    {fpSemPagamento, u"90"},
    {fpRegimeEspecial, u"98"},
    {fpOutro, u"99"},
};
// Codes can't be worked out from a member's position, because the numbering jumps: fpCreditoLoja
// is "05", the next row fpValeAlimentacao is "10", and fpProgramaFidelidade "19" is followed by
// fpSemPagamento "90". The leading zero is part of the text.
QVR_CODE_PAIR_DEF(TpcnFormaPagamento, FormaPagamentoToStr, StrToFormaPagamento, kFormaPagamento)

// The last row, empty text, is the absence of a brand (255).
constexpr CodeRow<TpcnBandeiraCartao> kBandeiraCartao[] = {
    {bcVisa, u"01"},
    {bcMasterCard, u"02"},
    {bcAmericanExpress, u"03"},
    {bcSorocred, u"04"},
    {bcDinersClub, u"05"},
    {bcElo, u"06"},
    {bcHipercard, u"07"},
    {bcAura, u"08"},
    {bcCabal, u"09"},
    {bcAlelo, u"10"},
    {bcBanesCard, u"11"},
    {bcCalCard, u"12"},
    {bcCredz, u"13"},
    {bcDiscover, u"14"},
    {bcGoodCard, u"15"},
    {bcGreenCard, u"16"},
    {bcHiper, u"17"},
    {bcJcB, u"18"},
    {bcMais, u"19"},
    {bcMaxVan, u"20"},
    {bcPolicard, u"21"},
    {bcRedeCompras, u"22"},
    {bcSodexo, u"23"},
    {bcValeCard, u"24"},
    {bcVerocheque, u"25"},
    {bcVR, u"26"},
    {bcTicket, u"27"},
    {bcOutros, u"99"},
    {kAusente<TpcnBandeiraCartao>, u""},
};
// bcOutros, "99", is a stated brand outside the list, whereas the last row means that no brand was
// given; the two must not be merged.
QVR_CODE_PAIR_DEF(TpcnBandeiraCartao, BandeiraCartaoToStr, StrToBandeiraCartao, kBandeiraCartao)

constexpr CodeRow<TtpIntegra> ktpIntegra[] = {
    {tiNaoInformado, u""},
    {tiPagIntegrado, u"1"},
    {tiPagNaoIntegrado, u"2"},
};
// Here the uninformed case is a named member, tiNaoInformado, with its own row, so no kAusente row
// is needed as for the card brand.
QVR_CODE_PAIR_DEF(TtpIntegra, tpIntegraToStr, StrTotpIntegra, ktpIntegra)

constexpr CodeRow<TpcnCodigoMP> kCodigoMP[] = {
    {mpDinheiro, u"01"},
    {mpCheque, u"02"},
    {mpCartaodeCredito, u"03"},
    {mpCartaodeDebito, u"04"},
    {mpCreditoLoja, u"05"},
    {mpValeAlimentacao, u"10"},
    {mpValeRefeicao, u"11"},
    {mpValePresente, u"12"},
    {mpValeCombustivel, u"13"},
    {mpBoletoBancario, u"15"},
    {mpDepositoBancario, u"16"},
    {mpPagamentoInstantaneo, u"17"},
    {mpTransfBancario, u"18"},
    {mpProgramaFidelidade, u"19"},
    {mpSemPagamento, u"90"},
    {mpOutros, u"99"},
};
// Where both tables have a code it means the same payment form as in kFormaPagamento, but "14" and
// "98" have no row here. A code written for fpDuplicataMercantil thus has no CodigoMP counterpart.
QVR_CODE_PAIR_DEF(TpcnCodigoMP, CodigoMPToStr, StrToCodigoMP, kCodigoMP)

// RTRegimeNormal stands in two rows: written it gives "3" (the later row); "0" and "3" read as it.
constexpr CodeRow<TpcnRegTrib> kRegTrib[] = {
    {RTRegimeNormal, u"0"},
    {RTSimplesNacional, u"1"},
    {RTRegimeNormal, u"3"},
};
// Row order matters in this table: moving the "0" row below the "3" row would change what is
// written for RTRegimeNormal from "3" to "0", while reading would stay the same.
QVR_CODE_PAIR_DEF(TpcnRegTrib, RegTribToStr, StrToRegTrib, kRegTrib)

// RTISSNenhum, the last member, is the first row.
constexpr CodeRow<TpcnRegTribISSQN> kRegTribISSQN[] = {
    {RTISSNenhum, u"0"},
    {RTISSMicroempresaMunicipal, u"1"},
    {RTISSEstimativa, u"2"},
    {RTISSSociedadeProfissionais, u"3"},
    {RTISSCooperativa, u"4"},
    {RTISSMEI, u"5"},
    {RTISSMEEPP, u"6"},
};
// Each member and each code stands in one row, so lookup goes by value and the order of rows
// doesn't change a result: RTISSNenhum gives "0" and RTISSMEEPP gives "6".
QVR_CODE_PAIR_DEF(TpcnRegTribISSQN, RegTribISSQNToStr, StrToRegTribISSQN, kRegTribISSQN)

constexpr CodeRow<TpcnindRatISSQN> kindRatISSQN[] = {
    {irSim, u"S"},
    {irNao, u"N"},
};
// This yes/no pair uses the letters "S" and "N", unlike TIndicador, which uses "1" and "0"; the
// two aren't interchangeable.
QVR_CODE_PAIR_DEF(TpcnindRatISSQN, indRatISSQNToStr, StrToindRatISSQN, kindRatISSQN)

constexpr CodeRow<TpcnindRegra> kindRegra[] = {
    {irArredondamento, u"A"},
    {irTruncamento, u"T"},
};
QVR_CODE_PAIR_DEF(TpcnindRegra, indRegraToStr, StrToindRegra, kindRegra)

namespace {

// CodeRow is reused with printed words in place of the code. Its rows cover the same members as
// kFormaPagamento, so the two tables have to grow together.
constexpr CodeRow<TpcnFormaPagamento> kFormaPagamentoDescricao[] = {
    {fpDinheiro, u"Dinheiro"},
    {fpCheque, u"Cheque"},
    {fpCartaoCredito, u"Cartão de Crédito"},
    {fpCartaoDebito, u"Cartão de Débito"},
    {fpCreditoLoja, u"Crédito Loja"},
    {fpValeAlimentacao, u"Vale Alimentação"},
    {fpValeRefeicao, u"Vale Refeição"},
    {fpValePresente, u"Vale Presente"},
    {fpValeCombustivel, u"Vale Combustível"},
    {fpDuplicataMercantil, u"Duplicata Mercantil"},
    {fpBoletoBancario, u"Boleto Bancário"},
    {fpDepositoBancario, u"Deposito Bancário"},
    {fpPagamentoInstantaneo, u"Pagamento Instantâneo (PIX)"},
    {fpTransfBancario, u"Transferência Bancária"},
    {fpProgramaFidelidade, u"Programa Fidelidade"},
    {fpSemPagamento, u"Sem Pagamento"},
    {fpRegimeEspecial, u"Regime Especial NFF"},
    {fpOutro, u"Outro"},
};

// Covers the named brands only: the absent value (255) has a row in kBandeiraCartao but none here.
constexpr CodeRow<TpcnBandeiraCartao> kBandeiraCartaoDescricao[] = {
    {bcVisa, u"Visa"},
    {bcMasterCard, u"MasterCard"},
    {bcAmericanExpress, u"AmericanExpress"},
    {bcSorocred, u"Sorocred"},
    {bcDinersClub, u"Diners Club"},
    {bcElo, u"Elo"},
    {bcHipercard, u"Hipercard"},
    {bcAura, u"Aura"},
    {bcCabal, u"Cabal"},
    {bcAlelo, u"Alelo"},
    {bcBanesCard, u"BanesCard"},
    {bcCalCard, u"CalCard"},
    {bcCredz, u"Credz"},
    {bcDiscover, u"Discover"},
    {bcGoodCard, u"GoodCard"},
    {bcGreenCard, u"GreenCard"},
    {bcHiper, u"Hiper"},
    {bcJcB, u"JcB"},
    {bcMais, u"Mais"},
    {bcMaxVan, u"MaxVan"},
    {bcPolicard, u"Policard"},
    {bcRedeCompras, u"RedeCompras"},
    {bcSodexo, u"Sodexo"},
    {bcValeCard, u"ValeCard"},
    {bcVerocheque, u"Verocheque"},
    {bcVR, u"VR"},
    {bcTicket, u"Ticket"},
    {bcOutros, u"Outros"},
};

// The wording differs in places from kFormaPagamentoDescricao, for example no "(PIX)" after the
// instant payment and "Outros" instead of "Outro", so sharing one table would change printed text.
constexpr CodeRow<TpcnCodigoMP> kCodigoMPDescricao[] = {
    {mpDinheiro, u"Dinheiro"},
    {mpCheque, u"Cheque"},
    {mpCartaodeCredito, u"Cartão de Crédito"},
    {mpCartaodeDebito, u"Cartão de Débito"},
    {mpCreditoLoja, u"Crédito Loja"},
    {mpValeAlimentacao, u"Vale Alimentação"},
    {mpValeRefeicao, u"Vale Refeição"},
    {mpValePresente, u"Vale Presente"},
    {mpValeCombustivel, u"Vale Combustível"},
    {mpBoletoBancario, u"Boleto Bancário"},
    {mpDepositoBancario, u"Depósito Bancário"},
    {mpPagamentoInstantaneo, u"Pagamento Instantâneo"},
    {mpTransfBancario, u"Transferência Bancária"},
    {mpProgramaFidelidade, u"Programa de Fidelidade"},
    {mpSemPagamento, u"Sem Pagamento"},
    {mpOutros, u"Outros"},
};

} // namespace

QString FormaPagamentoToDescricao(TpcnFormaPagamento forma, const QString& xPag)
{
    // Free text counts only for fpOutro: with xPag "Permuta", fpOutro gives "Permuta" but
    // fpDinheiro still gives "Dinheiro". An empty xPag falls through to the table and prints
    // "Outro"; a single blank isn't empty and is returned as it is.
    if (forma == fpOutro && !xPag.isEmpty())
        return xPag;
    return EnumeradoToStr<TpcnFormaPagamento>(forma, kFormaPagamentoDescricao);
}

QString BandeiraCartaoToDescStr(TpcnBandeiraCartao bandeira)
{
    return EnumeradoToStr<TpcnBandeiraCartao>(bandeira, kBandeiraCartaoDescricao);
}

// Takes no free text, unlike FormaPagamentoToDescricao, so mpOutros prints as "Outros".
QString CodigoMPToDescricao(TpcnCodigoMP codigo)
{
    return EnumeradoToStr<TpcnCodigoMP>(codigo, kCodigoMPDescricao);
}
