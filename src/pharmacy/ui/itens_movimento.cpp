/*
 * Edits the items of one movement in a dialog driven by a declaration of columns, required fields
 * and two hooks, so purchases and sales share one class. Saved rows are read-only, and at most one
 * new row exists, at the index novo_, which is -1 when there is none. Typing in that row calls the
 * aoDigitar hook and F6 calls the pesquisar hook; both fill the other cells through Texto, Definir
 * and Focar, which touch only the new row. While definindo_ is set, writes made by the code do not
 * call the hook again. Salvar validates and inserts the row, then reloads everything from the
 * database.
 */
#include "pharmacy/ui/itens_movimento.h"

#include "pharmacy/livro/itens_livro.h"
#include "platform/data_digitada.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

using CI = ColunaItem;

namespace {

// The medicine of a purchase item by the product code or the registry number typed: the stock
// line's identification, or the product registry's for a medicine never bought before.
void preencherCompra(ItensMovimento& f, const MedicamentoCompra& m, bool comCodigo)
{
    // The product code is filled in only when the caller asks, which happens when a registry
    // number was typed while the code cell was blank. A code the user typed is therefore never
    // replaced, and a medicine without one leaves the cell as it is.
    if (comCodigo && m.codigo > 0) f.Definir(QStringLiteral("codigo_barra"), QString::number(m.codigo));
    f.Definir(QStringLiteral("nrm"), m.nrm);
    f.Definir(QStringLiteral("nome_produto"), m.descricao);
    f.Definir(QStringLiteral("classe_terapeutica"), m.classeTerapeutica);
    f.Definir(QStringLiteral("apresentacao"), m.apresentacao);
    // A medicine without a unit keeps the unit already chosen in the row.
    if (!m.un.isEmpty()) f.Definir(QStringLiteral("un"), m.un);
}

// Reacts to the product code and the registry number only. When nothing is found the row stays as
// typed, with no message, so a new medicine can be entered by hand.
void entradaAoDigitar(ItensMovimento& f, const QString& coluna)
{
    const QString texto = f.Texto(coluna).trimmed();
    if (texto.isEmpty()) return;
    if (coluna == QLatin1String("codigo_barra")) {
        if (const auto m = MedicamentoDoCodigo(f.Banco(), texto.toLongLong())) preencherCompra(f, *m, false);
    } else if (coluna == QLatin1String("nrm")) {
        if (const auto m = MedicamentoDoRegistro(f.Banco(), texto))
            preencherCompra(f, *m, f.Texto(QStringLiteral("codigo_barra")).trimmed().isEmpty());
    }
}

// The sale item's lot: the stock line of the registry number and lot brings its identification; a
// quantity above the line's stock is refused early (the posting checks again under its lock).
void saidaAoDigitar(ItensMovimento& f, const QString& coluna)
{
    const QString nrm = f.Texto(QStringLiteral("nrm")).trimmed();
    const QString lote = f.Texto(QStringLiteral("lote")).trimmed();
    if (coluna == QLatin1String("lote") && !lote.isEmpty()) {
        // The lot is looked up together with the registry number in the row, so the number has to
        // be filled in first for the stock line to be found.
        const auto l = LinhaInventarioDoLote(f.Banco(), nrm, lote);
        if (!l) {
            funcoes::Aviso(QStringLiteral("O lote não foi encontrado !"));
            // Definir mutes the change signal, so clearing the cell does not call this hook a
            // second time.
            f.Definir(QStringLiteral("lote"), QString());
            f.Focar(QStringLiteral("lote"));
            return;
        }
        f.Definir(QStringLiteral("descricao"), l->descricao);
        f.Definir(QStringLiteral("apresentacao"), l->apresentacao);
        f.Definir(QStringLiteral("un"), l->un);
        // Class 1 is the antimicrobial of kClasses. Its prolonged use defaults to N only while the
        // cell is blank, so an answer already given survives a change of lot.
        if (l->classeTerapeutica == 1 && f.Texto(QStringLiteral("uso_prolongado")).isEmpty())
            f.Definir(QStringLiteral("uso_prolongado"), QStringLiteral("N"));
    }
    // The check runs from both columns because either may be typed last, and a lot just found
    // above falls through to it. With a stock of 10, a quantity of 12 is cleared and gets the
    // focus back, while 10 passes.
    if (coluna == QLatin1String("qtd") || coluna == QLatin1String("lote")) {
        const QString t = f.Texto(QStringLiteral("qtd")).trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        if (t.isEmpty() || lote.isEmpty()) return;
        bool ok = false;
        const Decimal qtd = Decimal::fromString(t, &ok);
        const Decimal estoque = EstoqueDoLote(f.Banco(), nrm, lote);
        // A text that is not a number is let through at this point; Salvar refuses it later.
        if (ok && qtd > estoque) {
            funcoes::Alerta(QStringLiteral("Quantidade maior que a do inventario, impossivel prosseguir!"));
            f.Definir(QStringLiteral("qtd"), QString());
            f.Focar(QStringLiteral("qtd"));
        }
    }
}



// The purchase item's medicine from the stock lines: by its product code (the lot comes with it) or
// by its registry number (the lot left for the user, one unit proposed).
void entradaPesquisar(ItensMovimento& f, const QString& coluna)
{
    // Only these two columns have a look-up here. F6 on another column of the new row does
    // nothing.
    const bool porCodigo = coluna == QLatin1String("codigo_barra");
    if (!porCodigo && coluna != QLatin1String("nrm")) return;
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("inventario");
    c.colunaPesquisa = QStringLiteral("descricao");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.titulo = QStringLiteral("Pesquisa De Medicamento");
    // A condition that is always true: lines without stock are listed too, since a purchase may
    // restock them. The sale's look-up filters them out.
    c.filtro = QStringLiteral("1 = 1");
    if (porCodigo) {
        c.chave = QStringLiteral("codigo_barra");
        c.colunas = QStringLiteral("codigo_barra, nrm, descricao, lote, classe_terapeutica, apresentacao, un");
        c.descricoes = {QStringLiteral("Codigo"), QStringLiteral("Nome"), QStringLiteral("NRM")};
        c.nome = QStringLiteral("FrmEntradaMedicamentosCodigo");
    } else {
        c.chave = QStringLiteral("nrm");
        // Each column read from the chosen line further down has to be in this list. The product
        // code is missing here because only the other branch reads it.
        c.colunas = QStringLiteral("nrm, descricao, lote, classe_terapeutica, apresentacao, un");
        c.descricoes = {QStringLiteral("Reg. Ministério Saúde"), QStringLiteral("Nome"), QStringLiteral("Lote"),
                        QStringLiteral("Classe Terapêutica"), QStringLiteral("Apresentação"), QStringLiteral("UN")};
        c.nome = QStringLiteral("FrmEntradaMedicamentosRegistro");
    }
    const auto m = shell::ExecutarPesquisa(f.Banco(), c, &f);
    // The user left without choosing, so the row keeps what was typed.
    if (!m) return;
    const auto texto = [&m](const char* col) { return m->value(QLatin1String(col)).toString(); };
    if (porCodigo) {
        f.Definir(QStringLiteral("codigo_barra"), texto("codigo_barra"));
        f.Definir(QStringLiteral("lote"), texto("lote"));
    } else {
        f.Definir(QStringLiteral("quantidade"), QStringLiteral("1"));
    }
    f.Definir(QStringLiteral("nrm"), texto("nrm"));
    f.Definir(QStringLiteral("nome_produto"), texto("descricao"));
    f.Definir(QStringLiteral("apresentacao"), texto("apresentacao"));
    f.Definir(QStringLiteral("classe_terapeutica"), texto("classe_terapeutica"));
    f.Definir(QStringLiteral("un"), texto("un"));
    // The focus goes to the first cell the look-up leaves to the user: the quantity when the lot
    // came with the line, otherwise the lot.
    f.Focar(porCodigo ? QStringLiteral("quantidade") : QStringLiteral("lote"));
}

// The sale item's lot from the stock lines that hold some: the whole stock of the lot proposed, an
// antimicrobial's prolonged use answered "N" until the user says otherwise.
void saidaPesquisar(ItensMovimento& f, const QString& coluna)
{
    // The sale searches by lot but is started from the registry number, and the chosen line fills
    // in both.
    if (coluna != QLatin1String("nrm")) return;
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("inventario");
    c.chave = QStringLiteral("lote");
    c.colunaPesquisa = QStringLiteral("lote");
    c.colunas = QStringLiteral("lote, nrm, quantidade, descricao, apresentacao, un, classe_terapeutica");
    c.descricoes = {QStringLiteral("Lote"), QStringLiteral("Reg. Ministério Saúde"), QStringLiteral("QTD Estoque"),
                    QStringLiteral("Nome"), QStringLiteral("Apresentação"), QStringLiteral("UN"),
                    QStringLiteral("Classe Terapêutica")};
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.titulo = QStringLiteral("Pesquisa De Produtos");
    c.filtro = QStringLiteral("QUANTIDADE > 0 ");
    c.largura = 800;
    c.comprimento = 400;
    c.nome = QStringLiteral("FrmSaidaMedicamentosProdutos");
    const auto m = shell::ExecutarPesquisa(f.Banco(), c, &f);
    if (!m) return;
    const auto texto = [&m](const char* col) { return m->value(QLatin1String(col)).toString(); };
    f.Definir(QStringLiteral("nrm"), texto("nrm"));
    f.Definir(QStringLiteral("descricao"), texto("descricao"));
    f.Definir(QStringLiteral("apresentacao"), texto("apresentacao"));
    f.Definir(QStringLiteral("un"), texto("un"));
    f.Definir(QStringLiteral("lote"), texto("lote"));
    // The whole stock is proposed, so a line with 30 gives 30. The quantity check does not run on
    // it because Definir mutes the hook; it runs once the user types another amount.
    f.Definir(QStringLiteral("qtd"), Decimal::fromString(texto("quantidade")).toShortString());
    // Set even over an earlier answer, whereas typing a lot by hand keeps what is already there.
    if (m->value(QStringLiteral("classe_terapeutica")).toInt() == 1) f.Definir(QStringLiteral("uso_prolongado"), QStringLiteral("N"));
    f.Focar(QStringLiteral("qtd"));
}


// The code is what gets stored and the label is what the grid shows. Codes start at 1 because
// Texto reads zero as nothing chosen.
const std::vector<OpcaoItem> kUnidades{{1, QStringLiteral("Caixas")}, {2, QStringLiteral("Frascos")}};
const std::vector<OpcaoItem> kClasses{{1, QStringLiteral("Antimicrobiano")}, {2, QStringLiteral("Sujeito Controle Especial")}};

// A choice column edited by its list; the cell keeps the code in Qt::UserRole.
class EditorOpcoes : public QStyledItemDelegate {
public:
    // Only a reference to the list is kept, so the vector passed in has to outlive the delegate.
    EditorOpcoes(const std::vector<OpcaoItem>& opcoes, QObject* pai) : QStyledItemDelegate(pai), opcoes_(opcoes) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(pai);
        c->setObjectName(QStringLiteral("lista"));
        for (const OpcaoItem& o : opcoes_) c->addItem(o.rotulo, o.codigo);
        return c;
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(e);
        // findData gives -1 for a cell without a code, and max turns that into the first entry.
        // Opening the list on an empty unit cell therefore shows Caixas, which is stored if the
        // editor is committed.
        c->setCurrentIndex(std::max(0, c->findData(i.data(Qt::UserRole).toInt())));
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(e);
        // Both roles are needed, because Texto reads the code and the grid shows the text. The
        // code goes first, so it is already in place when the change of label is signalled.
        m->setData(i, c->currentData(), Qt::UserRole);
        m->setData(i, c->currentText(), Qt::EditRole);
    }

private:
    const std::vector<OpcaoItem>& opcoes_;
};

