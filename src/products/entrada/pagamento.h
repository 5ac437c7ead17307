#pragma once
// The payment of a goods receipt before it is posted: paid at once (cash, cheques, card, PIX,
// other, the change following, bank payments from the store's accounts) or on term (instalments of
// a payment condition). Everything stays in the entry's own rows; the posting turns them into
// payables, cash and bank entries. Each routine refuses a posted entry.

#include "products/entrada/documento.h"
#include "products/entrada/lancamento.h"

#include "platform/currency.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace Entrada {

extern const QString kInformeConta;          // "Informe a conta bancária!"
extern const QString kInformeValor;          // "Informe o valor!"
extern const QString kBancoMaiorQueTotal;    // bank payments above the total
extern const QString kBancoMenorQueTotal;    // the question when they are below it
extern const QString kParcelasRestantes;     // "Impossível Atualizar Parcelas Restantes !"

// The amounts paid at once; the change is their sum less the total.
struct PagamentoVista {
    Currency dinheiro, chequeBom, chequePre, cartao, ticket, outros;
    Currency Soma() const { return dinheiro + chequeBom + chequePre + cartao + ticket + outros; }
};

// Paid at once ('V'): the condition cleared and the instalments removed. On term ('P'): the amounts
// paid at once and the change zeroed. One transaction.
void DefinirTipoPagamento(QSqlDatabase db, int numero, bool aPrazo);

// The amounts paid at once and the change (against the stored total) written together; the change.
Currency GravarPagamentoVista(QSqlDatabase db, int numero, const PagamentoVista& p);

// A typed discount: with `ratearDesconto` and a typed entry, apportioned over the items (the
// entry's apportionment); otherwise total = sub-total - (discount + bonus). The change follows. One
// transaction.
void DefinirDesconto(QSqlDatabase db, int numero, Currency desconto, const ConfiguracaoEntrada& cfg,
                     bool ratearDesconto);
// parametros_produtos.ratear_desconto of the station (on when unset).
bool RatearDesconto(QSqlDatabase db, int estacao);

// The payment conditions by description.
QStringList CondicoesPagamento(QSqlDatabase db);
// The condition kept in the header ("descricao").
QString CondicaoDaEntrada(QSqlDatabase db, int numero);

// A typed due date of an instalment.
void AlterarVencimentoParcela(QSqlDatabase db, int numero, int pk, const QDate& vencimento);

// The name of a bank account (empty: none such).
QString NomeConta(QSqlDatabase db, int codigo);
// A bank payment checked before it is stored (kInformeConta, kInformeValor, an unknown account).
int SalvarPagamentoBanco(QSqlDatabase db, int numero, PagamentoBanco b);
void ExcluirPagamentoBanco(QSqlDatabase db, int numero, int pk);

// How the bank payments stand against the total when the dialog closes.
enum class ConferenciaBancos { Confere, Maior, Menor };
ConferenciaBancos ConferirBancos(QSqlDatabase db, int numero);
// Closing on term: its bank payments are removed (an entry on term has none).
void ExcluirPagamentosBanco(QSqlDatabase db, int numero);

// Whether the station offers "Possui Nota?" (parametros_venda.BOTAO_COM_SEM_NOTA 'S').
bool BotaoComSemNota(QSqlDatabase db, int estacao);

// Whether the station pays by bank from the entry (parametros_caixa.HABILITAR_PAGAMENTO_BANCARIO).
bool PagamentoBancarioHabilitado(QSqlDatabase db, int estacao);

}  // namespace Entrada
