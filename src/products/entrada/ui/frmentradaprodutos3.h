#pragma once
// The payment dialog of one goods receipt ("Entrada De Produtos - Pagto"): paid at once (cash,
// cheques, card, PIX, other, the change following; bank payments when the station pays by bank) or
// on term (a payment condition and its instalments, each due date and value editable). Every
// field is written through the payment rules as it is left; a posted entry opens read-only.

#include "products/entrada/pagamento.h"

#include <QDialog>
#include <QSqlDatabase>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QKeyEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace funcoes {
class EditorValor;
}

namespace Entrada {

// The bank account look-up ("Pesquisa De Bancos"): the chosen account, nothing when cancelled.
using PesquisaContaBanco = std::function<std::optional<int>(QWidget* pai)>;

class TFrmEntradaProdutos3 : public QDialog {
    Q_OBJECT
public:
    TFrmEntradaProdutos3(QSqlDatabase db, int numero, const ContextoEntrada& ctx, const ConfiguracaoEntrada& cfg,
                         PesquisaContaBanco pesquisarConta = {}, QWidget* parent = nullptr);

    QTabWidget* Paginas() const { return paginas_; }
    funcoes::EditorValor* Campo(const char* nome) const;
    QComboBox* Parcelamento() const { return parcelamento_; }
    QTableWidget* Parcelas() const { return parcelas_; }
    QTableWidget* Bancos() const { return bancos_; }
    QGroupBox* GrupoBancos() const { return grupoBancos_; }

    // The bank payment entry: a new row, the one shown saved, abandoned; the current row edited or
    // deleted.
    void IncluirBanco();
    void SalvarBanco();
    void AbandonarBanco();
    void AlterarBanco();
    void ExcluirBanco();
    void PesquisarConta();

    void Recarregar();
    void done(int r) override;

protected:
    // Enter moves to the next control instead of pressing a button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void paginaAlterada(int pagina);
    void gravarVista();
    void gravarDesconto();
    void condicaoEscolhida(int indice);
    void parcelaAlterada(QTableWidgetItem* celula);
    void contaDigitada();
    void modoBanco(bool entrando);
    // Runs a write: a refusal is shown, the dialog read again.
    void executar(const std::function<void()>& acao);

    QSqlDatabase db_;
    int numero_;
    ContextoEntrada ctx_;
    ConfiguracaoEntrada cfg_;
    PesquisaContaBanco pesquisarConta_;
    bool lancada_ = false;
    bool xml_ = false;
    bool bancario_ = false;
    bool preenchendo_ = false;
    bool conferindo_ = false;  // the payments' sum refused, its field taking the focus
    int pkBanco_ = 0;  // the bank row being edited (0: a new one)
    QTabWidget* paginas_;
    QCheckBox* possuiNota_;
    funcoes::EditorValor *subTotal_, *desconto_, *bonificacao_, *total_;
    funcoes::EditorValor *dinheiro_, *chequeBom_, *chequePre_, *cartao_, *ticket_, *outros_, *troco_;
    QComboBox* parcelamento_;
    QTableWidget* parcelas_;
    QGroupBox* grupoBancos_;
    QLineEdit* conta_;
    QLabel* nomeConta_;
    QDateEdit* dataCheque_;
    QLineEdit* cheque_;
    funcoes::EditorValor* valorBanco_;
    QCheckBox* baixa_;
    QLineEdit* historico_;
    QPushButton *incluirBanco_, *salvarBanco_, *abandonarBanco_, *alterarBanco_, *excluirBanco_;
    QTableWidget* bancos_;
};

}  // namespace Entrada
