#pragma once
// The NFC-e numbers of a CNPJ and series: each number taken is a row of NFCE_DOCUMENTOS, written
// and committed under an advisory lock keyed by the CNPJ and series before its document is built,
// so two stations never take one number and a number whose document was stored is never taken
// again (the reservation's commit does not wait for the disk; the document's does, and takes it
// along: a bare reservation a server crash lost was never sent, and is taken again). The row follows
// the document (signed and stored before it leaves, sent, authorised, refused, held by its sale)
// until it is closed, cancelled or voided. The program whose posting holds a row leases it by its
// database session: while that session lives no other program settles the row; a killed program's
// or a crashed server's session is gone, and its rows are settled by the next pass.

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace pgdireto {
class Lote;
}  // namespace pgdireto

namespace VendaFiscal {

// States of a number's row.
inline const QString kNFCeReservado = QStringLiteral("RESERVADO");      // taken, document not sent yet
inline const QString kNFCeEnviando = QStringLiteral("ENVIANDO");        // key and signed XML stored: sent or about to be
inline const QString kNFCeSemResposta = QStringLiteral("SEM_RESPOSTA"); // sent, no answer came
inline const QString kNFCeAutorizado = QStringLiteral("AUTORIZADO");    // authorised, its sale not stored yet
inline const QString kNFCeContingencia = QStringLiteral("CONTINGENCIA"); // built in contingency, to be sent
inline const QString kNFCeRecusado = QStringLiteral("RECUSADO");        // no document of it stands: to be voided
inline const QString kNFCeDuplicado = QStringLiteral("DUPLICADO");      // the authority holds it under another key
inline const QString kNFCeFechado = QStringLiteral("FECHADO");          // held by its posted sale
inline const QString kNFCeCancelado = QStringLiteral("CANCELADO");
inline const QString kNFCeInutilizado = QStringLiteral("INUTILIZADO");
// A SAT coupon (model 59) left without its sale whose cancellation failed: the station's next SAT
// sale cancels it first.
inline const QString kSATACancelar = QStringLiteral("A_CANCELAR");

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

// What a number's row learns of its document; an empty field keeps what the row holds.
struct DadosDocumentoNFCe {
    std::optional<QString> chave, protocolo, xmlAssinado, xmlRetorno;
    std::optional<int> numeroVenda;
    // The lease given back with it: the row is held by its sale, written in the same transaction.
    bool liberar = false;
};
void AtualizarDocumentoNFCe(QSqlDatabase db, int id, const QString& situacao, const DadosDocumentoNFCe& dados = {});
// The same statement queued on a posting's lot.
void AtualizarDocumentoNFCe(pgdireto::Lote& lote, int id, const QString& situacao, const DadosDocumentoNFCe& dados = {});

// Gives the row's lease back: this program is done with it (its state says what comes next). Never
// throws (a lost connection ended the lease already).
void LiberarDocumentoNFCe(QSqlDatabase db, int id);

// Leases the row to this session (a document handed to this program's posting).
void ArrendarDocumentoNFCe(QSqlDatabase db, int id);

// SQL: whether the row `alias` is leased to another live session (for the passes' filters).
QString ArrendadoAOutraSessaoNFCe(const QString& alias);

// The state of a number's row (empty when there is no such row).
QString SituacaoDocumentoNFCe(QSqlDatabase db, int id);

}  // namespace VendaFiscal
