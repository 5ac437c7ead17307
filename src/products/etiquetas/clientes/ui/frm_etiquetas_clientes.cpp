/*
 * Drives two label forms. In the customer form a filter or a single code goes through Carregar
 * into clientes_ and a grid with one row per customer; Confirmar reads the ticks back with Lista,
 * stores the sheet options and prints. Row i of the grid stands for clientes_[i], so the two are
 * cleared and filled together. In the barcode dialog a typed code or a search sets escolhido, and
 * Confirmar turns it into a queue row for the enviarFila callback, which the dialog's creator has
 * to set. Both forms report exceptions from loading, printing or queueing as messages and return
 * false.
 */
#include "products/etiquetas/clientes/ui/frm_etiquetas_clientes.h"

#include "reports/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/letras_da_janela.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace etiquetas_clientes_ui {

using etiquetas_clientes::ClienteEtiqueta;

namespace {

// Shown as the name while no customer is chosen. Carregar compares against this text, so it
// doubles as the mark for using the filter.
const QString kTodosEtiquetaCliente = QStringLiteral("TODOS");

// The pattern also accepts an empty text, so the user can clear the field. The length limit
// matters to callers that convert to int: nine digits reach at most 999999999, which fits in 32
// bits. The validator belongs to the field and is deleted with it.
QLineEdit* digitosEtiquetaCliente(QWidget* pai, const char* nome, int maximo)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(maximo);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
    return e;
}

}  // namespace

