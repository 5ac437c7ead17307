/*
 * Runs the receipt's payment dialogs: amounts by means of payment, card details, and the cheques
 * behind a pre-dated amount. Edits in the main dialog lead to CalcularTotal, which derives total,
 * change and net card value and rebuilds the cheque instalments when their amount moves.
 * Confirming validates the fields, recalculates, refuses a debt and, where card control is on,
 * goes through the cheque checks before accepting. The main dialog and its two cheque dialogs work
 * on the same cheque object, so what one enters the others list. After acceptance, Resultado
 * gathers the fields and the cheques into one payment.
 */
#include "sales/receipts/ui/frm_pagamento_recebimento.h"

#include "shell/ui/modal.h"

#include "sales/payment/pagamento_aberto.h"
#include "sales/payment/ui/frm_inclusao_vendas3.h"

#include "cash/funcoes_caixa.h"
#include "sales/payment/totais_pagamento.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"

#include <QCheckBox>
#include <QRegularExpressionValidator>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace RecebimentoConta {

namespace {

// "Recebimento Conta / Cadastro Cheque": the cheque of one instalment, the sale's cheque dialog over
// the receipt's rules.
class TFrmRecebimentoConta5 : public PagamentoVenda::TFrmInclusaoVendas3 {
public:
    // Hands everything to the base dialog and changes only the object name and the title, so the
    // entry itself behaves as it does in a sale. The index says which instalment of the shared
    // cheque object is being filled in.
    TFrmRecebimentoConta5(ChequesRecebimento& cheques, int indice, QWidget* parent)
        : PagamentoVenda::TFrmInclusaoVendas3(cheques, indice, parent)
    {
        setObjectName(QStringLiteral("FrmRecebimentoConta5"));
        setWindowTitle(QStringLiteral("Recebimento Conta / Cadastro Cheque"));
    }
};

// Keeps "not filled in" apart from zero: an empty field fails the conversion and gives nullopt,
// while "0" gives 0. Leading zeros do not survive, so "0012" is kept as 12 and the grid shows it
// as 12.
std::optional<qint64> numeroDe(const QLineEdit* e)
{
    bool ok = false;
    const qint64 n = e->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The inverse for the grid: a missing number becomes an empty cell, not a 0.
QString textoNumero(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

}  // namespace

// Opens with the amount and date the payment dialog suggests; an invalid date leaves the date
// field blank. Cheques declared in an earlier opening are listed at once, because they live in the
// object passed in and not in this window.
TFrmRecebimentoConta3::TFrmRecebimentoConta3(ChequesRecebimento& cheques, Currency valorPre, const QDate& dataPre,
                                             bool repeteCheque, QWidget* parent)
    : QDialog(parent), RepeteCheque(repeteCheque), cheques_(cheques)
{
    setObjectName(QStringLiteral("FrmRecebimentoConta3"));
    setWindowTitle(QStringLiteral("Recebimento De Conta"));
    auto* f = new QFormLayout;
    const auto texto = [&](QLineEdit*& e, const char* nome, const char* rotulo, int max, bool digitos) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(max);
        // The pattern takes its limit from max, so banco gets [0-9]{0,3}. With letters kept out
        // and at most 10 digits, which a qint64 holds, a blank field is what numeroDe turns into
        // nullopt.
        if (digitos)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(max)), e));
        else
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // textEdited fires for typing and not for setText, so this correction does not
                // call itself. Text already in capitals is left untouched.
                if (t != t.toUpper()) e->setText(t.toUpper());
            });
        f->addRow(QString::fromUtf8(rotulo), e);
    };
    texto(titular, "titular", "Titular", 45, false);
    texto(cpf_cnpj, "cpf_cnpj", "CPF/CNPJ", 20, false);
    texto(banco, "banco", "Banco", 3, true);
    texto(agencia, "agencia", "Agência", 4, true);
    texto(conta, "conta", "Conta", 10, true);
    texto(cheque, "cheque", "Cheque", 10, true);
    valor = new funcoes::EditorValor(QStringLiteral("valor"), this);
    valor->DefinirRotulo(QStringLiteral("Valor"));
    valor->DefinirValor(valorPre);
    f->addRow(QStringLiteral("Valor"), valor);
    data_pre = new QLineEdit(this);
    data_pre->setObjectName(QStringLiteral("data_pre"));
    // Under this mask a blank field still returns its separators, "//". Test the parsed QDate for
    // validity; an isEmpty check on the text would not find a blank date.
    data_pre->setInputMask(QStringLiteral("99/99/9999;_"));
    if (dataPre.isValid()) data_pre->setText(dataPre.toString(QStringLiteral("dd/MM/yyyy")));
    f->addRow(QStringLiteral("Data Pré"), data_pre);

    grade = new QTableWidget(0, 6, this);
    grade->setHorizontalHeaderLabels({QStringLiteral("Banco"), QStringLiteral("Agência"), QStringLiteral("Conta"),
                                      QStringLiteral("Cheque"), QStringLiteral("Valor"), QStringLiteral("Data Pré")});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grade->verticalHeader()->setVisible(false);
    grade->setMinimumHeight(120);
    setMinimumWidth(640);

    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {incluir, excluir}) botoes->addWidget(b);
    botoes->addStretch();
    for (QPushButton* b : {confirmar, cancelar}) botoes->addWidget(b);
    // A QPushButton inside a QDialog is auto-default unless told otherwise and would take Enter
    // when focused. Turning it off lets Enter reach keyPressEvent, which moves to the next field.
    for (QPushButton* b : {incluir, excluir, confirmar, cancelar}) b->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addWidget(grade, 1);
    v->addLayout(botoes);

    connect(incluir, &QPushButton::clicked, this, &TFrmRecebimentoConta3::IncluirClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmRecebimentoConta3::ExcluirClick);
    connect(confirmar, &QPushButton::clicked, this, &TFrmRecebimentoConta3::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    mostrarGrade();
    titular->setFocus();
}

