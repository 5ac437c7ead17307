/*
 * Opens the screen saver after a time without input. The event filter only moves ultima_ forward,
 * and Tick, driven by the timer that Executar starts, does all the deciding from that moment, the
 * flags and the replaceable functions.
 */
#include "shell/principal/acesso/protecao_tela.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace shell {

TProtecaoTela::TProtecaoTela(QString nomeDono, QObject* parent) : QObject(parent), dono_(std::move(nomeDono))
{
    formAtivo = [] {
        QWidget* w = QApplication::activeWindow();
        return w ? w->objectName() : QString();
    };
    ultima_ = agora();
}

void TProtecaoTela::Executar()
{
    // Executar may be called again: Qt keeps a filter installed once, and the timer is reused.
    if (qApp) qApp->installEventFilter(this);
    ultima_ = agora();
    if (!timer_) {
        timer_ = new QTimer(this);
        timer_->setInterval(250);
        connect(timer_, &QTimer::timeout, this, &TProtecaoTela::Tick);
    }
    timer_->start();
}

void TProtecaoTela::Entrada() { ultima_ = agora(); }

qint64 TProtecaoTela::OciosoMs() const { return ultima_.msecsTo(agora()); }

bool TProtecaoTela::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyPress: case QEvent::MouseMove: case QEvent::MouseButtonPress: case QEvent::Wheel:
        Entrada();
        break;
    default: break;
    }
    return QObject::eventFilter(o, e);
}

void TProtecaoTela::Tick()
{
    // abrirProtecao waits for the screen to close while ticks may still arrive; abrindo_ keeps
    // them from opening a second one.
    if (!Ativo || abrindo_) return;
    if (!armado_) {
        if (!formAtivo || formAtivo() != dono_) return;
        armado_ = true;
    }
    // With Minutos at 1, exactly 60000 ms does not fire yet; 60001 does.
    if (OciosoMs() <= qint64(Minutos) * 60000) return;
    if (bloqueioAberto && bloqueioAberto()) return;
    abrindo_ = true;
    if (OnExecute) OnExecute();
    if (abrirProtecao) abrirProtecao();
    abrindo_ = false;
    ultima_ = agora();  // the idle count starts again from the input that closed it
}

}  // namespace shell
