// The typed input dialog, the error window and the calendar.
#include "support/imprime_qstring.h"

#include "shell/ui/frmcalendario.h"
#include "shell/ui/frmerro.h"
#include "shell/ui/frminputquery.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/modal.h"
#include "shell/traducao_qt.h"
#include "shell/funcoes_sql.h"

#include "platform/messagebox.h"

#include <QApplication>
#include <QTest>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

// Checks how typed keys and clicks become values, messages and dialog results. Dialogs opened by a
// function are driven through the global hook funcoes::gExecutarModal: this guard installs a
// callback, the test calls the function, and the callback fills or inspects the dialog and returns
// its result code. The callbacks capture locals by reference, which holds because the guard clears
// the hook when it leaves scope. The remaining tests build widgets or call functions directly.
struct Modal {
    std::function<int(QDialog&)> antes;
    explicit Modal(std::function<int(QDialog&)> f) { funcoes::gExecutarModal = std::move(f); }
    // Clears the hook instead of putting an earlier one back, so two guards must not be nested:
    // the inner one would leave the outer without its callback.
    ~Modal() { funcoes::gExecutarModal = nullptr; }
};

TEST(EditorValor, OTextoDigitadoLidoComoValor)
{
    // With a comma present, points must group by threes: "1.234,56" is 1234.56 but "12.34,5" is
    // refused. Without a comma, a single point before three digits groups, so "1.234" is 1234,
    // while before two digits it marks decimals, as in "1234.56". Empty text counts as 0, but a
    // lone comma is refused.
    struct Caso {
        const char* texto;
        const char* valor;   // nullptr: not an amount
    } casos[] = {{"50", "50"},           {"50,5", "50.5"},     {"0,01", "0.01"},   {"1.234,56", "1234.56"},
                 {"1234,56", "1234.56"}, {"1234.56", "1234.56"}, {"1.234", "1234"}, {"1.234.567,8", "1234567.8"},
                 {",5", "0.5"},          {"", "0"},            {" 7 ", "7"},       {"R$ 3,10", "3.1"},
                 {"0,004", nullptr},     {"1.2.3", nullptr},   {"12.34,5", nullptr}, {"1,2,3", nullptr},
                 {"abc", nullptr},       {"-5", nullptr},      {",", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto v = funcoes::LerValorDigitado(QString::fromUtf8(c.texto));
        // Fatal, so a wrong refusal or acceptance stops the test before the value is compared.
        ASSERT_EQ(v.has_value(), c.valor != nullptr);
        if (v) EXPECT_EQ(*v, Currency::fromString(QString::fromLatin1(c.valor)));
    }
    // The third argument admits the sign that the table above sees refused, and a second argument
    // of 4 admits "0,004", which the default refuses.
    EXPECT_EQ(funcoes::LerValorDigitado(u"-5", 2, true), Currency::fromInt(-5));
    EXPECT_EQ(funcoes::LerValorDigitado(u"0,004", 4), Currency::fromString(u"0.004"));
}

// The cursor put into "0,00" anywhere (a click inside the field that had the focus): the figure
// typed replaces the zero, "10" is 10,00 (never 100,00); a figure already typed is edited as usual.
TEST(EditorValor, ZeroComOCursorDentroESubstituidoPeloDigitado)
{
    // In "0,00" these positions are before the zero, between the zero and the comma, and after the
    // last digit.
    for (int posicao : {0, 1, 4}) {
        SCOPED_TRACE(posicao);
        funcoes::EditorValor e(QStringLiteral("valor_parcial"));
        e.show();
        e.setFocus();
        // A selection made on focus would be replaced by the typing anyway and hide the case under
        // test.
        e.deselect();
        e.setCursorPosition(posicao);
        QTest::keyClicks(&e, QStringLiteral("10"));
        EXPECT_EQ(e.Valor(), Currency::fromInt(10)) << e.text().toStdString();
    }
    funcoes::EditorValor e(QStringLiteral("valor_parcial"));
    e.DefinirValor(Currency::fromInt(12));
    e.deselect();
    // Position 2 in "12,00" lies just before the comma, so the 3 joins the whole part and gives
    // 123,00.
    e.setCursorPosition(2);
    QTest::keyClicks(&e, QStringLiteral("3"));
    EXPECT_EQ(e.text(), QStringLiteral("123,00"));
}

// A prefilled figure clicked (the click giving the field the focus, anywhere in it) or reached by Tab,
// then typed over: the figure typed, never appended to the one shown ("1" clicked and 1 typed is 1).
TEST(FiguraInteira, CliqueOuTabETextoDigitadoSubstitui)
{
    struct Caso {
        const char* campo;
        const char* mostrado;
        const char* digitado;
        const char* esperado;
    } casos[] = {{"quantidade", "1", "1", "1"},     {"quantidade", "12", "3", "3"},
                 {"valor", "550,00", "550", "550,00"}, {"valor", "1,00", "2", "2,00"}};
    for (const Caso& c : casos)
        for (const bool clique : {true, false}) {
            SCOPED_TRACE(std::string(c.campo) + " " + c.mostrado + (clique ? " clique" : " tab"));
            QWidget janela;
            // Created before the field under test, so Tab moves from here to it. It also holds the
            // focus first, so that the field has to gain it.
            auto* antes = new QLineEdit(&janela);
            QLineEdit* campo = nullptr;
            if (QLatin1String(c.campo) == QLatin1String("valor")) {
                auto* v = new funcoes::EditorValor(QStringLiteral("valor"), &janela);
                // Currency::fromString is given a point for decimals. Swapping the comma is
                // enough, because none of the shown amounts has a thousands separator.
                v->DefinirValor(Currency::fromString(QString::fromUtf8(c.mostrado).replace(u',', u'.')));
                campo = v;
            } else {
                campo = new QLineEdit(QString::fromUtf8(c.mostrado), &janela);
                // A plain line edit gets the select-all behaviour from this call; EditorValor is
                // expected to have it without the call.
                funcoes::FiguraInteira(campo);
            }
            // Placed below the first edit and given a fixed size, so the click points land inside
            // this field and not on its neighbour.
            campo->move(0, 40);
            campo->resize(120, 24);
            janela.show();
            QApplication::setActiveWindow(&janela);
            // Focus takes effect only in the active window, so the test waits for activation
            // before it moves the focus.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
            antes->setFocus();
            if (clique) {
                // Clicks near the right edge (x = 116 of 120) and near the left (x = 4). The focus
                // goes back to the other edit before each one, so both are clicks that give the
                // field its focus.
                for (const QPoint p : {QPoint(campo->width() - 4, 12), QPoint(4, 12)}) {
                    antes->setFocus();
                    QTest::mouseClick(campo, Qt::LeftButton, {}, p);
                    ASSERT_TRUE(campo->hasFocus());
                    EXPECT_EQ(campo->selectedText(), campo->text());
                }
            } else {
                QTest::keyClick(antes, Qt::Key_Tab);
                ASSERT_TRUE(campo->hasFocus());
            }
            QTest::keyClicks(campo, QString::fromUtf8(c.digitado));
            // Leaving the field is what formats an amount: "550" becomes "550,00", while the plain
            // quantity keeps the text as typed.
            QTest::keyClick(campo, Qt::Key_Tab);
            EXPECT_EQ(campo->text(), QString::fromUtf8(c.esperado));
        }
}

TEST(TraducaoQt, BotoesPadraoEmPortugues)
{
    // Holds the default locale so it can be put back at the end; otherwise a changed default would
    // reach the tests that run later.
    const QLocale antes;
    QTranslator* t = funcoes::InstalarTraducaoQt(*QCoreApplication::instance());
    ASSERT_NE(t, nullptr) << "Qt's pt_BR catalogue (qt6-translations-l10n) is not installed";
    // Built after the translator is installed, because the standard buttons take their texts when
    // they are created.
    QDialogButtonBox b(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(b.button(QDialogButtonBox::Cancel)->text().remove(u'&'), QStringLiteral("Cancelar"));
    EXPECT_EQ(b.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("Sim"));
    EXPECT_EQ(b.button(QDialogButtonBox::No)->text().remove(u'&'), QStringLiteral("Não"));
    // The translator is taken out of the application and then deleted, so later tests see the
    // untranslated texts again.
    QCoreApplication::removeTranslator(t);
    delete t;
    QLocale::setDefault(antes);
}

TEST(MensagemErroUsuario, PortuguesComOTextoDoServidorSoComoDetalhe)
{
    struct Caso {
        const char* estado;
        const char* servidor;
        const char* inicio;  // the user's sentence
    } casos[] = {
        {"23505", "duplicate key value violates unique constraint \"x\"", "Já existe um registro"},
        {"22001", "value too long for type character varying(9)", "Um texto é maior"},
        {"40001", "could not serialize access", "Outra estação alterou"},
        {"08006", "server closed the connection unexpectedly", "A conexão com o banco de dados foi perdida."},
        {"XX000", "internal error", "O banco de dados não completou a operação."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        // The SQLSTATE picks the opening sentence and the server's text is kept at the end. XX000
        // stands for a state without a sentence of its own, which gets the general one.
        const QString m = funcoes::MensagemErroUsuario(EDatabaseError(QString::fromUtf8(c.servidor), QLatin1String(c.estado)));
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.inicio))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("Detalhe técnico: ") + QString::fromUtf8(c.servidor))) << m.toStdString();
    }
    // our own messages and other errors keep their text
    EXPECT_EQ(funcoes::MensagemErroUsuario(EDatabaseError(QStringLiteral("A conexão com o banco de dados não está aberta."))),
              QStringLiteral("A conexão com o banco de dados não está aberta."));
    // An exception that is not a database error passes through with its text unchanged.
    EXPECT_EQ(funcoes::MensagemErroUsuario(std::runtime_error("Arquivo não encontrado")), QStringLiteral("Arquivo não encontrado"));
}

