/*
 * Collects how the marked accounts are paid and carries out the payment. The amount fields feed
 * CalcularTotal, which keeps the total and the debt or change up to date. Bank lines are edited in
 * a small form that editarLinha opens and closes, and they are stored straight into the list the
 * caller passed in. ConfirmarClick checks the fields, gathers everything into one request through
 * pedido, asks the questions the analysis raises and then pays. The dialog is accepted only once
 * lote has been set by a payment that returned normally.
 */
#include "finance/payables/ui/frm_pagamento_contas2.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "cash/contas/baixa.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "finance/payables/ui/pesquisa_codigo.h"
#include "shell/ui/dica_foco.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QStatusBar>
#include <QVBoxLayout>

namespace PagamentoContas {

namespace {

// The order matches the numbered cases in data(), so a column added here needs its case there.
const char* const kColunasLinhasBanco[] = {"Cod. Conta", "Conta", "Data Cheque", "Nº Cheque", "Valor", "Baixar?",
                                           "Histórico"};

// A blank or incomplete date gives an invalid QDate. SalvarClick tells the two apart.
QDate dataLinhaBanco(const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

}  // namespace

int ModeloLinhasBancarias::columnCount(const QModelIndex&) const
{
    return static_cast<int>(std::size(kColunasLinhasBanco));
}

QVariant ModeloLinhasBancarias::headerData(int s, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < columnCount())
        return QString::fromUtf8(kColunasLinhasBanco[s]);
    return QAbstractTableModel::headerData(s, o, role);
}

// Reads the caller's list directly, so a cell shows the line as it stands now. Roles other than
// display get nothing.
QVariant ModeloLinhasBancarias::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= rowCount() || role != Qt::DisplayRole) return {};
    const LinhaBancaria& l = (*linhas_)[static_cast<size_t>(i.row())];
    switch (i.column()) {
    case 0: return l.codigoConta;
    case 1: return l.nomeConta;
    case 2: return l.dataCheque.toString(QStringLiteral("dd/MM/yyyy"));
    case 3: return l.cheque;
    case 4: return l.valor.toStringBR(2, true);
    case 5: return l.baixar ? QStringLiteral("S") : QStringLiteral("N");
    case 6: return l.historico;
    }
    return {};
}

// The list is changed outside the model, so the model is reset as a whole. This clears the grid's
// selection too.
void ModeloLinhasBancarias::Atualizar()
{
    beginResetModel();
    endResetModel();
}

