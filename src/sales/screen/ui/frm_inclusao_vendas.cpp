#include "sales/screen/ui/frm_inclusao_vendas.h"

#include "platform/data_digitada.h"
#include "platform/interlocutor.h"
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

namespace {

// The screen's own keys. The main window's menu takes Alt plus its letters ("Contas A &Pagar" is
// Alt+P) and its shortcuts before a key press is delivered, so while the screen has the focus
// these are claimed for it.
bool TeclaDaTela(const QKeyEvent* k)
{
    const Qt::KeyboardModifiers m = k->modifiers() & ~Qt::KeypadModifier;
    if (k->key() == Qt::Key_Escape || (k->key() == Qt::Key_P && (m & Qt::AltModifier))) return true;
    if (k->key() == Qt::Key_F && m == Qt::ControlModifier) return true;
    return m == Qt::NoModifier && (k->key() == Qt::Key_F2 || k->key() == Qt::Key_F3 || k->key() == Qt::Key_F8 ||
                                   k->key() == Qt::Key_F9 || k->key() == Qt::Key_F10 || k->key() == Qt::Key_F11 ||
                                   k->key() == Qt::Key_F12);
}

void Indisponivel(TFrmInclusaoVendas&) { funcoes::Aviso(shell::kFormIndisponivel); }

// The cash forms opened from the screen show as windows of their own, in front of it.
class MenuCaixaTelaVenda : public UFuncoesCaixa::MenuCaixa {
public:
    void Adicionar(const QString&, std::function<void()>) override {}
    void MostrarForm(QWidget* form) override
    {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->setWindowModality(Qt::ApplicationModal);
        form->show();
    }
};

MenuCaixaTelaVenda& MenuCaixaDaTela()
{
    static MenuCaixaTelaVenda m;
    return m;
}

void AbrirFormTelaVenda(const char* classe, const char* legenda)
{
    shell::AbrirForm(QString::fromLatin1(classe), shell::vUserControl(), QString::fromUtf8(legenda), {}, true);
}

// The debt picture: a face from green (1) to red (4); none for 0.
void MostrarStatusDebito(QLabel* l, int nivel)
{
    static const QColor cores[4] = {QColor(0x2e, 0x9d, 0x3a), QColor(0xd8, 0xc1, 0x1e), QColor(0xe8, 0x7b, 0x1c),
                                    QColor(0xc6, 0x28, 0x28)};
    l->setProperty("nivel", nivel);
    if (nivel < 1 || nivel > 4) {
        l->clear();
        l->setToolTip(QString());
        return;
    }
    QPixmap p(l->size());
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(cores[nivel - 1]);
    g.setPen(Qt::NoPen);
    g.drawEllipse(p.rect().adjusted(1, 1, -1, -1));
    g.end();
    l->setPixmap(p);
    l->setToolTip(QStringLiteral("Situação de débito %1").arg(nivel));
}

// A number typed in a cell: "2,5" as shown or "2.5"; "1.250,5" with the thousands mark.
QString NumeroDaCelula(QString texto)
{
    texto = texto.trimmed();
    if (texto.contains(QLatin1Char(','))) texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    return texto;
}

std::optional<Decimal> LerValor(const QString& texto)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(texto.trimmed().isEmpty() ? QStringLiteral("0") : texto, &ok);
    if (!ok) return std::nullopt;
    return d;
}

}  // namespace

// ---- the menu ----

