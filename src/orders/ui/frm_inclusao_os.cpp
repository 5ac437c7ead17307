/*
 * Runs the service order entry window: typed values go to the editing model behind edicao_, and
 * Carregar() redraws the widgets from that model. The constructor builds the widgets and wires
 * them, showing no order data; Iniciar() then starts a new order, while AbrirOrdem() swaps in the
 * model of another one. During a redraw carregando_ is true, so signals raised by filling the
 * widgets are not written back as if typed. Keys pass through tecla() first, which picks a method
 * or hands over to the shared entry-key handling. Grid rows are addressed by the key the model
 * gave them, looked up again after each refill.
 */
#include "orders/ui/frm_inclusao_os.h"

#include "cash/contexto_caixa.h"
#include "cash/funcoes_caixa.h"
#include "orders/budgets/finalizacao_orcamento.h"
#include "sales/drafts/edicao_rascunho.h"
#include "orders/service/impressao_os.h"
#include "orders/ui/dialogos_os.h"
#include "orders/ui/grade_rascunho.h"
#include "orders/ui/uma_vez.h"
#include "platform/data_digitada.h"
#include "platform/decimal.h"
#include "sales/screen/ui/frm_pesquisa_oroscos.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/modal.h"
#include "shell/mensagens.h"
#include "shell/principal/ferramentas/cartao_cliente.h"
#include "shell/ui/janela_mdi.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders::ui {

namespace {

using servico::EdicaoOs;

// Creates a header line edit under its object name. With digitos it takes at most nine digits, so
// the largest code, 999999999, still fits the int that toInt() returns elsewhere in this window.
QLineEdit* campoOs(QWidget* pai, const char* nome, bool digitos = false, bool leitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // The pattern accepts zero digits on purpose: QLineEdit holds back editingFinished while its
    // text is unacceptable, so a pattern asking for one digit would keep a cleared code from
    // reaching the model.
    if (digitos) e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), e));
    if (leitura) {
        e->setReadOnly(true);
        // Without focus the display fields are also passed over by the Enter walk in
        // enterAvanca(), which looks for Qt::TabFocus.
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QGroupBox* grupoOs(const QString& titulo, QWidget* pai, QLayout* l)
{
    auto* g = new QGroupBox(titulo, pai);
    g->setLayout(l);
    return g;
}

// Empty text stays empty instead of becoming a zero, so a line with no value yet shows a blank
// cell. Money is shown with two decimals, quantities, just below, with three.
QString moedaOs(const QString& t) { return t.isEmpty() ? QString() : Currency::fromString(t).toStringBR(2, true); }
QString qtdOs(const QString& t) { return t.isEmpty() ? QString() : Decimal::fromString(t).toStringBR(3, true); }

}  // namespace

