/*
 * Shows the weighings of one goods entry in an editable grid and stores an edit as soon as its
 * cell is finished. Recarregar reads the rows and keeps pks_ in step with them; celulaAlterada
 * takes the key from the changed cell's row to choose between inserting and altering. After a
 * refused or attempted write the grid is read again, so it goes back to what is stored.
 */
#include "products/entrada/ui/frmentradapesagens.h"

#include "products/entrada/documento.h"
#include "products/entrada/ui/acoes_entrada.h"
#include "shell/mensagens.h"

#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace Entrada {

TFrmEntradaPesagens::TFrmEntradaPesagens(QSqlDatabase db, int numero, QWidget* parent)
    : TFrmPadraoLayout(QStringLiteral("Pesagens"), QStringLiteral("Informe os dados das pesagens."), parent), db_(db),
      numero_(numero)
{
    setObjectName(QStringLiteral("FrmEntradaPesagens"));
    setWindowTitle(QStringLiteral("Pesagens"));
    lancada_ = LerCabecalho(db_, numero_).lancado;
    auto* pagina = new QWidget;
    auto* l = new QVBoxLayout(pagina);
    grade_ = new QTableWidget(0, 2, pagina);
    grade_->setObjectName(QStringLiteral("GridPesagens"));
    grade_->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Peso")});
    grade_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grade_->verticalHeader()->setVisible(false);
    grade_->setEditTriggers(lancada_ ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    l->addWidget(grade_);
    PCPaginas->addTab(pagina, QStringLiteral("Pesagens"));
    connect(grade_, &QTableWidget::itemChanged, this, &TFrmEntradaPesagens::celulaAlterada);
    resize(560, 420);
    Recarregar();
}

// Grid rows and pks_ share their index, with key 0 for the blank row: three weighings give four
// rows in an unposted entry and three in a posted one. Filling the cells makes the table emit
// itemChanged, so preenchendo_ keeps celulaAlterada from writing the loaded values back.
void TFrmEntradaPesagens::Recarregar()
{
    const auto v = LerPesagens(db_, numero_);
    preenchendo_ = true;
    pks_.clear();
    // the last row, empty, takes a new weighing
    grade_->setRowCount(static_cast<int>(v.size()) + (lancada_ ? 0 : 1));
    for (int r = 0; r < grade_->rowCount(); ++r) {
        const bool nova = r >= static_cast<int>(v.size());
        pks_.push_back(nova ? 0 : v[static_cast<size_t>(r)].pk);
        auto* d = new QTableWidgetItem(nova ? QString() : v[static_cast<size_t>(r)].descricao);
        auto* p = new QTableWidgetItem(nova ? QString() : v[static_cast<size_t>(r)].peso.toStringBR(3, true));
        p->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade_->setItem(r, 0, d);
        grade_->setItem(r, 1, p);
    }
    preenchendo_ = false;
}

void TFrmEntradaPesagens::celulaAlterada(QTableWidgetItem* celula)
{
    if (preenchendo_ || !celula) return;
    const int r = celula->row();
    const QString descricao = grade_->item(r, 0) ? grade_->item(r, 0)->text().trimmed() : QString();
    const QString texto = grade_->item(r, 1) ? grade_->item(r, 1)->text().trimmed() : QString();
    bool ok = true;
    // An empty weight counts as zero, so a description can be stored alone; text that does not
    // parse and a negative weight are refused.
    const Decimal peso = texto.isEmpty() ? Decimal() : Decimal::fromString(texto, &ok);
    if (!ok || peso.isNegative()) {
        funcoes::Alerta(QStringLiteral("Peso inválido em \"Peso\" !"));
        // Queued until the signal has returned, because Recarregar replaces the table's items,
        // among them the one still being reported.
        QMetaObject::invokeMethod(this, [this] { Recarregar(); }, Qt::QueuedConnection);
        return;
    }
    const int pk = pks_.at(static_cast<size_t>(r));
    if (pk == 0 && descricao.isEmpty() && texto.isEmpty()) return;
    ExecutarAcaoEntrada([&] {
        if (pk == 0)
            IncluirPesagem(db_, numero_, descricao, peso);
        else
            AlterarPesagem(db_, numero_, pk, descricao, peso);
    });
    QMetaObject::invokeMethod(this, [this] { Recarregar(); }, Qt::QueuedConnection);
}

}  // namespace Entrada
