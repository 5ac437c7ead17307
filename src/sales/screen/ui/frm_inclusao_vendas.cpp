#include "sales/screen/ui/frm_inclusao_vendas.h"
#include "sales/screen/ui/frm_inclusao_vendas_interno.h"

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
#include "shell/ui/segundo_disparo.h"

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

}  // namespace

namespace tela {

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

}  // namespace tela

using tela::LerValor;
using tela::NumeroDaCelula;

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
    emissaoPdv_->setVisible(l.compacto);
    relogioPdv_->setVisible(l.compacto);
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
    if (const QVariant d = property("vVendaDuplicada"); d.isValid()) vVendaDuplicada = d.toBool();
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
    if (vVendaDuplicada) venda_->TomarDuplicada();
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
        puxarOrdem(n);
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
    if (e->type() == QEvent::WindowActivate && maximizarAoAtivar_) {
        maximizarAoAtivar_ = false;
        maximizarNaArea();
    }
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
    emissaoPdv_->setText(c.emissao.toString(QStringLiteral("dd/MM/yyyy")));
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

bool TFrmInclusaoVendas::retomarAposQueda(const std::exception& e)
{
    QString fora;
    const auto retomada = BancoDados && BancoDados->Conexao().connectionName() == db_.connectionName()
                              ? BancoDados->RetomarConexao(&fora)
                              : TBancoDados::Retomada::Viva;
    if (retomada == TBancoDados::Retomada::Reaberta) {
        try {
            venda_->RecarregarDasTabelas();
            return true;
        } catch (const std::exception& e2) {
            funcoes::Erro(funcoes::MensagemErroUsuario(e2));
            return false;
        }
    }
    funcoes::Erro(retomada == TBancoDados::Retomada::Fora ? fora : funcoes::MensagemErroUsuario(e));
    return false;
}

void TFrmInclusaoVendas::IncluirCodigo()
{
    const QString texto = codigo_->text().trimmed();
    codigo_->clear();
    if (texto.isEmpty()) return;
    // A scanner reads the next code while a question of this one is in front (an expiry, a stock,
    // both "Sim" by default): that code, its Enter included, answers nothing and waits, and goes
    // into the code once the cashier has answered and the item is in.
    funcoes::SegurarTeclas segurar(window());
    int linhaLote = -1;
    const auto incluir = [&] {
        const ResultadoItem r = venda_->IncluirProduto(texto);
        if (r.linha >= 0) grade_->selectRow(r.linha);
        if (r.incluido && r.linha >= 0) mostrarImagemProduto(venda_->Itens()[size_t(r.linha)].codigoProduto);
        if (r.incluido && r.foco == FocoItem::Lote && r.linha >= 0) linhaLote = r.linha;
    };
    const size_t antes = venda_->Itens().size();
    try {
        incluir();
    } catch (const std::exception& e) {
        // the server went away or came back since the last statement: the connection is made
        // again at once and the code read once more, so that the scan is not lost; but a row
        // the server wrote before its answer was lost is already the scan: the sale is shown as
        // its rows hold it, and the code read again only when no row came of it
        const auto kit = venda_->TomarKitInterrompido();
        if (retomarAposQueda(e)) {
            try {
                const size_t entraram = venda_->Itens().size() > antes ? venda_->Itens().size() - antes : 0;
                if (entraram > 0) {
                    grade_->selectRow(int(venda_->Itens().size()) - 1);
                    if (kit && entraram < size_t(kit->linhas))
                        funcoes::Alerta(QStringLiteral("A conexão com o servidor caiu durante a inclusão do kit %1: "
                                                       "entraram %2 dos seus %3 itens. Confira os itens da venda e "
                                                       "inclua os que faltaram.")
                                            .arg(kit->nome.trimmed())
                                            .arg(entraram)
                                            .arg(kit->linhas));
                } else {
                    incluir();
                }
            } catch (const std::exception& e2) {
                funcoes::Erro(funcoes::MensagemErroUsuario(e2));
            }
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
        // An Esc typed before the screen stood empty (kept while the sale was paid and the screen
        // reset: the payment's own Esc pressed twice) is no request to close the new sale's screen.
        else if (!funcoes::TeclaGuardadaEmEntrega::EmCurso()) close();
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
        if (!s || s->isMaximized() || (s->mdiArea() && s->mdiArea()->activeSubWindow() != s)) return;
        // Maximising activates the main window: a window a key opened in front of it meanwhile (the
        // payment, by an Alt+P typed right behind the scan) would lose the keys typed at it to the
        // screen for a moment, and its field's text be selected again when they come back.
        if (funcoes::DialogoDigitadoNaFrente(this)) {
            maximizarAoAtivar_ = true;
            return;
        }
        s->showMaximized();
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
