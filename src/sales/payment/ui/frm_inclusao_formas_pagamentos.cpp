/*
 * Lets the cashier split a payment over several forms, adding and removing rows in a grid. The
 * rows belong to pag_: IncluirClick and RemoverClick ask it for the change, and atualizarStatus
 * then redraws the grid, the sum and the status line from what it holds. Changes therefore take
 * effect at once, and closing the dialog has nothing left to confirm. Keys pressed in the main
 * controls pass through eventFilter first, which handles Delete, Enter and Escape before the
 * control sees them.
 */
#include "sales/payment/ui/frm_inclusao_formas_pagamentos.h"

#include "shell/ui/editor_valor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace PagamentoVenda {

TFrmInclusaoFormasPagamentos::TFrmInclusaoFormasPagamentos(PagamentoAberto& pagamento, QWidget* parent)
    : QDialog(parent), pag_(pagamento)
{
    setObjectName(QStringLiteral("FrmInclusaoFormasPagamentos"));
    setWindowTitle(QStringLiteral("Multiplas formas de pagamentos"));
    resize(520, 420);
    auto* raiz = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LBStatus"));
    QFont f = status_->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    status_->setFont(f);
    // Holds only until atualizarStatus, at the end of the constructor, writes the real status.
    status_->setText(QStringLiteral("LIBERADO"));
    raiz->addWidget(status_);

    auto* linha = new QHBoxLayout;
    valor_ = new funcoes::EditorValor(QStringLiteral("ValorBaixar"), this);
    valor_->DefinirRotulo(QStringLiteral("Valor"));
    forma_ = new QComboBox(this);
    forma_->setObjectName(QStringLiteral("FormaPagamento"));
    // The method's id travels as item data; IncluirClick reads it back from there, so the text
    // shown plays no part in the choice.
    for (const PagamentoVenda::FormaPagamento& x : pag_.FormasAtivas()) forma_->addItem(x.descricao, x.id);
    incluir_ = new QPushButton(QStringLiteral("&Incluir"), this);
    incluir_->setObjectName(QStringLiteral("BTNIncluir"));
    incluir_->setToolTip(QStringLiteral("Clique aqui para adicionar a forma de pagamento."));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in another field
    // could then press one; here Enter has to move the focus.
    incluir_->setAutoDefault(false);
    linha->addWidget(new QLabel(QStringLiteral("Valor"), this));
    linha->addWidget(valor_);
    linha->addWidget(new QLabel(QStringLiteral("Forma pagamento"), this));
    linha->addWidget(forma_, 1);
    linha->addWidget(incluir_);
    raiz->addLayout(linha);

    raiz->addWidget(new QLabel(QStringLiteral("Pagamentos liberados"), this));
    // Columns are method, amount and remove mark. The click handler below tests for column 2, so
    // the order must change in both places.
    grade_ = new QTableWidget(0, 3, this);
    grade_->setObjectName(QStringLiteral("GridFormasPagamentos"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Forma pagamento"), QStringLiteral("Valor"), QString()});
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade_->verticalHeader()->hide();
    raiz->addWidget(grade_, 1);
    soma_ = new QLabel(this);
    soma_->setObjectName(QStringLiteral("SomaValor"));
    soma_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    raiz->addWidget(soma_);

    auto* botoes = new QHBoxLayout;
    voltar_ = new QPushButton(QStringLiteral("&Voltar"), this);
    voltar_->setObjectName(QStringLiteral("BTNVoltar"));
    voltar_->setToolTip(QStringLiteral("Abandonar a Inclusão"));
    voltar_->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(voltar_);
    raiz->addLayout(botoes);

    connect(incluir_, &QPushButton::clicked, this, &TFrmInclusaoFormasPagamentos::IncluirClick);
    // Removed after the click has been handled: the grid is rebuilt by the removal.
    connect(grade_, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        // The row number is captured at the click. With this as context object, the pending call
        // is dropped if the dialog is destroyed first.
        if (coluna == 2) QTimer::singleShot(0, this, [this, linha] { RemoverClick(linha); });
    });
    // Leaving accepts the dialog, since rows added or removed are already in pag_.
    connect(voltar_, &QPushButton::clicked, this, &QDialog::accept);
    valor_->installEventFilter(this);
    forma_->installEventFilter(this);
    incluir_->installEventFilter(this);
    grade_->installEventFilter(this);
    // Must follow the creation of the grid and both labels, as it writes to them all.
    atualizarStatus();
}

// Runs at each showing, so a dialog shown again starts at the first method; -1 leaves the box
// without a selection when there are no methods.
void TFrmInclusaoFormasPagamentos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    forma_->setCurrentIndex(forma_->count() > 0 ? 0 : -1);
    valor_->setFocus();
}

