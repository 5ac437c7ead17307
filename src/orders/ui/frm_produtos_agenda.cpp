/*
 * Edits the products and services of one appointment in two grids, one per tab. The lines belong
 * to the model m_: Mostrar copies them into the cells, and a typed code or quantity goes through
 * editada to the model, after which both grids are filled again. Column 0 holds the code and,
 * under Qt::UserRole, the line's key, by which the methods find a line again after a refill. The
 * flag mostrando_ tells filling from typing.
 */
#include "orders/ui/frm_produtos_agenda.h"

#include "orders/ui/grade_rascunho.h"
#include "orders/ui/refresco_grade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

// Starts with no rows; the titles set the number and order of the columns. Column 1, the name,
// takes the spare width, and typing on a cell opens its editor.
QTableWidget* NovaGrade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return g;
}

// Puts a new item in the cell, and the table deletes the one before it. Data attached to the old
// item goes with it, so Mostrar stores the key again on each fill.
void Celula(QTableWidget* g, int r, int c, const QString& t, bool editavel, bool direita = false)
{
    auto* it = new QTableWidgetItem(t);
    if (!editavel) it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (direita) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(r, c, it);
}

}  // namespace

FrmProdutosAgenda::FrmProdutosAgenda(QSqlDatabase db, int codigoAgenda, int estacao, Servicos s, QWidget* parent)
    : QDialog(parent), db_(db), s_(std::move(s)), m_(std::make_unique<agenda::ProdutosAgenda>(db, codigoAgenda, estacao))
{
    m_->usarInterlocutor(platform::caixas());
    setObjectName(QStringLiteral("FrmProdutosServicosAgenda"));
    setWindowTitle(QStringLiteral("Produtos e Serviços do Agendamento nº %1").arg(codigoAgenda));
    if (!s_.pesquisarProduto) s_.pesquisarProduto = [this](QWidget* pai) { return PesquisarProduto(db_, pai); };
    if (!s_.pesquisarServico) s_.pesquisarServico = [this](QWidget* pai) { return PesquisarServico(db_, pai); };
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral("[F2] Incluir"), this);
    incluir->setToolTip(QStringLiteral("Incluir Novo Registro"));
    auto* excluir = new QPushButton(QStringLiteral("[F3] Excluir"), this);
    excluir->setToolTip(QStringLiteral("Excluir Registro Atual"));
    for (QPushButton* b : {incluir, excluir}) {
        // In a QDialog, Enter presses an auto-default button; without this, an Enter meant for the
        // grid could include or delete a line.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(incluir, &QPushButton::clicked, this, &FrmProdutosAgenda::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmProdutosAgenda::Excluir);
    paginas = new QTabWidget(this);
    produtos = NovaGrade(this, "GridProdutos",
                         {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Custo"),
                          QStringLiteral("Valor UN"), QStringLiteral("QTD"), QStringLiteral("Valor Total"),
                          QStringLiteral("Perfil"), QStringLiteral("CFOP"), QStringLiteral("NCM")});
    servicos = NovaGrade(this, "GridServicos",
                         {QStringLiteral("Código"), QStringLiteral("Serviço"), QStringLiteral("Valor"), QStringLiteral("QTD"),
                          QStringLiteral("Valor Total")});
    paginas->addTab(produtos, QStringLiteral("Produtos"));
    paginas->addTab(servicos, QStringLiteral("Serviços"));
    raiz->addWidget(paginas, 1);
    // Connected before the first Mostrar, whose cell changes are ignored through mostrando_.
    connect(produtos, &QTableWidget::cellChanged, this, [this](int r, int c) { editada(true, r, c); });
    connect(servicos, &QTableWidget::cellChanged, this, [this](int r, int c) { editada(false, r, c); });
    refresco_ = new RefrescoAdiado({produtos, servicos});
    resize(900, 420);
    Mostrar();
}

