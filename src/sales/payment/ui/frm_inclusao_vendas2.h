#pragma once
// The payment dialog of the sale screen: a thin window over the headless payment state. Esc confirms
// like "&Confirmar Venda", but only a fresh press after the dialog has seen a key released: the Esc
// that opened it, held or repeated, confirms nothing.

#include "sales/payment/pagamento_aberto.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace PagamentoVenda {

class TFrmInclusaoVendas2 : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInclusaoVendas2(PagamentoAberto& pagamento, QWidget* parent = nullptr);

    QTabWidget* Paginas() const { return paginas_; }
    // An amount edit of the active page (the entry's on the credit page).
    funcoes::EditorValor* Campo(const QString& coluna) const;
    // The card controls of a page: kind, brand, credit kind, instalment count.
    struct ControlesCartao {
        QComboBox* tipo = nullptr;
        QComboBox* bandeira = nullptr;
        QComboBox* tipoCredito = nullptr;
        QComboBox* parcelas = nullptr;
        QFormLayout* form = nullptr;  // the page's form, whose rows follow the card kind
    };
    const ControlesCartao& Cartao(Pagina p) const { return p == Pagina::Prazo ? cartaoEntrada_ : cartaoVista_; }
    // The customer's store credit of a page (read only) and its "Vale Compra" box: `vale_compra` and
    // `usar_vale_compra` on the cash page, `EVale_Compra` and `eUsarValeCompra` in the entry.
    struct ControlesVale {
        funcoes::EditorValor* valor = nullptr;
        QCheckBox* usar = nullptr;
    };
    const ControlesVale& ValeCompra(Pagina p) const { return p == Pagina::Prazo ? valeEntrada_ : valeVista_; }
    QComboBox* ListaParcelasCheque() const { return listaCheques_; }
    QCheckBox* Antecipacao() const { return antecipacao_; }
    funcoes::EditorValor* Desconto() const { return desconto_; }
    // The other fields of the total: discount by percentage (F9 swaps it with the value), surcharge
    // by value or percentage (F8), commission or freight, and the slip flag of a sale on credit.
    funcoes::EditorValor* DescontoPorc() const { return descontoPorc_; }
    funcoes::EditorValor* Juros() const { return juros_; }
    funcoes::EditorValor* JurosPorc() const { return jurosPorc_; }
    funcoes::EditorValor* Comissao() const { return comissao_; }
    funcoes::EditorValor* Frete() const { return frete_; }
    QCheckBox* Boleto() const { return boleto_; }
    QCheckBox* PossuiNota() const { return possuiNota_; }
    // A pharmacy's sale: the part of the popular-pharmacy programme ("Sub-Total DataSus", and "F.P."
    // paid by it), shown only.
    QLabel* FarmaciaPopular() const { return farmaciaPopular_; }
    // What the other payment of the cash page is ("CashBack", and closed, while a balance pays it).
    QLineEdit* DescricaoOutros() const { return descricaoOutros_; }
    QPushButton* ConfiguraBoleto() const { return configuraBoleto_; }
    // configura_boletoClick: the slip settings of the sale (its work table), modal.
    void ConfiguraBoletoClick();
    QComboBox* ListaParcelas() const { return listaParcelas_; }
    QPushButton* Confirmar() const { return confirmar_; }
    QPushButton* Retornar() const { return retornar_; }
    QPushButton* MultiplasFormas() const { return multiplas_; }
    // "&Multiplas formas de pagamento": the several-payment-forms dialog over the state, the amounts
    // rebuilt from its rows when it closes.
    void MultiplasFormasClick();
    // Shows a satellite dialog modally (default: exec); tests drive it instead.
    std::function<void(QDialog&)> abrirDialogo;

    void ConfirmarClick();
    void RetornarClick();
    // ">>": the chosen instalment takes the date and value of the two edits below the grid.
    void RecalcularParcelasClick();
    QTableWidget* GradeParcelas() const { return parcelas_; }
    QDateEdit* VencimentoParcela() const { return vencimentoParcela_; }
    funcoes::EditorValor* ValorParcela() const { return valorParcela_; }
    // The cheque holder dialog on cheque `indice` (Enter or a double click on the cheque grid).
    void AbrirCadastroCheque(int indice);
    QTableWidget* GradeCheques() const { return gradeCheques_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    // the dialog's outline: the totals, the two pages, the buttons, then the totals' connections
    QFormLayout* montarTotais();
    QWidget* montarVista();
    QWidget* montarPrazo();
    QHBoxLayout* montarBotoes();
    void ligarTotais();
    void atualizar();
    // false, with the field's message, when one holds more than a money column does (it is not read)
    bool lerCampos();
    ControlesCartao criarCartao(QWidget* pai, QFormLayout* f, const QString& sufixo);
    ControlesVale criarValeCompra(QWidget* pai, QFormLayout* f, const QString& nomeValor, const QString& nomeCaixa);
    void cartaoAlterado();
    const std::vector<std::pair<QString, funcoes::EditorValor*>>& camposDaPagina() const;
    // Every amount typed, and the amounts of the page summed, within what the sale's columns hold;
    // else the cashier is told which field to fix and it takes the focus.
    bool valoresCabem();

    PagamentoAberto& pag_;
    QTabWidget* paginas_ = nullptr;
    std::vector<std::pair<QString, funcoes::EditorValor*>> campos_;
    std::vector<std::pair<QString, funcoes::EditorValor*>> camposEntrada_;
    ControlesCartao cartaoVista_, cartaoEntrada_;
    ControlesVale valeVista_, valeEntrada_;
    QCheckBox* antecipacao_ = nullptr;
    QLabel* totalRecebe_ = nullptr;
    QComboBox* listaCheques_ = nullptr;
    QTableWidget* gradeCartao_ = nullptr;
    QTableWidget* gradeCheques_ = nullptr;
    QWidget* entrada_ = nullptr;
    QLabel* trocoEntrada_ = nullptr;
    bool preenchendo_ = false;
    funcoes::EditorValor* desconto_ = nullptr;
    funcoes::EditorValor* descontoPorc_ = nullptr;
    funcoes::EditorValor* juros_ = nullptr;
    funcoes::EditorValor* jurosPorc_ = nullptr;
    funcoes::EditorValor* comissao_ = nullptr;
    funcoes::EditorValor* frete_ = nullptr;
    QLabel* rotuloDesconto_ = nullptr;
    QLabel* rotuloJuros_ = nullptr;
    QLabel* adiantamento_ = nullptr;
    QCheckBox* boleto_ = nullptr;
    QCheckBox* possuiNota_ = nullptr;
    QLineEdit* descricaoOutros_ = nullptr;
    QPushButton* configuraBoleto_ = nullptr;
    QLabel* subTotal_ = nullptr;
    QLabel* subTotalDatasus_ = nullptr;
    QLabel* farmaciaPopular_ = nullptr;
    QLabel* total_ = nullptr;
    QLabel* troco_ = nullptr;
    QLabel* cashBack_ = nullptr;  // the cashback the sale generates
    QDateEdit* vencimentoParcela_ = nullptr;
    funcoes::EditorValor* valorParcela_ = nullptr;
    QPushButton* aplicarParcela_ = nullptr;
    void MostrarParcela(int indice);
    QComboBox* listaParcelas_ = nullptr;
    QTableWidget* parcelas_ = nullptr;
    QPushButton* confirmar_ = nullptr;
    QPushButton* retornar_ = nullptr;
    QPushButton* multiplas_ = nullptr;
    bool armado_ = false;   // a key was released since the dialog showed
    bool mudandoPagina_ = false;
};

}  // namespace PagamentoVenda

namespace TelaVenda {
class TFrmInclusaoVendas;
}

namespace PagamentoVenda {
// The sale screen's payment command: this dialog over the screen's open sale, then the posting;
// completarPedido adds what the program wires to the posting's request (ContextoPagamento).
void LigarPagamento(TelaVenda::TFrmInclusaoVendas& tela, const UFuncoesVendas::FiscalEmitter* fiscal = nullptr,
                    std::function<void(UFuncoesVendas::PedidoLancamento&)> completarPedido = {});
}  // namespace PagamentoVenda
