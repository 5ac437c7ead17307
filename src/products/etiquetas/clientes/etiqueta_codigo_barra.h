#pragma once
// The barcode label dialog's rules: the product by code (else by one of its references, active), and
// the queue row of a confirmation: product, credit price and copies, handed to the label printers'
// queue (FilaEtiquetas), which prints them.

#include "platform/decimal.h"
#include "products/etiquetas/fila.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace etiquetas_clientes {

struct ProdutoCodigoBarra {
    qint64 codigo = 0;
    QString nome;
    Decimal precoPrazo;
};
// The active product by code, else by one of its references: the label printers' own look-up.
std::optional<ProdutoCodigoBarra> ProcurarProdutoCodigoBarra(QSqlDatabase db, const QString& codigo);

// The queue row of the product's copies. EEtiqueta "Codigo Não Informado !" without a product,
// "QTD Cópias Inválida !" for copies below 1.
etiquetas::LinhaFila LinhaCodigoBarra(const ProdutoCodigoBarra& p, int copias);

}  // namespace etiquetas_clientes