// linhas belongs to the caller and must outlive the dialog. Lines saved or deleted here change it
// at once, and cancelling does not undo that.
TFrmPagamentoContas2::TFrmPagamentoContas2(QSqlDatabase db, const std::vector<Financeiro::ContaMarcada>& contas,
                                           int focada, std::vector<LinhaBancaria>* linhas, QWidget* parent)
    : QDialog(parent), db_(db), contas_(contas), linhas_(linhas)
{
    setObjectName(QStringLiteral("FrmPagamentoContas2"));
    setWindowTitle(QStringLiteral("Pagamentos "));
    // A row outside the list, such as -1 for no row, falls back to 0. With no accounts 0 is not a
    // valid index either, so uses of focada_ test contas_ for empty first.
    focada_ = focada >= 0 && static_cast<size_t>(focada) < contas_.size() ? static_cast<size_t>(focada) : 0;
    const int estacao = funcoes::NumeroEstacao();
    // Read once on opening, so the request carries the register number found at that moment.
    numeroCaixa = UFuncoesCaixa::NumeroCaixaAberto(db, estacao);

    auto* f = new QFormLayout;
    caixa = new QLabel(QStringLiteral("CAIXA: %1").arg(estacao), this);
    f->addRow(caixa);
    // Editable fields are connected to CalcularTotal as they are created, while later ones do not
    // exist yet. CalcularTotal reads them all, so starting amounts are set only near the end of
    // the constructor.
    const auto campo = [&](funcoes::EditorValor*& e, const char* nome, const char* rotulo, bool somenteLeitura = false) {
        e = new funcoes::EditorValor(QString::fromLatin1(nome), this, somenteLeitura);
        e->DefinirRotulo(QString::fromUtf8(rotulo));
        f->addRow(QString::fromUtf8(rotulo), e);
        if (!somenteLeitura) connect(e, &funcoes::EditorValor::valorAlterado, this, &TFrmPagamentoContas2::CalcularTotal);
    };
    campo(sub_total, "sub_total", "Sub-Total", true);
    campo(juros, "juros", "Juros");
    campo(desconto, "desconto", "Desconto");
    campo(total, "total", "Total", true);
    campo(dinheiro, "dinheiro", "Dinheiro");
    campo(cheque_bom, "cheque_bom", "Cheque Bom");
    campo(cheque_pre, "cheque_pre", "Cheque Pré");
    campo(cartao, "cartao", "Cartão");
    // The label says PIX, but the field and the amount in the request are named ticket. Keep that
    // in mind when following the value.
    campo(ticket, "ticket", "PIX");
    campo(outros, "outros", "Outros");
    // Built by hand instead of through campo because its label changes between "Débito" and
    // "Troco" and has to be kept.
    DebitoTroco = new QLabel(QStringLiteral("Débito"), this);
    troco = new funcoes::EditorValor(QStringLiteral("troco"), this, true);
    f->addRow(DebitoTroco, troco);
    codigo_despesa = new QLineEdit(this);
    codigo_despesa->setObjectName(QStringLiteral("codigo_despesa"));
    codigo_despesa->setValidator(new QIntValidator(0, 999999999, codigo_despesa));
    codigo_despesa->setToolTip(QStringLiteral("Tecle [F6] Para Pesquisar"));
    nome_despesa = new QLabel(this);
    auto* despesa = new QHBoxLayout;
    despesa->addWidget(codigo_despesa);
    despesa->addWidget(nome_despesa, 1);
    f->addRow(QStringLiteral("Despesa"), despesa);
    HISTORICO = new QLineEdit(this);
    HISTORICO->setMaxLength(60);
    f->addRow(QStringLiteral("Histórico"), HISTORICO);

    pagamentoBancario = new QGroupBox(QStringLiteral("Pagamento Bancário"), this);
    auto* g = new QGridLayout(pagamentoBancario);
    codigo_conta = new QLineEdit(pagamentoBancario);
    codigo_conta->setObjectName(QStringLiteral("codigo_conta"));
    codigo_conta->setValidator(new QIntValidator(0, 999999999, codigo_conta));
    nome_conta = new QLabel(pagamentoBancario);
    data_cheque = new QLineEdit(pagamentoBancario);
    data_cheque->setInputMask(QStringLiteral("99/99/9999;_"));
    numero_cheque = new QLineEdit(pagamentoBancario);
    // Empty or up to nine digits. The number stays text all the way into the line, so leading
    // zeros survive: 000123 is not turned into 123.
    numero_cheque->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), numero_cheque));
    historico_linha = new QLineEdit(pagamentoBancario);
    historico_linha->setMaxLength(250);
    valor_linha = new funcoes::EditorValor(QStringLiteral("valor"), pagamentoBancario);
    valor_linha->DefinirRotulo(QStringLiteral("Valor"));
    baixar = new QCheckBox(QStringLiteral("Baixar ?"), pagamentoBancario);
    g->addWidget(new QLabel(QStringLiteral("Código"), pagamentoBancario), 0, 0);
    g->addWidget(codigo_conta, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Conta"), pagamentoBancario), 0, 2);
    g->addWidget(nome_conta, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("DATA "), pagamentoBancario), 1, 0);
    g->addWidget(data_cheque, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Nº Cheque"), pagamentoBancario), 1, 2);
    g->addWidget(numero_cheque, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Histórico"), pagamentoBancario), 2, 0);
    g->addWidget(historico_linha, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor"), pagamentoBancario), 3, 0);
    g->addWidget(valor_linha, 3, 1);
    g->addWidget(baixar, 3, 2);
    auto* botoesLinha = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), pagamentoBancario);
    salvar = new QPushButton(QStringLiteral("&Salvar - [F7]"), pagamentoBancario);
    abandonar = new QPushButton(QStringLiteral("[F8] - A&bandonar"), pagamentoBancario);
    excluir_linha = new QPushButton(QStringLiteral("Excluir"), pagamentoBancario);
    alterar_linha = new QPushButton(QStringLiteral("Alterar"), pagamentoBancario);
    for (QPushButton* b : {incluir, salvar, abandonar, excluir_linha, alterar_linha}) botoesLinha->addWidget(b);
    g->addLayout(botoesLinha, 4, 0, 1, 4);
    GridPagamentos = new QTableView(pagamentoBancario);
    // The model gets the same list pointer that the buttons edit, so no copying is needed after a
    // change.
    modelo_ = new ModeloLinhasBancarias(linhas_, this);
    GridPagamentos->setModel(modelo_);
    GridPagamentos->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridPagamentos->setSelectionMode(QAbstractItemView::SingleSelection);
    GridPagamentos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(GridPagamentos, 5, 0, 1, 4);

    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(confirmar);
    botoes->addWidget(cancelar);
    auto* esquerda = new QVBoxLayout;
    esquerda->addLayout(f);
    esquerda->addLayout(botoes);
    auto* h = new QHBoxLayout;
    h->addLayout(esquerda);
    h->addWidget(pagamentoBancario, 1);
    status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->setSizeGripEnabled(false);
    auto* fora = new QVBoxLayout(this);
    fora->addLayout(h, 1);
    fora->addWidget(status);
    for (QWidget* codigo : {static_cast<QWidget*>(codigo_despesa), static_cast<QWidget*>(codigo_conta)})
        funcoes::DicaAoFocar(codigo, status, QStringLiteral("Tecle [F6] Para Pesquisar"));

    // Only an N, in either case and with or without spaces around it, hides the bank panel. A
    // blank or different value leaves it visible.
    const QString bancario =
        UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_caixa"), db, estacao)
            .Texto(QStringLiteral("habilitar_pagamento_bancario"))
            .trimmed()
            .toUpper();
    pagamentoBancario->setVisible(bancario != QLatin1String("N"));
    // Without the bank panel the dialog opens narrower.
    resize(bancario == QLatin1String("N") ? 520 : 835, 610);

    // The focused account suggests the expense and the history text. With no accounts those fields
    // stay empty.
    const Financeiro::ContaMarcada* foco = contas_.empty() ? nullptr : &contas_[focada_];
    if (foco) {
        // An account without an expense shows 0, which CodigoDespesaEditado and pedido both treat
        // as none.
        codigo_despesa->setText(QString::number(foco->codigoDespesa.value_or(0)));
        nome_despesa->setText(foco->nomeDespesa);
        // Cut to the same 60 characters that the field accepts.
        HISTORICO->setText(foco->historico.left(60));
    }
    const Currency sub = SubTotal(contas_);
    sub_total->DefinirValor(sub);
    for (funcoes::EditorValor* e : {juros, desconto, dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros})
        e->DefinirValor(Currency());
    total->DefinirValor(sub);
    // Nothing has been paid yet, so the whole subtotal is owed: for 250 the dialog opens with a
    // total of 250 and "Débito" 250.
    troco->DefinirValor(sub);
    // Starts with no line being edited. This also disables salvar, whose state ConfirmarClick
    // tests.
    editarLinha(false);
    modelo_->Atualizar();

    connect(incluir, &QPushButton::clicked, this, &TFrmPagamentoContas2::IncluirClick);
    connect(salvar, &QPushButton::clicked, this, &TFrmPagamentoContas2::SalvarClick);
    connect(abandonar, &QPushButton::clicked, this, &TFrmPagamentoContas2::AbandonarClick);
    connect(excluir_linha, &QPushButton::clicked, this, &TFrmPagamentoContas2::ExcluirLinhaClick);
    connect(alterar_linha, &QPushButton::clicked, this, &TFrmPagamentoContas2::AlterarLinhaClick);
    connect(codigo_conta, &QLineEdit::editingFinished, this, &TFrmPagamentoContas2::CodigoContaEditado);
    connect(codigo_despesa, &QLineEdit::editingFinished, this, &TFrmPagamentoContas2::CodigoDespesaEditado);
    connect(confirmar, &QPushButton::clicked, this, &TFrmPagamentoContas2::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Cash typed ahead while the dialog opens lands in this field.
    dinheiro->setFocus();
}

// Recomputes the total and what is owed or returned. With a subtotal of 100, interest of 5 and a
// discount of 10 the total is 95. Payments of 80 then show "Débito" 15, and payments of 100 show
// "Troco" 5.
void TFrmPagamentoContas2::CalcularTotal()
{
    // amounts no column holds (a code scanned into two fields) could sum past the money type as
    // they are typed: nothing is summed over a field that does not hold one, and the confirmation
    // names the field
    if (!funcoes::TodosValidos({juros, desconto})) {
        total->clear();
        troco->clear();
        return;
    }
    total->DefinirValor(sub_total->Valor() + juros->Valor() - desconto->Valor());
    // The total is already right at this point, so a bad payment field blanks only the difference.
    if (!funcoes::TodosValidos({dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros})) {
        troco->clear();
        return;
    }
    const Currency pago = dinheiro->Valor() + cheque_bom->Valor() + cheque_pre->Valor() + cartao->Valor() +
                          ticket->Valor() + outros->Valor();
    const Currency diferenca = pago - total->Valor();
    // Rounded to cents before the sign is tested, so a shortfall that rounds to zero is not called
    // a debt. An exact payment shows "Troco" with zero.
    DebitoTroco->setText(diferenca.roundTo(2) < Currency() ? QStringLiteral("Débito") : QStringLiteral("Troco"));
    // The field's own label follows the visible one, so the two name the amount alike.
    troco->DefinirRotulo(DebitoTroco->text());
    // Shown without a sign, because the label already tells which way it goes.
    troco->DefinirValor(diferenca.abs());
}

// Switches the line form between editing and idle. An enabled salvar is the mark of a line in
// progress, which ConfirmarClick relies on. Going idle also empties the fields and forgets the
// line being changed.
void TFrmPagamentoContas2::editarLinha(bool editando)
{
    incluir->setEnabled(!editando);
    excluir_linha->setEnabled(!editando);
    alterar_linha->setEnabled(!editando);
    salvar->setEnabled(editando);
    abandonar->setEnabled(editando);
    // The list type is written out because the pointers are of different classes and could not be
    // deduced to one type.
    for (QWidget* w : std::initializer_list<QWidget*>{codigo_conta, data_cheque, numero_cheque, historico_linha,
                                                      valor_linha, baixar})
        w->setEnabled(editando);
    if (!editando) {
        codigo_conta->clear();
        nome_conta->clear();
        data_cheque->clear();
        numero_cheque->clear();
        historico_linha->clear();
        valor_linha->DefinirValor(Currency());
        baixar->setChecked(false);
        // -1 means that the next save appends a line instead of replacing one.
        editada_ = -1;
    }
}

// Starts a new line. The fields are already blank from the last switch to idle, so only the date
// is filled in, with today.
void TFrmPagamentoContas2::IncluirClick()
{
    editarLinha(true);
    editada_ = -1;
    data_cheque->setText(UFuncoesCaixa::RelogioNegocio::Hoje().toString(QStringLiteral("dd/MM/yyyy")));
    salvar->setToolTip(QStringLiteral("Salvar inclusão do novo Registro"));
    abandonar->setToolTip(QStringLiteral("Abandonar inclusão do novo Registro"));
    codigo_conta->setFocus();
}

// Loads the selected line into the form. The list itself is untouched until SalvarClick, so the
// change can still be abandoned.
void TFrmPagamentoContas2::AlterarLinhaClick()
{
    const QModelIndex i = GridPagamentos->currentIndex();
    if (!i.isValid()) {
        funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
        return;
    }
    const LinhaBancaria l = (*linhas_)[static_cast<size_t>(i.row())];
    editarLinha(true);
    // Remembers which line to replace. Deleting is disabled while editing, so the row number stays
    // valid until the save.
    editada_ = i.row();
    codigo_conta->setText(QString::number(l.codigoConta));
    // setText does not trigger the account lookup, so the stored name is put in directly.
    // SalvarClick would refuse the line without it.
    nome_conta->setText(l.nomeConta);
    data_cheque->setText(l.dataCheque.toString(QStringLiteral("dd/MM/yyyy")));
    numero_cheque->setText(l.cheque);
    historico_linha->setText(l.historico);
    valor_linha->DefinirValor(l.valor);
    baixar->setChecked(l.baixar);
    salvar->setToolTip(QStringLiteral("Salvar Alteração Do Registro Atual"));
    abandonar->setToolTip(QStringLiteral("Abandonar Alteração Do Registro Atual"));
    codigo_conta->setFocus();
}

// Checks the form and writes the line to the list. A refused line leaves the form open with its
// values and puts the focus on the field to correct.
void TFrmPagamentoContas2::SalvarClick()
{
    // The name is filled in from a lookup, a search or a stored line, so an empty name means that
    // the code has not been confirmed.
    if (codigo_conta->text().trimmed().isEmpty() || nome_conta->text().isEmpty()) {
        funcoes::Alerta(QStringLiteral("Informe a conta bancária!"));
        codigo_conta->setFocus();
        return;
    }
    if (!funcoes::ConferirValores({valor_linha})) return;
    if (valor_linha->Valor() == Currency()) {
        funcoes::Alerta(QStringLiteral("Informe o valor!"));
        valor_linha->setFocus();
        return;
    }
    // A line's date is required: a plain debit takes the day of the payment.
    QDate data = dataLinhaBanco(data_cheque);
    if (!data.isValid()) {
        // A blank date falls through to today, but one begun and not finished is refused: with
        // just the day typed, "12" is left once the slashes are gone.
        if (!data_cheque->text().remove(u'/').trimmed().isEmpty()) {
            funcoes::Alerta(QStringLiteral("Data inválida !"));
            data_cheque->setFocus();
            return;
        }
        data = UFuncoesCaixa::RelogioNegocio::Hoje();
    }
    // The values follow the field order of LinhaBancaria, so reordering that struct would put them
    // in the wrong places.
    LinhaBancaria l{codigo_conta->text().toInt(), nome_conta->text(), data, numero_cheque->text().trimmed(),
                    baixar->isChecked(), historico_linha->text(), valor_linha->Valor()};
    // Replaces the line being changed if its row still exists, and otherwise adds a new one. This
    // has to come before editarLinha(false), which resets editada_.
    if (editada_ >= 0 && static_cast<size_t>(editada_) < linhas_->size())
        (*linhas_)[static_cast<size_t>(editada_)] = l;
    else
        linhas_->push_back(l);
    editarLinha(false);
    modelo_->Atualizar();
}

// Going idle is enough to abandon the edit, because the list is written only on saving.
void TFrmPagamentoContas2::AbandonarClick() { editarLinha(false); }

// Deletes the selected line after a confirmation. The row number is used as the position in the
// list, which holds because the model shows the list in its own order.
void TFrmPagamentoContas2::ExcluirLinhaClick()
{
    const QModelIndex i = GridPagamentos->currentIndex();
    if (!i.isValid()) {
        funcoes::Alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    linhas_->erase(linhas_->begin() + i.row());
    modelo_->Atualizar();
}

// Looks up the bank account's name for the typed code.
void TFrmPagamentoContas2::CodigoContaEditado()
{
    const QString codigo = codigo_conta->text().trimmed();
    // Cleared before the lookup, so the name of an earlier code cannot stay beside a new one and
    // pass the check in SalvarClick.
    nome_conta->clear();
    if (codigo.isEmpty()) return;
    const auto nome = NomeDoCodigo(db_, QStringLiteral("contas"), QStringLiteral("nome_conta"), codigo);
    if (!nome) {
        // Emptied before the message, so losing the focus to it does not start a second check of
        // the refused code.
        codigo_conta->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo_conta->setFocus();
        return;
    }
    nome_conta->setText(*nome);
}

// Looks up the expense name. Unlike the bank account, an expense is optional here: empty and 0
// both clear the fields without a warning.
void TFrmPagamentoContas2::CodigoDespesaEditado()
{
    const QString codigo = codigo_despesa->text().trimmed();
    if (codigo.isEmpty() || codigo == QLatin1String("0")) {
        codigo_despesa->clear();
        nome_despesa->clear();
        return;
    }
    const auto nome = NomeDoCodigo(db_, QStringLiteral("despesas"), QStringLiteral("nome"), codigo);
    if (!nome) {
        codigo_despesa->clear();
        nome_despesa->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        codigo_despesa->setFocus();
        return;
    }
    nome_despesa->setText(*nome);
}

// Gathers the dialog's state into one request and checks nothing itself, so ConfirmarClick has to
// validate the fields first.
PedidoPagamento TFrmPagamentoContas2::pedido() const
{
    PedidoPagamento p;
    p.estacao = funcoes::NumeroEstacao();
    p.numeroCaixa = numeroCaixa;
    // The clock is read once for both date and time. Two readings around midnight could pair one
    // day's date with the other day's time.
    const QDateTime agora = UFuncoesCaixa::RelogioNegocio::Agora();
    p.hoje = agora.date();
    p.hora = agora.time();
    if (!contas_.empty()) {
        // The supplier comes from the focused account and is left at its default when the list is
        // empty.
        p.codigoFornecedor = contas_[focada_].codigoFornecedor;
        p.nomeFornecedor = contas_[focada_].nomeFornecedor;
    }
    const QString despesa = codigo_despesa->text().trimmed();
    // With no expense chosen, the code and name keep their defaults instead of being sent as 0.
    if (!despesa.isEmpty() && despesa != QLatin1String("0")) {
        p.codigoDespesa = despesa.toInt();
        p.nomeDespesa = nome_despesa->text();
    }
    auto& host = UFuncoesCaixa::Host();
    p.codigoUsuario = host.UsuarioId();
    p.nomeUsuario = host.UsuarioNome();
    p.historico = HISTORICO->text();
    p.juros = juros->Valor();
    p.desconto = desconto->Valor();
    p.formas.dinheiro = dinheiro->Valor();
    p.formas.chequeBom = cheque_bom->Valor();
    p.formas.chequePre = cheque_pre->Valor();
    p.formas.cartao = cartao->Valor();
    p.formas.ticket = ticket->Valor();
    p.formas.outros = outros->Valor();
    p.linhas = *linhas_;
    p.contas = contas_;
    return p;
}

// Checks, asks and pays, in that order. Each early return leaves the dialog open with what was
// typed, so the user can correct it and confirm again.
void TFrmPagamentoContas2::ConfirmarClick()
{
    // A line still in the form is not in the list and would be missing from the payment, so it has
    // to be saved or abandoned first.
    if (salvar->isEnabled()) {
        funcoes::Alerta(QStringLiteral("Salve o lançamento para continuar!"));
        return;
    }
    if (!funcoes::ConferirValores({juros, desconto, dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros})) return;
    // Brings the total and the change up to date before the sum checks below read them.
    CalcularTotal();
    // each amount fits its column, what they make (the total, the change written beside them) may not
    if (!funcoes::ConferirSoma(total, {sub_total, juros, desconto}) ||
        !funcoes::ConferirSoma(troco, {dinheiro, cheque_bom, cheque_pre, cartao, ticket, outros}))
        return;
    // Built once, so the questions asked and the payment made rest on the same values and the same
    // time.
    const PedidoPagamento p = pedido();
    try {
        const Analise a = AnalisarPagamento(p);
        // Each question has to be answered yes, and the first no stops before anything is paid.
        // Any value other than DebitoRestante gets the bank question, so a new kind needs its own
        // text here.
        for (Pergunta q : a.perguntas)
            if (!funcoes::Pergunta(q == Pergunta::DebitoRestante ? kPerguntaDebito : kPerguntaBanco)) return;
        // Set only when PagarContas returns. The calling window treats a lote above zero as proof
        // of payment.
        lote = PagarContas(db_, p);
    } catch (const EPagamento& e) {
        funcoes::Alerta(e.Message());
        // For this one message the focus goes to the cash field, the first of the payment amounts.
        if (e.Message() == kValorInvalido) dinheiro->setFocus();
        return;
    } catch (const Financeiro::ETituloAlterado& e) {
        funcoes::Alerta(e.Message());
        return;
    } catch (const UFuncoesCaixa::ECaixa& e) {
        funcoes::Alerta(e.Message());
        // The general handler has to stay last, since handlers are tried in order and it would
        // take over any listed after it that derive from std::exception.
        return;
    } catch (const std::exception& e) {
        // a payment that may stand is never told failed: paid again, the money would leave twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("o pagamento era gravado"), QStringLiteral("as contas foram pagas"),
             QStringLiteral("as contas a pagar e o caixa"), QStringLiteral("pagar de novo"),
             QStringLiteral("Os valores digitados continuam na tela.")}));
        return;
    }
    accept();
}

