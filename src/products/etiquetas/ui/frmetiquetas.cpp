/*
 * Two Qt forms that gather products for label printing, plus two functions that load a goods
 * receipt into an open form. The first form works on a station's queue: the grid mirrors it,
 * changes go to the queue by the row's pk, and Recarregar rebuilds the rows from there. In the
 * sheet form the grid itself is the data, read by Lista when printing. The flags recarregando_ and
 * preenchendo_ mark writes made by code, so that the itemChanged handlers do not take them for the
 * user's edits. Each Confirmar turns the fields into options, calls the print routine and reports
 * its errors.
 */
#include "products/etiquetas/ui/frmetiquetas.h"

#include "platform/settings.h"
#include "products/ui/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/letras_da_janela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace etiquetas_ui {

namespace {

// A maximum of 0 leaves Qt's own length limit in place.
QLineEdit* campoEtiqueta(QWidget* pai, const char* nome, int maximo = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

// Blank and unreadable text both give a default Decimal and no error. A caller that must tell a
// blank field apart tests the text first, as Incluir does for the quantity.
Decimal decimalDoCampo(const QLineEdit* e)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(e->text(), &ok);
    return ok ? d : Decimal();
}

void somenteDigitos(QLineEdit* e)
{
    // The pattern accepts an empty text on purpose: QLineEdit holds back editingFinished on Enter
    // while its validator finds the text unacceptable, and the handlers of codigo and qtd_copias
    // have to run for an emptied field too. The validator belongs to the field and is destroyed
    // with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), e));
}

// The grid's "Tamanho" cell: a fixed list of the queued products' size names.
class DelegadoTamanhoEtiquetas : public QStyledItemDelegate {
public:
    // Keeps a pointer to the form's list and not a copy, so an editor opened after Recarregar
    // offers the sizes of the current queue. The list must exist for as long as editors can be
    // opened.
    DelegadoTamanhoEtiquetas(const QStringList* tamanhos, QObject* pai) : QStyledItemDelegate(pai), tamanhos_(tamanhos) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(pai);
        // The blank first entry lets the user take a size off the row again.
        c->addItem(QString());
        c->addItems(*tamanhos_);
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // findText gives -1 for a size that is not in the list; max turns it into 0, the blank
        // entry.
        c->setCurrentIndex(std::max(0, c->findText(i.data().toString())));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        m->setData(i, static_cast<QComboBox*>(editor)->currentText());
    }

private:
    const QStringList* tamanhos_;
};

// The order must match the header labels and the order in which Recarregar builds a row. kFilaPk
// is a hidden column with the queue's key, which edits and deletions use to find their row.
enum ColunaFilaEtiquetas { kFilaProduto, kFilaUn, kFilaValor, kFilaQtd, kFilaTotal, kFilaTamanho, kFilaCopias, kFilaPk };

// The user's choices a label form keeps between sessions: restored when it opens, stored as they change.
void lembraComboEtiquetas(QComboBox* c, const QString& grupo, const QString& chave)
{
    // Saves the item's data, here a model number, and not its position, so a reordered list still
    // restores the same model. When the saved number is no longer listed, findData gives -1 and
    // the current choice stays. The connection comes after restoring, so opening the form does not
    // write the setting back.
    const int i = c->findData(platform::Settings::value(grupo, chave, c->currentData()));
    if (i >= 0) c->setCurrentIndex(i);
    QObject::connect(c, &QComboBox::currentIndexChanged, c,
                     [c, grupo, chave] { platform::Settings::setValue(grupo, chave, c->currentData()); });
}
void lembraSpinEtiquetas(QSpinBox* s, const QString& grupo, const QString& chave)
{
    // setValue clamps to the spin box's range, so the range has to be set before this is called: a
    // saved 0 would come back as 1 in a box that still starts at 1.
    s->setValue(platform::Settings::value(grupo, chave, s->value()).toInt());
    QObject::connect(s, &QSpinBox::valueChanged, s, [grupo, chave](int v) { platform::Settings::setValue(grupo, chave, v); });
}
void lembraCheckEtiquetas(QCheckBox* c, const QString& grupo, const QString& chave)
{
    // The current state is the default, so a form sets its own initial value before calling this.
    c->setChecked(platform::Settings::value(grupo, chave, c->isChecked()).toBool());
    QObject::connect(c, &QCheckBox::toggled, c, [grupo, chave](bool v) { platform::Settings::setValue(grupo, chave, v); });
}

std::optional<QSqlRecord> pesquisaEtiquetas(QWidget* pai, QSqlDatabase db, const shell::ConfigPesquisa& c)
{
    // The search window is a function supplied through servicos(). With none supplied the result
    // is the same as when nothing is chosen, and callers handle both by leaving the form as it
    // was.
    const auto& f = produtos_ui::servicos().pesquisar;
    return f ? f(pai, db, c) : std::nullopt;
}

}  // namespace

