#pragma once
// Product returns of a posted sale. The marked items, the sale's open instalments and the
// register are read; a pure walk over them and the user's answers makes the plan (the split of
// partial returns, what each item gives back: instalments lowered or settled, store credit, credit
// from the card payment, a cash refund split between cash and cheques); every question, the
// customer look-up and the refund split come before any lock. Then, under the register's shared
// lock, one transaction locks the same rows, reads them again and writes the plan only when
// nothing changed (else a message and nothing written): the split rows by column name, the goods
// back in code order, the items, lots and grids flagged, the money (each receivable it changes first
// kept whole in receber_devolucao, for the reversal), the credit record and one log row with every
// item's text.

#include "platform/interlocutor.h"
#include "sales/print/registro.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace UFuncoesVendas {

// A cash refund split between cash, good cheques and post-dated cheques.
struct DivisaoReembolso {
    Currency dinheiro, chequeBom, chequePre;
};
// The refund dialog's rule: empty when the split is accepted, else its message.
QString ConferirDivisaoReembolso(Currency total, const DivisaoReembolso& d);

// The user's side of a return: questions, the customer look-up and the refund split. The defaults
// ask and tell the interlocutor (the boxes' unless handed one), pick no other customer and refund
// everything in cash.
class AtendenteDevolucao {
public:
    virtual ~AtendenteDevolucao() = default;
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }
    virtual bool Pergunta(const QString& texto);
    virtual void Informa(const QString& texto);
    // "Deseja gerar Crédito de compra para outro cliente?" answered Yes: the customer chosen (code, name).
    virtual std::optional<std::pair<int, QString>> OutroCliente() { return std::nullopt; }
    // The split of a refund (nullopt: the dialog was cancelled).
    virtual std::optional<DivisaoReembolso> Reembolso(Currency total, const QString& historico);

private:
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

// The rows a return is computed from (read again under lock before writing).
struct EstadoDevolucao {
    Registro venda;
    std::vector<Registro> itens;    // marked items not yet returned, by pk
    std::vector<Registro> receber;  // open instalments of the sale, newest first
    std::map<qint64, std::vector<Registro>> lotes, grades, kits;  // by item pk
    int caixa = 0;                  // the station's open register (0: none)
    bool controlarCredito = false;  // parametros_caixa.controlar_credito_pdv
    QString assinatura;             // every value read, in order
};
// What one return gives back, held by the window until the return is posted: nothing is written to
// the rows before the transaction, so a refusal or a cancel leaves them as they were and the next
// return carries only its own lines. Keys are the pk of vendas2, vendas_lote and vendas_grade.
struct MarcasDevolucao {
    std::map<qint64, Decimal> itens;
    std::map<qint64, Decimal> lotes, grades;  // lines of a lot or size item returned in part
    bool vazia() const { return itens.empty(); }
};

// bloquear: inside the transaction, rows locked (FOR UPDATE; the register FOR SHARE). With marks,
// exactly the marked items are read, carrying the marks as their qtd_devolvida; without, the
// marks stored on the rows (an earlier release's).
EstadoDevolucao LerEstadoDevolucao(QSqlDatabase db, int numero, int estacao, bool bloquear,
                                   const MarcasDevolucao& marcas = {});

struct MudancaParcela {
    enum Acao { Reduzir, Quitar, Excluir } acao = Reduzir;
    qint64 lancamento = 0;
    Currency valor;         // Reduzir: the new value; Quitar: the part received, now the value
    QString dataRecebimento;
};

// An open instalment as a settlement walks it.
struct ParcelaAberta {
    qint64 lancamento = 0;
    Currency valor, parcial;  // parcial: received so far on it
    QString dataParcial;
    bool aberta = true;
};
// The open instalments of rows read with lancamento, valor, valor_t_parc and data_parc.
std::vector<ParcelaAberta> ParcelasAbertas(const std::vector<Registro>& receber);
// Takes `x` off the open instalments in their order: one worth more is lowered; one worth no more
// is dropped (settled at what was received on it, or deleted when nothing was). Returns what is
// left of `x`; each change goes to `mudancas` and its line to `texto`; on the sale's own day the
// instalments dropped whole add to `reducaoTotal` (the sale's total loses them too).
Currency AbaterParcelas(std::vector<ParcelaAberta>& abertas, Currency x, bool mesmoDia, std::vector<MudancaParcela>& mudancas,
                        QString& texto, Currency& reducaoTotal);
