#pragma once
// The receipt of accounts in the main menu and the sale screen: opened (or brought forward) only
// while the station's register is open. The sale screen reaches it through the form registry
// (class "TFrmRecebimentoConta"), registered with the menu's entry.

#include "cash/ui/menu_caixa.h"

namespace RecebimentoConta {

extern const QString kMenuRecebimento;  // "&Recebimento De Contas"

void AbrirRecebimentoConta(UFuncoesCaixa::MenuCaixa& menu, QSqlDatabase db);
void RegistrarMenuRecebimento(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> db);

}  // namespace RecebimentoConta
