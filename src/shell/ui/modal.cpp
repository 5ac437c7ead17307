#include "shell/ui/modal.h"

#include "platform/exclusao_adiada.h"
#include "platform/messagebox.h"
#include "shell/ui/segundo_disparo.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QPixmap>
#include <QScopeGuard>
#include <QSet>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>

// Delivers a key as the window system does (the window's shortcuts, then its focus widget): what a
// kept key is owed. Exported by Qt's GUI library for the key simulation of its test library.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false, ushort count = 1);

namespace funcoes {

std::function<int(QDialog&)> gExecutarModal;

int ExecutarModal(QDialog& dialogo)
{
    if (gExecutarModal) return gExecutarModal(dialogo);
    // the window that opened it is not freed while it waits
    platform::ExclusaoAdiada adiada{dialogo.parentWidget(), QApplication::activeWindow(), QApplication::focusWidget()};
    return dialogo.exec();
}

namespace {

// The field of a window that takes the keys typed at the windows under it while the window manager
// has not yet handed it the focus: what the window manager is about to do is done (the window
// active, its field focused: an amount field selects its text).
QWidget* CampoQueRecebe(QWidget& janela)
{
    if (QApplication::activeWindow() != &janela) {
        janela.raise();
        janela.activateWindow();
        QApplication::setActiveWindow(&janela);
    }
    if (QWidget* f = janela.focusWidget()) return f;
    for (QWidget* w = janela.nextInFocusChain(); w && w != &janela; w = w->nextInFocusChain())
        if (janela.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    return janela.focusWidget() ? janela.focusWidget() : &janela;
}

// The dialogs ExecutarModalDigitado runs now, the innermost last.
QList<QPointer<QDialog>> g_digitados;

// A key typed while keys kept for the next field still wait (GuardaTeclas): it goes behind them, so
// the order typed holds even when a kept key opens a dialog whose loop takes the keys typed since.
bool VaiAtrasDasGuardadas(const QEvent* e);

// Qt drops the input of a window that a modal dialog blocks before anything can see it; so the
// dialog is shown unblocking, and this filter gives it what is meant for the windows under it.
class TeclasDoDialogo : public QObject {
public:
    // sobre: the modal window it was opened over (its loop runs under the dialog's), or none
    TeclasDoDialogo(QDialog& d, QWidget* sobre) : dialogo_(&d), sobre_(sobre)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != &d && w->isVisible()) abaixo_.insert(w);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        // nor is a window under it closed by the window system while it shows, as Qt's own modality
        // refuses
        if (t == QEvent::Close && e->spontaneous() && dialogo_ && o->isWidgetType() &&
            abaixo_.contains(static_cast<QWidget*>(o))) {
            e->ignore();
            return true;
        }
        const bool tecla = t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
        const bool mouse = t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease ||
                           t == QEvent::MouseButtonDblClick || t == QEvent::Wheel || t == QEvent::ContextMenu;
        // once it closed, what is typed behind is for whatever takes the focus next
        if ((!tecla && !mouse) || !dialogo_ || !dialogo_->isVisible()) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !abaixo_.contains(w->window())) return false;
        // a modal window or a menu above everything is Qt's to handle
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && modal != dialogo_ && modal != sobre_) || QApplication::activePopupWidget()) return false;
        if (mouse) return true;
        if (VaiAtrasDasGuardadas(e)) return false;
        // the opener's shortcuts do not fire behind the dialog: the key is the dialog's
        if (t == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        QWidget* alvo = CampoQueRecebe(*dialogo_);
        const auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copia(t, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QApplication::sendEvent(alvo, &copia);
        return true;
    }

private:
    QPointer<QDialog> dialogo_;
    QPointer<QWidget> sobre_;
    QSet<QWidget*> abaixo_;
};

// A dialog whose parents lead to the modal window: Qt does not block it shown unblocking over that
// window, as it blocks any other.
bool AbertoDe(const QDialog& dialogo, const QWidget* modal)
{
    for (const QWidget* p = dialogo.parentWidget(); p; p = p->parentWidget())
        if (p == modal) return true;
    return false;
}

struct TeclaGuardada {
    QEvent::Type tipo;
    int tecla;
    Qt::KeyboardModifiers modificadores;
    QString texto;
    bool repetida;
    ushort contagem;
    ulong digitadaEm;  // the window system's time of typing
};

