#pragma once
// The rows of the NFC-e journal (NFCE_DOCUMENTOS) as the steps of a document write and read them:
// each call is one statement on the table, the way the SQL layer is called, so a step that changes
// its row calls here and goes on. A row follows its document (signed and stored before it leaves,
// sent, authorised, refused, held by its sale) until it is closed, cancelled or voided. The program
// whose posting holds a row leases it by its database session: while that session lives no other
// program settles the row; a killed program's or a crashed server's session is gone, and its rows
// are settled by the next pass.

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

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
// One of those the device refused to cancel past its time to cancel: it stands without its sale.
inline const QString kSATSemVenda = QStringLiteral("SEM_VENDA");

// SQL: the lease's text of this session, its server process and its start, so that a process number
// the server gives again later is not taken for the old session.
inline const QString kSessaoNFCe = QStringLiteral(
    "(SELECT a.pid || ':' || extract(epoch FROM a.backend_start)::text FROM pg_stat_activity a WHERE a.pid = "
    "pg_backend_pid())");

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

// SQL: the rows of a CNPJ ($1) and station ($2) a station's settling pass takes, the row `d`: open,
// of no sale pair, leased to no other live session.
QString FiltroAbertasNFCe();
// The statement that lists those rows' ids, in order.
QString ListaAbertasNFCe();
// The same statement queued on `lote` (so a sale reads them in the trip that reads the sale); `ids`
// gets them once the lot is sent.
void ListarNFCeAbertas(pgdireto::Lote& lote, const QString& cnpj, int estacao, std::vector<int>& ids);

}  // namespace VendaFiscal