QString rotuloDaOpcao(const ColunaItem& c, const QString& codigo)
{
    // A code outside the list is shown as it is: for the units, 2 becomes Frascos while 7 stays 7.
    for (const OpcaoItem& o : c.opcoes)
        if (QString::number(o.codigo) == codigo.trimmed()) return o.rotulo;
    return codigo;
}

}  // namespace

// The purchase's columns, in grid order: caption, database column, type, whether it can be typed,
// the character limit (0 for none) and the choices. The required fields follow in the order in
// which Salvar checks them. The product code is not among them, so an item may be saved without
// it. The object is built on the first call and lives until the program ends.
const DeclaracaoItens& ItensEntrada()
{
    static const DeclaracaoItens d{
        Movimento::Entrada,
        {{QStringLiteral("Código"), QStringLiteral("codigo_barra"), CI::Inteiro, true},
         {QStringLiteral("Nº Reg Medicamento"), QStringLiteral("nrm"), CI::Texto, true, 17},
         {QStringLiteral("Nome"), QStringLiteral("nome_produto"), CI::Texto, true, 60},
         {QStringLiteral("UN"), QStringLiteral("un"), CI::Inteiro, true, 0, kUnidades},
         {QStringLiteral("QTD"), QStringLiteral("quantidade"), CI::Numero, true},
         {QStringLiteral("Lote"), QStringLiteral("lote"), CI::Texto, true},
         {QStringLiteral("Classe Terapeutica"), QStringLiteral("classe_terapeutica"), CI::Inteiro, true, 0, kClasses},
         {QStringLiteral("Validade"), QStringLiteral("validade"), CI::Data, true},
         {QStringLiteral("Apresentação"), QStringLiteral("apresentacao"), CI::Texto, true, 60}},
        {{QStringLiteral("nrm"), QStringLiteral("Nº Reg. medicamento não foi Preenchido!")},
         {QStringLiteral("un"), QStringLiteral("Unidade medida não foi Selecionada!")},
         {QStringLiteral("quantidade"), QStringLiteral("QTD não foi Preenchida!")},
         {QStringLiteral("lote"), QStringLiteral("Lote não foi Preenchido!")},
         {QStringLiteral("classe_terapeutica"), QStringLiteral("Classe Terapêutica não foi Selecionada!")},
         {QStringLiteral("validade"), QStringLiteral("Validade não foi Preenchida!")}},
        QStringLiteral("codigo_barra"),
        entradaAoDigitar,
        entradaPesquisar};
    return d;
}