class GuardaTeclas : public QObject {
public:
    GuardaTeclas() : QObject(qApp)
    {
        setObjectName(QStringLiteral("qvr_guarda_teclas"));
        timer_.setSingleShot(true);
        timer_.setInterval(0);
        connect(&timer_, &QTimer::timeout, this, &GuardaTeclas::entregar);
        qApp->installEventFilter(this);
    }

    static GuardaTeclas* instancia()
    {
        if (!qApp) return nullptr;
        if (GuardaTeclas* g = existente()) return g;
        return new GuardaTeclas;
    }

    static GuardaTeclas* existente()
    {
        return qApp ? qApp->findChild<GuardaTeclas*>(QStringLiteral("qvr_guarda_teclas"), Qt::FindDirectChildrenOnly) : nullptr;
    }

    void segurar(QWidget* w) { segurados_.append(w); }
    void mostrarModal(QWidget* w)
    {
        abertas_.removeAll(nullptr);
        if (!abertas_.contains(w)) abertas_.append(w);
    }
    bool esperando() const { return !fila_.empty(); }
    // kept keys a window on screen is about to take (not ones that wait for a window to come)
    bool aEntregar() const
    {
        if (fila_.empty()) return false;
        QWidget* f = QApplication::focusWidget();
        if (!f) f = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        return f && f->window()->isVisible() && !segurado(f);
    }
    // a key typed now, not the kept one being handed on
    bool viva() const { return !entregaArmada_; }
    void soltar(QWidget* w)
    {
        segurados_.removeOne(w);
        segurados_.removeAll(nullptr);
        if (!fila_.empty()) timer_.start();
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::FocusIn || t == QEvent::WindowActivate) {
            if (!fila_.empty()) timer_.start();
            return false;
        }
        if (!abertas_.isEmpty() && e->spontaneous() && o->isWidgetType() && modalSobre(static_cast<QWidget*>(o))) {
            // the windows a window shown modal without a loop leaves unblocked (MostrarModalDigitado)
            // take no click and are not closed by the window system while it shows
            if (t == QEvent::Close) {
                e->ignore();
                return true;
            }
            if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
                t == QEvent::Wheel || t == QEvent::ContextMenu)
                return true;
        }
        // the kept key being handed on is the first press or release a widget is given while it is
        // (the dialog in front takes it as a copy) or a shortcut it fires; whatever its handling waits
        // for after that (a dialog's loop) is typed since
        const bool entregue = entregaArmada_;
        if (((t == QEvent::KeyPress || t == QEvent::KeyRelease) && o->isWidgetType()) || t == QEvent::Shortcut)
            entregaArmada_ = false;
        if ((t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride) || !e->spontaneous())
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        // a window that was on screen and has just been hidden (one never shown is driven by code);
        // never a pop-up: a key that reaches one it has hidden is the key that closed it (a list's
        // Esc or Enter), used up there, not one for the window under it
        QWidget* janela = w->window();
        const bool fechada = janela->windowType() != Qt::Popup && !janela->isVisible() && janela->windowHandle() != nullptr;
        // A key typed at a window under one shown modal without a loop of its own (right behind the
        // key that showed it, before the window manager gives it the focus): kept, in order, for the
        // shown window's field, where it is delivered as typed there (its buttons' letters too); the
        // window under it sees nothing of it, its shortcuts neither.
        if (modalSobre(w)) return guardar(e);
        if (entregue) {
            // the kept key closed nothing yet reached a closed window again: it waits for the next field
            if (fechada || segurado(w) || (perguntaSobreSegurada(w) && !respondendo_)) {
                devolvida_ = true;
                e->accept();
                return true;
            }
            return false;
        }
        // A code typed at a question asked over a held window: kept from the check that comes before
        // each key, since the key itself goes to the window the window system still gives the keys
        // (the held one, which the box blocks and Qt drops it for) or to the box; the key then answers
        // nothing. So is the Enter that ends a code already kept.
        if (perguntaSobreSegurada(w) && (escreveTexto(e) || (!fila_.empty() && ehEnter(e)))) {
            e->accept();
            if (t == QEvent::ShortcutOverride) {
                const auto* k = static_cast<QKeyEvent*>(e);
                for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
                    fila_.push_back({tipo, k->key(), k->modifiers(), k->text(), false, 1, k->timestamp()});
                timer_.start();
            }
            return true;
        }
        // a window that is open and free takes its keys, unless older keys still wait (their order kept)
        if (!fechada && !segurado(w) && fila_.empty()) return false;
        // the letting go of the key that closed the window is nobody's
        if (fila_.empty() && t != QEvent::KeyPress) return false;
        return guardar(e);
    }

    // w a held window or inside one
    bool segurado(const QWidget* w) const
    {
        for (const QPointer<QWidget>& s : segurados_)
            if (s && (s == w || s->isAncestorOf(w))) return true;
        return false;
    }

