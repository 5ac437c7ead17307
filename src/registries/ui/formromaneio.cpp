/*
 * Builds and runs the packing list window: a registry form whose extra page takes order lines,
 * shows them in two grids and prints them. Adding, importing, removing and listing lines go
 * through one Romaneio object, keyed by the number that NumeroAtual reads from the registry
 * controller. After a change the handlers call Recarregar, which refills both grid models from
 * that object. Lines need a numbered packing list, so AdicionarLinha first saves a record that is
 * still being edited. Grid layouts are restored at the end of the constructor and written back on
 * close.
 */
#include "registries/ui/formromaneio.h"

#include "platform/decimal.h"
#include "registries/controlador.h"
#include "registries/relatorios/impressoes.h"
#include "registries/servicos_shell.h"
#include "registries/ui/formregistro.h"
#include "registries/ui/modelo_grade.h"
#include "reports/servicos.h"
#include "shell/mensagens.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/tgrade.h"

#include <QCheckBox>
#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <tuple>
#include <utility>

namespace registries {

// The order of construction matters. Registro must exist before Recarregar asks its controller for
// a number, and the models need their columns before colunaPorNome can find any.
TFrmRomaneio::TFrmRomaneio(QSqlDatabase db, QWidget* parent)
    : TFrmPadraoLayout(QStringLiteral("Romaneio"), QStringLiteral("Organize a relação de volumes enviados, vinculando pedidos."), parent),
      romaneio_(db)
{
    romaneio_.usarInterlocutor(platform::caixas());
    setObjectName(QStringLiteral("FrmRomaneio"));
    // The user and the stock control setting are copied once here, so a later change of the
    // parameter does not reach this window while it stays open.
    romaneio_.usuario = Shell().UsuarioAtual();
    romaneio_.controlarSaldo = relatorios::parametrosNFE()->campo(QStringLiteral("CONTROLAR_SALDO_VENDA")).toBool();
    Registro = new FormRegistro(std::make_shared<ControladorRegistro>(CadastroRomaneio(), db), nullptr, true);
    Registro->Botao(QStringLiteral("excluir"))->setVisible(false);
    PCPaginas->addTab(Registro, QStringLiteral("Romaneio"));

    auto* linhas = new QWidget;
    auto* l = new QVBoxLayout(linhas);
    auto* area = new QHBoxLayout;
    numero_venda = new QLineEdit;
    numero_venda->setObjectName(QStringLiteral("numero_venda"));
    // Nine digits at most, 999999999, fit a 32-bit int, so toInt() cannot overflow on typed text.
    // An empty edit is also accepted and reads as 0, which pedidoDigitado takes as no order.
    numero_venda->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), numero_venda));
    codigo_produto = new QLineEdit;
    codigo_produto->setObjectName(QStringLiteral("codigo_produto"));
    // Eighteen digits fit the 64-bit integer that AdicionarLinha reads from this edit; nineteen
    // might not.
    codigo_produto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,18}")), codigo_produto));
    nome_produto = new QLineEdit;
    nome_produto->setObjectName(QStringLiteral("nome_produto"));
    nome_produto->setReadOnly(true);
    qtd = new QLineEdit(QStringLiteral("0"));
    qtd->setObjectName(QStringLiteral("qtd"));
    // Up to eight digits, then optionally a comma and up to six decimals: 12,5 can be typed, 12.5
    // cannot. AdicionarLinha relies on the comma being the only separator.
    qtd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}(,\\d{0,6})?")), qtd));
    incluir_pedido = new QPushButton(QStringLiteral("Adicionar"));
    incluir_pedido->setObjectName(QStringLiteral("incluir_pedido"));
    incluir_pedido->setToolTip(QStringLiteral("Clique aqui para adicionar o pedido."));
    // Inside a QDialog, Enter presses an auto-default button. With this off, Enter in an edit does
    // not add a line by accident.
    incluir_pedido->setAutoDefault(false);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    imprimir->setObjectName(QStringLiteral("Imprimir"));
    imprimir->setToolTip(QStringLiteral("Clique aqui para imprimir."));
    imprimir->setAutoDefault(false);
    CBImportaProdutos = new QCheckBox(QStringLiteral("Importar todos os produtos automáticamente do pedido selecionado?"));
    auto* escolherPedido = new QPushButton(QStringLiteral("..."));
    escolherPedido->setObjectName(QStringLiteral("EscolherPedido"));
    auto* escolherItem = new QPushButton(QStringLiteral("..."));
    escolherItem->setObjectName(QStringLiteral("EscolherItem"));
    // Each entry is a label, its edit and the pick button that follows it, or nullptr where there
    // is none. The first entry spells out the tuple type because the later braces take theirs from
    // it.
    for (auto [rotulo, w, botao] : {std::tuple<const char*, QWidget*, QPushButton*>{"Nº Pedido", numero_venda, escolherPedido},
                                    {"Código", codigo_produto, escolherItem}, {"Produto", nome_produto, nullptr}, {"QTD", qtd, nullptr}}) {
        area->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        area->addWidget(w);
        if (botao) {
            botao->setAutoDefault(false);
            area->addWidget(botao);
        }
    }
    // The NF-e desk's order choice when it is present; else the order number is typed.
    connect(escolherPedido, &QPushButton::clicked, this, [this] {
        // A missing chooser and a nullopt answer end alike, with the focus on the number edit. An
        // empty list differs: the loop below runs zero times and nothing changes.
        const auto& escolha = EscolhaPedidosRomaneio();
        const std::optional<QList<int>> pedidos = escolha ? escolha() : std::nullopt;
        if (!pedidos) {
            numero_venda->setFocus();
            return;
        }
        for (int p : *pedidos) {
            numero_venda->setText(QString::number(p));
            // setText does not emit editingFinished, so the check has to be called by hand for
            // each chosen order. With the import box ticked, this is also what imports them one
            // after another.
            pedidoDigitado();
        }
    });
    connect(escolherItem, &QPushButton::clicked, this, [this] {
        const int pedido = numero_venda->text().toInt();
        if (pedido <= 0) {
            funcoes::Alerta(QStringLiteral("Informe o Nº do pedido para continuar."));
            numero_venda->setFocus();
            return;
        }
        // The order number is a whole number read from the digits-only editor.
        const auto r = Shell().Pesquisar({QStringLiteral("VENDAS2"), QStringLiteral("codigo_produto"), QStringLiteral("nome_produto"),
                                          QStringLiteral("codigo_produto, nome_produto, qtd"), QStringLiteral("numero = %1").arg(pedido),
                                          QStringLiteral("Pesquisa de produtos")});
        if (!r) return;
        codigo_produto->setText(r->value(QStringLiteral("codigo_produto")).toString());
        // The name edit is read-only for the user; this search fills it, and AdicionarLinha passes
        // its text on with the line.
        nome_produto->setText(r->value(QStringLiteral("nome_produto")).toString());
        qtd->setFocus();
    });
    area->addWidget(incluir_pedido);
    area->addWidget(imprimir);
    l->addLayout(area);
    l->addWidget(CBImportaProdutos);
    PaginasLinhas = new QTabWidget;
    modeloPedidos_ = new ModeloGrade(this);
    modeloSeparacao_ = new ModeloGrade(this);
    Recarregar();  // the models' columns, before the grids take them
    GradePedidos = new TGrade;
    GradePedidos->setObjectName(QStringLiteral("GradePedidos"));
    GradeSeparacao = new TGrade;
    GradeSeparacao->setObjectName(QStringLiteral("GradeSeparacao"));
    for (auto [g, m] : {std::pair<TGrade*, ModeloGrade*>{GradePedidos, modeloPedidos_}, {GradeSeparacao, modeloSeparacao_}}) {
        g->setModel(m);
        // The column is found by field name, so the format and the sum stay on the quantity even
        // though it sits at a different position in each grid.
        const int q = g->colunaPorNome(QStringLiteral("qtd"));
        g->setFormato(q, {TipoColuna::Numero, QStringLiteral("#,##0.00")});
        g->setSumario(q, TipoSumario::Soma);
        g->setRodapeVisivel(true);
        QTableView* t = g->view();
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSortingEnabled(true);
        // Qt emits customContextMenuRequested only under this policy, and the header and the body
        // are separate widgets, so both need it.
        t->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
        t->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is built anew at each right click, so its ticks show which columns are visible
        // at that moment. The grid pointer is captured by value because the loop variable is gone
        // by then.
        auto menu = [g](const QPoint&) {
            QMenu m;
            QHeaderView* h = g->view()->horizontalHeader();
            for (int c = 0; c < g->colunas(); ++c) {
                if (g->caption(c).isEmpty()) continue;
                QAction* a = m.addAction(g->caption(c));
                a->setCheckable(true);
                a->setChecked(!h->isSectionHidden(c));
                QObject::connect(a, &QAction::toggled, g, [h, c](bool v) { h->setSectionHidden(c, !v); });
            }
            // exec returns only after the menu has closed, so the menu and its actions can live on
            // the stack. The cursor position is used because the signal's point is relative to
            // whichever widget sent it, header or body.
            m.exec(QCursor::pos());
        };
        connect(t, &QWidget::customContextMenuRequested, g, menu);
        connect(t->horizontalHeader(), &QWidget::customContextMenuRequested, g, menu);
    }
    Pedidos = GradePedidos->view();
    SeparacaoGrade = GradeSeparacao->view();
    // Sends the view's key presses through eventFilter, which handles Delete. The other grid gets
    // no filter, so its lines cannot be removed by key.
    Pedidos->installEventFilter(this);
    // The tab order is part of the logic: Imprimir takes index 1 to mean the "Separação" page.
    PaginasLinhas->addTab(GradePedidos, QStringLiteral("Pedidos"));
    PaginasLinhas->addTab(GradeSeparacao, QStringLiteral("Separação"));
    auto* remover = new QPushButton(QStringLiteral("Remover"));
    remover->setAutoDefault(false);
    l->addWidget(PaginasLinhas, 1);
    l->addWidget(remover);
    Registro->AdicionarPaginaCadastro(QStringLiteral("Pedidos"), linhas);

    // When whole orders are imported the order number alone decides what is added, so the product
    // and quantity edits are switched off. It is also called once directly, since toggled fires
    // only on a change.
    auto aplicarImporta = [this] {
        codigo_produto->setEnabled(!CBImportaProdutos->isChecked());
        qtd->setEnabled(!CBImportaProdutos->isChecked());
    };
    connect(CBImportaProdutos, &QCheckBox::toggled, this, aplicarImporta);
    aplicarImporta();
    // editingFinished comes on Enter and on loss of focus, so merely leaving the edit checks the
    // number.
    connect(numero_venda, &QLineEdit::editingFinished, this, [this] { pedidoDigitado(); });
    connect(incluir_pedido, &QPushButton::clicked, this, [this] { AdicionarLinha(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(remover, &QPushButton::clicked, this, [this] { RemoverLinha(); });
    // The grids do not follow the record by themselves. Switching either set of tabs rereads them
    // for the number that is current at that moment.
    connect(Registro->PaginasCadastro(), &QTabWidget::currentChanged, this, [this] { Recarregar(); });
    connect(Registro->Paginas(), &QTabWidget::currentChanged, this, [this] { Recarregar(); });
    Pedidos->sortByColumn(GradePedidos->colunaPorNome(QStringLiteral("nome_produto")), Qt::AscendingOrder);
    // The key joins the window's and the grid's names, here FrmRomaneioGradePedidos. closeEvent
    // must build the same key, or the stored layout is not found again.
    funcoes::RestauraConfiguracoesGrid(*GradePedidos, objectName() + QStringLiteral("GradePedidos"), true);
    funcoes::RestauraConfiguracoesGrid(*GradeSeparacao, objectName() + QStringLiteral("GradeSeparacao"), true);
}

void TFrmRomaneio::RemoverLinha()
{
    // The grid can be sorted, so the visible row is mapped back to the model's row before its data
    // is read. A negative result means there is no current line.
    const int linha = GradePedidos->linhaDaFonte(Pedidos->currentIndex());
    if (linha < 0) {
        funcoes::Alerta(QStringLiteral("Nenhum pedido para ser removido."));
        return;
    }
    // seq has no column in the grid but is read from the row's map, so Romaneio::Linhas must keep
    // supplying it.
    if (romaneio_.Remover(NumeroAtual(), modeloPedidos_->Linha(linha).value(QStringLiteral("seq")).toInt())) Recarregar();
}

bool TFrmRomaneio::eventFilter(QObject* obj, QEvent* ev)
{
    // The type test has to precede the cast, as only then is the event known to be a QKeyEvent.
    if (obj == Pedidos && ev->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Delete) {
        RemoverLinha();
        // Returning true consumes the key, so the table does not process it as well.
        return true;
    }
    return TFrmPadraoLayout::eventFilter(obj, ev);
}

// During an edit, or with no current row, the number comes from the controller's edited values;
// otherwise from the current row. A number not yet assigned converts to 0, which callers test for.
int TFrmRomaneio::NumeroAtual() const
{
    const ControladorRegistro& c = Registro->Controlador();
    return c.Editando() || c.Atual() < 0 ? c.Valor(QStringLiteral("numero")).toInt() : c.Linha(c.Atual()).value(QStringLiteral("numero")).toInt();
}

void TFrmRomaneio::Recarregar()
{
    // With no number the models still receive their columns, just no rows. The constructor depends
    // on this when it sets up the grids.
    const int n = NumeroAtual();
    // The left name of each pair is what colunaPorNome searches for, so renaming qtd or
    // nome_produto here breaks the lookups in the constructor.
    modeloPedidos_->Definir({{QStringLiteral("cliente"), QStringLiteral("Cliente")}, {QStringLiteral("numero_venda"), QStringLiteral("Nº Pedido")},
                             {QStringLiteral("endereco"), QStringLiteral("Endereço")}, {QStringLiteral("cidade"), QStringLiteral("Cidade")},
                             {QStringLiteral("grupo"), QStringLiteral("Grupo")}, {QStringLiteral("nome_produto"), QStringLiteral("Produto")},
                             {QStringLiteral("un"), QStringLiteral("UN")}, {QStringLiteral("qtd"), QStringLiteral("QTD")},
                             {QStringLiteral("historico"), QStringLiteral("Histórico")}},
                            n > 0 ? romaneio_.Linhas(n) : QList<QVariantMap>());
    modeloSeparacao_->Definir({{QStringLiteral("grupo"), QStringLiteral("Grupo")}, {QStringLiteral("codigo_produto"), QStringLiteral("Código")},
                               {QStringLiteral("nome_produto"), QStringLiteral("Produto")}, {QStringLiteral("qtd"), QStringLiteral("QTD")},
                               {QStringLiteral("un"), QStringLiteral("UN")}},
                              n > 0 ? romaneio_.Separacao(n) : QList<QVariantMap>());
}

// A refused number is cleared and the focus returns to the edit. An accepted one stays there for
// AdicionarLinha, unless the import box is ticked, when the whole order is imported at once.
void TFrmRomaneio::pedidoDigitado()
{
    const int pedido = numero_venda->text().toInt();
    if (pedido <= 0) return;
    if (!romaneio_.PedidoValido(pedido)) {
        numero_venda->clear();
        numero_venda->setFocus();
        return;
    }
    if (CBImportaProdutos->isChecked()) {
        romaneio_.ImportarPedido(NumeroAtual(), pedido);
        Recarregar();
    }
}

void TFrmRomaneio::AdicionarLinha()
{
    ControladorRegistro& c = Registro->Controlador();
    // Without a number there are two cases: no open edit means there is nothing to attach a line
    // to, while an open edit is saved first. NumeroAtual is called again afterwards to pick up the
    // saved number.
    if (NumeroAtual() <= 0) {
        if (!c.Editando()) {
            funcoes::Alerta(QStringLiteral("Selecione um romaneio para incluir."));
            return;
        }
        Registro->ConfirmarEdicao();
        if (!c.Salvar()) return;
    }
    const int pedido = numero_venda->text().toInt();
    if (CBImportaProdutos->isChecked()) {
        romaneio_.ImportarPedido(NumeroAtual(), pedido);
    } else {
        QString q = qtd->text();
        // The typed decimal comma becomes a point before parsing, so 12,5 is passed on as 12.5.
        q.replace(QLatin1Char(','), QLatin1Char('.'));
        if (romaneio_.Adicionar(NumeroAtual(), {pedido, codigo_produto->text().toLongLong(), nome_produto->text(), Decimal::fromString(q)})) {
            // The edits are reset only after the line was accepted; a refused line stays on screen
            // to be corrected.
            codigo_produto->setText(QStringLiteral("0"));
            nome_produto->clear();
            qtd->setText(QStringLiteral("0"));
            numero_venda->clear();
        }
    }
    // not read again over a connection that fell and could not be made again
    if (romaneio_.Conexao().isOpen()) Recarregar();
}

void TFrmRomaneio::Imprimir()
{
    const ControladorRegistro& c = Registro->Controlador();
    // The row test is needed besides the number, because the report's header data is read from the
    // controller's current row below.
    if (NumeroAtual() <= 0 || c.Atual() < 0) {
        funcoes::Alerta(QStringLiteral("Selecione um romaneio para incluir."));
        return;
    }
    // The visible page picks the report. The same flag selects the rows and is passed along with
    // them, so layout and data agree.
    const bool separacao = PaginasLinhas->currentIndex() == 1;
    const int n = NumeroAtual();
    auto r = ImpressaoRomaneio(c.Linha(c.Atual()), separacao ? romaneio_.Separacao(n) : romaneio_.Linhas(n), separacao,
                               relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString());
    const report::ResultadoSaida res = report::executar(*r, report::ConfiguracaoSaida{});
    if (!res.erro.isEmpty()) funcoes::Erro(res.erro);
}

void TFrmRomaneio::closeEvent(QCloseEvent* ev)
{
    // An open include or change keeps the window, without a message.
    if (Registro->Controlador().Editando()) {
        ev->ignore();
        return;
    }
    // Layouts are stored only once the close is certain to go ahead, under the keys the
    // constructor restores from.
    funcoes::GravaConfiguracoesGrid(*GradePedidos, objectName() + QStringLiteral("GradePedidos"), true);
    funcoes::GravaConfiguracoesGrid(*GradeSeparacao, objectName() + QStringLiteral("GradeSeparacao"), true);
    TFrmPadraoLayout::closeEvent(ev);
}

}  // namespace registries
