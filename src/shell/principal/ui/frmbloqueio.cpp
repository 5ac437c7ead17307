/*
 * Paints and runs a full-screen lock that is left by any input, by a password or by a manager's
 * release, depending on how it was configured. SuspenderCaixa and LiberarAcao each build a dialog
 * on the stack, give it the company logo, call Configurar and then block in ExibirTelaBloqueio
 * until it is left. Keys and clicks that reach the dialog go through Atividade, which closes the
 * screen or brings up the password panel. BTConfirmarClick hands what was typed to regra, and only
 * its Liberado answer accepts the dialog. One timer refreshes the clock, another turns the logo by
 * repainting with the next frame number.
 */
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/ui/janela_mdi.h"

#include "platform/acesso/controle_acesso.h"
#include "shell/estacao.h"
#include "shell/funcoes_texto.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/menu/menu.h"
#include "shell/principal/parametros/dmgerais.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QDate>
#include <QFontMetrics>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace shell {

// Composes the names that PinturaBloqueio later takes apart again by prefix and suffix, so the two
// must change together. A suspension on 24 December gives "fundo_natal", "gradiente_natal" and
// "logo_animado_natal"; a release in May gives "fundo", "gradiente" and "logo".
ImagensBloqueio ImagensTelaBloqueio(UFuncoesUsuarios::TTipoBloqueio tipo, const QDate& hoje)
{
    ImagensBloqueio i;
    i.natal = hoje.month() == 12;
    i.animado = tipo != UFuncoesUsuarios::TTipoBloqueio::wLiberacao;
    const QString sufixo = i.natal ? QStringLiteral("_natal") : QString();
    i.fundo = QStringLiteral("fundo") + sufixo;
    i.gradiente = QStringLiteral("gradiente") + sufixo;
    // The parentheses matter: without them the suffix would join the still logo's name alone, and
    // the animated one would lose its December variant.
    i.logo = (i.animado ? QStringLiteral("logo_animado") : QStringLiteral("logo")) + sufixo;
    return i;
}

// Draws the picture from scratch on each call; nothing is loaded or cached. A name starting with
// neither "logo" nor "fundo" is painted as the gradient.
QPixmap PinturaBloqueio(const QString& nome, const QSize& tamanho, int quadro)
{
    // An empty size becomes 1x1, because a painter cannot open on a null pixmap.
    QPixmap p(tamanho.isEmpty() ? QSize(1, 1) : tamanho);
    const bool natal = nome.endsWith(QLatin1String("_natal"));
    // The logo is drawn over a transparent ground (filled before any painter opens on it).
    if (nome.startsWith(QLatin1String("logo"))) p.fill(Qt::transparent);
    QPainter g(&p);
    const QRect r(QPoint(0, 0), p.size());
    if (nome.startsWith(QLatin1String("logo"))) {
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(natal ? QColor(0xC6, 0x28, 0x28) : QColor(0xFF, 0xFF, 0xFF));
        QFont f = g.font();
        f.setBold(true);
        // as large as the square holds, the name whole inside the ring
        int px = std::max(12, r.height() / 2);
        // Starts at half the height, at least 12 pixels, and shrinks one pixel at a time until the
        // text takes three quarters of the width or less, stopping at 8 pixels even if it is still
        // wider.
        f.setPixelSize(px);
        while (px > 8 && QFontMetrics(f).horizontalAdvance(QStringLiteral("QVR")) > r.width() * 3 / 4) f.setPixelSize(--px);
        g.setFont(f);
        g.drawText(r, Qt::AlignCenter, QStringLiteral("QVR"));
        if (nome.startsWith(QLatin1String("logo_animado"))) {
            // A ring turning around the name, one step per frame.
            const int passo = ((quadro % kQuadrosLogoAnimado) + kQuadrosLogoAnimado) % kQuadrosLogoAnimado;
            // The step above is reduced twice so that a negative frame stays in range too: -1
            // gives -1, then 35, the last frame.
            QPen caneta(natal ? QColor(0xFF, 0xD5, 0x4F) : QColor(0x4F, 0xC3, 0xF7));
            caneta.setWidth(std::max(2, r.width() / 24));
            caneta.setCapStyle(Qt::RoundCap);
            g.setPen(caneta);
            // The ring is drawn in from the edges by a whole pen width, since the stroke spreads
            // to both sides of its line and would be cut off at the pixmap's border.
            const int m = caneta.width();
            const QRect anel = r.adjusted(m, m, -m, -m);
            // Arc angles are in sixteenths of a degree, 5760 to the full circle. With 36 frames a
            // step is 160, or 10 degrees, and the minus sign turns it clockwise. Both arcs span
            // 1440 (90 degrees) and start 2880 (180 degrees) apart, so they stay opposite each
            // other.
            g.drawArc(anel, -passo * (5760 / kQuadrosLogoAnimado), 1440);
            g.drawArc(anel, -passo * (5760 / kQuadrosLogoAnimado) + 2880, 1440);
        }
        return p;
    }
    const bool fundo = nome.startsWith(QLatin1String("fundo"));
    // The background runs diagonally from corner to corner, the gradient straight down.
    QLinearGradient l(r.topLeft(), fundo ? r.bottomRight() : r.bottomLeft());
    if (natal) {
        l.setColorAt(0, fundo ? QColor(0x1B, 0x5E, 0x20) : QColor(0x8E, 0x1B, 0x1B));
        l.setColorAt(1, fundo ? QColor(0x0B, 0x2A, 0x0E) : QColor(0x3E, 0x0A, 0x0A));
    } else {
        l.setColorAt(0, fundo ? QColor(0x1E, 0x2A, 0x38) : QColor(0x2E, 0x4A, 0x6B));
        l.setColorAt(1, fundo ? QColor(0x0D, 0x14, 0x1C) : QColor(0x14, 0x22, 0x33));
    }
    g.fillRect(r, l);
    return p;
}

