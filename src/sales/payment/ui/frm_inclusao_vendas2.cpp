/*
 * Shows a sale's payment as a dialog with two pages, "A Vista" and "A Prazo", and hooks it into
 * the sale screen. The amounts live in the PagamentoAberto given to the constructor, and the
 * controls are a view of it. A typical handler reads the page's edits into it with lerCampos(),
 * makes its change there and calls atualizar() to write the state back. preenchendo_ is up during
 * that write, so the handlers that check it ignore the signals it causes. ConfirmarClick() closes
 * the dialog when the state accepts, else focuses the field it names. LigarPagamento() installs
 * the callback that starts the payment.
 */
#include "sales/payment/ui/frm_inclusao_vendas2.h"
#include "cash/contexto_caixa.h"

#include "finance/slips/ui/frm_criacao_boletos.h"
#include "sales/payment/ui/frm_inclusao_formas_pagamentos.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"

#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "shell/funcoes_texto.h"
#include "shell/bancodados.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace PagamentoVenda {

namespace {

// One payment edit: `coluna` is the key used with the payment's Valor() and DefinirValor(), `nome`
// names the control and `rotulo` is what the user reads. The first two are decoded as Latin-1 and
// the label as UTF-8, so accents belong in `rotulo` alone. Key and label may differ: TICKET is
// shown as PIX.
struct CampoDialogoPagamento {
    const char* coluna;
    const char* nome;
    const char* rotulo;
};
// The order here is the order of the form's rows and of the reading in lerCampos(). montarVista()
// treats the OUTROS entry apart, and ConfirmarClick() looks up DINHEIRO and CARTAO by key and uses
// the result at once, so both keys must stay in this table and in the next.
const CampoDialogoPagamento kCamposDialogoPagamento[] = {
    {"DINHEIRO", "dinheiro", "Dinheiro"},      {"CARTAO", "cartao", "Cartão"},
    {"TICKET", "ticket", "PIX"},               {"CHEQUE_BOM", "cheque_bom", "Cheque bom"},
    {"CHEQUE_PRE", "cheque_pre", "Cheque pré"}, {"OUTROS", "outros", "Outros"},
};
// The entry of a sale on credit: its edits are "E" + the column's.
const CampoDialogoPagamento kCamposEntradaPagamento[] = {
    {"DINHEIRO", "EDinheiro", "Dinheiro"},    {"CARTAO", "ECartao", "Cartão"}, {"TICKET", "ETicket", "PIX"},
    {"CHEQUE_PRE", "ECheque_Pre", "Cheque pré"}, {"OUTROS", "EOutros", "Outros"},
};

// Refills a two-column grid from scratch. setItem() deletes the item it replaces, so no pointer to
// a cell's item outlives a call, and it emits itemChanged, which is why atualizar() calls this
// with preenchendo_ up.
void PreencherGradePagamento(QTableWidget* g, const std::vector<std::pair<QDate, Currency>>& linhas)
{
    // The grid takes the list's length: surplus rows go away with their items, and an empty list
    // leaves the headers alone.
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        g->setItem(i, 0, new QTableWidgetItem(linhas[size_t(i)].first.toString(QStringLiteral("dd/MM/yyyy"))));
        g->setItem(i, 1, new QTableWidgetItem(linhas[size_t(i)].second.toStringBR(2, true)));
    }
}

