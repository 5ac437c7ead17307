/*
 * Builds the NF-e entry screen over one NotaNFe and keeps the two in step. Controls are bound to
 * note columns in m_ligacoes: a handler writes an edit to the note, the note answers with a
 * RespostaNFe, Mostrar turns the answer into messages, page and focus, and Atualizar copies the
 * note's values back into the controls. m_atualizando and signal blockers keep that copy from
 * being taken for typing. HabilitaBotoes derives what is enabled from the state of the note, and
 * the keys obey the same enabled state as the buttons. FormularioEmissaoNFe holds the one open
 * form, makes it on demand and reports saved and closed notes to the desk behind m_gerencia.
 */
#include "invoicing/emissao/ui/frm_emitir_nfe.h"

#include "invoicing/emissao/ui/painel_itens_nfe.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/janela_mdi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace nfeemissao {

namespace {

// These captions are also the keys of m_botoes and the buttons' object names, so a changed text
// changes what Botao has to be asked for.
const QString kBotaoNovaNotaForm = QStringLiteral("Nova Nota - [F2]");
const QString kBotaoAlterarForm = QStringLiteral("Alterar - [F3]");
const QString kBotaoSalvarForm = QStringLiteral("Salvar e Gerar - [F4]");
const QString kBotaoImportarPedidoForm = QStringLiteral("Importar Pedido");
const QString kBotaoImportarXmlForm = QStringLiteral("Importar XML ou TXT");

// The pages of both page controls: caption and name.
struct PaginaDoForm {
    PaginaNFe pagina;
    // UTF-8 text, used both as the tab's title and as the page's object name.
    const char* legenda;
    // True puts the page in the lower control (m_adicionais), false in the upper one (m_paginas).
    bool adicional;
};
// Tabs are added in this order, so Produtos is index 0 above and Volumes index 0 below, where the
// setCurrentIndex(0) calls lead. A page listed here needs an entry in the map of montar, whose
// at() throws for a missing one.
constexpr PaginaDoForm kPaginasDoForm[] = {
    {PaginaNFe::Produtos, "Produtos", false},
    {PaginaNFe::Servicos, "Serviços", false},
    {PaginaNFe::Valores, "Valores", false},
    {PaginaNFe::Parcelas, "Parcelas", false},
    {PaginaNFe::AVista, "A Vista", false},
    {PaginaNFe::Transportadora, "Transportadora", false},
    {PaginaNFe::DadosEntrega, "Dados de Entrega", false},
    {PaginaNFe::Veiculo, "Veiculo/Reboque", false},
    {PaginaNFe::Volumes, "Volumes", true},
    {PaginaNFe::Cupons, "Cupons Fiscais Vinculados a NFe", true},
    {PaginaNFe::Referenciadas, "NFes Referenciadas", true},
    {PaginaNFe::InfAdicionais, "Informações Adicionais", true},
    {PaginaNFe::MotivoContingencia, "Motivo Contingencia", true},
};

// The masks of quantities and unit prices by their number of decimals.
QString mascaraDecimaisForm(int casas)
{
    static const char* formatos[] = {"#,##0.00", "#,###0.000", "#,####0.0000", "#,#####0.00000", "#,######0.000000",
                                     "#,#######0.0000000"};
    // A count outside 2 to 7 is pulled to the nearer end before it becomes an index: 4 decimals
    // give index 2, the mask ending in four zeros; 0 gives index 0 and 9 gives index 5.
    return QString::fromLatin1(formatos[std::clamp(casas, 2, 7) - 2]);
}

// Letters, digits and blank: the key filter of the code fields.
QValidator* filtroCodigoForm(QObject* parent)
{
    // The validator matches the whole text and the star accepts none, so an emptied field is valid
    // too. The parent deletes it.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 ]*")), parent);
}

// The form holds a header, two page controls and their grids on one screen: its layouts keep
// tight margins and spacing so the whole of it is read without scrolling on the counter's
// screen, under the window manager's title bar.
constexpr int kFolgaForm = 4;

// Has to run after the pages are built, since findChildren sees just the layouts that exist by
// then. Values are lowered and never raised: a margin of 9 becomes 4, one of 0 stays 0.
void compactarLayoutsForm(QWidget& form)
{
    for (QLayout* l : form.findChildren<QLayout*>()) {
        const QMargins m = l->contentsMargins();
        l->setContentsMargins(std::min(m.left(), kFolgaForm), std::min(m.top(), kFolgaForm),
                              std::min(m.right(), kFolgaForm), std::min(m.bottom(), kFolgaForm));
        // Grid and form layouts hold two spacings, and their spacing() answers -1 when these
        // differ, so the general test at the end would pass them over.
        if (auto* g = qobject_cast<QGridLayout*>(l)) {
            g->setHorizontalSpacing(std::min(g->horizontalSpacing(), kFolgaForm));
            g->setVerticalSpacing(std::min(g->verticalSpacing(), kFolgaForm));
        } else if (auto* f = qobject_cast<QFormLayout*>(l)) {
            f->setHorizontalSpacing(std::min(f->horizontalSpacing(), kFolgaForm));
            f->setVerticalSpacing(std::min(f->verticalSpacing(), kFolgaForm));
        } else if (l->spacing() > kFolgaForm) {
            l->setSpacing(kFolgaForm);
        }
    }
}

QString moedaBrForm(Currency c) { return c.toStringBR(2, true); }

// Built on the first call, so a registration made before any form exists finds its place ready.
ImportacoesFormNFe& importacoesForm()
{
    static ImportacoesFormNFe i;
    return i;
}

}  // namespace

// Replaces the whole set: a function left empty in the new value is no longer registered. Call it
// before a form is built, because montar puts an import button in the enabling table only when its
// function is already there.
void RegistrarImportacoesFormNFe(ImportacoesFormNFe importacoes) { importacoesForm() = std::move(importacoes); }

// The note must not be null, as montar reads it straight away. The order of the steps counts:
// montar makes the controls, HabilitaBotoes sets them for the note's state, and the event filter
// goes in last because findChildren finds just what exists. No column value is copied to the
// screen here; that waits for the first Atualizar.
TFrmEmitirNFE::TFrmEmitirNFE(std::unique_ptr<NotaNFe> nota, QWidget* parent) : QWidget(parent), m_nota(std::move(nota))
{
    setWindowTitle(QStringLiteral("Emissão de NFe"));
    setObjectName(QStringLiteral("FrmEmitirNFE"));
    // opened by a search button: the name typed right behind the click is the search's
    pesquisar = [this](const shell::ConfigPesquisa& c) { return shell::ExecutarPesquisa(m_nota->Conexao(), c, this, true); };
    montar();
    HabilitaBotoes();
    // the form's keys work wherever the focus is inside it (the key preview)
    setFocusPolicy(Qt::StrongFocus);
    // One filter on the focusable controls gives them the Enter, Escape and function keys, the
    // reload of the natures and the writing of memos, all in eventFilter.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);
    // F7 saves from any control of the form, the item grid's cell editors (made later) among them
    auto* salvar = new QShortcut(QKeySequence(Qt::Key_F7), this);
    // This context limits the key to the form and its children, so another window of the program
    // keeps its own F7.
    salvar->setContext(Qt::WidgetWithChildrenShortcut);
    // Salvar tests its button, so the key does nothing while no note is being edited.
    connect(salvar, &QShortcut::activated, this, [this] { Salvar(); });
}

void TFrmEmitirNFE::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // When no child has taken the focus yet the form takes it, so that F2, F3 and Escape reach
    // keyPressEvent right after opening.
    if (!focusWidget())
        setFocus();
}

TFrmEmitirNFE::~TFrmEmitirNFE() = default;

// Makes a line edit bound to a column: the binding lets Atualizar fill it and Campo find it. A
// tamanho of 0 or less keeps Qt's own length limit. Where a column needs more than Definir
// (client, carrier, delivery city), the caller disconnects the handler made here and connects its
// own.
QLineEdit* TFrmEmitirNFE::texto(const QString& coluna, int tamanho)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(coluna);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    m_ligacoes.push_back({coluna, e});
    // The signal also comes when a field is merely left; isModified keeps such a pass from writing
    // an unchanged value to the note.
    connect(e, &QLineEdit::editingFinished, this, [this, e, coluna] {
        if (!m_atualizando && m_nota->Editando() && e->isModified()) {
            // Cleared before the write, because Mostrar may open a message or move the focus and
            // so bring the signal again; the second pass then finds nothing to do.
            e->setModified(false);
            Mostrar(m_nota->Definir(coluna, e->text()));
        }
    });
    return e;
}

