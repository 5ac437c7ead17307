/*
 * Runs the product registration window: a search grid, the record's fields on inner tabs, and
 * pages for batches, size and colour cells, suppliers and unit conversions. Carregar reads a
 * product into m_carregado, which the controls, the side pages and CodigoAtual all draw on.
 * Incluir and Alterar open the edit state, Salvar checks the fields and sends the changed columns
 * to the storage functions, and Abandonar puts m_carregado back on screen. Row edits on the grid
 * and batch pages raise a flag, and going back to the first two pages or closing then compares
 * their quantities with the stock. An application-wide event filter routes the keys.
 */
#include "products/ui/frmcadastroprodutos.h"

#include "platform/settings.h"
#include "products/complementos.h"
#include "products/foto.h"
#include "products/grade.h"
#include "products/kits.h"
#include "products/paginas_cadastro.h"
#include "products/pesquisa.h"
#include "products/precos.h"
#include "shell/ui/grafico.h"
#include "shell/ui/janela_mdi.h"
#include "products/ui/servicos.h"
#include "shell/funcoes_sql.h"
#include "shell/limites_colunas.h"
#include "shell/principal/menu/menu.h"
#include "shell/mensagens.h"
#include "shell/ui/editor_valor.h"
#include "shell/ui/largura_campo.h"

#include <QApplication>
#include <QShortcut>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QComboBox>
#include <QIcon>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A row of a page included whose outcome may be unknown (the commit's answer lost, the connection not
// made again): said so, and what to check before including it again; otherwise the error's text.
void ErroAoIncluir(const std::exception& e, const QString& gravando, const QString& efeito, const QString& conferir)
{
    // The phrases go in a fixed order: what was being written, the effect that may have happened,
    // where to look for it, what to do again, and that the typing is still on screen. Callers pass
    // the first three.
    funcoes::Erro(funcoes::MensagemFalhaGravacao(
        e, funcoes::MensagemErroUsuario(e),
        {gravando, efeito, conferir, QStringLiteral("incluir de novo"), QStringLiteral("O que foi digitado continua na tela.")}));
}

// The typed codes checked on leaving their field, and by a save pressed before it was left.
const QStringList kCodigosConferidos = {QStringLiteral("codigo_perfil_fiscal"), QStringLiteral("codigo_perfil_fiscal_sat"),
                                        QStringLiteral("codigo_fornecedor")};

// The kind decides both the control and the stored value. SN, Bool and KP become check boxes that
// read as 'S' or 'N', true or false, and 'K' or 'P'; the others become line edits whose text
// valorDoCampo converts.
enum class Tipo { Texto, Numero, Inteiro, Data, SN, Bool, KP };

// One row of kCampos. The column name is the key for everything about the field: its entry in
// m_campos, its object name, its value in m_carregado and the column written by Salvar.
struct DefCampo {
    const char* coluna;
    const char* legenda;
    Tipo tipo;
    // Indexes both m_formas, when the field is placed, and the tabs of cxPageControl2, when Salvar
    // opens the page of a refused field.
    int pagina;  // 0 Geral, 1 Complementos, 2 Fiscal
    // Makes the line edit read-only and exempts it from the format checks of Salvar. It does not
    // by itself keep the column out of the write: preco_sugerido is read-only and still saved when
    // recalcular changes it.
    bool somenteLeitura = false;
};

// The record's fields, in the order of their pages.
const DefCampo kCampos[] = {
    {"codigo", "Código", Tipo::Texto, 0},
    {"referencia1", "Referência", Tipo::Texto, 0, true},
    {"nome", "Nome *", Tipo::Texto, 0},
    {"un", "UN", Tipo::Texto, 0},
    {"custo", "Custo", Tipo::Numero, 0},
    {"ml", "% ML", Tipo::Numero, 0},
    {"preco_vista", "Preço Vista", Tipo::Numero, 0},
    {"juros", "Juros", Tipo::Numero, 0},
    {"preco_prazo", "Preço Prazo", Tipo::Numero, 0},
    {"preco_sugerido", "Preço Sugerido", Tipo::Numero, 0, true},
    {"preco_gelado", "Preço Gelado", Tipo::Numero, 0},
    {"codigo_fornecedor", "Código", Tipo::Texto, 0},
    {"nome_fornecedor", "Fornecedor", Tipo::Texto, 0, true},
    {"ultima_saida", "Última Saída", Tipo::Texto, 0, true},
    {"estoque", "Estoque Total", Tipo::Numero, 0},
    {"ponto_pedido", "Ponto Pedido", Tipo::Numero, 0},
    {"retirar_estoque", "Retirar do Deposito?", Tipo::SN, 0},
    {"controlar_grade", "Controlar Grade?", Tipo::SN, 0},
    {"controlar_lote", "Controlar Lote?", Tipo::SN, 0},
    {"usa_tabela_preco", "Usar Tabela de Preços de Produtos?", Tipo::SN, 0},
    {"balanca", "Exportar Para Balança?", Tipo::SN, 0},
    {"tipo", "Kit de produtos?", Tipo::KP, 0},
    {"ativo", "ATIVO", Tipo::Bool, 0},
    {"ultima_entrada", "Última Entrada", Tipo::Data, 0},
    {"codigo_grupo", "Grupo", Tipo::Inteiro, 0},
    {"codigo_subgrupo", "Sub - Grupo", Tipo::Inteiro, 0},
    {"data_vencimento", "Data de Validade", Tipo::Data, 0},
    {"usar_online", "Online?", Tipo::Bool, 0},
    {"medicamento_generico", "Medicamento Genérico ?", Tipo::SN, 0},
    {"controlado", "Controlado?", Tipo::SN, 0},
    {"insumo", "Insumo?", Tipo::SN, 0},
    {"classe_terapeutica", "Classe Terapêutica", Tipo::Inteiro, 0},
    {"fp", "Farmacia Popular ?", Tipo::SN, 0},
    {"preco_farmaciapopular", "Preço Fracionado ", Tipo::Numero, 0},
    {"qtd_fracionada", "Qtd Comprimidos", Tipo::Numero, 0},
    {"nrm", "Nº Reg. Medicamento", Tipo::Texto, 0},
    {"apresentacao", "Apresentação", Tipo::Texto, 0},
    {"codigo_abc", "Código ABC", Tipo::Texto, 0},
    {"calibre", "Calibre", Tipo::Texto, 1},
    {"capacidade", "Capacidade", Tipo::Inteiro, 1},
    {"fabrica", "Fábrica", Tipo::Texto, 1},
    {"modelo", "Modelo", Tipo::Texto, 1},
    {"referencia2", "Referência 2", Tipo::Texto, 1},
    {"referencia3", "Referência 3", Tipo::Texto, 1},
    {"referencia4", "Referência 4", Tipo::Texto, 1},
    {"localizacao", "Localização do Produto", Tipo::Texto, 1},
    {"codigo_fabricante", "Código Fabricante", Tipo::Texto, 1},
    {"codigo_marca", "Marca", Tipo::Inteiro, 1},
    {"codigo_departamento", "Departamento", Tipo::Inteiro, 1},
    {"vasilhame", "Vasilhame ?", Tipo::Bool, 1},
    {"codigo_vasilhame", "Vasilhame", Tipo::Inteiro, 1},
    {"nova_chamada", "Gerar Nova Chamada", Tipo::Bool, 1},
    {"data_inicio_promocao", "Data Inicio", Tipo::Data, 1},
    {"data_fim_promocao", "Data Fim", Tipo::Data, 1},
    {"preco_promocao", "Preço Promoção", Tipo::Numero, 1},
    {"receita", "Ingredientes\\Descrição\\Peças", Tipo::Texto, 1},
    {"data_cadastro", "Data Cadastro", Tipo::Data, 1, true},
    {"validade", "Validade", Tipo::Inteiro, 1},
    {"peso", "Peso", Tipo::Numero, 1},
    {"rateio_desconto", "Ratear desconto?", Tipo::Bool, 1},
    {"classifica_origem", "Origem ", Tipo::Texto, 2},
    {"ncm", "NCM ", Tipo::Texto, 2},
    {"cest", "CEST", Tipo::Texto, 2},
    {"codigo_perfil_fiscal", "Perfil Fiscal NFe", Tipo::Texto, 2},
    {"codigo_perfil_fiscal_sat", "Perfil Fiscal(SAT-NFCe)", Tipo::Texto, 2},
    {"codigo_ean", "Código GTIN", Tipo::Texto, 2},
    {"genero", "Genero", Tipo::Texto, 2},
    {"produto_especifico", "Produto Específico?", Tipo::SN, 2},
    {"codigo_anp", "Código ANP", Tipo::Inteiro, 2},
    {"desc_anp", "Descrição ANP", Tipo::Texto, 2},
    {"infadicionais", "Informações Adicionais", Tipo::Texto, 2},
};

// The money fields: the program's amount editor. Rates and quantities stay plain decimal fields.
bool campoDinheiro(const char* coluna)
{
    // The names are compared by content with qstrcmp, since the two sides are separate literals
    // whose addresses need not be equal.
    static const char* const dinheiro[] = {"custo", "preco_vista", "preco_prazo", "preco_sugerido", "preco_gelado",
                                           "preco_farmaciapopular", "preco_promocao"};
    for (const char* c : dinheiro)
        if (qstrcmp(c, coluna) == 0) return true;
    return false;
}

// Returns null for a column that kCampos does not declare. Salvar uses the result without a test
// because it walks m_campos, whose keys all come from kCampos.
const DefCampo* definicao(const QString& coluna)
{
    for (const DefCampo& d : kCampos)
        if (coluna == QLatin1String(d.coluna)) return &d;
    return nullptr;
}

// The look-ups of the record's fiscal and supplier fields: the button beside the field opens the
// search; the chosen row fills the field (and the supplier's name) and the focus goes on.
struct BuscaCampo {
    const char* coluna;
    // Becomes the button's object name, which is how tecla finds "PesquisaFornecedor" when F6 is
    // pressed; renaming it here would leave that key without effect.
    const char* botao;
    const char* tabela;
    // The column of the chosen row that is copied into the field.
    const char* chave;
    const char* colunas;
    const char* pesquisa;
    const char* titulo;
    bool avancada;
    const char* proximo;  // the field that takes the focus after a choice ("" stays)
};
constexpr BuscaCampo kBuscas[] = {
    {"codigo_perfil_fiscal", "PesquisaCfop", "configuracao_cfop", "codigo", "codigo, descricao_cfop", "descricao_cfop",
     "Pesquisa De Configuração CFOP", true, ""},
    {"codigo_perfil_fiscal_sat", "PesquisaCfopSat", "configuracao_cfop", "codigo", "codigo, descricao_cfop",
     "descricao_cfop", "Pesquisa De Configuração CFOP", true, ""},
    {"ncm", "PesquisaNCM", "ncm", "ncm", "ncm, descricao", "descricao", "Pesquisa De NCM", false, "cest"},
    {"cest", "PesquisaCEST", "tab_cest", "cest", "cest, ncm, descricao", "descricao", "Pesquisa De CEST", true,
     "codigo_perfil_fiscal"},
    {"codigo_fornecedor", "PesquisaFornecedor", "fornecedores", "codigo", "codigo, nome", "nome",
     "Pesquisa De Fornecedores", false, ""},
};

// Null means the field has no look-up and gets a plain row. The supplier page dereferences the
// result for "codigo_fornecedor", so that entry has to stay in kBuscas.
const BuscaCampo* buscaDoCampo(const char* coluna)
{
    for (const BuscaCampo& b : kBuscas)
        if (qstrcmp(b.coluna, coluna) == 0) return &b;
    return nullptr;
}

shell::ConfigPesquisa configBusca(const BuscaCampo& b)
{
    shell::ConfigPesquisa c;
    c.tabela = QString::fromLatin1(b.tabela);
    c.chave = QString::fromLatin1(b.chave);
    c.colunas = QString::fromLatin1(b.colunas);
    c.colunaPesquisa = QString::fromLatin1(b.pesquisa);
    c.titulo = QString::fromUtf8(b.titulo);
    if (b.avancada) c.tipo = shell::TPesquisaDadosTipoPesquisa::pdAvancada;
    // Two headings, one for each of the two columns these look-ups list, in the same order.
    if (QLatin1String(b.tabela) == QLatin1String("configuracao_cfop"))
        c.descricoes = {QStringLiteral("Código"), QStringLiteral("Descrição")};
    return c;
}

QPushButton* botao(QWidget* pai, const char* nome, const char* texto)
{
    auto* b = new QPushButton(QString::fromUtf8(texto), pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

// Wraps a page's statement with the product's code bound to :nCOD, so each statement passed here
// has to use that parameter. desempate names the tie-break column and defaults to "pk"; the
// generic lists pass their own key.
pesquisa::Consulta consulta(const QString& sql, qint64 codigo, const QString& desempate = QStringLiteral("pk"))
{
    pesquisa::Consulta c;
    c.sql = sql;
    c.valores = {{QStringLiteral(":nCOD"), codigo}};
    c.desempate = desempate;
    return c;
}

// Shortest text of a decimal with a comma, the form used for quantities that are typed back and
// parsed again.
QString texto(Decimal d) { return d.toShortString(QLatin1Char(',')); }

// The grid's current row once the user confirmed its deletion; -1 when there is none or No.
int linhaAExcluir(QTableView* grade, const QString& semLinha, const QString& pergunta)
{
    // An invalid current index gives row -1, so an empty grid and a grid with nothing selected
    // take the same path.
    const int linha = grade->currentIndex().row();
    if (linha < 0) {
        funcoes::Alerta(semLinha);
        return -1;
    }
    return funcoes::Pergunta(pergunta) ? linha : -1;
}

// Where the user's own choices of the form are kept.
const QString kGrupoUsuario = QStringLiteral("QVR - Cadastro de produtos");

// The price table column: a drop-down of the registered tables' names.
class DelegadoTabelaPreco : public QStyledItemDelegate {
public:
    DelegadoTabelaPreco(QSqlDatabase db, QObject* pai) : QStyledItemDelegate(pai), m_db(db) {}
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(pai);
        // Read each time a cell opens for editing, so a table registered meanwhile is offered
        // without reopening the window.
        c->addItems(paginas_cadastro::NomesTabelasPreco(m_db));
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // A name that is not in the list gives -1, which leaves the drop-down with no choice.
        c->setCurrentIndex(c->findText(i.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override
    {
        // Writing the item raises itemChanged, and that is what makes gravarTabelaPreco store the
        // row.
        m->setData(i, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }

private:
    QSqlDatabase m_db;
};

}  // namespace

// Builds the price table page, which has no save button: each changed cell goes through
// itemChanged to gravarTabelaPreco. cxPageControl2 must exist already, as it is the page's parent.
QWidget* TFrmCadastroProdutos::paginaTabelaPreco()
{
    auto* p = new QWidget(cxPageControl2);
    auto* l = new QVBoxLayout(p);
    ModeloTabelaPreco = new QStandardItemModel(0, 3, p);
    ModeloTabelaPreco->setHorizontalHeaderLabels({QStringLiteral("Tabela"), QStringLiteral("Preço"), QStringLiteral("QTD")});
    GridTabelaPreco = new QTableView(p);
    GridTabelaPreco->setObjectName(QStringLiteral("GridTabelaPreco"));
    GridTabelaPreco->setModel(ModeloTabelaPreco);
    GridTabelaPreco->setItemDelegateForColumn(0, new DelegadoTabelaPreco(m_db, GridTabelaPreco));
    // A cell opens for editing as soon as it becomes the current one, so a row can be typed
    // straight through with Enter.
    GridTabelaPreco->setEditTriggers(QAbstractItemView::AllEditTriggers);
    l->addWidget(GridTabelaPreco);
    connect(ModeloTabelaPreco, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        // Changes made by the loading and by the write-back of a key raise the same signal as
        // typing; the flag keeps them from being saved.
        if (!m_carregandoTabelaPreco) gravarTabelaPreco(it->row());
    });
    return p;
}

// Rebuilds the rows from the database for the loaded product, plus one blank row at the end.
// Without a product the page stays empty, with no row to type in, so no price can be typed that
// has no owner.
void TFrmCadastroProdutos::carregarTabelaPreco()
{
    m_carregandoTabelaPreco = true;
    ModeloTabelaPreco->removeRows(0, ModeloTabelaPreco->rowCount());
    const qint64 codigo = CodigoAtual();
    if (codigo != 0) {
        for (const paginas_cadastro::PrecoTabela& p : paginas_cadastro::PrecosDasTabelas(m_db, codigo)) {
            QList<QStandardItem*> linha;
            linha << new QStandardItem(p.tabela);
            // The row's key travels in the first cell under UserRole + 1. A row without it reads
            // as 0, which gravarTabelaPreco takes as new and teclaTabelaPreco as nothing to
            // delete.
            linha[0]->setData(p.pk, Qt::UserRole + 1);
            for (const QVariant& v : {p.preco, p.qtd})
                linha << new QStandardItem(v.isNull() ? QString() : texto(Decimal::fromString(v.toString())));
            ModeloTabelaPreco->appendRow(linha);
        }
        // the row where a new price is typed
        ModeloTabelaPreco->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    }
    m_carregandoTabelaPreco = false;
}

// Stores one row after any of its cells changed. Typing "ATACADO" in the blank row already stores
// it, with price and quantity not yet given; typing the price afterwards comes back here with the
// key set and alters the same row.
void TFrmCadastroProdutos::gravarTabelaPreco(int linha)
{
    const auto celula = [this, linha](int c) { return ModeloTabelaPreco->item(linha, c)->text().trimmed(); };
    complementos::PrecoTabela t;
    t.pk = ModeloTabelaPreco->item(linha, 0)->data(Qt::UserRole + 1).toInt();
    t.produto = CodigoAtual();
    t.tabela = celula(0);
    if (t.tabela.isEmpty() || t.produto == 0) return;  // the row is written once it names its table
    // A blank price or quantity leaves the member of t as it was constructed. The first text that
    // is no number stops the save, and the alert names its column.
    for (int c : {1, 2}) {
        if (celula(c).isEmpty()) continue;
        bool ok = false;
        const Decimal d = Decimal::fromString(celula(c), &ok);
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Valor inválido em \"%1\": %2")
                                .arg(ModeloTabelaPreco->horizontalHeaderItem(c)->text(), celula(c)));
            return;
        }
        (c == 1 ? t.preco : t.qtd) = d;
    }
    // Taken before the call because GravarPrecoTabela changes t.pk: it is read below as the key of
    // the stored row, or as 0 when an existing row is gone.
    const bool nova = t.pk == 0;
    const QString r = complementos::GravarPrecoTabela(m_db, t);
    if (!r.isEmpty()) {
        funcoes::Alerta(r);
        // the row was gone: the list as the table holds it now (after the cell's own signal)
        if (!nova && t.pk == 0) QMetaObject::invokeMethod(this, [this] { carregarTabelaPreco(); }, Qt::QueuedConnection);
        return;
    }
    // Setting the key raises itemChanged again; without the flag the row just stored would be
    // saved a second time from inside its own handler.
    m_carregandoTabelaPreco = true;
    ModeloTabelaPreco->item(linha, 0)->setData(t.pk, Qt::UserRole + 1);
    // A fresh blank row follows when the one just stored was the last, so there is again a place
    // to type the next price.
    if (nova && linha == ModeloTabelaPreco->rowCount() - 1)
        ModeloTabelaPreco->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    m_carregandoTabelaPreco = false;
}

