/*
 * Runs the return of goods left with a customer, on two stacked pages. The first reads the
 * customer's conditionals into condicionais_, in the same order as the rows of lista; a double
 * click keeps the chosen row in atual_ and turns to the second page. There a scan or an undo is
 * passed to the return rules with the number found through atual_, and both product tables are
 * then read again from the database, unless the outcome is uncertain. Row numbers serve as indexes
 * into the vectors, so a table and its vector must be emptied and filled together.
 */
#include "orders/ui/frm_devolucao_condicional.h"

#include "platform/settings.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::condicionais {

namespace {

namespace sqlv = UFuncoesVendas::sql;

// the user's settings group of this desk
const QString kGrupoUsuario = QStringLiteral("QVR - Devolução de concicional por produtos");

// Cells are not editable and selection takes whole rows, so a double click can mean "act on this
// row" and its handler needs the row number alone.
QTableWidget* tabelaDevolucao(const QStringList& titulos, QWidget* pai)
{
    auto* t = new QTableWidget(0, titulos.size(), pai);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    return t;
}

// Appends at the end, so the rows keep the order of the calls. CarregarLista and carregarProdutos
// rely on it: row n of a table is entry n of the vector filled beside it. The table owns the new
// items.
void linhaTabela(QTableWidget* t, const QStringList& valores)
{
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < valores.size(); ++c) t->setItem(r, c, new QTableWidgetItem(valores[c]));
}

QString qtdDevolucao(const Decimal& d) { return d.toStringBR(2, true); }

}  // namespace

