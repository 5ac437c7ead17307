/*
 * Form that changes chosen fields on a whole set of products. The user filters and loads products
 * into the grid, ticks the options to change, fills in their fields and confirms; `AtualizarClick`
 * then writes to the codes kept by the last load. Two maps join the parts: `opcoes` holds the tick
 * boxes and `campos` the fields, both by name, so the code that builds, clears and reads them must
 * use the same names. A load filtered by promotion end puts the form in promotion mode, where only
 * the end date is changed. The constructor builds all widgets before it connects them, since the
 * connections look the widgets up in those maps.
 */
#include "products/movimentos/ui/frmalterprodutosgrupo.h"
#include "products/movimentos/ui/teclas_movimentos.h"

#include "platform/report/saida.h"
#include "products/complementos.h"
#include "products/ui/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace movimentos_ui {
namespace {

// An empty field gives no value, which is not the same as code 0. The filter passes that absence
// on, while `lerOpcoes` turns it into 0.
std::optional<int> codigoAlteracao(const QLineEdit* e)
{
    bool ok = false;
    const int c = e->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(c) : std::nullopt;
}

QLineEdit* campoCodigoAlteracao(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // Nine digits reach at most 999999999, which fits in an int, so the conversion of a typed code
    // cannot overflow.
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

using complementos::Classificacao;
using BuscaDeCodigo = std::function<shell::ConfigPesquisa()>;
using NomeDoCodigo = std::function<std::optional<QString>(const QString&)>;

// Settings for tables that have a `nome` column; the two widths belong to the two columns, key and
// name. Look-ups on other columns start from this and replace what differs.
shell::ConfigPesquisa pesquisaSimples(const char* tabela, const char* chave, const char* titulo, QString filtro = {})
{
    shell::ConfigPesquisa c;
    c.tabela = QString::fromLatin1(tabela);
    c.chave = QString::fromLatin1(chave);
    c.colunas = QString::fromLatin1(chave) + QStringLiteral(", nome");
    c.colunaPesquisa = QStringLiteral("nome");
    // Titles contain accented letters, so they are read as UTF-8; the table and key names are
    // plain ASCII.
    c.titulo = QString::fromUtf8(titulo);
    c.filtro = std::move(filtro);
    c.tamanhos = {150, 300};
    return c;
}

// The returned function keeps the pointers and not copies of the text, so callers must pass string
// literals or other text that lives as long as the form.
BuscaDeCodigo pesquisaDe(const char* tabela, const char* chave, const char* titulo)
{
    return [tabela, chave, titulo] { return pesquisaSimples(tabela, chave, titulo); };
}

// the subgroups of a group typed in `grupo` (its digits only), all without one
BuscaDeCodigo pesquisaSubgrupo(QLineEdit* grupo)
{
    // The group is read when the look-up opens, not when the form is built, so the filter follows
    // what is typed at that moment. An empty group gives 0 and leaves the list unfiltered.
    return [grupo] {
        const int g = grupo->text().trimmed().toInt();
        // The filter text is built from the converted number, so nothing typed reaches the SQL as
        // it stands.
        return pesquisaSimples("subgrupo", "codigo", "Pesquisa De Sub Grupo",
                               g > 0 ? QStringLiteral("codigo_grupo = ") + QString::number(g) : QString());
    };
}

// Without a group field the group passed is 0. With one, its text is read at each call, so a
// subgroup is looked up under the group shown at that time.
NomeDoCodigo nomeDe(QSqlDatabase db, Classificacao c, QLineEdit* grupo = nullptr)
{
    return [db, c, grupo](const QString& codigo) {
        return complementos::NomeClassificacao(db, c, codigo, grupo ? grupo->text().trimmed().toInt() : 0);
    };
}

// the suppliers under the look-up's own title
shell::ConfigPesquisa pesquisaFornecedor()
{
    shell::ConfigPesquisa c = pesquisaSimples("fornecedores", "codigo", "");
    // The empty title given above is replaced by the one a fresh configuration has.
    c.titulo = shell::ConfigPesquisa().titulo;
    return c;
}

// the fiscal profiles by their description, in the advanced look-up
shell::ConfigPesquisa pesquisaPerfil()
{
    // This table is shown by `descricao_cfop`, so the columns and the search column set by
    // `pesquisaSimples` must both be replaced, and its widths are dropped.
    shell::ConfigPesquisa c = pesquisaSimples("configuracao_cfop", "codigo", "Pesquisa De Configuração CFOP ");
    c.colunas = QStringLiteral("codigo, descricao_cfop");
    c.colunaPesquisa = QStringLiteral("descricao_cfop");
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    c.descricoes = {QStringLiteral("Código"), QStringLiteral("Descrição")};
    c.tamanhos.clear();
    return c;
}

// A code field with its look-up: the button beside it searches, the name found shows beside it.
// In the change area a typed code that names nothing is cleared and said so (nothing is written
// under a code no registry has); in the filter it stays as typed and selects by it.
QWidget* comBusca(QWidget* janela, QSqlDatabase db, QWidget* pai, QLineEdit* e, const char* botao, BuscaDeCodigo cfg,
                  NomeDoCodigo nome, bool recusar = true)
{
    auto* caixa = new QWidget(pai);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(e, 1);
    auto* b = new QPushButton(QStringLiteral("..."), caixa);
    b->setObjectName(QString::fromLatin1(botao));
    h->addWidget(b);
    auto* rotulo = new QLabel(caixa);
    // `ligarGrupos` finds the label by this name, so the field must have its object name before it
    // comes here.
    rotulo->setObjectName(e->objectName() + QStringLiteral("_nome"));
    h->addWidget(rotulo, 2);
    // The settings are built at each click, which lets a subgroup search see the current group.
    // When nothing is chosen, the field and its name stay as they were.
    QObject::connect(b, &QPushButton::clicked, janela, [janela, db, e, rotulo, cfg, nome] {
        const shell::ConfigPesquisa c = cfg();
        if (const auto r = produtos_ui::servicos().pesquisar(janela, db, c)) {
            e->setText(r->value(c.chave).toString().trimmed());
            rotulo->setText(nome(e->text()).value_or(QString()));
        }
    });
    // Runs on Enter or when the field loses focus. An empty field is accepted and only clears the
    // name.
    QObject::connect(e, &QLineEdit::editingFinished, janela, [e, rotulo, nome, recusar] {
        if (e->text().trimmed().isEmpty()) {
            rotulo->clear();
            return;
        }
        // Found means that a value came back, even an empty one: fiscal profiles return an empty
        // name for a code that exists.
        if (const auto n = nome(e->text())) {
            rotulo->setText(*n);
            return;
        }
        rotulo->clear();
        if (!recusar) return;
        // Cleared before the message appears: should the message take the focus and raise
        // `editingFinished` again, the handler finds an empty field and returns without a second
        // warning.
        e->clear();
        rotulo->clear();
        funcoes::Alerta(QStringLiteral("Código não encontrado!"));
        e->setFocus();
    });
    // `textEdited` comes from typing and not from `setText`, so a code placed by the look-up keeps
    // the name just shown, while typing removes a name that may no longer fit.
    QObject::connect(e, &QLineEdit::textEdited, rotulo, &QLabel::clear);
    return caixa;
}

}  // namespace

// The change area's rows: each option's box and its fields, three options to a row.
struct TFrmAlterProdutosGrupo::Opcoes {
    TFrmAlterProdutosGrupo* j;
    QGridLayout* grade;
    // Counts options, not grid rows. Option 4, counting from 0, lands in row 4 / 3 = 1 and column
    // (4 % 3) * 4 = 4.
    int linha = 0;

