#pragma once
// The seeded monkey: random keys of the kinds a clerk types, sent one by one as the window system
// sends them (to the window that has the focus, its shortcuts first), from timers, so that the keys
// go on inside the windows' own modal loops (a box, a search, a dialog) as they do at a shop. The
// same seed gives the same keys; a sequence can also be read from the names xdotool gives the keys.

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

class QWidget;

namespace macaco {

struct Tecla {
    int tecla = 0;
    Qt::KeyboardModifiers modificadores = Qt::NoModifier;
};

// F1-F12, Enter, Esc, Tab, arrows, figures, letters, Del, Backspace, Ctrl+A/E/S/P, Alt+letters and now
// and then a code of 13 figures followed by Enter: n keys (a code counts as its keys), from the seed.
std::vector<Tecla> SequenciaAleatoria(quint32 semente, int n);
// "ctrl+e 9 Up alt+l Return": the keys named as xdotool names them; throws on an unknown name.
std::vector<Tecla> LerSequencia(const QString& texto);
QString NomeDaTecla(const Tecla& t);

// Presses and lets go the key at the widget's window as the window system does (its shortcuts first).
void DigitarEm(QWidget* alvo, const Tecla& t);

// Where a key typed now goes: the menu open, else the modal window, else the active window, else the
// main window.
QWidget* JanelaDaTecla(QWidget* principal);

// Types the keys, each from a timer of its own (the gap drawn from 0..intervaloMs with the seed),
// then closes what they opened: Escape at each menu and window in front, then a close, then a
// refusal of the dialog; a window that refuses its close stays (its own rule) and is left to the
// caller. `terminou` runs once the keys are typed and no modal window nor menu is left.
class Digitador : public QObject {
public:
    Digitador(QWidget* principal, std::vector<Tecla> teclas, quint32 semente, int intervaloMs);
    // ocupado: the step that opened the window is still running (a loop of its own without a modal
    // window): the closing waits for it
    void iniciar(std::function<void()> terminou, std::function<bool()> ocupado = {});
    int enviadas() const { return enviadas_; }
    // a modal window that would not close (its name), empty when none
    QString presa() const { return presa_; }
    // the progress the watchdog looks at: rises with every key and every attempt to close
    static std::atomic<long>& progresso();

private:
    void proxima();
    void fechar();
    void agendar(void (Digitador::*passo)());

    QPointer<QWidget> principal_;
    std::vector<Tecla> teclas_;
    quint32 estado_;
    int intervaloMs_;
    int enviadas_ = 0;
    int tentativas_ = 0;
    QPointer<QWidget> menu_;  // the menu or list in front at the last attempt, and its Escapes
    int escapesNoMenu_ = 0;
    bool feito_ = false;
    QString presa_;
    std::function<void()> terminou_;
    std::function<bool()> ocupado_;
};

// A thread that ends the process, naming what ran, when the main thread makes no progress for
// `limite` (a wait outside any loop the keys could reach: a hang is a failure, not a stall of the
// suite).
class CaoDeGuarda {
public:
    explicit CaoDeGuarda(std::chrono::seconds limite);
    ~CaoDeGuarda();
    // what is running, printed if it hangs (copied under the lock)
    void descrever(const QString& oQue);

private:
    std::chrono::seconds limite_;
    std::atomic<bool> parar_{false};
    std::thread fio_;
};

}  // namespace macaco
