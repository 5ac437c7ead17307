/*
 * Builds the status window and runs the query inside the constructor, so the memo already holds
 * either the status lines or one error line when construction ends.
 */
#include "invoicing/sat/ui/frmconsultastatussat.h"

#include "invoicing/sat/status_sat.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFrmConsultaStatusSAT::TFrmConsultaStatusSAT(std::function<RIDOzSATStatus()> consultar, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmConsultaStatusSAT"));
    setWindowTitle(QStringLiteral("Status Operacional do SAT"));
    auto* l = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Status Operacional do SAT"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    l->addWidget(titulo);
    mLog_ = new QPlainTextEdit(this);
    mLog_->setObjectName(QStringLiteral("mLog"));
    mLog_->setReadOnly(true);
    // A fixed-width font keeps the colons of the dot-padded labels in one column.
    mLog_->setFont(QFont(QStringLiteral("Monospace")));
    l->addWidget(mLog_);
    try {
        // The whole list is made before the first append, so an error from the query leaves no
        // partial status above its message.
        for (const QString& linha : LinhasStatusSAT(consultar())) mLog_->appendPlainText(linha);
    } catch (const std::exception& e) {
        mLog_->appendPlainText(QStringLiteral("SAT sem comunicação! Erro: ") + QString::fromUtf8(e.what()));
    }
}
