/*
 * Builds a two-page window over the web orders: page 0 lists them under a status filter, page 1
 * shows one order with its items and payments. Atualizar reads the orders into pedidos_ and
 * derives visiveis_, which ties each grid row to an order; MostrarDetalhes follows that tie and
 * records the chosen order in atual_. The cancel and finish handlers act on that order, then
 * return to the list and read it again. Finishing hands only the order number to abrirVenda, whose
 * default opens the sale screen. Customer, items and payments are queried each time details are
 * shown and are not kept in the window.
 */
#include "sales/screen/ui/frm_importacao_pedidos.h"

#include "cash/funcoes_caixa.h"
#include "platform/interlocutor.h"
#include "shell/principal/acesso/formularios.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QVariant>

namespace TelaVenda {

namespace {

// Starts with no rows, so each filler must set the row count itself. With editing off, a double
// click on an order is free to open its details instead of a cell editor.
QTableWidget* GradePedidosWeb(QWidget* pai, const QString& nome, const QStringList& colunas)
{
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The row must already exist, so callers run setRowCount first. The grid owns the new item and
// deletes the one it replaces, which lets a refill write over old cells.
void CelulaPedidoWeb(QTableWidget* g, int linha, int coluna, const QString& texto, bool numero = false)
{
    auto* i = new QTableWidgetItem(texto);
    if (numero) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(linha, coluna, i);
}

// Uses the same codes as the filter: 2 is green, 3 is red, and 1 or an unknown code stays black.
QColor CorStatusPedidoWeb(int status)
{
    return status == 2 ? QColor(0x00, 0x80, 0x00) : status == 3 ? QColor(0xff, 0x00, 0x00) : QColor(Qt::black);
}

}  // namespace

TFrmImportacaoPedidos::TFrmImportacaoPedidos(QSqlDatabase db, QWidget* parent)
    : TFrmPadraoLayout(QStringLiteral("Lista de pedidos on-line"),
                       QStringLiteral("Movimente o status do seu pedido até finalizar."), parent),
      db_(db)
{
    setObjectName(QStringLiteral("FrmImportacaoPedidos"));
    setWindowTitle(QStringLiteral("Importação de pedidos WEB"));
    MostrarAbas(false);

    auto* listaPagina = new QWidget(PCPaginas);
    auto* l = new QVBoxLayout(listaPagina);
    auto* topo = new QHBoxLayout;
    filtro_ = new QComboBox(listaPagina);
    filtro_->setObjectName(QStringLiteral("FiltroStatus"));
    // Each entry carries its status code as data, and 0 stands for no filtering. The first entry
    // added becomes the current one, so the window opens on status 1.
    filtro_->addItem(QStringLiteral("Em aberto"), 1);
    filtro_->addItem(QStringLiteral("Concluído"), 2);
    filtro_->addItem(QStringLiteral("Cancelado"), 3);
    filtro_->addItem(QStringLiteral("Todos"), 0);
    topo->addWidget(new QLabel(QStringLiteral("Status"), listaPagina));
    topo->addWidget(filtro_);
    topo->addStretch(1);
    l->addLayout(topo);
    lista_ = GradePedidosWeb(listaPagina, QStringLiteral("GridPedidos"),
                             {QStringLiteral("ID Pedido"), QStringLiteral("Status"), QStringLiteral("Emissão"),
                              QStringLiteral("Vendedor"), QStringLiteral("Tipo do Pedido"), QStringLiteral("Total")});
    l->addWidget(lista_, 1);
    PCPaginas->addTab(listaPagina, QStringLiteral("Pedidos"));

    auto* detalhes = new QWidget(PCPaginas);
    auto* d = new QVBoxLayout(detalhes);
    status_ = new QLabel(detalhes);
    status_->setObjectName(QStringLiteral("LBStatus"));
    informacoes_ = new QLabel(detalhes);
    informacoes_->setObjectName(QStringLiteral("Informacoes"));
    // Order and customer text is shown literally: characters such as < or & are not read as
    // markup, and the line breaks put in by MostrarDetalhes hold.
    informacoes_->setTextFormat(Qt::PlainText);
    d->addWidget(status_);
    d->addWidget(informacoes_);
    itens_ = GradePedidosWeb(detalhes, QStringLiteral("GridProdutos"),
                             {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Valor"),
                              QStringLiteral("QTD"), QStringLiteral("Total")});
    pagamentos_ = GradePedidosWeb(detalhes, QStringLiteral("GridFormasPagamento"),
                                  {QStringLiteral("Descrição"), QStringLiteral("Valor")});
    d->addWidget(new QLabel(QStringLiteral("Produtos"), detalhes));
    d->addWidget(itens_, 2);
    d->addWidget(new QLabel(QStringLiteral("Formas de pagamento"), detalhes));
    d->addWidget(pagamentos_, 1);
    auto* botoes = new QHBoxLayout;
    auto* voltar = new QPushButton(QStringLiteral("&Voltar"), detalhes);
    cancelar_ = new QPushButton(QStringLiteral("C&ancelar"), detalhes);
    finalizar_ = new QPushButton(QStringLiteral("&Finalizar"), detalhes);
    botoes->addStretch(1);
    // In a dialog, an auto-default button can be pressed by Enter; turning this off keeps Enter
    // from cancelling or finishing an order that way.
    for (QPushButton* b : {voltar, cancelar_, finalizar_}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    d->addLayout(botoes);
    PCPaginas->addTab(detalhes, QStringLiteral("Detalhes"));

    // Connected after the filter is filled and the grids exist: the first addItem changes the
    // current index and would otherwise run Atualizar too early.
    connect(filtro_, &QComboBox::currentIndexChanged, this, [this] { Atualizar(); });
    connect(lista_, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { MostrarDetalhes(linha); });
    // Activation covers the keyboard as well. Where the platform also activates on a double click,
    // MostrarDetalhes runs twice for the same row and simply fills the page again.
    connect(lista_, &QTableWidget::cellActivated, this, [this](int linha, int) { MostrarDetalhes(linha); });
    connect(voltar, &QPushButton::clicked, this, &TFrmImportacaoPedidos::Voltar);
    connect(cancelar_, &QPushButton::clicked, this, &TFrmImportacaoPedidos::CancelarClick);
    connect(finalizar_, &QPushButton::clicked, this, &TFrmImportacaoPedidos::FinalizarClick);

    // The sale screen reads these properties when it starts, and looks at tipoMesa only if
    // vNumeroMesa is above zero. "Web" makes it load the number as a web order rather than a
    // table.
    abrirVenda = [](int numero) {
        shell::AbrirForm(QStringLiteral("TFrmInclusaoVendas"), shell::vUserControl(),
                         QStringLiteral("Importação de pedidos WEB"),
                         [numero](QWidget* w) {
                             w->setProperty("vNumeroMesa", numero);
                             w->setProperty("tipoMesa", QStringLiteral("Web"));
                             shell::FecharForm(QStringLiteral("TFrmManutencaoVendas"));
                         },
                         true);
    };
    Atualizar();
}

// Reloads everything from the database and rebuilds the grid, keeping the chosen order if it still
// exists, even when the filter hides it.
void TFrmImportacaoPedidos::Atualizar()
{
    // The number is copied before the reload because Atual() points into pedidos_, and an index
    // may mean another order afterwards. If the number is not found again, atual_ stays -1.
    const int numeroAtual = Atual() ? Atual()->numero : 0;
    pedidos_ = PedidosWeb(db_);
    atual_ = -1;
    for (size_t i = 0; i < pedidos_.size(); ++i)
        if (pedidos_[i].numero == numeroAtual) atual_ = int(i);
    // Maps rows to orders. With statuses 1, 2, 1 and the filter on 1, visiveis_ becomes {0, 2}, so
    // grid row 1 opens pedidos_[2].
    visiveis_.clear();
    const int status = filtro_->currentData().toInt();
    for (size_t i = 0; i < pedidos_.size(); ++i)
        if (status == 0 || pedidos_[i].idStatus == status) visiveis_.push_back(int(i));
    lista_->setRowCount(int(visiveis_.size()));
    for (int r = 0; r < int(visiveis_.size()); ++r) {
        const PedidoWeb& p = pedidos_[size_t(visiveis_[size_t(r)])];
        CelulaPedidoWeb(lista_, r, 0, QString::number(p.numero), true);
        CelulaPedidoWeb(lista_, r, 1, StatusPedidoWeb(p.idStatus));
        // The item exists only once the cell above has been written, so the colour has to come
        // second.
        lista_->item(r, 1)->setForeground(CorStatusPedidoWeb(p.idStatus));
        CelulaPedidoWeb(lista_, r, 2, p.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        CelulaPedidoWeb(lista_, r, 3, p.codigoVendedor > 0 ? QString::number(p.codigoVendedor) : QString());
        CelulaPedidoWeb(lista_, r, 4, TipoPedidoWeb(p));
        CelulaPedidoWeb(lista_, r, 5, p.total.toStringBR(2, true), true);
    }
}

// Takes a grid row, not an order number or an index into pedidos_. A row outside the current
// listing is ignored and leaves the chosen order and page as they were.
void TFrmImportacaoPedidos::MostrarDetalhes(int linha)
{
    if (linha < 0 || linha >= int(visiveis_.size())) return;
    atual_ = visiveis_[size_t(linha)];
    PedidoWeb& p = pedidos_[size_t(atual_)];
    QString nome;
    const int cliente = ClienteDoPedidoWeb(db_, p, &nome);
    status_->setText(QStringLiteral("Pedido nº %1 - %2").arg(p.numero).arg(StatusPedidoWeb(p.idStatus)));
    status_->setStyleSheet(QStringLiteral("color: %1").arg(CorStatusPedidoWeb(p.idStatus).name()));
    QStringList info;
    info << QStringLiteral("Data: ") + p.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    // The customer is added only when a code above zero came back: code 12 named Ana gives " | 12
    // - Ana" after the document.
    info << QStringLiteral("Doc: ") + p.cpfCnpj +
                (cliente > 0 ? QStringLiteral(" | %1 - %2").arg(cliente).arg(nome) : QString());
    info << QStringLiteral("Vendedor: %1").arg(p.codigoVendedor);
    info << TipoPedidoWeb(p);
    info << QStringLiteral("Desconto: R$ ") + p.desconto.toStringBR(2, true);
    info << QStringLiteral("Total: R$ ") + p.total.toStringBR(2, true);
    informacoes_->setText(info.join(QLatin1Char('\n')));
    const auto itens = ItensPedidoWeb(db_, p.numero);
    itens_->setRowCount(int(itens.size()));
    for (int r = 0; r < int(itens.size()); ++r) {
        const ItemPedidoWeb& i = itens[size_t(r)];
        CelulaPedidoWeb(itens_, r, 0, QString::number(i.codigoProduto), true);
        CelulaPedidoWeb(itens_, r, 1, i.nome);
        CelulaPedidoWeb(itens_, r, 2, i.valorUn.toStringBR(2, true), true);
        CelulaPedidoWeb(itens_, r, 3, i.qtd.toStringBR(2, true), true);
        CelulaPedidoWeb(itens_, r, 4, i.total.toStringBR(2, true), true);
    }
    const auto pagamentos = PagamentosPedidoWeb(db_, p.numero);
    pagamentos_->setRowCount(int(pagamentos.size()));
    for (int r = 0; r < int(pagamentos.size()); ++r) {
        CelulaPedidoWeb(pagamentos_, r, 0, pagamentos[size_t(r)].descricao);
        CelulaPedidoWeb(pagamentos_, r, 1, pagamentos[size_t(r)].valor.toStringBR(2, true), true);
    }
    // Only status 1 can be cancelled or finished. Both click handlers test the button state set
    // here, so it also guards direct calls to them.
    const bool aberto = p.idStatus == 1;
    cancelar_->setEnabled(aberto);
    finalizar_->setEnabled(aberto);
    // Page indexes follow the order of the addTab calls: 0 is the list, 1 the details. Voltar
    // relies on the same order.
    PCPaginas->setCurrentIndex(1);
}

void TFrmImportacaoPedidos::Voltar() { PCPaginas->setCurrentIndex(0); }

// p points into pedidos_, so it must not be used after Atualizar, which replaces the vector.
void TFrmImportacaoPedidos::CancelarClick()
{
    const PedidoWeb* p = Atual();
    if (!p || !cancelar_->isEnabled()) return;
    CancelarPedidoWeb(db_, p->numero, platform::caixas());
    Voltar();
    Atualizar();
}

void TFrmImportacaoPedidos::FinalizarClick()
{
    const PedidoWeb* p = Atual();
    if (!p || !finalizar_->isEnabled()) return;
    // If the cash check answers false, the details stay on screen and no sale is opened.
    if (!UFuncoesCaixa::StatusCaixaOk(false, true, db_)) return;
    // An empty abrirVenda opens nothing, yet the window still goes back and reloads.
    if (abrirVenda) abrirVenda(p->numero);
    Voltar();
    // Reads the statuses again, so an order no longer at status 1 drops out of the "Em aberto"
    // listing.
    Atualizar();
}

}  // namespace TelaVenda