const std::vector<ComandoTela>& ComandosTelaVenda()
{
    static const std::vector<ComandoTela> c = {
        {"SolicitaoFarmciaPopular1", "Solicitação &farmácia popular", "F1", true,
         [](TFrmInclusaoVendas& f) {
             if (FarmaciaPopularTela().solicitar) FarmaciaPopularTela().solicitar(f);
             else Indisponivel(f);
         }},
        {"PuxarCondicionais", "Puxar &condicionais", "F4", true,
         [](TFrmInclusaoVendas& f) { f.PuxarCondicionais(); }},
        {"PuxarOrcamentos", "Puxar &orçamentos", "F5", true, [](TFrmInclusaoVendas& f) { f.PuxarOrcamentos(); }},
        {"PuxarOrdensdeServicos", "Puxar ordens de &serviços", "F7", true,
         [](TFrmInclusaoVendas& f) { f.PuxarOrdensServico(); }},
        {"PMConsultarlimite", "Consultar &limite", "Shift+F1", true,
         [](TFrmInclusaoVendas& f) { f.ConsultarLimite(); }},
        {"PMConsultaSPC", "Consultar S&PC", "Shift+F2", true,
         [](TFrmInclusaoVendas& f) { f.ConsultarSPC(); }},
        {"PMObservacoes", "O&bservações", "Shift+F3", true,
         [](TFrmInclusaoVendas& f) {
             TFrmInclusaoVendasObs d(f.Venda(), &f);
             if (f.abrirDialogo) f.abrirDialogo(d);
             else d.exec();
         }},
        {"Excluirpelonumerodoitem1", "Excluir", "Ctrl+F1", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Excluirpelonumerodoitem1")); }},
        {"Excluirultimoitem1", "Excluir último item", "Ctrl+F2", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Excluirultimoitem1")); }},
        {"Aplicardescontopelo1", "Aplicar desconto", "Ctrl+F3", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Aplicardescontopelo1")); }},
        {"Aplicardescontounitrio1", "Aplicar desconto no último item", "Ctrl+F4", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Aplicardescontounitrio1")); }},
        {"Alterarvalortotal1", "Alterar valor total", "Ctrl+F5", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalortotal1")); }},
        {"Alterarvalortotaldoltimoitem1", "Alterar valor total do último item", "Ctrl+F6", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalortotaldoltimoitem1")); }},
        {"Alterarvalorunitrio1", "Alterar valor unitário", "Ctrl+F7", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalorunitrio1")); }},
        {"Alterarvalorunitriodoltimoitem1", "Alterar valor unitário do último item", "Ctrl+F8", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarvalorunitriodoltimoitem1")); }},
        {"Alterarquantidade1", "Alterar quantidade", "Ctrl+F9", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarquantidade1")); }},
        {"Alterarquantidadedoltimoitem1", "Alterar quantidade do último item", "Ctrl+F10", true,
         [](TFrmInclusaoVendas& f) { f.ComandoItem(QStringLiteral("Alterarquantidadedoltimoitem1")); }},
        {"Consultarpreo1", "Consultar preço", "Ctrl+F11", true,
         [](TFrmInclusaoVendas&) { AbrirFormTelaVenda("TFrmConsultaPrecoProdutos", "Consultar preço"); }},
        {"Ativarpreogelado1", "Ativar preço gelado", "Ctrl+F12", true,
         [](TFrmInclusaoVendas& f) { f.Venda().precoGelado = true; }},
        {"Selecionarcliente1", "Selecionar cliente", "Alt+F1", true,
         [](TFrmInclusaoVendas& f) { f.PesquisarCliente(); }},
        {"Alterartipodavenda1", "Alterar tipo da venda", "Alt+F2", true,
         [](TFrmInclusaoVendas& f) { f.AlterarTipoVenda(); }},
        {"Cancel1", "Cancelar venda atual", "Alt+F3", true, [](TFrmInclusaoVendas& f) { f.CancelarVenda(); }},
        {"PMSair", "Sai&r", "Alt+F4", true, [](TFrmInclusaoVendas& f) { f.close(); }},
        {"Reimprimirltimavenda1", "Reimprimir última venda", "Alt+F5", true,
         [](TFrmInclusaoVendas& f) {
             if (f.reimprimirUltimaVenda) f.reimprimirUltimaVenda(f);
             else Indisponivel(f);
         }},
        {"Abrirgaveta1", "Abrir gaveta", "Alt+F6", true,
         [](TFrmInclusaoVendas& f) { UFuncoesCaixa::AbrirGavetaCaixa(f.Venda().Banco()); }},
        {"Suspendercaixa1", "Suspender", "Alt+F7", true, [](TFrmInclusaoVendas& f) { f.Suspender(); }},
        {"Sangria1", "Sangria ", "Alt+F8", true,
         [](TFrmInclusaoVendas& f) { UFuncoesCaixa::AbrirSangriaCaixa(MenuCaixaDaTela(), f.Venda().Banco(), true); }},
        {"Suprimento1", "Suprimento", "Alt+F9", true,
         [](TFrmInclusaoVendas& f) {
             UFuncoesCaixa::AbrirSuprimentoCaixa(MenuCaixaDaTela(), f.Venda().Banco(), true);
         }},
        {"Recebimentodecontas1", "Recebimento de contas", "Alt+F10", true,
         [](TFrmInclusaoVendas& f) {
             if (UFuncoesCaixa::StatusCaixaOk(false, true, f.Venda().Banco()))
                 AbrirFormTelaVenda("TFrmRecebimentoConta", "Recebimento de contas");
         }},
        {"Fechamentodecaixa1", "Fechamento", "Alt+F11", true,
         [](TFrmInclusaoVendas& f) { UFuncoesCaixa::AbrirFechamentoCaixa(MenuCaixaDaTela(), f.Venda().Banco()); }},
    };
    return c;
}

namespace {

// A look-up of the screen: table keyed by "codigo", searched by a column.
shell::ConfigPesquisa PesquisaDaTela(const char* tabela, const char* titulo, const char* colunas,
                                     std::initializer_list<const char*> descricoes, const char* coluna, const char* nome,
                                     const char* filtro = "1 = 1")
{
    shell::ConfigPesquisa c;
    c.tabela = QString::fromLatin1(tabela);
    c.chave = QStringLiteral("codigo");
    c.titulo = QString::fromUtf8(titulo);
    c.filtro = QString::fromLatin1(filtro);
    c.colunas = QString::fromLatin1(colunas);
    for (const char* d : descricoes) c.descricoes << QString::fromUtf8(d);
    c.colunaPesquisa = QString::fromLatin1(coluna);
    c.nome = QString::fromLatin1(nome);
    return c;
}

}  // namespace

shell::ConfigPesquisa PesquisaClientesVenda(bool simples)
{
    shell::ConfigPesquisa c = PesquisaDaTela(
        "clientes", "Pesquisa De Clientes", "nome, fantasia, codigo, credito, spc, apelido, credito_compra, obs",
        {"Nome", "Fantasia", "Código", "Credito", "SPC", "Apelido", "Credito Compra", "OBS"},
        simples ? "nome" : "fantasia", "FrmInclusaoVendasPesquisaDados1", "ATIVO = TRUE AND 1 = 1");
    c.tipo = simples ? shell::TPesquisaDadosTipoPesquisa::pdSimples : shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    return c;
}

shell::ConfigPesquisa PesquisaVendedoresVenda()
{
    return PesquisaDaTela("vendedores", "Pesquisa De Vendedores", "nome, codigo", {"Nome", "Código"}, "nome",
                          "FrmInclusaoVendasPesquisaDados2");
}

shell::ConfigPesquisa PesquisaMedicosVenda()
{
    return PesquisaDaTela("medicos", "Pesquisa De Médicos", "nome, codigo, crm, uf", {"Nome", "Código", "CRM", "UF"},
                          "nome", "FrmInclusaoVendasPesquisaMedico");
}

shell::ConfigPesquisa PesquisaVeiculosVenda()
{
    shell::ConfigPesquisa c =
        PesquisaDaTela("veiculos", "Pesquisa De Veiculos", "placa, codigo, marca, modelo, km, frota, codigo_cliente, nome_cliente",
                       {"Placa", "Código", "Marca", "Modelo", "KM", "Frota", "Código Cliente", "Cliente"}, "placa",
                       "PesquisaDadosVeiculo");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    return c;
}

shell::ConfigPesquisa PesquisaMecanicosVenda(const QString& titulo)
{
    shell::ConfigPesquisa c =
        PesquisaDaTela("mecanico", "", "nome, codigo, comissao", {"Nome", "Código", "Comissão"}, "nome", "PesquisaMecanico");
    c.titulo = titulo;
    return c;
}

shell::ConfigPesquisa PesquisaDadosOtica()
{
    return PesquisaDaTela("os", "Pesquisa De Ordens de Serviço", "nome_cliente, codigo", {"Cliente", "Código"},
                          "nome_cliente", "PesquisaDadosOtica");
}

shell::ConfigPesquisa PesquisaServicosVenda()
{
    return PesquisaDaTela("servicos", "Pesquisa De Serviços", "nome, codigo, valor", {"Nome", "Código", "Valor"}, "nome",
                          "FrmInclusaoVendasPesquisaServico");
}

// ---- the rows ----

ModeloItensVenda::ModeloItensVenda(VendaAberta& venda, QObject* parent) : QAbstractTableModel(parent), venda_(venda)
{
}

int ModeloItensVenda::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(venda_.Itens().size()); }
int ModeloItensVenda::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : int(ColunasItens().size()); }

QVariant ModeloItensVenda::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= int(venda_.Itens().size()) || i.column() >= int(ColunasItens().size())) return {};
    const ItemAberto& it = venda_.Itens()[size_t(i.row())];
    const QLatin1String c(ColunasItens()[size_t(i.column())].coluna);
    const bool numero = c != QLatin1String("codigo_string") && c != QLatin1String("nome_produto") &&
                        c != QLatin1String("un") && c != QLatin1String("ncm") && c != QLatin1String("historico") &&
                        c != QLatin1String("descricao_completa_linha") && c != QLatin1String("autorizacao");
    if (role == Qt::TextAlignmentRole)
        return numero ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // The programme's columns stand out in every row, in black on yellow whatever the theme's text.
    const bool programa = c == QLatin1String("autorizacao") || c == QLatin1String("valor_datasus") ||
                          c == QLatin1String("valor_paciente");
    if (role == Qt::BackgroundRole) return programa ? QVariant(QColor(Qt::yellow)) : QVariant();
    if (role == Qt::ForegroundRole) return programa ? QVariant(QColor(Qt::black)) : QVariant();
    // A kit's row names its components in its hint.
    if (role == Qt::ToolTipRole)
        return c == QLatin1String("nome_produto") && it.tipo == QLatin1String("K") && it.codigoProduto > 0
                   ? QVariant(TextoKit(venda_.Banco(), it.codigoProduto, it.linha.qtd))
                   : QVariant();
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const ParametrosVendaTela& p = venda_.Parametros();
    const auto moeda = [](Currency v) { return v.toStringBR(2, true); };
    if (c == QLatin1String("num_item")) return it.linha.numItem;
    if (c == QLatin1String("codigo_string")) return it.codigoString;
    if (c == QLatin1String("nome_produto")) return it.nome;
    if (c == QLatin1String("un")) return it.un;
    if (c == QLatin1String("custo_un")) return it.custoUn.toStringBR(p.linha.casasValorUn, true);
    if (c == QLatin1String("valor_un")) return it.linha.valorUn.toStringBR(p.linha.casasValorUn, true);
    if (c == QLatin1String("qtd")) return it.linha.qtd.toStringBR(p.casasQtd, true);
    if (c == QLatin1String("qtd_comprimidos")) return it.qtdComprimidos.toStringBR(2, true);
    if (c == QLatin1String("comprimento")) return it.comprimento.toStringBR(4, true);
    if (c == QLatin1String("qtd_comprimento")) return it.qtdComprimento.toStringBR(p.casasQtd, true);
    if (c == QLatin1String("qtd_prescrita")) return it.qtdPrescrita.toStringBR(2, true);
    if (c == QLatin1String("valor_fp")) return moeda(it.valorFp);
    if (c == QLatin1String("valor_datasus")) return moeda(it.valorDatasus);
    if (c == QLatin1String("valor_paciente")) return moeda(it.valorPaciente);
    if (c == QLatin1String("autorizacao")) return it.autorizacao;
    if (c == QLatin1String("ml")) return it.ml.toStringBR(2, true);
    if (c == QLatin1String("desconto")) return p.linha.iniciarDescontoPorc ? it.linha.descontoPorc.toStringBR(2, true)
                                                                           : moeda(it.linha.desconto);
    if (c == QLatin1String("valor_total")) return moeda(it.linha.valorTotal);
    if (c == QLatin1String("codigo_cfop")) return it.codigoCfop;
    if (c == QLatin1String("cfop")) return it.cfop;
    if (c == QLatin1String("ncm")) return it.ncm;
    if (c == QLatin1String("historico")) return it.historico;
    if (c == QLatin1String("descricao_completa_linha")) return it.descricaoCompleta;
    return {};
}

namespace {

bool CelulaEditavelItens(const QModelIndex& i, bool totalEditavel, const QSet<QString>& liberadas)
{
    if (!i.isValid() || i.column() >= int(ColunasItens().size())) return false;
    const QLatin1String c(ColunasItens()[size_t(i.column())].coluna);
    return c == QLatin1String("comprimento") || c == QLatin1String("qtd_comprimento") ||
           c == QLatin1String("qtd_comprimidos") || c == QLatin1String("qtd_prescrita") || c == QLatin1String("ml") ||
           c == QLatin1String("codigo_cfop") || c == QLatin1String("desconto") ||
           (c == QLatin1String("valor_total") && totalEditavel) || liberadas.contains(QString(c));
}

}  // namespace

Qt::ItemFlags ModeloItensVenda::flags(const QModelIndex& i) const
{
    const Qt::ItemFlags f = QAbstractTableModel::flags(i);
    return CelulaEditavelItens(i, totalEditavel, colunasLiberadas) ? f | Qt::ItemIsEditable : f;
}

bool ModeloItensVenda::setData(const QModelIndex& i, const QVariant& valor, int role)
{
    if (role != Qt::EditRole || !CelulaEditavelItens(i, totalEditavel, colunasLiberadas) ||
        i.row() >= int(venda_.Itens().size()))
        return false;
    const QLatin1String coluna(ColunasItens()[size_t(i.column())].coluna);
    // The profile cell takes its text as typed (empty is profile 1).
    if (coluna == QLatin1String("codigo_cfop")) {
        venda_.AlterarPerfil(i.row(), valor.toString());
        return true;
    }
    const QString texto = NumeroDaCelula(valor.toString());
    bool ok = true;
    const Decimal d = texto.isEmpty() ? Decimal() : Decimal::fromString(texto, &ok);
    if (!ok) {
        funcoes::Alerta(QStringLiteral("Valor é inválido, verifique!"));
        return false;
    }
    const QLatin1String c = coluna;
    if (c == QLatin1String("ml")) venda_.AlterarMargem(i.row(), d);
    else if (c == QLatin1String("qtd")) venda_.AlterarQuantidade(ModoItem::Atual, i.row(), d);
    else if (c == QLatin1String("valor_un")) venda_.AlterarValorUnitario(ModoItem::Atual, i.row(), d);
    else if (c == QLatin1String("valor_total")) venda_.AlterarValorTotal(ModoItem::Atual, i.row(), d.toCurrency());
    else if (c == QLatin1String("desconto")) venda_.AplicaDescontoUnitario(ModoItem::Atual, i.row(), d);
    else if (c == QLatin1String("comprimento")) venda_.AlterarComprimento(i.row(), d);
    else if (c == QLatin1String("qtd_comprimento")) venda_.AlterarQtdComprimento(i.row(), d);
    else if (c == QLatin1String("qtd_comprimidos")) venda_.AlterarQtdComprimidos(i.row(), d);
    else venda_.AlterarPosologia(i.row(), d);
    emit dataChanged(index(i.row(), 0), index(i.row(), columnCount() - 1));
    return true;
}

QVariant ModeloItensVenda::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || s < 0 || s >= int(ColunasItens().size())) return {};
    const QString legenda = QString::fromUtf8(ColunasItens()[size_t(s)].legenda);
    if (legenda == QLatin1String("Desc.UN")) return legendaDesconto;
    return legenda;
}

void ModeloItensVenda::Recarregar()
{
    beginResetModel();
    endResetModel();
}

// ---- the window ----

TFrmInclusaoVendas::TFrmInclusaoVendas(QSqlDatabase db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(QStringLiteral("FrmInclusaoVendas"));
    setWindowTitle(QStringLiteral("Inclusão de Vendas"));
    resize(1100, 650);
    venda_ = std::make_unique<VendaAberta>(db, funcoes::NumeroEstacao());
    // The sale and the documents pulled into it ask the cashier through the program's boxes.
    venda_->usarInterlocutor(platform::caixas());
    modelo_ = std::make_unique<ModeloItensVenda>(*venda_);
    funcoes::GuardarTeclasDeJanelaFechada();

    // The panels top to bottom, then what they answer: the order the fields are made in is the
    // order Tab walks them.
    auto* raiz = new QVBoxLayout(this);
    montarImagens(raiz);
    montarCliente(raiz);
    montarLinhaVendedor(raiz);
    montarVeiculo(raiz);
    montarLinhaCodigo(raiz);
    montarGradeItens();
    montarPaginas(raiz);
    ligarPaginas();
    montarRodape(raiz);
    montarMenuOpcoes();
    ligarCabecalho();
    ligarDocumentos();
    ligarVeiculo();
    ligarModos();
    instalarFiltros();
    ligarDialogos();
}

// The compact layout's pictures above the header (hidden elsewhere).
void TFrmInclusaoVendas::montarImagens(QVBoxLayout* raiz)
{
    painelImagens_ = new QWidget(this);
    painelImagens_->setObjectName(QStringLiteral("PanelImagensPdv"));
    auto* li = new QHBoxLayout(painelImagens_);
    li->setContentsMargins(0, 0, 0, 0);
    const auto imagem = [this](const char* nome, QSize maximo) {
        auto* l = new QLabel(painelImagens_);
        l->setObjectName(QString::fromLatin1(nome));
        l->setMaximumSize(maximo);
        l->setAlignment(Qt::AlignCenter);
        l->hide();
        return l;
    };
    bannerEsquerdo_ = imagem("BannerFundoPdv", {300, 100});
    logo_ = imagem("LogoPdv", {141, 100});
    bannerCentro_ = imagem("BannerCentroPdv", {600, 100});
    li->addWidget(bannerEsquerdo_);
    li->addWidget(logo_);
    li->addStretch(1);
    li->addWidget(bannerCentro_);
    li->addStretch(1);
    painelImagens_->hide();
    raiz->addWidget(painelImagens_);
}

// The customer's row: its code and name, the status, the person and its CPF or CNPJ; the seller's
// code is made here too, next in the Tab order.
void TFrmInclusaoVendas::montarCliente(QVBoxLayout* raiz)
{
    auto* cab = new QHBoxLayout;
    cliente_ = new QLabel(this);
    cliente_->setObjectName(QStringLiteral("LBCliente"));
    vendedor_ = new QLabel(this);
    vendedor_->setObjectName(QStringLiteral("LBVendedor"));
    tipo_ = new QLabel(this);
    tipo_->setObjectName(QStringLiteral("LBTipoVenda"));
    codigoCliente_ = new QLineEdit(this);
    codigoCliente_->setObjectName(QStringLiteral("codigo_cliente"));
    codigoCliente_->setMaxLength(9);
    codigoCliente_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    codigoCliente_->setMaximumWidth(90);
    codigoVendedor_ = new QLineEdit(this);
    codigoVendedor_->setObjectName(QStringLiteral("codigo_vendedor"));
    codigoVendedor_->setMaxLength(9);
    codigoVendedor_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    codigoVendedor_->setMaximumWidth(90);
    cab->addWidget(new QLabel(QStringLiteral("Cliente:"), this));
    cab->addWidget(codigoCliente_);
    // The code's three buttons: the search (F6), the card and the registry.
    const char* const botoesCliente[3][3] = {{"BTPesquisaCliente", "...", "Pesquisar cliente [F6]"},
                                             {"BTCartaoCliente", "?", "Imprimir a ficha do cliente"},
                                             {"BTCadastroCliente", "+", "Incluir um novo cliente"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(botoesCliente[i][0]));
        b->setText(QString::fromLatin1(botoesCliente[i][1]));
        b->setToolTip(QString::fromUtf8(botoesCliente[i][2]));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { BotaoCliente(i); });
        cab->addWidget(b);
    }
    cab->addWidget(cliente_, 2);
    fisica_ = new QRadioButton(QStringLiteral("Física"), this);
    fisica_->setObjectName(QStringLiteral("RBFisica"));
    juridica_ = new QRadioButton(QStringLiteral("Jurídica"), this);
    juridica_->setObjectName(QStringLiteral("RBJuridica"));
    fisica_->setChecked(true);
    for (QRadioButton* r : {fisica_, juridica_}) r->setFocusPolicy(Qt::NoFocus);
    rotuloCpfCnpj_ = new QLabel(QStringLiteral("CPF"), this);
    rotuloCpfCnpj_->setObjectName(QStringLiteral("LBCPFCNPJ"));
    cpfCnpj_ = new QLineEdit(this);
    cpfCnpj_->setObjectName(QStringLiteral("vr_cpf_cnpj"));
    cpfCnpj_->setMaxLength(18);
    // wide enough for a whole CNPJ with its dots, slash and dash
    cpfCnpj_->setFixedWidth(cpfCnpj_->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999/9999-99")) + 16);
    cpfCnpj_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9./-]*")), this));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("ImagemStatus"));
    status_->setFixedSize(22, 22);
    cab->addWidget(status_);
    cab->addWidget(fisica_);
    cab->addWidget(juridica_);
    cab->addWidget(rotuloCpfCnpj_);
    cab->addWidget(cpfCnpj_);
    raiz->addLayout(cab);
}

// The seller, the document and emission date, the fiscal mode; the programme's doctor below.
void TFrmInclusaoVendas::montarLinhaVendedor(QVBoxLayout* raiz)
{
    auto* cab2 = new QHBoxLayout;
    cab2->addWidget(new QLabel(QStringLiteral("Vendedor:"), this));
    cab2->addWidget(codigoVendedor_);
    cab2->addWidget(vendedor_, 1);
    cab2->addWidget(montarPainelDocumento());
    montarPainelFarmacia();
    cab2->addWidget(new QLabel(QStringLiteral("Lançamento:"), this));
    np_ = new QButtonGroup(this);
    np_->setObjectName(QStringLiteral("np"));
    for (const char* m : {"C", "P", "S", "N"}) {
        auto* r = new QRadioButton(QString::fromLatin1(m), this);
        r->setObjectName(QStringLiteral("np") + QString::fromLatin1(m));
        r->setFocusPolicy(Qt::NoFocus);
        np_->addButton(r);
        cab2->addWidget(r);
    }
    lancamento_ = new QLabel(this);
    lancamento_->setObjectName(QStringLiteral("LBLancamento"));
    cab2->addWidget(lancamento_);
    cab2->addWidget(tipo_);
    raiz->addLayout(cab2);
    // The programme's doctor on a row of its own (a pharmacy shows it).
    raiz->addWidget(painelFarmacia_);
}

// The document typed for the sale and its emission date.
QWidget* TFrmInclusaoVendas::montarPainelDocumento()
{
    painelDocumento_ = new QWidget(this);
    painelDocumento_->setObjectName(QStringLiteral("PanelDocumentoEmissao"));
    auto* ld = new QHBoxLayout(painelDocumento_);
    ld->setContentsMargins(0, 0, 0, 0);
    documento_ = new QLineEdit(painelDocumento_);
    documento_->setObjectName(QStringLiteral("documento"));
    documento_->setMaxLength(9);
    documento_->setMaximumWidth(90);
    emissao_ = new QDateEdit(painelDocumento_);
    emissao_->setObjectName(QStringLiteral("emissao"));
    emissao_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // today until the sale's own date is read (an empty date edit reads 01/01/2000)
    emissao_->setDate(UFuncoesCaixa::RelogioNegocio::Hoje());
    emissao_->setEnabled(false);
    ld->addWidget(new QLabel(QStringLiteral("Documento:"), painelDocumento_));
    ld->addWidget(documento_);
    ld->addWidget(new QLabel(QStringLiteral("Emissão:"), painelDocumento_));
    ld->addWidget(emissao_);
    return painelDocumento_;
}

// The popular-pharmacy programme's doctor and prescription date (hidden until a pharmacy shows it).
void TFrmInclusaoVendas::montarPainelFarmacia()
{
    painelFarmacia_ = new QWidget(this);
    painelFarmacia_->setObjectName(QStringLiteral("PanelFarmacia"));
    painelFarmacia_->setToolTip(QStringLiteral("Informações farmácia popular"));
    auto* lf = new QHBoxLayout(painelFarmacia_);
    lf->setContentsMargins(0, 0, 0, 0);
    codigoMedico_ = new QLineEdit(painelFarmacia_);
    codigoMedico_->setObjectName(QStringLiteral("codigo_medico"));
    codigoMedico_->setMaxLength(9);
    codigoMedico_->setMaximumWidth(70);
    codigoMedico_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    nomeMedico_ = new QLabel(painelFarmacia_);
    nomeMedico_->setObjectName(QStringLiteral("nome_medico"));
    dataPrescricao_ = new QDateEdit(painelFarmacia_);
    dataPrescricao_->setObjectName(QStringLiteral("data_prescricao"));
    dataPrescricao_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // No prescription date yet shows blank (its lowest date), never a date the sale does not hold.
    dataPrescricao_->setMinimumDate(QDate(1900, 1, 1));
    dataPrescricao_->setSpecialValueText(QStringLiteral(" "));
    dataPrescricao_->setDate(dataPrescricao_->minimumDate());
    platform::DigitacaoDeData(dataPrescricao_);
    lf->addWidget(new QLabel(QStringLiteral("Médico:"), painelFarmacia_));
    lf->addWidget(codigoMedico_);
    lf->addWidget(nomeMedico_, 1);
    lf->addWidget(new QLabel(QStringLiteral("Prescrição:"), painelFarmacia_));
    lf->addWidget(dataPrescricao_);
    painelFarmacia_->hide();
}

// The vehicle served and its mechanic or electrician (a workshop, a fuel station).
void TFrmInclusaoVendas::montarVeiculo(QVBoxLayout* raiz)
{
    painelVeiculo_ = new QWidget(this);
    painelVeiculo_->setObjectName(QStringLiteral("PanelInformacoesVeiculo"));
    auto* lv = new QHBoxLayout(painelVeiculo_);
    lv->setContentsMargins(0, 0, 0, 0);
    grupoVeiculo_ = new QGroupBox(QStringLiteral("Informações veículo"), painelVeiculo_);
    grupoVeiculo_->setObjectName(QStringLiteral("GBVeiculos"));
    auto* lgv = new QHBoxLayout(grupoVeiculo_);
    lgv->setContentsMargins(6, 2, 6, 2);
    const auto caixa = [this](QWidget* pai, const char* nome, int tamanho, int largura) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        e->setMaximumWidth(largura);
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) e->setText(t.toUpper());
        });
        return e;
    };
    placa_ = caixa(grupoVeiculo_, "PLACA", 8, 100);
    pesquisaPlaca_ = new QToolButton(grupoVeiculo_);
    pesquisaPlaca_->setObjectName(QStringLiteral("PesquisaPlaca"));
    pesquisaPlaca_->setText(QStringLiteral("..."));
    pesquisaPlaca_->setToolTip(QStringLiteral("Pesquisar veículo [F6]"));
    pesquisaPlaca_->setFocusPolicy(Qt::NoFocus);
    km_ = caixa(grupoVeiculo_, "KM", 10, 90);
    km_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[,.]?[0-9]{0,2}")), this));
    rotuloModelo_ = new QLabel(QStringLiteral("Modelo:"), grupoVeiculo_);
    modeloVeiculo_ = caixa(grupoVeiculo_, "Modelo", 40, 220);
    rotuloComplemento_ = new QLabel(QStringLiteral("Complemento:"), grupoVeiculo_);
    complemento_ = caixa(grupoVeiculo_, "complemento", 15, 140);
    lgv->addWidget(new QLabel(QStringLiteral("Placa:"), grupoVeiculo_));
    lgv->addWidget(placa_);
    lgv->addWidget(pesquisaPlaca_);
    lgv->addWidget(new QLabel(QStringLiteral("KM:"), grupoVeiculo_));
    lgv->addWidget(km_);
    lgv->addWidget(rotuloModelo_);
    lgv->addWidget(modeloVeiculo_);
    lgv->addWidget(rotuloComplemento_);
    lgv->addWidget(complemento_);
    grupoMecanico_ = new QGroupBox(QStringLiteral("Informações mecânico"), painelVeiculo_);
    grupoMecanico_->setObjectName(QStringLiteral("GBMecanico"));
    auto* lgm = new QHBoxLayout(grupoMecanico_);
    lgm->setContentsMargins(6, 2, 6, 2);
    codigoMecanico_ = caixa(grupoMecanico_, "codigo_mecanico", 9, 70);
    codigoMecanico_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    codigoMecanico_->setPlaceholderText(QStringLiteral("[F6]"));
    nomeMecanico_ = new QLabel(grupoMecanico_);
    nomeMecanico_->setObjectName(QStringLiteral("nome_mecanico"));
    nomeMecanico_->setMinimumWidth(160);
    lgm->addWidget(new QLabel(QStringLiteral("Código:"), grupoMecanico_));
    lgm->addWidget(codigoMecanico_);
    lgm->addWidget(nomeMecanico_, 1);
    lv->addWidget(grupoVeiculo_);
    lv->addWidget(grupoMecanico_, 1);
    painelVeiculo_->hide();
    raiz->addWidget(painelVeiculo_);
}

