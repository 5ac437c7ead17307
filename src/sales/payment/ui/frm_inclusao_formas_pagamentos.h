#pragma once
// "Multiplas formas de pagamentos": a thin dialog over the payment state's payment-form rows. An
// amount and a method are added as a row, a row is removed (asked) by its button or Delete, and the
// status line shows what is still owed or given back after every change.

#include "sales/payment/pagamento_aberto.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace funcoes {
class EditorValor;
}

namespace PagamentoVenda {

class TFrmInclusaoFormasPagamentos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInclusaoFormasPagamentos(PagamentoAberto& pagamento, QWidget* parent = nullptr);

    funcoes::EditorValor* ValorBaixar() const { return valor_; }
    QComboBox* FormaPagamento() const { return forma_; }
    QTableWidget* GridFormasPagamentos() const { return grade_; }
    QLabel* LBStatus() const { return status_; }
    QLabel* Soma() const { return soma_; }

    // BTNIncluirClick: the amount and the chosen method (the list's first when none) as a row.
    void IncluirClick();
    // The row at `linha` removed after the question.
    void RemoverClick(int linha);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void atualizarStatus();

    PagamentoAberto& pag_;
    QLabel* status_ = nullptr;
    funcoes::EditorValor* valor_ = nullptr;
    QComboBox* forma_ = nullptr;
    QTableWidget* grade_ = nullptr;
    QLabel* soma_ = nullptr;
    QPushButton* incluir_ = nullptr;
    QPushButton* voltar_ = nullptr;
};

}  // namespace PagamentoVenda
