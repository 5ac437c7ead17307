/*
 * Builds the MDF-e window from two tables of field descriptions and carries values between its
 * widgets and `m_entrada`, which holds the manifest being edited. The object name of each widget
 * is its entry's `nome`, and reading, clearing, loading and focusing all find the widget by it.
 * The manifest's own fields are posted by Gravar and shown again by Carregar, while list rows go
 * one at a time through Incluir and Excluir, after which the grid is read again. Steps that reread
 * fields from the entry post the typed values first, or those would be overwritten. Alterar and
 * SalvarEGerar hand the entry a callback that runs the operation on the shared worker. After a
 * change of state AtualizarBotoes must run, since it alone derives what is enabled from the
 * entry's state and the driver limit.
 */
#include "invoicing/transport/ui/frm_emitir_mdfe.h"

#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "shell/principal/ui/frmpesquisa.h"
#include "shell/ui/limite_campo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace transportdesk {

// Texto: a line; Data: a date; Itens: a fixed list (its text); Inicial: a fixed list (its first
// letter); Indice: a fixed list (its position); Estado: the states of the cities (the state's
// code, `colunaTexto` its abbreviation); Sigla: the states (the abbreviation); Cidade: the cities
// of a state (the code, `colunaTexto` its name); Marca: a tick; Memo: a text of lines.
enum class TipoCampoMDFe { Texto, Data, Itens, Inicial, Indice, Estado, Sigla, Cidade, Marca, Memo };

// One field of the window, described as data. `nome` must be unique in the whole window, because
// Campo searches all of it; `coluna` need only be unique within its own table. "tipo_pessoa", for
// example, is a column of both the CIOT and the toll lists, so their widgets are named
// "ciot_tipo_pessoa" and "vale_tipo_pessoa".
struct CampoJanelaMDFe {
    const char* nome;
    const char* coluna;  // nullptr: shown, not stored
    const char* rotulo;
    TipoCampoMDFe tipo = TipoCampoMDFe::Texto;
    // For an Indice field the order is part of the stored data, since the position is what is
    // kept. For an Itens field the text itself is kept, so rewording an item stops rows already
    // stored from matching it.
    std::vector<const char*> itens = {};
    // A second key filled along with `coluna`: the code goes under `coluna` and the text under
    // this one. Recarregar shows this one in the grid, so a city appears by name and not by code.
    const char* colunaTexto = nullptr;
    const char* padrao = nullptr;  // the list's item of a new row
};

// What one list needs at run time: a copy of its field descriptions, its two buttons and its grid.
// The widgets belong to their Qt parents. The click handlers keep a plain pointer to the panel, so
// it must stay at one address for the life of the window.
struct TFrmEmitirMDFe::Painel {
    ListaMDFe lista;
    std::vector<CampoJanelaMDFe> campos;
    QPushButton* incluir = nullptr;
    QPushButton* excluir = nullptr;
    QTableWidget* grade = nullptr;
};