// Handles Delete and Enter for the price table; eventFilter sends it no other key.
void TFrmCadastroProdutos::teclaTabelaPreco(QKeyEvent* k)
{
    const QModelIndex i = GridTabelaPreco->currentIndex();
    if (!i.isValid()) return;
    if (k->key() == Qt::Key_Delete) {  // deleted at once, without asking
        // The blank row has key 0, so Delete neither reaches the database nor removes it.
        if (const int pk = ModeloTabelaPreco->item(i.row(), 0)->data(Qt::UserRole + 1).toInt()) {
            complementos::ExcluirPrecoTabela(m_db, pk);
            ModeloTabelaPreco->removeRow(i.row());
        }
        return;
    }
    // Enter moves to the next cell, then to the next row
    int linha = i.row(), coluna = i.column() + 1;
    // With three columns, Enter on column 2 of row 0 goes to column 0 of row 1. On the last row
    // the row number is held, so Enter goes back to its first cell.
    if (coluna >= ModeloTabelaPreco->columnCount()) {
        coluna = 0;
        linha = std::min(linha + 1, ModeloTabelaPreco->rowCount() - 1);
    }
    GridTabelaPreco->setCurrentIndex(ModeloTabelaPreco->index(linha, coluna));
}

// The order of the body matters. m_colunas is read first because the pages are built from it, and
// montar creates the widgets the later lines switch. The last call runs with no product loaded and
// so leaves the side pages empty and disabled.
TFrmCadastroProdutos::TFrmCadastroProdutos(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, int estacao, QWidget* parent,
                                           std::unique_ptr<pesquisa::Temporizador> temporizador)
    : QWidget(parent), m_db(db), m_estoque(db, std::move(sessao)), m_param(cadastro::LerParametros(db, estacao))
{
    setObjectName(QStringLiteral("FrmCadastroProdutos"));
    setWindowTitle(QStringLiteral("Cadastro de produtos"));
    m_colunas = pesquisa::ColunasProdutos(db);
    // Typing does not search at once: the delayed search calls Pesquisar when the timer lets it.
    // The timer can be handed in by the caller; without one a Qt timer is used.
    m_atraso = std::make_unique<pesquisa::PesquisaAtrasada>(temporizador ? std::move(temporizador) : pesquisa::TemporizadorQt(),
                                                            [this] { Pesquisar(); });
    montar();
    AjustarModoArma();
    // Installed on the application because a key goes to the focused child first; the form would
    // otherwise miss the keys its fields consume.
    qApp->installEventFilter(this);
    habilitaComponentes(false);
    if (m_param.desabilitaExcluir) excluir->setEnabled(false);
    recarregarPaginas();
}

// The grid and the search field can still be read here, since Qt deletes the child widgets after
// this body, in the base class destructor.
TFrmCadastroProdutos::~TFrmCadastroProdutos()
{
    qApp->removeEventFilter(this);
    complementos::GravarLayoutGrade(platform::dataDir(), GridTable->horizontalHeader()->saveState());
    gravarCampoPesquisaUsuario();
}

// Both the position and the text are stored: paginaPesquisa tries the position first and falls
// back on the text when the position is missing or outside the list.
void TFrmCadastroProdutos::gravarCampoPesquisaUsuario()
{
    platform::Settings::setValue(kGrupoUsuario, QStringLiteral("CampoPesquisa.ItemIndex"), CampoPesquisa->currentIndex());
    platform::Settings::setValue(kGrupoUsuario, QStringLiteral("CampoPesquisa.Text"), CampoPesquisa->currentText());
}

// Shows the form as a modal window and waits in a local event loop until closeEvent quits it. The
// result is the code of the product loaded at that moment, or 0 when none is. Both the form and
// the loop live on this stack frame, so m_laco is valid only during the call.
qint64 TFrmCadastroProdutos::ExecutarModal(QSqlDatabase db, UFuncoesProdutos::Sessao sessao, int estacao, QWidget* pai)
{
    TFrmCadastroProdutos f(db, std::move(sessao), estacao, pai);
    // A widget with a parent would be drawn inside it; the dialog flag makes it a window of its
    // own.
    f.setWindowFlags(Qt::Dialog);
    f.setWindowModality(Qt::ApplicationModal);
    QEventLoop laco;
    f.m_laco = &laco;
    f.show();
    laco.exec();
    return f.CodigoAtual();
}

// Builds the outer tabs and the main buttons. The tabs must be added in the order of the Pagina...
// constants, since the rest of the form addresses them by those numbers, and the search page comes
// before the registry page because the latter adjusts the search grid's columns while it is built.
void TFrmCadastroProdutos::montar()
{
    auto* l = new QVBoxLayout(this);
    Paginas = new QTabWidget(this);
    Paginas->setObjectName(QStringLiteral("Paginas"));
    Paginas->addTab(paginaPesquisa(), QStringLiteral("Pesquisa"));
    Paginas->addTab(paginaCadastro(), QStringLiteral("Cadastro"));
    Paginas->addTab(paginaLote(), m_param.controlaArma ? QStringLiteral("Numero de Série") : QStringLiteral("Lote"));
    Paginas->addTab(paginaGrade(), QStringLiteral("Grade"));
    // The function given to novaLista stores one row and answers with a text: empty means stored,
    // anything else is shown as an alert and the typed row stays. Here an unknown supplier code is
    // cleared and refused before anything is written.
    ListaFornecedor = novaLista(
        this, {QStringLiteral("codigo_fornecedor"), QStringLiteral("codigo_produto_fornecedor")},
        paginas_cadastro::Lista::Fornecedores, [this](Lista& l) {
            const QString cod = l.editores[QStringLiteral("codigo_fornecedor")]->text();
            const std::optional<QString> nome = complementos::NomeFornecedor(m_db, cod);
            if (!nome) {
                l.editores[QStringLiteral("codigo_fornecedor")]->clear();
                return QStringLiteral("Código  não encontrado!");
            }
            complementos::GravarCodigoFornecedor(
                m_db, {0, CodigoAtual(), cod.trimmed().toInt(), *nome,
                       l.editores[QStringLiteral("codigo_produto_fornecedor")]->text().trimmed()});
            return QString();
        });
    {
        // the supplier code of a row: its look-up by the button beside it or F6
        QLineEdit* codigo = ListaFornecedor->editores[QStringLiteral("codigo_fornecedor")];
        codigo->setToolTip(QStringLiteral("Tecle [F6] Para Pesquisar"));
        QPushButton* busca = botao(ListaFornecedor->pagina, "PesquisaFornecedorLista", "...");
        // The first item of the page's layout is the bar novaLista put there; the button is
        // inserted right after the code field.
        if (auto* topo = qobject_cast<QHBoxLayout*>(ListaFornecedor->pagina->layout()->itemAt(0)->layout()))
            topo->insertWidget(topo->indexOf(codigo) + 1, busca);
        const auto pesquisar = [this, codigo] {
            if (CodigoAtual() == 0) return;
            const BuscaCampo* b = buscaDoCampo("codigo_fornecedor");
            if (const std::optional<QSqlRecord> r = produtos_ui::servicos().pesquisar(this, m_db, configBusca(*b))) {
                codigo->setText(r->value(QStringLiteral("codigo")).toString().trimmed());
                ListaFornecedor->editores[QStringLiteral("codigo_produto_fornecedor")]->setFocus();
            }
        };
        connect(busca, &QPushButton::clicked, this, pesquisar);
        // The widget context limits F6 to when this field has the focus. tecla leaves the keys of
        // this page alone, so the two do not compete.
        auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), codigo, nullptr, nullptr, Qt::WidgetShortcut);
        connect(f6, &QShortcut::activated, this, pesquisar);
    }
    Paginas->addTab(ListaFornecedor->pagina, QStringLiteral("Fornecedor"));
    auto* graficos = new QWidget(this);
    auto* lg = new QHBoxLayout(graficos);
    GraficoPrecos = new GraficoBarras(QStringLiteral("Custo x A Vista x A Prazo"), graficos);
    GraficoEstoque = new GraficoBarras(QStringLiteral("Estoque X Ponto de Pedido"), graficos);
    lg->addWidget(GraficoPrecos);
    lg->addWidget(GraficoEstoque);
    Paginas->addTab(graficos, QStringLiteral("Grafico"));
    // Fills a conversion from the typed row, lets VerificaConversao judge it, and stores it when
    // no refusal comes back.
    ListaConversao = novaLista(
        this, {QStringLiteral("un_entrada"), QStringLiteral("qtd_entrada"), QStringLiteral("un"), QStringLiteral("qtd"),
               QStringLiteral("operacao")},
        paginas_cadastro::Lista::Conversoes, [this](Lista& l) {
            complementos::Conversao c;
            c.produto = CodigoAtual();
            c.unEntrada = l.editores[QStringLiteral("un_entrada")]->text().trimmed().toUpper();
            c.un = l.editores[QStringLiteral("un")]->text().trimmed().toUpper();
            // Without a target unit the conversion goes to the product's own unit, as loaded.
            if (c.un.isEmpty()) c.un = m_carregado.value(QStringLiteral("un")).toString();
            bool ok = false;
            const Decimal qe = Decimal::fromString(l.editores[QStringLiteral("qtd_entrada")]->text(), &ok);
            // A quantity that cannot be read is not copied, so the check below sees the value the
            // structure starts with.
            if (ok) c.qtdEntrada = qe;
            const Decimal q = Decimal::fromString(l.editores[QStringLiteral("qtd")]->text(), &ok);
            if (ok) c.qtd = q;
            const QString op = l.editores[QStringLiteral("operacao")]->text().trimmed();
            // "/" is kept; an empty or any other text becomes "*".
            c.operacao = op == QLatin1String("/") ? op : QStringLiteral("*");
            const QString r = complementos::VerificaConversao(c);
            if (r.isEmpty()) complementos::GravarConversao(m_db, c);
            return r;
        });
    Paginas->addTab(ListaConversao->pagina, QStringLiteral("Conversão de UN"));
    l->addWidget(Paginas, 1);
    // Runs on each change of the outer page, including those made by the code. m_paginaAnterior is
    // the page last accepted: it is the one returned to when an edit is open, and the one that
    // tells where the user came from.
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int i) {
        if (m_trocandoPagina) return;
        if (EmEdicao() || LinhaEmEdicao()) {  // no page change while an inclusion or alteration is open
            // Setting the page back raises this same signal; the flag makes the nested call leave
            // at once.
            m_trocandoPagina = true;
            Paginas->setCurrentIndex(m_paginaAnterior);
            m_trocandoPagina = false;
            return;
        }
        const int de = m_paginaAnterior;
        // Updated before the quantity check, because that check can call Alterar, which opens
        // another page and sets this member itself.
        m_paginaAnterior = i;
        // Going from the batch page to the search page runs the check; moving between the search
        // and registry pages does not. It also needs a row to have been changed since the last
        // check that matched.
        if ((i == PaginaPesquisa || i == PaginaCadastro) && (de != PaginaPesquisa && de != PaginaCadastro)) {
            cxPageControl2->setCurrentIndex(0);
            if (Controle_Alterado_incluido_Delete) ControlaLoteGrade_QTD();
        }
    });

    auto* botoes = new QHBoxLayout;
    incluir = botao(this, "incluir", " &Incluir - [F2]");
    excluir = botao(this, "excluir", "&Excluir - [F3] ");
    alterar = botao(this, "alterar", "&Alterar - [F4]");
    salvar = botao(this, "salvar", "&Salvar - [F7]");
    abandonar = botao(this, "abandonar", "[F8] - A&bandonar");
    for (QPushButton* b : {incluir, excluir, alterar, salvar, abandonar}) botoes->addWidget(b);
    l->addLayout(botoes);
    // The enabled state of this button is the form's edit state (see EmEdicao), and habilitaBotoes
    // flips it, so it has to start disabled.
    salvar->setEnabled(false);
    abandonar->setEnabled(false);
    auto* menu = new QMenu(incluir);
    menu->addAction(QStringLiteral("&Duplicar"), this, [this] { Duplicar(); });
    incluir->setMenu(nullptr);
    // Duplicating is reached by a right click on the include button; the left click stays a plain
    // inclusion.
    incluir->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(incluir, &QWidget::customContextMenuRequested, this, [menu, this](const QPoint& p) {
        menu->popup(incluir->mapToGlobal(p));
    });
    connect(incluir, &QPushButton::clicked, this, [this] { Incluir(); });
    // on the search page the highlighted product is the one altered or deleted
    connect(alterar, &QPushButton::clicked, this, [this] {
        carregarLinhaDaGrade();
        Alterar();
    });
    connect(salvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(abandonar, &QPushButton::clicked, this, [this] { Abandonar(); });
    connect(excluir, &QPushButton::clicked, this, [this] {
        carregarLinhaDaGrade();
        Excluir();
    });
}

