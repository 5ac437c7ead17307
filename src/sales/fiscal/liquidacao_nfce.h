#pragma once
// The station's settling of its NFC-e left open by a program that stopped (killed, or its database
// gone) while the authority held the answer: every open row of this station and CNPJ, whatever its
// age, that no other live program leases, is settled by what its posted sale holds and what the
// authority says of its key. An authorised document no posted sale holds is cancelled, or handed to
// the same sale confirmed again (the row's digest of the sale's data equals the one given); a key
// the authority does not know is left for its number to be voided. Runs at the program's start and
// before each of the station's NFC-e sales; what it settled and what it could not (with the
// cancellation's deadline) is listed for the operator.

#include "sales/posting/lancamento.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class RIDOzNFe;

namespace VendaFiscal {

// The authority's time limit for cancelling an authorised NFC-e.
constexpr int kMinutosCancelamentoNFCe = 30;

struct PedidoLiquidacaoNFCe {
    QString cnpj;  // digits
    int estacao = 0;
    QDateTime agora;
    QString dadosVenda;  // the digest of the sale about to be sent (empty: none)
    // The open rows' ids, when the caller read them already (ListarNFCeAbertas, in its own trip);
    // empty: read by the pass.
    std::optional<std::vector<int>> abertas;
};

struct LinhaLiquidacaoNFCe {
    int numero = 0;
    QString chave;
    QString desfecho;         // what became of it, as listed
    bool resolvida = false;   // false: still open, for the next pass
    QDateTime prazo;          // an authorised document still standing: the cancellation's deadline
};

struct ResultadoLiquidacaoNFCe {
    std::vector<LinhaLiquidacaoNFCe> linhas;
    // The document of the same sale: authorised (handed to it), or sent with its outcome unknown
    // (the sale goes the contingency way with it, so no second document of it is ever sent).
    std::optional<UFuncoesVendas::DocumentoFiscal> daVenda;
    QString erro;  // the pass could not read the rows
    // The operator's list: one line per document; empty when there was nothing to settle.
    QString texto;
};

ResultadoLiquidacaoNFCe LiquidarNFCeEstacao(QSqlDatabase db, RIDOzNFe& nfe, const PedidoLiquidacaoNFCe& pedido);

// One journal row's work in a read-committed transaction of its own (the caller holds no other);
// gives what `f` gives. A failure rolls back and raises.
bool EmTransacaoNFCe(QSqlDatabase db, const std::function<bool()>& f);

// What the authority says of a key.
struct ConsultaNFCe {
    bool respondida = false;  // false: the consultation failed (`erro`)
    bool autorizada = false, cancelada = false;
    int cStat = 0;
    QString protocolo, erro;
    QByteArray protNFe;  // the protocol's XML when authorised
    QString versao;
};
ConsultaNFCe ConsultarNFCe(RIDOzNFe& nfe, const QString& chave);

// Whether the authority registered a cancellation event: registered (135, 155) or the document already
// cancelled.
bool CancelamentoRegistrado(int cStat);

// Cancels an authorised document (its signed XML given) and gives the registered event's XML; a
// cancellation the authority did not register gives its reason in `recusa` and no XML. A failed
// request raises.
QString CancelarNFCeAutorizada(RIDOzNFe& nfe, const QString& xml, QString* recusa);

}  // namespace VendaFiscal
