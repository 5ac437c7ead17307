#include "orders/ui/frm_itens_condicional.h"

#include "orders/ui/grade_rascunho.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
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
    auto* acoes = new QGroupBox(QStringLiteral("Ações"), this);
    auto* ha = new QHBoxLayout(acoes);
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), acoes);
    incluir->setToolTip(QStringLiteral("Incluir Novo Registro"));
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), acoes);
    excluir->setToolTip(QStringLiteral("Excluir Registro Atual"));
    for (QPushButton* b : {incluir, excluir}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(itens_.Editavel());
        ha->addWidget(b);
    }
    topo->addWidget(acoes);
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
    if (itens_.Editavel())
        grade->DefinirEditaveis({CCodigo, CValor, CQtd, CVendida});
    else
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
    rodape = new QLabel(this);
    rodape->setObjectName(QStringLiteral("rodape"));
    rodape->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->addWidget(rodape);
    connect(grade, &GradeRascunho::celulaDigitada, this, &FrmItensCondicional::digitado);
    connect(filtro, &QComboBox::currentIndexChanged, this, [this] { Carregar(); });
    connect(incluir, &QPushButton::clicked, this, &FrmItensCondicional::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmItensCondicional::Excluir);
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(1200, 560);
    setWindowState(windowState() | Qt::WindowMaximized);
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
    // the grid's footer: the sums of the lines shown
    Decimal somaQtd, somaDevolvida, somaVendida;
    Currency somaTotal;
    for (const condicionais::LinhaItemCondicional& l : li) {
        somaQtd += l.item.qtd;
        somaDevolvida += l.qtdDevolvida;
        somaVendida += l.qtdVendida;
        somaTotal += l.item.total;
    }
    rodape->setText(QStringLiteral("QTD: %1    Valor Total: %2    Qtd Devolvida: %3    QTD Vendida: %4")
                        .arg(qtd(somaQtd), moeda(somaTotal), qtd(somaDevolvida), qtd(somaVendida)));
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

void FrmItensCondicional::Incluir()
{
    if (!incluir->isEnabled()) return;
    const int pk = itens_.NovoItem();
    if (pk <= 0) return;
    // A group filter would hide the new line.
    filtro->setCurrentIndex(0);
    Carregar();
    grade->setFocus();
    grade->Editar(grade->LinhaDaChave(pk), CCodigo);
}

void FrmItensCondicional::Excluir()
{
    if (excluir->isEnabled() && itens_.Excluir(grade->ChaveAtual())) Carregar();
}

void FrmItensCondicional::digitado(int pk, int coluna, const QString& texto)
{
    if (pk <= 0) return;
    std::optional<Decimal> n;
    int proxima = -1;
    // A refused or unreadable figure: the stored one shows again.
    if (coluna == CCodigo) {
        // a product taken, or one already on the list answered No, ends the entry alike
        if (itens_.Produto(pk, texto) || itens_.RepetidoRecusado()) {
            depoisDoProduto(pk);
            return;
        }
        proxima = itens_.Editavel() ? int(CCodigo) : -1;
    } else if (coluna != CCodigo && LerNumeroDaCelula(texto, n)) {
        if (coluna == CVendida) itens_.QtdVendida(pk, n);
        if (coluna == CValor) itens_.Preco(pk, n);
        if (coluna == CQtd && !itens_.Quantidade(pk, n)) proxima = CQtd;
    }
    QTimer::singleShot(0, this, [this, pk, proxima] {
        Carregar();
        const int r = grade->LinhaDaChave(pk);
        if (r >= 0 && proxima >= 0) grade->Editar(r, proxima);
    });
}

void FrmItensCondicional::depoisDoProduto(int pk)
{
    QTimer::singleShot(0, this, [this, pk] {
        Carregar();
        if (itens_.IncluirAutomatico()) {
            QTimer::singleShot(10, this, &FrmItensCondicional::Incluir);
            return;
        }
        // two cells on from the code, as the grid has always moved there (a hidden column is no cell)
        int coluna = CCodigo;
        for (int passos = 0; passos < 2 && coluna + 1 < grade->columnCount();)
            if (!grade->isColumnHidden(++coluna)) ++passos;
        // a new line answered No is gone: along the line the grid is on then
        const int linha = grade->LinhaDaChave(pk);
        grade->Editar(linha >= 0 ? linha : grade->currentRow(), coluna);
    });
}

void FrmItensCondicional::pesquisar()
{
    if (!itens_.Editavel() || grade->currentColumn() != CCodigo) return;
    const int pk = grade->ChaveAtual();
    if (pk <= 0) return;
    if (const auto c = PesquisarProdutoCondicional(itens_.Banco(), this, itens_.ColunaPesquisa()); c && (itens_.Produto(pk, *c) || itens_.RepetidoRecusado()))
        depoisDoProduto(pk);
    else
        Carregar();
}

bool FrmItensCondicional::tecla(QKeyEvent* e)
{
    TeclasInclusao t;
    t.grades = {grade};
    if (incluir->isEnabled()) t.incluir = [this] { Incluir(); };
    if (excluir->isEnabled()) t.excluir = [this] { Excluir(); };
    t.pesquisar = [this] { pesquisar(); };
    t.vazia = [] { return true; };  // Esc closes
    return TratarTeclaInclusao(this, e, t);
}

void FrmItensCondicional::done(int r)
{
    grade->ConfirmarEdicao();
    itens_.Fechar();
    QDialog::done(r);
}

}  // namespace orders::ui