QWidget* TFrmCadastroProdutos::paginaPesquisa()
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar Por"), p));
    CampoPesquisa = new QComboBox(p);
    CampoPesquisa->setObjectName(QStringLiteral("CampoPesquisa"));
    // Editable, so the text can be something that is in no item; Pesquisar passes the text, not
    // the position, to the search.
    CampoPesquisa->setEditable(true);
    for (const pesquisa::Coluna& c : m_colunas) CampoPesquisa->addItem(pesquisa::Legenda(c.nome));
    const int guardado = complementos::LerCampoPesquisa(platform::dataDir(), 1);
    // Holds the stored position within the list: with 40 columns a stored 55 becomes 39. The inner
    // max keeps the upper bound from falling below 0 when the list is empty.
    CampoPesquisa->setCurrentIndex(std::clamp(guardado, 0, std::max(0, CampoPesquisa->count() - 1)));
    // then the user's own stored choice (index and text), kept on every change
    const QString grupoUsuario = kGrupoUsuario;
    const QVariant indiceUsuario = platform::Settings::value(grupoUsuario, QStringLiteral("CampoPesquisa.ItemIndex"));
    if (indiceUsuario.isValid() && indiceUsuario.toInt() >= 0 && indiceUsuario.toInt() < CampoPesquisa->count())
        CampoPesquisa->setCurrentIndex(indiceUsuario.toInt());
    else if (const QString t = platform::Settings::value(grupoUsuario, QStringLiteral("CampoPesquisa.Text")).toString();
             !t.isEmpty() && CampoPesquisa->findText(t) >= 0)
        CampoPesquisa->setCurrentIndex(CampoPesquisa->findText(t));
    // Connected after the stored choice was set, so restoring it does not write it again.
    connect(CampoPesquisa, &QComboBox::currentIndexChanged, this, [this](int i) {
        complementos::GravarCampoPesquisa(platform::dataDir(), i);
        gravarCampoPesquisaUsuario();
    });
    topo->addWidget(CampoPesquisa);
    ChavePesquisa = new QLineEdit(p);
    ChavePesquisa->setObjectName(QStringLiteral("ChavePesquisa"));
    topo->addWidget(ChavePesquisa, 1);
    l->addLayout(topo);
    Produtos = new ModeloPesquisa(m_db, this);
    for (const pesquisa::ColunaGrade& c : pesquisa::ColunasGradeCadastro()) {
        Produtos->DefinirTitulo(QString::fromLatin1(c.coluna), QString::fromUtf8(c.legenda));
        // Price columns show two decimals in the grid; this does not depend on the decimals
        // setting that casasDoCampo applies to the fields.
        if (c.preco) Produtos->DefinirCasas(QString::fromLatin1(c.coluna), 2);
    }
    GridTable = produtos_ui::NovaGrade(p, Produtos, "GridTable");
    GridTable->horizontalHeader()->restoreState(complementos::LerLayoutGrade(platform::dataDir()));
    // A search resets the model and may bring other columns, so the hidden ones are worked out
    // again each time.
    connect(Produtos, &QAbstractItemModel::modelReset, this, [this] { mostrarColunasGrade(); });
    l->addWidget(GridTable, 1);
    // textEdited reports typing only, so setting the upper-case text here does not call this
    // handler again.
    connect(ChavePesquisa, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) ChavePesquisa->setText(t.toUpper());
        m_atraso->TextoMudou();
    });
    // Enter searches without waiting for the timer.
    connect(ChavePesquisa, &QLineEdit::returnPressed, this, [this] {
        m_atraso->Agora();
        // a code typed is replaced by the next one
        if (CampoPesquisa->currentText().trimmed().toLower() == QLatin1String("codigo")) ChavePesquisa->selectAll();
    });
    // The code is read from the row clicked and the whole product is loaded by it, as the grid
    // holds only its own columns.
    connect(GridTable, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        Carregar(Produtos->Valor(i.row(), QStringLiteral("codigo")).toLongLong());
        abrirPagina(PaginaCadastro);
    });
    return p;
}

// Builds the inner tabs. Their positions are used as plain numbers elsewhere: 0 to 2 are the field
// pages, 3 the price tables, 4 the kit, 5 the history and 6 the gallery. A tab inserted in between
// shifts the numbers in recarregarPaginas and in the handler below.
QWidget* TFrmCadastroProdutos::paginaCadastro()
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    cxPageControl2 = new QTabWidget(p);
    cxPageControl2->setObjectName(QStringLiteral("cxPageControl2"));
    QFormLayout** formas = m_formas;
    const char* nomes[] = {"Geral", "Complementos", "Fiscal"};
    for (int i = 0; i < 3; ++i) {
        // the long pages scroll inside their tab, so the window's buttons stay in sight on a small screen
        auto* rolagem = new QScrollArea(cxPageControl2);
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        auto* pg = new QWidget(rolagem);
        formas[i] = new QFormLayout(pg);
        rolagem->setWidget(pg);
        cxPageControl2->addTab(rolagem, QString::fromLatin1(nomes[i]));
    }
    // The fields come first: ligarCampos and DefinirRamoAtividade look them up by column name and
    // skip those they do not find, so run earlier they would do nothing.
    montarCampos(p);
    ligarCampos();
    // the pharmacy's fields follow the station's segment, as its menus and sale screen do
    DefinirRamoAtividade(shell::RamoAtividade());
    montarFoto(p);
    QWidget* kit = paginaKit();
    cxPageControl2->addTab(paginaTabelaPreco(), QStringLiteral("Tabela de Preços"));
    cxPageControl2->addTab(kit, QStringLiteral("Produtos Kit"));
    // No save function is given, so the history page gets no button to include rows.
    ListaHistorico = novaLista(cxPageControl2, {}, paginas_cadastro::Lista::Historico, nullptr);
    cxPageControl2->addTab(ListaHistorico->pagina, QStringLiteral("Histórico"));
    // A cancelled file choice answers with an empty text, which novaLista treats as done: the
    // pages are merely read again.
    ListaGaleria = novaLista(cxPageControl2, {}, paginas_cadastro::Lista::Galeria, [this](Lista&) {
                                 const QString arq = produtos_ui::servicos().escolherArquivo(
                                     this, QStringLiteral("JPEG/JPG (*.jpg *.jpeg);;PNG (*.png)"));
                                 if (arq.isEmpty()) return QString();
                                 QFile f(arq);
                                 if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("Não foi possível ler ") + arq;
                                 foto::IncluirImagemGaleria(m_db, CodigoAtual(), f.readAll());
                                 return QString();
                             });
    montarGaleria();
    cxPageControl2->addTab(ListaGaleria->pagina, QStringLiteral("Galeria"));
    if (auto* v = qobject_cast<QCheckBox*>(Campo(QStringLiteral("vasilhame"))))
        connect(v, &QCheckBox::toggled, this, [this] { aplicaVasilhame(); });
    // Opening the gallery asks for a product that is stored. With an edit open the user is asked
    // to save, and a No or a refused save goes back to the first tab.
    connect(cxPageControl2, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) aplicaVasilhame();
        if (i != 6) return;
        // the gallery needs a saved product
        if (CodigoAtual() == 0 && !EmEdicao()) {
            funcoes::Alerta(QStringLiteral("Selecione um produto ou inicie um cadastro para continuar"));
            cxPageControl2->setCurrentIndex(0);
        } else if (EmEdicao()) {
            if (!funcoes::Pergunta(QStringLiteral("Salve as alterações do produto para continuar!\rDeseja Salvar?")) ||
                !Salvar())
                cxPageControl2->setCurrentIndex(0);
        }
        // The page is tested again because the branches above may have left it. The pictures are
        // read here when recarregarPaginas had put them off.
        if (!m_galeriaLida && cxPageControl2->currentWidget() == ListaGaleria->pagina) carregarGaleria(CodigoAtual());
    });
    l->addWidget(cxPageControl2);
    return p;
}

// The fields of the registry's three pages, each as its declaration (kCampos) says: a box, an
// amount, a text or a code with its look-up.
void TFrmCadastroProdutos::montarCampos(QWidget* p)
{
    // Walks kCampos and builds one control per field. A field is skipped when the products table
    // lacks its column, so the other methods must expect Campo to return null.
    QFormLayout** formas = m_formas;
    cod_automatico = new QCheckBox(QStringLiteral("Gerar Código Automáticamente"), p);
    cod_automatico->setObjectName(QStringLiteral("cod_automatico"));
    cod_automatico->setChecked(true);
    formas[0]->addRow(cod_automatico);
    for (const DefCampo& d : kCampos) {
        const pesquisa::Coluna* daTabela = nullptr;
        for (const pesquisa::Coluna& c : m_colunas)
            if (c.nome == QLatin1String(d.coluna)) daTabela = &c;
        if (!daTabela) continue;
        // The generated reference has its field only when the station is set to generate
        // references.
        if (QLatin1String(d.coluna) == QLatin1String("referencia1") && !m_param.gerarReferencia) continue;
        QWidget* w;
        // A check box carries its own caption, so it takes the whole row; the line edits below get
        // the caption as the row's label.
        if (d.tipo == Tipo::SN || d.tipo == Tipo::Bool || d.tipo == Tipo::KP) {
            auto* c = new QCheckBox(QString::fromUtf8(d.legenda), p);
            w = c;
            formas[d.pagina]->addRow(c);
        } else {
            QLineEdit* e;
            if (campoDinheiro(d.coluna)) {
                // The number of decimals is fixed when the editor is built and read back through
                // Casas by textoDoValor.
                auto* v = new funcoes::EditorValor(QString::fromLatin1(d.coluna), p, d.somenteLeitura, casasDoCampo(d.coluna));
                v->DefinirRotulo(QString::fromUtf8(d.legenda).trimmed());
                e = v;
            } else {
                e = new QLineEdit(p);
                e->setReadOnly(d.somenteLeitura);
                using funcoes::ConteudoCampo;
                // A field declared as text whose column is numeric, which a code can be, gets the
                // width of a code.
                const bool numerica = daTabela->tipo == pesquisa::Tipo::Inteiro || daTabela->tipo == pesquisa::Tipo::Numero;
                funcoes::AjustarLargura(e, d.tipo == Tipo::Data        ? ConteudoCampo::Data
                                           : d.tipo == Tipo::Numero    ? ConteudoCampo::Numero
                                           : d.tipo == Tipo::Inteiro || numerica ? ConteudoCampo::Codigo
                                                                                 : ConteudoCampo::Texto,
                                        daTabela->tamanho);
            }
            w = e;
            if (const BuscaCampo* b = buscaDoCampo(d.coluna)) {
                // the field's look-up: the value typed or chosen with the button beside it
                auto* linha = new QHBoxLayout;
                linha->addWidget(e, 1);
                QPushButton* botaoBusca = botao(p, b->botao, "...");
                linha->addWidget(botaoBusca);
                formas[d.pagina]->addRow(QString::fromUtf8(d.legenda), linha);
                connect(botaoBusca, &QPushButton::clicked, this, [this, b, e] {
                    // The button stays clickable outside an edit, since habilitaComponentes
                    // switches the fields alone; this test is what keeps the record unchanged.
                    if (!EmEdicao()) return;
                    const std::optional<QSqlRecord> r = produtos_ui::servicos().pesquisar(this, m_db, configBusca(*b));
                    if (!r) return;
                    e->setText(r->value(QString::fromLatin1(b->chave)).toString().trimmed());
                    // The supplier's name is cut to 45 characters here and in codigoConferido, so
                    // choosing and typing the code give the same text.
                    if (QLatin1String(b->coluna) == QLatin1String("codigo_fornecedor"))
                        Definir(QStringLiteral("nome_fornecedor"), r->value(QStringLiteral("nome")).toString().left(45));
                    // An empty proximo finds no field and the focus stays where it is.
                    if (QWidget* proximo = Campo(QString::fromLatin1(b->proximo))) proximo->setFocus();
                });
            } else if (QLatin1String(d.coluna) == QLatin1String("codigo_vasilhame")) {
                // the container look-up: the code typed or chosen among the containers
                auto* linha = new QHBoxLayout;
                linha->addWidget(e, 1);
                pesquisaVasilhame = botao(p, "pesquisaVasilhame", "...");
                linha->addWidget(pesquisaVasilhame);
                formas[d.pagina]->addRow(QString::fromUtf8(d.legenda), linha);
                // No edit test is needed in this handler: aplicaVasilhame keeps the button
                // disabled unless a container product is being edited.
                connect(pesquisaVasilhame, &QPushButton::clicked, this, [this, e] {
                    shell::ConfigPesquisa c;
                    c.tabela = QStringLiteral("produto_vasilhame");
                    c.chave = QStringLiteral("codigo");
                    c.colunas = QStringLiteral("codigo, nome");
                    c.colunaPesquisa = QStringLiteral("nome");
                    c.titulo = QStringLiteral("Pesquisa De Vasilhames");
                    if (const std::optional<QSqlRecord> r = produtos_ui::servicos().pesquisar(this, m_db, c))
                        e->setText(r->value(QStringLiteral("codigo")).toString());
                });
            } else {
                formas[d.pagina]->addRow(QString::fromUtf8(d.legenda), e);
            }
            const QString col = QString::fromLatin1(d.coluna);
            // Number fields report both each keystroke and the moment they are left, and
            // recalcular decides which of the two counts for the field. The other fields are
            // turned to upper case as they are typed, except the code and the unit, which stay as
            // typed.
            if (d.tipo == Tipo::Numero) {
                connect(e, &QLineEdit::textEdited, this, [this, col] { recalcular(col, false); });
                connect(e, &QLineEdit::editingFinished, this, [this, col] { recalcular(col, true); });
            } else if (col != QLatin1String("codigo") && col != QLatin1String("un")) {
                connect(e, &QLineEdit::textEdited, this, [e](const QString& t) {
                    if (t != t.toUpper()) e->setText(t.toUpper());
                });
            }
        }
        w->setObjectName(QString::fromLatin1(d.coluna));
        // the one barcode of the form: what the scanner reads at the sale screen
        if (QLatin1String(d.coluna) == QLatin1String("codigo_ean")) {
            w->setToolTip(QStringLiteral("Código de barras do produto: é o código que o leitor lê na tela de venda."));
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->setPlaceholderText(QStringLiteral("lido pelo leitor na venda"));
        }
        // From here on Campo, Definir, valorDoCampo and the loops over m_campos reach the control
        // by its column name.
        m_campos[QString::fromLatin1(d.coluna)] = w;
    }
}

// Tells whether the stock on screen may be saved, asking for a manager when needed. It answers
// true at once outside an alteration, with the stock unchanged, or when the station does not
// require a manager. It runs when the field is left and again from Salvar.
bool TFrmCadastroProdutos::estoqueLiberado()
{
    const Decimal estoque = decimalDoCampo(QStringLiteral("estoque"));
    if (m_liberandoEstoque || !EmEdicao() || !nFlagAlterar || estoque == Estoque_ant || !m_param.pedirGerenteAlterarEstoque)
        return true;
    // The approval holds for one amount: with 10 changed to 12 and approved, saving 12 does not
    // ask again, while changing it to 15 does.
    if (m_estoqueLiberado && *m_estoqueLiberado == estoque) return true;
    // The manager's window takes the focus, which can make the field report that it was left; the
    // flag stops a second request on top of the first.
    m_liberandoEstoque = true;
    const bool liberado = produtos_ui::servicos().verificaUsuarioGerente();
    m_liberandoEstoque = false;
    if (!liberado) {
        // Refused: the stock read when the alteration began goes back into the field.
        Definir(QStringLiteral("estoque"), Estoque_ant.toShortString());
        return false;
    }
    produtos_ui::servicos().logGerente(QStringLiteral("Alteração de Estoque"), QStringLiteral("Cadastro de Produtos"));
    m_estoqueLiberado = estoque;
    return true;
}