namespace {

using T = TipoCampoMDFe;

// Shared by the truck and the trailer. The empty first item makes position 0 mean "nothing
// chosen", which is where Limpar and Ler fall back to.
const std::vector<const char*> kCarrocerias{"", "NaoAplicavel", "Aberta", "Fechada", "Graneleira", "PortaContainer", "Sider"};

// The manifest's own fields, by page.
struct PaginaCampos {
    // Compared with the name given to the `pagina` lambda in Montar; the two spellings must agree,
    // accents included, or the fields get no widgets.
    const char* pagina;
    std::vector<CampoJanelaMDFe> campos;
};
// The order inside a page is the order of the form's rows and of Tab. Each entry here has a column
// and no column occurs twice, which Carregar and Gravar rely on.
const std::vector<PaginaCampos>& camposMDFe()
{
    // The truck owner's widgets are called "prop_…" while their columns end in "_proprietario".
    // The "proprietario_…" names belong to the trailer's owner, and that prefix is what sorts the
    // trailer's fields into their second tab.
    static const std::vector<PaginaCampos> p{
        {"Geral",
         {{"emissao", "emissao", "Emissão", T::Data},
          {"codigo_estado_inicio", "codigo_estado_inicio", "UF de Carregamento", T::Estado},
          {"codigo_estado_fim", "codigo_estado_fim", "UF de Descarregamento", T::Estado}}},
        {"Rodoviário", {{"rntrc", "rntrc", "RNTRC / ANTT"}}},
        {"Veiculo de Tração",
         {{"codigo_veiculo", "codigo_veiculo", "Código Interno do Veículo"},
          {"placa_veiculo", "placa_veiculo", "Placa do Veículo *"},
          {"tipo_carroceria_veiculo", "tipo_carroceria_veiculo", "Tipo de Carroceria *", T::Itens, kCarrocerias},
          {"tipo_rodado_veiculo", "tipo_rodado_veiculo", "Tipo de Rodado *", T::Itens,
           {"", "Truck ", "Toco", "CavaloMecanico", "VAN", "Utilitario", "Outros"}},
          {"uf_licenciamento_veiculo", "uf_licenciamento_veiculo", "UF Licenciamento *", T::Estado},
          {"renavan", "renavan", "RENAVAN"},
          {"tara", "tara", "Tara em KG"},
          {"capacidadekg", "capacidadekg", "Capacidade em KG"},
          {"capacidadem3", "capacidadem3", "Capacidade em M3"},
          {"veiculo_tracao_proprio", "veiculo_tracao_proprio", "Veículo não pertence a empresa emitente do MDfe", T::Marca}}},
        // shown while the traction vehicle is not the emitter's
        {"Dados do Proprietário",
         {{"prop_cpfcnpj", "cpfcnpj_proprietario", "CPF/CNPJ do Proprietário *"},
          {"prop_rntrc", "rntrc_proprietario", "RNTRC do Proprietário *"},
          {"prop_nome", "nome_proprietario", "Nome do Proprietário *"},
          {"prop_ie", "ie_proprietario", "IE do Proprietário"},
          {"prop_uf", "uf_proprietario", "UF do Proprietário *", T::Sigla},
          {"prop_tipo", "tipo_proprietario", "Tipo do Proprietário", T::Indice, {"TAC Agregado", "TAC Independente", "Outros"}}}},
        {"Informações da Carga",
         {{"cep_local_carga", "cep_local_carga", "CEP Onde Foi carregado"},
          {"cep_local_descarga", "cep_local_descarga", "CEP Onde Foi Descarregado"},
          {"produto_predominante", "produto_predominante", "Produto Predominante da carga"},
          {"gtin", "gtin", "GTIN"},
          {"tipo_carga", "tipo_carga", "Tipo de Carga", T::Itens,
           {"", "Granel Sólido", "Granel Líquido", "Frigorificada", "Conteinerizada", "Carga Geral", "Neogranel",
            "Perigosa (Granel Sólido)", "Perigosa (Granel Líquido)", "Perigosa (Carga Frigorificada)", "Perigosa (Conteinerizada)",
            "Perigosa (Carga Geral)"}},
          {"ncm", "ncm", "NCM"}}},
        {"Totalizadores",
         {{"valor_total", "valor_total", "Valor Total"},
          {"peso_kg", "peso_kg", "Peso (KG)"},
          {"un_medida", "un_medida", "UN. Medida", T::Itens, {"", "M3", "KG", "TON", "UNIDADE", "LITROS"}}}},
        {"Informações Adicionais", {{"inf_adicionais", "inf_adicionais", "Informações Adicionais", T::Memo}}},
    };
    return p;
}

// The lists' fields, and the page each list stands on.
struct PainelCampos {
    // Ties the description to its panel, and is also the key by which the entry knows which list
    // to read or write.
    ListaMDFe lista;
    const char* pagina;
    const char* titulo;
    std::vector<CampoJanelaMDFe> campos;
};
// Each list's fields, in the order of the form and of the grid's columns. A field with no column,
// such as "contratante_tipo_pessoa", appears in the form but gets neither a grid column nor a
// stored value.
const std::vector<PainelCampos>& paineisMDFe()
{
    // The first item of a fixed list is what a cleared form shows, unless `padrao` names another.
    // That is why the two person-type lists differ in order: a new CIOT starts at "FÍSICA" (stored
    // as "F"), a new toll voucher at "JURÍDICA" (stored as "J").
    static const std::vector<PainelCampos> p{
        {ListaMDFe::Percurso, "Geral", "Estados Percurso", {{"uf_percurso", "uf", "Estado", T::Sigla}}},
        {ListaMDFe::Carregamento, "Geral", "Local de Carregamento",
         {{"cidade_carregamento", "codigo_cidade", "Cidade", T::Cidade, {}, "nome_cidade"}}},
        {ListaMDFe::Documentos, "Documentos", "XML MDFe",
         {{"tipo_documento", "tipo_documento", "Tipo de Documento"},
          {"chave_documento", "chave_documento", "Chave"},
          {"cidade", "codigo_cidade", "Cidade", T::Cidade, {}, "cidade"}}},
        {ListaMDFe::CIOT, "CIOT", "CIOT",
         {{"ciot", "ciot", "CIOT"},
          {"ciot_tipo_pessoa", "tipo_pessoa", "Tipo Pessoa", T::Inicial, {"FÍSICA", "JURÍDICA"}},
          {"ciot_cpfcnpj", "cpfcnpj_responsavel_ciot", "CPF/CNPJ do Responsavel pela Geração do CIOT"}}},
        {ListaMDFe::Condutores, "Condutores", "Condutores",
         {{"codigo_condutor", "codigo_condutor", "Código"},
          {"nome_condutor", "nome_condutor", "Condutor"},
          {"cpf_condutor", "cpf_condutor", "CPF"}}},
        {ListaMDFe::Reboques, "Reboque", "Dados do Reboque",
         {{"codigo_reboque", "codigo_reboque", "Código Interno do Veículo"},
          {"placa_reboque", "placa", "Placa do Veículo *"},
          {"reboque_tipo_carroceria", "tipo_carroceria", "Tipo de Carroceria *", T::Itens, kCarrocerias, nullptr, "Aberta"},
          {"uf_licenciamento_reboque", "uf_licenciamento", "UF Licenciamento *", T::Estado},
          {"renavan_reboque", "renavan", "RENAVAN"},
          {"tara_reboque", "tara", "Tara em KG"},
          {"capacidade_reboque", "capacidadekg", "Capacidade em KG"},
          {"capacidadem3_reboque", "capacidadem3", "Capacidade em M3"},
          {"reboque_proprio", "reboque_proprio", "Veículo não pertence a empresa emitente do MDfe", T::Marca},
          // "Dados do Proprietario do Reboque"
          {"proprietario_cpfcnpj", "cpfcnpj_proprietario", "CPF/CNPJ do Proprietário"},
          {"proprietario_rntrc", "rntrc", "RNTRC do Proprietário"},
          {"proprietario_nome", "nome_proprietario", "Nome do Proprietário"},
          {"proprietario_ie", "ie_proprietario", "IE do Proprietário"},
          {"proprietario_uf", "uf_proprietario", "UF do Proprietário", T::Sigla},
          {"proprietario_tipo", "tipo_proprietario", "Tipo do Proprietário", T::Indice, {"TAC Agregado", "TAC Independente", "Outros"}}}},
        {ListaMDFe::ValePedagio, "Vale Pedágio", "Vale Pedágio",
         {{"vale_comprovante", "numero_comprovante", "Número do Comprovante"},
          {"vale_fornecedor", "cpfcnpj_fornecedor_vale_pedagio", "CNPJ do Fornecedor"},
          {"vale_tipo_pessoa", "tipo_pessoa", "Tipo Pessoa do Responsável", T::Inicial, {"JURÍDICA", "FÍSICA"}},
          {"vale_responsavel", "cpfcnpj_responsavel_pagto_vale_pedagio", "CPF/CNPJ do Responsável pelo Pagamento"}}},
        {ListaMDFe::Contratantes, "Contratantes", "Contratantes",
         {{"contratante_tipo_pessoa", nullptr, "Tipo Pessoa", T::Inicial, {"JURÍDICA", "FÍSICA"}},
          {"contratantes_cnpj", "cpfcnpj_contratante", "CPF/CNPJ"}}},
        {ListaMDFe::Seguros, "Seguros", "Seguros",
         {{"seguro_responsavel", "responsavel", "Responsável pelo seguro", T::Itens, {"Emitente", "Tomador"}},
          {"seguro_nome", "nome_seguradora", "Nome Seguradora"},
          {"seguros_cnpj_seguradora", "cpfcnpj_seguradora", "CNPJ Seguradora"},
          {"seguro_apolice", "numero_apolice", "Numero Apólice"}}},
        {ListaMDFe::Lacres, "Lacres", "Lacres", {{"lacres", "lacre", "LACRE"}}},
    };
    return p;
}

// Tells the trailer owner's fields from the trailer's own by the prefix, underscore included.
// "prop_nome" of the truck's owner does not match it.
bool proprietario(const CampoJanelaMDFe& c) { return QByteArray(c.nome).startsWith("proprietario_"); }

// The fields with a look-up button.
bool comPesquisa(const char* nome)
{
    // A name added here also needs its case in Pesquisar, which treats whatever is neither the
    // document key nor the driver as a vehicle.
    for (const char* c : {"chave_documento", "codigo_condutor", "codigo_veiculo"})
        if (QByteArray(nome) == c) return true;
    return false;
}

// A look-up of the desk over `tabela`, searched on `busca`, keyed by `chave`, the whole table offered.
shell::ConfigPesquisa configPesquisa(const QString& titulo, const QString& tabela, const QString& busca, const QString& chave,
                                     const QString& colunas, const QStringList& descricoes = {})
{
    // The filter is a condition true for each row, so a caller that wants fewer rows replaces it
    // afterwards, as pesquisaCondutores does. The name is made from the table, for example
    // "FrmEmitirMDFe_veiculos", so look-ups over different tables have different names.
    shell::ConfigPesquisa c;
    c.titulo = titulo;
    c.tabela = tabela;
    c.colunaPesquisa = busca;
    c.chave = chave;
    c.colunas = colunas;
    c.descricoes = descricoes;
    c.filtro = QStringLiteral("1 = 1");
    c.nome = QStringLiteral("FrmEmitirMDFe_") + tabela;
    return c;
}

// The CT-e (a carrier issuing) or NF-e to list: the key into the document field.
shell::ConfigPesquisa pesquisaDocumentos(bool cte)
{
    // Pesquisar reads the chosen record by column name, so "chave_cte" and "chave_nfe" must stay
    // in these column lists.
    shell::ConfigPesquisa c =
        cte ? configPesquisa(QStringLiteral("Pesquisa de Cte"), QStringLiteral("cte"), QStringLiteral("nome_destinatario"),
                             QStringLiteral("numero"), QStringLiteral("numero,emissao,nome_destinatario,chave_cte"))
            : configPesquisa(QStringLiteral("Pesquisa de NFe"), QStringLiteral("nota1"), QStringLiteral("nome_cliente"),
                             QStringLiteral("numero"), QStringLiteral("numero,emissao,nome_cliente,chave_nfe"));
    c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    return c;
}

// The drivers: the people of the carriers' registry (a CPF filled), not its companies.
shell::ConfigPesquisa pesquisaCondutores()
{
    shell::ConfigPesquisa c = configPesquisa(QStringLiteral("Pesquisa De Condutores"), QStringLiteral("transportadoras"), QStringLiteral("nome"),
                                             QStringLiteral("codigo"), QStringLiteral("codigo,nome,cpf"),
                                             {QStringLiteral("Código"), QStringLiteral("Condutor"), QStringLiteral("CPF")});
    // trim leaves a null CPF null and turns one of blanks into an empty text; COALESCE makes both
    // empty, so the comparison drops either kind of row.
    c.filtro = QStringLiteral("COALESCE(trim(cpf), '') <> ''");
    return c;
}

// Keeps the filter that lets the whole table through. "codigo" must remain among the columns,
// because Pesquisar puts it in the vehicle field.
shell::ConfigPesquisa pesquisaVeiculos()
{
    return configPesquisa(QStringLiteral("Pesquisa De Veículos"), QStringLiteral("veiculos"), QStringLiteral("placa"), QStringLiteral("codigo"),
                          QStringLiteral("codigo,placa,tipo_carroceria,tipo_rodado"),
                          {QStringLiteral("Código"), QStringLiteral("Placa "), QStringLiteral("Tipo  de Carroceria "),
                           QStringLiteral("Tipo  de Rodado")});
}

// Kept as a constant because SalvarEGerar replaces the button's text while it works and has to put
// the same one back.
const QString kSalvar = QStringLiteral("Salvar e Gerar - [F4]");

// The item a stored text names: the row keeps the text without its surrounding blanks, while an
// item may carry one ("Truck "), so a manifest opened again shows what it was saved with.
int ItemDoTexto(const QComboBox& b, const QString& texto)
{
    // An exact match wins; trimming is tried only when there is none. For a stored "Truck",
    // findText finds nothing, the loop compares it with "Truck " trimmed and returns position 1.
    const int i = b.findText(texto);
    if (i >= 0) return i;
    for (int k = 0; k < b.count(); ++k)
        if (b.itemText(k).trimmed() == texto.trimmed()) return k;
    // Ler turns this into position 0, the first item of the list.
    return -1;
}

}  // namespace

