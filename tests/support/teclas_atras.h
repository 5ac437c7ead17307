#pragma once
// Keys typed to a window once a dialog has opened over it, as the window system still hands them
// to that window before the window manager gives the dialog the focus: the window tests of a key or
// click that opens a dialog see where the keys typed right behind it land.

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

namespace qvrtest {

// Once a dialog other than `atras` shows, `teclas` are typed to `atras`'s window; `ler` then reads
// from the dialog where they landed, and the dialog is cancelled. Call it before the action that
// opens the dialog, or just after a mnemonic, whose button clicks a moment later (it waits up to two
// seconds for the dialog).
inline void TeclasAtras(QWidget* atras, std::vector<int> teclas, std::function<void(QDialog&)> ler)
{
    auto tentativas = std::make_shared<int>(0);
    auto passo = std::make_shared<std::function<void()>>();
    *passo = [=] {
        QDialog* aberto = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d != atras && d->isVisible()) aberto = d;
        if (!aberto) {
            if (++*tentativas < 200) QTimer::singleShot(10, atras, *passo);
            return;
        }
        for (const int k : teclas) QTest::keyClick(atras->windowHandle(), Qt::Key(k));
        ler(*aberto);
        aberto->reject();
    };
    QTimer::singleShot(0, atras, *passo);
}

}  // namespace qvrtest
