#pragma once
// "O Que Comprou ?" of the payables windows: the items of the goods receipt that created a payable.

#include "finance/payables/pagamento_contas.h"

#include <QSqlDatabase>

class QPushButton;
class QStackedWidget;
class QTableView;
class QWidget;

namespace PagamentoContas {

// Loads the items of the payable's goods receipt into the model; false, after saying "Essa conta não
// é uma entrada de prodtuos.", when no receipt created it (or no payable is chosen).
bool CarregarProdutosConta(QSqlDatabase db, int lancamento, ModeloProdutosConta* modelo);

// The window's pages: its main page and the products page with "&Voltar" (back to the main page),
// filling the window.
struct PaginasProdutos {
    QStackedWidget* paginas;
    QTableView* grid;
    ModeloProdutosConta* modelo;
    QPushButton* voltar;
};
PaginasProdutos MontarPaginasProdutos(QWidget* janela, QWidget* principal);

}  // namespace PagamentoContas
