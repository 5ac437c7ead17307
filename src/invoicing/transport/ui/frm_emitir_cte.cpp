/*
 * Lets a user type a CT-e over four tabs, keeps it in the entry object m_entrada, and has the
 * document generated through the worker. Widgets are registered under the names of the row's
 * columns, so Carregar() copies the row to the screen and Gravar() copies it back by looping over
 * names. m_entrada decides what is allowed at a given moment, and AtualizarBotoes() puts that
 * state on the widgets. While m_carregando is set, the handlers that react to changed fields stay
 * quiet, because the code and not the user is filling the window. SalvarEGerar() runs store,
 * compute, check and generate in that order; closing the window stores what was typed.
 */
#include "invoicing/transport/ui/frm_emitir_cte.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/limite_campo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace transportdesk {

namespace {

// A list's row included: false when its outcome is not known (said, what was typed kept, the lists
// not read again over the fallen connection).
bool incluirNaLista(const std::function<void()>& incluir)
{
    try {
        incluir();
    } catch (const funcoes::EDesfechoIncerto& e) {
        funcoes::Erro(MensagemListaIncerta(e));
        return false;
    }
    return true;
}

// These names serve three purposes at once: the table handed to m_entrada to read or delete rows,
// the grid's object name, and the key by which Grade() finds it.
const QString kTabNotasCTe = QStringLiteral("cte_notas_referenciadas");
const QString kTabUnidadesCTe = QStringLiteral("cte_unidades");
const QString kTabComponentesCTe = QStringLiteral("cte_componentes");

// The parties: code and name fields (the row's columns), caption.
struct ParteJanela {
    // The code column is also the key of the party's field and of its search button, and it is
    // what VerificarParte() compares to find the entry again. The name column must keep its nome_
    // prefix, by which LimitarCampos() and AtualizarBotoes() recognise fields that are not typed.
    ParteCTe parte;
    const char* codigo;
    const char* nome;
    const char* rotulo;
};
// The order here is the order of the rows on the "Envolvidos" tab.
const ParteJanela kPartes[] = {
    {ParteCTe::Remetente, "codigo_remetente", "nome_remetente", "Remetente"},
    {ParteCTe::Destinatario, "codigo_destinatario", "nome_destinatario", "Destinatário"},
    {ParteCTe::Expedidor, "codigo_expedidor", "nome_expedidor", "Expedidor"},
    {ParteCTe::Recebedor, "codigo_recebedor", "nome_recebedor", "Recebedor"},
    {ParteCTe::Outros, "codigo_outros", "nome_outros", "Outros"},
    {ParteCTe::Seguradora, "codigo_seguradora", "nome_seguradora", "Seguradora"},
};

// The row's texts, dates and amounts as the window writes them.
const char* const kTextos[] = {"natureza_operacao", "rntrc", "numero_averbacao_seguro", "produto_predominante",
                               "outras_caracteristicas", "chave_cte_referenciada"};
const char* const kDatas[] = {"emissao", "data_previsao"};
// A name added here needs a field registered under the same name, since Carregar() and Gravar()
// use the result of Campo() without testing it for null.
const char* const kValores[] = {"total_carga",      "total_servico",    "valor_receber", "aliquota_icms",
                                "bc_icms",          "valor_icms",       "valor_bc_icms", "predbc_icms",
                                "bc_icms_st",       "valor_bc_icms_st", "aliquota_icms_st", "valor_icms_st"};
const char* const kObservacoes[] = {"obscont", "obsfisco", "obs"};

const QLocale& br()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// An amount typed with a decimal comma (thousands dots allowed) or a point; empty is NULL.
QVariant decimal(const QString& texto)
{
    // With a comma present the points are thousands marks: 1.234,56 becomes 1234.56. Without one
    // the point is the decimal mark, so 1234.56 stays as it is and 1.5 is one and a half. Text
    // that still does not parse, such as 1,2,3, gives NULL like an empty field.
    QString s = texto.trimmed();
    if (s.isEmpty()) return QVariant(QMetaType(QMetaType::Double));
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    }
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? QVariant(v) : QVariant(QMetaType(QMetaType::Double));
}

QVariant dataDigitada(const QString& texto)
{
    // The date fields have an input mask, so an untouched one still reads as two slashes. That
    // does not parse and becomes NULL, as does a date that does not exist, such as 31/02/2024.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
}

QString textoData(const QVariant& v)
{
    const QDate d = v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The amount is written with two decimals and Brazilian separators, so 1234.5 shows as 1.234,50.
// decimal() reads that form back to the same number, which Gravar() depends on.
QString textoValor(const QVariant& v) { return v.isNull() ? QString() : br().toString(v.toDouble(), 'f', 2); }

// Completes the names of a place's two lists: estado_ini and codigo_cidade_ini for the start of
// the service, estado_fim and codigo_cidade_fim for its end.
QString sufixoLocal(LocalPrestacao l) { return l == LocalPrestacao::Inicio ? QStringLiteral("ini") : QStringLiteral("fim"); }

shell::ConfigPesquisa pesquisaCfop()
{
    shell::ConfigPesquisa c;
    c.titulo = QStringLiteral("Pesquisa De CFOP ");
    c.tabela = QStringLiteral("cfop");
    c.colunaPesquisa = QStringLiteral("descricao");
    c.chave = QStringLiteral("cfop");
    // The captions below follow the order of these columns, and PesquisarCfop() takes the value
    // named cfop from the chosen row, so that column has to stay in the list.
    c.colunas = QStringLiteral("cfop, descricao");
    c.descricoes = {QStringLiteral("CFOP"), QStringLiteral("DESCRIÇÃO")};
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmEmitirCTe_cfop");
    return c;
}

shell::ConfigPesquisa pesquisaClientes()
{
    shell::ConfigPesquisa c;
    c.titulo = QStringLiteral("Pesquisa De Clientes");
    c.tabela = QStringLiteral("clientes");
    c.colunaPesquisa = QStringLiteral("Nome");
    c.chave = QStringLiteral("codigo");
    // PesquisarParte() takes codigo from the chosen row, so it must remain among these columns;
    // the captions below follow their order.
    c.colunas = QStringLiteral("codigo, nome, nome_cidade");
    c.descricoes = {QStringLiteral("CÓDIGO"), QStringLiteral("NOME"), QStringLiteral("CIDADE")};
    // Only active clients are offered by the search. A code typed by hand does not pass through
    // this filter but goes straight to DefinirParte.
    c.filtro = QStringLiteral("ATIVO = TRUE AND 1 = 1");
    c.nome = QStringLiteral("FrmEmitirCTe_clientes");
    return c;
}

}  // namespace

TFrmEmitirCTe::TFrmEmitirCTe(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, QWidget* parent)
    : QWidget(parent), m_entrada(db), m_trabalhador(trabalhador)
{
    setWindowTitle(QStringLiteral("Emissão de CTe (Conhecimento de Transporte Eletrônico)"));
    // The search is kept in a callable member instead of being called directly, and
    // PesquisarCfop() and PesquisarParte() test it before use, so an empty one simply disables
    // searching.
    pesquisar = [this, db](const shell::ConfigPesquisa& c) { return shell::ExecutarPesquisa(db, c, this); };
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    m_novo = new QPushButton(QStringLiteral("Novo CTe - [F2]"), this);
    m_alterar = new QPushButton(QStringLiteral("Alterar - [F3]"), this);
    m_salvar = new QPushButton(QStringLiteral("Salvar e Gerar - [F4]"), this);
    for (QPushButton* b : {m_novo, m_alterar, m_salvar}) {
        b->setFocusPolicy(Qt::NoFocus);  // the keys drive them; Tab stays among the fields
        botoes->addWidget(b);
    }
    botoes->addStretch();
    raiz->addLayout(botoes);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("paginas"));
    m_paginas->addTab(montarGeral(), QStringLiteral("Geral"));
    m_paginas->addTab(montarEnvolvidos(), QStringLiteral("Envolvidos"));
    m_paginas->addTab(montarValores(), QStringLiteral("Valores"));
    m_paginas->addTab(montarInformacoes(), QStringLiteral("Informações Adicionais"));
    raiz->addWidget(m_paginas, 1);

    // The "+" buttons are created by the tab builders above, so this can only run after them. The
    // filter is what lets Enter press a focused "+" button.
    for (QPushButton* b : {m_incluirNota, m_incluirUnidade, m_incluirComponente}) b->installEventFilter(this);
    // Runs over the fields registered so far, so it has to follow the four tab builders.
    LimitarCampos(db);
    connect(m_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { SalvarEGerar(); });
    // Comes last because it reaches into widgets of several tabs, among them the type list, the
    // recipient's field and the "Globalizado" box, which must all exist by now.
    AtualizarBotoes();
}

