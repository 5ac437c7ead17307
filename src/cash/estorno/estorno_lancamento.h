#pragma once
// The reversal of one of today's cash postings: a cash movement (receipt of accounts, supply,
// withdrawal, refund of returned goods) or a payment of payables. The checks run when the posting
// is opened and again inside the transaction: the posting is marked by one guarded update (still
// valid, of today, in a register still open), so two stations never reverse it twice. What the
// posting changed is given back exactly: each title from the figures its receipt line kept, the
// customer's credit relatively (never below zero), the cashback a receipt spent back to the
// customer's balance, the returned goods through the stock service,
// the payables and the bank ledger walked again from the deleted entries' date.

#include "platform/acesso/controle_acesso.h"
#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace EstornoCaixa {

// A refused reversal, with the message the cashier reads; nothing was written.
class EEstorno : public Exception {
public:
    using Exception::Exception;
};

enum class TipoEstorno { Lancamento, Pagamento };

// The posting as the window shows it after "Abrir Lançamento".
struct LancamentoAberto {
    TipoEstorno tipo = TipoEstorno::Lancamento;
    int lancamento = 0;
    int numeroCaixa = 0;  // the register (0: a payment that took nothing from the register)
    QChar operacao;       // caimov1.operacao ('P' for a payment)
    QString numeroData;   // "<register> - <today>"
    QString clienteHistorico;
    QString descricaoOperacao;
    Currency valor;
};

extern const QString kNumeroNaoInformado;  // "Número Do Lançamento não Foi informado !"
extern const QString kNaoEncontrado;       // "Número De Lançamento não encontrado!"
extern const QString kJaEstornado;         // "Este número De Lançamento Já Foi Estornado !"
extern const QString kDataDiferente;       // "Data Do Lançamento Diferente Da Data Atual Do Caixa!"
extern const QString kEhEstorno;           // "Este número De Lançamento É Um Estorno !"
extern const QString kCreditoUtilizado;    // "Impossível estornar a devolução, credito de compra gerado foi utilizado!"
extern const QString kCaixaFechado;
extern const QString kSucesso;             // "Lançamento Estornado Com Sucesso !"

// The checks of "Abrir Lançamento"; EEstorno with the message of the first that fails. A cash row
// that belongs to a payment opens the payment (tipo becomes Pagamento).
LancamentoAberto AbrirLancamento(QSqlDatabase db, TipoEstorno tipo, const QString& digitado, const QDate& hoje);

// The station's settings ask for a manager's release before a reversal.
bool PedeSenhaEstorno(QSqlDatabase db, int estacao);

// What the reversal of an advance ('A') undoes at the desk that took it: the register knows no desk.
// The program hands it as it starts (src/app: the table, room or workshop order the movement names), the
// tests that reverse advances too; it runs inside the reversal's transaction and returns why the
// desk cannot give the advance back now (empty: given back), which refuses the reversal with that
// message, nothing written. Without one, an advance gets its mark alone.
using DesfazerAdiantamento = std::function<QString(QSqlDatabase db, int lancamento)>;
void DefinirDesfazerAdiantamento(DesfazerAdiantamento desfazer);

struct PedidoEstorno {
    TipoEstorno tipo = TipoEstorno::Lancamento;
    int lancamento = 0;
    QDate hoje;
    QString login;        // the logged-in user's login (stock history reason)
    QString nomeUsuario;  // the user text postings store
    int idUsuario = 0;
    QString formulario = QStringLiteral("TFrmEstornoLancamento");
    // The manager who released the reversal (a checked session of the access control), which a
    // station whose register parameters ask for the manager's password needs (PedeSenhaEstorno).
    std::optional<platform::SessaoUsuario> gerente;
    int estacao = 0;  // whose parameters count; 0: this program's station
};

// Reverses the posting in one transaction; without the manager's release the station asks for,
// EEstorno with the window's message and nothing written; EEstorno (nothing written) when it is no longer valid,
// of another day, in a closed register, or what it gave can no longer be taken back. A commit whose
// answer was lost with the connection is read back by the posting's mark: done is reported done.
void Estornar(QSqlDatabase db, const PedidoEstorno& pedido);

}  // namespace EstornoCaixa
