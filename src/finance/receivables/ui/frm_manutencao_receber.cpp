/*
 * Lists receivables in a grid that can be edited in place, and adds, deletes, searches and prints
 * them or shows the products of their sale. `AbrirQuery` fills the model from the period and
 * filter, `AbrirCliente` from one customer; both end in a model reset, which recomputes the
 * footer's sums. Edits are written through the callbacks set on the model, and a refused edit or
 * deletion is followed by a reload. Row numbers do not survive a reload, so the code keeps the
 * posting's `lancamento` and looks its row up again.
 */
#include "finance/receivables/ui/frm_manutencao_receber.h"

#include "cash/comprovantes.h"
#include "cash/contexto_caixa.h"
#include "finance/payables/ui/frm_manutencao_pagar.h"
#include "finance/payables/ui/pesquisa_codigo.h"
#include "finance/receivables/extrato_promissoria.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ContasReceber {

namespace {

using Financeiro::TipoColunaGrade;
// The order matters beyond display: `colunaAtual` indexes this same list by the grid's column
// number, and index 1, the customer code, is where the window puts the cursor after a load. Two
// columns share the title "Últ. Recebto Parcial" and are told apart by field name, `data_parc` and
// `valor_parc`.
const std::vector<Financeiro::ColunaGrade>& gradeManutReceber()
{
    static const std::vector<Financeiro::ColunaGrade> g = {
        {"Lançamento", "lancamento", TipoColunaGrade::Texto},   {"Código", "codigo_cliente", TipoColunaGrade::Inteiro},
        {"Cliente", "nome_cliente", TipoColunaGrade::Texto},    {"Documento", "documento_vendas", TipoColunaGrade::Inteiro},
        {"ABC", "abc", TipoColunaGrade::Texto},                 {"Nota?", "possui_nota", TipoColunaGrade::Texto},
        {"Emissão", "emissao", TipoColunaGrade::Data},          {"Vencimento", "vencimento", TipoColunaGrade::Data},
        {"Valor", "valor", TipoColunaGrade::Valor},             {"Recebido", "recebido", TipoColunaGrade::Texto},
        {"Data Recebto", "data_recebimento", TipoColunaGrade::Data},
        {"Valor Recebido", "valor_recebido", TipoColunaGrade::Valor},
        {"Últ. Recebto Parcial", "data_parc", TipoColunaGrade::Data},
        {"Últ. Recebto Parcial", "valor_parc", TipoColunaGrade::Valor},
        {"Histórico", "historico", TipoColunaGrade::Texto},     {"Buscou Senha", "buscou_senha", TipoColunaGrade::Texto}};
    return g;
}

// Gives no date for a mask left half filled or for a day that does not exist, such as 31/02/2024,
// so the listing's query gets an absent bound instead of an invalid one.
std::optional<QDate> dataManut(const QLineEdit* e)
{
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

// Supplies the base grid model with this table's rules. The callbacks read `receberPeloManutencao`
// and `destacada` through `this` at each call, so the value the window sets after construction
// still takes effect. A row counts as highlighted when `recebido` is exactly "S", and
// `ColunaEditavel` is told so when it decides whether a cell may be edited.
ModeloManutencao::ModeloManutencao(QSqlDatabase db, QObject* parent)
    : Financeiro::ModeloGradeVersao(db, QStringLiteral("receber"), gradeManutReceber(), parent)
{
    mensagemLinhaAlterada = kLinhaAlterada;
    destacada = [this](int linha) { return Valor(linha, "recebido").toString() == QLatin1String("S"); };
    editavel = [this](int linha, const QString& coluna) { return ColunaEditavel(coluna, receberPeloManutencao, destacada(linha)); };
    gravar = [db](const LinhaManutencao& l, const QString& coluna, const QVariant& valor) {
        return GravarCelula(db, l, coluna, valor);
    };
}

// Rows whose `buscou_senha` is "S" get white text on pale green, ahead of any colour the base
// model would give. Spaces and case are ignored here, so " s " matches too. Other roles and rows
// go to the base model.
QVariant ModeloManutencao::data(const QModelIndex& i, int role) const
{
    if (i.isValid() && (role == Qt::BackgroundRole || role == Qt::ForegroundRole) &&
        Valor(i.row(), "buscou_senha").toString().trimmed().toUpper() == QLatin1String("S"))
        return role == Qt::BackgroundRole ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::white);
    return ModeloGradeVersao::data(i, role);
}

// Adds up the rows loaded in the grid, not the whole table, so the totals follow the period,
// filter or customer listed.
ModeloManutencao::Somas ModeloManutencao::Somar() const
{
    Somas s;
    for (int r = 0; r < rowCount(); ++r) {
        s.valor += Currency::fromString(Valor(r, "valor").toString());
        s.valorRecebido += Currency::fromString(Valor(r, "valor_recebido").toString());
        s.valorParc += Currency::fromString(Valor(r, "valor_parc").toString());
    }
    return s;
}

TFrmManutencaoContasReceber::TFrmManutencaoContasReceber(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmManutencaoContasReceber"));
    setWindowTitle(QStringLiteral("Manutenção De Contas A Receber"));
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    // The period opens on the last seven days and today: on 10/03 it runs from 03/03 to 10/03.
    Ini = new QLineEdit(hoje.addDays(-7).toString(QStringLiteral("dd/MM/yyyy")), this);
    Fim = new QLineEdit(hoje.toString(QStringLiteral("dd/MM/yyyy")), this);
    for (QLineEdit* e : {Ini, Fim}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    filtro = new QButtonGroup(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Período"), this));
    topo->addWidget(Ini);
    topo->addWidget(Fim);
    // The buttons get ids 0, 1 and 2 in this order, and `AbrirQuery` casts the checked id to
    // `FiltroReceber`. Reordering or inserting a title without changing the enum would list the
    // wrong state.
    int id = 0;
    for (const char* t : {"Todas", "Receber", "Recebidas"}) {
        auto* r = new QRadioButton(QString::fromLatin1(t), this);
        filtro->addButton(r, id++);
        topo->addWidget(r);
    }
    filtro->button(1)->setChecked(true);
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    pesquisar = new QPushButton(QStringLiteral("[F6] - Pesquisar"), this);
    produtos = new QPushButton(QStringLiteral("[F9] - Produtos"), this);
    imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    topo->addStretch();
    topo->addWidget(incluir);
    topo->addWidget(excluir);
    topo->addWidget(pesquisar);
    topo->addWidget(produtos);
    topo->addWidget(imprimir);
    GridReceber = new QTableView(this);
    modelo = new ModeloManutencao(db, this);
    modelo->usarInterlocutor(platform::caixas());
    // Read once, while the window is being built; a later change to the setting is seen when the
    // window is next created.
    modelo->receberPeloManutencao = ReceberPeloManutencao(db, funcoes::NumeroEstacao());
    // After the message the list is read again, so the grid shows what is stored instead of the
    // value that was refused.
    modelo->recusada = [this](const QString& m) {
        funcoes::Alerta(m);
        AbrirQuery();
    };
    GridReceber->setModel(modelo);
    GridReceber->setSelectionBehavior(QAbstractItemView::SelectRows);
    rodape = new QLabel(this);
    rodape->setObjectName(QStringLiteral("rodape"));
    rodape->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(GridReceber, 1);
    v->addWidget(rodape);
    status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    v->addWidget(status);
    // Connected after `setModel`, because a view gets a new selection model with each model set; a
    // connection made earlier would not follow this grid's cursor.
    connect(GridReceber->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (colunaAtual() == QLatin1String("codigo_cliente")) status->showMessage(QStringLiteral("Tecle [F6] Para Pesquisar"));
        else status->clearMessage();
    });
    // Both signals are needed: a reset covers each new listing, `dataChanged` covers a cell edited
    // in place. They are connected before the first `AbrirQuery` below, so that load already fills
    // the footer.
    connect(modelo, &QAbstractItemModel::modelReset, this, &TFrmManutencaoContasReceber::mostrarSomas);
    connect(modelo, &QAbstractItemModel::dataChanged, this, &TFrmManutencaoContasReceber::mostrarSomas);
    connect(Ini, &QLineEdit::editingFinished, this, &TFrmManutencaoContasReceber::AbrirQuery);
    connect(Fim, &QLineEdit::editingFinished, this, &TFrmManutencaoContasReceber::AbrirQuery);
    connect(filtro, &QButtonGroup::idClicked, this, [this] { AbrirQuery(); });
    connect(incluir, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::IncluirClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::ExcluirClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::PesquisarClick);
    connect(produtos, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::ProdutosClick);
    connect(imprimir, &QPushButton::clicked, this, &TFrmManutencaoContasReceber::ImprimirClick);
    AbrirQuery();
}

// Puts the cursor on the last row. Callers that want another row must set it after this call, or
// it would be overridden. An empty listing leaves no row to select.
void TFrmManutencaoContasReceber::AbrirQuery()
{
    modelo->Carregar(SqlListagem(dataManut(Ini), dataManut(Fim), static_cast<FiltroReceber>(filtro->checkedId())));
    if (modelo->rowCount() > 0) GridReceber->setCurrentIndex(modelo->index(modelo->rowCount() - 1, 1));
}

void TFrmManutencaoContasReceber::IncluirClick()
{
    // Written only whole, by its own window: a row the grid would fill cell by cell could be left
    // holding only its number, outside every period listed and never received.
    const int estacao = funcoes::NumeroEstacao();
    // The new-account window is shared with payables; the texts, the customer table and the saving
    // function passed here make it write a receivable. The station number is captured by value for
    // that function.
    ManutencaoPagar::TFrmNovaConta d(db_,
                                     {QStringLiteral("Nova Conta A Receber"), QStringLiteral("FrmNovaContaReceber"),
                                      QStringLiteral("Cliente"), QStringLiteral("clientes"),
                                      QStringLiteral("Pesquisa De Clientes"),
                                      [estacao](QSqlDatabase db, const ManutencaoPagar::NovaConta& c) {
                                          return IncluirContaReceber(db, c, estacao);
                                      }},
                                     this);
    // opened by F2: the supplier or customer typed right behind the key reaches its field
    if (funcoes::ExecutarModalDigitado(d) != QDialog::Accepted || d.Lancamento() == 0) return;
    const int lanc = d.Lancamento();
    AbrirQuery();
    // The new posting is looked for by number in the fresh listing. When the period leaves it out,
    // the notice below tells the user that it was saved, so it is not entered twice.
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->Lancamento(r) == lanc) {
            GridReceber->setCurrentIndex(modelo->index(r, 1));
            GridReceber->setFocus();
            return;
        }
    funcoes::Aviso(QStringLiteral("Lançamento %1 incluído; ele não está no período listado.").arg(lanc));
}

void TFrmManutencaoContasReceber::ExcluirClick()
{
    // Taken before the question is asked, so what is deleted is the row the user was on when the
    // command was given. A zero number means there is no row to delete.
    const Financeiro::LinhaVersao linha = modelo->Chave(GridReceber->currentIndex().row());
    if (linha.lancamento == 0) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    try {
        // Only a refusal is handled here; an exception of another type goes on to the caller.
        ExcluirReceber(db_, linha);
    } catch (const EManutencaoRecusada& e) {
        funcoes::Alerta(QString::fromUtf8(e.what()));
        // the list shows the receivable as it is now, still focused
        AbrirQuery();
        // The row may be gone from the new listing; the cursor then stays on the last row, where
        // `AbrirQuery` put it.
        const int r = modelo->LinhaDe(linha.lancamento);
        if (r >= 0) GridReceber->setCurrentIndex(modelo->index(r, 1));
        return;
    }
    AbrirQuery();
}

// Prints the statement of the current row's posting. Its settings come from three parameter
// tables: `parametros_caixa` for the port, the printer and the "I" option of the statement,
// `parametros_nota` for the issuer's CNPJ, and `parametros_venda` for the paper cut. They are read
// at each print, so a changed setting applies to the next one. With no row or no statement data it
// ends without a message.
void TFrmManutencaoContasReceber::ImprimirClick()
{
    const int lanc = modelo->Lancamento(GridReceber->currentIndex().row());
    if (lanc == 0) return;
    const auto caixa = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db_);
    const auto dados =
        LerExtratoReceber(db_, lanc, caixa.Texto(QStringLiteral("extrato_cliente")).trimmed().toUpper() == QLatin1String("I"));
    if (!dados) return;
    UFuncoesCaixa::ConfigComprovante cfg;
    cfg.porta = caixa.Texto(QStringLiteral("porta"));
    const EmpresaExtrato empresa{UFuncoesCaixa::EmpresaComprovante::Ler(db_),
                                 UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_nota"), db_)
                                     .Texto(QStringLiteral("emitente_cnpj"))};
    const bool cortar = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_venda"), db_)
                            .Texto(QStringLiteral("cortar_papel"))
                            .trimmed()
                            .toUpper() == QLatin1String("S");
    UFuncoesCaixa::ImprimirComprovante(windowTitle(), ExtratoPromissoria(cfg, empresa, *dados, cortar),
                                       caixa.Logico(QStringLiteral("seta_impressora_padrao")),
                                       caixa.Texto(QStringLiteral("outra_impressora")));
}

