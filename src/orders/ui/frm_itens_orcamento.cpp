#include "orders/ui/frm_itens_orcamento.h"

#include "orders/ui/grade_rascunho.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders::ui {

FrmItensOrcamento::FrmItensOrcamento(orcamentos::ItensOrcamento& itens, bool exibirMl, bool exibirCusto, QWidget* parent)
    : QDialog(parent), itens_(itens)
{
    setWindowTitle(QStringLiteral("Manutenção De Orçamentos - Produtos/Serviços"));
    auto* v = new QVBoxLayout(this);
    auto* acoes = new QGroupBox(QStringLiteral("Ações"), this);
    auto* h = new QHBoxLayout(acoes);
    incluir = new QPushButton(QStringLiteral(" &Incluir - [F2] "), acoes);
    excluir = new QPushButton(QStringLiteral("&Excluir - [F3] "), acoes);
    h->addWidget(incluir);
    h->addWidget(excluir);
    h->addStretch();
    v->addWidget(acoes);
    paginas = new QTabWidget(this);
    produtos = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN"), QStringLiteral("Custo"),
                                  QStringLiteral("QTD"), QStringLiteral("% ML"), QStringLiteral("Valor UN V."),
                                  QStringLiteral("Desconto"), QStringLiteral("Valor Total V."), QStringLiteral("Valor UN P."),
                                  QStringLiteral("Valor Total P.")},
                                 paginas);
    produtos->setObjectName(QStringLiteral("GridOrcamentos2"));
    produtos->setColumnWidth(IProduto, 300);
    servicos = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Serviço"), QStringLiteral("Valor Unitário"),
                                  QStringLiteral("QTD"), QStringLiteral("TOTAL")},
                                 paginas);
    servicos->setObjectName(QStringLiteral("GridServicos"));
    paginas->addTab(produtos, QStringLiteral("Produtos"));
    paginas->addTab(servicos, QStringLiteral("Serviços"));
    v->addWidget(paginas, 1);
    produtos->setColumnHidden(IMl, !exibirMl);
    produtos->setColumnHidden(ICusto, !exibirCusto);
    // A budget that may not be altered is only shown.
    const bool alteravel = itens_.Alteravel();
    incluir->setEnabled(alteravel);
    excluir->setEnabled(alteravel);
    if (alteravel) {
        std::set<int> ed{ICodigo, IProduto, IQtd, IMl};
        if (itens_.Parametros().alterarPrecoUn) ed.insert({IVista, IPrazo});
        produtos->DefinirEditaveis(ed);
        servicos->DefinirEditaveis({SCodigo, SNome, SValor, SQtd});
    }
    connect(incluir, &QPushButton::clicked, this, &FrmItensOrcamento::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmItensOrcamento::Excluir);
    connect(produtos, &GradeRascunho::celulaDigitada, this, &FrmItensOrcamento::itemDigitado);
    connect(servicos, &GradeRascunho::celulaDigitada, this, &FrmItensOrcamento::servicoDigitado);
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(1100, 520);
    Carregar();
    paginas->setCurrentIndex(produtos->rowCount() == 0 && servicos->rowCount() > 0 ? 1 : 0);
}

void FrmItensOrcamento::Carregar()
{
    if (!itens_.Alteravel()) {  // finalised at another station meanwhile: only shown from now on
        incluir->setEnabled(false);
        excluir->setEnabled(false);
        produtos->DefinirEditaveis({});
        servicos->DefinirEditaveis({});
    }
    const auto li = itens_.Itens();
    const auto moeda = [](Currency c) { return c.toStringBR(2, true); };
    produtos->Preencher(int(li.size()), [&](int r) { return li[size_t(r)].pk; }, [&](int r, int c) {
        const orcamentos::ItemOrcamento& l = li[size_t(r)];
        switch (c) {
        case ICodigo: return l.codigo;
        case IProduto: return l.nome;
        case IUn: return l.un;
        case ICusto: return moeda(l.custo);
        case IQtd: return l.qtd.toStringBR(3, true);
        case IMl: return moeda(l.ml);
        case IVista: return moeda(l.vista);
        case IDesconto: return moeda(l.desconto);
        case ITotalVista: return moeda(l.totalVista);
        case IPrazo: return moeda(l.prazo);
        default: return moeda(l.totalPrazo);
        }
    });
    const auto ls = itens_.Servicos();
    servicos->Preencher(int(ls.size()), [&](int r) { return ls[size_t(r)].pk; }, [&](int r, int c) {
        const orcamentos::ServicoOrcamento& s = ls[size_t(r)];
        switch (c) {
        case SCodigo: return s.codigo;
        case SNome: return s.nome;
        case SValor: return moeda(s.valor);
        case SQtd: return s.qtd.toStringBR(3, true);
        default: return moeda(s.total);
        }
    });
}