private:
    // The key kept in order for the field that takes the keys next (its check before it only taken).
    bool guardar(QEvent* e)
    {
        e->accept();
        if (e->type() != QEvent::ShortcutOverride) {
            const auto* k = static_cast<QKeyEvent*>(e);
            fila_.push_back({e->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()), k->timestamp()});
            timer_.start();
        }
        return true;
    }

    // A question asked over a held window (whether to take up the kept sale, as the sale screen
    // opens): a code typed at it is the held window's, and waits for it with what came before; its
    // own answers (its buttons' letters, Escape) it takes before this filter, and Enter answers it
    // unless a code typed before still waits.
    // So is a question asked over the window a held one lies in (the main window of a sale screen
    // held while its sale posts).
    bool perguntaSobreSegurada(QWidget* w) const
    {
        auto* caixa = qobject_cast<QMessageBox*>(w ? w->window() : nullptr);
        if (!caixa || caixa->buttons().size() < 2 || !caixa->parentWidget()) return false;
        QWidget* sobre = caixa->parentWidget();
        for (const QPointer<QWidget>& s : segurados_)
            if (s && (s == sobre || s->isAncestorOf(sobre) || s->window() == sobre->window())) return true;
        return false;
    }

    // A kept key at the front that answers the question in front (typed at a window just closed,
    // before the question came): its letters (with the Alt before them), Escape, Enter. A code kept
    // before it waits.
    static bool respondePergunta(QWidget* f, const TeclaGuardada& k)
    {
        auto* caixa = qobject_cast<QMessageBox*>(f->window());
        if (!caixa) return false;
        if (k.tecla == Qt::Key_Alt || k.tecla == Qt::Key_Shift || k.tecla == Qt::Key_Control) return true;
        const Qt::KeyboardModifiers m = k.modificadores & ~Qt::KeypadModifier;
        if (m == Qt::NoModifier && (k.tecla == Qt::Key_Escape || k.tecla == Qt::Key_Return || k.tecla == Qt::Key_Enter))
            return true;
        return platform::BotaoDaLetra(*caixa, k.tecla, k.modificadores) != nullptr;
    }

    static bool ehEnter(const QEvent* e)
    {
        const int k = static_cast<const QKeyEvent*>(e)->key();
        return k == Qt::Key_Return || k == Qt::Key_Enter;
    }

    // A key that writes text: a figure or a letter of a code typed or scanned.
    static bool escreveTexto(const QEvent* e) { return platform::EscreveTexto(*static_cast<const QKeyEvent*>(e)); }

    // The window shown modal without a loop (MostrarModalDigitado) that blocks w's window, while it
    // is the modal window in front; none for its own windows and the dialogs it opens.
    QWidget* modalSobre(const QWidget* w) const
    {
        if (!w) return nullptr;
        const QWidget* janela = w->window();
        if (janela->windowType() == Qt::Popup || QApplication::activePopupWidget()) return nullptr;
        for (const QPointer<QWidget>& a : abertas_) {
            if (!a || !a->isVisible() || a->windowModality() != Qt::ApplicationModal ||
                QApplication::activeModalWidget() != a)
                continue;
            bool dela = false;
            for (const QWidget* p = janela; p && !dela; p = p->parentWidget()) dela = p == a;
            if (!dela) return a;
        }
        return nullptr;
    }

    // The field that takes the kept key now: in a window on screen and not held (a question over a
    // held one only for its answer).
    QWidget* destino(const TeclaGuardada& k)
    {
        QWidget* f = QApplication::focusWidget();
        // the window shown modal in front of the focus takes them as the window manager will
        if (QWidget* a = modalSobre(f)) f = CampoQueRecebe(*a);
        if (!f) {
            // a modal box or dialog the window manager has not activated yet is where keys go
            QWidget* a = QApplication::activeModalWidget();
            if (!a) a = QApplication::activeWindow();
            f = a ? (a->focusWidget() ? a->focusWidget() : a) : nullptr;
        }
        respondendo_ = false;
        if (!f || !f->window()->isVisible() || segurado(f)) return nullptr;
        if (perguntaSobreSegurada(f)) {
            if (!respondePergunta(f, k)) return nullptr;
            respondendo_ = true;
        }
        return f;
    }

    void entregar()
    {
        while (!fila_.empty()) {
            const TeclaGuardada k = fila_.front();
            QWidget* f = destino(k);
            QWindow* janela = f ? f->window()->windowHandle() : nullptr;
            if (!janela) return;   // the next focus or the end of a hold brings them
            fila_.pop_front();
            entregaArmada_ = true;
            devolvida_ = false;
            {
                // its arrival was what the second-trigger guard saw
                TeclaGuardadaEmEntrega digitada(k.digitadaEm, QKeyCombination(k.modificadores, Qt::Key(k.tecla)));
                qt_handleKeyEvent(janela, k.tipo, k.tecla, k.modificadores, k.texto, k.repetida, k.contagem);
            }
            entregaArmada_ = false;
            respondendo_ = false;
            if (devolvida_) {
                fila_.push_front(k);
                return;
            }
        }
    }

    std::deque<TeclaGuardada> fila_;
    QList<QPointer<QWidget>> segurados_;
    QList<QPointer<QWidget>> abertas_;   // shown modal without a loop
    QTimer timer_;
    bool entregaArmada_ = false;   // the next key event seen is the kept one being handed on
    bool respondendo_ = false;  // the kept key delivered is the answer of the question in front
    bool devolvida_ = false;
};