void TFrmManutencaoContasReceber::PesquisarClick()
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("receber");
    c.chave = QStringLiteral("lancamento");
    c.titulo = QStringLiteral("Pesquisa De Contas A Receber");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    // An always-true condition: the search covers receivables outside the period and filter chosen
    // in the window.
    c.filtro = QStringLiteral("1 = 1");
    c.colunas = QStringLiteral("lancamento, codigo_cliente, nome_cliente, documento_vendas, abc, emissao, vencimento, "
                               "valor, recebido, data_recebimento, valor_recebido, historico");
    // Titles pair with `colunas` by position, twelve of each; a column added to one list needs its
    // title at the same place in the other.
    c.descricoes = {QStringLiteral("Lançamento"), QStringLiteral("Código Cliente"), QStringLiteral("Cliente"),
                    QStringLiteral("Documento"),  QStringLiteral("ABC"),            QStringLiteral("Emissão"),
                    QStringLiteral("Vencimento"), QStringLiteral("Valor"),          QStringLiteral("Pago"),
                    QStringLiteral("Data Recebimento"), QStringLiteral("Valor Recebido"), QStringLiteral("Histórico")};
    c.colunaPesquisa = QStringLiteral("lancamento");
    c.nome = QStringLiteral("FrmManutencaoContasReceber");
    // opened by F6: what is typed right behind the key is the search's own
    const auto r = shell::ExecutarPesquisa(db_, c, this, true);
    if (!r) return;
    // The whole customer is listed, with the cursor on the posting chosen, since that posting may
    // lie outside the current period.
    AbrirCliente(r->value(QStringLiteral("codigo_cliente")).toInt(), r->value(QStringLiteral("lancamento")).toInt());
}