// The order matters: Montar creates the widgets that each later step finds by name, and the event
// filter can be installed only on children that already exist.
TFrmEmitirMDFe::TFrmEmitirMDFe(QSqlDatabase db, nfedesk::Trabalhador<GerenciaTransporte>& trabalhador, bool transportadora, QWidget* parent)
    : QWidget(parent), m_db(db), m_entrada(db, transportadora), m_trabalhador(trabalhador)
{
    setWindowTitle(QStringLiteral("Emissão de MDF-e (Manifesto de documentos fiscais Eletrônico)"));
    // A replaceable member, so the look-up can be answered by something other than the dialog.
    // Pesquisar does nothing when it is empty.
    pesquisar = [this, db](const shell::ConfigPesquisa& c) { return shell::ExecutarPesquisa(db, c, this); };
    Montar();
    // Puts the list forms at their starting values, for example the trailer's body at "Aberta".
    // The manifest's own fields get theirs from Novo or Abrir.
    for (const auto& p : m_paineis) Limpar(p->campos);
    LimitarCampos();
    // findChildren goes down through all levels, so the keys work from nested tabs too. A widget
    // created after this point gets no filter unless it is installed on it separately.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    AtualizarBotoes();
}

// Defined here and not in the header because destroying the panels needs the complete Painel type,
// which only this source file has.
TFrmEmitirMDFe::~TFrmEmitirMDFe() = default;

// Makes a form with one row per description and returns its container. The input widgets are added
// to `criados`, not the containers around them, so AtualizarBotoes can enable and disable them one
// by one.
QWidget* TFrmEmitirMDFe::Formulario(const std::vector<CampoJanelaMDFe>& campos, QWidget* pai, std::vector<QWidget*>* criados)
{
    auto* caixa = new QWidget(pai);
    auto* form = new QFormLayout(caixa);
    form->setContentsMargins(4, 4, 4, 4);
    for (const CampoJanelaMDFe& c : campos) {
        QWidget* w = nullptr;
        switch (c.tipo) {
        case T::Data: {
            auto* d = new QDateEdit(caixa);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->setCalendarPopup(true);
            w = d;
            break;
        }
        case T::Itens:
        case T::Inicial:
        case T::Indice:
        case T::Estado:
        case T::Sigla:
        case T::Cidade: {
            auto* b = new QComboBox(caixa);
            // State and city fields have no fixed items. The states are added at the end of this
            // method and the cities by Cidades, once a state is chosen.
            for (const char* i : c.itens) b->addItem(QString::fromUtf8(i));
            if (c.tipo == T::Cidade) {
                // a city is typed (its name has blanks, which open a closed list), completed from the list
                b->setEditable(true);
                // Text typed and confirmed with Enter must not become an item of its own: it would
                // have no city code, yet Valores would find it in the list as if it were a city.
                b->setInsertPolicy(QComboBox::NoInsert);
            }
            w = b;
            break;
        }
        // The tick box carries its own label, which is why its form row is given an empty one
        // below.
        case T::Marca: w = new QCheckBox(QString::fromUtf8(c.rotulo), caixa); break;
        case T::Memo: w = new QPlainTextEdit(caixa); break;
        default: w = new QLineEdit(caixa); break;
        }
        // This name is the only link between the description and its widget; Campo and the
        // findChild calls in Montar depend on it.
        w->setObjectName(QString::fromLatin1(c.nome));
        QWidget* linha = w;
        if (comPesquisa(c.nome)) {
            // the field and its look-up button on one line
            linha = new QWidget(caixa);
            auto* h = new QHBoxLayout(linha);
            h->setContentsMargins(0, 0, 0, 0);
            w->setParent(linha);
            h->addWidget(w, 1);
            auto* b = new QPushButton(QStringLiteral("..."), linha);
            // Without focus the button is passed over by Tab, and a click on it leaves the focus
            // in the field, so the field's editingFinished does not fire before the look-up opens.
            b->setFocusPolicy(Qt::NoFocus);
            b->setMaximumWidth(32);
            b->setToolTip(QStringLiteral("Pesquisar (F8 no campo)"));
            h->addWidget(b);
            const QString nome = QString::fromLatin1(c.nome);
            m_pesquisas.emplace_back(nome, b);
            // The button follows the editing state like its field. The F8 handler tests whether it
            // is enabled, so the key obeys the same rule as the mouse.
            m_edicao.push_back(b);
            connect(b, &QPushButton::clicked, this, [this, nome] { Pesquisar(nome); });
        }
        form->addRow(c.tipo == T::Marca ? QString() : QString::fromUtf8(c.rotulo), linha);
        if (criados) criados->push_back(w);
    }
    // the states of the cities, read once for all the window's state fields
    for (const CampoJanelaMDFe& c : campos) {
        if (c.tipo != T::Estado && c.tipo != T::Sigla) continue;
        auto* b = caixa->findChild<QComboBox*>(QString::fromLatin1(c.nome));
        // The blank item has no data attached. Valores stores an empty text for it, and Cidades
        // takes it as no state chosen.
        b->addItem(QString());
        if (!m_estados) m_estados = m_entrada.Estados();
        // The abbreviation is the visible text and the code its data. An Estado field stores the
        // data and a Sigla field the text, so the same items serve both.
        for (const auto& [sigla, codigo] : *m_estados) b->addItem(sigla, codigo);
    }
    return caixa;
}

// Fills a city list again for the state shown in `estado`. The earlier choice is dropped, since it
// belonged to another state; with no state chosen only the blank item remains and the entry is not
// asked.
void TFrmEmitirMDFe::Cidades(QComboBox* cidades, QComboBox* estado)
{
    cidades->clear();
    cidades->addItem(QString());
    if (estado->currentText().isEmpty()) return;
    for (const auto& [codigo, nome] : m_entrada.Cidades(estado->currentText())) cidades->addItem(nome, codigo);
}

