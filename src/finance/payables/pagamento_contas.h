#pragma once
// The payment of chosen payables: a batch (pagamentos1) with its paid documents and bank lines, a
// debit per bank line on the bank ledger, the settle of each payable and, when part of the total
// leaves the drawer, one cash movement with a line per payable; all in one transaction. The checks
// and the questions are answered from the request before it opens; inside, the register is held
// shared (and must be open when money leaves the drawer), the payables are locked in key order and
// compared with what was shown, and the bank accounts are locked before their balances move.

#include "finance/core/pagar.h"
#include "platform/currency.h"
#include "platform/exception.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace PagamentoContas {

// A payment refused before anything is written (its message is the one to show).
class EPagamento : public Exception {
public:
    using Exception::Exception;
};

extern const QString kValorInvalido;     // "Valor inválido !"
extern const QString kBancoMaior;        // bank lines above the total
extern const QString kChequeSemValor;    // a bank cheque with neither cheque field filled
extern const QString kPerguntaDebito;    // "Deseja efetuar pagamento com Débito Restante?"
extern const QString kPerguntaBanco;     // bank lines below the total
extern const QString kSucesso;           // "Pagamento efetuado com sucesso!"
extern const QString kHistoricoPadrao;   // "PAGAMENTO DE CONTAS"

// The six payment fields, in the order the cash remainder is spread over them.
struct Formas {
    Currency cartao, ticket, outros, chequeBom, chequePre, dinheiro;
    Currency Soma() const { return cartao + ticket + outros + chequeBom + chequePre + dinheiro; }
};

// A bank payment line.
struct LinhaBancaria {
    int codigoConta = 0;
    QString nomeConta;
    QDate dataCheque;
    QString cheque;  // digits; empty for a plain debit
    bool baixar = false;
    QString historico;
    Currency valor;
};

struct PedidoPagamento {
    int estacao = 0;
    int numeroCaixa = 0;  // the station's open register (0: none)
    QDate hoje;
    QTime hora;
    int codigoFornecedor = 0;  // of the focused payable
    QString nomeFornecedor;
    std::optional<int> codigoDespesa;
    QString nomeDespesa;
    int codigoUsuario = 0;
    QString nomeUsuario;
    QString historico;
    Currency juros, desconto;
    Formas formas;  // as typed
    std::vector<LinhaBancaria> linhas;
    std::vector<Financeiro::ContaMarcada> contas;  // the list with its marks
    bool sangria = true;                 // the cash part leaves the drawer as a withdrawal
    std::optional<int> numeroEntrada;    // the goods receipt the batch pays (pagamentos1.numero_entrada)
};

// The questions a payment needs answered before it is posted.
enum class Pergunta { DebitoRestante, BancoMenor };

// What the dialog shows and the posting follows, computed before the transaction.
struct Analise {
    Currency subTotal, total, pago;
    Currency diferenca;  // pago - total
    Currency somaBanco, restoCaixa;
    Currency chequeBomBanco, chequePreBanco;  // bank lines paid by cheque, by class
    std::vector<Pergunta> perguntas;
};

// The chosen amounts (full values and partial amounts).
Currency SubTotal(const std::vector<Financeiro::ContaMarcada>& contas);

// Checks the request and works out the amounts; EPagamento with the message for a refusal.
Analise AnalisarPagamento(const PedidoPagamento& p);

// Spreads the cash remainder over the payment fields as typed: first the cheques beyond the bank
// cheques, then the first field equal to the remainder, then the first above it, then whole fields
// in order. Whatever is not covered stays as the remaining debit.
Formas AlocarRestoCaixa(Currency resto, const Formas& campos, Currency chequePreBanco, Currency chequeBomBanco);

// Posts the payment (the questions answered yes); the batch number. ECaixa(kCaixaNaoAberto) when
// money leaves a register no longer open, Financeiro::ETituloAlterado for a payable paid or changed
// since shown, EPagamento for a refusal; nothing is written then.
int PagarContas(QSqlDatabase db, const PedidoPagamento& p);

// The name column of the row with that code; nothing when no row has it (or the code is no number).
// Table and column are the callers' program text, never typed.
std::optional<QString> NomeDoCodigo(QSqlDatabase db, const QString& tabela, const QString& colunaNome,
                                    const QString& codigo);

// "O Que Comprou ?": the items of the goods receipt that created a payable, with the windows' titles.
class ModeloProdutosConta : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // False (the model untouched) when no goods receipt created the payable, or none is chosen.
    bool Carregar(QSqlDatabase db, int lancamento);
};

// The station's choice of showing the open payables of a period (parametros_caixa).
bool UsaGradePagamento(QSqlDatabase db, int estacao);
void GravarGradePagamento(QSqlDatabase db, int estacao, bool usar);

// The open payables falling due in the period, by due date and posting, with the window's titles.
class ModeloContasPeriodo : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    void Carregar(QSqlDatabase db, const QDate& de, const QDate& ate);
};

}  // namespace PagamentoContas
