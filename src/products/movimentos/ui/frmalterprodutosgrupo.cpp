#include "products/movimentos/ui/frmalterprodutosgrupo.h"
#include "products/movimentos/ui/teclas_movimentos.h"

#include "platform/report/saida.h"
#include "products/complementos.h"
#include "products/ui/servicos.h"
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
    e->setMaxLength(9);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

}  // namespace

TFrmAlterProdutosGrupo::TFrmAlterProdutosGrupo(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, QDate hoje, QWidget* parent)
    : QWidget(parent), m_db(db), m_sessao(std::move(sessao)), m_hoje(hoje)
{
    setObjectName(QStringLiteral("FrmAlterProdutosGrupo"));
    setWindowTitle(QStringLiteral("Alteração de Produtos por Grupo"));
    // A code field with its look-up: the button beside it searches, the name found shows beside it.
    // In the change area a typed code that names nothing is cleared and said so (nothing is written
    // under a code no registry has); in the filter it stays as typed and selects by it.
    const auto comBusca = [this](QWidget* pai, QLineEdit* e, const char* botao, std::function<shell::ConfigPesquisa()> cfg,
                                 std::function<std::optional<QString>(const QString&)> nome, bool recusar = true) -> QWidget* {
        auto* caixa = new QWidget(pai);
        auto* h = new QHBoxLayout(caixa);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(e, 1);
        auto* b = new QPushButton(QStringLiteral("..."), caixa);
        b->setObjectName(QString::fromLatin1(botao));
        h->addWidget(b);
        auto* rotulo = new QLabel(caixa);
        rotulo->setObjectName(e->objectName() + QStringLiteral("_nome"));
        h->addWidget(rotulo, 2);
        connect(b, &QPushButton::clicked, this, [this, e, rotulo, cfg, nome] {
            const shell::ConfigPesquisa c = cfg();
            if (const auto r = produtos_ui::servicos().pesquisar(this, m_db, c)) {
                e->setText(r->value(c.chave).toString().trimmed());
                rotulo->setText(nome(e->text()).value_or(QString()));
            }
        });
        connect(e, &QLineEdit::editingFinished, this, [e, rotulo, nome, recusar] {
            if (e->text().trimmed().isEmpty()) {
                rotulo->clear();
                return;
            }
            if (const auto n = nome(e->text())) {
                rotulo->setText(*n);
                return;
            }
            rotulo->clear();
            if (!recusar) return;
            e->clear();
            rotulo->clear();
            funcoes::Alerta(QStringLiteral("Código não encontrado!"));
            e->setFocus();
        });
        connect(e, &QLineEdit::textEdited, rotulo, &QLabel::clear);
        return caixa;
    };
    const auto pesquisaSimples = [](const char* tabela, const char* chave, const char* titulo, QString filtro = {}) {
        shell::ConfigPesquisa c;
        c.tabela = QString::fromLatin1(tabela);
        c.chave = QString::fromLatin1(chave);
        c.colunas = QString::fromLatin1(chave) + QStringLiteral(", nome");
        c.colunaPesquisa = QStringLiteral("nome");
        c.titulo = QString::fromUtf8(titulo);
        c.filtro = std::move(filtro);
        c.tamanhos = {150, 300};
        return c;
    };
    // the subgroups of a group typed in `grupo` (its digits only), all without one
    const auto pesquisaSubgrupo = [pesquisaSimples](QLineEdit* grupo) {
        return [pesquisaSimples, grupo] {
            const int g = grupo->text().trimmed().toInt();
            return pesquisaSimples("subgrupo", "codigo", "Pesquisa De Sub Grupo",
                                   g > 0 ? QStringLiteral("codigo_grupo = ") + QString::number(g) : QString());
        };
    };
    const auto nomeDe = [this](complementos::Classificacao c, QLineEdit* grupo = nullptr) {
        return [this, c, grupo](const QString& codigo) {
            return complementos::NomeClassificacao(m_db, c, codigo, grupo ? grupo->text().trimmed().toInt() : 0);
        };
    };
    auto* filtro = new QGroupBox(QStringLiteral("Filtro dos produtos a serem alterados"), this);
    cbgrupo = campoCodigoAlteracao(filtro, "cbgrupo");
    cbSubGrupo = campoCodigoAlteracao(filtro, "cbSubGrupo");
    filtrarmarca = campoCodigoAlteracao(filtro, "filtrarmarca");
    CBNcmInvalido = new QCheckBox(QStringLiteral("Lista NCM inválidos"), filtro);
    filtro_data_promocao = new QGroupBox(QStringLiteral("Promoção"), filtro);
    filtro_data_promocao->setCheckable(true);
    filtro_data_promocao->setChecked(false);
    filtro_data_fim = new QDateEdit(hoje, filtro_data_promocao);
    filtro_data_fim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    relatorio_promocao = new QPushButton(QStringLiteral("Relatório Promoção"), filtro_data_promocao);
    relatorio_promocao->setObjectName(QStringLiteral("relatorio_promocao"));
    auto* fp = new QFormLayout(filtro_data_promocao);
    fp->addRow(QStringLiteral("Data da Promoção"), filtro_data_fim);
    fp->addRow(relatorio_promocao);
    BtnCarregaProd = new QPushButton(QStringLiteral("Carregar "), filtro);
    auto* ff = new QGridLayout(filtro);
    ff->addWidget(new QLabel(QStringLiteral("Grupo"), filtro), 0, 0);
    using complementos::Classificacao;
    ff->addWidget(comBusca(filtro, cbgrupo, "PesquisaFiltroGrupo",
                           [pesquisaSimples] { return pesquisaSimples("grupo", "codigo", "Pesquisa De Grupo"); },
                           nomeDe(Classificacao::Grupo), false),
                  0, 1);
    ff->addWidget(new QLabel(QStringLiteral("SubGrupo"), filtro), 0, 2);
    ff->addWidget(comBusca(filtro, cbSubGrupo, "PesquisaFiltroSubGrupo", pesquisaSubgrupo(cbgrupo),
                           nomeDe(Classificacao::Subgrupo, cbgrupo), false),
                  0, 3);
    ff->addWidget(new QLabel(QStringLiteral("Marca"), filtro), 0, 4);
    ff->addWidget(comBusca(filtro, filtrarmarca, "PesquisaFiltroMarca",
                           [pesquisaSimples] { return pesquisaSimples("marca", "codigo", "Pesquisa De Marca"); },
                           nomeDe(Classificacao::Marca), false),
                  0, 5);
    ff->addWidget(CBNcmInvalido, 1, 0, 1, 2);
    ff->addWidget(filtro_data_promocao, 1, 2, 1, 3);
    ff->addWidget(BtnCarregaProd, 1, 5);

    m_modelo = new QStandardItemModel(0, 10, this);
    m_modelo->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Grupo"),
                                         QStringLiteral("SubGrupo"), QStringLiteral("NCM"), QStringLiteral("Cód. Perfil Fiscal"),
                                         QStringLiteral("Origem"), QStringLiteral("Inicio Promoção"), QStringLiteral("Fim Promoção"),
                                         QStringLiteral("Preço Promoção")});
    Grade = new QTableView(this);
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setModel(m_modelo);
    Grade->setEditTriggers(QAbstractItemView::NoEditTriggers);

    AlterarCampos = new QGroupBox(QStringLiteral("Alterar Campos"), this);
    AlterarCampos->setEnabled(false);
    auto* fa = new QGridLayout(AlterarCampos);
    int linha = 0;
    const auto opcao = [&](const QString& nome, const QString& rotulo, std::vector<QWidget*> ws) {
        auto* c = new QCheckBox(rotulo, AlterarCampos);
        c->setObjectName(QStringLiteral("chk_") + nome);
        opcoes[nome] = c;
        fa->addWidget(c, linha / 3, (linha % 3) * 4);
        int col = 1;
        for (QWidget* w : ws) {
            w->setEnabled(false);
            fa->addWidget(w, linha / 3, (linha % 3) * 4 + col++);
            connect(c, &QCheckBox::toggled, w, &QWidget::setEnabled);
        }
        ++linha;
    };
    const auto texto = [&](const char* nome, int max = 0) {
        auto* e = new QLineEdit(AlterarCampos);
        e->setObjectName(QString::fromLatin1(nome));
        if (max) e->setMaxLength(max);
        campos[QString::fromLatin1(nome)] = e;
        return e;
    };
    const auto codigo = [&](const char* nome) {
        QLineEdit* e = campoCodigoAlteracao(AlterarCampos, nome);
        campos[QString::fromLatin1(nome)] = e;
        return e;
    };
    shell::ConfigPesquisa buscaFornecedor;
    buscaFornecedor.tabela = QStringLiteral("fornecedores");
    buscaFornecedor.chave = QStringLiteral("codigo");
    buscaFornecedor.colunas = QStringLiteral("codigo, nome");
    buscaFornecedor.colunaPesquisa = QStringLiteral("nome");
    buscaFornecedor.tamanhos = {150, 300};
    shell::ConfigPesquisa buscaPerfil;
    buscaPerfil.tabela = QStringLiteral("configuracao_cfop");
    buscaPerfil.chave = QStringLiteral("codigo");
    buscaPerfil.colunas = QStringLiteral("codigo, descricao_cfop");
    buscaPerfil.colunaPesquisa = QStringLiteral("descricao_cfop");
    buscaPerfil.titulo = QStringLiteral("Pesquisa De Configuração CFOP ");
    buscaPerfil.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    buscaPerfil.descricoes = {QStringLiteral("Código"), QStringLiteral("Descrição")};
    const auto fornecedorNome = [this](const QString& c) { return complementos::NomeFornecedor(m_db, c); };
    const auto perfilExiste = [this](const QString& c) {
        return complementos::PerfilFiscalExiste(m_db, c) ? std::optional<QString>(QString()) : std::nullopt;
    };
    const auto valor = [&](const char* nome) {
        auto* e = new funcoes::EditorValor(QString::fromLatin1(nome), AlterarCampos, false, 4);
        campos[QString::fromLatin1(nome)] = e;
        return e;
    };
    const auto data = [&](const char* nome) {
        auto* e = new QDateEdit(hoje, AlterarCampos);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        campos[QString::fromLatin1(nome)] = e;
        return e;
    };
    opcao(QStringLiteral("un"), QStringLiteral("UN"),
          {comBusca(AlterarCampos, texto("un", 4), "PesquisaUN",
                    [pesquisaSimples] { return pesquisaSimples("unidade_medida", "un", "Pesquisa De Unidade de Medida"); },
                    nomeDe(Classificacao::Unidade))});
    opcao(QStringLiteral("custo"), QStringLiteral("Custo"), {valor("custo")});
    opcao(QStringLiteral("ml"), QStringLiteral("%ML"), {valor("ml")});
    opcao(QStringLiteral("preco_vista"), QStringLiteral("Preço Vista"), {valor("preco_vista")});
    opcao(QStringLiteral("juros"), QStringLiteral("Juros"), {valor("juros")});
    opcao(QStringLiteral("preco_prazo"), QStringLiteral("Preço Prazo"), {valor("preco_prazo")});
    opcao(QStringLiteral("preco_gelado"), QStringLiteral("Preço Gelado"), {valor("preco_gelado")});
    opcao(QStringLiteral("marca"), QStringLiteral("Marca"),
          {comBusca(AlterarCampos, codigo("marca"), "PesquisaMarca",
                    [pesquisaSimples] { return pesquisaSimples("marca", "codigo", "Pesquisa De Marca"); },
                    nomeDe(Classificacao::Marca))});
    QLineEdit* grupoAlterado = codigo("grupo");
    opcao(QStringLiteral("grupo"), QStringLiteral("Grupo"),
          {comBusca(AlterarCampos, grupoAlterado, "PesquisaGrupo",
                    [pesquisaSimples] { return pesquisaSimples("grupo", "codigo", "Pesquisa De Grupo"); },
                    nomeDe(Classificacao::Grupo))});
    opcao(QStringLiteral("subgrupo"), QStringLiteral("SubGrupo"),
          {comBusca(AlterarCampos, codigo("subgrupo"), "PesquisaSubGrupo", pesquisaSubgrupo(grupoAlterado),
                    nomeDe(Classificacao::Subgrupo, grupoAlterado))});
    opcao(QStringLiteral("codigo_fornecedor"), QStringLiteral("Código Fornecedor"), {comBusca(AlterarCampos, codigo("codigo_fornecedor"), "PesquisaFornecedor", [buscaFornecedor] { return buscaFornecedor; }, fornecedorNome)});
    opcao(QStringLiteral("NCM"), QStringLiteral("NCM"), {texto("NCM", 8)});
    opcao(QStringLiteral("cest"), QStringLiteral("Cest"), {texto("cest", 10)});
    opcao(QStringLiteral("PerfilFiscalNFE"), QStringLiteral("Perfil Fiscal NFE"), {comBusca(AlterarCampos, codigo("PerfilFiscalNFE"), "PesquisaCfopNFE", [buscaPerfil] { return buscaPerfil; }, perfilExiste)});
    opcao(QStringLiteral("PerfilFiscalSAT"), QStringLiteral("Perfil Fiscal SAT"), {comBusca(AlterarCampos, codigo("PerfilFiscalSAT"), "PesquisaCfopSAT", [buscaPerfil] { return buscaPerfil; }, perfilExiste)});
    opcao(QStringLiteral("promocao"), QStringLiteral("Promoção"), {data("data_inicio"), data("data_fim"), valor("preco_promocao")});
    auto* origem = new QComboBox(AlterarCampos);
    origem->setObjectName(QStringLiteral("Origem"));
    origem->addItems({QString(), QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira - Importação Direta"),
                      QStringLiteral("2 - Estrangeira - Adquirida no Mercado Interno")});
    campos[QStringLiteral("Origem")] = origem;
    opcao(QStringLiteral("Origem"), QStringLiteral("Origem"), {origem});
    // A group changed clears the subgroups chosen under it; ticking "Grupo" opens its look-up.
    const auto limparSubgrupo = [this](QLineEdit* sub) {
        sub->clear();
        if (auto* n = findChild<QLabel*>(sub->objectName() + QStringLiteral("_nome"))) n->clear();
    };
    auto* subAlterado = static_cast<QLineEdit*>(campos[QStringLiteral("subgrupo")]);
    connect(cbgrupo, &QLineEdit::textChanged, this, [this, limparSubgrupo, subAlterado] {
        limparSubgrupo(cbSubGrupo);
        limparSubgrupo(subAlterado);
    });
    connect(grupoAlterado, &QLineEdit::textChanged, this, [limparSubgrupo, subAlterado] { limparSubgrupo(subAlterado); });
    connect(opcoes[QStringLiteral("grupo")], &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            if (auto* b = findChild<QPushButton*>(QStringLiteral("PesquisaGrupo"))) b->click();
    });
    // The subgroup goes with a group.
    opcoes[QStringLiteral("subgrupo")]->setEnabled(false);
    connect(opcoes[QStringLiteral("grupo")], &QCheckBox::toggled, this, [this](bool on) {
        opcoes[QStringLiteral("subgrupo")]->setEnabled(on);
        if (!on) opcoes[QStringLiteral("subgrupo")]->setChecked(false);
    });
    // The prices follow each other as the user edits them (the rules of PrecosAlteracao).
    const auto editor = [this](const char* n) { return static_cast<funcoes::EditorValor*>(campos[QString::fromLatin1(n)]); };
    // The field being typed in is never written back while the user types.
    const auto recalcular = [this, editor](void (movimentos::PrecosAlteracao::*evento)(), const char* digitando = "") {
        movimentos::PrecosAlteracao p{Decimal::fromCurrency(editor("custo")->Valor()), Decimal::fromCurrency(editor("ml")->Valor()),
                                      Decimal::fromCurrency(editor("preco_vista")->Valor()),
                                      Decimal::fromCurrency(editor("juros")->Valor()),
                                      Decimal::fromCurrency(editor("preco_prazo")->Valor())};
        (p.*evento)();
        for (const auto& [n, v] : {std::pair{"ml", p.ml}, std::pair{"preco_vista", p.vista}, std::pair{"juros", p.juros},
                                   std::pair{"preco_prazo", p.prazo}})
            if (qstrcmp(n, digitando) != 0) editor(n)->DefinirValor(v.toCurrency());
    };
    using P = movimentos::PrecosAlteracao;
    for (const char* n : {"custo", "ml"})
        connect(editor(n), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::SaiuCustoOuMargem); });
    connect(editor("preco_vista"), &QLineEdit::textEdited, this, [recalcular] { recalcular(&P::MudouVista, "preco_vista"); });
    connect(editor("preco_vista"), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::SaiuVista); });
    connect(editor("juros"), &QLineEdit::textEdited, this, [recalcular] { recalcular(&P::MudouJuros, "juros"); });
    connect(editor("juros"), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::SaiuJuros); });
    connect(editor("preco_prazo"), &QLineEdit::textEdited, this, [recalcular] { recalcular(&P::MudouPrazo, "preco_prazo"); });
    connect(editor("preco_prazo"), &QLineEdit::editingFinished, this, [recalcular] { recalcular(&P::MudouPrazo); });
    Atualizar = new QPushButton(QStringLiteral("Atualizar"), AlterarCampos);
    Atualizar->setObjectName(QStringLiteral("Atualizar"));
    fa->addWidget(Atualizar, linha / 3 + 1, 0, 1, 12, Qt::AlignRight);

    auto* v = new QVBoxLayout(this);
    v->addWidget(filtro);
    v->addWidget(new QLabel(QStringLiteral("Produtos que serão Afetados"), this));
    v->addWidget(Grade, 1);
    v->addWidget(AlterarCampos);
    connect(BtnCarregaProd, &QPushButton::clicked, this, &TFrmAlterProdutosGrupo::BtnCarregaProdClick);
    connect(Atualizar, &QPushButton::clicked, this, &TFrmAlterProdutosGrupo::AtualizarClick);
    connect(relatorio_promocao, &QPushButton::clicked, this, &TFrmAlterProdutosGrupo::RelatorioPromocaoClick);
    // The promotion filter goes with the change option "Promoção", only its end date open.
    connect(filtro_data_promocao, &QGroupBox::toggled, this, [this](bool on) {
        opcoes[QStringLiteral("promocao")]->setChecked(on);
        if (!on) return;
        campos[QStringLiteral("data_inicio")]->setEnabled(false);
        campos[QStringLiteral("preco_promocao")]->setEnabled(false);
    });
}

