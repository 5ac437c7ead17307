#pragma once
// How a management desk opens its entry desk (the CT-e's or the MDF-e's): one at a time per
// management desk, a maximised child window of the main window when the management desk is one
// (else a window of its own). A second "Emitir" or double-click while one is open brings the open
// one forward, its document kept. Closing the child window (its X, Esc, the main window closing)
// runs the entry's own close, which stores the row, and brings the management desk forward again;
// the entry tells the management desk when it changes and closes with it.

#include "invoicing/transport/ui/frm_gerenciar_transporte.h"
#include "shell/mensagens.h"
#include "shell/ui/janela_mdi.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <optional>

namespace transportdesk {

// Shows the entry beside its management desk: in the desk's MDI area, maximised, when it has one.
inline void MostrarEntradaDaGerencia(TFrmGerenciarTransporte* gerenciar, QWidget* entrada)
{
    QMdiSubWindow* janela = funcoes::JanelaMdiDe(gerenciar);
    if (QMdiArea* area = janela ? janela->mdiArea() : nullptr) {
        if (QMdiSubWindow* filho = funcoes::MostrarNaAreaMdi(area, entrada)) filho->showMaximized();
        return;
    }
    entrada->show();
    entrada->raise();
    entrada->activateWindow();
}

// `criar` makes the entry (TFrmEmitirCTe, TFrmEmitirMDFe); `numero`: a stored document to load.
// Answers the entry shown, or nullptr when the document could not be opened.
template <class Entrada, class Criar>
QWidget* AbrirEntradaDaGerencia(TFrmGerenciarTransporte* gerenciar, Criar&& criar, std::optional<int> numero)
{
    if (QWidget* aberta = gerenciar->entradaAberta; aberta && !aberta->isHidden()) {
        MostrarEntradaDaGerencia(gerenciar, aberta);
        return aberta;
    }
    Entrada* entrada = criar();
    entrada->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TFrmGerenciarTransporte> desk(gerenciar);
    entrada->aoMudar = [desk] {
        if (desk) desk->Listar();
    };
    // closed with the desk; the desk on its way out is told nothing more
    QObject::connect(gerenciar, &QObject::destroyed, entrada, [entrada] {
        entrada->aoMudar = nullptr;
        entrada->close();
    });
    // closed, the entry gives the place back to its management desk, not to whichever child window
    // the area would take next
    QObject::connect(entrada, &QObject::destroyed, gerenciar, [desk] {
        if (!desk) return;
        QMdiSubWindow* janela = funcoes::JanelaMdiDe(desk);
        if (QMdiArea* area = janela ? janela->mdiArea() : nullptr; area && !janela->isHidden())
            area->setActiveSubWindow(janela);
    });
    if (numero && !entrada->Abrir(*numero)) {
        delete entrada;
        return nullptr;
    }
    gerenciar->entradaAberta = entrada;
    QPointer<Entrada> viva(entrada);
    gerenciar->numeroEmDigitacao = [viva]() -> std::optional<int> {
        if (!viva || !viva->Entrada().Editando()) return std::nullopt;
        return viva->Entrada().Numero();
    };
    MostrarEntradaDaGerencia(gerenciar, entrada);
    return entrada;
}

// The desk's "Alterar": the entry on that row, editing. An entry already open on another row is
// moved to this one when nothing is being typed there; one being typed is brought forward and the
// user told, what was typed kept.
template <class Entrada, class Criar>
void AlterarEntradaDaGerencia(TFrmGerenciarTransporte* gerenciar, Criar&& criar, int numero)
{
    auto* entrada = dynamic_cast<Entrada*>(AbrirEntradaDaGerencia<Entrada>(gerenciar, std::forward<Criar>(criar), numero));
    if (!entrada) return;
    if (entrada->Entrada().Numero() != numero) {
        if (entrada->Entrada().Editando()) {
            funcoes::Alerta(QStringLiteral("A emissão do número %1 está aberta e sendo digitada: gere-a ou feche-a antes de alterar o "
                                           "número %2.")
                                .arg(entrada->Entrada().Numero())
                                .arg(numero));
            return;
        }
        if (!entrada->Abrir(numero)) return;
    }
    if (!entrada->Entrada().Editando()) entrada->Alterar();
}

}  // namespace transportdesk