// The queue is built from the member ctx_ because the parameter has already been moved from. This
// relies on ctx_ being declared before fila_ in the class, as members are initialised in
// declaration order.
TFrmImpEtiquetasProdutosNomePreco::TFrmImpEtiquetasProdutosNomePreco(QSqlDatabase db, ContextoEtiquetas ctx, QWidget* parent)
    : QWidget(parent), db_(db), ctx_(std::move(ctx)), fila_(std::make_unique<etiquetas::FilaEtiquetas>(db, ctx_.estacao))
{
    setObjectName(QStringLiteral("FrmImpEtiquetasProdutosNomePreco"));
    setWindowTitle(QStringLiteral("Etiquetas Produtos Nome/Preço"));
    auto* l = new QVBoxLayout(this);
    auto* tipo = new QHBoxLayout;
    individual = new QRadioButton(QStringLiteral("Produtos Individuais"), this);
    fornecedor = new QRadioButton(QStringLiteral("Produtos por Forncecedores"), this);
    individual->setChecked(true);
    tipo->addWidget(individual);
    tipo->addWidget(fornecedor);
    vista = new QRadioButton(QStringLiteral("Vista"), this);
    prazo = new QRadioButton(QStringLiteral("Prazo"), this);
    vista->setChecked(true);
    auto* grupoPreco = new QGroupBox(this);
    auto* gp = new QHBoxLayout(grupoPreco);
    gp->addWidget(vista);
    gp->addWidget(prazo);
    tipo->addWidget(grupoPreco);
    tipo->addStretch();
    l->addLayout(tipo);

    auto* g = new QGridLayout;
    codigo = campoEtiqueta(this, "codigo", 15);
    somenteDigitos(codigo);
    nome = campoEtiqueta(this, "nome");
    valor_un = campoEtiqueta(this, "valor_un");
    qtd = campoEtiqueta(this, "qtd");
    valor_total = campoEtiqueta(this, "valor_total");
    qtd_copias = campoEtiqueta(this, "qtd_copias");
    qtd_copias->setText(QStringLiteral("1"));
    somenteDigitos(qtd_copias);
    qtd_dias_validade = campoEtiqueta(this, "qtd_dias_validade");
    somenteDigitos(qtd_dias_validade);
    UN = new QComboBox(this);
    UN->setObjectName(QStringLiteral("UN"));
    UN->setEditable(true);
    UN->addItems(etiquetas::UnidadesMedida(db_));
    receita = new QPlainTextEdit(this);
    receita->setObjectName(QStringLiteral("receita"));
    receita->setMaximumHeight(50);
    CBEmissao = new QCheckBox(QStringLiteral("Data emissão?"), this);
    CBEmissao->setChecked(true);
    data_fabricacao = new QDateEdit(this);
    data_fabricacao->setObjectName(QStringLiteral("data_fabricacao"));
    data_fabricacao->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A date edit cannot be empty, so its minimum, 1 January 1900, stands for no date and is
    // displayed as a space. The text cannot be an empty string, since Qt then shows the date
    // itself. Incluir passes on only dates after the minimum.
    data_fabricacao->setSpecialValueText(QStringLiteral(" "));
    data_fabricacao->setMinimumDate(QDate(1900, 1, 1));
    data_fabricacao->setDate(data_fabricacao->minimumDate());
    linha1 = campoEtiqueta(this, "linha1", 23);
    linha2 = campoEtiqueta(this, "linha2", 23);
    linha3 = campoEtiqueta(this, "linha3", 23);
    linha1->setText(QStringLiteral("Este produto só poderá ser "));
    linha2->setText(QStringLiteral("trocado mediante "));
    linha3->setText(QStringLiteral("apresentação deste tag"));
    int r = 0;
    // r is captured by reference, so a call uses the row reached so far. The label goes in col and
    // the field in col + 1; passing 2 puts a second pair on the same row.
    auto par = [&](const QString& rotulo, QWidget* w, int col = 0) {
        g->addWidget(new QLabel(rotulo, this), r, col);
        g->addWidget(w, r, col + 1);
    };
    par(QStringLiteral("Código"), codigo);
    par(QStringLiteral("Nome"), nome, 2);
    ++r;
    par(QStringLiteral("Valor Un."), valor_un);
    par(QStringLiteral("QTD"), qtd, 2);
    ++r;
    par(QStringLiteral("Valor Total"), valor_total);
    par(QStringLiteral("QTD Cópias"), qtd_copias, 2);
    ++r;
    par(QStringLiteral("UN"), UN);
    par(QStringLiteral("Dias Validade"), qtd_dias_validade, 2);
    ++r;
    par(QStringLiteral("Fabricação"), data_fabricacao);
    g->addWidget(CBEmissao, r, 2, 1, 2);
    ++r;
    par(QStringLiteral("Receita"), receita);
    ++r;
    g->addWidget(linha1, r, 0, 1, 2);
    g->addWidget(linha2, r, 2);
    g->addWidget(linha3, r, 3);
    l->addLayout(g);

    auto* opcoes = new QHBoxLayout;
    modelo = new QComboBox(this);
    modelo->setObjectName(QStringLiteral("modelo"));
    // The item's data is the model's number, which MudouModelo, Incluir and Confirmar read back;
    // the caption is for display.
    for (const etiquetas::ModeloEtiqueta& m : etiquetas::ModelosEtiqueta()) modelo->addItem(QString::fromUtf8(m.legenda), m.numero);
    // the longest model's caption does not widen the window past the screen; the list shows it whole
    modelo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    modelo->setMinimumContentsLength(30);
    modelo->view()->setMinimumWidth(modelo->view()->sizeHintForColumn(0));
    SpnEsquerda = new QSpinBox(this);
    SpnTopo = new QSpinBox(this);
    mostra_preview = new QCheckBox(QStringLiteral("Mostrar Preview da Impressão"), this);
    mostra_preview->setChecked(true);
    opcoes->addWidget(new QLabel(QStringLiteral("Modelo da Etiqueta"), this));
    opcoes->addWidget(modelo, 1);
    opcoes->addWidget(new QLabel(QStringLiteral("Esquerda"), this));
    opcoes->addWidget(SpnEsquerda);
    opcoes->addWidget(new QLabel(QStringLiteral("Topo"), this));
    opcoes->addWidget(SpnTopo);
    opcoes->addWidget(mostra_preview);
    l->addLayout(opcoes);

    auto* botoes = new QHBoxLayout;
    incluir_ = new QPushButton(QStringLiteral("Incluir"), this);
    incluir_->setObjectName(QStringLiteral("incluir"));
    excluir_ = new QPushButton(QStringLiteral("Excluir"), this);
    excluir_->setObjectName(QStringLiteral("excluir"));
    importarFornecedor_ = new QPushButton(QStringLiteral("Importar Produtos"), this);
    importarFornecedor_->setEnabled(false);
    DtaCadastro = new QDateEdit(ctx_.hoje(), this);
    DtaCadastro->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* importar = new QPushButton(QStringLiteral("Importar produtos por data de cadastro"), this);
    auto* confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    confirmar_ = confirmar;
    for (QWidget* w : std::initializer_list<QWidget*>{incluir_, excluir_, importarFornecedor_, DtaCadastro, importar, confirmar})
        botoes->addWidget(w);
    l->addLayout(botoes);

    modelo_ = new QStandardItemModel(0, 8, this);
    modelo_->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Valor"),
                                        QStringLiteral("QTD"), QStringLiteral("Total"), QStringLiteral("Tamanho"),
                                        QStringLiteral("QTD Cópias"), QStringLiteral("pk")});
    grade = new QTableView(this);
    grade->setObjectName(QStringLiteral("Grid"));
    grade->setModel(modelo_);
    // The delegate is given the address of tamanhos_, so Recarregar may refill that list but the
    // form must keep the same object.
    grade->setItemDelegateForColumn(kFilaTamanho, new DelegadoTamanhoEtiquetas(&tamanhos_, grade));
    grade->setColumnHidden(kFilaPk, true);
    l->addWidget(grade, 1);
    connect(modelo_, &QStandardItemModel::itemChanged, this, &TFrmImpEtiquetasProdutosNomePreco::EditouGrade);

    connect(codigo, &QLineEdit::editingFinished, this, &TFrmImpEtiquetasProdutosNomePreco::CodigoDigitado);
    connect(incluir_, &QPushButton::clicked, this, &TFrmImpEtiquetasProdutosNomePreco::Incluir);
    connect(excluir_, &QPushButton::clicked, this, &TFrmImpEtiquetasProdutosNomePreco::Excluir);
    connect(importar, &QPushButton::clicked, this, &TFrmImpEtiquetasProdutosNomePreco::ImportarPorCadastro);
    connect(importarFornecedor_, &QPushButton::clicked, this, &TFrmImpEtiquetasProdutosNomePreco::ImportarFornecedor);
    connect(confirmar, &QPushButton::clicked, this, &TFrmImpEtiquetasProdutosNomePreco::Confirmar);
    connect(modelo, &QComboBox::currentIndexChanged, this, &TFrmImpEtiquetasProdutosNomePreco::MudouModelo);
    connect(fornecedor, &QRadioButton::toggled, this, &TFrmImpEtiquetasProdutosNomePreco::MudouTipo);
    // Total = unit value x quantity, rounded to cents: 3.99 x 0.335 = 1.33665 gives 1.34. While
    // either field is blank the total keeps its last value. It hangs on textEdited, which fires
    // for typing but not for setText, so code that fills these fields has to set the total itself.
    auto recalcula = [this] {
        if (!valor_un->text().isEmpty() && !qtd->text().isEmpty())
            valor_total->setText(etiquetas::TextoValor((decimalDoCampo(valor_un) * decimalDoCampo(qtd)).roundTo(2)));
    };
    connect(valor_un, &QLineEdit::textEdited, this, recalcula);
    connect(qtd, &QLineEdit::textEdited, this, recalcula);
    connect(qtd_copias, &QLineEdit::editingFinished, this, [this] {
        // Incluir would read an empty field as 0 copies.
        if (qtd_copias->text().trimmed().isEmpty()) qtd_copias->setText(QStringLiteral("1"));
    });
    const QString grupo = objectName();
    // The saved choices are restored after the signals are connected, so a restored model that
    // differs from the first one already runs MudouModelo.
    lembraComboEtiquetas(modelo, grupo, QStringLiteral("modelo"));
    lembraSpinEtiquetas(SpnEsquerda, grupo, QStringLiteral("SpnEsquerda"));
    lembraSpinEtiquetas(SpnTopo, grupo, QStringLiteral("SpnTopo"));
    lembraCheckEtiquetas(CBEmissao, grupo, QStringLiteral("CBEmissao"));
    // Still called here because currentIndexChanged does not fire when the saved model is the one
    // already selected, and the fields would keep their initial state.
    MudouModelo();
    Recarregar();
}

