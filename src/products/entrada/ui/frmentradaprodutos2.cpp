/*
 * Drives the editable item grid of one entry: rows come from the database, each accepted cell goes
 * back to it, and the grid is then reloaded. A static column table decides how a cell is shown and
 * whether it can be typed. An edit runs from the delegate's editor through itemChanged to
 * celulaAlterada, which changes a copy of the item, writes it, may recompute the entry, and calls
 * Recarregar. Row r of the grid stands for itens_[r], so both must be refreshed together. The side
 * dialogs for lots, grades, conversion and promotion follow the same pattern: show, update the
 * entry, reload, return to the item.
 */
#include "products/entrada/ui/frmentradaprodutos2.h"

#include "platform/settings.h"
#include "products/estoque.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"
#include "products/entrada/ui/acoes_entrada.h"
#include "products/entrada/ui/frmdetalhesitem.h"
#include "shell/ui/editor_valor.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QBrush>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <utility>
#include <QVBoxLayout>

namespace Entrada {

namespace {

// Selects the branch that renders a cell in Recarregar and the rule that takes its edit. Only
// Texto and Moeda read a member of Item through the column table; the other kinds have code of
// their own.
enum class TipoCelula { Codigo, Texto, Moeda, Quantidade, Estoque, Perfil, Cfop };
// Duas is a fixed 2 decimals. Entrada and Preco are resolved at run time from casas_, so the table
// can stay constant while the station's settings vary.
enum class CasasCelula { Duas, Entrada, Preco };

// One column of the grid: what it shows and whether it is typed in a typed or an imported entry.
struct ColunaItem {
    const char* titulo;
    TipoCelula tipo;
    // Set for the Moeda kind only, as texto is for Texto. The remaining kinds leave both null, so
    // neither may be dereferenced before tipo is checked.
    Currency Item::*moeda;
    QString Item::*texto;
    // Applies when daNota_ is false; editavelXml takes its place when it is true. A posted entry
    // ignores both, see editavel.
    bool editavel;
    bool editavelXml;
    CasasCelula casas;
};
constexpr auto M = TipoCelula::Moeda;
constexpr auto T = TipoCelula::Texto;
constexpr auto E = CasasCelula::Entrada;
constexpr auto P = CasasCelula::Preco;
constexpr auto D = CasasCelula::Duas;
// Indexed directly by TFrmEntradaProdutos2::Coluna, so the rows must stay in the order of that
// enum. A row moved here without moving its enumerator would write typed values into another field
// of the item.
const ColunaItem kColunasItem[] = {
    {"Código", TipoCelula::Codigo, nullptr, nullptr, true, false, D},
    {"Produto", T, nullptr, &Item::nomeProduto, true, false, D},
    {"UN", T, nullptr, &Item::un, true, true, D},
    {"Estoque", TipoCelula::Estoque, nullptr, nullptr, true, true, E},
    {"Referencia", T, nullptr, &Item::referencia1, true, true, D},
    {"Localização", T, nullptr, &Item::localizacao, true, true, D},
    {"Custo UN Ant.", M, &Item::custoUnAnterior, nullptr, false, false, E},
    {"Custo UN", M, &Item::custoUn, nullptr, true, true, E},
    {"QTD", TipoCelula::Quantidade, nullptr, nullptr, true, true, E},
    {"Custo Total", M, &Item::custoTotal, nullptr, false, false, D},
    {"Margem de Lucro %", M, &Item::ml, nullptr, true, true, D},
    {"Preço à Vista Ant.", M, &Item::precoVistaAnterior, nullptr, false, false, P},
    {"Preço à Vista", M, &Item::precoVista, nullptr, true, true, P},
    {"Juro à Prazo", M, &Item::jurosPrazo, nullptr, true, true, D},
    {"Preço à Prazo Ant.", M, &Item::precoPrazoAnterior, nullptr, false, false, P},
    {"Preço à Prazo", M, &Item::precoPrazo, nullptr, true, true, P},
    {"Preço Gelado", M, &Item::precoGelado, nullptr, true, true, P},
    {"Desconto", M, &Item::desconto, nullptr, true, false, D},
    {"NCM", T, nullptr, &Item::ncm, true, true, D},
    {"CEST", T, nullptr, &Item::cest, true, true, D},
    {"Código CFOP", TipoCelula::Perfil, nullptr, nullptr, true, true, D},
    {"CFOP", TipoCelula::Cfop, nullptr, nullptr, false, false, D},
    {"CST ICMS", T, nullptr, &Item::cstIcms, true, true, D},
    {"% ICMS", M, &Item::icms, nullptr, true, true, D},
    {"ICMS", M, &Item::valorIcms, nullptr, true, true, D},
    {"% ICMS ST", M, &Item::porcSubst, nullptr, true, true, D},
    {"SUBST.", M, &Item::valorSubs, nullptr, true, true, D},
    {"CST IPI", T, nullptr, &Item::cstIpi, true, true, D},
    {"% IPI", M, &Item::ipi, nullptr, true, true, D},
    {"IPI", M, &Item::valorIpi, nullptr, true, true, D},
    {"CST PIS", T, nullptr, &Item::cstPis, true, true, D},
    {"% PIS", M, &Item::pis, nullptr, true, true, D},
    {" PIS", M, &Item::valorPis, nullptr, true, true, D},
    {"CST COFINS", T, nullptr, &Item::cstCofins, true, true, D},
    {"% COFINS", M, &Item::cofins, nullptr, true, true, D},
    {" COFINS", M, &Item::valorCofins, nullptr, true, true, D},
    {"% Redução ICMS", M, &Item::reducao, nullptr, true, true, D},
    {"% Despesa", M, &Item::baseDespesa, nullptr, true, true, D},
    {"Valor Despesa", M, &Item::valorDespesa, nullptr, true, true, D},
    {"Frete", M, &Item::valorFrete, nullptr, false, false, D},
};
// Catches a row missing or added on one side only. Two rows swapped still compile, because only
// the count is compared.
static_assert(std::size(kColunasItem) == TFrmEntradaProdutos2::kColunas);

// The tax whose rate (first) or value (second) a column holds.
struct ColunaImposto {
    int coluna;
    ImpostoItem imposto;
    bool percentual;
};
// Used twice: aplicar picks the setter from it, and celulaAlterada treats a column found here as
// one that calls for a recalculation. An 18 typed in cPIcms goes to DefinirPercentual with Icms,
// while 18 in cVIcms goes to DefinirValorImposto.
const ColunaImposto kColunasImposto[] = {
    {TFrmEntradaProdutos2::cPIcms, ImpostoItem::Icms, true},     {TFrmEntradaProdutos2::cVIcms, ImpostoItem::Icms, false},
    {TFrmEntradaProdutos2::cPSubst, ImpostoItem::Subst, true},   {TFrmEntradaProdutos2::cVSubst, ImpostoItem::Subst, false},
    {TFrmEntradaProdutos2::cPIpi, ImpostoItem::Ipi, true},       {TFrmEntradaProdutos2::cVIpi, ImpostoItem::Ipi, false},
    {TFrmEntradaProdutos2::cPPis, ImpostoItem::Pis, true},       {TFrmEntradaProdutos2::cVPis, ImpostoItem::Pis, false},
    {TFrmEntradaProdutos2::cPCofins, ImpostoItem::Cofins, true}, {TFrmEntradaProdutos2::cVCofins, ImpostoItem::Cofins, false},
    {TFrmEntradaProdutos2::cPDespesa, ImpostoItem::Despesa, true}, {TFrmEntradaProdutos2::cDespesa, ImpostoItem::Despesa, false},
};

// The footer's sums.
struct SomaRodape {
    const char* titulo;
    Currency Item::*campo;
};
const SomaRodape kSomasRodape[] = {
    {"Custo Total", &Item::custoTotal}, {"Desconto", &Item::desconto}, {"ICMS", &Item::valorIcms},
    {"SUBST.", &Item::valorSubs},       {"IPI", &Item::valorIpi},      {"PIS", &Item::valorPis},
    {"COFINS", &Item::valorCofins},     {"Frete", &Item::valorFrete},  {"Despesa", &Item::valorDespesa},
};

const QString kDicaF6 = QStringLiteral("Tecle [F6] Para Pesquisar");

// The constructor reads the layout from this path and done writes it back, so both must use this
// one function.
QString arquivoLayoutItens() { return QDir(platform::dataDir()).filePath(QStringLiteral("ConfgridEntradProd.ini")); }

// The code column takes a code, a reference or a GTIN; the editor last opened is kept for the
// look-up to close.
class DelegadoItens : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The view calls this const method for each editor it opens, hence the mutable members.
    // Clearing enter_ here matters because Enter on an unchanged text raises no itemChanged, and
    // the flag would otherwise survive into the next cell's edit.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        QWidget* w = QStyledItemDelegate::createEditor(pai, o, i);
        if (auto* le = qobject_cast<QLineEdit*>(w); le && i.column() == TFrmEntradaProdutos2::cCodigo) le->setMaxLength(60);
        editor_ = w;
        enter_ = false;
        return w;
    }
    // Enter in an editor accepts the cell and goes on to the next column, as Enter on the grid does;
    // remembered here since the cell's rule may ask a question before the move.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Set before the base filter handles the key, since that is what leads to the commit
            // and so to celulaAlterada, which reads the flag.
            if (k == Qt::Key_Return || k == Qt::Key_Enter) enter_ = true;
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }
    // A QPointer turns null by itself when the view deletes the editor, so FecharEditor does not
    // touch a dead widget.
    mutable QPointer<QWidget> editor_;
    mutable bool enter_ = false;
};