    // Four grid columns are reserved for an option, its box and up to three fields. A fourth field
    // would land on the box of the next option.
    void opcao(const QString& nome, const QString& rotulo, std::vector<QWidget*> ws)
    {
        auto* c = new QCheckBox(rotulo, j->AlterarCampos);
        c->setObjectName(QStringLiteral("chk_") + nome);
        j->opcoes[nome] = c;
        grade->addWidget(c, linha / 3, (linha % 3) * 4);
        int col = 1;
        for (QWidget* w : ws) {
            // Fields start closed and follow their box. Disabling the container made by `comBusca`
            // also disables the field and button in it, and `lerOpcoes` relies on this to skip
            // values that are not in use.
            w->setEnabled(false);
            grade->addWidget(w, linha / 3, (linha % 3) * 4 + col++);
            QObject::connect(c, &QCheckBox::toggled, w, &QWidget::setEnabled);
        }
        ++linha;
    }
    // Registers the field under its name and returns it with its own type, so it can be created
    // and placed in one expression. The names are those that `lerOpcoes` and the price rules look
    // up.
    template <class W>
    W* campo(const char* nome, W* w)
    {
        j->campos[QString::fromLatin1(nome)] = w;
        return w;
    }
    QLineEdit* texto(const char* nome, int max = 0)
    {
        auto* e = new QLineEdit(j->AlterarCampos);
        e->setObjectName(QString::fromLatin1(nome));
        // 0 means no limit of its own.
        if (max) e->setMaxLength(max);
        return campo(nome, e);
    }
    QLineEdit* codigo(const char* nome) { return campo(nome, campoCodigoAlteracao(j->AlterarCampos, nome)); }
    QWidget* valor(const char* nome)
    {
        return campo(nome, new funcoes::EditorValor(QString::fromLatin1(nome), j->AlterarCampos, false, 4));
    }
    QWidget* data(const char* nome)
    {
        // Starts at the date given to the form, the same one to which `limparOpcoes` returns it.
        auto* e = new QDateEdit(j->m_hoje, j->AlterarCampos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return campo(nome, e);
    }
    QWidget* buscado(QLineEdit* e, const char* botao, BuscaDeCodigo cfg, NomeDoCodigo nome)
    {
        // Leaves `recusar` at its default, so in the change area an unknown code is cleared.
        return comBusca(j, j->m_db, j->AlterarCampos, e, botao, std::move(cfg), std::move(nome));
    }
};

// The order matters: the layout needs the widgets made by the three building methods, and the
// `ligar` methods use map entries that `montarAlteracoes` fills. Called earlier, they would find
// null pointers.
TFrmAlterProdutosGrupo::TFrmAlterProdutosGrupo(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QDate hoje, QWidget* parent)
    : QWidget(parent), m_db(db), m_sessao(std::move(sessao)), m_hoje(hoje)
{
    setObjectName(QStringLiteral("FrmAlterProdutosGrupo"));
    setWindowTitle(QStringLiteral("Alteração de Produtos por Grupo"));
    QGroupBox* filtro = montarFiltro();
    montarGrade();
    montarAlteracoes();
    auto* v = new QVBoxLayout(this);
    v->addWidget(filtro);
    v->addWidget(new QLabel(QStringLiteral("Produtos que serão Afetados"), this));
    v->addWidget(Grade, 1);
    v->addWidget(AlterarCampos);
    ligarGrupos();
    ligarPrecos();
    ligarBotoes();
}

QGroupBox* TFrmAlterProdutosGrupo::montarFiltro()
{
    auto* filtro = new QGroupBox(QStringLiteral("Filtro dos produtos a serem alterados"), this);
    cbgrupo = campoCodigoAlteracao(filtro, "cbgrupo");
    cbSubGrupo = campoCodigoAlteracao(filtro, "cbSubGrupo");
    filtrarmarca = campoCodigoAlteracao(filtro, "filtrarmarca");
    CBNcmInvalido = new QCheckBox(QStringLiteral("Lista NCM inválidos"), filtro);
    filtro_data_promocao = new QGroupBox(QStringLiteral("Promoção"), filtro);
    // While the group box is unticked, Qt disables what is inside it, so neither the date nor the
    // report button can be used until the promotion filter is on.
    filtro_data_promocao->setCheckable(true);
    filtro_data_promocao->setChecked(false);
    filtro_data_fim = new QDateEdit(m_hoje, filtro_data_promocao);
    filtro_data_fim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    relatorio_promocao = new QPushButton(QStringLiteral("Relatório Promoção"), filtro_data_promocao);
    relatorio_promocao->setObjectName(QStringLiteral("relatorio_promocao"));
    auto* fp = new QFormLayout(filtro_data_promocao);
    fp->addRow(QStringLiteral("Data da Promoção"), filtro_data_fim);
    fp->addRow(relatorio_promocao);
    BtnCarregaProd = new QPushButton(QStringLiteral("Carregar "), filtro);
    auto* ff = new QGridLayout(filtro);
    ff->addWidget(new QLabel(QStringLiteral("Grupo"), filtro), 0, 0);
    // The last argument, `false`, makes this a filter field: an unknown code stays and is used as
    // typed.
    ff->addWidget(comBusca(this, m_db, filtro, cbgrupo, "PesquisaFiltroGrupo", pesquisaDe("grupo", "codigo", "Pesquisa De Grupo"),
                           nomeDe(m_db, Classificacao::Grupo), false),
                  0, 1);
    ff->addWidget(new QLabel(QStringLiteral("SubGrupo"), filtro), 0, 2);
    // The subgroup look-up and its name both depend on `cbgrupo`, so that field has to exist by
    // now.
    ff->addWidget(comBusca(this, m_db, filtro, cbSubGrupo, "PesquisaFiltroSubGrupo", pesquisaSubgrupo(cbgrupo),
                           nomeDe(m_db, Classificacao::Subgrupo, cbgrupo), false),
                  0, 3);
    ff->addWidget(new QLabel(QStringLiteral("Marca"), filtro), 0, 4);
    ff->addWidget(comBusca(this, m_db, filtro, filtrarmarca, "PesquisaFiltroMarca", pesquisaDe("marca", "codigo", "Pesquisa De Marca"),
                           nomeDe(m_db, Classificacao::Marca), false),
                  0, 5);
    ff->addWidget(CBNcmInvalido, 1, 0, 1, 2);
    ff->addWidget(filtro_data_promocao, 1, 2, 1, 3);
    ff->addWidget(BtnCarregaProd, 1, 5);
    return filtro;
}

void TFrmAlterProdutosGrupo::montarGrade()
{
    // Ten columns, in the order in which `BtnCarregaProdClick` adds the texts of a row; change
    // both together.
    m_modelo = new QStandardItemModel(0, 10, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Grupo"),
                                         QStringLiteral("SubGrupo"), QStringLiteral("NCM"), QStringLiteral("Cód. Perfil Fiscal"),
                                         QStringLiteral("Origem"), QStringLiteral("Inicio Promoção"), QStringLiteral("Fim Promoção"),
                                         QStringLiteral("Preço Promoção")});
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_modelo);
    // The grid only shows the selection; edits are made through the change area.
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TFrmAlterProdutosGrupo::montarAlteracoes()
{
    AlterarCampos = new QGroupBox(QStringLiteral("Alterar Campos"), this);
    // Stays closed until a load finds products.
    AlterarCampos->setEnabled(false);
    // The helper lives only during this method. That is enough, because the widgets belong to the
    // group box, the maps belong to the form, and the connected functions hold no reference to the
    // helper.
    Opcoes o{this, new QGridLayout(AlterarCampos)};
    const auto fornecedorNome = [this](const QString& c) { return complementos::NomeFornecedor(m_db, c); };
    // Only the existence of a profile is known here. The empty string means "found, nothing to
    // show", and no value means "not found".
    const auto perfilExiste = [this](const QString& c) {
        return complementos::PerfilFiscalExiste(m_db, c) ? std::optional<QString>(QString()) : std::nullopt;
    };
    o.opcao(QStringLiteral("un"), QStringLiteral("UN"),
            {o.buscado(o.texto("un", 4), "PesquisaUN", pesquisaDe("unidade_medida", "un", "Pesquisa De Unidade de Medida"),
                       nomeDe(m_db, Classificacao::Unidade))});
    o.opcao(QStringLiteral("custo"), QStringLiteral("Custo"), {o.valor("custo")});
    o.opcao(QStringLiteral("ml"), QStringLiteral("%ML"), {o.valor("ml")});
    o.opcao(QStringLiteral("preco_vista"), QStringLiteral("Preço Vista"), {o.valor("preco_vista")});
    o.opcao(QStringLiteral("juros"), QStringLiteral("Juros"), {o.valor("juros")});
    o.opcao(QStringLiteral("preco_prazo"), QStringLiteral("Preço Prazo"), {o.valor("preco_prazo")});
    o.opcao(QStringLiteral("preco_gelado"), QStringLiteral("Preço Gelado"), {o.valor("preco_gelado")});
    o.opcao(QStringLiteral("marca"), QStringLiteral("Marca"),
            {o.buscado(o.codigo("marca"), "PesquisaMarca", pesquisaDe("marca", "codigo", "Pesquisa De Marca"),
                       nomeDe(m_db, Classificacao::Marca))});
    // Created before its option because the subgroup's search and name check need this same field.
    QLineEdit* grupoAlterado = o.codigo("grupo");
    o.opcao(QStringLiteral("grupo"), QStringLiteral("Grupo"),
            {o.buscado(grupoAlterado, "PesquisaGrupo", pesquisaDe("grupo", "codigo", "Pesquisa De Grupo"),
                       nomeDe(m_db, Classificacao::Grupo))});
    o.opcao(QStringLiteral("subgrupo"), QStringLiteral("SubGrupo"),
            {o.buscado(o.codigo("subgrupo"), "PesquisaSubGrupo", pesquisaSubgrupo(grupoAlterado),
                       nomeDe(m_db, Classificacao::Subgrupo, grupoAlterado))});
    o.opcao(QStringLiteral("codigo_fornecedor"), QStringLiteral("Código Fornecedor"),
            {o.buscado(o.codigo("codigo_fornecedor"), "PesquisaFornecedor", pesquisaFornecedor, fornecedorNome)});
    o.opcao(QStringLiteral("NCM"), QStringLiteral("NCM"), {o.texto("NCM", 8)});
    o.opcao(QStringLiteral("cest"), QStringLiteral("Cest"), {o.texto("cest", 10)});
    o.opcao(QStringLiteral("PerfilFiscalNFE"), QStringLiteral("Perfil Fiscal NFE"),
            {o.buscado(o.codigo("PerfilFiscalNFE"), "PesquisaCfopNFE", pesquisaPerfil, perfilExiste)});
    o.opcao(QStringLiteral("PerfilFiscalSAT"), QStringLiteral("Perfil Fiscal SAT"),
            {o.buscado(o.codigo("PerfilFiscalSAT"), "PesquisaCfopSAT", pesquisaPerfil, perfilExiste)});
    // One option with three fields: its box is registered as `promocao`, while the fields have
    // names of their own in `campos`.
    o.opcao(QStringLiteral("promocao"), QStringLiteral("Promoção"), {o.data("data_inicio"), o.data("data_fim"), o.valor("preco_promocao")});
    auto* origem = new QComboBox(AlterarCampos);
    origem->setObjectName(QStringLiteral("Origem"));
    // The first item is blank, so going back to index 0 in `limparOpcoes` leaves no origin chosen.
    origem->addItems({QString(), QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira - Importação Direta"),
                      QStringLiteral("2 - Estrangeira - Adquirida no Mercado Interno")});
    o.opcao(QStringLiteral("Origem"), QStringLiteral("Origem"), {o.campo("Origem", origem)});
    Atualizar = new QPushButton(QStringLiteral("Atualizar"), AlterarCampos);
    Atualizar->setObjectName(QStringLiteral("Atualizar"));
    // With the 17 options above, the last one is in row 16 / 3 = 5 and the button goes to row 17 /
    // 3 + 1 = 6. It spans 12 columns, three options of four.
    o.grade->addWidget(Atualizar, o.linha / 3 + 1, 0, 1, 12, Qt::AlignRight);
}

// A group changed clears the subgroups chosen under it; ticking "Grupo" opens its look-up, and the
// subgroup goes with a group.
void TFrmAlterProdutosGrupo::ligarGrupos()
{
    // The name label has to be cleared by hand: `clear()` does not raise `textEdited`, the signal
    // that empties it when the user types.
    const auto limparSubgrupo = [this](QLineEdit* sub) {
        sub->clear();
        if (auto* n = findChild<QLabel*>(sub->objectName() + QStringLiteral("_nome"))) n->clear();
    };
    auto* grupoAlterado = static_cast<QLineEdit*>(campos[QStringLiteral("grupo")]);
    auto* subAlterado = static_cast<QLineEdit*>(campos[QStringLiteral("subgrupo")]);
    // A new group in the filter clears the subgroup in the change area as well as the one in the
    // filter.
    connect(cbgrupo, &QLineEdit::textChanged, this, [this, limparSubgrupo, subAlterado] {
        limparSubgrupo(cbSubGrupo);
        limparSubgrupo(subAlterado);
    });
    connect(grupoAlterado, &QLineEdit::textChanged, this, [limparSubgrupo, subAlterado] { limparSubgrupo(subAlterado); });
    // This connection is made after the one in `opcao` that enables the fields, and slots run in
    // connection order. The button is therefore enabled by now; `click()` does nothing on a
    // disabled button.
    connect(opcoes[QStringLiteral("grupo")], &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            if (auto* b = findChild<QPushButton*>(QStringLiteral("PesquisaGrupo"))) b->click();
    });
    opcoes[QStringLiteral("subgrupo")]->setEnabled(false);
    // Unticking the group also unticks the subgroup, so `lerOpcoes` cannot read a subgroup change
    // without a group change.
    connect(opcoes[QStringLiteral("grupo")], &QCheckBox::toggled, this, [this](bool on) {
        opcoes[QStringLiteral("subgrupo")]->setEnabled(on);
        if (!on) opcoes[QStringLiteral("subgrupo")]->setChecked(false);
    });
}

