/*
 * Takes the user from finding a supplier or document to paying the marked accounts. A supplier
 * code, a document number or a double click in the period list leads to contaAberta, which swaps
 * the period list for the account's rows and totals. The marking handlers change escolha and then
 * call totalizar, because the grid model reads escolha directly and must be told to refresh.
 * FecharContaClick passes the rows and bank lines to the payment dialog, and resetar returns the
 * window to its starting state. An enabled abrir_conta doubles as the flag that no account is
 * open.
 */
#include "finance/payables/ui/frm_pagamento_contas.h"
#include "shell/ui/modal.h"

#include "cash/contexto_caixa.h"
#include "finance/payables/ui/frm_pagamento_contas2.h"
#include "finance/payables/ui/pesquisa_codigo.h"
#include "finance/payables/ui/produtos_conta.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/dica_foco.h"
#include "shell/ui/letras_da_janela.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QStatusBar>
#include <QVBoxLayout>

namespace PagamentoContas {

// Points at the window built last. The destructor sets it back to null, and nothing is owned
// through it.
TFrmPagamentoContas* FrmPagamentoContas = nullptr;

namespace {

// The order is the column order that data() answers by number. A title moved or added needs its
// case changed there, and the right alignment of column 3 belongs to "Valor".
const char* const kColunasEscolha[] = {"Vencimento", "Documento", "ABC",      "Valor",   "Emissão",
                                       "Tipo De Baixa", "Nº Lanc.", "Despesa", "Historico"};
QString dataEscolha(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
// A blank, half-typed or impossible date gives nullopt, so callers have one thing to test: an
// empty field and 31/02/2024 look the same to them.
std::optional<QDate> campoDataEscolha(const QLineEdit* e)
{
    const QDate d = QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

}  // namespace

// Counted from the title array, so the headers and the number of columns cannot drift apart.
int ModeloEscolha::columnCount(const QModelIndex&) const { return static_cast<int>(std::size(kColunasEscolha)); }

QVariant ModeloEscolha::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < columnCount())
        return QString::fromUtf8(kColunasEscolha[s]);
    // The base class supplies the row numbers of the vertical header.
    return QAbstractTableModel::headerData(s, o, role);
}

// The row is looked up in escolha when the view asks for it, with no copy in between. The row
// check covers a view still asking for a row that escolha has already dropped.
QVariant ModeloEscolha::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const Financeiro::ContaMarcada& c = escolha_->Contas()[static_cast<size_t>(i.row())];
    if (role == Qt::TextAlignmentRole && i.column() == 3) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    switch (i.column()) {
    case 0: return dataEscolha(c.vencimento);
    case 1: return c.documento;
    case 2: return c.abc;
    case 3: return c.valor.toStringBR(2, true);
    case 4: return dataEscolha(c.emissao);
    // A partial mark shows its amount beside the letter, so a row marked P for 150 shows both.
    // Other marks show their single character, and a blank mark is trimmed to an empty cell.
    case 5: return c.marca == u'P' ? QStringLiteral("P  %1").arg(c.parcial.toStringBR(2, true)) : QString(c.marca).trimmed();
    case 6: return c.lancamento;
    case 7: return c.nomeDespesa;
    case 8: return c.historico;
    }
    return {};
}

// escolha changes its rows without telling the model, so the whole model is reset. A reset also
// drops the view's current row, which is why totalizar saves and restores it.
void ModeloEscolha::Atualizar()
{
    beginResetModel();
    endResetModel();
}

