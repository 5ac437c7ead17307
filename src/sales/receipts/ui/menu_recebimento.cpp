#include "sales/receipts/ui/menu_recebimento.h"

#include "cash/funcoes_caixa.h"
#include "sales/receipts/ui/frm_recebimento_conta.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/janela_mdi.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace RecebimentoConta {

const QString kMenuRecebimento = QStringLiteral("&Recebimento De Contas");

namespace {

// The window already open comes in front where it stands: a child window of the main window is made
// the area's active one, the main window raised with it (over a sale screen of its own); a window of
// its own is raised. What is typed next is its own, never the window that was in front.
void trazerAFrente(TFrmRecebimentoConta* f)
{
    if (QMdiSubWindow* janela = funcoes::JanelaMdiDe(f); janela && janela->mdiArea()) {
        // the field the cashier left in it takes the cursor back (the child window alone may give it
        // to its first button)
        const QPointer<QWidget> deixado = f->focusWidget();
        funcoes::MostrarNaAreaMdi(janela->mdiArea(), f);
        QWidget* principal = janela->window();
        principal->raise();
        principal->activateWindow();
        if (deixado && deixado->isVisible() && deixado->isEnabled()) deixado->setFocus(Qt::ActiveWindowFocusReason);
        else if (f->codigo_cliente->isEnabled()) f->codigo_cliente->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    f->show();
    f->raise();
    f->activateWindow();
}

}  // namespace

void AbrirRecebimentoConta(UFuncoesCaixa::MenuCaixa& menu, QSqlDatabase db)
{
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db)) return;
    if (FrmRecebimentoConta) {
        trazerAFrente(FrmRecebimentoConta);
        return;
    }
    auto* f = new TFrmRecebimentoConta(db);
    menu.MostrarForm(f);
    // maximised: the child window that holds it when the menu shows it in the main window
    if (QMdiSubWindow* janela = funcoes::JanelaMdiDe(f)) janela->showMaximized();
    else f->showMaximized();
    f->codigo_cliente->setFocus();
}

void RegistrarMenuRecebimento(UFuncoesCaixa::MenuCaixa& menu, std::function<QSqlDatabase()> db)
{
    UFuncoesCaixa::MenuCaixa* m = &menu;
    menu.Adicionar(kMenuRecebimento, [m, db] { AbrirRecebimentoConta(*m, db()); });
    // The sale screen opens it by class once it has checked the register: the window already open
    // (from the menu) is brought forward, never a second one made.
    shell::Formularios().Registrar(QStringLiteral("TFrmRecebimentoConta"), [db] {
        if (FrmRecebimentoConta) {
            trazerAFrente(FrmRecebimentoConta);
            return shell::Aberta{FrmRecebimentoConta, true};
        }
        auto* f = new TFrmRecebimentoConta(db());
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
        f->codigo_cliente->setFocus();
        return shell::Aberta{f, true};
    });
}

}  // namespace RecebimentoConta
