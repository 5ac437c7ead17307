#pragma once
// Conditions the sales reports share, written once: the posted sale, the item neither returned nor
// reversed, the fiscal modes, the fiscal document not cancelled.

#include "platform/report/modelo.h"

#include <QRectF>
#include <QString>

namespace relatorios_vendas {

inline QString lancadaVenda() { return QStringLiteral(" AND v1.lancado = 'S' "); }
inline QString itemValido() { return QStringLiteral(" AND COALESCE(v2.devolvido, 'N') = 'N' AND COALESCE(v2.estornado, 'N') = 'N' "); }
inline QString fiscalVenda() { return QStringLiteral(" AND v1.np IN ('C', 'S', 'N') "); }
inline QString naoCanceladaVenda() { return QStringLiteral(" AND COALESCE(v1.xml_cancelado, '') = '' "); }
inline QString dinheiroMascara() { return QStringLiteral("#,##0.00"); }
inline QString quantidadeMascara() { return QStringLiteral("#,##0.000"); }
// A box of a layout from millimetres: left, top, width, height.
inline QRectF caixaMm(double x, double y, double largura, double altura)
{
    return QRectF(report::mm(x), report::mm(y), report::mm(largura), report::mm(altura));
}

}  // namespace relatorios_vendas
