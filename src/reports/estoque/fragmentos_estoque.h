#pragma once
// Conditions the stock and fiscal reports share, written once: the posted sale with its valid items,
// the issued exit invoice of this store not cancelled and its items, the masks.

#include "reports/declaracao.h"

#include <QString>

namespace relatorios_estoque {

inline QString vendaContaEstoque()
{
    // the item's columns tested themselves, so the server estimates them from their statistics
    return QStringLiteral(" AND v1.lancado = 'S' AND (v2.devolvido = 'N' OR v2.devolvido IS NULL) AND (v2.estornado = 'N' OR v2.estornado IS NULL) ");
}
// nota1 n1 with its items nota2 n2: this store's exits not cancelled
inline QString notasSaidaLoja()
{
    return QStringLiteral(" FROM nota1 n1 JOIN nota2 n2 ON n2.numero = n1.numero AND n2.loja = n1.loja "
                          "WHERE n1.loja = :pLoja AND n1.tipo_se = 'S' AND COALESCE(n1.cancela, 'N') = 'N' ");
}
inline void lojaDoEmitente(relatorios::Declaracao& d) { d.parametrosEmitente = {{QStringLiteral(":pLoja"), QStringLiteral("loja")}}; }
inline QString dinheiroEstoque() { return QStringLiteral("#,##0.00"); }
inline QString quantidadeEstoque() { return QStringLiteral("#,##0.000"); }
}  // namespace relatorios_estoque
