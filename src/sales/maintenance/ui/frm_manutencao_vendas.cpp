/*
 * Shows the sales of a period in a grid and opens, from the selected sale, modal windows for its
 * items and returns, its services and its payment. The grids share one model over rows of records,
 * with hooks that decide colour and editing and take typed text. Most edits go straight to
 * database functions that answer with a message, and the window then reads its rows again instead
 * of patching the model. Quantities to return are the exception: they stay as marks in the items
 * window, shared by reference with the lot and size dialog, until a return posts them. The list is
 * read again after its windows close, so rows and pointers taken from a model must not be kept
 * across a reload.
 */
#include "sales/maintenance/ui/frm_manutencao_vendas.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "platform/settings.h"
#include "finance/slips/ui/frm_criacao_boletos.h"
#include "invoicing/nfe/pesquisas_gerais.h"
#include "products/ui/frmconsultapreco.h"
#include "sales/fiscal/conversao_fiscal.h"
#include "sales/maintenance/estorno_devolucao.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"
#include "sales/posting/estorno.h"
#include "sales/print/impressao_venda.h"
#include "sales/print/impressos_extras.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/funcoes_grade.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace UFuncoesVendas {

namespace {

// The literals in these sources are UTF-8, so a label such as "Não" keeps its accent only when it
// is decoded as such. Field names go through here too, which gives one way of turning a literal
// into a QString.
QString Fm(const char* t) { return QString::fromUtf8(t); }
// The program's sale screen, as the menu opens it: a child window without border filling the area,
// opened on the copy (its `vVendaDuplicada`, read as it starts).
struct TelaVendaDoPrograma : AberturaTelaVenda {
    // Looks the screen up by its form name each time it is asked, so no pointer to a window that
    // the user may have closed is held here.
    bool Aberta() const override { return shell::FormAberto(Fm("TFrmInclusaoVendas")) != nullptr; }
    void AbrirDuplicada() override
    {
        shell::AbrirForm(Fm("TFrmInclusaoVendas"), shell::vUserControl(), Fm("Manutenção de Vendas - Botão duplicar"),
                         [](QWidget* tela) {
                             tela->setProperty("vVendaDuplicada", true);
                             tela->setWindowFlag(Qt::FramelessWindowHint, true);
                             tela->setWindowState(tela->windowState() | Qt::WindowMaximized);
                             // Inside the MDI area the frame that has to grow is the subwindow
                             // around the screen, not the screen itself. The test covers a screen
                             // that has no such subwindow, where the window state set above is
                             // what counts.
                             if (QMdiSubWindow* s = funcoes::JanelaMdiDe(tela)) s->showMaximized();
                         });
    }
};
TelaVendaDoPrograma g_telaPadrao;
// Points at the default screen or at one put there by DefinirAberturaTelaVenda, and is not null in
// either case, so DuplicarClick dereferences it without a test.
AberturaTelaVenda* g_tela = &g_telaPadrao;

// Ties a key to a window and returns the shortcut, which is owned by that window and goes away
// with it. A shortcut takes no notice of a button's enabled state, so callers whose command can be
// disabled test the button or action inside the function they pass.
QShortcut* atalho(QWidget* w, const QKeySequence& k, std::function<void()> f)
{
    auto* s = new QShortcut(k, w);
    // The list lives beside other child windows in one main window. With Qt's default window-wide
    // context, two of them using the same key would make it ambiguous and neither would get it;
    // this context limits the key to the window that holds the focus.
    s->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(s, &QShortcut::activated, w, std::move(f));
    return s;
}

// Meant for display: " s" becomes "Sim" and "n" becomes "Não", while other text comes back exactly
// as it was given, spaces included. The record keeps its letter, so code that tests the field must
// go on comparing with "S".
QString textoSimNao(const QString& v)
{
    const QString t = v.trimmed().toUpper();
    return t == QLatin1String("S") ? Fm("Sim") : t == QLatin1String("N") ? Fm("Não") : v;
}

}  // namespace

// Passing null restores the default screen. The pointer is kept without ownership, so an object
// given here has to outlive its use or be replaced before it is destroyed.
void DefinirAberturaTelaVenda(AberturaTelaVenda* tela) { g_tela = tela ? tela : &g_telaPadrao; }

ModeloRegistros::ModeloRegistros(std::vector<Coluna> colunas, QObject* parent)
    : QAbstractTableModel(parent), colunas_(std::move(colunas))
{
}

// Replaces the rows as a whole. The reset drops the view's current index and makes pointers
// obtained from Linha dangle, which is why callers note the current row first, copy the key they
// need and select a row again afterwards.
void ModeloRegistros::Definir(std::vector<Registro> linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

// Returns null for a row outside the list, including the -1 of an invalid index. The pointer goes
// into the model's own vector and holds until the next Definir.
const Registro* ModeloRegistros::Linha(int i) const
{
    return i >= 0 && i < int(linhas_.size()) ? &linhas_[size_t(i)] : nullptr;
}

// Answers in a fixed order: the cell's text first, then the extra hook, then right alignment for
// amounts, and last the row's colour. A role answered early does not reach the later steps, so the
// hook can override alignment and colour but not the text.
QVariant ModeloRegistros::data(const QModelIndex& i, int role) const
{
    const Registro* r = Linha(i.row());
    if (!r || i.column() >= int(colunas_.size())) return {};
    const Coluna& c = colunas_[size_t(i.column())];
    // Editing starts from the same formatted text that is displayed. What comes back through
    // setData is therefore text as well, and the windows parse it themselves.
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // A null field shows as an empty cell; without this test a null amount would go through
        // the number formatting below as if it held a value.
        if (r->Nulo(c.campo)) return QString();
        switch (c.tipo) {
        case Coluna::Dinheiro: return r->Moeda(c.campo).toStringBR(2, true);
        case Coluna::Quantidade: return r->Numero(c.campo).toCurrency().toStringBR(2, true);
        case Coluna::Data: return r->Data(c.campo).toString(Fm("dd/MM/yyyy"));
        case Coluna::Texto: return c.campo == QLatin1String("lancado") ? textoSimNao(r->Texto(c.campo)) : r->Texto(c.campo);
        }
    }
    if (extra) {
        const QVariant v = extra(*r, i.column(), role);
        // An invalid variant means that the hook has nothing to say about this cell and role, and
        // the lookup goes on. That lets a hook answer two roles of one column and ignore the rest.
        if (v.isValid()) return v;
    }
    if (role == Qt::TextAlignmentRole && (c.tipo == Coluna::Dinheiro || c.tipo == Coluna::Quantidade))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (!cor) return {};
    const CorVenda v = cor(*r);
    if (!v.definida) return {};
    if (role == Qt::BackgroundRole) return v.fundo;
    if (role == Qt::ForegroundRole) return v.texto;
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(v.negrito);
        return f;
    }
    return {};
}

QVariant ModeloRegistros::headerData(int s, Qt::Orientation o, int role) const
{
    // Titles are given for the horizontal header alone. The vertical header falls to the base
    // class, which numbers the rows from 1.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s < int(colunas_.size())) return colunas_[size_t(s)].titulo;
    return QAbstractTableModel::headerData(s, o, role);
}

// A cell opens for editing when two conditions agree: its column was declared editable and the
// podeEditar hook accepts this record and column. With no hook set, the grid is read-only whatever
// the columns say.
Qt::ItemFlags ModeloRegistros::flags(const QModelIndex& i) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(i);
    const Registro* r = Linha(i.row());
    if (r && colunas_[size_t(i.column())].editavel && podeEditar && podeEditar(*r, i.column())) f |= Qt::ItemIsEditable;
    return f;
}

// Hands the typed text to the editado hook and stores nothing itself. The hook usually reloads the
// rows, which destroys the record passed by reference, so a hook must copy the key out of it
// before it writes or reloads. True means that the text was delivered, not that it was accepted: a
// refusal is told to the user by the hook.
bool ModeloRegistros::setData(const QModelIndex& i, const QVariant& v, int role)
{
    const Registro* r = Linha(i.row());
    if (role != Qt::EditRole || !r || !editado) return false;
    editado(*r, i.column(), v.toString());
    return true;
}

// ---- refund split -------------------------------------------------------------------------------