FrmDevolucaoCondicionalPorProduto::FrmDevolucaoCondicionalPorProduto(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), db_(db)
{
    setWindowTitle(QStringLiteral("Devolução de Condicional - Produtos"));
    // The lists of the taken and returned goods, each with its columns, are read at a width that
    // shows them (and still fits a 1024x768 screen).
    setMinimumSize(960, 520);
    auto* v = new QVBoxLayout(this);
    paginas = new QStackedWidget(this);
    v->addWidget(paginas);

    auto* cliente = new QWidget(paginas);
    auto* vc = new QVBoxLayout(cliente);
    auto* hc = new QHBoxLayout;
    codigoCliente = new QLineEdit(cliente);
    codigoCliente->setObjectName(QStringLiteral("CodigoCliente"));
    // Nine digits at most: the largest, 999999999, still fits the int that CarregarLista turns the
    // text into.
    codigoCliente->setMaxLength(9);
    codigoCliente->setToolTip(QStringLiteral("[F6] - Pesquisar Código"));
    nomeCliente = new QLabel(cliente);
    hc->addWidget(new QLabel(QStringLiteral("Cliente"), cliente));
    hc->addWidget(codigoCliente);
    hc->addWidget(nomeCliente, 1);
    auto* caixaFiltro = new QGroupBox(QStringLiteral("Filtrar"), cliente);
    auto* hf = new QHBoxLayout(caixaFiltro);
    filtro = new QButtonGroup(caixaFiltro);
    // The ids 0, 1 and 2 follow the order of the captions. letraFiltro indexes its letters by them
    // and the settings store them, so a new order here would change what a stored choice means.
    int i = 0;
    for (const char* t : {"Todos", "Em Aberto", "Finalizados"}) {
        auto* b = new QRadioButton(QString::fromUtf8(t), caixaFiltro);
        filtro->addButton(b, i++);
        hf->addWidget(b);
    }
    // the user's last choice, kept on every change
    const int guardado = platform::Settings::value(kGrupoUsuario, QStringLiteral("filtro.ItemIndex"), 0).toInt();
    filtro->button(guardado >= 0 && guardado <= 2 ? guardado : 0)->setChecked(true);
    hc->addWidget(caixaFiltro);
    vc->addLayout(hc);
    auto* caixaLista = new QGroupBox(QStringLiteral("Lista de Condicionais"), cliente);
    // The titles must stay in the order in which CarregarLista passes its values, which are placed
    // by position.
    lista = tabelaDevolucao({QStringLiteral("N°"), QStringLiteral("Emissão"), QStringLiteral("Tipo"),
                             QStringLiteral("QTD Total"), QStringLiteral("QTD Devolvida"), QStringLiteral("QTD Vendida"),
                             QStringLiteral("Total"), QStringLiteral("Vendedor"), QStringLiteral("Venda?")},
                            caixaLista);
    lista->setToolTip(QStringLiteral("Devolver Produtos"));
    (new QVBoxLayout(caixaLista))->addWidget(lista);
    vc->addWidget(caixaLista, 1);
    paginas->addWidget(cliente);

    auto* produto = new QWidget(paginas);
    auto* vp = new QVBoxLayout(produto);
    auto* barra = new QHBoxLayout;
    voltar = new QPushButton(QStringLiteral("&Voltar"), produto);
    enviarVenda = new QPushButton(QStringLiteral("&Env. Venda"), produto);
    enviarVenda->setToolTip(QStringLiteral("Clique aqui para enviar o condicional para a venda."));
    informacao = new QLabel(produto);
    informacao->setObjectName(QStringLiteral("informacao"));
    barra->addWidget(informacao, 1);
    barra->addWidget(voltar);
    barra->addWidget(enviarVenda);
    vp->addLayout(barra);
    auto* grupo = new QGroupBox(QStringLiteral("Devolução de produtos"), produto);
    auto* hg = new QHBoxLayout(grupo);
    codigoDevolucao = new QLineEdit(grupo);
    codigoDevolucao->setObjectName(QStringLiteral("CodigoDevolucao"));
    hg->addWidget(codigoDevolucao);
    vp->addWidget(grupo);
    auto* caixaProdutos = new QGroupBox(QStringLiteral("Lista Produtos do Condicional"), produto);
    produtos = tabelaDevolucao({QStringLiteral("Código"), QStringLiteral("Ref."), QStringLiteral("Produto"), QStringLiteral("Valor"),
                                QStringLiteral("QTD"), QStringLiteral("QTD Vendida"), QStringLiteral("Total")},
                               caixaProdutos);
    (new QVBoxLayout(caixaProdutos))->addWidget(produtos);
    auto* caixaDevolvidos = new QGroupBox(QStringLiteral("Lista de Produtos Devolvidos"), produto);
    devolvidos = tabelaDevolucao({QStringLiteral("Código"), QStringLiteral("Ref."), QStringLiteral("Produto"), QStringLiteral("Valor"),
                                  QStringLiteral("QTD"), QStringLiteral("Total")},
                                 caixaDevolvidos);
    (new QVBoxLayout(caixaDevolvidos))->addWidget(devolvidos);
    auto* caixaTotais = new QGroupBox(QStringLiteral("Totalizadores"), produto);
    auto* ht = new QHBoxLayout(caixaTotais);
    // Goes through the addresses of the members, so each label is created, kept in its member and
    // laid out in one step.
    for (QLabel** l : {&totalCondicional, &totalDevolvido, &totalVendido}) {
        *l = new QLabel(caixaTotais);
        ht->addWidget(*l);
    }
    vp->addWidget(caixaProdutos, 1);
    vp->addWidget(caixaDevolvidos, 1);
    vp->addWidget(caixaTotais);
    paginas->addWidget(produto);

    // Enter loads the list; merely leaving the field reads nothing.
    connect(codigoCliente, &QLineEdit::returnPressed, this, &FrmDevolucaoCondicionalPorProduto::CarregarLista);
    // The choice is saved before the list is read, so it is kept even when no customer code has
    // been typed and CarregarLista stops early.
    connect(filtro, &QButtonGroup::idClicked, this, [this](int id) {
        platform::Settings::setValue(kGrupoUsuario, QStringLiteral("filtro.ItemIndex"), id);
        CarregarLista();
    });
    connect(lista, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { AbrirCondicional(r); });
    connect(codigoDevolucao, &QLineEdit::returnPressed, this, &FrmDevolucaoCondicionalPorProduto::Devolver);
    connect(devolvidos, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { Desfazer(r); });
    // The list is read again before the page turns, so the quantities returned on the second page
    // show in it.
    connect(voltar, &QPushButton::clicked, this, [this] {
        CarregarLista();
        paginas->setCurrentIndex(0);
    });
    // The window closes only when the hand-over reports success; otherwise the conditional stays
    // open on the page. The test on atual_ keeps the index from being used before a conditional
    // was opened.
    connect(enviarVenda, &QPushButton::clicked, this, [this] {
        if (atual_ >= 0 && EnviarParaVenda(db_, condicionais_[size_t(atual_)].numero, platform::caixas())) close();
    });
    // F6 is caught before the line edit handles the key, which takes an event filter on the field
    // itself.
    codigoCliente->installEventFilter(this);
    if (!pesquisarCliente)
        pesquisarCliente = [this]() -> std::optional<QString> {
            shell::ConfigPesquisa c;
            c.tabela = QStringLiteral("clientes");
            c.chave = QStringLiteral("codigo");
            c.colunaPesquisa = QStringLiteral("nome");
            c.colunas = QStringLiteral("codigo, nome, nome_cidade, nome_estado");
            c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Cidade"), QStringLiteral("Estado")};
            // This condition narrows the search window alone; a typed code is looked up by
            // NomeClienteDevolucao.
            c.filtro = QStringLiteral("ATIVO = TRUE");
            c.titulo = QStringLiteral("Pesquisa De Clientes");
            const auto r = shell::ExecutarPesquisa(db_, c, this, true);
            if (!r) return std::nullopt;
            return r->value(QStringLiteral("codigo")).toString();
        };
    codigoCliente->setFocus();
}

