/*
 * Shows three read-only windows over the queries of consultas_registros.h: sale deletions, manager
 * releases and cashback. They share a base window that handles the keys and builds the tables, and
 * a reload puts new rows into a grid model that lives as long as its table. The two log windows
 * load as they open and reload on a date change. The cashback window starts with empty tables and
 * waits for its button; there the current row of the sales table decides which items are listed.
 */
#include "cash/ferramentas/ui/frm_registros.h"

#include "cash/contexto_caixa.h"
#include "cash/ferramentas/consultas_registros.h"
#include "cash/ui/campos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/letras_da_janela.h"

#include <QAction>
#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace UFuncoesCaixa {

namespace {

// Starts on the business date, so after an earlier day was reopened the period opens on that day,
// not on the computer's date.
QDateEdit* dataRegistro(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(RelogioNegocio::Hoje(), pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// The balance statement: credits bold green, debits bold red.
class ModeloSaldoCashBack : public relatorios::ModeloGrade {
public:
    // Works on the text the grid shows in column 0. An amount of -10,50 keeps the digits 1 and 5,
    // so it is not zero, and its minus turns it red; 0,00 keeps no digit and gets neither colour
    // nor bold. Other columns and roles go to the base model.
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (i.column() == 0 && (role == Qt::ForegroundRole || role == Qt::FontRole)) {
            QString t = relatorios::ModeloGrade::data(i, Qt::DisplayRole).toString();
            // The sign has to be read before the next line, because remove() changes t itself and
            // would take the minus away.
            const bool negativo = t.startsWith(QLatin1Char('-'));
            const bool zero = t.remove(QRegularExpression(QStringLiteral("[^1-9]"))).isEmpty();
            if (zero) return {};
            if (role == Qt::ForegroundRole) return negativo ? QColor(255, 0, 0) : QColor(0, 128, 0);
            QFont f;
            f.setBold(true);
            return f;
        }
        return relatorios::ModeloGrade::data(i, role);
    }
};

}  // namespace

FrmRegistro::FrmRegistro(const QString& titulo, const QString& nome, QSqlDatabase db, QWidget* parent)
    : QWidget(parent, Qt::Window), db_(db)
{
    setWindowTitle(titulo);
    setObjectName(nome);
    setAttribute(Qt::WA_DeleteOnClose);
    move(0, 0);
    resize(1000, 600);
}

void FrmRegistro::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (UFuncoesCaixa::EnterNoFormulario(this, e)) return;
    QWidget::keyPressEvent(e);
}