// Builds the form, buttons and grid of one list and registers its panel. `lista` must have an
// entry in paineisMDFe(), because `def` is used below with no further test.
QWidget* TFrmEmitirMDFe::MontarPainel(ListaMDFe lista, QWidget* pai)
{
    const PainelCampos* def = nullptr;
    for (const PainelCampos& p : paineisMDFe())
        if (p.lista == lista) def = &p;
    auto painel = std::make_unique<Painel>();
    painel->lista = lista;
    painel->campos = def->campos;
    auto* caixa = new QGroupBox(QString::fromUtf8(def->titulo), pai);
    auto* linha = new QHBoxLayout(caixa);
    auto* esquerda = new QVBoxLayout;
    std::vector<CampoJanelaMDFe> proprios, doDono;
    // Only the trailers' list has owner fields; for the other lists `doDono` stays empty and the
    // form is a single page with no tabs.
    for (const CampoJanelaMDFe& c : def->campos) (proprietario(c) ? doDono : proprios).push_back(c);
    if (doDono.empty()) {
        esquerda->addWidget(Formulario(proprios, caixa, &m_edicao));
    } else {
        // the trailer's owner: its tab enabled while the trailer is not the emitter's
        auto* abas = new QTabWidget(caixa);
        abas->addTab(Formulario(proprios, abas, &m_edicao), QStringLiteral("Dados do Reboque"));
        abas->addTab(Formulario(doDono, abas, &m_edicao), QStringLiteral("Dados do Proprietario do Reboque"));
        // The tick box starts clear and `toggled` fires only on a change, so the starting state
        // has to be set by hand to agree with it.
        abas->setTabEnabled(1, false);
        esquerda->addWidget(abas);
        auto* marca = caixa->findChild<QCheckBox*>(QStringLiteral("reboque_proprio"));
        connect(marca, &QCheckBox::toggled, abas, [abas](bool v) { abas->setTabEnabled(1, v); });
        // ">" turns letters into capitals and each N takes a letter or a digit, so "abc1d23"
        // becomes "ABC-1D23" and "abc1234" becomes "ABC-1234".
        caixa->findChild<QLineEdit*>(QStringLiteral("placa_reboque"))->setInputMask(QStringLiteral(">NNN-NNNN"));
    }
    auto* botoes = new QHBoxLayout;
    painel->incluir = new QPushButton(QStringLiteral("Incluir"), caixa);
    painel->excluir = new QPushButton(QStringLiteral("Excluir"), caixa);
    botoes->addWidget(painel->incluir);
    botoes->addWidget(painel->excluir);
    // Both buttons are switched with the fields, so a manifest that is only being viewed offers no
    // change to its lists.
    m_edicao.push_back(painel->incluir);
    m_edicao.push_back(painel->excluir);
    if (lista == ListaMDFe::Seguros) {
        // Deliberately not added to `m_edicao`: the dialog can be opened on a closed manifest too,
        // and it disables its own buttons in that case.
        auto* averbacoes = new QPushButton(QStringLiteral("Averbações"), caixa);
        averbacoes->setObjectName(QStringLiteral("averbacoes"));
        botoes->addWidget(averbacoes);
        connect(averbacoes, &QPushButton::clicked, this, [this] { AbrirAverbacoes(); });
    }
    botoes->addStretch();
    esquerda->addLayout(botoes);
    esquerda->addStretch();
    linha->addLayout(esquerda, 2);
    painel->grade = new QTableWidget(caixa);
    // Headers are made for the fields with a column only. Recarregar skips the same fields when it
    // fills the cells, and the two loops must agree or the values land under the wrong titles.
    QStringList titulos;
    for (const CampoJanelaMDFe& c : def->campos)
        if (c.coluna) titulos << QString::fromUtf8(c.rotulo);
    painel->grade->setColumnCount(int(titulos.size()));
    painel->grade->setHorizontalHeaderLabels(titulos);
    painel->grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    painel->grade->setSelectionMode(QAbstractItemView::SingleSelection);
    painel->grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    painel->grade->horizontalHeader()->setStretchLastSection(true);
    painel->grade->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    painel->grade->setMinimumWidth(280);
    painel->grade->setTabKeyNavigation(false);  // Tab goes on to the next field
    linha->addWidget(painel->grade, 3);
    // Taken before the move below. Moving the unique_ptr, or the vector growing, does not move the
    // Painel itself, so the pointer held by the two handlers stays good.
    Painel* p = painel.get();
    connect(p->incluir, &QPushButton::clicked, this, [this, p] { Incluir(*p); });
    connect(p->excluir, &QPushButton::clicked, this, [this, p] { Excluir(*p); });
    m_paineis.push_back(std::move(painel));
    return caixa;
}

