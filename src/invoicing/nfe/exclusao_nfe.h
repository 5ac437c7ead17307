#pragma once
// The deletion of a note still being typed ("Em Digitação", "Iniciada"), with its volumes,
// referenced documents, import data, coupons, instalments and items, in one transaction; the note's
// status is read again there under a row lock, so a note generated meanwhile is kept.

#include "invoicing/nfe/loja_nfe.h"

#include <QSqlDatabase>

namespace nfedesk {

// True when the note was deleted; false when it is no longer in typing (nothing deleted). Raises
// what the database raised; nothing is then deleted.
bool ExcluirNotaEmDigitacao(QSqlDatabase db, LojaNFe loja, int numero);

}  // namespace nfedesk