// The prices follow each other as the user edits them (the rules of PrecosAlteracao); the field
// being typed in is never written back while the user types.
void TFrmAlterProdutosGrupo::ligarPrecos()
{
    // The cast is unchecked, so only names created through `Opcoes::valor` may be asked for.
    const auto editor = [this](const char* n) { return static_cast<funcoes::EditorValor*>(campos[QString::fromLatin1(n)]); };
    // `evento` selects which rule of `PrecosAlteracao` runs, and `digitando` names the field to
    // leave alone. Its default, an empty text, matches no field, so on leaving a field all four
    // results are written back, that field included.
    const auto recalcular = [editor](void (movimentos::PrecosAlteracao::*evento)(), const char* digitando = "") {
        // The values go in by position, so their order must be that of the members of
        // `PrecosAlteracao`.
        movimentos::PrecosAlteracao p{Decimal::fromCurrency(editor("custo")->Valor()), Decimal::fromCurrency(editor("ml")->Valor()),
                                      Decimal::fromCurrency(editor("preco_vista")->Valor()),
                                      Decimal::fromCurrency(editor("juros")->Valor()),
                                      Decimal::fromCurrency(editor("preco_prazo")->Valor())};
        (p.*evento)();
        // The cost feeds the rules but is never written back.
        for (const auto& [n, v] : {std::pair{"ml", p.ml}, std::pair{"preco_vista", p.vista}, std::pair{"juros", p.juros},
                                   std::pair{"preco_prazo", p.prazo}})
            if (qstrcmp(n, digitando) != 0) editor(n)->DefinirValor(v.toCurrency());
    };
    using P = movimentos::PrecosAlteracao;
    for (const char* n : {"custo", "ml"})
        connect(editor(n), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::SaiuCustoOuMargem); });
    // Typing and leaving use different rules for this price. Connecting to `textEdited` instead of
    // `textChanged` keeps a plain `setText` on one field from starting another round.
    connect(editor("preco_vista"), &QLineEdit::textEdited, this, [recalcular] { recalcular(&P::MudouVista, "preco_vista"); });
    connect(editor("preco_vista"), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::SaiuVista); });
    connect(editor("juros"), &QLineEdit::textEdited, this, [recalcular] { recalcular(&P::MudouJuros, "juros"); });
    connect(editor("juros"), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::SaiuJuros); });
    connect(editor("preco_prazo"), &QLineEdit::textEdited, this, [recalcular] { recalcular(&P::MudouPrazo, "preco_prazo"); });
    // The term price uses the same rule for typing and leaving; leaving differs only in that the
    // field itself is rewritten as well.
    connect(editor("preco_prazo"), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::MudouPrazo); });
}

