#include "sales/screen/ui/frm_pesquisa_oroscos.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace TelaVenda {

namespace {

QTableWidget* NovaGradePesquisa(QWidget* pai, const QString& nome, const QStringList& colunas)
{
    auto* g = new QTableWidget(0, int(colunas.size()), pai);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(colunas);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

void PreencherGradePesquisa(QTableWidget* g, const std::vector<QStringList>& linhas)
{
    // Amounts and quantities stand to the right.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9.]*,[0-9]+$"));
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i)
        for (int j = 0; j < g->columnCount(); ++j) {
            auto* c = new QTableWidgetItem(linhas[size_t(i)].value(j));
            if (numero.match(c->text()).hasMatch()) c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(i, j, c);
        }
}

}  // namespace

TFrmPesquisaOrOsCo::TFrmPesquisaOrOsCo(const QString& titulo, const QString& cabecalho, const QString& nomeCliente,
                                       const QStringList& colunas, std::vector<Documento> documentos,
                                       const QStringList& colunasItens,
                                       std::function<std::vector<QStringList>(int numero)> itens, QWidget* parent)
    : QDialog(parent), docs_(std::move(documentos)), lerItens_(std::move(itens))
{
    setObjectName(QStringLiteral("FrmPesquisaOrOsCo"));
    setWindowTitle(QStringLiteral("Pesquisa de ") + titulo);
    resize(900, 560);
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cabecalho_ = new QLabel(cabecalho, this);
    cabecalho_->setObjectName(QStringLiteral("LBCabecalho"));
    auto* nome = new QLabel(nomeCliente, this);
    nome->setObjectName(QStringLiteral("lblNomeCliente"));
    QFont f = nome->font();
    f.setBold(true);
    nome->setFont(f);
    topo->addWidget(cabecalho_);
    topo->addWidget(nome, 1);
    raiz->addLayout(topo);
    documentos_ = NovaGradePesquisa(this, QStringLiteral("GridTmp"), colunas);
    std::vector<QStringList> linhas;
    for (const Documento& d : docs_) linhas.push_back(d.celulas);
    PreencherGradePesquisa(documentos_, linhas);
    raiz->addWidget(documentos_, 3);
    itens_ = NovaGradePesquisa(this, QStringLiteral("GridTmpItens"), colunasItens);
    raiz->addWidget(itens_, 2);
    auto* botoes = new QHBoxLayout;
    auto* cancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    cancelar->setObjectName(QStringLiteral("Cancelar"));
    cancelar->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(cancelar);
    raiz->addLayout(botoes);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(documentos_, &QTableWidget::cellDoubleClicked, this, [this] { escolher(); });
    connect(itens_, &QTableWidget::cellDoubleClicked, this, [this] { escolher(); });
    connect(documentos_, &QTableWidget::currentCellChanged, this, [this](int linha) { mostrarItens(linha); });
    documentos_->installEventFilter(this);
    itens_->installEventFilter(this);
    if (!docs_.empty()) documentos_->setCurrentCell(0, 0);
    documentos_->setFocus();
}

int TFrmPesquisaOrOsCo::Escolhido() const
{
    const int linha = documentos_->currentRow();
    return fechou && linha >= 0 && linha < int(docs_.size()) ? docs_[size_t(linha)].numero : 0;
}

void TFrmPesquisaOrOsCo::mostrarItens(int linha)
{
    PreencherGradePesquisa(itens_, linha >= 0 && linha < int(docs_.size()) && lerItens_
                                       ? lerItens_(docs_[size_t(linha)].numero)
                                       : std::vector<QStringList>());
}

void TFrmPesquisaOrOsCo::escolher()
{
    if (documentos_->currentRow() < 0) return;
    fechou = true;
    accept();
}

void TFrmPesquisaOrOsCo::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        fechou = false;
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFrmPesquisaOrOsCo::eventFilter(QObject* o, QEvent* e)
{
    // Enter on a grid chooses, as a double click does: the picker works without a mouse.
    if (e->type() == QEvent::KeyPress && (o == documentos_ || o == itens_)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            escolher();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

}  // namespace TelaVenda
