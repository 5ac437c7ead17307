#pragma once
// The program's real boxes as a clerk meets them: each box's text as it shows, whether another was
// still up under it, and each answered with Enter once it is in front, so a window test asserts the
// order the clerk reads them in.

#include "platform/messagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace qvrtest {

struct CaixasVistas : QObject {
    QStringList vistas;
    int sobrepostas = 0;  // boxes shown while another was still up
    platform::MessageBoxHost* anterior = platform::messageBoxHost();
    QTimer leitor;

    CaixasVistas()
    {
        platform::setMessageBoxHost(platform::windowMessageBoxHost());
        qApp->installEventFilter(this);
        QObject::connect(&leitor, &QTimer::timeout, [] {
            if (auto* c = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); c && c->isVisible())
                QTest::keyClick(c->windowHandle(), Qt::Key_Return);
        });
        leitor.start(20);
    }
    ~CaixasVistas() override
    {
        leitor.stop();
        qApp->removeEventFilter(this);
        platform::setMessageBoxHost(anterior);
    }
    // Waits for the last box to be answered.
    bool Respondidas(int esperaMs = 5000)
    {
        return QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr; },
                               esperaMs);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            if (auto* caixa = qobject_cast<QMessageBox*>(o)) {
                vistas << caixa->text();
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w != caixa && qobject_cast<QMessageBox*>(w) && w->isVisible()) ++sobrepostas;
            }
        return QObject::eventFilter(o, e);
    }
};

}  // namespace qvrtest