TFrmManutencaoVendas5::TFrmManutencaoVendas5(Currency total, const QString& historico, QWidget* parent)
    : QDialog(parent), total_(total)
{
    setWindowTitle(Fm("Sangria De Caixa"));
    auto* form = new QFormLayout(this);
    dinheiro = new funcoes::EditorValor(Fm("Dinheiro"), this);
    chequeBom = new funcoes::EditorValor(Fm("Cheque Bom"), this);
    chequePre = new funcoes::EditorValor(Fm("Cheque Pré"), this);
    dinheiro->DefinirValor(total);
    auto* totalCampo = new funcoes::EditorValor(Fm("Total"), this, true);
    totalCampo->DefinirValor(total);
    form->addRow(Fm("Dinheiro"), dinheiro);
    form->addRow(Fm("Cheque Bom"), chequeBom);
    form->addRow(Fm("Cheque Pré"), chequePre);
    form->addRow(Fm("Total"), totalCampo);
    // The cut at 45 characters and the capitals affect this label alone; the text is neither
    // stored nor returned by the dialog.
    form->addRow(Fm("Histórico"), new QLabel(historico.left(45).toUpper(), this));
    auto* confirmar = new QPushButton(Fm("&Confirmar"), this);
    auto* cancelar = new QPushButton(Fm("C&ancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    form->addRow(botoes);
    connect(confirmar, &QPushButton::clicked, this, [this] { ConfirmarClick(); });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

DivisaoReembolso TFrmManutencaoVendas5::Divisao() const
{
    return {dinheiro->Valor(), chequeBom->Valor(), chequePre->Valor()};
}

// Checks in two stages: that the three fields hold readable amounts, then that the split suits the
// total. Reading the split before the first check could take a figure from a half-typed field. A
// refusal at either stage leaves the dialog open with what was typed.
void TFrmManutencaoVendas5::ConfirmarClick()
{
    if (!funcoes::ConferirValores({dinheiro, chequeBom, chequePre})) return;
    const QString recusa = ConferirDivisaoReembolso(total_, Divisao());
    if (!recusa.isEmpty()) {
        funcoes::Alerta(recusa);
        dinheiro->setFocus();
        return;
    }
    // the refund is announced by the operation once it is written, never before
    accept();
}

// A code of zero or less means that no client was picked, and it is passed on as an empty optional
// so that the caller can tell it from a chosen client.
std::optional<std::pair<int, QString>> AtendenteJanela::OutroCliente()
{
    const qint64 codigo = UFuncoesGerais::PesquisarCliente(UFuncoesGerais::TTipoPesquisa::wPesquisaDados,
                                                           UFuncoesGerais::DialogoPesquisa(db_, janela_));
    if (codigo <= 0) return std::nullopt;
    // the name goes into the return's text beside the code
    return std::pair(int(codigo), NomeDoCliente(db_, int(codigo)));
}

// Shows the price rows found by the query and gives back the price and quantity of the chosen one.
// Closing the window without confirming, or having no current row, yields an empty optional, not a
// price of zero.
std::optional<PrecoTabela> AtendenteJanela::EscolherTabelaPreco(const pesquisa::Consulta& c)
{
    TFrmTabelaPrecos t(db_, c, janela_);
    // opened by the Enter that ends a code: the Esc that picks the row may be typed right behind it
    funcoes::ExecutarModalDigitado(t);
    const int linha = t.LinhaAtual();
    if (!t.Confirma || linha < 0) return std::nullopt;
    const auto* m = t.TabelaPrecos();
    return PrecoTabela{Decimal::fromString(m->Valor(linha, Fm("preco")).toString()),
                       Decimal::fromString(m->Valor(linha, Fm("qtd")).toString())};
}

// An empty optional stands for a cancelled dialog. A confirmed one gives a split that has passed
// the dialog's own check.
std::optional<DivisaoReembolso> AtendenteJanela::Reembolso(Currency total, const QString& historico)
{
    TFrmManutencaoVendas5 d(total, historico, janela_);
    if (funcoes::ExecutarModal(d) != QDialog::Accepted) return std::nullopt;
    return d.Divisao();
}

// ---- payment of a sale of the list ------------------------------------------------------------------

TFrmManutencaoVendas3::TFrmManutencaoVendas3(PagamentoLancado pagamento, QWidget* parent)
    : QDialog(parent), pag_(std::move(pagamento))
{
    setObjectName(Fm("FrmManutencaoVendas3"));
    setWindowTitle(Fm("Inclusão De Vendas - Pagto"));
    auto* lay = new QVBoxLayout(this);
    auto* cab = new QFormLayout;
    auto* subTotal = new funcoes::EditorValor(Fm("Sub-Total"), this, true);
    subTotal->DefinirValor(pag_.SubTotal());
    desconto = new funcoes::EditorValor(Fm("Desconto"), this);
    juros = new funcoes::EditorValor(Fm("Juros"), this);
    total = new funcoes::EditorValor(Fm("Total"), this, true);
    cab->addRow(Fm("Sub-Total"), subTotal);
    cab->addRow(Fm("Desconto"), desconto);
    cab->addRow(Fm("Juros"), juros);
    cab->addRow(Fm("Total"), total);
    lay->addLayout(cab);
    auto* formas = new QFormLayout;
    // Pairs the payment's column name with its caption, and the column name is also the key in
    // valores. The two can differ: the column TICKET is shown as PIX, as in the list of sales, so
    // code must look it up as TICKET.
    const std::pair<const char*, const char*> colunas[] = {{"DINHEIRO", "Dinheiro"}, {"CHEQUE_BOM", "Cheque-Bom"},
                                                           {"CHEQUE_PRE", "Cheque-Pré"}, {"CARTAO", "Cartão"},
                                                           {"TICKET", "PIX"}, {"OUTROS", "Outros"},
                                                           {"VALE_COMPRA", "Vale Compra"}};
    for (const auto& [coluna, rotulo] : colunas) {
        auto* e = new funcoes::EditorValor(Fm(rotulo), this);
        // The stored value goes in before the signal is connected. Connected first, filling the
        // field could run the handler and call mostrar while the labels and rows that it updates
        // do not exist yet.
        e->DefinirValor(pag_.Valor(Fm(coluna)));
        valores[Fm(coluna)] = e;
        // In a sale on credit these amounts are the down payment, so "Dinheiro" is captioned
        // "Entrada - Dinheiro"; in a cash sale the plain caption stands.
        formas->addRow(pag_.Prazo() ? Fm("Entrada - ") + Fm(rotulo) : Fm(rotulo), e);
        const QString c = Fm(coluna);
        connect(e, &funcoes::EditorValor::valorAlterado, this, [this, c, e] {
            pag_.DefinirValor(c, e->Valor());
            mostrar();
        });
    }
    rotuloTroco = new QLabel(Fm("Troco"), this);
    troco = new QLabel(this);
    formas->addRow(rotuloTroco, troco);
    lay->addLayout(formas);
    auto* cartao = cartao_ = new QFormLayout;
    tipoCartao = new QComboBox(this);
    // The letters attached to the entries are what the payment receives, and the captions can be
    // reworded freely. The blank first entry lets the combo stand for no choice made.
    tipoCartao->addItem(QString(), QString());
    tipoCartao->addItem(Fm("Débito"), Fm("D"));
    tipoCartao->addItem(Fm("Crédito"), Fm("C"));
    bandeiraCartao = new QComboBox(this);
    bandeiraCartao->addItem(QString(), QString());
    bandeiraCartao->addItem(Fm("Visa"), Fm("V"));
    bandeiraCartao->addItem(Fm("Master"), Fm("M"));
    bandeiraCartao->addItem(Fm("Outros"), Fm("O"));
    tipoCartaoCredito = new QComboBox(this);
    tipoCartaoCredito->addItem(QString(), QString());
    tipoCartaoCredito->addItem(Fm("À Vista"), Fm("V"));
    tipoCartaoCredito->addItem(Fm("Parcelado"), Fm("P"));
    parcelasCartao = new QLineEdit(this);
    totalRecebeCartao = new QLabel(this);
    cartao->addRow(Fm("Tipo do cartão"), tipoCartao);
    cartao->addRow(Fm("Bandeira"), bandeiraCartao);
    cartao->addRow(Fm("Tipo de crédito"), tipoCartaoCredito);
    cartao->addRow(Fm("Parcelas do cartão"), parcelasCartao);
    cartao->addRow(Fm("Total Receber Cartão"), totalRecebeCartao);
    listaParcelasCheque = new QComboBox(this);
    listaParcelasCheque->addItem(QString(), 0);
    // The count travels as item data, with 0 on the blank entry, so the handler hands over a
    // number without parsing the caption. The offer ends at 12 cheques.
    for (int i = 1; i <= 12; ++i) listaParcelasCheque->addItem(QString::number(i), i);
    cartao->addRow(Fm("Cheques"), listaParcelasCheque);
    listaParcelas = new QComboBox(this);
    listaParcelas->addItem(QString());
    listaParcelas->addItems(pag_.Planos());
    cartao->addRow(Fm("Parcelamento"), listaParcelas);
    using C = ModeloRegistros::Coluna;
    modeloCheques = new ModeloRegistros({{Fm("vencimento"), Fm("Vencimento"), C::Data},
                                         {Fm("valor"), Fm("Valor"), C::Dinheiro},
                                         {Fm("titular"), Fm("Titular")},
                                         {Fm("cadastrado"), Fm("Cadastrado")}},
                                        this);
    gradeCheques = new QTableView(this);
    gradeCheques->setModel(modeloCheques);
    gradeCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeCheques->setSelectionMode(QAbstractItemView::SingleSelection);
    gradeCheques->setMaximumHeight(120);
    gradeCheques->setMinimumWidth(420);
    gradeCheques->horizontalHeader()->setStretchLastSection(true);
    gradeCheques->verticalHeader()->hide();
    cadastrarCheque = new QPushButton(Fm("Cadastrar Cheque"), this);
    cartao->addRow(Fm("Cheques pré-datados"), gradeCheques);
    cartao->addRow(QString(), cadastrarCheque);
    connect(cadastrarCheque, &QPushButton::clicked, this, [this] { CadastrarChequeClick(); });
    connect(gradeCheques, &QTableView::doubleClicked, this, [this] { CadastrarChequeClick(); });
    configuraBoleto = new QPushButton(Fm("Configurar Boleto"), this);
    // Slip settings make sense for a sale on credit that is paid by slip, so both conditions are
    // needed for the button to appear.
    configuraBoleto->setVisible(pag_.Prazo() && pag_.Boleto());
    cartao->addRow(QString(), configuraBoleto);
    connect(configuraBoleto, &QPushButton::clicked, this, [this] { ConfiguraBoletoClick(); });
    lay->addLayout(cartao);
    for (QComboBox* c : {tipoCartao, bandeiraCartao, tipoCartaoCredito})
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this] { cartaoMudou(); });
    connect(parcelasCartao, &QLineEdit::editingFinished, this, [this] { cartaoMudou(); });
    connect(listaParcelasCheque, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        pag_.DefinirQuantidadeCheques(listaParcelasCheque->itemData(i).toInt());
        mostrar();
    });
    connect(listaParcelas, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        pag_.EscolherPlano(listaParcelas->itemText(i));
        mostrar();
    });
    connect(desconto, &funcoes::EditorValor::valorAlterado, this, [this] {
        pag_.DefinirDesconto(desconto->Valor());
        mostrar();
    });
    connect(juros, &funcoes::EditorValor::valorAlterado, this, [this] {
        pag_.DefinirJuros(juros->Valor());
        mostrar();
    });
    confirmar = new QPushButton(Fm("&Confirmar"), this);
    auto* retornar = new QPushButton(Fm("&Retornar a Venda"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(confirmar);
    botoes->addWidget(retornar);
    lay->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, [this] { ConfirmarClick(); });
    connect(retornar, &QPushButton::clicked, this, [this] {
        // A plain reject looks the same for Esc and for this button. The flag, set before the
        // dialog closes, is what marks the wish to go back to the sale.
        continuarVenda = true;
        reject();
    });
    // a posted sale is only shown
    for (QWidget* w : std::initializer_list<QWidget*>{desconto, juros, valores[Fm("VALE_COMPRA")], confirmar, listaParcelas})
        w->setEnabled(pag_.Editavel());
    // The plan belongs to a sale on credit. This never changes while the dialog is open, so it is
    // settled here once and not in mostrar.
    cartao_->setRowVisible(listaParcelas, pag_.Prazo());
    desconto->DefinirValor(pag_.Desconto());
    juros->DefinirValor(pag_.Juros());
    mostrar();
}

// Sends the whole set of card choices on each change, because the payment takes them together in
// one call. The new card total then appears through mostrar.
void TFrmManutencaoVendas3::cartaoMudou()
{
    pag_.DefinirCartao(tipoCartao->currentData().toString(), bandeiraCartao->currentData().toString(),
                       tipoCartaoCredito->currentData().toString(), parcelasCartao->text().trimmed(), false);
    mostrar();
}

// Redraws what derives from the payment: total, change, card total, the rows that apply and the
// cheque grid. Handlers call it after they have changed pag_; called before, it would show the
// figures from before the change.
void TFrmManutencaoVendas3::mostrar()
{
    total->DefinirValor(pag_.Total());
    const PagamentoVenda::Troco t = pag_.TrocoAtual();
    rotuloTroco->setText(t.rotulo);
    troco->setText(t.trocoX.toStringBR(2, true));
    totalRecebeCartao->setText(pag_.TotalRecebeCartao().toStringBR(2, true));
    // The entry of a sale on credit takes a card's kind and brand only, and its cheque is one due
    // on the sale day; the cash page has the whole card and the cheque count.
    const bool comCartao = pag_.Valor(Fm("CARTAO")) > Currency();
    const bool credito = tipoCartao->currentData().toString() == QLatin1String("C");
    const bool vista = !pag_.Prazo();
    cartao_->setRowVisible(tipoCartao, comCartao);
    cartao_->setRowVisible(bandeiraCartao, comCartao);
    cartao_->setRowVisible(tipoCartaoCredito, vista && comCartao && credito);
    cartao_->setRowVisible(parcelasCartao,
                           vista && comCartao && credito && tipoCartaoCredito->currentData().toString() == QLatin1String("P"));
    cartao_->setRowVisible(totalRecebeCartao, vista && comCartao);
    cartao_->setRowVisible(listaParcelasCheque, vista && pag_.Valor(Fm("CHEQUE_PRE")) > Currency());
    // The grid rows follow the order of pag_.Cheques(), and CadastrarChequeClick uses the row
    // number as the cheque's index. Sorting or filtering here would make it open the wrong cheque.
    std::vector<Registro> cheques;
    for (const PagamentoVenda::ChequePagamento& c : pag_.Cheques()) {
        Registro r;
        r.Definir(Fm("vencimento"), c.vencimento);
        r.Definir(Fm("valor"), c.valor);
        r.Definir(Fm("titular"), c.titular);
        r.Definir(Fm("cadastrado"), c.dados ? Fm("Sim") : Fm("Não"));
        cheques.push_back(std::move(r));
    }
    // The row is noted before the model is replaced, since the reset loses it, and is limited to
    // the new last row. With row 3 selected and two cheques left, min(3, 1) selects row 1.
    const int atual = gradeCheques->currentIndex().isValid() ? gradeCheques->currentIndex().row() : 0;
    const bool comCheques = !cheques.empty();
    modeloCheques->Definir(std::move(cheques));
    if (comCheques) gradeCheques->setCurrentIndex(modeloCheques->index(std::min(atual, modeloCheques->rowCount() - 1), 0));
    cartao_->setRowVisible(gradeCheques, comCheques);
    cartao_->setRowVisible(cadastrarCheque, comCheques);
    cadastrarCheque->setEnabled(pag_.Editavel());
}