// Rebuilds the grid from the queue, so it is called after anything that adds or removes queued
// rows. The old items are destroyed: the current cell is lost, and no item pointer may be kept
// across a call.
void TFrmImpEtiquetasProdutosNomePreco::Recarregar()
{
    recarregando_ = true;
    modelo_->setRowCount(0);
    for (const etiquetas::LinhaFila& f : fila_->Linhas()) {
        QList<QStandardItem*> linha;
        linha << new QStandardItem(f.nome) << new QStandardItem(f.un) << new QStandardItem(f.valorUn)
              << new QStandardItem(f.quantidade) << new QStandardItem(etiquetas::TextoValor(f.preco))
              << new QStandardItem(f.tamanho) << new QStandardItem(QString::number(f.qtdCopias))
              << new QStandardItem(QString::number(f.pk));
        // The row is locked first, then size and copies are opened; these are the two columns
        // EditouGrade knows how to store.
        for (QStandardItem* it : linha) it->setEditable(false);
        linha[kFilaTamanho]->setEditable(true);
        linha[kFilaCopias]->setEditable(true);
        // Keeps the last accepted number of copies beside the text, so that EditouGrade can put it
        // back after a bad entry.
        linha[kFilaCopias]->setData(f.qtdCopias, Qt::UserRole);
        modelo_->appendRow(linha);
    }
    // Refreshed together with the rows because the size editor reads this list.
    tamanhos_ = fila_->Tamanhos();
    recarregando_ = false;
}

