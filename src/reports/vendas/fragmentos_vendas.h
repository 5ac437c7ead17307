#pragma once
// Conditions the sales reports share, written once: the posted sale, the item neither returned nor
// reversed, the fiscal modes, the fiscal document not cancelled.

#include "platform/report/modelo.h"

#include <QRectF>
#include <QString>

namespace relatorios_vendas {

inline QString lancadaVenda() { return QStringLiteral(" AND v1.lancado = 'S' "); }
// Written as a test of the columns themselves (not of COALESCE over them): the server estimates
// them from the columns' statistics, so a year of items is joined to its sales by hash, not looked
// up sale by sale as if a handful were left.
inline QString itemValido()
{
    return QStringLiteral(" AND (v2.devolvido = 'N' OR v2.devolvido IS NULL) AND (v2.estornado = 'N' OR v2.estornado IS NULL) ");
}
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
