#pragma once
// The cheque windows of the receipt's payment dialog: the cheque entry (the cheque declared for the
// pre-dated amount, " &Incluir - [F2] " / "&Excluir - [F3] ") and the cheque data of one
// instalment. Both bind fields over ChequesRecebimento, which keeps the rules.

#include "cash/recebimento/cheques_recebimento.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"
#include "shell/ui/editor_valor.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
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

// "Recebimento Conta / Cadastro Cheque": the cheque of one instalment (the sale's cheque dialog
// over the receipt's rules).
class TFrmRecebimentoConta5 : public PagamentoVenda::TFrmInclusaoVendas3 {
    Q_OBJECT
public:
    TFrmRecebimentoConta5(ChequesRecebimento& cheques, int indice, QWidget* parent = nullptr);
};

}  // namespace RecebimentoConta
