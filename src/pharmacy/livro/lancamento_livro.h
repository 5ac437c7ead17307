#pragma once
// The controlled-medicine book's one posting engine: a purchase entry, a sale on prescription and a
// loss are each declared as data (their header, their items, the sign they move the stock with,
// their check, whether a missing stock line is made) and posted or reversed by the same driver.
// Every posting and reversal is one transaction: the movement's `lancado` read again under a row
// lock (changed elsewhere: refused), the stock lines of its pairs (registry number, lot) locked in
// key order, every refusal before any change, the stock moved by relative updates; a commit whose
// answer was lost is read back by the movement's flag. Quantities are exact decimals.

#include "platform/decimal.h"
#include "platform/exception.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <QSqlDatabase>
#include <QString>

namespace farmacia {

// A refused posting, reversal or deletion, with the message the user reads; nothing was written.
class ERecusaLivro : public Exception {
public:
    using Exception::Exception;
};

enum class Movimento { Entrada, Venda, Perda };

// How a movement is kept and how it moves the stock.
struct DescricaoMovimento {
    Movimento tipo;
    const char* tabela;       // header table (for a loss: the loss itself)
    const char* tabelaItens;  // items table, or nullptr when the header is its own item
    const char* colunaQtd;    // the items' quantity column
    int sinal;                // +1 brings stock in when posted, -1 takes it out
    bool criaLinha;           // posting makes the stock line of a pair that has none
    bool confereLancar;       // posting refused when a line would go below zero
    bool confereEstornar;     // reversal refused when a line would go below zero
    const char* msgSemItens;
    const char* msgSaldoLancar;
    const char* msgSaldoEstornar;
    const char* msgLancado;
    const char* msgEstornado;
    const char* msgExcluirLancado;
};

const DescricaoMovimento& Descricao(Movimento tipo);

// One item as the posting moves it.
struct ItemLivro {
    int pk = 0;
    QString nrm;
    QString lote;
    Decimal quantidade;
    // What a new stock line is made from (entries).
    QString descricao;
    QString apresentacao;
    QVariant classeTerapeutica;
    QVariant un;
    QVariant validade;
    qint64 codigoBarra = 0;
};

extern const QString kMsgAlteradoOutraEstacao;  // the movement changed since the list read it
extern const QString kMsgNaoEncontrado;
extern const int kLoteMaximo;                   // characters of a lot the agency accepts

// The text of a lot the book refuses (too long for the agency's message and the sale and loss
// tables), or empty when it is accepted.
QString RecusaLote(const QString& lote);

// The text of a typed quantity the book refuses (the agency takes whole units only: "1,5" is
// refused), or empty when it is a whole number or not a number at all (the form's own check).
QString RecusaQuantidade(const QString& texto);

// Posts a recorded movement ("N" to "S") or reverses a posted one ("S" to "N"). Returns the message
// to show; ERecusaLivro when refused.
QString Lancar(QSqlDatabase db, Movimento tipo, int lancamento);
QString Estornar(QSqlDatabase db, Movimento tipo, int lancamento);

// Deletes an unposted movement with its items; a posted one is refused (reverse it first).
void Excluir(QSqlDatabase db, Movimento tipo, int lancamento);

// Stock lines that repeat a pair (registry number, lot): "nrm / lote" texts, for the inventory
// registry's refusal and the migration's report.
QStringList ParesRepetidos(QSqlDatabase db);

// The inventory registry refuses a second line of a pair; `pkProprio` is the line being edited
// (0 for a new one). Returns the refusal text, or empty.
QString RecusaLinhaInventario(QSqlDatabase db, const QString& nrm, const QString& lote, int pkProprio);

// The identification an active product's code brings into an inventory line.
struct ProdutoInventario {
    QVariant nrm, nome, apresentacao, un, classeTerapeutica;
};
std::optional<ProdutoInventario> ProdutoParaInventario(QSqlDatabase db, qint64 codigo);

}  // namespace farmacia