TFrmEmitirCTe::~TFrmEmitirCTe() = default;

// Creates a line edit and registers it under the name by which Campo() finds it. The event filter
// gives it the desk's keys, Enter as a step to the next field, and F8 where a search button is
// registered under the same name.
QLineEdit* TFrmEmitirCTe::novoCampo(const QString& nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->installEventFilter(this);
    m_campos.emplace_back(nome, e);
    return e;
}

// Does for a combo box what novoCampo() does for a line edit, with Lista() as the lookup.
QComboBox* TFrmEmitirCTe::novaLista(const QString& nome, QWidget* pai)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(nome);
    c->installEventFilter(this);
    m_listas.emplace_back(nome, c);
    return c;
}

QTableWidget* TFrmEmitirCTe::novaGrade(const QString& tabela, const QStringList& titulos, QWidget* pai)
{
    // Column 0 is added in front of the titled ones for the delete button, so value c of a row
    // belongs in column c + 1, as AtualizarGrade() places it.
    auto* g = new QTableWidget(0, int(titulos.size()) + 1, pai);
    g->setObjectName(tabela);
    QStringList cab{QString()};
    cab << titulos;
    g->setHorizontalHeaderLabels(cab);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    g->setColumnWidth(0, 28);
    g->setMinimumHeight(90);
    // The grid never takes the focus by keyboard or click, so Tab and Enter go from field to field
    // past it.
    g->setFocusPolicy(Qt::NoFocus);
    m_grades.emplace_back(tabela, g);
    return g;
}