void TFrmInclusaoFormasPagamentos::IncluirClick()
{
    if (!funcoes::ConferirValores({valor_})) return;
    // When the payment refuses the row, amount and method stay as entered, so the cashier can
    // correct them.
    if (!pag_.IncluirFormaPagamento(forma_->currentData().toInt(), valor_->Valor())) {
        valor_->setFocus();
        return;
    }
    atualizarStatus();
    valor_->DefinirValor(Currency());
    forma_->setCurrentIndex(forma_->count() > 0 ? 0 : -1);
    valor_->setFocus();
}

// The grid row doubles as the index handed to pag_, which holds because atualizarStatus fills the
// grid in the order of Formas(). Sorting the grid would break that link.
void TFrmInclusaoFormasPagamentos::RemoverClick(int linha)
{
    if (pag_.RemoverFormaPagamento(linha)) atualizarStatus();
}

void TFrmInclusaoFormasPagamentos::atualizarStatus()
{
    const auto& linhas = pag_.Formas();
    grade_->setRowCount(int(linhas.size()));
    Currency soma;
    for (int i = 0; i < int(linhas.size()); ++i) {
        const LinhaForma& l = linhas[size_t(i)];
        // The id stands in as the name when the row's method is not among the active ones.
        QString nome = QString::number(l.idForma);
        for (const PagamentoVenda::FormaPagamento& x : pag_.FormasAtivas())
            if (x.id == l.idForma) nome = x.descricao;
        // The table owns its items and deletes the one a cell held before, so refilling the same
        // rows does not leak.
        grade_->setItem(i, 0, new QTableWidgetItem(nome));
        auto* v = new QTableWidgetItem(l.valor.toStringBR(2, true));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade_->setItem(i, 1, v);
        // The remove "button" is a cell: a click on it (or Delete on the row) removes the row.
        auto* remover = new QTableWidgetItem(QStringLiteral("X"));
        remover->setTextAlignment(Qt::AlignCenter);
        remover->setToolTip(QStringLiteral("Clique aqui para remover a forma de pagamento adicionada."));
        grade_->setItem(i, 2, remover);
        soma += l.valor;
    }
    soma_->setText(soma.toStringBR(2, true));
    // Asked for after the rows are read; the status comes from pag_, not from the sum shown above.
    const StatusFormas s = pag_.StatusFormasPagamento();
    status_->setText(s.texto);
    const char* cor = s.cor == CorStatus::Vermelho ? "#ff0000" : s.cor == CorStatus::Azul ? "#0000ff" : "#008000";
    status_->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(cor)));
    status_->setProperty("cor", int(s.cor));
}

void TFrmInclusaoFormasPagamentos::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        // Goes through the button so that Escape ends in accept too; QDialog's own handling would
        // reject.
        voltar_->click();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Order matters: Enter on the add button is caught before the general case, which would only move
// the focus. Returning true keeps the key from the control, so it is not handled twice.
bool TFrmInclusaoFormasPagamentos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == grade_ && k->key() == Qt::Key_Delete) {
            RemoverClick(grade_->currentRow());
            return true;
        }
        // Enter on the focused add button adds; elsewhere it moves on.
        if (o == incluir_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            IncluirClick();
            return true;
        }
        if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace PagamentoVenda