// The product code typed and the last item's name.
void TFrmInclusaoVendas::montarLinhaCodigo(QVBoxLayout* raiz)
{
    auto* linhaCodigo = new QHBoxLayout;
    auto* rotulo = new QLabel(QStringLiteral("Código:"), this);
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("EditCodigoProduto"));
    codigo_->setPlaceholderText(QStringLiteral("Tecle [F6] Para Pesquisar"));
    rotulo->setBuddy(codigo_);
    ultimo_ = new QLabel(this);
    ultimo_->setObjectName(QStringLiteral("EditNomeProduto"));
    linhaCodigo->addWidget(rotulo);
    linhaCodigo->addWidget(codigo_, 1);
    linhaCodigo->addWidget(ultimo_, 2);
    raiz->addLayout(linhaCodigo);
}

// The items' grid, with the picture shown over it for a moment.
void TFrmInclusaoVendas::montarGradeItens()
{
    grade_ = new QTableView(this);
    grade_->setObjectName(QStringLiteral("GridTmpVendas2"));
    grade_->setModel(modelo_.get());
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the length, pieces, tablets and dosage cells edit (typed into, or double-clicked).
    grade_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    grade_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    grade_->horizontalHeader()->setSectionResizeMode(int(ColunasItens().size()) - 1, QHeaderView::Stretch);
    // A column is at least as wide as its caption ("VALOR PACIENTE" was cut at both ends).
    for (int c = 0; c < int(ColunasItens().size()) - 1; ++c)
        if (c != 2)
            grade_->horizontalHeader()->resizeSection(
                c, std::max(grade_->horizontalHeader()->defaultSectionSize(), grade_->horizontalHeader()->sectionSizeHint(c)));
    grade_->verticalHeader()->hide();
    imagemProduto_ = new QLabel(grade_);
    imagemProduto_->setObjectName(QStringLiteral("imagem_Produto"));
    imagemProduto_->setFixedSize(300, 100);
    imagemProduto_->setAlignment(Qt::AlignCenter);
    imagemProduto_->hide();
    ocultarImagem_ = new QTimer(this);
    ocultarImagem_->setObjectName(QStringLiteral("Time_Mostra_Image"));
    ocultarImagem_->setSingleShot(true);
    ocultarImagem_->setInterval(3500);
}

// The products, services, lot and grid pages ("[F8]" to "[F11]").
void TFrmInclusaoVendas::montarPaginas(QVBoxLayout* raiz)
{
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName(QStringLiteral("PGProdutoseServicos"));
    paginas_->setFocusPolicy(Qt::NoFocus);
    paginas_->addTab(grade_, QStringLiteral("[F8] - Produtos"));
    montarPaginaServicos();
    montarPaginaLote();
    montarPaginaGrade();
    raiz->addWidget(paginas_, 1);
}

