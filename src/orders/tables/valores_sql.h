#pragma once
// The text values the tables', rooms' and agenda's statements bind and read (libpq's text format):
// numbers, amounts, exact decimals, booleans and texts, an empty text or a zero key as NULL where the
// caller says so.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

#include <QString>

#include <utility>
#include <vector>

namespace orders::sqlv {

using pgdireto::Valor;

inline Valor N(qint64 n) { return QString::number(n); }
inline Valor M(Currency c) { return c.toString(4); }
inline Valor D(Decimal d) { return d.toString(); }
inline Valor B(bool b) { return b ? QStringLiteral("t") : QStringLiteral("f"); }
inline Valor Txt(const QString& t) { return t.isEmpty() ? std::nullopt : Valor(t); }
inline Valor Chave(qint64 n) { return n > 0 ? N(n) : std::nullopt; }

inline QString T(const Valor& v) { return v.value_or(QString()); }
inline int I(const Valor& v) { return v ? v->toInt() : 0; }
inline qint64 I64(const Valor& v) { return v ? v->toLongLong() : 0; }
inline Currency C(const Valor& v) { return v ? Currency::fromString(*v) : Currency(); }
inline Decimal Dec(const Valor& v) { return v ? Decimal::fromString(*v) : Decimal(); }
inline bool Lg(const Valor& v) { return v && (*v == QLatin1String("t") || *v == QLatin1String("true")); }

// The (code, name) rows of a registry list, as a statement reading those two columns gives them.
inline std::vector<std::pair<int, QString>> CodigosNomes(QSqlDatabase db, const QString& sql)
{
    std::vector<std::pair<int, QString>> out;
    for (const auto& l : pgdireto::Executa(db, sql).linhas) out.emplace_back(I(l[0]), T(l[1]));
    return out;
}

// The register's movement of that key is in the table: an advance whose commit's answer was lost
// is found by it.
inline bool MovimentoGravado(QSqlDatabase db, int lancamento)
{
    return lancamento > 0 &&
           !pgdireto::Executa(db, QStringLiteral("SELECT 1 FROM caimov1 WHERE lancamento = $1::integer"), {N(lancamento)})
                .vazio();
}

// The advance movement `lancamento` named by the document that holds it (caimov1's `coluna`, a
// column the program names: numero_os, numero_apartamento), so that its reversal at the register
// finds the document to take it back from.
inline void VincularMovimento(QSqlDatabase db, int lancamento, const QString& coluna, int numero)
{
    pgdireto::Executa(db, QStringLiteral("UPDATE caimov1 SET %1 = $2::integer WHERE lancamento = $1::integer").arg(coluna),
                      {N(lancamento), N(numero)});
}

}  // namespace orders::sqlv
