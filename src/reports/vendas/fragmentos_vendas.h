#pragma once
// Conditions the sales reports share, written once: the posted sale, the item neither returned nor
// reversed, the fiscal modes, the fiscal document not cancelled.

#include <QString>

namespace relatorios_vendas {

inline QString lancadaVenda() { return QStringLiteral(" AND v1.lancado = 'S' "); }
inline QString itemValido() { return QStringLiteral(" AND COALESCE(v2.devolvido, 'N') = 'N' AND COALESCE(v2.estornado, 'N') = 'N' "); }
inline QString fiscalVenda() { return QStringLiteral(" AND v1.np IN ('C', 'S', 'N') "); }
inline QString naoCanceladaVenda() { return QStringLiteral(" AND COALESCE(v1.xml_cancelado, '') = '' "); }
inline QString dinheiroMascara() { return QStringLiteral("#,##0.00"); }
inline QString quantidadeMascara() { return QStringLiteral("#,##0.000"); }

}  // namespace relatorios_vendas