// The sale's counterpart: the name and the presentation cannot be typed, because the stock line of
// the lot supplies them. Prolonged use is not a required field and may be saved blank.
const DeclaracaoItens& ItensSaida()
{
    static const DeclaracaoItens d{
        Movimento::Venda,
        {{QStringLiteral("Nº Reg Medicamento"), QStringLiteral("nrm"), CI::Texto, true, 17},
         {QStringLiteral("Nome"), QStringLiteral("descricao"), CI::Texto, false, 60},
         {QStringLiteral("UN"), QStringLiteral("un"), CI::Inteiro, true, 0, kUnidades},
         {QStringLiteral("QTD"), QStringLiteral("qtd"), CI::Numero, true},
         {QStringLiteral("Lote"), QStringLiteral("lote"), CI::Texto, true},
         {QStringLiteral("Uso Prolongado"), QStringLiteral("uso_prolongado"), CI::Texto, true, 1},
         {QStringLiteral("Apresentação"), QStringLiteral("apresentacao"), CI::Texto, false, 60}},
        {{QStringLiteral("nrm"), QStringLiteral("Reg. medicamento não foi Preenchido!")},
         {QStringLiteral("un"), QStringLiteral("Unidade medida não foi Selecionada!")},
         {QStringLiteral("lote"), QStringLiteral("Lote não foi Preenchido!")},
         {QStringLiteral("qtd"), QStringLiteral("QTD não foi Preenchida!")}},
        QStringLiteral("nrm"),
        saidaAoDigitar,
        saidaPesquisar};
    return d;
}