TEST(InputQuery, ValoresPorTipoEZeroRespondeFalso)
{
    struct Caso {
        const char* nome;
        QStringList digitados;   // per editor, in order
        bool confirmar;
        bool esperado;
        // Values are written back one by one until an editor fails. With an amount of 0, the first
        // value is already "3" while the other two keep "a" and "b"; with an incomplete date, only
        // the last stays as it was.
        QStringList valores;     // after the call
    } casos[] = {
        {"todos", {"3", "1.234,5", "17122026"}, true, true, {"3", "1234,50", "17/12/2026"}},
        {"valor 0", {"3", "0,00", "17122026"}, true, false, {"3", "a", "b"}},   // the date after it is not read
        {"quantidade vazia", {"", "5", "17122026"}, true, false, {"v", "a", "b"}},
        {"data incompleta", {"2", "5", "1712"}, true, false, {"2", "5,00", "b"}},
        {"cancelado", {"3", "5", "17122026"}, false, false, {"v", "a", "b"}},
    };
    // In this test type 1 gives back a whole number, type 2 an amount with two decimals and type 3
    // a date.
    const QVector<int> tipos{1, 2, 3};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Modal m([&](QDialog& d) {
            // The cast is unchecked; it relies on InputQueryForm opening a TFrmInputQuery.
            auto& f = static_cast<TFrmInputQuery&>(d);
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Quantidades"));
            for (int i = 0; i < 3; ++i) {
                QLineEdit* e = f.editor(i, tipos[i]);
                // ASSERT_NE cannot be used here because it returns nothing and the lambda must
                // return an int, so the null case is checked by hand and ends as a cancelled
                // dialog.
                EXPECT_NE(e, nullptr) << i;
                if (!e)
                    return int(QDialog::Rejected);
                // An empty date editor may still show its slashes, so they are removed before the
                // text is tested for emptiness.
                EXPECT_TRUE(QString(e->text()).remove(u'/').isEmpty()) << e->text().toStdString();   // start empty
                e->setFocus();
                e->selectAll();
                // One key event for each character, as in real typing, so the editor's own key
                // handling sees them; a date typed as 17122026 gets its slashes there.
                for (QChar ch : c.digitados[i]) {
                    QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                    QApplication::sendEvent(e, &k);
                }
            }
            // Returning Accepted skips the confirm button and its check, so the reading done after
            // the dialog must itself refuse a zero or an incomplete date.
            return int(c.confirmar ? QDialog::Accepted : QDialog::Rejected);
        });
        // Recognizable starting values: one that is still there after the call was not written.
        QStringList valores{QStringLiteral("v"), QStringLiteral("a"), QStringLiteral("b")};
        EXPECT_EQ(funcoes::InputQueryForm(QStringLiteral("Quantidades"), {QStringLiteral(" Qtd "), QStringLiteral("Valor"),
                                                                          QStringLiteral("Data")},
                                          QStringLiteral("#,##0.00"), 2, valores, tipos),
                  c.esperado);
        EXPECT_EQ(valores, c.valores);
    }
}

