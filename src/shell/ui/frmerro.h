#pragma once
// The error window the main window opens for other forms.

#include <QDialog>

class QPlainTextEdit;

class TFrmErro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmErro(QWidget* parent = nullptr);
    QPlainTextEdit* msgErro = nullptr;
    QString telaErro;   // the screen where the error happened (kept, not shown)
};

namespace funcoes {
// Shows the message modally.
void FormErro(const QString& mensagem, const QString& tela, QWidget* pai = nullptr);
}
