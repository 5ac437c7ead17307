#pragma once
// The management desk's list: the documents of a period (or one number), with the rows whose
// journal row is open listed whatever their date. One statement through libpq, the shown columns
// only: the XML texts are never read, only whether they are there.

#include "invoicing/transport/situacao_transporte.h"
#include "platform/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace transportdesk {

struct LinhaListaTransporte {
    int numero = 0;
    QDate emissao;
    QString status;
    Situacao situacao = Situacao::EmDigitacao;
    // the CT-e: origin, its state, destination, its state, sender, recipient; the MDF-e: its
    // "Tipo Documento" (the modal), weight, plate, key, protocol, product
    QString colunas[6];
    Currency total;
    int estacaoPendente = 0;  // the station of an open journal row (0: none)
    bool pendente = false;
};

// `numero`: the search value (the period is still applied, as the desk does). `tipoModal`: the
// MDF-e's search "Tipo Documento", its modal compared as typed (LIKE, no wildcard added), whatever
// the period.
std::vector<LinhaListaTransporte> ListarTransporte(QSqlDatabase db, const Descritor& d, const QDate& de, const QDate& ate,
                                                   std::optional<int> numero = std::nullopt,
                                                   const std::optional<QString>& tipoModal = std::nullopt);

// The grid's headers of the shown columns, in order (after "Número", "Emissão", "Status").
QStringList TitulosTransporte(const Descritor& d);

}  // namespace transportdesk
