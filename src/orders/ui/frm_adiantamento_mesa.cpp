/*
 * Takes a table's partial payment in cash and card and lists the advances already registered. The
 * button and F2 both enter through Registrar(), which runs the real work in registrar(): check the
 * editors, write the advance, clear the amounts, reread the table and the list, then tell the
 * owner. The header kept in cab_ is what the write is compared with, so it has to be renewed after
 * a success for the next advance to match. A failure leaves the typed amounts and the kept header
 * as they were.
 */
#include "orders/ui/frm_adiantamento_mesa.h"

#include "orders/ui/uma_vez.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QGroupBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orders::ui {

// The header is copied into cab_, so the caller's own copy may change or go away while the dialog
// is open.
FrmAdiantamentoMesa::FrmAdiantamentoMesa(QSqlDatabase db, int numero, int turno, const orders::mesas::CabecalhoMesa& lido,
                                         QWidget* parent)
    : QDialog(parent), db_(db), numero_(numero), turno_(turno), cab_(lido)
{
    setObjectName(QStringLiteral("FrmAdiantamentoMesa"));
    setWindowTitle(QStringLiteral("Baixa Parcial da Mesa"));
    auto* v = new QVBoxLayout(this);
    mesa = new QLabel(QStringLiteral("Mesa %1").arg(numero), this);
    mesa->setObjectName(QStringLiteral("mesa"));
    QFont f = mesa->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    mesa->setFont(f);
    mesa->setAlignment(Qt::AlignCenter);
    v->addWidget(mesa);
    auto* form = new QFormLayout;
    dinheiro = new funcoes::EditorValor(QStringLiteral("dinheiro"), this);
    dinheiro->DefinirRotulo(QStringLiteral("Dinheiro"));
    cartao = new funcoes::EditorValor(QStringLiteral("cartao"), this);
    cartao->DefinirRotulo(QStringLiteral("Cartão"));
    dinheiro->DefinirValor(Currency());
    cartao->DefinirValor(Currency());
    form->addRow(QStringLiteral("Dinheiro"), dinheiro);
    form->addRow(QStringLiteral("Cartão"), cartao);
    v->addLayout(form);
    auto* botoes = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral("[F2] -Registrar Adiantamento"), this);
    incluir->setObjectName(QStringLiteral("Incluir"));
    fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("cxButton1"));
    for (QPushButton* b : {incluir, fechar}) {
        // Enter would otherwise press an auto-default button; here it has to move to the next
        // field, so that finishing an amount does not register it.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    auto* caixa = new QGroupBox(QStringLiteral("Adiantamentos Registrados"), this);
    auto* vc = new QVBoxLayout(caixa);
    grade = new QTableWidget(0, 2, caixa);
    grade->setObjectName(QStringLiteral("GridAdiantamentos"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Forma de Pagto"), QStringLiteral("Valor")});
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The list is for reading only; without focus it stays out of the Tab and Enter path between
    // the amounts and the buttons.
    grade->setFocusPolicy(Qt::NoFocus);
    vc->addWidget(grade);
    v->addWidget(caixa, 1);
    connect(incluir, &QPushButton::clicked, this, [this] { Registrar(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    mostrarAdiantamentos();
    resize(420, 380);
    dinheiro->setFocus();
    dinheiro->selectAll();
}

// Rereads the table's advances and rebuilds the rows. setItem deletes the item it replaces, so
// repeated calls do not pile up cells.
void FrmAdiantamentoMesa::mostrarAdiantamentos()
{
    const auto lista = orders::mesas::Adiantamentos(db_, numero_);
    grade->setRowCount(int(lista.size()));
    for (int i = 0; i < int(lista.size()); ++i) {
        const auto& a = lista[size_t(i)];
        // Payment form 1 is shown as card and other values as cash.
        grade->setItem(i, 0, new QTableWidgetItem(a.formaPagto == 1 ? QStringLiteral("Cartão") : QStringLiteral("Dinheiro")));
        auto* it = new QTableWidgetItem(a.valor.toStringBR(2, false));
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->setItem(i, 1, it);
    }
}

// registrado starts false and is set only inside the guarded step, so the answer is also false
// when UmaVez does not run it.
bool FrmAdiantamentoMesa::Registrar()
{
    bool registrado = false;
    UmaVez(incluir, [&] { registrado = registrar(); });
    return registrado;
}

bool FrmAdiantamentoMesa::registrar()
{
    // Stops before the database is touched when one of the two editors does not pass the check.
    if (!funcoes::ConferirValores({dinheiro, cartao})) return false;
    try {
        orders::mesas::RegistrarAdiantamento(db_, numero_, dinheiro->Valor(), cartao->Valor(), turno_, &cab_);
    } catch (const orders::mesas::EMesa& e) {
        // The table rules refused the advance: their message is shown and the cash amount selected
        // for correction. This catch has to stand before the std::exception one, which words the
        // failure as a write whose outcome may be unclear.
        funcoes::Aviso(e.Message());
        dinheiro->setFocus();
        dinheiro->selectAll();
        return false;
    } catch (const std::exception& e) {
        // registered again over one that stands, the advance would be taken twice
        funcoes::Erro(funcoes::MensagemFalhaGravacao(
            e, QString::fromUtf8(e.what()),
            {QStringLiteral("o adiantamento era gravado"), QStringLiteral("ele foi registrado"),
             QStringLiteral("os adiantamentos da mesa e o caixa"), QStringLiteral("registrar de novo"),
             QStringLiteral("Os valores digitados continuam na tela.")}));
        return false;
    }
    // registered: the amounts are not there to be taken a second time
    dinheiro->DefinirValor(Currency());
    cartao->DefinirValor(Currency());
    // When the table can no longer be read, the previous header is kept.
    if (const auto atual = orders::mesas::LerCabecalho(db_, numero_)) cab_ = *atual;
    mostrarAdiantamentos();
    // Runs before the notice, so the owner's view is already up to date while the message is on
    // screen.
    if (aoRegistrar) aoRegistrar(cab_);
    funcoes::Aviso(QStringLiteral("Adiantamento Registrado!"));
    dinheiro->setFocus();
    dinheiro->selectAll();
    return true;
}

void FrmAdiantamentoMesa::keyPressEvent(QKeyEvent* e)
{
    // Enter on the numeric keypad carries the keypad modifier. Without masking it out, the
    // comparisons with NoModifier would fail for that key.
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (m == Qt::NoModifier && e->key() == Qt::Key_F2) {
        Registrar();
        return;
    }
    if (m == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        // Handled here and not passed on, as QDialog answers Enter by pressing its default button.
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orders::ui
