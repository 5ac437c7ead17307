#pragma once
// Bound statements sent straight through libpq on a connection of the SQL layer: one round trip
// each (no PREPARE/DEALLOCATE), for the paths run per item or per keystroke. Values travel as
// text parameters ($1, $2, ...); a null is std::nullopt. Errors raise EDatabaseError with the
// server's SQLSTATE, so a caller's retry rule sees serialization failures and deadlocks.

#include "platform/pg/erro_banco.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace pgdireto {

// Named parameters (":pNOME") with their values, as the program's SQL toolkit takes them.
using ParametrosNomeados = std::vector<std::pair<QString, QVariant>>;

using Valor = std::optional<QString>;

struct Resultado {
    std::vector<std::vector<Valor>> linhas;
    std::vector<QString> colunas;  // the result's column names
    std::vector<unsigned> tipos;   // and their type OIDs
    int afetadas = 0;
    bool vazio() const { return linhas.empty(); }
};

Resultado Executa(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros = {});
// The same for a statement run again and again on a connection: prepared on the connection the
// first time (a protocol-level prepare, not a round trip of its own on later runs), then only
// executed, so the server neither parses nor, once its plan settles, plans it again.
Resultado ExecutaPreparado(QSqlDatabase db, const QString& sql, const std::vector<Valor>& parametros = {});

// The same with named parameters (":pNOME"): each name becomes one $n, values as text.
Resultado ExecutaNomeado(QSqlDatabase db, const QString& sql, const ParametrosNomeados& parametros);
// A value of a column of the result as the SQL layer would give it (bool, whole number, date,
// timestamp; numeric stays exact text).
QVariant Converter(const Valor& v, unsigned tipo);

}  // namespace pgdireto