// The caption of the right being released, as the profile editor lists it.
QString LegendaDaAcao(const QString& acao) { return UFuncoesUsuarios::LegendaDireito(acao); }

// A modal widget that exists but is hidden does not count, as a lock opened over it would have no
// visible window beneath.
QWidget* JanelaParaBloqueio(QWidget* principal)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : principal;
}

TFrmTelaBloqueioSuspender::TFrmTelaBloqueioSuspender(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTelaBloqueioSuspender"));
    // its keys are its own: Alt+F4 and Ctrl+F4 are swallowed, Esc is a release's cancel
    funcoes::ManterTeclasDeFechar(this);
    setFocusPolicy(Qt::StrongFocus);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Dialog);
    setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    // A starting value so that the pictures have names before Configurar is called; Configurar
    // chooses them again for the real kind.
    imagens = ImagensTelaBloqueio(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, QDate::currentDate());
    auto* l = new QVBoxLayout(this);
    LabelTopo = new QLabel(QStringLiteral("CAIXA LIVRE"), this);
    LabelTopo->setAlignment(Qt::AlignCenter);
    LabelTopo->setStyleSheet(QStringLiteral("font-size:40px; font-weight:bold"));
    l->addWidget(LabelTopo);
    l->addStretch();
    GBLogin = new QWidget(this);
    GBLogin->setObjectName(QStringLiteral("GBLogin"));
    GBLogin->setStyleSheet(QStringLiteral("background:#2E3E52;"));
    auto* g = new QGridLayout(GBLogin);
    // a panel wide enough for the explanation of a release in a few lines
    GBLogin->setFixedWidth(kLarguraPainel);
    LabelAcao = new QLabel(GBLogin);
    LabelAcao->setObjectName(QStringLiteral("LabelAcao"));
    LabelAcao->setWordWrap(true);
    LabelAcao->setStyleSheet(QStringLiteral("font-weight:bold"));
    g->addWidget(LabelAcao, 0, 0, 1, 3);
    EdtUsuario = new QLineEdit(GBLogin);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    EdtUsuario->setPlaceholderText(QStringLiteral("Login do gerente"));
    g->addWidget(EdtUsuario, 1, 0, 1, 3);
    EdtPass = new QLineEdit(GBLogin);
    EdtPass->setObjectName(QStringLiteral("EdtPass"));
    EdtPass->setEchoMode(QLineEdit::Password);
    g->addWidget(EdtPass, 2, 0, 1, 3);
    // Lays out 1 to 9 in rows of three and 0 last: i = 5 lands in row 4, column 1, and i = 10
    // gives digit 0 in row 6, column 0, just above the buttons of row 7.
    for (int i = 1; i <= 10; ++i) {
        const int d = i % 10;
        auto* b = new QPushButton(QString::number(d), GBLogin);
        b->setObjectName(QStringLiteral("BTNum%1").arg(d));
        // The digit buttons take no focus, so the cursor stays in the field being typed in. Their
        // digits go to the password even while the login field has the focus.
        b->setFocusPolicy(Qt::NoFocus);
        g->addWidget(b, 3 + (i - 1) / 3, (i - 1) % 3);
        connect(b, &QPushButton::clicked, this, [this, d] { EdtPass->insert(QString::number(d)); });
    }
    auto* ok = new QPushButton(QStringLiteral("Confirmar"), GBLogin);
    ok->setObjectName(QStringLiteral("BTConfirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), GBLogin);
    cancelar->setObjectName(QStringLiteral("BTCancelar"));
    g->addWidget(ok, 7, 0, 1, 2);
    g->addWidget(cancelar, 7, 2);
    l->addWidget(GBLogin, 0, Qt::AlignCenter);
    l->addStretch();
    LabelHora = new QLabel(this);
    LabelHora->setStyleSheet(QStringLiteral("font-size:48px"));
    LabelData = new QLabel(this);
    l->addWidget(LabelHora);
    l->addWidget(LabelData);
    connect(ok, &QPushButton::clicked, this, &TFrmTelaBloqueioSuspender::BTConfirmarClick);
    // Cancelling a release ends the dialog; for the other kinds it just puts the panel away, and
    // the screen stays locked until the next input calls Atividade.
    connect(cancelar, &QPushButton::clicked, this, [this] {
        if (regra.tipo == UFuncoesUsuarios::TTipoBloqueio::wLiberacao) reject();
        else GBLogin->hide();
    });
    // Created stopped; Configurar starts it for the kinds with the animated logo. At 80 ms a
    // frame, the 36 frames make a full turn in about 2.9 seconds.
    animacao_ = new QTimer(this);
    animacao_->setInterval(80);
    connect(animacao_, &QTimer::timeout, this, [this] {
        quadro_ = (quadro_ + 1) % kQuadrosLogoAnimado;
        update();
    });
    auto* t = new QTimer(this);
    // Ticking four times a second keeps the shown minute from lagging noticeably behind the real
    // one.
    t->setInterval(250);
    connect(t, &QTimer::timeout, this, [this] { AtualizarRelogio(QDateTime::currentDateTime()); });
    t->start();
    AtualizarRelogio(QDateTime::currentDateTime());
    regra.estacao = funcoes::LerEstacao();
}

// Sets up the screen for one kind and is to be called before it is shown. `login` tells whether
// leaving needs a password: when false, the first input closes the screen. `acao` is kept in the
// rule, and shown as a caption for a release.
void TFrmTelaBloqueioSuspender::Configurar(UFuncoesUsuarios::TTipoBloqueio tipo, bool login, const QString& usuario,
                                           const QString& legendaLogin, const QString& topo, const QString& acao)
{
    regra.tipo = tipo;
    imagens = ImagensTelaBloqueio(tipo, QDate::currentDate());
    if (imagens.animado) animacao_->start();
    else animacao_->stop();
    update();
    regra.pUsuario = usuario;
    regra.pObjectName = acao;
    pLogin = login;
    LabelTopo->setText(topo);
    GBLogin->setToolTip(legendaLogin);
    // Settled before the focus is chosen at the end. That choice asks isVisibleTo rather than
    // isVisible, which stays false for a child until the dialog itself is on screen.
    GBLogin->setVisible(tipo == UFuncoesUsuarios::TTipoBloqueio::wLiberacao);
    const bool liberacao = tipo == UFuncoesUsuarios::TTipoBloqueio::wLiberacao;
    LabelAcao->setVisible(liberacao);
    EdtUsuario->setVisible(liberacao);
    EdtUsuario->clear();
    if (liberacao) {
        LabelAcao->setText(QStringLiteral("Liberar: ") + LegendaDaAcao(acao) +
                           QStringLiteral("\nInforme o login e a senha de um gerente (ou a senha de identificação de um "
                                          "vendedor gerente)."));
        EdtPass->setPlaceholderText(QStringLiteral("Senha"));
        // a wrapped text's height is not asked of it by the centred panel: it is given here
        const QMargins m = GBLogin->layout()->contentsMargins();
        // The label gets the panel's width less its margins: with 9 pixels on both sides, 460
        // leaves 442 to wrap the text in.
        LabelAcao->setMinimumHeight(LabelAcao->heightForWidth(kLarguraPainel - m.left() - m.right()));
    }
    EdtPass->clear();
    // the keys of a screen without the password reach the screen itself, not the hidden field
    if (GBLogin->isVisibleTo(this)) (liberacao ? EdtUsuario : EdtPass)->setFocus();
    else setFocus();
}

// The label is created on the first call and reused afterwards; an empty picture hides it again.
void TFrmTelaBloqueioSuspender::DefinirLogoEmpresa(const QByteArray& imagem)
{
    // A missing or unreadable picture leaves the screen whole, without a message.
    QPixmap logo;
    if (!imagem.isEmpty()) logo.loadFromData(imagem);
    if (!ImageLogoEmpresa) {
        ImageLogoEmpresa = new QLabel(this);
        ImageLogoEmpresa->setObjectName(QStringLiteral("ImageLogoEmpresa"));
        ImageLogoEmpresa->setAlignment(Qt::AlignCenter);
    }
    ImageLogoEmpresa->setPixmap(logo);
    ImageLogoEmpresa->setVisible(!logo.isNull());
    ImageLogoEmpresa->setGeometry(width() / 2, 0, width() - width() / 2, height());
    update();
}

void TFrmTelaBloqueioSuspender::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.drawPixmap(0, 0, PinturaBloqueio(imagens.fundo, size()));
    // The gradient covers the right half; with the company's logo it is the logo's background.
    const int meio = width() / 2;
    // The right half takes the remainder, not another width / 2, so an odd width leaves no bare
    // column: 1367 splits into 683 and 684.
    g.drawPixmap(meio, 0, PinturaBloqueio(imagens.gradiente, QSize(width() - meio, height())));
    const QRect logo = AreaLogo();
    g.drawPixmap(logo.topLeft(), PinturaBloqueio(imagens.logo, logo.size(), quadro_));
}