void TFrmAlterProdutosGrupo::ligarBotoes()
{
    connect(BtnCarregaProd, &QPushButton::clicked, this, &TFrmAlterProdutosGrupo::BtnCarregaProdClick);
    connect(Atualizar, &QPushButton::clicked, this, &TFrmAlterProdutosGrupo::AtualizarClick);
    connect(relatorio_promocao, &QPushButton::clicked, this, &TFrmAlterProdutosGrupo::RelatorioPromocaoClick);
    // The promotion filter goes with the change option "Promoção", only its end date open.
    connect(filtro_data_promocao, &QGroupBox::toggled, this, [this](bool on) {
        // Ticking the option enables its three fields, so the start date and the price can be
        // closed only after it. In the other order they would be open again.
        opcoes[QStringLiteral("promocao")]->setChecked(on);
        if (!on) return;
        campos[QStringLiteral("data_inicio")]->setEnabled(false);
        campos[QStringLiteral("preco_promocao")]->setEnabled(false);
    });
}

// Uses the end date of the filter and not the products loaded in the grid.
void TFrmAlterProdutosGrupo::RelatorioPromocaoClick()
{
    std::unique_ptr<report::Relatorio> r;
    try {
        r = movimentos::RelatorioPromocao(m_db, filtro_data_fim->date(), empresa);
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
        return;
    }
    // No report object means that there was nothing to print, which is told apart from an error.
    if (!r) {
        funcoes::Alerta(QStringLiteral("Nenhum registro encontrado!!"));
        return;
    }
    // A failed output is reported as text in `erro`, shown only when there is some.
    const report::ResultadoSaida s = report::executar(*r, report::ConfiguracaoSaida{});
    if (!s.erro.isEmpty()) funcoes::Alerta(s.erro);
}

