#include "shell/ui/frmcalendario.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<TFrmCalendario> gFrm;
}

TFrmCalendario::TFrmCalendario(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calendário"));
    resize(762, 451);
    auto* l = new QVBoxLayout(this);
    calendario = new QCalendarWidget;
    calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendario->setGridVisible(true);
    l->addWidget(calendario);
}

TFrmCalendario* TFrmCalendario::Abrir(QWidget* pai)
{
    if (!gFrm) {
        gFrm = new TFrmCalendario(pai);
        gFrm->setAttribute(Qt::WA_DeleteOnClose);
        if (pai)
            gFrm->move(pai->mapToGlobal(pai->contentsRect().topLeft()));
    }
    gFrm->show();
    gFrm->raise();
    return gFrm;
}
