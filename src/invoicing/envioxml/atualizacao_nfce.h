#pragma once
// An NFC-e brought up to date from the authority: the listed row's XML loaded into a component of
// our own (configured as the station's background NFC-e component, used under its lease, one
// document at a time, never the sale's instance) and consulted by its key; a newer authorised XML or
// cancellation event is written to its sale by `numero` in one short transaction together with the
// number's NFCE_DOCUMENTOS row (FECHADO, CANCELADO), so the resend pass never voids or cancels it.
// A note stored here as generated or transmitted that the authority holds cancelled takes the
// cancellation's event (XML_CANCELADO, the row CANCELADO) and is archived as cancelled, never as a
// valid note.

#include "invoicing/config/estacao/sonda_nfce.h"
#include "shell/principal/tarefas/xml_contador.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

namespace envioxml {

struct ConsultaNFCe {
    bool autorizada = false, cancelada = false;
    QString protocolo;         // of the authorisation
    QString xmlAutorizado;     // the document as the component holds it after the consult
    QString protocoloCancelamento;
    QString xmlEvento;         // the cancellation's event the answer carried, else its first event
};
// Throws what the component raises (no configuration, no answer).
ConsultaNFCe ConsultarNFCe(const QString& xml, const fiscalconfig::ConfiguradorNFCe& configurar);

// The XML a row is consulted with: XML_TRANSMITIDO for CANCELADA, XML_GERADO otherwise (or
// XML_TRANSMITIDO when nothing was kept of the generated one).
QString XmlParaConsulta(const QSqlRecord& linha);

// The monthly run's refresh of a TRANSMITIDA or CANCELADA row (columns numero, numero_cfe, status,
// xml_gerado, xml_transmitido, xml_cancelado): the newer XML written and returned, or none (nothing
// differs, no protocol, or the consult failed: `nota` then says why). A row not listed as cancelled
// that the authority holds cancelled comes back with the status CANCELADA and its event (none in the
// answer: an empty XML, `nota` saying so).
std::optional<UFuncoesGerais::XmlAtualizado> AtualizaXMLNFCe(QSqlDatabase db, const QSqlRecord& linha, QString* nota,
                                                             const fiscalconfig::ConfiguradorNFCe& configurar);

// The row consult of the NFC-e form: "Impossível consultar NFCe inutilizadas." for a voided row;
// otherwise the consult, a GERADA row's authorised XML and protocol stored (XML_TRANSMITIDO,
// PROTOCOLO_NFCE), a CANCELADA row's event (XML_CANCELADO), and the event of any row the authority
// holds cancelled. Returns the message to show (empty when the list is to be reloaded without one).
QString ConsultarLinhaNFCe(QSqlDatabase db, const QSqlRecord& linha, const fiscalconfig::ConfiguradorNFCe& configurar);

}  // namespace envioxml