// The grid, with the open editor closed on demand (a look-up replaces what it held).
class GradeItensEntrada : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Closes without committing, so the text typed so far is dropped. It lives in a subclass
    // because state() and closeEditor() are protected in the view, and it relies on the delegate
    // being a DelegadoItens.
    void FecharEditor()
    {
        auto* d = static_cast<DelegadoItens*>(itemDelegate());
        if (state() == EditingState && d->editor_) closeEditor(d->editor_, QAbstractItemDelegate::NoHint);
    }
    bool Editando() const { return state() == EditingState; }
};

}  // namespace

// Maps the text key returned by the generic look-up to a number; a cancelled search stays an empty
// optional rather than becoming code 0.
std::optional<qint64> PesquisarProdutoEntrada(QSqlDatabase db, QWidget* pai)
{
    const auto c = PesquisarCodigoEntrada(
        db,
        {QStringLiteral("produtos"), QStringLiteral("nome"), QStringLiteral("codigo, nome, un"),
         QStringLiteral("Pesquisa De Produtos"), QStringLiteral("EntradaProdutos2_produtos"),
         {QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("UN")}},
        pai);
    return c ? std::optional<qint64>(c->toLongLong()) : std::nullopt;
}

TFrmEntradaProdutos2::TFrmEntradaProdutos2(QSqlDatabase db, int numero, const ContextoEntrada& ctx,
                                           const ConfiguracaoEntrada& cfg, const QString& fornecedor,
                                           PesquisaProdutoItem pesquisar, QWidget* parent,
                                           PesquisaProdutoItem pesquisarPerfil)
    : QDialog(parent), db_(db), numero_(numero), ctx_(ctx), cfg_(cfg), pesquisar_(std::move(pesquisar)),
      pesquisarPerfil_(std::move(pesquisarPerfil))
{
    setObjectName(QStringLiteral("FrmEntradaProdutos2"));
    setWindowTitle(QStringLiteral("Entrada De Produtos - Fornecedor: ") + fornecedor);
    // Callers may supply their own look-ups; an empty function is replaced by the database search.
    // The lambdas capture this and read db_ when called, so they must not outlive the dialog.
    if (!pesquisar_) pesquisar_ = [this](QWidget* pai) { return PesquisarProdutoEntrada(db_, pai); };
    if (!pesquisarPerfil_)
        pesquisarPerfil_ = [this](QWidget* pai) -> std::optional<qint64> {
            const auto c = PesquisarCodigoEntrada(
                db_,
                {QStringLiteral("configuracao_cfop"), QStringLiteral("descricao_cfop"),
                 QStringLiteral("codigo, cfop, descricao_cfop, cst_icms, cst_pis, cst_cofins"),
                 QStringLiteral("Pesquisa De CFOP "), QStringLiteral("EntradaProdutos2_cfop"),
                 {QStringLiteral("Código"), QStringLiteral("CFOP"), QStringLiteral("Descrição"), QStringLiteral("CST ICMS"),
                  QStringLiteral("CST PIS"), QStringLiteral("CST COFINS")}},
                pai);
            return c ? std::optional<qint64>(c->toLongLong()) : std::nullopt;
        };
    // Read before the widgets are built: the lot button's caption, the visibility of the stock
    // column and the decimals used by Recarregar depend on it.
    casas_ = LerConfiguracaoGradeItens(db_, ctx_.estacao);
    const Cabecalho cab = LerCabecalho(db_, numero_);
    lancada_ = cab.lancado;
    xml_ = cab.xml;
    // Decided once from the items present at opening and not revised by Recarregar, so the set of
    // editable columns stays the same while the dialog is open.
    daNota_ = ItensDaNota(xml_, LerItens(db_, numero_));

    incluir_ = new QPushButton(QStringLiteral(" &Incluir - [F2] "), this);
    incluir_->setObjectName(QStringLiteral("btnIncluir"));
    excluir_ = new QPushButton(QStringLiteral("&Excluir - [F3] "), this);
    excluir_->setObjectName(QStringLiteral("btnExcluir"));
    // The enabled state doubles as the permission: Incluir and Excluir test it again, because F2
    // and F3 call them without going through the buttons.
    incluir_->setEnabled(!lancada_ && !daNota_);
    excluir_->setEnabled(!lancada_ && !daNota_);
    // This button and the grade button stay enabled on a posted entry, so its details can still be
    // opened; their handlers skip the updates in that case.
    lote_ = new QPushButton(casas_.controlaArma ? QStringLiteral("Número de Série") : QStringLiteral("&Lote - [F4] "), this);
    lote_->setObjectName(QStringLiteral("btnLote"));
    gradeBotao_ = new QPushButton(QStringLiteral("&Grade - [F5] "), this);
    gradeBotao_->setObjectName(QStringLiteral("btnGrade"));
    conversao_ = new QPushButton(QStringLiteral("&Conversão de UN- [F6] "), this);
    conversao_->setObjectName(QStringLiteral("btnConversao"));
    conversao_->setEnabled(!lancada_);
    promocao_ = new QPushButton(QStringLiteral("Preço Promocional "), this);
    promocao_->setObjectName(QStringLiteral("btnPromocao"));
    promocao_->setEnabled(!lancada_);
    auto* cadastro = new QPushButton(QStringLiteral("Cadastro de Produtos"), this);
    cadastro->setObjectName(QStringLiteral("btnCadastroProdutos"));
    cadastro->setToolTip(kDicaCadastroProdutos);
    cadastro->setEnabled(!lancada_ && !daNota_);
    connect(cadastro, &QPushButton::clicked, this, [] { AbrirCadastroProdutos(); });
    auto* acoes = new QGroupBox(QStringLiteral("Ações"), this);
    auto* la = new QHBoxLayout(acoes);
    for (QPushButton* b : {incluir_, excluir_, lote_, gradeBotao_, conversao_, promocao_, cadastro}) {
        // Push buttons in a QDialog are auto-default, so without this Enter could press one of
        // them instead of moving through the grid.
        b->setAutoDefault(false);
        la->addWidget(b);
    }
    la->addStretch();

    // Must be a GradeItensEntrada holding a DelegadoItens, since other methods static_cast to both
    // types without a check.
    grade_ = new GradeItensEntrada(0, kColunas, this);
    grade_->setObjectName(QStringLiteral("GridEntrad2"));
    QStringList titulos;
    for (const ColunaItem& c : kColunasItem) titulos << QString::fromUtf8(c.titulo);
    grade_->setHorizontalHeaderLabels(titulos);
    grade_->setItemDelegate(new DelegadoItens(grade_));
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    // EditKeyPressed is left out, so F2 does not open an editor and remains free for Incluir.
    grade_->setEditTriggers(lancada_ ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    grade_->verticalHeader()->setVisible(false);
    // The columns as the user left them (order and widths), from the layout file of the data folder.
    {
        QSettings layout(arquivoLayoutItens(), QSettings::IniFormat);
        // Needs the columns to exist already. With no saved layout the byte array is empty,
        // restoreState refuses it and the default order and widths remain.
        grade_->horizontalHeader()->restoreState(layout.value(QStringLiteral("Grade/Colunas")).toByteArray());
    }
    // Has to follow restoreState, because the saved header state also carries hidden sections and
    // would otherwise override the current setting.
    grade_->setColumnHidden(cEstoque, !casas_.alteraEstoque);
    rodape_ = new QLabel(this);
    rodape_->setObjectName(QStringLiteral("lblRodape"));
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));

    auto* corpo = new QVBoxLayout(this);
    corpo->addWidget(acoes);
    corpo->addWidget(grade_, 1);
    corpo->addWidget(rodape_);
    corpo->addWidget(status_);
    resize(1300, 600);

    connect(incluir_, &QPushButton::clicked, this, &TFrmEntradaProdutos2::Incluir);
    connect(excluir_, &QPushButton::clicked, this, &TFrmEntradaProdutos2::Excluir);
    connect(lote_, &QPushButton::clicked, this, &TFrmEntradaProdutos2::Lote);
    connect(gradeBotao_, &QPushButton::clicked, this, &TFrmEntradaProdutos2::Grade_);
    connect(conversao_, &QPushButton::clicked, this, &TFrmEntradaProdutos2::Conversao);
    connect(promocao_, &QPushButton::clicked, this, &TFrmEntradaProdutos2::Promocao);
    // itemChanged also fires for changes made by code. PesquisarProduto depends on that, while
    // Recarregar has to suppress it with preenchendo_.
    connect(grade_, &QTableWidget::itemChanged, this, &TFrmEntradaProdutos2::celulaAlterada);
    connect(grade_, &QTableWidget::currentCellChanged, this, [this](int, int coluna) {
        status_->setText(coluna == cCodigo && editavel(cCodigo) ? kDicaF6 : QString());
    });
    const auto atalho = [this](Qt::Key k, void (TFrmEntradaProdutos2::*f)()) {
        auto* s = new QShortcut(QKeySequence(k), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, f);
    };
    atalho(Qt::Key_F2, &TFrmEntradaProdutos2::Incluir);
    atalho(Qt::Key_F3, &TFrmEntradaProdutos2::Excluir);
    atalho(Qt::Key_F6, &TFrmEntradaProdutos2::PesquisarProduto);
    atalho(Qt::Key_F4, &TFrmEntradaProdutos2::Lote);
    atalho(Qt::Key_F5, &TFrmEntradaProdutos2::Grade_);

    // Brings the stored costs in line with the current configuration before the first load:
    // recomputed with apportionment on, restored to the typed ones with it off. The early return
    // leaves only the lambda, so a posted entry is still loaded and shown.
    ExecutarAcaoEntrada([this] {
        if (lancada_) return;
        if (cfg_.calcularCustoRatear)
            CalculaImpostos(db_, numero_, cfg_);
        else
            RestaurarCustosDigitados(db_, numero_);
    });
    Recarregar();
}

