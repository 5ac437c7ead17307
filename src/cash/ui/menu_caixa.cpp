#include "cash/ui/menu_caixa.h"

#include "cash/funcoes_caixa.h"
#include "cash/ui/frm_abertura_caixa.h"
#include "cash/ui/frm_fechamento_caixa.h"
#include "cash/ui/frm_movimento_caixa.h"
#include "shell/ui/janela_mdi.h"

namespace UFuncoesCaixa {

const QString kMenuAbertura = QStringLiteral("&Abertura De Caixa");
const QString kMenuSangria = QStringLiteral("&Sangria De Caixa");
const QString kMenuSuprimento = QStringLiteral("S&uprimento De Caixa");
const QString kMenuFechamento = QStringLiteral("&Fechamento De Caixa");

namespace {
// The window already open comes forward the way the menu shows it (its child window activated: a
// raise of the form alone left it behind the window in front, the dashboard). One open in a child
// window of the main window comes in front there whoever asks (the sale screen shows its own forms
// modal, which means nothing to a child window), the cursor where it was left.
bool trazer(MenuCaixa& menu, QWidget* w)
{
    if (!w) return false;
    if (funcoes::JanelaMdiDe(w)) {
        funcoes::TrazerAFrente(w);
        return true;
    }
    menu.MostrarForm(w);
    w->raise();
    w->activateWindow();
    return true;
}

void abrirMovimento(MenuCaixa& menu, QSqlDatabase db, const DescritorMovimento& d, TFrmMovimentoCaixa* existente,
                    bool pFechar)
{
    if (!StatusCaixaOk(false, true, db, platform::caixas())) return;
    if (trazer(menu, existente)) return;
    auto* f = new TFrmMovimentoCaixa(d, db);
    f->pFechar = pFechar;
    menu.MostrarForm(f);
}
}  // namespace

void AbrirAberturaCaixa(MenuCaixa& menu, QSqlDatabase db)
{
    if (!StatusCaixaOk(true, true, db, platform::caixas())) return;
    if (trazer(menu, FrmAberturaCaixa)) return;
    auto* f = new TFrmAberturaCaixa(db);
    menu.MostrarForm(f);
    f->Preparar();
}

void AbrirSangriaCaixa(MenuCaixa& menu, QSqlDatabase db, bool pFechar)
{
    abrirMovimento(menu, db, kSangria, FrmSangriaCaixa, pFechar);
}

void AbrirSuprimentoCaixa(MenuCaixa& menu, QSqlDatabase db, bool pFechar)
{
    abrirMovimento(menu, db, kSuprimento, FrmSuprimentoCaixa, pFechar);
}

void AbrirFechamentoCaixa(MenuCaixa& menu, QSqlDatabase db)
{
    if (!StatusCaixaOk(false, true, db, platform::caixas())) return;
    const bool simples =
        LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db).Texto(QStringLiteral("fechamento_simples")).trimmed() ==
        QLatin1String("S");
    if (simples) {
        if (trazer(menu, FrmFechamentoCaixaSimples)) return;
        auto* f = new TFrmFechamentoCaixaSimples(db);
        menu.MostrarForm(f);
        f->Preparar();
    } else {
        if (trazer(menu, FrmFechamentoCaixa)) return;
        auto* f = new TFrmFechamentoCaixa(db);
        menu.MostrarForm(f);
        f->Preparar();
    }
}

void RegistrarMenuCaixa(MenuCaixa& menu, std::function<QSqlDatabase()> db)
{
    MenuCaixa* m = &menu;
    menu.Adicionar(kMenuAbertura, [m, db] { AbrirAberturaCaixa(*m, db()); });
    menu.Adicionar(kMenuSangria, [m, db] { AbrirSangriaCaixa(*m, db()); });
    menu.Adicionar(kMenuSuprimento, [m, db] { AbrirSuprimentoCaixa(*m, db()); });
    menu.Adicionar(kMenuFechamento, [m, db] { AbrirFechamentoCaixa(*m, db()); });
}

}  // namespace UFuncoesCaixa