// Stores an edit of the size or the copies under the row's pk. The grid is not reloaded, since
// that would destroy the very item being handled.
void TFrmImpEtiquetasProdutosNomePreco::EditouGrade(QStandardItem* it)
{
    if (recarregando_) return;
    const int pk = modelo_->item(it->row(), kFilaPk)->text().toInt();
    if (it->column() == kFilaTamanho) {
        fila_->DefinirTamanho(pk, it->text().trimmed());
    } else if (it->column() == kFilaCopias) {
        bool ok = false;
        const int copias = it->text().trimmed().toInt(&ok);
        // Text that is no whole number, or one below 1, does not reach the queue: the cell returns
        // to the value kept in UserRole, then the warning is shown.
        if (!ok || copias < 1) {
            recarregando_ = true;
            it->setText(it->data(Qt::UserRole).toString());
            recarregando_ = false;
            funcoes::Alerta(QStringLiteral("QTD Cópias Inválida !"));
            return;
        }
        fila_->DefinirCopias(pk, copias);
        // Writing to the item raises itemChanged again, so the flag is up while the accepted
        // number is stored and its text tidied: 05 becomes 5.
        recarregando_ = true;
        it->setData(copias, Qt::UserRole);
        it->setText(QString::number(copias));
        recarregando_ = false;
    }
}

// One search serves both modes: suppliers when that button is checked, products otherwise. In
// both, the key comes back as codigo and goes into the same field.
void TFrmImpEtiquetasProdutosNomePreco::Pesquisar()
{
    shell::ConfigPesquisa c;
    if (fornecedor->isChecked()) {
        c.tabela = QStringLiteral("fornecedores");
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("nome_fantasia");
        c.colunas = QStringLiteral("codigo, nome_fantasia");
    } else {
        c.tabela = QStringLiteral("produtos");
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("codigo, nome, referencia1, data_cadastro, preco_vista, preco_promocao, "
                                   "data_inicio_promocao, data_fim_promocao, preco_prazo");
        c.titulo = QStringLiteral("Pesquisa De Produtos");
        c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
        c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Referência"),
                        QStringLiteral("Data Cadastro")};
    }
    const auto r = pesquisaEtiquetas(this, db_, c);
    if (!r) return;
    codigo->setText(r->value(QStringLiteral("codigo")).toString());
    if (fornecedor->isChecked()) {
        nome->setText(r->value(QStringLiteral("nome_fantasia")).toString());
        // A supplier needs nothing but its name; the next step is the import button.
        importarFornecedor_->setFocus();
        return;
    }
    // setText does not raise editingFinished, so the lookup that fills price, unit and name is
    // called directly.
    CodigoDigitado();
    confirmar_->setFocus();
}

