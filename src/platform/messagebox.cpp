#include "platform/messagebox.h"

#include "platform/exclusao_adiada.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <deque>
#include <cstdio>

namespace platform {

bool EscreveTexto(const QKeyEvent& k)
{
    const Qt::KeyboardModifiers m = k.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (m != Qt::NoModifier || k.text().isEmpty()) return false;
    const QChar c = k.text().at(0);
    return c.isLetterOrNumber() || c.isPunct() || c.isSymbol();
}

QAbstractButton* BotaoDaLetra(const QMessageBox& box, int tecla, Qt::KeyboardModifiers modificadores)
{
    const Qt::KeyboardModifiers m = modificadores & ~Qt::KeypadModifier;
    if (m != Qt::NoModifier && m != Qt::AltModifier) return nullptr;
    for (QAbstractButton* b : box.buttons()) {
        const QKeySequence s = QKeySequence::mnemonic(b->text());
        if (!s.isEmpty() && s[0].key() == tecla) return b;
    }
    return nullptr;
}

namespace {

int g_textoRecusado = 0;  // TypedTextRefused alive (main thread)
int g_mudandoFoco = 0;    // NoticeAfterFocusChange alive (main thread)

class ConsoleHost : public MessageBoxHost {
public:
    bool show(const MessageRequest& r) override
    {
        const char* kind = r.kind == MessageKind::Error ? "ERRO"
                           : r.kind == MessageKind::Warning ? "ATENÇÃO"
                           : r.kind == MessageKind::Question ? "PERGUNTA" : "AVISO";
        QString text = r.text;
        text.replace(u'\r', u'\n');
        std::fprintf(stderr, "[%s] %s: %s\n", kind, r.caption.toUtf8().constData(), text.toUtf8().constData());
        return r.kind != MessageKind::Question || r.defaultYes;
    }
};

// Answers a box by its keys at once: the letter of a button (with Alt or alone), Escape. The box's
// own handling presses the button and lets it go 100 ms later, and a code scanned in that time went
// to the box instead of the field the box hands the focus back to.
class TeclasDaCaixa : public QObject {
public:
    TeclasDaCaixa(QMessageBox* box, QAbstractButton* escape) : QObject(box), box_(box), escape_(escape)
    {
        qApp->installEventFilter(this);
    }
    ~TeclasDaCaixa() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !box_->isVisible() || (w != box_ && !box_->isAncestorOf(w))) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        QAbstractButton* b = botao(k);
        // typed behind a key whose action this box refuses: the box is read, the text is not its answer
        if (!b && g_textoRecusado > 0 && escreveTexto(k)) {
            e->accept();
            if (e->type() == QEvent::KeyPress) QApplication::beep();
            return true;
        }
        const bool seguinte = !b && avisoLido(k);
        if (seguinte) b = escape_;
        if (!b) return false;
        e->accept();
        // the override is claimed so that no shortcut of the program takes the key; the press answers
        if (e->type() == QEvent::KeyPress) b->click();
        // a notice read and a code already being typed behind it: the notice closes and the key goes
        // on towards the field that takes the focus next
        return !(seguinte && e->type() == QEvent::KeyPress);
    }

private:
    // A box with OK alone and a key that writes text (a code typed or scanned).
    bool avisoLido(const QKeyEvent* k) const { return box_->buttons().size() == 1 && escreveTexto(k); }

    static bool escreveTexto(const QKeyEvent* k) { return EscreveTexto(*k); }

    QAbstractButton* botao(const QKeyEvent* k) const
    {
        const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_Escape && m == Qt::NoModifier) return escape_;
        return BotaoDaLetra(*box_, k->key(), k->modifiers());
    }

    QMessageBox* box_;
    QAbstractButton* escape_;
};

class QtHost : public MessageBoxHost {
public:
    bool esperando() const { return !adiadas_.empty() && !mostrandoAdiadas_; }

    bool show(const MessageRequest& r) override
    {
        if (r.kind != MessageKind::Question && g_mudandoFoco > 0 && QThread::currentThread() == qApp->thread()) {
            adiar(r);
            return true;
        }
        return mostrar(r);
    }

private:
    // The notices raised in a focus change wait in order and are shown one at a time, once no box
    // is up: one raised by the next focus change while the one before is still up, or by the focus
    // a box took as it came up (a field left, its code refused), comes after that box is read, not
    // over it (the loop of the box in front ran the notice's turn, and box after box piled up).
    void adiar(const MessageRequest& r)
    {
        adiadas_.push_back(r);
        if (adiadas_.size() == 1) QTimer::singleShot(0, qApp, [this] { mostrarAdiadas(); });
    }