// What a field left checks: a code already registered, a stock changed by a manager, a fiscal
// profile or a supplier that exists.
void TFrmCadastroProdutos::ligarCampos()
{
    const auto linha = [this](const QString& c) { return qobject_cast<QLineEdit*>(Campo(c)); };
    if (auto* c = linha(QStringLiteral("codigo")))
        connect(c, &QLineEdit::editingFinished, this, [this, c] {
            Controle_Alterado_incluido_Delete = false;
            const QString codigo = c->text().trimmed();
            // The question is for a new product whose typed code is already registered. While
            // altering, or with the code left blank, there is nothing to ask.
            if (!EmEdicao() || nFlagAlterar || codigo.isEmpty() || !cadastro::CodigoExiste(m_db, codigo)) return;
            if (!funcoes::Pergunta(QStringLiteral("Esse código de produto já existe, deseja carregar o produto?"))) return;
            // The inclusion is abandoned first, so the existing product is loaded outside the edit
            // state and cannot be saved as a new one.
            Abandonar();
            Carregar(codigo.toLongLong());
        });
    // The answer is not needed here, as a refusal has already put the old stock back.
    if (auto* e = linha(QStringLiteral("estoque")))
        connect(e, &QLineEdit::editingFinished, this, [this] { estoqueLiberado(); });
    // a typed fiscal profile must be one of the registered profiles
    for (const QString& col : kCodigosConferidos)
        if (auto* f = linha(col)) connect(f, &QLineEdit::editingFinished, this, [this, col] { codigoConferido(col); });
    if (auto* f = linha(QStringLiteral("codigo_fornecedor"))) {
        f->setPlaceholderText(QStringLiteral("Tecle [F6] Para Pesquisar"));
        f->setStatusTip(QStringLiteral("Tecle [F6] Para Pesquisar"));
    }
}

// Checks a typed profile or supplier code against its table. True means the field may stand, which
// includes an empty one; false means it was cleared and the focus set back to it. Salvar calls it
// for the field that still has the focus.
bool TFrmCadastroProdutos::codigoConferido(const QString& coluna)
{
    auto* f = qobject_cast<QLineEdit*>(Campo(coluna));
    if (!f || !EmEdicao()) return true;
    const bool fornecedor = coluna == QLatin1String("codigo_fornecedor");
    if (f->text().trimmed().isEmpty()) {
        // A cleared supplier code takes its name with it, so the two columns are not saved in
        // disagreement.
        if (fornecedor) Definir(QStringLiteral("nome_fornecedor"), QVariant());
        return true;
    }
    // a typed fiscal profile must be one of the registered profiles, a supplier one of the suppliers
    const std::optional<QString> nome = fornecedor ? complementos::NomeFornecedor(m_db, f->text())
                                        : complementos::PerfilFiscalExiste(m_db, f->text()) ? std::optional<QString>(QString())
                                                                                           : std::nullopt;
    if (!nome) {
        // Cleared before the alert opens: should the alert's taking the focus raise this check
        // again, it finds an empty field and stays silent.
        f->clear();
        if (fornecedor) Definir(QStringLiteral("nome_fornecedor"), QVariant());
        funcoes::Alerta(QStringLiteral("Código  não encontrado!"));
        f->setFocus();
        return false;
    }
    if (fornecedor) Definir(QStringLiteral("nome_fornecedor"), nome->left(45));
    return true;
}

// The product's photo, from a file or the webcam.
void TFrmCadastroProdutos::montarFoto(QWidget* p)
{
    QFormLayout** formas = m_formas;
    m_foto = new QLabel(p);
    m_foto->setObjectName(QStringLiteral("imagem"));
    m_foto->setFixedSize(206, 166);
    auto* fotoP = botao(p, "FotoP", "Foto");
    fotoP->setToolTip(QStringLiteral("Abrir foto salva no computador !"));
    auto* webCam = botao(p, "WebCam", "WebCam");
    webCam->setToolTip(QStringLiteral("Capturar foto da WebCam !"));
    formas[0]->addRow(m_foto);
    formas[0]->addRow(fotoP, webCam);
    // The photo belongs to the record, so it can be changed only during an edit. Alterar may stop
    // without opening one (no product loaded, manager refused), hence the state is read again
    // instead of assuming success.
    const auto pedirAlteracao = [this]() {
        if (EmEdicao()) return true;
        if (!funcoes::Pergunta(QStringLiteral("Deseja alterar o registro selecionado?"))) return false;
        Alterar();
        return EmEdicao();
    };
    connect(fotoP, &QPushButton::clicked, this, [this, pedirAlteracao] {
        if (!pedirAlteracao()) return;
        const QString arq = produtos_ui::servicos().escolherArquivo(
            this, QStringLiteral("JPEG/JPG (*.jpg *.jpeg);;PNG (*.png)"));
        // The picture is kept in memory and shown; it reaches the database when the record is
        // saved.
        if (!arq.isEmpty()) CarregarFoto(arq);
    });
    connect(webCam, &QPushButton::clicked, this, [this, pedirAlteracao] {
        if (!pedirAlteracao()) return;
        const QString arq = produtos_ui::servicos().webcam(this);
        if (!arq.isEmpty()) CarregarFoto(arq);
    });
}

// "Produtos Kit": the components of a kit, edited a line at a time.
QWidget* TFrmCadastroProdutos::paginaKit()
{
    // Builds the kit page around m_edKit, the state of its one open row: the buttons switch it
    // through alternaLinha and SalvarKit stores it.
    auto* kit = new QWidget(cxPageControl2);
    auto* lk = new QVBoxLayout(kit);
    auto* lkb = new QHBoxLayout;
    codigo_kit = new QLineEdit(kit);
    codigo_kit->setObjectName(QStringLiteral("codigo_kit"));
    // Only digits can be typed (backspace and the other editing keys stay).
    codigo_kit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), codigo_kit));
    qtd_kit = new QLineEdit(kit);
    qtd_kit->setObjectName(QStringLiteral("qtd_kit"));
    incluir7 = botao(kit, "incluir7", " &Incluir - [F2] ");
    alterar7 = botao(kit, "alterar7", "&Alterar - [F4]");
    salvar7 = botao(kit, "salvar7", "&Salvar - [F7]");
    abandonar7 = botao(kit, "abandonar7", "[F8] - A&bandonar");
    excluir7 = botao(kit, "excluir7", "&Excluir - [F3] ");
    imprimir = botao(kit, "imprimir", "Imprimir");
    lkb->addWidget(new QLabel(QStringLiteral("Código"), kit));
    lkb->addWidget(codigo_kit);
    pesquisaKit = botao(kit, "pesquisaKit", "...");
    lkb->addWidget(pesquisaKit);
    lkb->addWidget(new QLabel(QStringLiteral("Quantidade"), kit));
    lkb->addWidget(qtd_kit);
    for (QPushButton* b : {incluir7, alterar7, excluir7, salvar7, abandonar7, imprimir}) lkb->addWidget(b);
    lk->addLayout(lkb);
    ModeloKit = new ModeloPesquisa(m_db, this);
    // the components as the page lists them, never the table's column names
    const std::pair<const char*, const char*> titulosKit[] = {
        {"codigo_produto_kit", "Código"}, {"nome_produto_kit", "Produto"},   {"custo", "Custo"},
        {"custo_total", "Custo Total"},   {"qtd", "QTD"},                    {"ml", "Margem"},
        {"preco_vista", "Preço à Vista"}, {"preco_vista_total", "Total à Vista"}, {"juros", "Juros"},
        {"preco_prazo", "Preço a Prazo"}, {"preco_prazo_total", "Total a Prazo"}};
    for (const auto& [coluna, titulo] : titulosKit)
        ModeloKit->DefinirTitulo(QString::fromLatin1(coluna), QString::fromUtf8(titulo));
    GridKit = produtos_ui::NovaGrade(kit, ModeloKit, "GridKit");
    lk->addWidget(GridKit);
    // The members are given in order: the five buttons, the grid, then closed, key 0 and quantity
    // 0. alternaLinha then brings the controls into that closed state, so they must all exist by
    // this point.
    m_edKit = {incluir7, alterar7, excluir7, salvar7, abandonar7, GridKit, false, 0, Decimal()};
    alternaLinha(m_edKit, false);
    connect(incluir7, &QPushButton::clicked, this, [this] {
        codigo_kit->clear();
        qtd_kit->clear();
        alternaLinha(m_edKit, true);
        codigo_kit->setFocus();
    });
    connect(alterar7, &QPushButton::clicked, this, [this] {
        const int linha = linhaAAlterar(GridKit);
        if (linha < 0) return;
        codigo_kit->setText(ModeloKit->Valor(linha, QStringLiteral("codigo_produto_kit")).toString());
        // The quantity goes through Decimal to be shown with a comma, whatever text form the
        // model's value has.
        qtd_kit->setText(texto(Decimal::fromString(ModeloKit->Valor(linha, QStringLiteral("qtd")).toString())));
        alternaLinha(m_edKit, true, false);
        // Set after alternaLinha, which resets the key to 0. In the other order SalvarKit would
        // take the altered row for a new one and include the component again.
        m_edKit.pk = ModeloKit->Valor(linha, QStringLiteral("pk")).toLongLong();
        codigo_kit->setFocus();
    });
    connect(abandonar7, &QPushButton::clicked, this, [this] { alternaLinha(m_edKit, false); });
    // This look-up fills the code alone. SalvarKit reads the component's data from that code when
    // the row is saved.
    connect(pesquisaKit, &QPushButton::clicked, this, [this] {
        shell::ConfigPesquisa c;
        c.tabela = QStringLiteral("produtos");
        c.chave = QStringLiteral("codigo");
        c.colunas = QStringLiteral("codigo, nome, codigo_perfil_fiscal_sat");
        c.colunaPesquisa = QStringLiteral("nome");
        c.titulo = QStringLiteral("Pesquisa De Produtos");
        if (const std::optional<QSqlRecord> r = produtos_ui::servicos().pesquisar(this, m_db, c))
            codigo_kit->setText(r->value(QStringLiteral("codigo")).toString());
    });
    connect(salvar7, &QPushButton::clicked, this, [this] { SalvarKit(); });
    connect(excluir7, &QPushButton::clicked, this, [this] {
        const int linha = linhaAExcluir(GridKit, QStringLiteral("Nenhum registro selecionado para exclusão!"),
                                           QStringLiteral("Deseja realmente excluir o registro selecionado?"));
        if (linha < 0) return;
        // The session goes along with the key of the row. The pages are then read again, which
        // refreshes the list.
        kits::ExcluirComponente(m_db, m_estoque.SessaoAtual(), ModeloKit->Valor(linha, QStringLiteral("pk")).toInt());
        recarregarPaginas();
    });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        // The report's rows are read from the database by the product's code, not from the grid or
        // from what is being typed.
        produtos_ui::servicos().relatorioKit(QStringLiteral("RelatorioProdutosKit"), kits::DadosRelatorioKit(m_db, CodigoAtual()));
    });
    return kit;
}

// Builds the size and colour page. Its row state is m_edGrade, and its drop-downs stay empty until
// recarregarPaginas fills them for the first product loaded.
QWidget* TFrmCadastroProdutos::paginaGrade()
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    auto* topo = new QHBoxLayout;
    tamanho = new QComboBox(p);
    tamanho->setObjectName(QStringLiteral("tamanho"));
    cor = new QComboBox(p);
    cor->setObjectName(QStringLiteral("cor"));
    qtd_grade = new QLineEdit(p);
    qtd_grade->setObjectName(QStringLiteral("qtd_grade"));
    incluir2 = botao(p, "incluir2", " &Incluir - [F2] ");
    alterar2 = botao(p, "alterar2", "&Alterar - [F4]");
    Salvar2 = botao(p, "Salvar2", "&Salvar - [F7]");
    Abandonar2 = botao(p, "Abandonar2", "[F8] - A&bandonar");
    excluir2 = botao(p, "excluir2", "&Excluir - [F3] ");
    for (QWidget* w : std::initializer_list<QWidget*>{tamanho, cor, qtd_grade, incluir2, alterar2, excluir2, Salvar2, Abandonar2})
        topo->addWidget(w);
    l->addLayout(topo);
    ModeloGrade = new ModeloPesquisa(m_db, this);
    GridGrade = produtos_ui::NovaGrade(p, ModeloGrade, "GridGrade");
    l->addWidget(GridGrade);
    m_edGrade = {incluir2, alterar2, excluir2, Salvar2, Abandonar2, GridGrade, false, 0, Decimal()};
    alternaLinha(m_edGrade, false);
    connect(incluir2, &QPushButton::clicked, this, [this] {
        // A new cell starts from quantity 0; size and colour keep the last choice.
        qtd_grade->setText(QStringLiteral("0"));
        alternaLinha(m_edGrade, true);
        tamanho->setFocus();
    });
    connect(alterar2, &QPushButton::clicked, this, [this] {
        const int linha = linhaAAlterar(GridGrade);
        if (linha < 0) return;
        const Decimal q = Decimal::fromString(ModeloGrade->Valor(linha, QStringLiteral("qtd")).toString());
        // A size no longer registered is not found (-1), and max turns that into 0, the blank
        // first entry. The colour below works the same way.
        tamanho->setCurrentIndex(std::max(0, tamanho->findData(ModeloGrade->Valor(linha, QStringLiteral("codigo_tamanho")))));
        cor->setCurrentIndex(std::max(0, cor->findData(ModeloGrade->Valor(linha, QStringLiteral("codigo_cor")))));
        qtd_grade->setText(texto(q));
        alternaLinha(m_edGrade, true, false);
        // Both values follow alternaLinha because it clears them. The key marks the row as an
        // alteration, and vista is the quantity the user saw, which AlterarCelula receives next to
        // the new one to notice a change made meanwhile.
        m_edGrade.pk = ModeloGrade->Valor(linha, QStringLiteral("pk")).toLongLong();
        m_edGrade.vista = q;
        qtd_grade->setFocus();
    });
    connect(Abandonar2, &QPushButton::clicked, this, [this] { alternaLinha(m_edGrade, false); });
    connect(Salvar2, &QPushButton::clicked, this, [this] { SalvarGrade(); });
    connect(excluir2, &QPushButton::clicked, this, [this] { ExcluirGrade(); });
    return p;
}