// Makes an empty grid for PreencherGradePagamento(). `valor` is the heading of the second column,
// not an amount.
QTableWidget* NovaGradePagamento(QWidget* pai, const QString& nome, const QString& valor)
{
    auto* g = new QTableWidget(0, 2, pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), valor});
    // Read-only from the start; montarVista() replaces these triggers for the cheques, whose
    // values can be typed.
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// A combo's item with the data, or the first (blank).
void EscolherItemPagamento(QComboBox* c, const QVariant& dado)
{
    // findData() gives -1 for a value the list lacks, and that falls back to the blank item at
    // index 0. For the card's instalments the list holds 0 and 2 to 12: a 3 selects "3", while a 1
    // is not found and shows blank.
    const int i = c->findData(dado);
    c->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

// The payment is held by reference, so it must outlive the dialog. The order of the steps matters:
// montarTotais() makes cashBack_, the two pages take paginas_ as their parent, and atualizar()
// touches controls of every part, so it comes last.
TFrmInclusaoVendas2::TFrmInclusaoVendas2(PagamentoAberto& pagamento, QWidget* parent) : QDialog(parent), pag_(pagamento)
{
    // The controls' own signals while they are built change nothing.
    preenchendo_ = true;
    setObjectName(QStringLiteral("FrmInclusaoVendas2"));
    setWindowTitle(QStringLiteral("Inclusão Vendas - Pagamentos"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(montarTotais());
    raiz->addWidget(cashBack_);
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("Paginas"));
    paginas_->addTab(montarVista(), QStringLiteral("A Vista"));
    paginas_->addTab(montarPrazo(), QStringLiteral("A Prazo"));
    // Chosen before ligarTotais() connects currentChanged, so opening on the state's own page does
    // not call MudarPagina().
    paginas_->setCurrentIndex(pag_.pagina() == Pagina::Prazo ? 1 : 0);
    raiz->addWidget(paginas_, 1);
    raiz->addLayout(montarBotoes());
    ligarTotais();
    // campos_ and camposEntrada_ are filled by the page builders above. The filter gives Enter and
    // Escape in a payment edit a read of the page first; the totals' edits are not filtered.
    for (auto& [coluna, e] : campos_) e->installEventFilter(this);
    for (auto& [coluna, e] : camposEntrada_) e->installEventFilter(this);
    preenchendo_ = false;
    atualizar();
}


// The sale's totals, each discount and increase typed as an amount or a rate, and what shows only
// for some sales (commission or freight, the advance, "Possui Nota?").
QFormLayout* TFrmInclusaoVendas2::montarTotais()
{
    auto* topo = new QFormLayout;
    subTotal_ = new QLabel(this);
    subTotal_->setObjectName(QStringLiteral("sub_total"));
    desconto_ = new funcoes::EditorValor(QStringLiteral("desconto"), this);
    desconto_->DefinirRotulo(QStringLiteral("R$ Desconto"));
    // A discount locked by descontoUN disables both forms of it. showEvent() and the F9 key ask
    // isEnabled() before they move the focus here.
    desconto_->setEnabled(!pag_.descontoUN);
    descontoPorc_ = new funcoes::EditorValor(QStringLiteral("desconto_porc"), this);
    descontoPorc_->DefinirRotulo(QStringLiteral("% Desconto"));
    descontoPorc_->setEnabled(!pag_.descontoUN);
    juros_ = new funcoes::EditorValor(QStringLiteral("juros"), this);
    juros_->DefinirRotulo(QStringLiteral("R$ Acréscimo"));
    jurosPorc_ = new funcoes::EditorValor(QStringLiteral("juros_porc"), this);
    jurosPorc_->DefinirRotulo(QStringLiteral("% Acréscimo"));
    comissao_ = new funcoes::EditorValor(QStringLiteral("comissao"), this);
    comissao_->DefinirRotulo(QStringLiteral("% Comissão"));
    frete_ = new funcoes::EditorValor(QStringLiteral("frete"), this);
    frete_->DefinirRotulo(QStringLiteral("Frete"));
    adiantamento_ = new QLabel(this);
    adiantamento_->setObjectName(QStringLiteral("adiantamento"));
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("total"));
    topo->addRow(QStringLiteral("Sub-Total"), subTotal_);
    // Puts the amount and the rate side by side in one row, with the key's hint after them.
    // atualizar() shows one of the two, following the state, so the row seems to hold a single
    // edit.
    const auto comAtalho = [this](funcoes::EditorValor* a, funcoes::EditorValor* b, const char* atalho) {
        auto* w = new QWidget(this);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a);
        h->addWidget(b);
        h->addWidget(new QLabel(QString::fromLatin1(atalho), w));
        return w;
    };
    // Kept as members, unlike the other row labels, because atualizar() changes their text between
    // "R$" and "%" when the mode is swapped.
    rotuloDesconto_ = new QLabel(QStringLiteral("R$ Desconto"), this);
    rotuloDesconto_->setObjectName(QStringLiteral("lblDeconto"));
    rotuloJuros_ = new QLabel(QStringLiteral("R$ Acréscimo"), this);
    rotuloJuros_->setObjectName(QStringLiteral("lbljuros"));
    topo->addRow(rotuloDesconto_, comAtalho(desconto_, descontoPorc_, "[F9] - Alterar"));
    topo->addRow(rotuloJuros_, comAtalho(juros_, jurosPorc_, "[F8] - Alterar"));
    // One of the two edits gets a row. The other is still a child of the dialog but in no layout,
    // so it has to be hidden below, or it would be drawn over the dialog's corner.
    if (pag_.ComissaoVisivel()) topo->addRow(QStringLiteral("% Comissão"), comissao_);
    else topo->addRow(QStringLiteral("Frete"), frete_);
    comissao_->setVisible(pag_.ComissaoVisivel());
    frete_->setVisible(!pag_.ComissaoVisivel());
    // Decided once, when the dialog is built: an advance that appears later would update the
    // label's text in atualizar() but not bring up a row.
    if (pag_.Adiantamento() > Currency()) topo->addRow(QStringLiteral("Adiantamento"), adiantamento_);
    else adiantamento_->hide();
    possuiNota_ = new QCheckBox(QStringLiteral("Possui Nota?"), this);
    possuiNota_->setObjectName(QStringLiteral("possui_nota"));
    possuiNota_->setChecked(pag_.possuiNota);
    // Connected after setChecked(), so the initial tick is not written back. The flag goes
    // straight to the payment with no redraw.
    connect(possuiNota_, &QCheckBox::toggled, this, [this](bool marcado) { pag_.possuiNota = marcado; });
    if (pag_.MostrarPossuiNota()) topo->addRow(QString(), possuiNota_);
    else possuiNota_->hide();
    topo->addRow(QStringLiteral("Total"), total_);
    subTotalDatasus_ = new QLabel(this);
    subTotalDatasus_->setObjectName(QStringLiteral("subtotal_datasus"));
    farmaciaPopular_ = new QLabel(this);
    farmaciaPopular_->setObjectName(QStringLiteral("farmacia_popular"));
    // The labels are made in both cases and merely hidden in the other one, because atualizar()
    // sets their text without asking which case applies.
    if (pag_.Venda().Parametros().ramoAtividade == 4) {
        topo->addRow(QStringLiteral("Sub-Total DataSus"), subTotalDatasus_);
        topo->addRow(QStringLiteral("F.P."), farmaciaPopular_);
    } else {
        subTotalDatasus_->hide();
        farmaciaPopular_->hide();
    }
    // Built here but left out of this form: the constructor places it between the totals and the
    // pages. It stays hidden until atualizar() finds a cashback text to show.
    cashBack_ = new QLabel(this);
    cashBack_->setObjectName(QStringLiteral("LBValorCashBack"));
    cashBack_->setVisible(false);
    return topo;
}

