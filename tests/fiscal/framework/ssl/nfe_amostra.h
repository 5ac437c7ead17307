#pragma once
// Sample NF-e 4.00 documents for the signing tests and the signing bench.

#include <QByteArray>

namespace ssltest {

// An unsigned NF-e (model 55, layout 4.00) with `itens` items that the official schema accepts once
// signed; with `indentado`, each element on its own line, indented by two blanks per level.
QByteArray nfeAmostra(int itens, bool indentado = false);

} // namespace ssltest
