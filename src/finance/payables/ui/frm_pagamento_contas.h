#pragma once
// "Pagamento de Contas": the user opens one supplier's open payables (or one document's), marks them
// in full, in part or by an amount spread down the list, and closes the account through the payment
// dialog. The marks live in the window's model, never in the shared rows; the bank payment lines
// typed in the dialog stay here until another account is opened.

#include "finance/payables/escolha_pagar.h"
#include "finance/payables/pagamento_contas.h"
#include "shell/ui/editor_valor.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QStatusBar;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace PagamentoContas {

class TFrmPagamentoContas2;

// The payables grid of the open account, with each row's mark.
class ModeloEscolha : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloEscolha(EscolhaPagar* escolha, QObject* parent = nullptr)
        : QAbstractTableModel(parent), escolha_(escolha) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(escolha_->Contas().size()); }
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    void Atualizar();

private:
    EscolhaPagar* escolha_;
};

class TFrmPagamentoContas : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPagamentoContas(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmPagamentoContas() override;

    QLineEdit* codigo_fornecedor;
    QStatusBar* status;  // "Tecle [F6] Para Pesquisar" while the supplier code has the focus
    QLabel* nome_fornecedor;
    QPushButton *abrir_conta, *abrir_gaveta;
    QCheckBox* pes_documento;
    QLineEdit* n_documento;
    QCheckBox* utilizar_periodo;
    QLineEdit *De, *Ate;
    QTableView *GridContasPagar, *GridPagar, *GridProdutos;
    ModeloContasPeriodo* contasPeriodo;
    ModeloProdutosConta* produtos;
    QWidget *painelPeriodo, *painelPagar, *painelTotais;
    QStackedWidget* paginas;
    funcoes::EditorValor *total_pagar, *total_pago, *valor_parcial, *valor_baixar;
    QLineEdit* alterar_vencimento;
    QPushButton *baixar_total, *baixar_parcial, *baixar_valor, *fechar_conta, *voltar;

    EscolhaPagar escolha;
    std::vector<LinhaBancaria> TmpPagamentos;  // the bank payment lines of the dialog
    TotaisEscolha totais;

    // The payment dialog shown modally; tests fill and confirm it instead.
    std::function<bool(TFrmPagamentoContas2&)> mostrarPagamento;

    void AbrirContaClick();
    void CodigoFornecedorEditado();
    void PesquisarFornecedor();  // F6 on the supplier code
    void DocumentoExit();
    void UtilizarPeriodoClick();
    void AbrirPeriodo();
    void PeriodoDuploClique();
    void CelulaDuploClique();
    void BaixarTotalClick();
    void BaixarParcialClick();
    void BaixarValorClick();
    void FecharContaClick();
    void OQueComprouClick();
    int Focado() const;
    void Focar(int linha);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void contaAberta();
    void totalizar();
    void resetar();
    bool periodoLigado() const;
    QSqlDatabase db_;
    ModeloEscolha* modelo_;
    bool produtosDoPeriodo_ = true;  // the pop-up works on the period list until an account opens
};

extern TFrmPagamentoContas* FrmPagamentoContas;

}  // namespace PagamentoContas