// Does nothing for a payment that cannot be edited, for a grid with no current row or for a row
// beyond the cheques. The check is needed here because a double-click on the grid arrives without
// passing through the button, which may be disabled.
void TFrmManutencaoVendas3::CadastrarChequeClick()
{
    const int i = gradeCheques->currentIndex().isValid() ? gradeCheques->currentIndex().row() : -1;
    if (!pag_.Editavel() || i < 0 || i >= int(pag_.Cheques().size())) return;
    PagamentoVenda::TFrmInclusaoVendas3 d(pag_, i, this);
    funcoes::ExecutarModalDigitado(d);
    // Redrawn whatever the result of the dialog: it was given the payment itself, and the
    // "Cadastrado" column depends on the data that the cheque now has.
    mostrar();
}

void TFrmManutencaoVendas3::ConfiguraBoletoClick()
{
    // The dialog reads and writes its settings through this source, built for this one sale, so
    // the source is a local that lives until exec returns.
    Boletos::FonteAjustesTabela fonte = Boletos::FonteAjustesTabela::BoletosDaVenda(pag_.Banco(), pag_.Numero());
    Boletos::TFrmConfiguracaoBoleto d(pag_.Banco(), pag_.Estacao(), fonte, this);
    d.exec();
}

// The payment does the checking and puts its questions to the user through the function passed in.
// An empty answer means that it is done and the dialog closes; a text is the reason for a refusal,
// and the dialog stays open for a correction.
void TFrmManutencaoVendas3::ConfirmarClick()
{
    const QString m = pag_.Confirmar([](const QString& texto) { return funcoes::Pergunta(texto); });
    if (!m.isEmpty()) {
        funcoes::Alerta(m);
        return;
    }
    accept();
}

// ---- services and their delivery ---------------------------------------------------------------------

namespace {
// Position of "QTD Nova" in the column list built by the constructor. The edit handlers go by
// position (0 code, 1 name, 3 quantity, 4 new quantity, 5 total), so inserting or moving a column
// means changing them too.
const int kColunaQtdNova = 4;
}  // namespace

// Two independent permissions rule this window. aberta_, read once here, allows the services
// themselves to be changed; comVendedor_, which follows the typed seller, allows a delivery to be
// recorded. comSituacao adds the status column and combo and opens the new quantity to editing.
TFrmManutencaoVendas4::TFrmManutencaoVendas4(QSqlDatabase db, const ContextoServicos& contexto, bool comSituacao,
                                             QWidget* parent)
    : QDialog(parent), db_(db), contexto_(contexto)
{
    setObjectName(Fm("FrmManutencaoVendas4"));
    setWindowTitle(Fm("Manutenção Vendas - Serviços"));
    aberta_ = ServicosEditaveis(db_, contexto_.numero);
    using C = ModeloRegistros::Coluna;
    std::vector<C> colunas{{Fm("codigo_servico"), Fm("Código"), C::Texto, aberta_},
                           {Fm("servico"), Fm("Serviço"), C::Texto, aberta_},
                           {Fm("valor"), Fm("Valor"), C::Dinheiro},
                           {Fm("qtd"), Fm("QTD Solicitada"), C::Quantidade, aberta_},
                           {Fm("qtd_entregue"), Fm("QTD Nova"), C::Quantidade, comSituacao},
                           {Fm("valor_total"), Fm("Valor Total"), C::Dinheiro, aberta_}};
    if (comSituacao) colunas.push_back({Fm("nome_situacao"), Fm("Situação")});
    modelo = new ModeloRegistros(colunas, this);
    modelo->cor = [](const Registro& r) {
        if (r.Texto(Fm("entregue")).trimmed().toUpper() == QLatin1String("S"))
            return CorVenda{true, QColor(0xC0, 0xDC, 0xC0), QColor(Qt::black), true};
        return CorVenda{};
    };
    // The new quantity does not depend on aberta_: it asks for a known seller and a line that
    // still admits a delivery. A sale whose services are closed to change can thus still have its
    // deliveries recorded.
    modelo->podeEditar = [this](const Registro& r, int coluna) {
        if (coluna != kColunaQtdNova) return aberta_;
        for (const LinhaServico& s : servicos_)
            if (s.pk == r.Inteiro(Fm("pk"))) return comVendedor_ && PodeEditarQtdEntregue(s);
        return false;
    };
    modelo->editado = [this](const Registro& r, int coluna, const QString& texto) {
        // Copied first, because the calls below end in Recarregar, which replaces the rows and
        // with them the record behind r.
        const qint64 pk = r.Inteiro(Fm("pk"));
        if (coluna == 0) {
            servicoDigitado(pk, texto);
            return;
        }
        ResultadoServico res;
        if (coluna == 1) {
            res = EditarNomeServico(db_, contexto_.numero, pk, texto);
        } else {
            // An emptied cell counts as zero. Text that cannot be read as a value ends the edit
            // before anything is written, and the grid goes on showing what the model held.
            const auto q = funcoes::LerValorDigitado(texto.trimmed().isEmpty() ? Fm("0") : texto);
            if (!q) {
                funcoes::Alerta(Fm("Valor informado não é valido!"));
                return;
            }
            if (coluna == kColunaQtdNova) res = MudarQtdEntregue(db_, contexto_, pk, Decimal::fromCurrency(*q));
            else
                res = EditarValorServico(db_, contexto_.numero, pk,
                                         coluna == 3 ? CampoServico::Quantidade : CampoServico::Total, *q);
        }
        if (!res.mensagem.isEmpty()) funcoes::Alerta(res.mensagem);
        // Read again after a refusal as well as after a success, so the grid shows what is stored
        // and not what was typed.
        Recarregar();
    };
    grade = new QTableView(this);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    codigoVendedor = new QLineEdit(this);
    vendedor = new QLabel(this);
    situacao = new QComboBox(this);
    situacao->setEnabled(false);
    situacao->setVisible(comSituacao);
    for (const Registro& r : SituacoesServico(db_))
        situacao->addItem(r.Texto(Fm("situacao")), int(r.Inteiro(Fm("codigo"))));
    incluir = new QPushButton(Fm(" &Incluir - [F2] "), this);
    excluir = new QPushButton(Fm("&Excluir - [F3] "), this);
    incluir->setEnabled(aberta_);
    excluir->setEnabled(aberta_);
    connect(incluir, &QPushButton::clicked, this, [this] { IncluirClick(); });
    connect(excluir, &QPushButton::clicked, this, [this] { ExcluirClick(); });
    // The keys the captions name.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this, [this] {
        // The key does not know that the button is disabled; without this test F2 would add a
        // service to a sale that is closed to changes.
        if (incluir->isEnabled()) IncluirClick();
    });
    connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
        if (excluir->isEnabled()) ExcluirClick();
    });
    grade->installEventFilter(this);
    codigoVendedor->installEventFilter(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(incluir);
    topo->addWidget(excluir);
    topo->addWidget(new QLabel(Fm("Código"), this));
    topo->addWidget(codigoVendedor);
    topo->addWidget(new QLabel(Fm("Vendedor"), this));
    topo->addWidget(vendedor, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(topo);
    lay->addWidget(grade);
    if (comSituacao) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(new QLabel(Fm("Situação"), this));
        linha->addWidget(situacao, 1);
        lay->addLayout(linha);
    }
    connect(codigoVendedor, &QLineEdit::editingFinished, this, [this] { VendedorDigitado(); });
    // Moving through the grid sets this combo from code, which does not raise activated. A status
    // is therefore written when the user picks one, and not merely because another line became
    // current.
    connect(situacao, QOverload<int>::of(&QComboBox::activated), this,
            [this](int i) { SituacaoEscolhida(situacao->itemData(i).toInt()); });
    // Connected after setModel, because setting a model gives the view a new selection model; a
    // connection made earlier would be to the one that was replaced.
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { atualizar(); });
    resize(900, 420);
    Recarregar();
}

// Takes the record by the grid's row number, so servicos_ must have the same order and length as
// the model's rows. Recarregar fills both from one reading, and the pointer returned is lost at
// the next one.
const LinhaServico* TFrmManutencaoVendas4::atual() const
{
    const int i = grade->currentIndex().isValid() ? grade->currentIndex().row() : -1;
    return i >= 0 && i < int(servicos_.size()) ? &servicos_[size_t(i)] : nullptr;
}

void TFrmManutencaoVendas4::atualizar()
{
    const LinhaServico* s = atual();
    situacao->setEnabled(comVendedor_ && s && PodeEditarSituacao(*s));
    // A status that is not among the entries gives -1 here and leaves the combo blank, so the
    // status of the line seen before does not linger.
    if (s) situacao->setCurrentIndex(situacao->findData(s->situacao));
}

// Reads the services into servicos_ and the model together and returns to the row that was
// current, or to the last one if the list became shorter. With row 4 current and three services
// left, row 2 is selected.
void TFrmManutencaoVendas4::Recarregar()
{
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    std::vector<Registro> linhas = LerRegistrosServicos(db_, contexto_.numero);
    servicos_.clear();
    for (const Registro& r : linhas) servicos_.push_back(LinhaDoServico(r));
    modelo->Definir(std::move(linhas));
    if (modelo->rowCount() > 0) grade->setCurrentIndex(modelo->index(std::min(linha, modelo->rowCount() - 1), 0));
    atualizar();
}

// Looks up the typed seller and sets the context and the delivery permission together. Text that
// is not a number is treated like an unknown code. An empty field clears the seller without a
// message, which is the way to take a seller off.
void TFrmManutencaoVendas4::VendedorDigitado()
{
    const QString texto = codigoVendedor->text().trimmed();
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    const std::optional<QString> nome = ok ? NomeVendedorServicos(db_, codigo) : std::nullopt;
    comVendedor_ = nome.has_value();
    if (comVendedor_) {
        contexto_.codigoVendedor = codigo;
        contexto_.nomeVendedor = *nome;
        vendedor->setText(contexto_.nomeVendedor);
    } else {
        contexto_.codigoVendedor = 0;
        contexto_.nomeVendedor.clear();
        vendedor->clear();
        if (!texto.isEmpty()) {
            // Emptied before the message: leaving the field raises editingFinished again, and it
            // then finds no text and stays silent instead of repeating the alert.
            codigoVendedor->clear();
            funcoes::Alerta(Fm("Código  não encontrado!"));
            codigoVendedor->setFocus();
        }
    }
    atualizar();
}

// Writes the chosen status for the current line under the typed seller's name. The combo is
// disabled without a seller, and the test here repeats that rule for the write itself.
void TFrmManutencaoVendas4::SituacaoEscolhida(int codigo)
{
    const LinhaServico* s = atual();
    if (!s || !comVendedor_) return;
    const ResultadoServico r = MudarSituacaoServico(db_, contexto_, s->pk, codigo);
    if (!r.mensagem.isEmpty()) funcoes::Alerta(r.mensagem);
    Recarregar();
    // This status is followed by a quantity, so once accepted the cursor goes to "QTD Nova" and
    // the cell opens for typing. After a refusal the grid is just shown as stored.
    if (r.aceito && codigo == kServicoGaveta) {
        grade->setCurrentIndex(modelo->index(grade->currentIndex().row(), kColunaQtdNova));
        grade->edit(grade->currentIndex());
    }
}

// The new service is written to the database first and edited afterwards, starting from its code.
// The row is found by the key that the insertion returned, because its place in the reloaded grid
// is not known beforehand.
void TFrmManutencaoVendas4::IncluirClick()
{
    const InclusaoServico r = IncluirServico(db_, contexto_.numero);
    if (!r.mensagem.isEmpty()) {
        funcoes::Alerta(r.mensagem);
        return;
    }
    Recarregar();
    editarCelula(r.pk, 0);
}

void TFrmManutencaoVendas4::ExcluirClick()
{
    const LinhaServico* s = atual();
    // The question comes last, so the user is not asked when there is no line, or no stored one,
    // to delete.
    if (!s || s->pk <= 0 || !funcoes::Pergunta(Fm("Deseja realmente excluir este registro?"))) return;
    const ResultadoServico r = ExcluirServico(db_, contexto_.numero, s->pk);
    if (!r.mensagem.isEmpty()) funcoes::Alerta(r.mensagem);
    Recarregar();
}

