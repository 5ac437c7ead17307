#pragma once
// "Atualizar Valor dos Produtos": the two choices, the value and "Aplicar Reajuste" over the
// price-update rule; both questions are asked before the rule opens its transaction.

#include "products/movimentos/reajuste.h"

#include <QWidget>

class QPushButton;
class QRadioButton;
namespace funcoes {
class EditorValor;
}

namespace movimentos_ui {

class TFrmAtualizaPrecos : public QWidget {
    Q_OBJECT
public:
    TFrmAtualizaPrecos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QWidget* parent = nullptr);

    QRadioButton *valorPercentual, *valorReais, *acrescentar, *descontar;
    funcoes::EditorValor* Valor;
    QPushButton* reajuste;

    // The value's display format of the current choices.
    QString FormatoValor() const;
    void reajusteClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSqlDatabase m_db;
    UFuncoesProdutos::Sessao m_sessao;
};

}  // namespace movimentos_ui
