#include "shell/ui/modal.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QPixmap>
#include <QSet>

namespace funcoes {

std::function<int(QDialog&)> gExecutarModal;

int ExecutarModal(QDialog& dialogo) { return gExecutarModal ? gExecutarModal(dialogo) : dialogo.exec(); }

namespace {

// Qt drops the input of a window that a modal dialog blocks before anything can see it; so the
// dialog is shown unblocking, and this filter gives it what is meant for the windows under it.
class TeclasDoDialogo : public QObject {
public:
    explicit TeclasDoDialogo(QDialog& d) : dialogo_(&d)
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
        if ((!tecla && !mouse) || !dialogo_) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !abaixo_.contains(w->window())) return false;
        // a modal window or a menu above everything is Qt's to handle
        QWidget* modal = QApplication::activeModalWidget();
        if ((modal && modal != dialogo_) || QApplication::activePopupWidget()) return false;
        if (mouse) return true;
        // the opener's shortcuts do not fire behind the dialog: the key is the dialog's
        if (t == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        if (QApplication::activeWindow() != dialogo_) {
            // what the window manager is about to do: the field that takes the keys gets its
            // focus (an amount field selects its text), then the key
            dialogo_->raise();
            dialogo_->activateWindow();
            QApplication::setActiveWindow(dialogo_);
        }
        QWidget* alvo = dialogo_->focusWidget();
        if (!alvo) {
            for (QWidget* w = dialogo_->nextInFocusChain(); w && w != dialogo_; w = w->nextInFocusChain())
                if (dialogo_->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            alvo = dialogo_->focusWidget() ? dialogo_->focusWidget() : dialogo_.data();
        }
        const auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copia(t, k->key(), k->modifiers(), k->text(), k->isAutoRepeat(), ushort(k->count()));
        QApplication::sendEvent(alvo, &copia);
        return true;
    }

private:
    QPointer<QDialog> dialogo_;
    QSet<QWidget*> abaixo_;
};

}  // namespace

int ExecutarModalDigitado(QDialog& dialogo, bool prender)
{
    if (gExecutarModal) return gExecutarModal(dialogo);
    // opened over a modal window, it is modal the usual way: nothing under that one takes keys
    if (QApplication::activeModalWidget() || (prender && dialogo.parentWidget())) {
        // modal before it shows: a dialog already on screen when exec() makes it modal is never
        // entered as the modal window
        if (prender) dialogo.setWindowModality(Qt::ApplicationModal);
        return dialogo.exec();
    }
    TeclasDoDialogo teclas(dialogo);
    QPointer<QWidget> opener(QApplication::activeWindow());
    qApp->installEventFilter(&teclas);
    QPointer<QDialog> d(&dialogo);
    QEventLoop laco;
    QObject::connect(&dialogo, &QDialog::finished, &laco, &QEventLoop::quit);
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
    // the window it was opened from takes the keys again, as after exec(): its shortcuts work at once
    if (opener && opener != d && opener->isVisible() &&
        (!QApplication::activeWindow() || QApplication::activeWindow() == d)) {
        opener->activateWindow();
        QApplication::setActiveWindow(opener);
    }
    return d ? d->result() : QDialog::Rejected;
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