// Replaces the service of the current line with one picked from the search. The key is copied
// because the line pointer goes stale at the reload. An accepted service leads on to the total,
// and a cancelled search changes nothing.
void TFrmManutencaoVendas4::PesquisarServico()
{
    const LinhaServico* s = atual();
    if (!aberta_ || !s) return;
    const qint64 pk = s->pk;
    shell::ConfigPesquisa c;
    c.tabela = Fm("servicos");
    c.chave = Fm("codigo");
    c.colunaPesquisa = Fm("nome");
    c.colunas = Fm("nome, codigo, valor, aliquota");
    c.descricoes = {Fm("Nome "), Fm("Código"), Fm("Valor"), Fm("Aliquota")};
    c.titulo = Fm("Pesquisa De Serviços");
    // opened by F6: the name typed right behind the key is searched
    const auto r = shell::ExecutarPesquisa(db_, c, this, true);
    if (!r) return;
    const ResultadoServico res = DefinirServico(db_, contexto_.numero, pk, r->value(Fm("codigo")).toString());
    if (!res.mensagem.isEmpty()) funcoes::Alerta(res.mensagem);
    Recarregar();
    if (res.aceito) editarCelula(pk, 5);  // "Valor Total"
}

void TFrmManutencaoVendas4::PesquisarVendedor()
{
    shell::ConfigPesquisa c;
    c.tabela = Fm("vendedores");
    c.chave = Fm("codigo");
    c.colunaPesquisa = Fm("nome");
    c.colunas = Fm("nome, codigo");
    c.titulo = Fm("Pesquisa De Vendedores");
    const auto r = shell::ExecutarPesquisa(db_, c, this, true);
    if (!r) return;
    codigoVendedor->setText(r->value(Fm("codigo")).toString());
    // Setting the text from code does not raise editingFinished, so the lookup that fills the name
    // and unlocks the deliveries has to be called here.
    VendedorDigitado();
}

// Shared rule for a typed code: store it, show any message, reload, then move. An accepted code
// goes to column 2 and a refused one returns to column 0, ready to be typed again.
void TFrmManutencaoVendas4::servicoDigitado(qint64 pk, const QString& codigo)
{
    const ResultadoServico r = DefinirServico(db_, contexto_.numero, pk, codigo);
    if (!r.mensagem.isEmpty()) funcoes::Alerta(r.mensagem);
    Recarregar();
    // Found: two cells on; not found: back to the code.
    editarCelula(pk, r.aceito ? 2 : 0);
}

// Finds the row by its key, since a reload may have moved it, and makes the cell current. The
// editor opens only if the model says that the cell is editable, because asking the view to edit a
// locked cell fails. A key no longer in the grid changes nothing.
void TFrmManutencaoVendas4::editarCelula(qint64 pk, int coluna)
{
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->Linha(i)->Inteiro(Fm("pk")) == pk) {
            grade->setCurrentIndex(modelo->index(i, coluna));
            if (modelo->flags(grade->currentIndex()) & Qt::ItemIsEditable) grade->edit(grade->currentIndex());
            return;
        }
}

// F6 means two searches according to where it is pressed: sellers in the seller's field, services
// on the code column of the grid. Elsewhere the key goes on its normal way; where it is used,
// returning true keeps the widget from handling it as well.
bool TFrmManutencaoVendas4::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        if (o == codigoVendedor) PesquisarVendedor();
        else if (o == grade && grade->currentIndex().column() == 0) PesquisarServico();
        else return QDialog::eventFilter(o, e);
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// Qt routes both Esc and the window's close box through here, so neither can skip the closing
// check. While FecharServicos returns a message the window stays open and the services are read
// again.
void TFrmManutencaoVendas4::reject()
{
    const QString m = FecharServicos(db_, contexto_);
    if (!m.isEmpty()) {
        funcoes::Alerta(m);
        // The focus depends on the exact wording of this message. If the text is changed where it
        // is produced, it must be changed here too, or the cursor no longer goes to the seller's
        // field.
        if (m == Fm("Selecione o vendedor!")) codigoVendedor->setFocus();
        Recarregar();
        return;
    }
    QDialog::reject();
}

// ---- items and returns ------------------------------------------------------------------------------

namespace {
// A null, blank or other value counts as no, and " s" counts as yes.
bool sim(const Registro& r, const char* campo) { return r.Texto(Fm(campo)).trimmed().toUpper() == QLatin1String("S"); }
}  // namespace

// Serves lots and sizes with one layout and has three modes. An item not yet posted has its lines
// added and deleted in the database; a posted one has quantities marked for return; one already
// returned is shown with its fields locked. The marks are held by reference and belong to the
// caller, so the dialog must not outlive them.
DialogoLinhasItem::DialogoLinhasItem(Tipo tipo, QSqlDatabase db, const Registro& item, bool lancada, MarcasDevolucao& marcas,
                                     QWidget* parent)
    : QDialog(parent), tipo_(tipo), db_(db), marcas_(marcas)
{
    setObjectName(tipo == Lote ? Fm("FrmManutencaoVendasProdutoLote") : Fm("FrmManutencaoVendasProdutoGrade"));
    setWindowTitle(tipo == Lote ? Fm("Entrada Produtos Lote") : Fm("Entrada Produtos Grade"));
    item_ = item.Inteiro(Fm("pk"));
    linhas_ = tipo == Lote ? LinhasLote(db, item_) : LinhasGrade(db, item_);
    using C = ModeloRegistros::Coluna;
    const bool devolvido = sim(item, "devolvido");
    const bool devolucao = lancada && !devolvido;
    const bool edicao = !lancada && !devolvido;
    std::vector<C> colunas = tipo == Lote ? std::vector<C>{{Fm("lote"), Fm("Lote")}, {Fm("validade"), Fm("Validade"), C::Data}}
                                          : std::vector<C>{{Fm("tamanho"), Fm("Tamanho")}, {Fm("cor"), Fm("Descrição Cor")}};
    colunas.push_back({Fm("qtd"), Fm("QTD"), C::Quantidade});
    // This has to remain the last column: the handler that fills the field below the grid reads
    // the column at columnCount() - 1.
    colunas.push_back({Fm("qtd_devolvida"), Fm("QTD Dev."), C::Quantidade});
    modelo = new ModeloRegistros(colunas, this);
    linhas = new QTableView(this);
    linhas->setModel(modelo);
    linhas->setSelectionBehavior(QAbstractItemView::SelectRows);
    linhas->setSelectionMode(QAbstractItemView::SingleSelection);
    linhas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* campo = new QFormLayout;
    // the new line of a sale not posted: its size and colour, or its lot, and its quantity
    const auto lista = [this, campo](const char* rotulo, const char* nome, const std::vector<Registro>& itens,
                                     const std::function<QString(const Registro&)>& texto) {
        auto* c = new QComboBox(this);
        c->setObjectName(Fm(nome));
        // Each entry carries the key that its insertion needs: the record key for a lot, the code
        // for a size or colour.
        for (const Registro& r : itens) c->addItem(texto(r), r.Inteiro(Fm(tipo_ == Lote ? "pk" : "codigo")));
        c->setCurrentIndex(-1);
        campo->addRow(Fm(rotulo), c);
        return c;
    };
    if (tipo == Grade) {
        const auto nome = [](const Registro& r) { return r.Texto(Fm("nome")); };
        tamanho = lista("Tamanho", "CODIGO_TAMANHO", TamanhosDaGrade(db), nome);
        cor = lista("Cor", "CODIGO_COR", CoresDaGrade(db), nome);
    } else {
        lote = lista("Lote\\Validade\\Estoque", "LOTE_PK", LotesComEstoque(db, item.Inteiro(Fm("codigo_produto"))),
                     [](const Registro& r) {
                         return r.Texto(Fm("lote")) + Fm(" - ") + r.Data(Fm("validade")).toString(Fm("dd/MM/yyyy")) + Fm(" - ") +
                                r.Numero(Fm("qtd")).toCurrency().toStringBR(2, false);
                     });
    }
    qtd = new QLineEdit(this);
    qtd->setObjectName(Fm("QTD"));
    qtd->setAlignment(Qt::AlignRight);
    campo->addRow(Fm("QTD"), qtd);
    // The two kinds create different widgets: a size dialog has no lot field and a lot dialog has
    // no size or colour. The ones not made are null and are skipped.
    for (QWidget* w : {static_cast<QWidget*>(tamanho), static_cast<QWidget*>(cor), static_cast<QWidget*>(lote),
                       static_cast<QWidget*>(qtd)})
        if (w) w->setEnabled(edicao);
    // the current line's returned quantity, typed and taken on Enter or on leaving the field
    qtdDevolvida = new QLineEdit(this);
    qtdDevolvida->setObjectName(Fm("QTD_DEVOLVIDA"));
    qtdDevolvida->setEnabled(devolucao);
    qtdDevolvida->setAlignment(Qt::AlignRight);
    // Brings the current line's marked quantity into the field and selects it, so typing replaces
    // it. Setting the text does not raise editingFinished, so moving between lines does not write
    // marks.
    connect(linhas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const QModelIndex i = linhas->currentIndex();
        qtdDevolvida->setText(i.isValid() ? modelo->data(modelo->index(i.row(), modelo->columnCount() - 1), Qt::DisplayRole).toString()
                                          : QString());
        qtdDevolvida->selectAll();
    });
    connect(qtdDevolvida, &QLineEdit::editingFinished, this, [this] { marcarAtual(); });
    campo->addRow(Fm("QTD Dev."), qtdDevolvida);
    incluir = new QPushButton(Fm(" &Incluir - [F2] "), this);
    excluir = new QPushButton(Fm("&Excluir - [F3] "), this);
    salvar = new QPushButton(Fm("&Salvar - [F7]"), this);
    abandonar = new QPushButton(Fm("[F8] - A&bandonar"), this);
    // Enter moves between the fields: no button is pressed by it
    for (QPushButton* b : {incluir, excluir, salvar, abandonar}) {
        b->setAutoDefault(false);
        b->setEnabled(false);
    }
    incluir->setEnabled(edicao);
    excluir->setEnabled(edicao);
    connect(incluir, &QPushButton::clicked, this, [this] { IncluirClick(); });
    connect(excluir, &QPushButton::clicked, this, [this] { ExcluirClick(); });
    connect(salvar, &QPushButton::clicked, this, [this] { SalvarClick(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { AbandonarClick(); });
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir, excluir, salvar, abandonar}) botoes->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(linhas);
    lay->addLayout(campo);
    lay->addLayout(botoes);
    resize(640, 400);
    // Rows first, then the selection: selecting row 0 is what fills the returned quantity field,
    // and the handler reads it from the model.
    mostrar();
    if (modelo->rowCount() > 0) linhas->selectRow(0);
    if (edicao) incluir->setFocus();
    else qtdDevolvida->setFocus();
}

// Takes Enter and the function keys before QDialog sees them. Enter steps to the next field so
// that a record can be typed straight through. Esc and the remaining keys go on to the base class,
// which closes the dialog on Esc.
void DialogoLinhasItem::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && e->modifiers() == Qt::NoModifier) {
        focusNextChild();
        return;
    }
    // the keys the buttons' captions name
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: IncluirClick(); return;
        case Qt::Key_F3: ExcluirClick(); return;
        case Qt::Key_F7: SalvarClick(); return;
        case Qt::Key_F8: AbandonarClick(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}

// Keeps two states: either Incluir and Excluir are enabled, or Salvar and Abandonar are. It
// inverts what it finds, so it must be called exactly once on entering an insertion and once on
// leaving it. With the four disabled the click methods return first, which keeps a locked dialog
// locked.
void DialogoLinhasItem::trocarBotoes()
{
    for (QPushButton* b : {incluir, excluir, salvar, abandonar}) b->setEnabled(!b->isEnabled());
}