// Builds the widgets, connects them, and only then restores the station's period choice and calls
// resetar. That order matters because resetar touches the fields, panels and models made above it.
// The copied QSqlDatabase shares the caller's connection.
TFrmPagamentoContas::TFrmPagamentoContas(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    FrmPagamentoContas = this;
    setObjectName(QStringLiteral("FrmPagamentoContas"));
    setWindowTitle(QStringLiteral("Pagamento de Contas"));
    setWindowState(windowState() | Qt::WindowMaximized);  // a maximised child of the main window
    // opened as "Efetuar o pagamento?" is answered: the cash typed right behind the answer reaches it
    mostrarPagamento = [](TFrmPagamentoContas2& d) { return funcoes::ExecutarModalDigitado(d) == QDialog::Accepted; };

    auto* principal = new QWidget(this);
    auto* cab = new QGridLayout;
    codigo_fornecedor = new QLineEdit(principal);
    codigo_fornecedor->setObjectName(QStringLiteral("codigo_fornecedor"));
    codigo_fornecedor->setMaxLength(9);
    // Nine digits at most keeps the code within an int, so the later toInt() calls cannot
    // overflow.
    codigo_fornecedor->setValidator(new QIntValidator(0, 999999999, codigo_fornecedor));
    codigo_fornecedor->setToolTip(QStringLiteral("Tecle [F6] Para Pesquisar"));
    nome_fornecedor = new QLabel(principal);
    abrir_conta = new QPushButton(QStringLiteral("Abrir &Conta"), principal);
    abrir_gaveta = new QPushButton(QStringLiteral("Abrir &Gaveta"), principal);
    pes_documento = new QCheckBox(QStringLiteral("Pesquisar por documento"), principal);
    n_documento = new QLineEdit(principal);
    n_documento->setObjectName(QStringLiteral("n_documento"));
    n_documento->setValidator(new QIntValidator(0, 999999999, n_documento));
    n_documento->setEnabled(false);
    utilizar_periodo = new QCheckBox(QStringLiteral("Utilizar Periodo?"), principal);
    De = new QLineEdit(principal);
    Ate = new QLineEdit(principal);
    // text() leaves out the unfilled positions of the mask, so an untouched date reads as "//" and
    // not as an empty string.
    for (QLineEdit* e : {De, Ate}) e->setInputMask(QStringLiteral("99/99/9999;_"));
    cab->addWidget(new QLabel(QStringLiteral("Código"), principal), 0, 0);
    cab->addWidget(codigo_fornecedor, 0, 1);
    cab->addWidget(new QLabel(QStringLiteral("Fornecedor"), principal), 0, 2);
    cab->addWidget(nome_fornecedor, 0, 3);
    cab->addWidget(abrir_conta, 0, 4);
    cab->addWidget(abrir_gaveta, 0, 5);
    cab->addWidget(pes_documento, 1, 0, 1, 2);
    cab->addWidget(n_documento, 1, 2);
    cab->addWidget(utilizar_periodo, 1, 3);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("De: "), principal));
    periodo->addWidget(De);
    periodo->addWidget(new QLabel(QStringLiteral("Até: "), principal));
    periodo->addWidget(Ate);
    cab->addLayout(periodo, 1, 4, 1, 2);

    painelPeriodo = new QWidget(principal);
    auto* vp = new QVBoxLayout(painelPeriodo);
    vp->setContentsMargins(0, 0, 0, 0);
    GridContasPagar = new QTableView(painelPeriodo);
    contasPeriodo = new ModeloContasPeriodo(this);
    GridContasPagar->setModel(contasPeriodo);
    GridContasPagar->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridContasPagar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vp->addWidget(GridContasPagar);

    painelPagar = new QWidget(principal);
    auto* vg = new QVBoxLayout(painelPagar);
    vg->setContentsMargins(0, 0, 0, 0);
    GridPagar = new QTableView(painelPagar);
    // The model keeps the address of escolha, so that object has to be refilled in place and never
    // replaced by another one.
    modelo_ = new ModeloEscolha(&escolha, this);
    GridPagar->setModel(modelo_);
    GridPagar->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPagar->setSelectionMode(QAbstractItemView::ExtendedSelection);
    GridPagar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vg->addWidget(GridPagar);

    painelTotais = new QWidget(principal);
    auto* tot = new QFormLayout(painelTotais);
    // The member pointer comes in by reference, so one call creates the field, adds its row and
    // fills the member. The last argument makes the field read-only.
    const auto valor = [&](funcoes::EditorValor*& e, const char* nome, const char* rotulo, bool ro) {
        e = new funcoes::EditorValor(QString::fromLatin1(nome), painelTotais, ro);
        e->DefinirRotulo(QString::fromUtf8(rotulo));
        tot->addRow(QString::fromUtf8(rotulo), e);
    };
    valor(total_pagar, "total_pagar", "Total A Pagar", true);
    valor(total_pago, "total_pago", "Total Pago", true);
    valor(valor_parcial, "valor_parcial", "Valor Parcial", false);
    alterar_vencimento = new QLineEdit(painelTotais);
    alterar_vencimento->setObjectName(QStringLiteral("alterar_vencimento"));
    alterar_vencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    tot->addRow(QStringLiteral("Alterar Vencimento"), alterar_vencimento);
    valor(valor_baixar, "valor_baixar", "Valor Baixar", false);
    auto* botoes = new QHBoxLayout;
    const auto botao = [&](QPushButton*& b, const char* texto) {
        b = new QPushButton(QString::fromUtf8(texto), painelTotais);
        botoes->addWidget(b);
    };
    botao(baixar_total, "Baixar Total");
    botao(baixar_parcial, "Baixar Parcial");
    botao(baixar_valor, "Baixar Valor");
    botao(fechar_conta, "Fechar Conta");
    tot->addRow(botoes);

    auto* v = new QVBoxLayout(principal);
    v->addLayout(cab);
    v->addWidget(painelPeriodo, 1);
    v->addWidget(painelPagar, 1);
    v->addWidget(painelTotais);
    status = new QStatusBar(principal);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    v->addWidget(status);
    funcoes::DicaAoFocar(codigo_fornecedor, status, QStringLiteral("Tecle [F6] Para Pesquisar"));

    // The pages come back ready built. Their parts are kept as members because OQueComprouClick
    // loads produtos and turns to page 1.
    const auto pp = MontarPaginasProdutos(this, principal);
    paginas = pp.paginas;
    GridProdutos = pp.grid;
    produtos = pp.modelo;
    voltar = pp.voltar;

    connect(abrir_conta, &QPushButton::clicked, this, &TFrmPagamentoContas::AbrirContaClick);
    connect(codigo_fornecedor, &QLineEdit::editingFinished, this, &TFrmPagamentoContas::CodigoFornecedorEditado);
    // Bound to toggled, not clicked, so that unticking the box from code, as DocumentoExit does,
    // also disables and empties the number field.
    connect(pes_documento, &QCheckBox::toggled, this, [this](bool marcado) {
        n_documento->setEnabled(marcado);
        if (!marcado) n_documento->clear();
    });
    connect(n_documento, &QLineEdit::editingFinished, this, &TFrmPagamentoContas::DocumentoExit);
    connect(utilizar_periodo, &QCheckBox::clicked, this, &TFrmPagamentoContas::UtilizarPeriodoClick);
    connect(De, &QLineEdit::editingFinished, this, &TFrmPagamentoContas::AbrirPeriodo);
    connect(Ate, &QLineEdit::editingFinished, this, &TFrmPagamentoContas::AbrirPeriodo);
    connect(GridContasPagar, &QTableView::doubleClicked, this, &TFrmPagamentoContas::PeriodoDuploClique);
    connect(GridPagar, &QTableView::doubleClicked, this, &TFrmPagamentoContas::CelulaDuploClique);
    connect(baixar_total, &QPushButton::clicked, this, &TFrmPagamentoContas::BaixarTotalClick);
    connect(baixar_parcial, &QPushButton::clicked, this, &TFrmPagamentoContas::BaixarParcialClick);
    connect(baixar_valor, &QPushButton::clicked, this, &TFrmPagamentoContas::BaixarValorClick);
    connect(fechar_conta, &QPushButton::clicked, this, &TFrmPagamentoContas::FecharContaClick);
    // Both grids get the same action and the same slot. The slot picks its source by
    // produtosDoPeriodo_, not by the grid that was clicked.
    for (QTableView* g : {GridContasPagar, GridPagar}) {
        auto* comprou = new QAction(QStringLiteral("O Que Comprou ?"), g);
        g->setContextMenuPolicy(Qt::ActionsContextMenu);
        g->addAction(comprou);
        connect(comprou, &QAction::triggered, this, &TFrmPagamentoContas::OQueComprouClick);
    }

    // setChecked does not emit clicked, so restoring the stored choice neither writes it back nor
    // runs UtilizarPeriodoClick. The resetar call below then shows and loads the period list if
    // the box is ticked.
    utilizar_periodo->setChecked(UsaGradePagamento(db_, funcoes::NumeroEstacao()));
    resetar();
}

