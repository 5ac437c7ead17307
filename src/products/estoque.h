#pragma once
// The one stock service: every change of a product's stock is a relative update (or a
// compare-and-set against the value the user saw) whose history row in produtos_estoque and audit
// copy in tab_produtos_audit are written by the same statement, in the caller's transaction, with
// the stock before and after taken from the update itself. Postings lock product rows in code
// order. The audit copy's table is made before any posting, never inside one.

#include "platform/decimal.h"
#include "platform/exception.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class EDatabaseError;

namespace pgdireto {
class Lote;
}  // namespace pgdireto

namespace UFuncoesProdutos {

// Who moves the stock: the user of the session and the form that asked for it.
struct Sessao {
    QString usuario;      // the stock-log user text (at most 30 characters are kept)
    int idUsuario = 0;    // the user-access id, for the audit copies
    QString formulario;   // the form named in the audit copies

    // The user text the history has always held: the status panel "Usuário: <login> Caixa: <n>
    // Turno: <n>" read from its ninth character, 30 characters at most.
    static QString TextoUsuario(const QString& login, const QString& caixa, const QString& turno);
};

// The station's settings that gate the routines.
struct Configuracao {
    bool baixarEstoque = true;             // parametros_venda.BAIXAR_ESTOQUE
    bool validarQtdUnidadeMedida = false;  // parametros_produtos.VALIDAR_QTD_UNIDADE_MEDIDA
};
// Read from this station's rows; a missing row or column keeps the default.
Configuracao LerConfiguracao(QSqlDatabase db, int estacao);

class EEstoque : public Exception {
public:
    using Exception::Exception;
};
// The stock moved since the user read it: nothing was written.
class EEstoqueAlterado : public EEstoque {
public:
    EEstoqueAlterado(const QString& msg, Decimal atual) : EEstoque(msg), m_atual(atual) {}
    Decimal Atual() const { return m_atual; }

private:
    Decimal m_atual;
};

// One change of a product's stock.
struct Movimento {
    qint64 codigo = 0;
    Decimal variacao;                   // added to the stock; negative takes goods out
    QString motivo;                     // history reason and audit detail
    QString detalhe;                    // the audit detail when it differs from the reason
    std::optional<int> cupom;           // document number
    QString tipo;                       // document kind (empty: 'P')
    std::optional<qint64> codigoKit;    // the kit a component belongs to (0 for a plain item)
    std::optional<QDate> ultimaSaida;   // sets ULTIMA_SAIDA
    std::optional<QDate> ultimaEntrada; // sets ULTIMA_ENTRADA
    QString justificativa;
    // Records a movement whose stock was already taken out: the stock stays, the history shows
    // the stock before as stock + this quantity.
    std::optional<Decimal> jaRetirado;
};

struct Resultado {
    Decimal anterior;
    Decimal novo;
    QString nome;
    QString un;
};

class ServicoEstoque {
public:
    // Outside a transaction the audit copy's table is checked here (once per connection).
    ServicoEstoque(QSqlDatabase db, Sessao sessao);

    // Checks that tab_produtos_audit exists (the migration makes it; a station never does).
    // Raises EEstoque naming what to run when missing.
    static void PrepararAuditoria(QSqlDatabase db);

    // A relative change. A missing product raises EEstoque and writes nothing.
    Resultado Movimentar(const Movimento& m);
    // The same statement queued on `lote` (a posting's per-item statements sent in one round trip):
    // once the lot is sent, `movido` gets the outcome; a missing product raises EEstoque there.
    void Movimentar(const Movimento& m, pgdireto::Lote& lote, std::function<void(const Resultado&)> movido = {});
    // Sets the stock to `novo` when it still is `visto`; otherwise EEstoqueAlterado with the
    // current stock. An unchanged value writes nothing.
    Resultado Definir(qint64 codigo, Decimal visto, Decimal novo, const QString& motivo,
                      const QString& justificativa = QString(), std::optional<QDate> ultimaEntrada = std::nullopt);
    // A stock count applied to every product in two set statements: the rows are locked in code
    // order, each product's stock becomes its counted quantity (quantities of one code summed), 0
    // when it was not counted; one history row per product (before -> after) and an audit copy of
    // each product counted or changed. Codes that no product has are ignored. Returns the number of
    // products. In the caller's transaction.
    int DefinirContagem(const std::vector<std::pair<qint64, Decimal>>& contados, const QString& motivo,
                        const QString& detalhe);