// The money counterpart of texto. A read-only field gets no handler and just shows what Atualizar
// puts in it. A typed value ends in a refresh of the whole form, since one entered amount moves
// the computed ones.
funcoes::EditorValor* TFrmEmitirNFE::moeda(const QString& coluna, const QString& rotulo, bool somenteLeitura)
{
    auto* e = new funcoes::EditorValor(coluna, this, somenteLeitura);
    e->DefinirRotulo(rotulo);
    m_ligacoes.push_back({coluna, e});
    if (!somenteLeitura)
        connect(e, &QLineEdit::editingFinished, this, [this, e, coluna] {
            if (m_atualizando || !m_nota->Editando())
                return;
            // A value that fails the check returns before Definir, so the note keeps its former
            // one.
            if (!funcoes::ConferirValores({e}))
                return;
            // These six go through DefinirPagamento; any other column is written with Definir and
            // followed by AtualizaValores. The list repeats the entered columns of montarAVista,
            // so one added there belongs here too.
            static const QStringList pagamentos = {QStringLiteral("dinheiro"), QStringLiteral("cheque_bom"), QStringLiteral("cheque_pre"),
                                                   QStringLiteral("cartao"),   QStringLiteral("ticket"),     QStringLiteral("outros")};
            try {
                if (pagamentos.contains(coluna)) {
                    Mostrar(m_nota->DefinirPagamento(coluna, e->Valor()));
                } else {
                    m_nota->Definir(coluna, e->Valor().toString(2));
                    m_nota->AtualizaValores();
                }
            } catch (const std::exception&) {
                // a recomputation that fails leaves the previous totals
            }
            // Reached after a failure as well, so the screen shows what the note holds and not
            // what was typed.
            Atualizar();
        });
    return e;
}

// An item's data is written when it has some, otherwise its caption: finalidade carries its index,
// so the second option stores 1, while natureza, consumidor and presencial store the text shown.
// The activated signal comes from a choice by the user, not from setCurrentIndex.
void TFrmEmitirNFE::ligarCombo(QComboBox* c, const QString& coluna)
{
    c->setObjectName(coluna);
    m_ligacoes.push_back({coluna, c});
    connect(c, &QComboBox::activated, this, [this, c, coluna] {
        if (m_atualizando || !m_nota->Editando())
            return;
        const QVariant dado = c->currentData();
        Mostrar(m_nota->Definir(coluna, dado.isValid() ? dado : QVariant(c->currentText())));
    });
}

// The order is fixed by the lookups: header and pages come first, and the enabling table is
// completed after them, because Campo and Pagina find just what was already made. The signals of
// the page controls are connected once their first tabs are set.
void TFrmEmitirNFE::montar()
{
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    for (const QString& b : {kBotaoNovaNotaForm, kBotaoAlterarForm, kBotaoSalvarForm, kBotaoImportarPedidoForm, kBotaoImportarXmlForm}) {
        auto* p = new QPushButton(b, this);
        p->setObjectName(b);
        m_botoes[b] = p;
        botoes->addWidget(p);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);
    connect(m_botoes[kBotaoNovaNotaForm], &QPushButton::clicked, this, [this] { Novo(); });
    connect(m_botoes[kBotaoAlterarForm], &QPushButton::clicked, this, [this] { Alterar(); });
    connect(m_botoes[kBotaoSalvarForm], &QPushButton::clicked, this, [this] { Salvar(); });
    connect(m_botoes[kBotaoImportarPedidoForm], &QPushButton::clicked, this, [this] { ImportarPedido(); });
    connect(m_botoes[kBotaoImportarXmlForm], &QPushButton::clicked, this, [this] { ImportarArquivo(); });

    raiz->addWidget(montarCabecalho());
    // Shown by Salvar while the note is being saved and generated, hidden the rest of the time.
    m_aguarde = new QLabel(QStringLiteral("Aguarde Gerando..."), this);
    m_aguarde->setAlignment(Qt::AlignCenter);
    m_aguarde->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; background: #ffffc0"));
    m_aguarde->hide();
    raiz->addWidget(m_aguarde);

    m_paginas = new QTabWidget(this);
    m_adicionais = new QTabWidget(this);
    // Both panels work on this form's note; the letter selects the kind of row, 'S' being the
    // services as in the p_s column.
    m_produtos = CriarPainelItensNFe(*m_nota, QStringLiteral("P"), this);
    m_servicos = CriarPainelItensNFe(*m_nota, QStringLiteral("S"), this);
    for (PainelItensNFe* p : {m_produtos, m_servicos})
        p->aoAlterar = [this] {
            // The totals and the weights are computed before the refresh, which then shows the
            // results of both.
            m_nota->AtualizaValores();
            m_nota->TotalizaPesoVolumes();
            Atualizar();
        };
    // Filling this map runs the builders of the pages, so their bound fields exist from here on,
    // even those of a page that gets no tab below.
    const std::map<PaginaNFe, QWidget*> conteudo = {
        {PaginaNFe::Produtos, m_produtos},       {PaginaNFe::Servicos, m_servicos},
        {PaginaNFe::Valores, montarValores()},   {PaginaNFe::Parcelas, montarParcelas()},
        {PaginaNFe::AVista, montarAVista()},     {PaginaNFe::Transportadora, montarTransportadora()},
        {PaginaNFe::DadosEntrega, montarEntrega()}, {PaginaNFe::Veiculo, montarVeiculo()},
        {PaginaNFe::Volumes, montarVolumes()},   {PaginaNFe::Cupons, montarCupons()},
        {PaginaNFe::Referenciadas, montarReferenciadas()}, {PaginaNFe::InfAdicionais, montarInfAdicionais()},
        {PaginaNFe::MotivoContingencia, montarContingencia()},
    };
    // The loop walks the table and not the map, which is what gives the tabs their order.
    for (const PaginaDoForm& p : kPaginasDoForm) {
        QWidget* w = conteudo.at(p.pagina);
        w->setObjectName(QString::fromUtf8(p.legenda));
        m_paginasPorNome[p.pagina] = w;
        // Without contingency the page gets no tab but stays registered, so Pagina and Campo still
        // find it. It is hidden because it is a child of the form and would otherwise appear loose
        // over the screen.
        if (p.pagina == PaginaNFe::MotivoContingencia && !m_nota->MostraContingencia()) {
            w->hide();
            continue;
        }
        (p.adicional ? m_adicionais : m_paginas)->addTab(w, QString::fromUtf8(p.legenda));
    }
    // Principal has no page of its own and shares the products panel. Two keys thus lead to one
    // widget, and trocarPagina has to skip this one when it goes from widget to page.
    m_paginasPorNome[PaginaNFe::Principal] = m_produtos;
    // Set before the connections below, so that building the form does not run trocarPagina.
    m_paginas->setCurrentIndex(0);
    m_adicionais->setCurrentIndex(0);
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) { trocarPagina(i); });
    // The lower pages are not announced to the note through EntrarPagina: changing to one just
    // reads the lists again and, for Volumes during editing, puts the focus on the quantity.
    connect(m_adicionais, &QTabWidget::currentChanged, this, [this](int) {
        if (m_adicionais->currentWidget() == Pagina(PaginaNFe::Volumes) && m_nota->Editando())
            Focar(CampoNFe::QuantidadeVolume);
        atualizarListas();
    });
    raiz->addWidget(m_paginas, 3);
    raiz->addWidget(m_adicionais, 2);

    // the browsing/editing table: each control and whether it is on while editing
    m_tabela.insert(m_tabela.begin(), {{m_botoes[kBotaoNovaNotaForm], false}, {m_botoes[kBotaoAlterarForm], false}, {m_botoes[kBotaoSalvarForm], true},
                                       {Campo(QStringLiteral("codigo_cliente")), true}});
    // the imports, when the program registered them, are entries like "Nova Nota"
    if (importacoesForm().pedido)
        m_tabela.push_back({m_botoes[kBotaoImportarPedidoForm], false});
    if (importacoesForm().escolherArquivo)
        m_tabela.push_back({m_botoes[kBotaoImportarXmlForm], false});
    // Campo answers null for a column without a control, and HabilitaBotoes uses the pointers of
    // the table untested, so a null must not get in.
    for (QWidget* w : {Campo(QStringLiteral("nome_cliente")), Campo(QStringLiteral("natureza")), Campo(QStringLiteral("finalidade")),
                       Campo(QStringLiteral("consumidor")), Campo(QStringLiteral("presencial")), Campo(QStringLiteral("emissao")),
                       Campo(QStringLiteral("data_saida"))})
        if (w)
            m_tabela.push_back({w, true});
    // Disabling a page disables the controls in it. Volumes, Cupons and Referenciadas are not
    // listed and stay enabled outside editing too; the two item panels are switched by
    // DefinirEdicao instead.
    for (QWidget* w : {Pagina(PaginaNFe::Valores), Pagina(PaginaNFe::Parcelas), Pagina(PaginaNFe::AVista),
                       Pagina(PaginaNFe::Transportadora), Pagina(PaginaNFe::DadosEntrega), Pagina(PaginaNFe::Veiculo),
                       Pagina(PaginaNFe::InfAdicionais), Pagina(PaginaNFe::MotivoContingencia)})
        m_tabela.push_back({w, true});

    compactarLayoutsForm(*this);

    // masks of quantities and unit values
    setProperty("mascaraQtd", mascaraDecimaisForm(CasasQtdNFe(m_nota->Parametros())));
    setProperty("mascaraValorUn", mascaraDecimaisForm(CasasValorUnNFe(m_nota->Parametros())));
}