// Prepares the fields and writes nothing; the line is created by SalvarClick. The function keys
// call this directly, so it tests the button itself.
void DialogoLinhasItem::IncluirClick()
{
    if (!incluir->isEnabled()) return;
    trocarBotoes();
    salvar->setToolTip(Fm("Salvar inclusão do novo Registro"));
    abandonar->setToolTip(Fm("Abandonar inclusão do novo Registro"));
    for (QComboBox* c : {tamanho, cor, lote})
        if (c) c->setCurrentIndex(-1);
    qtd->setText(Fm("0"));
    qtd->selectAll();
    (tamanho ? tamanho : lote)->setFocus();
}

// Reads the quantity with up to four decimals, writes the line and reads the lines again. An
// unreadable quantity or a refused line leaves before trocarBotoes, so the insertion stays open
// with the typed data and can be corrected and saved again.
void DialogoLinhasItem::SalvarClick()
{
    if (!salvar->isEnabled()) return;
    const auto q = funcoes::LerValorDigitado(qtd->text().trimmed().isEmpty() ? Fm("0") : qtd->text(), 4);
    if (!q) {
        funcoes::Alerta(Fm("Valor informado não é valido!"));
        qtd->setFocus();
        return;
    }
    // A combo left at -1 sends code 0, and judging that is left to the insertion function, whose
    // message is then shown.
    const auto codigo = [](QComboBox* c) { return c->currentIndex() >= 0 ? c->currentData().toLongLong() : 0; };
    const QString erro =
        tipo_ == Grade
            ? IncluirLinhaGrade(db_, item_, {int(codigo(tamanho)), int(codigo(cor)), Decimal::fromCurrency(*q)})
            : IncluirLinhaLote(db_, item_, {codigo(lote), Decimal::fromCurrency(*q)});
    if (!erro.isEmpty()) {
        funcoes::Alerta(erro);
        return;
    }
    linhas_ = tipo_ == Lote ? LinhasLote(db_, item_) : LinhasGrade(db_, item_);
    mostrar();
    linhas->selectRow(modelo->rowCount() - 1);
    trocarBotoes();
    incluir->setFocus();
}

// Nothing was stored since Incluir, so leaving the insertion takes no database call: the buttons
// go back and the quantity is cleared.
void DialogoLinhasItem::AbandonarClick()
{
    if (!abandonar->isEnabled()) return;
    trocarBotoes();
    qtd->clear();
    incluir->setFocus();
}

void DialogoLinhasItem::ExcluirClick()
{
    if (!excluir->isEnabled()) return;
    const QModelIndex i = linhas->currentIndex();
    const Registro* r = i.isValid() ? modelo->Linha(i.row()) : nullptr;
    if (!r) {
        funcoes::Alerta(Fm("Nenhum registro selecionado para exclusão!"));
        return;
    }
    if (!funcoes::Pergunta(Fm("Deseja realmente excluir este registro?"))) return;
    const QString erro = ExcluirLinhaDoItem(db_, tipo_ == Lote, r->Inteiro(Fm("pk")));
    if (!erro.isEmpty()) {
        funcoes::Alerta(erro);
        return;
    }
    linhas_ = tipo_ == Lote ? LinhasLote(db_, item_) : LinhasGrade(db_, item_);
    mostrar();
    // The index itself is void after the reload, but its row number still tells where the user
    // was. Deleting row 2 of three lines leaves two, and min(2, 1) selects the new last one.
    if (modelo->rowCount() > 0) linhas->selectRow(std::min(i.row(), modelo->rowCount() - 1));
}

// Turns the typed quantity into a mark for the current line. It must lie between zero and the
// line's own quantity: on a line of 3, "2" is marked, "0" or an empty field removes the mark, and
// "4" is refused with the earlier mark left as it was. Nothing goes to the database here.
void DialogoLinhasItem::marcarAtual()
{
    const QModelIndex i = linhas->currentIndex();
    const Registro* r = i.isValid() ? modelo->Linha(i.row()) : nullptr;
    if (!r || !qtdDevolvida->isEnabled()) return;
    const QString texto = qtdDevolvida->text().trimmed();
    const auto q = funcoes::LerValorDigitado(texto.isEmpty() ? Fm("0") : texto, 4);
    if (!q) {
        funcoes::Alerta(Fm("Valor informado não é valido!"));
        return;
    }
    const Decimal d = Decimal::fromCurrency(*q);
    if (d > r->Numero(Fm("qtd")) || d < Decimal()) {
        funcoes::Alerta(Fm("Quantidade devolvida superior que á atual, impossível continuar!"));
        return;
    }
    auto& m = tipo_ == Lote ? marcas_.lotes : marcas_.grades;
    if (d == Decimal()) m.erase(r->Inteiro(Fm("pk")));
    else m[r->Inteiro(Fm("pk"))] = d;
    mostrar();
}

// Lays the marks over a copy of the rows, so linhas_ stays as it was read and a removed mark falls
// back to "0". The current cell is noted before the model is replaced and set again after it.
void DialogoLinhasItem::mostrar()
{
    const auto& m = tipo_ == Lote ? marcas_.lotes : marcas_.grades;
    std::vector<Registro> v = linhas_;
    for (Registro& r : v) {
        const auto i = m.find(r.Inteiro(Fm("pk")));
        r.Definir(Fm("qtd_devolvida"), i != m.end() ? i->second.toShortString() : Fm("0"));
    }
    const QModelIndex atual = linhas->currentIndex();
    modelo->Definir(std::move(v));
    // Making the line current again also refreshes the field below the grid through the selection
    // handler, so it shows the mark as it was taken.
    if (atual.isValid()) linhas->setCurrentIndex(modelo->index(atual.row(), atual.column()));
}

// The "Código" cell's editor: digits only (Enter passes), at most 13; while it is open the status
// panel names F6, and F6 closes it for the look-up.
class EditorCodigoItem : public QStyledItemDelegate {
public:
    EditorCodigoItem(QLabel* status, QObject* parent) : QStyledItemDelegate(parent), status_(status) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The column holds text, so the base class supplies a line edit. The cast gives null for
        // another kind of editor, which would have neither a length limit nor a validator to set.
        auto* e = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(pai, o, i));
        if (!e) return nullptr;
        e->setMaxLength(13);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        status_->setText(Fm("Tecle [F6] Para Pesquisar"));
        // Kept so that Abandonar can close the editor from outside. The view owns the editor and
        // deletes it, and a QPointer turns null by itself when that happens; it is mutable because
        // createEditor is const.
        aberto_ = e;
        return e;
    }
    void destroyEditor(QWidget* e, const QModelIndex& i) const override
    {
        status_->clear();
        if (aberto_ == e) aberto_ = nullptr;
        QStyledItemDelegate::destroyEditor(e, i);
    }
    // The typed code abandoned: the look-up takes its place.
    void Abandonar()
    {
        // Closing with the revert hint drops the typed text. A delegate's editor normally commits
        // its content when it loses the focus, so opening the search over it would store a
        // half-typed code.
        if (QWidget* e = aberto_.data()) emit closeEditor(e, QAbstractItemDelegate::RevertModelCache);
    }

private:
    QLabel* status_;
    mutable QPointer<QWidget> aberto_;
};

namespace {
// Positions in the column list of the items window. They must follow that list: a column inserted
// before "QTD" would send its edits to the wrong field.
constexpr int kItemCodigo = 0, kItemProduto = 1, kItemValorUn = 3, kItemQtd = 4, kItemQtdDev = 7;

ColunaItemVenda colunaDoItem(int coluna)
{
    switch (coluna) {
    case kItemCodigo: return ColunaItemVenda::Codigo;
    case kItemValorUn: return ColunaItemVenda::ValorUn;
    case kItemQtd: return ColunaItemVenda::Qtd;
    case kItemQtdDev: return ColunaItemVenda::QtdDevolvida;
    default: return ColunaItemVenda::Outra;
    }
}
}  // namespace

// Shows the items of one sale and takes corrections and returns. The window answers the questions
// of both operations itself through padrao_, unless atendente or atendenteItens is pointed
// elsewhere. The parameters that rule editing are read once, while the sale's posted state is read
// at each Recarregar.
TFrmManutencaoVendas2::TFrmManutencaoVendas2(QSqlDatabase db, int numero, int estacao, const QString& usuario,
                                             QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), estacao_(estacao), usuario_(usuario), padrao_(this, db)
{
    setObjectName(Fm("FrmManutencaoVendas2"));
    setWindowTitle(Fm("Produtos da Venda"));
    atendente = &padrao_;
    atendenteItens = &padrao_;
    parametros_ = LerParametrosItensAbertos(db, estacao);
    using C = ModeloRegistros::Coluna;
    modelo = new ModeloRegistros({{Fm("codigo_produto"), Fm("Código"), C::Texto, true}, {Fm("nome_produto"), Fm("Produto")},
                                  {Fm("un"), Fm("UN")}, {Fm("valor_un"), Fm("Valor UN"), C::Dinheiro, true},
                                  {Fm("qtd"), Fm("QTD"), C::Quantidade, true}, {Fm("desconto"), Fm("Desconto"), C::Dinheiro},
                                  {Fm("valor_total"), Fm("Valor Total"), C::Dinheiro},
                                  {Fm("qtd_devolvida"), Fm("QTD Dev."), C::Quantidade, true},
                                  {Fm("data_devolucao"), Fm("Data Devolução"), C::Data},
                                  {Fm("data_estornado"), Fm("Data Estornado"), C::Data}, {Fm("pk"), Fm("pk")}},
                                 this);
    // A reversed return is tested before a returned item, so an item with both marks shows in red
    // and not in yellow.
    modelo->cor = [](const Registro& r) {
        if (sim(r, "estornado")) return CorVenda{true, QColor(Qt::red), QColor(Qt::yellow), true};
        if (sim(r, "devolvido")) return CorVenda{true, QColor(Qt::yellow), QColor(Qt::black), true};
        return CorVenda{};
    };
    modelo->podeEditar = [this](const Registro& r, int coluna) {
        return CelulaItemEditavel(r, lancado_ == QLatin1String("S"), parametros_, colunaDoItem(coluna));
    };
    modelo->editado = [this](const Registro& r, int coluna, const QString& texto) { celulaEditada(r, coluna, texto); };
    // A kit shows its components in the hint of its name.
    modelo->extra = [this](const Registro& r, int coluna, int role) -> QVariant {
        if (coluna != kItemProduto || r.Texto(Fm("tipo")).trimmed().toUpper() != QLatin1String("K")) return {};
        if (role == Qt::DecorationRole) return style()->standardIcon(QStyle::SP_MessageBoxInformation);
        if (role == Qt::ToolTipRole) return ComposicaoKit(db_, r.Inteiro(Fm("pk")));
        return {};
    };
    grade = new QTableView(this);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing over a cell opens it at once, which lets quantities be entered down the grid without
    // a key to start editing. Cells that the model locks stay closed whatever the trigger.
    grade->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                           QAbstractItemView::EditKeyPressed);
    status = new QLabel(this);
    editorCodigo_ = new EditorCodigoItem(status, this);
    grade->setItemDelegateForColumn(kItemCodigo, editorCodigo_);
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { atualizarBotoes(); });
    botaoGrade = new QPushButton(Fm("&Grade - [F5] "), this);
    botaoGrade->setToolTip(Fm("Grade Do Produto Selecionado"));
    botaoLote = new QPushButton(Fm("&Lote - [F4] "), this);
    botaoLote->setToolTip(Fm("Lote Do Produto Selecionado"));
    devolucao = new QPushButton(Fm("&Devolução - [F7]"), this);
    estornaDevolucao = new QPushButton(Fm("&Estornar - [F8]"), this);
    imprimeDevolucao = new QPushButton(Fm("Reimprimir Dev."), this);
    devolverTodos = new QPushButton(Fm("&Devolver todos"), this);
    for (QPushButton* b : {devolucao, estornaDevolucao, imprimeDevolucao, devolverTodos})
        b->setToolTip(Fm("Clique aqui para efetuar a devolução do produto selecionado!"));
    auto* acoes = new QHBoxLayout;
    for (QPushButton* b : {botaoGrade, botaoLote, devolucao, estornaDevolucao, imprimeDevolucao, devolverTodos})
        acoes->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(grade);
    lay->addLayout(acoes);
    lay->addWidget(status);
    connect(botaoGrade, &QPushButton::clicked, this, [this] { GradeClick(); });
    connect(botaoLote, &QPushButton::clicked, this, [this] { LoteClick(); });
    connect(devolucao, &QPushButton::clicked, this, [this] { DevolucaoClick(); });
    connect(estornaDevolucao, &QPushButton::clicked, this, [this] { EstornaDevolucaoClick(); });
    connect(imprimeDevolucao, &QPushButton::clicked, this, [this] { ImprimeDevolucaoClick(); });
    connect(devolverTodos, &QPushButton::clicked, this, [this] { DevolverTodosClick(); });
    // These keys repeat the buttons' own enabled state, so F7 does nothing on an item already
    // returned and F8 nothing on one that is not.
    atalho(this, Qt::Key_F4, [this] { if (botaoLote->isEnabled()) LoteClick(); });
    atalho(this, Qt::Key_F5, [this] { if (botaoGrade->isEnabled()) GradeClick(); });
    atalho(this, Qt::Key_F7, [this] { if (devolucao->isEnabled()) DevolucaoClick(); });
    atalho(this, Qt::Key_F8, [this] { if (estornaDevolucao->isEnabled()) EstornaDevolucaoClick(); });
    atalho(this, Qt::Key_F6, [this] { PesquisarProduto(); });
    resize(1000, 500);
    Recarregar();
}