QWidget* TFrmEmitirCTe::montarGeral()
{
    auto* pagina = new QWidget(this);
    auto* grade = new QGridLayout(pagina);

    auto* operacao = new QGroupBox(pagina);
    auto* fo = new QGridLayout(operacao);
    QLineEdit* numero = novoCampo(QStringLiteral("numero"), operacao);
    // The number is not typed here: AtualizarBotoes() writes it once the entry has one.
    numero->setEnabled(false);
    QLineEdit* emissao = novoCampo(QStringLiteral("emissao"), operacao);
    emissao->setInputMask(QStringLiteral("99/99/9999"));
    QLineEdit* cfop = novoCampo(QStringLiteral("cfop"), operacao);
    cfop->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), cfop));
    auto* pesquisaCfop = new QPushButton(QStringLiteral("..."), operacao);
    pesquisaCfop->setFocusPolicy(Qt::NoFocus);
    pesquisaCfop->setMaximumWidth(32);
    pesquisaCfop->setToolTip(QStringLiteral("Pesquisa De CFOP (F8 no campo)"));
    m_pesquisas.emplace_back(QStringLiteral("cfop"), pesquisaCfop);
    QLineEdit* natureza = novoCampo(QStringLiteral("natureza_operacao"), operacao);
    natureza->setMaxLength(60);
    natureza->setMinimumWidth(380);
    numero->setMaximumWidth(90);
    emissao->setMaximumWidth(100);
    cfop->setMaximumWidth(70);
    fo->addWidget(new QLabel(QStringLiteral("Número"), operacao), 0, 0);
    fo->addWidget(numero, 0, 1);
    fo->addWidget(new QLabel(QStringLiteral("Emissão"), operacao), 0, 2);
    fo->addWidget(emissao, 0, 3);
    fo->addWidget(new QLabel(QStringLiteral("CFOP"), operacao), 0, 4);
    auto* linhaCfop = new QHBoxLayout;
    linhaCfop->addWidget(cfop);
    linhaCfop->addWidget(pesquisaCfop);
    fo->addLayout(linhaCfop, 0, 5);
    fo->addWidget(new QLabel(QStringLiteral("Natureza da Operação"), operacao), 0, 6);
    fo->addWidget(natureza, 0, 7, 1, 3);
    // A caption and its list take two grid columns, so the third list lands in columns 4 and 5.
    int coluna = 0;
    for (const ListaEntrada& l : ListasCTe()) {
        if (QLatin1String(l.coluna) == QLatin1String("responsavel_seguro")) continue;  // on "Envolvidos"
        QComboBox* c = novaLista(QString::fromLatin1(l.coluna), operacao);
        for (const char* i : l.itens) c->addItem(QString::fromUtf8(i));
        fo->addWidget(new QLabel(QString::fromUtf8(l.rotulo), operacao), 1, coluna);
        fo->addWidget(c, 1, coluna + 1);
        coluna += 2;
    }
    // a complement's or substitute's CT-e (only those types take it)
    QLineEdit* referenciada = novoCampo(QStringLiteral("chave_cte_referenciada"), operacao);
    referenciada->setMaxLength(44);
    referenciada->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,44}")), referenciada));
    referenciada->setToolTip(QStringLiteral("Chave de acesso do CT-e autorizado que este complementa ou substitui"));
    m_alteraTomador = new QCheckBox(QStringLiteral("Substituto altera o Tomador"), operacao);
    m_alteraTomador->setObjectName(QStringLiteral("indalteratoma"));
    fo->addWidget(new QLabel(QStringLiteral("Chave do CTe Complementado / Substituído"), operacao), 2, 0, 1, 2);
    fo->addWidget(referenciada, 2, 2, 1, 4);
    fo->addWidget(m_alteraTomador, 2, 6, 1, 2);
    // Connected only after the lists were filled above. Adding the first item changes the current
    // index, and AtualizarBotoes() would then run before the other tabs' widgets exist.
    connect(Lista(QStringLiteral("tipo_cte")), &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando) AtualizarBotoes();
    });
    grade->addWidget(operacao, 0, 0, 1, 2);

    // the places of the service: a state, then one of its municipalities
    const auto local = [&](LocalPrestacao l, const QString& titulo) {
        const QString s = sufixoLocal(l);
        auto* g = new QGroupBox(titulo, pagina);
        auto* f = new QFormLayout(g);
        QComboBox* uf = novaLista(QStringLiteral("estado_") + s, g);
        QComboBox* cidade = novaLista(QStringLiteral("codigo_cidade_") + s, g);
        // The list stays disabled until CarregarCidades() has found municipalities for the chosen
        // state.
        cidade->setEnabled(false);
        cidade->setMinimumContentsLength(24);
        // typed by name (blanks included), completed from the state's municipalities
        cidade->setEditable(true);
        // A typed name that is not in the list is not added to it. An added item would carry no
        // municipality code, and Gravar() takes the code from the matching item.
        cidade->setInsertPolicy(QComboBox::NoInsert);
        // An editable combo box has a completer, a plain one returns null here, so
        // setEditable(true) must come first.
        cidade->completer()->setCompletionMode(QCompleter::InlineCompletion);
        cidade->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        f->addRow(QStringLiteral("Estado "), uf);
        f->addRow(QStringLiteral("Cidade "), cidade);
        connect(uf, &QComboBox::currentIndexChanged, this, [this, s] {
            if (!m_carregando) CarregarCidades(s);
        });
        return g;
    };
    auto* locais = new QHBoxLayout;
    locais->addWidget(local(LocalPrestacao::Inicio, QStringLiteral("Local de Início da Prestação")));
    locais->addWidget(local(LocalPrestacao::Fim, QStringLiteral("Local de término da Prestação")));
    auto* rodo = new QGroupBox(QStringLiteral("Informações Rodoviarias"), pagina);
    auto* fr = new QFormLayout(rodo);
    fr->addRow(QStringLiteral("RNTRC / ANTT"), novoCampo(QStringLiteral("rntrc"), rodo));
    Campo(QStringLiteral("rntrc"))->setMaxLength(14);
    QLineEdit* previsao = novoCampo(QStringLiteral("data_previsao"), rodo);
    previsao->setInputMask(QStringLiteral("99/99/9999"));
    fr->addRow(QStringLiteral("Previsão de Entrega"), previsao);
    fr->addRow(QStringLiteral("Averbação do Seguro"), novoCampo(QStringLiteral("numero_averbacao_seguro"), rodo));
    Campo(QStringLiteral("numero_averbacao_seguro"))->setMaxLength(15);
    locais->addWidget(rodo);
    grade->addLayout(locais, 1, 0, 1, 2);

    // the predominant product and its cargo units
    auto* produto = new QGroupBox(QStringLiteral("Produto Predominante"), pagina);
    auto* fp = new QGridLayout(produto);
    fp->addWidget(new QLabel(QStringLiteral("Produto Predominante da carga"), produto), 0, 0);
    fp->addWidget(novoCampo(QStringLiteral("produto_predominante"), produto), 0, 1, 1, 5);
    Campo(QStringLiteral("produto_predominante"))->setMaxLength(60);
    fp->addWidget(new QLabel(QStringLiteral("Outras Caracteristicas"), produto), 1, 0);
    fp->addWidget(novoCampo(QStringLiteral("outras_caracteristicas"), produto), 1, 1, 1, 5);
    Campo(QStringLiteral("outras_caracteristicas"))->setMaxLength(30);
    QComboBox* un = novaLista(QStringLiteral("un_carga"), produto);
    un->setEditable(true);
    un->lineEdit()->setObjectName(QStringLiteral("un_carga"));
    un->lineEdit()->setMaxLength(3);
    // The combo box's inner line edit is registered as a field under the list's own name, so
    // Campo() gives the typed text while Lista() gives the list. It also brings the line edit
    // under the length limits and the read-only state applied to m_campos.
    m_campos.emplace_back(QStringLiteral("un_carga"), un->lineEdit());
    QComboBox* medida = novaLista(QStringLiteral("tipo_medida"), produto);
    medida->setEditable(true);
    for (const char* t : TiposMedidaCTe()) medida->addItem(QString::fromUtf8(t));
    medida->lineEdit()->setObjectName(QStringLiteral("tipo_medida"));
    m_campos.emplace_back(QStringLiteral("tipo_medida"), medida->lineEdit());
    QLineEdit* qtd = novoCampo(QStringLiteral("qtd_carga"), produto);
    // Only the characters are restricted, up to 18 of them, and no minus sign can be typed;
    // whether they form a number is settled later by decimal().
    qtd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,18}")), qtd));
    m_incluirUnidade = new QPushButton(QStringLiteral("+"), produto);
    m_incluirUnidade->setObjectName(QStringLiteral("incluir_unidade"));
    m_incluirUnidade->setToolTip(QStringLiteral("Incluir a unidade da carga"));
    fp->addWidget(new QLabel(QStringLiteral("UN. Carga:"), produto), 2, 0);
    fp->addWidget(un, 2, 1);
    fp->addWidget(new QLabel(QStringLiteral("Tipo Med."), produto), 2, 2);
    fp->addWidget(medida, 2, 3);
    fp->addWidget(new QLabel(QStringLiteral("QTD"), produto), 2, 4);
    auto* linhaQtd = new QHBoxLayout;
    linhaQtd->addWidget(qtd);
    linhaQtd->addWidget(m_incluirUnidade);
    fp->addLayout(linhaQtd, 2, 5);
    fp->addWidget(novaGrade(kTabUnidadesCTe, {QStringLiteral("UN"), QStringLiteral("TIPO MED>"), QStringLiteral("QTD")}, produto), 3, 0, 1, 6);
    grade->addWidget(produto, 2, 0);

    // the referenced NF-e
    auto* notas = new QGroupBox(QStringLiteral("Notas Fiscais Eletrônicas"), pagina);
    auto* fn = new QGridLayout(notas);
    QLineEdit* chave = novoCampo(QStringLiteral("chave_nfe"), notas);
    chave->setMaxLength(50);
    m_incluirNota = new QPushButton(QStringLiteral("+"), notas);
    m_incluirNota->setObjectName(QStringLiteral("incluir_nota"));
    m_incluirNota->setToolTip(QStringLiteral("Incluir a chave da NF-e"));
    fn->addWidget(new QLabel(QStringLiteral("Chave da NFe"), notas), 0, 0);
    fn->addWidget(chave, 0, 1);
    fn->addWidget(m_incluirNota, 0, 2);
    fn->addWidget(novaGrade(kTabNotasCTe, {QStringLiteral("CHAVE DA NFE")}, notas), 1, 0, 1, 3);
    m_declaracao = new QCheckBox(QStringLiteral("Declaração"), notas);
    m_declaracao->setObjectName(QStringLiteral("declaracao"));
    fn->addWidget(m_declaracao, 2, 0, 1, 3);
    grade->addWidget(notas, 2, 1);
    grade->setRowStretch(2, 1);

    connect(pesquisaCfop, &QPushButton::clicked, this, [this] { PesquisarCfop(); });
    // When DefinirCfop accepts the code, the operation's text is taken from the entry, replacing
    // what the field held; otherwise the field is left alone. The cursor goes to the start so that
    // a long text shows its beginning.
    connect(cfop, &QLineEdit::editingFinished, this, [this, cfop, natureza] {
        if (!m_entrada.Editando() || m_carregando) return;
        if (m_entrada.DefinirCfop(cfop->text())) {
            natureza->setText(m_entrada.Valor(QStringLiteral("natureza_operacao")).toString());
            natureza->setCursorPosition(0);
        }
    });
    connect(m_incluirNota, &QPushButton::clicked, this, [this] {
        if (!m_entrada.Editando()) return;
        if (!incluirNaLista([&] { m_entrada.IncluirNota(Campo(QStringLiteral("chave_nfe"))->text()); })) return;
        // Reached only when the inclusion did not end in an uncertain outcome. The key is cleared
        // and the focus returns to it, so several notes can be entered one after another.
        Campo(QStringLiteral("chave_nfe"))->clear();
        AtualizarGrade(kTabNotasCTe);
        Campo(QStringLiteral("chave_nfe"))->setFocus();
    });
    connect(m_incluirUnidade, &QPushButton::clicked, this, [this] {
        if (!m_entrada.Editando()) return;
        if (!incluirNaLista([&] {
                m_entrada.IncluirUnidade(Campo(QStringLiteral("un_carga"))->text(), Campo(QStringLiteral("tipo_medida"))->text(),
                                         decimal(Campo(QStringLiteral("qtd_carga"))->text()).toDouble());
            }))
            return;
        // Unlike the note's key, the three unit fields keep their values, ready to be adjusted for
        // the next row.
        AtualizarGrade(kTabUnidadesCTe);
        Campo(QStringLiteral("un_carga"))->setFocus();
    });
    return pagina;
}

