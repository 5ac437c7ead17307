/*
 * Two windows on stock data: an editable product grid and a read-only stock history. In the first,
 * edits reach the database through the grid's model, while the window keeps the current cell, the
 * title and the hint in step; a look-up's pick ends in Editar, which uses the same setData as
 * typing. In the second, the two dates and the product code become optional filters of one query.
 * Its rows fill a grid model that printing reads later, so Carregar has to run before Imprimir has
 * rows to show.
 */
#include "products/ferramentas/ui/frmmanutencao.h"

#include "products/cadastro.h"
#include "products/ferramentas/manutencao.h"
#include "products/ui/frmconsultapreco.h"
#include "platform/report/saida.h"
#include "platform/settings.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/letras_da_janela.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace ferramentas_ui {

namespace {
// The constructor reads the keys "Ini" and "Fim" under this group and the date handlers write them
// back, so both sides must use the same names or the remembered period is lost.
const QString kGrupoHistorico = QStringLiteral("PS_historico_estoque");
}  // namespace

TFrmManutencaoProdutos::TFrmManutencaoProdutos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QWidget* parent)
    : QWidget(parent), servico_(db, std::move(sessao))
{
    setObjectName(QStringLiteral("FrmManutencaoProdutos"));
    setWindowTitle(QStringLiteral("Manutenção de Produtos"));
    auto* l = new QVBoxLayout(this);
    modelo_ = new ModeloManutencao(servico_, this);
    modelo_->usarInterlocutor(platform::caixas());
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("Grid"));
    grade_->setModel(modelo_);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    l->addWidget(grade_, 1);
    auto* b = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    incluir->setEnabled(false);
    auto* excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    excluir->setObjectName(QStringLiteral("excluir"));
    auto* pesquisar = new QPushButton(QStringLiteral("[F6] - Pesquisar"), this);
    b->addWidget(incluir);
    b->addWidget(excluir);
    b->addWidget(pesquisar);
    b->addStretch();
    dica_ = new QLabel(this);
    dica_->setObjectName(QStringLiteral("dica"));
    b->addWidget(dica_);
    l->addLayout(b);
    connect(excluir, &QPushButton::clicked, this, &TFrmManutencaoProdutos::Excluir);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmManutencaoProdutos::Pesquisar);
    // setModel creates the selection model, so this connection has to come after it. A later
    // setModel would install another selection model, and the title and hint would stop following
    // the current cell.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        atualizarLegenda();
        const QString c = colunaAtual();
        dica_->setText(c == QLatin1String("aliquota") || c == QLatin1String("codigo_fornecedor") ? QStringLiteral("Tecle [F6] Para Pesquisar")
                                                                                                 : QString());
    });
    connect(modelo_, &QAbstractItemModel::modelReset, this, [this] { atualizarLegenda(); });
    // a typed tax rate or supplier that does not exist: once its box is answered, the editor is back
    // on the cell (its value cleared) wherever Enter or Tab took the focus
    connect(
        grade_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
        [this] {
            // Taken from the event loop, after the view has closed its editor and moved the
            // current cell; that is why the connection is queued. An invalid index is the usual
            // case: the edit left no unknown code behind, and nothing is reopened.
            const QModelIndex i = modelo_->TomarCodigoNaoEncontrado();
            if (!i.isValid()) return;
            grade_->setCurrentIndex(i);
            grade_->edit(i);
        },
        Qt::QueuedConnection);
    // Starts on the last row, in column 1. It comes after the connections so that currentChanged
    // fills the title at once; with no rows, the plain title set above stays.
    if (modelo_->rowCount() > 0) grade_->setCurrentIndex(modelo_->index(modelo_->rowCount() - 1, 1));
}

// Puts the current product in the title, as in "Manutenção De Produtos - 15 - ARROZ" for code 15.
// Without a current cell the previous title is kept.
void TFrmManutencaoProdutos::atualizarLegenda()
{
    const QModelIndex i = grade_->currentIndex();
    if (!i.isValid()) return;
    setWindowTitle(QStringLiteral("Manutenção De Produtos - ") + QString::number(modelo_->Codigo(i.row())) +
                   QStringLiteral(" - ") + modelo_->record(i.row()).value(QStringLiteral("nome")).toString());
}

