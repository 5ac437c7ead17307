#pragma once
// The restaurant's tables, shared by every station: the map's rows made once by one statement, the
// refresh one statement, the header changed only over the version it was read with, and the totals
// recomputed by every write from the items and the advances. Clearing, transfer, advance and payment
// hold the header's row lock; a table awaiting payment takes no more items.

#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace orders::mesas {

enum StatusMesa { kLivre = 0, kOcupada = 1, kAguardandoPagamento = 2 };
QString NomeStatus(int status);  // "Livre", "Ocupada", "Aguardando Pagamento"

// A refusal the user reads as it stands; nothing was written.
class EMesa : public Exception {
public:
    using Exception::Exception;
};

extern const QString kMsgAguardaPagamento;   // items refused at status 2
extern const QString kMsgAlteradaOutra;      // the header changed on another station
extern const QString kMsgAtualizacaoPendente;  // the items changed elsewhere since the totals: read again
extern const QString kMsgFechadaOutra;       // the table was closed (paid, cleared, moved) on another station
extern const QString kMsgItemAusente;        // the line typed into is gone (deleted or moved elsewhere)
extern const QString kMsgItemDisputado;      // the line kept changing at other stations while written
extern const QString kMsgItemPreenchido;     // the blank line asked to go was filled at another station
extern const QString kMsgAdicioneProdutos;   // "Adicione produtos para continuar !"

// ---- the station's settings and the map ----
struct ParametrosMesa {
    bool existe = false;
    int totalMesas = 0;  // a station without a row shows no table
    int tamanho = 0;     // 0 small, 1 medium, 2 large
};
ParametrosMesa LerParametrosMesa(QSqlDatabase db, int estacao);
void GravarParametrosMesa(QSqlDatabase db, int estacao, int totalMesas, int tamanho);

// Tables 1..total made free where missing, by one statement: two stations building the map at once
// make each table once.
void CriarMesas(QSqlDatabase db, int total, const QDateTime& agora);
// The refresh of the map: (number, state) of tables 1..ate, one round trip.
struct EstadoMesa {
    int numero = 0;
    int status = 0;
};
std::vector<EstadoMesa> EstadosMesas(QSqlDatabase db, int ate);

// The layout of the map's buttons: size by the radio index, and the top-left corner of button i
// (1-based) in a page `largura` pixels wide.
int TamanhoBotao(int indice);  // 90, 156, 285
struct Posicao {
    int top = 0, left = 0;
};
std::vector<Posicao> Layout(int largura, int tamanho, int total);

// ---- the header ----
struct CabecalhoMesa {
    int numero = 0;
    QDate data;
    QTime hora;
    int codigoVendedor = 0;
    QString nomeVendedor;
    Currency comissao, subTotal, total, totalDividido;
    int totalPessoas = 0;
    int status = 0;
    QString obs;
    QString versao;  // the row's xmin when read
};
std::optional<CabecalhoMesa> LerCabecalho(QSqlDatabase db, int numero);

// The header's editable fields written over the version `lido` was read with (the state stamped with
// the moment when it changes, the totals recomputed); false when another station changed the table
// since: *atual then holds the table as it is now.
bool GravarCabecalho(QSqlDatabase db, const CabecalhoMesa& lido, const CabecalhoMesa& novo, const QDateTime& agora,
                     CabecalhoMesa* atual);

// The waiter's service percentage (vendedores.comissao).
Currency ComissaoVendedor(QSqlDatabase db, int codigo);
// The waiters to choose from: (code, name) by name.
std::vector<std::pair<int, QString>> Garcons(QSqlDatabase db);

// The statement that recomputes table $1's totals from its items and advances, returning the header:
// sent after the header's lock, so its snapshot holds every committed item.
QString SqlTotaisMesa();

// The totals again from the items and the advances; the header as it is then.
CabecalhoMesa RecalcularTotais(QSqlDatabase db, int numero);

// The table's numbers: items with a product not cancelled, advances.
struct ContagemMesa {
    int itens = 0;
    int adiantamentos = 0;
    Currency somaItens, somaAdiantamentos;
};
ContagemMesa Contar(QSqlDatabase db, int numero);

// "Livre" with items: the items deleted and the header reset, under the header's lock; refused while
// the table has advances (their cash movements would lose their table). `lido`: the header the window
// shows; a table closed or reopened elsewhere since is refused (kMsgFechadaOutra, kMsgAlteradaOutra),
// so an old window never clears the next party's order.
void LimparMesa(QSqlDatabase db, int numero, const QDateTime& agora, const CabecalhoMesa* lido = nullptr);

// The order moves to a free table in one transaction: both headers locked in number order, the
// items and advances moved as they stand (department, kind, price table, printed flag), the old
// table freed. `lido`: the old table as the map read it when the transfer was asked; one moved or
// closed and opened again since (another party's order now) is refused (kMsgFechadaOutra,
// kMsgAlteradaOutra), nothing moved.
void TransferirMesa(QSqlDatabase db, int origem, int destino, const CabecalhoMesa* lido = nullptr);

// The payment check: the header agrees with its items (false: *atual re-read, the user presses
// again) and the table has items. EMesa when it has none.
bool ConferirPagamento(QSqlDatabase db, const CabecalhoMesa& lido, CabecalhoMesa* atual);

// The order window's closing rule: the state a table ends in (Livre with items becomes Ocupada,
// Ocupada without items Livre, Aguardando Pagamento stays); false when it has items and no waiter.
struct FechamentoJanela {
    bool permitido = true;
    QString mensagem;
    int status = 0;
};
FechamentoJanela RegraFechamento(int status, bool temItens, int codigoVendedor);

// ---- the advance ----
// Cash and card of one advance into the station's open register: above 0 and below what the table
// owes; the movement, the advance rows and the totals in one transaction. The movement's key.
// `lido`: the header the window shows; an advance on a table closed or reopened elsewhere since is
// refused (kMsgFechadaOutra, kMsgAlteradaOutra) before any movement.
int RegistrarAdiantamento(QSqlDatabase db, int numero, Currency dinheiro, Currency cartao, int turno,
                          const CabecalhoMesa* lido = nullptr);

// The advance of the register's movement `lancamento` taken back from the table that holds it (its
// lines removed, the totals made again), inside the caller's transaction: the reversal of that
// movement at the register. Refused (its message) while the table waits for its payment, when a sale
// screen may hold its total less the advance. Nothing to do for a movement no table holds.
QString DesfazerAdiantamento(QSqlDatabase db, int lancamento);

struct AdiantamentoMesa {
    int pk = 0;
    int formaPagto = 0;  // 0 "Dinheiro", 1 "Cartão"
    Currency valor;
    int lancamento = 0;
};
std::vector<AdiantamentoMesa> Adiantamentos(QSqlDatabase db, int numero);

}  // namespace orders::mesas
