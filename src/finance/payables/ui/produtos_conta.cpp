/*
 * Fills the grid of purchased items for one payable and builds the two-page window that shows it,
 * with the caller's own page at index 0 and the items at index 1. Neither function turns to page
 * 1; only the way back is wired here.
 */
#include "finance/payables/ui/produtos_conta.h"

#include "shell/mensagens.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace PagamentoContas {

bool CarregarProdutosConta(QSqlDatabase db, int lancamento, ModeloProdutosConta* modelo)
{
    // No payable chosen: the refusal is silent, since the message is kept for a load that fails.
    if (lancamento < 1) return false;
    if (!modelo->Carregar(db, lancamento)) {
        funcoes::Aviso(QStringLiteral("Essa conta não é uma entrada de prodtuos."));
        return false;
    }
    return true;
}

PaginasProdutos MontarPaginasProdutos(QWidget* janela, QWidget* principal)
{
    PaginasProdutos p;
    auto* pagina = new QWidget(janela);
    auto* v = new QVBoxLayout(pagina);
    p.grid = new QTableView(pagina);
    p.modelo = new ModeloProdutosConta(janela);
    p.grid->setModel(p.modelo);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    p.voltar = new QPushButton(QStringLiteral("&Voltar"), pagina);
    v->addWidget(p.grid, 1);
    v->addWidget(p.voltar);
    p.paginas = new QStackedWidget(janela);
    p.paginas->addWidget(principal);
    p.paginas->addWidget(pagina);
    auto* raiz = new QVBoxLayout(janela);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(p.paginas);
    QStackedWidget* paginas = p.paginas;
    // Captures the stack's pointer by value, because p is a local that is gone by the time the
    // button is clicked.
    QObject::connect(p.voltar, &QPushButton::clicked, paginas, [paginas] { paginas->setCurrentIndex(0); });
    return p;
}

}  // namespace PagamentoContas