// "A Vista": the amounts of each kind of payment, the card's fields, the card's and the cheques'
// instalments and the change.
QWidget* TFrmInclusaoVendas2::montarVista()
{
    auto* vista = new QWidget(paginas_);
    vista->setObjectName(QStringLiteral("Vista"));
    auto* fv = new QFormLayout(vista);
    for (const CampoDialogoPagamento& c : kCamposDialogoPagamento) {
        const bool outros = QLatin1String(c.coluna) == QLatin1String("OUTROS");
        if (outros) {
            // the other payment's description comes first (made first, it is first in the order
            // of the keys): Enter goes from it to its amount
            descricaoOutros_ = new QLineEdit(pag_.descricaoOutros, vista);
            descricaoOutros_->setObjectName(QStringLiteral("DescricaoOutros"));
            descricaoOutros_->setMaxLength(20);
            connect(descricaoOutros_, &QLineEdit::textEdited, this, [this](const QString& t) { pag_.descricaoOutros = t; });
        }
        auto* e = new funcoes::EditorValor(QString::fromLatin1(c.nome), vista);
        e->DefinirRotulo(QString::fromUtf8(c.rotulo));
        // The edits start with what the payment already holds, so a dialog opened over amounts set
        // earlier shows them from the first.
        e->DefinirValor(pag_.Valor(QString::fromLatin1(c.coluna)));
        if (outros) {
            auto* linha = new QHBoxLayout;
            linha->addWidget(descricaoOutros_);
            linha->addWidget(e);
            fv->addRow(QString::fromUtf8(c.rotulo), linha);
        } else {
            fv->addRow(QString::fromUtf8(c.rotulo), e);
        }
        // Campo() searches this list by column and lerCampos() walks it in this order.
        campos_.emplace_back(QString::fromLatin1(c.coluna), e);
        // Leaving any one edit reads the whole page and redraws it, since the change, the card's
        // instalments and the cheques may all depend on the amounts together.
        connect(e, &funcoes::EditorValor::editingFinished, this, [this] {
            lerCampos();
            atualizar();
        });
    }
    valeVista_ = criarValeCompra(vista, fv, QStringLiteral("vale_compra"), QStringLiteral("usar_vale_compra"));
    cartaoVista_ = criarCartao(vista, fv, QString());
    // One box serves both pages: cartaoAlterado() sends its state whichever page is current, and
    // atualizar() sets it from the payment.
    antecipacao_ = new QCheckBox(QStringLiteral("Antecipação Cartão?"), vista);
    antecipacao_->setObjectName(QStringLiteral("antecipacao"));
    fv->addRow(QString(), antecipacao_);
    connect(antecipacao_, &QCheckBox::toggled, this, [this] { cartaoAlterado(); });
    totalRecebe_ = new QLabel(vista);
    totalRecebe_->setObjectName(QStringLiteral("Total_Recebe_cartao"));
    fv->addRow(QStringLiteral("Total Receber Cartão"), totalRecebe_);
    gradeCartao_ = NovaGradePagamento(vista, QStringLiteral("GradeTmpVendas4"), QStringLiteral("Valor da Parcela a Receber"));
    fv->addRow(gradeCartao_);
    listaCheques_ = new QComboBox(vista);
    listaCheques_->setObjectName(QStringLiteral("ListaParcelasCheque"));
    // The blank item carries 0, meaning no cheques, so currentData() gives a usable count for each
    // of the items.
    listaCheques_->addItem(QString(), 0);
    for (int i = 1; i <= 12; ++i) listaCheques_->addItem(QString::number(i), i);
    fv->addRow(QStringLiteral("Cheques"), listaCheques_);
    // atualizar() selects the item for QuantidadeCheques() and would come back in here without the
    // guard. The amounts are read before the count is set, so that the split into cheques works on
    // what is typed.
    connect(listaCheques_, &QComboBox::currentIndexChanged, this, [this] {
        if (preenchendo_) return;
        lerCampos();
        pag_.DefinirQuantidadeCheques(listaCheques_->currentData().toInt());
        atualizar();
    });
    gradeCheques_ = NovaGradePagamento(vista, QStringLiteral("GradeTmpVendas5"), QStringLiteral("Valor da Parcela a Receber"));
    gradeCheques_->setToolTip(QStringLiteral("Enter ou duplo clique: dados do cheque"));
    fv->addRow(gradeCheques_);
    // Activation opens the cheque's own form. The edit triggers set below leave out the double
    // click, so it does not start an edit in the cell at the same time.
    connect(gradeCheques_, &QTableWidget::cellActivated, this, [this](int linha, int) { AbrirCadastroCheque(linha); });
    // A cheque's value is typed over its cell; the difference goes to the others.
    gradeCheques_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Runs for a typed value and also for each cell the refill sets. preenchendo_ filters out the
    // refill, and the column test leaves just the value in column 1.
    connect(gradeCheques_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (preenchendo_ || item->column() != 1) return;
        const auto valor = funcoes::LerValorDigitado(item->text());
        if (!valor) funcoes::Alerta(QStringLiteral("Valor é inválido, verifique!"));
        else pag_.EditarCheque(item->row(), *valor);
        const int linha = item->row();
        // atualizar() replaces the grid's items, and the one whose change is being reported must
        // not be deleted while its signal is still running. The zero timer lets this handler
        // return first; the row number is copied because `item` will be gone by then. The redraw
        // also runs after an invalid text, which puts the cheque's stored value back in the cell.
        QTimer::singleShot(0, this, [this, linha] {
            atualizar();
            gradeCheques_->setCurrentCell(linha, 1);
        });
    });
    troco_ = new QLabel(vista);
    troco_->setObjectName(QStringLiteral("troco_x"));
    fv->addRow(QString(), troco_);
    return vista;
}

// "A Prazo": the plan and its instalments, the slip, the hand edit of one instalment and the down
// payment.
QWidget* TFrmInclusaoVendas2::montarPrazo()
{
    // Like the other page, this one needs paginas_ to exist. Its edits get no initial amounts
    // here: atualizar() writes them when this page is the current one.
    auto* prazo = new QWidget(paginas_);
    prazo->setObjectName(QStringLiteral("Prazo"));
    auto* fp = new QVBoxLayout(prazo);
    listaParcelas_ = new QComboBox(prazo);
    listaParcelas_->setObjectName(QStringLiteral("ListaParcelas"));
    // The blank first entry stands for no plan chosen. A plan name that is not in the list leaves
    // the combo on it, since setCurrentText() on a list that cannot be edited changes nothing when
    // the text is not found.
    listaParcelas_->addItem(QString());
    listaParcelas_->addItems(pag_.Planos());
    listaParcelas_->setCurrentText(pag_.PlanoEscolhido());
    parcelas_ = new QTableWidget(0, 2, prazo);
    parcelas_->setObjectName(QStringLiteral("GridTmpVendas3"));
    parcelas_->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    parcelas_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    parcelas_->horizontalHeader()->setStretchLastSection(true);
    fp->addWidget(listaParcelas_);
    auto* linhaBoleto = new QHBoxLayout;
    boleto_ = new QCheckBox(QStringLiteral("Gerar Boleto?"), prazo);
    boleto_->setObjectName(QStringLiteral("boleto"));
    configuraBoleto_ = new QPushButton(QStringLiteral("Configurar boleto"), prazo);
    configuraBoleto_->setObjectName(QStringLiteral("configura_boleto"));
    configuraBoleto_->setToolTip(QStringLiteral("Clique aqui para configurar o Boleto."));
    // With autoDefault off, Enter on the focused button is not taken as a click and goes on to
    // keyPressEvent(), which moves to the next control.
    configuraBoleto_->setAutoDefault(false);
    configuraBoleto_->hide();
    linhaBoleto->addWidget(boleto_);
    linhaBoleto->addWidget(configuraBoleto_);
    linhaBoleto->addStretch(1);
    fp->addLayout(linhaBoleto);
    // atualizar() also sets this box, and the guard keeps that from opening the slip's settings at
    // each redraw. A tick by the user stores the choice first and then opens them at once.
    connect(boleto_, &QCheckBox::toggled, this, [this](bool marcado) {
        if (preenchendo_) return;
        pag_.gerarBoleto = marcado;
        configuraBoleto_->setVisible(marcado);
        if (marcado) ConfiguraBoletoClick();
    });
    connect(configuraBoleto_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::ConfiguraBoletoClick);
    fp->addWidget(parcelas_, 1);
    // The hand edit of one instalment: a click on it fills the two edits, ">>" applies them.
    auto* alterar = new QHBoxLayout;
    vencimentoParcela_ = new QDateEdit(prazo);
    vencimentoParcela_->setObjectName(QStringLiteral("vencimento_parcela"));
    vencimentoParcela_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    valorParcela_ = new funcoes::EditorValor(QStringLiteral("valor_parcela"), prazo);
    valorParcela_->DefinirRotulo(QStringLiteral("Valor"));
    aplicarParcela_ = new QPushButton(QStringLiteral(">>"), prazo);
    aplicarParcela_->setObjectName(QStringLiteral("cxButton2"));
    aplicarParcela_->setAutoDefault(false);
    alterar->addWidget(new QLabel(QStringLiteral("Vencimento"), prazo));
    alterar->addWidget(vencimentoParcela_);
    alterar->addWidget(new QLabel(QStringLiteral("Valor"), prazo));
    alterar->addWidget(valorParcela_);
    alterar->addWidget(aplicarParcela_);
    fp->addLayout(alterar);
    // The row is -1 when the grid has no current cell, for instance after it is emptied;
    // MostrarParcela() ignores that.
    connect(parcelas_, &QTableWidget::currentCellChanged, this, [this](int linha) { MostrarParcela(linha); });
    connect(aplicarParcela_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::RecalcularParcelasClick);
    // The group is enabled by atualizar() as a whole, only while the payment has an entry.
    // lerCampos() and valoresCabem() follow the same condition, so amounts left in a disabled
    // group are not read.
    entrada_ = new QGroupBox(QStringLiteral("Pagto Entrada"), prazo);
    entrada_->setObjectName(QStringLiteral("entrada"));
    auto* fe = new QFormLayout(entrada_);
    for (const CampoDialogoPagamento& c : kCamposEntradaPagamento) {
        auto* e = new funcoes::EditorValor(QString::fromLatin1(c.nome), entrada_);
        e->DefinirRotulo(QString::fromUtf8(c.rotulo));
        fe->addRow(QString::fromUtf8(c.rotulo), e);
        // The keys are the same as on the other page, without CHEQUE_BOM, so both lists write to
        // the same columns of the payment. camposDaPagina() decides which list speaks for it.
        camposEntrada_.emplace_back(QString::fromLatin1(c.coluna), e);
        connect(e, &funcoes::EditorValor::editingFinished, this, [this] {
            lerCampos();
            atualizar();
        });
    }
    valeEntrada_ = criarValeCompra(entrada_, fe, QStringLiteral("EVale_Compra"), QStringLiteral("eUsarValeCompra"));
    trocoEntrada_ = new QLabel(entrada_);
    trocoEntrada_->setObjectName(QStringLiteral("ETroco"));
    fe->addRow(QString(), trocoEntrada_);
    // The suffix keeps the object names apart between the pages: "tipo_cartao" on the first,
    // "tipo_cartao2" here.
    cartaoEntrada_ = criarCartao(entrada_, fe, QStringLiteral("2"));
    fp->addWidget(entrada_);
    return prazo;
}

