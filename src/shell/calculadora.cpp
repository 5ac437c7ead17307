/*
 * Runs a four-function calculator with a decimal comma, whose display is a text edited key by key.
 * Keys reach the editing and operation methods through tecla, which teclas feeds from a string. An
 * operator is not calculated when pressed: it waits in opr_ until the next operation, when
 * computar reads the display, notes the operand on the tape and applies it to result_. mode_ tells
 * whether the next digit extends the display (0, or 2 after a comma) or replaces it (1, after an
 * operation).
 */
#include "shell/calculadora.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
const QString kDivisaoPorZero = QStringLiteral("Divisão por Zero !");
}

Calculadora::Calculadora() { limparFita(); }

QString Calculadora::formatar(long double v)
{
    if (v == 0)
        v = 0;   // no "-0"
    char buf[64];
    // Fifteen significant digits hide binary rounding. The exponent and point are then rewritten
    // into the form lerVisor reads back: 1.5e-07 becomes "1,5E-07" and 1e+20 becomes "1E20".
    std::snprintf(buf, sizeof buf, "%.15Lg", v);
    QString s = QString::fromLatin1(buf);
    s.replace(QStringLiteral("e+"), QStringLiteral("E")).replace(QStringLiteral("e-"), QStringLiteral("E-"));
    s.replace(u'.', u',');
    return s;
}

void Calculadora::digito(int d)
{
    const QString t = QString::number(d);
    // the division's message is no number to go on typing: the digit starts the next one
    if (mode_ == 0)
        visor_ = visor_ == QLatin1String("0") || visor_ == kDivisaoPorZero ? t : visor_ + t;
    else if (mode_ == 2)
        visor_ += t;
    else
        visor_ = t;
    // Until start_ is lifted, the operators, root, reciprocal and percentage calculate nothing.
    start_ = false;
    mode_ = 0;
}

void Calculadora::virgula()
{
    // After an operation (or the division's message) the comma begins the next number, it does not
    // extend what is shown.
    if (mode_ == 1 || visor_ == kDivisaoPorZero) {
        visor_ = QStringLiteral("0,");
        mode_ = 2;
        return;
    }
    if (visor_.contains(u',')) {
        bipe();
        return;
    }
    mode_ = 2;
    visor_ += u',';
}

// Applies the operator already waiting, then stores this one. For 2 + 3 =, the "+" adds 2 to
// result_ under "Num", and the "=" adds 3 under "BtnAdic", showing 5. A second operator pressed
// straight after the first (mode_ 1) only replaces it, so the displayed number is not applied
// twice.
void Calculadora::operacao(const QString& botao)
{
    if (start_) {
        bipe();
        return;
    }
    if (mode_ != 1)
        computar();
    mode_ = 1;
    opr_ = botao;
}

void Calculadora::raiz()
{
    if (!start_) {
        opr_ = QStringLiteral("BtnRaiz");
        computar();
    }
    mode_ = 0;
    // "Equal" matches no branch of computar or escreverFita, so the next operator goes on from
    // result_ as it stands and adds no tape line.
    opr_ = QStringLiteral("Equal");
}

void Calculadora::reciproca()
{
    if (!start_) {
        opr_ = QStringLiteral("BtnReciproca");
        computar();
    }
    mode_ = 0;
    opr_ = QStringLiteral("Equal");
}

// Multiplies result_ by a hundredth of the display, whatever operator was waiting: with 200 in
// result_ and 10 shown, the display becomes 0,1 and the result 20.
void Calculadora::porcentagem()
{
    if (start_) {
        bipe();
        return;
    }
    long double v = 0;
    if (lerVisor(&v))
        visor_ = formatar(v / 100);
    opr_ = QStringLiteral("BtnMult");
    computar();
    mode_ = 0;
    opr_ = QStringLiteral("Percent");
}

void Calculadora::sinal()
{
    if (visor_ == QLatin1String("0")) {
        bipe();
        return;
    }
    if (visor_.contains(u'-'))
        visor_.remove(0, 1);
    else
        visor_.prepend(u'-');
}

void Calculadora::backspace()
{
    // the division's message goes whole: a part of it would be no number either
    if (visor_ == kDivisaoPorZero) {
        visor_ = QStringLiteral("0");
        return;
    }
    if (visor_.size() < 2) {
        visor_ = QStringLiteral("0");
        bipe();
        return;
    }
    visor_.chop(1);
}

void Calculadora::limpar()
{
    mode_ = 0;
    result_ = 0;
    opr_ = QStringLiteral("Num");
    start_ = true;
    visor_ = QStringLiteral("0");
}

// Unlike limpar, keeps result_ and start_. The waiting operator is dropped for "Num", so the next
// number is added to result_.
void Calculadora::limparEntrada()
{
    mode_ = 0;
    opr_ = QStringLiteral("Num");
    visor_ = QStringLiteral("0");
}

void Calculadora::fechar()
{
    result_ = 0;
    mode_ = 0;
    opr_ = QStringLiteral("Num");
    start_ = true;
    visor_ = QStringLiteral("0");
}

// Fills both lists with kLinhasFita empty lines, because escreverFita assigns by index and needs
// the lines to exist.
void Calculadora::limparFita()
{
    fita_.clear();
    fitaDigitos_.clear();
    for (int i = 0; i < kLinhasFita; ++i) {
        fita_ << QString();
        fitaDigitos_ << QString();
    }
    linhaAtual_ = 0;
}

