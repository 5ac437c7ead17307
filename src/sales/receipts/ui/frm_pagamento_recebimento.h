#pragma once
// "Recebimento De Conta", the payment dialog of a receipt of accounts: the marked amount with extra
// interest or a discount (a manager releases one above the station's limit), the amounts per payment
// form and the customer's purchase credit, the change or the debt left, and, at a station that
// controls cards and cheques, the card's kind, brand and instalments and the pre-dated cheque
// instalments, each with its own cheque (its window from the grid's button), and the cheque declared
// in the cheque entry (TFrmRecebimentoConta3); the cheque of one instalment has its own window
// ("Recebimento Conta / Cadastro Cheque"). The money rules are the sale payment's, the cheques'
// ChequesRecebimento's.

#include "cash/contexto_caixa.h"
#include "sales/receipts/recebe_conta.h"
#include "shell/ui/editor_valor.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace RecebimentoConta {

// "Recebimento De Conta": the cheques declared for the pre-dated amount.
class TFrmRecebimentoConta3 : public QDialog {
    Q_OBJECT
public:
    // valor, dataPre: what the payment dialog offers; repeteCheque: repete_cheque_pre = 'S' (after an
    // inclusion only the good-for date is cleared).
    TFrmRecebimentoConta3(ChequesRecebimento& cheques, Currency valor, const QDate& dataPre, bool repeteCheque,
                          QWidget* parent = nullptr);

    QLineEdit *titular, *cpf_cnpj, *banco, *agencia, *conta, *cheque, *data_pre;
    funcoes::EditorValor* valor;
    QTableWidget* grade;
    QPushButton *incluir, *excluir, *confirmar, *cancelar;
    bool Confirma = false;
    bool RepeteCheque = false;

    void IncluirClick();
    void ExcluirClick();
    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void mostrarGrade();
    ChequesRecebimento& cheques_;
};

class TFrmRecebimentoConta2 : public QDialog {
    Q_OBJECT
public:
    // subTotal: the amount marked; jurosParcelas: the interest inside it; credito: the customer's
    // purchase credit.
    TFrmRecebimentoConta2(QSqlDatabase db, const UFuncoesCaixa::LinhaParametros& parametros, Currency subTotal,
                          Currency jurosParcelas, Currency credito, bool exibirJuros, QWidget* parent = nullptr);

    funcoes::EditorValor *sub_total, *juros, *Valor_adicional, *desconto, *total;
    funcoes::EditorValor *dinheiro, *cheque_bom, *cheque_pre, *cartao, *ticket, *outros, *credito_compra, *troco;
    funcoes::EditorValor *juros_parcelas, *Total_Recebe_cartao;
    QLineEdit* descricao_outros;
    QCheckBox* usar_credito_compra;
    QLabel* DebitoTroco;
    QComboBox *tipo_cartao, *bandeira_cartao, *tipo_cartao_credito;
    QSpinBox *ListaParcelasCartao, *ListaParcelasCheque;
    QCheckBox* antecipacao;
    QLineEdit* DataPre;  // "Data Pré": a pre-dated payment's due date (stations that do not control cards)
    // The cheque instalments: "Vencimento", "Valor da Parcela a Receber" (editable) and the button of
    // each instalment's cheque data.
    QTableWidget* GridCheques;
    QPushButton *confirmar, *cancelar;

    bool Confirma = false;
    void CalcularTotal();
    void DescontoAlterado();  // the manager's release above the limit
    // The marked titles, for the "Data Pré" extra.
    void DefinirTitulos(const std::vector<Financeiro::TituloMarcado>& titulos) { titulos_ = titulos; }
    void DataPreAlterada();
    void ConfirmarClick();
    // The receipt's customer (the cheque holder offered).
    void DefinirCliente(int codigo)
    {
        cheques_ = ChequesRecebimento(db_, codigo);
        cheques_.usarInterlocutor(platform::caixas());
        GerarParcelasCheque();
    }
    ChequesRecebimento& Cheques() { return cheques_; }
    // The instalments again for the pre-dated amount and the number chosen.
    void GerarParcelasCheque();
    // The cheque data window of an instalment; true when confirmed.
    bool CadastrarChequeParcela(int indice);
    // The cheque entry's window, shown modally; how it was left.
    std::function<bool(TFrmRecebimentoConta3&)> mostrarChequesDeclarados;
    // The confirmed payment (card and cheque instalments included).
    Pagamento Resultado() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void montarCartaoCheque(QFormLayout* f);
    void mostrarParcelasCheque();
    void valorParcelaEditado(int linha, int coluna);
    // The pre-dated cheques asked at the confirmation; false when the dialog stays.
    bool confirmarCheques();
    QSqlDatabase db_;
    UFuncoesCaixa::LinhaParametros parametros_;
    bool controlarCartoes_;
    bool perguntaChequePre_;
    PagamentoVenda::ParametrosCartao cartao_;
    Currency trocoCalculado_;
    Decimal jurosMensal_;
    std::vector<Financeiro::TituloMarcado> titulos_;
    std::optional<platform::SessaoUsuario> gerenteDesconto_;
    ChequesRecebimento cheques_;
    Currency chequePreGerado_;
    bool mostrandoCheques_ = false;
};

}  // namespace RecebimentoConta