// Creates the whole window, then sets masks and fixed values, and connects the signals last. The
// connections look widgets up by name, so the pages that hold them must already be built.
void TFrmEmitirMDFe::Montar()
{
    auto* raiz = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    m_novo = new QPushButton(QStringLiteral("Novo MDFe - [F2]"), this);
    m_alterar = new QPushButton(QStringLiteral("Alterar - [F3]"), this);
    m_salvar = new QPushButton(kSalvar, this);
    for (QPushButton* b : {m_novo, m_alterar, m_salvar}) botoes->addWidget(b);
    botoes->addStretch();
    raiz->addLayout(botoes);
    m_paginas = new QTabWidget(this);
    m_paginas->setTabPosition(QTabWidget::South);
    raiz->addWidget(m_paginas, 1);

    // each page's fields made with it, so that Tab walks them in the order they are shown
    const auto pagina = [&](const char* nome, std::initializer_list<ListaMDFe> listas, QTabWidget* abas) {
        auto* w = new QWidget(abas);
        auto* l = new QVBoxLayout(w);
        for (const PaginaCampos& p : camposMDFe())
            if (QLatin1String(p.pagina) == QLatin1String(nome)) l->addWidget(Formulario(p.campos, w, &m_edicao));
        // The lists of a page stand side by side below its own fields, as on "Geral" with the
        // route and the loading places.
        if (listas.size() > 0) {
            auto* h = new QHBoxLayout;
            for (ListaMDFe x : listas) h->addWidget(MontarPainel(x, w));
            l->addLayout(h, 1);
        }
        abas->addTab(w, QString::fromUtf8(nome));
        return w;
    };
    // "Geral": modal and number (not editable), the dates and states, the route and loading places
    QWidget* geral = pagina("Geral", {ListaMDFe::Percurso, ListaMDFe::Carregamento}, m_paginas);
    // These two fields are in neither table, so they are not cleared, posted or added to
    // `m_edicao`. They stay disabled whatever the editing state, and Carregar fills the number
    // separately.
    auto* fixos = new QFormLayout;
    auto* modal = new QComboBox(geral);
    modal->setObjectName(QStringLiteral("tipo_modal"));
    for (const char* m : {"AÉREO", "AQUAVIÁRIO", "DUTOVIARIO", "FERROVIÁRIO", "RODOVIÁRIO"}) modal->addItem(QString::fromUtf8(m));
    // Position 4 is "RODOVIÁRIO", the last of the five items. The list is disabled, so the choice
    // stays there.
    modal->setCurrentIndex(4);
    modal->setEnabled(false);
    auto* numero = new QLineEdit(geral);
    numero->setObjectName(QStringLiteral("numero"));
    numero->setEnabled(false);
    fixos->addRow(QStringLiteral("Modal"), modal);
    fixos->addRow(QStringLiteral("Número"), numero);
    // The cast relies on `pagina` giving each page a QVBoxLayout. Position 0 puts these rows above
    // the fields already placed.
    static_cast<QVBoxLayout*>(geral->layout())->insertLayout(0, fixos);
    pagina("Documentos", {ListaMDFe::Documentos}, m_paginas);
    // "Modal": the road modal only, its sub-tabs
    auto* modais = new QTabWidget(m_paginas);
    QWidget* rodo = pagina("Rodoviário", {}, modais);
    auto* sub = new QTabWidget(rodo);
    static_cast<QVBoxLayout*>(rodo->layout())->addWidget(sub, 1);
    // A page of fields without a list; the stretch keeps its rows at the top instead of spreading
    // them over the height.
    const auto folha = [&](const char* nome) { static_cast<QVBoxLayout*>(pagina(nome, {}, sub)->layout())->addStretch(); };
    folha("Veiculo de Tração");
    folha("Dados do Proprietário");
    {
        // the owner's tab only for a hired truck
        const int aba = sub->count() - 1;
        // The index is that of the tab just added: two tabs so far, so 1. Later tabs are appended
        // after it and do not shift it, but one inserted before it would make the handler below
        // switch the wrong tab.
        sub->setTabVisible(aba, false);
        auto* terceiro = findChild<QCheckBox*>(QStringLiteral("veiculo_tracao_proprio"));
        connect(terceiro, &QCheckBox::toggled, sub, [sub, aba](bool v) { sub->setTabVisible(aba, v); });
    }
    pagina("CIOT", {ListaMDFe::CIOT}, sub);
    pagina("Condutores", {ListaMDFe::Condutores}, sub);
    pagina("Reboque", {ListaMDFe::Reboques}, sub);
    pagina("Vale Pedágio", {ListaMDFe::ValePedagio}, sub);
    pagina("Contratantes", {ListaMDFe::Contratantes}, sub);
    folha("Informações da Carga");
    m_paginas->addTab(modais, QStringLiteral("Modal"));
    QWidget* totais = pagina("Totalizadores", {}, m_paginas);
    auto* contadores = new QFormLayout;
    // Counted by the entry and written by Contadores. They are read-only, and being outside both
    // tables they are never posted.
    for (const char* c : {"quantidade_nfe", "quantidade_cte"}) {
        auto* e = new QLineEdit(totais);
        e->setObjectName(QString::fromLatin1(c));
        e->setReadOnly(true);
        contadores->addRow(QLatin1String(c) == QLatin1String("quantidade_nfe") ? QStringLiteral("Quantidade NFe") : QStringLiteral("Quantidade CTe"), e);
    }
    static_cast<QVBoxLayout*>(totais->layout())->insertLayout(0, contadores);
    auto* internas = new QTabWidget(totais);
    pagina("Seguros", {ListaMDFe::Seguros}, internas);
    pagina("Lacres", {ListaMDFe::Lacres}, internas);
    static_cast<QVBoxLayout*>(totais->layout())->addWidget(internas, 1);
    pagina("Informações Adicionais", {}, m_paginas);

    // the document type follows the emitter kind
    auto* tipo = findChild<QLineEdit*>(QStringLiteral("tipo_documento"));
    // Set once, because it depends on the emitter and not on the manifest. Limpar skips this field
    // so the value survives each inclusion, and Pesquisar uses the same entry value to choose
    // between CT-e and NF-e.
    tipo->setText(m_entrada.TipoDocumento());
    tipo->setEnabled(false);
    findChild<QLineEdit*>(QStringLiteral("chave_documento"))->setMaxLength(44);
    // filled by the look-up of the code, not typed: Tab passes them by
    for (const char* c : {"nome_condutor", "cpf_condutor"}) {
        findChild<QLineEdit*>(QString::fromLatin1(c))->setReadOnly(true);
        // Read-only alone would still let Tab stop here; this takes the field out of the Tab order
        // and keeps a click from focusing it.
        findChild<QLineEdit*>(QString::fromLatin1(c))->setFocusPolicy(Qt::NoFocus);
    }
    for (const char* c : {"placa_veiculo"}) findChild<QLineEdit*>(QString::fromLatin1(c))->setInputMask(QStringLiteral(">NNN-NNNN"));
    // A 9 in the mask takes a digit. A field left blank still returns the "-" as its text, which
    // Valores clears.
    for (const char* c : {"cep_local_carga", "cep_local_descarga"})
        findChild<QLineEdit*>(QString::fromLatin1(c))->setInputMask(QStringLiteral("99999-999"));

    connect(m_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(m_alterar, &QPushButton::clicked, this, [this] { Alterar(); });
    connect(m_salvar, &QPushButton::clicked, this, [this] { SalvarEGerar(); });
    // the cities follow the loading and unloading states
    auto* ufCarga = findChild<QComboBox*>(QStringLiteral("codigo_estado_inicio"));
    auto* ufDescarga = findChild<QComboBox*>(QStringLiteral("codigo_estado_fim"));
    // The signal also fires when code changes the state, so Limpar and Ler refill the cities
    // without calling Cidades themselves. The loading state governs the loading list's city, and
    // the unloading state the city of a document.
    connect(ufCarga, &QComboBox::currentIndexChanged, this,
            [this, ufCarga] { Cidades(findChild<QComboBox*>(QStringLiteral("cidade_carregamento")), ufCarga); });
    connect(ufDescarga, &QComboBox::currentIndexChanged, this,
            [this, ufDescarga] { Cidades(findChild<QComboBox*>(QStringLiteral("cidade")), ufDescarga); });
    // a driver and a vehicle by their code
    auto* condutor = findChild<QLineEdit*>(QStringLiteral("codigo_condutor"));
    // Fires on Enter and when the field loses the focus to another widget, but not when code sets
    // the text. That is why Pesquisar calls the check itself.
    connect(condutor, &QLineEdit::editingFinished, this, [this] { VerificarCondutor(); });
    auto* veiculo = findChild<QLineEdit*>(QStringLiteral("codigo_veiculo"));
    connect(veiculo, &QLineEdit::editingFinished, this, [this] { VerificarVeiculo(); });
    resize(1300, 720);
}

// Searches all descendants, so a field is found on whatever tab it stands. The result is null for
// an unknown name, which Mostrar accepts.
QWidget* TFrmEmitirMDFe::Campo(const QString& nome) const { return findChild<QWidget*>(nome); }

void TFrmEmitirMDFe::LimitarCampos()
{
    // every typed field no longer than its column, digits only where the column is a number (the
    // lists store their item, a code or a text of their own, and a memo is checked when posted)
    for (const PaginaCampos& p : camposMDFe())
        for (const CampoJanelaMDFe& c : p.campos)
            if (c.coluna && c.tipo == T::Texto)
                funcoes::LimitarCampo(Campo(QString::fromLatin1(c.nome)), m_entrada.Limite(std::nullopt, QString::fromLatin1(c.coluna)));
    // The list is passed along because a column name alone is ambiguous: "renavan" exists for the
    // manifest and for its trailers, and each may have its own limit.
    for (const auto& p : m_paineis)
        for (const CampoJanelaMDFe& c : p->campos)
            if (c.coluna && c.tipo == T::Texto)
                funcoes::LimitarCampo(Campo(QString::fromLatin1(c.nome)), m_entrada.Limite(p->lista, QString::fromLatin1(c.coluna)));
}

// Null for a field without a look-up button.
QPushButton* TFrmEmitirMDFe::BotaoPesquisa(const QString& campo) const
{
    for (const auto& [n, b] : m_pesquisas)
        if (n == campo) return b;
    return nullptr;
}

void TFrmEmitirMDFe::VerificarCondutor()
{
    auto* condutor = qobject_cast<QLineEdit*>(Campo(QStringLiteral("codigo_condutor")));
    // Leaving the field blank, or leaving it while the manifest is closed, changes nothing, so
    // merely passing through with Tab raises no message.
    if (!m_entrada.Editando() || condutor->text().trimmed().isEmpty()) return;
    const EntradaMDFe::DadosTransportadora t = m_entrada.BuscarTransportadora(condutor->text());
    // Both fields are written before the message is looked at, so the name and CPF of the driver
    // looked up before do not remain beside a new code that was refused.
    qobject_cast<QLineEdit*>(Campo(QStringLiteral("nome_condutor")))->setText(t.nome);
    qobject_cast<QLineEdit*>(Campo(QStringLiteral("cpf_condutor")))->setText(t.cpf);
    if (!t.mensagem.isEmpty()) {
        funcoes::Alerta(t.mensagem);
        condutor->setFocus();
    }
}

void TFrmEmitirMDFe::VerificarVeiculo()
{
    auto* veiculo = qobject_cast<QLineEdit*>(Campo(QStringLiteral("codigo_veiculo")));
    if (!m_entrada.Editando() || veiculo->text().trimmed().isEmpty()) return;
    // Carregar at the end overwrites the manifest's fields with the entry's values. Posting first
    // keeps what was typed but not yet handed over, and if the post is refused the vehicle is not
    // looked up.
    if (const QString erro = Gravar(); !erro.isEmpty()) return funcoes::Alerta(erro);
    if (const QString erro = m_entrada.DefinirVeiculo(veiculo->text()); !erro.isEmpty()) {
        funcoes::Alerta(erro);
        veiculo->setFocus();
        return;
    }
    // Shows what the entry now holds after taking the vehicle, in the fields and in the lists.
    Carregar();
}

void TFrmEmitirMDFe::Pesquisar(const QString& campo)
{
    if (!m_entrada.Editando() || !pesquisar) return;
    auto* e = qobject_cast<QLineEdit*>(Campo(campo));
    if (campo == QLatin1String("chave_documento")) {
        // The same test picks the table to search and the column to read back, so the two stay in
        // step.
        const bool cte = m_entrada.TipoDocumento() == QLatin1String("CTE");
        const auto r = pesquisar(pesquisaDocumentos(cte));
        if (!r) return;
        // The key is only filled in; the document joins the list when "Incluir" is pressed.
        e->setText(r->value(cte ? QStringLiteral("chave_cte") : QStringLiteral("chave_nfe")).toString().trimmed());
        e->setFocus();
        return;
    }
    const bool condutor = campo == QLatin1String("codigo_condutor");
    const auto r = pesquisar(condutor ? pesquisaCondutores() : pesquisaVeiculos());
    // A cancelled look-up leaves the field and everything derived from it as it was.
    if (!r) return;
    // the chosen code filled as if typed
    e->setText(r->value(QStringLiteral("codigo")).toString());
    e->setFocus();
    // setText does not emit editingFinished, so without this call the chosen code would stand
    // there with no name, CPF or vehicle data until the user left the field.
    if (condutor) VerificarCondutor();
    else VerificarVeiculo();
}

// Null when the list has no panel; this and the two look-ups below go through the panels one by
// one.
QPushButton* TFrmEmitirMDFe::BotaoIncluir(ListaMDFe lista) const
{
    for (const auto& p : m_paineis)
        if (p->lista == lista) return p->incluir;
    return nullptr;
}

QPushButton* TFrmEmitirMDFe::BotaoExcluir(ListaMDFe lista) const
{
    for (const auto& p : m_paineis)
        if (p->lista == lista) return p->excluir;
    return nullptr;
}

QTableWidget* TFrmEmitirMDFe::Grade(ListaMDFe lista) const
{
    for (const auto& p : m_paineis)
        if (p->lista == lista) return p->grade;
    return nullptr;
}

// Reads the widgets of the given descriptions into a map keyed by column, not by widget name,
// which is the form the entry takes. It changes nothing, so it serves both the manifest and a list
// row.
std::map<QString, QVariant> TFrmEmitirMDFe::Valores(const std::vector<CampoJanelaMDFe>& campos) const
{
    std::map<QString, QVariant> v;
    for (const CampoJanelaMDFe& c : campos) {
        if (!c.coluna) continue;
        const QString col = QString::fromLatin1(c.coluna);
        QWidget* w = Campo(QString::fromLatin1(c.nome));
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // a masked field left blank holds only the mask's separators
            QString t = e->text();
            // An empty postcode field returns "-": removing all but letters and digits leaves
            // nothing, so it is stored as empty. A half-typed "01310-" still has digits and goes
            // on unchanged.
            if (!e->inputMask().isEmpty() && QString(t).remove(QRegularExpression(QStringLiteral("[^0-9A-Za-z]"))).isEmpty()) t.clear();
            v[col] = t;
        } else if (auto* d = qobject_cast<QDateEdit*>(w)) v[col] = d->date();
        else if (auto* m = qobject_cast<QCheckBox*>(w)) v[col] = m->isChecked();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) v[col] = t->toPlainText();
        else if (auto* b = qobject_cast<QComboBox*>(w)) {
            switch (c.tipo) {
            // Keeps the first letter of the item: "JURÍDICA" gives "J", "FÍSICA" gives "F".
            case T::Inicial: v[col] = b->currentText().left(1); break;
            case T::Indice: v[col] = b->currentIndex(); break;
            // The item is found again from the visible text instead of the current index, because
            // in an editable list the two can differ. The match ignores case, so "campinas" finds
            // "Campinas".
            case T::Estado:
            case T::Cidade: {
                // the item of the text shown (a city typed in full, whatever its case)
                const int i = b->currentText().trimmed().isEmpty() ? -1 : b->findText(b->currentText().trimmed(), Qt::MatchFixedString);
                // The blank item, or text that is no item, yields an empty code. The text column
                // is then empty as well, so a name is not stored without its code.
                v[col] = i >= 0 && b->itemData(i).isValid() ? b->itemData(i) : QVariant(QString());
                if (c.colunaTexto) v[QString::fromLatin1(c.colunaTexto)] = i >= 0 ? b->itemText(i) : QString();
                break;
            }
            default: v[col] = b->currentText(); break;
            }
        }
    }
    return v;
}