// The services page: the code typed and the services of the sale.
void TFrmInclusaoVendas::montarPaginaServicos()
{
    auto* paginaServicos = new QWidget(paginas_);
    auto* ls = new QVBoxLayout(paginaServicos);
    auto* linhaServico = new QHBoxLayout;
    codigoServico_ = new QLineEdit(paginaServicos);
    codigoServico_->setObjectName(QStringLiteral("codigo_servico"));
    codigoServico_->setMaximumWidth(120);
    codigoServico_->setPlaceholderText(QStringLiteral("Tecle [F6] Para Pesquisar"));
    linhaServico->addWidget(new QLabel(QStringLiteral("Serviço:"), paginaServicos));
    linhaServico->addWidget(codigoServico_);
    linhaServico->addStretch(1);
    ls->addLayout(linhaServico);
    servicos_ = new QTableWidget(0, 5, paginaServicos);
    servicos_->setObjectName(QStringLiteral("GridServicos"));
    servicos_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Serviço"), QStringLiteral("QTD"),
                                          QStringLiteral("Valor"), QStringLiteral("Valor Total")});
    servicos_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed);
    servicos_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    servicos_->verticalHeader()->hide();
    ls->addWidget(servicos_, 1);
    paginas_->addTab(paginaServicos, QStringLiteral("[F9] - Serviços"));
}

// The lot page: the product's lots, the quantity taken from one and the lots of the item.
void TFrmInclusaoVendas::montarPaginaLote()
{
    auto* paginaLote = new QWidget(paginas_);
    auto* ll = new QVBoxLayout(paginaLote);
    legendaLote_ = new QLabel(QStringLiteral("Lote\\Estoque\\Fabricação\\Validade"), paginaLote);
    legendaLote_->setObjectName(QStringLiteral("LBLote"));
    auto* linhaLote = new QHBoxLayout;
    lote_ = new QComboBox(paginaLote);
    lote_->setObjectName(QStringLiteral("lote"));
    lote_->setMinimumWidth(320);
    qtdLote_ = new QLineEdit(paginaLote);
    qtdLote_->setObjectName(QStringLiteral("qtd_lote"));
    qtdLote_->setMaximumWidth(90);
    qtdLote_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[,.]?[0-9]{0,3}")), this));
    auto* incluirLote = new QPushButton(QStringLiteral("Incluir"), paginaLote);
    incluirLote->setObjectName(QStringLiteral("incluir_lote"));
    incluirLote->setToolTip(QStringLiteral("Incluir Lote!"));
    incluirLote->setAutoDefault(false);
    linhaLote->addWidget(legendaLote_);
    linhaLote->addWidget(lote_, 1);
    linhaLote->addWidget(new QLabel(QStringLiteral("QTD"), paginaLote));
    linhaLote->addWidget(qtdLote_);
    linhaLote->addWidget(incluirLote);
    ll->addLayout(linhaLote);
    listaLote_ = new QTableWidget(0, 3, paginaLote);
    listaLote_->setObjectName(QStringLiteral("GridLote"));
    listaLote_->setHorizontalHeaderLabels({QStringLiteral("Lote"), QStringLiteral("QTD"), QStringLiteral("Entregue")});
    listaLote_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaLote_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listaLote_->horizontalHeader()->setStretchLastSection(true);
    listaLote_->verticalHeader()->hide();
    listaLote_->setToolTip(QStringLiteral("[Del] exclui o lote selecionado"));
    ll->addWidget(listaLote_, 1);
    paginas_->addTab(paginaLote, QStringLiteral("[F10] - Lote"));
    connect(incluirLote, &QPushButton::clicked, this, &TFrmInclusaoVendas::IncluirLoteClick);
}

// The grid page: size, colour and quantity, and the grid of the item.
void TFrmInclusaoVendas::montarPaginaGrade()
{
    auto* paginaGrade = new QWidget(paginas_);
    auto* lg = new QVBoxLayout(paginaGrade);
    auto* linhaGrade = new QHBoxLayout;
    tamanho_ = new QComboBox(paginaGrade);
    tamanho_->setObjectName(QStringLiteral("codigo_tamanho"));
    cor_ = new QComboBox(paginaGrade);
    cor_->setObjectName(QStringLiteral("codigo_cor"));
    qtdGrade_ = new QSpinBox(paginaGrade);
    qtdGrade_->setObjectName(QStringLiteral("qtd"));
    qtdGrade_->setRange(0, 999999);
    auto* incluirGrade = new QPushButton(QStringLiteral("Incluir"), paginaGrade);
    incluirGrade->setObjectName(QStringLiteral("incluir_grade"));
    incluirGrade->setToolTip(QStringLiteral("Incluir Grade!"));
    incluirGrade->setAutoDefault(false);
    linhaGrade->addWidget(new QLabel(QStringLiteral("Tamanho"), paginaGrade));
    linhaGrade->addWidget(tamanho_, 1);
    linhaGrade->addWidget(new QLabel(QStringLiteral("Cor"), paginaGrade));
    linhaGrade->addWidget(cor_, 1);
    linhaGrade->addWidget(new QLabel(QStringLiteral("QTD"), paginaGrade));
    linhaGrade->addWidget(qtdGrade_);
    linhaGrade->addWidget(incluirGrade);
    lg->addLayout(linhaGrade);
    listaGrade_ = new QTableWidget(0, 3, paginaGrade);
    listaGrade_->setObjectName(QStringLiteral("VW_GRID_PRODUTOGRADE"));
    listaGrade_->setHorizontalHeaderLabels({QStringLiteral("Descrição Cor"), QStringLiteral("Tamanho"), QStringLiteral("QTD")});
    listaGrade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listaGrade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listaGrade_->horizontalHeader()->setStretchLastSection(true);
    listaGrade_->verticalHeader()->hide();
    listaGrade_->setToolTip(QStringLiteral("[Del] exclui a grade selecionada"));
    lg->addWidget(listaGrade_, 1);
    paginas_->addTab(paginaGrade, QStringLiteral("[F11] - Grade"));
    connect(incluirGrade, &QPushButton::clicked, this, &TFrmInclusaoVendas::IncluirGradeClick);
}

// What the pages and the items' grid answer: the page changed, a click, the lots and services edited.
void TFrmInclusaoVendas::ligarPaginas()
{
    connect(paginas_, &QTabWidget::currentChanged, this, &TFrmInclusaoVendas::paginaMudou);
    connect(ocultarImagem_, &QTimer::timeout, imagemProduto_, &QWidget::hide);
    connect(grade_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.row() < int(venda_->Itens().size())) mostrarImagemProduto(venda_->Itens()[size_t(i.row())].codigoProduto);
    });
    // With the focus held on the code, the cursor moved onto an item's description, which is not
    // typed over, goes back to the code box.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        if (!venda_ || !venda_->Parametros().travarFocoCodigo || !atual.isValid() || !grade_->hasFocus() ||
            atual.column() >= int(ColunasItens().size()))
            return;
        if (QLatin1String(ColunasItens()[size_t(atual.column())].coluna) != QLatin1String("nome_produto") ||
            modelo_->flags(atual).testFlag(Qt::ItemIsEditable))
            return;
        codigo_->setFocus();
    });
    // The delivered box of a lot row, ticked by Space or a click.
    connect(listaLote_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (preenchendoLote_ || item->column() != 2) return;
        const QTableWidgetItem* lt = listaLote_->item(item->row(), 0);
        if (lt) venda_->MarcarLoteEntregue(lt->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
    connect(codigoServico_, &QLineEdit::returnPressed, this, [this] {
        const QString t = codigoServico_->text().trimmed();
        codigoServico_->clear();
        if (!t.isEmpty()) venda_->IncluirServico(t.toInt());
        carregarServicos();
        Atualizar();
    });
    connect(servicos_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (preenchendoServicos_ || (item->column() != 2 && item->column() != 3)) return;
        const auto d = LerValor(NumeroDaCelula(item->text()));
        const int linha = item->row(), coluna = item->column();
        if (!d) funcoes::Alerta(QStringLiteral("Valor é inválido, verifique!"));
        else if (coluna == 2) venda_->AlterarQtdServico(linha, *d);
        else venda_->AlterarValorServico(linha, d->toCurrency());
        QTimer::singleShot(0, this, [this, linha, coluna] {
            carregarServicos();
            Atualizar();
            servicos_->setCurrentCell(linha, coluna);
        });
    });
}

// The foot: the include, delete, options and payment buttons, the last notice and the total.
void TFrmInclusaoVendas::montarRodape(QVBoxLayout* raiz)
{
    auto* rodape = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral("[F2] - Incluir"), this);
    auto* excluir = new QPushButton(QStringLiteral("[F3] - Excluir"), this);
    auto* botaoOpcoes = new QPushButton(QStringLiteral("[F12] - Opções"), this);
    pagto_ = new QPushButton(QStringLiteral("[Alt + P] - Pagto"), this);
    pagto_->setObjectName(QStringLiteral("Pagtos"));
    for (QPushButton* b : {incluir, excluir, botaoOpcoes, pagto_}) b->setFocusPolicy(Qt::NoFocus);
    total_ = new QLabel(this);
    total_->setObjectName(QStringLiteral("LBTotal"));
    QFont f = total_->font();
    f.setPointSize(f.pointSize() * 2);
    f.setBold(true);
    total_->setFont(f);
    // Room for a large sale's total, whatever text it shows first.
    total_->setMinimumWidth(QFontMetrics(f).horizontalAdvance(QStringLiteral("Total R$ 000.000,00  ")));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(incluir);
    rodape->addWidget(excluir);
    rodape->addWidget(botaoOpcoes);
    rodape->addWidget(pagto_);
    // what the counter last heard: the sale posted (whatever closed the payment), the server back
    aviso_ = new QLabel(this);
    aviso_->setObjectName(QStringLiteral("LBAviso"));
    aviso_->setStyleSheet(QStringLiteral("color:#0B5E20; font-weight:bold"));
    rodape->addWidget(aviso_, 1);
    rodape->addWidget(total_);
    raiz->addLayout(rodape);
    connect(incluir, &QPushButton::clicked, this, [this] { codigo_->setFocus(); });
    connect(excluir, &QPushButton::clicked, this, [this] { ExcluirItemAtual(); });
    connect(botaoOpcoes, &QPushButton::clicked, this,
            [this] { opcoes_->popup(mapToGlobal(QPoint(width() / 2, height() / 2))); });
    connect(pagto_, &QPushButton::clicked, this, &TFrmInclusaoVendas::PagtosClick);
}

// The options menu (F12), each command on its key wherever the focus is in the screen.
void TFrmInclusaoVendas::montarMenuOpcoes()
{
    opcoes_ = new QMenu(this);
    opcoes_->setObjectName(QStringLiteral("PMOpcoes"));
    for (const ComandoTela& c : ComandosTelaVenda()) {
        QAction* a = opcoes_->addAction(QString::fromUtf8(c.legenda));
        a->setObjectName(QString::fromLatin1(c.componente));
        a->setShortcut(QKeySequence(QString::fromLatin1(c.atalho)));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        // Out of the menu in every layout, but its key stays: F1 asks the popular-pharmacy programme
        // (a hidden action would take its shortcut away with it).
        if (qstrcmp(c.componente, "SolicitaoFarmciaPopular1") == 0) opcoes_->removeAction(a);
        const QString componente = a->objectName();
        connect(a, &QAction::triggered, this, [this, componente] { Executar(componente); });
    }
}