TFrmPagamentoContas::~TFrmPagamentoContas()
{
    // The pointer is cleared only if it still names this window, so destroying an older one does
    // not lose a newer one.
    if (FrmPagamentoContas == this) FrmPagamentoContas = nullptr;
}

bool TFrmPagamentoContas::periodoLigado() const { return utilizar_periodo->isChecked(); }

// Runs on a user's click only. It stores the choice for this station, shows or hides the period
// list and, when switched on, starts the period at today.
void TFrmPagamentoContas::UtilizarPeriodoClick()
{
    const bool marcado = utilizar_periodo->isChecked();
    // The station's choice is kept; a failure to store it changes nothing else.
    try {
        GravarGradePagamento(db_, funcoes::NumeroEstacao(), marcado);
    } catch (const std::exception&) {
    }
    // With an account open the list stays hidden even if the box is ticked, because the account's
    // rows take its place.
    painelPeriodo->setVisible(marcado && abrir_conta->isEnabled());
    if (marcado) {
        const QString hoje = UFuncoesCaixa::RelogioNegocio::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
        // setText does not emit editingFinished, so the list has to be loaded by the explicit call
        // below.
        De->setText(hoje);
        Ate->setText(hoje);
        AbrirPeriodo();
    }
}

// Either date field triggers this on being left. Nothing is loaded until both hold a real date, so
// the previous list stays while the period is incomplete.
void TFrmPagamentoContas::AbrirPeriodo()
{
    const auto de = campoDataEscolha(De), ate = campoDataEscolha(Ate);
    if (!de || !ate) return;
    contasPeriodo->Carregar(db_, *de, *ate);
    produtosDoPeriodo_ = true;
}

