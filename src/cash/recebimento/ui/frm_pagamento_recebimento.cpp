/*
 * Collects how the customer pays the marked titles and turns the fields into a Pagamento. Edits of
 * the amounts, the credit check box and the card choices lead to CalcularTotal, which refreshes
 * the total, the change and the net card amount, and keeps the signed change in trocoCalculado_.
 * ConfirmarClick recomputes, refuses a shortfall or incomplete cheque data, and sets Confirma;
 * Resultado then reads the fields and that stored change. The setting controlar_cartoes decides
 * whether the card and instalment choices show, or the pre-dated day that prices an extra charge
 * instead.
 */
#include "cash/recebimento/ui/frm_pagamento_recebimento.h"

#include "sales/payment/pagamento_aberto.h"

#include "cash/funcoes_caixa.h"
#include "sales/payment/totais_pagamento.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/usuarios.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace RecebimentoConta {

namespace {

// Blank text yields nullopt rather than zero, so Resultado can leave out a number that was not
// typed.
std::optional<qint64> numeroPagamento(const QLineEdit* e)
{
    bool ok = false;
    const qint64 n = e->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Reads the letter stored as item data, not the label, so a label can be reworded without changing
// what is recorded or compared.
QString letraPagamento(const QComboBox* c) { return c->currentData().toString(); }

}  // namespace

TFrmRecebimentoConta2::TFrmRecebimentoConta2(QSqlDatabase db, const UFuncoesCaixa::LinhaParametros& par,
                                             Currency subTotal, Currency jurosParcelas, Currency credito,
                                             bool exibirJuros, QWidget* parent)
    : QDialog(parent), db_(db), parametros_(par)
{
    setObjectName(QStringLiteral("FrmRecebimentoConta2"));
    setWindowTitle(QStringLiteral("Recebimento De Conta"));
    // Trimmed and upper-cased before the comparison, so "s " counts as on, while an empty or
    // different value counts as off.
    controlarCartoes_ = par.Texto(QStringLiteral("controlar_cartoes")).trimmed().toUpper() == QLatin1String("S");
    perguntaChequePre_ = par.Texto(QStringLiteral("pergunta_cheque_pre")).trimmed().toUpper() == QLatin1String("S");
    cartao_ = PagamentoVenda::CarregarParametrosCartao(db, par.Inteiro(QStringLiteral("estacao")));
    jurosMensal_ = Decimal::fromString(par.Texto(QStringLiteral("juros_mensal")));

    auto* f = new QFormLayout;
    // Creates an amount field with its row. Editable fields trigger CalcularTotal; the read-only
    // ones are left unconnected, as they hold results or values handed to the constructor.
    const auto campo = [&](funcoes::EditorValor*& e, const char* nome, const char* rotulo, bool somenteLeitura = false) {
        e = new funcoes::EditorValor(QString::fromLatin1(nome), this, somenteLeitura);
        e->DefinirRotulo(QString::fromUtf8(rotulo));
        f->addRow(QString::fromUtf8(rotulo), e);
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
    // Whether the purchase credit counts as payment depends on this box, so toggling it changes
    // the change or the debt and needs a new calculation.
    connect(usar_credito_compra, &QCheckBox::toggled, this, [this](bool v) {
        usar_credito_compra->setToolTip(PagamentoVenda::DicaValeCompra(v));
        CalcularTotal();
    });
    troco = new funcoes::EditorValor(QStringLiteral("troco"), this, true);
    DebitoTroco = new QLabel(QStringLiteral(" Troco"), this);
    f->addRow(DebitoTroco, troco);
    campo(juros_parcelas, "juros_parcelas", "Total Juros Parcelas", true);
    juros_parcelas->setVisible(exibirJuros);
    // The form layout keeps the label as a separate widget; hiding the field alone would leave its
    // caption on the screen.
    if (auto* r = f->labelForField(juros_parcelas)) r->setVisible(exibirJuros);
    campo(Total_Recebe_cartao, "Total_Recebe_cartao", "Total Receber Cartão", true);
    DataPre = new QLineEdit(this);
    DataPre->setObjectName(QStringLiteral("DataPre"));
    DataPre->setInputMask(QStringLiteral("99/99/9999;_"));
    f->addRow(QStringLiteral("Data Pré"), DataPre);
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

    // Values go in last, because CalcularTotal reads the amount fields and also the card combos
    // made by montarCartaoCheque; an earlier call would use widgets not yet created.
    sub_total->DefinirValor(subTotal);
    juros_parcelas->DefinirValor(jurosParcelas);
    credito_compra->DefinirValor(credito);
    CalcularTotal();
}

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
    // Starts at 2, since a credit sale in a single payment is the "À Vista" choice. Cheques have
    // no such choice, so their count starts at 1.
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
    const auto texto = [&](QLineEdit*& e, const char* rotulo, int max, bool digitos) {
        e = new QLineEdit(this);
        e->setMaxLength(max);
        // Builds a mask with one '9' for each position: a max of 3 gives "999;", which limits the
        // field to three digits.
        if (digitos) e->setInputMask(QString(max, u'9') + QStringLiteral(";"));
        f->addRow(QString::fromUtf8(rotulo), e);
    };
    texto(titular, "Titular", 45, false);
    texto(cpf_cnpj, "CPF/CNPJ", 20, false);
    texto(banco, "Banco", 3, true);
    texto(agencia, "Agência", 4, true);
    texto(conta, "Conta", 10, true);
    texto(cheque, "Cheque", 10, true);
    // Connected only after the items and ranges are set: the first addItem selects index 0 and
    // setRange lifts the spin box to its minimum, and either signal would run CalcularTotal on a
    // half-built form.
    for (QWidget* w : {static_cast<QWidget*>(tipo_cartao), static_cast<QWidget*>(bandeira_cartao),
                       static_cast<QWidget*>(tipo_cartao_credito), static_cast<QWidget*>(antecipacao)}) {
        if (auto* c = qobject_cast<QComboBox*>(w)) connect(c, &QComboBox::currentIndexChanged, this, &TFrmRecebimentoConta2::CalcularTotal);
        if (auto* c = qobject_cast<QCheckBox*>(w)) connect(c, &QCheckBox::toggled, this, &TFrmRecebimentoConta2::CalcularTotal);
    }
    connect(ListaParcelasCartao, &QSpinBox::valueChanged, this, &TFrmRecebimentoConta2::CalcularTotal);
    // Hidden widgets keep their first values. With controlar_cartoes off, a card amount is
    // therefore still reported as 'D' and 'V', and the cheque count is 1. The holder and bank
    // fields are not in this list and stay visible.
    for (QWidget* w : {static_cast<QWidget*>(tipo_cartao), static_cast<QWidget*>(bandeira_cartao),
                       static_cast<QWidget*>(tipo_cartao_credito), static_cast<QWidget*>(ListaParcelasCartao),
                       static_cast<QWidget*>(antecipacao), static_cast<QWidget*>(ListaParcelasCheque)}) {
        w->setVisible(controlarCartoes_);
        if (auto* r = f->labelForField(w)) r->setVisible(controlarCartoes_);
    }
}

void TFrmRecebimentoConta2::CalcularTotal()
{
    // The total is what must be paid: 100.00 of titles, 2.00 interest, 3.00 extra and 5.00
    // discount give 100.00. The amounts paid are then set against it to find the change.
    const Currency t = sub_total->Valor() + juros->Valor() + Valor_adicional->Valor() - desconto->Valor();
    total->DefinirValor(t);
    PagamentoVenda::Pagos p;
    p.dinheiro = dinheiro->Valor();
    p.chequeBom = cheque_bom->Valor();
    p.chequePre = cheque_pre->Valor();
    p.cartao = cartao->Valor();
    p.ticket = ticket->Valor();
    p.outros = outros->Valor();
    p.valeCompra = credito_compra->Valor();
    const PagamentoVenda::Troco tr = PagamentoVenda::CalculaTroco(p, usar_credito_compra->isChecked(), t);
    // The signed change is kept beside the displayed trocoX, because ConfirmarClick needs the sign
    // to detect a shortfall and Resultado needs the amount.
    trocoCalculado_ = tr.troco;
    // Rounded to cents first, so a negative fraction of a cent does not turn the label to
    // "Débito".
    DebitoTroco->setText(tr.troco.roundTo(2).isNegative() ? QStringLiteral("Débito") : QStringLiteral(" Troco"));
    troco->DefinirValor(tr.trocoX);
    const bool credito = letraPagamento(tipo_cartao) == QLatin1String("C");
    tipo_cartao_credito->setEnabled(credito);
    // The instalment count applies only to credit paid in parts. Its enabled state is also the
    // test used below to choose between the instalment calculation and the single payment, so it
    // must be set first.
    ListaParcelasCartao->setEnabled(credito && letraPagamento(tipo_cartao_credito) == QLatin1String("P"));
    // at(0) needs a non-empty letter, which holds because the combo has fixed items and one of
    // them is selected from the start.
    const int b = PagamentoVenda::IndiceBandeira(letraPagamento(bandeira_cartao).at(0));
    Currency liquido;
    // With no card amount, liquido stays zero and clears a net value left by an earlier entry.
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
}

// Prices the delay until the pre-dated day and writes it to Valor_adicional, replacing whatever
// was there. It does nothing when controlar_cartoes is on, as the date field is hidden then. An
// impossible date such as 31/02 takes the extra back to zero.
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
    // A title marked in full counts with its nominal value, without the interest already in atual,
    // and one marked in part counts with the part. With nothing marked the base is zero, and so is
    // the extra.
    for (const auto& t : titulos_)
        if (t.marca == u'T') base += t.figuras.valor;
        else if (t.marca == u'P') base += t.parcial;
    const qint64 dias = UFuncoesCaixa::RelogioNegocio::Hoje().daysTo(d);
    // For a base of 333.00, 10 days and a monthly rate of 2.5 the result is 333 * 10 * 2.5 / 3000
    // = 2.775, rounded to one decimal place: 2.80. Decimal carries the product unrounded until
    // that last step.
    const Decimal extra = Decimal::fromCurrency(base) * Decimal::fromInt(dias) * jurosMensal_ / 3000;
    Valor_adicional->DefinirValor(extra.round(1, Decimal::Rounding::ABNT).toCurrency());
    CalcularTotal();
}