void TFrmManutencaoContasReceber::mostrarSomas()
{
    const auto s = modelo->Somar();
    rodape->setText(QStringLiteral("Valor: %1    Valor Recebido: R$ %2    Últ. Recebto Parcial: %3")
                        .arg(s.valor.toStringBR(2, true), s.valorRecebido.toStringBR(2, true), s.valorParc.toStringBR(2, true)));
}

// Without a current cell the name is empty, so comparisons with a column name simply fail.
QString TFrmManutencaoContasReceber::colunaAtual() const
{
    const QModelIndex i = GridReceber->currentIndex();
    return i.isValid() ? QString::fromLatin1(gradeManutReceber()[static_cast<size_t>(i.column())].coluna) : QString();
}

// Replaces the customer code in the current cell with one picked from the customer search. It does
// nothing on a cell the model does not allow to be edited, so the search never opens for a choice
// that could not be written.
void TFrmManutencaoContasReceber::PesquisarCliente()
{
    const QModelIndex i = GridReceber->currentIndex();
    if (!i.isValid() || !(modelo->flags(i) & Qt::ItemIsEditable)) return;
    // an editor open on the cell is left first (the grid takes the focus back), so the choice is
    // what gets written
    GridReceber->setFocus();
    const auto r = PagamentoContas::PesquisarCodigo(db_, QStringLiteral("clientes"), QStringLiteral("nome"),
                                                    QStringLiteral("Pesquisa De Clientes"),
                                                    QStringLiteral("FrmManutencaoContasRecebercodigo_cliente"), this);
    if (!r) return;
    const int linha = i.row();
    // The number is kept because the row may have moved by the time the write returns; the cursor
    // is then placed by number, not by the old row.
    const int lanc = modelo->Lancamento(linha);
    // The choice goes in through the model's edit path, as a typed value would; when that reports
    // failure the cursor is not moved on.
    if (!modelo->setData(i, r->value(QStringLiteral("codigo")), Qt::EditRole)) return;
    const int nova = modelo->LinhaDe(lanc);
    // Goes on to the document column, passing over the customer's name.
    if (nova >= 0) GridReceber->setCurrentIndex(modelo->index(nova, modelo->Coluna("documento_vendas")));
}