QTableView* FrmRegistro::grade(const char* nome, relatorios::ModeloGrade* modelo)
{
    auto* g = new QTableView(this);
    g->setObjectName(QString::fromLatin1(nome));
    // The model comes in without a parent and is given to the table, which deletes it with itself;
    // the window's raw pointer to it is good for as long as the table lives.
    modelo->setParent(g);
    g->setModel(modelo);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

TFrmLogExclusaoVendas::TFrmLogExclusaoVendas(QSqlDatabase db, QWidget* parent)
    : FrmRegistro(QStringLiteral("Logs de Exclusões de Vendas"), QStringLiteral("FrmLogExclusaoVendas"), db, parent)
{
    auto* l = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Periodo das Vendas"), this);
    auto* f = new QHBoxLayout(grupo);
    Ini = dataRegistro(grupo, "Ini");
    Fim = dataRegistro(grupo, "Fim");
    f->addWidget(new QLabel(QStringLiteral("De  :"), grupo));
    f->addWidget(Ini);
    f->addWidget(new QLabel(QStringLiteral("Ate :"), grupo));
    f->addWidget(Fim);
    f->addStretch();
    l->addWidget(grupo);
    modelo = new relatorios::ModeloGrade;
    l->addWidget(grade("grade", modelo), 1);
    // Only the end date reloads, as the window always did.
    connect(Fim, &QDateEdit::dateChanged, this, &TFrmLogExclusaoVendas::Listar);
    // Loads the first rows here, since the dates were set before the signal above was connected.
    Listar();
}

void TFrmLogExclusaoVendas::Listar()
{
    // Both dates are read at each call, so a new start date takes effect with the next change of
    // the end date.
    modelo->definir(LogExclusoesVendas(db_, Ini->date(), Fim->date()), ColunasLogExclusoes());
}

TfrmLogGerente::TfrmLogGerente(QSqlDatabase db, QWidget* parent)
    : FrmRegistro(QStringLiteral("Autorizações de Gerente"), QStringLiteral("frmLogGerente"), db, parent)
{
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Autorizações de Gerente"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    l->addWidget(titulo);
    auto* grupo = new QGroupBox(QStringLiteral("Periodo das Liberações"), this);
    auto* f = new QHBoxLayout(grupo);
    de = dataRegistro(grupo, "de");
    ate = dataRegistro(grupo, "ate");
    f->addWidget(new QLabel(QStringLiteral("De  :"), grupo));
    f->addWidget(de);
    f->addWidget(new QLabel(QStringLiteral("Ate :"), grupo));
    f->addWidget(ate);
    f->addStretch();
    l->addWidget(grupo);
    modelo = new relatorios::ModeloGrade;
    l->addWidget(grade("grade", modelo), 1);
    // Either date reloads here, so changing both runs the query twice.
    connect(de, &QDateEdit::dateChanged, this, &TfrmLogGerente::ListarLogs);
    connect(ate, &QDateEdit::dateChanged, this, &TfrmLogGerente::ListarLogs);
    ListarLogs();
}

void TfrmLogGerente::ListarLogs() { modelo->definir(LogsGerente(db_, de->date(), ate->date()), ColunasLogsGerente()); }

TFrmExtratoMovimentacaoCashBack::TFrmExtratoMovimentacaoCashBack(QSqlDatabase db, QWidget* parent)
    : FrmRegistro(QStringLiteral("Extrato Movimentação CashBack"), QStringLiteral("FrmExtratoMovimentacaoCashBack"), db, parent)
{
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    codigo = new QLineEdit(QStringLiteral("0"), this);
    codigo->setObjectName(QStringLiteral("codigo"));
    // Nine digits reach at most 999999999, below the 2147483647 an int holds, so Cliente() cannot
    // overflow on a typed code.
    codigo->setMaxLength(9);
    codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), codigo));
    codigo->setToolTip(QStringLiteral("F6: pesquisa de clientes"));
    nome = new QLineEdit(QStringLiteral("TODOS"), this);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setEnabled(false);
    carregar = new QPushButton(QStringLiteral("&Carregar"), this);
    carregar->setObjectName(QStringLiteral("carregar"));
    topo->addWidget(new QLabel(QStringLiteral("Código"), this));
    topo->addWidget(codigo);
    topo->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    topo->addWidget(nome, 1);
    topo->addWidget(carregar);
    l->addLayout(topo);
    paginas = new QTabWidget(this);
    paginas->setTabPosition(QTabWidget::South);
    auto* pVendas = new QWidget(paginas);
    auto* lv = new QVBoxLayout(pVendas);
    vendas = new relatorios::ModeloGrade;
    itens = new relatorios::ModeloGrade;
    gradeVendas = grade("gradeVendas", vendas);
    gradeItens = grade("gradeItens", itens);
    lv->addWidget(new QLabel(QStringLiteral("Extrato de Vendas"), pVendas));
    lv->addWidget(gradeVendas, 2);
    lv->addWidget(new QLabel(QStringLiteral("Produtos"), pVendas));
    lv->addWidget(gradeItens, 1);
    paginas->addTab(pVendas, QStringLiteral("Vendas"));
    auto* pSaldo = new QWidget(paginas);
    auto* ls = new QVBoxLayout(pSaldo);
    saldo = new ModeloSaldoCashBack;
    gradeSaldo = grade("gradeSaldo", saldo);
    ls->addWidget(new QLabel(QStringLiteral("Extrato Conta Corrente"), pSaldo));
    ls->addWidget(gradeSaldo, 1);
    paginas->addTab(pSaldo, QStringLiteral("Saldo"));
    l->addWidget(paginas, 1);
    // Empty data with the real columns sets up the three tables before the first load, without
    // asking for any customer's rows.
    vendas->definir(std::make_shared<report::VisaoDados>(), ColunasCashBackVendas());
    itens->definir(std::make_shared<report::VisaoDados>(), ColunasCashBackItens());
    saldo->definir(std::make_shared<report::VisaoDados>(), ColunasCashBackSaldo());
    connect(codigo, &QLineEdit::editingFinished, this, &TFrmExtratoMovimentacaoCashBack::CodigoEditado);
    connect(carregar, &QPushButton::clicked, this, &TFrmExtratoMovimentacaoCashBack::Carregar);
    // Has to come after grade(), because setting the model there is what gives the table the
    // selection model used here.
    connect(gradeVendas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrmExtratoMovimentacaoCashBack::mostrarItens);
    auto* f6 = new QAction(codigo);
    f6->setShortcut(Qt::Key_F6);
    // Limits F6 to the moments when the code field itself has the focus.
    f6->setShortcutContext(Qt::WidgetShortcut);
    codigo->addAction(f6);
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    connect(f6, &QAction::triggered, this, [this] {
        if (funcoes::SairDoCampo(codigo)) PesquisarCliente();
    });
}

