// The sale screen's pages of the item (grid, lot, services) and the orders, service orders and budgets it pulls (the window's other parts in frm_inclusao_vendas*.cpp).
#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/ui/frm_inclusao_vendas_interno.h"

#include "platform/data_digitada.h"
#include "platform/interlocutor.h"
#include "platform/messagebox.h"
#include "shell/bancodados.h"

#include "cash/funcoes_caixa.h"
#include "sales/screen/farmacia_popular_tela.h"
#include "sales/screen/layout_tela.h"
#include "sales/screen/paginas_item.h"
#include "sales/screen/pedido_web.h"
#include "sales/screen/puxar_venda.h"
#include "products/tabelas_preco.h"
#include "sales/screen/ui/frm_inclusao_vendas_obs.h"
#include "sales/screen/ui/frm_pesquisa_oroscos.h"
#include "cash/ui/menu_caixa.h"
#include "cash/contexto_caixa.h"
#include "invoicing/nfe/pesquisas_gerais.h"
#include "products/ui/frmconsultapreco.h"
#include "registries/ui/dialogo_analise.h"
#include "registries/ui/dialogo_spc.h"
#include "registries/ui/formregistro.h"
#include "sales/posting/lancamento.h"
#include "shell/estacao.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/acesso/formularios.h"
#include "shell/principal/acesso/usuarios.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/principal/ui/frmbloqueio.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/frminputquery.h"
#include "shell/ui/janela_mdi.h"
#include "shell/ui/modal.h"
#include "shell/ui/letras_da_janela.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QStatusBar>
#include <QPainter>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace TelaVenda {

using tela::LerValor;
using tela::NumeroDaCelula;

namespace {

QStringList CelulasDoItem(const LinhaDocumentoAberto& l, bool unitarios)
{
    const auto m = [](Currency c) { return c.toStringBR(2, true); };
    QStringList r = {l.codigo, l.nome};
    if (unitarios) r << l.un << m(l.valorUnVista) << m(l.valorUnPrazo);
    r << l.qtd.toStringBR(2, true) << m(l.totalVista) << m(l.totalPrazo);
    return r;
}

}  // namespace

int TFrmInclusaoVendas::escolherDocumento(TFrmPesquisaOrOsCo& d)
{
    if (abrirDialogo) abrirDialogo(d);
    else d.exec();
    return d.fechou ? d.Escolhido() : 0;
}

void TFrmInclusaoVendas::PuxarOrcamentos()
{
    std::vector<TFrmPesquisaOrOsCo::Documento> docs;
    for (const OrcamentoAberto& o : OrcamentosAbertos(*venda_))
        docs.push_back({o.numero,
                        {QString::number(o.numero), o.nomeCliente, o.nomeVendedor,
                         o.emissao.toString(QStringLiteral("dd/MM/yyyy")), o.totalVista.toStringBR(2, true),
                         o.totalPrazo.toStringBR(2, true)}});
    if (docs.empty()) {
        if (venda_->Cabecalho().codigoCliente > 0) funcoes::Aviso(QStringLiteral("Este cliente não possui orçamento!"));
        return;
    }
    const QString titulo = TituloOrcamentos(*venda_);
    const qsizetype dois = titulo.indexOf(QLatin1String(": "));
    TFrmPesquisaOrOsCo d(QStringLiteral("Orçamentos"), titulo.left(dois + 2), titulo.mid(dois + 2),
                         {QStringLiteral("Número"), QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
                          QStringLiteral("Emissão"), QStringLiteral("Total a Vista"), QStringLiteral("Total a Prazo")},
                         std::move(docs),
                         {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("UN"),
                          QStringLiteral("Valor Un Vista"), QStringLiteral("Valor Un Prazo"), QStringLiteral("QTD"),
                          QStringLiteral("Total Vista"), QStringLiteral("Total Prazo")},
                         [this](int numero) {
                             std::vector<QStringList> r;
                             for (const LinhaDocumentoAberto& l : ItensDoOrcamento(*venda_, numero))
                                 r.push_back(CelulasDoItem(l, true));
                             return r;
                         },
                         this);
    if (const int n = escolherDocumento(d))
        puxarDocumento([this, n] { PuxarOrcamento(*venda_, n); }, QStringLiteral("orçamento nº %1").arg(n), false);
}

