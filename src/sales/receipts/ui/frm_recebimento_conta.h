#pragma once
// "Recebimento De Conta": the cashier opens a customer's account (by code, or by a document or
// protocol number), marks titles in full, in part or by an amount spread down the list, and closes
// the account through the payment dialog into the posting; then the receipt is printed. A thin
// window over the account model and the posting: every question is asked before the posting runs.

#include "cash/contexto_caixa.h"
#include "cash/recebimento/conta.h"
#include "sales/receipts/recebe_conta.h"
#include "shell/ui/editor_valor.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace RecebimentoConta {

class TFrmRecebimentoConta2;

// The titles grid: one row per open title, the columns of the counter.
class ModeloTitulos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloTitulos(std::vector<Titulo>* titulos, QObject* parent = nullptr)
        : QAbstractTableModel(parent), titulos_(titulos) {}
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(titulos_->size()); }
    int columnCount(const QModelIndex& = {}) const override;
    QVariant data(const QModelIndex& i, int role) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    void Atualizar();

private:
    std::vector<Titulo>* titulos_;
};

class TFrmRecebimentoConta : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRecebimentoConta(QSqlDatabase db, QWidget* parent = nullptr);
    ~TFrmRecebimentoConta() override;

    QLineEdit* codigo_cliente;
    QLabel* nome_cliente;
    QLineEdit* codigo_vendedor;
    QLabel* nome_vendedor;
    QComboBox* campo_pesquisa;
    QLineEdit* valor_pesquisa;
    QPushButton *abrir_conta, *abrir_gaveta;
    QTableView* GridReceber;
    QWidget *painelTitulos, *painelTotais;
    funcoes::EditorValor *total_receber, *total_recebido, *valor_parcial, *valor_baixar;
    QLineEdit* novo_vencimento;
    QPushButton *baixar_parcial, *baixar_total, *estornar_baixa, *imprimir_extrato, *fechar_conta, *baixar_valor;

    std::vector<Titulo> titulos;
    Totais totais;
    int numeroCaixa = 0;

    // The payment dialog shown modally; tests fill and confirm it instead.
    std::function<bool(TFrmRecebimentoConta2&)> mostrarPagamento;

    void AbrirContaClick();
    void PesquisaExit();
    void BaixarTotalClick();
    void EstornarBaixaClick();
    void BaixarParcialClick();
    void BaixarValorClick();
    void CelulaDuploClique();
    void FecharContaClick();
    void ImprimirExtratoClick();
    void OQueComprouClick();  // the sale behind the focused title
    void CodigoClienteEditado();
    // F6 on the customer code; digitada: opened by a letter typed there, the keys typed behind it are the search's
    void PesquisarCliente(bool digitada = false);
    void PesquisarVendedor();  // F6 on the seller code
    void CodigoVendedorEditado();
    // Asked for again while open (the menu, the sale screen's item): in front where it stands, the
    // cursor on the customer's code with no account open, else on the titles (or the totals, where
    // it was).
    void TrazerAFrente();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool iniciaContas();
    // "P" while the titles show: the focused open title's partial amount is typed next
    bool teclaParcial();
    void totalizar();
    void resetar();
    int focado() const;
    void focar(int linha);
    void imprimirRecibo(int lancamento, const std::vector<Titulo>& restantes);
    QSqlDatabase db_;
    UFuncoesCaixa::LinhaParametros parametros_;
    ModeloTitulos* modelo_;
};

extern TFrmRecebimentoConta* FrmRecebimentoConta;

}  // namespace RecebimentoConta