// Replaces the period's listing with one customer's. The dates and filter on screen are left as
// they are, so the next `AbrirQuery` returns to them. If the posting is not in the list, no row is
// selected here.
void TFrmManutencaoContasReceber::AbrirCliente(int codigoCliente, int lancamento)
{
    modelo->Carregar(SqlDoCliente(codigoCliente));
    for (int r = 0; r < modelo->rowCount(); ++r)
        if (modelo->Lancamento(r) == lancamento) {
            GridReceber->setCurrentIndex(modelo->index(r, 1));
            break;
        }
    GridReceber->setFocus();
}

void TFrmManutencaoContasReceber::ProdutosClick()
{
    const int linha = GridReceber->currentIndex().row();
    const int lanc = modelo->Lancamento(linha);
    if (lanc == 0) return;
    // A receivable without a sale has no products to show, so no window is opened.
    const auto venda = VendaDoReceber(db_, lanc);
    if (!venda) return;
    TFrmManutencaoContasReceber2 janela(ProdutosDaVenda(db_, *venda), modelo->Valor(linha, "nome_cliente").toString(), this);
    // opened by F9: the Esc typed right behind the key closes it, not the maintenance behind
    funcoes::ExecutarModalDigitado(janela);
}

// F6 has two meanings. With an editor open on the customer code it searches customers for that
// cell; with no editor open it searches receivables; in an editor on another column it goes to the
// base class. Esc closes the window only when no cell is being edited, so that leaving an edit
// does not also leave the window.
void TFrmManutencaoContasReceber::keyPressEvent(QKeyEvent* e)
{
    // A cell's editor is a child of the grid that has the focus.
    QWidget* foco = QApplication::focusWidget();
    const bool editando = foco && foco != GridReceber && GridReceber->isAncestorOf(foco);
    if (e->key() == Qt::Key_Escape && !editando) close();
    else if (e->key() == Qt::Key_F2) IncluirClick();
    else if (e->key() == Qt::Key_F3) ExcluirClick();
    else if (e->key() == Qt::Key_F6 && editando && colunaAtual() == QLatin1String("codigo_cliente")) PesquisarCliente();
    else if (e->key() == Qt::Key_F6 && !editando) PesquisarClick();
    else if (e->key() == Qt::Key_F9) ProdutosClick();
    else QWidget::keyPressEvent(e);
}

