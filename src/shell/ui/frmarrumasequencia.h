/*
 * Declares the dialog that repairs the sequences of the database in db_: Abrir() gives the shared
 * window, iniciar() does the work.
 */
#pragma once
// The sequence repair window.

#include <QDialog>
#include <QSqlDatabase>

class QPushButton;

class TFrmArrumaSequencia : public QDialog {
    Q_OBJECT
public:
    explicit TFrmArrumaSequencia(QSqlDatabase db, QWidget* parent = nullptr);
    static TFrmArrumaSequencia* Abrir(QSqlDatabase db, QWidget* pai = nullptr);

    void iniciar();
    QPushButton* BtnIniciar = nullptr;
    QPushButton* BtnSair = nullptr;

private:
    QSqlDatabase db_;
};
