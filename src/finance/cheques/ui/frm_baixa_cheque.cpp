/*
 * Shows the cheques of a period in a grid and lets the clerk settle, reverse, search, register,
 * correct and delete them. Carregar is the centre: it fills cheques_ from the database and redraws
 * the grid so that row i shows cheques_[i], and Atual relies on that to turn the cursor into a
 * cheque. The button handlers act on that cheque, write through the functions of baixa_cheques.h
 * and then load again, so the grid shows what the database holds. An error whose outcome is
 * uncertain is the exception: the message is shown and the list is left alone. New and corrected
 * cheques go through one entry dialog, which saves before it closes.
 */
#include "finance/cheques/ui/frm_baixa_cheque.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Cheques {

// The dates below are taken from the member hoje_; the parameter of nearly the same name has been
// moved from and must not be called.
TFrmBaixaCheque::TFrmBaixaCheque(QSqlDatabase db, std::function<QDate()> hoje, QWidget* parent)
    : QWidget(parent), db_(db), hoje_(std::move(hoje))
{
    setObjectName(QStringLiteral("FrmBaixaCheque"));
    setWindowTitle(QStringLiteral("Baixa de Cheques"));
    de = new QDateEdit(hoje_(), this);
    ate = new QDateEdit(hoje_(), this);
    for (QDateEdit* d : {de, ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    grade = new QTableWidget(this);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid is for viewing, and changes go through the buttons. Turning editing off also stops
    // F2, Qt's usual edit key, from opening a cell when it is meant to settle a cheque.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    origem = new QLabel(this);
    baixa = new QPushButton(QStringLiteral("[F2] - Baixa"), this);
    estornar = new QPushButton(QStringLiteral("[F3] - Estornar"), this);
    pesquisar = new QPushButton(QStringLiteral("[F6] - Pesquisar"), this);
    incluir = new QPushButton(QStringLiteral(" &Incluir"), this);
    alterar = new QPushButton(QStringLiteral("&Alterar"), this);
    excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("De :"), this));
    topo->addWidget(de);
    topo->addWidget(new QLabel(QStringLiteral("Ate:"), this));
    topo->addWidget(ate);
    topo->addStretch();
    for (QPushButton* b : {baixa, estornar, pesquisar, incluir, alterar, excluir}) topo->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(grade);
    v->addWidget(origem);
    // Each digit typed moves the date through days that are no period yet (the start past the
    // end, or the end typed after it): the list follows every whole period, and an inverted one is
    // told when the focus leaves the two dates.
    for (QDateEdit* d : {de, ate}) {
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // A change of date drops the number searched for, even while the period is still
            // inverted, so the next load shows the whole period.
            numeroPesquisado_ = 0;
            if (de->date() > ate->date()) return;
            // Forgetting the inverted pair here means the same mistake made again later is told
            // again.
            invertidoDito_ = {};
            Carregar();
        });
        connect(d, &QDateEdit::editingFinished, this, [this] {
            // Moving from one date to the other is still editing the period, so nothing is said
            // while either has the focus. With 20/05 to 10/05 left in the fields, leaving both
            // runs Carregar, where CarregarPeriodo refuses the period and its message is shown.
            const QWidget* foco = QApplication::focusWidget();
            const std::pair<QDate, QDate> periodo{de->date(), ate->date()};
            if (periodo.first <= periodo.second || foco == de || foco == ate || periodo == invertidoDito_) return;
            // Stored before Carregar runs, because the message it shows can move the focus and end
            // the editing once more; the same pair is then recognised and not told twice.
            invertidoDito_ = periodo;
            Carregar();
        });
    }
    connect(grade, &QTableWidget::currentCellChanged, this, [this] { linhaMudou(); });
    connect(baixa, &QPushButton::clicked, this, &TFrmBaixaCheque::BaixaClick);
    connect(estornar, &QPushButton::clicked, this, &TFrmBaixaCheque::EstornoClick);
    connect(pesquisar, &QPushButton::clicked, this, &TFrmBaixaCheque::PesquisarClick);
    connect(incluir, &QPushButton::clicked, this, &TFrmBaixaCheque::IncluirClick);
    connect(alterar, &QPushButton::clicked, this, &TFrmBaixaCheque::AlterarClick);
    connect(excluir, &QPushButton::clicked, this, &TFrmBaixaCheque::ExcluirClick);
    // Comes last, since loading uses the grid, the label and the buttons created above.
    Carregar();
}

