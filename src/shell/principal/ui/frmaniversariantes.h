#pragma once
// The staff members whose birthday is today: a heading and the read-only list of names the main
// window fills from the sellers' birth dates (day and month of today).

#include <QSqlDatabase>
#include <QWidget>

#include <QDate>

class QListWidget;

namespace shell {

class TFrmAniversariantesDoDia : public QWidget {
public:
    explicit TFrmAniversariantesDoDia(QWidget* parent = nullptr);
    // Reads the names of the sellers born on this day and month; false when there is none.
    bool Abrir(QSqlDatabase db, const QDate& hoje);
    QListWidget* funcionarios = nullptr;
};

}  // namespace shell