QWidget* TFrmEmitirCTe::montarEnvolvidos()
{
    auto* pagina = new QWidget(this);
    auto* l = new QVBoxLayout(pagina);
    auto* grupo = new QGroupBox(QStringLiteral("Envolvidos"), pagina);
    auto* g = new QGridLayout(grupo);
    int linha = 0;
    for (const ParteJanela& p : kPartes) {
        const QString codigo = QString::fromLatin1(p.codigo);
        QLineEdit* c = novoCampo(codigo, grupo);
        // Nine digits are at most 999999999, which still fits a 32-bit integer.
        c->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), c));
        c->setMaximumWidth(110);
        auto* b = new QPushButton(QStringLiteral("..."), grupo);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMaximumWidth(32);
        b->setToolTip(QStringLiteral("Pesquisa De Clientes (F8 no campo)"));
        m_pesquisas.emplace_back(codigo, b);
        QLineEdit* n = novoCampo(QString::fromLatin1(p.nome), grupo);
        // The name is only shown: it comes from m_entrada after the code was looked up, and the
        // focus skips it.
        n->setReadOnly(true);
        n->setFocusPolicy(Qt::NoFocus);
        g->addWidget(new QLabel(QString::fromUtf8(p.rotulo), grupo), linha, 0);
        g->addWidget(c, linha, 1);
        g->addWidget(b, linha, 2);
        g->addWidget(n, linha, 3);
        ++linha;
        // The lambda carries the column name, not the widget, and VerificarParte() finds the
        // party, its field and its name from that.
        connect(c, &QLineEdit::editingFinished, this, [this, codigo] { VerificarParte(codigo); });
        connect(b, &QPushButton::clicked, this, [this, codigo] { PesquisarParte(codigo); });
    }
    // montarGeral() leaves responsavel_seguro out by name, while this takes the last list by
    // position. The two agree only as long as that list stays last in ListasCTe(); otherwise one
    // list would appear twice and another not at all.
    const ListaEntrada& responsavel = ListasCTe().back();
    QComboBox* r = novaLista(QString::fromLatin1(responsavel.coluna), grupo);
    for (const char* i : responsavel.itens) r->addItem(QString::fromUtf8(i));
    g->addWidget(new QLabel(QString::fromUtf8(responsavel.rotulo), grupo), linha, 0);
    g->addWidget(r, linha, 1, 1, 2);
    m_globalizado = new QCheckBox(QStringLiteral("Globalizado"), grupo);
    m_globalizado->setObjectName(QStringLiteral("indglobalizado"));
    g->addWidget(m_globalizado, linha + 1, 1, 1, 3);
    g->setColumnStretch(3, 1);
    l->addWidget(grupo);
    l->addStretch();

    // clicked is sent for the user's action and not for setChecked(), so Carregar() and Novo() can
    // set the box without running this handler.
    connect(m_globalizado, &QCheckBox::clicked, this, [this](bool marcado) {
        if (!m_entrada.Editando()) {
            // Qt has already flipped the box when this runs, so outside editing it is flipped
            // back.
            m_globalizado->setChecked(!marcado);
            return;
        }
        // A non-empty answer is a refusal: it is shown and the box cleared. In both cases the
        // recipient's code and name are then read again from the entry, because this choice
        // decides whether the recipient is typed, and AtualizarBotoes() opens or locks the field
        // accordingly.
        const QString recusa = m_entrada.DefinirGlobalizado(marcado);
        if (!recusa.isEmpty()) {
            funcoes::Alerta(recusa);
            m_globalizado->setChecked(false);
        }
        QLineEdit* destinatario = Campo(QStringLiteral("codigo_destinatario"));
        destinatario->setText(m_entrada.Valor(QStringLiteral("codigo_destinatario")).toString());
        Campo(QStringLiteral("nome_destinatario"))->setText(m_entrada.Valor(QStringLiteral("nome_destinatario")).toString());
        AtualizarBotoes();
    });
    return pagina;
}

QWidget* TFrmEmitirCTe::montarValores()
{
    auto* pagina = new QWidget(this);
    auto* grade = new QGridLayout(pagina);
    // Builds an amount field: registered like the others, right-aligned, and limited to digits,
    // points and commas so that decimal() can read it.
    const auto valor = [&](const char* nome, QWidget* pai) {
        QLineEdit* e = novoCampo(QString::fromLatin1(nome), pai);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,18}")), e));
        e->setAlignment(Qt::AlignRight);
        return e;
    };

    auto* frete = new QGroupBox(QStringLiteral("Valores que compoem o frete"), pagina);
    auto* ff = new QFormLayout(frete);
    ff->addRow(QStringLiteral("Valor Total da Carga"), valor("total_carga", frete));
    grade->addWidget(frete, 0, 0);

    auto* componentes = new QGroupBox(QStringLiteral("Componentes Adicionais"), pagina);
    auto* fc = new QGridLayout(componentes);
    QLineEdit* nome = novoCampo(QStringLiteral("componente"), componentes);
    nome->setMaxLength(15);  // xNome of the CT-e's component
    QLineEdit* v = valor("valor_componente", componentes);
    m_incluirComponente = new QPushButton(QStringLiteral("+"), componentes);
    m_incluirComponente->setObjectName(QStringLiteral("incluir_componente"));
    m_incluirComponente->setToolTip(QStringLiteral("Incluir o componente"));
    fc->addWidget(new QLabel(QStringLiteral("Componentes Adicionais"), componentes), 0, 0);
    fc->addWidget(nome, 0, 1);
    fc->addWidget(new QLabel(QStringLiteral("Valor do Componente"), componentes), 0, 2);
    fc->addWidget(v, 0, 3);
    fc->addWidget(m_incluirComponente, 0, 4);
    fc->addWidget(novaGrade(kTabComponentesCTe, {QStringLiteral("COMPONENTE"), QStringLiteral("VALOR")}, componentes), 1, 0, 1, 5);
    grade->addWidget(componentes, 1, 0);

    auto* impostos = new QGroupBox(QStringLiteral("Impostos"), pagina);
    auto* fi = new QGridLayout(impostos);
    auto* totais = new QFormLayout;
    totais->addRow(QStringLiteral("Total Serviço"), valor("total_servico", impostos));
    totais->addRow(QStringLiteral("Valor a Receber"), valor("valor_receber", impostos));
    // Its items begin with the code: Gravar() stores the first three characters and Carregar()
    // compares the same three, so an item's text has to keep that form.
    QComboBox* cst = novaLista(QStringLiteral("cst_icms"), impostos);
    for (const char* s : SituacoesTributariasCTe()) cst->addItem(QString::fromUtf8(s));
    cst->setMinimumContentsLength(30);
    cst->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    totais->addRow(QStringLiteral("Situação Tributária"), cst);
    fi->addLayout(totais, 0, 0, 1, 2);
    auto* icms = new QGroupBox(QStringLiteral("ICMS"), impostos);
    auto* f1 = new QFormLayout(icms);
    f1->addRow(QStringLiteral("Aliquota ICMS"), valor("aliquota_icms", icms));
    f1->addRow(QStringLiteral("Base de Cálculo"), valor("bc_icms", icms));
    f1->addRow(QStringLiteral("Valor ICMS"), valor("valor_icms", icms));
    f1->addRow(QStringLiteral("Valor Base de Cálculo"), valor("valor_bc_icms", icms));
    f1->addRow(QStringLiteral("% Redução da Base"), valor("predbc_icms", icms));
    fi->addWidget(icms, 1, 0);
    auto* st = new QGroupBox(QStringLiteral("ICMS ST"), impostos);
    auto* f2 = new QFormLayout(st);
    f2->addRow(QStringLiteral("Base de Cálculo"), valor("bc_icms_st", st));
    f2->addRow(QStringLiteral("Valor Base de Cálculo ST"), valor("valor_bc_icms_st", st));
    f2->addRow(QStringLiteral("Aliquota ICMS ST"), valor("aliquota_icms_st", st));
    f2->addRow(QStringLiteral("Valor ICMS ST"), valor("valor_icms_st", st));
    fi->addWidget(st, 1, 1);
    fi->setRowStretch(2, 1);
    grade->addWidget(impostos, 0, 1, 2, 1);
    grade->setRowStretch(1, 1);

    // "Valor ICMS" follows the base and the rate as they are typed
    for (const char* c : {"bc_icms", "aliquota_icms"})
        connect(Campo(QString::fromLatin1(c)), &QLineEdit::editingFinished, this, [this] {
            if (!m_entrada.Editando() || m_carregando) return;
            // CalcularICMS() takes no arguments and works on what the entry holds, so the base and
            // the rate must be handed over first. Both are sent whichever of the two was left, so
            // the pair is the one on the screen.
            m_entrada.Gravar({{QStringLiteral("bc_icms"), decimal(Campo(QStringLiteral("bc_icms"))->text())},
                              {QStringLiteral("aliquota_icms"), decimal(Campo(QStringLiteral("aliquota_icms"))->text())}});
            m_entrada.CalcularICMS();
            MostrarTotais();
        });
    connect(m_incluirComponente, &QPushButton::clicked, this, [this] {
        if (!m_entrada.Editando()) return;
        QLineEdit* n = Campo(QStringLiteral("componente"));
        QLineEdit* val = Campo(QStringLiteral("valor_componente"));
        // An empty amount is passed on as 0. On an uncertain outcome the handler stops here,
        // before the grid is read again and before the two fields are cleared.
        if (!incluirNaLista([&] { m_entrada.IncluirComponente(n->text(), decimal(val->text()).toDouble()); })) return;
        AtualizarGrade(kTabComponentesCTe);
        MostrarTotais();
        n->clear();
        val->clear();
        n->setFocus();
    });
    return pagina;
}