QRect TFrmTelaBloqueioSuspender::AreaLogo() const
{
    // centred in the room left of the centred panel, so that neither covers the other
    const int espaco = std::max(0, (width() - kLarguraPainel) / 2);
    // At 1920x1080 the room is (1920 - 460) / 2 = 730, so the side is min(547, 360) = 360 and the
    // square sits at (185, 360). A window no wider than the panel leaves no room, and the side
    // stays at 1 pixel.
    const int lado = std::max(1, std::min(espaco * 3 / 4, height() / 3));
    return QRect((espaco - lado) / 2, (height() - lado) / 2, lado, lado);
}

void TFrmTelaBloqueioSuspender::AtualizarRelogio(const QDateTime& agora)
{
    const QDate d = agora.date();
    LabelHora->setText(agora.time().toString(QStringLiteral("HH:mm")));
    LabelData->setText(QStringLiteral("%1, %2 de %3 de %4.")
                           .arg(funcoes::DiaExtenso2(d))
                           .arg(d.day())
                           .arg(funcoes::MesExtenso(d.month()))
                           .arg(d.year()));
}

// Once the panel is up further inputs change nothing here, so a password being typed is not wiped.
// For a release the panel is visible from the start.
void TFrmTelaBloqueioSuspender::Atividade()
{
    if (!pLogin) {
        reject();
        return;
    }
    if (!GBLogin->isVisible()) {
        GBLogin->show();
        EdtPass->clear();
        EdtPass->setFocus();
    }
}

