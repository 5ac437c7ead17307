/*
 * Builds one cheque's form from a table of columns and moves its data between the edits and the
 * payment state. The constructor takes the prepared cheque and keeps it in cheque_, both to fill
 * the edits and as the base that Lido copies before laying the typed values over it. The same
 * table drives filling and reading, so a column added there is shown and read back without further
 * code. Confirming hands Lido's result to the state, which accepts it or names the field to
 * correct; Esc stores the same result flagged false, and cancelling stores nothing.
 */
#include "sales/payment/ui/frm_inclusao_vendas3.h"

#include "cash/contexto_caixa.h"
#include "shell/mensagens.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace PagamentoVenda {

namespace {

// One edit of the dialog: a whole number or an upper-case text of the cheque, with its mask.
struct CampoChequeDialogo {
    const char* coluna;
    const char* rotulo;
    // Each row sets exactly one of inteiro and texto. The constructor and Lido test inteiro and
    // otherwise use texto, so a row with both null would dereference a null member pointer.
    int ChequePagamento::*inteiro;
    QString ChequePagamento::*texto;
    const char* mascara;
};
// Row order is the order on the form, and so the order in which Enter walks it. Two rows are
// needed by name: COMP takes the first focus, and NOME_BANCO brings the due date and the value
// after it. Without NOME_BANCO vencimento_ would stay null, and Lido reads it.
const CampoChequeDialogo kCamposChequeDialogo[] = {
    {"COMP", " Comp", &ChequePagamento::comp, nullptr, nullptr},
    {"NUMERO_BANCO", " Nº Banco", &ChequePagamento::numeroBanco, nullptr, nullptr},
    {"AGENCIA", " Agência", &ChequePagamento::agencia, nullptr, nullptr},
    {"C1", " C1", &ChequePagamento::c1, nullptr, nullptr},
    {"NUMERO_CONTA", " Nº Conta", &ChequePagamento::numeroConta, nullptr, nullptr},
    {"C2", " C2", &ChequePagamento::c2, nullptr, nullptr},
    {"SERIE", " Série", nullptr, &ChequePagamento::serie, nullptr},
    {"NUMERO_CHEQUE", " Nº Cheque", &ChequePagamento::numeroCheque, nullptr, nullptr},
    {"C3", " C3", &ChequePagamento::c3, nullptr, nullptr},
    {"NOME_BANCO", " Nome do Banco", nullptr, &ChequePagamento::nomeBanco, nullptr},
    {"TITULAR", " Titular", nullptr, &ChequePagamento::titular, nullptr},
    {"CPF_CNPJ_TITULAR", " CPF/CNPJ", nullptr, &ChequePagamento::cpfCnpjTitular, nullptr},
    {"TELEFONE_TITULAR", " Telefone", nullptr, &ChequePagamento::telefoneTitular, "(99)9999-9999;_"},
    {"CELULAR_TITULAR", " Celular", nullptr, &ChequePagamento::celularTitular, "(99)99999-9999;_"},
    {"NOME_CLIENTE", " Nome Cliente", nullptr, &ChequePagamento::nomeCliente, nullptr},
    {"CPF_CNPJ_CLIENTE", " CPF/CNPJ", nullptr, &ChequePagamento::cpfCnpjCliente, nullptr},
    {"TELEFONE_CLIENTE", " Telefone", nullptr, &ChequePagamento::telefoneCliente, "(99)9999-9999;_"},
    {"CELULAR_CLIENTE", " Celular", nullptr, &ChequePagamento::celularCliente, "(99)99999-9999;_"},
    {"OBS", " Observação", nullptr, &ChequePagamento::obs, nullptr},
};

// A masked phone without any digit typed is empty.
QString TextoCampoCheque(const QLineEdit* e)
{
    // An untouched masked edit still returns the mask's separators, "()-", which would otherwise
    // be stored as a phone. The test covers the unmasked texts too, so one holding only
    // punctuation also reads as empty.
    const QString t = e->text().trimmed();
    return t.contains(QRegularExpression(QStringLiteral("[0-9A-Za-z]"))) ? t : QString();
}

}  // namespace

