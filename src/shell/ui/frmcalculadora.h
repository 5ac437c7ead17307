#pragma once
// The calculator window: display, paper tape, buttons and menu over the program's one
// calculator state. Keys typed on its focus edit act as the buttons.

#include "shell/calculadora.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmCalculadora : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalculadora(QWidget* parent = nullptr);
    ~TFrmCalculadora() override;

    // Opens the single calculator (or brings it forward).
    static TFrmCalculadora* Abrir(QWidget* pai = nullptr);
    static Calculadora& estado();

    QLabel* LbVisor = nullptr;
    QLineEdit* EdVisor = nullptr;
    QPlainTextEdit* Fita = nullptr;
    QPlainTextEdit* FitaDigitos = nullptr;
    QPushButton* botao(const QString& nome) const;

    void copiar();
    void colar();
    void atualizar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override { close(); }
};