void TFrmTelaBloqueioSuspender::BTConfirmarClick()
{
    // A login of blanks alone counts as empty, and the password is then checked by itself through
    // Confirmar.
    const bool porLogin =
        regra.tipo == UFuncoesUsuarios::TTipoBloqueio::wLiberacao && !EdtUsuario->text().trimmed().isEmpty();
    const auto r = porLogin ? regra.ConfirmarLogin(EdtUsuario->text(), EdtPass->text()) : regra.Confirmar(EdtPass->text());
    if (r == UFuncoesUsuarios::LiberacaoBloqueio::Liberado) {
        accept();
        return;
    }
    // The rule's own text, when it has one, replaces the standard wrong-password message.
    funcoes::Alerta(r == UFuncoesUsuarios::LiberacaoBloqueio::SenhaIncorreta && !regra.bloqueio.isEmpty()
                        ? regra.bloqueio
                        : UFuncoesUsuarios::LiberacaoBloqueio::Mensagem(r));
    // The login is left in place, so a retry needs only the password.
    EdtPass->clear();
    EdtPass->setFocus();
}

void TFrmTelaBloqueioSuspender::keyPressEvent(QKeyEvent* e)
{
    // Handled here and never passed on, since QDialog would reject on Esc and so let a suspension
    // be left without its password.
    if (e->key() == Qt::Key_Escape) {
        if (regra.tipo == UFuncoesUsuarios::TTipoBloqueio::wLiberacao) reject();
        else Atividade();
        return;
    }
    // With the panel hidden, Enter counts as any other key and wakes the screen. With it up, an
    // empty password is never submitted.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && GBLogin->isVisible()) {
        // Enter in the login goes on to the password
        if (EdtUsuario->hasFocus() && EdtPass->text().isEmpty()) EdtPass->setFocus();
        else if (!EdtPass->text().isEmpty()) BTConfirmarClick();
        return;
    }
    // The key that wakes the screen is spent on that and is not entered in the password field.
    Atividade();
}

