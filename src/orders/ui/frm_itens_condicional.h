#pragma once
// "Manutenção De Condicional - Produtos": the modal dialog over a conditional's lines (headless
// ItensCondicional) with the quantity by group and its filter. Only "QTD Vendida" is typed here,
// after the manager's release; the instalment columns show with MOSTRAR_PRECO_PRAZO. Esc closes.

#include "orders/conditional/itens_condicional.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace orders::ui {

class GradeRascunho;

class FrmItensCondicional : public QDialog {
    Q_OBJECT
public:
    enum Coluna { CCodigo, CProduto, CUn, CValor, CValorPrazo, CQtd, CTotal, CTotalPrazo, CData, CDevolvida, CVendida };

    FrmItensCondicional(condicionais::ItensCondicional& itens, bool mostrarPrazo, QWidget* parent = nullptr);

    GradeRascunho* grade = nullptr;
    QTableWidget* grupos = nullptr;
    QComboBox* filtro = nullptr;

    void Carregar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void digitado(int pk, int coluna, const QString& texto);

    condicionais::ItensCondicional& itens_;
};

}  // namespace orders::ui