// The one place that decides whether a column can be typed; cell flags, the F6 look-up and the
// hint all ask it. Being posted outranks the column table.
bool TFrmEntradaProdutos2::editavel(int coluna) const
{
    if (lancada_) return false;
    return daNota_ ? kColunasItem[coluna].editavelXml : kColunasItem[coluna].editavel;
}

// Rebuilds itens_ and the cells from the database, which also puts back the stored text of a cell
// whose value was refused. Any reference or index into itens_ taken earlier is stale afterwards.
void TFrmEntradaProdutos2::Recarregar()
{
    itens_ = LerItens(db_, numero_);
    // Skipped when the stock column is hidden; the map then stays empty, and a missing key shows
    // as an empty cell.
    if (casas_.alteraEstoque) estoques_ = EstoquesDosItens(db_, numero_);
    // Raised while cells are filled, because setText and setFlags emit itemChanged; without it
    // each filled cell would be handled as a user edit and reload the grid again.
    preenchendo_ = true;
    grade_->setRowCount(static_cast<int>(itens_.size()));
    const auto casasDe = [this](CasasCelula c) {
        return c == CasasCelula::Entrada ? casas_.casasEntrada : c == CasasCelula::Preco ? casas_.casasPreco : 2;
    };
    for (int r = 0; r < grade_->rowCount(); ++r) {
        const Item& it = itens_[static_cast<size_t>(r)];
        for (int c = 0; c < kColunas; ++c) {
            const ColunaItem& col = kColunasItem[c];
            QString texto;
            switch (col.tipo) {
            // A code of 0 means a row without a product and is shown empty, as a new row is until
            // a code is typed.
            case TipoCelula::Codigo: texto = it.codigoProduto > 0 ? QString::number(it.codigoProduto) : QString(); break;
            case TipoCelula::Texto: texto = it.*col.texto; break;
            // Rounds only the text: with casasPreco at 3, a price of 2.3456 shows three decimals
            // ending in 346, while the item keeps 2.3456. Editing another column therefore does
            // not lose those digits.
            case TipoCelula::Moeda: texto = (it.*col.moeda).roundABNT(casasDe(col.casas)).toStringBR(casasDe(col.casas), true); break;
            case TipoCelula::Quantidade: texto = it.qtd.toStringBR(casasDe(col.casas), true); break;
            case TipoCelula::Perfil: texto = it.codigoCfop ? QString::number(*it.codigoCfop) : QString(); break;
            case TipoCelula::Cfop: texto = it.cfop ? QString::number(*it.cfop) : QString(); break;
            case TipoCelula::Estoque: {
                const auto e = estoques_.find(it.pk);
                texto = e == estoques_.end() ? QString() : e->second.toStringBR(casasDe(col.casas), true);
                break;
            }
            }
            // Cells are reused between reloads and created only for new rows; setItem hands
            // ownership to the table.
            QTableWidgetItem* cel = grade_->item(r, c);
            if (!cel) {
                cel = new QTableWidgetItem;
                grade_->setItem(r, c, cel);
            }
            cel->setText(texto);
            // Sets or clears the bit explicitly, since a new QTableWidgetItem is editable by
            // default.
            cel->setFlags(editavel(c) ? cel->flags() | Qt::ItemIsEditable : cel->flags() & ~Qt::ItemIsEditable);
            if (col.tipo == M || col.tipo == TipoCelula::Quantidade || col.tipo == TipoCelula::Estoque)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // the previous cost and price on yellow, in black whatever the palette's text colour
            if (c == cCustoAnterior || c == cVistaAnterior) {
                cel->setBackground(QColor(Qt::yellow));
                cel->setForeground(QColor(Qt::black));
            }
        }
    }
    preenchendo_ = false;
    rodape_->setText(Rodape());
}