// Builds the batch page, which doubles as the serial number page when the station controls
// firearms; AjustarModoArma makes the difference in captions and fields.
QWidget* TFrmCadastroProdutos::paginaLote()
{
    auto* p = new QWidget(this);
    auto* l = new QVBoxLayout(p);
    auto* topo = new QHBoxLayout;
    lote = new QLineEdit(p);
    lote->setObjectName(QStringLiteral("lote"));
    validade_lote = new QLineEdit(p);
    validade_lote->setObjectName(QStringLiteral("validade"));
    qtd_lote = new QLineEdit(p);
    qtd_lote->setObjectName(QStringLiteral("qtd_lote"));
    Incluir3 = botao(p, "Incluir3", " &Incluir - [F2] ");
    Alterar3 = botao(p, "Alterar3", "&Alterar - [F4]");
    Salvar3 = botao(p, "Salvar3", "&Salvar - [F7]");
    Abandonar3 = botao(p, "Abandonar3", "[F8] - A&bandonar");
    Excluir3 = botao(p, "Excluir3", "&Excluir - [F3] ");
    lbLote = new QLabel(QStringLiteral("Lote"), p);
    lbLote->setObjectName(QStringLiteral("lbLote"));
    lbValidade = new QLabel(QStringLiteral("Validade"), p);
    lbValidade->setObjectName(QStringLiteral("lbValidade"));
    auto* lbQtd = new QLabel(QStringLiteral("Quantidade"), p);
    for (QWidget* w : std::initializer_list<QWidget*>{lbLote, lote, lbValidade, validade_lote, lbQtd, qtd_lote, Incluir3, Alterar3,
                                                     Excluir3, Salvar3, Abandonar3})
        topo->addWidget(w);
    l->addLayout(topo);
    ModeloLote = new ModeloPesquisa(m_db, this);
    GridLote = produtos_ui::NovaGrade(p, ModeloLote, "GridLote");
    l->addWidget(GridLote);
    m_edLote = {Incluir3, Alterar3, Excluir3, Salvar3, Abandonar3, GridLote, false, 0, Decimal()};
    alternaLinha(m_edLote, false);
    connect(Incluir3, &QPushButton::clicked, this, [this] {
        // Applied again before the fields are filled, and the quantity set below repeats its 1
        // because a serial number stands for one piece.
        AjustarModoArma();
        lote->clear();
        validade_lote->clear();
        qtd_lote->setText(m_param.controlaArma ? QStringLiteral("1") : QString());
        alternaLinha(m_edLote, true);
        lote->setFocus();
    });
    connect(Alterar3, &QPushButton::clicked, this, [this] {
        const int linha = linhaAAlterar(GridLote);
        if (linha < 0) return;
        lote->setText(ModeloLote->Valor(linha, QStringLiteral("lote")).toString());
        // A batch without an expiry has no valid date here and its text comes out empty.
        validade_lote->setText(ModeloLote->Valor(linha, QStringLiteral("validade")).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        const Decimal q = Decimal::fromString(ModeloLote->Valor(linha, QStringLiteral("qtd")).toString());
        qtd_lote->setText(texto(q));
        alternaLinha(m_edLote, true, false);
        // As on the grid page, the quantity seen and the key are set after alternaLinha has
        // cleared them.
        m_edLote.vista = q;
        m_edLote.pk = ModeloLote->Valor(linha, QStringLiteral("pk")).toLongLong();
        qtd_lote->setFocus();
    });
    connect(Abandonar3, &QPushButton::clicked, this, [this] { alternaLinha(m_edLote, false); });
    connect(Salvar3, &QPushButton::clicked, this, [this] { SalvarLote(); });
    connect(Excluir3, &QPushButton::clicked, this, [this] {
        const int linha = linhaAExcluir(GridLote, QStringLiteral("Nenhum Registro Selecionado Para ExcluSão !"),
                                           QStringLiteral("Deseja realmente excluir este registro?"));
        if (linha < 0) return;
        // Marks that batch quantities may have changed, so that leaving this page for the first
        // two, or closing the window, compares them with the stock.
        Controle_Alterado_incluido_Delete = true;
        const QString r = grade::ExcluirLote(m_db, ModeloLote->Valor(linha, QStringLiteral("pk")).toInt());
        if (!r.isEmpty()) funcoes::Alerta(r);
        recarregarPaginas();
    });
    return p;
}

// Reworks the page novaLista made for the gallery: its grid is hidden and replaced by picture
// cards, an enlarged picture and four navigation buttons. The hidden grid still provides the
// current row that the page's delete button uses.
void TFrmCadastroProdutos::montarGaleria()
{
    Lista* l = ListaGaleria;
    auto* v = qobject_cast<QVBoxLayout*>(l->pagina->layout());
    // the rows stay behind the cards: the delete acts on the card shown, as on its row
    l->grade->hide();
    auto* corpo = new QHBoxLayout;
    CartoesGaleria = new QListWidget(l->pagina);
    CartoesGaleria->setObjectName(QStringLiteral("CartoesGaleria"));
    CartoesGaleria->setViewMode(QListView::IconMode);
    CartoesGaleria->setIconSize(QSize(103, 83));
    CartoesGaleria->setMovement(QListView::Static);
    CartoesGaleria->setResizeMode(QListView::Adjust);
    CartoesGaleria->setSpacing(6);
    corpo->addWidget(CartoesGaleria, 1);
    auto* direita = new QVBoxLayout;
    ImagemGaleria = new QLabel(l->pagina);
    ImagemGaleria->setObjectName(QStringLiteral("ImagemGaleria"));
    ImagemGaleria->setFixedSize(206, 166);
    ImagemGaleria->setFrameShape(QFrame::Box);
    ImagemGaleria->setAlignment(Qt::AlignCenter);
    ImagemGaleria->setWordWrap(true);
    ImagemGaleria->setContextMenuPolicy(Qt::CustomContextMenu);
    direita->addWidget(ImagemGaleria);
    // first, previous, next and last card
    auto* navegador = new QWidget(l->pagina);
    navegador->setObjectName(QStringLiteral("NavegadorGaleria"));
    auto* botoes = new QHBoxLayout(navegador);
    botoes->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* nome;
        const char* texto;
        const char* dica;
    } passos[] = {{"PrimeiraImagem", "|<", "Clique aqui para ir na primeira imagem."},
                  {"ImagemAnterior", "<", "Clique aqui para voltar."},
                  {"ProximaImagem", ">", "Clique aqui para avançar."},
                  {"UltimaImagem", ">|", "Clique aqui para ir na última imagem."}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(navegador);
        b->setObjectName(QString::fromLatin1(passos[i].nome));
        b->setText(QString::fromLatin1(passos[i].texto));
        b->setToolTip(QString::fromUtf8(passos[i].dica));
        botoes->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] {
            const int n = CartoesGaleria->count();
            if (n == 0) return;
            // With no card chosen the current row is -1; counting from 0 makes "next" go to the
            // second card and "previous" stay on the first.
            const int atual = std::max(CartoesGaleria->currentRow(), 0);
            // The index of the button decides the step. With 5 cards and the last one (4) current,
            // "next" gives min(5, 4) = 4 and stays there, and "previous" gives 3.
            const int destino = i == 0 ? 0 : i == 1 ? std::max(atual - 1, 0) : i == 2 ? std::min(atual + 1, n - 1) : n - 1;
            CartoesGaleria->setCurrentRow(destino);
        });
    }
    direita->addWidget(navegador);
    direita->addStretch(1);
    corpo->addLayout(direita);
    v->addLayout(corpo, 1);
    connect(CartoesGaleria, &QListWidget::currentRowChanged, this, &TFrmCadastroProdutos::mostrarCartaoGaleria);
    // the box's menu inserts a picture, as " &Incluir" does
    connect(ImagemGaleria, &QWidget::customContextMenuRequested, this, [this, l](const QPoint& p) {
        QMenu menu(ImagemGaleria);
        QAction* inserir = menu.addAction(QStringLiteral("Inserir imagem..."));
        // The menu entry presses the page's own include button, so both ways run the same code; it
        // is offered only while that button can be pressed.
        inserir->setEnabled(l->salvar && l->salvar->isEnabled());
        connect(inserir, &QAction::triggered, l->salvar, &QPushButton::click);
        produtos_ui::servicos().menuContexto(menu, ImagemGaleria->mapToGlobal(p));
    });
    // Starts with no card, which shows the hint text in the picture box.
    mostrarCartaoGaleria(-1);
}

// Fills the cards with the product's pictures and shows the first. Code 0 empties them, which
// recarregarPaginas uses when the gallery is not the page in view.
void TFrmCadastroProdutos::carregarGaleria(qint64 codigo)
{
    m_galeriaLida = true;
    // Clearing and adding items moves the current row, and each move would redraw the large
    // picture; the signals are held back and the picture is shown once at the end.
    QSignalBlocker b(CartoesGaleria);
    CartoesGaleria->clear();
    if (codigo != 0)
        for (const foto::ImagemGaleria& i : foto::ImagensGaleria(m_db, codigo)) {
            QPixmap p;
            p.loadFromData(i.foto);
            auto* cartao = new QListWidgetItem(QIcon(p), QStringLiteral("Imagem %1").arg(i.numero), CartoesGaleria);
            // UserRole keeps the picture's key, used to find its row in the hidden grid, and
            // UserRole + 1 keeps the original bytes, used to draw the large picture at better
            // quality than the icon.
            cartao->setData(Qt::UserRole, i.chave);
            cartao->setData(Qt::UserRole + 1, i.foto);
        }
    if (CartoesGaleria->count() > 0) CartoesGaleria->setCurrentRow(0);
    // With no cards the current row is -1, which brings the hint back.
    mostrarCartaoGaleria(CartoesGaleria->currentRow());
}

