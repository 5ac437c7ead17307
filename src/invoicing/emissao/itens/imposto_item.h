#pragma once
// The item tax rule of the NF-e: one pure function of the item row, its fiscal profile and the
// emitter's regime (ImpostosDoItem), built from the same small computations that every rule of the
// item tax dialog uses (edicao_impostos.h), so grid and dialog give the same figures. Each value is
// rounded once, to the column's two places by ABNT NBR 5891, on exact decimals.
//
// ST keeps one meaning everywhere: icms_subst is the ST rate, porc_subst the ST-base reduction and
// mva_ajustado the margin; the ST value is the ST tax less the own ICMS, never below zero.

#include "invoicing/emissao/itens/item_nota.h"

#include <optional>

namespace nfeitens {

// geral_regimecrt of parametros_nota.
enum class RegimeEmitente { SimplesNacional = 0, SimplesExcesso = 1, Normal = 2 };
RegimeEmitente RegimePorCodigo(int geralRegimeCrt);

// A row of configuracao_cfop as the items take it.
struct PerfilFiscal {
    qint64 codigo = 0;
    qint64 cfop = 0;
    QString cstIcms, cstPis, cstCofins, cstIpi, cstIssqn, cenqIpi;
    Decimal icms, ipi, pis, cofins, issqn, reducao, icmsSubst, porcSubst, pCredSn, reducaoIssqn, pdif, mvaAjustado;
};

// Two places by ABNT NBR 5891.
Currency Arredonda(Decimal valor);
// valor_total of a row: R(qtd × valor_un).
Currency TotalItem(Decimal qtd, Decimal valorUn);

// The computations the rules share.
// R(base − base × reducao / 100); the base itself when the reduction is not above 0.
Currency BaseReduzida(Currency base, Decimal reducao);
// R(base × aliquota / 100).
Currency ValorPorAliquota(Currency base, Decimal aliquota);
// R(total × (1 + mva / 100) × (1 − reducaoSt / 100)).
Currency BaseSubstituicao(Currency total, Decimal mva, Decimal reducaoSt);
// R(baseSt × aliquotaSt / 100 − valorIcms), never below 0.
Currency ValorSubstituicao(Currency baseSt, Decimal aliquotaSt, Currency valorIcms);
// R(valorIcms × pdif / 100).
Currency ValorDiferido(Currency valorIcms, Decimal pdif);
// IPI by unit: R(qtd. in the standard unit × value per unit).
Currency ValorIpiPorUnidade(Decimal qtdUnPadrao, Decimal valorUn);
// The IPI is by percentage ('P'); anything else, empty included, is by unit value.
bool IpiPorPercentual(const ItemNota& item);
// PIS and COFINS taxed on the item total: CST 01 and 02.
bool CstTributadoPisCofins(const QString& cst);

// The interstate sharing, one step per typed percentage, in the dialog's order.
void PartilhaBase(ItemNota& item);            // valor_base_uf_dest
void PartilhaAliquotaInterna(ItemNota& item); // valor_aliq_int_uf_dest, then the difference
void PartilhaAliquotaEnvolvidas(ItemNota& item);
void PartilhaDiferenca(ItemNota& item);
void PartilhaFundoPobreza(ItemNota& item);    // on the item total
void PartilhaDestino(ItemNota& item, RegimeEmitente regime);  // destination share, then the sender's
void PartilhaRemetente(ItemNota& item, RegimeEmitente regime);

// Copies the profile's codes and rates into the item (a missing profile: zeros and empty texts).
void CopiaPerfil(ItemNota& item, const PerfilFiscal* perfil);
// Computes the item's taxes from its own columns: a service row is all zeros; a product row gets
// ICMS with its reduction, ST, deferral, IPI by rate or by unit, PIS and COFINS, and the sharing
// when a sharing percentage is set.
void CalculaImpostos(ItemNota& item, RegimeEmitente regime);
// The rule: the item with the profile copied in and its taxes computed.
ItemNota ImpostosDoItem(ItemNota item, const PerfilFiscal* perfil, RegimeEmitente regime);

}  // namespace nfeitens