QWidget* TFrmEmitirNFE::montarCabecalho()
{
    auto* g = new QGroupBox(this);
    auto* l = new QGridLayout(g);
    QLineEdit* codigo = texto(QStringLiteral("codigo_cliente"), 10);
    codigo->setValidator(filtroCodigoForm(codigo));
    // Drops the plain column write that texto connected, as the client code goes through
    // DefinirCliente. It has to precede the new connection, because it removes whatever links this
    // signal to the form.
    disconnect(codigo, &QLineEdit::editingFinished, this, nullptr);
    connect(codigo, &QLineEdit::editingFinished, this, [this, codigo] {
        if (!m_atualizando && m_nota->Editando() && codigo->isModified()) {
            codigo->setModified(false);
            Mostrar(m_nota->DefinirCliente(codigo->text()));
            Atualizar();
        }
    });
    auto* busca = new QPushButton(QStringLiteral("..."), g);
    busca->setObjectName(QStringLiteral("PesquisaCliente"));
    connect(busca, &QPushButton::clicked, this, [this] {
        escolher(NotaNFe::PesquisaCliente(), QStringLiteral("codigo"), [this](const QString& c) { return m_nota->DefinirCliente(c); });
        // With a client in the note the focus goes on to the products panel. A cancelled search
        // does the same if a client was already there.
        if (m_nota->Editando() && !m_nota->Texto(QStringLiteral("codigo_cliente")).isEmpty())
            Focar(CampoNFe::IncluirProduto);
    });
    // The button has no column for Campo to find, so it enters the table here; the same goes for
    // the type group further down.
    m_tabela.push_back({busca, true});
    l->addWidget(new QLabel(QStringLiteral("Código"), g), 0, 0);
    l->addWidget(codigo, 0, 1);
    l->addWidget(busca, 0, 2);
    l->addWidget(new QLabel(QStringLiteral("Cliente"), g), 0, 3);
    l->addWidget(texto(QStringLiteral("nome_cliente"), 100), 0, 4, 1, 3);

    auto* natureza = new QComboBox(g);
    ligarCombo(natureza, QStringLiteral("natureza"));
    l->addWidget(new QLabel(QStringLiteral("Natureza Da Operação"), g), 1, 0);
    l->addWidget(natureza, 1, 1, 1, 2);
    auto* finalidade = new QComboBox(g);
    // The index goes in as item data, which ligarCombo prefers to the caption: the first option is
    // stored as 0.
    for (int i = 0; i < OpcoesFinalidade().size(); ++i)
        finalidade->addItem(OpcoesFinalidade()[i], i);
    ligarCombo(finalidade, QStringLiteral("finalidade"));
    l->addWidget(new QLabel(QStringLiteral("Finalidade"), g), 1, 3);
    l->addWidget(finalidade, 1, 4);
    auto* consumidor = new QComboBox(g);
    consumidor->addItems(OpcoesConsumidor());
    ligarCombo(consumidor, QStringLiteral("consumidor"));
    l->addWidget(consumidor, 1, 5);
    auto* presencial = new QComboBox(g);
    presencial->addItems(OpcoesPresencial());
    ligarCombo(presencial, QStringLiteral("presencial"));
    l->addWidget(presencial, 1, 6);

    m_tipoSE = new QButtonGroup(this);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo"), g);
    auto* tl = new QHBoxLayout(tipo);
    // Ids follow the captions: 0 is Entrada, stored as "E", and 1 is Saída, stored as "S".
    // Atualizar maps them back and shows any text other than "E" as Saída.
    int id = 0;
    for (const char* t : {"Entrada", "Saída"}) {
        auto* r = new QRadioButton(QString::fromUtf8(t), tipo);
        m_tipoSE->addButton(r, id++);
        tl->addWidget(r);
    }
    // idClicked comes from a click and not from setChecked, so the refresh of the group does not
    // write back.
    connect(m_tipoSE, &QButtonGroup::idClicked, this, [this](int i) {
        if (!m_atualizando)
            Mostrar(m_nota->Definir(QStringLiteral("tipo_se"), i == 0 ? QStringLiteral("E") : QStringLiteral("S")));
    });
    m_tabela.push_back({tipo, true});
    l->addWidget(tipo, 2, 0, 1, 2);
    // Column, label and grid position: the date goes one place to the right of its label, so
    // emissao takes positions 2 and 3 and data_saida 4 and 5.
    for (const auto& [coluna, rotulo, col] : {std::tuple{QStringLiteral("emissao"), QStringLiteral("Emissão"), 2},
                                              std::tuple{QStringLiteral("data_saida"), QStringLiteral("Saída"), 4}}) {
        auto* d = new QDateEdit(g);
        d->setObjectName(coluna);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        m_ligacoes.push_back({coluna, d});
        const QString c = coluna;
        // A date edit has no modified flag to ask, so leaving the field during editing writes its
        // date whether it changed or not.
        connect(d, &QDateEdit::editingFinished, this, [this, d, c] {
            if (!m_atualizando && m_nota->Editando())
                Mostrar(m_nota->Definir(c, d->date()));
        });
        l->addWidget(new QLabel(rotulo, g), 2, col);
        l->addWidget(d, 2, col + 1);
    }
    return g;
}

QWidget* TFrmEmitirNFE::montarValores()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    struct CampoValor {
        const char* coluna;
        const char* rotulo;
        // True for the values the user types; the others become read-only fields filled by
        // Atualizar.
        bool entrado;
    };
    static const CampoValor campos[] = {
        {"valor_produtos", "Valor Produtos", false}, {"valor_servicos", "Valor Serviços", false},
        {"base_icms", "Base ICMS", false},           {"valor_icms", "Valor ICMS", false},
        {"base_subs", "Base Sub. ICMS", false},      {"icms_subs", "ICMS Subst.", false},
        {"base_ipi", "Base IPI", false},             {"valor_ipi", "Valor IPI", false},
        {"base_iss", "Base ISS", false},             {"valor_iss", "Valor ISS", false},
        {"valor_frete", "Valor Frete", true},        {"valor_seguro", "Valor Seguro", true},
        {"valor_despesas", "Valor Despesas", true},  {"despesa_financeira", "Despesa Financ.", true},
        {"embalagem", "Embalagem", true},            {"desconto", "Desconto", true},
        {"subtotal1", "Sub Total", false},           {"descarga2", "IPI Devolvido", false},
        {"frete2", "Valor Frete", false},            {"complemento2", "Complemento", false},
        {"outros2", "Outros", false},                {"desconto2", "Desconto", false},
        {"subtotal2", "Sub Total", false},           {"valor_nota", "Total Nota", false},
    };
    // Four pairs to a row, each taking two grid columns: base_ipi has index 6 and falls in row 1,
    // its label in column 4 and its field in column 5.
    int i = 0;
    for (const CampoValor& c : campos) {
        l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), w), i / 4, (i % 4) * 2);
        l->addWidget(moeda(QString::fromLatin1(c.coluna), QString::fromUtf8(c.rotulo), !c.entrado), i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    m_tipoPagto = new QButtonGroup(this);
    auto* tipo = new QGroupBox(QStringLiteral("Tipo Pagto"), w);
    auto* tl = new QHBoxLayout(tipo);
    int id = 0;
    for (const char* t : {"Vista", "Prazo", "Outro"}) {
        auto* r = new QRadioButton(QString::fromLatin1(t), tipo);
        r->setObjectName(QStringLiteral("tipo_%1").arg(id));
        m_tipoPagto->addButton(r, id++);
        tl->addWidget(r);
    }
    connect(m_tipoPagto, &QButtonGroup::idClicked, this, [this](int i) {
        if (m_atualizando)
            return;
        // The page of the answer is followed here and not by Mostrar: with signals unblocked the
        // change of tab runs trocarPagina, so the note is told that the page was entered.
        const RespostaNFe r = m_nota->DefinirTipoPagamento(QString::number(i), PaginaNFe::Valores);
        if (r.pagina != PaginaNFe::Nenhuma && Pagina(r.pagina))
            m_paginas->setCurrentWidget(Pagina(r.pagina));
        // Index -1 clears the plan picked under the former payment type; it does not emit
        // activated, so EscolherPlano is not called.
        if (m_planos)
            m_planos->setCurrentIndex(-1);
        Atualizar();
    });
    // The 24 fields fill rows 0 to 5, which leaves row 6 for the payment type.
    l->addWidget(tipo, 6, 0, 1, 4);
    return w;
}

// The grid itself cannot be edited: a click copies an instalment into the date and value fields
// below it, and Recalcular sends those back to the note for the selected row.
QWidget* TFrmEmitirNFE::montarParcelas()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* topo = new QHBoxLayout;
    // Starts empty; trocarPagina fills it when this page is first entered during editing.
    m_planos = new QComboBox(w);
    m_planos->setObjectName(QStringLiteral("Parcelamento"));
    topo->addWidget(new QLabel(QStringLiteral("Parcelamento"), w));
    topo->addWidget(m_planos, 1);
    l->addLayout(topo);
    connect(m_planos, &QComboBox::activated, this, [this] {
        if (!m_nota->Editando())
            return;
        Mostrar(m_nota->EscolherPlano(m_planos->currentText()));
        atualizarListas();
    });
    m_parcelas = new QTableWidget(w);
    m_parcelas->setColumnCount(2);
    m_parcelas->setHorizontalHeaderLabels({QStringLiteral("Vencimento"), QStringLiteral("Valor")});
    m_parcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_parcelas->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(m_parcelas);
    auto* edicao = new QHBoxLayout;
    m_dataParcela = new QDateEdit(w);
    m_dataParcela->setObjectName(QStringLiteral("DataParcela"));
    m_dataParcela->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    m_valorParcela = new funcoes::EditorValor(QStringLiteral("ValorParcela"), w);
    m_valorParcela->DefinirRotulo(QStringLiteral("Valor"));
    auto* recalcular = new QPushButton(QStringLiteral("Recalcular"), w);
    // Registered for Botao; it has no entry in m_tabela and follows the enabling of its page.
    m_botoes[QStringLiteral("Recalcular")] = recalcular;
    edicao->addWidget(new QLabel(QStringLiteral("Data"), w));
    edicao->addWidget(m_dataParcela);
    edicao->addWidget(new QLabel(QStringLiteral("Valor"), w));
    edicao->addWidget(m_valorParcela);
    edicao->addWidget(recalcular);
    l->addLayout(edicao);
    connect(m_parcelas, &QTableWidget::cellClicked, this, [this](int r, int) {
        // The grid was filled in the order of this list, so row r is element r. The list is read
        // anew, and the bounds test covers one that has become shorter since.
        const auto ps = m_nota->Parcelas();
        if (r >= 0 && r < int(ps.size())) {
            m_dataParcela->setDate(ps[size_t(r)].vencimento);
            m_valorParcela->DefinirValor(ps[size_t(r)].valor);
        }
    });
    connect(recalcular, &QPushButton::clicked, this, [this] {
        const auto ps = m_nota->Parcelas();
        const int r = m_parcelas->currentRow();
        if (r < 0 || r >= int(ps.size())) {
            funcoes::Alerta(QStringLiteral("Parcela não Foi Selecionada !"));
            return;
        }
        // The value is cleared once accepted; a refused one stays in the field to be corrected.
        // The grid is read again in both cases.
        if (Mostrar(m_nota->Recalcular(ps[size_t(r)].pk, m_dataParcela->date(), m_valorParcela->Valor())))
            m_valorParcela->DefinirValor(Currency());
        atualizarListas();
    });
    return w;
}