QWidget* TFrmEmitirCTe::montarInformacoes()
{
    auto* pagina = new QWidget(this);
    auto* f = new QVBoxLayout(pagina);
    const std::pair<const char*, const char*> obs[] = {{"obscont", "Observações De Interesse do Contribuinte"},
                                                       {"obsfisco", "Observações de interesse do Fisco"},
                                                       {"obs", "Observações Gerais"}};
    for (const auto& [nome, rotulo] : obs) {
        f->addWidget(new QLabel(QString::fromUtf8(rotulo), pagina));
        auto* t = new QPlainTextEdit(pagina);
        t->setObjectName(QString::fromLatin1(nome));
        // Without this Tab would insert a tab character and the keyboard could not leave the box.
        t->setTabChangesFocus(true);
        f->addWidget(t, 1);
        // These boxes are registered without the event filter, so Enter remains a line break in
        // them; the desk's function keys are then handled by keyPressEvent().
        m_textos.emplace_back(QString::fromLatin1(nome), t);
    }
    return pagina;
}

void TFrmEmitirCTe::LimitarCampos(QSqlDatabase)
{
    // every line no longer than its column, digits only where the column is a number; the lists'
    // fields by their own tables
    static const std::pair<const char*, std::pair<const char*, const char*>> kListas[] = {
        {"chave_nfe", {"cte_notas_referenciadas", "nfe_referenciada"}}, {"componente", {"cte_componentes", "componente"}},
        {"valor_componente", {"cte_componentes", "valor"}},             {"un_carga", {"cte_unidades", "un"}},
        {"tipo_medida", {"cte_unidades", "tipo_medida"}},                {"qtd_carga", {"cte_unidades", "qtd"}}};
    for (const auto& [nome, e] : m_campos) {
        // The number and the parties' names are filled by the code, not typed, so they need no
        // limit.
        if (nome == QLatin1String("numero") || nome.startsWith(QLatin1String("nome_"))) continue;
        // A field of the document's row uses its own name as the column. One listed in kListas is
        // sent to the list's table instead: un_carga, for example, is limited by the column un of
        // cte_unidades.
        QString tabela, coluna = nome;
        for (const auto& [campo, destino] : kListas)
            if (nome == QLatin1String(campo)) {
                tabela = QLatin1String(destino.first);
                coluna = QLatin1String(destino.second);
            }
        funcoes::LimitarCampo(e, m_entrada.Limite(tabela, coluna));
    }
}

// Refreshes only the two amounts that the entry computes while typing goes on. The other amount
// fields may hold text that has not been stored yet, and MostrarValores() would overwrite it with
// the entry's values.
void TFrmEmitirCTe::MostrarTotais()
{
    for (const char* c : {"total_servico", "valor_icms"})
        Campo(QString::fromLatin1(c))->setText(textoValor(m_entrada.Valor(QString::fromLatin1(c))));
}

void TFrmEmitirCTe::MostrarValores()
{
    for (const char* c : kValores) Campo(QString::fromLatin1(c))->setText(textoValor(m_entrada.Valor(QString::fromLatin1(c))));
}

// Finds a field by its exact registered name and returns null for an unknown one. Many callers use
// the result at once, so renaming a column means changing the builders, the name tables and these
// lookups together.
QLineEdit* TFrmEmitirCTe::Campo(const QString& nome) const
{
    for (const auto& [n, e] : m_campos)
        if (n == nome) return e;
    return nullptr;
}

QComboBox* TFrmEmitirCTe::Lista(const QString& nome) const
{
    for (const auto& [n, c] : m_listas)
        if (n == nome) return c;
    return nullptr;
}

QPlainTextEdit* TFrmEmitirCTe::Texto(const QString& nome) const
{
    for (const auto& [n, t] : m_textos)
        if (n == nome) return t;
    return nullptr;
}

QTableWidget* TFrmEmitirCTe::Grade(const QString& tabela) const
{
    for (const auto& [n, g] : m_grades)
        if (n == tabela) return g;
    return nullptr;
}

QPushButton* TFrmEmitirCTe::BotaoPesquisa(const QString& campo) const
{
    for (const auto& [n, b] : m_pesquisas)
        if (n == campo) return b;
    return nullptr;
}

// Puts the entry's state on the whole window, and has to be called after whatever changes that
// state: opening, a new document, editing, generating. The order inside matters, since the general
// rules for fields and buttons come first and the special cases for the referenced key, the taker
// and the recipient override them.
void TFrmEmitirCTe::AtualizarBotoes()
{
    const BotoesEntrada& b = m_entrada.Botoes();
    const bool editando = m_entrada.Editando();
    m_novo->setEnabled(b.novo);
    m_alterar->setEnabled(b.alterar);
    m_salvar->setEnabled(b.salvar);
    for (const auto& [n, e] : m_campos)
        if (n != QLatin1String("numero") && !n.startsWith(QLatin1String("nome_"))) e->setReadOnly(!editando);
    // A municipality list with no items stays disabled even while editing, the same rule
    // CarregarCidades() applies.
    for (const auto& [n, c] : m_listas)
        c->setEnabled(editando && (!n.startsWith(QLatin1String("codigo_cidade_")) || c->count() > 0));
    for (const auto& [n, t] : m_textos) t->setReadOnly(!editando);
    for (const auto& [n, p] : m_pesquisas) p->setEnabled(editando);
    for (QPushButton* p : {m_incluirNota, m_incluirUnidade, m_incluirComponente}) p->setEnabled(editando);
    m_declaracao->setEnabled(editando);
    m_globalizado->setEnabled(editando);
    // Index 1 or 3 opens the referenced key, and index 3 alone opens the taker's box. With index 1
    // while not editing, the key is enabled but still read-only from the loop above, so it can be
    // selected and copied but not changed.
    const int tipo = Lista(QStringLiteral("tipo_cte"))->currentIndex();
    Campo(QStringLiteral("chave_cte_referenciada"))->setEnabled(tipo == 1 || tipo == 3);
    m_alteraTomador->setEnabled(editando && tipo == 3);
    // "Globalizado": the recipient is "DIVERSOS", not typed
    const bool destinatario = editando && !m_globalizado->isChecked();
    // Must follow the loops above, which have just made every typed field writable and enabled
    // every search button while editing.
    Campo(QStringLiteral("codigo_destinatario"))->setEnabled(destinatario);
    BotaoPesquisa(QStringLiteral("codigo_destinatario"))->setEnabled(destinatario);
    // While the entry has no number the field keeps its text; Novo() has cleared it by then.
    if (m_entrada.Numero() > 0) Campo(QStringLiteral("numero"))->setText(QString::number(m_entrada.Numero()));
}