bool VaiAtrasDasGuardadas(const QEvent* e)
{
    const GuardaTeclas* g = GuardaTeclas::existente();
    return g && e->spontaneous() && g->esperando() && g->viva();
}

}  // namespace

void GuardarTeclasDeJanelaFechada() { (void)GuardaTeclas::instancia(); }

bool TeclasGuardadasAEntregar()
{
    const GuardaTeclas* g = GuardaTeclas::existente();
    return g && g->aEntregar();
}

bool DialogoDigitadoNaFrente(const QWidget* janela)
{
    return std::any_of(g_digitados.begin(), g_digitados.end(), [janela](const QPointer<QDialog>& d) {
        return d && d->isVisible() && (!janela || d != janela->window());
    });
}

bool TeclasSeguradas(const QWidget* janela)
{
    const GuardaTeclas* g = GuardaTeclas::existente();
    return g && janela && g->segurado(janela);
}

SegurarTeclas::SegurarTeclas(QWidget* janela) : janela_(janela)
{
    if (GuardaTeclas* g = GuardaTeclas::instancia(); g && janela) g->segurar(janela);
}

SegurarTeclas::~SegurarTeclas()
{
    if (GuardaTeclas* g = GuardaTeclas::instancia()) g->soltar(janela_);
}

void MostrarModalDigitado(QWidget& janela)
{
    if (janela.parentWidget() || janela.isVisible()) {
        // a window of another: Qt's modality, which blocks its windows (and drops their keys)
        janela.setWindowModality(Qt::ApplicationModal);
        janela.show();
        return;
    }
    GuardaTeclas::instancia()->mostrarModal(&janela);
    // Shown window modal without a parent: Qt counts it as the modal window and blocks none of the
    // windows under it, whose keys it would drop; the keeper of keys hands them to it and keeps
    // clicks and closes from those windows. Application modal from then on, as it is asked for: a
    // modal window shown over it later has Qt block everything else for good.
    janela.setWindowModality(Qt::WindowModal);
    janela.show();
    janela.setWindowModality(Qt::ApplicationModal);
}

bool SegurarTeclas::TeclasEsperando() const
{
    const GuardaTeclas* g = GuardaTeclas::instancia();
    return g && g->esperando();
}