// Fills both grids from the model, whichever tab is in front. A code of 0, a line with no product
// or service yet, is shown as an empty cell; only code and quantity can be edited, the other
// columns come from the model.
void FrmProdutosAgenda::Mostrar()
{
    // Each item set below emits cellChanged; without the flag, editada would send the model's own
    // values back to it as if typed.
    mostrando_ = true;
    const auto ps = m_->Produtos();
    produtos->setRowCount(int(ps.size()));
    for (int r = 0; r < int(ps.size()); ++r) {
        const agenda::ProdutoAgenda& p = ps[r];
        Celula(produtos, r, PCodigo, p.codigoProduto ? QString::number(p.codigoProduto) : QString(), true);
        produtos->item(r, PCodigo)->setData(Qt::UserRole, p.pk);
        Celula(produtos, r, PProduto, p.nome, false);
        Celula(produtos, r, PUn, p.un, false);
        Celula(produtos, r, PCusto, p.custoUn.toStringBR(2, true), false, true);
        Celula(produtos, r, PValorUn, p.valorUn.toStringBR(2, true), false, true);
        Celula(produtos, r, PQtd, QString::number(p.qtd), true, true);
        Celula(produtos, r, PValorTotal, p.valorTotal.toStringBR(2, true), false, true);
        Celula(produtos, r, PPerfil, p.perfil ? QString::number(p.perfil) : QString(), false);
        Celula(produtos, r, PCfop, p.cfop, false);
        Celula(produtos, r, PNcm, p.ncm, false);
    }
    const auto ss = m_->Servicos();
    servicos->setRowCount(int(ss.size()));
    for (int r = 0; r < int(ss.size()); ++r) {
        const agenda::ServicoAgenda& s = ss[r];
        Celula(servicos, r, SCodigo, s.codigoServico ? QString::number(s.codigoServico) : QString(), true);
        servicos->item(r, SCodigo)->setData(Qt::UserRole, s.pk);
        Celula(servicos, r, SServico, s.nome, false);
        Celula(servicos, r, SValor, s.valor.toStringBR(2, true), false, true);
        Celula(servicos, r, SQtd, QString::number(s.qtd), true, true);
        Celula(servicos, r, SValorTotal, s.valorTotal.toStringBR(2, true), false, true);
    }
    mostrando_ = false;
}

// Hands a typed code or quantity to the model, addressed by the line's key rather than its row.
// Other columns are ignored.
void FrmProdutosAgenda::editada(bool produto, int linha, int coluna)
{
    if (mostrando_) return;
    QTableWidget* g = produto ? produtos : servicos;
    const int pk = g->item(linha, 0)->data(Qt::UserRole).toInt();
    const QString t = g->item(linha, coluna)->text().trimmed();
    // False only when the model refuses the code; a quantity leaves it true, so its cell is not
    // reopened.
    bool refazer = true;
    if (coluna == 0)
        refazer = produto ? m_->Produto(pk, t) : m_->Servico(pk, t);
    else if (coluna == (produto ? int(PQtd) : int(SQtd)))
        produto ? m_->QuantidadeProduto(pk, t) : m_->QuantidadeServico(pk, t);
    else
        return;
    // a refused code goes back into its cell for another try; the line found by its key, since one
    // deleted at another station is gone and the row in its place is another line's
    refresco_->Pedir([this, g, pk, coluna, refazer] {
        Mostrar();
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->data(Qt::UserRole).toInt() == pk) {
                g->setCurrentCell(r, coluna);
                if (!refazer) g->editItem(g->item(r, coluna));
            }
    });
}

// Adds an empty line to the tab in front and opens its code for typing.
void FrmProdutosAgenda::Incluir()
{
    // A refill still waiting from an earlier edit runs first; left for later, it would replace the
    // new line's cells while the code is being typed.
    refresco_->Agora();
    const bool produto = paginas->currentWidget() == produtos;
    const int pk = produto ? m_->NovoProduto() : m_->NovoServico();
    Mostrar();
    QTableWidget* g = produto ? produtos : servicos;
    // The new line is looked up by the key the model returned, so its place in the grid doesn't
    // matter.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0)->data(Qt::UserRole).toInt() == pk) {
            g->setFocus();
            g->setCurrentCell(r, 0);
            g->editItem(g->item(r, 0));
        }
}

void FrmProdutosAgenda::Excluir()
{
    QTableWidget* g = paginas->currentWidget() == produtos ? produtos : servicos;
    const int r = g->currentRow();
    // With no current line Qt gives row -1, and there is nothing to delete.
    if (r < 0 || r >= g->rowCount()) return;
    const int pk = g->item(r, 0)->data(Qt::UserRole).toInt();
    if (g == produtos)
        m_->ExcluirProduto(pk);
    else
        m_->ExcluirServico(pk);
    Mostrar();
}

// Searches products or services according to the tab in front, for the current line. A cancelled
// search leaves the code as it was.
void FrmProdutosAgenda::Pesquisar()
{
    const bool produto = paginas->currentWidget() == produtos;
    QTableWidget* g = produto ? produtos : servicos;
    const int r = g->currentRow();
    if (r < 0) return;
    const auto c = produto ? s_.pesquisarProduto(this) : s_.pesquisarServico(this);
    if (!c) return;
    // Setting the text emits cellChanged, so a chosen code passes through editada exactly like a
    // typed one, including the reopening of the cell if it is refused.
    g->item(r, 0)->setText(*c);  // runs the code's step
}

// The keys act on the tab in front, as the buttons do; F6, the search, has no button. Other keys
// keep the dialog's own handling, such as Esc to close.
void FrmProdutosAgenda::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) return Incluir();
    if (e->key() == Qt::Key_F3) return Excluir();
    if (e->key() == Qt::Key_F6) return Pesquisar();
    QDialog::keyPressEvent(e);
}

}  // namespace orders::ui