// Returns the fields to their starting values: today for a date, the `padrao` item or else the
// first for a list. With "Aberta" the trailer's body goes to position 2 of kCarrocerias. Clearing
// a state list also empties the cities that follow it.
void TFrmEmitirMDFe::Limpar(const std::vector<CampoJanelaMDFe>& campos)
{
    for (const CampoJanelaMDFe& c : campos) {
        QWidget* w = Campo(QString::fromLatin1(c.nome));
        // The type is fixed in Montar and disabled, so once cleared the user could not put it
        // back, and the next document would go in without one.
        if (QLatin1String(c.nome) == QLatin1String("tipo_documento")) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
        else if (auto* m = qobject_cast<QCheckBox*>(w)) m->setChecked(false);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->clear();
        else if (auto* b = qobject_cast<QComboBox*>(w)) b->setCurrentIndex(c.padrao ? std::max(0, b->findText(QString::fromUtf8(c.padrao))) : 0);
        else if (auto* d = qobject_cast<QDateEdit*>(w)) d->setDate(QDate::currentDate());
    }
}

// The reverse of Valores for one field, used for the manifest's own fields. Those include no city,
// so there is no case for one here.
void TFrmEmitirMDFe::Ler(const CampoJanelaMDFe& c, const QVariant& v)
{
    QWidget* w = Campo(QString::fromLatin1(c.nome));
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(v.isNull() ? QString() : v.toString());
    else if (auto* d = qobject_cast<QDateEdit*>(w)) d->setDate(v.toDate().isValid() ? v.toDate() : QDate::currentDate());
    else if (auto* m = qobject_cast<QCheckBox*>(w)) m->setChecked(v.toBool());
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(v.toString());
    else if (auto* b = qobject_cast<QComboBox*>(w)) {
        // Each kind is found by what was stored: a state by its code, an Indice by its position,
        // the rest by text. A null value, or one that is not in the list, shows the first item.
        const int i = c.tipo == T::Estado ? b->findData(v.toInt()) : c.tipo == T::Indice ? v.toInt() : ItemDoTexto(*b, v.toString());
        b->setCurrentIndex(v.isNull() ? 0 : std::max(0, i));
    }
}

// Posts the manifest's own fields to the entry and returns its refusal, empty when accepted. List
// rows are not part of this; Incluir sends those. When nothing is being edited it returns empty
// too, so callers can go on.
QString TFrmEmitirMDFe::Gravar()
{
    if (!m_entrada.Editando()) return QString();
    std::map<QString, QVariant> v;
    // merge keeps the value already present when a key repeats, so a column described on two pages
    // would take its value from the first one.
    for (const PaginaCampos& p : camposMDFe()) v.merge(Valores(p.campos));
    return m_entrada.Definir(v);
}

// Overwrites the manifest's fields with the entry's values, then the lists. A caller that wants to
// keep unposted typing must call Gravar first. A number of zero, one not yet assigned, is shown
// blank.
void TFrmEmitirMDFe::Carregar()
{
    for (const PaginaCampos& p : camposMDFe())
        for (const CampoJanelaMDFe& c : p.campos) Ler(c, m_entrada.Valor(QString::fromLatin1(c.coluna)));
    qobject_cast<QLineEdit*>(Campo(QStringLiteral("numero")))->setText(m_entrada.Numero() > 0 ? QString::number(m_entrada.Numero()) : QString());
    RecarregarTudo();
}

void TFrmEmitirMDFe::Recarregar(Painel& p)
{
    // Without a number there are no stored rows to ask for, so the grid is just emptied.
    const auto linhas = m_entrada.Numero() > 0 ? m_entrada.Linhas(p.lista) : std::vector<std::map<QString, QVariant>>{};
    p.grade->setRowCount(int(linhas.size()));
    for (int i = 0; i < int(linhas.size()); ++i) {
        // Counts grid columns, not fields, since fields without a column are skipped just as they
        // were for the headers.
        int col = 0;
        for (const CampoJanelaMDFe& c : p.campos) {
            if (!c.coluna) continue;
            const auto& l = linhas[size_t(i)];
            const char* mostrada = c.colunaTexto ? c.colunaTexto : c.coluna;
            const auto it = l.find(QString::fromLatin1(mostrada));
            QVariant v = it == l.end() ? QVariant() : it->second;
            QString texto = v.isNull() ? QString() : v.toString();
            if (c.tipo == T::Marca) texto = v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
            // Shows the item's text for a stored position: 1 gives "TAC Independente". A position
            // outside the list is left as the plain number, which also keeps the array access
            // within bounds.
            if (c.tipo == T::Indice && !v.isNull() && v.toInt() >= 0 && v.toInt() < int(c.itens.size()))
                texto = QString::fromUtf8(c.itens[size_t(v.toInt())]);
            auto* item = new QTableWidgetItem(texto);
            // The row's key travels hidden in each cell; Excluir and AbrirAverbacoes read it from
            // column 0. `at` throws when the key is absent, so the entry has to return "pk" with
            // each row.
            item->setData(Qt::UserRole, l.at(QStringLiteral("pk")));
            p.grade->setItem(i, col++, item);
        }
    }
    if (p.lista == ListaMDFe::Documentos) Contadores();
}

void TFrmEmitirMDFe::RecarregarTudo()
{
    for (auto& p : m_paineis) Recarregar(*p);
    Contadores();
}

// Reads back only the two values that the documents can change, leaving the other fields as they
// are on screen.
void TFrmEmitirMDFe::Totais()
{
    for (const PaginaCampos& p : camposMDFe())
        for (const CampoJanelaMDFe& c : p.campos)
            if (QLatin1String(c.nome) == QLatin1String("valor_total") || QLatin1String(c.nome) == QLatin1String("peso_kg"))
                Ler(c, m_entrada.Valor(QString::fromLatin1(c.coluna)));
}