// Sums the unrounded values and rounds the total once. Three items at 0.3340 give 1.0020 and show
// 1.00, where adding the rounded 0.33 cells would give 0.99, so the footer can differ by cents
// from the column as seen.
QString TFrmEntradaProdutos2::Rodape() const
{
    QStringList partes;
    for (const SomaRodape& s : kSomasRodape) {
        Currency soma;
        for (const Item& it : itens_) soma += it.*s.campo;
        partes << QStringLiteral("%1: %2").arg(QString::fromUtf8(s.titulo), soma.roundABNT(2).toStringBR(2, true));
    }
    return partes.join(QStringLiteral("   "));
}

void TFrmEntradaProdutos2::Incluir()
{
    // F2 arrives here even when the button is disabled.
    if (!incluir_->isEnabled()) return;
    ExecutarAcaoEntrada([this] {
        Item it;
        it.qtd = Decimal::fromInt(1);
        // Marks the row as added by hand when the entry was imported but its items are not being
        // treated as the note's.
        it.manual = xml_;
        IncluirItem(db_, numero_, it);
    });
    Recarregar();
    if (grade_->rowCount() == 0) return;
    grade_->setFocus();
    // Relies on LerItens returning the new item last. The row is opened for its code at once; if
    // it is left without a product, done clears it away.
    grade_->setCurrentCell(grade_->rowCount() - 1, cCodigo);
    grade_->editItem(grade_->item(grade_->rowCount() - 1, cCodigo));
}