    QSqlDatabase Banco() const { return m_db; }
    const Sessao& SessaoAtual() const { return m_sessao; }

private:
    QSqlDatabase m_db;
    Sessao m_sessao;
};

// An audit copy of the product row as it is now ("I", "U" or "D"), in the caller's transaction.
void CopiaAuditoria(QSqlDatabase db, const Sessao& sessao, qint64 codigo, const QString& acao, const QString& detalhe);

// Audit copies of many product rows as they are now, in one statement (the set postings' copies).
void CopiasAuditoria(QSqlDatabase db, const Sessao& sessao, const std::vector<qint64>& codigos, const QString& acao,
                     const QString& detalhe);
// The array literal of a list of codes, as the set statements bind it ("{1,2,3}").
QString ListaCodigos(const std::vector<qint64>& codigos);

// Stock is kept with five decimals: a quantity is brought to them before it is applied, so the
// history's before and after differ by exactly what was applied.
Decimal QuantidadeEstoque(Decimal q);
// The first stock, either sign, the stock column of produtos no longer holds (10^9 for its
// NUMERIC(14,5)), as the database says; none when the column has no bound.
std::optional<Decimal> LimiteEstoque(QSqlDatabase db);

// A product whose stock, moved by the changes of a posting, would pass what the column holds.
struct EstoqueForaDoLimite {
    qint64 codigo = 0;
    QString nome;
    Decimal atual;     // the stock now
    Decimal variacao;  // what the posting's changes of the product add up to where it passes
    Decimal limite;    // LimiteEstoque
    Decimal Novo() const { return atual + variacao; }
};
// Locks the products' rows in code order and tells the first (by code) whose stock the changes,
// applied in their order (each brought to the stock's five decimals), would take to the column's
// bound or beyond: the server would refuse the posting with its overflow. None when every one fits
// or the column has no bound; codes no product has are left to the movement. In the caller's
// transaction, before it writes.
std::optional<EstoqueForaDoLimite> EstoqueQueNaoCabe(QSqlDatabase db,
                                                     const std::vector<std::pair<qint64, Decimal>>& variacoes);

// A product code given as text (blanks around allowed); EEstoque when it is not a code.
qint64 CodigoProduto(const QString& texto);

// Zeroes every product's stock through the service (a history row and an audit copy each), with
// an audit copy of each row as it was and the manager's log row, in one transaction. The manager
// release is the caller's. Returns the products that had stock.
int ZerarEstoque(QSqlDatabase db, const QString& usuario, const QString& gerente, int idUsuario);

// --- The routines the postings call --------------------------------------------------------

void BaixaEstoqueProduto(ServicoEstoque& servico, const Configuracao& cfg, const QString& codigo,
                         const QString& codigoKit, Decimal quantidade, bool retirar, int documento, const QDate& data,
                         const QString& tipo, const QString& motivo);
void BaixaEstoqueProdutoGrade(QSqlDatabase db, const QString& codigo, int tamanho, int cor, Decimal quantidade);
void BaixaEstoqueProdutoLote(QSqlDatabase db, const QString& codigo, int lote, Decimal quantidade);
// Tells quem the warning when the quantity is refused.
bool ValidaQtdUnidadeMedida(const Configuracao& cfg, const QString& unidade, Decimal quantidade,
                            platform::Interlocutor& quem = platform::caixas());

// One item of a posting's list: the product, then its size and colour cells and its batches.
struct CelulaGrade {
    int tamanho = 0;
    int cor = 0;
    Decimal quantidade;
};
struct LoteBaixa {
    int pk = 0;
    Decimal quantidade;
};
struct ItemBaixa {
    QString codigo;
    QString codigoKit = QStringLiteral("0");
    Decimal quantidade;
    bool retirar = true;
    QString tipo;
    QString motivo;
    std::vector<CelulaGrade> grade;
    std::vector<LoteBaixa> lotes;
};
// A receipt of goods into a product's size-and-colour cell and into its batch: adds the quantity to
// the first row of the key (a negative one takes it back out); with `criar` a missing row is made
// with that quantity, without it nothing is written. One statement each, in the caller's transaction;
// the caller holds the product row locked, so two receipts of one product never make two rows.
void EntradaGrade(QSqlDatabase db, qint64 codigo, int cor, int tamanho, Decimal quantidade, bool criar);
void EntradaLote(QSqlDatabase db, qint64 codigo, const QString& lote, const QDate& validade, Decimal quantidade,
                 const QString& guiaTrafego, bool criar);
// The same statements queued on a posting's lot.
void EntradaGrade(pgdireto::Lote& fila, qint64 codigo, int cor, int tamanho, Decimal quantidade, bool criar);
void EntradaLote(pgdireto::Lote& fila, qint64 codigo, const QString& lote, const QDate& validade, Decimal quantidade,
                 const QString& guiaTrafego, bool criar);

// The queue of the products a posting moves: session-level advisory locks (funcoes::FilaPostagem)
// taken in code order before the posting's transaction opens, so that stations selling one product
// wait for each other instead of failing on a serialization conflict. Every posting that takes it
// keys products by ChaveFilaProduto under the class kFilaProdutos.
constexpr int kFilaProdutos = 0x51565001;
int ChaveFilaProduto(qint64 codigo);

// Applies a posting's movements in one statement: the product rows locked in code order, then the
// grid cells and the batches in key order, so that postings of every station lock rows in one order.
// Each product moves once by the sum of its moves, and each move keeps its own history row and
// audit copy, chained in code order and then as listed, exactly as moving the products one by one
// would write them; a missing product raises EEstoque.
void BaixaEstoqueLista(ServicoEstoque& servico, const Configuracao& cfg, int documento, const QDate& data,
                       std::vector<ItemBaixa> itens);
// The same statement queued on a posting's lot (sent with the posting's other writes); a missing
// product raises EEstoque once the lot is sent.
void BaixaEstoqueLista(ServicoEstoque& servico, const Configuracao& cfg, int documento, const QDate& data,
                       std::vector<ItemBaixa> itens, pgdireto::Lote& lote);
// The same for a lot that may carry its transaction's COMMIT (funcoes::ConfirmarNoLote): a missing
// product fails the statement on the server, so nothing after it in the trip runs; the lot's sender
// hands the error to RecusarSeDoEstoque, which raises the EEstoque the other form raises.
void BaixaEstoqueListaRecusandoNoServidor(ServicoEstoque& servico, const Configuracao& cfg, int documento,
                                          const QDate& data, std::vector<ItemBaixa> itens, pgdireto::Lote& lote);
void RecusarSeDoEstoque(const EDatabaseError& e);

}  // namespace UFuncoesProdutos