void TFrmAlterProdutosGrupo::RelatorioPromocaoClick()
{
    std::unique_ptr<report::Relatorio> r;
    try {
        r = movimentos::RelatorioPromocao(m_db, filtro_data_fim->date(), empresa);
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
        return;
    }
    if (!r) {
        funcoes::Alerta(QStringLiteral("Nenhum registro encontrado!!"));
        return;
    }
    const report::ResultadoSaida s = report::executar(*r, report::ConfiguracaoSaida{});
    if (!s.erro.isEmpty()) funcoes::Alerta(s.erro);
}

void TFrmAlterProdutosGrupo::BtnCarregaProdClick()
{
    movimentos::FiltroAlteracao f;
    f.grupo = codigoAlteracao(cbgrupo);
    f.subgrupo = codigoAlteracao(cbSubGrupo);
    f.marca = codigoAlteracao(filtrarmarca);
    f.ncmInvalido = CBNcmInvalido->isChecked();
    if (filtro_data_promocao->isChecked()) f.fimPromocao = filtro_data_fim->date();
    std::vector<movimentos::LinhaAlteracao> linhas;
    try {
        linhas = movimentos::CarregarSelecao(m_db, f);
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
        return;
    }
    m_modelo->setRowCount(0);
    m_codigos.clear();
    for (const movimentos::LinhaAlteracao& l : linhas) {
        m_codigos.push_back(l.codigo);
        QList<QStandardItem*> itens;
        for (const QString& t : {QString::number(l.codigo), l.nome, l.grupo, l.subgrupo, l.ncm,
                                 l.perfilFiscal ? QString::number(*l.perfilFiscal) : QString(), l.origem,
                                 l.inicioPromocao.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.fimPromocao.toString(QStringLiteral("dd/MM/yyyy")),
                                 l.precoPromocao ? l.precoPromocao->toStringBR(2, true) : QString()})
            itens << new QStandardItem(t);
        m_modelo->appendRow(itens);
    }
    if (linhas.empty()) {
        funcoes::Alerta(QStringLiteral("Nenhum produto encontrado!"));
        AlterarCampos->setEnabled(false);
        return;
    }
    limparOpcoes();
    m_promocao = f.fimPromocao.has_value();
    opcoes[QStringLiteral("promocao")]->setChecked(m_promocao);
    if (m_promocao) {
        // Only the end date moves in promotion mode.
        campos[QStringLiteral("data_inicio")]->setEnabled(false);
        campos[QStringLiteral("preco_promocao")]->setEnabled(false);
    }
    AlterarCampos->setEnabled(true);
}