// Runs when the discount field is left, not on each keystroke, so the manager is asked about a
// finished amount. DescontoPedeGerente judges the discount against the sub-total; without a
// manager's release the discount returns to zero and the total is worked out again. A granted
// release keeps the manager's session, which Resultado hands on.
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

// The checks run in order and the first failure ends the attempt with the dialog still open and,
// from the change check on, the focus on the field to correct. Confirma is set only after the last
// one passes.
void TFrmRecebimentoConta2::ConfirmarClick()
{
    if (!funcoes::ConferirValores({juros, Valor_adicional, desconto, dinheiro, cheque_bom, cheque_pre, cartao, ticket,
                                   outros}))
        return;
    // Brings trocoCalculado_ in line with the fields as they stand now, since the next test and
    // Resultado both rely on it.
    CalcularTotal();
    // Compared in cents: a difference of -0.004 rounds to zero and passes, while -0.01 is refused.
    if (trocoCalculado_.roundTo(2).isNegative()) {
        dinheiro->setFocus();
        funcoes::Alerta(QStringLiteral("Impossível Deixar Débito no Recebimento !"));
        return;
    }
    if (controlarCartoes_ && perguntaChequePre_ && cheque_pre->Valor().roundTo(2) > Currency()) {
        if (titular->text().trimmed().isEmpty()) {
            titular->setFocus();
            funcoes::Alerta(QStringLiteral("Nome Do Titular não Foi informado !"));
            return;
        }
    }
    // Stricter than the check above: this setting asks for both the holder and the CPF/CNPJ. The
    // holder is tested again because pergunta_cheque_pre may be off while this one is on. Focus
    // goes to the holder first when both are blank.
    const bool obrigaCheque = parametros_.Texto(QStringLiteral("obriga_cadastro_cheque")).trimmed().toUpper() ==
                              QLatin1String("S");
    if (controlarCartoes_ && obrigaCheque && cheque_pre->Valor().roundTo(2) > Currency() &&
        (titular->text().trimmed().isEmpty() || cpf_cnpj->text().trimmed().isEmpty())) {
        (titular->text().trimmed().isEmpty() ? titular : cpf_cnpj)->setFocus();
        funcoes::Alerta(QStringLiteral("Cheque não cadastrado, Verifique!"));
        return;
    }
    // The document is verified only when typed; a blank one passes here unless
    // obriga_cadastro_cheque has already refused it. An empty answer from ConferirDocumentoTitular
    // means accepted, any other text is the message to show.
    if (controlarCartoes_ && cheque_pre->Valor().roundTo(2) > Currency() && !cpf_cnpj->text().trimmed().isEmpty()) {
        const QString recusa = ConferirDocumentoTitular(cpf_cnpj->text());
        if (!recusa.isEmpty()) {
            cpf_cnpj->setFocus();
            funcoes::Alerta(recusa);
            return;
        }
    }
    Confirma = true;
    accept();
}