// The product, customer and seller codes, taken by Enter or by leaving their boxes.
void TFrmInclusaoVendas::ligarCabecalho()
{
    connect(codigo_, &QLineEdit::returnPressed, this, &TFrmInclusaoVendas::IncluirCodigo);
    // A failed look-up clears the code and keeps the cursor in its box.
    // The box a look-up may open takes the focus from the field, which then reports it was left:
    // while one code is being taken the fields' leaving is not heard.
    connect(codigoCliente_, &QLineEdit::returnPressed, this, [this] {
        if (cabecalhoEmCurso_) return;
        cabecalhoEmCurso_ = true;
        if (!venda_->SelecionarCliente(codigoCliente_->text().toInt())) codigoCliente_->clear();
        else if (venda_->Parametros().ramoAtividade == 5 && !painelVeiculo_->isHidden()) placa_->setFocus();
        else codigo_->setFocus();
        cabecalhoEmCurso_ = false;
        Atualizar();
    });
    connect(codigoVendedor_, &QLineEdit::returnPressed, this, [this] {
        if (cabecalhoEmCurso_) return;
        cabecalhoEmCurso_ = true;
        if (venda_->SelecionarVendedor(codigoVendedor_->text().toInt())) codigoCliente_->setFocus();
        else codigoVendedor_->clear();
        cabecalhoEmCurso_ = false;
        Atualizar();
    });
    // Left by Tab or a click, the code typed is taken where the cursor went (Enter is the handler
    // above); passing by the code already taken changes nothing.
    const auto aoSair = [this](QLineEdit* campo, int CabecalhoAberto::*atual, bool (VendaAberta::*selecionar)(int)) {
        connect(campo, &QLineEdit::editingFinished, this, [this, campo, atual, selecionar] {
            const int codigo = campo->text().toInt();
            if (cabecalhoEmCurso_ || campo->hasFocus() || codigo == venda_->Cabecalho().*atual) return;
            cabecalhoEmCurso_ = true;
            if (!(venda_.get()->*selecionar)(codigo)) campo->clear();
            cabecalhoEmCurso_ = false;
            Atualizar();
        });
    };
    aoSair(codigoCliente_, &CabecalhoAberto::codigoCliente, &VendaAberta::SelecionarCliente);
    aoSair(codigoVendedor_, &CabecalhoAberto::codigoVendedor, &VendaAberta::SelecionarVendedor);
    aoSair(codigoMecanico_, &CabecalhoAberto::codigoMecanico, &VendaAberta::SelecionarMecanico);
}

// The customer's document, the sale's document and date, the doctor and the prescription date.
void TFrmInclusaoVendas::ligarDocumentos()
{
    // The document of the customer: an empty one moves on to the items, a valid CPF too.
    connect(cpfCnpj_, &QLineEdit::returnPressed, this, [this] {
        if (venda_->Cabecalho().codigoCliente <= 0) {
            codigoCliente_->setFocus();
            return;
        }
        const bool vazio = cpfCnpj_->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).isEmpty();
        const bool valido = venda_->DefinirCpfCnpj(cpfCnpj_->text());
        if (!valido) cpfCnpj_->clear();
        else if (vazio || venda_->Cabecalho().pessoa != QLatin1String("J")) codigo_->setFocus();
        Atualizar();
    });
    // A refused or rewritten document keeps the cursor in its box ("007" shows as 7).
    connect(documento_, &QLineEdit::returnPressed, this, [this] {
        const bool aceito = venda_->DefinirDocumento(documento_->text());
        const int d = venda_->Cabecalho().documento;
        documento_->setText(d > 0 ? QString::number(d) : QString());
        if (aceito) codigo_->setFocus();
        Atualizar();
    });
    connect(emissao_, &QDateEdit::editingFinished, this, [this] { venda_->DefinirEmissao(emissao_->date()); });
    // Enter or leaving the field (Tab, a click) takes the code typed; passing by the doctor already
    // taken changes nothing (its prescription date stays as typed).
    connect(codigoMedico_, &QLineEdit::editingFinished, this, [this] {
        const int codigo = codigoMedico_->text().toInt();
        if (medicoEmCurso_) return;
        if (codigo == venda_->Cabecalho().codigoMedico) {
            // Enter on the doctor already taken still moves on to the prescription date
            if (codigo > 0 && codigoMedico_->hasFocus()) dataPrescricao_->setFocus();
            return;
        }
        medicoEmCurso_ = true;
        const bool emEnter = codigoMedico_->hasFocus();
        if (venda_->SelecionarMedico(codigo) && venda_->Cabecalho().codigoMedico > 0) {
            if (emEnter) dataPrescricao_->setFocus();
        } else {
            codigoMedico_->clear();
        }
        medicoEmCurso_ = false;
        Atualizar();
    });
    connect(dataPrescricao_, &QDateEdit::editingFinished, this,
            [this] {
                const QDate d = dataPrescricao_->date();
                venda_->DefinirDataPrescricao(d == dataPrescricao_->minimumDate() ? QDate() : d);
            });
}

// The vehicle's fields and the mechanic's code.
void TFrmInclusaoVendas::ligarVeiculo()
{
    // The plate finds the vehicle where the station keeps them (its search button shown); Enter
    // moves through mileage, model and complement to the items.
    connect(placa_, &QLineEdit::returnPressed, this, [this] {
        const bool procurar = layout_.visivel(AlvoLayout::Painel, QStringLiteral("PesquisaPlaca"));
        if (venda_->SelecionarPlaca(placa_->text(), procurar)) km_->setFocus();
        else placa_->clear();
        Atualizar();
    });
    connect(pesquisaPlaca_, &QToolButton::clicked, this, &TFrmInclusaoVendas::PesquisarVeiculo);
    for (QLineEdit* e : {km_, modeloVeiculo_, complemento_})
        connect(e, &QLineEdit::editingFinished, this, &TFrmInclusaoVendas::gravarDadosVeiculo);
    connect(km_, &QLineEdit::returnPressed, this, [this] {
        if (!modeloVeiculo_->isHidden()) modeloVeiculo_->setFocus();
        else complemento_->setFocus();
    });
    connect(modeloVeiculo_, &QLineEdit::returnPressed, this, [this] {
        if (venda_->Parametros().incluirMecanico) codigo_->setFocus();
        else complemento_->setFocus();
    });
    connect(complemento_, &QLineEdit::returnPressed, this, [this] {
        if (venda_->Parametros().ramoAtividade != 5 && !grupoMecanico_->isHidden()) codigoMecanico_->setFocus();
        else codigo_->setFocus();
    });
    connect(codigoMecanico_, &QLineEdit::returnPressed, this, [this] {
        if (venda_->SelecionarMecanico(codigoMecanico_->text().toInt())) codigo_->setFocus();
        else codigoMecanico_->clear();
        Atualizar();
    });
}

// The fiscal mode and the person chosen, the code typed upper-case, the sale's changes shown and
// the server back said.
void TFrmInclusaoVendas::ligarModos()
{
    connect(np_, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* b) {
        venda_->DefinirModoFiscal(b->text());
        Atualizar();
    });
    connect(fisica_, &QRadioButton::clicked, this, [this] {
        venda_->DefinirPessoa(QStringLiteral("F"));
        Atualizar();
    });
    connect(juridica_, &QRadioButton::clicked, this, [this] {
        venda_->DefinirPessoa(QStringLiteral("J"));
        Atualizar();
    });
    connect(codigo_, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) codigo_->setText(t.toUpper());
    });
    venda_->aoMudar = [this] { Atualizar(); };
    // the server back: said where the cashier looks
    if (BancoDados)
        connect(BancoDados, &TBancoDados::Reconectado, this, [this] { Informar(TBancoDados::MensagemReconectado()); });
}

// The fields whose keys the screen reads first (eventFilter).
void TFrmInclusaoVendas::instalarFiltros()
{
    codigo_->installEventFilter(this);
    codigoCliente_->installEventFilter(this);
    codigoVendedor_->installEventFilter(this);
    cpfCnpj_->installEventFilter(this);
    documento_->installEventFilter(this);
    codigoMedico_->installEventFilter(this);
    dataPrescricao_->installEventFilter(this);
    placa_->installEventFilter(this);
    codigoMecanico_->installEventFilter(this);
    codigoServico_->installEventFilter(this);
    lote_->installEventFilter(this);
    connect(qtdLote_, &QLineEdit::returnPressed, this, &TFrmInclusaoVendas::IncluirLoteClick);
    listaGrade_->installEventFilter(this);
    listaLote_->installEventFilter(this);
    servicos_->installEventFilter(this);
    grade_->installEventFilter(this);
}

// The look-ups and windows the open sale opens through the screen.
void TFrmInclusaoVendas::ligarDialogos()
{
    pesquisar = [this](const shell::ConfigPesquisa& c) { return shell::ExecutarPesquisa(db_, c, this, true); };
    consultarSpc = [](const QVariantMap& cliente) { registries::TFrmConsultaSPC::Abrir(cliente); };
    analisarCredito = [this](int codigo) {
        registries::RodarAnaliseCredito(codigo, UFuncoesCaixa::RelogioNegocio::Hoje(), db_, this);
    };
    // the general product dialog, through the screen's look-up runner
    pesquisarProduto = [this]() -> std::optional<QString> {
        const auto r = pesquisar ? pesquisar(UFuncoesGerais::ConfigPesquisaProdutos(venda_->Parametros().pesquisaAvancadaProdutos))
                                 : std::optional<QSqlRecord>();
        if (!r || r->value(QStringLiteral("codigo")).isNull()) return std::nullopt;
        return r->value(QStringLiteral("codigo")).toString();
    };
    venda_->escolherTabelaPreco = [this](qint64 codigo,
                                         const std::vector<LinhaTabelaPrecoVenda>&) -> std::optional<LinhaTabelaPrecoVenda> {
        TFrmTabelaPrecos t(db_, pesquisa::TabelasPrecoProduto(codigo), this);
        t.exec();
        const int linha = t.LinhaAtual();
        if (!t.Confirma || linha < 0) return std::nullopt;
        const ModeloPesquisa* m = t.TabelaPrecos();
        LinhaTabelaPrecoVenda l;
        l.preco = Currency::fromString(m->Valor(linha, QStringLiteral("preco")).toString());
        l.qtd = Decimal::fromString(m->Valor(linha, QStringLiteral("qtd")).toString());
        l.tabela = m->Valor(linha, QStringLiteral("tabela")).toString();
        l.comissao = Currency::fromString(m->Valor(linha, QStringLiteral("comissao")).toString());
        return l;
    };
    imprimirCartaoCliente = [this](int codigo) { shell::ConsultaCadastroCliente(db_, codigo); };
    abrirCadastroCliente = [](int codigo) {
        shell::AbrirForm(QStringLiteral("TFrmCadastroClientes"), shell::vUserControl(),
                         QStringLiteral("Cadastro de Clientes"), [codigo](QWidget* w) {
                             auto* f = qobject_cast<registries::FormRegistro*>(w);
                             if (!f) return;
                             // prepared first, so that showing it keeps the customer found and its page
                             f->Preparar();
                             if (codigo <= 0) {
                                 // a new customer, typed from its name: the walk-in one is never renamed
                                 f->MostrarCadastro();
                                 if (QPushButton* b = f->Botao(QStringLiteral("incluir"))) b->click();
                                 // once the window shows, whatever it focuses on its own first
                                 QTimer::singleShot(0, f, [f] {
                                     if (QWidget* nome = f->Editor(QStringLiteral("nome"))) nome->setFocus();
                                 });
                                 return;
                             }
                             f->CampoPesquisa()->setCurrentIndex(0);
                             f->ChavePesquisa()->setText(QString::number(codigo));
                             f->Pesquisar();
                             f->MostrarCadastro();
                             if (QPushButton* b = f->Botao(QStringLiteral("alterar"))) b->click();
                         });
    };
}

QWidget* TFrmInclusaoVendas::Painel(const QString& nome) const
{
    if (nome == QLatin1String("PanelFarmacia")) return painelFarmacia_;
    if (nome == QLatin1String("PanelDocumentoEmissao")) return painelDocumento_;
    if (nome == QLatin1String("PanelInformacoesVeiculo")) return painelVeiculo_;
    if (nome == QLatin1String("GBVeiculos")) return grupoVeiculo_;
    if (nome == QLatin1String("GBMecanico")) return grupoMecanico_;
    return nullptr;
}

void TFrmInclusaoVendas::montarModoFiscal()
{
    const QStringList opcoes = OpcoesDoModoFiscal(vSAT, vNFCe, venda_->Parametros().ramoAtividade).opcoes;
    for (QAbstractButton* b : np_->buttons()) b->setVisible(opcoes.contains(b->text()));
}

TFrmInclusaoVendas::~TFrmInclusaoVendas()
{
    // Closing the window takes the focus out of the field that holds it, whose leaving would then
    // reach a sale already destroyed: from here on nothing of the children is heard.
    for (QObject* o : findChildren<QObject*>()) QObject::disconnect(o, nullptr, this, nullptr);
    if (venda_) venda_->aoMudar = {};
}