void TFrmImpEtiquetasProdutosNomePreco::keyPressEvent(QKeyEvent* e)
{
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if (e->key() == Qt::Key_F6 && focusWidget() == codigo) {
        if (funcoes::SairDoCampo(codigo)) Pesquisar();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmImpEtiquetasProdutosNomePreco::MudouModelo()
{
    // These states are more than looks: CodigoDigitado reads the scale only while qtd is enabled,
    // and Incluir takes the manufacturing date only while its field is enabled. Disabled fields
    // keep their text, and Incluir still reads value and quantity from them.
    const int n = modelo->currentData().toInt();
    const bool peso = etiquetas::ModeloComPeso(n);
    for (QLineEdit* e : {linha1, linha2, linha3}) e->setVisible(etiquetas::ModeloComMensagens(n));
    UN->setEnabled(peso);
    qtd->setEnabled(peso);
    valor_un->setEnabled(peso);
    qtd_dias_validade->setEnabled(peso || etiquetas::ModeloComFabricacao(n));
    data_fabricacao->setEnabled(etiquetas::ModeloComFabricacao(n));
}

// toggled fires both when the supplier button is checked and when it is released, so one
// connection covers the two modes.
void TFrmImpEtiquetasProdutosNomePreco::MudouTipo()
{
    const bool porFornecedor = fornecedor->isChecked();
    importarFornecedor_->setEnabled(porFornecedor);
    valor_total->setEnabled(!porFornecedor);
    qtd_copias->setEnabled(!porFornecedor);
    incluir_->setEnabled(!porFornecedor);
    excluir_->setEnabled(!porFornecedor);
    // The code field changes meaning between product and supplier, so what was typed for the other
    // mode is cleared.
    codigo->clear();
    nome->clear();
    valor_total->clear();
    codigo->setFocus();
}

// Turns the code into a filled form. In supplier mode it looks up the name and stops; in product
// mode it fills price, unit, quantity and copies with the values for one label, then may replace
// the quantity with a weight. Incluir later reads those fields and not the product again.
void TFrmImpEtiquetasProdutosNomePreco::CodigoDigitado()
{
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        nome->clear();
        valor_total->clear();
        return;
    }
    if (fornecedor->isChecked()) {
        const auto n = etiquetas::NomeFornecedorEtiqueta(db_, t.toInt());
        if (!n) {
            funcoes::Alerta(QStringLiteral("Código não Encontrado!"));
            codigo->clear();
            codigo->setFocus();
            return;
        }
        nome->setText(*n);
        return;
    }
    const auto p = etiquetas::ProcurarProdutoEtiqueta(db_, t);
    if (!p) {
        // Unlike an unknown supplier code, the text stays in the field to be corrected.
        funcoes::Alerta(QStringLiteral("Código não Encontrado!"));
        codigo->setFocus();
        return;
    }
    // Replaced by the code the lookup returned, because Incluir takes the product from this field.
    codigo->setText(QString::number(p->codigo));
    nome->setText(p->nome);
    // The price is settled at this moment, by the Vista or Prazo button and today's date.
    // Switching the button afterwards does not change the fields already filled.
    const Decimal preco = etiquetas::PrecoEtiqueta(p->precos, prazo->isChecked(), ctx_.hoje());
    valor_un->setText(etiquetas::TextoValor(preco));
    valor_total->setText(etiquetas::TextoValor(preco));
    UN->setCurrentText(p->un);
    qtd->setText(QStringLiteral("1"));
    receita->setPlainText(p->receita);
    qtd_dias_validade->setText(QStringLiteral("0"));
    qtd_copias->setText(QStringLiteral("1"));
    balancaProduto_ = p->balanca;
    // The scale is read when three things hold: the product is marked for it, the model works with
    // weight, and the context supplies a reader. If the reader returns nothing, quantity 1 and the
    // unit price as total remain.
    if (p->balanca && qtd->isEnabled() && ctx_.lerPeso) {
        QString un = UN->currentText();
        // The reader receives the unit by pointer and may change it, so the unit is written back
        // together with the weight.
        if (const auto peso = ctx_.lerPeso(&un)) {
            qtd->setText(peso->toStringBR(3));
            UN->setCurrentText(un);
            // Filling qtd from code does not trigger the recalculation, so the total is worked out
            // here: 12.40 x 0.350 gives 4.34.
            valor_total->setText(etiquetas::TextoValor((preco * *peso).roundTo(2)));
        }
    }
}

// Collects the fields into an Inclusao, has LinhaDeInclusao turn it into a queue row, and stores
// that. After a refusal the fields are left as typed; after success the form is cleared for the
// next product.
void TFrmImpEtiquetasProdutosNomePreco::Incluir()
{
    etiquetas::Inclusao i;
    i.codigo = codigo->text().trimmed().toLongLong();
    i.nome = nome->text();
    i.un = UN->currentText();
    i.valorUn = decimalDoCampo(valor_un);
    // An empty quantity counts as one unit, while unreadable text becomes the default Decimal.
    i.quantidade = qtd->text().isEmpty() ? Decimal::fromInt(1) : decimalDoCampo(qtd);
    i.valorTotal = decimalDoCampo(valor_total);
    i.qtdCopias = qtd_copias->text().trimmed().toInt();
    i.diasValidade = qtd_dias_validade->text().trimmed().toInt();
    // Two conditions: the model must use the date, and the date must not be the minimum that
    // stands for none.
    if (data_fabricacao->isEnabled() && data_fabricacao->date() > data_fabricacao->minimumDate())
        i.dataFabricacao = data_fabricacao->date();
    i.receita = receita->toPlainText();
    try {
        fila_->Incluir(etiquetas::LinhaDeInclusao(i, ctx_.balanca, ctx_.hoje()));
    } catch (const etiquetas::EEtiqueta& e) {
        // The focus goes to the code when no product was given, otherwise to the copies.
        funcoes::Alerta(e.Message());
        (i.codigo <= 0 ? codigo : qtd_copias)->setFocus();
        return;
    }
    Recarregar();
    // Confirmar prints the whole queue, so rows left from before go out together with this one.
    // Its result is not used: the fields below are cleared either way, which does no harm to the
    // print because it reads the queue and not these fields.
    if (etiquetas::ModeloComPeso(modelo->currentData().toInt())) Confirmar();
    for (QLineEdit* e : {codigo, nome, valor_un, qtd, valor_total, qtd_dias_validade}) e->clear();
    receita->clear();
    qtd_copias->setText(QStringLiteral("1"));
    codigo->setFocus();
}

void TFrmImpEtiquetasProdutosNomePreco::Excluir()
{
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid()) return;
    // The row is removed by its key and not by its position, since the queue, not the grid, holds
    // the data.
    fila_->Excluir(modelo_->index(i.row(), kFilaPk).data().toInt());
    Recarregar();
}

