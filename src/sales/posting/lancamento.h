#pragma once
// Posting of a station's open sale: the work tables become one sale in vendas1, vendas2 and the
// payment tables, with its stock moves and receivables, in one transaction that also empties the
// work tables. It runs at read committed: the products are queued in key order before it opens and
// every balance (stock, customer, counters) moves by a relative update of a locked row, so a station
// contending for a row waits for it instead of being refused at its commit. Every answer the posting needs travels in the request, taken before the
// transaction; numbers of the day come from counter rows taken before it too, so a retry after a
// serialization failure or deadlock keeps them.

#include "finance/core/nosso_numero.h"
#include "platform/currency.h"
#include "sales/posting/tabelas_venda.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace pgdireto {
class Lote;
}  // namespace pgdireto

namespace UFuncoesVendas {

// A line's apportioned parts, as the posting stores them and the fiscal document shows them.
struct ParteItemFiscal {
    int pk = 0;  // the line's work key
    Currency desconto, acrescimo, frete;
};

// What the fiscal document of a sale is built from, besides the station's work rows.
struct PedidoDocumentoFiscal {
    int estacao = 0;
    int numeroVenda = 0;  // taken before the posting: the batch of the send
    QDateTime emissao;
    bool contingencia = false;  // offline contingency: built and signed, not sent
    bool vendaLancada = false;  // the posted sale `numeroVenda` (its rows), not the open sale
    int ramoAtividade = 1;
    int sequenciaDia = 0;  // the pick-up number, when the sale has one
    bool imprimirSenha = false;  // the station's IMPRIMIR_SENHA_PARA_RETIRADA, as the posting read it
    std::vector<ParteItemFiscal> partes;
    // A question the emission needs answered (before the transaction opens; no lock is held);
    // empty: every such question is answered No.
    std::function<bool(const QString&)> pergunta;
    // The posting's step hook (PedidoLancamento::aoPasso), called as the emission's own steps begin
    // ("liquidacao", "numero", "diario", "envio", "resposta"): where a bench counts their round trips.
    std::function<void(const char*)> aoPasso;
};

// A sale's fiscal document emitted before the posting's transaction.
struct DocumentoFiscal {
    enum class Situacao {
        Autorizado,    // the authority's protocol is in hand
        SemResposta,   // sent, no answer: the sale goes the contingency way
        Contingencia,  // built in contingency, signed, not sent
        Recusado,      // refused, or not built: nothing may be posted
    };
    Situacao situacao = Situacao::Recusado;
    bool sat = false;  // a SAT coupon (CF-e): `chave` is CHAVE_CFE, the device's answer is its authorisation
    int id = 0;      // the journal row of its number
    int numero = 0;  // NUMERO_CFE
    QString chave, protocolo;
    QString xmlGerado;       // the signed document
    QString xmlTransmitido;  // the nfeProc when authorised; the signed document in contingency; the issued coupon
    QString mensagem;        // the refusal, as shown
    QString liquidacao;      // what the station's earlier documents left open became, for the operator
    bool aceito() const { return situacao == Situacao::Autorizado || situacao == Situacao::Contingencia; }
};

// The outcome of a fiscal cancellation asked before a reversal.
struct CancelamentoFiscal {
    bool cancelado = false;
    QString xml;       // the registered event, for XML_CANCELADO
    QString mensagem;  // why not
};

// The fiscal document of a sale. The defaults emit nothing: NFC-e and SAT sales are refused with
// the station's pre-check messages before anything is written.
class FiscalEmitter {
public:
    virtual ~FiscalEmitter() = default;
    virtual bool NFCeAtiva() const { return false; }
    virtual bool SATAtivo() const { return false; }
    // Builds, numbers, signs and (unless in contingency) sends the NFC-e of the station's open sale.
    // Runs outside any transaction; the journal row of its number is committed at once.
    virtual DocumentoFiscal EmitirNFCe(QSqlDatabase db, const PedidoDocumentoFiscal& pedido) const
    {
        (void)db;
        (void)pedido;
        DocumentoFiscal d;
        d.mensagem = QStringLiteral("A emissão fiscal não está disponível nesta versão.");
        return d;
    }
    // Inside the posting's transaction: the journal row of the document held by its sale (an authorised
    // NFC-e's is closed after the commit, by DocumentoGravado), queued on the lot that writes the
    // sale's header. That lot may carry the transaction's COMMIT: what is queued there refuses
    // nothing in its callbacks (they run after the commit).
    virtual void DocumentoNaVenda(pgdireto::Lote& lote, const DocumentoFiscal& d, int numeroVenda) const
    {
        (void)lote;
        (void)d;
        (void)numeroVenda;
    }
    // Before the posting's transaction, on the station's SAT device: the device found in operation,
    // the coupon built from the station's work rows (or the posted sale's) and issued. A coupon left
    // earlier without its sale is cancelled first; while it cannot be, nothing is issued.
    virtual DocumentoFiscal EmitirSAT(QSqlDatabase db, const PedidoDocumentoFiscal& pedido) const
    {
        (void)db;
        (void)pedido;
        DocumentoFiscal d;
        d.mensagem = QStringLiteral("A emissão fiscal não está disponível nesta versão.");
        return d;
    }
    // After the commit: an authorised document's journal row closed with the sale that holds it, and
    // the send's own journal closed. A failure or a crash here leaves the row authorised; the resend
    // pass closes a row whose posted sale holds its key.
    virtual void DocumentoGravado(QSqlDatabase db, const DocumentoFiscal& d, int numeroVenda) const
    {
        (void)db;
        (void)d;
        (void)numeroVenda;
    }
    // The posting failed after the document was emitted: an authorised one is cancelled at once,
    // an unsent one left for its number to be voided. The text names the document and its fate.
    virtual QString DocumentoSemVenda(QSqlDatabase db, const DocumentoFiscal& d) const
    {
        (void)db;
        (void)d;
        return {};
    }
    // The cancellation event of a posted sale's authorised NFC-e, before its reversal.
    virtual CancelamentoFiscal CancelarNFCe(QSqlDatabase db, int numeroVenda) const
    {
        (void)db;
        (void)numeroVenda;
        CancelamentoFiscal c;
        c.mensagem = QStringLiteral("O cancelamento fiscal não está disponível nesta versão.");
        return c;
    }
    // After the commit, the posted sale's fiscal receipt (the SAT extract, the NFC-e receipt) where
    // the station's fiscal configuration places it; its questions through `pergunta`. The default
    // prints nothing.
    virtual void ImprimirDocumento(QSqlDatabase db, int numero, const std::function<bool(const QString&)>& pergunta) const
    {
        (void)db;
        (void)numero;
        (void)pergunta;
    }
    // The cancellation of a posted sale's SAT coupon on the station's device, before its reversal.
    virtual CancelamentoFiscal CancelarSAT(QSqlDatabase db, int numeroVenda) const
    {
        (void)db;
        (void)numeroVenda;
        CancelamentoFiscal c;
        c.mensagem = QStringLiteral("O cancelamento fiscal não está disponível nesta versão.");
        return c;
    }
};

// The station's emitter, set once by the program when its fiscal configuration exists; the sale
// screen and the maintenance window post and reverse with it. Null: none (fiscal sales refused).
void DefinirEmissorFiscal(const FiscalEmitter* emissor);
const FiscalEmitter* EmissorFiscal();

// Inside a transaction: the emitted document's columns of a posted sale's header (which becomes an
// NFC-e or a SAT sale), and its journal row held by the sale.
void GravarDocumentoFiscal(QSqlDatabase db, int numeroVenda, const DocumentoFiscal& d, const FiscalEmitter* fiscal);
// The same queued on the lot that writes the sale's header.
void GravarDocumentoFiscal(pgdireto::Lote& lote, int numeroVenda, const DocumentoFiscal& d, const FiscalEmitter* fiscal);

// What NUMERO_MESA carries.
enum class TipoMesa { Nenhum, Mesa, Apartamento, PedidoWeb };

// A room's stay as one text, read where the sale loads it and compared by the release: check-in
// (to the second), guest, lodging and its total, and the advance the sale deducts, of `tabela`'s
// row. Another sale closing the stay, a new guest, the lodging changed or an advance taken at the
// desk make it another text.
QString SqlEstadiaApartamento(const QString& tabela);
// A workshop order's advance (cash and card) as one text, read where the sale pulls the order and
// deducts it, and compared when the posting marks the order sold.
QString SqlAdiantamentoOrdem(const QString& tabela);
// The same with the order's product and service lines (key, code, quantity, totals): what the sale
// read when it pulled the order. A line its reopened screen changed, added or deleted since makes it
// another text, as a raised advance does; the board's status and a blank line (not pulled) do not.
QString SqlVersaoOrdem(const QString& tabela);
// The consumption lines of a table or room (mesa2, apartamentos2) as one text, an aggregate over the
// rows it is given: each line's key, quantity, total and cancelled mark, by key, the lines with no
// product left out. Read with the lines where the sale loads them and again by the release over the
// keys loaded: a loaded line changed, cancelled or deleted at another station since, or a blank one
// filled, makes it another text.
QString SqlLinhasConsumo();

// The slip batch's assignor and the slip component the posting hands it to (the slip desk's).
using Financeiro::CedenteBoleto;
using Financeiro::ComponenteBoleto;

// The sale's printing after the commit. The default prints nothing.
class ImpressaoVenda {
public:
    virtual ~ImpressaoVenda() = default;
    virtual void Imprimir(int numero) { (void)numero; }
};

struct PedidoLancamento {
    int estacao = 0;
    int numeroCaixa = 0;      // the station's open register (vNumeroCaixa)
    int turno = 1;
    int idUsuario = 0;
    QString usuario;          // stock-history user text
    TipoMesa tipoMesa = TipoMesa::Nenhum;
    // The table's or room's rows the sale loaded: its highest item key (mesa2, apartamentos2) and
    // advance key (mesa3). The release settles those rows only; rows added after the loading stay,
    // with the table kept occupied for them. -1: every row of the table is the sale's.
    int ultimoItemMesa = -1, ultimoAdiantamentoMesa = -1;
    // The room's stay as the sale loaded it (SqlEstadiaApartamento); none: not compared.
    std::optional<QString> estadiaApartamento;
    // The loaded lines of the table or room as the sale read them (SqlLinhasConsumo); none: not compared.
    std::optional<QString> linhasMesa;
    // The budgets the screen pulled, by number: their header's row version then; and the workshop
    // orders, their advance and lines (SqlVersaoOrdem). One changed since (reversed, finalised again,
    // edited; its advance raised) refuses the posting.
    std::map<int, QString> versoesOrcamentos, versoesOrdens;
    // The optical orders whose products the screen loaded: their row's version then. One edited since
    // (a slot's product, quantity or value) refuses the posting.
    std::map<int, QString> versoesOtica;
    // "Gerar Crédito de Compra utilizando o troco?": asked before the posting when the sale uses
    // store credit and has change.
    bool gerarCreditoComTroco = false;
    // The payment of a sale on instalments found the customer's credit limit holding it, without its
    // question: the posting checks it again under the customer's lock, so that two stations selling
    // to one customer at once do not both pass it. False where the cashier said to go on over it.
    bool conferirLimite = false;
    // "Este veículo não está cadastrado, deseja cadastrar?": asked before the posting when the
    // sale's plate or vehicle code finds no vehicle.
    bool cadastrarVeiculo = false;
    int ramoAtividade = 1;  // 3: restaurant (the service commission is a surcharge of the items)
    const FiscalEmitter* fiscal = nullptr;  // nullptr: none
    ComponenteBoleto* boletos = nullptr;    // nullptr: none
    ImpressaoVenda* impressao = nullptr;    // nullptr: none
    // Called at the posting's named steps inside the transaction ("itens", "recebimentos",
    // "origens", "commit"); an exception thrown there rolls the posting back. Set, it keeps the
    // COMMIT in a trip of its own after "commit" (unset, the COMMIT travels with the last trip). Called once more
    // after the commit ("lancada"), where an exception changes nothing. Before the transaction it
    // marks where the fiscal document's emission begins ("documento", then the emission's steps)
    // and where the transaction that takes the products' queue begins ("fila").
    std::function<void(const char*)> aoPasso;
    // The questions of the fiscal emission (the SAT holding another sale's coupon), asked before
    // the transaction opens; empty: answered No.
    std::function<bool(const QString&)> pergunta;
    // The station's last-posting note (ultima_venda.h), written with the protocol code before the
    // transaction opens; the caller clears it once it has shown the outcome. Empty: none.
    QString notaUltimaVenda;
};

struct ResultadoLancamento {
    bool lancado = false;
    int numero = 0;
    qint64 protocolo = 0;
    int tentativas = 0;  // transactions started (1 when no conflict was retried)
    QString mensagem;    // the refusal or error shown to the user
    // Shown after the commit: the conditional lines returned on their own.
    QString aviso;
    bool lidoAposQueda = false;  // the connection fell at the commit and the outcome was read back
    // An NFC-e without answer: the unanswered sale ('E', reversed); `numero` is its re-post under
    // the contingency document. 0 otherwise.
    int numeroSemRetorno = 0;
};

// Transactions a posting or reversal may start before a serialization failure or deadlock is
// shown to the user: stations selling one hot product conflict often, and each conflict is cheap
// to retry, the pauses growing and random.
constexpr int kTentativasLancamento = 12;

// What the cashier reads when those retries ran out: nothing was written, the sale is still on the
// screen and can be confirmed again.
inline const QString kMensagemConcorrenciaVenda = QStringLiteral(
    "Outras estações estavam lançando vendas dos mesmos produtos e esta venda não pôde ser gravada agora. Nada foi "
    "gravado: a venda continua na tela e pode ser confirmada novamente.");
// The same for a reversal.
inline const QString kMensagemConcorrenciaEstorno = QStringLiteral(
    "Outras estações estavam gravando os mesmos dados e o estorno não pôde ser gravado agora. Nada foi estornado: o "
    "estorno pode ser confirmado novamente.");

// Posts the open sale of the request's station. A header whose totals are below zero, whose
// discount is outside 0 to the sub-total or whose surcharges are below zero is refused, naming
// the field, before any transaction starts.
ResultadoLancamento Lancar(QSqlDatabase db, const PedidoLancamento& pedido);

// The posted sale of a protocol code (0: none). Read after a connection lost at the commit.
int VendaDoProtocolo(QSqlDatabase db, qint64 protocolo);

// The protocol code of a sale: the day as yyyymmdd, the day's counter (four digits, more past
// 9,999) and the EAN check digit over both. Up to 9,999 sales a day it is the 13-digit code of
// the sales stored before; past that it grows a digit, so codes never repeat across days.
qint64 CodigoProtocolo(const QDate& dia, qint64 contador);

}  // namespace UFuncoesVendas
