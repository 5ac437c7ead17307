/*
 * Fills a grid from one category table, described by a TipoCategoria, and writes edited names back
 * through the model's gravar hook. The constructor sets the model's hooks before its last call,
 * Abrir, loads the rows. Adding and deleting change the database first and then reload through
 * Abrir, so the grid shows what is stored. Focar then places the cursor by code, since row numbers
 * can shift between loads.
 */
#include "finance/payables/ui/frm_manutencao_categorias.h"

#include "finance/payables/ui/pesquisa_codigo.h"
#include "shell/mensagens.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Categorias {

// tipo is kept by reference, both in tipo_ and in the gravar hook, so the caller's object must
// outlive this window.
TFrmManutencaoCategorias::TFrmManutencaoCategorias(QSqlDatabase db, const TipoCategoria& tipo, QWidget* parent)
    : QWidget(parent), db_(db), tipo_(tipo)
{
    setObjectName(tipo.classe.mid(1));
    setWindowTitle(tipo.titulo);
    auto* acoes = new QGroupBox(QStringLiteral("Ações"), this);
    auto* h = new QHBoxLayout(acoes);
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), acoes);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), acoes);
    pesquisar = new QPushButton(QStringLiteral("[F6] - Pesquisar"), acoes);
    for (QPushButton* b : {incluir, excluir, pesquisar}) h->addWidget(b);
    h->addStretch();
    Grid = new QTableView(this);
    modelo = new Financeiro::ModeloGradeVersao(
        db, tipo.tabela,
        {{"Código", "codigo", Financeiro::TipoColunaGrade::Texto}, {"Nome", "nome", Financeiro::TipoColunaGrade::Texto}}, this,
        QStringLiteral("codigo"));
    modelo->usarInterlocutor(platform::caixas());
    modelo->mensagemLinhaAlterada =
        QStringLiteral("Este registro foi alterado em outra estação desde que foi listado. A lista foi atualizada.");
    // The code is the row's key, so the name alone can be edited; gravar can therefore ignore
    // which column it is given.
    modelo->editavel = [](int, const QString& coluna) { return coluna == QLatin1String("nome"); };
    modelo->gravar = [db, &tipo](const Financeiro::LinhaVersao& l, const QString&, const QVariant& v) {
        return GravarNome(db, tipo, l, v);
    };
    // The reload after the message replaces the refused text with the stored name.
    modelo->recusada = [this](const QString& m) {
        funcoes::Alerta(m);
        Abrir();
    };
    Grid->setModel(modelo);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* v = new QVBoxLayout(this);
    v->addWidget(acoes);
    v->addWidget(Grid, 1);
    connect(incluir, &QPushButton::clicked, this, &TFrmManutencaoCategorias::IncluirClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmManutencaoCategorias::ExcluirClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmManutencaoCategorias::PesquisarClick);
    Abrir();
}

void TFrmManutencaoCategorias::Abrir()
{
    CarregarCategorias(*modelo, tipo_);
    Focar(0);
}

void TFrmManutencaoCategorias::Focar(int codigo, int coluna)
{
    // Without a positive code the cursor goes to the last row: with 12 rows, row 11. An empty list
    // gives -1 and the cursor is left alone.
    const int r = codigo > 0 ? modelo->LinhaDe(codigo) : modelo->rowCount() - 1;
    if (r >= 0) Grid->setCurrentIndex(modelo->index(r, coluna));
}

void TFrmManutencaoCategorias::IncluirClick()
{
    const int codigo = IncluirCategoria(db_, tipo_);
    Abrir();
    // The reload must come first, or the new code would have no row to find. Column 1 is the name,
    // the one column where edit can open an editor.
    Focar(codigo, 1);
    Grid->edit(Grid->currentIndex());
}

void TFrmManutencaoCategorias::ExcluirClick()
{
    const int codigo = modelo->Lancamento(Grid->currentIndex().row());
    // A code of 0 means there is no row to delete, so no question is asked.
    if (codigo == 0) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    try {
        ExcluirCategoria(db_, tipo_, codigo);
    } catch (const Financeiro::EManutencaoRecusada& e) {
        funcoes::Alerta(e.Message());
        // Nothing was deleted, so the list and its cursor stay as they were.
        return;
    }
    Abrir();
}

void TFrmManutencaoCategorias::PesquisarClick()
{
    if (const auto r = PagamentoContas::PesquisarCodigo(db_, tipo_.tabela, QStringLiteral("nome"), tipo_.tituloPesquisa,
                                                        tipo_.classe, this))
        Focar(r->value(QStringLiteral("codigo")).toInt());
}

void TFrmManutencaoCategorias::keyPressEvent(QKeyEvent* e)
{
    QWidget* foco = QApplication::focusWidget();
    // Focus on a child of the grid means a cell editor is open. Escape must then not close the
    // window, nor F6 open the search over a half-typed name.
    const bool editando = foco && foco != Grid && Grid->isAncestorOf(foco);
    if (e->key() == Qt::Key_Escape && !editando) close();
    else if (e->key() == Qt::Key_F2) IncluirClick();
    else if (e->key() == Qt::Key_F3) ExcluirClick();
    else if (e->key() == Qt::Key_F6 && !editando) PesquisarClick();
    else QWidget::keyPressEvent(e);
}

}  // namespace Categorias
