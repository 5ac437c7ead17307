#pragma once
// One row of a query as the prints and maintenance routines read it: values by lower-case column
// name, kept as the server's text, read as money, quantity, date or flag on demand. Rows come from
// bound statements through libpq, so the prints are pure functions of rows a test can also build.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/pg/pgdireto.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <vector>

namespace UFuncoesVendas {

class Registro {
public:
    Registro() = default;
    bool Existe() const { return !v_.empty(); }
    bool Nulo(const QString& coluna) const;
    QString Texto(const QString& coluna) const;     // null: empty
    Currency Moeda(const QString& coluna) const;    // rounded half-up to the money's four places
    Decimal Numero(const QString& coluna) const;
    qint64 Inteiro(const QString& coluna) const;
    QDate Data(const QString& coluna) const;        // the date part of a date or timestamp
    QString Hora(const QString& coluna) const;      // "HH:mm:ss" of a time or timestamp
    // BOOLEAN true, 'S' or '1'.
    bool Logico(const QString& coluna) const;
    Registro& Definir(const QString& coluna, const QString& valor);
    Registro& Definir(const QString& coluna, Currency valor) { return Definir(coluna, valor.toString(4)); }
    Registro& Definir(const QString& coluna, const QDate& valor) { return Definir(coluna, valor.toString(Qt::ISODate)); }

    // assinatura: when given, every value read is appended to it (a text that differs when any row
    // or value differs), to tell whether rows changed between two reads.
    static std::vector<Registro> Ler(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p = {},
                                     QString* assinatura = nullptr);
    // The first row (an empty row when none).
    static Registro Primeiro(QSqlDatabase db, const QString& sql, const std::vector<pgdireto::Valor>& p = {},
                             QString* assinatura = nullptr);

private:
    const pgdireto::Valor* achar(const QString& coluna) const;
    // The column names of a result are shared by all its rows; a row built or changed by hand gets
    // its own copy.
    std::shared_ptr<QHash<QString, int>> indice_;
    std::vector<pgdireto::Valor> v_;
};

}  // namespace UFuncoesVendas
