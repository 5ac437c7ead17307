#pragma once
// The full-screen lock screen: screen saver, suspended register and manager release. The release
// rules are LiberacaoBloqueio's; this window shows the clock, the date and the login panel.

#include "shell/principal/acesso/usuarios.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QWidget;

namespace shell {

class TFrmTelaBloqueioSuspender : public QDialog {
    Q_OBJECT
public:
    explicit TFrmTelaBloqueioSuspender(QWidget* parent = nullptr);
    void Configurar(UFuncoesUsuarios::TTipoBloqueio tipo, bool login, const QString& usuario, const QString& legendaLogin,
                    const QString& topo, const QString& acao);
    UFuncoesUsuarios::LiberacaoBloqueio regra;
    bool pLogin = false;
    QLineEdit* EdtPass;
    QWidget* GBLogin;
    QLabel* LabelTopo;
    QLabel* LabelHora;
    QLabel* LabelData;
    void BTConfirmarClick();
    void Atividade();  // an input while the screen is up
    void AtualizarRelogio(const QDateTime& agora);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

// The openers: the register suspended, the release of an action.
void SuspenderCaixa(const QString& login, const QString& nome, const QString& status);
bool LiberarAcao(const QString& acao);

}  // namespace shell
