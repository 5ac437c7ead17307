#pragma once
// What each column of a table can hold, as the database itself says (its type and length in
// information_schema), so that a form bounds every field by the column it goes into and a rule
// refuses, naming the field, a value the column would refuse with an error: a text longer than its
// length, a number with more digits than its type takes, letters where the column is numeric.
// Read once per connection and table.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <map>

namespace funcoes {

struct LimiteColuna {
    enum class Tipo { Texto, Inteiro, Decimal, Outro };
    Tipo tipo = Tipo::Outro;
    int tamanho = 0;  // a text's characters (0: unlimited)
    int digitos = 0;  // a number's digits before the decimal point (0: unlimited)
    int escala = 0;   // a decimal's digits after the point
    // a binary integer's largest value: one more digit than `digitos` still fits up to it
    qint64 maior = 0;
    bool Numerico() const { return tipo == Tipo::Inteiro || tipo == Tipo::Decimal; }
};

// The columns of the table (names in lower case); a table that does not exist gives none.
const std::map<QString, LimiteColuna>& LimitesDaTabela(QSqlDatabase db, const QString& tabela);
// One column's limit (Outro, unlimited, when the table or the column is unknown).
LimiteColuna LimiteDe(QSqlDatabase db, const QString& tabela, const QString& coluna);

// Empty when `valor` fits the column; else the message naming the field by `rotulo`. A null or an
// empty text always fits; texts are compared trimmed, as the forms post them.
QString ConferirLimite(const LimiteColuna& limite, const QVariant& valor, const QString& rotulo);

}  // namespace funcoes
