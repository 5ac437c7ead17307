#pragma once
// The NFC-e numbers of a CNPJ and series: each number taken is a row of NFCE_DOCUMENTOS, written
// and committed under an advisory lock keyed by the CNPJ and series before its document is built,
// so two stations never take one number and a number whose document was stored is never taken
// again (the reservation's commit does not wait for the disk; the document's does, and takes it
// along: a bare reservation a server crash lost was never sent, and is taken again). What the row
// learns after it is taken (its states, its writes, its lease) is the journal's (diario_nfce.h).

#include "invoicing/numbering/diario_nfce.h"

#include <QSqlDatabase>
#include <QString>

namespace VendaFiscal {

struct NumeroNFCe {
    int id = 0;  // NFCE_DOCUMENTOS.ID
    int numero = 0;
};

// The next number of the CNPJ's series: its highest row + 1; with no row yet, the highest number
// of the series' keys stored in the sales (CHAVE_NFCE, else the Id of XML_GERADO) + 1, never below
// `numeroInicial`. Runs in a short transaction of its own, sent in one trip, so the connection must
// have none open.
// `dadosVenda`: the digest of the sale's data (DadosVendaNFCe). The row is leased to this session.
NumeroNFCe ReservarNumeroNFCe(QSqlDatabase db, const QString& cnpj, int serie, int numeroInicial, int estacao,
                              int numeroVenda, const QString& dadosVenda = QString());

}  // namespace VendaFiscal
