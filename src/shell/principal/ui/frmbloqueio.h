#pragma once
// The full-screen lock screen: screen saver, suspended register and manager release. The release
// rules are LiberacaoBloqueio's; this window shows the clock, the date and the login panel.

#include "shell/principal/acesso/usuarios.h"

#include <QDate>
#include <QDialog>
#include <QPixmap>
#include <QRect>

class QLabel;
class QLineEdit;
class QWidget;
class QTimer;

namespace shell {

// The pictures the lock screen shows: the Christmas variants in December; the still system logo
// for a release, the animated one for the other kinds.
struct ImagensBloqueio {
    QString fundo, gradiente, logo;
    bool natal = false, animado = false;
};
ImagensBloqueio ImagensTelaBloqueio(UFuncoesUsuarios::TTipoBloqueio tipo, const QDate& hoje);
// Paints one of the stored pictures (by its name) at the size given; the animated logo at frame
// `quadro` of its cycle (the still pictures ignore it).
inline constexpr int kQuadrosLogoAnimado = 36;
QPixmap PinturaBloqueio(const QString& nome, const QSize& tamanho, int quadro = 0);

class TFrmTelaBloqueioSuspender : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLarguraPainel = 460;  // the login panel's width
    explicit TFrmTelaBloqueioSuspender(QWidget* parent = nullptr);
    void Configurar(UFuncoesUsuarios::TTipoBloqueio tipo, bool login, const QString& usuario, const QString& legendaLogin,
                    const QString& topo, const QString& acao);
    UFuncoesUsuarios::LiberacaoBloqueio regra;
    bool pLogin = false;
    QLineEdit* EdtPass;
    // The release of an action: what is released, and the manager's login (with the password in
    // EdtPass); left empty, EdtPass takes a salesperson's identification number.
    QLabel* LabelAcao;
    QLineEdit* EdtUsuario;
    QWidget* GBLogin;
    QLabel* LabelTopo;
    QLabel* LabelHora;
    QLabel* LabelData;
    void BTConfirmarClick();
    void Atividade();  // an input while the screen is up
    void AtualizarRelogio(const QDateTime& agora);
    ImagensBloqueio imagens;
    // The company's logo (the picture stored in the station's parameters): with one, the screen is
    // split in halves, the logo on the right.
    void DefinirLogoEmpresa(const QByteArray& imagem);
    QLabel* ImageLogoEmpresa = nullptr;
    // The animated logo's frame (advanced by its timer while the kind shows it).
    int QuadroLogo() const { return quadro_; }
    QTimer* AnimacaoLogo() const { return animacao_; }
    // Where the system's logo is drawn: left of the login panel, clear of it.
    QRect AreaLogo() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    int quadro_ = 0;
    QTimer* animacao_ = nullptr;
};

// The window a lock screen opens over: the modal window on top (a preview, a message) when one is
// open, else `principal`. A lock under it would wait hidden while the window on top no longer
// answers.
QWidget* JanelaParaBloqueio(QWidget* principal);
// The caption a right goes by in the profile editor (the action's name when it has none).
QString LegendaDaAcao(const QString& acao);

// Shows the lock screen full-screen as the application's modal window, until it is left; the
// dialog's result.
int ExibirTelaBloqueio(TFrmTelaBloqueioSuspender& f);

// The openers: the register suspended, the release of an action.
void SuspenderCaixa(const QString& login, const QString& nome, const QString& status);
bool LiberarAcao(const QString& acao);

}  // namespace shell