// Opens the account of the clicked row as if its supplier had been typed: fill in the code, check
// it, then open it.
void TFrmPagamentoContas::PeriodoDuploClique()
{
    const QModelIndex i = GridContasPagar->currentIndex();
    if (!i.isValid()) return;
    // Column 3 of the period model is read as the supplier code, so reordering that model breaks
    // this line. A cell that is not a number gives 0 and stops here.
    const int fornecedor = contasPeriodo->data(contasPeriodo->index(i.row(), 3)).toInt();
    if (fornecedor <= 0) return;
    codigo_fornecedor->setText(QString::number(fornecedor));
    CodigoFornecedorEditado();
    AbrirContaClick();
}

// Looks up the supplier's name for the typed code. An empty code just clears the name, and an
// unknown one clears both fields and brings the focus back.
void TFrmPagamentoContas::CodigoFornecedorEditado()
{
    const QString codigo = codigo_fornecedor->text().trimmed();
    if (codigo.isEmpty()) {
        nome_fornecedor->clear();
        return;
    }
    const auto nome = NomeDoCodigo(db_, QStringLiteral("fornecedores"), QStringLiteral("nome"), codigo);
    if (!nome) {
        // Emptied before the message appears, so a focus change caused by the message cannot check
        // the same refused code again.
        codigo_fornecedor->clear();
        nome_fornecedor->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo_fornecedor->setFocus();
        return;
    }
    nome_fornecedor->setText(*nome);
    // Bank lines typed for one supplier must not be carried into the payment of another.
    TmpPagamentos.clear();
}

// Leaving the search without a choice keeps what was typed. A chosen row supplies both code and
// name, so no second lookup is made here.
void TFrmPagamentoContas::PesquisarFornecedor()
{
    const auto r = PesquisarCodigo(db_, QStringLiteral("fornecedores"), QStringLiteral("nome"),
                                   QStringLiteral("Pesquisa De Fornecedor"), QStringLiteral("FrmPagamentoContasFornecedor"),
                                   this);
    if (!r) return;
    codigo_fornecedor->setText(r->value(QStringLiteral("codigo")).toString());
    nome_fornecedor->setText(r->value(QStringLiteral("nome")).toString());
    TmpPagamentos.clear();
    abrir_conta->setFocus();
}

// Common end of both ways of opening an account, called once escolha holds its rows. It locks the
// supplier, swaps the panels and starts with no bank lines.
void TFrmPagamentoContas::contaAberta()
{
    produtosDoPeriodo_ = false;
    codigo_fornecedor->setEnabled(false);
    abrir_conta->setEnabled(false);
    painelPagar->setVisible(true);
    painelTotais->setVisible(true);
    painelPeriodo->setVisible(false);
    TmpPagamentos.clear();
    totalizar();
    // Has to follow totalizar, whose model reset drops the current row.
    Focar(0);
    GridPagar->setFocus();
}

// Opens the account of the supplier in the code field. If escolha refuses, the grid is redrawn
// from what it then holds, the reason is shown and the window stays ready for another code.
void TFrmPagamentoContas::AbrirContaClick()
{
    if (codigo_fornecedor->text().trimmed().isEmpty()) {
        nome_fornecedor->clear();
        funcoes::Alerta(QStringLiteral("Código Do Fornecedor não Foi informado !"));
        codigo_fornecedor->setFocus();
        return;
    }
    try {
        escolha.AbrirFornecedor(db_, codigo_fornecedor->text().toInt());
    } catch (const EEscolha& e) {
        modelo_->Atualizar();
        funcoes::Aviso(e.Message());
        codigo_fornecedor->setFocus();
        return;
    }
    contaAberta();
}

