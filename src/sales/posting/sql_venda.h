#pragma once
// The small helpers the sale postings share: statements through libpq (one round trip each, text
// parameters) and the reading of their text values as money, quantities and whole numbers.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "products/pgdireto.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace UFuncoesVendas::sql {

using pgdireto::Valor;

inline pgdireto::Resultado Q(QSqlDatabase db, const QString& sql, const std::vector<Valor>& p = {})
{
    return pgdireto::Executa(db, sql, p);
}
inline QString Txt(const Valor& v) { return v ? *v : QString(); }
inline Currency Moeda(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
inline Decimal Dec(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
inline int Int(const Valor& v) { return v ? v->toInt() : 0; }
inline QString N(int n) { return QString::number(n); }

// Columns of a table in their order, lower case.
QStringList Colunas(QSqlDatabase db, const QString& tabela);

}  // namespace UFuncoesVendas::sql
