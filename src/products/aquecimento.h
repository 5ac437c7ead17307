#pragma once
// A connection just opened readied for the product searches before the user types: a new session
// of the server knows nothing of the tables and indexes a search reads, and its first search of each
// kind paid for loading their descriptions (several times the search itself on a large catalogue).
// Each step readies one kind of search (ModeloPesquisa::Aquecer) a statement a call, and says
// whether it has more to do: short calls, reading and writing nothing, leaving no transaction open
// and no setting changed, which the connection's owner makes one at a time while the program is idle.

#include <QSqlDatabase>

#include <functional>
#include <vector>

namespace pesquisa {

// One call does one statement; true: call it again for the next.
using PassoAquecimento = std::function<bool(QSqlDatabase)>;

// The steps for every product search the windows run as the user types: the code and the name of
// the search dialog, the price look-up by code and by a part of the name (short and long texts), the
// registry's "Nome" (short and long) and its "%", and the late-word function's plan.
std::vector<PassoAquecimento> PassosAquecimento();

}  // namespace pesquisa