// Splits the edits in two. A quantity to return becomes a mark in memory, and a code, price or
// quantity is written to the database. The key is taken first, because both ways end in a reload
// that destroys the record.
void TFrmManutencaoVendas2::celulaEditada(const Registro& r, int coluna, const QString& texto)
{
    const qint64 pk = r.Inteiro(Fm("pk"));
    if (coluna == kItemQtdDev) {
        const auto q = funcoes::LerValorDigitado(texto.trimmed().isEmpty() ? Fm("0") : texto, 4);
        if (!q) {
            funcoes::Alerta(Fm("Valor informado não é valido!"));
            return;
        }
        // Only a quantity above zero is a mark: "2" is kept, while "0" or an emptied cell removes
        // the item from the marks, so the map holds no zero entries.
        if (*q > Currency()) marcas_.itens[pk] = Decimal::fromCurrency(*q);
        else marcas_.itens.erase(pk);
        Recarregar();
        return;
    }
    ResultadoItemAberto res;
    if (coluna == kItemCodigo)
        res = DefinirCodigoItem(db_, numero_, pk, texto, parametros_, *atendenteItens);
    else
        res = EditarValorItem(db_, numero_, pk, coluna == kItemValorUn ? CampoItemAberto::ValorUn : CampoItemAberto::Qtd, texto,
                              parametros_);
    // Reloaded before the message, so the grid behind the alert already shows what was stored. The
    // move to another cell comes after both, since a reset would close the new editor.
    Recarregar();
    if (!res.mensagem.isEmpty()) funcoes::Alerta(res.mensagem);
    if (coluna != kItemCodigo) return;
    // Not found: back into the code; found: two cells on.
    if (res.naoEncontrado) editarCelula(pk, kItemCodigo);
    else if (res.aceito) editarCelula(pk, kItemCodigo + 2);
}

void TFrmManutencaoVendas2::editarCelula(qint64 pk, int coluna)
{
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (modelo->Linha(i)->Inteiro(Fm("pk")) == pk) {
            grade->setCurrentIndex(modelo->index(i, coluna));
            if (modelo->flags(grade->currentIndex()) & Qt::ItemIsEditable) grade->edit(grade->currentIndex());
            return;
        }
}

// Works on the code column and just where the code may be changed. The typed code is dropped, and
// the chosen product is stored by its key through a function of its own, not as if its code had
// been typed. An accepted product leads on to the unit price.
void TFrmManutencaoVendas2::PesquisarProduto()
{
    const Registro* r = atual();
    if (!r || grade->currentIndex().column() != kItemCodigo || !(modelo->flags(grade->currentIndex()) & Qt::ItemIsEditable))
        return;
    const qint64 pk = r->Inteiro(Fm("pk"));
    editorCodigo_->Abandonar();
    const auto escolhido = shell::ExecutarPesquisa(db_, ConfigPesquisaProdutosItem(), this, true);
    if (!escolhido) return;
    const ResultadoItemAberto res =
        DefinirProdutoPesquisado(db_, numero_, pk, escolhido->value(Fm("codigo")).toLongLong(), parametros_);
    Recarregar();
    if (!res.mensagem.isEmpty()) funcoes::Alerta(res.mensagem);
    if (res.aceito) editarCelula(pk, kItemValorUn);
}

// Accepting and rejecting both pass through here, so lines left without a product are deleted
// however the window is closed.
void TFrmManutencaoVendas2::done(int r)
{
    ExcluirItensSemProduto(db_, numero_);
    QDialog::done(r);
}

// Reads the posted state and the items together, since the colours, the editable cells and the
// buttons depend on both. Without a valid current row it selects the first one.
void TFrmManutencaoVendas2::Recarregar()
{
    const int linha = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    lancado_ = SituacaoVenda(db_, numero_);
    std::vector<Registro> itens = ItensVenda(db_, numero_);
    // the marks held here show in "QTD Dev." until the return posts them
    for (Registro& r : itens) {
        // An item already returned shows the quantity stored with it. The marks are for items
        // still to be returned, and laying them over this one would replace its figure with "0".
        if (sim(r, "devolvido")) continue;
        const auto m = marcas_.itens.find(r.Inteiro(Fm("pk")));
        r.Definir(Fm("qtd_devolvida"), m != marcas_.itens.end() ? m->second.toShortString() : Fm("0"));
    }
    modelo->Definir(std::move(itens));
    if (modelo->rowCount() > 0) grade->selectRow(std::min(linha, modelo->rowCount() - 1));
    atualizarBotoes();
}

const Registro* TFrmManutencaoVendas2::atual() const
{
    return grade->currentIndex().isValid() ? modelo->Linha(grade->currentIndex().row()) : nullptr;
}

// Return and reversal exclude each other: the first needs an item not returned, the second a
// returned one, and both need a posted sale. A returned item can be reprinted whatever the sale's
// state. The lot and size buttons depend on the product's own flags.
void TFrmManutencaoVendas2::atualizarBotoes()
{
    const Registro* r = atual();
    const bool devolvido = r && sim(*r, "devolvido");
    const bool lancada = lancado_ == QLatin1String("S");
    devolucao->setEnabled(r && !devolvido && lancada);
    imprimeDevolucao->setEnabled(devolvido);
    estornaDevolucao->setEnabled(devolvido && lancada);
    devolverTodos->setEnabled(lancada);
    botaoLote->setEnabled(r && sim(*r, "lote"));
    botaoGrade->setEnabled(r && sim(*r, "grade"));
}

// Posts the given marks as one return, forgets the marks that it used, then reloads, informs and
// prints. On a refusal the marks stay, so the user can correct and try again without typing them
// anew.
void TFrmManutencaoVendas2::devolver(MarcasDevolucao marcas)
{
    const Registro* r = atual();
    // Taken before the reload, which destroys the record behind r, because the printing at the end
    // still needs the product's code.
    const qint64 produto = r ? r->Inteiro(Fm("codigo_produto")) : 0;
    PedidoDevolucao pedido{numero_, estacao_, usuario_, UFuncoesCaixa::Host().UsuarioId(), windowTitle()};
    pedido.marcas = std::move(marcas);
    const ResultadoDevolucao res = DevolverProdutos(db_, pedido, *atendente);
    if (res.devolvida)
        for (const auto& [pk, q] : pedido.marcas.itens) {
            marcas_.itens.erase(pk);
            // the marks of its lines left with it too: a line that stays (what was not returned of
            // it) would otherwise carry this return's choice into the next
            for (const Registro& l : LinhasLote(db_, pk)) marcas_.lotes.erase(l.Inteiro(Fm("pk")));
            for (const Registro& g : LinhasGrade(db_, pk)) marcas_.grades.erase(g.Inteiro(Fm("pk")));
        }
    // not read again over a connection that fell and could not be made again
    if (!res.incerta) Recarregar();
    if (!res.mensagem.isEmpty()) {
        if (res.devolvida) atendente->Informa(res.mensagem);
        else funcoes::Alerta(res.mensagem);
    }
    if (res.devolvida) ImprimirDevolucao(db_, numero_, produto, AjustesImpressao::Ler(db_), platform::caixas());
}

// Asks for the quantity of the current item and returns that item at once. Marks typed for other
// items stay in the window for later. Cancelling the question leaves the marks as they were.
void TFrmManutencaoVendas2::DevolucaoClick()
{
    const Registro* r = atual();
    if (!r) return;
    const qint64 pk = r->Inteiro(Fm("pk"));
    QInputDialog pergunta(this);
    pergunta.setWindowTitle(Fm("Devolução produto "));
    pergunta.setLabelText(Fm("Quantidade"));
    // a mark made in the grid or the lot and size dialogs is offered
    if (const auto m = marcas_.itens.find(pk); m != marcas_.itens.end())
        pergunta.setTextValue(m->second.toCurrency().toStringBR(2, false));
    // opened by F7: the quantity typed right behind the key is its own
    if (funcoes::ExecutarModalDigitado(pergunta) != QDialog::Accepted) return;
    const auto q = funcoes::LerValorDigitado(pergunta.textValue(), 4);
    if (!q) {
        funcoes::Alerta(Fm("Valor informado não é valido!"));
        return;
    }
    // this item alone, with the lot and size lines marked for it
    MarcasDevolucao m;
    m.itens[pk] = Decimal::fromCurrency(*q);
    m.lotes = marcas_.lotes;
    m.grades = marcas_.grades;
    devolver(std::move(m));
}

// Builds the marks from the quantities of the items not yet returned and ignores what was typed in
// "QTD Dev.". With items of 3, 1 and one already returned, it asks for 3 and 1. If nothing is
// left, the alert stands in place of an empty request.
void TFrmManutencaoVendas2::DevolverTodosClick()
{
    if (!atendente->Pergunta(Fm("Deseja devolver todos os produtos?"))) return;
    MarcasDevolucao m;
    for (int i = 0; i < modelo->rowCount(); ++i)
        if (const Registro* r = modelo->Linha(i); !sim(*r, "devolvido")) m.itens[r->Inteiro(Fm("pk"))] = r->Numero(Fm("qtd"));
    if (m.itens.empty()) {
        funcoes::Alerta(Fm("Informe a Quantidade para devolução, Impossivel continuar!"));
        return;
    }
    devolver(std::move(m));
}

// Opens the lot or size lines of the current item and, for a posted sale, adds up what was marked
// there into the item's own mark. In a sale not posted the dialog writes its lines itself and
// there are no marks to gather.
void TFrmManutencaoVendas2::abrirLinhas(DialogoLinhasItem::Tipo tipo)
{
    const Registro* r = atual();
    if (!r) {
        funcoes::Alerta(Fm("Nenhum produto selecionado, impossivel continuar!"));
        return;
    }
    // A copy, not the pointer: it is still read after the dialog has closed, and must not depend
    // on the model keeping its rows meanwhile.
    const Registro item = *r;
    const bool lancada = lancado_ == QLatin1String("S");
    std::unique_ptr<DialogoLinhasItem> d;
    if (tipo == DialogoLinhasItem::Grade) d = std::make_unique<TFrmManutencaoVendasProdutoGrade>(db_, item, lancada, marcas_, this);
    else d = std::make_unique<TFrmManutencaoVendasProdutoLote>(db_, item, lancada, marcas_, this);
    // opened by F4/F5: what is typed behind the key is the dialog's
    funcoes::ExecutarModalDigitado(*d);
    d.reset();
    if (!lancada || sim(item, "devolvido")) return;
    const qint64 pk = item.Inteiro(Fm("pk"));
    // Lots and sizes are read only for an item that uses them, and both kinds are judged together.
    // The result is an error to show, a quantity for the item, or neither, in which case the
    // item's mark stays as it is.
    const MarcaDasLinhas m = MarcaDoItem(sim(item, "lote") ? LinhasLote(db_, pk) : std::vector<Registro>{},
                                         sim(item, "grade") ? LinhasGrade(db_, pk) : std::vector<Registro>{}, marcas_);
    if (!m.erro.isEmpty()) funcoes::Alerta(m.erro);
    else if (m.quantidade) marcas_.itens[pk] = *m.quantidade;
    Recarregar();
}

