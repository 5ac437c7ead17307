#include "shell/ui/segundo_disparo.h"

#include "shell/ui/janela_mdi.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace funcoes {

namespace {

struct EmCurso {
    QPointer<QWidget> janela;
    const QEvent* evento;   // the key or shortcut that marked it, handed on within its window
};
std::vector<EmCurso> g_emCurso;   // the windows whose trigger is being handled
QPointer<QWidget> g_drenando;               // the window whose triggers typed during its run are refused
// the window system's time by which that run had ended (0: not known, every trigger of the window is
// refused while its keys are delivered)
ulong g_drenandoAte = 0;
int g_dialogosDigitados = 0;
ulong g_tempoDaTecla = 0;   // when the key the window system is handing over now was typed

// The keys typed while a trigger was handled wait in the window system's queue (a wait that paints
// without taking input, a posting, a dialog answered): once it is done, those of the same window are
// delivered at once with its triggers refused, so F2 F2 in a burst is one F2; a key typed after the
// handling finds the window free.

// A key that asks a window for an action: a function key, or Ctrl or Alt with a key. Text, Enter,
// Tab and the arrows only type or move.
bool teclaDeAcao(const QKeyEvent* k)
{
    const int t = k->key();
    if (t == Qt::Key_Control || t == Qt::Key_Alt || t == Qt::Key_Shift || t == Qt::Key_Meta || t == Qt::Key_AltGr)
        return false;
    if (t >= Qt::Key_F1 && t <= Qt::Key_F35) return true;
    return (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// The widget an action or shortcut belongs to: the one it was added to (not the pop-up menu that
// shows it), else its nearest widget parent.
QWidget* donoDe(QObject* o)
{
    if (auto* a = qobject_cast<QAction*>(o)) {
        for (QObject* x : a->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(x); w && w->windowType() != Qt::Popup) return w;
    }
    for (; o; o = o->parent())
        if (o->isWidgetType()) return static_cast<QWidget*>(o);
    return nullptr;
}

bool emCurso(const QWidget* janela)
{
    return std::any_of(g_emCurso.begin(), g_emCurso.end(), [janela](const EmCurso& e) { return e.janela == janela; });
}

// The same key handed on from the window system's window to its widgets (or to a field by the
// window's own key handling) is still the first trigger, never a second one.
bool jaEmCurso(const QEvent* evento)
{
    return std::any_of(g_emCurso.begin(), g_emCurso.end(), [evento](const EmCurso& e) { return e.evento == evento; });
}

// A key comes from the window system to the top-level window's handle first, where the child
// windows' letters are answered (a button's "&Iniciar" clicked before any widget sees the key):
// the key is the focused widget's, else the window's.
QWidget* donoDaTeclaNaJanela(QObject* o)
{
    auto* janela = qobject_cast<QWindow*>(o);
    if (!janela) return nullptr;
    if (QWidget* foco = QApplication::focusWidget(); foco && foco->window()->windowHandle() == janela) return foco;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowHandle() == janela) return w;
    return nullptr;
}

}  // namespace

namespace {

QWidget* janelaDe(QWidget* w)
{
    // a child window of the main window's area; a dialog over it is a window of its own (the payment
    // over the sale screen takes its Alt+C while the screen's Alt+P that opened it is still running)
    if (QMdiSubWindow* s = JanelaMdiDe(w); s && s->window() == w->window()) return s;
    QWidget* j = w->window();
    // a pop-up menu's action is its opener's
    while (j && j->windowType() == Qt::Popup && j->parentWidget()) j = j->parentWidget()->window();
    return j;
}

// A key that does a window's work when pressed, and is never pressed twice in a fifth of a second
// to do it twice: a function key, or Alt or Ctrl with a letter or a figure (Ctrl with an arrow or
// a deletion edits text, and is held or repeated on purpose).
bool teclaDeRajada(const QKeyEvent* k)
{
    const int t = k->key();
    if (t >= Qt::Key_F1 && t <= Qt::Key_F35) return true;
    if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    return (t >= Qt::Key_A && t <= Qt::Key_Z) || (t >= Qt::Key_0 && t <= Qt::Key_9);
}

// The last such key the window system handed over, by the time it was typed.
struct UltimaTecla {
    QPointer<QWidget> janela;
    QKeyCombination combinacao;
    ulong quando = 0;
};
UltimaTecla g_ultima;
constexpr ulong kRajadaMs = 200;
TeclaGuardadaEmEntrega::Estado g_guardada;  // the kept key being handed over, if any

// When the key was typed: a kept key handed over later carries the time it was typed.
ulong tempoDeDigitacao(const QKeyEvent* k)
{
    if (g_guardada.digitadaEm && k->keyCombination() == g_guardada.combinacao && !k->isAutoRepeat() &&
        (!g_guardada.entregueEm || k->timestamp() == g_guardada.entregueEm))
        return g_guardada.digitadaEm;
    return k->timestamp();
}

// The same key at the same window again, typed within the burst's time of the one that went
// through (or held down): it was pressed twice for one work. The first's work may be over long
// before the second arrives (a draft written in a few milliseconds), so it is the typing's time
// that tells, not the handling's. A key with no window-system time (sent by a program) is never one.
// A kept key handed over later is judged by the time it was typed.
bool repetidaNaRajada(QWidget* janela, const QKeyEvent* k)
{
    ulong quando = k->timestamp();
    if (g_guardada.digitadaEm && k->keyCombination() == g_guardada.combinacao && !k->isAutoRepeat()) {
        if (!g_guardada.entregueEm) g_guardada.entregueEm = k->timestamp();
        if (k->timestamp() == g_guardada.entregueEm) quando = g_guardada.digitadaEm;
    }
    if (quando == 0) return false;
    const bool mesma = g_ultima.janela == janela && g_ultima.combinacao == k->keyCombination();
    // the press itself after its override went through
    if (mesma && quando == g_ultima.quando && !k->isAutoRepeat()) return false;
    if (mesma && (k->isAutoRepeat() || quando - g_ultima.quando < kRajadaMs)) return true;
    g_ultima = {janela, k->keyCombination(), quando};
    return false;
}

}  // namespace

QWidget* SegundoDisparo::JanelaDoDisparo(QObject* receptor, const QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        if (!teclaDeAcao(static_cast<const QKeyEvent*>(evento))) return nullptr;
    } else if (evento->type() != QEvent::Shortcut) {
        return nullptr;
    }
    QWidget* w = receptor->isWindowType() ? donoDaTeclaNaJanela(receptor) : donoDe(receptor);
    return w ? janelaDe(w) : nullptr;
}