void TFrmCadastroProdutos::mostrarCartaoGaleria(int cartao)
{
    QPixmap p;
    if (cartao >= 0) p.loadFromData(CartoesGaleria->item(cartao)->data(Qt::UserRole + 1).toByteArray());
    // No card, and bytes that cannot be read as a picture, both end here with the hint in place of
    // an image.
    if (p.isNull()) {
        ImagemGaleria->setPixmap(QPixmap());
        ImagemGaleria->setText(QStringLiteral("(Clique com o botão direito do mouse para inserir uma imagem)"));
    } else {
        ImagemGaleria->setPixmap(p.scaled(ImagemGaleria->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    // the row behind the card becomes the current one (the one " &Excluir" deletes)
    if (cartao < 0) return;
    const QVariant chave = CartoesGaleria->item(cartao)->data(Qt::UserRole);
    Lista* l = ListaGaleria;
    // The card and the row are matched by key, so they need not be in the same order.
    for (int r = 0; r < l->modelo->rowCount(); ++r)
        if (l->modelo->Valor(r, l->chave).toLongLong() == chave.toLongLong()) {
            l->grade->selectRow(r);
            l->grade->setCurrentIndex(l->modelo->index(r, 0));
            break;
        }
}

// Builds a list page from its type: an editor for each column named, a save button when a save
// function is given, a delete button when the type has a table, and a grid. The suppliers,
// conversions, history and gallery pages are made this way, and recarregarPaginas refreshes them
// all through m_listas.
TFrmCadastroProdutos::Lista* TFrmCadastroProdutos::novaLista(QWidget* pai, const QStringList& editores,
                                                             paginas_cadastro::Lista tipo, std::function<QString(Lista&)> gravar)
{
    auto lista = std::make_unique<Lista>();
    // The handlers capture this pointer. It stays valid after the move into m_listas, because
    // moving the unique_ptr does not move the object it owns.
    Lista* l = lista.get();
    l->pagina = new QWidget(pai);
    l->tipo = tipo;
    l->sql = paginas_cadastro::ConsultaDaLista(tipo);
    l->chave = paginas_cadastro::ChaveDaLista(tipo);
    const QString tabela = paginas_cadastro::TabelaDaLista(tipo);
    auto* v = new QVBoxLayout(l->pagina);
    auto* topo = new QHBoxLayout;
    for (const QString& e : editores) {
        auto* ed = new QLineEdit(l->pagina);
        ed->setObjectName(e);
        ed->setPlaceholderText(pesquisa::Legenda(e));
        l->editores[e] = ed;
        topo->addWidget(ed);
    }
    if (gravar) {
        l->salvar = botao(l->pagina, "salvarLista", editores.isEmpty() ? " &Incluir" : "&Salvar");
        topo->addWidget(l->salvar);
        connect(l->salvar, &QPushButton::clicked, this, [this, l, gravar] {
            // A row needs a product to belong to; during an inclusion the code is still 0, so
            // nothing is written.
            if (CodigoAtual() == 0) return;
            try {
                // An empty answer goes on to clear the editors and read the pages again. A refusal
                // or an exception returns earlier and leaves the typed row on screen.
                const QString r = gravar(*l);
                if (!r.isEmpty()) {
                    funcoes::Alerta(r);
                    return;
                }
            } catch (const std::exception& e) {
                // saved again over one that stands, the row would be listed twice
                ErroAoIncluir(e, QStringLiteral("a linha era gravada"), QStringLiteral("ela foi incluída"),
                              QStringLiteral("a lista desta página"));
                return;
            }
            for (auto& [n, ed] : l->editores) ed->clear();
            recarregarPaginas();
        });
    }
    if (!tabela.isEmpty()) {
        l->excluir = botao(l->pagina, "excluirLista", "&Excluir");
        topo->addWidget(l->excluir);
        connect(l->excluir, &QPushButton::clicked, this, [this, l] {
            const int linha = linhaAExcluir(l->grade, QStringLiteral("Nenhum registro selecionado para exclusão!"),
                                               QStringLiteral("Deseja realmente excluir o registro selecionado?"));
            if (linha < 0) return;
            // The row is deleted by the key column of its type, read from the current row of the
            // model.
            paginas_cadastro::ExcluirDaLista(m_db, l->tipo, l->modelo->Valor(linha, l->chave));
            recarregarPaginas();
        });
    }
    v->addLayout(topo);
    l->modelo = new ModeloPesquisa(m_db, this);
    l->grade = produtos_ui::NovaGrade(l->pagina, l->modelo, "GridLista");
    v->addWidget(l->grade, 1);
    m_listas.push_back(std::move(lista));
    return l;
}

// Shows the pharmacy fields for segment 4 and hides them for the others. Their rows are looked up
// in the first form, so each name in the list has to be declared on page 0. A hidden field stays
// in m_campos and is loaded and saved like the rest.
void TFrmCadastroProdutos::DefinirRamoAtividade(int ramo)
{
    static const char* farmacia[] = {"medicamento_generico", "controlado", "insumo", "classe_terapeutica", "fp",
                                     "preco_farmaciapopular", "qtd_fracionada", "nrm", "apresentacao", "codigo_abc"};
    for (const char* c : farmacia)
        if (QWidget* w = Campo(QString::fromLatin1(c))) m_formas[0]->setRowVisible(w, ramo == 4);
    m_ramo = ramo;
    mostrarColunasGrade();
}

// Lets the alter and delete buttons act on the product highlighted in the search grid. Elsewhere,
// or during an edit, the loaded product stays; a product already loaded is not read again.
void TFrmCadastroProdutos::carregarLinhaDaGrade()
{
    if (Paginas->currentIndex() != PaginaPesquisa || EmEdicao()) return;
    const QModelIndex i = GridTable->currentIndex();
    if (!i.isValid()) return;
    const qint64 codigo = Produtos->Valor(i.row(), QStringLiteral("codigo")).toLongLong();
    if (codigo != 0 && codigo != CodigoAtual()) Carregar(codigo);
}

void TFrmCadastroProdutos::mostrarColunasGrade()
{
    for (int c = 0; c < Produtos->columnCount(); ++c) {
        // The edit role gives the column's name, which is what the declared columns are compared
        // with, while the display shows the caption set by DefinirTitulo.
        const QString nome = Produtos->headerData(c, Qt::Horizontal, Qt::EditRole).toString();
        // A column is shown when ColunasGradeCadastro declares it. The pharmacy column is then
        // decided by the segment alone, overriding that result.
        bool mostrar = false;
        for (const pesquisa::ColunaGrade& g : pesquisa::ColunasGradeCadastro()) mostrar = mostrar || nome == QLatin1String(g.coluna);
        if (nome == QLatin1String("apresentacao")) mostrar = m_ramo == 4;  // the pharmacy's column
        GridTable->setColumnHidden(c, !mostrar);
    }
}

// Null is a normal answer: the field may be missing from the table or switched off by a setting,
// so callers test it.
QWidget* TFrmCadastroProdutos::Campo(const QString& coluna) const
{
    auto it = m_campos.find(coluna);
    return it == m_campos.end() ? nullptr : it->second;
}

// Puts a value into a field's control; a column without one is ignored. setText and setChecked do
// not raise textEdited, so loading a record does not start the upper-casing or the price
// calculation attached to typing.
void TFrmCadastroProdutos::Definir(const QString& coluna, const QVariant& valor)
{
    QWidget* w = Campo(coluna);
    const DefCampo* d = definicao(coluna);
    if (!w || !d) return;
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // A boolean true turns into the text "true" and matches after upper-casing; a null value
        // gives an empty text, which unchecks the box.
        const QString t = valor.toString().trimmed().toUpper();
        c->setChecked(d->tipo == Tipo::KP ? t == QLatin1String("K")
                                          : (t == QLatin1String("S") || t == QLatin1String("TRUE") || t == QLatin1String("1")));
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(textoDoValor(coluna, valor));
    }
}

// Decimals shown by a field. With the setting at 3, custo shows three and preco_gelado two; a
// setting outside 2 to 5 is ignored and gives two everywhere.
int TFrmCadastroProdutos::casasDoCampo(const char* coluna) const
{
    static const char* const comCasas[] = {"estoque", "custo", "preco_vista", "preco_prazo"};
    for (const char* c : comCasas)
        if (qstrcmp(c, coluna) == 0 && m_param.casasDecimais >= 2 && m_param.casasDecimais <= 5)
            return m_param.casasDecimais;
    return 2;
}

// Gives the text a field shows for a value. Salvar calls it again with the value first read and
// compares it with the field's text to find untouched fields, so the same value must give the same
// text both times.
QString TFrmCadastroProdutos::textoDoValor(const QString& coluna, const QVariant& valor) const
{
    const DefCampo* d = definicao(coluna);
    if (!d || valor.isNull()) return {};
    if (d->tipo == Tipo::Numero) {
        const Decimal n = Decimal::fromString(valor.toString());
        if (auto* v = qobject_cast<funcoes::EditorValor*>(Campo(coluna))) {
            // a price worked out of a cost or margin no money holds (a barcode read into the cost) is
            // shown as it came, for the save to name its field, rather than failing the typing
            try {
                return n.toCurrency().toStringBR(v->Casas(), true);
            } catch (const std::overflow_error&) {
                return n.toStringBR(v->Casas());
            }
        }
        // The stock is no amount editor but follows the same decimals setting; other plain numbers
        // are shown in their shortest form.
        if (qstrcmp(d->coluna, "estoque") == 0 && m_param.casasDecimais >= 2 && m_param.casasDecimais <= 5)
            return n.toStringBR(m_param.casasDecimais);
        return texto(n);
    }
    if (valor.metaType().id() == QMetaType::QDate) return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return valor.toString();
}

// The reverse of Definir: turns what a control shows into the value to store. Salvar checks the
// texts beforehand, so here a date or number is converted without a test.
QVariant TFrmCadastroProdutos::valorDoCampo(const QString& coluna) const
{
    QWidget* w = Campo(coluna);
    const DefCampo* d = definicao(coluna);
    if (!w || !d) return {};
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        switch (d->tipo) {
        case Tipo::KP: return c->isChecked() ? QStringLiteral("K") : QStringLiteral("P");
        case Tipo::Bool: return c->isChecked();
        default: return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
        }
    }
    const QString t = static_cast<QLineEdit*>(w)->text().trimmed();
    // An empty field is a null, not an empty text, so it is written as null and compares equal to
    // a stored null.
    if (t.isEmpty()) return QVariant(QMetaType(QMetaType::QString));
    // Tested before the number type, because amount fields are declared as numbers too and hold
    // their value in the editor.
    if (auto* v = qobject_cast<funcoes::EditorValor*>(w)) return QVariant::fromValue(Decimal::fromCurrency(v->Valor()));
    if (d->tipo == Tipo::Numero) return QVariant::fromValue(Decimal::fromString(t));
    if (d->tipo == Tipo::Data) return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (d->tipo == Tipo::Inteiro) return t.toLongLong();
    return t;
}

// Gives zero for an empty field and for one that does not hold a decimal, so a blank price and a
// price of 0 look the same to the callers.
Decimal TFrmCadastroProdutos::decimalDoCampo(const QString& coluna) const
{
    const QVariant v = valorDoCampo(coluna);
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>() : Decimal();
}

// The loaded product's code, or 0 when there is none. It is also 0 during an inclusion, because
// Incluir empties m_carregado; the code being typed is not seen here.
qint64 TFrmCadastroProdutos::CodigoAtual() const
{
    return m_carregado.value(QStringLiteral("codigo")).toLongLong();
}

// There is no separate flag for the edit state: habilitaBotoes changes it by flipping the save
// button.
bool TFrmCadastroProdutos::EmEdicao() const { return salvar->isEnabled(); }

// Replaces the record shown. A code without a record leaves m_carregado empty, so the fields go
// blank and CodigoAtual becomes 0; Excluir relies on this by loading 0 after a deletion.
void TFrmCadastroProdutos::Carregar(qint64 codigo)
{
    const std::optional<QSqlRecord> linha = paginas_cadastro::LerProduto(m_db, codigo);
    m_carregado.clear();
    m_imagem.clear();
    m_imagemMudou = false;
    if (linha) {
        const QSqlRecord& r = *linha;
        // The names are stored in lower case, since the rest of the form looks the values up by
        // the lower-case column names of kCampos.
        for (int i = 0; i < r.count(); ++i) m_carregado.insert(r.fieldName(i).toLower(), r.value(i));
        m_imagem = m_carregado.value(QStringLiteral("imagem")).toByteArray();
    }
    for (const auto& [coluna, w] : m_campos) Definir(coluna, m_carregado.value(coluna));
    QPixmap px;
    if (!m_imagem.isEmpty()) px.loadFromData(m_imagem);
    m_foto->setPixmap(px);
    // Comes last because the side pages take the code and the settings of the product from
    // m_carregado.
    recarregarPaginas();
}

// Brings the side pages in line with m_carregado: which tabs are open, the charts, the lists, the
// grid, the batches and the kit. The record itself is not read again, so a change that moves the
// stock or the prices needs Carregar instead.
void TFrmCadastroProdutos::recarregarPaginas()
{
    const qint64 codigo = CodigoAtual();
    const bool temCodigo = codigo != 0;
    for (int p : {PaginaFornecedor, PaginaGrafico, PaginaConversao}) Paginas->setTabEnabled(p, temCodigo);
    // These tabs follow the stored record, not the boxes on screen: ticking "Controlar Grade?"
    // opens the page once the product has been saved.
    const auto sn = [this](const char* c) { return m_carregado.value(QString::fromLatin1(c)).toString() == QLatin1String("S"); };
    Paginas->setTabEnabled(PaginaGrade, temCodigo && sn("controlar_grade"));
    Paginas->setTabEnabled(PaginaLote, temCodigo && sn("controlar_lote"));
    cxPageControl2->setTabEnabled(3, sn("usa_tabela_preco"));
    cxPageControl2->setTabEnabled(4, m_carregado.value(QStringLiteral("tipo")).toString().trimmed() == QLatin1String("K"));
    const auto valor = [this](const char* c) {
        const QVariant v = m_carregado.value(QString::fromLatin1(c));
        // A missing price or stock is drawn as 0 in the charts.
        return v.isNull() ? QStringLiteral("0") : texto(Decimal::fromString(v.toString()));
    };
    const QString nome = m_carregado.value(QStringLiteral("nome")).toString();
    GraficoPrecos->Definir(nome, {{QStringLiteral("Custo"), valor("custo")},
                                  {QStringLiteral("A Vista"), valor("preco_vista")},
                                  {QStringLiteral("A Prazo"), valor("preco_prazo")}});
    GraficoEstoque->Definir(nome, {{QStringLiteral("Ponto de Pedido"), valor("ponto_pedido")},
                                   {QStringLiteral("Estoque"), valor("estoque")}});
    carregarTabelaPreco();
    for (const auto& l : m_listas) {
        if (temCodigo) l->modelo->Pesquisar(consulta(l->sql, codigo, l->chave));
        else l->modelo->Limpar();
    }
    // the gallery's cards (every picture's bytes) are read when its page is the one shown; until
    // then it stands empty
    const bool galeria = cxPageControl2->currentWidget() == ListaGaleria->pagina;
    carregarGaleria(galeria ? codigo : 0);
    // Set again after the call, since carregarGaleria marks the gallery as read even when it was
    // only emptied with code 0; false here makes the tab's handler read it on opening.
    m_galeriaLida = galeria;
    if (!temCodigo) {
        ModeloGrade->Limpar();
        ModeloLote->Limpar();
        ModeloKit->Limpar();
        return;
    }
    using paginas_cadastro::ConsultaDaLista;
    ModeloGrade->Pesquisar(consulta(ConsultaDaLista(paginas_cadastro::Lista::Grade), codigo));
    ModeloLote->Pesquisar(consulta(ConsultaDaLista(paginas_cadastro::Lista::Lotes), codigo));
    // Repeated after the search because it hides the expiry column, which it can find only once
    // the model has its columns.
    AjustarModoArma();
    ModeloKit->Pesquisar(consulta(ConsultaDaLista(paginas_cadastro::Lista::Kit), codigo));
    // The key is hidden from the user but stays in the model, where the kit's alter and delete
    // handlers read it.
    if (const int c = ModeloKit->Coluna(QStringLiteral("pk")); c >= 0) GridKit->setColumnHidden(c, true);
    // Sizes and colours are read once, with the first product loaded, and kept. The blank first
    // entry carries no data, which SalvarGrade reads as not chosen, and its presence makes the
    // count differ from 0 afterwards.
    if (tamanho->count() == 0) {
        tamanho->addItem(QString(), QVariant());
        for (const paginas_cadastro::Opcao& t : paginas_cadastro::Tamanhos(m_db)) tamanho->addItem(t.nome, t.codigo);
        // The colours with their pictures (a colour without a readable picture shows its name only).
        cor->addItem(QString(), QVariant());
        cor->setIconSize(QSize(24, 16));
        for (const paginas_cadastro::Opcao& c : paginas_cadastro::Cores(m_db)) {
            QPixmap imagem;
            if (!c.imagem.isEmpty()) imagem.loadFromData(c.imagem);
            if (imagem.isNull()) cor->addItem(c.nome, c.codigo);
            else cor->addItem(QIcon(imagem), c.nome, c.codigo);
        }
    }
}

// Turns the batch page into a serial number page when the station controls firearms, and does
// nothing otherwise. It sets fixed values, so calling it again after each search does no harm.
void TFrmCadastroProdutos::AjustarModoArma()
{
    if (!m_param.controlaArma) return;
    // Serial numbers: one firearm a row, no expiry.
    lbLote->setText(QStringLiteral("Numero de Série"));
    lbValidade->hide();
    validade_lote->hide();
    qtd_lote->setText(QStringLiteral("1"));
    qtd_lote->setReadOnly(true);
    ModeloLote->DefinirTitulo(QStringLiteral("lote"), QStringLiteral("Numero de Série"));
    if (const int c = ModeloLote->Coluna(QStringLiteral("validade")); c >= 0) GridLote->setColumnHidden(c, true);
    if (auto* c = qobject_cast<QCheckBox*>(Campo(QStringLiteral("controlar_lote")))) c->setText(QStringLiteral("Controlar Arma? "));
}

// Flips the main buttons between viewing and editing. It reverses whatever state they are in, so
// it must run exactly once on entering and once on leaving an edit; a second call would undo the
// first.
void TFrmCadastroProdutos::habilitaBotoes()
{
    CodProd = valorDoCampo(QStringLiteral("codigo")).toString();
    for (QPushButton* b : {incluir, alterar, salvar, abandonar}) b->setEnabled(!b->isEnabled());
    // When the station forbids deletion the button stays disabled, outside the flipping.
    if (!m_param.desabilitaExcluir) excluir->setEnabled(!excluir->isEnabled());
}

void TFrmCadastroProdutos::habilitaComponentes(bool sim)
{
    for (const auto& [coluna, w] : m_campos) w->setEnabled(sim);
    if (sim) {
        // With a grid or batch control the total comes from those quantities, so the stock field
        // is closed to typing.
        const bool porCelula = valorDoCampo(QStringLiteral("controlar_grade")).toString() == QLatin1String("S") ||
                               valorDoCampo(QStringLiteral("controlar_lote")).toString() == QLatin1String("S");
        if (QWidget* e = Campo(QStringLiteral("estoque"))) e->setEnabled(!porCelula);
    }
    // Comes after the loop: it decides on the container code by whether its check box is enabled,
    // which the loop has just set.
    aplicaVasilhame();
}

// Opens the container code and its button while a container product is being edited, and clears
// the code when the box is unticked during an edit. Outside an edit the stored code stays visible.
void TFrmCadastroProdutos::aplicaVasilhame()
{
    auto* flag = qobject_cast<QCheckBox*>(Campo(QStringLiteral("vasilhame")));
    QWidget* codigo = Campo(QStringLiteral("codigo_vasilhame"));
    if (!flag || !codigo) return;
    // the container look-up is open only while editing a container product
    const bool editando = flag->isEnabled();  // the record's controls are enabled while editing
    codigo->setEnabled(editando && flag->isChecked());
    if (pesquisaVasilhame) pesquisaVasilhame->setEnabled(codigo->isEnabled());
    if (editando && !flag->isChecked())
        if (auto* e = qobject_cast<QLineEdit*>(codigo)) e->clear();
}

// Changes the page from code, past the handler that refuses changes during an edit and starts the
// quantity check. As that handler leaves early, the previous page has to be recorded here.
void TFrmCadastroProdutos::abrirPagina(int indice)
{
    m_trocandoPagina = true;
    Paginas->setCurrentIndex(indice);
    m_paginaAnterior = indice;
    m_trocandoPagina = false;
}

// Opens an inclusion with blank fields and the usual starting values. Emptying m_carregado makes
// CodigoAtual 0, which closes the row pages to writing and lets Abandonar go back to a blank form.
void TFrmCadastroProdutos::Incluir()
{
    abrirPagina(PaginaCadastro);
    cxPageControl2->setCurrentIndex(0);
    m_carregado.clear();
    m_imagem.clear();
    m_imagemMudou = false;
    m_foto->setPixmap(QPixmap());
    // Every field is blanked before the starting values are set, as this loop would wipe them.
    for (const auto& [coluna, w] : m_campos) Definir(coluna, QVariant());
    Definir(QStringLiteral("estoque"), QStringLiteral("0"));
    Definir(QStringLiteral("un"), QStringLiteral("UN"));
    Definir(QStringLiteral("codigo_perfil_fiscal"), 1);
    Definir(QStringLiteral("codigo_perfil_fiscal_sat"), 1);
    Definir(QStringLiteral("ativo"), true);
    Definir(QStringLiteral("classifica_origem"), QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3 a 5;"));
    nFlagAlterar = false;
    habilitaBotoes();
    habilitaComponentes(true);
    salvar->setToolTip(QStringLiteral("Salvar inclusão Do novo Registro"));
    abandonar->setToolTip(QStringLiteral("Abandonar inclusão Do novo Registro"));
    // A new product has no earlier stock to compare with.
    Estoque_ant = Decimal();
    Justificativa.clear();
    if (QWidget* c = Campo(QStringLiteral("codigo"))) {
        c->setFocus();
        // a page left scrolled to its foot shows again the field the cursor is in
        for (QWidget* p = c->parentWidget(); p; p = p->parentWidget())
            if (auto* rolagem = qobject_cast<QScrollArea*>(p)) {
                rolagem->ensureWidgetVisible(c);
                break;
            }
    }
}

// Opens the loaded product for alteration. It can return without doing so, when the manager is
// refused or no product is loaded, and callers that go on working test EmEdicao.
void TFrmCadastroProdutos::Alterar()
{
    if (m_param.pedirSenhaAlterar) {
        if (!produtos_ui::servicos().verificaUsuarioGerente()) {
            incluir->setFocus();
            return;
        }
        produtos_ui::servicos().logGerente(QStringLiteral("Botão Alterar Produto"), QStringLiteral("Cadastro de Produtos"));
    }
    if (CodigoAtual() == 0) {
        funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
        return;
    }
    // The stock as it was read. Salvar sends it along with the new one, and it is what
    // estoqueLiberado and the justification compare with.
    Estoque_ant = Decimal::fromString(m_carregado.value(QStringLiteral("estoque")).toString());
    // An approval given in an earlier alteration does not carry over to this one.
    m_estoqueLiberado.reset();
    nFlagAlterar = true;
    abrirPagina(PaginaCadastro);
    habilitaBotoes();
    habilitaComponentes(true);
    salvar->setToolTip(QStringLiteral("Salvar Alteração Do Registro Atual"));
    abandonar->setToolTip(QStringLiteral("Abandonar Alteração Do Registro Atual"));
    Justificativa.clear();
}

// Checks and stores the record, and returns true only once it is stored and shown again. The order
// is format and limits, the registration rules, the manager's approval, the focused code, the
// justification, then the write. Each refusal returns false with the edit still open and, where a
// field is at fault, the focus on it or its page.
bool TFrmCadastroProdutos::Salvar()
{
    if (!EmEdicao()) return false;
    for (const auto& [coluna, w] : m_campos) {
        auto* e = qobject_cast<QLineEdit*>(w);
        const DefCampo* def = definicao(coluna);
        if (!e || def->somenteLeitura || e->text().trimmed().isEmpty()) continue;
        if (auto* v = qobject_cast<funcoes::EditorValor*>(e)) {
            // An amount has a check of its own, which covers both reading and range, so the plain
            // text tests below are skipped.
            if (!funcoes::ConferirValores({v})) return false;
            continue;
        }
        const QString t = e->text().trimmed();
        bool ok = true;
        if (def->tipo == Tipo::Data) ok = QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid();
        else if (def->tipo == Tipo::Inteiro) t.toLongLong(&ok);
        else if (def->tipo == Tipo::Numero) Decimal::fromString(t, &ok);
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Valor inválido em \"%1\": %2").arg(QString::fromUtf8(def->legenda).trimmed(), t));
            e->setFocus();
            return false;
        }
        // a code read into a field its column cannot hold (the unit, a margin): named here, not
        // refused by the server in its own words
        if (def->tipo != Tipo::Data)
            if (const QString fora = funcoes::ConferirLimite(funcoes::LimiteDe(m_db, QStringLiteral("produtos"), coluna), t,
                                                             QString::fromUtf8(def->legenda).trimmed());
                !fora.isEmpty()) {
                cxPageControl2->setCurrentIndex(def->pagina);
                funcoes::Alerta(fora);
                e->setFocus();
                return false;
            }
    }
    const QString codigoTexto = valorDoCampo(QStringLiteral("codigo")).toString();
    // The rules work on plain values, not on the controls. codProd carries the code of the product
    // being altered and stays empty for a new one.
    cadastro::DadosVerificacao d;
    d.inclusao = !nFlagAlterar;
    d.codigoAutomatico = cod_automatico->isChecked();
    d.codigo = codigoTexto;
    d.codProd = nFlagAlterar ? QString::number(CodigoAtual()) : QString();
    d.nome = valorDoCampo(QStringLiteral("nome")).toString();
    d.un = valorDoCampo(QStringLiteral("un")).toString();
    d.ncm = valorDoCampo(QStringLiteral("ncm")).toString();
    d.perfilSat = valorDoCampo(QStringLiteral("codigo_perfil_fiscal_sat")).toString();
    d.custo = decimalDoCampo(QStringLiteral("custo"));
    const cadastro::Recusa r =
        cadastro::VerificaGravacao(d, m_param, [this](const QString& c) { return cadastro::CodigoExiste(m_db, c); });
    if (!r.vazia()) {
        // The refusal names its page and field; the page is opened before the focus is set, as a
        // field on a hidden tab cannot show it.
        if (r.pagina == QLatin1String("Fiscal")) cxPageControl2->setCurrentIndex(2);
        else if (r.pagina == QLatin1String("Geral")) cxPageControl2->setCurrentIndex(0);
        if (r.verificar) funcoes::Aviso(r.mensagem, QStringLiteral("verificar"));
        else funcoes::Alerta(r.mensagem);
        if (QWidget* w = Campo(r.campo)) w->setFocus();
        return false;
    }
    // a save pressed with the focus still in a field comes before that field's own check
    if (!estoqueLiberado()) {
        if (QWidget* w = Campo(QStringLiteral("estoque"))) w->setFocus();
        return false;
    }
    // The other codes were checked when they were left; the one with the focus has not been, since
    // a shortcut saves without moving it.
    for (const QString& col : kCodigosConferidos)
        if (QApplication::focusWidget() == Campo(col) && !codigoConferido(col)) return false;
    const Decimal estoque = decimalDoCampo(QStringLiteral("estoque"));
    // Both sides are brought to the stock's own quantity form first, so a difference that form
    // does not keep does not count as a change.
    const bool estoqueMudou = UFuncoesProdutos::QuantidadeEstoque(estoque) != UFuncoesProdutos::QuantidadeEstoque(Estoque_ant);
    if (m_param.informarJustificativa && nFlagAlterar && estoqueMudou) {
        QString j;
        if (!produtos_ui::servicos().entrada(this, QStringLiteral("Justificativa"), QStringLiteral("Digite aqui"), &j))
            return false;
        const cadastro::Recusa rj = cadastro::VerificaJustificativa(j);
        if (!rj.vazia()) {
            funcoes::Alerta(rj.mensagem);
            return false;
        }
        Justificativa = j;
    }
    cadastro::Gravacao g;
    g.inclusao = !nFlagAlterar;
    // While altering, the code is the one loaded, whatever the code field shows.
    g.codigo = nFlagAlterar ? CodigoAtual() : codigoTexto.toLongLong();
    g.estoqueAnterior = Estoque_ant;
    g.estoque = estoque;
    g.justificativa = Justificativa;
    // Collects the columns to write. An inclusion sends each column that has a control, apart from
    // those skipped below; an alteration sends those whose value differs from the one loaded.
    for (const auto& [coluna, w] : m_campos) {
        const DefCampo* def = definicao(coluna);
        // the code, the stock (through the stock service), the generated reference and the last sale
        // are never written from the record
        if (coluna == QLatin1String("codigo") || coluna == QLatin1String("estoque") ||
            coluna == QLatin1String("referencia1") || coluna == QLatin1String("ultima_saida") ||
            coluna == QLatin1String("data_cadastro"))
            continue;
        const QVariant novo = valorDoCampo(coluna);
        const QVariant antigo = m_carregado.value(coluna);
        // a value shown as it was read is not written back (a stored price with more decimals
        // than the field shows keeps them)
        auto* linhaCampo = qobject_cast<QLineEdit*>(w);
        // A price stored as 2.3456 and shown as 2,35 still has the text it was loaded with, so it
        // is left out and the stored decimals survive.
        if (nFlagAlterar && linhaCampo && !antigo.isNull() && linhaCampo->text() == textoDoValor(coluna, antigo)) continue;
        bool igual;
        // The comparison follows the type: decimals by value, so 10.50 equals 10.5, booleans as
        // booleans, and the rest by text, where two nulls are equal and a null differs from a
        // value.
        if (novo.metaType() == QMetaType::fromType<Decimal>())
            igual = !antigo.isNull() && Decimal::fromString(antigo.toString()) == novo.value<Decimal>();
        else if (def->tipo == Tipo::Bool)
            igual = !antigo.isNull() && antigo.toBool() == novo.toBool();
        else
            igual = (novo.isNull() && antigo.isNull()) || (!antigo.isNull() && antigo.toString().trimmed() == novo.toString());
        if (!igual || !nFlagAlterar) g.colunas.emplace_back(coluna, novo);
    }
    // clearing "Vasilhame ?" clears the container
    if (Campo(QStringLiteral("vasilhame")) && Campo(QStringLiteral("codigo_vasilhame")) &&
        !complementos::Vasilhame(valorDoCampo(QStringLiteral("vasilhame")).toBool(), 0)) {
        for (auto& [c, v] : g.colunas)
            if (c == QLatin1String("codigo_vasilhame")) v = QVariant(QMetaType(QMetaType::LongLong));
        if (!m_carregado.value(QStringLiteral("codigo_vasilhame")).isNull() && nFlagAlterar)
            g.colunas.emplace_back(QStringLiteral("codigo_vasilhame"), QVariant(QMetaType(QMetaType::LongLong)));
    }
    // The picture is written only when it was replaced during this edit.
    if (m_imagemMudou) g.colunas.emplace_back(QStringLiteral("imagem"), m_imagem);
    // The question is asked before the write, so its answer goes in the same call as the product.
    if (nFlagAlterar &&
        kits::PrecisaAtualizarKits(m_db, g.codigo, decimalDoCampo(QStringLiteral("preco_vista")),
                                   decimalDoCampo(QStringLiteral("preco_prazo")), decimalDoCampo(QStringLiteral("custo"))))
        g.atualizarKits = funcoes::Pergunta(
            QStringLiteral("Este produto Faz parte de Kits de Produtos, Deseja atualizar o preço dele no Kit?"));
    try {
        const cadastro::ResultadoGravacao res = cadastro::GravarProduto(m_estoque, m_param, g);
        cxPageControl2->setCurrentIndex(0);
        nFlagAlterar = false;
        // The edit state is closed before the product is loaded again. The code comes from the
        // result, since for a new product it may have been generated by the write.
        habilitaBotoes();
        habilitaComponentes(false);
        Carregar(res.codigo);
        return true;
    } catch (const UFuncoesProdutos::EEstoqueAlterado& e) {
        // With 10 read and 8 now in the table, 8 becomes the value the next save starts from and
        // the field shows it; the user's own figure has to be typed again.
        funcoes::Alerta(e.Message());
        // the stock as it is now is the one the next save is checked against (and the one an
        // abandoned record shows): against the first one read, every save would be refused again
        Estoque_ant = e.Atual();
        m_carregado.insert(QStringLiteral("estoque"), e.Atual().toShortString());
        Definir(QStringLiteral("estoque"), e.Atual().toShortString());
    } catch (const Exception& e) {
        // saved again over one that stands, a new product would be registered twice under two codes
        if (funcoes::DesfechoIncerto(e))
            funcoes::Erro(funcoes::MensagemFalhaGravacao(
                e, {},
                {QStringLiteral("o produto era gravado"), QStringLiteral("ele foi gravado"),
                 QStringLiteral("a pesquisa de produtos pelo nome"), QStringLiteral("salvar de novo"),
                 QStringLiteral("O que foi digitado continua na tela.")}));
        else
            funcoes::Alerta(e.Message());
    } catch (const std::exception& e) {
        funcoes::Erro(funcoes::MensagemErroUsuario(e));
    }
    // Reached after any of the failures above: the edit stays open with what was typed.
    return false;
}