void TFrmEntradaProdutos2::Excluir()
{
    const int r = grade_->currentRow();
    // Covers F3 on a disabled button and a grid with no current row.
    if (!excluir_->isEnabled() || r < 0 || r >= static_cast<int>(itens_.size())) return;
    if (!funcoes::Pergunta(QStringLiteral("Deseja realmente excluir este registro?"))) return;
    ExecutarAcaoEntrada([&] { ExcluirItem(db_, numero_, itens_[static_cast<size_t>(r)].pk); });
    Recarregar();
    grade_->setFocus();
}

// Does not save anything itself: setting the cell's text emits itemChanged synchronously, so the
// chosen code passes through celulaAlterada exactly like a typed one. In any column other than
// code or profile the key does nothing.
void TFrmEntradaProdutos2::PesquisarProduto()
{
    const int r = grade_->currentRow();
    if (r >= 0 && grade_->currentColumn() == cPerfil && editavel(cPerfil)) {
        static_cast<GradeItensEntrada*>(grade_)->FecharEditor();
        if (const auto perfil = pesquisarPerfil_(this)) grade_->item(r, cPerfil)->setText(QString::number(*perfil));
        return;
    }
    if (r < 0 || grade_->currentColumn() != cCodigo || !editavel(cCodigo)) return;
    // Done before the search opens, since an editor left open would still hold the half-typed text
    // and could write it over the chosen code.
    static_cast<GradeItensEntrada*>(grade_)->FecharEditor();
    const auto codigo = pesquisar_(this);
    if (!codigo) return;
    grade_->item(r, cCodigo)->setText(QString::number(*codigo));  // runs the code's rule
    // The grid was reloaded inside setText, so the row is checked again. A filled product name is
    // taken as the sign that the code was accepted, and entry goes on at the unit cost.
    if (r < grade_->rowCount() && grade_->item(r, cProduto)->text().size() > 0) {
        grade_->setCurrentCell(r, cCustoUn);
        grade_->editItem(grade_->item(r, cCustoUn));
    }
}