// None of the three buttons is an automatic default, so Enter walks past them as it does past the
// edits and cannot confirm a sale by accident of focus.
QHBoxLayout* TFrmInclusaoVendas2::montarBotoes()
{
    auto* botoes = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar Venda"), this);
    confirmar_->setObjectName(QStringLiteral("Confirmar"));
    retornar_ = new QPushButton(QStringLiteral("&Retornar a Venda"), this);
    retornar_->setObjectName(QStringLiteral("cxButton1"));
    retornar_->setToolTip(QStringLiteral("Abandonar a Inclusão"));
    confirmar_->setAutoDefault(false);
    retornar_->setAutoDefault(false);
    multiplas_ = new QPushButton(QStringLiteral("&Multiplas formas de pagamento"), this);
    multiplas_->setObjectName(QStringLiteral("BTNMultiplasFormasPagamento"));
    multiplas_->setAutoDefault(false);
    connect(multiplas_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::MultiplasFormasClick);
    botoes->addWidget(multiplas_);
    botoes->addStretch(1);
    botoes->addWidget(confirmar_);
    botoes->addWidget(retornar_);
    connect(confirmar_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::ConfirmarClick);
    connect(retornar_, &QPushButton::clicked, this, &TFrmInclusaoVendas2::RetornarClick);
    return botoes;
}

// Each total typed goes to the payment, which recomputes the rest; a page or a plan chosen too.
void TFrmInclusaoVendas2::ligarTotais()
{
    // An edit left as it was still ends its editing, so each handler compares before it sets:
    // leaving 10,00 over a discount of 10,00 calls no setter. The redraw follows in both cases and
    // restores the state's figure.
    connect(desconto_, &funcoes::EditorValor::editingFinished, this, [this] {
        if (pag_.Desconto() != desconto_->Valor()) pag_.DefinirDesconto(desconto_->Valor());
        atualizar();
    });
    connect(descontoPorc_, &funcoes::EditorValor::editingFinished, this, [this] {
        // The edit holds a money value even for a rate. It is turned into a Decimal to be compared
        // and stored, and atualizar() turns it back to show it.
        const Decimal p = Decimal::fromCurrency(descontoPorc_->Valor());
        if (p != pag_.DescontoPorc()) pag_.DefinirDescontoPorc(p);
        atualizar();
    });
    connect(juros_, &funcoes::EditorValor::editingFinished, this, [this] {
        if (juros_->Valor() != pag_.Juros()) pag_.DefinirAcrescimo(juros_->Valor());
        atualizar();
    });
    connect(jurosPorc_, &funcoes::EditorValor::editingFinished, this, [this] {
        const Decimal p = Decimal::fromCurrency(jurosPorc_->Valor());
        if (p != pag_.JurosPorc()) pag_.DefinirAcrescimoPorc(p);
        atualizar();
    });
    connect(comissao_, &funcoes::EditorValor::editingFinished, this, [this] {
        const Decimal p = Decimal::fromCurrency(comissao_->Valor());
        if (p != pag_.Comissao()) pag_.DefinirComissao(p);
        atualizar();
    });
    connect(frete_, &funcoes::EditorValor::editingFinished, this, [this] {
        if (frete_->Valor() != pag_.Frete()) pag_.DefinirFrete(frete_->Valor());
        atualizar();
    });
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int i) {
        // The payment has the last word on the page. If the tab moved to 1 and pagina() still says
        // Vista, setCurrentIndex(0) brings the tab back, and that call emits currentChanged again:
        // mudandoPagina_ stops the nested run before it asks for yet another change.
        if (mudandoPagina_) return;
        mudandoPagina_ = true;
        pag_.MudarPagina(i == 1 ? Pagina::Prazo : Pagina::Vista);
        paginas_->setCurrentIndex(pag_.pagina() == Pagina::Prazo ? 1 : 0);
        mudandoPagina_ = false;
        atualizar();
        // the cursor goes where the page is paid: the plan, or the cash with its figure selected
        if (pag_.pagina() == Pagina::Prazo) listaParcelas_->setFocus();
        else if (funcoes::EditorValor* d = Campo(QStringLiteral("DINHEIRO"))) {
            d->setFocus();
            d->selectAll();
        }
    });
    connect(listaParcelas_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // The blank entry does not choose a plan. The redraw that follows puts the combo back on
        // the plan the payment holds.
        if (!t.isEmpty()) pag_.EscolherPlano(t);
        atualizar();
    });
}