// Leaves the edit and shows the record as it was loaded, or a blank form after an inclusion. The
// controls are restored from m_carregado without reading the database.
void TFrmCadastroProdutos::Abandonar()
{
    cxPageControl2->setCurrentIndex(0);
    // Guarded because flipping the buttons outside an edit would open one.
    if (EmEdicao()) habilitaBotoes();
    for (const auto& [coluna, w] : m_campos) Definir(coluna, m_carregado.value(coluna));
    habilitaComponentes(false);
    Justificativa.clear();
    nFlagAlterar = false;
}

void TFrmCadastroProdutos::Excluir()
{
    if (CodigoAtual() == 0) {
        funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para ExcluSão !"));
        return;
    }
    funcoes::Alerta(QStringLiteral("Essa operação pode DaNificar o Sistema!!!"));
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    // The deletion can be refused, with the reason in the result; the product then stays loaded.
    const cadastro::ResultadoExclusao r = cadastro::ExcluirProduto(m_estoque, CodigoAtual());
    if (!r.excluido) {
        funcoes::Alerta(r.mensagem);
        return;
    }
    Carregar(0);
}

// Starts an inclusion filled with a copy of the loaded product. The copy is read before Incluir,
// which empties m_carregado and with it the code the copy is made from.
void TFrmCadastroProdutos::Duplicar()
{
    if (CodigoAtual() == 0) return;
    const QVariantMap m = cadastro::DuplicarProduto(m_db, CodigoAtual());
    Incluir();
    // Values for columns without a control are dropped, and the starting values of Incluir stand
    // where the copy has no entry.
    for (auto it = m.begin(); it != m.end(); ++it)
        if (Campo(it.key())) Definir(it.key(), it.value());
    m_imagem = m.value(QStringLiteral("imagem")).toByteArray();
    // Marked as changed because the new product has no stored picture: without this Salvar would
    // leave it out.
    m_imagemMudou = !m_imagem.isEmpty();
}

// Runs the search for the typed text in the chosen column and highlights the first product found.
// It is called by the timer and by Enter.
void TFrmCadastroProdutos::Pesquisar()
{
    // the grid's own columns; the chosen product is read whole when it is loaded
    static const QStringList lidas = pesquisa::NomesGradeCadastro();
    const pesquisa::Consulta c = pesquisa::MontaPesquisa(m_colunas, CampoPesquisa->currentText(), ChavePesquisa->text(),
                                                         pesquisa::OrdemDeBytes(m_db), lidas);
    if (!c.recusa.isEmpty()) {
        // A refused search with nothing typed just empties the grid; with text typed it is
        // explained and the text removed. Removing it does not raise textEdited, so no new search
        // is started.
        if (ChavePesquisa->text().trimmed().isEmpty()) {
            Produtos->Limpar();
            return;
        }
        funcoes::Aviso(c.recusa, QStringLiteral("Aviso"));
        ChavePesquisa->clear();
        ChavePesquisa->setFocus();
        return;
    }
    Produtos->Pesquisar(c);
    if (Produtos->rowCount() > 0) GridTable->setCurrentIndex(Produtos->index(0, 0));  // on the first product
}

// Turns the file into a resized JPEG and keeps it for the next save. An empty result is the sign
// of failure, with the reason in erro, and the earlier photo is then kept.
bool TFrmCadastroProdutos::CarregarFoto(const QString& arquivo)
{
    QString erro;
    const QByteArray jpeg = foto::RedimensionaFoto(arquivo, &erro);
    if (jpeg.isEmpty()) {
        funcoes::Alerta(erro);
        return false;
    }
    m_imagem = jpeg;
    m_imagemMudou = true;
    QPixmap px;
    px.loadFromData(jpeg);
    m_foto->setPixmap(px);
    return true;
}

// Works the prices out again after one of them was typed or left. The field and the moment give
// the event, precos::Recalcula gives the new set, and the changed values are written to the other
// fields.
void TFrmCadastroProdutos::recalcular(const QString& campo, bool saiu)
{
    // Writing the results changes fields that can call this method again; the flag ends such a
    // call at once.
    if (!EmEdicao() || m_recalculando) return;
    using precos::Evento;
    std::optional<Evento> e;
    // The cost counts only when its field is left, the margin and the cash price only while typed,
    // and the interest at both moments with different events. Fields such as peso or estoque match
    // none and end below.
    if (campo == QLatin1String("custo") && saiu) e = Evento::SaiuCusto;
    else if (campo == QLatin1String("ml") && !saiu) e = Evento::MudouMargem;
    else if (campo == QLatin1String("preco_vista") && !saiu) e = Evento::MudouPrecoVista;
    else if (campo == QLatin1String("juros")) e = saiu ? Evento::SaiuJuros : Evento::MudouJuros;
    else if (campo == QLatin1String("preco_prazo") || campo == QLatin1String("preco_gelado")) e = Evento::MudouPrecoPrazo;
    if (!e) return;
    precos::Precos p{decimalDoCampo(QStringLiteral("custo")), decimalDoCampo(QStringLiteral("ml")),
                     decimalDoCampo(QStringLiteral("preco_vista")), decimalDoCampo(QStringLiteral("juros")),
                     decimalDoCampo(QStringLiteral("preco_prazo")), decimalDoCampo(QStringLiteral("preco_sugerido"))};
    precos::Precos n;
    try {
        n = precos::Recalcula(p, *e, m_param.calcularMl);
    } catch (const std::overflow_error&) {
        // figures no division or money can work out (a barcode read into the cost, then the interest
        // typed): the prices stay as they are, for the save to name the field past its column
        return;
    }
    // set back however the writing ends: left on, no price would follow the fields again
    struct Recalculando {
        // Holds a reference to the flag: it is set when the object is built and cleared when the
        // method ends, also through an exception.
        bool& em;
        explicit Recalculando(bool& e) : em(e) { em = true; }
        ~Recalculando() { em = false; }
    } recalculando(m_recalculando);
    const auto por = [this, campo](const char* c, Decimal antes, Decimal depois) {
        // A value is written when it changed and is not the field being typed in; rewriting that
        // one would replace the text under the user's cursor.
        if (antes != depois && campo != QLatin1String(c)) Definir(QString::fromLatin1(c), depois.toShortString());
    };
    por("ml", p.ml, n.ml);
    por("preco_vista", p.precoVista, n.precoVista);
    por("juros", p.juros, n.juros);
    por("preco_prazo", p.precoPrazo, n.precoPrazo);
    por("preco_sugerido", p.precoSugerido, n.precoSugerido);
}

