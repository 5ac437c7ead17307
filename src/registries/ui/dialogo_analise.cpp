/*
 * Shows a customer's credit analysis and, on confirmation, passes it on to be confirmed.
 * RodarAnaliseCredito checks the customer, computes the analysis, runs the dialog modally and
 * reads blConfirma once it has closed. The dialog displays texts taken from the analysis and does
 * no database work itself.
 */
#include "registries/ui/dialogo_analise.h"

#include "shell/mensagens.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace registries {

DialogoAnaliseCredito::DialogoAnaliseCredito(const AnaliseCredito& analise, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmAnaliseCredito"));
    setWindowTitle(QStringLiteral("Limite Cliente"));
    auto* l = new QVBoxLayout(this);
    informacao_ = new QLabel(analise.TextoInformacao());
    informacao_->setObjectName(QStringLiteral("Informacao"));
    situacao_ = new QLabel(analise.TextoSituacao());
    situacao_->setObjectName(QStringLiteral("Situacao"));
    limite_ = new QLabel(analise.TextoLimite());
    limite_->setObjectName(QStringLiteral("Limite_Compra"));
    l->addWidget(informacao_);
    l->addWidget(situacao_);
    l->addWidget(limite_);
    // Created without a parent: addLayout below puts it, and the buttons with it, under the
    // dialog, which then deletes them.
    auto* b = new QHBoxLayout;
    auto* confirmar = new QPushButton(QStringLiteral("&Confirmar"));
    confirmar->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    l->addLayout(b);
    connect(confirmar, &QPushButton::clicked, this, [this] {
        // Set before accept() so that the caller finds it when exec() returns; Cancelar goes
        // through reject and leaves it alone.
        blConfirma = true;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogoAnaliseCredito::keyPressEvent(QKeyEvent* ev)
{
    // An Enter that reaches the dialog moves the focus on, as in the program's forms; passed to
    // QDialog it would press the default button.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool RodarAnaliseCredito(int codigoCliente, const QDate& hoje, QSqlDatabase db, QWidget* parent)
{
    if (codigoCliente <= 0) {
        funcoes::Alerta(QStringLiteral("Cliente não informado !"));
        return false;
    }
    if (!ClienteExiste(codigoCliente, db)) {
        funcoes::Alerta(QStringLiteral("Cliente não encontrado !"));
        return false;
    }
    // The same analysis and date that the user saw go to the confirmation; nothing is computed
    // again after the dialog closes.
    const AnaliseCredito a = AnalisaCredito(codigoCliente, hoje, db);
    DialogoAnaliseCredito d(a, parent);
    d.exec();
    if (!d.blConfirma) return false;
    ConfirmaAnaliseCredito(codigoCliente, a, hoje, db);
    return true;
}

}  // namespace registries
