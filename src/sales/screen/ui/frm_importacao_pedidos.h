#pragma once
// The on-line orders window: the list of the orders written by the web channel (open ones first
// shown, the filter may take every status), one order's details with its items and payments, its
// cancellation (only while it is open, guarded against another station) and its finalisation,
// which opens the sale screen for the order. Built on the layout family's base form.

#include "sales/screen/pedido_web.h"
#include "shell/ui/frmpadraolayout.h"

#include <QSqlDatabase>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace TelaVenda {

class TFrmImportacaoPedidos : public TFrmPadraoLayout {
    Q_OBJECT
public:
    explicit TFrmImportacaoPedidos(QSqlDatabase db, QWidget* parent = nullptr);

    QTableWidget* Lista() const { return lista_; }
    QComboBox* Filtro() const { return filtro_; }
    QTableWidget* Itens() const { return itens_; }
    QTableWidget* Pagamentos() const { return pagamentos_; }
    QPushButton* Cancelar() const { return cancelar_; }
    QPushButton* Finalizar() const { return finalizar_; }
    const PedidoWeb* Atual() const { return atual_ >= 0 ? &pedidos_[size_t(atual_)] : nullptr; }

    void Atualizar();
    // The details of the listed order at `linha` (a double click).
    void MostrarDetalhes(int linha);
    void Voltar();
    void CancelarClick();
    void FinalizarClick();

    // Opens the sale screen for an order (default: the form opener, modal, the order as the
    // screen's web order); tests replace it.
    std::function<void(int numero)> abrirVenda;

private:
    QSqlDatabase db_;
    std::vector<PedidoWeb> pedidos_;
    std::vector<int> visiveis_;  // index into pedidos_ of each listed row
    int atual_ = -1;
    QComboBox* filtro_ = nullptr;
    QTableWidget* lista_ = nullptr;
    QLabel* informacoes_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* itens_ = nullptr;
    QTableWidget* pagamentos_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    QPushButton* finalizar_ = nullptr;
};

}  // namespace TelaVenda