// Opens or closes the row editor of the grid, batch or kit page. It clears the key and the
// quantity seen each time, so an alteration has to set them after the call; a key of 0 is how the
// save methods recognise a new row.
void TFrmCadastroProdutos::alternaLinha(EdicaoLinha& e, bool aberta, bool inclusao)
{
    e.aberta = aberta;
    e.pk = 0;
    e.vista = Decimal();
    for (QPushButton* b : {e.incluir, e.alterar, e.excluir}) b->setEnabled(!aberta);
    e.salvar->setEnabled(aberta);
    e.abandonar->setEnabled(aberta);
    // The grid is locked while a row is open, so the row being altered stays the current one.
    e.grade->setEnabled(!aberta);
    e.salvar->setToolTip(!aberta ? QString()
                         : inclusao ? QStringLiteral("Salvar incluSão Do novo Registro")
                                    : QStringLiteral("Salvar Alteração Do Registro Atual"));
    e.abandonar->setToolTip(!aberta ? QString()
                            : inclusao ? QStringLiteral("Abandonar incluSão Do novo Registro")
                                       : QStringLiteral("Abandonar Alteração Do Registro Atual"));
    // The state is recognised by its address, as the three pages share this method but each has
    // controls of its own to switch.
    if (&e == &m_edGrade) {  // size and colour are chosen on inclusion only
        tamanho->setEnabled(!aberta || inclusao);
        cor->setEnabled(!aberta || inclusao);
    }
    if (&e == &m_edKit) pesquisaKit->setEnabled(aberta);
    if (&e == &m_edLote) {
        lote->setReadOnly(aberta && !inclusao);  // an altered batch keeps its text
        // A serial number's quantity stays fixed whether the row is open or not.
        qtd_lote->setReadOnly(m_param.controlaArma);
    }
}

// The row to alter, or -1 after telling the user that none is selected; callers stop on a negative
// value.
int TFrmCadastroProdutos::linhaAAlterar(QTableView* grade)
{
    const int linha = grade->currentIndex().row();
    if (linha < 0) funcoes::Alerta(QStringLiteral("Nenhum Registro Selecionado Para Alteração !"));
    return linha;
}

void TFrmCadastroProdutos::recusadaNaLinha(EdicaoLinha& e, const std::function<std::optional<Decimal>()>& atual,
                                           QLineEdit* qtd)
{
    // the quantity as it is now is the one the next save is checked against, in the open row and in
    // the grid it is altered from again: against the first one read, every save would be refused
    try {
        // Reads the quantity through the caller's function, which uses the row's key. It has to
        // run before alternaLinha, as that resets the key.
        if (const std::optional<Decimal> q = atual()) {
            e.vista = *q;
            qtd->setText(texto(*q));
        } else {
            alternaLinha(e, false);  // deleted meanwhile: nothing left to alter
        }
        recarregarPaginas();
    } catch (const std::exception&) {
        // not read (the connection down): the row stays as it was, its refusal already told
    }
}

bool TFrmCadastroProdutos::LinhaEmEdicao() const { return m_edGrade.aberta || m_edLote.aberta || m_edKit.aberta; }

// Stores the open cell. Its key decides: a nonzero one alters the quantity of that cell, 0
// includes the chosen size and colour.
void TFrmCadastroProdutos::SalvarGrade()
{
    if (!m_edGrade.aberta) return;
    grade::Celula c;
    c.produto = CodigoAtual();
    // The blank entry carries no data, so the size is left unset and IncluirCelula can tell it
    // from a real one; the colour is treated the same.
    if (tamanho->currentData().isValid()) c.tamanho = tamanho->currentData().toInt();
    if (cor->currentData().isValid()) c.cor = cor->currentData().toInt();
    c.qtd = Decimal::fromString(qtd_grade->text());
    if (m_edGrade.pk != 0) {
        // The quantity the user saw goes with the new one. If the row held 5 when opened and
        // another station made it 3, the change is refused and recusadaNaLinha puts 3 in the field
        // for the next try.
        const QString r = grade::AlterarCelula(m_estoque, m_edGrade.pk, m_edGrade.vista, c.qtd);
        if (!r.isEmpty()) {
            funcoes::Alerta(r);
            recusadaNaLinha(m_edGrade, [this] { return grade::QuantidadeCelula(m_db, m_edGrade.pk); }, qtd_grade);
            return;
        }
        Controle_Alterado_incluido_Delete = true;
        alternaLinha(m_edGrade, false);
        Carregar(CodigoAtual());  // the stock moved
        return;
    }
    try {
        if (!grade::IncluirCelula(m_db, c)) return;  // neither size nor colour: the row stays open
    } catch (const std::exception& e) {
        // added again over one that stands, the quantity would count twice in the stock
        ErroAoIncluir(e, QStringLiteral("a quantidade da grade era gravada"), QStringLiteral("ela foi somada à grade"),
                      QStringLiteral("a grade do produto"));
        return;
    }
    Controle_Alterado_incluido_Delete = true;
    alternaLinha(m_edGrade, false);
    // The cells are read again but not the record; its stock is brought in line by
    // ControlaLoteGrade_QTD when this page is left.
    recarregarPaginas();
}

// Deletes the selected cell after the user confirms. The product is loaded again even after a
// refusal, so the grid and the stock show what the tables hold now.
void TFrmCadastroProdutos::ExcluirGrade()
{
    Controle_Alterado_incluido_Delete = true;
    const int linha = linhaAExcluir(GridGrade, QStringLiteral("Nenhum Registro Selecionado Para ExcluSão !"),
                                       QStringLiteral("Deseja realmente excluir este registro?"));
    if (linha < 0) return;
    const QString r = grade::ExcluirCelula(m_estoque, ModeloGrade->Valor(linha, QStringLiteral("pk")).toLongLong());
    if (!r.isEmpty()) funcoes::Alerta(r);
    Carregar(CodigoAtual());
}

// Stores the open batch, altered when it has a key and included when it has none, after
// VerificaLote has accepted it.
void TFrmCadastroProdutos::SalvarLote()
{
    if (!m_edLote.aberta) return;
    grade::Lote l;
    l.pk = static_cast<int>(m_edLote.pk);
    l.produto = CodigoAtual();
    l.lote = lote->text().trimmed().toUpper();
    const QDate v = QDate::fromString(validade_lote->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A text that is not a full dd/MM/yyyy date leaves the expiry unset, and VerificaLote judges
    // the batch as it stands.
    if (v.isValid()) l.validade = v;
    l.qtd = Decimal::fromString(qtd_lote->text());
    const QString r = grade::VerificaLote(m_db, l, m_param.controlaArma);
    if (!r.isEmpty()) {
        funcoes::Alerta(r);
        return;
    }
    if (l.pk != 0) {
        // Works as on the grid page: the quantity seen is compared on the way, and a refusal
        // refreshes the row or closes it if the batch is gone.
        if (const QString recusa = grade::AlterarLote(m_db, l, m_edLote.vista); !recusa.isEmpty()) {
            funcoes::Alerta(recusa);
            recusadaNaLinha(m_edLote, [&] { return grade::QuantidadeLote(m_db, l.pk); }, qtd_lote);
            return;
        }
    } else {
        try {
            paginas_cadastro::IncluirLote(m_db, l);
        } catch (const std::exception& e) {
            // included again over one that stands, the batch would count twice in the stock
            ErroAoIncluir(e, QStringLiteral("o lote era gravado"), QStringLiteral("ele foi incluído"),
                          QStringLiteral("os lotes do produto"));
            return;
        }
    }
    Controle_Alterado_incluido_Delete = true;
    alternaLinha(m_edLote, false);
    recarregarPaginas();
}

// Stores the open kit component. The typed code is looked up first to fill the component's data,
// and then the quantity is set and the row written.
void TFrmCadastroProdutos::SalvarKit()
{
    if (!m_edKit.aberta) return;
    kits::Componente c;
    c.pk = static_cast<int>(m_edKit.pk);
    c.kit = CodigoAtual();
    bool ok = false;
    const qint64 produto = codigo_kit->text().trimmed().toLongLong(&ok);
    // With no readable code the look-up is skipped, and GravarComponente gets a component without
    // that data to judge.
    if (ok) {
        const QString r = kits::CarregaComponente(m_db, produto, c);
        if (!r.isEmpty()) {
            funcoes::Alerta(r);
            codigo_kit->clear();
            codigo_kit->setFocus();
            return;
        }
    }
    c.qtd = Decimal::fromString(qtd_kit->text());
    QString r;
    try {
        r = kits::GravarComponente(m_db, m_estoque.SessaoAtual(), c);
    } catch (const std::exception& e) {
        // included again over one that stands, the component would count twice in the kit's prices
        ErroAoIncluir(e, QStringLiteral("o componente do kit era gravado"), QStringLiteral("ele foi incluído no kit"),
                      QStringLiteral("os componentes e o preço do kit"));
        return;
    }
    if (!r.isEmpty()) {
        funcoes::Alerta(r);
        // gone at another station: nothing left to alter, and the list and the kit's prices read again
        if (r == kits::kComponenteExcluido) {
            alternaLinha(m_edKit, false);
            Carregar(CodigoAtual());
        }
        return;
    }
    alternaLinha(m_edKit, false);
    // The whole product is loaded again, not just the list, because the kit's prices depend on its
    // components.
    Carregar(CodigoAtual());
}

// Compares the stock with the quantities of the grid and the batches after rows changed. True
// means a warning was shown and the quantities still need correcting, which closeEvent uses to
// keep the window from simply closing; in the other cases it returns false.
bool TFrmCadastroProdutos::ControlaLoteGrade_QTD()
{
    if (CodigoAtual() == 0) return false;
    const auto sn = [this](const char* c) { return m_carregado.value(QString::fromLatin1(c)).toString() == QLatin1String("S"); };
    const grade::Conferencia c = grade::ConferirQuantidades(m_db, CodigoAtual(), sn("controlar_grade"), sn("controlar_lote"));
    if (!c.aviso.isEmpty()) {
        funcoes::Alerta(c.aviso);
        return true;
    }
    // Cleared once no warning came back. After a warning it stays set, so the check runs again on
    // the next page change or close.
    Controle_Alterado_incluido_Delete = false;
    const Decimal atual = Decimal::fromString(m_carregado.value(QStringLiteral("estoque")).toString());
    // If the batches add up to 12 and the record holds 10, the product is opened for alteration,
    // 12 is put in the stock and the record is saved as if typed by the user.
    if (c.estoque && UFuncoesProdutos::QuantidadeEstoque(*c.estoque) != UFuncoesProdutos::QuantidadeEstoque(atual)) {
        // as a normal alteration: its rules, history and audit copy apply
        Alterar();
        // Alterar may have been refused by the manager's request; the stock then stays as it was.
        if (!EmEdicao()) return false;
        Definir(QStringLiteral("estoque"), c.estoque->toShortString());
        // A refused save must not leave the form in an edit the user did not open.
        if (!Salvar()) Abandonar();
    }
    return false;
}

// Gives the F keys to the buttons of the page in view. True means the key was taken and goes no
// further.
bool TFrmCadastroProdutos::tecla(int key)
{
    const int pagina = Paginas->currentIndex();
    // Pressing the button runs the same code as the mouse. A disabled button still takes the key,
    // so it does not reach anything else.
    const auto aciona = [](QPushButton* b) {
        if (b->isEnabled()) b->click();
        return true;
    };
    const auto cinco = [&](const EdicaoLinha& e) {
        switch (key) {
        case Qt::Key_F2: return aciona(e.incluir);
        case Qt::Key_F3: return aciona(e.excluir);
        case Qt::Key_F4: return aciona(e.alterar);
        case Qt::Key_F7: return aciona(e.salvar);
        case Qt::Key_F8: return aciona(e.abandonar);
        default: return false;
        }
    };
    // The grid and batch pages have their own five buttons for the same keys; on pages other than
    // these and the first two the key is left to its usual course.
    if (pagina == PaginaGrade) return cinco(m_edGrade);
    if (pagina == PaginaLote) return cinco(m_edLote);
    if (pagina != PaginaPesquisa && pagina != PaginaCadastro) return false;
    switch (key) {
    case Qt::Key_F2: return aciona(incluir);
    case Qt::Key_F3: return aciona(excluir);
    case Qt::Key_F4: return aciona(alterar);
    case Qt::Key_F7: return aciona(salvar);
    case Qt::Key_F8: return aciona(abandonar);
    case Qt::Key_F6:
        // in the supplier code being edited F6 is the supplier look-up its hint names
        if (pagina == PaginaCadastro && EmEdicao() && QApplication::focusWidget() == Campo(QStringLiteral("codigo_fornecedor"))) {
            if (auto* b = findChild<QPushButton*>(QStringLiteral("PesquisaFornecedor"))) b->click();
            return true;
        }
        // Outside an edit, F6 on the registry page goes back to the search. The include button is
        // disabled during an edit, which is what is tested.
        if (pagina == PaginaCadastro && incluir->isEnabled()) {
            abrirPagina(PaginaPesquisa);
            CampoPesquisa->setFocus();
        }
        return true;
    default: return false;
    }
}

// Sees the events of the whole application and acts on key presses meant for this form or its
// children. The order of the tests gives priority to the price table, then the search arrows,
// Escape, Enter and last the F keys.
bool TFrmCadastroProdutos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(o);
        // Widgets of other windows are left alone, including dialogs opened from here: they may be
        // children of the form but have a window of their own.
        if (w && (w == this || isAncestorOf(w)) && w->window() == window()) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            // Enter in a cell being edited (its editor has the focus) commits it and moves on as
            // well: the view commits the editor when its current cell changes.
            if ((w == GridTabelaPreco && (k->key() == Qt::Key_Delete || enter)) ||
                (enter && GridTabelaPreco->isAncestorOf(w))) {
                teclaTabelaPreco(k);
                return true;
            }
            if (w == ChavePesquisa && (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
                // Up and Down in the search text move the grid's highlighted row while the cursor
                // stays in the text. With 5 rows, Ctrl+Down goes to row 4, and Up on row 0 stays
                // there.
                const int n = Produtos->rowCount();
                if (n > 0) {
                    const int atual = GridTable->currentIndex().isValid() ? GridTable->currentIndex().row() : 0;
                    int nova;
                    if (k->modifiers() & Qt::ControlModifier) nova = k->key() == Qt::Key_Up ? 0 : n - 1;
                    else if (k->key() == Qt::Key_Up) nova = std::max(0, atual - 1);
                    else nova = atual + 1 >= n ? 0 : atual + 1;  // Down on the last goes back to the first
                    GridTable->setCurrentIndex(Produtos->index(nova, 0));
                }
                // Taken even when the grid is empty.
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                close();
                return true;
            }
            // Enter that no field took (a line edit has finished its editing by then) moves to the
            // next field; the search key keeps its own Enter
            if (enter && w == this && QApplication::focusWidget() != ChavePesquisa) {
                focusNextChild();
                return true;
            }
            // Ctrl+F4 and Alt+F4 close the window; the form's F keys answer them alone
            if (!funcoes::TeclaDeFechar(k) && tecla(k->key())) return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// Decides whether the window may close. An open inclusion or alteration refuses it; after that a
// pending quantity check can refuse it too.
void TFrmCadastroProdutos::closeEvent(QCloseEvent* e)
{
    if (EmEdicao()) {
        funcoes::Alerta(QStringLiteral("Não Foi Possível Executar A Operação Pois Existe\r\nUma ") +
                        (nFlagAlterar ? QStringLiteral("Alteração") : QStringLiteral("inclusão")) +
                        QStringLiteral(" Está Em Andamento !"));
        e->ignore();
        return;
    }
    // The check runs only when rows were changed, and it may itself alter and save the product's
    // stock before the window closes.
    if (Controle_Alterado_incluido_Delete && ControlaLoteGrade_QTD()) {
        e->ignore();
        // In a modal call the loop must end even though the close was refused, or ExecutarModal
        // would go on waiting; the form is hidden and destroyed on its return. An ordinary window
        // is minimized instead and stays open.
        if (m_laco) {
            hide();
            m_laco->quit();
        } else {
            showMinimized();
        }
        return;
    }
    e->accept();
    // Ends the wait in ExecutarModal, which then reads the loaded code from the form.
    if (m_laco) m_laco->quit();
}