void TFrmInclusaoVendas::puxarOrdem(int n)
{
    puxarDocumento([this, n] { PuxarOrdemServico(*venda_, n); }, QStringLiteral("ordem de serviço nº %1").arg(n), true);
}

void TFrmInclusaoVendas::puxarDocumento(const std::function<void()>& puxar, const QString& documento, bool feminino)
{
    try {
        puxar();
    } catch (const std::exception& e) {
        // what a pull that failed midway wrote comes out as the sale is read again: none of it stays
        if (retomarAposQueda(e)) {
            const QString a = feminino ? QStringLiteral("a") : QStringLiteral("o");
            funcoes::Aviso(QStringLiteral("A conexão com o banco de dados caiu enquanto %1 %2 era puxad%1 e foi "
                                          "refeita: nada del%3 entrou na venda; puxe-%1 de novo.")
                               .arg(a, documento, feminino ? QStringLiteral("a") : QStringLiteral("e")));
        }
    }
    Atualizar();
}

void TFrmInclusaoVendas::PuxarOrdensServico()
{
    std::vector<TFrmPesquisaOrOsCo::Documento> docs;
    for (const OrdemServicoAberta& o : OrdensServicoAbertas(*venda_))
        docs.push_back({o.numero,
                        {QString::number(o.numero), o.nomeCliente, o.nomeVendedor,
                         o.emissao.toString(QStringLiteral("dd/MM/yyyy")), o.horaEmissao,
                         o.totalVista.toStringBR(2, true), o.totalPrazo.toStringBR(2, true)}});
    if (docs.empty()) {
        if (venda_->Cabecalho().codigoCliente > 0)
            funcoes::Aviso(QStringLiteral("Este cliente não possui ordem de serviços!"));
        return;
    }
    const QString cliente = venda_->Cabecalho().codigoCliente > 0 ? venda_->Cabecalho().nomeCliente : QStringLiteral("TODOS");
    TFrmPesquisaOrOsCo d(QStringLiteral("Ordens de serviços"), QStringLiteral("Ordens de serviços emitidas para o cliente: "),
                         cliente,
                         {QStringLiteral("Nº"), QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
                          QStringLiteral("Emissão"), QStringLiteral("Hora"), QStringLiteral("Total à vista"),
                          QStringLiteral("Total à prazo")},
                         std::move(docs),
                         {QStringLiteral("Código"), QStringLiteral("Produto/Serviço"), QStringLiteral("QTD"),
                          QStringLiteral("Total à vista"), QStringLiteral("Total à prazo")},
                         [this](int numero) {
                             std::vector<QStringList> r;
                             for (const LinhaDocumentoAberto& l : ItensDaOrdemServico(*venda_, numero))
                                 r.push_back(CelulasDoItem(l, false));
                             return r;
                         },
                         this);
    if (const int n = escolherDocumento(d)) puxarOrdem(n);
}

void TFrmInclusaoVendas::PesquisarCliente()
{
    // a code typed and not yet left (F6 in the field) is checked as leaving it does; one the click
    // on "..." has just left and refused has its warning still to be told: refused, the warning is
    // told alone, not over the search
    if (codigoCliente_->hasFocus() && !funcoes::SairDoCampo(codigoCliente_)) return;
    if (platform::noticesWaiting()) return;
    const auto r = pesquisar ? pesquisar(PesquisaClientesVenda(venda_->Parametros().pesquisaSimplesCliente))
                             : std::optional<QSqlRecord>();
    if (!r) return;
    // The code chosen stands in the field before the cursor leaves it, so that its leaving does not
    // take back a code typed before the search.
    cabecalhoEmCurso_ = true;
    if (venda_->SelecionarCliente(r->value(QStringLiteral("codigo")).toInt())) {
        codigoCliente_->setText(QString::number(venda_->Cabecalho().codigoCliente));
        codigo_->setFocus();
    } else {
        codigoCliente_->setFocus();
    }
    cabecalhoEmCurso_ = false;
    Atualizar();
}

