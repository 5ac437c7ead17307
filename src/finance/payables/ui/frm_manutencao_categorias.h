#pragma once
// "Manutenção De Despesas" / "Manutenção De Receitas": the categories in a grid whose names are
// written as typed; F2 adds one and edits its name, F3 deletes one nothing names, F6 finds one.

#include "finance/payables/categorias.h"

#include <QWidget>

class QPushButton;
class QTableView;

namespace Categorias {

class TFrmManutencaoCategorias : public QWidget {
    Q_OBJECT
public:
    TFrmManutencaoCategorias(QSqlDatabase db, const TipoCategoria& tipo, QWidget* parent = nullptr);

    QTableView* Grid;
    Financeiro::ModeloGradeVersao* modelo;
    QPushButton *incluir, *excluir, *pesquisar;

    void Abrir();
    void IncluirClick();
    void ExcluirClick();
    void PesquisarClick();
    void Focar(int codigo, int coluna = 0);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    const TipoCategoria& tipo_;
};

}  // namespace Categorias