// Applies one edited cell in three stages: the column's rule on a copy of the item, a reload
// whatever the outcome, and a deferred cursor move. A rule that refuses the value does not write
// it, and the reload brings the stored one back.
void TFrmEntradaProdutos2::celulaAlterada(QTableWidgetItem* celula)
{
    if (preenchendo_ || !celula) return;
    const int r = celula->row();
    const int c = celula->column();
    if (r < 0 || r >= static_cast<int>(itens_.size())) return;
    Item it = itens_[static_cast<size_t>(r)];
    const QString texto = celula->text().trimmed();
    // Read and cleared in one step before any question is shown, so this Enter cannot be counted
    // again for a later edit.
    const bool porEnter = std::exchange(static_cast<DelegadoItens*>(grade_->itemDelegate())->enter_, false);
    // While proxima equals c, no rule has chosen a destination.
    int proxima = c;
    bool voltarAoCodigo = false;
    ExecutarAcaoEntrada([&] {
        if (c == cCodigo) {
            if (texto.isEmpty()) {
                // Emptying the code detaches the product but keeps the row, with its quantity and
                // costs, ready for another code.
                it.codigoProduto = 0;
                it.nomeProduto.clear();
                it.un.clear();
                gravar(it, false);
            } else {
                const ProdutoDoItem p = PreencherDoProduto(db_, texto, it);
                if (p == ProdutoDoItem::NaoEncontrado) {
                    it.codigoProduto = 0;
                    it.nomeProduto.clear();
                    it.un.clear();
                    // The row is saved without a product before the alert, so the reload shows an
                    // empty code and not the previous product.
                    gravar(it, false);
                    funcoes::Alerta(kCodigoNaoEncontrado);
                    voltarAoCodigo = true;
                } else if (p == ProdutoDoItem::SemPerfil) {
                    // Nothing is written in this case; the reload restores the product the row had
                    // before.
                    funcoes::Alerta(kProdutoSemPerfil);
                } else {
                    gravar(it, false);
                    proxima = cCustoUn;
                }
            }
        } else if (c == cPerfil) {
            bool ok = false;
            // Text such as "12a" leaves ok false and ends in the same error as a profile that does
            // not exist.
            const int perfil = texto.toInt(&ok);
            if (texto.isEmpty()) {
                it.codigoCfop.reset();
                it.cfop.reset();
            } else if (!ok || !AplicarPerfilFiscal(db_, perfil, it)) {
                it.codigoCfop.reset();
                it.cfop.reset();
                // Saved before the throw, so an unknown profile leaves the item with none instead
                // of quietly keeping the old one.
                GravarItem(db_, numero_, it);
                throw EEntrada(kPerfilNaoEncontrado);
            }
            GravarItem(db_, numero_, it);
        } else if (c == cEstoque) {
            // The product's stock, not the item's: asked, then set against what was shown.
            const auto visto = estoques_.find(it.pk);
            bool ok = false;
            const Decimal novo = Decimal::fromString(texto, &ok);
            // These cases return without a message, and the reload puts the shown stock back.
            // Empty text is tested before ok, so clearing the cell is not reported as an invalid
            // quantity.
            if (it.codigoProduto <= 0 || texto.isEmpty() || visto == estoques_.end()) return;
            if (!ok) throw EEntrada(QStringLiteral("Quantidade inválida em \"Estoque\" !"));
            if (!funcoes::Pergunta(kPerguntaAlterarEstoque)) return;
            // Passes both figures: with 10 on screen and 12 typed, the call receives 10 and 12.
            // Nothing in the item itself changes, so there is no GravarItem here.
            AlterarEstoqueDoItem(db_, ctx_, it.codigoProduto, visto->second, novo);
        } else if (aplicar(it, c, texto)) {
            // Only unit cost, quantity, discount and the tax columns ask for the whole entry to be
            // recomputed. A sale price or a text such as the NCM is just saved.
            const bool recalcula = c == cCustoUn || c == cQtd || c == cDesconto ||
                                   std::any_of(std::begin(kColunasImposto), std::end(kColunasImposto),
                                               [c](const ColunaImposto& i) { return i.coluna == c; });
            gravar(it, recalcula);
        }
    });
    Recarregar();
    if (r >= grade_->rowCount()) return;
    // Enter goes on to the next column shown, as Enter on the grid does, also after a question
    if (porEnter && proxima == c && !voltarAoCodigo) {
        // Hidden columns are stepped over: from cUn (2) with cEstoque (3) hidden, the cursor goes
        // to cReferencia (4). After the last column there is no next one and proxima stays at c.
        int seguinte = c + 1;
        while (seguinte < kColunas && grade_->isColumnHidden(seguinte)) ++seguinte;
        if (seguinte < kColunas) proxima = seguinte;
    }
    // Only the code's rule chooses where the cursor goes; any other cell leaves it where the key
    // that accepted it took it (Tab to the next column), so the next value typed lands there.
    const bool destino = voltarAoCodigo || proxima != c;
    // The cell moves once the view has closed the editor that was just accepted.
    QMetaObject::invokeMethod(
        this,
        [this, r, c = voltarAoCodigo ? static_cast<int>(cCodigo) : proxima, voltarAoCodigo, destino] {
            // This runs later from the event loop, when the grid may have been reloaded with fewer
            // rows than r.
            if (r >= grade_->rowCount()) return;
            auto* g = static_cast<GradeItensEntrada*>(grade_);
            if (!destino && g->Editando()) return;  // the view opened the next cell's editor itself
            // A box asked while the cell was accepted took the focus, and its editor is gone:
            // the keyboard goes back to the grid, on the cell it moved to.
            grade_->setFocus();
            // Without a destination the cell is set only if the current row is no longer r;
            // otherwise the column reached by the accepting key is kept.
            if (destino || grade_->currentRow() != r) grade_->setCurrentCell(r, c);
            if (voltarAoCodigo) {
                // Set explicitly because currentCellChanged is not emitted when the code cell is
                // already the current one.
                status_->setText(kDicaF6);
                grade_->editItem(grade_->item(r, c));
            }
        },
        Qt::QueuedConnection);
}

