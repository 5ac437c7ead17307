#pragma once
// "Negativação No SPC": the credit bureau's form of one customer's overdue debts, printed through
// the report output; a customer without overdue debts is told so and nothing is printed.

#include <QDate>
#include <QSqlDatabase>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace relatorios {
class CampoCodigo;
}

namespace ContasReceber {

class TFrmNegativacaoSPC : public QWidget {
    Q_OBJECT
public:
    explicit TFrmNegativacaoSPC(QSqlDatabase db, std::function<QDate()> hoje = {}, QWidget* parent = nullptr);

    relatorios::CampoCodigo* codigo;
    QLineEdit* cliente;
    QPushButton *confirmar, *cancelar;

    void CodigoAlterado();
    void PesquisarCliente();
    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    std::function<QDate()> hoje_;
};

}  // namespace ContasReceber