// Handles the keys that work anywhere in the dialog: cancel, search and moving between fields.
void TFrmPagamentoContas2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        cancelar->click();
        return;
    }
    // The account field is enabled only while a line is being edited, so this search cannot fill
    // in a form that is idle.
    if (e->key() == Qt::Key_F6 && codigo_conta->hasFocus()) {
        if (const auto r = PesquisarCodigo(db_, QStringLiteral("contas"), QStringLiteral("nome_conta"),
                                           QStringLiteral("Pesquisa De Bancos"),
                                           QStringLiteral("FrmPagamentoContas2Contas"), this)) {
            // Code and name come from the same row, since setText does not start the lookup.
            // Closing the search without a choice changes neither.
            codigo_conta->setText(r->value(QStringLiteral("codigo")).toString());
            nome_conta->setText(r->value(QStringLiteral("nome_conta")).toString());
        }
        return;
    }
    if (e->key() == Qt::Key_F6 && codigo_despesa->hasFocus()) {
        if (const auto r = PesquisarCodigo(db_, QStringLiteral("despesas"), QStringLiteral("nome"),
                                           QStringLiteral("Pesquisa De Despesas"),
                                           QStringLiteral("FrmPagamentoContas2Despesas"), this)) {
            codigo_despesa->setText(r->value(QStringLiteral("codigo")).toString());
            nome_despesa->setText(r->value(QStringLiteral("nome")).toString());
            // The expense search moves straight on to the confirm button, while the account search
            // leaves the focus to the line being filled in.
            confirmar->setFocus();
        }
        return;
    }
    // Handled before QDialog sees it, because there Enter would press the default button. Here it
    // moves on to the next field.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace PagamentoContas