// Opens an account by document number instead of by supplier. The supplier fields are then filled
// in from the rows found.
void TFrmPagamentoContas::DocumentoExit()
{
    const QString texto = n_documento->text().trimmed();
    if (texto.isEmpty()) {
        // Unticking fires the toggled handler, which disables the number field.
        pes_documento->setChecked(false);
        return;
    }
    // An account is already open, and leaving this field must not replace its rows and marks.
    if (!abrir_conta->isEnabled()) return;
    try {
        escolha.AbrirDocumento(db_, texto.toInt());
    } catch (const EEscolha& e) {
        modelo_->Atualizar();
        funcoes::Aviso(e.Message());
        n_documento->clear();
        n_documento->setFocus();
        return;
    }
    // front() needs at least one row, so this relies on AbrirDocumento throwing when it finds
    // none. The name is looked up before contaAberta disables the code field.
    codigo_fornecedor->setText(QString::number(escolha.Contas().front().codigoFornecedor));
    CodigoFornecedorEditado();
    contaAberta();
}

// Row the marking buttons act on. Without a current row it falls back to the first one, and it
// gives -1 only when the list is empty.
int TFrmPagamentoContas::Focado() const
{
    const QModelIndex i = GridPagar->currentIndex();
    return i.isValid() ? i.row() : (escolha.Contas().empty() ? -1 : 0);
}

// A row outside the list is ignored, so callers may pass on the -1 from Focado without testing it.
void TFrmPagamentoContas::Focar(int linha)
{
    if (linha < 0 || linha >= modelo_->rowCount()) return;
    GridPagar->setCurrentIndex(modelo_->index(linha, 0));
}

// To be called after each change to the marks. It keeps the sums in totais, where FecharContaClick
// reads them, and redraws the grid.
void TFrmPagamentoContas::totalizar()
{
    // Read before Atualizar, whose reset would lose it: with row 4 current, the user is still on
    // row 4 afterwards.
    const int f = Focado();
    totais = escolha.Totais();
    total_pagar->DefinirValor(totais.aPagar);
    total_pago->DefinirValor(totais.pago);
    modelo_->Atualizar();
    Focar(f);
}

void TFrmPagamentoContas::CelulaDuploClique()
{
    const int f = Focado();
    if (f < 0) return;
    escolha.Alternar(static_cast<size_t>(f));
    totalizar();
}

void TFrmPagamentoContas::BaixarTotalClick()
{
    const int f = Focado();
    if (f < 0) return;
    escolha.BaixarTotal(static_cast<size_t>(f));
    totalizar();
}

// Marks part of the current row as paid, optionally with a new due date. If a check fails, the
// typed values stay in place for correction.
void TFrmPagamentoContas::BaixarParcialClick()
{
    const int f = Focado();
    if (f < 0) return;
    if (!funcoes::ConferirValores({valor_parcial})) return;
    std::optional<QDate> venc;
    // An untouched date reads as "//", so the slashes are removed before testing for blank. Blank
    // passes nullopt, while a half-typed date is refused.
    if (!alterar_vencimento->text().remove(u'/').trimmed().isEmpty()) {
        venc = campoDataEscolha(alterar_vencimento);
        if (!venc) {
            funcoes::Alerta(QStringLiteral("Data inválida !"));
            alterar_vencimento->setFocus();
            return;
        }
    }
    try {
        escolha.BaixarParcial(static_cast<size_t>(f), valor_parcial->Valor(), venc);
    } catch (const EEscolha& e) {
        funcoes::Alerta(e.Message());
        valor_parcial->setFocus();
        return;
    }
    valor_parcial->DefinirValor(Currency());
    alterar_vencimento->clear();
    totalizar();
    GridPagar->setFocus();
    // Moves on to the next row so that several can be marked in turn. In a list of five, row 2
    // leads to row 3, and the last row, 4, stays current.
    if (f + 1 < modelo_->rowCount()) Focar(f + 1);
}

// Hands one amount to escolha to be settled over the list, whichever row is current. An empty
// field is refused here, and other refusals come from ConferirValores or escolha.
void TFrmPagamentoContas::BaixarValorClick()
{
    if (valor_baixar->text().trimmed().isEmpty()) {
        funcoes::Alerta(QStringLiteral("Valor Baixar não informado !"));
        valor_baixar->setFocus();
        return;
    }
    if (!funcoes::ConferirValores({valor_baixar})) return;
    try {
        escolha.BaixarValor(valor_baixar->Valor());
    } catch (const EEscolha& e) {
        funcoes::Alerta(e.Message());
        valor_baixar->setFocus();
        return;
    }
    valor_baixar->clear();
    totalizar();
    fechar_conta->setFocus();
}

