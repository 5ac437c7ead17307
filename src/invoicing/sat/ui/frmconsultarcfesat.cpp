/*
 * Runs the CF-e query window and its modal answer dialog. IniciarConsulta, RecarregarCaptcha and
 * Consultar each prepare the widgets, make one blocking call on conversa_ and hand the returned
 * page to mostrar, which sets the window for a failure, an answer or a new captcha. After an
 * answer, Consultar sends nothing until the conversation has been forgotten and a captcha loaded
 * again.
 */
#include "invoicing/sat/ui/frmconsultarcfesat.h"

#include "platform/messagebox.h"

#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kTituloConsulta = QStringLiteral("Consultar CF-e");

bool perguntaConsulta(const QString& texto)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Question;
    r.text = texto;
    r.caption = kTituloConsulta;
    r.flags = 36;
    return platform::messageBoxHost()->show(r);
}

}  // namespace

// The page is only read while the dialog is built: its text and cancelled flag go into the
// widgets, and just the site address is kept for a later click.
TfrmRespostaCFe::TfrmRespostaCFe(const consultacfe::PaginaPortal& resposta, const QString& site, QWidget* parent)
    : QDialog(parent), site_(site)
{
    setObjectName(QStringLiteral("frmRespostaCFe"));
    setWindowTitle(QStringLiteral("Resposta - CF-e"));
    resize(760, 560);
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Resposta - Consulta CF-e (SAT)"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    topo->addWidget(titulo, 1);
    auto* fechar = new QPushButton(QStringLiteral("X"));
    topo->addWidget(fechar);
    raiz->addLayout(topo);
    lblSite = new QLabel(QStringLiteral("CF-e CANCELADO!"));
    lblSite->setObjectName(QStringLiteral("lblSite"));
    lblSite->setStyleSheet(QStringLiteral("QLabel { color: red; font: bold 16px; }"));
    lblSite->setCursor(Qt::PointingHandCursor);
    lblSite->setVisible(resposta.cancelado);
    // A QLabel has no clicked signal, so the dialog filters the label's events and eventFilter
    // handles the click.
    lblSite->installEventFilter(this);
    raiz->addWidget(lblSite);
    texto = new QPlainTextEdit(resposta.respostaTexto);
    texto->setReadOnly(true);
    raiz->addWidget(texto, 1);
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}

