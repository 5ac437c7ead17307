#include "sales/receipts/ui/menu_recebimento.h"

#include "cash/funcoes_caixa.h"
#include "sales/receipts/ui/frm_recebimento_conta.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/janela_mdi.h"

#include <QMdiSubWindow>

namespace RecebimentoConta {

const QString kMenuRecebimento = QStringLiteral("&Recebimento De Contas");

namespace {

// The window already open comes in front where it stands, what is typed next its own: the
// customer's code with no account open, else the titles (unless the cursor is on the account's
// totals and buttons already).
void trazerAFrente(TFrmRecebimentoConta* f)
{
    funcoes::TrazerAFrente(f);
    if (f->codigo_cliente->isEnabled()) f->codigo_cliente->setFocus(Qt::ActiveWindowFocusReason);
    else if (!f->painelTotais->isAncestorOf(f->focusWidget())) f->GridReceber->setFocus(Qt::ActiveWindowFocusReason);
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