// Answering no discards the marks and closes the account unpaid. Answering yes needs a paid total
// above zero before the payment dialog opens.
void TFrmPagamentoContas::FecharContaClick()
{
    // Refreshes totais first, because the test for a paid total below reads it.
    totalizar();
    if (!funcoes::Pergunta(QStringLiteral("Efetuar o pagamento?"))) {
        escolha.LimparMarcas();
        resetar();
        return;
    }
    if (totais.pago <= Currency()) {
        funcoes::Aviso(QStringLiteral("Nenhuma Conta Baixada !"));
        painelPeriodo->setVisible(periodoLigado() && abrir_conta->isEnabled());
        return;
    }
    // The dialog gets the address of TmpPagamentos and edits that list directly, so bank lines
    // typed before a cancel are there again the next time it opens.
    TFrmPagamentoContas2 dialogo(db_, escolha.Contas(), Focado(), &TmpPagamentos, this);
    // Acceptance alone is not enough: the dialog must also have received a lot number from the
    // payment.
    const bool pago = mostrarPagamento(dialogo) && dialogo.lote > 0;
    if (!pago) return;  // the account stays open with its marks and bank lines
    resetar();
    funcoes::Aviso(kSucesso);
}

// Shows the products of the selected entry. The entry number comes from the period list or from
// the open account, depending on produtosDoPeriodo_.
void TFrmPagamentoContas::OQueComprouClick()
{
    int lancamento = 0;
    if (produtosDoPeriodo_) {
        const QModelIndex i = GridContasPagar->currentIndex();
        // Column 6 of the period model is read as the entry number, so it is tied to that model's
        // column order.
        if (i.isValid()) lancamento = contasPeriodo->data(contasPeriodo->index(i.row(), 6)).toInt();
    } else if (const int f = Focado(); f >= 0) {
        lancamento = escolha.Contas()[static_cast<size_t>(f)].lancamento;
    }
    // If the load reports failure, the current page stays up.
    if (!CarregarProdutosConta(db_, lancamento, produtos)) return;
    paginas->setCurrentIndex(1);
}

// Returns to the state with no account open. The constructor uses it for the first display, and
// FecharContaClick after a payment or a refusal to pay.
void TFrmPagamentoContas::resetar()
{
    // The rows go first and the model is reset right after, so the grid does not keep rows that
    // escolha no longer has.
    escolha.Contas().clear();
    totais = {};
    modelo_->Atualizar();
    codigo_fornecedor->clear();
    nome_fornecedor->clear();
    codigo_fornecedor->setEnabled(true);
    abrir_conta->setEnabled(true);
    painelPagar->setVisible(false);
    painelTotais->setVisible(false);
    n_documento->clear();
    valor_parcial->DefinirValor(Currency());
    valor_baixar->clear();
    alterar_vencimento->clear();
    TmpPagamentos.clear();
    painelPeriodo->setVisible(periodoLigado());
    if (periodoLigado()) {
        // Valid dates are kept between accounts. Today is filled in only when either one is
        // missing, and the list is reloaded in both cases.
        if (!campoDataEscolha(De) || !campoDataEscolha(Ate)) {
            const QString hoje = UFuncoesCaixa::RelogioNegocio::Hoje().toString(QStringLiteral("dd/MM/yyyy"));
            De->setText(hoje);
            Ate->setText(hoje);
        }
        AbrirPeriodo();
    }
    codigo_fornecedor->setFocus();
}

// Closing with an account open first goes through the same question and payment steps as the
// button.
void TFrmPagamentoContas::closeEvent(QCloseEvent* e)
{
    if (!abrir_conta->isEnabled()) FecharContaClick();
    QWidget::closeEvent(e);
}

void TFrmPagamentoContas::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // close() goes through closeEvent, so Escape also asks about an open account.
        close();
        return;
    }
    // a code typed and not yet left is checked as leaving it does: refused, its warning is told
    // alone, not over the search
    if (e->key() == Qt::Key_F6 && codigo_fornecedor->hasFocus() && codigo_fornecedor->isEnabled()) {
        if (funcoes::SairDoCampo(codigo_fornecedor)) PesquisarFornecedor();
        return;
    }
    // Enter moves to the next field as Tab does, so the form can be filled in from the keyboard.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace PagamentoContas
