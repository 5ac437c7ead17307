#include "shell/ui/frmpadraolayout.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

TFrmPadraoLayout::TFrmPadraoLayout(const QString& titulo, const QString& descricao, QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    auto* cabecalho = new QWidget;
    cabecalho->setObjectName(QStringLiteral("PnlCabecalho"));
    auto* lc = new QHBoxLayout(cabecalho);
    Imagem = new QLabel;
    Imagem->setObjectName(QStringLiteral("ImgCabecalho"));
    Imagem->setFixedSize(48, 48);
    auto* textos = new QVBoxLayout;
    LBCabecalho = new QLabel(titulo);
    LBCabecalho->setObjectName(QStringLiteral("LBCabecalho"));
    QFont f = LBCabecalho->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    LBCabecalho->setFont(f);
    LBDescricao = new QLabel(descricao);
    LBDescricao->setObjectName(QStringLiteral("LBDescricao"));
    textos->addWidget(LBCabecalho);
    textos->addWidget(LBDescricao);
    lc->addWidget(Imagem);
    lc->addLayout(textos, 1);
    l->addWidget(cabecalho);
    PCPaginas = new QTabWidget;
    PCPaginas->setObjectName(QStringLiteral("PCPaginas"));
    PCPaginas->tabBar()->setVisible(false);
    l->addWidget(PCPaginas, 1);
}

void TFrmPadraoLayout::MostrarAbas(bool mostrar) { PCPaginas->tabBar()->setVisible(mostrar); }

void TFrmPadraoLayout::keyPressEvent(QKeyEvent* ev)
{
    if (ev->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(ev);
}

void TFrmPadraoLayout::showEvent(QShowEvent* ev)
{
    if (vAtivaWindowsState) setWindowState(windowState() | Qt::WindowMaximized);
    QWidget::showEvent(ev);
}