QWidget* TFrmEmitirNFE::montarAVista()
{
    auto* w = new QWidget(this);
    auto* l = new QFormLayout(w);
    // The column names must match the payments list in moeda, or the amount would be written as an
    // ordinary header value. The column ticket is shown as PIX.
    for (const auto& [c, r] : {std::pair{"dinheiro", "Dinheiro"}, std::pair{"cheque_bom", "Cheque Bom"}, std::pair{"cheque_pre", "Cheque Pré"},
                               std::pair{"cartao", "Cartão"}, std::pair{"ticket", "PIX"}, std::pair{"outros", "Outros"}})
        l->addRow(QString::fromUtf8(r), moeda(QString::fromLatin1(c), QString::fromUtf8(r)));
    // Kept as a member because Atualizar replaces its text with the note's LegendaTroco.
    m_rotuloTroco = new QLabel(QStringLiteral("Troco"), w);
    l->addRow(m_rotuloTroco, moeda(QStringLiteral("troco"), QStringLiteral("Troco"), true));
    return w;
}

QWidget* TFrmEmitirNFE::montarTransportadora()
{
    auto* w = new QWidget(this);
    auto* l = new QGridLayout(w);
    m_frete = new QButtonGroup(this);
    auto* frete = new QGroupBox(QStringLiteral("Frete"), w);
    frete->setObjectName(QStringLiteral("frete"));
    auto* fl = new QHBoxLayout(frete);
    // Ids 0 to 3 follow the captions and go to the note as text, "3" for Sem Frete; Atualizar
    // reads the frete column back as such an id.
    int id = 0;
    for (const char* t : {"Emitente", "Destinatário", "Transportadora", "Sem Frete"}) {
        auto* r = new QRadioButton(QString::fromUtf8(t), frete);
        m_frete->addButton(r, id++);
        fl->addWidget(r);
    }
    connect(m_frete, &QButtonGroup::idClicked, this, [this](int i) {
        if (m_atualizando)
            return;
        // The choice is written first, then SairFrete runs, and the refresh comes last because it
        // ends by asking FreteAtivo whether the carrier fields are to be on.
        Mostrar(m_nota->DefinirFrete(QString::number(i)));
        m_nota->SairFrete();
        Atualizar();
    });
    l->addWidget(frete, 0, 0, 1, 4);
    QLineEdit* codigo = texto(QStringLiteral("codigo_transportadora"), 10);
    codigo->setValidator(filtroCodigoForm(codigo));
    // As with the client code, the plain write gives way to a method of the note, here
    // DefinirTransportadora.
    disconnect(codigo, &QLineEdit::editingFinished, this, nullptr);
    connect(codigo, &QLineEdit::editingFinished, this, [this, codigo] {
        if (!m_atualizando && m_nota->Editando() && codigo->isModified()) {
            codigo->setModified(false);
            Mostrar(m_nota->DefinirTransportadora(codigo->text()));
            Atualizar();
        }
    });
    auto* busca = new QPushButton(QStringLiteral("..."), w);
    busca->setObjectName(QStringLiteral("PesquisaTransportadora"));
    connect(busca, &QPushButton::clicked, this, [this] {
        escolher(NotaNFe::PesquisaTransportadora(), QStringLiteral("codigo"),
                 [this](const QString& c) { return m_nota->DefinirTransportadora(c); });
    });
    QLineEdit* nome = texto(QStringLiteral("nome_transportadora"), 45);
    QLineEdit* placa = texto(QStringLiteral("placa_transportadora"), 8);
    l->addWidget(new QLabel(QStringLiteral("Código"), w), 1, 0);
    l->addWidget(codigo, 1, 1);
    l->addWidget(busca, 1, 2);
    l->addWidget(new QLabel(QStringLiteral("Nome"), w), 2, 0);
    l->addWidget(nome, 2, 1, 1, 3);
    l->addWidget(new QLabel(QStringLiteral("Placa"), w), 3, 0);
    l->addWidget(placa, 3, 1);
    m_localEntrega = new QButtonGroup(this);
    auto* local = new QGroupBox(QStringLiteral("Local de Entrega"), w);
    auto* ll = new QHBoxLayout(local);
    // Numbering starts again for this group: 0 is the client's address and 1 another one, written
    // to the note as a number.
    id = 0;
    for (const char* t : {"Endereço do Cliente", "Outro Endereço"}) {
        auto* r = new QRadioButton(QString::fromUtf8(t), local);
        m_localEntrega->addButton(r, id++);
        ll->addWidget(r);
    }
    connect(m_localEntrega, &QButtonGroup::idClicked, this, [this](int i) {
        if (!m_atualizando)
            Mostrar(m_nota->Definir(QStringLiteral("local_entrega"), i));
        // The refresh ends in HabilitaBotoes, which asks EntregaEmOutroEndereco and switches the
        // fields of the delivery page to match.
        Atualizar();
    });
    l->addWidget(local, 4, 0, 1, 4);
    // These need freight as well as editing to be enabled. The freight group is left out on
    // purpose: were it switched off with them, no other choice could be made.
    m_transporte = {codigo, busca, nome, placa, local};
    return w;
}

QWidget* TFrmEmitirNFE::montarEntrega()
{
    auto* w = new QWidget(this);
    auto* l = new QFormLayout(w);
    // made in the order the focus goes through them
    QLineEdit* endereco = texto(QStringLiteral("endereco_entrega"), 60);
    QLineEdit* numero = texto(QStringLiteral("numero_entrega"), 10);
    QLineEdit* complemento = texto(QStringLiteral("complemento_entrega"), 30);
    QLineEdit* bairro = texto(QStringLiteral("bairro_entrega"), 30);
    QLineEdit* cidade = texto(QStringLiteral("codigo_cidade_entrega"), 8);
    // The city code also has its own write, DefinirCidadeEntrega, in place of the plain one.
    disconnect(cidade, &QLineEdit::editingFinished, this, nullptr);
    connect(cidade, &QLineEdit::editingFinished, this, [this, cidade] {
        if (!m_atualizando && m_nota->Editando() && cidade->isModified()) {
            cidade->setModified(false);
            Mostrar(m_nota->DefinirCidadeEntrega(cidade->text()));
            Atualizar();
        }
    });
    auto* busca = new QPushButton(QStringLiteral("..."), w);
    busca->setObjectName(QStringLiteral("PesquisaCidades"));
    connect(busca, &QPushButton::clicked, this, [this] {
        escolher(NotaNFe::PesquisaCidades(), QStringLiteral("codigo_cidade"),
                 [this](const QString& c) { return m_nota->DefinirCidadeEntrega(c); });
    });
    QLineEdit* nomeCidade = texto(QStringLiteral("cidade_entrega"), 120);
    QLineEdit* uf = texto(QStringLiteral("estado_entrega"), 2);
    // Enabled together, when the note is being edited and goes to another address. With the
    // client's address the page can be opened but not typed in.
    m_entrega = {endereco, numero, complemento, bairro, cidade, busca, nomeCidade, uf};
    l->addRow(QStringLiteral("Endereço"), endereco);
    l->addRow(QStringLiteral("Número"), numero);
    l->addRow(QStringLiteral("Complemento"), complemento);
    l->addRow(QStringLiteral("Bairro"), bairro);
    auto* linha = new QHBoxLayout;
    linha->addWidget(cidade);
    linha->addWidget(busca);
    l->addRow(QStringLiteral("Código Cidade"), linha);
    l->addRow(QStringLiteral("Cidade"), nomeCidade);
    l->addRow(QStringLiteral("UF"), uf);
    return w;
}

QWidget* TFrmEmitirNFE::montarVeiculo()
{
    auto* w = new QWidget(this);
    auto* l = new QFormLayout(w);
    l->addRow(QStringLiteral("Placa"), texto(QStringLiteral("transporta_placa"), 8));
    // Has no entries until Atualizar first runs with lerBanco, which adds a blank one and the
    // states.
    auto* uf = new QComboBox(w);
    ligarCombo(uf, QStringLiteral("transporta_estado"));
    l->addRow(QStringLiteral("UF"), uf);
    l->addRow(QStringLiteral("RNTC"), texto(QStringLiteral("transporta_rntc"), 60));
    return w;
}

// The fields of this page are not bound to columns: they hold a volume being typed, which reaches
// the note when Incluir Volume is pressed.
QWidget* TFrmEmitirNFE::montarVolumes()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* campos = new QHBoxLayout;
    auto* qtd = new QSpinBox(w);
    qtd->setObjectName(QStringLiteral("Quantidade"));
    qtd->setRange(0, 999999);
    auto* especie = new QLineEdit(w);
    especie->setMaxLength(30);
    auto* marca = new QLineEdit(w);
    marca->setMaxLength(60);
    auto* numeracao = new QLineEdit(w);
    numeracao->setMaxLength(60);
    auto* liq = new QLineEdit(w);
    auto* bruto = new QLineEdit(w);
    // Up to ten digits, then a comma or a dot and up to three decimals: "1234,567" passes, and so
    // does an empty field.
    for (QLineEdit* p : {liq, bruto})
        p->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}([,.][0-9]{0,3})?")), p));
    // The order matches the captions below, and the first element is where Focar goes for
    // QuantidadeVolume.
    m_camposVolume = {qtd, especie, marca, numeracao, liq, bruto};
    const char* rotulos[] = {"Quantidade", "Espécie", "Marca", "Numeração", "Peso Liq. (kg)", "Peso Bruto. (kg)"};
    for (size_t i = 0; i < m_camposVolume.size(); ++i) {
        campos->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), w));
        campos->addWidget(m_camposVolume[i]);
    }
    l->addLayout(campos);
    auto* botoes = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral("Incluir Volume"), w);
    auto* excluir = new QPushButton(QStringLiteral("Excluir Volume"), w);
    m_botoes[QStringLiteral("Incluir Volume")] = incluir;
    m_botoes[QStringLiteral("Excluir Volume")] = excluir;
    botoes->addWidget(incluir);
    botoes->addWidget(excluir);
    botoes->addStretch();
    l->addLayout(botoes);
    m_volumes = new QTableWidget(w);
    m_volumes->setColumnCount(6);
    m_volumes->setHorizontalHeaderLabels({QStringLiteral("Quantidade"), QStringLiteral("Espécie"), QStringLiteral("Marca"),
                                          QStringLiteral("Numeração"), QStringLiteral("Peso Liq."), QStringLiteral("Peso Bruto")});
    m_volumes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_volumes->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(m_volumes);
    connect(incluir, &QPushButton::clicked, this, [this, qtd, especie, marca, numeracao, liq, bruto] {
        VolumeNFe v;
        v.quantidade = qtd->value();
        v.especie = especie->text();
        v.marca = marca->text();
        v.numeracao = numeracao->text();
        // A decimal comma becomes a dot for the conversion: "12,5" is passed as "12.5".
        v.pesoLiq = Decimal::fromString(liq->text().replace(u',', u'.'));
        v.pesoBruto = Decimal::fromString(bruto->text().replace(u',', u'.'));
        // The fields are emptied for the next volume when the note accepted this one; after a
        // refusal they keep what was typed.
        if (Mostrar(m_nota->IncluirVolume(v))) {
            qtd->setValue(0);
            for (QLineEdit* e : {especie, marca, numeracao, liq, bruto})
                e->clear();
            qtd->setFocus();
        }
        atualizarListas();
    });
    connect(excluir, &QPushButton::clicked, this, [this] {
        const auto vs = m_nota->Volumes();
        const int r = m_volumes->currentRow();
        // currentRow() is -1 without a selection. The tests run from left to right, so the
        // question is put just for a row that exists in the list.
        if (r < 0 || r >= int(vs.size()) || !funcoes::Pergunta(QStringLiteral("Deseja Excluir Este Volume?")))
            return;
        m_nota->ExcluirVolume(vs[size_t(r)].codigo);
        atualizarListas();
    });
    return w;
}

QWidget* TFrmEmitirNFE::montarCupons()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(new QLabel(QStringLiteral("Uma NF-e vinculada a cupons fiscais deve usar o CFOP 5929 ou 6929."), w));
    auto* campos = new QHBoxLayout;
    m_ecf = new QLineEdit(w);
    m_ecf->setObjectName(QStringLiteral("ECF"));
    m_ecf->setMaxLength(3);
    m_coo = new QLineEdit(w);
    m_coo->setObjectName(QStringLiteral("COO"));
    m_coo->setMaxLength(6);
    m_modelo = new QComboBox(w);
    // The blank entry is first, so an empty model is passed until one is chosen.
    m_modelo->addItems({QString(), QStringLiteral("2B"), QStringLiteral("2C"), QStringLiteral("2D")});
    auto* incluir = new QPushButton(QStringLiteral("Incluir Cupom"), w);
    auto* excluir = new QPushButton(QStringLiteral("Excluir Cupom"), w);
    m_botoes[QStringLiteral("Incluir Cupom")] = incluir;
    m_botoes[QStringLiteral("Excluir Cupom")] = excluir;
    // The list type is spelled out because the elements point to different classes, and deduction
    // would not bring them to a common QWidget pointer.
    for (QWidget* x : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("ECF"), w), m_ecf, new QLabel(QStringLiteral("COO"), w), m_coo,
                                                      new QLabel(QStringLiteral("Modelo"), w), m_modelo, incluir, excluir})
        campos->addWidget(x);
    l->addLayout(campos);
    m_cupons = new QTableWidget(w);
    m_cupons->setColumnCount(3);
    m_cupons->setHorizontalHeaderLabels({QStringLiteral("ECF"), QStringLiteral("COO"), QStringLiteral("Modelo")});
    m_cupons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cupons->setSelectionBehavior(QAbstractItemView::SelectRows);
    l->addWidget(m_cupons);
    connect(incluir, &QPushButton::clicked, this, [this] {
        // After an inclusion the two numbers are cleared while the model stays chosen for the next
        // coupon.
        if (Mostrar(m_nota->IncluirCupom(m_ecf->text(), m_coo->text(), m_modelo->currentText()))) {
            m_ecf->clear();
            m_coo->clear();
        }
        // not read again over a connection that fell and could not be made again
        if (m_nota->Conexao().isOpen()) atualizarListas();
    });
    connect(excluir, &QPushButton::clicked, this, [this] {
        const auto cs = m_nota->Cupons();
        const int r = m_cupons->currentRow();
        if (r < 0 || r >= int(cs.size()) || !funcoes::Pergunta(QStringLiteral("Deseja Excluir Este Cupom?")))
            return;
        m_nota->ExcluirCupom(cs[size_t(r)].pk);
        atualizarListas();
    });
    return w;
}

QWidget* TFrmEmitirNFE::montarReferenciadas()
{
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    auto* campos = new QHBoxLayout;
    m_chaveReferenciada = new QLineEdit(w);
    m_chaveReferenciada->setObjectName(QStringLiteral("ChaveReferenciada"));
    // An access key has 44 digits; the field takes a few characters more, and the note gets the
    // text as typed.
    m_chaveReferenciada->setMaxLength(50);
    auto* incluir = new QPushButton(QStringLiteral("Incluir Chave"), w);
    auto* excluir = new QPushButton(QStringLiteral("Excluir Chave"), w);
    m_botoes[QStringLiteral("Incluir Chave")] = incluir;
    campos->addWidget(new QLabel(QStringLiteral("Chave de Acesso"), w));
    campos->addWidget(m_chaveReferenciada, 1);
    campos->addWidget(incluir);
    campos->addWidget(excluir);
    l->addLayout(campos);
    m_referenciadas = new QTableWidget(w);
    m_referenciadas->setColumnCount(1);
    m_referenciadas->setHorizontalHeaderLabels({QStringLiteral("Chave de Acesso")});
    m_referenciadas->horizontalHeader()->setStretchLastSection(true);
    m_referenciadas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(m_referenciadas);
    connect(incluir, &QPushButton::clicked, this, [this] {
        if (Mostrar(m_nota->IncluirReferenciada(m_chaveReferenciada->text())))
            m_chaveReferenciada->clear();
        if (m_nota->Conexao().isOpen()) atualizarListas();
    });
    // Unlike volumes and coupons, a key is removed without a question. With no row selected the
    // list is just read again.
    connect(excluir, &QPushButton::clicked, this, [this] {
        const auto rs = m_nota->Referenciadas();
        const int r = m_referenciadas->currentRow();
        if (r >= 0 && r < int(rs.size()))
            m_nota->ExcluirReferenciada(rs[size_t(r)].codigo);
        atualizarListas();
    });
    return w;
}

QWidget* TFrmEmitirNFE::montarInfAdicionais()
{
    auto* w = new QWidget(this);
    auto* l = new QFormLayout(w);
    for (const auto& [c, r] : {std::pair{"inf_adicionaisfisco", "Informações para o Fisco"}, std::pair{"inf_adicionais", "Informações do Contribuinte"}}) {
        auto* m = new QPlainTextEdit(w);
        // The object name has to be the column: a memo has no editingFinished signal, so
        // eventFilter writes it on leaving and takes the column from this name.
        m->setObjectName(QString::fromLatin1(c));
        m->setMaximumHeight(60);
        m_ligacoes.push_back({QString::fromLatin1(c), m});
        l->addRow(QString::fromUtf8(r), m);
    }
    l->addRow(QStringLiteral("UF de Embarque"), texto(QStringLiteral("uf_embarque"), 2));
    l->addRow(QStringLiteral("Local de Embarque"), texto(QStringLiteral("local_embarque"), 100));
    return w;
}

QWidget* TFrmEmitirNFE::montarContingencia()
{
    auto* w = new QWidget(this);
    auto* l = new QFormLayout(w);
    l->addRow(QStringLiteral("Justificativa"), texto(QStringLiteral("justificacontingencia"), 255));
    return w;
}

// Looks up by the whole caption, key text included, as in "Alterar - [F3]"; an unknown caption
// gives null.
QPushButton* TFrmEmitirNFE::Botao(const QString& legenda) const
{
    const auto it = m_botoes.find(legenda);
    return it == m_botoes.end() ? nullptr : it->second;
}

// Principal gives the products panel; a value without a page, such as Nenhuma, gives null.
QWidget* TFrmEmitirNFE::Pagina(PaginaNFe p) const
{
    const auto it = m_paginasPorNome.find(p);
    return it == m_paginasPorNome.end() ? nullptr : it->second;
}

// Finds just controls bound to a column, so the fields for a new volume, coupon or key are not
// reachable here. An unknown column gives null.
QWidget* TFrmEmitirNFE::Campo(const QString& coluna) const
{
    for (const Ligacao& l : m_ligacoes)
        if (l.coluna == coluna)
            return l.controle;
    return nullptr;
}

// Works out the enabled state anew from the note at each call. The table goes first and the
// exceptions after it: the table turns the client fields on during editing, and a blocked sale has
// to turn them off again afterwards.
void TFrmEmitirNFE::HabilitaBotoes()
{
    const bool editando = m_nota->Editando();
    // An entry is on when its mark equals the state. During editing Nova Nota, marked false, goes
    // off and Salvar, marked true, goes on; while browsing it is the reverse.
    for (const Chave& c : m_tabela)
        c.controle->setEnabled(c.ligadoEditando == editando);
    // an import that is not registered stays off
    if (!importacoesForm().pedido)
        m_botoes[kBotaoImportarPedidoForm]->setEnabled(false);
    if (!importacoesForm().escolherArquivo)
        m_botoes[kBotaoImportarXmlForm]->setEnabled(false);
    m_produtos->DefinirEdicao(editando);
    m_servicos->DefinirEdicao(editando);
    if (editando && m_nota->VendaBloqueada()) {
        Campo(QStringLiteral("codigo_cliente"))->setEnabled(false);
        Campo(QStringLiteral("nome_cliente"))->setEnabled(false);
    }
    const bool frete = m_nota->FreteAtivo();
    for (QWidget* w : m_transporte)
        w->setEnabled(editando && frete);
    // The lower control stays on outside editing, so that its pages can still be looked through.
    m_adicionais->setEnabled(true);
    const bool outro = m_nota->EntregaEmOutroEndereco();
    for (QWidget* w : m_entrega)
        w->setEnabled(editando && outro);
}

// Copies the note into the bound controls and then sets what is enabled. With lerBanco false the
// grids and the two combos filled from the database are left as they are, for when the connection
// is down. m_atualizando is up during the copy so that handlers it sets off do not write to the
// note.
void TFrmEmitirNFE::Atualizar(bool lerBanco)
{
    m_atualizando = true;
    for (const Ligacao& l : m_ligacoes) {
        const QSignalBlocker b(l.controle);
        const QVariant v = m_nota->Valor(l.coluna);
        // This test must stay ahead of the next one: a money editor is a QLineEdit as well and
        // would otherwise be given the raw column text.
        if (auto* e = qobject_cast<funcoes::EditorValor*>(l.controle))
            e->DefinirValor(m_nota->Moeda(l.coluna));
        else if (auto* t = qobject_cast<QLineEdit*>(l.controle)) {
            t->setText(v.toString());
            t->setModified(false);
        } else if (auto* d = qobject_cast<QDateEdit*>(l.controle))
            d->setDate(v.toDate());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(l.controle)) {
            m->setPlainText(v.isNull() ? QString() : v.toString());
            // eventFilter writes a memo when its document is modified, so a text that was just
            // loaded must not count as typed.
            m->document()->setModified(false);
        }
        else if (auto* c = qobject_cast<QComboBox*>(l.controle)) {
            // An empty combo is filled once and later refreshes do not read the list again;
            // recarregarNaturezas is what renews the natures.
            if (l.coluna == QLatin1String("natureza") && c->count() == 0 && lerBanco)
                c->addItems(m_nota->Naturezas());
            if (l.coluna == QLatin1String("transporta_estado") && c->count() == 0 && lerBanco)
                c->addItems(QStringList{QString()} + m_nota->Estados());
            // A column without a value shows none (or the list's blank entry): looking an empty value
            // up by its data would match the first entry, which carries none, and the combo would show
            // a name the note does not hold (a nature never written to the document).
            int i = -1;
            if (v.isNull() || v.toString().isEmpty()) {
                i = c->findText(QString());
            } else {
                // Data is tried before the caption: finalidade is looked up by its index, a nature
                // by its name. A value found neither way leaves the combo without a choice.
                i = c->findData(v);
                if (i < 0)
                    i = c->findText(v.toString());
            }
            c->setCurrentIndex(i);
        }
    }
    for (QButtonGroup* g : {m_frete, m_tipoPagto, m_tipoSE, m_localEntrega}) {
        const QSignalBlocker b(g);
        // An empty text converts to 0, so frete and tipo then show their first button, whereas a
        // null local_entrega gives -1 and shows none.
        int id = -1;
        if (g == m_frete)
            id = m_nota->Texto(QStringLiteral("frete")).toInt();
        else if (g == m_tipoPagto)
            id = m_nota->Texto(QStringLiteral("tipo")).toInt();
        else if (g == m_tipoSE)
            id = m_nota->Texto(QStringLiteral("tipo_se")) == QLatin1String("E") ? 0 : 1;
        else
            id = m_nota->Valor(QStringLiteral("local_entrega")).isNull() ? -1 : m_nota->Valor(QStringLiteral("local_entrega")).toInt();
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted while they are cleared. An id without a button, such as -1, then leaves none
        // checked.
        g->setExclusive(false);
        for (QAbstractButton* b2 : g->buttons())
            b2->setChecked(false);
        g->setExclusive(true);
        if (QAbstractButton* b2 = g->button(id))
            b2->setChecked(true);
    }
    m_rotuloTroco->setText(m_nota->LegendaTroco());
    m_atualizando = false;
    if (lerBanco)
        atualizarListas();
    // Comes after the lists and ahead of any Mostrar that the caller runs next, since Focar passes
    // over disabled controls.
    HabilitaBotoes();
}

// Row i of a grid is element i of the note's list; the handlers that delete or recalculate rely on
// this to find the record behind the selected row. The table owns its items and deletes one when
// another takes its cell.
void TFrmEmitirNFE::atualizarListas()
{
    m_produtos->Carregar();
    m_servicos->Carregar();
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const auto ps = m_nota->Parcelas();
    m_parcelas->setRowCount(int(ps.size()));
    for (int i = 0; i < int(ps.size()); ++i) {
        m_parcelas->setItem(i, 0, new QTableWidgetItem(ps[size_t(i)].vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        m_parcelas->setItem(i, 1, new QTableWidgetItem(moedaBrForm(ps[size_t(i)].valor)));
    }
    const auto vs = m_nota->Volumes();
    m_volumes->setRowCount(int(vs.size()));
    for (int i = 0; i < int(vs.size()); ++i) {
        const VolumeNFe& v = vs[size_t(i)];
        const QStringList t = {QString::number(v.quantidade), v.especie, v.marca, v.numeracao, v.pesoLiq.toStringBR(3), v.pesoBruto.toStringBR(3)};
        for (int c = 0; c < t.size(); ++c)
            m_volumes->setItem(i, c, new QTableWidgetItem(t[c]));
    }
    const auto cs = m_nota->Cupons();
    m_cupons->setRowCount(int(cs.size()));
    for (int i = 0; i < int(cs.size()); ++i) {
        m_cupons->setItem(i, 0, new QTableWidgetItem(QString::number(cs[size_t(i)].ecf)));
        m_cupons->setItem(i, 1, new QTableWidgetItem(QString::number(cs[size_t(i)].coo)));
        m_cupons->setItem(i, 2, new QTableWidgetItem(cs[size_t(i)].modelo));
    }
    const auto rs = m_nota->Referenciadas();
    m_referenciadas->setRowCount(int(rs.size()));
    for (int i = 0; i < int(rs.size()); ++i)
        m_referenciadas->setItem(i, 0, new QTableWidgetItem(rs[size_t(i)].chave));
}

// Shows an answer in a fixed order: the refusal text, the follow-up text, the page and last the
// focus, so that the focused field is on the page in view. Returns whether the note accepted.
bool TFrmEmitirNFE::Mostrar(const RespostaNFe& r)
{
    if (!r.Ok() && !r.texto.isEmpty()) {
        if (r.erro)
            funcoes::Erro(r.texto);
        else if (!r.titulo.isEmpty())
            funcoes::Alerta(r.texto, r.titulo);
        else
            funcoes::Alerta(r.texto);
    }
    // Shown for accepted and refused answers alike, whereas the main text appears just for a
    // refusal.
    if (!r.depois.isEmpty())
        funcoes::Alerta(r.depois);
    if (r.pagina != PaginaNFe::Nenhuma) {
        QWidget* p = Pagina(r.pagina);
        // With the signals blocked the change of page does not run trocarPagina, which itself ends
        // in Mostrar; the two could otherwise go on calling each other.
        const QSignalBlocker b1(m_paginas), b2(m_adicionais);
        // indexOf gives -1 for a page of the other control and for one without a tab, such as the
        // hidden contingency page, which leaves both controls as they are.
        if (m_paginas->indexOf(p) >= 0)
            m_paginas->setCurrentWidget(p);
        else if (m_adicionais->indexOf(p) >= 0)
            m_adicionais->setCurrentWidget(p);
        // The blocked signal did not bring this up to date.
        m_paginaAtual = m_paginas->currentIndex();
    }
    Focar(r.foco);
    return r.Ok();
}

void TFrmEmitirNFE::Focar(CampoNFe c)
{
    QWidget* w = nullptr;
    switch (c) {
    case CampoNFe::CodigoCliente: w = Campo(QStringLiteral("codigo_cliente")); break;
    case CampoNFe::NomeCliente: w = Campo(QStringLiteral("nome_cliente")); break;
    // Both product fields lie inside the panel, so the panel itself is given the focus.
    case CampoNFe::IncluirProduto:
    case CampoNFe::CodigoProduto: w = m_produtos; break;
    case CampoNFe::Frete: w = m_frete->button(0); break;
    case CampoNFe::PlacaTransportadora: w = Campo(QStringLiteral("placa_transportadora")); break;
    case CampoNFe::Justificativa: w = Campo(QStringLiteral("justificacontingencia")); break;
    case CampoNFe::ChaveReferenciada: w = m_chaveReferenciada; break;
    case CampoNFe::Dinheiro: w = Campo(QStringLiteral("dinheiro")); break;
    case CampoNFe::Parcelamento: w = m_planos; break;
    case CampoNFe::NumeroEcf: w = m_ecf; break;
    case CampoNFe::CodigoCidadeEntrega: w = Campo(QStringLiteral("codigo_cidade_entrega")); break;
    case CampoNFe::QuantidadeVolume: w = m_camposVolume.empty() ? nullptr : m_camposVolume[0]; break;
    case CampoNFe::Nenhum: break;
    }
    // A disabled control is passed over and the focus stays where it was, which is why callers
    // refresh the enabled state first.
    if (w && w->isEnabled())
        w->setFocus();
}

// Runs a search and hands one column of the chosen row to definir. Nothing is written outside
// editing, without a search function or when the search returns no row.
void TFrmEmitirNFE::escolher(const shell::ConfigPesquisa& c, const QString& coluna,
                             const std::function<RespostaNFe(const QString&)>& definir)
{
    if (!m_nota->Editando() || !pesquisar)
        return;
    const auto r = pesquisar(c);
    if (!r)
        return;
    Mostrar(definir(r->value(coluna).toString()));
    Atualizar();
}

// Follows a change of the upper tab made by the user or by setCurrentWidget with signals on.
// During editing the note is asked whether the page may be entered and can answer with another
// page, to which Mostrar then goes back.
void TFrmEmitirNFE::trocarPagina(int indice)
{
    if (m_atualizando)
        return;
    m_paginaAtual = indice;
    if (!m_nota->Editando()) {
        atualizarListas();
        return;
    }
    QWidget* w = m_paginas->widget(indice);
    PaginaNFe p = PaginaNFe::Nenhuma;
    // Goes from the widget to its page. The products panel has two keys, and skipping Principal
    // makes the answer Produtos.
    for (const auto& [k, v] : m_paginasPorNome)
        if (v == w && k != PaginaNFe::Principal)
            p = k;
    // The plans are read on the first entry and kept for as long as the form lives.
    if (p == PaginaNFe::Parcelas && m_planos->count() == 0)
        m_planos->addItems(m_nota->Planos());
    RespostaNFe r;
    try {
        r = m_nota->EntrarPagina(p);
    } catch (const std::exception&) {
        // An entry step that throws counts as accepted: the user stays on the page and sees the
        // values the note has.
        r = RespostaNFe::Sim();
    }
    // Refreshed before the answer is shown, because Focar needs the target field to be enabled
    // already.
    Atualizar();
    if (r.pagina == PaginaNFe::Principal)
        r.pagina = PaginaNFe::Produtos;
    Mostrar(r);
}

// The button's state is the condition for clicks and F2 alike, so a note being edited is not
// replaced by a new one.
void TFrmEmitirNFE::Novo()
{
    if (!m_botoes[kBotaoNovaNotaForm]->isEnabled())
        return;
    const RespostaNFe r = m_nota->Nova();
    {
        // Goes back to the first tabs in silence, since trocarPagina would enter a page of the new
        // note before the form shows it.
        const QSignalBlocker b1(m_paginas), b2(m_adicionais);
        m_paginas->setCurrentIndex(0);
        m_adicionais->setCurrentIndex(0);
    }
    // a new note of an unknown outcome is told, its lists not read over the fallen connection
    Atualizar(m_nota->Conexao().isOpen());
    Mostrar(r);
}

void TFrmEmitirNFE::Alterar()
{
    if (!m_botoes[kBotaoAlterarForm]->isEnabled())
        return;
    bool fechar = false;
    // The note sets the flag when the form should not stay open. The message is shown first and
    // the window closed after it.
    const RespostaNFe r = m_nota->Alterar(&fechar);
    Atualizar();
    Mostrar(r);
    if (fechar)
        close();
}

// A number of 0 means that no note was loaded, and the result says just that: a message in the
// answer is shown either way and does not make it false.
bool TFrmEmitirNFE::AbrirNota(int numero)
{
    const RespostaNFe r = m_nota->Abrir(numero);
    if (m_nota->Numero())
        m_nota->AtualizaSQL();
    Atualizar();
    Mostrar(r);
    return m_nota->Numero() != 0;
}

// Stops before touching the note when the button is off or no import is registered. The first tabs
// are then shown whatever the outcome.
bool TFrmEmitirNFE::ImportarPedido()
{
    if (!m_botoes[kBotaoImportarPedidoForm]->isEnabled() || !importacoesForm().pedido)
        return false;
    const bool ok = importacoesForm().pedido(*m_nota, this);
    {
        const QSignalBlocker b1(m_paginas), b2(m_adicionais);
        m_paginas->setCurrentIndex(0);
        m_adicionais->setCurrentIndex(0);
    }
    Atualizar();
    // The refresh has set the button's state by now; while still disabled it would not have taken
    // the focus.
    if (ok)
        m_botoes[kBotaoSalvarForm]->setFocus();
    return ok;
}

bool TFrmEmitirNFE::ImportarArquivo()
{
    if (!m_botoes[kBotaoImportarXmlForm]->isEnabled() || !importacoesForm().escolherArquivo)
        return false;
    const bool ok = importacoesForm().escolherArquivo(*m_nota, m_botoes[kBotaoImportarXmlForm], this);
    Atualizar();
    // Depends on the note having a number and not on ok, so the desk also hears of a note left
    // behind by an import that did not finish.
    if (aoGravar && m_nota->Numero())
        aoGravar(m_nota->Numero());
    return ok;
}

// The way in for a file whose path is already known; it uses a separate registered function and
// not the one behind the button.
bool TFrmEmitirNFE::ImportarXmlTxt(const QString& arquivo)
{
    if (!importacoesForm().arquivo)
        return false;
    // A note being typed is kept and the import refused, since the imported note would take its
    // place in the same NotaNFe.
    if (m_nota->Editando()) {
        funcoes::Alerta(QStringLiteral("Termine a nota em digitação antes de importar o arquivo ") + arquivo);
        return false;
    }
    const bool ok = importacoesForm().arquivo(*m_nota, arquivo);
    Atualizar();
    if (aoGravar && m_nota->Numero())
        aoGravar(m_nota->Numero());
    // generated and the transmission wanted: the form closes and hands the note to the desk
    if (ok && m_nota->TransmissaoPedida())
        close();
    return ok;
}

// Shared by the button, F7 and GerarNFE; with the button off the call does nothing. A shortcut
// does not move the focus, so the field still being typed in has not sent editingFinished. It is
// emitted by hand below, or its text would be missing from the saved note.
void TFrmEmitirNFE::Salvar()
{
    if (!m_botoes[kBotaoSalvarForm]->isEnabled())
        return;
    // the field being typed is written first
    if (QWidget* f = QApplication::focusWidget())
        if (auto* e = qobject_cast<QLineEdit*>(f))
            emit e->editingFinished();
    m_aguarde->show();
    // Draws the label at once; a mere update would wait for the event loop, which the save below
    // holds up.
    m_aguarde->repaint();
    RespostaNFe r;
    try {
        r = m_nota->Salvar();
    } catch (const std::exception& e) {
        // An exception becomes a refusal marked as an error, so it reaches the user through
        // Mostrar like any other answer, but in the error box.
        r = RespostaNFe::Nao(funcoes::MensagemErroUsuario(e));
        r.erro = true;
    }
    m_aguarde->hide();
    Atualizar();
    // The desk is told before the message, which waits for the user, and also when the save was
    // refused but the note has a number.
    if (aoGravar && m_nota->Numero())
        aoGravar(m_nota->Numero());
    Mostrar(r);
    // Closing goes through closeEvent, which passes on what Encerrar returns.
    if (r.Ok() && m_nota->TransmissaoPedida())
        close();
}

// Decides whether the form may close and reports the closing once. The unfinished note is asked
// about first, then the note is ended, and aoFechar gets its number and the request for the desk,
// if there is one.
void TFrmEmitirNFE::closeEvent(QCloseEvent* e)
{
    // closed already (after a generation the user wants transmitted): nothing is handed back twice
    if (m_encerrado) {
        e->accept();
        return;
    }
    // a new note of an unknown outcome found written is asked about as the one being typed
    if (m_nota->RetomarNovaAoFechar())
        Atualizar();
    if (m_nota->PerguntaAoFechar()) {
        const bool sim = funcoes::Pergunta(QStringLiteral("Esta nota ainda não foi gerada, deseja salvá-la e terminá-la mais tarde?"));
        // Yes and no are both given to the note; a refused answer shows its message and keeps the
        // window open.
        if (!Mostrar(m_nota->ResponderFechamento(sim))) {
            e->ignore();
            return;
        }
    }
    // Read ahead of Encerrar, so that aoFechar gets the number the note had while open.
    const int numero = m_nota->Numero();
    const auto pedido = m_nota->Encerrar();
    // Set before the callback, so that a further close it may lead to takes the short way at the
    // top.
    m_encerrado = true;
    if (aoFechar)
        aoFechar(numero, pedido);
    e->accept();
}

// Renews the list of natures and keeps the choice by its text. Signals are blocked, so the note is
// not written: a name no longer in the list leaves the combo without a choice but the note's
// column unchanged.
void TFrmEmitirNFE::recarregarNaturezas()
{
    auto* c = qobject_cast<QComboBox*>(Campo(QStringLiteral("natureza")));
    if (!c)
        return;
    QStringList nomes;
    try {
        nomes = m_nota->Naturezas();
    } catch (const std::exception&) {
        return;  // the list already shown stays
    }
    QStringList atuais;
    for (int i = 0; i < c->count(); ++i)
        atuais << c->itemText(i);
    // An unchanged list is left alone, so that entering the combo normally does not rebuild it.
    if (nomes == atuais)
        return;
    const QSignalBlocker b(c);
    const QString atual = c->currentText();
    c->clear();
    c->addItems(nomes);
    c->setCurrentIndex(c->findText(atual));
}

// Sees the events of the focusable controls before they do. Returning true consumes a key; what is
// not handled here goes on to the control.
bool TFrmEmitirNFE::eventFilter(QObject* o, QEvent* e)
{
    // the natures registered while the form is open can be chosen: the list is read again when the
    // combo is entered or clicked. A click on the combo gives it the focus first: the press that
    // follows reads the list, once for that click.
    const bool entrouPeloClique = e->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) && !entrouPeloClique
        && o->objectName() == QLatin1String("natureza") && qobject_cast<QComboBox*>(o))
        recarregarNaturezas();
    // a memo is written when left
    if (e->type() == QEvent::FocusOut)
        if (auto* m = qobject_cast<QPlainTextEdit*>(o))
            if (!m_atualizando && m_nota->Editando() && m->document()->isModified()) {
                // Cleared before the write, as in texto, so that a second loss of focus caused by
                // a message does not write again.
                m->document()->setModified(false);
                Mostrar(m_nota->Definir(m->objectName(), m->toPlainText()));
            }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter moves to the next control, except in the memos
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit*>(o)
            && !qobject_cast<QAbstractButton*>(o)) {
            // The key is consumed here, so the field would not announce its end by itself. Leaving
            // it may send the signal again, but the handler of a text field then finds the
            // modified flag cleared.
            if (auto* l = qobject_cast<QLineEdit*>(o))
                emit l->editingFinished();
            focusNextChild();
            return true;
        }
        // Controls can have their own use for these keys, as an item view has for F2; taking them
        // here makes them mean the same wherever the focus is.
        switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F2:
        case Qt::Key_F3:
        case Qt::Key_F7:
            keyPressEvent(k);
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Gets the keys forwarded by eventFilter and those that arrive while the form itself has the
// focus.
void TFrmEmitirNFE::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return;
    // Two meanings by state: a new note while browsing, a new product row during editing if the
    // panel allows it.
    case Qt::Key_F2:
        if (m_botoes[kBotaoNovaNotaForm]->isEnabled())
            Novo();
        else if (m_produtos->PodeIncluir())
            m_produtos->Incluir();
        return;
    // Like F2: changes the note while browsing and deletes the product row during editing.
    case Qt::Key_F3:
        if (m_botoes[kBotaoAlterarForm]->isEnabled())
            Alterar();
        else if (m_produtos->PodeExcluir())
            m_produtos->Excluir();
        return;
    case Qt::Key_F7:
        Salvar();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