// Adds one page's card controls to its form and returns the pointers to them. Each page has its
// own set; Cartao() gives the one for a page.
TFrmInclusaoVendas2::ControlesCartao TFrmInclusaoVendas2::criarCartao(QWidget* pai, QFormLayout* f,
                                                                       const QString& sufixo)
{
    ControlesCartao c;
    // Kept because atualizar() hides whole rows, label included, and that is asked of the form and
    // not of the combo.
    c.form = f;
    // Each item pairs a UTF-8 text with a short code, and the code is what cartaoAlterado() sends
    // and atualizar() looks up. The signal is connected after the items are in, so filling the
    // list reports no change.
    const auto combo = [&](const char* nome, const char* rotulo,
                           std::initializer_list<std::pair<const char*, const char*>> itens) {
        auto* cb = new QComboBox(pai);
        cb->setObjectName(QString::fromLatin1(nome) + sufixo);
        cb->addItem(QString(), QString());
        for (const auto& [texto, dado] : itens) cb->addItem(QString::fromUtf8(texto), QString::fromLatin1(dado));
        f->addRow(QString::fromUtf8(rotulo), cb);
        connect(cb, &QComboBox::currentIndexChanged, this, [this] { cartaoAlterado(); });
        return cb;
    };
    c.tipo = combo("tipo_cartao", "Tipo cartão", {{"Débito", "D"}, {"Crédito", "C"}});
    c.bandeira = combo("bandeira_cartao", "Bandeira", {{"Visa", "V"}, {"Master", "M"}, {"Outros", "O"}});
    c.tipoCredito = combo("tipo_cartao_credito", "Crédito", {{"À Vista", "V"}, {"Parcelado", "P"}});
    c.parcelas = new QComboBox(pai);
    c.parcelas->setObjectName(QStringLiteral("ListaParcelasCartao") + sufixo);
    c.parcelas->addItem(QString(), 0);
    // Starts at 2: an instalment plan of one is not offered, and the blank item stands for 0.
    for (int i = 2; i <= 12; ++i) c.parcelas->addItem(QString::number(i), i);
    f->addRow(QStringLiteral("Parcelas"), c.parcelas);
    connect(c.parcelas, &QComboBox::currentIndexChanged, this, [this] { cartaoAlterado(); });
    return c;
}

// The credit is only shown (Enter passes it by); the box, ticked by Space, counts it as paid.
TFrmInclusaoVendas2::ControlesVale TFrmInclusaoVendas2::criarValeCompra(QWidget* pai, QFormLayout* f,
                                                                         const QString& nomeValor,
                                                                         const QString& nomeCaixa)
{
    ControlesVale v;
    v.valor = new funcoes::EditorValor(nomeValor, pai, true);
    v.valor->DefinirRotulo(QStringLiteral("Vale Compra"));
    // Without focus the edit is skipped by Tab and by Enter's focusNextChild(). valoresCabem()
    // does not look at it either, since it is in neither list of payment edits.
    v.valor->setFocusPolicy(Qt::NoFocus);
    v.usar = new QCheckBox(QStringLiteral("Vale Compra"), pai);
    v.usar->setObjectName(nomeCaixa);
    auto* linha = new QHBoxLayout;
    linha->addWidget(v.valor);
    linha->addWidget(v.usar);
    f->addRow(QStringLiteral("Vale Compra"), linha);
    // The guard is for atualizar(), which sets the box from the state. Typed amounts are read
    // before the credit is switched on or off, because the redraw would otherwise put back the
    // stored ones.
    connect(v.usar, &QCheckBox::toggled, this, [this](bool marcado) {
        if (preenchendo_) return;
        lerCampos();
        pag_.DefinirUsarValeCompra(marcado);
        atualizar();
    });
    return v;
}

// Sends the page's whole card choice in one call, whichever control changed. Choosing "Crédito"
// with the other lists blank passes "C" and empty codes, with 0 instalments; the redraw then shows
// what the payment made of it, and which rows now apply.
void TFrmInclusaoVendas2::cartaoAlterado()
{
    if (preenchendo_) return;
    // Goes before the redraw because atualizar() overwrites each unfocused edit that differs from
    // the payment: an amount not yet read would be lost.
    lerCampos();
    const ControlesCartao& c = Cartao(pag_.pagina());
    pag_.DefinirCartao(c.tipo->currentData().toString(), c.bandeira->currentData().toString(),
                       c.tipoCredito->currentData().toString(), c.parcelas->currentData().toInt(),
                       antecipacao_->isChecked());
    atualizar();
}

// Follows the payment's page and not the tab's index, so the answer is right even while the tab is
// being moved back. It is a reference to the member list, not a copy.
const std::vector<std::pair<QString, funcoes::EditorValor*>>& TFrmInclusaoVendas2::camposDaPagina() const
{
    return pag_.pagina() == Pagina::Prazo ? camposEntrada_ : campos_;
}

// Finds an edit on the current page, and gives null for a column that page lacks, such as
// CHEQUE_BOM on "A Prazo". A caller that uses the result unchecked has to ask for a column both
// pages have.
funcoes::EditorValor* TFrmInclusaoVendas2::Campo(const QString& coluna) const
{
    for (const auto& [c, e] : camposDaPagina())
        if (c == coluna) return e;
    return nullptr;
}

// Copies the page's typed amounts into the payment and tells whether all of them were valid. Valid
// edits are stored even when another fails; the failing one leaves its column as it was. On "A
// Prazo" without an entry there is nothing to read, and that counts as valid.
bool TFrmInclusaoVendas2::lerCampos()
{
    if (pag_.pagina() == Pagina::Prazo && !pag_.TemEntrada()) return true;
    // an amount above what a column holds (a code scanned into the field) never reaches the payment:
    // its sums and the cheques' shares would carry it past the money type
    bool validos = true;
    for (auto& [coluna, e] : camposDaPagina()) {
        // With two bad edits only the first is passed to ConferirValores(), so the user gets one
        // message for the page.
        if (!e->Valido()) {
            if (validos) funcoes::ConferirValores({e});
            validos = false;
            continue;
        }
        // Unchanged amounts are not set again, so what DefinirValor() recomputes is not triggered
        // by merely passing through the fields.
        if (pag_.Valor(coluna) != e->Valor()) pag_.DefinirValor(coluna, e->Valor());
    }
    return validos;
}

