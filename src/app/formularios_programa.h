#pragma once
// Every form the program builds, registered with its opener by the class names of the main menu,
// and the cash register's entries folded into the menu. The program and the tests that walk the
// menu register them through here, so an entry whose form is built never opens the placeholder.

#include "cash/ui/menu_caixa.h"

#include <QSqlDatabase>

#include <functional>

namespace shell {
class TFrmMenu;
}

namespace programa {

// The cash register's entries, joined to the main menu's "Caixa" entries by caption; its forms
// open as child windows of the main window.
class MenuPrincipalCaixa : public UFuncoesCaixa::MenuCaixa {
public:
    explicit MenuPrincipalCaixa(shell::TFrmMenu* menu) : menu_(menu) {}
    void Adicionar(const QString& entrada, std::function<void()> acao) override;
    void MostrarForm(QWidget* form) override;

private:
    shell::TFrmMenu* menu_;
};

// The cash register's entries of the main menu: the register's own and the receipt of accounts.
void RegistrarMenuCaixaPrograma(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> conexao);

// The main window's commands that open a form of the program in their own way (the older entry of
// conditional returns, which points to the return by product).
void RegistrarComandosPrograma(shell::TFrmMenu& janela);

// The forms opened by class name: registries, products and the shell's tools. turno: the register's
// shift when a form opens.
void RegistrarFormularios(std::function<QSqlDatabase()> conexao, int estacao, std::function<int()> turno);

}  // namespace programa
