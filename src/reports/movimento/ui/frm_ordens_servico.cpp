/*
 * Shows service orders in a grid and, below it, the products and services of the current one.
 * consultarGrade keeps the result in ordens_, and mostrarDetalhes uses the grid's row as an index
 * into it, so the two must hold the same orders in the same sequence. Moving the cursor or
 * refilling the grid starts the detail queries.
 */
#include "frm_ordens_servico.h"

#include "reports/movimento/ordens_servico.h"

#include "reports/declaracao.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace relatorios_movimento {

// Adapts the inherited report form: it adds the customer filter, renames two buttons, hides print
// and Excel, and inserts the detail pages into the form's own layout, which the cast requires to
// be a QVBoxLayout.
TFrmRelatorioOrdemServicoPorPeridoCliente::TFrmRelatorioOrdemServicoPorPeridoCliente(QSqlDatabase db, QWidget* parent)
    : GridReportForm(QStringLiteral("Relatório Ordem de Serviço por Período/Cliente"), db, parent)
{
    setObjectName(QStringLiteral("FrmRelatorioOrdemServicoPorPeridoCliente"));
    cliente = &adicionarCodigo(QStringLiteral("Cliente"), relatorios::pesquisaDe(QStringLiteral("clientes"), QStringLiteral("Pesquisa De Clientes"),
                                                                                QStringLiteral("codigo"), QStringLiteral("nome"),
                                                                                {QStringLiteral("Nome"), QStringLiteral("Código")}));
    cliente->codigo->setObjectName(QStringLiteral("codigo"));
    consultarBotao->setText(QStringLiteral("&Carregar"));
    cancelar->setText(QStringLiteral("&Sair"));
    imprimirBotao->hide();
    excelBotao->hide();
    paginas = new QTabWidget(this);
    produtos = new QTableView(paginas);
    produtos->setModel(&produtos_);
    servicos = new QTableView(paginas);
    servicos->setModel(&servicos_);
    for (QTableView* t : {produtos, servicos}) t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    paginas->addTab(produtos, QStringLiteral("Produtos"));
    paginas->addTab(servicos, QStringLiteral("Serviços"));
    static_cast<QVBoxLayout*>(layout())->insertWidget(3, paginas, 1);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostrarDetalhes(); });
    // A refilled grid gets its first order as the current row, so details appear without a click.
    connect(&modelo(), &QAbstractItemModel::modelReset, this, [this] {
        if (modelo().rowCount() > 0) grade->setCurrentIndex(modelo().index(0, 0));
        mostrarDetalhes();
    });
}

std::shared_ptr<report::VisaoDados> TFrmRelatorioOrdemServicoPorPeridoCliente::consultarGrade()
{
    FiltroOrdensServico f;
    f.de = de->data();
    f.ate = ate->data();
    // An empty customer field becomes 0, which the filter reads as every customer.
    f.codigoCliente = cliente->valor().value_or(0);
    ordens_ = lerOrdensServico(db(), f);
    return ordens_;
}

std::vector<relatorios::ColunaGrade> TFrmRelatorioOrdemServicoPorPeridoCliente::colunasGrade() const { return colunasOrdensServico(); }

void TFrmRelatorioOrdemServicoPorPeridoCliente::mostrarDetalhes()
{
    // with no orders the pages keep what they showed
    const int linha = grade->currentIndex().row();
    if (!ordens_ || linha < 0 || linha >= ordens_->quantidade()) return;
    const int numero = ordens_->valor(linha, QStringLiteral("numero")).toInt();
    produtos_.definir(lerProdutosOrdemServico(db(), numero), colunasProdutosOrdemServico());
    servicos_.definir(lerServicosOrdemServico(db(), numero), colunasServicosOrdemServico());
}

}  // namespace relatorios_movimento
