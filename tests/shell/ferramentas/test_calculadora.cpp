// The calculator as key sequences, and its window driven by keys.
#include "support/imprime_qstring.h"

#include "platform/messagebox.h"
#include "shell/calculadora.h"
#include "shell/ui/frmcalculadora.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(Calculadora, SequenciasDeTeclas)
{
    struct Caso {
        const char* teclas;
        const char* visor;
        std::vector<std::pair<const char*, const char*>> fita;   // number and sign of each line
        int bipes;
    } casos[] = {
        {"5+3=", "8", {{"5", "+"}, {"3", "+"}}, 0},
        {"5++3=", "8", {{"5", "+"}, {"3", "+"}}, 0},          // "+" twice computes once
        {"9/0=", "Divisão por Zero !", {{"9", "+"}, {"0", "/"}}, 1},
        {"200+10P", "20", {{"200", "+"}, {"0,1", "x"}}, 0},  // the percentage replaces the pending addition
        {"0,1+0,2=", "0,3", {{"0,1", "+"}, {"0,2", "+"}}, 0},
        {"1/3=", "0,333333333333333", {{"1", "+"}, {"3", "/"}}, 0},
        {"2/3*3=", "2", {{"2", "+"}, {"3", "/"}, {"3", "x"}}, 0},
        {"16S", "4", {{"16", "R"}}, 0},
        {"4X", "0,25", {{"4", "1/x"}}, 0},
        {"12\\", "-12", {}, 0},
        {"12\\\\", "12", {}, 0},
        {"1,,5", "1,5", {}, 1},
        {"5+,5=", "5,5", {{"5", "+"}, {"0,5", "+"}}, 0},     // a comma after an operation starts the number
        {"123\b\b", "1", {}, 0},
        {"7\b", "0", {}, 1},
        {"+", "0", {}, 1},                                     // nothing typed yet
        {"9*9E3=", "12", {{"9", "+"}, {"3", "+"}}, 0},          // CE keeps the accumulator (9) and drops the pending *
        {"99C", "0", {}, 0},
        {"99999999*99999999=", "9,9999998E15", {{"99999999", "+"}, {"99999999", "x"}}, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        Calculadora calc;
        int bipes = 0;
        calc.bipe = [&] { ++bipes; };
        calc.teclas(QString::fromUtf8(c.teclas));
        EXPECT_EQ(calc.visor(), QString::fromUtf8(c.visor));
        for (std::size_t i = 0; i < c.fita.size(); ++i) {
            EXPECT_EQ(calc.fita().at(qsizetype(i)), QString::fromUtf8(c.fita[i].first)) << i;
            EXPECT_EQ(calc.fitaDigitos().at(qsizetype(i)), QString::fromUtf8(c.fita[i].second)) << i;
        }
        EXPECT_EQ(calc.linhaAtual(), int(c.fita.size()));
        EXPECT_EQ(bipes, c.bipes);
    }
}

TEST(Calculadora, DivisaoPorZeroZeraOAcumulador)
{
    Calculadora c;
    c.teclas(QStringLiteral("9/0="));
    EXPECT_EQ(c.resultado(), 0.0L);
}

TEST(Calculadora, DecimaSextaEntradaRecomecaAFita)
{
    Calculadora c;
    for (int i = 1; i <= 15; ++i)
        c.teclas(QStringLiteral("1+"));
    EXPECT_EQ(c.linhaAtual(), 15);
    EXPECT_EQ(c.visor(), QStringLiteral("15"));
    c.teclas(QStringLiteral("7+"));
    EXPECT_EQ(c.linhaAtual(), 1);
    EXPECT_EQ(c.fita().at(0), QStringLiteral("7"));
    EXPECT_EQ(c.fita().at(1), QString());
    EXPECT_EQ(c.visor(), QStringLiteral("22"));
}

TEST(Calculadora, TextoColadoERaizDeNegativoDaoMensagem)
{
    Calculadora c;
    QStringList erros;
    c.erro = [&](const QString& m) { erros << m; };
    c.teclas(QStringLiteral("5+"));
    c.colar(QStringLiteral("abc"));
    c.teclas(QStringLiteral("="));
    ASSERT_EQ(erros.size(), 1);
    EXPECT_EQ(erros[0], QStringLiteral("\"abc\" não é um número válido."));
    EXPECT_EQ(c.resultado(), 5.0L);
    c.colar(QStringLiteral("1.5"));   // the point is not the decimal separator
    c.teclas(QStringLiteral("="));
    EXPECT_EQ(erros.size(), 2);
    c.teclas(QStringLiteral("C9\\S"));
    ASSERT_EQ(erros.size(), 3);
    EXPECT_TRUE(erros[2].startsWith(QStringLiteral("Não existe raiz quadrada de número negativo")));
    c.teclas(QStringLiteral("C"));
    c.colar(QStringLiteral("2,5"));
    c.teclas(QStringLiteral("*2="));
    EXPECT_EQ(c.visor(), QStringLiteral("5"));
}

void tecla(QWidget* w, int k, const QString& texto = QString(), Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, k, m, texto);
    QApplication::sendEvent(w, &e);
}