void TFrmInclusaoVendas::PesquisarVendedor()
{
    if (codigoVendedor_->hasFocus() && !funcoes::SairDoCampo(codigoVendedor_)) return;
    if (platform::noticesWaiting()) return;
    const auto r = pesquisar ? pesquisar(PesquisaVendedoresVenda()) : std::optional<QSqlRecord>();
    if (!r) return;
    cabecalhoEmCurso_ = true;
    if (venda_->SelecionarVendedor(r->value(QStringLiteral("codigo")).toInt())) {
        codigoVendedor_->setText(QString::number(venda_->Cabecalho().codigoVendedor));
        codigoCliente_->setFocus();
    }
    cabecalhoEmCurso_ = false;
    Atualizar();
}

// ---- the pages ----

void TFrmInclusaoVendas::MostrarPagina(int pagina)
{
    if (pagina == PaginaServicos && !paginas_->isTabVisible(PaginaServicos)) return;
    if (paginas_->currentIndex() != pagina) paginas_->setCurrentIndex(pagina);
    else paginaMudou(pagina);
}

int TFrmInclusaoVendas::itemDasPaginas() const
{
    return itemPaginas_ >= 0 && itemPaginas_ < int(venda_->Itens().size()) ? itemPaginas_ : -1;
}

void TFrmInclusaoVendas::paginaMudou(int pagina)
{
    // Leaving the grid or lot page brings the items to their distributions, without validation.
    if ((paginaAnterior_ == PaginaGrade || paginaAnterior_ == PaginaLote) && pagina != paginaAnterior_) {
        venda_->VerificaLoteGrade(false);
        Atualizar();
    }
    if (paginaAnterior_ == PaginaProdutos || itemPaginas_ < 0) {
        const QModelIndex i = grade_->currentIndex();
        itemPaginas_ = i.isValid() ? i.row() : int(venda_->Itens().size()) - 1;
    }
    paginaAnterior_ = pagina;
    switch (pagina) {
    case PaginaServicos:
        carregarServicos();
        codigoServico_->setFocus();
        break;
    case PaginaLote: carregarLote(); break;
    case PaginaGrade: carregarGrade(); break;
    default:
        grade_->setFocus();
        if (itemPaginas_ >= 0 && itemPaginas_ < modelo_->rowCount()) grade_->selectRow(itemPaginas_);
        break;
    }
}

void TFrmInclusaoVendas::carregarGrade()
{
    const int linha = itemDasPaginas();
    const qint64 produto = linha >= 0 ? venda_->Itens()[size_t(linha)].codigoProduto : 0;
    tamanho_->clear();
    cor_->clear();
    tamanho_->addItem(QString(), 0);
    cor_->addItem(QString(), 0);
    if (produto > 0) {
        for (const OpcaoGrade& o : TamanhosDoProduto(db_, produto)) tamanho_->addItem(o.nome, o.codigo);
        for (const OpcaoGrade& o : CoresDoProduto(db_, produto)) cor_->addItem(o.nome, o.codigo);
    }
    std::vector<const LinhaGradeAberta*> linhas;
    for (const LinhaGradeAberta& g : venda_->Grade())
        if (produto > 0 && g.codigoProduto == produto) linhas.push_back(&g);
    listaGrade_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        auto* cor = new QTableWidgetItem(NomeCor(db_, linhas[size_t(i)]->cor));
        cor->setData(Qt::UserRole, linhas[size_t(i)]->pk);
        listaGrade_->setItem(i, 0, cor);
        listaGrade_->setItem(i, 1, new QTableWidgetItem(NomeTamanho(db_, linhas[size_t(i)]->tamanho)));
        listaGrade_->setItem(i, 2, new QTableWidgetItem(QString::number(linhas[size_t(i)]->qtd)));
    }
    qtdGrade_->setValue(1);
    tamanho_->setFocus();
}