void FrmItensOrcamento::Incluir()
{
    const bool p = paginas->currentIndex() == 0;
    const int pk = p ? itens_.NovoItem() : itens_.NovoServico();
    if (pk <= 0) return;
    Carregar();
    GradeRascunho* g = p ? produtos : servicos;
    g->Editar(g->LinhaDaChave(pk), 0);
}

void FrmItensOrcamento::Excluir()
{
    const bool p = paginas->currentIndex() == 0;
    if (p ? itens_.ExcluirItem(produtos->ChaveAtual()) : itens_.ExcluirServico(servicos->ChaveAtual())) Carregar();
}

void FrmItensOrcamento::itemDigitado(int pk, int coluna, const QString& texto)
{
    std::optional<Decimal> n;
    if (coluna != ICodigo && coluna != IProduto && !LerNumeroDaCelula(texto, n)) {
        QTimer::singleShot(0, this, &FrmItensOrcamento::Carregar);
        return;
    }
    int proxima = -1;
    int linha = pk;
    switch (coluna) {
    case ICodigo:
        proxima = itens_.Produto(pk, texto) ? IQtd : ICodigo;
        linha = itens_.LinhaEscrita();
        break;
    case IQtd: itens_.Quantidade(pk, n); break;
    case IVista: itens_.PrecoVista(pk, n); break;
    case IPrazo: itens_.PrecoPrazo(pk, n); break;
    case IMl: itens_.Margem(pk, n); break;
    default: break;
    }
    QTimer::singleShot(0, this, [this, linha, proxima] {
        Carregar();
        if (proxima >= 0) produtos->Editar(produtos->LinhaDaChave(linha), proxima);
    });
}

void FrmItensOrcamento::servicoDigitado(int pk, int coluna, const QString& texto)
{
    std::optional<Decimal> n;
    if (coluna != SCodigo && coluna != SNome && !LerNumeroDaCelula(texto, n)) {
        QTimer::singleShot(0, this, &FrmItensOrcamento::Carregar);
        return;
    }
    if (coluna == SCodigo) itens_.Servico(pk, texto);
    if (coluna == SQtd) itens_.QuantidadeServico(pk, n);
    if (coluna == SValor) itens_.ValorServico(pk, n);
    QTimer::singleShot(0, this, &FrmItensOrcamento::Carregar);
}

bool FrmItensOrcamento::tecla(QKeyEvent* e)
{
    TeclasInclusao t;
    t.grades = {produtos, servicos};
    if (incluir->isEnabled()) t.incluir = [this] { Incluir(); };
    if (excluir->isEnabled()) t.excluir = [this] { Excluir(); };
    if (itens_.Alteravel())
        t.pesquisar = [this] {
            const int pk = produtos->ChaveAtual();
            if (paginas->currentIndex() != 0 || pk <= 0) return;
            if (const auto c = PesquisarProduto(itens_.Conexao(), this))
                itens_.Produto(pk, *c);
            Carregar();
        };
    t.vazia = [] { return true; };  // Esc closes
    return TratarTeclaInclusao(this, e, t);
}

void FrmItensOrcamento::done(int r)
{
    itens_.Fechar();
    QDialog::done(r);
}

}  // namespace orders::ui