    void mostrarAdiadas()
    {
        // the box up now brings them once it is answered
        if (mostrandoAdiadas_ || adiadas_.empty() || abertas_ > 0) return;
        if (g_mudandoFoco > 0) {
            QTimer::singleShot(0, qApp, [this] { mostrarAdiadas(); });
            return;
        }
        mostrandoAdiadas_ = true;
        while (!adiadas_.empty()) {
            const MessageRequest r = adiadas_.front();
            mostrar(r);
            adiadas_.pop_front();
        }
        mostrandoAdiadas_ = false;
    }

    bool mostrar(const MessageRequest& r)
    {
        ++abertas_;
        const auto fechada = qScopeGuard([this] {
            if (--abertas_ == 0 && !adiadas_.empty() && !mostrandoAdiadas_)
                QTimer::singleShot(0, qApp, [this] { mostrarAdiadas(); });
        });
        QPointer<QWidget> abridor(QApplication::activeWindow());
        // the window it was asked over takes the keys again once it closes, as after the window
        // manager's own hand-over: a code typed right behind the answer reaches its field
        struct Devolve {
            QPointer<QWidget>& abridor;
            QMessageBox* box = nullptr;
            ~Devolve()
            {
                if (abridor && abridor->isVisible() &&
                    (!QApplication::activeWindow() || QApplication::activeWindow() == box)) {
                    abridor->activateWindow();
                    QApplication::setActiveWindow(abridor);
                }
            }
        } devolve{abridor};
        // nor is the window it is asked from freed while it waits (its close run from the keys at it)
        ExclusaoAdiada adiada{abridor.data(), QApplication::focusWidget()};
        QMessageBox box(abridor);
        devolve.box = &box;
        box.setWindowTitle(r.caption);
        QString text = r.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        // A message carries what files, rows and peers hold (a product's name, a gateway's refusal):
        // shown as written, never as markup drawn or a link that would open a file of the station.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        switch (r.kind) {
        case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
        default: box.setIcon(QMessageBox::Information); break;
        }
        if (r.kind != MessageKind::Question) {
            QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            TeclasDaCaixa teclas(&box, ok);
            box.exec();
            return true;
        }
        QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        box.setDefaultButton(r.defaultYes ? yes : no);
        box.setEscapeButton(no);
        TeclasDaCaixa teclas(&box, no);
        box.exec();
        return box.clickedButton() != no;
    }

    std::deque<MessageRequest> adiadas_;  // the one up first, while it shows
    bool mostrandoAdiadas_ = false;
    int abertas_ = 0;  // boxes up, one inside another's loop
};

ConsoleHost g_console;
QtHost g_qt;
std::atomic<MessageBoxHost*> g_host{nullptr};

MessageBoxHost* defaultHost()
{
    if (qEnvironmentVariable("QVR_MESSAGES") == QLatin1String("console"))
        return &g_console;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return &g_console;
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return &g_console;
    return &g_qt;
}

}  // namespace

MessageBoxHost* windowMessageBoxHost() { return &g_qt; }

bool noticesWaiting() { return g_qt.esperando(); }

TypedTextRefused::TypedTextRefused() { ++g_textoRecusado; }
NoticeAfterFocusChange::NoticeAfterFocusChange() { ++g_mudandoFoco; }
NoticeAfterFocusChange::~NoticeAfterFocusChange() { --g_mudandoFoco; }
TypedTextRefused::~TypedTextRefused() { --g_textoRecusado; }

MessageBoxHost* messageBoxHost()
{
    MessageBoxHost* h = g_host.load();
    return h ? h : defaultHost();
}

void setMessageBoxHost(MessageBoxHost* host)
{
    g_host.store(host);
}

bool showMessage(const MessageRequest& request)
{
    MessageBoxHost* host = messageBoxHost();
    QCoreApplication* app = QCoreApplication::instance();
    if (host == &g_qt && app && QThread::currentThread() != app->thread()) {
        bool result = false;
        QMetaObject::invokeMethod(app, [&] { result = host->show(request); }, Qt::BlockingQueuedConnection);
        return result;
    }
    return host->show(request);
}

ScriptedMessageBox::ScriptedMessageBox()
{
    setMessageBoxHost(this);
}

ScriptedMessageBox::~ScriptedMessageBox()
{
    if (g_host.load() == this)
        setMessageBoxHost(nullptr);
}

void ScriptedMessageBox::answer(bool yes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answers_.push_back(yes);
}

bool ScriptedMessageBox::show(const MessageRequest& request)
{
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.push_back(request);
    if (request.kind != MessageKind::Question)
        return true;
    if (answers_.empty())
        return request.defaultYes;
    const bool a = answers_.front();
    answers_.pop_front();
    return a;
}

std::vector<MessageRequest> ScriptedMessageBox::shown() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
}

int ScriptedMessageBox::count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(shown_.size());
}

MessageRequest ScriptedMessageBox::last() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return shown_.empty() ? MessageRequest{} : shown_.back();
}

void ScriptedMessageBox::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    shown_.clear();
    answers_.clear();
}

}  // namespace platform