// Empty text converts to 0, which the sales and item queries take as every customer.
int TFrmExtratoMovimentacaoCashBack::Cliente() const { return codigo->text().toInt(); }

void TFrmExtratoMovimentacaoCashBack::CodigoEditado()
{
    if (Cliente() <= 0) {
        codigo->setText(QStringLiteral("0"));
        nome->setText(QStringLiteral("TODOS"));
        return;
    }
    const std::optional<QString> n = NomeClienteCashBack(db_, Cliente());
    if (!n) {
        codigo->clear();
        nome->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo->setFocus();
        return;
    }
    nome->setText(*n);
}

void TFrmExtratoMovimentacaoCashBack::PesquisarCliente()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("clientes");
    c.chave = QStringLiteral("codigo");
    c.titulo = QStringLiteral("Pesquisa De Clientes");
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmExtratoCashBackClientes");
    c.colunas = QStringLiteral("nome, codigo");
    c.descricoes = {QStringLiteral("Nome"), QStringLiteral("Código")};
    c.colunaPesquisa = QStringLiteral("nome");
    const auto escolhido = shell::ExecutarPesquisa(db_, c, this);
    // Leaving the search without a choice keeps the code and name that were there.
    if (!escolhido) return;
    // setText does not emit editingFinished, so CodigoEditado does not run for the chosen code and
    // the name has to be filled in here as well.
    codigo->setText(escolhido->value(QStringLiteral("codigo")).toString());
    nome->setText(escolhido->value(QStringLiteral("nome")).toString());
}

void TFrmExtratoMovimentacaoCashBack::Carregar()
{
    // Loads the tab in front, 0 being Vendas because it was added first; the other tab keeps what
    // it last loaded. For code 0 the statement comes back empty, as a running balance belongs to
    // one customer.
    if (paginas->currentIndex() == 0) {
        vendas->definir(CashBackVendas(db_, Cliente()), ColunasCashBackVendas());
        // Called directly because new rows need not bring a change of current row, and the items
        // would then still be those of the previous load.
        mostrarItens();
    } else {
        saldo->definir(CashBackSaldo(db_, Cliente()), ColunasCashBackSaldo());
    }
}

// Takes the sale number from column 0 of the current row: a row showing 152 lists the items of
// sale 152. With no current row the number is 0, and the items of all the customer's sales are
// listed.
void TFrmExtratoMovimentacaoCashBack::mostrarItens()
{
    const QModelIndex atual = gradeVendas->currentIndex();
    const int numero = atual.isValid() ? vendas->data(vendas->index(atual.row(), 0), Qt::DisplayRole).toInt() : 0;
    itens->definir(numero > 0 ? CashBackItens(db_, Cliente(), numero) : CashBackItens(db_, Cliente()), ColunasCashBackItens());
}

}  // namespace UFuncoesCaixa