// numeroOs reaches the model but not the screen: the fields stay blank and the title is that of a
// new order until Iniciar() or AbrirOrdem() runs.
FrmInclusaoOS::FrmInclusaoOS(QSqlDatabase db, servico::SessaoOs sessao, int numeroOs, QWidget* parent)
    : QWidget(parent), db_(db), sessao_(std::move(sessao))
{
    edicao_ = std::make_unique<EdicaoOs>(db, sessao_.estacao, numeroOs);
    edicao_->usarInterlocutor(platform::caixas());
    // Default printing, set when the caller supplied none; finalizar() passes it on inside
    // sessao_. The lambda copies the connection handle and the station number rather than
    // capturing this, so it does not depend on the window being alive.
    if (!sessao_.imprimir) {
        const int estacao = sessao_.estacao;
        sessao_.imprimir = [db, estacao](int n) {
            servico::ImpressoraOs impressora(db, estacao);
            impressora.usarInterlocutor(platform::caixas());
            impressora.Imprimir(n);
        };
    }
    setObjectName(QStringLiteral("FrmInclusaoOS"));
    setWindowTitle(QStringLiteral("Inclusão De Ordem de Serviço"));
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    incluir = new QPushButton(QStringLiteral("[F2] - Incluir"), this);
    excluir = new QPushButton(QStringLiteral("[F3] - Excluir"), this);
    pagtos = new QPushButton(QStringLiteral("[Alt + F] - Finalizar"), this);
    BTNOpcoes = new QPushButton(QStringLiteral("[F12] - Opções"), this);
    BTNOpcoes->setObjectName(QStringLiteral("BTNOpcoes"));
    opcoes = new QMenu(BTNOpcoes);
    opcoes->setObjectName(QStringLiteral("PopupMenu1"));
    observacoes = opcoes->addAction(QStringLiteral("&Observações"));
    observacoes->setObjectName(QStringLiteral("Observaes1"));
    importar = opcoes->addAction(QStringLiteral("Puxar o&rçamentos"));
    importar->setObjectName(QStringLiteral("ImportarOrcamentoparaOS1"));
    // the keys themselves are taken by the screen; the menu only shows them
    for (auto [a, k] : {std::pair{observacoes, QKeySequence(Qt::SHIFT | Qt::Key_F3)}, std::pair{importar, QKeySequence(Qt::Key_F5)}}) {
        a->setShortcut(k);
        // In the default window context these shortcuts would fire across the whole window and
        // compete with tecla() for the same keys.
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    BTNOpcoes->setMenu(opcoes);
    for (QPushButton* b : {incluir, excluir, pagtos, BTNOpcoes}) {
        // A click on these buttons leaves the focus, and an open cell editor, where they were.
        // That is why finalizar() has to confirm the open cells itself.
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    barra->addStretch();
    total_vista = campoOs(this, "total_vista", false, true);
    total_prazo = campoOs(this, "total_prazo", false, true);
    barra->addWidget(new QLabel(QStringLiteral("Total A Vista"), this));
    barra->addWidget(total_vista);
    barra->addWidget(new QLabel(QStringLiteral("Total A Prazo"), this));
    barra->addWidget(total_prazo);
    v->addLayout(barra);
    v->addWidget(cabecalho());
    paginas = new QTabWidget(this);
    paginas->addTab(paginaProdutos(), QStringLiteral("Produtos"));
    paginas->addTab(paginaServicos(), QStringLiteral("Serviços"));
    paginas->addTab(paginaAnexos(), QStringLiteral("Anexos"));
    // The name is the form's plus the grid's, for instance FrmInclusaoOSGridTmpOs2, so the three
    // grids do not share one. The pages must be built before this, as they create the grids and
    // set their object names.
    for (GradeRascunho* g : {produtos, servicos, anexos}) g->Lembrar(QStringLiteral("FrmInclusaoOS") + g->objectName());
    v->addWidget(paginas, 1);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    v->addWidget(StatusBar1);
    // Has to follow the header and the pages: the connections are made on the widget pointers
    // those builders fill in.
    conectar();
    enterAvanca();
    previa_ = new PreviaTeclas(this, [this](QKeyEvent* e) { return tecla(e); });
    resize(1366, 700);
}

// edicao_ is destroyed right after this body, but the child widgets live on until the QWidget base
// destructor deletes them. Signals they raise in that gap would reach handlers that use the dead
// model, so the links are cut and the focus is moved out here.
FrmInclusaoOS::~FrmInclusaoOS()
{
    // Hidden while the editing model still lives: the focus leaving a field on the way out would
    // otherwise write through a model already gone.
    carregando_ = true;
    // The application object outlives the window, and hide() below moves the focus. Cutting this
    // link first keeps dicaPesquisa() from running during the teardown.
    disconnect(qApp, nullptr, this, nullptr);
    for (GradeRascunho* g : {produtos, servicos}) disconnect(g, nullptr, this, nullptr);
    hide();
}

// Builds the header with empty widgets; the values come later, from Carregar(). Most object names
// repeat the model's column names, and the widgets are kept in members because conectar() and
// Carregar() reach them there.
QWidget* FrmInclusaoOS::cabecalho()
{
    auto* w = new QWidget(this);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* info = new QVBoxLayout;
    numero = campoOs(w, "numero", false, true);
    data_agendada = new QDateEdit(w);
    data_agendada->setObjectName(QStringLiteral("data_agendada"));
    data_agendada->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data_agendada->setCalendarPopup(true);
    hora_agendada = new QTimeEdit(w);
    hora_agendada->setObjectName(QStringLiteral("hora_agendada"));
    hora_agendada->setDisplayFormat(QStringLiteral("HH:mm"));
    platform::DigitacaoDeHora(hora_agendada);
    tipo_atendimento = new QComboBox(w);
    tipo_atendimento->setObjectName(QStringLiteral("tipo_atendimento"));
    // The item data is the letter stored in the order, but Carregar() selects by position: 0 for
    // "B", 1 for the rest. Changing the order of the items means changing that line too.
    tipo_atendimento->addItem(QStringLiteral("Balcão"), QStringLiteral("B"));
    tipo_atendimento->addItem(QStringLiteral("Visita Técnica"), QStringLiteral("V"));
    cobrar_pelo_servico = new QComboBox(w);
    cobrar_pelo_servico->setObjectName(QStringLiteral("cobrar_pelo_servico"));
    // Here too position and letter go together: index 0 is "S" and index 1 is "N", and Carregar()
    // relies on index 1 to enable the reason field.
    cobrar_pelo_servico->addItem(QStringLiteral("Cobrar Pelo Serviço: Sim"), QStringLiteral("S"));
    cobrar_pelo_servico->addItem(QStringLiteral("Cobrar Pelo Serviço: Não"), QStringLiteral("N"));
    motivo_nao_cobrar = campoOs(w, "motivo_nao_cobrar");
    motivo_nao_cobrar->setMaxLength(255);
    motivo_nao_cobrar->setPlaceholderText(QStringLiteral("Motivo"));
    // A reason applies when the service is not charged, so the field starts closed; the combo's
    // handler and Carregar() open it on "N".
    motivo_nao_cobrar->setEnabled(false);
    info->addWidget(numero);
    info->addWidget(data_agendada);
    info->addWidget(hora_agendada);
    info->addWidget(tipo_atendimento);
    info->addWidget(cobrar_pelo_servico);
    info->addWidget(motivo_nao_cobrar);
    h->addWidget(grupoOs(QStringLiteral("Informações"), w, info));
    auto* pessoas = new QVBoxLayout;
    auto* vend = new QHBoxLayout;
    codigo_vendedor = campoOs(w, "codigo_vendedor", true);
    codigo_vendedor->setMaximumWidth(90);
    nome_vendedor = campoOs(w, "LCBCodigoVendedor", false, true);
    vend->addWidget(new QLabel(QStringLiteral("Vendedor"), w));
    vend->addWidget(codigo_vendedor);
    vend->addWidget(nome_vendedor, 1);
    auto* cli = new QHBoxLayout;
    codigo_cliente = campoOs(w, "codigo_cliente", true);
    codigo_cliente->setMaximumWidth(90);
    nome_cliente = campoOs(w, "nome_cliente");
    nome_cliente->setMaxLength(45);
    // Opened by Carregar() when the order's customer code is "0", the case in which the name is
    // typed by hand.
    nome_cliente->setEnabled(false);
    consultaCliente = new QToolButton(w);
    consultaCliente->setObjectName(QStringLiteral("BtnConsultaCliente"));
    consultaCliente->setText(QStringLiteral("?"));
    consultaCliente->setFocusPolicy(Qt::NoFocus);
    ImagemStatus = new QLabel(w);
    ImagemStatus->setObjectName(QStringLiteral("ImagemStatus"));
    ImagemStatus->setProperty("face", 0);
    cli->addWidget(new QLabel(QStringLiteral("Cliente"), w));
    cli->addWidget(codigo_cliente);
    cli->addWidget(consultaCliente);
    cli->addWidget(ImagemStatus);
    cli->addWidget(nome_cliente, 1);
    // Mechanic and vehicle fields share one container so that Carregar() can hide them together.
    // Once hidden they also drop out of the Enter walk, which skips invisible widgets.
    PanelMecanicoVeiculo = new QWidget(w);
    auto* mv = new QVBoxLayout(PanelMecanicoVeiculo);
    mv->setContentsMargins(0, 0, 0, 0);
    auto* mec = new QHBoxLayout;
    codigo_mecanico = campoOs(PanelMecanicoVeiculo, "codigo_mecanico", true);
    codigo_mecanico->setMaximumWidth(90);
    nome_mecanico = campoOs(PanelMecanicoVeiculo, "nome_mecanico", false, true);
    mec->addWidget(new QLabel(QStringLiteral("Mecânico"), PanelMecanicoVeiculo));
    mec->addWidget(codigo_mecanico);
    mec->addWidget(nome_mecanico, 1);
    auto* vei = new QHBoxLayout;
    placa_veiculo = campoOs(PanelMecanicoVeiculo, "placa_veiculo");
    placa_veiculo->setMaxLength(10);
    km = campoOs(PanelMecanicoVeiculo, "km");
    km->setMaxLength(7);
    km->setMaximumWidth(80);
    frota = campoOs(PanelMecanicoVeiculo, "frota");
    frota->setMaxLength(100);
    frota->setMaximumWidth(90);
    modelo = campoOs(PanelMecanicoVeiculo, "modelo");
    vei->addWidget(new QLabel(QStringLiteral("Placa"), PanelMecanicoVeiculo));
    vei->addWidget(placa_veiculo);
    vei->addWidget(new QLabel(QStringLiteral("KM"), PanelMecanicoVeiculo));
    vei->addWidget(km);
    vei->addWidget(new QLabel(QStringLiteral("Frota"), PanelMecanicoVeiculo));
    vei->addWidget(frota);
    vei->addWidget(new QLabel(QStringLiteral("Modelo"), PanelMecanicoVeiculo));
    vei->addWidget(modelo, 1);
    mv->addLayout(mec);
    mv->addLayout(vei);
    pessoas->addLayout(vend);
    pessoas->addLayout(cli);
    pessoas->addWidget(PanelMecanicoVeiculo);
    h->addWidget(grupoOs(QStringLiteral("Informações cliente"), w, pessoas), 2);
    auto* textos = new QVBoxLayout;
    descricao_defeito = new QPlainTextEdit(w);
    descricao_defeito->setObjectName(QStringLiteral("descricao_defeito"));
    descricao_defeito->setMaximumHeight(60);
    euipamentos_cliente = new QPlainTextEdit(w);
    euipamentos_cliente->setObjectName(QStringLiteral("euipamentos_cliente"));
    euipamentos_cliente->setMaximumHeight(60);
    textos->addWidget(new QLabel(QStringLiteral("Defeito"), w));
    textos->addWidget(descricao_defeito);
    textos->addWidget(new QLabel(QStringLiteral("Equipamentos do cliente"), w));
    textos->addWidget(euipamentos_cliente);
    h->addLayout(textos, 2);
    return w;
}

// The headings, the P... column constants and the field list Carregar() requests must keep one
// order, because cells are matched by position alone. QTD, for example, is fourth here and qtd is
// fourth there.
QWidget* FrmInclusaoOS::paginaProdutos()
{
    produtos = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Produto "), QStringLiteral("UN"), QStringLiteral("QTD"),
                                  QStringLiteral("Valor UN V."), QStringLiteral("Valor UN P."), QStringLiteral("Valor Total V."),
                                  QStringLiteral("Valor Total P.")},
                                 this);
    produtos->setObjectName(QStringLiteral("GridTmpOs2"));
    return produtos;
}

