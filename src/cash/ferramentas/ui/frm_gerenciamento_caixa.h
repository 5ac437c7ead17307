#pragma once
// "Gerenciamento de Caixa" (put the station back on a cash day) and "Ajusta Turno" (a day's shifts
// of a station renumbered to 1): thin windows over the rules of gerenciamento_caixa.h. The manager's
// release and the question come before the posting.

#include "cash/ferramentas/gerenciamento_caixa.h"

#include <QDateEdit>
#include <QSqlDatabase>
#include <QWidget>

class QPushButton;
class QSpinBox;
class QTableView;

namespace UFuncoesCaixa {

class TFrmAjustaTurno : public QWidget {
    Q_OBJECT
public:
    explicit TFrmAjustaTurno(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmAjustaTurno() override;

    QDateEdit* data_caixa;
    QSpinBox* estacao;
    QTableView* caixas;
    QTableView* movimentos;
    QTableView* vendas;
    QPushButton* ajustar;

    void ListarCaixas();
    void AjustarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    ModeloTurno *mCaixas_, *mMovimentos_, *mVendas_;
};

class TFrmGerenciamentodeCaixa : public QWidget {
    Q_OBJECT
public:
    explicit TFrmGerenciamentodeCaixa(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmGerenciamentodeCaixa() override;

    QDateEdit* data;
    QPushButton* abrir;
    QPushButton* cancelar;
    QPushButton* ajustarTurnos;

    void AbrirClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
};

extern TFrmGerenciamentodeCaixa* FrmGerenciamentodeCaixa;
extern TFrmAjustaTurno* FrmAjustaTurno;

}  // namespace UFuncoesCaixa
