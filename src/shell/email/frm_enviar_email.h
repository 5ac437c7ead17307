#pragma once
// The small dialog "Enviar Email": recipient, subject and message as the user leaves them.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmEnviarEmail : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEnviarEmail(QWidget* parent = nullptr);
    ~TFrmEnviarEmail() override;

    QLineEdit* email_destinatario;
    QLineEdit* assunto;
    QPlainTextEdit* menssagem;
    QPushButton* enviar;
    bool confirmar = false;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
};

extern TFrmEnviarEmail* FrmEnviarEmail;