TEST(InputQuery, FormaCurtaEEnterPassaAoProximo)
{
    Modal m([](QDialog& d) {
        auto& f = static_cast<TFrmInputQuery&>(d);
        QLineEdit* e = f.editor(0, 2);
        e->setText(QStringLiteral("0"));
        return int(QDialog::Accepted);
    });
    QString valor = QStringLiteral("9");
    // The zero is accepted in the dialog, yet the call answers false and the caller's "9" stays
    // untouched.
    EXPECT_FALSE(funcoes::InputQueryForm(QStringLiteral("Desconto"), QStringLiteral("Valor"), 2, valor));
    EXPECT_EQ(valor, QStringLiteral("9"));

    TFrmInputQuery f;
    QLineEdit* a = f.adicionar(0, QStringLiteral("A"), 1, QString(), 2);
    QLineEdit* b = f.adicionar(1, QStringLiteral("B"), 2, QString(), 2);
    f.show();
    a->setFocus();
    // Lets the pending show and focus events be handled before the key is sent.
    QApplication::processEvents();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent returns only after the event has been handled, so the checks can follow directly.
    QApplication::sendEvent(a, &enter);
    EXPECT_TRUE(f.isVisible());   // Enter does not confirm
    EXPECT_EQ(QApplication::focusWidget(), b);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(b, &esc);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

// Driven by keys as a cashier types: the first field takes them at once, a letter is refused and
// named, Enter reaches "Confirmar" and presses it, and a missing value keeps the dialog open saying so.
TEST(InputQuery, PrimeiroCampoComFocoEnterConfirmaERecusaDizPorque)
{
    platform::ScriptedMessageBox caixas;
    Modal m([&](QDialog& d) {
        auto& f = static_cast<TFrmInputQuery&>(d);
        // The callback runs in place of the modal loop, so it shows and activates the dialog
        // itself; focusWidget() depends on that.
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
        QLineEdit* campo = f.editor(0, 2);
        EXPECT_EQ(QApplication::focusWidget(), campo);
        // Keys go to whatever has the focus, not to a fixed widget, so the test also proves that
        // the focus moves as expected.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
        EXPECT_EQ(campo->text(), QString());
        EXPECT_EQ(f.Aviso()->text(), QStringLiteral("Somente números são aceitos em \"Quantidade\"."));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(qobject_cast<QPushButton*>(QApplication::focusWidget()) != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The first Enter moved the focus to the button and the second pressed it. The refusal
        // leaves the dialog open and sends the focus back to the field, ready for the 3 typed
        // next.
        EXPECT_TRUE(f.isVisible()) << "an empty quantity is not confirmed";
        EXPECT_EQ(caixas.last().text, QStringLiteral("Informe um valor maior que zero em \"Quantidade\" !"));
        EXPECT_EQ(QApplication::focusWidget(), campo);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        // Passes on the result set by the dialog's own confirmation instead of a fixed code.
        return f.result();
    });
    QString valor;
    // The label is given with a trailing space, yet the messages checked above quote it without
    // one.
    EXPECT_TRUE(funcoes::InputQueryForm(QStringLiteral("Alterar quantidade"), QStringLiteral("Quantidade "), 2, valor));
    EXPECT_EQ(valor, QStringLiteral("3,00"));
}

TEST(FrmErro, MostraAMensagemEEscFecha)
{
    // Filled inside the callback, while the error window exists, and compared after the call has
    // returned.
    QString mostrada, tela;
    Modal m([&](QDialog& d) {
        auto& f = static_cast<TFrmErro&>(d);
        mostrada = f.msgErro->toPlainText();
        tela = f.telaErro;
        f.show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&f, &esc);
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    funcoes::FormErro(QStringLiteral("Falha ao gravar a venda"), QStringLiteral("FrmVendas"));
    EXPECT_EQ(mostrada, QStringLiteral("Falha ao gravar a venda"));
    EXPECT_EQ(tela, QStringLiteral("FrmVendas"));
}

TEST(Calendario, UmaJanelaQueEscFecha)
{
    TFrmCalendario* c = TFrmCalendario::Abrir();
    // A second call while the window is open must return the same object and not create another.
    EXPECT_EQ(TFrmCalendario::Abrir(), c);
    EXPECT_EQ(c->windowTitle(), QStringLiteral("Calendário"));
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(c, &esc);
    // The pointer is still used after Escape, so closing must hide the window without destroying
    // it on the spot.
    EXPECT_FALSE(c->isVisible());
}

}  // namespace