// Writes such changes to the receivables.
void AplicarMudancasParcelas(QSqlDatabase db, const std::vector<MudancaParcela>& mudancas);

struct ItemDevolucao {
    Registro item;          // the row as read
    Decimal quantidade;     // what comes back
    bool dividir = false;   // only part comes back: the row is split
    Currency valor;         // the returned part's line value
    Currency desconto;      // its discount
    Currency descontoUnitario;
    std::vector<MudancaParcela> parcelas;
    Currency credito;       // store credit of the item (asked or from the card payment)
    Currency creditoCartao; // the part of it taken from the card payment
    std::optional<DivisaoReembolso> reembolso;
    Currency valorReembolso;
    Currency reducaoTotal;  // instalments consumed on the sale's own day
    QString texto;          // the settlement's lines of the operation text
};

struct PlanoDevolucao {
    QString erro;           // refused or cancelled: the message; nothing is written
    int beneficiario = 0;
    QString nomeBeneficiario;
    std::vector<ItemDevolucao> itens;
    Currency creditoTotal, reembolsoTotal;
    int reusarCreditoPdv = 0;  // a reversed credit record revived (0: a new one when credit is made)
    bool ok() const { return erro.isEmpty(); }
};

// The walk: every question asked through the attendant, nothing written.
PlanoDevolucao PlanejarDevolucao(const EstadoDevolucao& estado, AtendenteDevolucao& atendente, const QDate& hoje);

struct PedidoDevolucao {
    int numero = 0;
    int estacao = 0;
    QString usuario;
    int idUsuario = 0;
    QString formulario;  // the window named in the audit copies
    MarcasDevolucao marcas;
};

struct ResultadoDevolucao {
    bool devolvida = false;
    // The commit's answer was lost and the connection not made again: whether it was done is not
    // known (the message says what to check).
    bool incerta = false;
    QString mensagem;
    std::vector<qint64> itens;  // the returned rows' keys
};

// The whole return: read, plan (with the questions), then the locked transaction. On every
// failure the rows stay as they were.
ResultadoDevolucao DevolverProdutos(QSqlDatabase db, const PedidoDevolucao& pedido, AtendenteDevolucao& atendente);

// The items window's rows: whether the sale is posted ('S'), its items by pk, and the lot and size
// lines of one item with the names their dialogs show.
QString SituacaoVenda(QSqlDatabase db, int numero);
std::vector<Registro> ItensVenda(QSqlDatabase db, int numero);
std::vector<Registro> LinhasLote(QSqlDatabase db, qint64 vendas2Pk);
std::vector<Registro> LinhasGrade(QSqlDatabase db, qint64 vendas2Pk);

// The marks of a lot or size dialog become the item's mark: lots and sizes of one item agree, else
// the message and the item keeps its mark (nullopt: no line marked, nothing changes).
struct MarcaDasLinhas {
    std::optional<Decimal> quantidade;
    QString erro;
};
MarcaDasLinhas MarcaDoItem(const std::vector<Registro>& lotes, const std::vector<Registro>& grades,
                           const MarcasDevolucao& marcas);

// The lot and size lines of an item of a sale not posted, added and deleted in their dialogs. Each
// returns empty when written, else the message naming what to fix (nothing written); a sale posted
// meanwhile, or a returned item, takes no line.
struct NovaLinhaGrade {
    int codigoTamanho = 0, codigoCor = 0;
    Decimal qtd;
};
struct NovaLinhaLote {
    qint64 lotePk = 0;
    Decimal qtd;
};
std::vector<Registro> TamanhosDaGrade(QSqlDatabase db);             // codigo, nome
std::vector<Registro> CoresDaGrade(QSqlDatabase db);                // codigo, nome
std::vector<Registro> LotesComEstoque(QSqlDatabase db, qint64 produto);  // pk, lote, validade, qtd
QString IncluirLinhaGrade(QSqlDatabase db, qint64 vendas2Pk, const NovaLinhaGrade& linha);
QString IncluirLinhaLote(QSqlDatabase db, qint64 vendas2Pk, const NovaLinhaLote& linha);
// lote: vendas_lote, else vendas_grade
QString ExcluirLinhaDoItem(QSqlDatabase db, bool lote, qint64 linhaPk);

// Marks an item's quantity to return (the window's grid, posted at once).
void MarcarDevolucao(QSqlDatabase db, qint64 pk, Decimal quantidade);
// "&Devolver todos": every item not yet returned is marked with its whole quantity.
void MarcarTodos(QSqlDatabase db, int numero);

}  // namespace UFuncoesVendas
