#pragma once
// "Manutenção De Contas A Receber": the receivables of a due-date period and state in an editable
// grid; a cell is written at once, and only over the row as it was listed (otherwise the list is read
// again and the user told); a receivable added whole through its own window (F2), deleted by F3, a
// delete refused while a receipt or a bank slip holds the receivable; F6 lists every receivable of a
// customer chosen, F9 shows the products of the focused receivable's sale.

#include "finance/receivables/manutencao.h"

#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QStatusBar;
class QLineEdit;
class QPushButton;
class QTableView;

namespace ContasReceber {

// The receivables grid: a received row on green, an open one on orange, a row whose password was
// fetched ("Buscou Senha" 'S') on green with white text; "Recebido" and "Data Recebto" only by the
// station's setting.
class ModeloManutencao : public Financeiro::ModeloGradeVersao {
    Q_OBJECT
public:
    explicit ModeloManutencao(QSqlDatabase db, QObject* parent = nullptr);
    void Carregar(const ConsultaManutencao& c) { ModeloGradeVersao::Carregar(c.sql, c.parametros); }
    QVariant data(const QModelIndex& i, int role) const override;
    bool receberPeloManutencao = false;
    // The footer's sums of the rows listed: "Valor", "Valor Recebido", "Últ. Recebto Parcial".
    struct Somas {
        Currency valor, valorRecebido, valorParc;
    };
    Somas Somar() const;
};

class TFrmManutencaoContasReceber : public QWidget {
    Q_OBJECT
public:
    explicit TFrmManutencaoContasReceber(QSqlDatabase db, QWidget* parent = nullptr);

    QLineEdit *Ini, *Fim;
    QButtonGroup* filtro;
    QTableView* GridReceber;
    ModeloManutencao* modelo;
    QPushButton *incluir, *excluir, *pesquisar, *produtos, *imprimir;
    QLabel* rodape;  // the sums of the rows listed
    QStatusBar* status;  // the hint of the focused cell ("Tecle [F6] Para Pesquisar" on a code)

    void AbrirQuery();
    void IncluirClick();
    void ExcluirClick();
    void ImprimirClick();  // the focused receivable's statement slip and promissory note
    // "[F6] - Pesquisar": a receivable chosen in the look-up; the grid then lists every receivable of
    // its customer, on the one chosen.
    void PesquisarClick();
    // "[F9] - Produtos": the products of the focused receivable's sale, when it came from one.
    void ProdutosClick();
    // F6 on the customer code: the customer chosen by name written into the cell (its name with it).
    void PesquisarCliente();
    // Every receivable of the customer listed, the cursor on `lancamento`.
    void AbrirCliente(int codigoCliente, int lancamento);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QString colunaAtual() const;  // the focused cell's column name
    void mostrarSomas();
    QSqlDatabase db_;
};

// "Contas A Receber - Produtos": the items of a receivable's sale, read-only; Esc closes.
class TFrmManutencaoContasReceber2 : public QDialog {
    Q_OBJECT
public:
    TFrmManutencaoContasReceber2(const std::vector<ProdutoContaReceber>& produtos, const QString& cliente,
                                 QWidget* parent = nullptr);
    QTableView* GridProdutos;
};

}  // namespace ContasReceber
