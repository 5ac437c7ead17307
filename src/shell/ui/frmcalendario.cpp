#include "shell/ui/frmcalendario.h"

#include "shell/ui/modal.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QPointer<TFrmCalendario> gFrmCalendario;
}

TFrmCalendario::TFrmCalendario(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calendário"));
    resize(762, 451);
    auto* l = new QVBoxLayout(this);
    calendario = new QCalendarWidget;
    calendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    calendario->setGridVisible(true);
    // digits typed into it pick any day the toolkit knows (back to 4714 BC): the program's days only
    calendario->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
    l->addWidget(calendario);
}

TFrmCalendario* TFrmCalendario::Abrir(QWidget* pai)
{
    return funcoes::AbrirUnica(gFrmCalendario, [pai] {
        auto* c = new TFrmCalendario(pai);
        if (pai)
            c->move(pai->mapToGlobal(pai->contentsRect().topLeft()));
        return c;
    });
}
