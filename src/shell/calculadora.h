#pragma once
// The calculator with its paper tape: four operations, square root, reciprocal and percentage on
// an extended-precision accumulator shown with at most 15 significant digits (0,1 + 0,2 shows
// 0,3). Each line of the tape holds a number and the operation that was pending when it was taken.

#include <QString>
#include <QStringList>

#include <functional>

class Calculadora {
public:
    static constexpr int kLinhasFita = 15;

    Calculadora();

    // Buttons, by the names of the window's buttons: "BtnAdic", "BtnSub", "BtnMult", "BtnDiv",
    // "BtnIgual".
    void digito(int d);
    void virgula();
    void operacao(const QString& botao);
    void raiz();
    void reciproca();
    void porcentagem();
    void sinal();
    void backspace();
    void limpar();          // C
    void limparEntrada();   // CE
    void limparFita();
    // A key typed on the focus edit (the key's text for printable keys); false when it does nothing.
    bool tecla(int key, const QString& texto, bool tecladoNumerico = false);
    // A whole sequence of key texts ("5+3=", "C" clears, "\n" is Enter).
    void teclas(const QString& sequencia);

    QString copiar() const { return visor_; }
    // The pasted text is shown as it is and taken as the number being typed; an empty clipboard
    // leaves the display as it was (an empty display is no number the next operation can read).
    void colar(const QString& texto)
    {
        if (texto.trimmed().isEmpty())
            return;
        visor_ = texto;
        mode_ = 0;
        start_ = false;
    }
    // Closing the window (and "C" at program level): the state starts again.
    void fechar();

    const QString& visor() const { return visor_; }
    long double resultado() const { return result_; }
    const QStringList& fita() const { return fita_; }
    const QStringList& fitaDigitos() const { return fitaDigitos_; }
    int linhaAtual() const { return linhaAtual_; }

    std::function<void()> bipe = [] {};
    std::function<void(const QString&)> erro = [](const QString&) {};

    static QString formatar(long double v);

private:
    void computar();
    bool lerVisor(long double* v) const;
    void escreverFita();

    long double result_ = 0;
    QString opr_ = QStringLiteral("Num");
    int mode_ = 0;
    bool start_ = true;
    int linhaAtual_ = 0;
    QString visor_ = QStringLiteral("0");
    QStringList fita_, fitaDigitos_;
};
