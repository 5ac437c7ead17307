#include "sales/screen/ui/frm_inclusao_vendas_obs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace TelaVenda {

TFrmInclusaoVendasObs::TFrmInclusaoVendasObs(VendaAberta& venda, QWidget* parent) : QDialog(parent), venda_(venda)
{
    setObjectName(QStringLiteral("FrmInclusaoVendasObs"));
    setWindowTitle(QStringLiteral("Observação"));
    auto* raiz = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    const CabecalhoAberto& c = venda_.Cabecalho();
    const QString atuais[4] = {c.obs1, c.obs2, c.obs3, c.obs4};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(atuais[i], this);
        e->setObjectName(QStringLiteral("obs%1").arg(i + 1));
        e->setMaxLength(96);
        e->setMinimumWidth(420);
        f->addRow(QStringLiteral("Obs. %1").arg(i + 1), e);
        linhas_[size_t(i)] = e;
    }
    raiz->addLayout(f);
    auto* botoes = new QHBoxLayout;
    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    confirmar_->setObjectName(QStringLiteral("Confirmar"));
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    for (QPushButton* b : {confirmar_, cancelar}) b->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(confirmar_);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(confirmar_, &QPushButton::clicked, this, [this] {
        Confirma = true;
        accept();
    });
    connect(cancelar, &QPushButton::clicked, this, [this] {
        Confirma = false;
        reject();
    });
}

void TFrmInclusaoVendasObs::done(int r)
{
    venda_.DefinirObservacoes({linhas_[0]->text().trimmed(), linhas_[1]->text().trimmed(), linhas_[2]->text().trimmed(),
                               linhas_[3]->text().trimmed()});
    QDialog::done(r);
}

void TFrmInclusaoVendasObs::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape) Confirma = false;
    QDialog::keyPressEvent(e);
}

}  // namespace TelaVenda
