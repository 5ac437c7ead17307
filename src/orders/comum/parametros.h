#pragma once
// A station's row of one parameter table, read in one round trip as column texts: a missing table,
// row or column keeps the caller's default, so a station set up by an older release still runs.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

namespace orders {

class ParametrosLinha {
public:
    // tabela: a parameter table of the program (a name it spells itself, never typed text).
    static ParametrosLinha Ler(QSqlDatabase db, const QString& tabela, int estacao);

    bool Tem(const QString& coluna) const { return valores_.contains(coluna.toLower()); }
    QString Texto(const QString& coluna, const QString& padrao = QString()) const;
    // BOOLEAN, 'S'/'N', 'T'/'F' or 1/0.
    bool Logico(const QString& coluna, bool padrao = false) const;
    int Inteiro(const QString& coluna, int padrao = 0) const;
    Currency Valor(const QString& coluna) const;
    // Sets a value (tests, and the forms' settings overriding a row).
    void Definir(const QString& coluna, const QString& valor) { valores_.insert(coluna.toLower(), valor); }

private:
    QHash<QString, QString> valores_;
};

}  // namespace orders