void TFrmImpEtiquetasProdutosNomePreco::ImportarPorCadastro()
{
    try {
        fila_->ImportarPorCadastro(DtaCadastro->date(), prazo->isChecked());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Also reached after a failure, so the grid shows whatever the queue holds by then.
    Recarregar();
}

void TFrmImpEtiquetasProdutosNomePreco::ImportarFornecedor()
{
    if (codigo->text().trimmed().isEmpty()) {
        funcoes::Alerta(QStringLiteral("Fornecedor não Informado!"));
        return;
    }
    // The return value is the number of products found; 0 brings the warning.
    if (fila_->ImportarFornecedor(codigo->text().trimmed().toInt(), prazo->isChecked(), ctx_.hoje()) == 0)
        funcoes::Alerta(QStringLiteral("Não Existem Produtos Relacionados a Esse Fornecedor!"));
    Recarregar();
}

// Prints the queue with the options on the form and returns true when the print was finished and
// the queue emptied. Failure arrives in two ways: as an exception, which ends here with false, or
// as a text in the result, which is shown before the grid is reloaded.
bool TFrmImpEtiquetasProdutosNomePreco::Confirmar()
{
    // Tested before the options are gathered, so the user gets a plain warning and the cursor in
    // the code field.
    if (fila_->Vazia()) {
        funcoes::Alerta(QStringLiteral("Nenhum Produto Informado Para Impressão !"));
        codigo->setFocus();
        return false;
    }
    etiquetas::OpcoesEtiqueta o;
    o.prazo = prazo->isChecked();
    // Whole tenths of an inch: 5 means 0.5 inch, or 12.7 mm.
    o.esquerda = SpnEsquerda->value();
    o.topo = SpnTopo->value();
    o.mensagens[0] = linha1->text();
    o.mensagens[1] = linha2->text();
    o.mensagens[2] = linha3->text();
    o.logo = ctx_.logo;
    o.empresa = ctx_.empresa;
    o.dataEmissao = CBEmissao->isChecked();
    // Works on a copy, so the preview choice made for this print does not alter the form's own
    // output settings.
    report::ConfiguracaoSaida cfg = saida;
    cfg.mostraPreview = mostra_preview->isChecked();
    try {
        ultimo = etiquetas::ImprimirFila(*fila_, modelo->currentData().toInt(), o, cfg);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    if (!ultimo.saida.erro.isEmpty()) funcoes::Erro(ultimo.saida.erro);
    // A finished print empties the queue while a mere preview leaves it, so the rows are read
    // again in both cases.
    Recarregar();
    return ultimo.impresso;
}

// ---- Label sheets ------------------------------------------------------------------------------

namespace {
// Column order of the sheet grid; the header labels and the items built in Adicionar must follow
// it.
enum ColunaFolha { kFolhaCodigo, kFolhaProduto, kFolhaQtd, kFolhaVista, kFolhaPrazo };
}

TFrmRelatorioEmissaoEtiquetaProduto::TFrmRelatorioEmissaoEtiquetaProduto(QSqlDatabase db, QString empresa, QWidget* parent)
    : QWidget(parent), db_(db), empresa_(std::move(empresa))
{
    setObjectName(QStringLiteral("FrmRelatorioEmissaoEtiquetaProduto"));
    setWindowTitle(QStringLiteral("Emissão De Etiquetas De Produtos"));
    auto* l = new QVBoxLayout(this);
    auto* opcoes = new QHBoxLayout;
    aVista = new QRadioButton(QStringLiteral("a Vista"), this);
    aPrazo = new QRadioButton(QStringLiteral("a Prazo"), this);
    aVista->setChecked(true);
    opcoes->addWidget(aVista);
    opcoes->addWidget(aPrazo);
    // The range starts at 1 because rows and columns are counted from 1; the two margins are
    // lowered to 0 afterwards.
    auto spin = [this](const char* nome, int maximo) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QLatin1String(nome));
        s->setRange(1, maximo);
        s->setValue(1);
        return s;
    };
    primeira_folha_linha = spin("primeira_folha_linha", 99);
    primeira_folha_coluna = spin("primeira_folha_coluna", 99);
    margem_esquerda = spin("margem_esquerda", 99);
    margem_superior = spin("margem_superior", 99);
    // Must come before lembraSpinEtiquetas, or a saved margin of 0 would be clamped to 1.
    margem_esquerda->setMinimum(0);
    margem_superior->setMinimum(0);
    opcoes->addWidget(new QLabel(QStringLiteral("Linha"), this));
    opcoes->addWidget(primeira_folha_linha);
    opcoes->addWidget(new QLabel(QStringLiteral("Coluna"), this));
    opcoes->addWidget(primeira_folha_coluna);
    opcoes->addWidget(new QLabel(QStringLiteral("Margem (mm) Esquerda"), this));
    opcoes->addWidget(margem_esquerda);
    opcoes->addWidget(new QLabel(QStringLiteral("Superior"), this));
    opcoes->addWidget(margem_superior);
    l->addLayout(opcoes);
    auto* m = new QHBoxLayout;
    modelo = new QComboBox(this);
    modelo->setObjectName(QStringLiteral("modelo"));
    for (const etiquetas::ModeloFolha& f : etiquetas::ModelosFolha()) modelo->addItem(QString::fromUtf8(f.legenda), f.numero);
    m->addWidget(new QLabel(QStringLiteral("Selecione o Modelo"), this));
    m->addWidget(modelo, 1);
    l->addLayout(m);
    lista = new QStandardItemModel(0, 5, this);
    lista->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Qtd. Etq."),
                                      QStringLiteral("Valor Vista"), QStringLiteral("Valor Prazo")});
    grade = new QTableView(this);
    grade->setModel(lista);
    l->addWidget(grade, 1);
    auto* b = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral("&Incluir - [F2]"), this);
    auto* excluir = new QPushButton(QStringLiteral("&Excluir - [F3]"), this);
    auto* importar = new QPushButton(QStringLiteral("&Importar produtos com estoque"), this);
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    for (QPushButton* x : {incluir, excluir, importar, confirmar}) b->addWidget(x);
    l->addLayout(b);
    connect(incluir, &QPushButton::clicked, this, &TFrmRelatorioEmissaoEtiquetaProduto::Incluir);
    connect(excluir, &QPushButton::clicked, this, &TFrmRelatorioEmissaoEtiquetaProduto::Excluir);
    connect(importar, &QPushButton::clicked, this, &TFrmRelatorioEmissaoEtiquetaProduto::ImportarComEstoque);
    connect(confirmar, &QPushButton::clicked, this, &TFrmRelatorioEmissaoEtiquetaProduto::Confirmar);
    const QString grupo = objectName();
    lembraComboEtiquetas(modelo, grupo, QStringLiteral("modelo"));
    lembraSpinEtiquetas(margem_esquerda, grupo, QStringLiteral("margem_esquerda"));
    lembraSpinEtiquetas(margem_superior, grupo, QStringLiteral("margem_superior"));
    lembraSpinEtiquetas(primeira_folha_coluna, grupo, QStringLiteral("primeira_folha_coluna"));
    // Only a code typed by the user starts a lookup. An edited number of labels needs no handler:
    // it stays in its cell until Lista reads it.
    connect(lista, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        if (!preenchendo_ && it->column() == kFolhaCodigo) CodigoDigitado(it->row(), it->text());
    });
}