// Edits only the item passed in; the caller saves it when the result is true. The code, profile
// and stock columns are dealt with by celulaAlterada and must not reach this method, having no
// money member to fall back on.
bool TFrmEntradaProdutos2::aplicar(Item& it, int coluna, const QString& texto)
{
    const ColunaItem& col = kColunasItem[coluna];
    if (col.tipo == TipoCelula::Texto) {
        it.*col.texto = texto;
        return true;
    }
    if (col.tipo == TipoCelula::Quantidade) {
        bool ok = true;
        // An empty cell counts as quantity zero, since ok starts true and no parsing takes place.
        const Decimal q = texto.isEmpty() ? Decimal() : Decimal::fromString(texto, &ok);
        if (!ok) {
            funcoes::Alerta(QStringLiteral("Quantidade inválida em \"QTD\" !"));
            return false;
        }
        // The quantity is checked against the item's own unit before it is set; a refusal leaves
        // the item as it was.
        if (!UFuncoesProdutos::ValidaQtdUnidadeMedida(UFuncoesProdutos::LerConfiguracao(db_, ctx_.estacao), it.un, q)) return false;
        DefinirQuantidade(it, q);
        return true;
    }
    const std::optional<Currency> v = funcoes::LerValorDigitado(texto, 4);
    if (!v) {
        // Trimmed because the titles of the PIS and COFINS value columns begin with a space.
        funcoes::Alerta(QStringLiteral("Valor inválido em \"%1\" !").arg(QString::fromUtf8(col.titulo).trimmed()));
        return false;
    }
    // Tax columns are resolved before the switch; otherwise they would fall into its default and
    // store the number without the tax rules.
    for (const ColunaImposto& i : kColunasImposto)
        if (i.coluna == coluna) {
            if (i.percentual)
                DefinirPercentual(it, i.imposto, *v);
            else
                DefinirValorImposto(it, i.imposto, *v);
            return true;
        }
    switch (coluna) {
    case cCustoUn:
        DefinirCusto(it, *v);
        // The question appears only when the new cost differs from the product's. PrecosPeloCusto
        // is called for either answer, so a "no" is passed on as false and not skipped.
        if (CustoDifereDoProduto(db_, it)) PrecosPeloCusto(it, funcoes::Pergunta(kPerguntaAtualizarPreco));
        return true;
    case cMargem: DefinirMargem(it, *v); return true;
    case cVista: DefinirPrecoVista(it, *v, casas_.casasPreco); return true;
    case cJuros: DefinirJuros(it, *v); return true;
    case cPrazo: DefinirPrecoPrazo(it, *v, casas_.casasPreco); return true;
    // Money columns without a rule of their own, such as cGelado, cDesconto and cReducao, are
    // stored as typed.
    default: it.*col.moeda = *v; return true;
    }
}

