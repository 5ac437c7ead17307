#pragma once
// A clerk at a window test who types ahead of what the keys open.

#include "shell/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QKeySequence>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace qvrtest {

// A clerk who types ahead: the keys wait in the window system's queue and reach the window that had
// the focus when they were typed (the window manager has not yet handed it to what a key opened),
// one each turn of whatever loop runs, a window a key opens running its own. Once all are typed,
// the dialogs they opened and left open are noted and closed, so that a fault fails and does not
// hang (those open before are the test's to judge).
// "F8 F5 G Return VINHO Alt+P": a function key, Return, Esc, Tab, Backspace, Space, Up, Down or a combination
// with '+' is that key; "~100" waits 100 ms before the next key or the end (a clerk's pace over a
// menu that flashes its choice, or a button a letter presses, which clicks a moment later); any other
// word is typed letter by letter.
class Balconista {
public:
    Balconista(QWindow* janela, const QString& teclas) : janela_(janela)
    {
        static const QRegularExpression nomeada(QStringLiteral("^(F[0-9]+|Return|Esc|Tab|Backspace|Space|Up|Down|.+\\+.+)$"));
        for (const QString& t : teclas.split(u' ', Qt::SkipEmptyParts)) {
            if (t.startsWith(u'~')) {
                pausas_[fila_.size()] = t.mid(1).toInt();
            } else if (nomeada.match(t).hasMatch()) {
                const QKeyCombination k = QKeySequence::fromString(t, QKeySequence::PortableText)[0];
                const char ascii = QTest::keyToAscii(k.key());
                fila_.push_back([this, k, ascii] { clicar(k.key(), k.keyboardModifiers(), ascii); });
            } else {
                for (QChar c : t)
                    fila_.push_back([this, c] { clicar(QTest::asciiToKey(c.toLatin1()), Qt::NoModifier, c.toLatin1()); });
            }
        }
    }

    // Types everything, closes what is left open; false when the keys did not end within the wait.
    bool Digitar(int esperaMs = 20000)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) antes_ << w;
        QTimer::singleShot(0, [this] { passo(); });
        QElapsedTimer t;
        t.start();
        while (!terminou_ && t.elapsed() < esperaMs) QTest::qWait(10);
        if (!terminou_) fechar();
        return terminou_;
    }

    QStringList abertasAoFim;   // the dialogs the keys opened and left open
    std::function<void()> antesDeFechar;   // once all are typed, before those dialogs are closed

private:
    void passo()
    {
        // inside the turn of the loop between a key's own press and release: a clerk lets go of a
        // key before the next (Esc pressed while Space is still down cancels the box's Space)
        if (turno_ >= 0 && QThread::currentThread()->loopLevel() <= turno_) {
            QTimer::singleShot(1, [this] { passo(); });
            return;
        }
        if (fila_.empty()) {
            // the keys the program still keeps for the next field are typed too: they come first
            if (funcoes::TeclasGuardadasAEntregar() && esperas_++ < kEsperasPelasGuardadas) {
                QTimer::singleShot(1, [this] { passo(); });
                return;
            }
            if (antesDeFechar) antesDeFechar();
            fechar();
            terminou_ = true;
            return;
        }
        auto tecla = fila_.front();
        fila_.pop_front();
        ++digitadas_;
        // the next key comes even while the window this one opens runs its loop, and after what the
        // program posted itself in handling this one (a cell's commit), as the window system's next
        // event does
        QTimer::singleShot(std::max(1, pausas_.value(digitadas_)), [this] { passo(); });
        tecla();
    }

    // A key pressed and let go as QTest::keyClick types it (its modifiers around it, a turn of the
    // loop after each event), except that the next key, whose timer may run out in those turns on a
    // loaded machine, waits for this one's release; while an event is being handled (a dialog's or
    // a wait's loop that it opens) the next key comes, as before.
    void clicar(Qt::Key tecla, Qt::KeyboardModifiers mods, char ascii)
    {
        QPointer<QWindow> w(janela_ ? janela_.data() : QGuiApplication::focusWindow());
        const QString texto = ascii ? QString(QChar::fromLatin1(ascii)) : QString();
        const int antes = turno_;
        const auto evento = [&](QEvent::Type tipo, int k, Qt::KeyboardModifiers m, const QString& t) {
            if (!w) return;
            turno_ = antes;
            qt_handleKeyEvent(w, tipo, k, m, t);
            turno_ = QThread::currentThread()->loopLevel();
            QCoreApplication::processEvents();
        };
        const auto modificadores = [&](QEvent::Type tipo) {
            const bool solta = tipo == QEvent::KeyRelease;
            const std::pair<Qt::KeyboardModifier, Qt::Key> ordem[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                                      {Qt::ControlModifier, Qt::Key_Control},
                                                                      {Qt::AltModifier, Qt::Key_Alt},
                                                                      {Qt::MetaModifier, Qt::Key_Meta}};
            // each modifier with those pressed before it (and itself, when let go), as QTest has them
            Qt::KeyboardModifiers antes_dele;
            std::vector<std::pair<int, Qt::KeyboardModifiers>> eventos;
            for (const auto& [m, k] : ordem) {
                if (mods & m) eventos.emplace_back(k, solta ? (antes_dele | m) : antes_dele);
                antes_dele |= m & mods;
            }
            if (solta) std::reverse(eventos.begin(), eventos.end());
            for (const auto& [k, m] : eventos) evento(tipo, k, m, QString());
        };
        modificadores(QEvent::KeyPress);
        evento(QEvent::KeyPress, tecla, mods, texto);
        evento(QEvent::KeyRelease, tecla, mods, texto);
        modificadores(QEvent::KeyRelease);
        turno_ = antes;
    }

    void fechar()
    {
        for (int volta = 0; volta < 5; ++volta)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !antes_.contains(d)) {
                    if (volta == 0) abertasAoFim << d->windowTitle();
                    d->done(QDialog::Rejected);
                }
    }

    QPointer<QWindow> janela_;
    std::deque<std::function<void()>> fila_;
    QList<QPointer<QWidget>> antes_;
    QHash<qsizetype, int> pausas_;   // before the key of that rank, ms
    qsizetype digitadas_ = 0;
    static constexpr int kEsperasPelasGuardadas = 200;   // turns
    int esperas_ = 0;
    bool terminou_ = false;
    int turno_ = -1;   // the loop's level in a turn between a key's events, where the next key waits
};

}  // namespace qvrtest