ItensMovimento::ItensMovimento(QSqlDatabase db, const DeclaracaoItens& declaracao, int lancamento, bool lancado,
                               const QString& titulo, QWidget* parent)
    : QDialog(parent), db_(db), d_(declaracao), lancamento_(lancamento), lancado_(lancado)
{
    setWindowTitle(titulo);
    auto* v = new QVBoxLayout(this);
    grade_ = new QTableWidget(0, int(d_.colunas.size()));
    QStringList rotulos;
    for (const CI& c : d_.colunas) rotulos << c.rotulo;
    grade_->setHorizontalHeaderLabels(rotulos);
    // the grid's stand-in for the medicine columns' ellipsis buttons, said where it applies
    if (d_.pesquisar)
        for (size_t c = 0; c < d_.colunas.size(); ++c)
            if (d_.colunas[c].coluna == QLatin1String("codigo_barra") || d_.colunas[c].coluna == QLatin1String("nrm"))
                grade_->horizontalHeaderItem(int(c))->setToolTip(QStringLiteral("[F6] - Pesquisar"));
    grade_->horizontalHeader()->setStretchLastSection(true);
    // Only columns with choices get the list editor; the others keep Qt's default one. The grid is
    // the delegate's parent and frees it.
    for (size_t c = 0; c < d_.colunas.size(); ++c)
        if (!d_.colunas[c].opcoes.empty()) grade_->setItemDelegateForColumn(int(c), new EditorOpcoes(d_.colunas[c].opcoes, grade_));
    // These triggers apply to the whole grid. What keeps saved rows from being edited is the item
    // flags set in carregar.
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    v->addWidget(grade_, 1);
    auto* barra = new QHBoxLayout;
    incluir_ = new QPushButton(QStringLiteral(" &Incluir - [F2] "));
    excluir_ = new QPushButton(QStringLiteral("&Excluir - [F3] "));
    salvar_ = new QPushButton(QStringLiteral("&Salvar - [F7]"));
    abandonar_ = new QPushButton(QStringLiteral("[F8] - A&bandonar"));
    sair_ = new QPushButton(QStringLiteral("Sair"));
    sair_->setToolTip(QStringLiteral("Sair"));
    for (QPushButton* b : {incluir_, excluir_, salvar_, abandonar_}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter pressed while
        // filling in the grid could then click one of them.
        b->setAutoDefault(false);
        barra->addWidget(b);
    }
    sair_->setAutoDefault(false);
    barra->addStretch();
    barra->addWidget(sair_);
    v->addLayout(barra);
    connect(incluir_, &QPushButton::clicked, this, &ItensMovimento::Incluir);
    connect(excluir_, &QPushButton::clicked, this, &ItensMovimento::Excluir);
    connect(salvar_, &QPushButton::clicked, this, &ItensMovimento::Salvar);
    connect(abandonar_, &QPushButton::clicked, this, &ItensMovimento::Abandonar);
    connect(sair_, &QPushButton::clicked, this, &ItensMovimento::Sair);
    connect(grade_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        // The hook runs only for what the user types in the new row, not for values written by the
        // code or for the loading of saved rows.
        if (definindo_ || novo_ < 0 || it->row() != novo_ || !d_.aoDigitar) return;
        d_.aoDigitar(*this, d_.colunas[size_t(it->column())].coluna);
    });
    resize(820, 360);
    carregar();
}

