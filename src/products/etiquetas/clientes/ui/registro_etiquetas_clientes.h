#pragma once
// Registers the customer label form and the barcode label dialog with the shell's form opener; the
// dialog's products go to the label printers' form, opened when needed, into its queue.

#include "products/etiquetas/fila.h"

#include <QSqlDatabase>

#include <functional>

namespace etiquetas_clientes_ui {

void RegistrarFormulariosEtiquetasClientes(std::function<QSqlDatabase()> conexao);

// The row added to the label printers' form's queue (the form opened if it is not); false when the
// form could not be opened.
bool EtiquetaNaFilaDaImpressora(const etiquetas::LinhaFila& l);

}  // namespace etiquetas_clientes_ui