namespace {

std::vector<QPointer<QWidget>> g_entregando;   // the widgets an input event is being delivered to
std::vector<QPointer<QObject>> g_adiados;      // their holders whose freeing waits for the delivery
bool g_pedindoExclusao = false;                // their freeing asked again, the delivery over
void soltarUltimaEntrega();                    // the last entry of g_entregando let go, its frees asked again

bool entradaDoUsuario(QEvent::Type t)
{
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::Shortcut ||
           t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick;
}

// The menu bar takes an Alt let go with no key seen since its press as a call to its keyboard mode:
// the refused Alt+letter is told to it as a shortcut handled elsewhere, so the bar stays as it was
// and the next Alt+letter is the window's again.
void avisarTeclaRecusada(const QKeyEvent* k)
{
    if (!(k->modifiers() & Qt::AltModifier)) return;
    static QObject inerte;
    QShortcutEvent aviso(QKeySequence(k->keyCombination()), 0);
    QCoreApplication::sendEvent(&inerte, &aviso);
}

// Whether the window of w is blocked by the modal window in front (a box, a dialog run by its
// loop): neither that window nor one it opened, and, for a window modal to its parents, one of them.
bool bloqueadaPorModal(const QWidget* w)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (!w || !modal) return false;
    const QWidget* janela = w->window();
    for (const QWidget* p = janela; p; p = p->parentWidget())
        if (p == modal) return false;
    if (modal->windowModality() != Qt::WindowModal) return true;
    for (const QWidget* p = modal->parentWidget(); p; p = p->parentWidget())
        if (p->window() == janela) return true;
    return false;
}

}  // namespace

