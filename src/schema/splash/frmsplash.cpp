/*
 * Builds the frameless start-up window in code and looks for a partner logo once, during
 * construction. From then on the window is driven through the esquema::Progresso overrides, which
 * change the label or the bar and mostly repaint at once, so that the change shows without waiting
 * for the event loop.
 */
#include "schema/splash/frmsplash.h"

#include "schema/splash/logo_parceiro.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>

TFrmSplash* FrmSplash = nullptr;

TFrmSplash::TFrmSplash(QSqlDatabase db, const QString& estacao, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(665, 522);
    // A disabled window takes no mouse or keyboard input while the work goes on.
    setEnabled(false);

    cxImage1_ = new QLabel(this);
    cxImage1_->setObjectName(QStringLiteral("cxImage1"));
    cxImage1_->setGeometry(0, 0, 665, 522);
    cxImage1_->setScaledContents(true);

    progresso_ = new QProgressBar(this);
    progresso_->setObjectName(QStringLiteral("progresso"));
    progresso_->setGeometry(404, 436, 202, 48);
    progresso_->setRange(0, 100);
    progresso_->setValue(0);
    QFont fb = progresso_->font();
    fb.setBold(true);
    progresso_->setFont(fb);
    progresso_->setStyleSheet(QStringLiteral("QProgressBar { color: blue; background: transparent; }"));

    // Created after the bar and moved to the same corner, so the text is drawn on top of it.
    lblinf_ = new QLabel(QStringLiteral("Aguarde...Verificando Banco de Dados"), this);
    lblinf_->setObjectName(QStringLiteral("lblinf"));
    lblinf_->move(404, 436);
    QFont fl(QStringLiteral("Times New Roman"));
    fl.setBold(true);
    lblinf_->setFont(fl);
    lblinf_->setAttribute(Qt::WA_TranslucentBackground);
    lblinf_->adjustSize();

    // Must follow the creation of cxImage1_, which receives the logo.
    FormCreate(db, estacao);

    // On a free area of 1920 by 1040 at the origin, the centres (959, 519) and (332, 260) put the
    // window at (627, 259).
    if (const QScreen* tela = QGuiApplication::primaryScreen()) move(tela->availableGeometry().center() - rect().center());
}

// On a blank path, a missing file or an unreadable image it returns false and leaves the picture
// and arquivoLogo_ as they were.
bool TFrmSplash::carregarLogo(const QString& caminho)
{
    const QString arquivo = caminho.trimmed();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return false;
    QPixmap p(arquivo);
    if (p.isNull()) return false;
    cxImage1_->setPixmap(p);
    arquivoLogo_ = arquivo;
    return true;
}

void TFrmSplash::FormCreate(QSqlDatabase db, const QString& estacao)
{
    // This station's partner logo replaces the artwork; then the first station row that names one.
    try {
        if (!db.isOpen() || !esquema::TemLogoParceiro(db)) return;
        bool ok = false;
        const int numero = estacao.toInt(&ok);
        if (ok) {
            const QVariant v = esquema::LogoParceiroDaEstacao(db, numero);
            if (v.isValid()) carregarLogo(v.toString());
        }
        const QVariant v = esquema::PrimeiroLogoParceiro(db);
        if (v.isValid() && carregarLogo(v.toString())) cxImage1_->repaint();
    } catch (const EDatabaseError& e) {
        // A failed query is shown and the construction goes on, since the logo is not needed for
        // the start-up.
        funcoes::Erro(e.Message());
    }
    QCoreApplication::processEvents();
}

void TFrmSplash::Rotulo(const QString& texto)
{
    lblinf_->setText(texto);
    // No layout manages the label, so it has to be resized to each new text.
    lblinf_->adjustSize();
    lblinf_->repaint();
}

void TFrmSplash::Barra(int minimo, int maximo, int posicao)
{
    // The range goes first, because QProgressBar ignores a value outside its current range.
    progresso_->setRange(minimo, maximo);
    progresso_->setValue(posicao);
    progresso_->repaint();
}

void TFrmSplash::Avancar()
{
    // Stops at the maximum: with 100 of 100 reached, a further call leaves 100.
    progresso_->setValue(qMin(progresso_->maximum(), progresso_->value() + 1));
    progresso_->repaint();
}

void TFrmSplash::Ocultar() { progresso_->hide(); }