TFrmRelatorioEmissaoEtiquetaClientes::TFrmRelatorioEmissaoEtiquetaClientes(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmRelatorioEmissaoEtiquetaClientes"));
    setWindowTitle(QStringLiteral("Emissão De Etiquetas De Clientes"));
    auto* l = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    filtros = new QComboBox(this);
    filtros->setObjectName(QStringLiteral("filtros"));
    // The order follows the values of FiltroClientes, because Carregar casts the index straight to
    // the enum: index 2 is ContasEmAtraso.
    filtros->addItems({QStringLiteral("Todos"), QStringLiteral("Aniversariantes"), QStringLiteral("Com Contas Em Atraso "),
                       QStringLiteral("Receitas Fixas")});
    mes = new QComboBox(this);
    mes->setObjectName(QStringLiteral("mes"));
    // The prompt takes index 0, so the index of a month is its number: Março is 3, the value that
    // CarregarClientes binds.
    mes->addItems({QStringLiteral("Selecione o Mês"), QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"),
                   QStringLiteral("Março"), QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
                   QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
                   QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")});
    mes->setCurrentIndex(1);
    departamento = new QComboBox(this);
    departamento->setObjectName(QStringLiteral("departamento"));
    codigo = digitosEtiquetaCliente(this, "codigo", 9);
    nome = new QLineEdit(kTodosEtiquetaCliente, this);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setReadOnly(true);
    auto* pesquisar = new QPushButton(QStringLiteral("..."), this);
    g->addWidget(new QLabel(QStringLiteral("Filtrar Clientes"), this), 0, 0);
    g->addWidget(filtros, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Mês do Aniversário"), this), 1, 0);
    g->addWidget(mes, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Selecione o Departamento"), this), 2, 0);
    g->addWidget(departamento, 2, 1);
    auto* cliente = new QHBoxLayout;
    cliente->addWidget(codigo);
    cliente->addWidget(pesquisar);
    cliente->addWidget(nome, 1);
    g->addWidget(new QLabel(QStringLiteral("Código"), this), 3, 0);
    g->addLayout(cliente, 3, 1);
    l->addLayout(g);

    const etiquetas_clientes::OpcoesEtiquetaCliente lembradas = etiquetas_clientes::OpcoesLembradas();
    auto* o = new QHBoxLayout;
    // The range is set before the value, so a remembered 150 is shown as 99.
    auto inteiro = [this](const char* n, int v) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(n));
        s->setRange(1, 99);
        s->setValue(v);
        return s;
    };
    // One decimal is set before the value too, so a remembered 1.26 is shown, and later saved, as
    // 1.3.
    auto mm = [this](const char* n, double v) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(QLatin1String(n));
        s->setRange(0, 99);
        s->setDecimals(1);
        s->setValue(v);
        return s;
    };
    primeira_folha_linha = inteiro("primeira_folha_linha", lembradas.linha);
    primeira_folha_coluna = inteiro("primeira_folha_coluna", lembradas.coluna);
    margem_esquerda = mm("margem_esquerda", lembradas.margemEsquerda);
    margem_superior = mm("margem_superior", lembradas.margemSuperior);
    o->addWidget(new QLabel(QStringLiteral("1º Folha: Linha"), this));
    o->addWidget(primeira_folha_linha);
    o->addWidget(new QLabel(QStringLiteral("Coluna"), this));
    o->addWidget(primeira_folha_coluna);
    o->addWidget(new QLabel(QStringLiteral("Margem (mm): Esquerda"), this));
    o->addWidget(margem_esquerda);
    o->addWidget(new QLabel(QStringLiteral("Superior"), this));
    o->addWidget(margem_superior);
    l->addLayout(o);
    auto* m = new QHBoxLayout;
    modelo = new QComboBox(this);
    modelo->setObjectName(QStringLiteral("modelo"));
    // Filled in the order of the model list, so the combo's index can be used as
    // OpcoesEtiquetaCliente::modelo.
    for (const auto& x : etiquetas_clientes::ModelosEtiquetaCliente()) modelo->addItem(QString::fromUtf8(x.legenda));
    m->addWidget(new QLabel(QStringLiteral("Modelo de Etiqueta"), this));
    m->addWidget(modelo, 1);
    l->addLayout(m);

    lista = new QStandardItemModel(0, 3, this);
    lista->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Cliente"), QStringLiteral("Imprimir")});
    grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setModel(lista);
    l->addWidget(grade, 1);
    auto* b = new QHBoxLayout;
    carregar = new QPushButton(QStringLiteral("Carregar"), this);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    for (QPushButton* x : {carregar, confirmar, cancelar}) b->addWidget(x);
    l->addLayout(b);

    connect(filtros, &QComboBox::currentIndexChanged, this, [this] { FiltroMudou(); });
    connect(codigo, &QLineEdit::editingFinished, this, [this] { CodigoDigitado(); });
    connect(pesquisar, &QPushButton::clicked, this, [this] { PesquisarCliente(); });
    connect(carregar, &QPushButton::clicked, this, [this] { Carregar(); });
    connect(confirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    // Keeps the text of the tick column in step with its check box. setText raises itemChanged
    // again; the comparison ends that second round, since by then the text already matches.
    connect(lista, &QStandardItemModel::itemChanged, this, [](QStandardItem* it) {
        if (it->column() != 2) return;
        const QString t = it->checkState() == Qt::Checked ? QStringLiteral("SIM") : QStringLiteral("Não");
        if (it->text() != t) it->setText(t);
    });
    FiltroMudou();
}

// Empties the grid and the chosen customer, so a list loaded under the previous filter cannot be
// printed under the new one. Clearing the code from here does not raise editingFinished, which is
// why the name is put back by hand.
void TFrmRelatorioEmissaoEtiquetaClientes::FiltroMudou()
{
    lista->removeRows(0, lista->rowCount());
    clientes_.clear();
    codigo->clear();
    nome->setText(kTodosEtiquetaCliente);
    mes->setEnabled(filtros->currentIndex() == int(etiquetas_clientes::FiltroClientes::Aniversariantes));
    const bool receitas = filtros->currentIndex() == int(etiquetas_clientes::FiltroClientes::ReceitasFixas);
    departamento->setEnabled(receitas);
    // Departments are read the first time the fixed revenues filter is chosen and kept from then
    // on.
    if (receitas && departamento->count() == 0) {
        try {
            // The query runs before the first addItem, so a failure leaves the combo empty and
            // choosing the filter again retries it.
            const auto departamentos = etiquetas_clientes::Departamentos(db_);
            // The blank first entry carries an invalid QVariant. Left selected, it makes Carregar
            // send no department, and CarregarClientes then refuses the request instead of picking
            // a department for the user.
            departamento->addItem(QString(), QVariant());
            for (const auto& [codigo, nomeDepartamento] : departamentos) departamento->addItem(nomeDepartamento, codigo);
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    }
}

// Runs when Enter is pressed in the code field or the focus leaves it, and resolves the code to a
// name. An empty field means no single customer, so the filter applies again.
void TFrmRelatorioEmissaoEtiquetaClientes::CodigoDigitado()
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        nome->setText(kTodosEtiquetaCliente);
        return;
    }
    const std::optional<QString> n = etiquetas_clientes::NomeCliente(db_, t.toLongLong());
    if (n) {
        nome->setText(*n);
        return;
    }
    // Cleared before the warning, so if the warning takes the focus and editingFinished comes
    // again, it meets an empty field and returns early rather than warning twice.
    codigo->clear();
    nome->setText(kTodosEtiquetaCliente);
    funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    codigo->setFocus();
}

void TFrmRelatorioEmissaoEtiquetaClientes::PesquisarCliente()
{
    relatorios::ConfigPesquisa c;
    c.tabela = QStringLiteral("clientes");
    c.colunas = QStringLiteral("codigo, nome");
    c.titulo = QStringLiteral("Pesquisa De Clientes");
    c.legendas = {QStringLiteral("Código"), QStringLiteral("Nome")};
    const std::optional<QVariantMap> r = relatorios::pesquisaDados()->Execute(c);
    // A cancelled search leaves the code and name as they were.
    if (!r) return;
    // Setting text from code does not raise editingFinished, so the name comes from the row found
    // and not from a second query.
    codigo->setText(r->value(QStringLiteral("codigo")).toString());
    nome->setText(r->value(QStringLiteral("nome")).toString());
}

// Refills the grid from the database. It returns true when the query ran, even if no customer
// matched; after a failure the grid and clientes_ are both empty.
bool TFrmRelatorioEmissaoEtiquetaClientes::Carregar()
{
    lista->removeRows(0, lista->rowCount());
    clientes_.clear();
    etiquetas_clientes::PedidoClientes p;
    p.filtro = etiquetas_clientes::FiltroClientes(filtros->currentIndex());
    if (!codigo->text().trimmed().isEmpty() && nome->text() != kTodosEtiquetaCliente)
        p.cliente = codigo->text().trimmed().toLongLong();
    p.mes = mes->currentIndex();
    // Sent whatever the filter is; CarregarClientes reads it just for the fixed revenues.
    if (departamento->currentData().isValid()) p.departamento = departamento->currentData().toInt();
    // Disabled during the query so a second load or a filter change cannot start meanwhile. Both
    // catch blocks fall through to the lines that enable them again.
    carregar->setEnabled(false);
    filtros->setEnabled(false);
    bool ok = true;
    try {
        clientes_ = etiquetas_clientes::CarregarClientes(db_, p);
    } catch (const etiquetas::EEtiqueta& e) {
        funcoes::Alerta(e.Message());
        // CarregarClientes itself raises EEtiqueta for a missing department, hence the focus here.
        departamento->setFocus();
        ok = false;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        ok = false;
    }
    carregar->setEnabled(true);
    filtros->setEnabled(true);
    for (const ClienteEtiqueta& c : clientes_) {
        // The item is set up before it joins the model, so itemChanged does not fire for these
        // calls and the text has to start as SIM to match the tick.
        auto* imprimir = new QStandardItem(QStringLiteral("SIM"));
        imprimir->setCheckable(true);
        imprimir->setCheckState(Qt::Checked);
        auto* cod = new QStandardItem(QString::number(c.codigo));
        auto* cli = new QStandardItem(c.cliente);
        cod->setEditable(false);
        cli->setEditable(false);
        // Blocks typing over the text; the check box can still be toggled, as that depends on the
        // checkable flag.
        imprimir->setEditable(false);
        lista->appendRow({cod, cli, imprimir});
    }
    return ok;
}

// Returns a copy carrying the ticks, and clientes_ keeps its own flags. Pairing is by position, so
// sorting the grid's model or removing single rows would put ticks on the wrong customers.
std::vector<ClienteEtiqueta> TFrmRelatorioEmissaoEtiquetaClientes::Lista() const
{
    std::vector<ClienteEtiqueta> r = clientes_;
    for (int i = 0; i < int(r.size()) && i < lista->rowCount(); ++i)
        r[size_t(i)].imprimir = lista->item(i, 2)->checkState() == Qt::Checked;
    return r;
}

// Prints what the grid holds now and does not load it first, so an empty grid ends in the
// EEtiqueta message of ImprimirEtiquetasClientes. True means the output ran and reported no error.
bool TFrmRelatorioEmissaoEtiquetaClientes::Confirmar()
{
    etiquetas_clientes::OpcoesEtiquetaCliente o;
    o.modelo = modelo->currentIndex();
    o.linha = primeira_folha_linha->value();
    o.coluna = primeira_folha_coluna->value();
    o.margemEsquerda = margem_esquerda->value();
    o.margemSuperior = margem_superior->value();
    try {
        const std::vector<ClienteEtiqueta> l = Lista();
        // Saved before printing, so the position and margins are remembered even when the print is
        // refused or fails.
        etiquetas_clientes::LembrarOpcoes(o);
        ultimo = etiquetas_clientes::ImprimirEtiquetasClientes(l, o, saida);
    } catch (const etiquetas::EEtiqueta& e) {
        funcoes::Alerta(e.Message());
        filtros->setFocus();
        return false;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    // Failures arrive in two ways: as exceptions, handled above, or as text in the result, shown
    // here. A run with no error text that was not executed returns false without a message.
    if (!ultimo.erro.isEmpty()) funcoes::Erro(ultimo.erro);
    return ultimo.executado && ultimo.erro.isEmpty();
}

void TFrmRelatorioEmissaoEtiquetaClientes::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if (e->key() == Qt::Key_F6 && codigo->hasFocus()) {
        if (funcoes::SairDoCampo(codigo)) PesquisarCliente();
        return;
    }
    // Enter moves on only from the sheet's four fields
    QWidget* f = focusWidget();
    // The focus may be on the spin box or on the editor inside it, so the parent is compared as
    // well.
    const bool campoFolha = f && (f == primeira_folha_linha || f == primeira_folha_coluna || f == margem_esquerda ||
                                  f == margem_superior || f->parentWidget() == primeira_folha_linha ||
                                  f->parentWidget() == primeira_folha_coluna || f->parentWidget() == margem_esquerda ||
                                  f->parentWidget() == margem_superior);
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && campoFolha) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmImpressaoEtiquetaCodigoBarra::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Later shows leave the window where the user has moved it.
    if (posicionada_) return;
    posicionada_ = true;
    // the form is shown before the main window wraps it in its child window: placed once that is done
    QTimer::singleShot(0, this, [this] {
        // The timer is tied to this form, so it does not fire once the form is destroyed. Outside
        // a child window the pointer is null and nothing moves.
        if (QMdiSubWindow* janela = funcoes::JanelaMdiDe(this)) janela->move(0, 0);
    });
}