// Services keep the quantity column even where the configuration does not use it: Iniciar() hides
// it, so the positions of the value and total columns do not shift. The button below the grid acts
// on the grid's current row.
QWidget* FrmInclusaoOS::paginaServicos()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    servicos = new GradeRascunho({QStringLiteral("Código"), QStringLiteral("Serviço"), QStringLiteral("QTD"),
                                  QStringLiteral("Valor UN"), QStringLiteral("Valor Total")},
                                 w);
    servicos->setObjectName(QStringLiteral("GridServico"));
    mecanicos = new QPushButton(QStringLiteral("Atribuir Mecanico"), w);
    v->addWidget(servicos, 1);
    v->addWidget(mecanicos, 0, Qt::AlignLeft);
    return w;
}

QWidget* FrmInclusaoOS::paginaAnexos()
{
    auto* w = new QWidget(this);
    auto* v = new QVBoxLayout(w);
    anexos = new GradeRascunho({QStringLiteral("Descrição"), QStringLiteral("Nome Arquivo")}, w);
    anexos->setObjectName(QStringLiteral("GridAnexos"));
    // The file name column is left out because it is set by attaching a file, not by typing.
    anexos->DefinirEditaveis({ADescricao});
    auto* b = new QHBoxLayout;
    anexar = new QPushButton(QStringLiteral("Anexar arquivo"), w);
    abrirAnexo = new QPushButton(QStringLiteral("Abrir arquivo"), w);
    b->addWidget(anexar);
    b->addWidget(abrirAnexo);
    b->addStretch();
    v->addWidget(anexos, 1);
    v->addLayout(b);
    return w;
}

// Links each widget to the model. Codes and other values the model must check go over on
// editingFinished and are followed by Carregar(), which shows what the model kept; free text goes
// over on textEdited without a redraw, so the cursor stays put. Handlers on signals that also fire
// for changes made by the program, such as dateChanged or currentIndexChanged, depend on the
// carregando_ test to leave the model alone during a redraw.
void FrmInclusaoOS::conectar()
{
    connect(incluir, &QPushButton::clicked, this, &FrmInclusaoOS::Incluir);
    connect(excluir, &QPushButton::clicked, this, &FrmInclusaoOS::Excluir);
    connect(pagtos, &QPushButton::clicked, this, &FrmInclusaoOS::Finalizar);
    connect(observacoes, &QAction::triggered, this, &FrmInclusaoOS::Observacoes);
    connect(mecanicos, &QPushButton::clicked, this, &FrmInclusaoOS::Mecanicos);
    connect(importar, &QAction::triggered, this, &FrmInclusaoOS::ImportarOrcamento);
    connect(consultaCliente, &QToolButton::clicked, this, &FrmInclusaoOS::ConsultarCliente);
    // Listening to the whole application makes the hint react to any move of the focus, into a
    // cell editor or out of this window as well.
    connect(qApp, &QApplication::focusChanged, this, &FrmInclusaoOS::dicaPesquisa);
    // Moving between cells of one grid need not change the focused widget, so the hint needs this
    // second trigger to follow the column.
    for (GradeRascunho* g : {produtos, servicos})
        connect(g, &QTableWidget::currentCellChanged, this, &FrmInclusaoOS::dicaPesquisa);
    connect(produtos, &GradeRascunho::celulaDigitada, this, &FrmInclusaoOS::celulaProduto);
    connect(servicos, &GradeRascunho::celulaDigitada, this, &FrmInclusaoOS::celulaServico);
    connect(anexos, &GradeRascunho::celulaDigitada, this, &FrmInclusaoOS::celulaAnexo);
    connect(codigo_cliente, &QLineEdit::editingFinished, this, [this] {
        if (carregando_) return;
        // Read before DefinirCliente() changes the order, since the comparison below needs the
        // previous code.
        const QString antes = edicao_->Cabecalho()[QStringLiteral("codigo_cliente")];
        const bool ok = edicao_->DefinirCliente(codigo_cliente->text());
        Carregar();
        ChecaStatusCliente();
        // The field now shows what the model kept. Leaving customer 15 unchanged opens nothing,
        // while going from 15 to 22 may open the vehicle search. Without the comparison, merely
        // passing through the field would open it each time.
        if (ok && !codigo_cliente->text().trimmed().isEmpty() && codigo_cliente->text() != antes) veiculoDoCliente();
    });
    // The model gets capitals while the field keeps the letters as typed until the next
    // Carregar(); rewriting the field at every key would throw the cursor to the end.
    connect(nome_cliente, &QLineEdit::textEdited, this, [this] {
        if (!carregando_) edicao_->GravarCabecalho(QStringLiteral("nome_cliente"), TextoOuNulo(nome_cliente->text().toUpper()));
    });
    connect(codigo_vendedor, &QLineEdit::editingFinished, this, [this] {
        if (carregando_) return;
        edicao_->DefinirVendedor(codigo_vendedor->text());
        Carregar();
    });
    // A plain text of the header is kept as it is typed, whatever way the focus leaves it.
    const auto texto = [this](QLineEdit* e, const char* coluna, bool maiusculas) {
        // coluna is held as a bare pointer, so callers must pass text that outlives the window,
        // such as a string literal. With maiusculas set, " gol 1.6 " is stored as "GOL 1.6".
        connect(e, &QLineEdit::textEdited, this, [this, e, coluna, maiusculas] {
            if (!carregando_)
                edicao_->GravarCabecalho(QString::fromLatin1(coluna),
                                         TextoOuNulo(maiusculas ? e->text().trimmed().toUpper() : e->text().trimmed()));
        });
    };
    connect(placa_veiculo, &QLineEdit::editingFinished, this, [this] {
        if (carregando_) return;
        const bool ok = edicao_->DefinirPlaca(placa_veiculo->text());
        Carregar();
        // After a refusal the cursor returns only if the redrawn field still has text. An empty
        // plate does not hold the user, as an order may go without one.
        if (!ok && !placa_veiculo->text().isEmpty()) placa_veiculo->setFocus();
    });
    texto(modelo, "modelo", true);
    connect(frota, &QLineEdit::editingFinished, this, [this] {
        if (carregando_) return;
        const bool ok = edicao_->DefinirFrota(frota->text());
        Carregar();
        if (!ok && !frota->text().isEmpty()) frota->setFocus();
    });
    connect(codigo_mecanico, &QLineEdit::editingFinished, this, [this] {
        if (carregando_) return;
        edicao_->DefinirMecanico(codigo_mecanico->text());
        Carregar();
    });
    // Enabling the reason runs during redraws as well, to keep it in step with the combo; writing
    // to the model is for a choice by the user. Carregar() sets the index again with the flag
    // raised, so the handler does not loop.
    connect(cobrar_pelo_servico, &QComboBox::currentIndexChanged, this, [this](int) {
        const bool cobrar = cobrar_pelo_servico->currentData().toString() == QLatin1String("S");
        motivo_nao_cobrar->setEnabled(!cobrar);
        if (!carregando_) {
            edicao_->DefinirCobranca(cobrar, motivo_nao_cobrar->text());
            Carregar();
        }
    });
    // The reason can be typed only while "N" is selected, hence the fixed false for charging.
    connect(motivo_nao_cobrar, &QLineEdit::textEdited, this, [this] {
        if (!carregando_) edicao_->DefinirCobranca(false, motivo_nao_cobrar->text());
    });
    // a number typed is kept at once; the message for a text comes when the field is left
    connect(km, &QLineEdit::textEdited, this, [this] {
        bool ok = true;
        const auto v = NumeroDigitado(km->text(), &ok);
        // Text that is no number is skipped without a message here and the last good value stays
        // in the model. A reading that is accepted but holds no number stores null, which clears
        // the mileage.
        if (ok && !carregando_)
            edicao_->GravarCabecalho(QStringLiteral("km"), v ? std::optional<QString>(v->toString(2)) : std::nullopt);
    });
    connect(km, &QLineEdit::editingFinished, this, [this] {
        if (carregando_) return;
        bool ok = true;
        const auto v = NumeroDigitado(km->text(), &ok);
        if (!ok) {
            funcoes::Alerta(QStringLiteral("KM inválido: digite só números, por exemplo 12500."));
            // No Carregar() on this path, so the wrong text stays in the field to be corrected.
            // The focus is set after the message, since showing it may take the focus away.
            km->setFocus();
            return;
        }
        edicao_->GravarCabecalho(QStringLiteral("km"), v ? std::optional<QString>(v->toString(2)) : std::nullopt);
    });
    // Stored as an ISO date, such as 2024-05-07, the form Carregar() parses; the dd/MM/yyyy format
    // is for display alone.
    connect(data_agendada, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!carregando_) edicao_->GravarCabecalho(QStringLiteral("data_agendada"), d.toString(Qt::ISODate));
    });
    connect(hora_agendada, &QTimeEdit::timeChanged, this, [this](const QTime& t) {
        // Seconds are written although the field shows hours and minutes, because Carregar() reads
        // the time back with the pattern HH:mm:ss.
        if (!carregando_) edicao_->GravarCabecalho(QStringLiteral("hora_agendada"), t.toString(QStringLiteral("HH:mm:ss")));
    });
    connect(tipo_atendimento, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!carregando_) edicao_->GravarCabecalho(QStringLiteral("tipo_atendimento"), tipo_atendimento->currentData().toString());
    });
    for (auto [e, coluna] : {std::pair{descricao_defeito, "descricao_defeito"}, std::pair{euipamentos_cliente, "euipamentos_cliente"}})
        connect(e, &QPlainTextEdit::textChanged, this, [this, e = e, coluna = coluna] {
            // Cuts at 255 characters in the model alone. Longer text stays visible until the next
            // Carregar() finds that it differs from the stored text and replaces it.
            if (!carregando_) edicao_->GravarCabecalho(QString::fromLatin1(coluna), TextoOuNulo(e->toPlainText().left(255)));
        });
    connect(anexar, &QPushButton::clicked, this, [this] {
        // The row is taken before the file dialog opens, so the file goes to the one that was
        // current when the button was pressed.
        int pk = anexos->ChaveAtual();
        const QString arquivo = escolherArquivo ? escolherArquivo()
                                                : QFileDialog::getOpenFileName(this, QStringLiteral("Anexar arquivo"));
        if (arquivo.isEmpty()) return;
        // Without a current row a new one is created, and only now that a file was chosen, so
        // cancelling the dialog leaves no empty attachment behind.
        if (pk <= 0) pk = edicao_->IncluirAnexo();
        edicao_->Anexar(pk, arquivo);
        Carregar();
    });
    connect(abrirAnexo, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions that escape a slot into the event loop, so a failure to
        // open the file has to end here as a message.
        try {
            edicao_->AbrirAnexo(anexos->ChaveAtual());
        } catch (const std::exception& e) {
            funcoes::Erro(QString::fromUtf8(e.what()));
        }
    });
}

// Makes Enter step from field to field. QLineEdit emits returnPressed before editingFinished, so
// the step is put off with a zero timer until the field's own handler has passed the value to the
// model and redrawn it.
void FrmInclusaoOS::enterAvanca()
{
    // after the field's own handling: a refused code was emptied and keeps the focus
    for (QLineEdit* e : {codigo_cliente, nome_cliente, codigo_vendedor, motivo_nao_cobrar, codigo_mecanico, placa_veiculo, km,
                         frota, modelo})
        connect(e, &QLineEdit::returnPressed, this, [this, e] {
            // Numbers each Enter so that a burst moves once. If two presses raise enters_ to 6 and
            // 7 before the timers run, the first timer holds 6, sees 7 and gives up; the second
            // one moves.
            const int vez = ++enters_;
            QTimer::singleShot(0, this, [this, e, vez] {
                // The cursor stays if a handler already sent the focus elsewhere or if the field
                // is empty. The customer's name, the reason, the mileage and the model may be left
                // blank, so for them empty is no obstacle.
                if (vez != enters_ || !e->hasFocus() || (e->text().isEmpty() && e != nome_cliente && e != motivo_nao_cobrar && e != km &&
                                       e != modelo))
                    return;
                // The focus chain is a ring that can also hold widgets outside this form, hence
                // the isAncestorOf test. Coming back to e means a full round without a candidate,
                // and the focus then stays.
                for (QWidget* w = e->nextInFocusChain(); w && w != e; w = w->nextInFocusChain())
                    if (isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                        w->setFocus(Qt::TabFocusReason);
                        return;
                    }
            });
        });
}

// Replaces the model under the same window; zero starts a new order. The handlers read edicao_
// when they run, so no connection is remade, but a reference to the old model must not be kept
// across this call.
void FrmInclusaoOS::AbrirOrdem(int n)
{
    edicao_ = std::make_unique<EdicaoOs>(db_, sessao_.estacao, n);
    edicao_->usarInterlocutor(platform::caixas());
    setWindowTitle(n > 0 ? QStringLiteral("Inclusão De Ordem de Serviço - OS nº %1").arg(n)
                         : QStringLiteral("Inclusão De Ordem de Serviço"));
    if (n == 0) {
        Iniciar();
        return;
    }
    try {
        // Besides adding up, this serves as the test that the order can still be edited: it throws
        // ERascunho when it cannot, before anything is drawn.
        edicao_->Totalizar();
    } catch (const orders::ERascunho& e) {
        // sold (or deleted) since it was listed: it is no longer edited here, and the screen does not
        // stay open as an empty order under its number
        funcoes::Erro(e.Message());
        // Inside the main window the frame around this widget is what must close; closing just the
        // widget would leave an empty frame. Elsewhere the widget closes itself.
        QWidget* janela = funcoes::JanelaMdiDe(this);
        (janela ? janela : static_cast<QWidget*>(this))->close();
        return;
    }
    Carregar();
    ChecaStatusCliente();
}

// Starts an order with the defect and equipment texts from this station's row of parametros_os and
// the current cashier's seller code, then sets up the grids and puts the cursor on the customer.
// finalizar() calls it again after a posting or a discard, so it must bring a used window back to
// a fresh order.
void FrmInclusaoOS::Iniciar()
{
    servico::InicioOs i;
    i.defeito = QString();
    i.vendedorCaixa = UFuncoesCaixa::vCodigoVendedorCaixa;
    const auto p = UFuncoesCaixa::LinhaParametros::Ler(QStringLiteral("parametros_os"), db_, sessao_.estacao);
    i.defeito = p.Texto(QStringLiteral("descricao_defeito"));
    i.equipamentos = p.Texto(QStringLiteral("euipamentos_cliente"));
    i.usuario = sessao_.usuario;
    edicao_->Iniciar(i);
    // Code and quantity can be typed in any configuration; prices and name open by parameter. The
    // unit and both totals stay closed.
    std::set<int> ed{PCodigo, PQtd};
    if (edicao_->Config().permiteAlterarPreco) ed.insert({PVista, PPrazo});
    if (edicao_->Config().permiteAlterarNomeProduto) ed.insert(PNome);
    produtos->DefinirEditaveis(ed);
    // For services the price is open without any parameter, unlike products; quantity and name
    // depend on the configuration.
    std::set<int> es{SCodigo, SValor};
    if (edicao_->Config().qtdServico) es.insert(SQtd);
    if (edicao_->Config().permiteAlterarNomeServico) es.insert(SNome);
    servicos->DefinirEditaveis(es);
    servicos->setColumnHidden(SQtd, !edicao_->Config().qtdServico);
    Carregar();
    ChecaStatusCliente();
    codigo_cliente->setFocus();
    if (edicao_->Config().abrirPesquisaVeiculoNovaOs && veiculoVisivel())
        QTimer::singleShot(0, this, [this] {
            placa_veiculo->setFocus();
            PesquisarVeiculo(true);
        });
}

// Narrower than the panel's visibility in Carregar(). With the electrician parameter on, the panel
// still shows, but this answers false and the vehicle search does not open by itself.
bool FrmInclusaoOS::veiculoVisivel() const
{
    return edicao_->Config().incluirMecanico && !edicao_->Config().incluirEletricista;
}

// With the parameter, a customer chosen opens the vehicle search of that customer's vehicles.
void FrmInclusaoOS::veiculoDoCliente()
{
    if (!edicao_->Config().pesquisaVeiculosAberta || !veiculoVisivel()) return;
    QTimer::singleShot(0, this, [this] {
        // The code is read again when the timer fires, so a customer cleared meanwhile, or code 0,
        // opens nothing.
        if (codigo_cliente->text().toInt() > 0) PesquisarVeiculo(true);
    });
}

// Searches vehicles and stores the chosen one in the order; false means nothing was chosen and the
// order was not touched. porPlaca decides which column of the chosen row comes back, plate or
// fleet, and so which setter receives it.
bool FrmInclusaoOS::PesquisarVeiculo(bool porPlaca)
{
    shell::ConfigPesquisa c;
    c.tabela = QStringLiteral("veiculos");
    c.chave = porPlaca ? QStringLiteral("placa") : QStringLiteral("frota");
    c.colunaPesquisa = QStringLiteral("placa");
    c.colunas = QStringLiteral("placa, codigo_cliente, nome_cliente, codigo, marca, modelo, frota");
    c.descricoes = {QStringLiteral("Placa"), QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Codigo"),
                    QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("Frota")};
    // the order's customer as a number the program wrote, never the field's text
    const int cliente = codigo_cliente->text().toInt();
    // Customer 15 gives "codigo_cliente = 15". An empty field or code 0 gives 0 from toInt(), and
    // the neutral "1 = 1" then lists vehicles of every customer.
    c.filtro = cliente > 0 ? QStringLiteral("codigo_cliente = %1").arg(cliente) : QStringLiteral("1 = 1");
    c.titulo = QStringLiteral("Pesquisa De Veiculos");
    std::optional<QString> v;
    // When set, this callback stands in for the search dialog and must return the value of
    // c.chave, or nothing for a cancelled search.
    if (pesquisar) {
        v = pesquisar(c);
    } else if (const auto r = shell::ExecutarPesquisa(db_, c, this, true)) {
        v = r->value(c.chave).toString();
    }
    if (!v) return false;
    if (porPlaca) edicao_->DefinirPlaca(*v);
    else edicao_->DefinirFrota(*v);
    Carregar();
    codigo_vendedor->setFocus();
    return true;
}

// Redraws header, totals and the three grids from the model, dropping whatever a widget holds that
// the model did not accept. carregando_ is a plain flag, not a counter: a nested call would lower
// it while the outer one is still filling.
void FrmInclusaoOS::Carregar()
{
    carregando_ = true;
    const auto c = edicao_->Cabecalho();
    // A column the model does not have reads as empty text, so the lookups below need no check of
    // their own.
    const auto v = [&](const char* k) {
        const auto it = c.find(QString::fromLatin1(k));
        return it == c.end() ? QString() : it->second;
    };
    numero->setText(v("numero"));
    codigo_cliente->setText(v("codigo_cliente"));
    nome_cliente->setText(v("nome_cliente"));
    // The name can be typed only under customer code "0"; for other codes it is display.
    nome_cliente->setEnabled(v("codigo_cliente") == QLatin1String("0"));
    codigo_vendedor->setText(v("codigo_vendedor"));
    nome_vendedor->setText(v("nome_vendedor"));
    placa_veiculo->setText(v("placa_veiculo"));
    km->setText(v("km"));
    modelo->setText(v("modelo"));
    frota->setText(v("frota"));
    codigo_mecanico->setText(v("codigo_mecanico"));
    nome_mecanico->setText(v("nome_mecanico"));
    // Anything but "N", an empty value included, shows as charged.
    cobrar_pelo_servico->setCurrentIndex(v("cobrar_pelo_servico").toUpper() == QLatin1String("N") ? 1 : 0);
    motivo_nao_cobrar->setEnabled(cobrar_pelo_servico->currentIndex() == 1);
    motivo_nao_cobrar->setText(v("motivo_nao_cobrar"));
    PanelMecanicoVeiculo->setVisible(edicao_->Config().incluirMecanico || edicao_->Config().incluirEletricista);
    // left(10) drops a time part: "2024-05-07T10:30:00" becomes "2024-05-07". An empty or
    // unreadable date leaves the field as it was.
    if (const QDate d = QDate::fromString(v("data_agendada").left(10), Qt::ISODate); d.isValid()) data_agendada->setDate(d);
    if (const QTime t = QTime::fromString(v("hora_agendada").left(8), QStringLiteral("HH:mm:ss")); t.isValid())
        hora_agendada->setTime(t);
    // Here the fallback is the second item: anything but "B", empty included, shows as a technical
    // visit.
    tipo_atendimento->setCurrentIndex(v("tipo_atendimento").toUpper() == QLatin1String("B") ? 0 : 1);
    // setPlainText() moves the cursor to the start and clears the undo history, so the text is
    // replaced only when it differs.
    if (descricao_defeito->toPlainText() != v("descricao_defeito")) descricao_defeito->setPlainText(v("descricao_defeito"));
    if (euipamentos_cliente->toPlainText() != v("euipamentos_cliente"))
        euipamentos_cliente->setPlainText(v("euipamentos_cliente"));
    total_vista->setText(moedaOs(v("total_vista")));
    total_prazo->setText(moedaOs(v("total_prazo")));
    const auto p = edicao_->Linhas(servico::kProdutos,
                                   {QStringLiteral("codigo_string"), QStringLiteral("nome_produto"), QStringLiteral("un"),
                                    QStringLiteral("qtd"), QStringLiteral("valor_un_vista"), QStringLiteral("valor_un_prazo"),
                                    QStringLiteral("valor_total_vista"), QStringLiteral("valor_total_prazo")});
    // The first function gives each row the model's key, which ChaveAtual() and LinhaDaChave()
    // work with; the second gives the cell text.
    produtos->Preencher(int(p.size()), [&](int i) { return p[size_t(i)].first; }, [&](int i, int col) {
        const QString t = p[size_t(i)].second.value(col);
        // From PVista on, the columns are all money, two unit prices and two totals. A new column
        // of another kind placed after PVista would be formatted as currency.
        return col == PQtd ? qtdOs(t) : col >= PVista ? moedaOs(t) : t;
    });
    const auto s = edicao_->Linhas(servico::kServicos,
                                   {QStringLiteral("codigo_servico"), QStringLiteral("nome_servico"), QStringLiteral("qtd"),
                                    QStringLiteral("valor_servico"), QStringLiteral("valor_total")});
    servicos->Preencher(int(s.size()), [&](int i) { return s[size_t(i)].first; }, [&](int i, int col) {
        const QString t = s[size_t(i)].second.value(col);
        // The same rule for services: quantity with three decimals, and money from SValor on.
        return col == SQtd ? qtdOs(t) : col >= SValor ? moedaOs(t) : t;
    });
    const auto a = edicao_->Linhas(servico::kAnexos, {QStringLiteral("descricao"), QStringLiteral("nome_arquivo")});
    anexos->Preencher(int(a.size()), [&](int i) { return a[size_t(i)].first; },
                      [&](int i, int col) { return a[size_t(i)].second.value(col); });
    // Lowered after the last grid is filled, so that changes made by the filling are covered too.
    carregando_ = false;
}

// Adds a line on the page in view: products at index 0, services at 1, attachments otherwise. The
// same mapping appears in Excluir(), and both depend on the order in which the constructor adds
// the tabs.
void FrmInclusaoOS::Incluir()
{
    GradeRascunho* g = paginas->currentIndex() == 0 ? produtos : paginas->currentIndex() == 1 ? servicos : anexos;
    const int pk = paginas->currentIndex() == 0   ? edicao_->IncluirProduto()
                   : paginas->currentIndex() == 1 ? edicao_->IncluirServico()
                                                  : edicao_->IncluirAnexo();
    Carregar();
    // The row is found by key because the refill decides its position. Column 0 is the code in
    // products and services and the description in attachments.
    g->Editar(g->LinhaDaChave(pk), 0);
}

void FrmInclusaoOS::Excluir()
{
    const servico::TabelaOs t = paginas->currentIndex() == 0   ? servico::kProdutos
                                : paginas->currentIndex() == 1 ? servico::kServicos
                                                               : servico::kAnexos;
    GradeRascunho* g = paginas->currentIndex() == 0 ? produtos : paginas->currentIndex() == 1 ? servicos : anexos;
    // The grids are redrawn only if the model reports a deletion; otherwise the screen is left as
    // it is.
    if (edicao_->Excluir(t, g->ChaveAtual())) Carregar();
}

// Takes a value typed in the products grid. Each path ends in Carregar(), so a refused entry gives
// way to the value the model still holds, and the totals follow an accepted one.
void FrmInclusaoOS::celulaProduto(int pk, int coluna, const QString& texto)
{
    std::optional<Decimal> n;
    switch (coluna) {
    case PCodigo:
        if (edicao_->DefinirProduto(pk, texto)) {
            Carregar();
            // Carregar() has to come first: it refills the rows, and the cell to edit must be
            // located in the new ones.
            produtos->Editar(produtos->LinhaDaChave(pk), PQtd);
            return;
        }
        break;
    case PNome:
        edicao_->DefinirNomeProduto(pk, texto);
        break;
    case PQtd:
        // Text that is not a number skips the setter, and the redraw restores the old quantity.
        // Accepted text without a number counts as zero.
        if (!LerNumeroDaCelula(texto, n)) break;
        edicao_->DefinirQtdProduto(pk, n.value_or(Decimal()));
        break;
    case PVista:
    case PPrazo:
        if (!LerNumeroDaCelula(texto, n)) break;
        // The flag says which price was typed, true for cash and false for credit; both columns
        // share this path.
        edicao_->DefinirPrecoDigitado(pk, coluna == PVista, n.value_or(Decimal()));
        break;
    default:
        break;
    }
    Carregar();
}

// The services counterpart of celulaProduto(). An accepted code does not open the quantity cell
// here; that step exists for services only when the code comes from Pesquisar().
void FrmInclusaoOS::celulaServico(int pk, int coluna, const QString& texto)
{
    std::optional<Decimal> n;
    if (coluna == SCodigo) {
        edicao_->DefinirServico(pk, texto);
    } else if (coluna == SNome) {
        edicao_->DefinirNomeServico(pk, texto);
    } else if (coluna == SQtd) {
        if (LerNumeroDaCelula(texto, n)) edicao_->DefinirQtdServico(pk, n.value_or(Decimal()));
    } else if (coluna == SValor) {
        if (LerNumeroDaCelula(texto, n))
            edicao_->DefinirValorServicoDigitado(pk, n.value_or(Decimal()));
    }
    Carregar();
}

void FrmInclusaoOS::celulaAnexo(int pk, int coluna, const QString& texto)
{
    // Descriptions are stored in capitals and cut to 200 characters. Other columns store nothing,
    // and the redraw below puts their text back.
    if (coluna == ADescricao) edicao_->DefinirDescricaoAnexo(pk, texto.toUpper().left(200));
    Carregar();
}

void FrmInclusaoOS::Mecanicos()
{
    const int pk = servicos->ChaveAtual();
    // A key of zero or less means the grid has no current service, and the assignment needs one to
    // attach to.
    if (pk <= 0) {
        funcoes::Alerta(QStringLiteral("Selecione o serviço que receberá os mecânicos."));
        return;
    }
    FrmInclusaoOSMecanico d(*edicao_, pk, this);
    // the technician's code typed right behind the button is the dialog's
    funcoes::ExecutarModalDigitado(d);
}

// Offers the open budgets and copies the chosen one into the order. The steps go from permission
// to list, choice and import, and leaving at any of them before the import brings no line into the
// order.
void FrmInclusaoOS::ImportarOrcamento()
{
    if (!edicao_->LiberarImportacaoOrcamento()) return;
    const QDate hoje = UFuncoesCaixa::RelogioNegocio::Hoje();
    const bool comCliente = !codigo_cliente->text().isEmpty() && codigo_cliente->text().toInt() > 0;
    std::vector<TelaVenda::TFrmPesquisaOrOsCo::Documento> docs;
    for (const orcamentos::ResumoOrcamento& o : edicao_->OrcamentosParaImportar(hoje))
        docs.push_back({o.numero,
                        {QString::number(o.numero), o.emissao.toString(QStringLiteral("dd/MM/yyyy")), o.nomeCliente,
                         o.nomeVendedor, o.totalVista.toStringBR(2, true), o.totalPrazo.toStringBR(2, true)}});
    if (docs.empty()) {
        funcoes::Aviso(comCliente ? QStringLiteral("Este cliente não possui orçamento!")
                                  : QStringLiteral("Não há orçamento em aberto para importar."));
        return;
    }
    // The dialog loads a budget's lines on demand, and the local copy lets its callback hold the
    // connection without capturing the window.
    const QSqlDatabase db = db_;
    TelaVenda::TFrmPesquisaOrOsCo d(
        QStringLiteral("Pesquisar orçamentos"), QStringLiteral("Orçamentos emitidos para o cliente: "),
        comCliente ? nome_cliente->text() : QStringLiteral("TODOS"),
        {QStringLiteral("Número"), QStringLiteral("Emissão"), QStringLiteral("Cliente"), QStringLiteral("Vendedor"),
         QStringLiteral("Total a Vista"), QStringLiteral("Total a Prazo")},
        std::move(docs),
        {QStringLiteral("Código"), QStringLiteral("Produto/Serviço"), QStringLiteral("QTD"), QStringLiteral("UN"),
         QStringLiteral("Valor Un Vista"), QStringLiteral("Valor Un Prazo"), QStringLiteral("Total Vista"),
         QStringLiteral("Total Prazo")},
        [db](int n) { return servico::LinhasOrcamentoParaImportar(db, n); }, this);
    int escolhido = 0;
    if (escolherOrcamento) {
        escolhido = escolherOrcamento(d);
    } else {
        // opened by F5: the arrows and Enter typed right behind it move in the budgets offered
        d.GridTmp()->setFocus();
        funcoes::ExecutarModalDigitado(d);
        // A number counts only if the dialog reports through fechou that the choice was confirmed;
        // otherwise 0 leads to the return below.
        escolhido = d.fechou ? d.Escolhido() : 0;
    }
    if (escolhido <= 0) return;
    // an outcome not known was told: the lines are not read over the fallen connection
    if (edicao_->ImportarOrcamento(escolhido, hoje) < 0) return;
    Carregar();
    produtos->setFocus();
}

// Opens the search that belongs to the focused field or grid; with the focus anywhere else it does
// nothing. A result goes through the same model setters as a typed code, so the same checks apply.
void FrmInclusaoOS::Pesquisar()
{
    // One way to search for the branches below, through the callback if set and the dialog
    // otherwise. An empty optional means cancelled, and the order is then left as it was.
    const auto olhar = [this](const shell::ConfigPesquisa& c) -> std::optional<QString> {
        if (pesquisar) return pesquisar(c);
        const auto r = shell::ExecutarPesquisa(db_, c, this, true);
        if (!r) return std::nullopt;
        return r->value(c.chave).toString();
    };
    // A cell being edited has its own editor widget inside the grid, which is why the grid
    // branches below also test isAncestorOf().
    QWidget* f = focusWidget();
    if (f == codigo_cliente) {
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("clientes");
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("codigo, nome, endereco, credito, spc");
        c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Endereço")};
        c.filtro = QStringLiteral("ATIVO = TRUE AND 1 = 1");
        c.titulo = QStringLiteral("Pesquisa De Clientes");
        if (const auto v = olhar(c)) {
            // Kept for two uses after the redraw: success moves on to the seller and may open the
            // vehicle search, a refusal goes back to the customer field.
            const bool ok = edicao_->DefinirCliente(*v);
            Carregar();
            ChecaStatusCliente();
            (ok ? codigo_vendedor : codigo_cliente)->setFocus();
            if (ok) veiculoDoCliente();
        }
    } else if (f == codigo_vendedor) {
        const shell::ConfigPesquisa c = PesquisaVendedores();
        if (const auto v = olhar(c)) {
            edicao_->DefinirVendedor(*v);
            Carregar();
            codigo_cliente->setFocus();
        }
    } else if (f == placa_veiculo || f == frota) {
        // The field in focus picks the key: plate from the plate field, fleet from the fleet
        // field.
        PesquisarVeiculo(f == placa_veiculo);
    } else if (f == codigo_mecanico) {
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("mecanico");
        c.chave = QStringLiteral("codigo");
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("codigo, nome");
        c.descricoes = {QStringLiteral("Código"), QStringLiteral("Nome")};
        c.filtro = QStringLiteral("1 = 1");
        c.titulo = edicao_->Config().incluirEletricista ? QStringLiteral("Pesquisa De Eletricista")
                                                        : QStringLiteral("Pesquisa De Mecânico");
        if (const auto v = olhar(c)) {
            edicao_->DefinirMecanico(*v);
            Carregar();
        }
    } else if (f == produtos || produtos->isAncestorOf(f)) {
        const int pk = produtos->ChaveAtual();
        if (pk <= 0) return;
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("produtos");
        c.chave = QStringLiteral("codigo");
        c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
        c.colunaPesquisa = QStringLiteral("nome");
        c.colunas = QStringLiteral("codigo, nome, referencia1, un, preco_vista, preco_prazo, aliquota, custo");
        c.descricoes = {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Referencia"), QStringLiteral("UN"),
                        QStringLiteral("Preço Vista"), QStringLiteral("Preco Prazo")};
        c.filtro = QStringLiteral("ativo = true");
        c.titulo = QStringLiteral("Pesquisa De Produtos");
        // The row being filled, which moves on while the search stays open. With
        // pesquisaProdutosAberta on, a product goes into the first row, a new row is added and the
        // search opens again for it, until it is cancelled or a product is refused. With it off,
        // the loop ends after one product, at its quantity.
        int linha = pk;
        while (const auto v = olhar(c)) {
            if (!edicao_->DefinirProduto(linha, *v)) break;
            Carregar();
            if (!edicao_->Config().pesquisaProdutosAberta) {
                produtos->Editar(produtos->LinhaDaChave(linha), PQtd);
                break;
            }
            // the search stays open for the order's next product, on a line of its own
            linha = edicao_->IncluirProduto();
            Carregar();
            produtos->setCurrentCell(produtos->LinhaDaChave(linha), PCodigo);
        }
    } else if (f == servicos || servicos->isAncestorOf(f)) {
        const int pk = servicos->ChaveAtual();
        if (pk <= 0) return;
        const shell::ConfigPesquisa c = PesquisaServicos();
        if (const auto v = olhar(c); v && edicao_->DefinirServico(pk, *v)) {
            Carregar();
            // Goes to the quantity when that column is in use, otherwise straight to the value, as
            // SQtd is then hidden.
            servicos->Editar(servicos->LinhaDaChave(pk), edicao_->Config().qtdServico ? SQtd : SValor);
        }
    }
}

