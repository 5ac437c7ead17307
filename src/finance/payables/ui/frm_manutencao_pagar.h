#pragma once
// "Manutenção De Contas A Pagar": the payables of a due-date period (or of one supplier) in an
// editable grid; a cell is written at once and only over the row as it was listed; insert and delete
// by the keys, a delete refused while a payment or a goods receipt names the payable; the goods of a
// payable's receipt on a page of their own.

#include "finance/core/grade_versao.h"

#include <QWidget>

class QLineEdit;
class QPushButton;
class QSqlQueryModel;
class QStackedWidget;
class QTableView;

namespace ManutencaoPagar {

// The payables grid: a paid row on green; the payment's columns by the station's setting.
class ModeloPagar : public Financeiro::ModeloGradeVersao {
    Q_OBJECT
public:
    explicit ModeloPagar(QSqlDatabase db, QObject* parent = nullptr);
    bool pagamentoManual = false;
};

class TFrmManutencaoContasPagar : public QWidget {
    Q_OBJECT
public:
    explicit TFrmManutencaoContasPagar(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit *Ini, *Ate;
    QTableView *GridPagar, *GridProdutos;
    ModeloPagar* modelo;
    QSqlQueryModel* produtos;
    QStackedWidget* paginas;
    QPushButton *incluir, *excluir, *pesquisar, *produtosBotao, *voltar;

    void AbrirPeriodo(int novo = 0);  // novo: a payable just inserted, listed too
    void AbrirFornecedor(int codigoFornecedor, int lancamento);  // after "Pesquisar"
    void IncluirClick();
    void ExcluirClick();
    void PesquisarClick();
    void ProdutosClick();
    void Focar(int lancamento, int coluna = 1);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool editando() const;
    void pesquisarCodigo();  // F6 on a code cell
    QSqlDatabase db_;
    int novo_ = 0;  // the payable inserted last
};

}  // namespace ManutencaoPagar