// Replaces the selection on which `AtualizarClick` works. It is also called after an update, to
// show the products as stored.
void TFrmAlterProdutosGrupo::BtnCarregaProdClick()
{
    movimentos::FiltroAlteracao f;
    f.grupo = codigoAlteracao(cbgrupo);
    f.subgrupo = codigoAlteracao(cbSubGrupo);
    f.marca = codigoAlteracao(filtrarmarca);
    f.ncmInvalido = CBNcmInvalido->isChecked();
    // Set only while the promotion box is ticked; its presence also decides the mode further down.
    if (filtro_data_promocao->isChecked()) f.fimPromocao = filtro_data_fim->date();
    std::vector<movimentos::LinhaAlteracao> linhas;
    try {
        // Loaded into a local list first, so when the query fails the grid and the codes still
        // show the previous selection.
        linhas = movimentos::CarregarSelecao(m_db, f);
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
        return;
    }
    m_modelo->setRowCount(0);
    // The codes are cleared and filled together with the rows, so what an update changes is what
    // the grid shows.
    m_codigos.clear();
    for (const movimentos::LinhaAlteracao& l : linhas) {
        m_codigos.push_back(l.codigo);
        QList<QStandardItem*> itens;
        // One text for each header, in header order. Absent profiles and prices become empty
        // cells, and so do invalid dates, whose `toString` is empty.
        for (const QString& t : {QString::number(l.codigo), l.nome, l.grupo, l.subgrupo, l.ncm,
                                 l.perfilFiscal ? QString::number(*l.perfilFiscal) : QString(), l.origem,
                                 l.inicioPromocao.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.fimPromocao.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.precoPromocao ? l.precoPromocao->toStringBR(2, true) : QString()})
            itens << new QStandardItem(t);
        m_modelo->appendRow(itens);
    }
    // The grid and the codes are already empty here, so closing the change area leaves nothing to
    // update.
    if (linhas.empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum produto encontrado!"));
        AlterarCampos->setEnabled(false);
        return;
    }
    // Comes before the promotion option is ticked, since it unticks every option.
    limparOpcoes();
    // The mode is fixed by the filter this load used. Ticking or unticking the filter box later
    // does not change how the products already loaded are updated.
    m_promocao = f.fimPromocao.has_value();
    opcoes[QStringLiteral("promocao")]->setChecked(m_promocao);
    if (m_promocao) {
        // Only the end date moves in promotion mode.
        campos[QStringLiteral("data_inicio")]->setEnabled(false);
        // Has to follow `setChecked`, which enables all three promotion fields when it ticks the
        // box.
        campos[QStringLiteral("preco_promocao")]->setEnabled(false);
    }
    AlterarCampos->setEnabled(true);
}

