/*
 * Hands a desk's document over to the sale screen. AbrirVendaDaOrigem calls the opener held by
 * AbridorDaVenda; the default one has the form opener run PrepararTelaVenda on the screen, which
 * stores the origin as dynamic properties.
 */
#include "orders/comum/origem_venda.h"

#include "shell/principal/acesso/formularios.h"
#include "shell/ui/janela_mdi.h"

#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

namespace orders {

void PrepararTelaVenda(QWidget* tela, const OrigemVenda& origem)
{
    if (!tela) return;
    tela->setProperty("vNumeroCondicional", origem.numeroCondicional);
    tela->setProperty("vNumeroMesa", origem.numeroMesa);
    tela->setProperty("tipoMesa", origem.tipoMesa);
    tela->setProperty("codigo_agenda", origem.codigoAgenda);
    tela->setProperty("numeroOrdemServico", origem.numeroOrdemServico);
    // A number above 0 means a modal opening, the same test the default opener passes to
    // AbrirForm; the two must agree, or a modal window would lose its frame.
    if (origem.numeroMesa <= 0) {
        tela->setWindowFlag(Qt::FramelessWindowHint, true);
        // the document's lines need the screen's whole width: it opens filling the area
        tela->setWindowState(tela->windowState() | Qt::WindowMaximized);
        if (QMdiSubWindow* s = funcoes::JanelaMdiDe(tela)) s->showMaximized();
    }
}

AbridorVenda& AbridorDaVenda()
{
    static AbridorVenda abridor = [](const OrigemVenda& o) {
        // The origin is captured by value, so the callback does not depend on the caller's object.
        return shell::AbrirForm(QStringLiteral("TFrmInclusaoVendas"), shell::vUserControl(), o.legenda,
                                [o](QWidget* w) { PrepararTelaVenda(w, o); }, o.numeroMesa > 0);
    };
    return abridor;
}

bool AbrirVendaDaOrigem(const OrigemVenda& origem)
{
    return AbridorDaVenda()(origem);
}

}  // namespace orders
