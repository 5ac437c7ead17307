/*
 * Runs product lookups by code or by name and shows the prices, as two search dialogs built on
 * BuscaProdutosBase plus a small list of a product's price tables. The base holds the text box,
 * the mode combo and the grid, and both dialogs fill the one model, Produtos. A code is looked up
 * on Enter with a blocking query; a name is searched as the text changes, in the background. The
 * price query opens the price-table list on a double click, while the picker leaves its answer in
 * Confirma and the current row, both settled in done() as it closes.
 */
#include "products/ui/frmconsultapreco.h"

#include "products/pesquisa.h"
#include "products/ui/servicos.h"
#include "shell/mensagens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Moves the current row by passo and stops at the ends: with 5 rows, a step of 1 from row 4 gives
// clamp(5, 0, 4) = 4. With no current row it counts from row 0, so a first Down lands on row 1.
void mover(QTableView* g, int passo)
{
    const int n = g->model()->rowCount();
    // An empty grid must leave here, since std::clamp is undefined when its upper bound, here -1,
    // is below the lower one.
    if (n == 0) return;
    const int atual = g->currentIndex().isValid() ? g->currentIndex().row() : 0;
    const int nova = std::clamp(atual + passo, 0, n - 1);
    g->setCurrentIndex(g->model()->index(nova, 0));
}

}  // namespace

TFrmTabelaPrecos::TFrmTabelaPrecos(QSqlDatabase db, const pesquisa::Consulta& consulta, QWidget* parent)
    : QDialog(parent), m_modelo(new ModeloPesquisa(db, this))
{
    setWindowTitle(QStringLiteral("Lista de Preços"));
    m_modelo->DefinirTitulo(QStringLiteral("tabela"), QStringLiteral("Tabela"));
    m_modelo->DefinirTitulo(QStringLiteral("preco"), QStringLiteral("Preço"));
    m_modelo->DefinirTitulo(QStringLiteral("qtd"), QStringLiteral("QTD"));
    m_modelo->Pesquisar(consulta);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Selecione o preço desejado"), this));
    m_grade = produtos_ui::NovaGrade(this, m_modelo, "GridTabelaPrecos");
    l->addWidget(m_grade);
    // Both buttons sit in Panel so that a caller can hide them together, as abrirTabelas does to
    // show the prices for viewing only.
    Panel = new QWidget(this);
    auto* b = new QHBoxLayout(Panel);
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), Panel);
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), Panel);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    l->addWidget(Panel);
    connect(confirmar, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        Confirma = false;
        reject();
    });
    connect(m_grade, &QTableView::doubleClicked, this, [this] { accept(); });
    // Starts on the first row so that accepting at once, by Esc or Confirmar, already has a row to
    // give.
    if (m_modelo->rowCount() > 0) m_grade->setCurrentIndex(m_modelo->index(0, 0));
}

// Gives -1 when the list is empty, the row of an invalid index.
int TFrmTabelaPrecos::LinhaAtual() const { return m_grade->currentIndex().row(); }

void TFrmTabelaPrecos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {  // Esc counts as a choice of the current row
        accept();
        return;
    }
    // Enter walks the focus on instead of reaching QDialog, which would press the default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

BuscaProdutosBase::BuscaProdutosBase(QSqlDatabase db, QWidget* parent)
    : QDialog(parent), Produtos(new ModeloPesquisa(db, this)), m_db(db)
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar Pelo"), this));
    pesquisar_pelo = new QComboBox(this);
    pesquisar_pelo->setObjectName(QStringLiteral("pesquisar_pelo"));
    pesquisar_pelo->addItems({QStringLiteral("Código"), QStringLiteral("Nome")});
    topo->addWidget(pesquisar_pelo);
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar Por"), this));
    pesquisar_por = new QLineEdit(this);
    pesquisar_por->setObjectName(QStringLiteral("pesquisar_por"));
    topo->addWidget(pesquisar_por, 1);
    l->addLayout(topo);
    grade = produtos_ui::NovaGrade(this, Produtos, "GridProdutos");
    l->addWidget(grade, 1);
    pesquisar_por->installEventFilter(this);
    // textEdited fires for typing but not for setText, so writing the capitals back does not call
    // this handler again. The textChanged handlers of the derived dialogs do see that change.
    connect(pesquisar_por, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString maiusculas = t.toUpper();
        if (maiusculas != t) pesquisar_por->setText(maiusculas);
    });
    // Connected after addItems, whose first entry already changes the index; mudouModo uses the
    // grid's model and the text box and should run for real mode changes.
    connect(pesquisar_pelo, &QComboBox::currentIndexChanged, this, [this] { mudouModo(); });
    // Column names are plain ASCII, while the captions carry accents and so are decoded as UTF-8.
    for (const auto& [c, t] : std::initializer_list<std::pair<const char*, const char*>>{
             {"codigo", "Código"}, {"nome", "Produto"}, {"un", "UN"}, {"preco_vista", "Preço Vista"},
             {"preco_prazo", "Preço Prazo"}, {"estoque", "Estoque"}, {"custo", "Custo"},
             {"valor_estoque", "Valor do Estoque"}, {"nome_marca", "Marca"}, {"codigo_fabricante", "Fabricante"},
             {"referencia1", "Referência 1"}, {"referencia2", "Referência 2"}, {"referencia3", "Referência 3"},
             {"referencia4", "Referência 4"}, {"localizacao", "Localização"}})
        Produtos->DefinirTitulo(QString::fromLatin1(c), QString::fromUtf8(t));
    for (const char* c : {"preco_vista", "preco_prazo", "custo", "valor_estoque"}) Produtos->DefinirCasas(QString::fromLatin1(c), 2);
}