// Just keeps the functions; the note and the form are made by Abrir. criar must be set, as it is
// called untested, while the other two may be empty.
FormularioEmissaoNFe::FormularioEmissaoNFe(CriarNota criar, std::function<void(QWidget*)> mostrar, std::function<void(bool)> barraVisivel)
    : m_criar(std::move(criar)), m_mostrar(std::move(mostrar)), m_barraVisivel(std::move(barraVisivel))
{
}

FormularioEmissaoNFe::~FormularioEmissaoNFe()
{
    // The form is not deleted here, since it goes by itself when closed. Its destroyed signal and
    // aoFechar are cut because both would act on this object after its end.
    if (m_form) {
        QObject::disconnect(m_form, nullptr, nullptr, nullptr);
        m_form->aoFechar = nullptr;
    }
}

// Shows the one form, made with a new note when there is none. A form that exists keeps its note
// and whatever was typed.
TFrmEmitirNFE* FormularioEmissaoNFe::Abrir()
{
    // The one instance is never handed back hidden: one left out of sight is shown again.
    if (m_form) {
        if (!m_form->isVisible()) {
            if (m_barraVisivel)
                m_barraVisivel(false);
            if (m_mostrar)
                m_mostrar(m_form);
            else
                m_form->showMaximized();
            // Falls back on a plain show when the display step did not make the form visible.
            if (!m_form->isVisible())
                m_form->show();
        } else {
            // open behind another window (the desk): in front, what is typed next its own
            funcoes::TrazerAFrente(m_form);
        }
        return m_form;
    }
    // Made without a parent; the attribute on the next line has it deleted after an accepted
    // close.
    m_form = new TFrmEmitirNFE(m_criar());
    m_form->setAttribute(Qt::WA_DeleteOnClose);
    m_form->aoGravar = [this](int numero) {
        if (m_gerencia)
            m_gerencia->NotaGravada(numero);
    };
    // Called from closeEvent. m_gerencia is tested at the time of the call, so a desk set after
    // the form was opened is still told.
    m_form->aoFechar = [this](int numero, std::optional<nfedesk::PedidoGerenciaNFe> pedido) {
        // the closed form is on its way out: the next opening makes a new one
        m_form = nullptr;
        if (m_barraVisivel)
            m_barraVisivel(true);
        if (!m_gerencia)
            return;
        // Queued before FormularioFechado, so the desk finds the request when it learns of the
        // closing.
        if (pedido)
            m_gerencia->Pedidos().Pedir(*pedido);
        m_gerencia->FormularioFechado(numero);
    };
    // Covers a form destroyed without being closed, for instance together with a parent window.
    // The comparison is needed because deletion comes later than the close: m_form may by then
    // hold a newer form, which must not be forgotten.
    QObject::connect(m_form, &QObject::destroyed, [this, f = m_form] {
        if (m_form == f)
            m_form = nullptr;
    });
    if (m_barraVisivel)
        m_barraVisivel(false);
    if (m_mostrar)
        m_mostrar(m_form);
    else
        m_form->showMaximized();
    return m_form;
}

// Brings up the form without starting a note; one already open is shown as it stands.
bool FormularioEmissaoNFe::AbrirVazio()
{
    Abrir();
    return true;
}

// False means that the note was not opened. A change that is refused afterwards still counts as
// opened, and its message has been shown by then.
bool FormularioEmissaoNFe::AbrirNota(int numero, int loja, bool podeAlterar)
{
    (void)loja;
    TFrmEmitirNFE* f = Abrir();
    if (!f->AbrirNota(numero))
        return false;
    if (podeAlterar)
        f->Alterar();
    return true;
}

// The form is made and shown first, even if the import is then refused.
bool FormularioEmissaoNFe::ImportarXmlTxt(const QString& arquivo)
{
    return Abrir()->ImportarXmlTxt(arquivo);
}

// Saves the note being typed and tells by its editing state whether that worked. Without a form,
// or with one that is just browsing, there is nothing to generate.
bool FormularioEmissaoNFe::GerarNFE(bool perguntar)
{
    (void)perguntar;
    if (!m_form || !m_form->Nota().Editando())
        return false;
    // a note generated to be transmitted closes the form (deleted later)
    TFrmEmitirNFE* f = m_form;
    // m_form may be null after this call, as closing clears it, so the local pointer is used. The
    // closed form is deleted by the event loop and can still be read here.
    f->Salvar();
    return !f->Nota().Editando();
}

}  // namespace nfeemissao
