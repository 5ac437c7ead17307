/*
 * Builds two cheque dialogs over a ChequesRecebimento held by reference, which must outlive them.
 * In the first, Incluir turns the fields into a ChequeDeclarado, and IncluirDeclarado either takes
 * it or names the field to correct; the grid is then rebuilt from Declarados(). Inclusions and
 * exclusions change the shared object at once, while Confirma records only that the dialog was
 * closed through Confirmar. The second dialog is the sale's cheque form under its own object name
 * and title.
 */
#include "cash/recebimento/ui/frm_cheques_recebimento.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace RecebimentoConta {

namespace {

// A blank field gives nullopt, not zero, so a number left out stays distinct from a typed 0.
// Leading zeros are lost: "0012" becomes 12.
std::optional<qint64> numeroDe(const QLineEdit* e)
{
    bool ok = false;
    const qint64 n = e->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

QString textoNumero(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

}  // namespace

TFrmRecebimentoConta3::TFrmRecebimentoConta3(ChequesRecebimento& cheques, Currency valorPre, const QDate& dataPre,
                                             bool repeteCheque, QWidget* parent)
    : QDialog(parent), RepeteCheque(repeteCheque), cheques_(cheques)
{
    setObjectName(QStringLiteral("FrmRecebimentoConta3"));
    setWindowTitle(QStringLiteral("Recebimento De Conta"));
    auto* f = new QFormLayout;
    // Creates one text field, stores it in the member passed by reference and adds its row. Digit
    // fields accept zero up to max digits, so they may stay blank; the others are turned to upper
    // case while typing.
    const auto texto = [&](QLineEdit*& e, const char* nome, const char* rotulo, int max, bool digitos) {
        e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(max);
        if (digitos)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(max)), e));
        else
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // textEdited fires on user input and not on setText, so this correction does not
                // call itself again.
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
    // With this mask, an untouched field still returns its separators, so emptiness cannot be
    // tested on the text; IncluirClick relies on the date failing to parse instead.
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
    // A focused auto-default button would click itself on Enter, where this dialog wants Enter to
    // move to the next field.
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

// Rebuilds the whole grid, keeping row r equal to index r of Declarados(); ExcluirClick passes the
// row number straight on and depends on that match. The last row becomes current, so repeated F3
// removes from the bottom unless another row is picked.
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
    // A blank or impossible date becomes an invalid QDate and is passed on as such;
    // IncluirDeclarado decides whether to refuse it.
    d.dataPre = QDate::fromString(data_pre->text(), QStringLiteral("dd/MM/yyyy"));
    CampoDeclarado campo = CampoDeclarado::Nenhum;
    // On a refusal the typed fields and the grid stay as they are, and only the focus moves: to
    // the amount, to the date, or to the holder for anything else.
    if (!cheques_.IncluirDeclarado(d, &campo)) {
        if (campo == CampoDeclarado::Valor) valor->setFocus();
        else if (campo == CampoDeclarado::DataPre) data_pre->setFocus();
        else titular->setFocus();
        return;
    }
    mostrarGrade();
    // With RepeteCheque, the holder, account, cheque number and amount stay for the next cheque
    // and just the date is retyped; otherwise the form starts over.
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
    // No current row, as in an empty grid, gives -1 and nothing is removed.
    if (r < 0) return;
    cheques_.ExcluirDeclarado(r);
    mostrarGrade();
}

void TFrmRecebimentoConta3::ConfirmarClick()
{
    Confirma = true;
    accept();
}

// Escape confirms here, where a plain QDialog would reject; closing without confirming takes
// Cancelar or the window's own close button. The shortcuts go through click(), so they run the
// same code as the buttons.
void TFrmRecebimentoConta3::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: confirmar->click(); return;
    case Qt::Key_F2: incluir->click(); return;
    case Qt::Key_F3: excluir->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

TFrmRecebimentoConta5::TFrmRecebimentoConta5(ChequesRecebimento& cheques, int indice, QWidget* parent)
    : PagamentoVenda::TFrmInclusaoVendas3(cheques, indice, parent)
{
    setObjectName(QStringLiteral("FrmRecebimentoConta5"));
    setWindowTitle(QStringLiteral("Recebimento Conta / Cadastro Cheque"));
}

}  // namespace RecebimentoConta