// Rebuilds the grid from the declared cheques, so row r is always entry r of Declarados();
// ExcluirClick relies on that. The last row becomes current, which means that F3 right after an
// inclusion removes the cheque just added, unless another row is picked first.
void TFrmRecebimentoConta3::mostrarGrade()
{
    const auto& ds = cheques_.Declarados();
    grade->setRowCount(static_cast<int>(ds.size()));
    for (int r = 0; r < grade->rowCount(); ++r) {
        const ChequeDeclarado& d = ds[static_cast<size_t>(r)];
        const QString celulas[] = {textoNumero(d.banco), textoNumero(d.agencia), textoNumero(d.conta),
                                   textoNumero(d.cheque), d.valor.toStringBR(2, true),
                                   d.dataPre.toString(QStringLiteral("dd/MM/yyyy"))};
        for (int c = 0; c < 6; ++c) grade->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
    if (grade->rowCount() > 0) grade->setCurrentCell(grade->rowCount() - 1, 0);
}

// Collects the fields into one cheque and lets the cheque object decide whether to take it. On
// refusal the typed values stay and the focus goes to the field it reports, with titular standing
// in for anything other than the amount or the date.
void TFrmRecebimentoConta3::IncluirClick()
{
    ChequeDeclarado d;
    d.titular = titular->text();
    d.cpfCnpj = cpf_cnpj->text();
    d.banco = numeroDe(banco);
    d.agencia = numeroDe(agencia);
    d.conta = numeroDe(conta);
    d.cheque = numeroDe(cheque);
    d.valor = valor->Valor();
    d.dataPre = QDate::fromString(data_pre->text(), QStringLiteral("dd/MM/yyyy"));
    CampoDeclarado campo = CampoDeclarado::Nenhum;
    if (!cheques_.IncluirDeclarado(d, &campo)) {
        if (campo == CampoDeclarado::Valor) valor->setFocus();
        else if (campo == CampoDeclarado::DataPre) data_pre->setFocus();
        else titular->setFocus();
        return;
    }
    mostrarGrade();
    // With RepeteCheque on, only the date is cleared: holder, bank data, cheque number and amount
    // stay for the next cheque, and the focus goes to the amount. Otherwise the whole form starts
    // again from the holder.
    if (RepeteCheque) {
        data_pre->clear();
        valor->setFocus();
        return;
    }
    for (QLineEdit* e : {titular, cpf_cnpj, banco, agencia, conta, cheque, data_pre}) e->clear();
    valor->DefinirValor(Currency());
    titular->setFocus();
}

void TFrmRecebimentoConta3::ExcluirClick()
{
    const int r = grade->currentRow();
    // An empty grid has no current row and reports -1, which must not be passed on as an index.
    if (r < 0) return;
    cheques_.ExcluirDeclarado(r);
    mostrarGrade();
}

// Sets Confirma as well as the dialog result, because confirmarCheques in the payment dialog
// requires both before it goes on. Whether the cheques add up to the expected amount is tested
// there, not here.
void TFrmRecebimentoConta3::ConfirmarClick()
{
    Confirma = true;
    accept();
}

void TFrmRecebimentoConta3::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    // Escape confirms here instead of rejecting as a plain QDialog does; leaving without
    // confirming goes through Cancelar. The shortcuts click the buttons, so keyboard and mouse
    // take the same path.
    case Qt::Key_Escape: confirmar->click(); return;
    case Qt::Key_F2: incluir->click(); return;
    case Qt::Key_F3: excluir->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}


