/*
 * Shows one kind of stock movement (entries, sales or losses) in a grid and lets the clerk add,
 * edit, delete, find, post and reverse them. A declaration gives the columns, captions and
 * abilities of each kind, and one widget class serves all three by reading it. The grid is filled
 * afresh from the database by irPara, which the actions call afterwards so that colours, edit
 * flags and buttons follow the stored state. A cell edit goes the other way: the text is parsed,
 * checked and written at once, and a refused value is dropped by reloading. Column 0 must hold the
 * movement's number and carries the posted flag, since the current row is identified through it.
 */
#include "pharmacy/ui/lista_movimentos.h"

#include "pharmacy/livro/itens_livro.h"
#include "pharmacy/livro/lista_livro.h"
#include "pharmacy/ui/cabecalho_saida.h"
#include "pharmacy/ui/itens_movimento.h"
#include "platform/data_digitada.h"
#include "shell/funcoes_sql.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"
#include "shell/mensagens.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QFontMetrics>
#include <QTableWidget>
#include <QVBoxLayout>

namespace farmacia::ui {

using C = ColunaMovimento;

// Built on the first call and shared by later ones, so the returned reference stays valid for the
// life of the program. The number comes first because the list reads the row's key from column 0;
// it is not editable, while the other four are typed in the grid.
const DeclaracaoLista& ListaEntradas()
{
    static const DeclaracaoLista d{Movimento::Entrada,
                                   QStringLiteral("Entrada de medicamentos"),
                                   QStringLiteral("Entrada de medicamentos,  nº Lancamento.: "),
                                   {{QStringLiteral("Lancamento"), QStringLiteral("lancamento"), C::Inteiro, false},
                                    {QStringLiteral("CNPJ"), QStringLiteral("cnpj"), C::Texto, true},
                                    {QStringLiteral("Nº Nota Fiscal"), QStringLiteral("numeronotafiscal"), C::Inteiro, true},
                                    {QStringLiteral("Dta Nota Fiscal"), QStringLiteral("datanotafiscal"), C::Data, true},
                                    {QStringLiteral("Dta Rec. Nota Fiscal"), QStringLiteral("dta_recebe"), C::Data, true}},
                                   true,
                                   true,
                                   {QStringLiteral("datanotafiscal"), QStringLiteral("dta_recebe")},
                                   &ItensEntrada(),
                                   {},
                                   true};
    return d;
}

// No column is editable here: a sale's own data is typed in its header dialog, which Incluir opens
// for a new sale and a double click opens for the current one.
const DeclaracaoLista& ListaSaidas()
{
    static const DeclaracaoLista d{
        Movimento::Venda,
        QStringLiteral("Saida de medicamentos"),
        QStringLiteral("Saida de medicamentos,  nº Lancamento.: "),
        {{QStringLiteral("Lancamento"), QStringLiteral("lancamento"), C::Inteiro, false},
         {QStringLiteral("Dta Venda"), QStringLiteral("data_venda"), C::Data, false},
         {QStringLiteral("Comprador"), QStringLiteral("nome_comprador"), C::Texto, false},
         {QStringLiteral("Nº Receita"), QStringLiteral("numero_receita"), C::Texto, false},
         {QStringLiteral("Tipo Receita"), ColunaTipoReceita(), C::Texto, false},
         {QStringLiteral("Dta Prescrição"), QStringLiteral("data_prescricao"), C::Data, false}},
        false,
        false,
        {},
        &ItensSaida(),
        [](QSqlDatabase db, int lancamento, QDate hoje, QWidget* pai) {
            // The caller takes 0 as "nothing to go to", so a cancelled dialog leaves the list
            // where it was. A lancamento of 0 coming in asks for a new sale.
            CabecalhoSaida f(db, lancamento, hoje, pai);
            return funcoes::ExecutarModal(f) == QDialog::Accepted ? f.Lancamento() : 0;
        }};
    return d;
}

// A loss carries its medicine, lot and quantity in its own row, so there is no items dialog and
// the F9 button stays hidden. With an empty caption prefix the window keeps its fixed title
// whatever the row.
const DeclaracaoLista& ListaPerdas()
{
    static const DeclaracaoLista d{Movimento::Perda,
                                   QStringLiteral("Manutenção de Perdas"),
                                   QString(),
                                   {{QStringLiteral("Lançamento"), QStringLiteral("lancamento"), C::Inteiro, false},
                                    {QStringLiteral("Nº Reg Medicamento"), QStringLiteral("nrm"), C::Texto, true},
                                    {QStringLiteral("Nome"), ColunaNomeMedicamento(), C::Texto, false},
                                    {QStringLiteral("Lote"), QStringLiteral("lote"), C::Texto, true},
                                    {QStringLiteral("UN"), QStringLiteral("un"), C::Inteiro, true},
                                    {QStringLiteral("QTD"), QStringLiteral("qtd"), C::Numero, true},
                                    {QStringLiteral("Dta Perda"), QStringLiteral("data_perda"), C::Data, true},
                                    {QStringLiteral("Motivo"), QStringLiteral("motivo_perda"), C::Inteiro, true}},
                                   true,
                                   true,
                                   {QStringLiteral("data_perda")},
                                   nullptr,
                                   {},
                                   false,
                                   true};
    return d;
}

namespace {

// The shown form of a stored value; a null gives an empty cell. aoMudarCelula also uses it to tell
// whether a typed date already looks like the loaded ones.
QString textoCelula(const QVariant& v, C::Tipo tipo)
{
    if (v.isNull()) return QString();
    if (tipo == C::Data) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// The typed text as the column's value; false when it is not one. A date is "dd/MM/yyyy" or typed whole,
// digits only ("29122026", "291226", "2912" of this year), as every date box takes it.
bool valorDigitado(const QString& texto, C::Tipo tipo, QVariant* v, const QDate& hoje)
{
    const QString t = texto.trimmed();
    // Clearing a cell is a valid edit: the null value is what gets stored, whatever the column's
    // type.
    if (t.isEmpty()) {
        *v = QVariant();
        return true;
    }
    bool ok = true;
    switch (tipo) {
    case C::Texto: *v = t; break;
    case C::Data: {
        QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        // When neither reading succeeds, value_or leaves an invalid QDate, which is what makes the
        // function return false.
        if (!d.isValid()) d = platform::LerDataDigitada(t, hoje).value_or(QDate());
        ok = d.isValid();
        *v = d;
        break;
    }
    // Text such as "12a" sets ok to false and yields 0; callers must use the value only when the
    // function returns true.
    case C::Inteiro: *v = t.toLongLong(&ok); break;
    case C::Numero: {
        QString n = t;
        n.replace(QLatin1Char(','), QLatin1Char('.'));
        // The conversion serves only as a check. The text is what is passed on, so the decimals
        // stay exactly as typed, with no rounding through a double.
        n.toDouble(&ok);
        *v = n;
        break;
    }
    }
    return ok;
}

// A posting or reversal whose commit's answer was lost and whose connection could not be made
// again may stand: the clerk is told what to check, never that it was not done (done again, the
// lot's stock would move twice).
funcoes::Incerteza incertezaDoLancamento(Movimento tipo, bool lancar)
{
    // The parts are joined into phrases that must agree in Portuguese; all three nouns are
    // feminine, so one participle serves them. Posting an entry gives "a entrada era lançada",
    // "ela foi lançada" and the warned-against act "lançar de novo".
    const QString movimento = tipo == Movimento::Entrada ? QStringLiteral("a entrada")
                              : tipo == Movimento::Venda ? QStringLiteral("a saída")
                                                         : QStringLiteral("a perda");
    const QString feito = lancar ? QStringLiteral("lançada") : QStringLiteral("estornada");
    return {movimento + QStringLiteral(" era ") + feito, QStringLiteral("ela foi ") + feito,
            QStringLiteral("a lista de movimentos e o estoque do lote"),
            lancar ? QStringLiteral("lançar de novo") : QStringLiteral("estornar de novo"), {}};
}

}  // namespace

// Without a clock function the list uses the machine's current date. The function is called at
// each use and not once here, so a list left open past midnight takes the new day.
ListaMovimentos::ListaMovimentos(QSqlDatabase db, const DeclaracaoLista& declaracao, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), d_(declaracao), hoje_(hoje ? std::move(hoje) : [] { return QDate::currentDate(); })
{
    // Closing destroys the widget, so it must be created with new and not touched after close().
    // Esc closes it too.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(d_.titulo);
    auto* v = new QVBoxLayout(this);
    grade_ = new QTableWidget(0, int(d_.colunas.size()));
    QStringList rotulos;
    for (const C& c : d_.colunas) rotulos << c.rotulo;
    grade_->setHorizontalHeaderLabels(rotulos);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setStretchLastSection(true);
    // Editing stays off until irPara has filled the grid and sets the triggers the declaration
    // allows.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(grade_, 1);
    auto* barra = new QHBoxLayout;
    incluir_ = new QPushButton(QStringLiteral("[F2] - Incluir"));
    excluir_ = new QPushButton(QStringLiteral("[F3] - Excluir"));
    produtos_ = new QPushButton(QStringLiteral("[F9] - Produtos"));
    produtos_->setVisible(d_.itens != nullptr);
    lancar_ = new QPushButton(QStringLiteral("[Ctrl + L] - Lançar"));
    estornar_ = new QPushButton(QStringLiteral("[Ctrl + E] - Estonar"));
    pesquisar_ = new QPushButton(QStringLiteral("[F6] - Pesquisar"));
    pesquisar_->setVisible(d_.pesquisaNota || d_.pesquisaMedicamento);
    incluir_->setVisible(d_.incluiNaLista || d_.cabecalho);
    for (QPushButton* b : {incluir_, excluir_, pesquisar_, produtos_, lancar_, estornar_}) {
        // Clicking a button must not take the focus from a cell being typed: Pesquisar and Incluir
        // look for that open editor and decide what happens to its text.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    barra->addStretch();
    v->addLayout(barra);
    connect(incluir_, &QPushButton::clicked, this, &ListaMovimentos::Incluir);
    connect(excluir_, &QPushButton::clicked, this, &ListaMovimentos::Excluir);
    connect(produtos_, &QPushButton::clicked, this, &ListaMovimentos::Produtos);
    connect(pesquisar_, &QPushButton::clicked, this, &ListaMovimentos::Pesquisar);
    connect(lancar_, &QPushButton::clicked, this, &ListaMovimentos::Lancar);
    connect(estornar_, &QPushButton::clicked, this, &ListaMovimentos::Estornar);
    // The signal also comes when only the column changes; buttons and caption depend on the row
    // alone.
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha != anterior) aoMudarLinha();
    });
    // This signal is raised by the program's own changes to an item as well as by the clerk's, so
    // code that fills or rewrites cells must hold carregando_ true meanwhile, or the values would
    // be written back to the database.
    connect(grade_, &QTableWidget::itemChanged, this, &ListaMovimentos::aoMudarCelula);
    connect(grade_, &QTableWidget::cellDoubleClicked, this, [this] {
        // The dialog's result is not looked at: the list is reloaded on the same movement whether
        // the header was accepted or cancelled.
        if (d_.cabecalho && LancamentoAtual() > 0) {
            const int l = LancamentoAtual();
            d_.cabecalho(db_, l, hoje_(), this);
            irPara(l);
            return;
        }
        // A posted row's cells lack the editable flag, so the double click would otherwise do
        // nothing; the messages say why.
        if (d_.editaNaGrade && lancadoAtual()) {
            funcoes::Alerta(QStringLiteral("Esta entrada já foi lançada e por isso não pode ser alterada!"));
            funcoes::Aviso(QStringLiteral("Para altera-la bansta estorna-la, lembrando que  nao pode haverinenhuma saida desta nota!"));
        }
    });
    // The shortcuts also work while a child, such as a cell's editor, has the focus. Each one
    // obeys its button's state, so hiding or disabling a button also turns off its key: F9 does
    // nothing in the losses, and Ctrl+L does nothing on a posted row.
    auto atalho = [this](const QKeySequence& k, void (ListaMovimentos::*f)(), QPushButton* b) {
        auto* s = new QShortcut(k, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, [this, f, b] {
            if (b->isVisible() && b->isEnabled()) (this->*f)();
        });
    };
    atalho(QKeySequence(Qt::Key_F2), &ListaMovimentos::Incluir, incluir_);
    atalho(QKeySequence(Qt::Key_F3), &ListaMovimentos::Excluir, excluir_);
    atalho(QKeySequence(Qt::Key_F9), &ListaMovimentos::Produtos, produtos_);
    atalho(QKeySequence(Qt::Key_F6), &ListaMovimentos::Pesquisar, pesquisar_);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_L), &ListaMovimentos::Lancar, lancar_);
    atalho(QKeySequence(Qt::CTRL | Qt::Key_E), &ListaMovimentos::Estornar, estornar_);
    resize(760, 420);
    // Last, because loading ends in aoMudarLinha, which sets the state of the buttons created
    // above.
    Carregar();
}