// Gives -1 for a column this declaration lacks, such as codigo_barra in a sale. Texto, Definir and
// Focar then do nothing, but code that indexes the columns directly must not receive it.
int ItensMovimento::indice(const QString& coluna) const
{
    for (size_t i = 0; i < d_.colunas.size(); ++i)
        if (d_.colunas[i].coluna == coluna) return int(i);
    return -1;
}

// Shows what the database holds and ends any inclusion, dropping the new row. Salvar and Abandonar
// both rely on this to return to the resting state.
void ItensMovimento::carregar()
{
    definindo_ = true;
    novo_ = -1;
    grade_->setRowCount(0);
    QStringList cols;
    for (const CI& c : d_.colunas) cols << c.coluna;
    for (const ItemGravado& item : ItensDoMovimento(db_, d_.tipo, cols, lancamento_)) {
        const int r = grade_->rowCount();
        grade_->insertRow(r);
        for (int c = 0; c < int(d_.colunas.size()); ++c) {
            // The values come in the order of the names collected above, so the position in the
            // grid also finds the value.
            const QVariant& v = item.valores[c];
            const CI& col = d_.colunas[size_t(c)];
            auto* it = new QTableWidgetItem(v.isNull()             ? QString()
                                            : col.tipo == CI::Data ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                            : !col.opcoes.empty()  ? rotuloDaOpcao(col, v.toString())
                                                                   : v.toString());
            // Without the editable flag, a saved row can be selected for exclusion but not
            // changed.
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            // The pk is kept in the first column only, where Excluir looks for it.
            if (c == 0) it->setData(Qt::UserRole, item.pk);
            grade_->setItem(r, c, it);
        }
    }
    definindo_ = false;
    botoes();
    ajustarColunas();
}

