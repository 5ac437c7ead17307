#pragma once
// The condition of a service order still open for a sale: posted, its status set and none of
// cancelled, picked up or closed, and no posted sale took it (a workshop line of a sale carries the
// order's product key, PK_OS2, or is a service line; an optical order sold under the same number
// carries only the number, so it never takes a workshop order off). The one selection of the
// workshop board and of the sale screen's picker.

#include <QString>

namespace orders::servico {

// The condition over the os1 alias given ("o").
QString CondicaoOrdemAberta(const QString& alias);

}  // namespace orders::servico