void Calculadora::escreverFita()
{
    QString s;
    if (opr_ == QLatin1String("Num") || opr_ == QLatin1String("BtnAdic"))
        s = QStringLiteral("+");
    else if (opr_ == QLatin1String("BtnSub"))
        s = QStringLiteral("-");
    else if (opr_ == QLatin1String("BtnMult"))
        s = QStringLiteral("x");
    else if (opr_ == QLatin1String("BtnDiv"))
        s = QStringLiteral("/");
    else if (opr_ == QLatin1String("BtnReciproca"))
        s = QStringLiteral("1/x");
    else if (opr_ == QLatin1String("BtnRaiz"))
        s = QStringLiteral("R");
    else if (opr_ == QLatin1String("BtnIgual"))
        s = QStringLiteral("=");
    else
        return;
    // A full tape is emptied and writing starts again at its top line.
    if (linhaAtual_ > kLinhasFita - 1)
        limparFita();
    fita_[linhaAtual_] = visor_;
    fitaDigitos_[linhaAtual_] = s;
    ++linhaAtual_;
}

// The display may hold a pasted text: it must be a number in the decimal-comma form. The division's
// message stands for the accumulator it left, 0.
bool Calculadora::lerVisor(long double* v) const
{
    if (visor_ == kDivisaoPorZero) {
        *v = 0;
        return true;
    }
    // Accepts "12,", ",5" and "1,5E-07"; refuses an empty text and any point, so "1.234,5" is no
    // number.
    static const QRegularExpression numero(QStringLiteral("^[-+]?(\\d+,?\\d*|,\\d+)(E[-+]?\\d+)?$"));
    const QString t = visor_.trimmed();
    if (!numero.match(t).hasMatch())
        return false;
    *v = std::strtold(QString(t).replace(u',', u'.').toLatin1().constData(), nullptr);
    // An exponent too large for the type reads as infinity, which is refused too.
    return std::isfinite(*v);
}

void Calculadora::computar()
{
    long double v = 0;
    const QString t = visor_.trimmed();
    if (!lerVisor(&v)) {
        erro(QStringLiteral("\"%1\" não é um número válido.").arg(t));
        return;
    }
    if (opr_ == QLatin1String("BtnRaiz") && v < 0) {
        erro(QStringLiteral("Não existe raiz quadrada de número negativo (%1).").arg(t));
        return;
    }
    // Written after the checks, so a refused number leaves no tape line, and before the
    // calculation, while visor_ still holds the operand.
    escreverFita();
    if (opr_ == QLatin1String("Num") || opr_ == QLatin1String("BtnAdic")) {
        result_ += v;
    } else if (opr_ == QLatin1String("BtnSub")) {
        result_ -= v;
    } else if (opr_ == QLatin1String("BtnMult")) {
        result_ *= v;
    } else if (opr_ == QLatin1String("BtnDiv") || opr_ == QLatin1String("BtnReciproca")) {
        if (v == 0) {
            // The accumulator restarts at 0, the value lerVisor gives for the message, so a
            // following operator can go on from it.
            result_ = 0;
            visor_ = kDivisaoPorZero;
            bipe();
            return;
        }
        result_ = opr_ == QLatin1String("BtnDiv") ? result_ / v : 1 / v;
    } else if (opr_ == QLatin1String("BtnRaiz")) {
        result_ = std::sqrt(v);
    } else if (opr_ == QLatin1String("BtnIgual")) {
        result_ = v;
    }
    visor_ = formatar(result_);
}

bool Calculadora::tecla(int key, const QString& texto, bool tecladoNumerico)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        digito(key - Qt::Key_0);
        return true;
    }
    switch (key) {
    case Qt::Key_Return: case Qt::Key_Enter: operacao(QStringLiteral("BtnIgual")); return true;
    case Qt::Key_Asterisk: operacao(QStringLiteral("BtnMult")); return true;
    case Qt::Key_Plus: operacao(QStringLiteral("BtnAdic")); return true;
    case Qt::Key_Minus: operacao(QStringLiteral("BtnSub")); return true;
    case Qt::Key_Slash: operacao(QStringLiteral("BtnDiv")); return true;
    case Qt::Key_Comma: case Qt::Key_Period: case Qt::Key_Delete:
        // Delete counts as the comma only on the numeric keypad; elsewhere false tells the caller
        // the key was not used.
        if (key == Qt::Key_Delete && !tecladoNumerico)
            return false;
        virgula();
        return true;
    case Qt::Key_Backspace: backspace(); return true;
    case Qt::Key_C: case Qt::Key_Escape: limpar(); return true;
    case Qt::Key_E: limparEntrada(); return true;
    case Qt::Key_S: raiz(); return true;
    case Qt::Key_X: reciproca(); return true;
    case Qt::Key_P: porcentagem(); return true;
    case Qt::Key_Backslash: sinal(); return true;
    default: break;
    }
    (void)texto;
    return false;
}

void Calculadora::teclas(const QString& sequencia)
{
    for (QChar ch : sequencia) {
        // "=" is turned into Return because tecla has no case for it; a character tecla does not
        // know is passed over.
        int key = 0;
        if (ch == u'\n')
            key = Qt::Key_Return;
        else if (ch == u'\b')
            key = Qt::Key_Backspace;
        else if (ch == u'=')
            key = Qt::Key_Return;
        else if (ch.isLetter())
            key = Qt::Key_A + (ch.toUpper().unicode() - u'A');
        else
            key = ch.unicode();   // digits and signs: Qt's key codes are their ASCII codes
        tecla(key, QString(ch));
    }
}