// Reads the period again and rebuilds the grid from nothing. It runs after every completed action,
// so it must cope with a list that is shorter, empty or could not be read.
void TFrmBaixaCheque::Carregar()
{
    // the cheque just settled or reversed stays under the cursor
    const int antes = grade->currentRow();
    try {
        cheques_ = CarregarPeriodo(db_, de->date(), ate->date());
        // Zero stands for no number searched for. The number narrows the period already loaded and
        // does not widen it.
        if (numeroPesquisado_) cheques_ = SoDoNumero(cheques_, numeroPesquisado_);
    } catch (const std::exception& e) {
        // After a failed read the grid is emptied, so rows of an earlier period are not taken for
        // those of the dates on show.
        cheques_.clear();
        funcoes::Alerta(funcoes::MensagemErroUsuario(e));
    }
    const QStringList titulos{QStringLiteral("Nº Cheque"), QStringLiteral("Vencimento"), QStringLiteral("Valor"),
                              QStringLiteral("Data Baixa"), QStringLiteral("Baixa?"),    QStringLiteral("Comp"),
                              QStringLiteral("Nº Banco"),   QStringLiteral("Agência"),    QStringLiteral("Banco"),
                              QStringLiteral("Nº Conta"),   QStringLiteral("Titular"),    QStringLiteral("Cliente"),
                              QStringLiteral("OBS")};
    // Clearing removes the headings along with the cells, which is why the titles are set on each
    // load.
    grade->clear();
    grade->setColumnCount(static_cast<int>(titulos.size()));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setRowCount(static_cast<int>(cheques_.size()));
    for (int i = 0; i < static_cast<int>(cheques_.size()); ++i) {
        const Cheque& c = cheques_[static_cast<size_t>(i)];
        // The cells follow the order of titulos, and a column added to one list needs its place in
        // the other. A cheque not settled has an invalid dataBaixa, whose text is empty, so its
        // cell stays blank.
        const QStringList t{QString::number(c.numeroCheque), c.vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                            c.valor.toStringBR(2, true),      c.dataBaixa.toString(QStringLiteral("dd/MM/yyyy")),
                            c.baixado ? QStringLiteral("S") : QStringLiteral("N"), QString::number(c.comp),
                            // a bank's code has three digits ("001")
                            QStringLiteral("%1").arg(c.numeroBanco, 3, 10, QLatin1Char('0')), QString::number(c.agencia), c.nomeBanco,
                            QString::number(c.numeroConta),   c.titular, c.nomeCliente, c.obs};
        for (int k = 0; k < t.size(); ++k) {
            auto* item = new QTableWidgetItem(t[k]);
            // Settled cheques stand out in bold on green across the whole row.
            if (c.baixado) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
                item->setBackground(QColor(125, 254, 112));
            }
            // The table takes ownership of the item, so it is not deleted here.
            grade->setItem(i, k, item);
        }
    }
    grade->resizeColumnsToContents();
    // The cursor returns to the same row position, not to the same cheque by key. If it was on row
    // 4 and three rows remain, or on no row at all as at the first load, it goes to row 0.
    if (!cheques_.empty()) grade->setCurrentCell(antes >= 0 && antes < grade->rowCount() ? antes : 0, 0);
    // Called directly because the table sends no signal when the current cell did not change, and
    // the buttons must still follow the cheque's new state.
    linhaMudou();
}

// The pointer reaches into cheques_ and is good until Carregar replaces the list, so callers
// finish with it before loading again. The row is tested against the size of cheques_ because
// signals can arrive while the grid is being rebuilt; null means no cheque under the cursor.
Cheque* TFrmBaixaCheque::Atual()
{
    const int l = grade->currentRow();
    return l >= 0 && l < static_cast<int>(cheques_.size()) ? &cheques_[static_cast<size_t>(l)] : nullptr;
}