// Setting the text does not raise returnPressed, so the list is loaded by hand. A cancelled search
// leaves the code and the list as they were.
void FrmDevolucaoCondicionalPorProduto::PesquisarCliente()
{
    const auto codigo = pesquisarCliente();
    if (!codigo) return;
    codigoCliente->setText(*codigo);
    CarregarLista();
}

bool FrmDevolucaoCondicionalPorProduto::eventFilter(QObject* o, QEvent* e)
{
    // The event type is tested before the cast, since the filter receives events of other classes
    // too. F6 with Shift, Ctrl or Alt is passed on; a plain F6 is consumed by returning true.
    if (o == codigoCliente && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6 && static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        PesquisarCliente();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

// With no button checked, checkedId() is -1 and the letter is "T", as for id 0; id 1 gives "E" and
// id 2 gives "F".
QString FrmDevolucaoCondicionalPorProduto::letraFiltro() const
{
    static const char* const letras[] = {"T", "E", "F"};
    const int id = filtro->checkedId();
    return QLatin1String(letras[id < 0 || id > 2 ? 0 : id]);
}

void FrmDevolucaoCondicionalPorProduto::CarregarLista()
{
    // Table and vector are emptied together before any early return, so no row can point to a
    // conditional that is gone.
    lista->setRowCount(0);
    condicionais_.clear();
    const QString texto = codigoCliente->text().trimmed();
    if (texto.isEmpty()) return;
    const std::optional<QString> nome = NomeClienteDevolucao(db_, texto);
    if (!nome) {
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        nomeCliente->clear();
        codigoCliente->setFocus();
        return;
    }
    nomeCliente->setText(*nome);
    condicionais_ = CondicionaisDoCliente(db_, texto.toInt(), letraFiltro());
    for (const CondicionalCliente& x : condicionais_)
        linhaTabela(lista, {QString::number(x.numero), x.emissao.toString(QStringLiteral("dd/MM/yyyy")), x.tipo,
                            qtdDevolucao(x.qtdTotal), qtdDevolucao(x.qtdDevolvida), qtdDevolucao(x.qtdVendida),
                            x.total.toStringBR(2, true), x.vendedor, x.vendido ? QStringLiteral("Sim") : QStringLiteral("Não")});
    // The customer exists here, so the name stays on screen beside the warning.
    if (condicionais_.empty()) funcoes::Alerta(QStringLiteral("Nenhum condicional encontrado!"));
}

void FrmDevolucaoCondicionalPorProduto::AbrirCondicional(int linha)
{
    if (linha < 0 || linha >= int(condicionais_.size())) return;
    // Must come before carregarProdutos, which finds the conditional's number through atual_.
    atual_ = linha;
    carregarProdutos();
    if (produtos->rowCount() == 0) {
        funcoes::Alerta(QStringLiteral("Nenhum produto encontrado, verifique!"));
        return;
    }
    const bool vendido = condicionais_[size_t(linha)].vendido;
    // Set in both directions, because the same field and button serve the next conditional opened:
    // a sold one disables them, an unsold one enables them again.
    codigoDevolucao->setEnabled(!vendido);
    enviarVenda->setEnabled(!vendido);
    paginas->setCurrentIndex(1);
    if (!vendido) codigoDevolucao->setFocus();
}

// Needs a valid atual_. One pass over the lines fills both tables: every line goes to the
// products, and one with a returned quantity above zero also goes to the returned list, its pk
// stored at the same moment so that Desfazer can find it by row.
void FrmDevolucaoCondicionalPorProduto::carregarProdutos()
{
    produtos->setRowCount(0);
    devolvidos->setRowCount(0);
    pksDevolvidos_.clear();
    Currency condicional, devolvido;
    for (const LinhaDevolucao& l : LinhasDaDevolucao(db_, condicionais_[size_t(atual_)].numero)) {
        linhaTabela(produtos, {l.codigo, l.referencia, l.nome, l.valorUn.toStringBR(2, true), qtdDevolucao(l.qtd),
                               qtdDevolucao(l.qtdVendida), l.valorTotal.toStringBR(2, true)});
        condicional += l.valorTotal;
        if (l.qtdDevolvida > Decimal()) {
            // Priced from the returned quantity: 2 units back at 10,00 give 20,00.
            const Currency total = l.valorUn * l.qtdDevolvida;
            linhaTabela(devolvidos, {l.codigo, l.referencia, l.nome, l.valorUn.toStringBR(2, true), qtdDevolucao(l.qtdDevolvida),
                                     total.toStringBR(2, true)});
            devolvido += total;
            pksDevolvidos_.push_back(l.pk);
        }
    }
    const auto rotulo = [](const char* t, Currency v) {
        return QString::fromUtf8(t) + QStringLiteral(" R$ ") + v.toStringBR(2, true);
    };
    totalCondicional->setText(rotulo("Total Condicional:", condicional));
    totalDevolvido->setText(rotulo("Total Devolvido:", devolvido));
    // A difference, not a sum over the sold quantities: lines worth 50,00 with 20,00 returned show
    // 30,00.
    totalVendido->setText(rotulo("Total Vendido:", condicional - devolvido));
    const CondicionalCliente& c = condicionais_[size_t(atual_)];
    informacao->setText(QStringLiteral("Cliente: %1   Nº %2   Emissão: %3")
                            .arg(nomeCliente->text())
                            .arg(c.numero)
                            .arg(c.emissao.toString(QStringLiteral("dd/MM/yyyy"))));
}

// A blank code is ignored. Any outcome other than an uncertain one reads the lines again and
// empties the field, ready for the next scan.
void FrmDevolucaoCondicionalPorProduto::Devolver()
{
    if (atual_ < 0 || codigoDevolucao->text().trimmed().isEmpty()) return;
    // not known whether it went back: the code stays, the lists are not read over the fallen connection
    if (DevolverUnidade(db_, condicionais_[size_t(atual_)].numero, codigoDevolucao->text(), sessao, platform::caixas()).incerto)
        return;
    carregarProdutos();
    codigoDevolucao->clear();
    // A disabled field cannot take the focus, so it is asked for only while the scan is open.
    if (codigoDevolucao->isEnabled()) codigoDevolucao->setFocus();
}

// The table holds no key, so the row is turned into a pk through pksDevolvidos_. The reload that
// follows rebuilds both, and the row numbers known before it no longer apply.
void FrmDevolucaoCondicionalPorProduto::Desfazer(int linhaDevolvida)
{
    if (atual_ < 0 || linhaDevolvida < 0 || linhaDevolvida >= int(pksDevolvidos_.size())) return;
    if (DesfazerDevolucao(db_, condicionais_[size_t(atual_)].numero, pksDevolvidos_[size_t(linhaDevolvida)], sessao,
                          platform::caixas())
            .incerto)
        return;
    carregarProdutos();
}

// Esc closes the whole window from either page; it does not step back to the list.
void FrmDevolucaoCondicionalPorProduto::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace orders::condicionais