void TFrmAlterProdutosGrupo::limparOpcoes()
{
    for (auto& [nome, c] : opcoes) c->setChecked(false);
    for (auto& [nome, w] : campos) {
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(0);
        else if (auto* d = qobject_cast<QDateEdit*>(w)) d->setDate(m_hoje);
    }
}

std::optional<movimentos::AlteracoesProdutos> TFrmAlterProdutosGrupo::lerOpcoes()
{
    std::vector<const funcoes::EditorValor*> valores;
    for (auto& [nome, w] : campos)
        if (auto* e = qobject_cast<funcoes::EditorValor*>(w); e && e->isEnabled()) valores.push_back(e);
    if (!funcoes::ConferirValores(valores)) return std::nullopt;
    const auto marcada = [this](const char* n) { return opcoes[QString::fromLatin1(n)]->isChecked(); };
    const auto txt = [this](const char* n) { return static_cast<QLineEdit*>(campos[QString::fromLatin1(n)])->text(); };
    const auto val = [this](const char* n) {
        return Decimal::fromCurrency(static_cast<funcoes::EditorValor*>(campos[QString::fromLatin1(n)])->Valor());
    };
    const auto cod = [this](const char* n) {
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
        a.promocao = movimentos::AlteracoesProdutos::Promocao{
            static_cast<QDateEdit*>(campos[QStringLiteral("data_inicio")])->date(),
            static_cast<QDateEdit*>(campos[QStringLiteral("data_fim")])->date(),
            preco->text().trimmed().isEmpty() ? std::nullopt : std::optional<Decimal>(val("preco_promocao"))};
    }
    if (marcada("Origem")) a.origem = static_cast<QComboBox*>(campos[QStringLiteral("Origem")])->currentText();
    return a;
}