// Sets the buttons from the cheque under the cursor; Baixa and Estornar are never enabled
// together. Alterar and Excluir depend on the origin alone, so on a settled registered cheque they
// can still be pressed and their handlers say why nothing is done.
void TFrmBaixaCheque::linhaMudou()
{
    const Cheque* c = Atual();
    baixa->setEnabled(c && !c->baixado);
    estornar->setEnabled(c && c->baixado);
    alterar->setEnabled(c && c->origem == Origem::Cadastro);
    excluir->setEnabled(c && c->origem == Origem::Cadastro);
    origem->setText(c ? DescricaoOrigem(*c) : QString());
}

void TFrmBaixaCheque::BaixaClick()
{
    Cheque* c = Atual();
    // F2 calls this method without going through the button, so the button's state is tested here
    // too, before the question is asked.
    if (!c || !baixa->isEnabled() || !funcoes::Pergunta(QStringLiteral("Deseja realmente dar baixa no cheque?"))) return;
    try {
        Baixar(db_, *c, hoje_());
    } catch (const std::exception& e) {
        // The texts complete the message for an uncertain outcome: what was being written, what
        // may have happened, where to look and what not to do before looking. An ordinary refusal,
        // such as a cheque settled at another station, goes on to the reload, which brings in the
        // row's real state.
        if (!falhaDaBaixa(e, {QStringLiteral("a baixa do cheque era gravada"), QStringLiteral("ele foi baixado"),
                              QStringLiteral("o cheque na lista (carregue o período de novo)"), QStringLiteral("baixá-lo de novo"), {}}))
            return;
    }
    Carregar();
}

// Shows the message and returns whether the caller should load the list again: true after a
// failure whose outcome is known, false after an uncertain one. The deletion uses it as well as
// the settlement and the reversal.
bool TFrmBaixaCheque::falhaDaBaixa(const std::exception& e, const funcoes::Incerteza& i)
{
    funcoes::Alerta(funcoes::MensagemFalhaGravacao(e, funcoes::MensagemErroUsuario(e), i));
    // not read again over a connection that fell and could not be made again
    return !funcoes::DesfechoIncerto(e);
}

// Follows the same path as BaixaClick, with Estornar comparing the settlement date on show with
// the one on the row.
void TFrmBaixaCheque::EstornoClick()
{
    Cheque* c = Atual();
    if (!c || !estornar->isEnabled() || !funcoes::Pergunta(QStringLiteral("Deseja realmente estornar a baixa?"))) return;
    try {
        Estornar(db_, *c);
    } catch (const std::exception& e) {
        if (!falhaDaBaixa(e, {QStringLiteral("o estorno da baixa do cheque era gravado"), QStringLiteral("a baixa foi estornada"),
                              QStringLiteral("o cheque na lista (carregue o período de novo)"), QStringLiteral("estorná-la de novo"),
                              {}}))
            return;
    }
    Carregar();
}

void TFrmBaixaCheque::PesquisarClick()
{
    // opened by F6: the number typed right behind the key is the search's own
    const auto r = shell::ExecutarPesquisa(db_, PesquisaCheques(), this, true);
    // Leaving the search without a choice keeps the list and any earlier number as they were.
    if (!r) return;
    // The dates are not touched: a cheque chosen whose due date lies outside the period leaves the
    // grid empty. The search looks through sales, but the number then filters cheques of the three
    // origins.
    numeroPesquisado_ = r->value(QStringLiteral("numero_cheque")).toInt();
    Carregar();
    grade->setFocus();
}

namespace {

// The entry of a cheque registered by hand: Enter moves to the next field (on a button it presses
// it), so a field's Enter never confirms the entry half typed.
class DialogoCheque : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Enter on the numeric keypad carries KeypadModifier, so that one modifier is let through;
        // Enter with Ctrl, Shift or Alt goes to QDialog, as does Escape, which closes the entry.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) {
            if (auto* b = qobject_cast<QPushButton*>(focusWidget())) b->click();
            else focusNextChild();
            return;
        }
        QDialog::keyPressEvent(e);
    }
};