void TFrmInclusaoVendas::AplicarLayout(const Layout& l)
{
    layout_ = l;
    modelo_->legendaDesconto = l.legendaDesconto;
    for (int i = 0; i < int(ColunasItens().size()); ++i)
        grade_->setColumnHidden(i, !l.visivel(AlvoLayout::Coluna, QString::fromUtf8(ColunasItens()[size_t(i)].legenda)));
    for (QAction* a : opcoes_->actions())
        if (!l.visivel(AlvoLayout::Menu, a->objectName())) a->setVisible(false);
    grade_->verticalHeader()->setVisible(false);
    painelFarmacia_->setVisible(l.visivel(AlvoLayout::Painel, QStringLiteral("PanelFarmacia")));
    painelDocumento_->setVisible(l.visivel(AlvoLayout::Painel, QStringLiteral("PanelDocumentoEmissao")));
    painelVeiculo_->setVisible(l.visivel(AlvoLayout::Painel, QStringLiteral("PanelInformacoesVeiculo")));
    grupoVeiculo_->setVisible(l.visivel(AlvoLayout::Painel, QStringLiteral("GBVeiculos")));
    grupoMecanico_->setVisible(l.visivel(AlvoLayout::Painel, QStringLiteral("GBMecanico")));
    if (!l.legendaMecanico.isEmpty()) grupoMecanico_->setTitle(l.legendaMecanico);
    const bool modelo = l.visivel(AlvoLayout::Painel, QStringLiteral("Modelo"));
    modeloVeiculo_->setVisible(modelo);
    rotuloModelo_->setVisible(modelo);
    pesquisaPlaca_->setVisible(l.visivel(AlvoLayout::Painel, QStringLiteral("PesquisaPlaca")));
    rotuloComplemento_->setText(l.legendaComplemento + QLatin1Char(':'));
    emissao_->setEnabled(l.emissaoEditavel);
    paginas_->tabBar()->setVisible(l.abasVisiveis);
    paginas_->setTabVisible(PaginaServicos, l.visivel(AlvoLayout::Pagina, QStringLiteral("Servicos")));
    modelo_->totalEditavel = l.totalEditavel;
    if (l.compacto) grade_->setWordWrap(true);
    modelo_->Recarregar();
}