void TFrmAlterProdutosGrupo::AtualizarClick()
{
    if (m_codigos.empty()) return;
    try {
        int n = 0;
        if (m_promocao) {
            const QDate fim = static_cast<QDateEdit*>(campos[QStringLiteral("data_fim")])->date();
            if (!funcoes::Pergunta(QStringLiteral("Confirma a prorrogação da promoção de %1 produto(s)?").arg(m_codigos.size())))
                return;
            n = movimentos::ProrrogarPromocao(m_db, m_sessao, m_codigos, fim);
        } else {
            const std::optional<movimentos::AlteracoesProdutos> a = lerOpcoes();
            if (!a) return;
            if (const auto r = movimentos::ValidarAlteracoes(*a)) {
                funcoes::Alerta(r->mensagem);
                if (QWidget* w = campos.count(r->campo) ? campos[r->campo] : nullptr) w->setFocus();
                return;
            }
            if (!funcoes::Pergunta(QStringLiteral("Confirma a alteração de %1 produto(s)?").arg(m_codigos.size()))) return;
            n = movimentos::AplicarAlteracoes(m_db, m_sessao, m_codigos, *a);
        }
        funcoes::Aviso(QStringLiteral("Atualização foi concluída com sucesso!") +
                       (n == int(m_codigos.size()) ? QString() : QStringLiteral("\r%1 produto(s) alterado(s).").arg(n)));
        filtro_data_promocao->setChecked(false);
        limparOpcoes();
        BtnCarregaProdClick();
    } catch (const std::exception& e) {
        funcoes::Alerta(QStringLiteral("Ocorreu um erro inesperado: ") + funcoes::MensagemErroUsuario(e));
    }
}

void TFrmAlterProdutosGrupo::keyPressEvent(QKeyEvent* e)
{
    if (!TeclaFormMovimentos(this, e)) QWidget::keyPressEvent(e);
}

}  // namespace movimentos_ui
