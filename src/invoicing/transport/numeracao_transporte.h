#pragma once
// "Alterar Numeração inicial Cte" / "MDFe": the document's sequence moved forward. The value typed
// is the number now held ("Númeração Atual"): the next document takes the value + 1, as the window
// says. A value at or below the highest number used is refused (those numbers are taken). The check
// and the move run under the table's lock, so no station inserts between them; the user's right is
// checked when confirming, and the change logged.

#include "invoicing/transport/situacao_transporte.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace transportdesk {

struct NumeracaoTransporte {
    bool alterada = false;
    QString mensagem;  // what the window shows
};

// The highest number the table holds (0 when empty): the value the window opens with.
int MaiorNumeroTransporte(QSqlDatabase db, const Descritor& d);

// `direito`: the confirming user's right (false with its message refuses); `registrar`: the
// access log of the change.
NumeracaoTransporte AlterarNumeracaoTransporte(QSqlDatabase db, const Descritor& d, int valor,
                                               const std::function<bool(QString& mensagem)>& direito,
                                               const std::function<void(const QString&)>& registrar);

// The right's action name: the window's class ("TFrmAlteraNumCte", "TFrmAlteraNumMdfe").
QString AcaoNumeracao(const Descritor& d);

}  // namespace transportdesk
