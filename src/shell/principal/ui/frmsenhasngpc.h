#pragma once
// The password dialog of the SNGPC operations: OK compares the typed text with the station's SNGPC
// password (stored protected) and sets CONFIRMA; OK and Escape close it. With no password stored
// nothing can match: the dialog says where the password is set instead of refusing in silence.

#include <QDialog>
#include <QString>

class QLineEdit;

namespace shell {

class TFrmSenhaSNGPC : public QDialog {
    Q_OBJECT
public:
    TFrmSenhaSNGPC(QString senhaArmazenada, QWidget* parent = nullptr);
    int CONFIRMA = 0;
    QLineEdit* Senha() const { return senha_; }
    // OK's comparison, without the message: true when the password matches.
    bool Conferir();
    static inline const QString kSenhaIncorreta = QStringLiteral("Senha incorreta, Operação Cancelada!");
    // No password stored: every entry would be refused (the text says where it is set).
    static bool SemSenha(const QString& armazenada);
    static QString TextoSemSenha();

private:
    QString armazenada_;
    QLineEdit* senha_;
};

}  // namespace shell