void TFrmAlterProdutosGrupo::limparOpcoes()
{
    // Each box that was ticked emits `toggled` and closes its fields. Unticking opens no look-up,
    // as the group's handler acts only on ticking.
    for (auto& [nome, c] : opcoes) c->setChecked(false);
    for (auto& [nome, w] : campos) {
        // The value editors are line edits too and are cleared here. Clearing raises no
        // `textEdited`, so the price rules do not run on half-cleared fields.
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(0);
        else if (auto* d = qobject_cast<QDateEdit*>(w)) d->setDate(m_hoje);
    }
}

// Only ticked options are copied, so a field left alone differs from one set to empty or 0. No
// value is returned when `ConferirValores` refuses an amount, and the caller then stops.
std::optional<movimentos::AlteracoesProdutos> TFrmAlterProdutosGrupo::lerOpcoes()
{
    std::vector<const funcoes::EditorValor*> valores;
    // Closed fields are skipped, so text left in an option that is not ticked cannot block the
    // update.
    for (auto& [nome, w] : campos)
        if (auto* e = qobject_cast<funcoes::EditorValor*>(w); e && e->isEnabled()) valores.push_back(e);
    if (!funcoes::ConferirValores(valores)) return std::nullopt;
    const auto marcada = [this](const char* n) { return opcoes[QString::fromLatin1(n)]->isChecked(); };
    const auto txt = [this](const char* n) { return static_cast<QLineEdit*>(campos[QString::fromLatin1(n)])->text(); };
    const auto val = [this](const char* n) {
        return Decimal::fromCurrency(static_cast<funcoes::EditorValor*>(campos[QString::fromLatin1(n)])->Valor());
    };
    const auto cod = [this](const char* n) {
        // A ticked option with an empty code is read as 0, not as unchanged; `ValidarAlteracoes`
        // sees that 0 before anything is written.
        return codigoAlteracao(static_cast<QLineEdit*>(campos[QString::fromLatin1(n)])).value_or(0);
    };
    movimentos::AlteracoesProdutos a;
    if (marcada("un")) a.un = txt("un");
    if (marcada("custo")) a.custo = val("custo");
    if (marcada("ml")) a.ml = val("ml");
    if (marcada("preco_vista")) a.precoVista = val("preco_vista");
    if (marcada("juros")) a.juros = val("juros");
    if (marcada("preco_prazo")) a.precoPrazo = val("preco_prazo");
    if (marcada("preco_gelado")) a.precoGelado = val("preco_gelado");
    if (marcada("marca")) a.marca = cod("marca");
    if (marcada("grupo")) a.grupo = cod("grupo");
    if (marcada("subgrupo")) a.subgrupo = cod("subgrupo");
    if (marcada("codigo_fornecedor")) a.fornecedor = cod("codigo_fornecedor");
    if (marcada("NCM")) a.ncm = txt("NCM");
    if (marcada("cest")) a.cest = txt("cest");
    if (marcada("PerfilFiscalNFE")) a.perfilNfe = cod("PerfilFiscalNFE");
    if (marcada("PerfilFiscalSAT")) a.perfilSat = cod("PerfilFiscalSAT");
    if (marcada("promocao")) {
        const auto* preco = static_cast<funcoes::EditorValor*>(campos[QStringLiteral("preco_promocao")]);
        // The promotion price is the one amount for which blank is kept apart from 0: an empty
        // field passes on no price at all.
        a.promocao = movimentos::AlteracoesProdutos::Promocao{
            static_cast<QDateEdit*>(campos[QStringLiteral("data_inicio")])->date(),
            static_cast<QDateEdit*>(campos[QStringLiteral("data_fim")])->date(),
            preco->text().trimmed().isEmpty() ? std::nullopt : std::optional<Decimal>(val("preco_promocao"))};
    }
    // The whole text of the item goes on, for instance "0 - Nacional", not just its digit.
    if (marcada("Origem")) a.origem = static_cast<QComboBox*>(campos[QStringLiteral("Origem")])->currentText();
    return a;
}

