#pragma once
// Modal message boxes of the program. The host that shows them can be replaced: the Qt host shows
// real boxes, the console host writes them to standard error (no display, or QVR_MESSAGES=console),
// and tests install a ScriptedMessageBox that records every box and answers from a script.

#include <QString>

#include <deque>
#include <mutex>
#include <vector>

class QAbstractButton;
class QKeyEvent;
class QMessageBox;

namespace platform {

// A key that writes text (a figure, a letter of a code typed or scanned): no modifier but Shift or
// the keypad's, and a printable character.
bool EscreveTexto(const QKeyEvent& k);

// The box's button a key presses: the letter of its text, alone or with Alt; none for any other key.
QAbstractButton* BotaoDaLetra(const QMessageBox& box, int tecla, Qt::KeyboardModifiers modificadores);

enum class MessageKind { Error, Information, Warning, Question };

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString text;
    QString caption;
    int flags = 0;            // the Windows flags the box was asked with (16, 36, 48, 64, 292)
    bool defaultYes = true;   // questions: which button Enter chooses
};

class MessageBoxHost {
public:
    virtual ~MessageBoxHost() = default;
    // Shows the box and waits. For a question: true unless the answer was No.
    virtual bool show(const MessageRequest& request) = 0;
};

// The host in use (never null). Setting nullptr restores the default host.
MessageBoxHost* messageBoxHost();
void setMessageBoxHost(MessageBoxHost* host);
// The host that shows real boxes, whatever the platform (tests of the boxes' keys install it).
MessageBoxHost* windowMessageBoxHost();

// Whether notices raised in a focus change still wait to be shown (a code refused as its field was
// left, its "Código não encontrado!" told once the loop turns): a box the same click or key would
// open now would come up first, under or over it.
bool noticesWaiting();

// Shows through the current host, from any thread (boxes asked from another thread are shown on the
// main thread, which must be running its loop).
bool showMessage(const MessageRequest& request);

// While one lives (on the main thread), the boxes shown are answered by their own keys only (Enter,
// Escape, a button's letter): text typed at them, such as the amount typed right behind the key of an
// action the box refuses, is refused with a sound, never taken as the answer nor handed on to the
// field the box gives the focus to.
class TypedTextRefused {
public:
    TypedTextRefused();
    ~TypedTextRefused();
    TypedTextRefused(const TypedTextRefused&) = delete;
    TypedTextRefused& operator=(const TypedTextRefused&) = delete;
};

// While one lives (on the main thread: the application object holds one around each delivery of a
// focus change), a notice (not a question) is shown once the event being handled is done, not
// inside it: a box raised from a field's leaving would run its loop in the middle of the toolkit's
// own focus change (a menu bar opening, a window hiding), and the keys answered there could free
// what that change goes on to use.
class NoticeAfterFocusChange {
public:
    NoticeAfterFocusChange();
    ~NoticeAfterFocusChange();
    NoticeAfterFocusChange(const NoticeAfterFocusChange&) = delete;
    NoticeAfterFocusChange& operator=(const NoticeAfterFocusChange&) = delete;
};

class ScriptedMessageBox : public MessageBoxHost {
public:
    ScriptedMessageBox();             // installs itself
    ~ScriptedMessageBox() override;   // restores the default host
    // Answers for the next questions, in order; when the script is empty a question gets its
    // default button.
    void answer(bool yes);
    bool show(const MessageRequest& request) override;
    std::vector<MessageRequest> shown() const;
    int count() const;
    MessageRequest last() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<bool> answers_;
    std::vector<MessageRequest> shown_;
};

}  // namespace platform