void TFrmEmitirMDFe::Contadores()
{
    // Blank instead of 0 while there is no manifest, so an empty form does not look like a
    // manifest without documents.
    const bool tem = m_entrada.Numero() > 0;
    qobject_cast<QLineEdit*>(Campo(QStringLiteral("quantidade_nfe")))->setText(tem ? QString::number(m_entrada.Quantidade(QStringLiteral("NFE"))) : QString());
    qobject_cast<QLineEdit*>(Campo(QStringLiteral("quantidade_cte")))->setText(tem ? QString::number(m_entrada.Quantidade(QStringLiteral("CTE"))) : QString());
}

void TFrmEmitirMDFe::Incluir(Painel& p)
{
    if (!m_entrada.Editando()) return;
    std::map<QString, QVariant> v = Valores(p.campos);
    // The loading place needs its state, which stands in the manifest's field outside this panel
    // and so is not in what Valores read. The text added as "nome_estado" is the item shown, the
    // abbreviation.
    if (p.lista == ListaMDFe::Carregamento) {
        auto* uf = qobject_cast<QComboBox*>(Campo(QStringLiteral("codigo_estado_inicio")));
        v[QStringLiteral("codigo_estado")] = uf->currentData().isValid() ? uf->currentData() : QVariant(QString());
        v[QStringLiteral("nome_estado")] = uf->currentText();
    }
    // Likewise, a document takes the unloading state, the one its city list was filled from.
    if (p.lista == ListaMDFe::Documentos)
        v[QStringLiteral("uf")] = qobject_cast<QComboBox*>(Campo(QStringLiteral("codigo_estado_fim")))->currentText();
    // the totals typed so far posted first: the documents may replace them (TotalizarDocumentos)
    if (p.lista == ListaMDFe::Documentos)
        if (const QString erro = Gravar(); !erro.isEmpty()) return funcoes::Alerta(erro);
    const EntradaMDFe::Inclusao r = m_entrada.Incluir(p.lista, v);
    if (r.incerta) return funcoes::Erro(r.mensagem);  // the lists not read again over the fallen connection
    // Done before the refusal is tested, so the totals on screen agree with the entry whether or
    // not the document went in.
    if (p.lista == ListaMDFe::Documentos) Totais();
    if (!r.incluido) {
        // The limit is recognised by its message. The flag is needed besides disabling the button,
        // because the next AtualizarBotoes would enable it again with the rest of `m_edicao`.
        if (r.mensagem == kLimiteCondutoresAtingido) {
            m_limiteCondutores = true;
            p.incluir->setEnabled(false);
        }
        funcoes::Alerta(r.mensagem);
        // the field the check names takes the focus
        for (const EditorListaMDFe& e : EditoresMDFe())
            for (const CampoObrigatorio& o : e.obrigatorios)
                if (e.lista == p.lista && o.mensagem == r.mensagem)
                    for (const CampoJanelaMDFe& c : p.campos)
                        if (c.coluna && QLatin1String(c.coluna) == QLatin1String(o.coluna)) Mostrar(Campo(QString::fromLatin1(c.nome)));
        return;
    }
    // A copy, because the trailers' case removes entries from it, and the panel's own list must
    // stay whole for the next reading.
    std::vector<CampoJanelaMDFe> limpar = p.campos;
    if (p.lista == ListaMDFe::Reboques)  // the next trailer keeps its body, state and owner
        std::erase_if(limpar, [](const CampoJanelaMDFe& c) {
            // The condition is negated: what remains in `limpar` is what gets cleared, here the
            // tare, the plate and the capacity in kilos. All other trailer fields keep their
            // values.
            return !(QLatin1String(c.nome) == QLatin1String("tara_reboque") || QLatin1String(c.nome) == QLatin1String("placa_reboque") ||
                     QLatin1String(c.nome) == QLatin1String("capacidade_reboque"));
        });
    // The route's state stays selected after it is added; the other forms are made ready for the
    // next row.
    if (p.lista != ListaMDFe::Percurso) Limpar(limpar);
    Recarregar(p);
    // A row that went in can still carry a message, shown as a notice and not as a refusal.
    if (!r.mensagem.isEmpty()) funcoes::Aviso(r.mensagem);
}

void TFrmEmitirMDFe::Excluir(Painel& p)
{
    if (!m_entrada.Editando()) return;
    const int linha = p.grade->currentRow();
    // With no row selected, or in an empty grid, there is no key to delete by, so nothing happens.
    if (linha < 0 || !p.grade->item(linha, 0)) return;
    const QVariant pk = p.grade->item(linha, 0)->data(Qt::UserRole);
    if (pk.isNull() || !funcoes::Pergunta(QStringLiteral("Confirma Exclusão do Item Selecionado?"))) return;
    // Totais below overwrites the total value and the weight with the entry's figures, so what was
    // typed there is posted first. A refused post stops the deletion.
    if (p.lista == ListaMDFe::Documentos)
        if (const QString erro = Gravar(); !erro.isEmpty()) return funcoes::Alerta(erro);
    // A refusal is shown but does not return, so the grid is read again in either case and shows
    // the rows the entry really holds.
    if (const QString erro = m_entrada.Excluir(p.lista, pk.toInt()); !erro.isEmpty()) funcoes::Alerta(erro);
    if (p.lista == ListaMDFe::Documentos) Totais();
    // Must come before AtualizarBotoes, which reads the flag: after a driver is removed, "Incluir"
    // comes back only if the entry says there is room.
    if (p.lista == ListaMDFe::Condutores && !m_entrada.CondutoresNoLimite()) m_limiteCondutores = false;
    Recarregar(p);
    AtualizarBotoes();
}

void TFrmEmitirMDFe::AbrirAverbacoes()
{
    QTableWidget* seguros = Grade(ListaMDFe::Seguros);
    const int linha = seguros->currentRow();
    if (linha < 0 || !seguros->item(linha, 0)) return funcoes::Alerta(QStringLiteral("Selecione o seguro na lista."));
    // The endorsements hang on this insurance row. The key is taken once here, and the dialog is
    // modal, so it does not change while the dialog is open.
    const int pkSeguro = seguros->item(linha, 0)->data(Qt::UserRole).toInt();
    // Lives on the stack, and exec() returns only when it is closed, so its widgets and handlers
    // end with it. They are made after the constructor installed the event filter, so F2 to F4
    // pressed here do not reach the form.
    QDialog janela(this);
    janela.setWindowTitle(QStringLiteral("Averbações referentes a Seguradora"));
    auto* l = new QVBoxLayout(&janela);
    auto* form = new QFormLayout;
    auto* campo = new QLineEdit(&janela);
    campo->setMaxLength(30);
    form->addRow(QStringLiteral("Averbação do Seguro"), campo);
    l->addLayout(form);
    auto* botoes = new QHBoxLayout;
    auto* incluir = new QPushButton(QStringLiteral("Incluir"), &janela);
    auto* excluir = new QPushButton(QStringLiteral("Excluir"), &janela);
    botoes->addWidget(incluir);
    botoes->addWidget(excluir);
    botoes->addStretch();
    l->addLayout(botoes);
    auto* grade = new QTableWidget(&janela);
    grade->setColumnCount(1);
    grade->setHorizontalHeaderLabels({QStringLiteral("Averbação")});
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->addWidget(grade);
    // Copied into both handlers below. It keeps each endorsement's key hidden in its cell, where
    // the deletion reads it.
    const auto listar = [this, grade, pkSeguro] {
        const auto a = m_entrada.Averbacoes(pkSeguro);
        grade->setRowCount(int(a.size()));
        for (int i = 0; i < int(a.size()); ++i) {
            auto* item = new QTableWidgetItem(a[size_t(i)].second);
            item->setData(Qt::UserRole, a[size_t(i)].first);
            grade->setItem(i, 0, item);
        }
    };
    // The dialog's buttons are not in `m_edicao`, so the editing state is applied here by hand; a
    // closed manifest can only be looked at.
    const bool editando = m_entrada.Editando();
    incluir->setEnabled(editando);
    excluir->setEnabled(editando);
    connect(incluir, &QPushButton::clicked, &janela, [this, campo, pkSeguro, listar] {
        const EntradaMDFe::Inclusao r = m_entrada.IncluirAverbacao(pkSeguro, campo->text());
        // An uncertain result is shown as an error and the list is not read again, the same rule
        // as for the other lists.
        if (r.incerta) return funcoes::Erro(r.mensagem);
        funcoes::Alerta(r.mensagem);
        // A refused text stays in the field so it can be corrected.
        if (r.incluido) campo->clear();
        listar();
    });
    connect(excluir, &QPushButton::clicked, &janela, [this, grade, listar] {
        const int i = grade->currentRow();
        if (i < 0 || !funcoes::Pergunta(QStringLiteral("Confirma Exclusão do Item Selecionado?"))) return;
        m_entrada.ExcluirAverbacao(grade->item(i, 0)->data(Qt::UserRole).toInt());
        listar();
    });
    listar();
    janela.exec();
}