// Writes the whole state to the controls and reads nothing from them into the payment.
// preenchendo_ is a plain flag, lowered at the end: a return added halfway would leave the guarded
// handlers deaf, and a nested call would lower it too early.
void TFrmInclusaoVendas2::atualizar()
{
    preenchendo_ = true;
    subTotal_->setText(pag_.SubTotal().toStringBR(2, true));
    subTotalDatasus_->setText(pag_.Venda().Cabecalho().totais.subtotalDatasus.toStringBR(2, true));
    farmaciaPopular_->setText(subTotalDatasus_->text());
    desconto_->DefinirValor(pag_.Desconto());
    descontoPorc_->DefinirValor(pag_.DescontoPorc().toCurrency());
    juros_->DefinirValor(pag_.Juros());
    jurosPorc_->DefinirValor(pag_.JurosPorc().toCurrency());
    comissao_->DefinirValor(pag_.Comissao().toCurrency());
    frete_->DefinirValor(pag_.Frete());
    adiantamento_->setText(pag_.Adiantamento().toStringBR(2, true));
    // Both edits carry their figure at every redraw, and the mode only decides which one is seen.
    // That lets F9 and F8 swap them without any further conversion here.
    desconto_->setVisible(!pag_.DescontoEmPorcentagem());
    descontoPorc_->setVisible(pag_.DescontoEmPorcentagem());
    rotuloDesconto_->setText(pag_.DescontoEmPorcentagem() ? QStringLiteral("% Desconto") : QStringLiteral("R$ Desconto"));
    juros_->setVisible(!pag_.AcrescimoEmPorcentagem());
    jurosPorc_->setVisible(pag_.AcrescimoEmPorcentagem());
    rotuloJuros_->setText(pag_.AcrescimoEmPorcentagem() ? QStringLiteral("% Acréscimo") : QStringLiteral("R$ Acréscimo"));
    boleto_->setChecked(pag_.gerarBoleto);
    if (listaParcelas_->currentText() != pag_.PlanoEscolhido()) {
        // The combo's handler does not check preenchendo_, so the signal itself is blocked:
        // otherwise this write would choose the plan again and start another redraw inside this
        // one.
        const QSignalBlocker b(listaParcelas_);
        listaParcelas_->setCurrentText(pag_.PlanoEscolhido());
    }
    configuraBoleto_->setVisible(pag_.gerarBoleto);
    total_->setText(pag_.Total().toStringBR(2, true));
    const std::optional<QString> cashBack = pag_.TextoCashBackGerado();
    cashBack_->setText(cashBack.value_or(QString()));
    cashBack_->setVisible(cashBack.has_value());
    // a cashback balance used is the other payment, as the payment command set it
    const bool cashBackUsado = pag_.saldoCashBack > Currency();
    const QString descricao = cashBackUsado ? QStringLiteral("CashBack") : pag_.descricaoOutros;
    // Compared first because setText() moves the cursor to the end, which would disturb someone
    // typing in the middle of the description.
    if (descricaoOutros_->text() != descricao) descricaoOutros_->setText(descricao);
    descricaoOutros_->setEnabled(!cashBackUsado);
    for (const auto* lista : {&campos_, &camposEntrada_})
        for (const auto& [coluna, e] : *lista)
            if (coluna == QLatin1String("OUTROS")) e->setEnabled(!cashBackUsado);
    // the page's box as the state holds it (a customer without credit has none to tick), its hint
    // saying what a press does
    for (const ControlesVale* vale : {&valeVista_, &valeEntrada_}) {
        // Both pages show the credit, but the tick is written to the current page's box alone,
        // found by comparing addresses. ValeCompra() must therefore return the member itself and
        // not a copy. The other box keeps its old tick until a redraw on its own page.
        vale->valor->DefinirValor(pag_.CreditoCompra());
        if (vale == &ValeCompra(pag_.pagina())) vale->usar->setChecked(pag_.UsarValeCompra());
        vale->usar->setEnabled(pag_.CreditoCompra() > Currency());
        vale->usar->setToolTip(DicaValeCompra(vale->usar->isChecked()));
    }
    const Troco t = pag_.TrocoAtual();
    const QString troco = t.rotulo + QStringLiteral(": ") + t.trocoX.toStringBR(2, true);
    troco_->setText(troco);
    trocoEntrada_->setText(troco);
    // Only an amount the state changed (a cashback balance, the page) is written back: an edit
    // being typed keeps its text and selection.
    for (auto& [coluna, e] : camposDaPagina())
        if (!e->hasFocus() && e->Valor() != pag_.Valor(coluna)) e->DefinirValor(pag_.Valor(coluna));
    entrada_->setEnabled(pag_.TemEntrada());
    // One list is reused for the three grids, so it is cleared before each later fill.
    std::vector<std::pair<QDate, Currency>> linhas;
    for (const Parcela& p : pag_.Parcelas()) linhas.emplace_back(p.vencimento, p.valor);
    PreencherGradePagamento(parcelas_, linhas);
    // The hand edit never shows a date of its own (an empty date edit reads 01/01/2000): the
    // instalment under the cursor, else the first, else today with no value.
    if (!vencimentoParcela_->hasFocus() && !valorParcela_->hasFocus()) {
        // Skipped while either edit has the focus, so a redraw does not overwrite a date or value
        // being typed for an instalment.
        const int atual = parcelas_->currentRow();
        if (atual >= 0 && atual < int(pag_.Parcelas().size())) MostrarParcela(atual);
        else if (!pag_.Parcelas().empty()) MostrarParcela(0);
        else {
            vencimentoParcela_->setDate(UFuncoesCaixa::RelogioNegocio::Hoje());
            valorParcela_->DefinirValor(Currency());
        }
    }
    linhas.clear();
    for (const Parcela& p : pag_.CartaoParcelas()) linhas.emplace_back(p.vencimento, p.valor);
    PreencherGradePagamento(gradeCartao_, linhas);
    linhas.clear();
    for (const ChequePagamento& c : pag_.Cheques()) linhas.emplace_back(c.vencimento, c.valor);
    PreencherGradePagamento(gradeCheques_, linhas);
    // The refill makes new items, and new items are editable, so the date cells are locked again
    // each time. A date typed there would stay on the grid without reaching the payment, as the
    // handler takes column 1 only. Changing the flags emits itemChanged too, which is one more
    // reason for preenchendo_ to be still up.
    for (int i = 0; i < gradeCheques_->rowCount(); ++i)
        gradeCheques_->item(i, 0)->setFlags(gradeCheques_->item(i, 0)->flags() & ~Qt::ItemIsEditable);
    multiplas_->setEnabled(pag_.pagina() == Pagina::Vista || pag_.TemEntrada());
    // The card controls show the state: a first amount starts as debit, Visa.
    const ControlesCartao& c = Cartao(pag_.pagina());
    EscolherItemPagamento(c.tipo, pag_.tipoCartao);
    EscolherItemPagamento(c.bandeira, pag_.bandeira);
    EscolherItemPagamento(c.tipoCredito, pag_.tipoCartaoCredito);
    // The payment keeps the number of instalments as text: "3" selects the item 3, and a text that
    // is not a number converts to 0 and selects the blank.
    EscolherItemPagamento(c.parcelas, pag_.descricaoCartao.toInt());
    // The credit kind shows for type "C" and the instalments for kind "P". The second test looks
    // at the kind alone, so it relies on the payment to clear the kind when the type changes.
    c.form->setRowVisible(c.tipoCredito, pag_.tipoCartao == QLatin1String("C"));
    c.form->setRowVisible(c.parcelas, pag_.tipoCartaoCredito == QLatin1String("P"));
    antecipacao_->setChecked(pag_.antecipacao);
    totalRecebe_->setText(pag_.TotalRecebeCartao().toStringBR(2, true));
    EscolherItemPagamento(listaCheques_, pag_.QuantidadeCheques());
    // Has to come after the last control is written; from here on a change is the user's again.
    preenchendo_ = false;
}

