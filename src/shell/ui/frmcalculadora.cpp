/*
 * Puts a window over a calculator state that outlives it. Clicks, keys and pasted text are handed
 * to the object from estado(), and atualizar() then redraws the display and both tapes from it, so
 * the widgets hold no figures of their own. Focus is kept on EdVisor, whose key presses are caught
 * by eventFilter() before the edit sees them. Opening a window clears the tape, and closing it
 * calls fechar() on the state.
 */
#include "shell/ui/frmcalculadora.h"

#include "shell/mensagens.h"
#include "shell/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<TFrmCalculadora> gCalculadora;
}

// Created at the first call and kept until the program ends, so each window works on the same
// object.
Calculadora& TFrmCalculadora::estado()
{
    static Calculadora c;
    return c;
}

TFrmCalculadora* TFrmCalculadora::Abrir(QWidget* pai)
{
    return funcoes::AbrirUnica(gCalculadora, [pai] { return new TFrmCalculadora(pai); });
}

TFrmCalculadora::TFrmCalculadora(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calculadora"));
    Calculadora& c = estado();
    // These callbacks stay in the shared state after the window is gone, so they capture nothing
    // from it.
    c.bipe = [] { QApplication::beep(); };
    c.erro = [](const QString& m) { UFuncoesMensagens::Erro(m); };

    auto* raiz = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    QMenu* editar = menu->addMenu(QStringLiteral("&Editar"));
    editar->addAction(QStringLiteral("&Copiar"), QKeySequence(QStringLiteral("Ctrl+C")), this, &TFrmCalculadora::copiar);
    editar->addAction(QStringLiteral("C&olar"), QKeySequence(QStringLiteral("Ctrl+V")), this, &TFrmCalculadora::colar);
    // Used by the menu entry and by the F2 action, so both clear the state first and then redraw.
    auto limparFita = [this] {
        estado().limparFita();
        atualizar();
    };
    menu->addMenu(QStringLiteral("&Limpar Fita"))->addAction(QStringLiteral("Limpar"), this, limparFita);
    menu->addMenu(QStringLiteral("&Sair"))->addAction(QStringLiteral("&Fechar"), this, &QWidget::close);
    raiz->setMenuBar(menu);

    auto* corpo = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    LbVisor = new QLabel(QStringLiteral("0"));
    LbVisor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbVisor->setFrameShape(QFrame::Panel);
    LbVisor->setFrameShadow(QFrame::Sunken);
    QFont fv = LbVisor->font();
    fv.setPointSize(fv.pointSize() + 4);
    fv.setBold(true);
    LbVisor->setFont(fv);
    esquerda->addWidget(LbVisor);
    EdVisor = new QLineEdit;
    // The edit is just a holder for focus and keys: at 2 pixels high its text cannot be read, and
    // LbVisor shows the figure.
    EdVisor->setFixedHeight(2);
    EdVisor->installEventFilter(this);
    esquerda->addWidget(EdVisor);

    auto* grade = new QGridLayout;
    // The name serves as object name for botao() and as the command tested in the click handler,
    // so renaming a button means changing both.
    struct B { const char* texto; const char* nome; int linha, coluna; } botoes[] = {
        {"Backspace", "BtnBackspace", 0, 0}, {"CE", "BtnCE", 0, 1}, {"C", "BtnC", 0, 2}, {"+/-", "BtnSinal", 0, 3},
        {"sqrt", "BtnRaiz", 0, 4},
        {"7", "Btn7", 1, 0}, {"8", "Btn8", 1, 1}, {"9", "Btn9", 1, 2}, {"/", "BtnDiv", 1, 3}, {"%", "BtnPorcentagem", 1, 4},
        {"4", "Btn4", 2, 0}, {"5", "Btn5", 2, 1}, {"6", "Btn6", 2, 2}, {"*", "BtnMult", 2, 3}, {"1/X", "BtnReciproca", 2, 4},
        {"1", "Btn1", 3, 0}, {"2", "Btn2", 3, 1}, {"3", "Btn3", 3, 2}, {"-", "BtnSub", 3, 3}, {"=", "BtnIgual", 3, 4},
        {"0", "Btn0", 4, 0}, {",", "BtnVirgula", 4, 1}, {"+", "BtnAdic", 4, 3},
    };
    for (const B& b : botoes) {
        auto* p = new QPushButton(QString::fromUtf8(b.texto));
        p->setObjectName(QString::fromUtf8(b.nome));
        // A click must not take the focus from EdVisor, or the next typed digit would miss the
        // event filter.
        p->setFocusPolicy(Qt::NoFocus);
        // Push buttons in a dialog are auto-default, and Enter could then click one of them
        // instead of acting as a calculator key.
        p->setAutoDefault(false);
        grade->addWidget(p, b.linha, b.coluna, 1, QByteArray(b.nome) == "Btn0" ? 1 : 1);
        const QString nome = QString::fromUtf8(b.nome);
        // The name is captured by value, because the table it comes from ends with the
        // constructor.
        connect(p, &QPushButton::clicked, this, [this, nome] {
            Calculadora& c = estado();
            // Digit buttons are "Btn" plus one digit: "Btn7" has 4 characters and nome[3] gives 7.
            // "BtnC" is as long, but its last character is no digit, so it goes on to the tests
            // below. Names that match none of them, such as "BtnMult" or "BtnIgual", are passed to
            // operacao().
            if (nome.size() == 4 && nome[3].isDigit())
                c.digito(nome[3].digitValue());
            else if (nome == QLatin1String("BtnVirgula"))
                c.virgula();
            else if (nome == QLatin1String("BtnRaiz"))
                c.raiz();
            else if (nome == QLatin1String("BtnReciproca"))
                c.reciproca();
            else if (nome == QLatin1String("BtnPorcentagem"))
                c.porcentagem();
            else if (nome == QLatin1String("BtnSinal"))
                c.sinal();
            else if (nome == QLatin1String("BtnBackspace"))
                c.backspace();
            else if (nome == QLatin1String("BtnC"))
                c.limpar();
            else if (nome == QLatin1String("BtnCE"))
                c.limparEntrada();
            else
                c.operacao(nome);
            atualizar();
            EdVisor->setFocus();
        });
    }
    esquerda->addLayout(grade);
    corpo->addLayout(esquerda);

    Fita = new QPlainTextEdit;
    FitaDigitos = new QPlainTextEdit;
    // one action in both tapes' menus: two actions on F2 in one window would make the key ambiguous,
    // and the toolkit then fires neither
    auto* limpar = new QAction(QStringLiteral("Limpar Fita"), this);
    limpar->setShortcut(QKeySequence(Qt::Key_F2));
    limpar->setShortcutContext(Qt::WindowShortcut);
    connect(limpar, &QAction::triggered, this, limparFita);
    for (QPlainTextEdit* f : {Fita, FitaDigitos}) {
        f->setReadOnly(true);
        f->setLineWrapMode(QPlainTextEdit::NoWrap);
        f->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f->installEventFilter(this);
        f->setContextMenuPolicy(Qt::ActionsContextMenu);
        f->addAction(limpar);
    }
    Fita->setFixedWidth(120);
    FitaDigitos->setFixedWidth(36);
    corpo->addWidget(Fita);
    corpo->addWidget(FitaDigitos);
    raiz->addLayout(corpo);

    // The tape is emptied before the first redraw, so a new window does not show the lines of the
    // previous one.
    estado().limparFita();
    atualizar();
    setFixedSize(sizeHint());
    EdVisor->setFocus();
}