// Appends one row, used for the blank row of Incluir as well as for imported products. It does not
// look for a row with the same product, so importing twice lists it twice.
void TFrmRelatorioEmissaoEtiquetaProduto::Adicionar(const etiquetas::LinhaFolha& l)
{
    preenchendo_ = true;
    QList<QStandardItem*> linha;
    // A code of 0 is shown as a blank cell, ready for typing. Code and number of labels stay
    // editable; name and prices come from the product.
    linha << new QStandardItem(l.codigo > 0 ? QString::number(l.codigo) : QString()) << new QStandardItem(l.produto)
          << new QStandardItem(QString::number(l.qtdEtiqueta)) << new QStandardItem(etiquetas::TextoValor(l.valorVista))
          << new QStandardItem(etiquetas::TextoValor(l.valorPrazo));
    linha[kFolhaProduto]->setEditable(false);
    linha[kFolhaVista]->setEditable(false);
    linha[kFolhaPrazo]->setEditable(false);
    lista->appendRow(linha);
    preenchendo_ = false;
}

std::vector<etiquetas::LinhaFolha> TFrmRelatorioEmissaoEtiquetaProduto::Lista() const
{
    // The grid is the only store of this form, so the list is rebuilt from the cell texts. Prices
    // come back as displayed, with the decimals TextoValor left.
    std::vector<etiquetas::LinhaFolha> r;
    for (int i = 0; i < lista->rowCount(); ++i) {
        etiquetas::LinhaFolha l;
        l.codigo = lista->item(i, kFolhaCodigo)->text().toLongLong();
        // Leaves out rows still without a code, such as a blank one from Incluir.
        if (l.codigo <= 0) continue;
        l.produto = lista->item(i, kFolhaProduto)->text();
        l.qtdEtiqueta = lista->item(i, kFolhaQtd)->text().toInt();
        l.valorVista = Decimal::fromString(lista->item(i, kFolhaVista)->text());
        l.valorPrazo = Decimal::fromString(lista->item(i, kFolhaPrazo)->text());
        r.push_back(l);
    }
    return r;
}

void TFrmRelatorioEmissaoEtiquetaProduto::Incluir()
{
    etiquetas::LinhaFolha l;
    Adicionar(l);
    // The cursor goes to the new row's code, where typing starts the lookup and F6 opens the
    // search.
    grade->setCurrentIndex(lista->index(lista->rowCount() - 1, kFolhaCodigo));
    grade->setFocus();
}

void TFrmRelatorioEmissaoEtiquetaProduto::Excluir()
{
    const QModelIndex i = grade->currentIndex();
    if (i.isValid()) lista->removeRow(i.row());
}

// Completes a row from its typed code, or blanks it when nothing is found. The typed text may be a
// reference, so the cell is rewritten with the product's code, the value Lista relies on. The
// number of labels is left alone in both cases.
void TFrmRelatorioEmissaoEtiquetaProduto::CodigoDigitado(int linha, const QString& texto)
{
    // Rewriting the code cell raises itemChanged; without the flag this method would call itself.
    preenchendo_ = true;
    auto definir = [&](int col, const QString& v) { lista->item(linha, col)->setText(v); };
    const std::optional<etiquetas::LinhaFolha> p =
        texto.trimmed().isEmpty() ? std::nullopt : etiquetas::ProdutoFolha(db_, texto, aPrazo->isChecked());
    if (p) {
        definir(kFolhaCodigo, QString::number(p->codigo));
        definir(kFolhaProduto, p->produto);
        definir(kFolhaVista, etiquetas::TextoValor(p->valorVista));
        definir(kFolhaPrazo, etiquetas::TextoValor(p->valorPrazo));
        grade->setCurrentIndex(lista->index(linha, kFolhaQtd));
    } else {
        for (int c : {kFolhaCodigo, kFolhaProduto, kFolhaVista, kFolhaPrazo}) definir(c, QString());
        // texto holds its own copy of what was typed, so this test still works after the cell was
        // blanked above. Clearing a code by hand brings no warning.
        if (!texto.trimmed().isEmpty()) funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        grade->setCurrentIndex(lista->index(linha, kFolhaCodigo));
    }
    preenchendo_ = false;
}