namespace {

// Returns the letter stored behind the combo entry, not the text on screen, so captions can change
// without touching the rules. A letter has meaning only within its own combo: "V" is Visa in
// bandeira_cartao and À Vista in tipo_cartao_credito.
QString letraPagamento(const QComboBox* c) { return c->currentData().toString(); }

}  // namespace

// Reads the switches and card parameters first, then builds the fields, and sets the opening
// amounts last. That order matters, since CalcularTotal reads nearly every widget and all of them
// must exist before it first runs.
TFrmRecebimentoConta2::TFrmRecebimentoConta2(QSqlDatabase db, const UFuncoesCaixa::LinhaParametros& par,
                                             Currency subTotal, Currency jurosParcelas, Currency credito,
                                             bool exibirJuros, QWidget* parent)
    : QDialog(parent), db_(db), parametros_(par), cheques_(db, 0)
{
    setObjectName(QStringLiteral("FrmRecebimentoConta2"));
    cheques_.usarInterlocutor(platform::caixas());
    setWindowTitle(QStringLiteral("Recebimento De Conta"));
    // The switch counts as on only for "S", ignoring case and surrounding spaces; an empty or
    // different value leaves it off.
    controlarCartoes_ = par.Texto(QStringLiteral("controlar_cartoes")).trimmed().toUpper() == QLatin1String("S");
    perguntaChequePre_ = par.Texto(QStringLiteral("pergunta_cheque_pre")).trimmed().toUpper() == QLatin1String("S");
    cartao_ = PagamentoVenda::CarregarParametrosCartao(db, par.Inteiro(QStringLiteral("estacao")));
    jurosMensal_ = Decimal::fromString(par.Texto(QStringLiteral("juros_mensal")));

    auto* f = new QFormLayout;
    const auto campo = [&](funcoes::EditorValor*& e, const char* nome, const char* rotulo, bool somenteLeitura = false) {
        e = new funcoes::EditorValor(QString::fromLatin1(nome), this, somenteLeitura);
        e->DefinirRotulo(QString::fromUtf8(rotulo));
        f->addRow(QString::fromUtf8(rotulo), e);
        // Only editable fields trigger a recalculation. CalcularTotal itself writes to the
        // read-only ones, such as total and Total_Recebe_cartao, so connecting those could make it
        // re-enter itself.
        if (!somenteLeitura) connect(e, &funcoes::EditorValor::valorAlterado, this, &TFrmRecebimentoConta2::CalcularTotal);
    };
    campo(sub_total, "sub_total", "Sub-Total", true);
    campo(juros, "juros", "Juros R$");
    campo(Valor_adicional, "Valor_adicional", "V. Adicional");
    campo(desconto, "desconto", "Desconto R$");
    campo(total, "total", "Total", true);
    campo(dinheiro, "dinheiro", "Dinheiro");
    campo(cheque_bom, "cheque_bom", "Cheque Bom");
    campo(cheque_pre, "cheque_pre", "Cheque Pré");
    campo(cartao, "cartao", "Cartão");
    campo(ticket, "ticket", "PIX");
    campo(outros, "outros", "Outros");
    descricao_outros = new QLineEdit(QStringLiteral("Outros"), this);
    descricao_outros->setMaxLength(20);
    f->addRow(QStringLiteral("Descrição Outros"), descricao_outros);
    campo(credito_compra, "credito_compra", "Crédito De Compra", true);
    usar_credito_compra = new QCheckBox(QStringLiteral("Credito"), this);
    usar_credito_compra->setToolTip(PagamentoVenda::DicaValeCompra(false));
    f->addRow(QString(), usar_credito_compra);
    connect(usar_credito_compra, &QCheckBox::toggled, this, [this](bool v) {
        usar_credito_compra->setToolTip(PagamentoVenda::DicaValeCompra(v));
        CalcularTotal();
    });
    troco = new funcoes::EditorValor(QStringLiteral("troco"), this, true);
    DebitoTroco = new QLabel(QStringLiteral(" Troco"), this);
    f->addRow(DebitoTroco, troco);
    campo(juros_parcelas, "juros_parcelas", "Total Juros Parcelas", true);
    juros_parcelas->setVisible(exibirJuros);
    if (auto* r = f->labelForField(juros_parcelas)) r->setVisible(exibirJuros);
    campo(Total_Recebe_cartao, "Total_Recebe_cartao", "Total Receber Cartão", true);
    DataPre = new QLineEdit(this);
    DataPre->setObjectName(QStringLiteral("DataPre"));
    DataPre->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Data Pré"), DataPre);
    // The two modes exclude each other on screen: without card control the single pre-dated day is
    // shown, and with it the card fields and the cheque instalments take its place. The label has
    // to be hidden separately, since hiding a field leaves its caption behind.
    DataPre->setVisible(!controlarCartoes_);
    if (auto* r = f->labelForField(DataPre)) r->setVisible(!controlarCartoes_);
    connect(DataPre, &QLineEdit::editingFinished, this, &TFrmRecebimentoConta2::DataPreAlterada);
    // the card and cheque fields beside the amounts, so that the dialog fits a 768-line screen
    auto* f2 = new QFormLayout;
    montarCartaoCheque(f2);
    connect(desconto, &QLineEdit::editingFinished, this, &TFrmRecebimentoConta2::DescontoAlterado);

    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    connect(confirmar, &QPushButton::clicked, this, &TFrmRecebimentoConta2::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* colunas = new QHBoxLayout;
    colunas->addLayout(f);
    colunas->addSpacing(12);
    colunas->addLayout(f2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(colunas);
    v->addStretch();
    v->addLayout(botoes);

    sub_total->DefinirValor(subTotal);
    juros_parcelas->DefinirValor(jurosParcelas);
    credito_compra->DefinirValor(credito);
    // Needed explicitly, because the three amounts just set belong to read-only fields, which are
    // not connected to the calculation.
    CalcularTotal();
    // the amount received is typed first: the cash takes the keys as the window opens
    dinheiro->setFocus();
}

// Fills the combos and sets the spin ranges before connecting any signal. Adding a first item or
// raising a minimum changes the current value, and an early signal would run the calculation or
// the instalment grid against widgets not created yet.
void TFrmRecebimentoConta2::montarCartaoCheque(QFormLayout* f)
{
    tipo_cartao = new QComboBox(this);
    tipo_cartao->addItem(QStringLiteral("Débito"), QStringLiteral("D"));
    tipo_cartao->addItem(QStringLiteral("Crédito"), QStringLiteral("C"));
    bandeira_cartao = new QComboBox(this);
    bandeira_cartao->addItem(QStringLiteral("Visa"), QStringLiteral("V"));
    bandeira_cartao->addItem(QStringLiteral("Master"), QStringLiteral("M"));
    bandeira_cartao->addItem(QStringLiteral("Outros"), QStringLiteral("O"));
    tipo_cartao_credito = new QComboBox(this);
    tipo_cartao_credito->addItem(QStringLiteral("À Vista"), QStringLiteral("V"));
    tipo_cartao_credito->addItem(QStringLiteral("Parcelado"), QStringLiteral("P"));
    ListaParcelasCartao = new QSpinBox(this);
    // Starts at 2 because a single credit payment is the À Vista choice of tipo_cartao_credito.
    ListaParcelasCartao->setRange(2, 12);
    antecipacao = new QCheckBox(QStringLiteral("Antecipação Cartao?"), this);
    ListaParcelasCheque = new QSpinBox(this);
    ListaParcelasCheque->setRange(1, 12);
    f->addRow(QStringLiteral("Tipo de Cartão"), tipo_cartao);
    f->addRow(QStringLiteral("Bandeira"), bandeira_cartao);
    f->addRow(QStringLiteral("Crédito"), tipo_cartao_credito);
    f->addRow(QStringLiteral("Parcelamento Cartão"), ListaParcelasCartao);
    f->addRow(QString(), antecipacao);
    f->addRow(QStringLiteral("Parcelamento Cheque"), ListaParcelasCheque);
    GridCheques = new QTableWidget(0, 3, this);
    GridCheques->setObjectName(QStringLiteral("GridCheques"));
    GridCheques->setHorizontalHeaderLabels(
        {QStringLiteral("Vencimento"), QStringLiteral("Valor da Parcela a Receber"), QStringLiteral("Cheque")});
    GridCheques->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    GridCheques->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    GridCheques->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    GridCheques->verticalHeader()->setVisible(false);
    GridCheques->setMinimumWidth(420);
    GridCheques->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    GridCheques->setMinimumHeight(150);
    f->addRow(GridCheques);
    connect(GridCheques, &QTableWidget::cellChanged, this, &TFrmRecebimentoConta2::valorParcelaEditado);
    connect(ListaParcelasCheque, &QSpinBox::valueChanged, this, &TFrmRecebimentoConta2::GerarParcelasCheque);
    for (QWidget* w : {static_cast<QWidget*>(tipo_cartao), static_cast<QWidget*>(bandeira_cartao),
                       static_cast<QWidget*>(tipo_cartao_credito), static_cast<QWidget*>(antecipacao)}) {
        if (auto* c = qobject_cast<QComboBox*>(w)) connect(c, &QComboBox::currentIndexChanged, this, &TFrmRecebimentoConta2::CalcularTotal);
        if (auto* c = qobject_cast<QCheckBox*>(w)) connect(c, &QCheckBox::toggled, this, &TFrmRecebimentoConta2::CalcularTotal);
    }
    connect(ListaParcelasCartao, &QSpinBox::valueChanged, this, &TFrmRecebimentoConta2::CalcularTotal);
    for (QWidget* w : {static_cast<QWidget*>(tipo_cartao), static_cast<QWidget*>(bandeira_cartao),
                       static_cast<QWidget*>(tipo_cartao_credito), static_cast<QWidget*>(ListaParcelasCartao),
                       static_cast<QWidget*>(antecipacao), static_cast<QWidget*>(ListaParcelasCheque),
                       static_cast<QWidget*>(GridCheques)}) {
        w->setVisible(controlarCartoes_);
        // The checkbox row and the grid row have no caption, so labelForField returns null for
        // them and the test is required.
        if (auto* r = f->labelForField(w)) r->setVisible(controlarCartoes_);
    }
}

// Works in two stages, each stopping at an invalid amount: first the total, then change, card and
// cheques. For example 100.00 + 2.00 interest + 1.00 additional - 3.00 discount gives a total of
// 100.00. After an early return trocoCalculado_ keeps its last value, so callers that depend on it
// must validate the fields first, as ConfirmarClick does.
void TFrmRecebimentoConta2::CalcularTotal()
{
    // a code scanned into two fields would sum past the money type: a field holding no amount is
    // summed by nobody, the confirmation names it
    if (!funcoes::TodosValidos({juros, Valor_adicional, desconto})) {
        total->clear();
        troco->clear();
        return;
    }
    const Currency t = sub_total->Valor() + juros->Valor() + Valor_adicional->Valor() - desconto->Valor();
    total->DefinirValor(t);
    if (!funcoes::TodosValidos({dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros})) {
        troco->clear();
        return;
    }
    PagamentoVenda::Pagos p;
    p.dinheiro = dinheiro->Valor();
    p.chequeBom = cheque_bom->Valor();
    p.chequePre = cheque_pre->Valor();
    p.cartao = cartao->Valor();
    p.ticket = ticket->Valor();
    p.outros = outros->Valor();
    p.valeCompra = credito_compra->Valor();
    const PagamentoVenda::Troco tr = PagamentoVenda::CalculaTroco(p, usar_credito_compra->isChecked(), t);
    // The signed change is kept apart from the displayed trocoX, since ConfirmarClick tests its
    // sign and Resultado reports it. The label turns to "Débito" only when the value is still
    // negative at two decimals.
    trocoCalculado_ = tr.troco;
    DebitoTroco->setText(tr.troco.roundTo(2).isNegative() ? QStringLiteral("Débito") : QStringLiteral(" Troco"));
    troco->DefinirRotulo(DebitoTroco->text().trimmed());
    troco->DefinirValor(tr.trocoX);
    const bool credito = letraPagamento(tipo_cartao) == QLatin1String("C");
    tipo_cartao_credito->setEnabled(credito);
    // Must be set before the card calculation below, which uses this enabled state to choose
    // between the instalment plan and the single payment. Debit, or credit À Vista, takes the
    // single-payment branch.
    ListaParcelasCartao->setEnabled(credito && letraPagamento(tipo_cartao_credito) == QLatin1String("P"));
    const int b = PagamentoVenda::IndiceBandeira(letraPagamento(bandeira_cartao).at(0));
    Currency liquido;
    if (p.cartao > Currency()) {
        if (ListaParcelasCartao->isEnabled())
            liquido = PagamentoVenda::ParcelasDoCartao(cartao_, b, ListaParcelasCartao->value(), p.cartao,
                                                      antecipacao->isChecked(), UFuncoesCaixa::RelogioNegocio::Hoje())
                          .totalRecebe;
        else
            liquido = PagamentoVenda::TotalRecebeCartao(
                cartao_, b, credito ? PagamentoVenda::TipoCartao::Credito : PagamentoVenda::TipoCartao::Debito, p.cartao,
                antecipacao->isChecked());
    }
    Total_Recebe_cartao->DefinirValor(liquido);
    // Rebuilds the instalments only when the pre-dated amount differs from the one they were
    // generated for. Without this comparison an edit to any other field, or the recalculation on
    // confirming, would generate them again.
    if (controlarCartoes_ && p.chequePre != chequePreGerado_) GerarParcelasCheque();
}

// Also runs when the number of instalments changes, even if the amount does not. It records the
// amount used, which is what CalcularTotal compares against next time.
void TFrmRecebimentoConta2::GerarParcelasCheque()
{
    chequePreGerado_ = cheque_pre->Valor();
    cheques_.GerarParcelas(chequePreGerado_, ListaParcelasCheque->value(), UFuncoesCaixa::RelogioNegocio::Hoje());
    mostrarParcelasCheque();
}

void TFrmRecebimentoConta2::mostrarParcelasCheque()
{
    // setItem makes the grid emit cellChanged; while this flag is up valorParcelaEditado ignores
    // it, so drawing is not mistaken for typing.
    mostrandoCheques_ = true;
    const auto& ps = cheques_.Parcelas();
    GridCheques->setRowCount(static_cast<int>(ps.size()));
    for (int r = 0; r < GridCheques->rowCount(); ++r) {
        const auto& c = ps[static_cast<size_t>(r)];
        auto* venc = new QTableWidgetItem(c.vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        venc->setFlags(venc->flags() & ~Qt::ItemIsEditable);
        GridCheques->setItem(r, 0, venc);
        auto* valor = new QTableWidgetItem(c.valor.toStringBR(2, true));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        GridCheques->setItem(r, 1, valor);
        // one button per row, kept while the row is: only its text follows the cheque's data
        auto* botao = qobject_cast<QPushButton*>(GridCheques->cellWidget(r, 2));
        if (!botao) {
            botao = new QPushButton(GridCheques);
            botao->setAutoDefault(false);
            connect(botao, &QPushButton::clicked, this, [this, r] { CadastrarChequeParcela(r); });
            GridCheques->setCellWidget(r, 2, botao);
        }
        botao->setText(c.dados ? QStringLiteral("Cheque nº %1").arg(c.numeroCheque) : QStringLiteral("Cadastrar..."));
    }
    mostrandoCheques_ = false;
}

// Reacts only to the amount column and only to the user's own edits. Text that is not a number
// goes to EditarValor as zero. The redraw is queued because it replaces the grid's items, and the
// item being edited is still in use while this signal runs.
void TFrmRecebimentoConta2::valorParcelaEditado(int linha, int coluna)
{
    if (mostrandoCheques_ || coluna != 1) return;
    bool ok = false;
    const Currency novo = Currency::fromString(GridCheques->item(linha, coluna)->text(), &ok);
    cheques_.EditarValor(linha, ok ? novo : Currency());
    // shown again as kept: the new values, or the old ones when refused
    QMetaObject::invokeMethod(this, [this] { mostrarParcelasCheque(); }, Qt::QueuedConnection);
}

// Reached from a row's button and from confirmarCheques, so the index is checked here. The grid is
// redrawn even after a cancel, and the return value tells only whether the cheque dialog was
// accepted.
bool TFrmRecebimentoConta2::CadastrarChequeParcela(int indice)
{
    if (indice < 0 || indice >= static_cast<int>(cheques_.Parcelas().size())) return false;
    GridCheques->setCurrentCell(indice, 1);
    TFrmRecebimentoConta5 janela(cheques_, indice, this);
    // what is typed right behind the click reaches the cheque's fields
    const bool ok = funcoes::ExecutarModalDigitado(janela) == QDialog::Accepted;
    mostrarParcelasCheque();
    return ok;
}

// Turns the pre-dated day into an additional amount, replacing whatever Valor_adicional held; a
// blank or invalid date sets it to zero. It does nothing under card control, where this field is
// hidden.
void TFrmRecebimentoConta2::DataPreAlterada()
{
    if (controlarCartoes_) return;
    const QDate d = QDate::fromString(DataPre->text(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) {
        Valor_adicional->DefinirValor(Currency());
        CalcularTotal();
        return;
    }
    // What the marked amount earns until the pre-dated day, at the monthly rate per day.
    Currency base;
    // A title marked T counts in full and one marked P only for its partial amount: a T title of
    // 300.00 and a P partial of 50.00 make a base of 350.00.
    for (const auto& t : titulos_)
        if (t.marca == u'T') base += t.figuras.valor;
        else if (t.marca == u'P') base += t.parcial;
    const qint64 dias = UFuncoesCaixa::RelogioNegocio::Hoje().daysTo(d);
    // For a base of 350.00, 10 days and a rate of 2 this is 350 * 10 * 2 / 3000 = 2.333, which the
    // next line rounds to one decimal, 2.3. Decimal is used so that rounding happens once, at the
    // end.
    const Decimal extra = Decimal::fromCurrency(base) * Decimal::fromInt(dias) * jurosMensal_ / 3000;
    Valor_adicional->DefinirValor(extra.round(1, Decimal::Rounding::ABNT).toCurrency());
    CalcularTotal();
}

// Runs when the discount field is left, not at each digit. If the rule asks for a manager and the
// release is refused, the discount returns to zero and the totals are redone; if granted, the
// manager is kept for Resultado.
void TFrmRecebimentoConta2::DescontoAlterado()
{
    if (!DescontoPedeGerente(parametros_, sub_total->Valor(), desconto->Valor())) return;
    if (!UFuncoesUsuarios::VerficaUsuarioGerente()) {
        desconto->DefinirValor(Currency());
        desconto->setFocus();
        CalcularTotal();
        return;
    }
    // the receipt checks the release again and writes it into the manager log
    gerenteDesconto_ = UFuncoesUsuarios::sessao_gerente();
}

// The steps depend on their order: amounts must be valid before CalcularTotal can finish, and its
// fresh result is what the debt test reads. The cheque checks come last because they may open
// further windows.
void TFrmRecebimentoConta2::ConfirmarClick()
{
    if (!funcoes::ConferirValores({juros, Valor_adicional, desconto, dinheiro, cheque_bom, cheque_pre, cartao, ticket,
                                   outros}))
        return;
    CalcularTotal();
    // what fitting amounts make may not fit the receipt's columns
    if (!funcoes::ConferirSoma(total, {sub_total, juros, Valor_adicional, desconto}) ||
        !funcoes::ConferirSoma(troco, {dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros}))
        return;
    // Compared at two decimals, so a residue of -0.004 does not block the receipt; Resultado then
    // reports that change as zero.
    if (trocoCalculado_.roundTo(2).isNegative()) {
        dinheiro->setFocus();
        funcoes::Alerta(QStringLiteral("Impossível Deixar Débito no Recebimento !"));
        return;
    }
    if (controlarCartoes_ && !confirmarCheques()) return;
    Confirma = true;
    accept();
}

// Returns true only when the confirmation may go on. With nothing pre-dated there is nothing to
// ask; otherwise the declared cheques must match the amount, and then, if the parameter demands
// it, each instalment must have its cheque data.
bool TFrmRecebimentoConta2::confirmarCheques()
{
    const Currency pre = cheque_pre->Valor().roundTo(2);
    if (pre <= Currency()) return true;
    if (perguntaChequePre_) {
        const QDate data = QDate::fromString(DataPre->text(), QStringLiteral("dd/MM/yyyy"));
        // the holder typed right behind the key that confirmed the payment reaches the entry
        TFrmRecebimentoConta3 entrada(cheques_, cheque_pre->Valor(),
                                      data.isValid() || cheques_.Parcelas().empty() ? data
                                                                                   : cheques_.Parcelas().front().vencimento,
                                      parametros_.Texto(QStringLiteral("repete_cheque_pre")).trimmed().toUpper() ==
                                          QLatin1String("S"),
                                      this);
        // mostrarChequesDeclarados, when set, shows the entry in place of the modal run. The next
        // line still demands Confirma, so a replacement that returns true without it counts as a
        // cancel.
        const bool confirmou = mostrarChequesDeclarados
                                   ? mostrarChequesDeclarados(entrada)
                                   : funcoes::ExecutarModalDigitado(entrada) == QDialog::Accepted && entrada.Confirma;
        if (!confirmou || !entrada.Confirma) return false;
        if (cheques_.TotalDeclarado().roundTo(2) != pre) {
            // A yes starts the whole confirmation again, with the declared cheques still listed.
            // That inner call accepts the dialog by itself when it succeeds, so this outer one
            // returns false either way and does not accept a second time.
            if (funcoes::Pergunta(kDiferencaChequesPre)) ConfirmarClick();
            return false;
        }
    }
    const bool obrigaCheque = parametros_.Texto(QStringLiteral("obriga_cadastro_cheque")).trimmed().toUpper() ==
                              QLatin1String("S");
    if (obrigaCheque) {
        const int falta = cheques_.PrimeiraSemDados();
        if (falta >= 0) {
            funcoes::Alerta(kChequeNaoCadastrado);
            CadastrarChequeParcela(falta);
            // Stops even if the cheque was just registered, so the user confirms again and the
            // search repeats. Three missing cheques, each filled in when offered, therefore stop
            // three confirmations.
            return false;
        }
    }
    return true;
}

// Reads the widgets and the last calculation, so it is meant to be called after the dialog was
// confirmed. Card and cheque details are filled only when their amounts are above zero; otherwise
// they keep the defaults of Pagamento.
Pagamento TFrmRecebimentoConta2::Resultado() const
{
    Pagamento p;
    p.total = total->Valor();
    // Typed interest and the additional amount leave as one figure: 5.00 and 2.30 are reported as
    // 7.30.
    p.juros = juros->Valor() + Valor_adicional->Valor();
    p.desconto = desconto->Valor();
    p.gerenteDesconto = gerenteDesconto_;
    p.dinheiro = dinheiro->Valor();
    p.chequeBom = cheque_bom->Valor();
    p.chequePre = cheque_pre->Valor();
    p.cartao = cartao->Valor();
    p.ticket = ticket->Valor();
    p.outros = outros->Valor();
    p.descricaoOutros = descricao_outros->text().trimmed();
    p.creditoCompra = credito_compra->Valor();
    p.usarCreditoCompra = usar_credito_compra->isChecked();
    p.troco = trocoCalculado_ > Currency() ? trocoCalculado_ : Currency();
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    if (p.cartao > Currency()) {
        p.tipoCartao = letraPagamento(tipo_cartao);
        const bool credito = p.tipoCartao == QLatin1String("C");
        if (credito) p.tipoCartaoCredito = letraPagamento(tipo_cartao_credito);
        p.bandeira = letraPagamento(bandeira_cartao);
        p.antecipacao = antecipacao->isChecked();
        // The same condition that CalcularTotal uses for instalments, so the plan reported follows
        // the one whose net value was on screen. descricaoCartao then carries the count, for
        // example "3".
        if (credito && p.tipoCartaoCredito == QLatin1String("P")) {
            p.descricaoCartao = QString::number(ListaParcelasCartao->value());
            p.parcelasCartao = PagamentoVenda::ParcelasDoCartao(cartao_, PagamentoVenda::IndiceBandeira(p.bandeira.at(0)),
                                                               ListaParcelasCartao->value(), p.cartao, p.antecipacao, hoje)
                                   .parcelas;
        }
    }
    if (p.chequePre > Currency()) {
        p.parcelasCheque = cheques_.ParcelasDoPagamento();
        p.cheques = cheques_.Declarados();
    }
    return p;
}

void TFrmRecebimentoConta2::keyPressEvent(QKeyEvent* e)
{
    // Here too Escape confirms and does not cancel, so an Escape with a debt outstanding brings
    // the alert and leaves the window open. Enter only walks through the fields.
    if (e->key() == Qt::Key_Escape) {
        confirmar->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace RecebimentoConta
