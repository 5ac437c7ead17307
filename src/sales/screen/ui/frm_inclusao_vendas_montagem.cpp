// The sale screen's construction: its panels, pages and connections, each a builder the constructor calls (the window's other parts in frm_inclusao_vendas*.cpp).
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
    // The compact layout hides the document and its date: the sale's date and the clock, which the
    // main window's clock keeps at the time, stand in the row instead, in the sale type's font.
    emissaoPdv_ = new QLabel(this);
    emissaoPdv_->setObjectName(QStringLiteral("LBEmissaoPDV"));
    relogioPdv_ = new QLabel(this);
    relogioPdv_->setObjectName(QStringLiteral("vLabelAtualizarHora"));
    for (QLabel* l : {emissaoPdv_, relogioPdv_}) {
        l->setFont(tipo_->font());
        l->hide();
        cab2->addWidget(l);
    }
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
        if (!t.isEmpty()) {
            const size_t antes = venda_->Servicos().size();
            try {
                venda_->IncluirServico(t.toInt());
            } catch (const std::exception& e) {
                // as a scan's: the service's row may have been written before the answer was lost,
                // so the sale is shown as its rows hold it and the code read again only without it
                if (retomarAposQueda(e) && venda_->Servicos().size() <= antes) {
                    try {
                        venda_->IncluirServico(t.toInt());
                    } catch (const std::exception& e2) {
                        funcoes::Erro(funcoes::MensagemErroUsuario(e2));
                    }
                }
            }
        }
        carregarServicos();
        Atualizar();
    });
    connect(servicos_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (preenchendoServicos_ || (item->column() != 2 && item->column() != 3)) return;
        const auto d = LerValor(NumeroDaCelula(item->text()));
        const int linha = item->row(), coluna = item->column();
        if (!d) funcoes::Alerta(QStringLiteral("Valor é inválido, verifique!"));
        else if (coluna == 2) venda_->AlterarQtdServico(linha, *d);
        else venda_->AlterarValorServicoDigitado(linha, *d);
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
        // a product scanned right behind a customer's card while the question of the customer's
        // standing is in front answers nothing and waits for the field the answer leads to
        funcoes::SegurarTeclas segurar(window());
        if (!venda_->SelecionarCliente(codigoCliente_->text().toInt())) {
            codigoCliente_->clear();
            // refused (the cashier's Não, a blocked or unknown card): the product scanned behind
            // the card goes on into the product's code, not into the customer's
            if (segurar.TeclasEsperando()) codigo_->setFocus();
        } else if (venda_->Parametros().ramoAtividade == 5 && !painelVeiculo_->isHidden()) placa_->setFocus();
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
    // Leaving the box (Tab, a click elsewhere) takes the document typed as Enter does: the next
    // refresh of the header would otherwise put the sale's one back over it (the patient's CPF at the
    // pharmacy's counter, typed over a customer who has none).
    connect(cpfCnpj_, &QLineEdit::editingFinished, this, [this] {
        if (cpfCnpj_->hasFocus() || venda_->Cabecalho().codigoCliente <= 0) return;
        const auto digitos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("[^0-9]"))); };
        if (digitos(cpfCnpj_->text()) == digitos(venda_->Cabecalho().cpfCnpj)) return;
        if (!venda_->DefinirCpfCnpj(cpfCnpj_->text())) cpfCnpj_->clear();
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
        // the row is chosen with the keys typed right behind the code's Enter
        funcoes::ExecutarModalDigitado(t);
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


}  // namespace TelaVenda