// Shows products that were already read, so this dialog needs no database connection. Each one
// becomes a row of texts in the order of the headers, and the grid cannot be edited.
TFrmManutencaoContasReceber2::TFrmManutencaoContasReceber2(const std::vector<ProdutoContaReceber>& produtos,
                                                           const QString& cliente, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmManutencaoContasReceber2"));
    setWindowTitle(QStringLiteral("Contas A Receber - Produtos") + QStringLiteral(" - Cliente: ") + cliente.trimmed());
    auto* m = new QStandardItemModel(0, 6, this);
    m->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"),
                                  QStringLiteral("Valor UN"), QStringLiteral("QTD"), QStringLiteral("Valor Total")});
    for (const ProdutoContaReceber& p : produtos) {
        QList<QStandardItem*> linha;
        for (const QString& t : {p.codigo, p.nome, p.un, p.valorUn.toStringBR(2, true), p.qtd.toStringBR(2, true),
                                 p.valorTotal.toStringBR(2, true)}) {
            auto* i = new QStandardItem(t);
            linha << i;
        }
        // Columns 3 to 5 hold the unit value, quantity and total, aligned right as numbers. The
        // range depends on the order of the texts above.
        for (int c = 3; c < 6; ++c) linha[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The model takes ownership of the row's items, and the dialog owns the model, so nothing
        // here needs to be deleted by hand.
        m->appendRow(linha);
    }
    GridProdutos = new QTableView(this);
    GridProdutos->setModel(m);
    GridProdutos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridProdutos->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The product name, column 1, takes the width the other columns leave.
    GridProdutos->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GridProdutos);
    resize(760, 420);
}

}  // namespace ContasReceber
