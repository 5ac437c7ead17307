#pragma once
// The calendar: a month calendar at the top left of the main window's client area.

#include <QDialog>

class QCalendarWidget;

class TFrmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalendario(QWidget* parent = nullptr);
    static TFrmCalendario* Abrir(QWidget* pai = nullptr);
    QCalendarWidget* calendario = nullptr;
};