void TFrmInclusaoVendas::aplicarImagens(const ImagensTela& imagens)
{
    // Only the compact layout shows them; the logo and the left banner from 1280 pixels wide.
    const auto mostrar = [](QLabel* l, const QByteArray& dados, bool visivel) {
        QPixmap p;
        if (!visivel || dados.isEmpty() || !p.loadFromData(dados)) {
            l->clear();
            l->hide();
            return;
        }
        l->setPixmap(p.scaled(l->maximumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        l->show();
    };
    mostrar(bannerEsquerdo_, imagens.bannerEsquerdo, layout_.compacto && layout_.logoEBanners);
    mostrar(logo_, imagens.logo, layout_.compacto && layout_.logoEBanners);
    mostrar(bannerCentro_, imagens.bannerCentro, layout_.compacto);
    painelImagens_->setVisible(!bannerEsquerdo_->isHidden() || !logo_->isHidden() || !bannerCentro_->isHidden());
    QPixmap fundo;
    if (layout_.compacto && !imagens.planoFundo.isEmpty() && fundo.loadFromData(imagens.planoFundo)) {
        QPalette p = palette();
        p.setBrush(backgroundRole(), QBrush(fundo));
        setPalette(p);
        setAutoFillBackground(true);
    }
}

void TFrmInclusaoVendas::mostrarImagemProduto(qint64 codigo)
{
    // "Mostrar Imagem do Produto?" (or the compact layout on a wide window); a product without a
    // picture shows none.
    if (!layout_.imagemProduto) return;
    QPixmap p;
    const QByteArray dados = ImagemDoProduto(db_, codigo);
    if (dados.isEmpty() || !p.loadFromData(dados)) {
        imagemProduto_->hide();
        return;
    }
    imagemProduto_->setPixmap(p.scaled(imagemProduto_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    imagemProduto_->move(qMax(0, grade_->width() - imagemProduto_->width() - 4), grade_->horizontalHeader()->height() + 4);
    imagemProduto_->show();
    imagemProduto_->raise();
    ocultarImagem_->start();
}

void TFrmInclusaoVendas::LerOrigem()
{
    const auto inteiro = [this](const char* nome, int atual) {
        const QVariant v = property(nome);
        return v.isValid() ? v.toInt() : atual;
    };
    vNumeroCondicional = inteiro("vNumeroCondicional", vNumeroCondicional);
    vNumeroMesa = inteiro("vNumeroMesa", vNumeroMesa);
    codigo_agenda = inteiro("codigo_agenda", codigo_agenda);
    numeroOrdemServico = inteiro("numeroOrdemServico", numeroOrdemServico);
    const QVariant tipo = property("tipoMesa");
    if (!tipo.isValid() || vNumeroMesa <= 0) return;
    // A room or a web order is named by its opener; a table otherwise, or a web order when the
    // screen is opened while the web-order import is on screen.
    const QString t = tipo.toString().trimmed();
    vApartamento = t.compare(QLatin1String("Apartamento"), Qt::CaseInsensitive) == 0;
    vPedidoWeb = t.compare(QLatin1String("Web"), Qt::CaseInsensitive) == 0 ||
                 (t.isEmpty() && shell::FormAberto(QStringLiteral("TFrmImportacaoPedidos")) != nullptr);
}

bool TFrmInclusaoVendas::Iniciar()
{
    if (iniciada_) return true;
    // The question of a kept sale runs a loop of its own, in which the area shows the screen again:
    // that show neither asks a second time nor closes the screen under the first question.
    if (iniciando_) return true;
    iniciando_ = true;
    struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{iniciando_};
    // a scan typed right behind the key that opened the screen waits for its code field while the
    // screen starts, through the question of a kept sale too
    funcoes::SegurarTeclas segurar(window());
    LerOrigem();
    if (!venda_->Abrir()) return false;
    iniciada_ = true;
    // The fiscal modes follow the station's emitter (none until the fiscal sale is configured).
    if (const UFuncoesVendas::FiscalEmitter* f = UFuncoesVendas::EmissorFiscal()) {
        vSAT = vSAT || f->SATAtivo();
        vNFCe = vNFCe || f->NFCeAtiva();
    }
    venda_->vSAT = vSAT;
    venda_->vNFCe = vNFCe;
    QWidget* janela = window();
    AplicarLayout(DesenharTela(LerEntradaLayout(db_, janela && janela != this ? janela->width() : 1366)));
    // the station's pictures are read only for the compact layout, the one that shows them
    aplicarImagens(layout_.compacto ? LerImagensTela(db_, venda_->Estacao()) : ImagensTela{});
    // A table, room or web-order screen takes no unfinished sale and asks nothing; nor does one
    // opened for a conditional sale or an appointment (whose opener emptied the sale).
    venda_->IniciarVenda(vNumeroMesa <= 0 && vNumeroCondicional <= 0 && codigo_agenda <= 0);
    montarModoFiscal();
    if (vNumeroMesa > 0) {
        if (vPedidoWeb) EfetuarVendaWeb(*venda_, vNumeroMesa);
        else if (vApartamento) EfetuarVendaApto(*venda_, vNumeroMesa);
        else EfetuarVendaMesa(*venda_, vNumeroMesa);
    }
    if (codigo_agenda > 0) PuxarAgenda(*venda_, codigo_agenda);
    puxarOrigem();
    Atualizar();
    campoInicial()->setFocus();
    return true;
}

void TFrmInclusaoVendas::puxarOrigem()
{
    origemAgendada_ = false;
    if (vNumeroCondicional > 0) Executar(QStringLiteral("PuxarCondicionais"));
    vNumeroCondicional = 0;
    setProperty("vNumeroCondicional", QVariant());
    if (numeroOrdemServico > 0) {
        const int n = numeroOrdemServico;
        numeroOrdemServico = 0;
        setProperty("numeroOrdemServico", QVariant());
        try {
            PuxarOrdemServico(*venda_, n);
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    }
    Atualizar();
}

void TFrmInclusaoVendas::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Inside the main window the screen takes its whole work area: at once when its child window
    // exists, else once the window that holds it is put into one.
    if (QMdiSubWindow* s = funcoes::JanelaMdiDe(this)) {
        if (janelaLigada_ != s) {
            janelaLigada_ = s;
            connect(s, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                if (!antes.testFlag(Qt::WindowActive) && agora.testFlag(Qt::WindowActive)) focarAoAtivar();
            });
        }
        maximizarNaArea();
    } else if (QWidget* topo = window(); topo != this && !aguardandoJanela_) {
        aguardandoJanela_ = topo;
        topo->installEventFilter(this);
    }
    // The opener's properties are set by now; a station held elsewhere, or a kept sale of another
    // user left kept, closes the screen again. The area shows a maximised window's screen twice: the
    // second show neither asks again nor runs under the close already on its way.
    if (!iniciada_ && !recusada_ && !Iniciar()) {
        recusada_ = true;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void TFrmInclusaoVendas::focarAoAtivar()
{
    if (!codigo_ || !isVisible()) return;
    if (vendaInformada_ > 0 && !VendaSegueLancada(db_, vendaInformada_))
        Informar(QStringLiteral("Venda nº %1 estornada.").arg(vendaInformada_));
    // A field of the screen the cashier (or the screen's own step) left the cursor in keeps it; the
    // grid, a button or nothing at all gives way to the code, so a scan right behind lands.
    QWidget* f = window()->focusWidget();
    const bool campo = f && f != codigo_ && isAncestorOf(f) && f->isVisible() && f->isEnabled() &&
                       (qobject_cast<QLineEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f) ||
                        qobject_cast<QComboBox*>(f));
    if (campo) f->setFocus(Qt::ActiveWindowFocusReason);
    else if (paginas_->currentIndex() == PaginaServicos && codigoServico_ && codigoServico_->isVisible())
        codigoServico_->setFocus(Qt::ActiveWindowFocusReason);
    else codigo_->setFocus(Qt::ActiveWindowFocusReason);
}

bool TFrmInclusaoVendas::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && isWindow()) focarAoAtivar();
    // The screen's own commands win over the main window's entries bound to the same keys (Ctrl+F6
    // is the last item's total here and the protocol look-up there): the key comes to the screen as
    // a key press instead of an ambiguous shortcut that runs neither.
    if (e->type() == QEvent::ShortcutOverride &&
        (TeclaDaTela(static_cast<QKeyEvent*>(e)) || comandoDaTecla(static_cast<QKeyEvent*>(e)))) {
        e->accept();
        return true;
    }
    // A conditional or a service order sent to a screen already selling joins its open sale, as the
    // menu's pulls do; the table, room, web order and appointment are read only at the start.
    if (e->type() == QEvent::DynamicPropertyChange && iniciada_ && !origemAgendada_) {
        const QByteArray nome = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
        if ((nome == "vNumeroCondicional" || nome == "numeroOrdemServico") && property(nome.constData()).toInt() > 0) {
            origemAgendada_ = true;
            QTimer::singleShot(0, this, [this] {
                vNumeroCondicional = std::max(vNumeroCondicional, property("vNumeroCondicional").toInt());
                numeroOrdemServico = std::max(numeroOrdemServico, property("numeroOrdemServico").toInt());
                puxarOrigem();
            });
        }
    }
    return QWidget::event(e);
}

void TFrmInclusaoVendas::Atualizar()
{
    modelo_->Recarregar();
    const CabecalhoAberto& c = venda_->Cabecalho();
    cliente_->setText(c.nomeCliente);
    vendedor_->setText(c.nomeVendedor);
    if (!codigoCliente_->hasFocus()) codigoCliente_->setText(c.codigoCliente > 0 ? QString::number(c.codigoCliente) : QString());
    if (!codigoVendedor_->hasFocus())
        codigoVendedor_->setText(c.codigoVendedor > 0 ? QString::number(c.codigoVendedor) : QString());
    const bool juridica = c.pessoa == QLatin1String("J");
    juridica_->setChecked(juridica);
    fisica_->setChecked(!juridica);
    rotuloCpfCnpj_->setText(juridica ? QStringLiteral("CNPJ") : QStringLiteral("CPF"));
    if (!cpfCnpj_->hasFocus()) cpfCnpj_->setText(c.cpfCnpj);
    // The debt picture is read again only when the customer changes.
    if (c.codigoCliente != clienteDoStatus_) {
        clienteDoStatus_ = c.codigoCliente;
        MostrarStatusDebito(status_, venda_->StatusDebitoCliente());
    }
    if (!documento_->hasFocus()) documento_->setText(c.documento > 0 ? QString::number(c.documento) : QString());
    {
        const QSignalBlocker b1(emissao_), b2(dataPrescricao_);
        if (c.emissao.isValid()) emissao_->setDate(c.emissao);
        if (!dataPrescricao_->hasFocus())
            dataPrescricao_->setDate(c.dataPrescricao.isValid() ? c.dataPrescricao : dataPrescricao_->minimumDate());
    }
    if (!codigoMedico_->hasFocus()) codigoMedico_->setText(c.codigoMedico > 0 ? QString::number(c.codigoMedico) : QString());
    const auto mostrar = [](QLineEdit* e, const QString& t) {
        if (!e->hasFocus() && e->text() != t) e->setText(t);
    };
    mostrar(placa_, c.placa);
    mostrar(km_, c.km);
    mostrar(modeloVeiculo_, c.modelo);
    mostrar(complemento_, layout_.colunaComplemento == QLatin1String("frota") ? c.frota : c.complemento);
    mostrar(codigoMecanico_, c.codigoMecanico > 0 ? QString::number(c.codigoMecanico) : QString());
    nomeMecanico_->setText(c.nomeMecanico);
    nomeMedico_->setText(c.codigoMedico > 0 ? QStringLiteral("%1  CRM %2-%3").arg(c.nomeMedico).arg(c.crmMedico).arg(c.ufCrm)
                                            : QString());
    for (QAbstractButton* b : np_->buttons())
        if (b->text() == c.np) b->setChecked(true);
    // "C" leaves the label as it was.
    if (const auto r = RotuloModoFiscal(c.np)) lancamento_->setText(*r);
    tipo_->setText(QStringLiteral("Venda A: %1   Tipo venda: %2")
                       .arg(c.tipo == QLatin1String("P") ? QStringLiteral("Prazo") : QStringLiteral("Vista"), c.np));
    total_->setText(QStringLiteral("Total R$ ") + c.totais.total.toStringBR(2, true));
    if (!venda_->Itens().empty()) {
        const ItemAberto& u = venda_->Itens().back();
        ultimo_->setText(QStringLiteral("%1  %2 x %3 = %4")
                             .arg(u.nome, u.linha.qtd.toStringBR(venda_->Parametros().casasQtd, true),
                                  u.linha.valorUn.toStringBR(venda_->Parametros().linha.casasValorUn, true),
                                  u.linha.valorTotal.toStringBR(2, true)));
        grade_->scrollToBottom();
    } else {
        ultimo_->clear();
    }
}

bool TFrmInclusaoVendas::Executar(const QString& componente)
{
    for (const ComandoTela& c : ComandosTelaVenda()) {
        if (componente != QLatin1String(c.componente)) continue;
        // a manager's release is logged by the command's own posting, else when it ends
        UFuncoesUsuarios::LiberacaoDaAcao liberacao(db_, QStringLiteral("Inclusão de Vendas"));
        if (c.direito && !UFuncoesUsuarios::VerificaPermissaoUsuario(componente)) return false;
        try {
            c.acao(*this);
        } catch (const std::exception& e) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
        return true;
    }
    return false;
}

void TFrmInclusaoVendas::InformarVendaLancada(int numero, const QString& texto)
{
    Informar(texto);
    vendaInformada_ = numero;
}

void TFrmInclusaoVendas::Informar(const QString& texto)
{
    vendaInformada_ = 0;
    // a line of its own and the main window's status bar: a box closed by the key that paid
    // would leave the cashier unsure the sale went through
    aviso_->setText(texto);
    aviso_->setToolTip(texto);
    if (auto* principal = qobject_cast<QMainWindow*>(window())) principal->statusBar()->showMessage(texto);
}

void TFrmInclusaoVendas::ExcluirItemAtual()
{
    // F3 and its button remove an item as Ctrl+F1 does: under the same right, checked once
    UFuncoesUsuarios::LiberacaoDaAcao liberacao(db_, QStringLiteral("Inclusão de Vendas"));
    if (!UFuncoesUsuarios::VerificaPermissaoUsuario(QStringLiteral("Excluirpelonumerodoitem1"))) return;
    if (!venda_->ExcluirProduto(ModoItem::Atual, grade_->currentIndex().isValid() ? grade_->currentIndex().row()
                                                                                  : int(venda_->Itens().size()) - 1))
        liberacao.Descartar();  // nothing removed: the release released nothing
}

void TFrmInclusaoVendas::IncluirCodigo()
{
    const QString texto = codigo_->text().trimmed();
    codigo_->clear();
    if (texto.isEmpty()) return;
    int linhaLote = -1;
    const auto incluir = [&] {
        const ResultadoItem r = venda_->IncluirProduto(texto);
        if (r.linha >= 0) grade_->selectRow(r.linha);
        if (r.incluido && r.linha >= 0) mostrarImagemProduto(venda_->Itens()[size_t(r.linha)].codigoProduto);
        if (r.incluido && r.foco == FocoItem::Lote && r.linha >= 0) linhaLote = r.linha;
    };
    try {
        incluir();
    } catch (const std::exception& e) {
        // the server went away or came back since the last statement: the connection is made
        // again at once and the code read once more, so that the scan is not lost
        QString fora;
        const auto retomada = BancoDados && BancoDados->Conexao().connectionName() == db_.connectionName()
                                  ? BancoDados->RetomarConexao(&fora)
                                  : TBancoDados::Retomada::Viva;
        if (retomada == TBancoDados::Retomada::Reaberta) {
            try {
                incluir();
            } catch (const std::exception& e2) {
                funcoes::Erro(funcoes::MensagemErroUsuario(e2));
            }
        } else if (retomada == TBancoDados::Retomada::Fora) {
            funcoes::Erro(fora);
        } else {
            funcoes::Erro(funcoes::MensagemErroUsuario(e));
        }
    }
    // A lot item's quantity is its lots': the lot page opens on it with its first lot chosen and
    // quantity 1, so Enter, Enter takes it and the code box the next scan.
    if (linhaLote >= 0 && paginas_->isTabVisible(PaginaLote)) {
        grade_->setCurrentIndex(modelo_->index(linhaLote, 0));
        itemPaginas_ = linhaLote;
        paginaAnterior_ = PaginaProdutos;
        MostrarPagina(PaginaLote);
        return;
    }
    codigo_->setFocus();
}

void TFrmInclusaoVendas::ComandoItem(const QString& componente)
{
    struct Item {
        const char* componente;
        const char* legenda;
        const char* prompt;
        ModoItem modo;
    };
    static const Item itens[] = {
        {"Alterarquantidade1", "Alterar quantidade", "Quantidade ", ModoItem::PorNumero},
        {"Alterarquantidadedoltimoitem1", "Alterar quantidade", "Quantidade ", ModoItem::Ultimo},
        {"Alterarvalorunitrio1", "Alterar valor unitário", "Valor unitário R$ ", ModoItem::PorNumero},
        {"Alterarvalorunitriodoltimoitem1", "Alterar valor unitário", "Valor unitário R$ ", ModoItem::Ultimo},
        {"Alterarvalortotal1", "Alterar valor total", "Valor total R$ ", ModoItem::PorNumero},
        {"Alterarvalortotaldoltimoitem1", "Alterar valor total", "Valor total R$ ", ModoItem::Ultimo},
        {"Aplicardescontopelo1", "Desconto de produto", nullptr, ModoItem::PorNumero},
        {"Aplicardescontounitrio1", "Desconto de produto", nullptr, ModoItem::Ultimo},
        {"Excluirpelonumerodoitem1", "Exclusão de produto", "", ModoItem::PorNumero},
        {"Excluirultimoitem1", "Exclusão de produto", "", ModoItem::Ultimo},
    };
    const Item* item = nullptr;
    for (const Item& i : itens)
        if (componente == QLatin1String(i.componente)) item = &i;
    if (!item) return;
    const bool exclusao = componente.startsWith(QLatin1String("Excluir"));
    if (exclusao && item->modo == ModoItem::Ultimo) {
        venda_->ExcluirProduto(ModoItem::Ultimo, 0);
        return;
    }
    QStringList prompts;
    QVector<int> tipos;
    if (item->modo == ModoItem::PorNumero) {
        prompts << QStringLiteral("Nº item");
        tipos << 1;
    }
    const QString prompt = item->prompt ? QString::fromUtf8(item->prompt)
                                        : (venda_->Parametros().linha.iniciarDescontoPorc ? QStringLiteral("Valor % ")
                                                                                           : QStringLiteral("Valor R$ "));
    if (!exclusao) {
        prompts << prompt;
        tipos << 2;
    }
    const bool quantidade = componente.startsWith(QLatin1String("Alterarquantidade"));
    const bool unitario = componente.startsWith(QLatin1String("Alterarvalorunit"));
    if (quantidade) modelo_->colunasLiberadas.insert(QStringLiteral("qtd"));
    else if (unitario) modelo_->colunasLiberadas.insert(QStringLiteral("valor_un"));
    else if (componente.startsWith(QLatin1String("Alterarvalortotal")))
        modelo_->colunasLiberadas.insert(QStringLiteral("valor_total"));
    const int casas = quantidade ? venda_->Parametros().casasQtd
                                 : (unitario ? venda_->Parametros().linha.casasValorUn : 2);
    QStringList valores;
    if (!funcoes::InputQueryForm(QString::fromUtf8(item->legenda), prompts, QString(), casas, valores, tipos)) return;
    const int numero = item->modo == ModoItem::PorNumero ? valores.value(0).toInt() : 0;
    if (exclusao) {
        venda_->ExcluirProduto(ModoItem::PorNumero, numero);
        return;
    }
    const auto valor = LerValor(valores.value(item->modo == ModoItem::PorNumero ? 1 : 0));
    if (!valor) {
        funcoes::Alerta(QStringLiteral("Valor é inválido, verifique!"));
        return;
    }
    if (quantidade) venda_->AlterarQuantidade(item->modo, numero, *valor);
    else if (unitario) venda_->AlterarValorUnitario(item->modo, numero, *valor);
    else if (componente.startsWith(QLatin1String("Alterarvalortotal")))
        venda_->AlterarValorTotal(item->modo, numero, valor->toCurrency());
    else venda_->AplicaDescontoUnitario(item->modo, numero, *valor);
}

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
    if (const int n = escolherDocumento(d)) PuxarOrcamento(*venda_, n);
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
    if (const int n = escolherDocumento(d)) PuxarOrdemServico(*venda_, n);
}

void TFrmInclusaoVendas::PesquisarCliente()
{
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

void TFrmInclusaoVendas::BotaoCliente(int botao)
{
    if (botao == 0) {
        PesquisarCliente();
        return;
    }
    const int codigo = venda_->Cabecalho().codigoCliente;
    if (botao == 1) {
        if (codigo <= 0) {
            funcoes::Aviso(QStringLiteral("Código não informado !"));
            codigoCliente_->setFocus();
        } else if (imprimirCartaoCliente) {
            imprimirCartaoCliente(codigo);
        }
        return;
    }
    // "+": a new customer (0), whoever the sale's customer is
    if (abrirCadastroCliente) abrirCadastroCliente(0);
}

void TFrmInclusaoVendas::PesquisarProduto()
{
    const auto codigo = pesquisarProduto ? pesquisarProduto() : std::optional<QString>();
    if (!codigo || codigo->trimmed().isEmpty()) return;
    // Appended to what is typed, so "3*" before the search keeps its quantity.
    codigo_->setText(codigo_->text() + codigo->trimmed());
    IncluirCodigo();
}

void TFrmInclusaoVendas::PesquisarMedico()
{
    const auto r = pesquisar ? pesquisar(PesquisaMedicosVenda()) : std::optional<QSqlRecord>();
    if (!r) return;
    if (venda_->SelecionarMedico(r->value(QStringLiteral("codigo")).toInt())) dataPrescricao_->setFocus();
    Atualizar();
}

void TFrmInclusaoVendas::PesquisarVeiculo()
{
    const auto r = pesquisar ? pesquisar(PesquisaVeiculosVenda()) : std::optional<QSqlRecord>();
    if (!r) return;
    if (venda_->SelecionarPlaca(r->value(QStringLiteral("placa")).toString())) codigo_->setFocus();
    Atualizar();
}

void TFrmInclusaoVendas::PesquisarMecanico()
{
    const auto r = pesquisar ? pesquisar(PesquisaMecanicosVenda(QStringLiteral("Pesquisa De ") +
                                                                (grupoMecanico_->title().contains(QLatin1String("eletricista"))
                                                                     ? QStringLiteral("Eletricistas")
                                                                     : QStringLiteral("Mecânicos"))))
                             : std::optional<QSqlRecord>();
    if (!r) return;
    if (venda_->SelecionarMecanico(r->value(QStringLiteral("codigo")).toInt())) codigo_->setFocus();
    Atualizar();
}

void TFrmInclusaoVendas::gravarDadosVeiculo()
{
    const CabecalhoAberto& c = venda_->Cabecalho();
    const bool frota = layout_.colunaComplemento == QLatin1String("frota");
    venda_->DefinirDadosVeiculo(km_->text(), modeloVeiculo_->text(), frota ? complemento_->text() : c.frota,
                                frota ? c.complemento : complemento_->text());
}

void TFrmInclusaoVendas::PesquisarDocumento()
{
    const auto r = pesquisar ? pesquisar(PesquisaDadosOtica()) : std::optional<QSqlRecord>();
    if (r) venda_->EscolherDocumento(r->value(QStringLiteral("codigo")).toInt());
    Atualizar();
    grade_->setFocus();
}

void TFrmInclusaoVendas::PesquisarServico()
{
    const auto r = pesquisar ? pesquisar(PesquisaServicosVenda()) : std::optional<QSqlRecord>();
    if (r) venda_->IncluirServico(r->value(QStringLiteral("codigo")).toInt());
    carregarServicos();
    Atualizar();
    codigoServico_->setFocus();
}

void TFrmInclusaoVendas::ConsultarLimite()
{
    const int codigo = venda_->Cabecalho().codigoCliente;
    if (codigo <= 0) {
        funcoes::Alerta(QStringLiteral("Cliente não informado !"));
        return;
    }
    if (analisarCredito) analisarCredito(codigo);
}

void TFrmInclusaoVendas::ConsultarSPC()
{
    QVariantMap cliente;
    const QString recusa = venda_->ClienteConsultaSPC(&cliente);
    if (!recusa.isEmpty()) {
        funcoes::Alerta(recusa);
        if (venda_->Cabecalho().codigoCliente <= 0) codigoCliente_->setFocus();
        return;
    }
    if (consultarSpc) consultarSpc(cliente);
}

void TFrmInclusaoVendas::Suspender()
{
    const QString login = venda_->LoginVendedor();
    const QString status = QStringLiteral("CAIXA SUPENSO");
    if (suspender) suspender(login, vendedor_->text(), status);
    else shell::SuspenderCaixa(login, vendedor_->text(), status);
    if (codigo_) codigo_->setFocus();
}

void TFrmInclusaoVendas::CancelarVenda()
{
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente cancelar a venda?"))) return;
    if (venda_->AbandonarVenda()) venda_->IniciarVenda(false);
    codigo_->setFocus();
}

void TFrmInclusaoVendas::PuxarCondicionais()
{
    int numero = vNumeroCondicional;
    vNumeroCondicional = 0;
    if (numero <= 0 && venda_->Parametros().pesquisaCondicional) {
        const int cliente = venda_->Cabecalho().codigoCliente;
        if (cliente <= 0) {
            funcoes::Aviso(QStringLiteral("Código Do Cliente não informado !"));
            return;
        }
        const auto r = pesquisar ? pesquisar(PesquisaCondicionaisAbertas(cliente)) : std::optional<QSqlRecord>();
        if (!r) {
            funcoes::Aviso(QStringLiteral("Operação cancelada pelo usuário!"));
            return;
        }
        numero = r->value(QStringLiteral("numero")).toInt();
    }
    PuxarCondicional(*venda_, numero);
    Atualizar();
}

void TFrmInclusaoVendas::AlterarTipoVenda() { venda_->AlterarTipoVenda(); }

void TFrmInclusaoVendas::PagtosClick()
{
    if (!pagto_->isEnabled()) return;
    // what the cashier types while the sale is paid, its questions close and the screen resets
    // waits, and then goes into the new sale's code
    funcoes::SegurarTeclas segurar(this);
    pagto_->setEnabled(false);
    pagto_->setText(QStringLiteral("pagando..."));
    try {
        if (pagar) pagar(*this);
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    pagto_->setEnabled(true);
    pagto_->setText(QStringLiteral("[Alt + P] - Pagto"));
    Atualizar();
    QWidget* foco = focoRecusa_ ? focoRecusa_ : campoInicial();
    focoRecusa_ = nullptr;
    foco->setFocus();
    if (vNumeroMesa > 0) close();
}

void TFrmInclusaoVendas::FocarRecusa(Foco foco)
{
    switch (foco) {
    case Foco::Cliente: focoRecusa_ = codigoCliente_; break;
    case Foco::Vendedor: focoRecusa_ = codigoVendedor_; break;
    case Foco::Mecanico: focoRecusa_ = codigoMecanico_; break;
    default: focoRecusa_ = nullptr; break;
    }
    if (focoRecusa_ && (!focoRecusa_->isVisibleTo(this) || !focoRecusa_->isEnabled())) focoRecusa_ = nullptr;
}

QWidget* TFrmInclusaoVendas::campoInicial() const
{
    if (venda_->Parametros().focoDocumento && painelDocumento_->isVisibleTo(this) && documento_->isEnabled())
        return documento_;
    return codigo_;
}

QAction* TFrmInclusaoVendas::comandoDaTecla(const QKeyEvent* k) const
{
    if (!opcoes_ || k->modifiers() == Qt::NoModifier) return nullptr;
    const QKeySequence tecla(k->keyCombination());
    for (QAction* a : opcoes_->actions())
        if (a->isEnabled() && !a->shortcut().isEmpty() && a->shortcut().matches(tecla) == QKeySequence::ExactMatch)
            return a;
    return nullptr;
}

void TFrmInclusaoVendas::keyPressEvent(QKeyEvent* e)
{
    // A held key repeats nothing here: a repeated Esc would pay twice.
    if (e->isAutoRepeat() && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_P)) return;
    const Qt::KeyboardModifiers m = e->modifiers() & ~Qt::KeypadModifier;
    if (e->key() == Qt::Key_Escape && m == Qt::NoModifier) {
        if (!venda_->Cabecalho().totais.subTotal.isZero()) PagtosClick();
        else close();
        return;
    }
    if (e->key() == Qt::Key_F && m == Qt::ControlModifier) {
        venda_->AlterarTipoLancamento(vSAT, vNFCe);
        return;
    }
    if (e->key() == Qt::Key_P && m == Qt::AltModifier) {
        PagtosClick();
        return;
    }
    if (m == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2:
            if (paginas_->currentIndex() == PaginaServicos) codigoServico_->setFocus();
            else codigo_->setFocus();
            return;
        case Qt::Key_F3:
            if (paginas_->currentIndex() == PaginaServicos) {
                if (venda_->ExcluirServico(servicos_->currentRow())) carregarServicos();
                return;
            }
            ExcluirItemAtual();
            return;
        case Qt::Key_F8: MostrarPagina(PaginaProdutos); return;
        case Qt::Key_F9: MostrarPagina(PaginaServicos); return;
        case Qt::Key_F10: MostrarPagina(PaginaLote); return;
        case Qt::Key_F11: MostrarPagina(PaginaGrade); return;
        case Qt::Key_F12: opcoes_->popup(mapToGlobal(QPoint(width() / 2, height() / 2))); return;
        default: break;
        }
    }
    if (QAction* a = comandoDaTecla(e)) {
        a->trigger();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TFrmInclusaoVendas::maximizarNaArea()
{
    // Only while it is the area's window in use: the area shows the screen again when another
    // window takes its place, and maximising it then would put the screen back over the window the
    // user just opened.
    QTimer::singleShot(0, this, [this] {
        QMdiSubWindow* s = funcoes::JanelaMdiDe(this);
        if (s && !s->isMaximized() && (!s->mdiArea() || s->mdiArea()->activeSubWindow() == s)) s->showMaximized();
    });
}

bool TFrmInclusaoVendas::eventFilter(QObject* o, QEvent* e)
{
    if (o == aguardandoJanela_ && e->type() == QEvent::ParentChange) {
        o->removeEventFilter(this);
        aguardandoJanela_ = nullptr;
        maximizarNaArea();
        return false;
    }
    // A blank prescription date is typed over today's, section by section from the day, once the
    // cursor is in it; a click that brought the cursor puts it back on the day unless typing began.
    if (o == dataPrescricao_ && e->type() == QEvent::FocusIn && dataPrescricao_->date() == dataPrescricao_->minimumDate()) {
        dataPrescricao_->setDate(UFuncoesCaixa::RelogioNegocio::Hoje());
        dataPrescricao_->setSelectedSection(QDateTimeEdit::DaySection);
        QTimer::singleShot(0, dataPrescricao_, [this, texto = dataPrescricao_->text()] {
            if (dataPrescricao_->hasFocus() && dataPrescricao_->text() == texto)
                dataPrescricao_->setSelectedSection(QDateTimeEdit::DaySection);
        });
    }
    // Entering the document without a customer goes back to the customer.
    if (o == cpfCnpj_ && e->type() == QEvent::FocusIn && venda_->Cabecalho().codigoCliente <= 0)
        QTimer::singleShot(0, codigoCliente_, [this] { codigoCliente_->setFocus(); });
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Delete on a distribution row removes it (asked).
        if (k->key() == Qt::Key_Delete && (o == listaGrade_ || o == listaLote_)) {
            auto* lista = static_cast<QTableWidget*>(o);
            const int linha = lista->currentRow();
            if (linha >= 0) {
                const int pk = lista->item(linha, 0)->data(Qt::UserRole).toInt();
                if (o == listaGrade_ ? venda_->ExcluirGrade(pk) : venda_->ExcluirLote(pk)) {
                    if (o == listaGrade_) carregarGrade();
                    else carregarLote();
                }
            }
            return true;
        }
        // Space ticks or clears the delivered box of the lot row under the cursor.
        if (k->key() == Qt::Key_Space && o == listaLote_) {
            if (QTableWidgetItem* b = listaLote_->item(listaLote_->currentRow(), 2))
                b->setCheckState(b->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            return true;
        }
        // A reader set to end its codes with a line feed (or a program typing one) sends a key that
        // is no Enter but carries "\n": the code box takes it as the Enter it stands for, else the
        // code would wait in the box unsold.
        if (o == codigo_ && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
            (k->text() == QLatin1String("\n") || k->text() == QLatin1String("\r"))) {
            IncluirCodigo();
            return true;
        }
        // Enter on the prescription date takes it and goes on to the code, for the first scan.
        if (o == dataPrescricao_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            codigo_->setFocus();
            return true;
        }
        // Enter on the lot chosen goes to its quantity.
        if (o == lote_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            qtdLote_->setFocus();
            qtdLote_->selectAll();
            return true;
        }
        // Enter moves on, except in the code box, which takes the code.
        if (o == grade_ && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            codigo_->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_F6 && k->modifiers() == Qt::NoModifier) {
            if (o == codigoCliente_) PesquisarCliente();
            else if (o == codigoVendedor_) PesquisarVendedor();
            else if (o == codigo_) PesquisarProduto();
            else if (o == codigoMedico_) PesquisarMedico();
            else if (o == placa_ && !pesquisaPlaca_->isHidden()) PesquisarVeiculo();
            else if (o == codigoMecanico_) PesquisarMecanico();
            else if (o == codigoServico_) PesquisarServico();
            else if (o == documento_ && layout_.visivel(AlvoLayout::Painel, QStringLiteral("PesquisaDocumento")))
                PesquisarDocumento();
            else return QWidget::eventFilter(o, e);
            return true;
        }

        if (TeclaDaTela(k)) {
            keyPressEvent(k);
            return true;
        }
        if (QAction* a = comandoDaTecla(k)) {
            a->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFrmInclusaoVendas::closeEvent(QCloseEvent* e)
{
    // The sale stays in the work tables for the next opening.
    QWidget::closeEvent(e);
}

}  // namespace TelaVenda
