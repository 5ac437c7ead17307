#pragma once
// "Manutenção de Produtos" and "Histórico do Estoque": thin windows over the quick maintenance's
// rules (manutencao.h). The grid's editable cells write through AlterarCelula, the stock as a
// compare-and-set against the value the grid shows; deletion through the registry's own rule. F6
// and "[F6] - Pesquisar" search a product; F6 inside the tax-rate or supplier cell being typed opens
// that cell's own look-up (nothing in another cell being typed); in the history, F6 looks up the
// product of its code field, and the period last asked for is kept between sessions.

#include "products/estoque.h"
#include "products/ferramentas/modelo_manutencao.h"
#include "reports/grade.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ferramentas_ui {

using ferramentas::ModeloManutencao;

class TFrmManutencaoProdutos : public QWidget {
    Q_OBJECT
public:
    TFrmManutencaoProdutos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QWidget* parent = nullptr);
    ModeloManutencao* Modelo() const { return modelo_; }
    QTableView* Grade() const { return grade_; }
    // The cell of the product and column (by name) typed as text.
    bool Editar(qint64 codigo, const QString& coluna, const QString& texto);
    void Excluir();
    void Pesquisar();        // the product search
    void PesquisarCelula();  // the current tax-rate or supplier cell's look-up
    bool Editando() const;   // a cell's editor has the focus
    QLabel* Dica() const { return dica_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void atualizarLegenda();
    QString colunaAtual() const;
    QLabel* dica_ = nullptr;

    UFuncoesProdutos::ServicoEstoque servico_;
    ModeloManutencao* modelo_;
    QTableView* grade_;
};

class TFrmHistoricoEstoque : public QWidget {
    Q_OBJECT
public:
    TFrmHistoricoEstoque(QSqlDatabase db, QWidget* parent = nullptr);
    void Carregar();
    void Imprimir();
    void CodigoDigitado();
    void PesquisarProduto();  // F6 in the code field
    QDateEdit* Ini() const { return ini_; }
    QDateEdit* Fim() const { return fim_; }
    QLineEdit* Codigo() const { return codigo_; }
    QLabel* Nome() const { return nome_; }
    relatorios::ModeloGrade* Modelo() const { return modelo_; }
    bool usarDatas = true;  // the period applies (both dates given)

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;  // Enter goes to the next field

private:
    QSqlDatabase db_;
    QDateEdit* ini_;
    QDateEdit* fim_;
    QLineEdit* codigo_;
    QLabel* nome_;
    relatorios::ModeloGrade* modelo_;
    QTableView* grade_;
};

}  // namespace ferramentas_ui
