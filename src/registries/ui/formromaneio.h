#pragma once
// The packing list window: the layout family's header over the registry form of ROMANEIO1 (no
// delete), the add area of order lines, the pages "Pedidos" and "Separação", and the prints.

#include "registries/vendas/romaneio.h"
#include "shell/ui/frmpadraolayout.h"

#include <QSqlDatabase>

class QCheckBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QTableView;
class TGrade;

namespace registries {

class FormRegistro;
class ModeloGrade;

class TFrmRomaneio : public TFrmPadraoLayout {
    Q_OBJECT
public:
    explicit TFrmRomaneio(QSqlDatabase db, QWidget* parent = nullptr);

    FormRegistro* Registro = nullptr;
    QLineEdit* numero_venda = nullptr;
    QLineEdit* codigo_produto = nullptr;
    QLineEdit* nome_produto = nullptr;
    QLineEdit* qtd = nullptr;
    QPushButton* incluir_pedido = nullptr;
    QCheckBox* CBImportaProdutos = nullptr;
    // the pages' grids (sorted by product, QTD summed in the footer; a right click shows or hides a
    // column; each keeps its layout under the form's name and its own) and their views
    TGrade* GradePedidos = nullptr;
    TGrade* GradeSeparacao = nullptr;
    QTableView* Pedidos = nullptr;
    QTableView* SeparacaoGrade = nullptr;
    QTabWidget* PaginasLinhas = nullptr;
    Romaneio& Linhas() { return romaneio_; }

    void Recarregar();
    void AdicionarLinha();
    void Imprimir();
    int NumeroAtual() const;
    void RemoverLinha();

protected:
    void closeEvent(QCloseEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void pedidoDigitado();
    Romaneio romaneio_;
    ModeloGrade* modeloPedidos_ = nullptr;
    ModeloGrade* modeloSeparacao_ = nullptr;
};

}  // namespace registries