void FrmInclusaoOS::ConsultarCliente()
{
    bool ok = false;
    const int codigo = codigo_cliente->text().trimmed().toInt(&ok);
    // Only text that is no number is stopped here, an empty field included; code 0 passes and is
    // looked up.
    if (!ok) {
        funcoes::Alerta(QStringLiteral("Código não informado !"));
        codigo_cliente->setFocus();
        return;
    }
    if (cartaoCliente)
        cartaoCliente(codigo);
    else
        shell::ConsultaCadastroCliente(db_, codigo);
}

// Shows the customer's debt standing as of the business date. It is separate from Carregar(), so
// whoever changes the customer must call it as well, while edits in the grids do not repeat the
// lookup.
void FrmInclusaoOS::ChecaStatusCliente()
{
    const int face = edicao_->FaceDebitoCliente(UFuncoesCaixa::RelogioNegocio::Hoje());
    // The number is kept as a property beside the text, so the state can be read without parsing
    // the label.
    ImagemStatus->setProperty("face", face);
    ImagemStatus->setText(TextoFaceDebito(face));
}

void FrmInclusaoOS::AbrirOpcoes()
{
    // Both menu entries lead to work on the model, so values still open in a cell must be in it
    // first. popup() returns at once, which leaves no later point here to do it.
    for (GradeRascunho* g : {produtos, servicos, anexos}) g->ConfirmarEdicao();
    opcoes->popup(BTNOpcoes->mapToGlobal(QPoint(0, BTNOpcoes->height())));
}

// Shows the search hint where a search is at hand. The header fields listed must match the ones
// Pesquisar() handles. In the grids the hint appears on the code column alone, although the search
// works from any column.
void FrmInclusaoOS::dicaPesquisa()
{
    const QWidget* f = QApplication::focusWidget();
    bool campo = false;
    for (const QWidget* w : std::initializer_list<const QWidget*>{codigo_cliente, codigo_vendedor, codigo_mecanico, placa_veiculo, frota})
        campo = campo || f == w;
    if (!campo && f && (f == produtos || produtos->isAncestorOf(f))) campo = produtos->currentColumn() == PCodigo;
    if (!campo && f && (f == servicos || servicos->isAncestorOf(f))) campo = servicos->currentColumn() == SCodigo;
    StatusBar1->setText(campo ? DicaPesquisa() : QString());
}

void FrmInclusaoOS::Observacoes()
{
    FrmInclusaoOSObservacoes d(*edicao_, this);
    // opened by Shift+F3: the notes typed right behind it are the dialog's
    funcoes::ExecutarModalDigitado(d);
    // The dialog works on the same model, so the window is redrawn when it closes.
    Carregar();
}

void FrmInclusaoOS::Finalizar()
{
    // the order's advance goes into the register: one press, one posting
    UmaVez(pagtos, [this] { finalizar(); });
}

void FrmInclusaoOS::finalizar()
{
    // An open cell has not reached the model yet; without this, the order would be finished with
    // the old value of the line being typed.
    if (produtos->Editando()) produtos->ConfirmarEdicao();
    if (servicos->Editando()) servicos->ConfirmarEdicao();
    // The model calls this back if it needs the advance, so the dialog opens in the middle of
    // Finalizar(). A callback set in adiantamento replaces the dialog.
    const auto pergunta = adiantamento ? adiantamento : EdicaoOs::PerguntaAdiantamento([this](Currency d, Currency c) {
        FrmPgtoOS p(d, c, this);
        // opened by Alt+F: the amount typed right behind it is the dialog's
        funcoes::ExecutarModalDigitado(p);
        return p.Valores();
    });
    int n = 0;
    const EdicaoOs::Fim f = edicao_->Finalizar(pergunta, sessao_, &n);
    switch (f) {
    // A missing customer or seller puts the cursor on the field to fill in, and the order stays
    // open for another try.
    case EdicaoOs::Fim::FaltaCliente: codigo_cliente->setFocus(); break;
    case EdicaoOs::Fim::FaltaVendedor: codigo_vendedor->setFocus(); break;
    // After a posting the window stays open for the next order. The signal goes out before
    // Iniciar(), so directly connected listeners run while the finished order is still on screen.
    case EdicaoOs::Fim::Lancado:
        emit ordemGravada(n);
        Iniciar();
        return;
    // A discarded order left no number to announce, so there is no signal, just a fresh start.
    case EdicaoOs::Fim::Descartado: Iniciar(); return;
    // A saved order closes the window instead of starting another.
    case EdicaoOs::Fim::Salvo:
        emit ordemGravada(n);
        close();
        return;
    default: break;
    }
    // Reached by the outcomes that keep the order open, to show whatever the attempt changed in
    // it.
    Carregar();
}

// Sees keys ahead of the focused widget; true means the key was used up. Special combinations are
// tested first, and the rest goes to the handling shared by the entry screens.
bool FrmInclusaoOS::tecla(QKeyEvent* e)
{
    // Ctrl+Tab goes to the next window, not to the next page of the grids
    if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && (e->modifiers() & Qt::ControlModifier)) {
        if (QMdiSubWindow* s = funcoes::JanelaMdiDe(this); s && s->mdiArea()) {
            // Qt reports Shift+Tab as Key_Backtab, so both forms are tested for going backwards.
            if (e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier)) s->mdiArea()->activatePreviousSubWindow();
            else s->mdiArea()->activateNextSubWindow();
            return true;
        }
        // Outside an MDI area the key is not ours, and returning here also keeps it from the
        // shared handling below.
        return false;
    }
    // Must come before the shared handling, to which plain F3 belongs as the delete key.
    if (e->key() == Qt::Key_F3 && (e->modifiers() & Qt::ShiftModifier)) {
        Observacoes();
        return true;
    }
    if (e->key() == Qt::Key_F12 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        AbrirOpcoes();
        return true;
    }
    if (e->key() == Qt::Key_F5 && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
        // The import refills the grids through Carregar(), so cells still being typed are
        // confirmed into the model first.
        for (GradeRascunho* g : {produtos, servicos, anexos}) g->ConfirmarEdicao();
        ImportarOrcamento();
        return true;
    }
    TeclasInclusao t;
    t.grades = {produtos, servicos, anexos};
    t.pesquisar = [this] { Pesquisar(); };
    t.finalizar = [this] { Finalizar(); };
    t.incluir = [this] { Incluir(); };
    t.excluir = [this] { Excluir(); };
    // The order counts as empty by customer, seller and product rows alone.
    t.vazia = [this] {
        return codigo_cliente->text().isEmpty() && codigo_vendedor->text().isEmpty() && produtos->rowCount() == 0;
    };
    // Enter in a date, time or choice of the header moves to the next field (the text fields move
    // on by themselves once their value is taken)
    t.enter = [this] {
        QWidget* f = focusWidget();
        // Lists the widgets that have no returnPressed handling of their own. Text fields are left
        // out because enterAvanca() already moves them, and a second move would skip a field.
        for (QWidget* w : std::initializer_list<QWidget*>{data_agendada, hora_agendada, tipo_atendimento, cobrar_pelo_servico})
            if (f == w || w->isAncestorOf(f)) {
                focusNextChild();
                return true;
            }
        return false;
    };
    return TratarTeclaInclusao(this, e, t);
}

// Closing asks nothing and writes nothing here: header values and confirmed cells were handed to
// the model as they were entered.
void FrmInclusaoOS::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
}

}  // namespace orders::ui