// Text fields of the entry are upper case as they are typed.
class MaiusculasCheque : public QValidator {
public:
    using QValidator::QValidator;
    // Qt passes the text by reference and keeps the change, so lower case is turned to upper case
    // instead of being rejected. Length is limited by the field itself.
    State validate(QString& texto, int&) const override
    {
        texto = texto.toUpper();
        return Acceptable;
    }
};

}  // namespace

// Fills the entry from c, saves on Confirmar and returns true when the save succeeded. Until then
// c is untouched; afterwards it holds what was written, with the key or version GravarCheque set.
// The caller is left with just the reload to do.
bool TFrmBaixaCheque::editar(Cheque& c)
{
    DialogoCheque d(this);
    d.setObjectName(QStringLiteral("EntradaCheque"));
    d.setWindowTitle(QStringLiteral("Cheque"));
    // Inside this method grade is the dialog's layout and hides the member of the same name, the
    // grid of cheques.
    auto* grade = new QGridLayout(&d);
    int posicao = 0;
    const auto colocar = [&](const QString& rotulo, QWidget* w, int largura = 1) {
        if (posicao % 4 + largura > 4) posicao += 4 - posicao % 4;
        grade->addWidget(new QLabel(rotulo, &d), posicao / 4, (posicao % 4) * 2);
        grade->addWidget(w, posicao / 4, (posicao % 4) * 2 + 1, 1, largura * 2 - 1);
        posicao += largura;
    };
    static const QRegularExpression digitos(QStringLiteral("\\d{0,9}"));
    // Zero is shown as a blank field, and a blank field is read back as zero. With nine digits at
    // most, the largest value, 999999999, fits an int, so toInt does not overflow.
    const auto numero = [&](const char* nome, int valor, int limite = 9) {
        auto* e = new QLineEdit(valor ? QString::number(valor) : QString(), &d);
        e->setObjectName(QString::fromLatin1(nome));
        e->setValidator(new QRegularExpressionValidator(digitos, e));
        e->setMaxLength(limite);
        return e;
    };
    const auto texto = [&](const char* nome, const QString& valor, int limite, bool maiusculas = true) {
        auto* e = new QLineEdit(valor, &d);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(limite);
        if (maiusculas) e->setValidator(new MaiusculasCheque(e));
        return e;
    };
    // a phone's digits under its mask; the mask's own characters alone are no phone
    const auto fone = [&](const char* nome, const QString& valor, const QString& mascara) {
        auto* e = new QLineEdit(&d);
        e->setObjectName(QString::fromLatin1(nome));
        // The mask is set before the text so that the stored number is fitted to it. An untouched
        // field still reads as "()-", which is why lerFone looks for a digit and otherwise returns
        // an empty string.
        e->setInputMask(mascara);
        e->setText(valor);
        return e;
    };
    const auto lerFone = [](const QLineEdit* e) {
        return e->text().contains(QRegularExpression(QStringLiteral("\\d"))) ? e->text().trimmed() : QString();
    };
    auto* comp = numero("comp", c.comp, 3);
    auto* numeroBanco = numero("numero_banco", c.numeroBanco, 3);
    auto* agencia = numero("agencia", c.agencia, 5);
    auto* c1 = numero("c1", c.c1, 1);
    auto* numeroConta = numero("numero_conta", c.numeroConta, 9);
    auto* c2 = numero("c2", c.c2, 1);
    auto* serie = texto("serie", c.serie, 5);
    auto* numeroCheque = numero("numero_cheque", c.numeroCheque, 9);
    auto* c3 = numero("c3", c.c3, 1);
    auto* valor = new QLineEdit(c.valor.toStringBR(2), &d);
    valor->setObjectName(QStringLiteral("valor"));
    auto* titular = texto("titular", c.titular, 60);
    auto* banco = texto("nome_banco", c.nomeBanco, 20);
    auto* cliente = texto("nome_cliente", c.nomeCliente, 60);
    // A new cheque has no due date yet and starts from today's.
    auto* venc = new QDateEdit(c.vencimento.isValid() ? c.vencimento : hoje_(), &d);
    venc->setObjectName(QStringLiteral("vencimento"));
    venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* telefoneTitular = fone("telefone_titular", c.telefoneTitular, QStringLiteral("(00)0000-0000"));
    auto* celularTitular = fone("celular_titular", c.celularTitular, QStringLiteral("(00)00000-0000"));
    // Passed without the upper case validator, here and for the customer's document: the text
    // stays as typed.
    auto* cpfTitular = texto("cpf_cnpj_titular", c.cpfCnpjTitular, 18, false);
    auto* telefoneCliente = fone("telefone_cliente", c.telefoneCliente, QStringLiteral("(00)0000-0000"));
    auto* celularCliente = fone("celular_cliente", c.celularCliente, QStringLiteral("(00)00000-0000"));
    auto* cpfCliente = texto("cpf_cnpj_cliente", c.cpfCnpjCliente, 18, false);
    auto* obs = texto("obs", c.obs, 200);
    // The order of these calls decides both the place on the grid and, with it, how the entry is
    // read; the count kept in posicao depends on each field going through colocar.
    colocar(QStringLiteral("Comp"), comp);
    colocar(QStringLiteral("Nº Banco"), numeroBanco);
    colocar(QStringLiteral("Agência"), agencia);
    colocar(QStringLiteral("C1"), c1);
    colocar(QStringLiteral("Nº Conta"), numeroConta);
    colocar(QStringLiteral("C2"), c2);
    colocar(QStringLiteral("Série"), serie);
    colocar(QStringLiteral("Nº Cheque"), numeroCheque);
    colocar(QStringLiteral("C3"), c3);
    colocar(QStringLiteral("R$"), valor);
    colocar(QStringLiteral("Titular"), titular, 2);
    colocar(QStringLiteral("Nome do Banco"), banco, 2);
    colocar(QStringLiteral("Nome Cliente"), cliente, 2);
    colocar(QStringLiteral("Vencimento"), venc);
    colocar(QStringLiteral("Telefone"), telefoneTitular);
    colocar(QStringLiteral("Celular"), celularTitular);
    colocar(QStringLiteral("CPF/CNPJ"), cpfTitular);
    colocar(QStringLiteral("Telefone Cliente"), telefoneCliente);
    colocar(QStringLiteral("Celular Cliente"), celularCliente);
    colocar(QStringLiteral("CPF/CNPJ Cliente"), cpfCliente);
    colocar(QStringLiteral("Observação"), obs, 4);
    auto* botoes = new QDialogButtonBox(&d);
    QPushButton* confirmar = botoes->addButton(QStringLiteral("&Confirmar"), QDialogButtonBox::AcceptRole);
    confirmar->setObjectName(QStringLiteral("confirmar"));
    botoes->addButton(QStringLiteral("C&ancelar"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelar"));
    grade->addWidget(botoes, posicao / 4 + 1, 0, 1, 8);
    // Declared outside the handler because the saved copy is needed after the dialog has closed.
    Cheque lido = c;
    // Confirmar saves; a refused or failed save keeps the entry open with what was typed
    connect(botoes, &QDialogButtonBox::accepted, &d, [&] {
        // Every attempt starts again from c, which brings along the origin, key and version that
        // are not on the entry, and drops whatever a failed attempt left in the copy.
        lido = c;
        lido.comp = comp->text().toInt();
        lido.numeroBanco = numeroBanco->text().toInt();
        lido.agencia = agencia->text().toInt();
        lido.c1 = c1->text().toInt();
        lido.numeroConta = numeroConta->text().toInt();
        lido.c2 = c2->text().toInt();
        lido.serie = serie->text().trimmed();
        lido.numeroCheque = numeroCheque->text().toInt();
        lido.c3 = c3->text().toInt();
        lido.valor = Currency::fromString(valor->text());
        lido.vencimento = venc->date();
        lido.nomeBanco = banco->text().trimmed();
        lido.titular = titular->text().trimmed();
        lido.telefoneTitular = lerFone(telefoneTitular);
        lido.celularTitular = lerFone(celularTitular);
        lido.cpfCnpjTitular = cpfTitular->text().trimmed();
        lido.nomeCliente = cliente->text().trimmed();
        lido.telefoneCliente = lerFone(telefoneCliente);
        lido.celularCliente = lerFone(celularCliente);
        lido.cpfCnpjCliente = cpfCliente->text().trimmed();
        lido.obs = obs->text().trimmed();
        try {
            // GravarCheque does the checking and throws on refusal; accept is reached only after
            // it returns, so a dialog closed as accepted means a cheque written.
            GravarCheque(db_, lido);
        } catch (const std::exception& e) {
            // confirmed again over one that stands, a new cheque would be listed twice
            funcoes::Alerta(funcoes::MensagemFalhaGravacao(
                e, funcoes::MensagemErroUsuario(e),
                {QStringLiteral("o cheque era gravado"), QStringLiteral("ele foi gravado"),
                 QStringLiteral("a lista de cheques"), QStringLiteral("confirmar de novo"), {}}));
            return;
        }
        d.accept();
    });
    connect(botoes, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    comp->setFocus();
    // opened by Alt+I or Alt+A: what is typed right behind the key reaches the entry
    if (funcoes::ExecutarModalDigitado(d) != QDialog::Accepted) return false;
    c = lido;
    return true;
}

void TFrmBaixaCheque::IncluirClick()
{
    // The defaults are what make this a new cheque: origin Cadastro and pk 0, which GravarCheque
    // takes as an insert.
    Cheque c;
    if (!editar(c)) return;  // saved by the entry's Confirmar
    Carregar();
}

void TFrmBaixaCheque::AlterarClick()
{
    Cheque* atual = Atual();
    if (!atual || atual->origem != Origem::Cadastro) return;
    // Refused before the entry opens, so nothing is typed in vain; GravarCheque tests the row
    // again in case it is settled while the entry is open.
    if (atual->baixado) {
        funcoes::Alerta(QStringLiteral("Impossivel Alterar - Cheque já Baixado"));
        return;
    }
    // The entry works on a copy, and the list gets the new values from the reload.
    Cheque c = *atual;
    if (!editar(c)) return;  // saved by the entry's Confirmar
    Carregar();
}

void TFrmBaixaCheque::ExcluirClick()
{
    Cheque* c = Atual();
    if (!c || c->origem != Origem::Cadastro) return;
    if (c->baixado) {
        funcoes::Alerta(QStringLiteral("Impossivel Excluir - Cheque já Baixado!"));
        return;
    }
    if (!funcoes::Pergunta(QStringLiteral("Deseja Realmente Excluir esse Cheque?"))) return;
    try {
        // The cheque is passed with the version read into the list, so one corrected elsewhere
        // since then is refused and the message tells it. The reload that follows shows that
        // correction.
        ExcluirCheque(db_, *c);
        funcoes::Aviso(QStringLiteral("Cheque Excluído!"));
    } catch (const std::exception& e) {
        if (!falhaDaBaixa(e, {QStringLiteral("o cheque era excluído"), QStringLiteral("ele foi excluído"),
                              QStringLiteral("a lista de cheques (carregue o período de novo)"), QStringLiteral("excluí-lo de novo"), {}}))
            return;
    }
    Carregar();
}

// Receives the keys that the focused field or grid did not use. The function keys call the same
// methods as the buttons, which is why those methods check the state themselves. Enter moves to
// the next widget, with the keypad's Enter accepted too.
void TFrmBaixaCheque::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2) BaixaClick();
    else if (e->key() == Qt::Key_F3) EstornoClick();
    else if (e->key() == Qt::Key_F6) PesquisarClick();
    else if (e->key() == Qt::Key_Escape) close();
    else if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier)) focusNextChild();
    else QWidget::keyPressEvent(e);
}

}  // namespace Cheques
