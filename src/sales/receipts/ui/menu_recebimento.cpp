#include "sales/receipts/ui/menu_recebimento.h"

#include "cash/funcoes_caixa.h"
#include "sales/receipts/ui/frm_recebimento_conta.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/ui/janela_mdi.h"

#include <QMdiSubWindow>

namespace RecebimentoConta {

const QString kMenuRecebimento = QStringLiteral("&Recebimento De Contas");

void AbrirRecebimentoConta(UFuncoesCaixa::MenuCaixa& menu, QSqlDatabase db)
{
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db)) return;
    if (FrmRecebimentoConta) {
        FrmRecebimentoConta->TrazerAFrente();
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
            FrmRecebimentoConta->TrazerAFrente();
            return shell::Aberta{FrmRecebimentoConta, true};
        }
        auto* f = new TFrmRecebimentoConta(db());
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
        f->codigo_cliente->setFocus();
        return shell::Aberta{f, true};
    });
}

}  // namespace RecebimentoConta
