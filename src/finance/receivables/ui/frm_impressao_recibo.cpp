/*
 * Takes a posting number, shows whose posting it is, and has its receipt printed. Finishing the
 * number field runs `LancamentoEditado`, which reads the posting and fills the labels as a check
 * for the user. `ConfirmarClick` takes the number from the field again and does not depend on the
 * labels. After each attempt the form is emptied for the next number.
 */
#include "finance/receivables/ui/frm_impressao_recibo.h"

#include "cash/contexto_caixa.h"
#include "finance/receivables/recibo_lancamento.h"
#include "shell/mensagens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ContasReceber {

TFrmImpressaoRecibo::TFrmImpressaoRecibo(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmImpressaoRecibo"));
    setWindowTitle(QStringLiteral("Impressão De Recibo"));
    auto* f = new QFormLayout;
    lancamento = new QLineEdit(this);
    lancamento->setMaxLength(9);
    // Nine digits at most keep the later `toInt` in range: 999999999 is below the 2147483647 an
    // int holds.
    lancamento->setValidator(new QIntValidator(0, 999999999, lancamento));
    codigo = new QLabel(this);
    cliente = new QLabel(this);
    data = new QLabel(this);
    valor = new QLabel(this);
    f->addRow(QStringLiteral("Lançamento"), lancamento);
    f->addRow(QStringLiteral("Código"), codigo);
    f->addRow(QStringLiteral("Cliente"), cliente);
    f->addRow(QStringLiteral("Data"), data);
    f->addRow(QStringLiteral("Valor"), valor);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    connect(lancamento, &QLineEdit::editingFinished, this, &TFrmImpressaoRecibo::LancamentoEditado);
    connect(confirmar, &QPushButton::clicked, this, &TFrmImpressaoRecibo::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmImpressaoRecibo::LancamentoEditado()
{
    // Cleared before the read, so a number that is not found never stands beside the previous
    // posting's customer and value.
    for (QLabel* l : {codigo, cliente, data, valor}) l->clear();
    const QString texto = lancamento->text().trimmed();
    if (texto.isEmpty()) return;
    const auto d = RecebimentoConta::DadosRecibo::Ler(db_, texto.toInt());
    // A posting without lines counts as not found; the focus goes back to the number so that it
    // can be corrected.
    if (d.linhas.empty()) {
        funcoes::Alerta(kLancamentoNaoAchado);
        lancamento->setFocus();
        return;
    }
    codigo->setText(QString::number(d.codigoCliente));
    cliente->setText(d.nomeCliente);
    data->setText(d.data.toString(QStringLiteral("dd/MM/yyyy")));
    valor->setText(d.total.toStringBR(2, true));
}

void TFrmImpressaoRecibo::ConfirmarClick()
{
    const QString texto = lancamento->text().trimmed();
    if (texto.isEmpty()) {
        funcoes::Alerta(QStringLiteral("Número Do Lançamento não informado !"));
        return;
    }
    // Disabled until the attempt is over, so a click that arrives while a message or options
    // window is open cannot start a second print.
    confirmar->setEnabled(false);
    const ResultadoRecibo r =
        ImprimirReciboLancamento(db_, texto.toInt(), windowTitle(), UFuncoesCaixa::RelogioNegocio::Agora());
    // `impresso` only chooses the kind of message, a notice or an alert; an empty message shows
    // nothing.
    if (!r.mensagem.isEmpty()) {
        if (r.impresso) funcoes::Aviso(r.mensagem);
        else funcoes::Alerta(r.mensagem);
    }
    // Runs whether or not the receipt was printed, so a new try needs the number typed again.
    for (QLabel* l : {codigo, cliente, data, valor}) l->clear();
    lancamento->clear();
    lancamento->setFocus();
    confirmar->setEnabled(true);
}

// Receives the keys the focused child leaves unhandled. Return in the number field first finishes
// the edit, which reads the posting, and then arrives here to move the focus on as Tab would.
void TFrmImpressaoRecibo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace ContasReceber