// Each column as wide as its caption, its values and what is typed in it (a date, a registry
// number, a name's first characters), the last one taking the rest.
void ItensMovimento::ajustarColunas()
{
    grade_->resizeColumnsToContents();
    const QFontMetrics fm(grade_->font());
    for (size_t i = 0; i < d_.colunas.size(); ++i) {
        const CI& c = d_.colunas[i];
        // A sample text sets the least width. A text column uses its limit held between 4 and 20
        // characters, or 15 without a limit: 60 gives 20, 17 stays 17 and 1 gives 4. A choice
        // column uses its longest label with some room to spare.
        QString amostra;
        if (c.tipo == CI::Data) amostra = QStringLiteral("00/00/00000");
        else if (!c.opcoes.empty())
            for (const OpcaoItem& o : c.opcoes)
                if (o.rotulo.size() + 3 > amostra.size()) amostra = o.rotulo + QStringLiteral("WWW");
        else if (c.tipo == CI::Texto) amostra = QString(std::clamp(c.limite > 0 ? c.limite : 15, 4, 20), QLatin1Char('0'));
        else amostra = QStringLiteral("00000000000000");
        const int largura = fm.horizontalAdvance(amostra) + 12;
        // Columns are only widened, so content wider than the sample stays fully visible.
        if (grade_->columnWidth(int(i)) < largura) grade_->setColumnWidth(int(i), largura);
    }
}

// Has to run after each change of novo_ or lancado_. Incluir and Excluir, which the keys call
// directly, use the enabled state of their buttons as their own guard.
void ItensMovimento::botoes()
{
    const bool incluindo = novo_ >= 0;
    incluir_->setEnabled(!incluindo && !lancado_);
    excluir_->setEnabled(!incluindo && !lancado_);
    salvar_->setEnabled(incluindo);
    abandonar_->setEnabled(incluindo);
    salvar_->setToolTip(incluindo ? QStringLiteral("Salvar inclusão do novo Registro") : QString());
}

bool ItensMovimento::Incluir()
{
    // F2 gets here without the button, so the button's state is tested again. This prevents a
    // second new row and any inclusion in a movement already posted.
    if (!incluir_->isEnabled()) return false;
    definindo_ = true;
    // The row count before the insertion is the index of the row about to be added at the end.
    novo_ = grade_->rowCount();
    grade_->insertRow(novo_);
    for (int c = 0; c < int(d_.colunas.size()); ++c) {
        auto* it = new QTableWidgetItem;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (d_.colunas[size_t(c)].editavel) f |= Qt::ItemIsEditable;
        it->setFlags(f);
        grade_->setItem(novo_, c, it);
    }
    definindo_ = false;
    botoes();
    // The declaration's first column gets the cursor: the product code in a purchase, the registry
    // number in a sale.
    Focar(d_.primeira);
    return true;
}