void TFrmTelaBloqueioSuspender::mousePressEvent(QMouseEvent* e)
{
    // a click wakes the screen as a key does (the password asked where one is needed)
    QDialog::mousePressEvent(e);
    Atividade();
}

void TFrmTelaBloqueioSuspender::closeEvent(QCloseEvent* e)
{
    // Alt+F4 and the like: a suspension with a login is left only by a release.
    if (result() == QDialog::Accepted || !pLogin || regra.tipo == UFuncoesUsuarios::TTipoBloqueio::wLiberacao) {
        // For a release this ends as a rejection, so closing the window never grants the action.
        QDialog::closeEvent(e);
        return;
    }
    e->ignore();
}

int ExibirTelaBloqueio(TFrmTelaBloqueioSuspender& f)
{
    // The application's modal window from the moment it is up, taking the keys typed as it opens
    // (the manager's login typed right behind the key that asked the release).
    f.setWindowState(f.windowState() | Qt::WindowFullScreen);
    return funcoes::ExecutarModalDigitado(f, true);
}

// Returns once the screen is left. An empty `login` means no password is asked. The log entry is
// written before the screen opens, because showing it blocks.
void SuspenderCaixa(const QString& login, const QString& nome, const QString& status)
{
    TFrmTelaBloqueioSuspender f;
    if (TDMGerais* dm = DMGerais()) f.DefinirLogoEmpresa(dm->ParametrosNFE().Valor(QStringLiteral("LOGO_PDV")).toByteArray());
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wSuspender, !login.isEmpty(), login, nome, status, QString());
    if (vUserControl()) vUserControl()->Log(QStringLiteral("Suspender caixa"), 1);
    ExibirTelaBloqueio(f);
}

// True only when the rule released the action; Cancel, Esc and closing the window give false. The
// log records the request, whatever its outcome.
bool LiberarAcao(const QString& acao)
{
    TFrmTelaBloqueioSuspender f;
    if (TDMGerais* dm = DMGerais()) f.DefinirLogoEmpresa(dm->ParametrosNFE().Valor(QStringLiteral("LOGO_PDV")).toByteArray());
    f.Configurar(UFuncoesUsuarios::TTipoBloqueio::wLiberacao, true, vUserControl() ? vUserControl()->Login() : QString(),
                 QStringLiteral("Senha de Identificação"), QStringLiteral("LIBERAÇÃO DE SENHA"), acao);
    if (vUserControl()) vUserControl()->Log(QStringLiteral("Liberação de senha"), 1);
    return ExibirTelaBloqueio(f) == QDialog::Accepted;
}

}  // namespace shell
