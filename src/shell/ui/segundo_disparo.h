#pragma once
// One guard for every window's actions against a second trigger: while a key, shortcut or button
// letter of a window is being handled (its action opened a search, a question or a dialog, or writes
// with a wait of its own), the same window's next trigger is refused, and so is one typed meanwhile
// that would only be handled after it (a wait that paints without taking input). The program's
// application object runs every event through it; a window never arms it itself.

#include <QElapsedTimer>
#include <QKeyCombination>
#include <QPointer>

class QEvent;
class QObject;
class QWidget;

namespace funcoes {

class SegundoDisparo {
public:
    // Classifies the event about to be delivered to the receiver; a trigger of a window whose
    // trigger is running is refused (recusado), else a trigger marks its window until this ends.
    SegundoDisparo(QObject* receptor, QEvent* evento);
    ~SegundoDisparo();
    SegundoDisparo(const SegundoDisparo&) = delete;
    SegundoDisparo& operator=(const SegundoDisparo&) = delete;

    bool recusado() const { return recusado_; }

    // The window an event of the receiver triggers something in: the child window of the main
    // window's area that holds it, else its window; nullptr for an event that triggers nothing
    // (text typed, focus, paint).
    static QWidget* JanelaDoDisparo(QObject* receptor, const QEvent* evento);

    // A deferred deletion of a widget that holds one a key, shortcut or click is still being
    // delivered to: it waits (true, the event is taken), and is asked again once that delivery ends.
    static bool AdiarExclusao(QObject* receptor, QEvent* evento);
    // While a deletion that waited is asked again: the toolkit would drop that request as a repeat
    // of the one the wait took (the window then never freed), and the application must not.
    static bool PedindoExclusaoAdiada();

private:
    void soltarEntrega();

    bool entregando_ = false;
    QPointer<QWidget> janela_;
    bool recusado_ = false;
    bool marcou_ = false;
    ulong inicio_ = 0;           // when the trigger that marked the window was typed (0: not known)
    QElapsedTimer duracao_;      // since its handling began
};

// While one lives, the widget is in use as a widget an input event is delivered to: its deferred
// deletion (and its holders') waits until this ends, as a key's own handling makes it wait. For the
// toolkit's later turns that work on a widget (a grid's cell written from its editor on the turn
// after Enter), whose handling may raise a box and free that widget under them.
class EmUsoNaEntrega {
public:
    explicit EmUsoNaEntrega(QWidget* w);
    ~EmUsoNaEntrega();
    EmUsoNaEntrega(const EmUsoNaEntrega&) = delete;
    EmUsoNaEntrega& operator=(const EmUsoNaEntrega&) = delete;
};

// While one lives, a dialog that takes the keys typed at the window under it is open (those keys
// are its, never a trigger of that window).
class DialogoDigitadoAberto {
public:
    DialogoDigitadoAberto();
    ~DialogoDigitadoAberto();
    DialogoDigitadoAberto(const DialogoDigitadoAberto&) = delete;
    DialogoDigitadoAberto& operator=(const DialogoDigitadoAberto&) = delete;
};

// While one lives, the key being delivered is one kept since it was typed (at a window that closed
// or held its keys) and handed over now: it is judged by the time it was typed, when the guard saw
// it arrive, not as a second press of itself.
class TeclaGuardadaEmEntrega {
public:
    TeclaGuardadaEmEntrega(ulong digitadaEm, QKeyCombination combinacao);
    ~TeclaGuardadaEmEntrega();
    TeclaGuardadaEmEntrega(const TeclaGuardadaEmEntrega&) = delete;
    TeclaGuardadaEmEntrega& operator=(const TeclaGuardadaEmEntrega&) = delete;

    // when it was typed, and the time of its handing over (its override and press): a key typed
    // meanwhile (at a window its action opened) is judged by its own time
    struct Estado {
        ulong digitadaEm = 0;
        QKeyCombination combinacao;
        ulong entregueEm = 0;
    };

    // Whether the key being delivered now is one kept since it was typed (not one typed at the
    // window that takes it).
    static bool EmCurso();

private:
    Estado anterior_;
};

}  // namespace funcoes