void ListaMovimentos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ListaMovimentos::Pesquisar()
{
    // a cell being typed (its editor lives on the grid's viewport): the medicine's look-up belongs to
    // the cell, so what was typed is kept first; the entries' find waits for the cell
    const QWidget* foco = QApplication::focusWidget();
    const bool digitando = foco && foco->parentWidget() == grade_->viewport();
    if (d_.pesquisaMedicamento) {
        // Moving the focus out of the editor makes it commit and close, which runs aoMudarCelula
        // before the look-up starts.
        if (digitando) grade_->setFocus();
        pesquisarMedicamento();
        return;
    }
    if (digitando) return;
    if (!d_.pesquisaNota) return;
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("entrada1_sngpc");
    c.chave = QStringLiteral("numeronotafiscal");
    c.colunaPesquisa = QStringLiteral("numeronotafiscal");
    c.colunas = QStringLiteral("numeronotafiscal, datanotafiscal, dta_recebe, cnpj");
    c.descricoes = {QStringLiteral("Nº Lanc."), QStringLiteral("Emissão"), QStringLiteral("Data Rec."), QStringLiteral("CNPJ")};
    c.titulo = QStringLiteral("Pesquisa De Entradas");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmManutencaoEntradasMedicamentosEntradas");
    const auto escolhido = shell::ExecutarPesquisa(db_, c, this);
    if (!escolhido) return;
    // The search gives back an invoice number, not the movement's own number, so the row still has
    // to be found through it.
    IrParaNota(escolhido->value(QStringLiteral("numeronotafiscal")).toLongLong());
}

// Fills the current loss from a stock line picked in the search. The movement's number is read
// before the dialog opens and the write goes to that number; with no row, or a posted one, the
// search does not open.
void ListaMovimentos::pesquisarMedicamento()
{
    const int lancamento = LancamentoAtual();
    if (lancamento <= 0 || lancadoAtual()) return;
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("inventario");
    c.chave = QStringLiteral("nrm");
    c.colunaPesquisa = QStringLiteral("descricao");
    c.colunas = QStringLiteral("descricao, lote, nrm, un, apresentacao");
    c.descricoes = {QStringLiteral("Nome, Lote, Nº Reg. Medicamentos, UN, Apresentação")};
    c.titulo = QStringLiteral("Pesquisa De Medicamentos");
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmManutencaoPerdasMedicamentos");
    const auto m = shell::ExecutarPesquisa(db_, c, this);
    if (!m) return;
    definirMedicamento(lancamento, m->value(QStringLiteral("nrm")), m->value(QStringLiteral("lote")), m->value(QStringLiteral("un")));
}

// The loss's medicine written; with one, the quantity opened for typing.
void ListaMovimentos::definirMedicamento(int lancamento, const QVariant& nrm, const QVariant& lote, const QVariant& un,
                                          bool digitando)
{
    try {
        // A false return is taken as the row no longer being open to this change because another
        // station altered it; the reload shows what is stored now.
        if (!DefinirMedicamento(db_, d_.tipo, lancamento, nrm, lote, un)) {
            funcoes::Alerta(kMsgAlteradoOutraEstacao);
            irPara(lancamento);
            return;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // The reload comes before the quantity is opened, since it replaces every item in the grid and
    // would destroy an editor already open.
    irPara(lancamento);
    // A null number means the medicine was cleared, so there is no quantity to ask for.
    if (nrm.isNull()) return;
    // once the grid has closed the cell being typed (a number typed), else at once
    const auto abrirQuantidade = [this] {
        // The column is found by its name, not by a fixed position; in the losses' declaration it
        // is index 5. A list without it opens nothing.
        for (size_t k = 0; k < d_.colunas.size(); ++k)
            if (d_.colunas[k].coluna == QLatin1String("qtd") && grade_->currentRow() >= 0) {
                QTableWidgetItem* qtd = grade_->item(grade_->currentRow(), int(k));
                grade_->setCurrentItem(qtd);
                grade_->editItem(qtd);
            }
    };
    // When the number was typed, this runs inside the cell's own commit. Queuing the call lets
    // that editor finish closing first, and Qt drops the call if the list is destroyed before it
    // runs.
    if (digitando) QMetaObject::invokeMethod(this, abrirQuantidade, Qt::QueuedConnection);
    else abrirQuantidade();
}

// A registry number typed into a loss: its first stock line's lot and unit come with it; an
// unknown number leaves the loss without a medicine.
void ListaMovimentos::medicamentoDigitado(int lancamento, const QString& nrm)
{
    // An emptied cell also clears the lot and unit, so they do not outlive the medicine they came
    // from.
    if (nrm.isEmpty()) return definirMedicamento(lancamento, {}, {}, {}, true);
    std::optional<LoteDoRegistro> l;
    try {
        l = PrimeiroLoteDoRegistro(db_, nrm);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        return;
    }
    // The number written is the one found on the stock line, not the text as typed.
    if (l) return definirMedicamento(lancamento, l->nrm, l->lote, l->un, true);
    // The clearing is stored and the grid reloaded before the alert appears, so the clerk reads
    // the message over a row that already shows no medicine.
    definirMedicamento(lancamento, {}, {}, {}, true);
    funcoes::Alerta(QStringLiteral("Nº Reg medicamento não encontrado!"));
}

// Goes to the entry holding an invoice number; when none is found, the list and its filter stay as
// they were.
void ListaMovimentos::IrParaNota(qint64 numeroNota)
{
    const int l = LancamentoDaNota(db_, numeroNota);
    if (l <= 0) return;
    // The restriction to one movement is lifted first, or the entry found could be missing from
    // the reloaded rows.
    somente_ = 0;
    irPara(l);
}

void ListaMovimentos::Carregar()
{
    // No movement is asked for, so the cursor lands on the last row. A restriction set by
    // SomenteLancamento stays in force.
    irPara(0);
}

// The restriction is kept in somente_ and applies to later reloads too, until IrParaNota sets it
// back to 0.
void ListaMovimentos::SomenteLancamento(int lancamento)
{
    somente_ = lancamento;
    irPara(lancamento);
}

// Rebuilds the whole grid from the database and puts the cursor on the given movement. Item
// pointers and the current row held before the call are no longer good after it; callers keep the
// movement's number instead.
void ListaMovimentos::irPara(int lancamento)
{
    carregando_ = true;
    grade_->setRowCount(0);
    QStringList colunas;
    for (const C& c : d_.colunas) colunas << c.coluna;
    try {
        QFont negrito = grade_->font();
        negrito.setBold(true);
        int alvo = -1;
        // The values come in the order of the column names passed, which is why one index serves
        // both the declaration and linha.valores.
        for (const LinhaListaLivro& linha : LinhasDaLista(db_, d_.tipo, colunas, somente_)) {
            const int r = grade_->rowCount();
            grade_->insertRow(r);
            const bool lancado = linha.lancado;
            for (int c = 0; c < int(d_.colunas.size()); ++c) {
                auto* it = new QTableWidgetItem(textoCelula(linha.valores.value(c), d_.colunas[size_t(c)].tipo));
                it->setFont(negrito);
                it->setForeground(Qt::black);
                it->setBackground(lancado ? QColor(0xC0, 0xDC, 0xC0) : QColor(0xFF, 0xCA, 0xCA));
                // The posted state travels with the row in column 0 only; lancadoAtual reads it
                // from there without another query.
                if (c == 0) it->setData(Qt::UserRole, lancado);
                Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                // Three conditions must hold together: the list edits in its grid, the movement is
                // unposted and the column is declared editable.
                if (d_.editaNaGrade && !lancado && d_.colunas[size_t(c)].editavel) f |= Qt::ItemIsEditable;
                it->setFlags(f);
                grade_->setItem(r, c, it);
            }
            if (linha.valores.value(0).toInt() == lancamento) alvo = r;
        }
        // A movement not found, such as one just deleted, or the 0 from Carregar, leads to the
        // last row: with 8 rows and no match, the cursor goes to row 7.
        if (grade_->rowCount() > 0) grade_->setCurrentCell(alvo >= 0 ? alvo : grade_->rowCount() - 1, 0);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // the captions and values whole, and room for what is typed in a new row (a CNPJ, a date);
    // the last column takes the rest of the width
    grade_->resizeColumnsToContents();
    const QFontMetrics fm(grade_->font());
    for (int c = 0; c < int(d_.colunas.size()); ++c) {
        const C::Tipo tipo = d_.colunas[size_t(c)].tipo;
        // A sample text per type sets the least width, with 12 pixels to spare; columns already
        // wider from their contents are left alone, so this step only widens.
        const QString amostra = tipo == C::Data    ? QStringLiteral("00/00/00000")
                                : tipo == C::Texto ? QStringLiteral("00.000.000/0000-000")
                                                   : QStringLiteral("0000000000");
        const int largura = fm.horizontalAdvance(amostra) + 12;
        if (grade_->columnWidth(c) < largura) grade_->setColumnWidth(c, largura);
    }
    // The constructor turned editing off, so it is turned on here where the declaration allows it.
    // Typing any key on a cell then starts an edit, except in rows whose items lack the editable
    // flag.
    grade_->setEditTriggers(d_.editaNaGrade ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                  QAbstractItemView::AnyKeyPressed
                                            : QAbstractItemView::NoEditTriggers);
    // The flag has to fall before aoMudarLinha, which returns at once while it is up. The call is
    // made by hand because the row changes during the load were ignored.
    carregando_ = false;
    aoMudarLinha();
}

// Gives 0 when there is no current row, and callers test for that before acting.
int ListaMovimentos::LancamentoAtual() const
{
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    return it ? it->text().toInt() : 0;
}

bool ListaMovimentos::lancadoAtual() const
{
    const QTableWidgetItem* it = grade_->currentRow() >= 0 ? grade_->item(grade_->currentRow(), 0) : nullptr;
    return it && it->data(Qt::UserRole).toBool();
}

// Posting and reversing are never enabled together: an unposted row allows the first, a posted one
// the second, and an empty list neither. Excluir stays enabled on a posted row so that it can
// explain its refusal.
void ListaMovimentos::aoMudarLinha()
{
    if (carregando_) return;
    const int l = LancamentoAtual();
    const bool lancado = lancadoAtual();
    lancar_->setEnabled(l > 0 && !lancado);
    estornar_->setEnabled(l > 0 && lancado);
    excluir_->setEnabled(l > 0);
    produtos_->setEnabled(l > 0);
    if (!d_.prefixoLegenda.isEmpty()) setWindowTitle(l > 0 ? d_.prefixoLegenda + QString::number(l) : d_.titulo);
}

// Writes one edited cell straight to its movement; there is no separate save step. Parsing comes
// first, then the column's own checks, then the write, and each failure reloads the row so the
// grid does not keep a value that was not stored.
void ListaMovimentos::aoMudarCelula(QTableWidgetItem* item)
{
    if (carregando_ || !item || item->column() == 0) return;
    const C& c = d_.colunas[size_t(item->column())];
    const QTableWidgetItem* chave = grade_->item(item->row(), 0);
    if (!chave) return;
    const int lancamento = chave->text().toInt();
    QVariant v;
    if (!valorDigitado(item->text(), c.tipo, &v, hoje_())) {
        funcoes::Alerta(QStringLiteral("Valor inválido para \"%1\": %2").arg(c.rotulo, item->text()));
        irPara(lancamento);
        return;
    }
    // A medicine's number brings its lot and unit along, so it takes its own path and skips the
    // single-column write below.
    if (d_.pesquisaMedicamento && c.coluna == QLatin1String("nrm")) return medicamentoDigitado(lancamento, v.toString().trimmed());
    if (c.coluna == QLatin1String("lote") || c.coluna == QLatin1String("qtd")) {
        // An empty answer means accepted. The lot is checked in its trimmed form, the quantity as
        // the clerk typed it, before the comma was replaced.
        const QString recusa = c.coluna == QLatin1String("lote") ? RecusaLote(v.toString()) : RecusaQuantidade(item->text());
        if (!recusa.isEmpty()) {
            funcoes::Alerta(recusa);
            irPara(lancamento);
            return;
        }
    }
    try {
        if (!GravarCelula(db_, d_.tipo, c.coluna, v, lancamento)) {
            funcoes::Alerta(kMsgAlteradoOutraEstacao);
            irPara(lancamento);
        } else if (c.tipo == C::Data && item->text() != textoCelula(v, c.tipo)) {
            // a date typed whole is shown as the others are
            carregando_ = true;
            // Rewriting the text raises itemChanged again, hence the flag around it; without it
            // the same date would be written twice. "29122026" is shown as "29/12/2026" from here
            // on.
            item->setText(textoCelula(v, c.tipo));
            carregando_ = false;
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
        irPara(lancamento);
    }
}

void ListaMovimentos::Incluir()
{
    if (d_.cabecalho) {
        // The 0 asks for a new movement; the dialog returns its number, or 0 when nothing was
        // included, and then the list is not reloaded.
        if (const int l = d_.cabecalho(db_, 0, hoje_(), this)) irPara(l);
        return;
    }
    if (!d_.incluiNaLista) return;
    // what the cell being typed holds is written first: the new line's check reads it
    if (QWidget* editor = grade_->indexWidget(grade_->currentIndex())) {
        // These view slots are protected, so they are called by name. The direct connection makes
        // the commit, and with it aoMudarCelula's write, finish before the lines below run.
        QMetaObject::invokeMethod(grade_, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grade_, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    // a movement is known by what is typed in it: the one this list opened, still blank, is taken again
    QStringList identificam;
    // Dates are left out because a new line is given today's date in some of them, so a filled
    // date does not show that anything was typed. In the entries this leaves the CNPJ and the
    // invoice number.
    for (const C& c : d_.colunas)
        if (c.editavel && c.tipo != C::Data && funcoes::IdentificadorValido(c.coluna)) identificam << c.coluna;
    try {
        const int l = NovoMovimento(db_, d_.tipo, d_.datasDeHoje, hoje_(), identificam, aberto_);
        // Remembered so that the next Incluir can offer this same movement for reuse while it is
        // still blank, instead of piling up empty lines.
        aberto_ = l;
        irPara(l);
        if (grade_->rowCount() > 0 && d_.colunas.size() > 1) {
            grade_->setFocus();
            // Column 1 is the first one the clerk types: the CNPJ in an entry, the medicine's
            // number in a loss.
            grade_->setCurrentCell(grade_->currentRow(), 1);
            grade_->editItem(grade_->item(grade_->currentRow(), 1));
        }
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
}

void ListaMovimentos::Excluir()
{
    const int l = LancamentoAtual();
    if (l <= 0) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    // The posted state is checked before the question, so the clerk is not asked to confirm
    // something that would be refused.
    if (lancadoAtual()) {
        funcoes::Alerta(QString::fromUtf8(Descricao(d_.tipo).msgExcluirLancado));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    try {
        // Qualified because inside the class the plain name means this method, which takes no
        // arguments.
        farmacia::Excluir(db_, d_.tipo, l);
    } catch (const ERecusaLivro& e) {
        // A refusal by the book's rules is shown in its own words as an alert; other failures go
        // through the general error message below.
        funcoes::Alerta(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Reloaded after a failure as well as a success, so the rows shown are those that exist.
    Carregar();
}

void ListaMovimentos::Produtos()
{
    const int l = LancamentoAtual();
    if (l <= 0 || !d_.itens) return;
    try {
        // The posted state read from the row decides whether the dialog only shows the items. It
        // is taken from the last load, not read again here.
        ItensMovimento f(db_, *d_.itens, l, lancadoAtual(), d_.prefixoLegenda + QString::number(l), this);
        funcoes::ExecutarModal(f);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    irPara(l);
}

void ListaMovimentos::Lancar()
{
    const int l = LancamentoAtual();
    if (l <= 0 || lancadoAtual()) return;
    try {
        // The posting returns the text to show the clerk, so the notice appears only if it did not
        // throw.
        funcoes::Aviso(farmacia::Lancar(db_, d_.tipo, l));
    } catch (const ERecusaLivro& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemFalhaGravacao(e, funcoes::MensagemErroUsuario(e), incertezaDoLancamento(d_.tipo, true)));
    }
    // Runs after success, refusal and error alike: the row's colour and buttons then come from the
    // stored state and not from what the call was expected to do.
    irPara(l);
}

void ListaMovimentos::Estornar()
{
    const int l = LancamentoAtual();
    if (l <= 0 || !lancadoAtual()) return;
    try {
        funcoes::Aviso(farmacia::Estornar(db_, d_.tipo, l));
    } catch (const ERecusaLivro& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
    } catch (const std::exception& e) {
        // Tested before the other messages because those state that the reversal did not happen,
        // which cannot be said when its outcome is unknown. The reload then shows whatever the
        // database answers.
        if (funcoes::DesfechoIncerto(e)) {
            funcoes::Erro(funcoes::MensagemFalhaGravacao(e, {}, incertezaDoLancamento(d_.tipo, false)));
            irPara(l);
            return;
        }
        // the reversal is one transaction: nothing of it stays, and the clerk of an entry or a sale
        // is told so in the list's own words (a loss's failure is the general error's)
        const QString aviso = d_.tipo == Movimento::Entrada ? QStringLiteral("Entrada não foi estornada!")
                              : d_.tipo == Movimento::Venda ? QStringLiteral("Entrada não foi lançada!")
                                                            : QString();
        // Only a loss leaves the text empty, so it gets the single general error; the other kinds
        // get the alert with its detail, followed by their own notice.
        if (aviso.isEmpty()) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        } else {
            funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado, contate o seu programador!") + QStringLiteral("\n\n") +
                            funcoes::MensagemErroUsuario(e));
            funcoes::Aviso(aviso);
        }
    }
    irPara(l);
}

}  // namespace farmacia::ui