void TFrmManutencaoVendas2::GradeClick() { abrirLinhas(DialogoLinhasItem::Grade); }
void TFrmManutencaoVendas2::LoteClick() { abrirLinhas(DialogoLinhasItem::Lote); }

// Reverses the return of the current item. The request carries the key by value, so the reload
// that follows does not affect it.
void TFrmManutencaoVendas2::EstornaDevolucaoClick()
{
    const Registro* r = atual();
    if (!r) return;
    const auto res = EstornarDevolucao(
        db_, {numero_, r->Inteiro(Fm("pk")), estacao_, usuario_, UFuncoesCaixa::Host().UsuarioId(), windowTitle()}, *atendente);
    // not read again over a connection that fell and could not be made again
    if (!res.incerta) Recarregar();
    if (!res.mensagem.isEmpty()) funcoes::Alerta(res.mensagem);
}

void TFrmManutencaoVendas2::ImprimeDevolucaoClick()
{
    if (const Registro* r = atual()) ImprimirDevolucao(db_, numero_, r->Inteiro(Fm("codigo_produto")), AjustesImpressao::Ler(db_),
                                                     platform::caixas());
}

// ---- the list ---------------------------------------------------------------------------------------

TFrmManutencaoVendas::TFrmManutencaoVendas(QSqlDatabase db, int estacao, QWidget* parent)
    : QWidget(parent), db_(db), estacao_(estacao)
{
    setObjectName(Fm("FrmManutencaoVendas"));
    setWindowTitle(Fm("Manutenção De Vendas"));
    using C = ModeloRegistros::Coluna;
    modelo = new ModeloRegistros(
        {{Fm("numero"), Fm("Lançamento")},        {Fm("numero_cfe"), Fm("N° CFe")},
         {Fm("np"), Fm("NP")},                    {Fm("documento"), Fm("Documento")},
         {Fm("numero_protocolo"), Fm("Nº Protocolo")}, {Fm("emissao"), Fm("Emissão"), C::Data},
         {Fm("hora"), Fm("Hora")},                {Fm("estacao"), Fm("Caixa")},
         {Fm("tipo"), Fm("Venda A")},             {Fm("codigo_cliente"), Fm("Código")},
         {Fm("nome_cliente"), Fm("Cliente")},     {Fm("codigo_vendedor"), Fm("Código")},
         {Fm("nome_vendedor"), Fm("Vendedor")},   {Fm("sub_total"), Fm("Sub-Total"), C::Dinheiro},
         {Fm("desconto"), Fm("Desconto"), C::Dinheiro}, {Fm("total"), Fm("Total"), C::Dinheiro},
         {Fm("lancado"), Fm("Lançado")},          {Fm("nome_usuario"), Fm("Usuário")},
         {Fm("codigo_rastreio"), Fm("Especificações")}, {Fm("obs1"), Fm("Obs1")},
         {Fm("cpf_cnpj_cliente"), Fm("CPF/CNPJ")}, {Fm("dinheiro"), Fm("Dinheiro"), C::Dinheiro},
         {Fm("cartao"), Fm("Cartão"), C::Dinheiro}, {Fm("ticket"), Fm("PIX"), C::Dinheiro}},
        this);
    // Colours depend on the record and also on ultimoCfe_, which belongs to the window. The hook
    // therefore captures this, and the value must be fresh before the rows are drawn.
    modelo->cor = [this](const Registro& r) { return CorLinha(r, ultimoCfe_); };
    ini = new QDateEdit(this);
    fim = new QDateEdit(this);
    for (QDateEdit* d : {ini, fim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(Fm("dd/MM/yyyy"));
    }
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    // Set before the date signals are connected: otherwise each of the two would load the list, at
    // a point where the grid does not exist. If today is the 10th, the period starts on the 3rd.
    ini->setDate(hoje.addDays(-7));
    fim->setDate(hoje);
    grade = new QTableView(this);
    grade->setModel(modelo);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    estornar = new QPushButton(Fm("[Ctrl + E] - Estornar"), this);
    imprimir = new QPushButton(Fm("[Ctrl + I] - Imprimir"), this);
    pesquisar = new QPushButton(Fm("[F6] - Pesquisar"), this);
    opcoes = new QPushButton(Fm("[F10] - Opções"), this);
    auto* menuPesquisa = new QMenu(this);
    acaoPesquisaClientes = menuPesquisa->addAction(Fm("&Clientes"), this, [this] { PesquisarClientes(); });
    acaoPesquisaProdutos = menuPesquisa->addAction(Fm("&Produtos"), this, [this] { PesquisarProdutos(); });
    acaoPesquisaVendas = menuPesquisa->addAction(Fm("&Vendas"), this, [this] { PesquisarVendas(); });
    pesquisar->setMenu(menuPesquisa);
    auto* menu = new QMenu(this);
    acaoObservacoes = menu->addAction(Fm("[F7] - &Observações"), this, [this] { ObservacoesClick(); });
    acaoProdutos = menu->addAction(Fm("[F8] - &Produtos"), this, [this] { ProdutosClick(); });
    acaoServicos = menu->addAction(Fm("[F9] - &Serviços"), this, [this] { ServicosClick(); });
    acaoPagamentos = menu->addAction(Fm("[ALT+P] - &Pagamentos"), this, [this] { PagamentosClick(); });
    acaoDuplicar = menu->addAction(Fm("[ALT+D] - &Duplicar"), this, [this] { DuplicarClick(); });
    acaoFiscal = menu->addAction(Fm("&Gerar venda fiscal"), this, [this] { GerarFiscalClick(); });
    menu->addAction(Fm("&Mostrar preview"), this, [this] { ImprimirClick(true); });
    menu->addAction(Fm("&Inserir especificações"), this, [this] { EspecificacoesClick(); });
    menu->addAction(Fm("Gerar manutenção &vendas no excel"), this, [this] { ExcelClick(); });
    opcoes->setMenu(menu);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(Fm("Periodo de trabalho"), this));
    topo->addWidget(ini);
    topo->addWidget(fim);
    topo->addStretch();
    for (QPushButton* b : {pesquisar, opcoes, imprimir, estornar}) topo->addWidget(b);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(topo);
    lay->addWidget(grade);
    lay->addWidget(new QLabel(Fm("Para Pesquisar aperte a Tecla [F6]"), this));
    connect(estornar, &QPushButton::clicked, this, [this] { EstornarClick(); });
    connect(imprimir, &QPushButton::clicked, this, [this] { ImprimirClick(); });
    connect(ini, &QDateEdit::dateChanged, this, [this] { Carregar(); });
    connect(fim, &QDateEdit::dateChanged, this, [this] { Carregar(); });
    connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { atualizarComandos(); });
    // Enter or a double-click on a sale opens its products, as F8 does (once: a style may also
    // report the double-click as an activation)
    auto pelaGrade = std::make_shared<bool>(false);
    // Both handlers outlive the constructor, so the flag that they share is on the heap and held
    // by both. The flag is raised before the products window opens, because the view reports the
    // activation after this handler returns.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this, pelaGrade] {
        *pelaGrade = true;
        if (acaoProdutos->isEnabled()) ProdutosClick();
    });
    connect(grade, &QAbstractItemView::activated, this, [this, pelaGrade] {
        // Reads the flag and lowers it in one step, so a double-click silences a single activation
        // and a later Enter opens the products again.
        if (std::exchange(*pelaGrade, false)) return;
        if (acaoProdutos->isEnabled()) ProdutosClick();
    });
    atalho(this, Qt::CTRL | Qt::Key_E, [this] { if (estornar->isEnabled()) EstornarClick(); });
    atalho(this, Qt::CTRL | Qt::Key_I, [this] { ImprimirClick(); });
    atalho(this, Qt::Key_F6, [this] { pesquisar->showMenu(); });
    atalho(this, Qt::Key_F10, [this] { opcoes->showMenu(); });
    atalho(this, Qt::Key_F8, [this] { if (acaoProdutos->isEnabled()) ProdutosClick(); });
    atalho(this, Qt::Key_F9, [this] { if (acaoServicos->isEnabled()) ServicosClick(); });
    atalho(this, Qt::ALT | Qt::Key_P, [this] { PagamentosClick(); });
    atalho(this, Qt::Key_Escape, [this] { close(); });
    Carregar();
}

// The common end of the period, client and single sale queries. The last CFe is read before the
// rows go in, as the colours need it. With no rows no row change is signalled, so the commands are
// updated explicitly; otherwise they would keep the state of the sale shown before.
void TFrmManutencaoVendas::mostrar(std::vector<Registro> linhas)
{
    ultimoCfe_ = UltimoCfe(db_);
    modelo->Definir(std::move(linhas));
    if (modelo->rowCount() > 0) grade->selectRow(modelo->rowCount() - 1);  // the newest sale
    atualizarComandos();
    grade->setFocus();
}

// The searches of F6's menu are chosen by a key: what is typed right behind the menu's letter is
// searched.
void TFrmManutencaoVendas::PesquisarClientes()
{
    const qint64 c = UFuncoesGerais::PesquisarCliente(
        UFuncoesGerais::TTipoPesquisa::wPesquisaDados,
        [this](const shell::ConfigPesquisa& config) { return shell::ExecutarPesquisa(db_, config, this, true); });
    // Narrowed to the dates on screen, unlike the searches for products and sales, which list the
    // one sale found without using the period. A cancelled search leaves the list as it is.
    if (c > 0) mostrar(VendasCliente(db_, int(c), std::pair(ini->date(), fim->date())));
}

void TFrmManutencaoVendas::PesquisarProdutos()
{
    const auto r = shell::ExecutarPesquisa(db_, ConfigPesquisaProdutosVendidos(), this, true);
    if (r) ListarVenda(r->value(Fm("numero")).toInt());
}

void TFrmManutencaoVendas::PesquisarVendas()
{
    const auto r = shell::ExecutarPesquisa(db_, ConfigPesquisaVendas(), this, true);
    if (r) ListarVenda(r->value(Fm("numero")).toInt());
}

void TFrmManutencaoVendas::Carregar() { mostrar(VendasPeriodo(db_, ini->date(), fim->date())); }
void TFrmManutencaoVendas::ListarVenda(int numero) { mostrar(VendaUnica(db_, numero)); }

// Null when the list is empty or has no current row. The pointer does not survive Carregar, so the
// commands copy the sale's number before they open a window or reload.
const Registro* TFrmManutencaoVendas::Atual() const
{
    return grade->currentIndex().isValid() ? modelo->Linha(grade->currentIndex().row()) : nullptr;
}

// Runs at each change of row and asks the database whether the sale has items and services, so
// anything slow added here is felt while moving through the list. Without a sale the lookups are
// skipped and a default set of commands applies.
void TFrmManutencaoVendas::atualizarComandos()
{
    const Registro* r = Atual();
    const int n = r ? int(r->Inteiro(Fm("numero"))) : 0;
    const ComandosVenda c = r ? EstadoComandos(*r, TemItens(db_, n), TemServicos(db_, n)) : ComandosVenda{};
    estornar->setEnabled(c.estornar);
    imprimir->setEnabled(c.imprimir);
    acaoProdutos->setEnabled(c.produtos);
    acaoServicos->setEnabled(c.servicos);
    // Depends on the list having rows, not on the current one; DuplicarClick has its own message
    // for the case of no selected sale.
    acaoDuplicar->setEnabled(modelo->rowCount() > 0);
}