// Copies one instalment into the two edits. An index out of range leaves them as they are, which
// covers the -1 of a grid without a current row.
void TFrmInclusaoVendas2::MostrarParcela(int indice)
{
    if (indice < 0 || indice >= int(pag_.Parcelas().size())) return;
    vencimentoParcela_->setDate(pag_.Parcelas()[size_t(indice)].vencimento);
    valorParcela_->DefinirValor(pag_.Parcelas()[size_t(indice)].valor);
}

void TFrmInclusaoVendas2::RecalcularParcelasClick()
{
    // Taken before the redraw, which refills the grid. With no current row there is no instalment
    // to apply the edits to, and the click does nothing.
    const int indice = parcelas_->currentRow();
    if (indice < 0) return;
    // When the payment refuses the edit there is no redraw, so the typed date and value stay in
    // place to be corrected.
    if (pag_.EditarParcela(indice, vencimentoParcela_->date(), valorParcela_->Valor())) atualizar();
    parcelas_->setCurrentCell(indice, 0);
}

// The cheque's form works on the same payment, at this index, so the redraw afterwards is needed
// however the form was closed. A row outside the payment's list of cheques opens nothing.
void TFrmInclusaoVendas2::AbrirCadastroCheque(int indice)
{
    if (indice < 0 || indice >= int(pag_.Cheques().size())) return;
    TFrmInclusaoVendas3 d(pag_, indice, this);
    funcoes::ExecutarModalDigitado(d);
    atualizar();
}

void TFrmInclusaoVendas2::MultiplasFormasClick()
{
    // The button's state is checked here as well, since the method can be called without a click.
    if (!multiplas_->isEnabled()) return;
    // The dialog works on the payment's rows and not on these edits, so the typed amounts must be
    // in the payment before it opens.
    lerCampos();
    TFrmInclusaoFormasPagamentos d(pag_, this);
    // When abrirDialogo is set it receives the dialog instead of the modal run. Either way the
    // dialog is a local object, gone when this method returns.
    if (abrirDialogo) abrirDialogo(d);
    else funcoes::ExecutarModalDigitado(d);
    atualizar();
}

// An amount over twelve figures before the comma (a code scanned into a field) could never be
// written, nor a change that the page's amounts summed would give: the server's refusal would come
// back from the posting, the payment closed, instead of the field to fix.
bool TFrmInclusaoVendas2::valoresCabem()
{
    // Gathers the page's payment edits, unless the page has no entry, and then the totals. The
    // first bad one is reported, focused and selected, and the rest are not looked at.
    std::vector<funcoes::EditorValor*> campos;
    const bool pagos = pag_.pagina() != Pagina::Prazo || pag_.TemEntrada();
    if (pagos)
        for (const auto& [coluna, e] : camposDaPagina()) campos.push_back(e);
    for (funcoes::EditorValor* e : {desconto_, descontoPorc_, juros_, jurosPorc_, comissao_, frete_}) campos.push_back(e);
    for (funcoes::EditorValor* e : campos) {
        // Edits the user cannot correct are passed over: the hidden one of each amount and rate
        // pair, a locked discount, a read-only field. isVisibleTo(this) asks about the edit within
        // the dialog, so it also works before the dialog itself is shown.
        if (!e->isVisibleTo(this) || !e->isEnabled() || e->isReadOnly() || e->Valido()) continue;
        funcoes::Alerta(e->MensagemInvalido());
        e->setFocus();
        e->selectAll();
        return false;
    }
    if (!pagos) return true;
    Currency soma;
    QStringList nomes;
    funcoes::EditorValor* primeiro = nullptr;
    for (const auto& [coluna, e] : camposDaPagina()) {
        if (e->Valor().isZero()) continue;
        // Absolute values, so that a negative amount does not hide a large positive one. Zero
        // fields are left out of both the sum and the names in the message.
        soma = soma + e->Valor().abs();
        nomes << u'"' + e->Rotulo() + u'"';
        if (!primeiro) primeiro = e;
    }
    if (soma < Currency::fromInt(1'000'000'000'000)) return true;
    const QString quais = funcoes::ListaEmPortugues(nomes);
    funcoes::Alerta(QStringLiteral("Os valores de %1 somam mais do que cabe em \"Troco\" (até 999.999.999.999,99) ! Corrija-os.")
                        .arg(quais));
    // Not null at this point: the sum can reach the limit only if at least one field was not zero.
    primeiro->setFocus();
    primeiro->selectAll();
    return false;
}

void TFrmInclusaoVendas2::ConfirmarClick()
{
    // Disabled means a confirmation is already running. Escape calls this method too, so the check
    // covers the key as well as the button.
    if (!confirmar_->isEnabled()) return;
    if (!valoresCabem()) return;
    if (!lerCampos()) return;
    // Both buttons are off until Confirmar() returns, since its questions keep the event loop
    // turning and a second press could otherwise confirm again or leave the dialog midway.
    confirmar_->setEnabled(false);
    retornar_->setEnabled(false);
    confirmar_->setText(QStringLiteral("Aguarde..."));
    CampoPagamento campo = CampoPagamento::Nenhum;
    bool ok = false;
    {
        // a code scanned while a question of the confirmation is in front (the advice to go through
        // the SAT, the customer's limit) answers nothing: it waits, and goes into the field the
        // answer leads to (the new sale's code once this one is posted)
        funcoes::SegurarTeclas segurar(this);
        // The block ends the life of `segurar` right after the confirmation, so the keys are no
        // longer held when the dialog closes or the focus moves below.
        ok = pag_.Confirmar(&campo);
    }
    confirmar_->setEnabled(true);
    retornar_->setEnabled(true);
    confirmar_->setText(QStringLiteral("&Confirmar Venda"));
    if (ok) {
        accept();
        return;
    }
    // Redrawn before the focus is set, because the refused attempt may have changed the state, and
    // a control has to be enabled before it can take the focus. Campo() and Cartao() then pick the
    // control on the payment's page. With Nenhum the focus is not moved.
    atualizar();
    if (campo == CampoPagamento::Dinheiro) Campo(QStringLiteral("DINHEIRO"))->setFocus();
    else if (campo == CampoPagamento::Cartao) Campo(QStringLiteral("CARTAO"))->setFocus();
    else if (campo == CampoPagamento::ListaParcelas) listaParcelas_->setFocus();
    else if (campo == CampoPagamento::TipoCartao) Cartao(pag_.pagina()).tipo->setFocus();
    else if (campo == CampoPagamento::Bandeira) Cartao(pag_.pagina()).bandeira->setFocus();
    else if (campo == CampoPagamento::TipoCartaoCredito) Cartao(pag_.pagina()).tipoCredito->setFocus();
    else if (campo == CampoPagamento::ListaParcelasCartao) Cartao(pag_.pagina()).parcelas->setFocus();
    else if (campo == CampoPagamento::ListaParcelasCheque) listaCheques_->setFocus();
    else if (campo == CampoPagamento::Cheques) gradeCheques_->setFocus();
}

