#pragma once
// The login dialog of the user-access component (three tries, then the program ends), the password
// change, the manager-password dialog and the users and profiles form with the rights tree.

#include <QDialog>
#include <QString>

class QLineEdit;
class QLabel;

namespace platform {
class ControleAcesso;
}

namespace shell {

class FrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit FrmLogin(platform::ControleAcesso& uc, QWidget* parent = nullptr);
    QLineEdit* EdtLogin() const { return login_; }
    QLineEdit* EdtSenha() const { return senha_; }
    QLabel* LblMensagem() const { return mensagem_; }
    bool Esgotado() const { return esgotado_; }
    void Confirmar();

private:
    platform::ControleAcesso& uc_;
    QLineEdit* login_;
    QLineEdit* senha_;
    QLabel* mensagem_;
    bool esgotado_ = false;
};

// The picture file shown on top of the login window (the partner's logo); empty: none.
QString& ImagemTopoLogin();

class ConjuntoParametros;
// The station's automatic login (autologin, AUTOLOGIN_USERLOGIN and the protected
// AUTOLOGIN_USERSENHA of the fiscal parameters): true when it logged the user in.
bool LoginAutomatico(platform::ControleAcesso& uc, const ConjuntoParametros& parametrosNfe);

// Runs the login (and the forced password change); false when the program must end.
bool ExecutarLogin(platform::ControleAcesso& uc, QWidget* parent = nullptr);
bool TrocarSenha(platform::ControleAcesso& uc, bool obrigatoria, QWidget* parent = nullptr);

class TFrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TFrmSenha(QWidget* parent = nullptr);
    QLineEdit* USUARIO_PK;
    QLineEdit* SENHA_PK;
    int Tentativas() const;
    void OKClick();

private:
    struct Estado;
    Estado* estado_;
};

// Users and profiles with the rights of every menu entry and the extra rights. A group's box ticks
// and clears its entries; a profile saved without "Logoff" is questioned first.
inline constexpr const char* kPerfilSemLogoff =
    "Este perfil não tem o direito \"Logoff\" (Utilitários > Segurança > Logoff): quem o usar só troca de usuário "
    "fechando o sistema. Deseja gravar assim mesmo?";
class FrmUsuarios : public QDialog {
    Q_OBJECT
public:
    FrmUsuarios(platform::ControleAcesso& uc, bool perfis, QWidget* parent = nullptr);
};

// The action log.
class FrmLogSistema : public QDialog {
    Q_OBJECT
public:
    FrmLogSistema(platform::ControleAcesso& uc, QWidget* parent = nullptr);
};

}  // namespace shell