// Writes as if the text had been typed in the cell, finding the row by product code and the column
// by field name. If either is not found it returns false and writes nothing; otherwise the result
// is that of setData.
bool TFrmManutencaoProdutos::Editar(qint64 codigo, const QString& coluna, const QString& texto)
{
    const int r = modelo_->LinhaDoCodigo(codigo);
    // The field's position in the record serves directly as the grid column, so the model's
    // columns must stay in the order of its fields.
    const int c = modelo_->record().indexOf(coluna);
    if (r < 0 || c < 0) return false;
    const bool ok = modelo_->setData(modelo_->index(r, c), texto);
    modelo_->TomarCodigoNaoEncontrado();  // no editor to put back: the cell is made current below
    // The row is looked up again because the write may have moved the product; reusing r could
    // select another one. If the product is no longer listed, the selection is left alone.
    const int depois = modelo_->LinhaDoCodigo(codigo);
    if (depois >= 0) grade_->setCurrentIndex(modelo_->index(depois, c));
    return ok;
}

void TFrmManutencaoProdutos::Excluir()
{
    const QModelIndex i = grade_->currentIndex();
    if (!i.isValid()) return;
    const qint64 codigo = modelo_->Codigo(i.row());
    // A row without a positive code stops here before the question is asked, and a "no" leaves
    // everything as it was.
    if (codigo <= 0 || !funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    const cadastro::ResultadoExclusao r = cadastro::ExcluirProduto(servico_, codigo);
    if (!r.excluido)
        funcoes::Alerta(r.mensagem.isEmpty() ? QStringLiteral("Não É Possível Excluir Este Produto !") : r.mensagem);
    // Reopened after a refusal as well as after a deletion, so the grid shows what the database
    // holds in both cases.
    modelo_->Reabrir();
}

// Gives an empty string when there is no current cell, which matches none of the column names the
// callers compare with.
QString TFrmManutencaoProdutos::colunaAtual() const
{
    const QModelIndex i = grade_->currentIndex();
    return i.isValid() ? modelo_->record().fieldName(i.column()) : QString();
}

// Cell editors are children of the grid's viewport, so focus on something inside it means an open
// editor. Focus on the grid itself, with no editor, gives false.
bool TFrmManutencaoProdutos::Editando() const
{
    const QWidget* w = QApplication::focusWidget();
    return w && grade_->viewport()->isAncestorOf(w);
}

void TFrmManutencaoProdutos::PesquisarCelula()
{
    const QModelIndex i = grade_->currentIndex();
    const QString coluna = colunaAtual();
    if (!i.isValid() || (coluna != QLatin1String("aliquota") && coluna != QLatin1String("codigo_fornecedor"))) return;
    // The code is kept rather than the row number, since the write in Editar may leave the product
    // on another row.
    const qint64 codigo = modelo_->Codigo(i.row());
    const bool aliquota = coluna == QLatin1String("aliquota");
    // what was being typed gives way to the pick, unchecked: the look-up writes the row itself
    if (QWidget* editor = QApplication::focusWidget(); editor && grade_->viewport()->isAncestorOf(editor))
        emit grade_->itemDelegateForIndex(i)->closeEditor(editor, QAbstractItemDelegate::NoHint);
    // The editor just closed had the focus. The grid takes it back, so the keyboard stays with the
    // cell if the search is dismissed.
    grade_->setFocus();
    const auto r = shell::ExecutarPesquisa(servico_.Banco(), aliquota ? ferramentas::PesquisaAliquotas() : ferramentas::PesquisaFornecedores(),
                                           this);
    // Dismissed: the typed text is already dropped and the cell keeps its stored value.
    if (!r) return;
    Editar(codigo, coluna, r->value(aliquota ? QStringLiteral("aliquota") : QStringLiteral("codigo")).toString());
    if (aliquota) {
        // on to the reorder point, as the typed rate does
        const int linha = modelo_->LinhaDoCodigo(codigo), ponto = modelo_->record().indexOf(QStringLiteral("ponto_pedido"));
        if (linha >= 0 && ponto >= 0) {
            // The cell must become current before it is opened, because edit takes currentIndex.
            grade_->setCurrentIndex(modelo_->index(linha, ponto));
            grade_->edit(grade_->currentIndex());
        }
    }
}

void TFrmManutencaoProdutos::Pesquisar()
{
    auto* p = new TFrmPesquisaProdutos(servico_.Banco(), this);
    // The form is still read after exec returns (Confirma, LinhaAtual) and is deleted by hand
    // below. If it deleted itself on closing, those reads would use freed memory and the delete
    // would come a second time.
    p->setAttribute(Qt::WA_DeleteOnClose, false);
    p->exec();
    if (p->Confirma) {
        // The picked product may be absent from this grid; then r is negative and the current cell
        // stays where it was.
        const int r = modelo_->LinhaDoCodigo(p->Produtos->Valor(p->LinhaAtual(), QStringLiteral("codigo")).toLongLong());
        if (r >= 0) grade_->setCurrentIndex(modelo_->index(r, 1));
        grade_->setFocus();
    }
    delete p;
}

void TFrmManutencaoProdutos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3) return Excluir();
    // F6 is the product search; inside a cell being typed it is that cell's own look-up, where the
    // cell has one (tax rate, supplier)
    if (e->key() == Qt::Key_F6) return Editando() ? PesquisarCelula() : Pesquisar();
    // While a cell is being edited, the delegate takes Esc to abandon the edit, so that press does
    // not close the window.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

TFrmHistoricoEstoque::TFrmHistoricoEstoque(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmHistoricoEstoque"));
    setWindowTitle(QStringLiteral("Histórico do Estoque"));
    auto* l = new QVBoxLayout(this);
    auto* periodo = new QGroupBox(QStringLiteral("Periodo de trabalho"), this);
    auto* f = new QFormLayout(periodo);
    // the period last asked for, on this station, between sessions
    const auto lembrada = [](const char* chave) {
        // A key never saved, or one that does not hold a date, converts to an invalid QDate and
        // becomes today. The first opening therefore shows today in both fields.
        const QDate d = platform::Settings::value(kGrupoHistorico, QLatin1String(chave)).toDate();
        return d.isValid() ? d : QDate::currentDate();
    };
    ini_ = new QDateEdit(lembrada("Ini"), this);
    fim_ = new QDateEdit(lembrada("Fim"), this);
    ini_->setObjectName(QStringLiteral("Ini"));
    fim_->setObjectName(QStringLiteral("Fim"));
    ini_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fim_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    f->addRow(QStringLiteral("De :"), ini_);
    f->addRow(QStringLiteral("Ate:"), fim_);
    l->addWidget(periodo);
    f = new QFormLayout;
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("codigo"));
    // Thirteen digits reach at most 9999999999999, well within a qint64, so together with the
    // digits-only validator the toLongLong calls cannot overflow on typed text. The validator also
    // accepts an empty field, which stands for every product.
    codigo_->setMaxLength(13);
    codigo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), codigo_));
    nome_ = new QLabel(QStringLiteral("TODOS"), this);
    nome_->setObjectName(QStringLiteral("nome"));
    f->addRow(QStringLiteral("Produto"), codigo_);
    f->addRow(QString(), nome_);
    l->addLayout(f);
    auto* b = new QHBoxLayout;
    auto* carregar = new QPushButton(QStringLiteral("Carregar"), this);
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    b->addWidget(carregar);
    b->addWidget(imprimir);
    b->addStretch();
    l->addLayout(b);
    modelo_ = new relatorios::ModeloGrade;
    modelo_->setParent(this);
    grade_ = new QTableView(this);
    grade_->setModel(modelo_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(grade_, 1);
    connect(carregar, &QPushButton::clicked, this, &TFrmHistoricoEstoque::Carregar);
    connect(imprimir, &QPushButton::clicked, this, &TFrmHistoricoEstoque::Imprimir);
    connect(codigo_, &QLineEdit::editingFinished, this, &TFrmHistoricoEstoque::CodigoDigitado);
    // Connected after the fields have their starting dates, so restoring a period does not write
    // it back. From then on each change is stored at once, whether or not the history is loaded.
    connect(ini_, &QDateEdit::dateChanged, this, [](QDate d) { platform::Settings::setValue(kGrupoHistorico, QStringLiteral("Ini"), d); });
    connect(fim_, &QDateEdit::dateChanged, this, [](QDate d) { platform::Settings::setValue(kGrupoHistorico, QStringLiteral("Fim"), d); });
    codigo_->installEventFilter(this);
}