void TFrmInclusaoVendas2::RetornarClick()
{
    pag_.Retornar();
    // The base class is called by name: this class's own reject() leads back to RetornarClick()
    // and would recurse without end.
    QDialog::reject();
}

void TFrmInclusaoVendas2::reject()
{
    // Esc is the confirmation here (keyPressEvent); a window close goes back to the sale.
    RetornarClick();
}

// Chooses where typing starts: the discount, when the payment asks for it and it is not locked;
// else the plan on "A Prazo"; else the cash amount.
void TFrmInclusaoVendas2::showEvent(QShowEvent* e)
{
    // The key that opened the dialog may still be held down. armado_ stays off until some key is
    // released, so that the same Escape does not confirm the sale.
    armado_ = false;
    QDialog::showEvent(e);
    funcoes::EditorValor* desconto = pag_.DescontoEmPorcentagem() ? descontoPorc_ : desconto_;
    if (pag_.FocoNoDesconto() && desconto->isEnabled()) desconto->setFocus();
    else if (pag_.pagina() == Pagina::Prazo) listaParcelas_->setFocus();
    else if (QWidget* d = Campo(QStringLiteral("DINHEIRO"))) d->setFocus();
}

// Arms Escape for releases that reach the dialog; eventFilter() does the same for the payment
// edits. Releases that belong to auto-repeat do not count, as the key is still down.
void TFrmInclusaoVendas2::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat()) armado_ = true;
    QDialog::keyReleaseEvent(e);
}

void TFrmInclusaoVendas2::keyPressEvent(QKeyEvent* e)
{
    // Escape is used up here in each case, because QDialog would answer it with reject() and leave
    // the payment.
    if (e->key() == Qt::Key_Escape) {
        // Held, repeated, or still the press that opened the dialog: nothing.
        if (!e->isAutoRepeat() && armado_) ConfirmarClick();
        return;
    }
    // Enter moves on like Tab. QDialog would press its default button instead.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // F9 and F8 swap the discount and the surcharge between value and percentage.
    if ((e->key() == Qt::Key_F9 || e->key() == Qt::Key_F8) && e->modifiers() == Qt::NoModifier) {
        // The amounts are read before the swap and the redraw. The focus is set last, on the edit
        // that atualizar() has just made visible; the one shown before is hidden and cannot keep
        // it.
        lerCampos();
        const bool desconto = e->key() == Qt::Key_F9;
        if (desconto) pag_.AlternarDesconto();
        else pag_.AlternarAcrescimo();
        atualizar();
        funcoes::EditorValor* mostrado = desconto ? (pag_.DescontoEmPorcentagem() ? descontoPorc_ : desconto_)
                                                  : (pag_.AcrescimoEmPorcentagem() ? jurosPorc_ : juros_);
        if (mostrado->isEnabled()) mostrado->setFocus();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmInclusaoVendas2::ConfiguraBoletoClick()
{
    // Declared before the dialog that receives it, so it is destroyed after the dialog.
    Boletos::FonteAjustesTabela fonte =
        Boletos::FonteAjustesTabela::TrabalhoDaVenda(pag_.Venda().Banco(), pag_.Venda().Estacao());
    Boletos::TFrmConfiguracaoBoleto d(pag_.Venda().Banco(), pag_.Venda().Estacao(), fonte, this);
    if (abrirDialogo) abrirDialogo(d);
    else d.exec();
}

// Sees the keys of the payment edits before they do. Enter and Escape read the page first and go
// on to keyPressEvent() only if each amount is valid; otherwise the key ends here and the focus
// stays. Other keys pass through to the edit.
bool TFrmInclusaoVendas2::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) armado_ = true;
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (auto* ed = qobject_cast<funcoes::EditorValor*>(o)) {
                // the field named stays in front as typed, its text selected for the amount typed again
                if (!lerCampos()) return true;
                atualizar();
                (void)ed;
            }
            // Called directly, and true returned, so the edit does not handle the key and the
            // dialog does not receive it twice.
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace PagamentoVenda

namespace PagamentoVenda {

// Sets the sale screen's payment callback. `fiscal` is kept as a bare pointer and must stay valid
// as long as the callback is in use, while `completarPedido` is copied into it.
void LigarPagamento(TelaVenda::TFrmInclusaoVendas& tela, const UFuncoesVendas::FiscalEmitter* fiscal,
                    std::function<void(UFuncoesVendas::PedidoLancamento&)> completarPedido)
{
    tela.pagar = [fiscal, completarPedido](TelaVenda::TFrmInclusaoVendas& t) {
        ContextoPagamento c;
        // Without an emitter given, EmissorFiscal() is asked at each payment and not once when the
        // callback is installed.
        c.fiscal = fiscal ? fiscal : UFuncoesVendas::EmissorFiscal();
        c.completarPedido = completarPedido;
        // With a table number of 0 the context keeps its default kind. Above 0 the web order is
        // tested first, so a table marked both web and apartment counts as PedidoWeb; with neither
        // mark it is a Mesa.
        if (t.vNumeroMesa > 0)
            c.tipoMesa = t.vPedidoWeb     ? UFuncoesVendas::TipoMesa::PedidoWeb
                         : t.vApartamento ? UFuncoesVendas::TipoMesa::Apartamento
                                          : UFuncoesVendas::TipoMesa::Mesa;
        // The dialog is built when PagtosClick() calls for it, over the payment that call passes
        // in. The callback returns when the dialog closes, and the outcome is read from the
        // payment, not from the dialog's result.
        c.dialogo = [&t](PagamentoAberto& p) {
            TFrmInclusaoVendas2 d(p, &t);
            funcoes::ExecutarModalDigitado(d);
        };
        const ResultadoPagamento r = PagtosClick(t.Venda(), c, platform::caixas());
        if (r.conexaoPerdida) {
            // made again at once, as at a scan, so that the foot and the next confirmation find it;
            // one message, what became of the sale, and whether the server is still away
            QString fora;
            // The connection is resumed only when the sale uses the application's own, matched by
            // name; for another one the test stops before RetomarConexao(). The text in `fora` is
            // kept only when the answer is Fora, so a resumed connection adds nothing to the
            // message.
            if (BancoDados && BancoDados->Conexao().connectionName() == t.Venda().Banco().connectionName() &&
                BancoDados->RetomarConexao(&fora) != TBancoDados::Retomada::Fora)
                fora.clear();
            funcoes::Erro(fora.isEmpty() ? r.mensagem : r.mensagem + QLatin1Char('\n') + fora);
        }
        // Independent of the lost connection above: the sale may have been posted or not, and the
        // screen either reports its number or focuses the field of the refusal.
        if (r.lancado) t.InformarVendaLancada(r.numero, TextoVendaLancada(r));
        else t.FocarRecusa(r.foco);
    };
}

}  // namespace PagamentoVenda