// Reads the options, has them validated, asks the user and only then writes. Leaving at any step
// before the write keeps the selection and the fields as they are, so the user can correct and try
// again.
void TFrmAlterProdutosGrupo::AtualizarClick()
{
    if (m_codigos.empty()) return;
    try {
        int n = 0;
        if (m_promocao) {
            // In promotion mode the end date is the only field read; other options that may be
            // ticked are ignored.
            const QDate fim = static_cast<QDateEdit*>(campos[QStringLiteral("data_fim")])->date();
            if (!funcoes::Pergunta(QStringLiteral("Confirma a prorrogação da promoção de %1 produto(s)?").arg(m_codigos.size())))
                return;
            n = movimentos::ProrrogarPromocao(m_db, m_sessao, m_codigos, fim);
        } else {
            const std::optional<movimentos::AlteracoesProdutos> a = lerOpcoes();
            if (!a) return;
            if (const auto r = movimentos::ValidarAlteracoes(*a)) {
                funcoes::Alerta(r->mensagem);
                // The name is looked up with `count` first, because indexing a map with an unknown
                // name would add an empty entry to it.
                if (QWidget* w = campos.count(r->campo) ? campos[r->campo] : nullptr) w->setFocus();
                return;
            }
            if (!funcoes::Pergunta(QStringLiteral("Confirma a alteração de %1 produto(s)?").arg(m_codigos.size()))) return;
            n = movimentos::AplicarAlteracoes(m_db, m_sessao, m_codigos, *a);
        }
        // The number of products is mentioned only when it differs from the number loaded, for
        // example 8 changed out of 10.
        funcoes::Aviso(QStringLiteral("Atualização foi concluída com sucesso!") +
                       (n == int(m_codigos.size()) ? QString() : QStringLiteral("\r%1 produto(s) alterado(s).").arg(n)));
        // Turned off before the reload, so the form leaves promotion mode and the list is loaded
        // again by the other filters.
        filtro_data_promocao->setChecked(false);
        // The reload clears the options only when it finds products; this call covers the case
        // where none match any more.
        limparOpcoes();
        // Handles its own load errors, so a failure to list the products again is not reported as
        // a failed update.
        BtnCarregaProdClick();
    } catch (const std::exception& e) {
        // The texts complete a message for the case where the commit's answer was lost: what was
        // being written, where to look for it and what not to repeat blindly.
        funcoes::Alerta(funcoes::MensagemFalhaGravacao(
            e, QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e),
            {QStringLiteral("a alteração dos produtos era gravada"), QStringLiteral("eles foram alterados"),
             QStringLiteral("os produtos carregados (carregue-os de novo)"), QStringLiteral("atualizar de novo"), {}}));
    }
}

void TFrmAlterProdutosGrupo::keyPressEvent(QKeyEvent* e)
{
    // Keys that the shared handler does not take go on to the normal Qt handling; without this
    // call they would be lost.
    if (!TeclaFormMovimentos(this, e)) QWidget::keyPressEvent(e);
}

}  // namespace movimentos_ui