// The two optionals say different things. An empty outer one means that the manager's release was
// required and not given, so the reversal must stop. A filled outer one with an empty inner one
// means that no release was required, and with a session inside it tells which manager gave it.
std::optional<std::optional<platform::SessaoUsuario>> LiberarEstorno(QSqlDatabase db)
{
    if (!EstornoPedeGerente(db, funcoes::NumeroEstacao())) return std::optional<platform::SessaoUsuario>();
    if (!UFuncoesUsuarios::VerficaUsuarioGerente()) return std::nullopt;
    return UFuncoesUsuarios::sessao_gerente();
}

// Goes by steps that can each stop it: confirmation, manager's release, open register, and then
// the reversal itself. The register comes after the dialogs, since time may pass while they wait
// for an answer.
void TFrmManutencaoVendas::EstornarClick()
{
    const Registro* r = Atual();
    if (!r) return;
    const int n = int(r->Inteiro(Fm("numero")));
    if (!funcoes::Pergunta(Fm("Tem Certeza que deseja estornar a venda de  nº ") + QString::number(n) + Fm("?"))) return;
    const auto liberacao = LiberarEstorno(db_);
    if (!liberacao) return;
    // the station's register open now, as the reversal checks it: the list may have stayed open over
    // a closing and the next opening, or the manager's reopening of a day
    try {
        UFuncoesCaixa::StatusCaixaOk(false, false, db_);
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Não foi possível estornar a venda de  nº %1!\r").arg(n) + funcoes::MensagemErroUsuario(e));
        return;
    }
    PedidoEstorno p;
    p.gerente = *liberacao;
    p.sessao = UFuncoesUsuarios::SessaoAtual();
    p.numero = n;
    p.estacao = estacao_;
    // Read after the register check has passed, so the request does not carry a number taken
    // before that check.
    p.numeroCaixa = UFuncoesCaixa::vNumeroCaixa;
    p.usuario = UFuncoesCaixa::Host().UsuarioNome();
    p.idUsuario = UFuncoesCaixa::Host().UsuarioId();
    p.fiscal = EmissorFiscal();
    const ResultadoEstorno res = Estornar(db_, p);
    if (!res.mensagem.isEmpty()) res.estornado ? funcoes::Aviso(res.mensagem) : funcoes::Alerta(res.mensagem);
    // With an uncertain outcome the list is left as it was, because reading it again needs the
    // same connection that failed.
    if (!res.incerto) Carregar();
}

// Prints the current sale, or previews it when previa is set; the menu's preview entry is the
// caller that sets it. Without a current sale it does nothing.
void TFrmManutencaoVendas::ImprimirClick(bool previa)
{
    const Registro* r = Atual();
    if (!r) return;
    ImpressoraVenda impressora(db_, estacao_);
    impressora.usarInterlocutor(platform::caixas());
    impressora.Imprimir(int(r->Inteiro(Fm("numero"))), previa, false);
}

// Copies the current sale and hands DuplicarVenda the screen that is to open on the copy. The list
// closes only when the copy was made; a failure shows its message, if there is one, and leaves the
// list in place.
void TFrmManutencaoVendas::DuplicarClick()
{
    const Registro* r = Atual();
    if (!r) {
        funcoes::Alerta(Fm("Nenhuma venda selecionada, verifique!"));
        return;
    }
    const int n = int(r->Inteiro(Fm("numero")));
    if (!funcoes::Pergunta(Fm("Deseja duplicar a venda de nº ") + QString::number(n) + Fm(" selecionada?"))) return;
    const ResultadoDuplicacao d = DuplicarVenda(db_, n, estacao_, UFuncoesCaixa::vNumeroCaixa, *g_tela);
    if (!d.duplicada) {
        if (!d.mensagem.isEmpty()) funcoes::Alerta(d.mensagem);
        return;
    }
    close();
}

// Edits the four note lines of a sale, taken from a new reading and not from the grid. A sale that
// no longer exists leads to a reload. The permission comes from that reading too, so notes closed
// by another station open here for viewing only.
void TFrmManutencaoVendas::ObservacoesClick()
{
    const Registro* linha = Atual();
    if (!linha) return;
    // the sale as it stands now: another station may have changed its notes since the list was read
    const std::vector<Registro> agora = VendaUnica(db_, int(linha->Inteiro(Fm("numero"))));
    if (agora.empty()) {
        Carregar();
        return;
    }
    const Registro* r = &agora.front();
    // Only the permission to edit the notes is used from this result, so the presence of items and
    // services is passed as false instead of being looked up.
    const ComandosVenda c = EstadoComandos(*r, false, false);
    QDialog d(this);
    d.setWindowTitle(Fm("Observação"));
    auto* form = new QFormLayout(&d);
    std::array<QLineEdit*, 4> campos{};
    for (int i = 0; i < 4; ++i) {
        campos[size_t(i)] = new QLineEdit(r->Texto(Fm("obs%1").arg(i + 1)), &d);
        campos[size_t(i)]->setEnabled(c.editarObservacoes);
        form->addRow(Fm("Obs%1").arg(i + 1), campos[size_t(i)]);
    }
    QHBoxLayout* botoes = funcoes::BotoesConfirmarCancelar(d);
    // The confirm button is taken by its position in the layout, and the tests cover a layout
    // without items or with something other than a button in front.
    if (auto* confirmar = botoes->itemAt(0) ? qobject_cast<QPushButton*>(botoes->itemAt(0)->widget()) : nullptr)
        confirmar->setEnabled(c.editarObservacoes);
    form->addRow(botoes);
    // Accepting is not enough: the permission is tested again, so notes that were shown for
    // viewing are not written back.
    if (funcoes::ExecutarModalDigitado(d) != QDialog::Accepted || !c.editarObservacoes) return;
    GravarObservacoes(db_, int(r->Inteiro(Fm("numero"))),
                      {campos[0]->text(), campos[1]->text(), campos[2]->text(), campos[3]->text()});
    Carregar();
}

void TFrmManutencaoVendas::EspecificacoesClick()
{
    const Registro* r = Atual();
    if (!r) return;
    bool ok = false;
    const QString t = QInputDialog::getText(this, Fm("Informe o Código de Rastreio"), Fm("Código de Rastreio"),
                                            QLineEdit::Normal, {}, &ok);
    // ok is what separates Cancel from an empty text. A confirmed empty text is written, which
    // clears the value stored before.
    if (!ok) return;
    GravarEspecificacao(db_, int(r->Inteiro(Fm("numero"))), t);
    Carregar();
}

// Turns a sale marked "P" into a fiscal one; another mark is answered as already fiscal. The
// conversion's message is shown in both outcomes, while the printing follows a success alone.
void TFrmManutencaoVendas::GerarFiscalClick()
{
    const Registro* r = Atual();
    if (!r) return;
    if (r->Texto(Fm("np")).trimmed().toUpper() != QLatin1String("P")) {
        funcoes::Alerta(Fm("Está Venda já é fiscal!"));
        return;
    }
    if (!funcoes::Pergunta(Fm("Deseja transformar essa venda em uma venda fiscal?"))) return;
    // The number is copied because the conversion, the printing and the reload all come after this
    // point, and the last of them replaces the rows.
    const int numero = int(r->Inteiro(Fm("numero")));
    const VendaFiscal::ResultadoConversaoFiscal c = VendaFiscal::GerarVendaFiscal(db_, EmissorFiscal(), estacao_, numero);
    c.convertida ? funcoes::Aviso(c.mensagem) : funcoes::Alerta(c.mensagem);
    // The sale printed again, now with its coupon or NFC-e receipt.
    if (c.convertida) {
        ImpressoraVenda impressora(db_, estacao_);
        impressora.usarInterlocutor(platform::caixas());
        impressora.Imprimir(numero, false, false);
    }
    // not read again over a connection that could not be made again
    if (!c.incerta) Carregar();
}

// Exports the sales of the dates on screen, which may differ from the rows in the grid when a
// search is showing a single sale. An empty path means failure, with the reason in erro.
void TFrmManutencaoVendas::ExcelClick()
{
    QString erro;
    const QString arquivo = ExportarManutencaoVendas(db_, ini->date(), fim->date(), platform::dataDir(), &erro);
    if (arquivo.isEmpty()) {
        funcoes::Erro(erro);
        return;
    }
    // Opening the file is left to a hook that may not be set; the export is then complete and
    // nothing opens.
    if (funcoes::gAbrirArquivo) funcoes::gAbrirArquivo(arquivo);
}

void TFrmManutencaoVendas::ProdutosClick()
{
    const Registro* r = Atual();
    if (!r) return;
    const int n = int(r->Inteiro(Fm("numero")));
    TFrmManutencaoVendas2 f(db_, n, estacao_, UFuncoesCaixa::Host().UsuarioNome(), this);
    f.setWindowTitle(f.windowTitle() + Fm(" - Cliente: ") + r->Texto(Fm("nome_cliente")));
    // opened by F8 or Enter: what the clerk types right behind the key is the window's
    funcoes::ExecutarModalDigitado(f);
    // Items may have been changed, deleted or returned in the window however it was closed, and
    // the window deletes lines without product as it closes. The totals are therefore recalculated
    // after it and before the list is read, which would otherwise show the old ones.
    AtualizarTotais(db_, n);
    Carregar();
}

// Opens the payment for the station and moves it into the dialog, which is its owner from then on.
// If it cannot be opened the command ends there. The list is read again even when the dialog was
// cancelled.
void TFrmManutencaoVendas::PagamentosClick()
{
    const Registro* r = Atual();
    if (!r) return;
    auto p = PagamentoLancado::Abrir(db_, int(r->Inteiro(Fm("numero"))), estacao_);
    if (!p) return;
    TFrmManutencaoVendas3 d(std::move(*p), this);
    funcoes::ExecutarModalDigitado(d);
    Carregar();
}

void TFrmManutencaoVendas::ServicosClick()
{
    const Registro* r = Atual();
    if (!r) return;
    const int n = int(r->Inteiro(Fm("numero")));
    const bool comSituacao =
        UFuncoesCaixa::LinhaParametros::Ler(Fm("parametros_venda"), db_).Logico(Fm("utilizar_status_servico"));
    // The context starts with seller 0 and no name. The services window fills them in as a seller
    // is typed, and the caller reads them back from it.
    ContextoServicos c{n, estacao_, 0, {}, int(r->Inteiro(Fm("codigo_cliente"))), r->Texto(Fm("nome_cliente"))};
    TFrmManutencaoVendas4 f(db_, c, comSituacao, this);
    f.setWindowTitle(f.windowTitle() + Fm(" - Cliente: ") + r->Texto(Fm("nome_cliente")));
    funcoes::ExecutarModalDigitado(f);
    if (comSituacao) {
        AtendenteJanela atendente(this, db_);
        // Uses the window's own copy of the context, since the local c still has no seller. The
        // delivery is concluded after the window has closed, and only where service status is in
        // use.
        const ResultadoEntrega e = ConcluirServicos(db_, f.Contexto(), atendente);
        if (!e.mensagem.isEmpty()) funcoes::Alerta(e.mensagem);
    }
    AtualizarTotais(db_, n);
    Carregar();
}

// Registers how to build the window, not the window itself. The connection is asked for at each
// opening, so a connection renewed in the meantime is the one used, while the station is fixed at
// registration.
void RegistrarFormulariosManutencao(std::function<QSqlDatabase()> conexao, int estacao)
{
    // a child window of the main window that fills its area, whatever stood there before (a
    // maximised window or none)
    shell::Formularios().Registrar(Fm("TFrmManutencaoVendas"), [conexao, estacao] {
        auto* f = new TFrmManutencaoVendas(conexao(), estacao);
        f->setWindowState(f->windowState() | Qt::WindowMaximized);
        return shell::Aberta{f, true};
    });
}

}  // namespace UFuncoesVendas
