#pragma once
// The finance registries declared over the registry form: the bank accounts (an opening balance
// changed walks the ledger again; an account is not deleted while entries, payments or slips name
// it), the bank entries (every save walks the account's ledger from the earliest date it touched,
// under the account's lock; an entry written by a payment is read-only; a delete only marks the
// entry and walks the ledger) and the payment forms of the fixed expenses (kept while one uses them).

#include "registries/declaracao.h"

#include <QDateTime>

#include <functional>

namespace CadastrosFinanceiro {

// The clock of the entries (the settlement and deletion times); the business clock by default.
void DefinirRelogio(std::function<QDateTime()> agora);

extern const QString kAlterarVinculado;   // "Impossível alterar, este lançamento está vinculado há uma conta A pagar!"
extern const QString kAlterarExcluido;    // "Impossível alterar, este lançamento foi excluído!"
extern const QString kExcluirVinculado;   // "Impossível excluir, este lançamento está vinculado há uma conta A pagar!"
extern const QString kExcluirExcluido;    // "Impossível excluir, este lançamento foi excluído!"
extern const QString kLancamentoExcluido; // the entry marked deleted

registries::RegistroDeclaracao CadastroContas();
// An entry that may not change is refused through the controller's interlocutor.
registries::RegistroDeclaracao LancamentoBanco();
registries::RegistroDeclaracao CadastroTipoFormaPagamento();

// The three above by form class.
QStringList Classes();
std::optional<registries::RegistroDeclaracao> DeclaracaoDaClasse(const QString& classe);

}  // namespace CadastrosFinanceiro