TFrmInclusaoVendas3::TFrmInclusaoVendas3(CadastroCheques& pagamento, int indice, QWidget* parent)
    : QDialog(parent), pag_(pagamento), indice_(indice)
{
    setObjectName(QStringLiteral("FrmInclusaoVendas3"));
    setWindowTitle(QStringLiteral("Inclusão Vendas / Cadastro Cheque"));
    // Must come before the loop below, which reads cheque_ to fill the edits.
    cheque_ = pag_.PrepararCheque(indice_);
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    // Nine digits at most keep the number within an int (999999999 against 2147483647), so toInt
    // in Lido cannot overflow. One validator, owned by the dialog, serves all the whole-number
    // edits.
    auto* digitos = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), this);
    for (const CampoChequeDialogo& c : kCamposChequeDialogo) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(c.coluna));
        if (c.inteiro) {
            e->setValidator(digitos);
            const int v = cheque_.*(c.inteiro);
            // Zero is shown as an empty edit, and Lido turns an empty edit back into 0, so an
            // unfilled number survives the round trip.
            if (v > 0) e->setText(QString::number(v));
        } else {
            if (c.mascara) e->setInputMask(QString::fromLatin1(c.mascara));
            e->setText(cheque_.*(c.texto));
            // textEdited fires for the user's typing and not for setText, so the rewrite does not
            // call itself. Prepared text keeps its case until it is edited.
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                if (t != t.toUpper()) e->setText(t.toUpper());
            });
        }
        f->addRow(QString::fromUtf8(c.rotulo), e);
        campos_[QString::fromLatin1(c.coluna)] = e;
        if (qstrcmp(c.coluna, "NOME_BANCO") == 0) {
            // A cheque without a valid due date starts at the business clock's today. The edit
            // always holds a date, so Lido returns one even when the user never touched it.
            vencimento_ = new QDateEdit(cheque_.vencimento.isValid() ? cheque_.vencimento : UFuncoesCaixa::RelogioNegocio::Hoje(), this);
            vencimento_->setObjectName(QStringLiteral("VENCIMENTO"));
            vencimento_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            vencimento_->setCalendarPopup(true);
            f->addRow(QStringLiteral(" Vencimento"), vencimento_);
            // The value is a label, not an edit: it is absent from campos_, and Lido keeps the
            // amount of cheque_.
            auto* valor = new QLabel(cheque_.valor.toStringBR(2, true), this);
            valor->setObjectName(QStringLiteral("VALOR"));
            valor->setStyleSheet(QStringLiteral("color: red"));
            f->addRow(QStringLiteral(" R$"), valor);
        }
    }
    raiz->addLayout(f);
    auto* botoes = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar_->setObjectName(QStringLiteral("confirmar"));
    cancelar_ = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar_->setObjectName(QStringLiteral("cancelar"));
    // In a dialog push buttons are auto-default and Enter would click the focused one. With that
    // off, the key reaches keyPressEvent, which only moves the focus.
    for (QPushButton* b : {confirmar_, cancelar_}) b->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(confirmar_);
    botoes->addWidget(cancelar_);
    raiz->addLayout(botoes);
    connect(confirmar_, &QPushButton::clicked, this, &TFrmInclusaoVendas3::ConfirmarClick);
    connect(cancelar_, &QPushButton::clicked, this, &TFrmInclusaoVendas3::CancelarClick);
    campos_[QStringLiteral("COMP")]->setFocus();
}

// Returns nullptr for an unknown name, and also for VENCIMENTO and VALOR, which are object names
// but not entries of campos_.
QLineEdit* TFrmInclusaoVendas3::Campo(const QString& coluna) const
{
    const auto i = campos_.find(coluna);
    return i == campos_.end() ? nullptr : i->second;
}

ChequePagamento TFrmInclusaoVendas3::Lido() const
{
    // Starting from the prepared cheque preserves whatever has no edit here, such as its value.
    ChequePagamento c = cheque_;
    for (const CampoChequeDialogo& d : kCamposChequeDialogo) {
        const QLineEdit* e = campos_.at(QString::fromLatin1(d.coluna));
        if (d.inteiro) c.*(d.inteiro) = e->text().toInt();
        else c.*(d.texto) = TextoCampoCheque(e);
    }
    c.vencimento = vencimento_->date();
    return c;
}

void TFrmInclusaoVendas3::ConfirmarClick()
{
    // On refusal the dialog stays open with the typed data, and the focus goes to the field the
    // state reported. Any other field, or Nenhum, leaves the focus where it is.
    CampoCheque campo = CampoCheque::Nenhum;
    if (pag_.ConfirmarCheque(indice_, Lido(), &campo)) {
        accept();
        return;
    }
    if (campo == CampoCheque::Titular) Campo(QStringLiteral("TITULAR"))->setFocus();
    else if (campo == CampoCheque::CpfCnpjTitular) Campo(QStringLiteral("CPF_CNPJ_TITULAR"))->setFocus();
    else if (campo == CampoCheque::Vencimento) vencimento_->setFocus();
}

void TFrmInclusaoVendas3::CancelarClick()
{
    if (funcoes::Pergunta(QStringLiteral("Deseja realmente cancelar?"))) reject();
}

void TFrmInclusaoVendas3::keyPressEvent(QKeyEvent* e)
{
    // Handled before QDialog sees it, because the base class would reject at once and the typed
    // data would be lost.
    if (e->key() == Qt::Key_Escape) {
        // What was typed stays with the cheque, not yet confirmed.
        pag_.CadastrarCheque(indice_, Lido(), false);
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace PagamentoVenda
