#pragma once
// "Parametros de Clientes": the station's customer-registry settings as check boxes over a copy of
// its row; "&Confirmar" (and Esc) writes them and closes, "C&ancelar" closes and discards them.

#include "finance/receivables/fornecedores.h"

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace ContasReceber {

class TFrmParametrosClientes : public QDialog {
    Q_OBJECT
public:
    TFrmParametrosClientes(QSqlDatabase db, int estacao, QWidget* parent = nullptr);

    QCheckBox *obriga_cpf_cnpj, *obriga_endereco, *obriga_telefone, *pedir_senha_para_alterar,
        *adicionar_colunas_contapagas;
    QPushButton *confirmar, *cancelar;

    void ConfirmarClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase db_;
    int estacao_;
};

}  // namespace ContasReceber
