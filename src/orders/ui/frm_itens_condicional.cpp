#include "orders/ui/frm_itens_condicional.h"

#include "orders/ui/grade_rascunho.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders::ui {

FrmItensCondicional::FrmItensCondicional(condicionais::ItensCondicional& itens, bool mostrarPrazo, QWidget* parent)
    : QDialog(parent), itens_(itens)
{
    setWindowTitle(QStringLiteral("Manutenção De Condicional - Produtos"));
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Grupo:"), this));
    filtro = new QComboBox(this);
    filtro->setObjectName(QStringLiteral("LCBFiltrarGrupo"));
    topo->addWidget(filtro);
    topo->addStretch();
    v->addLayout(topo);
    auto* corpo = new QHBoxLayout;
    grade = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Valor UN"),
                               QStringLiteral("Valor UN. Prazo"), QStringLiteral("QTD"), QStringLiteral("Valor Total"),
                               QStringLiteral("Valor Total Prazo"), QStringLiteral("Data Devolução"),
                               QStringLiteral("Qtd Devolvida"), QStringLiteral("QTD Vendida")},
                              this);
    grade->setObjectName(QStringLiteral("GridCondicional2"));
    grade->setColumnWidth(CProduto, 300);
    grade->setColumnHidden(CValorPrazo, !mostrarPrazo);
    grade->setColumnHidden(CTotalPrazo, !mostrarPrazo);
    grade->DefinirEditaveis({CVendida});
    corpo->addWidget(grade, 1);
    grupos = new QTableWidget(0, 2, this);
    grupos->setObjectName(QStringLiteral("GridGrupos"));
    grupos->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("QTD")});
    grupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grupos->verticalHeader()->hide();
    grupos->setMaximumWidth(260);
    corpo->addWidget(grupos);
    v->addLayout(corpo, 1);
    connect(grade, &GradeRascunho::celulaDigitada, this, &FrmItensCondicional::digitado);
    connect(filtro, &QComboBox::currentIndexChanged, this, [this] { Carregar(); });
    resize(1200, 560);
    Carregar();
}

void FrmItensCondicional::Carregar()
{
    const auto g = itens_.Grupos();
    {
        const QSignalBlocker b(filtro);
        const int escolhido = filtro->currentData().toInt();
        filtro->clear();
        for (const auto& x : g) filtro->addItem(x.nome, x.codigo);
        const int i = filtro->findData(escolhido);
        filtro->setCurrentIndex(i < 0 ? 0 : i);
    }
    grupos->setRowCount(int(g.size()));
    for (int r = 0; r < int(g.size()); ++r) {
        grupos->setItem(r, 0, new QTableWidgetItem(g[size_t(r)].nome));
        auto* q = new QTableWidgetItem(g[size_t(r)].qtd.toStringBR(2, true));
        q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grupos->setItem(r, 1, q);
    }
    const auto li = itens_.Itens(filtro->currentData().toInt());
    const auto moeda = [](Currency c) { return c.toStringBR(2, true); };
    const auto qtd = [](const Decimal& d) { return d.toStringBR(2, true); };
    grade->Preencher(int(li.size()), [&](int r) { return li[size_t(r)].item.pk; }, [&](int r, int c) {
        const condicionais::LinhaItemCondicional& l = li[size_t(r)];
        switch (c) {
        case CCodigo: return l.item.codigo;
        case CProduto: return l.item.nome;
        case CUn: return l.item.un;
        case CValor: return moeda(l.item.valor);
        case CValorPrazo: return moeda(l.item.valorPrazo);
        case CQtd: return qtd(l.item.qtd);
        case CTotal: return moeda(l.item.total);
        case CTotalPrazo: return moeda(l.item.totalPrazo);
        case CData: return l.dataDevolucao.isValid() ? l.dataDevolucao.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
        case CDevolvida: return qtd(l.qtdDevolvida);
        case CVendida: return qtd(l.qtdVendida);
        default: return QString();
        }
    });
}

void FrmItensCondicional::digitado(int pk, int coluna, const QString& texto)
{
    std::optional<Decimal> n;
    // A refused or unreadable figure: the stored one shows again.
    if (coluna == CVendida && LerNumeroDaCelula(texto, n)) itens_.QtdVendida(pk, n);
    QTimer::singleShot(0, this, &FrmItensCondicional::Carregar);
}

void FrmItensCondicional::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && !grade->Editando()) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace orders::ui