TFrmImpressaoEtiquetaCodigoBarra::TFrmImpressaoEtiquetaCodigoBarra(QSqlDatabase db, QWidget* parent)
    : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmImpressaoEtiquetaCodigoBarra"));
    setWindowTitle(QStringLiteral("Impressão Etiqueta De Código De Barra"));
    auto* g = new QGridLayout(this);
    // Fifty digits leave room for barcodes, so this text is looked up as a string; the copies
    // field stops at nine and converts to int.
    codigo = digitosEtiquetaCliente(this, "codigo", 50);
    produto = new QLineEdit(this);
    produto->setObjectName(QStringLiteral("produto"));
    produto->setReadOnly(true);
    QtdCopias = digitosEtiquetaCliente(this, "QtdCopias", 9);
    QtdCopias->setText(QStringLiteral("1"));
    auto* pesquisar = new QPushButton(QStringLiteral("..."), this);
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    status = new QLabel(this);
    QFont negrito = status->font();
    negrito.setBold(true);
    status->setFont(negrito);
    g->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    g->addWidget(codigo, 0, 1);
    g->addWidget(pesquisar, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Produto"), this), 1, 0);
    g->addWidget(produto, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Qtd Cópias"), this), 2, 0);
    g->addWidget(QtdCopias, 2, 1);
    auto* b = new QHBoxLayout;
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    g->addLayout(b, 3, 0, 1, 3);
    g->addWidget(status, 4, 0, 1, 3);
    // Lets eventFilter see the field's focus changes, which drive the F6 hint in the status label.
    codigo->installEventFilter(this);
    connect(codigo, &QLineEdit::editingFinished, this, [this] { CodigoDigitado(); });
    connect(QtdCopias, &QLineEdit::editingFinished, this, [this] {
        if (QtdCopias->text().trimmed().isEmpty()) QtdCopias->setText(QStringLiteral("1"));
    });
    connect(pesquisar, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(confirmar, &QPushButton::clicked, this, [this] { Confirmar(); });
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

// Looks up the typed text and keeps the product in escolhido, which Confirmar uses in place of the
// field's text. It is reset before the search, so a failed lookup cannot leave the previous
// product behind.
void TFrmImpressaoEtiquetaCodigoBarra::CodigoDigitado()
{
    const QString t = codigo->text().trimmed();
    // Leaving the field unchanged after a choice needs no new query: with product 15 chosen, "15"
    // returns here, while "015" is looked up again.
    if (escolhido && QString::number(escolhido->codigo) == t) return;
    escolhido.reset();
    produto->clear();
    if (t.isEmpty()) return;
    escolhido = etiquetas_clientes::ProcurarProdutoCodigoBarra(db_, t);
    if (escolhido) {
        produto->setText(escolhido->nome);
        return;
    }
    codigo->clear();
    funcoes::Alerta(QStringLiteral("Código não encontrado!"));
    codigo->setFocus();
}

void TFrmImpressaoEtiquetaCodigoBarra::Pesquisar()
{
    relatorios::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos");
    c.colunas = QStringLiteral("nome, codigo, preco_prazo");
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    c.legendas = {QStringLiteral("Nome"), QStringLiteral("Código")};
    const std::optional<QVariantMap> r = relatorios::pesquisaDados()->Execute(c);
    if (!r) return;
    etiquetas_clientes::ProdutoCodigoBarra p;
    p.codigo = r->value(QStringLiteral("codigo")).toLongLong();
    p.nome = r->value(QStringLiteral("nome")).toString();
    const QVariant preco = r->value(QStringLiteral("preco_prazo"));
    // A null price becomes a default Decimal; others are converted through their text.
    p.precoPrazo = preco.isNull() ? Decimal() : Decimal::fromString(preco.toString());
    // Set before the focus moves on: leaving the code field runs CodigoDigitado, which then finds
    // the same code and returns without a query.
    escolhido = p;
    codigo->setText(QString::number(p.codigo));
    produto->setText(p.nome);
    QtdCopias->setFocus();
}

// Builds the queue row and hands it over. The fields are reset after success alone, so a refused
// or failed attempt keeps the product and the copies for another try.
bool TFrmImpressaoEtiquetaCodigoBarra::Confirmar()
{
    try {
        // With no product chosen a default one is passed, and an empty or unreadable copies field
        // becomes 0; this dialog makes no check of its own on either.
        const etiquetas::LinhaFila l =
            etiquetas_clientes::LinhaCodigoBarra(escolhido.value_or(etiquetas_clientes::ProdutoCodigoBarra{}),
                                                 QtdCopias->text().trimmed().toInt());
        // Calling an empty std::function throws, so it is tested first and handled like a queue
        // that refused the row.
        if (!enviarFila || !enviarFila(l)) {
            funcoes::Alerta(QStringLiteral("Nenhuma etiqueta foi impressa."));
            return false;
        }
    } catch (const etiquetas::EEtiqueta& e) {
        funcoes::Alerta(e.Message());
        return false;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    escolhido.reset();
    codigo->clear();
    produto->clear();
    QtdCopias->setText(QStringLiteral("1"));
    codigo->setFocus();
    return true;
}

void TFrmImpressaoEtiquetaCodigoBarra::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if (e->key() == Qt::Key_F6 && codigo->hasFocus()) {
        if (funcoes::SairDoCampo(codigo)) Pesquisar();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Watches without consuming: the event goes on to the field, which still needs it for its cursor
// and for editingFinished.
bool TFrmImpressaoEtiquetaCodigoBarra::eventFilter(QObject* o, QEvent* e)
{
    if (o == codigo && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
        status->setText(e->type() == QEvent::FocusIn ? QStringLiteral("Tecle [F6] Para Pesquisar") : QString());
    return QWidget::eventFilter(o, e);
}

}  // namespace etiquetas_clientes_ui
