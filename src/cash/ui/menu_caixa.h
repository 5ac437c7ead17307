#pragma once
// The cash register's entries of the main menu. The main window hands in its menu; each entry asks
// StatusCaixaOk as its caller would and opens (or brings forward) its form.

#include <QSqlDatabase>
#include <QString>
#include <QWidget>

#include <functional>

namespace UFuncoesCaixa {

class MenuCaixa {
public:
    virtual ~MenuCaixa() = default;
    virtual void Adicionar(const QString& entrada, std::function<void()> acao) = 0;
    // Shows a form as a child window of the main window.
    virtual void MostrarForm(QWidget* form) { form->show(); }
};

extern const QString kMenuAbertura;    // "&Abertura De Caixa"
extern const QString kMenuSangria;     // "&Sangria De Caixa"
extern const QString kMenuSuprimento;  // "S&uprimento De Caixa"
extern const QString kMenuFechamento;  // "&Fechamento De Caixa"

// db: the main connection, as the forms use it.
void RegistrarMenuCaixa(MenuCaixa& menu, std::function<QSqlDatabase()> db);

// The entries themselves (also used by the sale screen; pFechar closes withdrawal and supply after one).
void AbrirAberturaCaixa(MenuCaixa& menu, QSqlDatabase db);
void AbrirSangriaCaixa(MenuCaixa& menu, QSqlDatabase db, bool pFechar = false);
void AbrirSuprimentoCaixa(MenuCaixa& menu, QSqlDatabase db, bool pFechar = false);
void AbrirFechamentoCaixa(MenuCaixa& menu, QSqlDatabase db);

}  // namespace UFuncoesCaixa
