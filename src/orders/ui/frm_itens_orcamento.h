#pragma once
// "Manutenção De Orçamentos - Produtos/Serviços": the modal dialog over a stored budget's lines
// (headless ItensOrcamento), editable only while the budget may be altered. F2 new line, F3 delete,
// F6 the product search, Esc close (the lines left without a code are dropped).

#include "orders/budgets/itens_orcamento.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

namespace orders::ui {

class GradeRascunho;
class PreviaTeclas;

class FrmItensOrcamento : public QDialog {
    Q_OBJECT
public:
    enum ColunaItem { ICodigo, IProduto, IUn, ICusto, IQtd, IMl, IVista, IDesconto, ITotalVista, IPrazo, ITotalPrazo };
    enum ColunaServico { SCodigo, SNome, SValor, SQtd, STotal };

    FrmItensOrcamento(orcamentos::ItensOrcamento& itens, bool exibirMl, bool exibirCusto, QWidget* parent = nullptr);

    QPushButton *incluir = nullptr, *excluir = nullptr;
    QTabWidget* paginas = nullptr;
    GradeRascunho *produtos = nullptr, *servicos = nullptr;

    void Carregar();
    void Incluir();
    void Excluir();
    void done(int r) override;

private:
    bool tecla(QKeyEvent* e);
    void itemDigitado(int pk, int coluna, const QString& texto);
    void servicoDigitado(int pk, int coluna, const QString& texto);

    orcamentos::ItensOrcamento& itens_;
    PreviaTeclas* previa_ = nullptr;
};

}  // namespace orders::ui