// Fills the current row straight from the search result, without the lookup in CodigoDigitado.
// With no current row there is nowhere to put a product, so it returns at once.
void TFrmRelatorioEmissaoEtiquetaProduto::Pesquisar()
{
    const QModelIndex i = grade->currentIndex();
    if (!i.isValid()) return;
    const bool prazo = aPrazo->isChecked();
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("produtos");
    c.chave = QStringLiteral("codigo");
    c.colunaPesquisa = QStringLiteral("nome");
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    // With the term price chosen, preco_prazo is also selected under the name preco_vista. The
    // reading below then needs no second case, and the Valor Vista column holds the chosen price,
    // as it does for rows from ProdutoFolha.
    c.colunas = prazo ? QStringLiteral("codigo,  nome, preco_prazo as preco_vista, preco_prazo")
                      : QStringLiteral("codigo,  nome, preco_vista, preco_prazo");
    c.descricoes = prazo ? QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor Prazo")}
                         : QStringList{QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Valor Vista"),
                                       QStringLiteral("Valor Prazo")};
    c.numeroColunas = 3;
    const auto r = pesquisaEtiquetas(this, db_, c);
    if (!r) return;
    const int linha = i.row();
    // The code is written by the program here; with the flag down it would start a lookup of its
    // own.
    preenchendo_ = true;
    lista->item(linha, kFolhaCodigo)->setText(r->value(QStringLiteral("codigo")).toString());
    lista->item(linha, kFolhaProduto)->setText(r->value(QStringLiteral("nome")).toString());
    lista->item(linha, kFolhaVista)->setText(etiquetas::TextoValor(Decimal::fromString(r->value(QStringLiteral("preco_vista")).toString())));
    lista->item(linha, kFolhaPrazo)->setText(etiquetas::TextoValor(Decimal::fromString(r->value(QStringLiteral("preco_prazo")).toString())));
    preenchendo_ = false;
    grade->setCurrentIndex(lista->index(linha, kFolhaQtd));
}

void TFrmRelatorioEmissaoEtiquetaProduto::keyPressEvent(QKeyEvent* e)
{
    // F6 searches only from the code column; elsewhere it goes on to QWidget. F2 and F3 work from
    // any cell and match the captions on the buttons.
    if (e->key() == Qt::Key_F6 && grade->currentIndex().isValid() && grade->currentIndex().column() == kFolhaCodigo)
        return Pesquisar();
    if (e->key() == Qt::Key_F2) return Incluir();
    if (e->key() == Qt::Key_F3) return Excluir();
    QWidget::keyPressEvent(e);
}

void TFrmRelatorioEmissaoEtiquetaProduto::ImportarComEstoque()
{
    // The rows are added below those already listed, with the stock as number of labels.
    for (const etiquetas::LinhaFolha& l : etiquetas::ProdutosComEstoque(db_, aPrazo->isChecked())) Adicionar(l);
    funcoes::Alerta(QStringLiteral("Importação concluída com sucesso."));
}

// Prints the listed rows and returns true only when the output ran and reported no error. The list
// is kept afterwards, so the same labels can be printed again.
bool TFrmRelatorioEmissaoEtiquetaProduto::Confirmar()
{
    const std::vector<etiquetas::LinhaFolha> l = Lista();
    // Lista skips rows without a code, so a grid of blank rows counts as empty too.
    if (l.empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum Produto informado !"));
        return false;
    }
    etiquetas::OpcoesFolha o;
    // Row and column of the first free label on a partly used sheet; 1 and 1 mean a whole sheet.
    o.linha = primeira_folha_linha->value();
    o.coluna = primeira_folha_coluna->value();
    o.margemEsquerda = margem_esquerda->value();
    o.margemSuperior = margem_superior->value();
    o.empresa = empresa_;
    try {
        ultimo = etiquetas::ImprimirFolha(db_, l, modelo->currentData().toInt(), o, saida);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return false;
    }
    if (!ultimo.erro.isEmpty()) funcoes::Erro(ultimo.erro);
    return ultimo.executado && ultimo.erro.isEmpty();
}

// Loads a goods receipt into the queue of an open form. A refusal raised as EEtiqueta becomes a
// warning, other exceptions go on to the caller, and the grid is reloaded after success and
// refusal alike.
void FilaEtiquetas(TFrmImpEtiquetasProdutosNomePreco& form, int numeroEntrada)
{
    try {
        form.Fila().ImportarEntrada(numeroEntrada);
    } catch (const etiquetas::EEtiqueta& e) {
        funcoes::Alerta(e.Message());
    }
    form.Recarregar();
}

void ListaEtiquetasFolha(TFrmRelatorioEmissaoEtiquetaProduto& form, QSqlDatabase db, int numeroEntrada)
{
    try {
        // The rows are fetched complete before the first one is added, so a refused receipt leaves
        // the list as it was.
        for (const etiquetas::LinhaFolha& l : etiquetas::LinhasFolhaDaEntrada(db, numeroEntrada)) form.Adicionar(l);
    } catch (const etiquetas::EEtiqueta& e) {
        funcoes::Alerta(e.Message());
    }
}

}  // namespace etiquetas_ui