// Reads a cell of the new row. For a choice column it returns the code and not the label, so
// Frascos gives 2 and a cell without a choice gives an empty text.
QString ItensMovimento::Texto(const QString& coluna) const
{
    const int c = indice(coluna);
    const QTableWidgetItem* it = novo_ >= 0 && c >= 0 ? grade_->item(novo_, c) : nullptr;
    if (!it) return QString();
    if (!d_.colunas[size_t(c)].opcoes.empty()) {
        const QVariant codigo = it->data(Qt::UserRole);
        return codigo.isValid() && codigo.toInt() > 0 ? QString::number(codigo.toInt()) : QString();
    }
    return it->text();
}

void ItensMovimento::Definir(const QString& coluna, const QString& texto)
{
    const int c = indice(coluna);
    if (novo_ < 0 || c < 0) return;
    // The former state is restored, not simply set to false, so a call made while the signal is
    // already muted does not unmute it early.
    const bool antes = definindo_;
    definindo_ = true;
    QTableWidgetItem* it = grade_->item(novo_, c);
    const CI& col = d_.colunas[size_t(c)];
    if (!col.opcoes.empty()) {
        const QString codigo = texto.trimmed();
        // An empty code is stored as an invalid QVariant, which Texto reports as not filled in.
        it->setData(Qt::UserRole, codigo.isEmpty() ? QVariant() : QVariant(codigo.toInt()));
        it->setText(rotuloDaOpcao(col, codigo));
    } else {
        it->setText(texto);
    }
    definindo_ = antes;
}

void ItensMovimento::Focar(const QString& coluna)
{
    const int c = indice(coluna);
    if (novo_ >= 0 && c >= 0) grade_->setCurrentCell(novo_, c);
}

// Runs all the checks before anything is written. The first failure shows its message, puts the
// cursor on the cell and leaves the row open for correction.
bool ItensMovimento::Salvar()
{
    if (novo_ < 0) return false;
    for (const auto& [coluna, mensagem] : d_.obrigatorias) {
        const QString t = Texto(coluna).trimmed();
        // Each required name must also be a declared column, because the -1 of an unknown one
        // would index outside the list.
        const CI& c = d_.colunas[size_t(indice(coluna))];
        // A zero in a whole-number column counts as not filled in; the product code is exempt from
        // that rule.
        if (t.isEmpty() || (c.tipo == CI::Inteiro && t.toLongLong() == 0 && coluna != QLatin1String("codigo_barra"))) {
            funcoes::Alerta(mensagem);
            Focar(coluna);
            return false;
        }
    }
    const QString recusaLote = RecusaLote(Texto(QStringLiteral("lote")).trimmed());
    if (!recusaLote.isEmpty()) {
        funcoes::Alerta(recusaLote);
        Focar(QStringLiteral("lote"));
        return false;
    }
    for (const CI& c : d_.colunas) {
        if (c.tipo != CI::Numero) continue;
        const QString recusa = RecusaQuantidade(Texto(c.coluna));
        if (recusa.isEmpty()) continue;
        funcoes::Alerta(recusa);
        Focar(c.coluna);
        return false;
    }
    std::vector<ValorItem> valores;
    for (size_t i = 0; i < d_.colunas.size(); ++i) {
        const CI& c = d_.colunas[i];
        QString t = Texto(c.coluna).trimmed();
        // Text is cut to the column's limit without a message, so an 18-character registry number
        // loses its last character.
        if (c.limite > 0) t = t.left(c.limite);
        QVariant v;
        bool ok = true;
        // A blank optional field skips the conversion and is passed on as a null value.
        if (!t.isEmpty()) {
            switch (c.tipo) {
            case CI::Texto: v = t; break;
            case CI::Inteiro: v = t.toLongLong(&ok); break;
            case CI::Numero: {
                t.replace(QLatin1Char(','), QLatin1Char('.'));
                // The number is parsed only to validate it. What goes on is the text with a point
                // as separator, so 1,5 is handed over as 1.5, marked as numeric by the last field
                // of ValorItem.
                Decimal::fromString(t, &ok);
                v = t;
                break;
            }
            case CI::Data: {
                // "dd/MM/yyyy" or typed whole, digits only, as every date box takes it
                QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
                // The short form is tried only when the full one does not parse, with today as its
                // reference date. If both fail, the invalid date leads to the refusal below.
                if (!d.isValid()) d = platform::LerDataDigitada(t, QDate::currentDate()).value_or(QDate());
                ok = d.isValid();
                v = d;
                break;
            }
            }
        }
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Valor inválido para \"%1\": %2").arg(c.rotulo, t));
            Focar(c.coluna);
            return false;
        }
        valores.push_back({c.coluna, v, c.tipo == CI::Numero});
    }
    try {
        IncluirItem(db_, d_.tipo, lancamento_, valores);
    } catch (const ERecusaLivro& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        // A refusal by the book is treated as the movement being closed: the window locks
        // inclusion and exclusion, and the reload discards the typed row.
        lancado_ = true;
        carregar();
        return false;
    } catch (const std::exception& e) {
        // a medicine that may be booked is never told failed: saved again, it would be booked twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o medicamento era incluído"), QStringLiteral("ele foi incluído"),
             QStringLiteral("os itens do movimento (abertos de novo)"), QStringLiteral("salvar de novo"), {}}));
        // The typed row stays in the grid after this kind of failure, because nothing was
        // reloaded.
        return false;
    }
    carregar();
    return true;
}

