#pragma once
// The cheque holder dialog of the payment: the bank, holder and customer data of one pre-dated
// cheque, prepared by the payment state (data carried over from the first cheque, the customer
// offered) and confirmed by its checks. Esc closes keeping what was typed; "C&ancelar" asks and
// leaves the cheque as it was.

#include "sales/payment/pagamento_aberto.h"

#include <QDialog>

#include <map>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace PagamentoVenda {

class TFrmInclusaoVendas3 : public QDialog {
    Q_OBJECT
public:
    TFrmInclusaoVendas3(CadastroCheques& pagamento, int indice, QWidget* parent = nullptr);

    // An edit by its column name ("TITULAR", "CPF_CNPJ_TITULAR", "NUMERO_BANCO", ...).
    QLineEdit* Campo(const QString& coluna) const;
    QDateEdit* Vencimento() const { return vencimento_; }
    QPushButton* Confirmar() const { return confirmar_; }
    QPushButton* Cancelar() const { return cancelar_; }

    void ConfirmarClick();
    void CancelarClick();
    // The cheque as typed.
    ChequePagamento Lido() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    CadastroCheques& pag_;
    int indice_;
    ChequePagamento cheque_;
    std::map<QString, QLineEdit*> campos_;
    QDateEdit* vencimento_ = nullptr;
    QPushButton* confirmar_ = nullptr;
    QPushButton* cancelar_ = nullptr;
};

}  // namespace PagamentoVenda