void TFrmEmitirMDFe::AtualizarBotoes()
{
    const BotoesEntrada& b = m_entrada.Botoes();
    m_novo->setEnabled(b.novo);
    m_alterar->setEnabled(b.alterar);
    m_salvar->setEnabled(b.salvar);
    // Enables or disables everything in one sweep, so the exceptions below have to come after it
    // or they would be undone.
    for (QWidget* w : m_edicao) w->setEnabled(m_entrada.Editando());
    Campo(QStringLiteral("tipo_documento"))->setEnabled(false);
    if (m_limiteCondutores) BotaoIncluir(ListaMDFe::Condutores)->setEnabled(false);
}

// Brings a field into view and focuses it, whatever depth of tabs it lies in. QTabWidget keeps its
// pages in an inner QStackedWidget, hence the two parent steps. For "placa_veiculo" it selects
// "Veiculo de Tração", then "Rodoviário", then "Modal". Focus comes last, when the page is
// visible.
void TFrmEmitirMDFe::Mostrar(QWidget* w)
{
    if (!w) return;
    for (QWidget* c = w; c && c != this; c = c->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(c->parentWidget()))
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget())) abas->setCurrentWidget(c);
    w->setFocus();
}

bool TFrmEmitirMDFe::Abrir(int numero)
{
    // When the entry cannot open the number, the form keeps what it was showing.
    if (!m_entrada.Abrir(numero)) return false;
    m_limiteCondutores = false;
    Carregar();
    AtualizarBotoes();
    return true;
}

void TFrmEmitirMDFe::Novo()
{
    // Tested again here because F2 calls this method directly, whatever the state of the button.
    if (!m_entrada.Botoes().novo) return;
    m_paginas->setCurrentIndex(0);
    m_entrada.Novo(QDate::currentDate());
    m_limiteCondutores = false;
    for (const PaginaCampos& p : camposMDFe()) Limpar(p.campos);
    // Clears what was left half typed in the list forms; Carregar does not touch those, only the
    // manifest's fields and the grids.
    for (const auto& p : m_paineis) Limpar(p->campos);
    Carregar();
    AtualizarBotoes();
    // Last, because a disabled field cannot take the focus and AtualizarBotoes has only just
    // enabled it.
    Campo(QStringLiteral("emissao"))->setFocus();
}

void TFrmEmitirMDFe::Alterar()
{
    if (!m_entrada.Botoes().alterar) return;
    // The entry decides whether the worker is needed and calls this with the manifest's number. An
    // empty result from Executar means the worker gave no answer; it is turned into a refusal, so
    // the entry has a single kind of outcome to handle.
    const QString recusa = m_entrada.Alterar([this](int n) {
        const auto r = m_trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Alterar(n); });
        return r ? *r : ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, QStringLiteral("Aguarde a operação em andamento."));
    });
    if (!recusa.isEmpty()) funcoes::Alerta(recusa);
    AtualizarBotoes();
    // Still false after a refusal, and the focus then stays where it was.
    if (m_entrada.Editando()) Campo(QStringLiteral("emissao"))->setFocus();
    if (aoMudar) aoMudar();
}

void TFrmEmitirMDFe::SalvarEGerar()
{
    if (!m_entrada.Botoes().salvar) return;
    m_salvar->setText(QStringLiteral("Gerando..."));
    m_salvar->setEnabled(false);
    // Paints the new text at once instead of waiting for the event loop, so it is visible before
    // the work starts.
    m_salvar->repaint();
    ResultadoTransporte r;
    try {
        // A refused field becomes an ordinary refused result, so it shares the message and focus
        // handling below and the generation is not started.
        const QString erro = Gravar();
        if (!erro.isEmpty()) {
            r = ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, erro);
        } else {
            r = m_entrada.SalvarEGerar([this](int n) {
                const auto g = m_trabalhador.Executar<ResultadoTransporte>([n](GerenciaTransporte& m) { return m.Gerar(n); });
                return g ? *g : ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado, QStringLiteral("Aguarde a operação em andamento."));
            });
        }
    } catch (const std::exception& e) {
        // the manifest stays as it was, open for editing
        r = ResultadoTransporte::De(ResultadoTransporte::Tipo::Recusado,
                                    QStringLiteral("Ocorreu o seguinte erro ao gerar o MDF-e: ") + funcoes::MensagemErroUsuario(e));
    }
    // Placed after the try block so the text comes back on success, refusal and exception alike.
    // AtualizarBotoes then decides whether the button is enabled, and must run before the focus
    // test below looks at isEnabled.
    m_salvar->setText(kSalvar);
    AtualizarBotoes();
    if (r.tipo == ResultadoTransporte::Tipo::Gerado) {
        // the fields closed for editing would hand the keyboard to the main window (its toolbar):
        // the form keeps it, so Esc and the desk's keys still reach it
        QWidget* foco = QApplication::focusWidget();
        // Takes the focus only when nobody has it, when it lies outside this window, or when its
        // widget has just been disabled. A usable field of the form keeps it.
        if (!foco || (foco != this && !isAncestorOf(foco)) || !foco->isEnabled()) setFocus(Qt::OtherFocusReason);
        funcoes::Aviso(QStringLiteral("Mdfe Gerado com sucesso!"));
    } else {
        // Validar is run again only to learn which field is at fault. The messages are compared
        // because the refusal may have come from elsewhere, such as the worker or an exception,
        // and then no field should be pointed at.
        funcoes::Alerta(r.mensagem);
        // the first failing check's tab shown and its field focused
        if (const auto v = m_entrada.Validar(); v && v->mensagem == r.mensagem) Mostrar(Campo(QString::fromLatin1(v->campo)));
    }
    // Called after a failure as well, since the attempt may have changed the manifest's state.
    if (aoMudar) aoMudar();
}

// Sees the keys of each child before the child does, since the constructor installed it on all of
// them. Returning true consumes the key, even when the method called declines to act.
bool TFrmEmitirMDFe::eventFilter(QObject* o, QEvent* e)
{
    // the keys of the desk wherever the focus is (a list would open its popup on F4); an open
    // popup (a list, the calendar) keeps its own keys, Esc closing only it
    if (e->type() == QEvent::KeyPress && !QApplication::activePopupWidget()) {
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_F2: Novo(); return true;
        case Qt::Key_F3: Alterar(); return true;
        case Qt::Key_F4: SalvarEGerar(); return true;
        case Qt::Key_Escape: close(); return true;
        case Qt::Key_F8:
            // F8 acts only when the key went to a field that has a look-up button, and only while
            // that button is enabled. Otherwise the key goes on to the widget.
            for (const auto& [n, b] : m_pesquisas)
                if (o == Campo(n) && b->isEnabled()) {
                    // Goes through the button, so key and mouse take the same path into Pesquisar.
                    b->click();
                    return true;
                }
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TFrmEmitirMDFe::keyPressEvent(QKeyEvent* e)
{
    // Covers keys that arrive at the window itself, as when SalvarEGerar has given it the focus.
    // The filter is installed on the children only, so it is called here by hand.
    if (!eventFilter(this, e)) QWidget::keyPressEvent(e);
}

void TFrmEmitirMDFe::closeEvent(QCloseEvent* e)
{
    if (m_entrada.Editando()) {
        // What was typed is posted while the entry is still open, as Fechar ends the editing. A
        // refusal is told to the user but does not hold the window open.
        if (const QString erro = Gravar(); !erro.isEmpty()) funcoes::Alerta(erro);
        m_entrada.Fechar();
    }
    // Called on each close, with or without editing, so the owner can refresh its list.
    if (aoMudar) aoMudar();
    QWidget::closeEvent(e);
}

}  // namespace transportdesk