// The item is written first because CalculaImpostos receives only the entry's number, not this
// copy, so an unsaved change would be left out of the result.
void TFrmEntradaProdutos2::gravar(const Item& it, bool recalcular)
{
    GravarItem(db_, numero_, it);
    if (recalcular && cfg_.calcularCustoRatear) CalculaImpostos(db_, numero_, cfg_);
}

void TFrmEntradaProdutos2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const int r = grade_->currentRow();
        // Clamped to the last column: with 40 columns, Enter on index 39 stays on 39.
        if (r >= 0) grade_->setCurrentCell(r, std::min(grade_->currentColumn() + 1, kColunas - 1));
        // Enter is consumed even with no current row, so it does not reach QDialog, which would
        // press a default button. Other keys, Escape among them, still do.
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns a copy, so the caller can go on using its pk after a reload has replaced itens_. A row
// that has no product yet is refused like an empty entry.
std::optional<Item> TFrmEntradaProdutos2::itemAtual()
{
    const int r = grade_->currentRow();
    if (itens_.empty()) {
        funcoes::Alerta(kNenhumProduto);
        return std::nullopt;
    }
    // With no valid current row the first item is used, so the dialogs can be opened before a cell
    // is selected.
    const Item& it = itens_[static_cast<size_t>(r >= 0 && r < static_cast<int>(itens_.size()) ? r : 0)];
    if (it.codigoProduto <= 0) {
        funcoes::Alerta(kNenhumProduto);
        return std::nullopt;
    }
    return it;
}

// Looks the item up by pk rather than by row, as the reload may have moved or removed it. If it is
// gone, the cursor stays where the reload left it.
void TFrmEntradaProdutos2::depoisDoDialogo(int pk)
{
    Recarregar();
    for (int r = 0; r < static_cast<int>(itens_.size()); ++r)
        if (itens_[static_cast<size_t>(r)].pk == pk) grade_->setCurrentCell(r, cQtd);
    grade_->setFocus();
}

void TFrmEntradaProdutos2::Lote()
{
    const auto it = itemAtual();
    if (!it) return;
    {
        TFrmEntradaProdutoLote d(db_, numero_, *it, casas_.controlaArma, this);
        mostrarDialogo_(d);
    }
    ExecutarAcaoEntrada([&] {
        // Comes before the recalculation, so that CalculaImpostos runs on the updated item. A
        // posted entry skips both steps and is only shown.
        if (!lancada_) AtualizarControleItem(db_, numero_, it->pk, ControleItem::Lote);
        if (!lancada_ && cfg_.calcularCustoRatear) CalculaImpostos(db_, numero_, cfg_);
    });
    depoisDoDialogo(it->pk);
}

// Follows the same sequence as Lote with the grade control. The trailing underscore keeps it apart
// from Grade(), which returns the table widget.
void TFrmEntradaProdutos2::Grade_()
{
    const auto it = itemAtual();
    if (!it) return;
    {
        TFrmEntradaProdutoGrade d(db_, numero_, *it, this);
        mostrarDialogo_(d);
    }
    ExecutarAcaoEntrada([&] {
        if (!lancada_) AtualizarControleItem(db_, numero_, it->pk, ControleItem::Grade);
        if (!lancada_ && cfg_.calcularCustoRatear) CalculaImpostos(db_, numero_, cfg_);
    });
    depoisDoDialogo(it->pk);
}

// The button is disabled on a posted entry, so the check at the top stands in for the lancada_
// tests found in Lote and Grade_.
void TFrmEntradaProdutos2::Conversao()
{
    if (!conversao_->isEnabled()) return;
    const auto it = itemAtual();
    if (!it) return;
    {
        TFrmConversaoUnEntrada d(db_, numero_, *it, this);
        mostrarDialogo_(d);
    }
    ExecutarAcaoEntrada([&] {
        if (cfg_.calcularCustoRatear) CalculaImpostos(db_, numero_, cfg_);
    });
    depoisDoDialogo(it->pk);
}

// No recalculation follows, unlike the other dialogs; the grid is only read again.
void TFrmEntradaProdutos2::Promocao()
{
    if (!promocao_->isEnabled()) return;
    const auto it = itemAtual();
    if (!it) return;
    {
        TFrmPrecoPromocional d(db_, numero_, *it, this);
        mostrarDialogo_(d);
    }
    depoisDoDialogo(it->pk);
}

// Accepting, rejecting and closing the window all end here in QDialog, so the layout is saved and
// rows without a product are removed whichever way the user leaves.
void TFrmEntradaProdutos2::done(int r)
{
    {
        QSettings layout(arquivoLayoutItens(), QSettings::IniFormat);
        layout.setValue(QStringLiteral("Grade/Colunas"), grade_->horizontalHeader()->saveState());
    }
    ExecutarAcaoEntrada([this] { ExcluirItensSemProduto(db_, numero_); });
    QDialog::done(r);
}

}  // namespace Entrada