TEST(Calculadora, JanelaPorTeclasEBotoes)
{
    platform::ScriptedMessageBox caixas;
    TFrmCalculadora* j = TFrmCalculadora::Abrir();
    TFrmCalculadora::estado().limpar();
    tecla(j->EdVisor, Qt::Key_2, QStringLiteral("2"));
    tecla(j->EdVisor, Qt::Key_0, QStringLiteral("0"));
    tecla(j->EdVisor, Qt::Key_0, QStringLiteral("0"));
    tecla(j->EdVisor, Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
    j->botao(QStringLiteral("Btn1"))->click();
    j->botao(QStringLiteral("Btn0"))->click();
    tecla(j->EdVisor, Qt::Key_P, QStringLiteral("p"));
    EXPECT_EQ(j->LbVisor->text(), QStringLiteral("20"));
    EXPECT_TRUE(j->EdVisor->text().isEmpty());   // keys do not reach the edit's text
    tecla(j->EdVisor, Qt::Key_Plus, QStringLiteral("+"));
    tecla(j->EdVisor, Qt::Key_Plus, QStringLiteral("+"));
    tecla(j->EdVisor, Qt::Key_1, QStringLiteral("1"));
    tecla(j->EdVisor, Qt::Key_Delete, QString(), Qt::KeypadModifier);   // the pad's decimal key
    tecla(j->EdVisor, Qt::Key_5, QStringLiteral("5"));
    tecla(j->EdVisor, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(j->LbVisor->text(), QStringLiteral("21,5"));
    funcoes::CapturarJanela(*j, QStringLiteral("calculadora.png"));
    j->copiar();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("21,5"));
    tecla(j->EdVisor, Qt::Key_Escape);
    EXPECT_EQ(j->LbVisor->text(), QStringLiteral("0"));
    EXPECT_EQ(TFrmCalculadora::Abrir(), j);   // one window
    j->close();
    EXPECT_EQ(caixas.count(), 0);
}

// Keys typed at the window after what it cannot go on with (the division's message, an empty
// clipboard pasted): the next number or operation is typed and worked out, and no box says the
// display is no number.
TEST(Calculadora, JanelaSegueDepoisDaDivisaoPorZeroEDeUmaColagemVazia)
{
    platform::ScriptedMessageBox caixas;
    TFrmCalculadora* j = TFrmCalculadora::Abrir();
    struct Caso {
        const char* teclas;       // "V" pastes the clipboard, emptied first; "B" is Backspace
        const char* visor;
    } casos[] = {
        {"0X39X", "0,0256410256410256"},   // 1/0, then 39 and 1/x
        {"0X,5X", "2"},                    // the comma starts the next number too
        {"5VX", "0,2"},                    // the empty paste keeps the 5
        {"0X+5=", "5"},                    // an operation on the message takes the accumulator's 0
        {"0XB", "0"},                      // Backspace takes the message whole
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.teclas);
        TFrmCalculadora::estado().limpar();
        QApplication::clipboard()->clear();
        for (const char* k = c.teclas; *k; ++k) {
            if (*k == 'V')
                tecla(j->EdVisor, Qt::Key_V, QStringLiteral("v"), Qt::ControlModifier);
            else if (*k == ',')
                tecla(j->EdVisor, Qt::Key_Comma, QStringLiteral(","));
            else if (*k == 'X')
                tecla(j->EdVisor, Qt::Key_X, QStringLiteral("x"));
            else if (*k == 'B')
                tecla(j->EdVisor, Qt::Key_Backspace, QStringLiteral("\b"));
            else if (*k == '+' || *k == '=')
                tecla(j->EdVisor, *k == '+' ? Qt::Key_Plus : Qt::Key_Return, QString(QChar(*k)));
            else
                tecla(j->EdVisor, Qt::Key_0 + (*k - '0'), QString(QChar(*k)));
        }
        EXPECT_EQ(j->LbVisor->text(), QString::fromLatin1(c.visor));
    }
    j->close();
    EXPECT_EQ(caixas.count(), 0);
}

}  // namespace
