#pragma once
// How the shell shows its modal dialogs. Tests replace the runner to drive a dialog's widgets and
// close it instead of waiting on a user.

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QHBoxLayout;

namespace funcoes {

extern std::function<int(QDialog&)> gExecutarModal;
int ExecutarModal(QDialog& dialogo);   // gExecutarModal, or exec()

// A window the counter opens by a key (payment, quantity, discount, customer, release), run modal to
// the windows open before it as exec() does, except that the keys the window system still hands
// those windows as it opens (typed right behind the key that opened it, before the window manager
// gives it the focus) reach it instead of being dropped; clicks on those windows are ignored while
// it shows. So it is too when opened from a modal window (a window the list runs modal, a dialog of
// that one), as long as its parent leads to that window. gExecutarModal, when set, runs it instead.
// prender: the dialog is also the application's modal window as Qt knows it (QApplication::
// activeModalWidget), as a lock screen must be; a dialog with a parent is then run by exec().
int ExecutarModalDigitado(QDialog& dialogo, bool prender = false);

// The text asked in a box of its own (a justification, an address), run as ExecutarModalDigitado runs
// a dialog: what is typed right behind the click or the answer that asked it is the box's. None
// when cancelled.
std::optional<QString> PedirTextoDigitado(QWidget* pai, const QString& legenda, const QString& rotulo,
                                          const QString& inicial = QString());

// A window the counter opens by a key and shows modal to the application without a loop of its own
// (shown, its caller going on): the keys the window system still hands the windows it blocks (typed
// right behind its key, before the window manager gives it the focus), which Qt drops, are kept in
// order and given to its focused field once it shows, as if typed there.
void MostrarModalDigitado(QWidget& janela);

// Keys the window system still hands a window that has just closed (a box answered by the first
// key of a scan, a dialog confirmed, the rest of the scan right behind), and keys for a window that
// holds them while it resets (SegurarTeclas), are kept in order and given to the field that holds the
// focus next, as if typed there; none is dropped. Installed once for the application; the windows
// that take a burst right behind a key call it.
void GuardarTeclasDeJanelaFechada();

// While it lives, the keys the window system hands to `janela` (or its children) wait; they reach the
// field that holds the focus once the last hold ends (the sale screen paying and resetting).
class SegurarTeclas {
public:
    explicit SegurarTeclas(QWidget* janela);
    ~SegurarTeclas();
    SegurarTeclas(const SegurarTeclas&) = delete;
    SegurarTeclas& operator=(const SegurarTeclas&) = delete;

    // Keys typed since the hold began still wait for it to end.
    bool TeclasEsperando() const;

private:
    QPointer<QWidget> janela_;
};

// Whether the keys handed to `janela` wait now (a SegurarTeclas over it lives): a filter of the
// window's own keys lets them by, and serves them once they are handed on at the hold's end.
bool TeclasSeguradas(const QWidget* janela);

// Whether keys typed and kept for the field that takes the focus next are about to reach the
// window on screen in front (handed on in order at the loop's next turns).
bool TeclasGuardadasAEntregar();

// Whether a dialog run by ExecutarModalDigitado (other than `janela`'s window) is on screen: it takes
// the keys, or is about to once the window system activates it, and the windows under it are not
// blocked; what would activate one of them again (a deferred maximise) waits until it is active.
bool DialogoDigitadoNaFrente(const QWidget* janela);

// The row of "&Confirmar" (accepts) and "C&ancelar" (rejects) at the foot of a dialog; neither is
// the default button, so Enter stays free for moving between fields.
QHBoxLayout* BotoesConfirmarCancelar(QDialog& dialogo);

// The menu tools are single windows: the one open is brought forward, else a new one is made
// (freed when closed; the global pointer clears itself).
template <class Janela, class Criar>
Janela* AbrirUnica(QPointer<Janela>& global, Criar criar)
{
    if (!global) {
        global = criar();
        global->setAttribute(Qt::WA_DeleteOnClose);
    }
    global->show();
    global->raise();
    global->activateWindow();
    return global;
}

// Writes a picture of the widget into the folder of QVR_CAPTURAS, when that is set.
void CapturarJanela(QWidget& janela, const QString& arquivoPng);

}  // namespace funcoes
