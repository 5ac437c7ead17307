#pragma once
// The deletion of a note still being typed ("Em Digitação", "Iniciada"), with its volumes,
// referenced documents, import data, coupons, instalments and items, in one transaction; the note's
// status is read again there under a row lock, so a note generated meanwhile is kept, and its edit
// lease is taken there, so a note a form is typing (here or at another station) is kept: deleted
// under the form, its number would be taken again by the next new note while the form still
// writes into it.

#include "invoicing/nfe/loja_nfe.h"

#include <QSqlDatabase>
#include <QString>

namespace nfedesk {

// True when the note was deleted; false when it is no longer in typing or a form holds it (nothing
// deleted; `recusa`, when given, gets the text naming who holds it). Raises what the database
// raised; nothing is then deleted. `estacao`: this station, so its own form is named as its own.
bool ExcluirNotaEmDigitacao(QSqlDatabase db, LojaNFe loja, int numero, QString* recusa = nullptr, int estacao = 0);

}  // namespace nfedesk