// Reads the widgets without changing them, so it must be called while the dialog still exists. The
// change comes from the last CalcularTotal, which ConfirmarClick has just run when the dialog was
// accepted.
Pagamento TFrmRecebimentoConta2::Resultado() const
{
    Pagamento p;
    p.total = total->Valor();
    // The typed interest and the extra for the pre-dated day leave the dialog as one figure: 2.00
    // and 3.00 become 5.00.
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
    // A debt is reported as zero change, never as a negative amount.
    p.troco = trocoCalculado_ > Currency() ? trocoCalculado_ : Currency();
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    // Without a card amount, the type, brand and instalments keep their defaults, whatever the
    // combos show. The credit type is filled only for 'C', and the instalments only for 'C' with
    // 'P'.
    if (p.cartao > Currency()) {
        p.tipoCartao = letraPagamento(tipo_cartao);
        const bool credito = p.tipoCartao == QLatin1String("C");
        if (credito) p.tipoCartaoCredito = letraPagamento(tipo_cartao_credito);
        p.bandeira = letraPagamento(bandeira_cartao);
        p.antecipacao = antecipacao->isChecked();
        if (credito && p.tipoCartaoCredito == QLatin1String("P")) {
            p.descricaoCartao = QString::number(ListaParcelasCartao->value());
            p.parcelasCartao = PagamentoVenda::ParcelasDoCartao(cartao_, PagamentoVenda::IndiceBandeira(p.bandeira.at(0)),
                                                               ListaParcelasCartao->value(), p.cartao, p.antecipacao, hoje)
                                   .parcelas;
        }
    }
    if (p.chequePre > Currency()) {
        // A typed holder is what marks the cheque as having its data; bank or cheque numbers alone
        // do not.
        const bool comDados = !titular->text().trimmed().isEmpty();
        // The instalments share one set of holder and bank data and differ in due date and amount.
        // A number left blank keeps the default of ParcelaCheque.
        for (const auto& c : PagamentoVenda::ChequesPreDatados(p.chequePre, ListaParcelasCheque->value(), hoje)) {
            ParcelaCheque pc;
            pc.vencimento = c.vencimento;
            pc.valor = c.valor;
            pc.titular = titular->text().trimmed().toUpper();
            pc.cpfCnpjTitular = cpf_cnpj->text().trimmed();
            if (const auto n = numeroPagamento(banco)) pc.numeroBanco = static_cast<int>(*n);
            if (const auto n = numeroPagamento(agencia)) pc.agencia = static_cast<int>(*n);
            if (const auto n = numeroPagamento(cheque)) pc.numeroCheque = static_cast<int>(*n);
            pc.dados = comDados;
            p.parcelasCheque.push_back(pc);
        }
        // Beside the instalments goes a single cheque record for the whole pre-dated amount, dated
        // by the first instalment. front() needs at least one entry, so the loop above must have
        // run; the spin box never goes below 1.
        if (comDados)
            p.cheques.push_back({titular->text().trimmed().toUpper(), cpf_cnpj->text().trimmed().toUpper(),
                                 numeroPagamento(banco), numeroPagamento(agencia), numeroPagamento(conta),
                                 numeroPagamento(cheque), p.chequePre, p.parcelasCheque.front().vencimento});
    }
    return p;
}

void TFrmRecebimentoConta2::keyPressEvent(QKeyEvent* e)
{
    // Escape presses Confirmar instead of rejecting, so it passes through the same checks and a
    // refusal keeps the dialog open. Enter, handled next, moves to the following field and does
    // not submit the payment.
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