// Depends on the order of the combo's items: Código must stay at index 0.
bool BuscaProdutosBase::ModoCodigo() const { return pesquisar_pelo->currentIndex() == 0; }
int BuscaProdutosBase::LinhaAtual() const { return grade->currentIndex().isValid() ? grade->currentIndex().row() : -1; }

// Results and text of one mode mean nothing in the other, so both are dropped. The limit is 13
// characters for a code and 45 for a name.
void BuscaProdutosBase::mudouModo()
{
    Produtos->Limpar();
    pesquisar_por->setMaxLength(ModoCodigo() ? 13 : 45);
    pesquisar_por->clear();
    pesquisar_por->setFocus();
}

// An empty query clears the grid silently, but a refused one clears it and then warns, as it also
// ends with no rows. The row count is read straight after the search, so this needs the blocking
// Pesquisar, not PesquisarAoFundo.
void BuscaProdutosBase::pesquisarCodigo(const pesquisa::Consulta& c)
{
    if (c.vazia) {
        Produtos->Limpar();
        return;
    }
    if (c.ok()) Produtos->Pesquisar(c);
    else Produtos->Limpar();
    if (Produtos->rowCount() == 0) funcoes::Aviso(QStringLiteral("Código não encontrado!"));
    else grade->setCurrentIndex(Produtos->index(0, 0));
    pesquisar_por->setFocus();
    // Leaves the code selected so that the next one typed replaces it.
    pesquisar_por->selectAll();
}

bool BuscaProdutosBase::eventFilter(QObject* o, QEvent* e)
{
    // The arrows move the grid's row while the focus stays in the text box, so the user can go on
    // typing.
    if (o == pesquisar_por && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            mover(grade, k->key() == Qt::Key_Up ? -1 : 1);
            return true;
        }
        // codes: digits and backspace only
        if (ModoCodigo() && !k->text().isEmpty() && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return &&
            k->key() != Qt::Key_Enter && k->key() != Qt::Key_Escape && !k->text().at(0).isDigit())
            return true;
    }
    return QDialog::eventFilter(o, e);
}

TFrmConsultaPrecoProdutos::TFrmConsultaPrecoProdutos(QSqlDatabase db, QWidget* parent,
                                                     std::unique_ptr<pesquisa::Temporizador> temporizador)
    : BuscaProdutosBase(db, parent)
{
    setWindowTitle(QStringLiteral("Consulta De Preço Produtos"));
    // The dialog deletes itself on closing, so it must be created with new and not used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_atraso = std::make_unique<pesquisa::PesquisaAtrasada>(temporizador ? std::move(temporizador) : pesquisa::TemporizadorQt(),
                                                            [this] { Pesquisar(); });
    pesquisar_pelo->setCurrentIndex(1);
    // Runs before textChanged is connected, so clearing the box here starts no search.
    mudouModo();
    connect(pesquisar_por, &QLineEdit::textChanged, this, [this] {
        if (!ModoCodigo()) m_atraso->TextoMudou();
    });
    connect(pesquisar_por, &QLineEdit::returnPressed, this, [this] {
        // In name mode Enter asks the delayed search to run now instead of waiting.
        if (ModoCodigo()) Pesquisar();
        else m_atraso->Agora();
    });
    connect(grade, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { abrirTabelas(i.row()); });
}

TFrmConsultaPrecoProdutos::~TFrmConsultaPrecoProdutos() = default;

void TFrmConsultaPrecoProdutos::Pesquisar()
{
    // Counts each call, including those whose query is refused.
    ++Pesquisas;
    if (ModoCodigo()) {
        pesquisarCodigo(pesquisa::ConsultaPrecoPorCodigo(pesquisar_por->text()));
        return;
    }
    const pesquisa::Consulta c = pesquisa::ConsultaPrecoPorNome(pesquisar_por->text(), pesquisa::OrdemDeBytes(m_db));
    if (c.ok()) Produtos->PesquisarAoFundo(c, [](const QString& erro) {
        if (!erro.isEmpty()) funcoes::Alerta(erro);
    });
    else Produtos->Limpar();
}

void TFrmConsultaPrecoProdutos::abrirTabelas(int linha)
{
    // Products not marked "S" have no list to open, so the double click does nothing.
    if (Produtos->Valor(linha, QStringLiteral("usa_tabela_preco")).toString() != QLatin1String("S")) return;
    TFrmTabelaPrecos t(m_db, pesquisa::TabelasDePreco(Produtos->Valor(linha, QStringLiteral("codigo")).toLongLong()), this);
    t.Panel->hide();
    t.exec();
}

TFrmPesquisaProdutos::TFrmPesquisaProdutos(QSqlDatabase db, QWidget* parent)
    : BuscaProdutosBase(db, parent)
{
    setWindowTitle(QStringLiteral("Pesquisa De Produtos"));
    pesquisar_pelo->setCurrentIndex(1);
    mudouModo();
    auto* b = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    // The cast relies on the base constructor having set a QVBoxLayout as the dialog's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(b);
    connect(confirmar, &QPushButton::clicked, this, [this] {
        // Set before accept(), because accept() calls done(), which reads it.
        Confirma = true;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] { reject(); });
    connect(pesquisar_por, &QLineEdit::textChanged, this, [this] {
        if (!ModoCodigo()) Pesquisar();
    });
    connect(pesquisar_por, &QLineEdit::returnPressed, this, [this] {
        if (ModoCodigo()) Pesquisar();
    });
}

void TFrmPesquisaProdutos::Pesquisar()
{
    if (ModoCodigo()) {
        pesquisarCodigo(pesquisa::PesquisaPorCodigo(pesquisar_por->text()));
        return;
    }
    // run as the text changes: a key typed while it runs cancels it
    const pesquisa::Consulta c = pesquisa::PesquisaPorNome(pesquisar_por->text(), pesquisa::OrdemDeBytes(m_db));
    if (c.ok()) {
        Produtos->PesquisarAoFundo(c, [this](const QString& erro) {
            // Selects the first match once the rows have arrived, so confirming without touching
            // the grid picks it.
            if (!erro.isEmpty()) funcoes::Alerta(erro);
            else if (Produtos->rowCount() > 0) grade->setCurrentIndex(Produtos->index(0, 0));
        });
    } else {
        Produtos->Limpar();
    }
}

void TFrmPesquisaProdutos::keyPressEvent(QKeyEvent* e)
{
    // Esc confirms the current row here; QDialog's own handling would reject.
    if (e->key() == Qt::Key_Escape) {
        Confirma = true;
        accept();
        return;
    }
    BuscaProdutosBase::keyPressEvent(e);
}

void TFrmPesquisaProdutos::done(int r)
{
    // a choice needs a row, of the text as it stands; the grid read its own columns, the caller
    // reads the whole product
    if (Produtos->Pesquisando())
        Produtos->Pesquisar(pesquisa::PesquisaPorNome(pesquisar_por->text(), pesquisa::OrdemDeBytes(m_db)));
    // The result code still goes on unchanged: Esc over an empty grid closes as accepted with
    // Confirma false, so the caller must go by Confirma.
    if (Produtos->rowCount() == 0) Confirma = false;
    const int linha = LinhaAtual();
    // Without a current row LinhaAtual gives -1 and there is nothing to complete. This comes after
    // any repeated search, which may have replaced the rows.
    if (Confirma && linha >= 0)
        Produtos->Completar(linha, pesquisa::LinhaCompleta(Produtos->Valor(linha, QStringLiteral("codigo")).toLongLong(),
                                                           pesquisa::ColunasProdutos(m_db)));
    BuscaProdutosBase::done(r);
}
