#pragma once
// The search of a registry form and its edit masks, as pure routines: the check of a typed key
// against the column's kind, the statement of each kind (the column from the table's own list, the
// key always bound), LIKE patterns that find what was typed literally, and the masks' shapes.

#include "registries/colunas.h"
#include "shell/funcoes_sql.h"

#include <QString>

namespace registries {

// Masks in the editors' notation: 9 a digit position, other characters literals; ";1" keeps the
// literals in the value, the last character fills positions not yet typed.
inline const QString kMascaraData = QStringLiteral("99/99/9999;1; ");
inline const QString kMascaraCEP = QStringLiteral("99999-999;1; ");
inline const QString kMascaraCPF = QStringLiteral("999.999.999-99;1; ");
inline const QString kMascaraCNPJ = QStringLiteral("99.999.999/9999-99;1; ");
inline const QString kMascaraTelefone = QStringLiteral("(99)9999-9999;1; ");
inline const QString kMascaraCelular = QStringLiteral("(99)99999-9999;1; ");

// The mask every registry gives by the column alone: dates and columns named with "cep". Other
// masks come only from a registry's own declaration.
QString MascaraGenerica(const ColunaInfo& coluna);

// The typed key fits the kind: an integer key is digits (blanks around it are ignored), a decimal
// key digits with at most one '.', a date dd/MM/yyyy; text and unknown kinds take anything. An
// empty key passes (the search refuses it with its own message).
bool ValidaChave(TipoCampo tipo, const QString& chave);

// The text with LIKE's wildcards and its escape character escaped (escape '\').
QString EscapaLike(const QString& texto);

struct ConsultaPesquisa {
    QString sql;
    funcoes::Parametros parametros;
};

// "SELECT * FROM <tabela> WHERE ..." for a valid, non-empty key on the column: text is a prefix
// match of the key as typed, integers and decimals an exact decimal comparison, dates equality,
// and an unknown kind "<chave> IS NULL" (no row). colunaChave is the registry's key column.
ConsultaPesquisa MontaPesquisa(const QString& tabela, const QString& colunaChave, const ColunaInfo& coluna,
                               const QString& chave);

// The digits of a CNPJ key in the stored shape 99.999.999/9999-99 (fewer digits fill what they can).
QString FormataCNPJ(const QString& chave);

}  // namespace registries