// A mouse release on the label is consumed even when the address is refused, so an empty or http
// address simply does nothing. Other events go on to QDialog.
bool TfrmRespostaCFe::eventFilter(QObject* o, QEvent* e)
{
    // The site opens in the desktop's browser, and only over https.
    if (o == lblSite && e->type() == QEvent::MouseButtonRelease) {
        const QUrl u(site_);
        if (u.isValid() && u.scheme() == QLatin1String("https")) QDesktopServices::openUrl(u);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// enderecos_ is declared before conversa_, so it is initialised first and copies the addresses
// before they are moved into the conversation. Swapping the two declarations would make it copy
// from a moved-from object.
TFrmConsutarCfeSAT::TFrmConsutarCfeSAT(consultacfe::EnderecosPortal enderecos, QWidget* parent)
    : QWidget(parent), enderecos_(enderecos), conversa_(std::move(enderecos))
{
    setObjectName(QStringLiteral("FrmConsutarCfeSAT"));
    setWindowTitle(QStringLiteral("Consultar SAT na Sefaz"));
    // Closing the window also deletes it, so it must be created with new, and a pointer kept by
    // the caller is invalid after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(640, 360);
    auto* raiz = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Consulta CF-e (SAT)"));
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    raiz->addWidget(new QLabel(QStringLiteral("Chave CF-e")));
    edtCFe = new QLineEdit;
    edtCFe->setObjectName(QStringLiteral("edtCFe"));
    // Eleven groups of four digits, 44 in all. text() keeps the hyphens and drops the unfilled
    // places, so an untouched field reads as ten hyphens, not as an empty string.
    edtCFe->setInputMask(QStringLiteral("9999-9999-9999-9999-9999-9999-9999-9999-9999-9999-9999;_"));
    raiz->addWidget(edtCFe);
    grbCaptcha = new QGroupBox(QStringLiteral("Captcha"));
    auto* cap = new QHBoxLayout(grbCaptcha);
    imgCaptcha = new QLabel;
    imgCaptcha->setObjectName(QStringLiteral("imgCaptcha"));
    imgCaptcha->setMinimumSize(180, 50);
    cap->addWidget(imgCaptcha);
    btnRecarregar = new QPushButton(QStringLiteral("↻"));
    btnRecarregar->setToolTip(QStringLiteral("Recarregar Captcha"));
    cap->addWidget(btnRecarregar);
    cap->addWidget(new QLabel(QStringLiteral("Capctha")));
    edtCaptcha = new QLineEdit;
    edtCaptcha->setObjectName(QStringLiteral("edtCaptcha"));
    edtCaptcha->setMaxLength(4);
    cap->addWidget(edtCaptcha);
    cap->addStretch();
    raiz->addWidget(grbCaptcha);
    auto* botoes = new QHBoxLayout;
    btnConsultar = new QPushButton(QStringLiteral("Consultar"));
    btnIniciarConsulta = new QPushButton(QStringLiteral("Conectar ao portal"));
    botoes->addWidget(btnIniciarConsulta);
    botoes->addStretch();
    botoes->addWidget(btnConsultar);
    raiz->addLayout(botoes);
    raiz->addStretch();
    lblProcessando = new QLabel(QStringLiteral("Status: Parado!"));
    lblProcessando->setObjectName(QStringLiteral("lblProcessando"));
    raiz->addWidget(lblProcessando);

    connect(btnIniciarConsulta, &QPushButton::clicked, this, [this] { IniciarConsulta(); });
    connect(btnRecarregar, &QPushButton::clicked, this, [this] { RecarregarCaptcha(); });
    connect(btnConsultar, &QPushButton::clicked, this, [this] { Consultar(); });
    // exec() blocks, so mostrar goes on only after the answer is closed. The dialog lives on the
    // stack and is destroyed before its parent, which is why it must not delete itself on close.
    mostrarResposta = [this](const consultacfe::PaginaPortal& p) {
        TfrmRespostaCFe r(p, enderecos_.site, this);
        r.exec();
    };
    IniciarConsulta();
    btnIniciarConsulta->hide();
}

void TFrmConsutarCfeSAT::alertar(const QString& mensagem)
{
    platform::MessageRequest r;
    r.kind = platform::MessageKind::Error;
    r.text = mensagem;
    r.caption = kTituloConsulta;
    r.flags = 16;
    platform::messageBoxHost()->show(r);
}

// Starts over with both fields emptied, unlike RecarregarCaptcha, which keeps what was typed.
void TFrmConsutarCfeSAT::IniciarConsulta()
{
    edtCFe->clear();
    edtCaptcha->clear();
    grbCaptcha->hide();
    btnConsultar->hide();
    btnIniciarConsulta->setEnabled(false);
    lblProcessando->setText(QStringLiteral("Acessando Portal, Aguarde..."));
    // Abrir returns its page directly, so the window is painted now; a merely queued update could
    // appear only after the wait was over.
    repaint();
    mostrar(conversa_.Abrir());
}

// Makes the same Abrir call as the first connection. Neither field is cleared here, so a caller
// that wants an empty captcha clears it beforehand, as Consultar does.
void TFrmConsutarCfeSAT::RecarregarCaptcha()
{
    grbCaptcha->hide();
    btnConsultar->hide();
    btnIniciarConsulta->setEnabled(false);
    lblProcessando->setText(QStringLiteral("Recarregando Captcha, Aguarde..."));
    repaint();
    mostrar(conversa_.Abrir());
}

void TFrmConsutarCfeSAT::Consultar()
{
    // The input check comes before the test for a shown answer, so a bad key or captcha is
    // reported first. The refusal names its field: "chave" puts the focus on the key, any other
    // name on the captcha, and limpar decides whether the text is erased.
    if (const auto recusa = consultacfe::ConferirConsulta(edtCFe->text(), edtCaptcha->text())) {
        alertar(recusa->mensagem);
        QLineEdit* campo = recusa->campo == QLatin1String("chave") ? edtCFe : edtCaptcha;
        if (recusa->limpar) campo->clear();
        campo->setFocus();
        return;
    }
    // An answer was shown: the page is reloaded first and a new captcha typed.
    if (conversa_.Respondida()) {
        if (perguntaConsulta(QStringLiteral("É  necessário recarregar a página, deseja continuar?"))) {
            // This answer decides only whether the key survives; the captcha is cleared either
            // way. The branch then returns without querying, and the user presses Consultar again
            // after typing the new captcha.
            if (perguntaConsulta(QStringLiteral("Deseja limpar a chave do CF-e?"))) edtCFe->clear();
            edtCaptcha->clear();
            conversa_.Esquecer();
            RecarregarCaptcha();
        }
        return;
    }
    // The list type is spelled out because the pointers have different classes and could not be
    // deduced as one. edtCaptcha is disabled on its own besides its group, so enabling the group
    // alone would not bring it back; mostrar enables both.
    for (QWidget* w : std::initializer_list<QWidget*>{grbCaptcha, btnConsultar, btnIniciarConsulta, edtCaptcha, edtCFe}) w->setEnabled(false);
    lblProcessando->setText(QStringLiteral("Consultando CF-e, Aguarde..."));
    repaint();
    mostrar(conversa_.Consultar(edtCFe->text(), edtCaptcha->text()));
}

// Must follow each request, since it undoes the disabling done before the call. On a failure it
// leaves visibility as the caller set it: the captcha group stays hidden after a failed reload but
// visible after a failed query.
void TFrmConsutarCfeSAT::mostrar(const consultacfe::PaginaPortal& p)
{
    for (QWidget* w : std::initializer_list<QWidget*>{grbCaptcha, btnConsultar, edtCaptcha, edtCFe}) w->setEnabled(true);
    if (!p.erro.isEmpty()) {
        lblProcessando->setText(QStringLiteral("Status: ") + p.erro);
        alertar(p.erro);
    } else {
        // Portal messages do not end the handling: after they are shown, the page still counts as
        // an answer or as a new captcha.
        for (const QString& m : p.errosPortal) alertar(m);
        if (p.resposta) {
            grbCaptcha->show();
            btnConsultar->show();
            lblProcessando->setText(QStringLiteral("Consulta Finalizada!"));
            // Calling an empty std::function would throw, so a cleared mostrarResposta just shows
            // no answer window.
            if (mostrarResposta) mostrarResposta(p);
        } else {
            QPixmap imagem;
            // Missing or undecodable image data clears the label, so the previous captcha is not
            // left on screen as if it were current.
            if (!p.captcha.isEmpty() && imagem.loadFromData(p.captcha)) imgCaptcha->setPixmap(imagem);
            else imgCaptcha->clear();
            grbCaptcha->show();
            btnConsultar->show();
            // Only a page with portal messages drops the typed captcha; the key stays, so a retry
            // needs just the new captcha.
            if (!p.errosPortal.isEmpty()) edtCaptcha->clear();
            lblProcessando->setText(QStringLiteral("Captcha Carregado!"));
        }
    }
    // Left out of the list above, so this button stays disabled until the alerts and the modal
    // answer are closed.
    btnIniciarConsulta->setEnabled(true);
    // A failed connection leaves the way to try again.
    if (!p.erro.isEmpty()) btnIniciarConsulta->show();
}

// A plain QWidget does not close on Escape as a QDialog does, so it is handled here.
void TFrmConsutarCfeSAT::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}
