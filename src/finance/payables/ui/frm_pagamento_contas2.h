#pragma once
// "Pagamentos ", the payment dialog of the chosen payables: interest, discount, the amounts per
// payment form, the bank payment lines (a debit from one of the store's accounts, by cheque or not,
// settled now or later), the expense and the history. Every question is asked from the request
// before the posting opens its transaction; a refusal names its reason and leaves the dialog open.

#include "finance/payables/pagamento_contas.h"
#include "shell/ui/editor_valor.h"

#include <QAbstractTableModel>
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QStatusBar;
class QLineEdit;
class QPushButton;
class QTableView;

namespace PagamentoContas {

// The bank payment lines grid.
class ModeloLinhasBancarias : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloLinhasBancarias(std::vector<LinhaBancaria>* linhas, QObject* parent = nullptr)
        : QAbstractTableModel(parent), linhas_(linhas) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(linhas_->size()); }
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    void Atualizar();

private:
    std::vector<LinhaBancaria>* linhas_;
};

class TFrmPagamentoContas2 : public QDialog {
    Q_OBJECT
public:
    // contas: the account's payables with their marks; linhas: the selection window's bank lines,
    // edited here and kept there.
    TFrmPagamentoContas2(QSqlDatabase db, const std::vector<Financeiro::ContaMarcada>& contas, int focada,
                         std::vector<LinhaBancaria>* linhas, QWidget* parent = nullptr);

    funcoes::EditorValor *sub_total, *juros, *desconto, *total;
    funcoes::EditorValor *dinheiro, *cheque_bom, *cheque_pre, *cartao, *ticket, *outros, *troco;
    QLabel *DebitoTroco, *caixa;
    QLineEdit* codigo_despesa;
    QLabel* nome_despesa;
    QLineEdit* HISTORICO;
    QGroupBox* pagamentoBancario;
    QLineEdit *codigo_conta, *data_cheque, *numero_cheque, *historico_linha;
    QLabel* nome_conta;
    funcoes::EditorValor* valor_linha;
    QCheckBox* baixar;
    QPushButton *incluir, *salvar, *abandonar, *excluir_linha, *alterar_linha;
    QTableView* GridPagamentos;
    QPushButton *confirmar, *cancelar;
    QStatusBar* status;  // "Tecle [F6] Para Pesquisar" while the expense or account code has the focus

    int numeroCaixa = 0;
    int lote = 0;  // the batch posted, after a confirmed payment

    void CalcularTotal();
    void IncluirClick();
    void SalvarClick();
    void AbandonarClick();
    void ExcluirLinhaClick();
    void AlterarLinhaClick();
    void CodigoContaEditado();
    void CodigoDespesaEditado();
    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void editarLinha(bool editando);
    PedidoPagamento pedido() const;
    QSqlDatabase db_;
    std::vector<Financeiro::ContaMarcada> contas_;
    size_t focada_ = 0;
    std::vector<LinhaBancaria>* linhas_;
    ModeloLinhasBancarias* modelo_;
    int editada_ = -1;  // the line being edited (-1: a new one)
};

}  // namespace PagamentoContas