int ExecutarModalDigitado(QDialog& dialogo, bool prender)
{
    if (gExecutarModal) return gExecutarModal(dialogo);
    GuardarTeclasDeJanelaFechada();
    platform::ExclusaoAdiada adiada{dialogo.parentWidget(), QApplication::activeWindow(), QApplication::focusWidget()};
    // Opened from a modal window (the window a list runs modal, and what that one opens), it is run
    // as over the main window: that window's keys typed as it opens are its own, and Qt, which would
    // drop them for a window a second modal loop blocks, never sees the dialog as modal. One opened
    // over a modal window it does not belong to is modal the usual way.
    QWidget* sobre = QApplication::activeModalWidget();
    if ((sobre && !AbertoDe(dialogo, sobre)) || (prender && dialogo.parentWidget())) {
        // modal before it shows: a dialog already on screen when exec() makes it modal is never
        // entered as the modal window
        if (prender) dialogo.setWindowModality(Qt::ApplicationModal);
        return dialogo.exec();
    }
    TeclasDoDialogo teclas(dialogo, sobre);
    DialogoDigitadoAberto aberto;
    g_digitados.append(&dialogo);
    const auto fora = qScopeGuard([&dialogo] {
        g_digitados.removeIf([&dialogo](const QPointer<QDialog>& p) { return !p || p == &dialogo; });
    });
    QPointer<QWidget> opener(QApplication::activeWindow());
    qApp->installEventFilter(&teclas);
    QPointer<QDialog> d(&dialogo);
    QEventLoop laco;
    // The window it was opened from takes the keys again, as after exec(): its shortcuts work at
    // once. So from the moment the dialog closes: the keys typed right behind the one that closed
    // it are handled before its loop ends, and an action key among them was lost for a window not
    // yet active again (the Esc after it then closed that window).
    const auto devolver = [&opener, &d] {
        if (opener && opener != d && opener->isVisible() &&
            (!QApplication::activeWindow() || QApplication::activeWindow() == d)) {
            opener->activateWindow();
            QApplication::setActiveWindow(opener);
        }
    };
    // The keys typed right behind the one that closed it reach the window it was opened from before
    // this returns (handed to it in the loop's last turn), while that window's focus is still where
    // it was before the dialog: they wait until the caller has put the focus where the dialog's
    // answer takes it, and go there.
    std::optional<SegurarTeclas> atras;
    QObject::connect(&dialogo, &QDialog::finished, &laco, [&laco, &devolver, &atras, &opener] {
        if (!atras) atras.emplace(opener);
        devolver();
        laco.quit();
    });
    QObject::connect(&dialogo, &QObject::destroyed, &laco, &QEventLoop::quit);
    // Window modal without a parent: Qt counts it as the modal window and blocks none of the
    // windows under it (whose keys it would drop); the filter above keeps them from the user.
    if (prender) dialogo.setWindowModality(Qt::WindowModal);
    else dialogo.setModal(false);
    dialogo.setResult(0);
    dialogo.show();
    dialogo.raise();
    dialogo.activateWindow();
    if (dialogo.isVisible()) laco.exec(QEventLoop::DialogExec);
    qApp->removeEventFilter(&teclas);
    devolver();
    return d ? d->result() : QDialog::Rejected;
}

std::optional<QString> PedirTextoDigitado(QWidget* pai, const QString& legenda, const QString& rotulo, const QString& inicial)
{
    QInputDialog d(pai);
    d.setWindowTitle(legenda);
    d.setLabelText(rotulo);
    d.setInputMode(QInputDialog::TextInput);
    d.setTextValue(inicial);
    if (ExecutarModalDigitado(d) != QDialog::Accepted) return std::nullopt;
    return d.textValue();
}

QHBoxLayout* BotoesConfirmarCancelar(QDialog& dialogo)
{
    auto* b = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    confirmar->setAutoDefault(false);
    cancelar->setAutoDefault(false);
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    QObject::connect(confirmar, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    return b;
}

void CapturarJanela(QWidget& janela, const QString& arquivoPng)
{
    const QString pasta = qEnvironmentVariable("QVR_CAPTURAS");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    janela.grab().save(QDir(pasta).filePath(arquivoPng));
}

}  // namespace funcoes
