#pragma once
// "Manutenção De Condicional - Produtos": the modal dialog over a conditional's lines (headless
// ItensCondicional) with the quantity by group and its filter. "QTD Vendida" is typed on any state,
// after the manager's release; on an editable conditional (not posted, LIBERAR_ALTERACAO) the
// product code (typed, or F6), "Valor UN" and "QTD" are typed too, F2 adds a line and F3 deletes
// one. The instalment columns show with MOSTRAR_PRECO_PRAZO. Esc closes, dropping lines never filled.

#include "orders/conditional/itens_condicional.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace orders::ui {

class GradeRascunho;
class PreviaTeclas;

class FrmItensCondicional : public QDialog {
    Q_OBJECT
public:
    enum Coluna { CCodigo, CProduto, CUn, CValor, CValorPrazo, CQtd, CTotal, CTotalPrazo, CData, CDevolvida, CVendida };

    FrmItensCondicional(condicionais::ItensCondicional& itens, bool mostrarPrazo, QWidget* parent = nullptr);

    GradeRascunho* grade = nullptr;
    QTableWidget* grupos = nullptr;
    QComboBox* filtro = nullptr;
    QPushButton* incluir = nullptr;
    QPushButton* excluir = nullptr;
    QLabel* rodape = nullptr;  // the sums of "QTD", "Valor Total", "Qtd Devolvida" and "QTD Vendida"

    void Carregar();
    void Incluir();
    void Excluir();

protected:
    void done(int r) override;

private:
    void digitado(int pk, int coluna, const QString& texto);
    void depoisDoProduto(int pk);
    void pesquisar();
    bool tecla(QKeyEvent* e);

    condicionais::ItensCondicional& itens_;
    PreviaTeclas* previa_ = nullptr;
};

}  // namespace orders::ui
