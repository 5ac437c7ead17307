/*
 * Collects four dates and prints the crediário totals that belong to them. ConfirmarClick does all
 * the work in one pass: it checks the dates, reads the totals, builds the report and runs it. The
 * dates travel twice, as values to the reader and as the text in the fields to the report.
 */
#include "finance/receivables/cobranca/ui/frm_situacao_crediario.h"

#include "finance/receivables/cobranca/situacao_crediario.h"
#include "platform/report/saida.h"
#include "reports/campos.h"
#include "reports/servicos.h"
#include "shell/mensagens.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace ContasReceber {

// db_ is a handle on the caller's connection, not a new one, so that connection has to stay open
// for as long as the window can confirm.
TFrmRelatorioSituacaoCrediario::TFrmRelatorioSituacaoCrediario(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmRelatorioSituacaoCrediario"));
    setWindowTitle(QStringLiteral("Relatório De Situação Do Crediário"));
    tras = new relatorios::CampoData(this);
    de = new relatorios::CampoData(this);
    ate = new relatorios::CampoData(this);
    frente = new relatorios::CampoData(this);
    confirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Para Trás De"), tras);
    f->addRow(QStringLiteral("Período De"), de);
    f->addRow(QStringLiteral("Até"), ate);
    f->addRow(QStringLiteral("Para Frente De"), frente);
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(confirmar);
    b->addWidget(cancelar);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    connect(confirmar, &QPushButton::clicked, this, &TFrmRelatorioSituacaoCrediario::ConfirmarClick);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
}

void TFrmRelatorioSituacaoCrediario::ConfirmarClick()
{
    // The fields are tested in the order they are shown and the first one without a date takes the
    // focus. Passing this loop is what makes the four dereferences below valid, so a new date
    // field must be added to the list too.
    for (relatorios::CampoData* c : {tras, de, ate, frente})
        if (!c->data()) {
            funcoes::Alerta(QStringLiteral("Período incorreto!"));
            c->setFocus();
            return;
        }
    const SituacaoCrediario s = LerSituacaoCrediario(db_, *tras->data(), *de->data(), *ate->data(), *frente->data());
    auto r = RelatorioSituacaoCrediario(s, relatorios::parametrosNFE()->campo(QStringLiteral("emitente_nomefantasia")).toString(),
                                        tras->text().trimmed(), de->text().trimmed(), ate->text().trimmed(), frente->text().trimmed());
    report::ConfiguracaoSaida cfg;
    report::executar(*r, cfg);
    // The focus returns to the first date, ready for another run with the window still open.
    tras->setFocus();
}

// Enter steps through the dates as Tab does, and other keys go on to QWidget.
void TFrmRelatorioSituacaoCrediario::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) close();
    else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) focusNextChild();
    else QWidget::keyPressEvent(e);
}

}  // namespace ContasReceber