// The new row exists only in the grid until Salvar inserts it, so reloading is enough to drop it.
void ItensMovimento::Abandonar()
{
    if (novo_ < 0) return;
    carregar();
}

bool ItensMovimento::Excluir()
{
    if (!excluir_->isEnabled()) return false;
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    // Without a current row the pk is 0, and the user is told that nothing is selected.
    const int pk = it ? it->data(Qt::UserRole).toInt() : 0;
    if (pk <= 0) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return false;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return false;
    try {
        ExcluirItem(db_, d_.tipo, lancamento_, pk);
    } catch (const ERecusaLivro& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        lancado_ = true;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // The list is reloaded whether the exclusion worked or not, and the buttons then follow the
    // lock set above.
    carregar();
    return true;
}

bool ItensMovimento::Pesquisar()
{
    const int c = grade_->currentColumn();
    // The look-up works only with the cursor on the new row. The result tells whether the hook was
    // called, not whether something was chosen.
    if (novo_ < 0 || !d_.pesquisar || c < 0 || grade_->currentRow() != novo_) return false;
    // what the open cell holds is taken first, so the look-up's values are not typed over
    if (QWidget* editor = grade_->indexWidget(grade_->currentIndex())) {
        // Both slots are protected in the view, so they are invoked by name. The direct connection
        // makes them finish before the search opens, and the commit also runs the typing hook on
        // the text just taken.
        QMetaObject::invokeMethod(grade_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grade_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    d_.pesquisar(*this, d_.colunas[size_t(c)].coluna);
    return true;
}

// Leaving is refused while a new row is open, which forces the user to save or abandon it first.
bool ItensMovimento::Sair()
{
    if (novo_ >= 0) {
        funcoes::Alerta(QStringLiteral("Não Foi Possível Executar A Operação Pois Existe uma inclusão que Está Em Andamento !"));
        return false;
    }
    accept();
    return true;
}

// QDialog brings Esc and the title bar's close button here, so they meet the same refusal as the
// Sair button. Sair leaves through accept and does not pass this way.
void ItensMovimento::reject()
{
    if (novo_ >= 0) {
        Sair();
        return;
    }
    QDialog::reject();
}

void ItensMovimento::keyPressEvent(QKeyEvent* e)
{
    // The handled keys stop here. The rest go on to QDialog, which is how Esc reaches reject.
    switch (e->key()) {
    case Qt::Key_F2: Incluir(); return;
    case Qt::Key_F3: Excluir(); return;
    case Qt::Key_F7: Salvar(); return;
    case Qt::Key_F8: Abandonar(); return;
    case Qt::Key_F6: Pesquisar(); return;
    default: QDialog::keyPressEvent(e);
    }
}

}  // namespace farmacia::ui