// Refills one place's municipalities from its chosen state, with the name as text and the code as
// item data. The old items go first, so an empty state leaves an empty, disabled list and no code
// of another state can remain.
void TFrmEmitirCTe::CarregarCidades(const QString& sufixo)
{
    QComboBox* uf = Lista(QStringLiteral("estado_") + sufixo);
    QComboBox* cidade = Lista(QStringLiteral("codigo_cidade_") + sufixo);
    cidade->clear();
    if (!uf->currentText().trimmed().isEmpty())
        for (const Municipio& m : m_entrada.Cidades(uf->currentText())) cidade->addItem(m.nome, m.codigo);
    cidade->setEnabled(m_entrada.Editando() && cidade->count() > 0);
}

void TFrmEmitirCTe::AtualizarGrade(const QString& tabela)
{
    QTableWidget* g = Grade(tabela);
    // Without a number there are no rows to ask for, so the grid is emptied without calling
    // m_entrada.
    const std::vector<LinhaListaCTe> linhas = m_entrada.Numero() > 0 ? m_entrada.Linhas(tabela) : std::vector<LinhaListaCTe>{};
    g->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        auto* excluir = new QToolButton(g);
        excluir->setText(QStringLiteral("X"));
        excluir->setToolTip(QStringLiteral("Excluir o item"));
        excluir->setFocusPolicy(Qt::NoFocus);
        const int codigo = linhas[i].codigo;
        // The button remembers the row's code and not its position, so it still names the right
        // row after others were deleted. The grid takes over the button through setCellWidget.
        connect(excluir, &QToolButton::clicked, this, [this, tabela, codigo] { ExcluirLinha(tabela, codigo); });
        g->setCellWidget(i, 0, excluir);
        for (int c = 0; c < linhas[i].valores.size(); ++c) {
            auto* item = new QTableWidgetItem(linhas[i].valores[c]);
            item->setData(Qt::UserRole, codigo);
            g->setItem(i, c + 1, item);
        }
    }
}

void TFrmEmitirCTe::ExcluirLinha(const QString& tabela, int codigo)
{
    // The delete buttons are not disabled when editing ends, so the check is made here: nothing is
    // deleted unless saving is allowed and the row has a real code.
    if (!m_entrada.Botoes().salvar || codigo <= 0) return;
    if (funcoes::Pergunta(kConfirmaExclusao)) m_entrada.Excluir(tabela, codigo);
    // The grid is read again whether or not the question was confirmed, so it shows what the entry
    // holds now.
    AtualizarGrade(tabela);
    // A component is part of what the service adds up to, so its removal can change the totals;
    // notes and units cannot.
    if (tabela == kTabComponentesCTe) MostrarTotais();
}

void TFrmEmitirCTe::VerificarParte(const QString& campo)
{
    // Leaving a field also sends editingFinished when nothing is being edited, and the window may
    // be filling its own fields; neither may reach DefinirParte.
    if (!m_entrada.Editando() || m_carregando) return;
    for (const ParteJanela& p : kPartes) {
        if (campo != QLatin1String(p.codigo)) continue;
        QLineEdit* e = Campo(campo);
        // DefinirParte takes the typed code and returns a message when something is missing. The
        // name is read back from the entry before that message is looked at, so code and name on
        // the screen match the entry even after a failure.
        const QString falta = m_entrada.DefinirParte(p.parte, e->text());
        Campo(QString::fromLatin1(p.nome))->setText(m_entrada.Valor(QString::fromLatin1(p.nome)).toString());
        if (!falta.isEmpty()) {
            funcoes::Alerta(falta);
            e->setFocus();
        }
    }
}

void TFrmEmitirCTe::PesquisarParte(const QString& campo)
{
    if (!m_entrada.Editando() || !pesquisar) return;
    const auto r = pesquisar(pesquisaClientes());
    if (!r) return;
    QLineEdit* e = Campo(campo);
    e->setText(r->value(QStringLiteral("codigo")).toString());
    // setText() does not send editingFinished, so the check that typing would trigger is called by
    // hand.
    VerificarParte(campo);
    e->setFocus();
}

void TFrmEmitirCTe::PesquisarCfop()
{
    if (!m_entrada.Editando() || !pesquisar) return;
    const auto r = pesquisar(pesquisaCfop());
    if (!r) return;
    Campo(QStringLiteral("cfop"))->setText(r->value(QStringLiteral("cfop")).toString());
    // The field was filled by code, which sends no editingFinished, so the CFOP is handed to the
    // entry here.
    if (m_entrada.DefinirCfop(Campo(QStringLiteral("cfop"))->text()))
        Campo(QStringLiteral("natureza_operacao"))->setText(m_entrada.Valor(QStringLiteral("natureza_operacao")).toString());
    Campo(QStringLiteral("cfop"))->setFocus();
}

void TFrmEmitirCTe::Carregar()
{
    // Holds back the handlers of the type and state lists while the row is shown. What they would
    // have done is done directly: CarregarCidades() below, and AtualizarBotoes() in Abrir() after
    // this returns.
    m_carregando = true;
    const auto valor = [&](const char* c) { return m_entrada.Valor(QString::fromLatin1(c)); };
    Campo(QStringLiteral("cfop"))->setText(valor("cfop").isNull() ? QString() : valor("cfop").toString());
    for (const char* c : kTextos) Campo(QString::fromLatin1(c))->setText(valor(c).toString().trimmed());
    for (const char* c : kDatas) Campo(QString::fromLatin1(c))->setText(textoData(valor(c)));
    MostrarValores();
    for (const char* c : kObservacoes) Texto(QString::fromLatin1(c))->setPlainText(valor(c).toString());
    for (const ParteJanela& p : kPartes) {
        Campo(QString::fromLatin1(p.codigo))->setText(valor(p.codigo).toString());
        Campo(QString::fromLatin1(p.nome))->setText(valor(p.nome).toString());
    }
    // each list only from a column that holds a value
    for (const ListaEntrada& l : ListasCTe()) {
        // The column stores the position in the list. With four items only 0 to 3 are taken; NULL
        // or a number out of range leaves the list where it stands.
        const QVariant v = valor(l.coluna);
        if (!v.isNull() && v.toInt() >= 0 && v.toInt() < int(l.itens.size())) Lista(QString::fromLatin1(l.coluna))->setCurrentIndex(v.toInt());
    }
    const QString cst = valor("cst_icms").toString().trimmed();
    QComboBox* cstLista = Lista(QStringLiteral("cst_icms"));
    // Compared as numbers so that leading zeros do not matter: a stored 40 finds an item beginning
    // with 040. An empty column selects nothing.
    for (int i = 0; !cst.isEmpty() && i < cstLista->count(); ++i)
        if (cstLista->itemText(i).left(3).toInt() == cst.toInt()) cstLista->setCurrentIndex(i);
    for (LocalPrestacao l : {LocalPrestacao::Inicio, LocalPrestacao::Fim}) {
        const QString s = sufixoLocal(l);
        QComboBox* uf = Lista(QStringLiteral("estado_") + s);
        // A state that is not found gives -1, raised to 0, the blank item that PrepararListas()
        // put first.
        uf->setCurrentIndex(std::max(0, uf->findText(m_entrada.Valor(QStringLiteral("estado_") + s).toString().trimmed())));
        // Called directly because the state list's handler is muted here, and before the lookup
        // below, which needs the municipalities of this state in the list.
        CarregarCidades(s);
        QComboBox* cidade = Lista(QStringLiteral("codigo_cidade_") + s);
        const int i = cidade->findData(m_entrada.Valor(QStringLiteral("codigo_cidade_") + s).toString().trimmed());
        if (i >= 0) cidade->setCurrentIndex(i);
    }
    m_declaracao->setChecked(valor("declaracao").toBool());
    m_alteraTomador->setChecked(valor("indalteratoma").toString().trimmed() == QLatin1String("S"));
    m_globalizado->setChecked(m_entrada.Globalizado());
    for (const QString& t : {kTabNotasCTe, kTabUnidadesCTe, kTabComponentesCTe}) AtualizarGrade(t);
    m_carregando = false;
}

// Hands everything on the screen to the entry and reports two kinds of refusal. A field its column
// cannot hold is put in m_recusaCampos and also returned, and the places are then not touched. A
// missing place is only returned, so the caller can tell them apart: SalvarEGerar() stops at once
// on the first and lets other checks go before the second. Outside editing nothing is written and
// both are empty.
QString TFrmEmitirCTe::Gravar()
{
    m_recusaCampos.clear();
    if (!m_entrada.Editando()) return QString();
    std::vector<std::pair<QString, QVariant>> campos;
    for (const char* c : kTextos) campos.emplace_back(QString::fromLatin1(c), Campo(QString::fromLatin1(c))->text().trimmed());
    for (const char* c : kDatas) campos.emplace_back(QString::fromLatin1(c), dataDigitada(Campo(QString::fromLatin1(c))->text()));
    for (const char* c : kValores) campos.emplace_back(QString::fromLatin1(c), decimal(Campo(QString::fromLatin1(c))->text()));
    for (const char* c : kObservacoes) campos.emplace_back(QString::fromLatin1(c), Texto(QString::fromLatin1(c))->toPlainText().trimmed());
    // A list with nothing selected has index -1 and is stored as 0, its first item.
    for (const ListaEntrada& l : ListasCTe())
        campos.emplace_back(QString::fromLatin1(l.coluna), std::max(0, Lista(QString::fromLatin1(l.coluna))->currentIndex()));
    campos.emplace_back(QStringLiteral("cst_icms"), Lista(QStringLiteral("cst_icms"))->currentText().left(3));
    campos.emplace_back(QStringLiteral("declaracao"), m_declaracao->isChecked());
    // a taker's change is a substitute's only
    campos.emplace_back(QStringLiteral("indalteratoma"),
                        m_alteraTomador->isChecked() && Lista(QStringLiteral("tipo_cte"))->currentIndex() == 3 ? QStringLiteral("S")
                                                                                                             : QStringLiteral("N"));
    bool ok = false;
    const int cfop = Campo(QStringLiteral("cfop"))->text().trimmed().toInt(&ok);
    // Text that is not a number, an empty field included, is stored as a typed NULL and not as 0.
    campos.emplace_back(QStringLiteral("cfop"), ok ? QVariant(cfop) : QVariant(QMetaType(QMetaType::Int)));
    if (const QString fora = m_entrada.Gravar(campos); !fora.isEmpty()) {
        m_recusaCampos = fora;
        return fora;
    }
    QString falta;
    for (LocalPrestacao l : {LocalPrestacao::Inicio, LocalPrestacao::Fim}) {
        const QString s = sufixoLocal(l);
        QComboBox* cidade = Lista(QStringLiteral("codigo_cidade_") + s);
        // the municipality as typed: its code by its name in the state's list
        const int i = cidade->findText(cidade->currentText().trimmed(), Qt::MatchFixedString);
        // The code comes from the list item whose whole name matches the text, ignoring case. A
        // name not found there passes an empty code, and DefinirLocal answers with the message for
        // that place.
        const QString m = m_entrada.DefinirLocal(l, Lista(QStringLiteral("estado_") + s)->currentText(),
                                                 i >= 0 ? cidade->itemData(i).toString() : QString());
        // Both places are handed over even when the first has a problem, but only the first
        // message is kept: with both missing, the start of the service is reported.
        if (falta.isEmpty()) falta = m;
    }
    return falta;
}

void TFrmEmitirCTe::PrepararListas()
{
    // the states as `cidades` holds them (none chosen first), the units of `unidade_medida`
    const bool antes = m_carregando;
    m_carregando = true;
    for (LocalPrestacao l : {LocalPrestacao::Inicio, LocalPrestacao::Fim}) {
        QComboBox* uf = Lista(QStringLiteral("estado_") + sufixoLocal(l));
        uf->clear();
        uf->addItem(QString());
        uf->addItems(m_entrada.Estados());
    }
    QComboBox* un = Lista(QStringLiteral("un_carga"));
    un->clear();
    un->addItems(m_entrada.Unidades());
    // Put back as it was found, not set to false: Novo() calls this in the middle of its own
    // loading and still has lists to reset afterwards with the handlers quiet.
    m_carregando = antes;
    if (!m_ufEmitente) {
        // "Globalizado" is offered to emitters of SP, MG and RJ
        try {
            // The answer is trimmed and put in capitals, so " sp " compares equal to SP below.
            m_ufEmitente = m_trabalhador.Executar<QString>([](GerenciaTransporte& m) { return m.Emitente().uf.trimmed().toUpper(); });
        } catch (const std::exception&) {
        }
        // A worker that gave no answer or an exception leaves the state unset. Storing an empty
        // one means the question is not asked again by this window and "Globalizado" stays hidden.
        if (!m_ufEmitente) m_ufEmitente = QString();
        m_globalizado->setVisible(QStringList{QStringLiteral("SP"), QStringLiteral("MG"), QStringLiteral("RJ")}.contains(*m_ufEmitente));
    }
}

// Shows a stored document. When the entry cannot open the number, nothing on the screen has
// changed yet. The lists are filled before Carregar() because it selects the state by looking for
// it among the items.
bool TFrmEmitirCTe::Abrir(int numero)
{
    if (!m_entrada.Abrir(numero)) return false;
    PrepararListas();
    Carregar();
    AtualizarBotoes();
    m_paginas->setCurrentIndex(0);
    return true;
}

void TFrmEmitirCTe::Novo()
{
    // F2 calls this directly, without passing through the button, so the button's state is checked
    // here. Alterar() and SalvarEGerar() begin the same way for F3 and F4.
    if (!m_entrada.Botoes().novo) return;
    m_carregando = true;
    m_entrada.Novo(QDate::currentDate());
    for (const auto& [n, e] : m_campos) e->clear();
    for (const auto& [n, t] : m_textos) t->clear();
    PrepararListas();
    for (LocalPrestacao l : {LocalPrestacao::Inicio, LocalPrestacao::Fim}) {
        Lista(QStringLiteral("estado_") + sufixoLocal(l))->setCurrentIndex(0);
        Lista(QStringLiteral("codigo_cidade_") + sufixoLocal(l))->clear();
    }
    // PrepararListas() has just refilled the units, which makes Qt select the first one; this
    // returns the field to no unit chosen.
    Lista(QStringLiteral("un_carga"))->setCurrentIndex(-1);
    Lista(QStringLiteral("un_carga"))->setEditText(QString());
    // each list at its first item
    for (const ListaEntrada& l : ListasCTe()) Lista(QString::fromLatin1(l.coluna))->setCurrentIndex(0);
    Lista(QStringLiteral("cst_icms"))->setCurrentIndex(0);
    Lista(QStringLiteral("tipo_medida"))->setCurrentIndex(0);
    Lista(QStringLiteral("tipo_medida"))->setEditText(QString::fromUtf8(TiposMedidaCTe().front()));
    Campo(QStringLiteral("emissao"))->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    m_declaracao->setChecked(false);
    m_alteraTomador->setChecked(false);
    m_globalizado->setChecked(false);
    // Reads the three lists for the entry as it is now, so no row of the document shown before
    // stays on the screen.
    for (const QString& t : {kTabNotasCTe, kTabUnidadesCTe, kTabComponentesCTe}) AtualizarGrade(t);
    m_carregando = false;
    // The type list's handler was muted while its index was reset, so the widgets are brought up
    // to date here.
    AtualizarBotoes();
    m_paginas->setCurrentIndex(0);
    Campo(QStringLiteral("emissao"))->setFocus();
}

void TFrmEmitirCTe::Alterar()
{
    if (!m_entrada.Botoes().alterar) return;
    // The entry decides when to call back with the number; the callback has the worker run Alterar
    // on the manager. An empty answer means the worker did not run it, and it is turned into a
    // refusal asking the user to wait.
    const QString recusa = m_entrada.Alterar([this](int n) {
        const auto r = m_trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Alterar(n); });
        return r ? *r : ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, QStringLiteral("Aguarde a operação em andamento."));
    });
    if (!recusa.isEmpty()) funcoes::Alerta(recusa);
    // Runs after a refusal as well, so the window follows whatever state the entry ended in.
    AtualizarBotoes();
}

// The tab is found by its caption, so the name in the check's table must be the caption exactly;
// an unknown one leaves the current tab. The tab is brought forward first because a field on a
// hidden page cannot show the focus. A name that is not a line edit moves no focus.
void TFrmEmitirCTe::Focar(const QString& campo, const char* aba)
{
    for (int i = 0; i < m_paginas->count(); ++i)
        if (m_paginas->tabText(i) == QString::fromUtf8(aba)) m_paginas->setCurrentIndex(i);
    if (QLineEdit* e = Campo(campo)) e->setFocus();
}

void TFrmEmitirCTe::SalvarEGerar()
{
    if (!m_entrada.Botoes().salvar) return;
    m_salvar->setEnabled(false);
    m_salvar->setText(QStringLiteral("Gerando..."));
    // Paints the button at once; an ordinary update would wait for the event loop, which does not
    // run again until this method lets it.
    m_salvar->repaint();
    ResultadoTransporte r;
    try {
        // Only kept for now: a problem with the places is reported after the entry's own checks,
        // so the first message the user sees is theirs.
        const QString local = Gravar();
        if (!m_recusaCampos.isEmpty()) {
            // a field its column cannot hold: nothing posted, the entry still editing
            m_salvar->setText(QStringLiteral("Salvar e Gerar - [F4]"));
            AtualizarBotoes();
            funcoes::Alerta(m_recusaCampos);
            return;
        }
        // the computed values over what the fields hold
        m_entrada.TotalizarComponentes();
        // Follows the totalling of the components and the storing of the typed fields, since it
        // works on the values the entry holds.
        m_entrada.CalcularICMS();
        MostrarTotais();
        // A failed check is not reported here. The flow goes on to the entry's SalvarEGerar, and
        // the message of its result leads to the field further down.
        const auto falha = m_entrada.Validar();
        if (!falha && !local.isEmpty()) {
            // the places of the service before the document is built (the Part's checks first)
            m_salvar->setText(QStringLiteral("Salvar e Gerar - [F4]"));
            AtualizarBotoes();
            funcoes::Alerta(local);
            m_paginas->setCurrentIndex(0);
            // The place is recognised by a word in the message, so the text for the start of the
            // service must keep it; without that word the end is assumed. The focus goes to the
            // municipality, or to the state when the municipality list is still disabled.
            const QString s = local.contains(QStringLiteral("início")) ? QStringLiteral("ini") : QStringLiteral("fim");
            QComboBox* cidade = Lista(QStringLiteral("codigo_cidade_") + s);
            (cidade->isEnabled() ? cidade : Lista(QStringLiteral("estado_") + s))->setFocus();
            return;
        }
        r = m_entrada.SalvarEGerar([this](int n) {
            // No answer from the worker is treated as a refusal, as in Alterar().
            const auto g = m_trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Gerar(n); });
            return g ? *g : ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, QStringLiteral("Aguarde a operação em andamento."));
        });
    } catch (const std::exception& e) {
        // An exception becomes an ordinary refusal, so the lines below still restore the button's
        // text, show the message and refresh the window.
        r = ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado,
                                    QStringLiteral("Ocorreu o seguinte erro Ao Gerar Cte ") + funcoes::MensagemErroUsuario(e));
    }
    m_salvar->setText(QStringLiteral("Salvar e Gerar - [F4]"));
    if (r.tipo == ResultadoTransporte::Tipo::Gerado) {
        // the base and the amount to receive left empty were filled for the document: shown as sent
        MostrarValores();
        funcoes::Aviso(r.mensagem);
    } else
        funcoes::Alerta(r.mensagem);
    // The check is found by comparing whole messages, so the result must carry the text of
    // ValidacoesCTe() unchanged. A refusal from elsewhere matches none and leaves the focus where
    // it is.
    if (r.tipo != ResultadoTransporte::Tipo::Gerado)
        // the first failing check's field takes the focus, on its tab
        for (const ValidacaoEntrada& v : ValidacoesCTe())
            if (v.mensagem == r.mensagem) Focar(QString::fromLatin1(v.campo), v.aba);
    AtualizarBotoes();
    // The management desk lists its rows again after a refusal too. The early returns above do not
    // reach this.
    if (aoMudar) aoMudar();
}

// Sees the keys of the registered fields, the lists and the "+" buttons before the widgets
// themselves do. Returning true ends the key's journey, so it does not also arrive at
// keyPressEvent() and run the same action twice.
bool TFrmEmitirCTe::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // the desk's keys wherever the focus is: a list would open its popup on F4 (an open popup
        // keeps its own keys)
        if (k->modifiers() == Qt::NoModifier && !QApplication::activePopupWidget()) {
            switch (k->key()) {
            case Qt::Key_F2: Novo(); return true;
            case Qt::Key_F3: Alterar(); return true;
            case Qt::Key_F4: SalvarEGerar(); return true;
            default: break;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Enter presses a list's "+"; elsewhere it moves to the next field (a line's check runs
            // as it is left)
            if (auto* b = qobject_cast<QPushButton*>(o)) {
                // click() does nothing on a disabled button, so Enter adds no row outside editing.
                b->click();
                return true;
            }
            // a list's last field leads to its "+", whatever the platform's tab chain holds
            const std::pair<const char*, QPushButton*> mais[] = {
                {"qtd_carga", m_incluirUnidade}, {"chave_nfe", m_incluirNota}, {"valor_componente", m_incluirComponente}};
            for (const auto& [campo, botao] : mais)
                if (o == Campo(QString::fromLatin1(campo))) {
                    botao->setFocus();
                    return true;
                }
            // Moving the focus is what makes a line edit send editingFinished, so the party and
            // CFOP lookups and the tax calculation run on Enter as they do on Tab.
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F8)
            for (const auto& [n, b] : m_pesquisas)
                if (o == Campo(n) && b->isEnabled()) {
                    // Only a field with a registered search button reacts, and only while that
                    // button is enabled: with "Globalizado" checked, F8 on the recipient's code
                    // does nothing.
                    b->click();
                    return true;
                }
    }
    return QWidget::eventFilter(o, e);
}

// Handles the same keys when the focus is on something without the event filter, such as the
// observation boxes and check boxes. Escape is handled only here, and closing runs closeEvent(),
// which stores the row.
void TFrmEmitirCTe::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F4: SalvarEGerar(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

void TFrmEmitirCTe::closeEvent(QCloseEvent* e)
{
    if (m_entrada.Editando()) {
        // Neither a refused field nor an exception keeps the window open: the user is told and the
        // closing goes on. The message about a missing place is not shown, since an unfinished
        // document may be left for later.
        try {
            Gravar();
            if (!m_recusaCampos.isEmpty()) funcoes::Alerta(m_recusaCampos);
        } catch (const std::exception& x) {
            funcoes::Erro(funcoes::MensagemErroUsuario(x));
        }
        // Comes after Gravar(), which writes only while the entry is still editing.
        m_entrada.Fechar();
    }
    // Tested because the management desk clears it before closing this window on its own way out.
    if (aoMudar) aoMudar();
    QWidget::closeEvent(e);
}

}  // namespace transportdesk