TFrmCalculadora::~TFrmCalculadora() = default;

// Null when no button has that name.
QPushButton* TFrmCalculadora::botao(const QString& nome) const { return findChild<QPushButton*>(nome); }

void TFrmCalculadora::atualizar()
{
    const Calculadora& c = estado();
    LbVisor->setText(c.visor());
    // The tapes are rewritten whole from the state each time, so any change to the state needs a
    // call to atualizar() to be seen.
    Fita->setPlainText(c.fita().join(u'\n'));
    FitaDigitos->setPlainText(c.fitaDigitos().join(u'\n'));
}

void TFrmCalculadora::copiar()
{
    EdVisor->setText(estado().copiar());
    QApplication::clipboard()->setText(EdVisor->text());
}

// The pasted text goes to the calculator as a whole and not key by key, since setText() produces
// no key events for the filter. What it makes of the text appears after the redraw.
void TFrmCalculadora::colar()
{
    EdVisor->setText(QApplication::clipboard()->text());
    estado().colar(EdVisor->text());
    atualizar();
}

bool TFrmCalculadora::eventFilter(QObject* o, QEvent* e)
{
    // Sends the focus back to EdVisor so that typing goes on working after a click on a tape.
    // Returning false still lets the tape handle its own event.
    if ((o == Fita || o == FitaDigitos) && e->type() == QEvent::FocusIn) {
        EdVisor->setFocus();
        return false;
    }
    if (o == EdVisor && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A focused line edit claims the copy and paste keys ahead of the menu shortcuts, so they
        // arrive here as key presses and have to be handled before the edit applies them to its
        // own text.
        if (k->matches(QKeySequence::Copy)) {
            copiar();
            return true;
        }
        if (k->matches(QKeySequence::Paste)) {
            colar();
            return true;
        }
        // Tab is left to Qt's normal focus handling.
        if (k->key() == Qt::Key_Tab)
            return false;
        // The keypad flag is passed along with the key, so tecla() can tell the two groups of keys
        // apart. The window is redrawn if it answers true, but the key is consumed either way.
        if (estado().tecla(k->key(), k->text(), k->modifiers() & Qt::KeypadModifier))
            atualizar();
        return true;   // nothing else reaches the edit's text
    }
    return QDialog::eventFilter(o, e);
}

// The menu's close entry and reject() both go through close() and so end here, which gives the
// state its fechar() call on either path.
void TFrmCalculadora::closeEvent(QCloseEvent* e)
{
    estado().fechar();
    // the dialog's own close would reject, and reject closes: the close would refuse itself
    e->accept();
}
