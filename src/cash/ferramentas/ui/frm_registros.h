#pragma once
// The read-only windows over consultas_registros.h: the deleted items of sales being entered, the
// manager's releases and the cashback statement. Esc closes; nothing can be edited.

#include "reports/grade.h"

#include <QDateEdit>
#include <QSqlDatabase>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace UFuncoesCaixa {

// The frame the three share: title, placement, Esc closes, Enter moves on.
class FrmRegistro : public QWidget {
    Q_OBJECT
protected:
    FrmRegistro(const QString& titulo, const QString& nome, QSqlDatabase db, QWidget* parent);
    void keyPressEvent(QKeyEvent* e) override;
    QTableView* grade(const char* nome, relatorios::ModeloGrade* modelo);
    QSqlDatabase db_;
};

class TFrmLogExclusaoVendas : public FrmRegistro {
    Q_OBJECT
public:
    explicit TFrmLogExclusaoVendas(QSqlDatabase db, QWidget* parent = nullptr);
    QDateEdit *Ini, *Fim;
    relatorios::ModeloGrade* modelo;
    // Reloads with both dates (a change of the end date does it).
    void Listar();
};

class TfrmLogGerente : public FrmRegistro {
    Q_OBJECT
public:
    explicit TfrmLogGerente(QSqlDatabase db, QWidget* parent = nullptr);
    QDateEdit *de, *ate;
    relatorios::ModeloGrade* modelo;
    void ListarLogs();
};

class TFrmExtratoMovimentacaoCashBack : public FrmRegistro {
    Q_OBJECT
public:
    explicit TFrmExtratoMovimentacaoCashBack(QSqlDatabase db, QWidget* parent = nullptr);
    QLineEdit *codigo, *nome;
    QPushButton* carregar;
    QTabWidget* paginas;
    QTableView *gradeVendas, *gradeItens, *gradeSaldo;
    relatorios::ModeloGrade *vendas, *itens, *saldo;

    void CodigoEditado();
    void PesquisarCliente();
    // Loads the page shown.
    void Carregar();
    int Cliente() const;

private:
    void mostrarItens();
};

}  // namespace UFuncoesCaixa
