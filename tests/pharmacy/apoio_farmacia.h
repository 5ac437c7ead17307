#pragma once
// The pharmacy tests' connection to the run's test database and their small SQL helpers.

#include "shell/funcoes_sql.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace farmaciatest {

inline QSqlDatabase conexao()
{
    static QSqlDatabase db = qvrtest::openConnection(QStringLiteral("farmacia_teste"));
    return db;
}

inline void sql(const QString& texto, const funcoes::Parametros& p = {}) { funcoes::ExecuteSQL(texto, p, conexao()); }

inline QVariant valor(const QString& texto, const funcoes::Parametros& p = {}) { return funcoes::ValorSQL(texto, p, conexao()); }

}  // namespace farmaciatest
