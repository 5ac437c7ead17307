/*
 * Builds the price import window and runs the import on the GUI thread, with a client taken from
 * the factory at each confirmation. The import reports its position through a callback that moves
 * the bar and pumps the event loop, which keeps the window painting during the run.
 */
#include "pharmacy/ui/frm_importa_abc.h"
#include "shell/funcoes_sql.h"

#include "shell/mensagens.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace farmacia::ui {

TFrmImportaArquivoABCFarma::TFrmImportaArquivoABCFarma(QSqlDatabase db, FabricaCliente cliente, QWidget* parent)
    : QWidget(parent), db_(db), cliente_(std::move(cliente))
{
    // An empty factory is replaced by one that reads the account with LerContaABC. The lambda runs
    // in Confirmar, so the account is read at each import and not when the window opens.
    if (!cliente_) cliente_ = [] { return std::make_unique<precos::ClienteABC>(precos::LerContaABC()); };
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Importar Arquivo ABCFarma"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Atualização de Preços pela Tabela ABCPharma")));
    mesclar_ = new QCheckBox(QStringLiteral("Mesclar Descrição com Apresentação?"));
    mesclar_->setChecked(true);
    v->addWidget(mesclar_);
    progresso_ = new QProgressBar;
    progresso_->setRange(0, 1);
    progresso_->setValue(0);
    texto_ = new QLabel(QStringLiteral("Progresso:"));
    v->addWidget(texto_);
    v->addWidget(progresso_);
    auto* botoes = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"));
    botoes->addStretch();
    botoes->addWidget(confirmar_);
    botoes->addWidget(cancelar);
    v->addLayout(botoes);
    connect(confirmar_, &QPushButton::clicked, this, &TFrmImportaArquivoABCFarma::Confirmar);
    connect(cancelar, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    connect(esc, &QShortcut::activated, this, &QWidget::close);
    resize(460, 200);
}

bool TFrmImportaArquivoABCFarma::Confirmar()
{
    // Disabled before the work starts, because the processEvents call below delivers clicks and a
    // second one would start an import inside the first.
    confirmar_->setEnabled(false);
    confirmar_->setText(QStringLiteral("Importando..."));
    bool ok = false;
    try {
        auto cliente = cliente_();
        const precos::ResultadoImportacao r = precos::Importar(db_, *cliente, mesclar_->isChecked(), [this](int pos, int max) {
            // The maximum stays at 1 or more, since a QProgressBar with the range 0 to 0 turns
            // into a busy indicator. With position 7 of 5 the bar stops at 5 while the text reads
            // 7/5.
            progresso_->setMaximum(std::max(1, max));
            progresso_->setValue(std::min(pos, progresso_->maximum()));
            texto_->setText(QStringLiteral("Progresso:   %1/%2").arg(pos).arg(max));
            QApplication::processEvents();
        });
        funcoes::Aviso(r.Mensagem());
        ok = true;
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    confirmar_->setEnabled(true);
    confirmar_->setText(QStringLiteral("Confirmar"));
    return ok;
}

}  // namespace farmacia::ui