bool SegundoDisparo::AdiarExclusao(QObject* receptor, QEvent* evento)
{
    if (evento->type() != QEvent::DeferredDelete || !receptor->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(receptor);
    const bool emUso = std::any_of(g_entregando.begin(), g_entregando.end(),
                                   [w](const QPointer<QWidget>& e) { return e && (e == w || w->isAncestorOf(e)); });
    if (!emUso) return false;
    if (std::find(g_adiados.begin(), g_adiados.end(), receptor) == g_adiados.end()) g_adiados.emplace_back(receptor);
    return true;
}

namespace {

// A trigger handed over while a window's keys typed during its work are delivered, typed once that
// work was over. The window system's clock counts whole milliseconds and the end is reckoned from
// the trigger's time of typing, never after the true end: a key of the millisecond the work ended
// in was typed at its end (a second press within a millisecond is no clerk's, and the burst's check
// refuses the same key again anyway).
bool digitadaDepois(const QEvent* evento)
{
    if (!g_drenandoAte) return false;
    const ulong quando =
        evento->type() == QEvent::KeyPress ? tempoDeDigitacao(static_cast<const QKeyEvent*>(evento)) : g_tempoDaTecla;
    return quando >= g_drenandoAte;
}

}  // namespace

SegundoDisparo::SegundoDisparo(QObject* receptor, QEvent* evento)
{
    if (entradaDoUsuario(evento->type())) {
        // a key reaches the top-level window's handle first, where a child window's letter may
        // click its button already ("&Iniciar"): the focused widget is in use from there
        const bool teclaNaJanela =
            receptor->isWindowType() && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease);
        QWidget* foco = QApplication::focusWidget();
        if (teclaNaJanela && !(foco && foco->window()->windowHandle() == receptor)) foco = nullptr;
        if (QWidget* w = teclaNaJanela ? foco : donoDe(receptor)) {
            g_entregando.emplace_back(w);
            entregando_ = true;
        }
    }
    // a key as the window system hands it: its override (which lets a shortcut take it) and its press
    if (receptor->isWindowType() && (evento->type() == QEvent::ShortcutOverride || evento->type() == QEvent::KeyPress)) {
        const auto* k = static_cast<const QKeyEvent*>(evento);
        g_tempoDaTecla = tempoDeDigitacao(k);
        QWidget* w = teclaDeRajada(k) ? donoDaTeclaNaJanela(receptor) : nullptr;
        if (w && repetidaNaRajada(janelaDe(w), k)) {
            // an override taken goes on as a press, which is refused the same way
            evento->accept();
            recusado_ = true;
            if (evento->type() == QEvent::KeyPress) avisarTeclaRecusada(k);
            return;
        }
    }
    // A shortcut of a window a box or a dialog blocks is that box's key, never the window's: the
    // toolkit drops the keys of a blocked window, but still fires its commands bound to a field and
    // what holds it while the focus is there (the box shown, the window manager not yet handing it
    // the focus), and the command ran behind the box (the sale screen's F4 typed right behind the
    // Enter of a code no product has pulled a conditional, its refusal over the code's).
    if (evento->type() == QEvent::Shortcut && bloqueadaPorModal(donoDe(receptor))) {
        evento->accept();
        recusado_ = true;
        return;
    }
    QWidget* janela = JanelaDoDisparo(receptor, evento);
    if (!janela || jaEmCurso(evento)) return;
    if (emCurso(janela) || (g_drenando && g_drenando == janela && !digitadaDepois(evento))) {
        // keys typed at a dialog's opener before the dialog took the focus are the dialog's
        if (evento->type() == QEvent::KeyPress && g_dialogosDigitados > 0) return;
        evento->accept();
        recusado_ = true;
        if (evento->type() == QEvent::KeyPress) avisarTeclaRecusada(static_cast<const QKeyEvent*>(evento));
        return;
    }
    janela_ = janela;
    marcou_ = true;
    g_emCurso.push_back({janela_, evento});
    inicio_ = evento->type() == QEvent::KeyPress ? tempoDeDigitacao(static_cast<const QKeyEvent*>(evento)) : g_tempoDaTecla;
    duracao_.start();
}

SegundoDisparo::~SegundoDisparo()
{
    soltarEntrega();
    if (!marcou_) return;
    for (auto it = g_emCurso.end(); it != g_emCurso.begin();) {
        --it;
        if (it->janela == janela_ || it->janela.isNull()) {
            g_emCurso.erase(it);
            break;
        }
    }
    if (!janela_ || g_drenando) return;
    // what was typed at the window while it worked reaches it now, its triggers refused; one typed
    // once the work was over (the window system's time of typing past the trigger's and the work's
    // length) is a press of its own, even if it is handed over in the same pass
    g_drenando = janela_;
    g_drenandoAte = inicio_ ? inicio_ + ulong(duracao_.elapsed()) : 0;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    g_drenando = nullptr;
    g_drenandoAte = 0;
}

// A window closed by what its own key or click ran (an answer typed at the box it raised, the
// close that ends its work) is freed once that handling is over, never under it.
void SegundoDisparo::soltarEntrega()
{
    if (!entregando_) return;
    soltarUltimaEntrega();
}

EmUsoNaEntrega::EmUsoNaEntrega(QWidget* w) { g_entregando.emplace_back(w); }

EmUsoNaEntrega::~EmUsoNaEntrega() { soltarUltimaEntrega(); }

namespace {

void soltarUltimaEntrega()
{
    // deliveries nest: this one's entry is the last
    g_entregando.pop_back();
    if (g_adiados.empty()) return;
    std::vector<QPointer<QObject>> livres;
    for (auto it = g_adiados.begin(); it != g_adiados.end();) {
        QObject* o = *it;
        const bool emUso = o && std::any_of(g_entregando.begin(), g_entregando.end(), [o](const QPointer<QWidget>& e) {
                               return e == o || static_cast<QWidget*>(o)->isAncestorOf(e);
                           });
        if (!o || !emUso) {
            if (o) livres.push_back(*it);
            it = g_adiados.erase(it);
        } else {
            ++it;
        }
    }
    g_pedindoExclusao = true;
    for (const QPointer<QObject>& o : livres)
        if (o) o->deleteLater();
    g_pedindoExclusao = false;
}

}  // namespace

bool SegundoDisparo::PedindoExclusaoAdiada() { return g_pedindoExclusao; }

DialogoDigitadoAberto::DialogoDigitadoAberto() { ++g_dialogosDigitados; }
DialogoDigitadoAberto::~DialogoDigitadoAberto() { --g_dialogosDigitados; }

TeclaGuardadaEmEntrega::TeclaGuardadaEmEntrega(ulong digitadaEm, QKeyCombination combinacao) : anterior_(g_guardada)
{
    g_guardada = {digitadaEm, combinacao, 0};
}

TeclaGuardadaEmEntrega::~TeclaGuardadaEmEntrega() { g_guardada = anterior_; }

bool TeclaGuardadaEmEntrega::EmCurso() { return g_guardada.digitadaEm != 0; }

}  // namespace funcoes