void TFrmInclusaoVendas::carregarLote()
{
    const int linha = itemDasPaginas();
    const qint64 produto = linha >= 0 ? venda_->Itens()[size_t(linha)].codigoProduto : 0;
    const bool serie = ControlaArma(db_, venda_->Estacao());
    paginas_->setTabText(PaginaLote, serie ? QStringLiteral("[F10] - Numero de Serie") : QStringLiteral("[F10] - Lote"));
    legendaLote_->setText(serie ? QStringLiteral("Numero de Serie\\Estoque\\Fabricação")
                                : QStringLiteral("Lote\\Estoque\\Fabricação\\Validade"));
    lote_->clear();
    lote_->addItem(QString(), 0);
    if (produto > 0)
        for (const LoteDisponivel& l : LotesDoProduto(db_, produto)) {
            lote_->addItem(TextoLote(l, serie), l.pk);
            lote_->setItemData(lote_->count() - 1, l.lote, Qt::UserRole + 1);
        }
    std::vector<const LinhaLoteAberta*> linhas;
    for (const LinhaLoteAberta& l : venda_->Lote())
        if (produto > 0 && l.codigoProduto == produto) linhas.push_back(&l);
    preenchendoLote_ = true;
    listaLote_->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        auto* lt = new QTableWidgetItem(linhas[size_t(i)]->lote);
        lt->setData(Qt::UserRole, linhas[size_t(i)]->pk);
        listaLote_->setItem(i, 0, lt);
        listaLote_->setItem(i, 1, new QTableWidgetItem(linhas[size_t(i)]->qtd.toStringBR(3, true)));
        auto* entregue = new QTableWidgetItem;
        entregue->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        entregue->setCheckState(linhas[size_t(i)]->entregue ? Qt::Checked : Qt::Unchecked);
        listaLote_->setItem(i, 2, entregue);
    }
    preenchendoLote_ = false;
    qtdLote_->setText(QStringLiteral("1"));
    if (lote_->count() > 1) lote_->setCurrentIndex(1);
    lote_->setFocus();
}

void TFrmInclusaoVendas::carregarServicos()
{
    preenchendoServicos_ = true;
    const auto& sv = venda_->Servicos();
    servicos_->setRowCount(int(sv.size()));
    for (int i = 0; i < int(sv.size()); ++i) {
        const ServicoAberto& s = sv[size_t(i)];
        const QString celulas[5] = {QString::number(s.codigoServico), s.servico, s.qtd.toStringBR(2, true),
                                    s.valor.toStringBR(2, true), s.valorTotal.toStringBR(2, true)};
        for (int j = 0; j < 5; ++j) {
            auto* c = new QTableWidgetItem(celulas[j]);
            // the value is the service's registered price unless the shop lets the counter change it
            const bool editavel = j == 2 || (j == 3 && venda_->Parametros().permitirAlterarPrecoServico);
            if (!editavel) c->setFlags(c->flags() & ~Qt::ItemIsEditable);
            if (j >= 2) c->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            servicos_->setItem(i, j, c);
        }
    }
    preenchendoServicos_ = false;
}

void TFrmInclusaoVendas::IncluirGradeClick()
{
    const int linha = itemDasPaginas();
    if (linha < 0) return;
    if (venda_->IncluirGrade(linha, tamanho_->currentData().toInt(), cor_->currentData().toInt(), qtdGrade_->value())) {
        carregarGrade();
        Atualizar();
    }
}

void TFrmInclusaoVendas::IncluirLoteClick()
{
    const int linha = itemDasPaginas();
    if (linha < 0) return;
    const auto qtd = LerValor(NumeroDaCelula(qtdLote_->text()));
    if (!qtd) {
        funcoes::Alerta(QStringLiteral("Quantidade não foi selecionada!"));
        qtdLote_->setFocus();
        return;
    }
    const int pk = lote_->currentData().toInt();
    const QString texto = lote_->currentData(Qt::UserRole + 1).toString();
    if (venda_->IncluirLote(linha, pk, texto, *qtd)) {
        carregarLote();
        Atualizar();
        // taken by Enter at the counter: back to the items, the item's quantity its lots', and the
        // code box for the next scan
        if (qtdLote_->hasFocus() || lote_->hasFocus()) {
            MostrarPagina(PaginaProdutos);
            codigo_->setFocus();
        }
    } else if (pk <= 0) {
        lote_->setFocus();
    } else {
        qtdLote_->setFocus();
    }
}

}  // namespace TelaVenda