// Esc is the frame's: it closes a child window as it closes every other
void TFrmHistoricoEstoque::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool TFrmHistoricoEstoque::eventFilter(QObject* o, QEvent* e)
{
    // The filter sees F6 before the line edit does. It returns true even when the typed code is
    // refused, so the key goes no further.
    if (o == codigo_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        // a code typed and not yet left is checked as leaving it does: refused, its warning is told
        // alone, not over the search
        if (funcoes::SairDoCampo(codigo_)) PesquisarProduto();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TFrmHistoricoEstoque::PesquisarProduto()
{
    const auto r = shell::ExecutarPesquisa(db_, ferramentas::PesquisaProdutosHistorico(), this);
    if (!r) return;
    // setText does not emit editingFinished, so CodigoDigitado does not run for a picked product
    // and the name has to be filled in here.
    codigo_->setText(r->value(QStringLiteral("codigo")).toString());
    nome_->setText(r->value(QStringLiteral("nome")).toString());
}

// Checks the code when the field is left and shows its product's name. Leading zeros do not
// matter: "0012" is looked up as 12.
void TFrmHistoricoEstoque::CodigoDigitado()
{
    const QString t = codigo_->text().trimmed();
    if (t.isEmpty()) {
        nome_->setText(QStringLiteral("TODOS"));
        return;
    }
    const QString nome = ferramentas::NomeProdutoAtivo(db_, t.toLongLong());
    if (nome.isEmpty()) {
        // Cleared before the warning, so a refused code cannot remain as a filter for Carregar;
        // the field and its label already stand for every product when the message appears.
        codigo_->clear();
        nome_->setText(QStringLiteral("TODOS"));
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo_->setFocus();
        return;
    }
    nome_->setText(nome);
}

void TFrmHistoricoEstoque::Carregar()
{
    const QString t = codigo_->text().trimmed();
    // A nullopt leaves that filter out. usarDatas switches both dates together, and an empty code
    // field asks for every product.
    const auto dados = ferramentas::HistoricoEstoque(db_, usarDatas ? std::optional<QDate>(ini_->date()) : std::nullopt,
                                                    usarDatas ? std::optional<QDate>(fim_->date()) : std::nullopt,
                                                    t.isEmpty() ? std::nullopt : std::optional<qint64>(t.toLongLong()));
    // Each entry ties a heading to a field name of the query's result, so renaming a field there
    // means renaming it here too.
    std::vector<relatorios::ColunaGrade> cols{
        {QStringLiteral("Lançamento"), QStringLiteral("lancamento"), {}, {}, {}, 18},
        {QStringLiteral("Código Produto"), QStringLiteral("codigo_produto"), {}, {}, {}, 20},
        {QStringLiteral("Nome Produto"), QStringLiteral("nome_produto"), {}, {}, {}, 60},
        {QStringLiteral("UN"), QStringLiteral("un"), {}, {}, {}, 10},
        {QStringLiteral("Data"), QStringLiteral("data"), QStringLiteral("dd/MM/yyyy"), {}, {}, 20},
        {QStringLiteral("Estoque Antigo"), QStringLiteral("qtd_antiga"), QStringLiteral("#,##0.00"), {}, {}, 22},
        {QStringLiteral("Estoque Novo"), QStringLiteral("qtd_nova"), QStringLiteral("#,##0.00"), {}, {}, 22},
        {QStringLiteral("Motivo"), QStringLiteral("motivo"), {}, {}, {}, 60},
        {QStringLiteral("Usuário"), QStringLiteral("nome_usuario"), {}, {}, {}, 30},
        {QStringLiteral("Cupom"), QStringLiteral("cupom"), QStringLiteral("0"), {}, {}, 15},
    };
    modelo_->definir(dados, cols);
    // Goes to the last row, which also scrolls the grid down to it; an empty result has no row to
    // select.
    if (modelo_->rowCount() > 0) grade_->setCurrentIndex(modelo_->index(modelo_->rowCount() - 1, 0));
}

void TFrmHistoricoEstoque::Imprimir()
{
    // The rows come from the model as last loaded, the title from the date fields as they stand
    // now. Carregar must follow a change of dates for the two to agree.
    auto r = relatorios::relatorioDaGrade(*modelo_, ferramentas::TituloHistoricoEstoque(ini_->date(), fim_->date()));
    report::ConfiguracaoSaida cfg;
    cfg.mostraSetup = false;
    const report::ResultadoSaida s = report::executar(*r, cfg);
    if (!s.erro.isEmpty()) funcoes::Erro(s.erro);
}

}  // namespace ferramentas_ui
