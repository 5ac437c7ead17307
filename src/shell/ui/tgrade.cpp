/*
 * Shows a source model in a table with a filter strip above it and a footer of summaries below,
 * sorted, filtered and, if asked, grouped under folding headings. Data goes from the source model
 * through ModeloFiltroGrade, which filters and sorts, and, while agrupamento_ is not empty, on
 * through ModeloAgrupadoGrade, which then takes the proxy's place in the view. A row number
 * therefore means a source row, a proxy row or a view row, and linhaDaFonte turns an index of
 * these models into the first. Cells, filters and group headings share textoValor, so what is
 * matched is what is seen. setModel comes before the per-column setters, because it resizes and
 * clears what they fill.
 */
#include "shell/ui/tgrade.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QSet>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// Sorts and filters the source rows. Both the search and the column filters are matched against
// the formatted text of a cell, so they depend on the formats held by the grid.
class ModeloFiltroGrade : public QSortFilterProxyModel {
public:
    explicit ModeloFiltroGrade(TGrade* g) : QSortFilterProxyModel(g), grade_(g) {}
    // One text per source column, empty for no filter; setModel sizes it to the model's column
    // count.
    std::vector<QString> filtros;
    QString pesquisa;

    // invalidateRowsFilter is protected in the base class. Changing filtros or pesquisa has no
    // effect on the rows until this runs.
    void aplicar() { invalidateRowsFilter(); }

protected:
    // A row passes when the search is found in at least one column and each non-empty column
    // filter is found in its own column. For a number shown as 1.234,50 the filter "234,5" matches
    // and "1234" does not, since the separator is part of the text.
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        const QAbstractItemModel* m = sourceModel();
        if (!pesquisa.isEmpty()) {
            bool achou = false;
            // Walks the model's columns, not the header's, so text in a column the user has hidden
            // still counts as a match.
            for (int c = 0; c < m->columnCount() && !achou; ++c)
                achou = grade_->textoValor(c, m->index(linha, c, pai).data(Qt::DisplayRole)).contains(pesquisa, Qt::CaseInsensitive);
            if (!achou)
                return false;
        }
        for (std::size_t c = 0; c < filtros.size(); ++c) {
            if (filtros[c].isEmpty())
                continue;
            const QVariant v = m->index(linha, int(c), pai).data(Qt::DisplayRole);
            if (!grade_->textoValor(int(c), v).contains(filtros[c], Qt::CaseInsensitive))
                return false;
        }
        return true;
    }
    // In a number column, a value that cannot be read as a number sorts before those that can, and
    // two such values tie. That keeps the order consistent: with "abc", 10 and 9, ascending gives
    // "abc", 9, 10.
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override
    {
        const QVariant va = a.data(Qt::DisplayRole), vb = b.data(Qt::DisplayRole);
        if (grade_->formato(a.column()).tipo == TipoColuna::Numero) {
            bool oa = false, ob = false;
            const double da = TGrade::numero(va, &oa), db = TGrade::numero(vb, &ob);
            if (oa && ob)
                return da < db;
            return !oa && ob;
        }
        return QSortFilterProxyModel::lessThan(a, b);
    }

private:
    TGrade* grade_;
};

// The grouped rows over the filtered, sorted rows: headings built from the values of the grouped
// columns, the rows of each group in the proxy's order.
class ModeloAgrupadoGrade : public QAbstractTableModel {
public:
    // Answered with true by heading rows. Other rows pass the role on to the proxy, so a source
    // model must not use this number for data of its own, or the delegate would draw its rows as
    // headings.
    static constexpr int kPapelTitulo = Qt::UserRole + 77;

    explicit ModeloAgrupadoGrade(TGrade* g) : QAbstractTableModel(g), g_(g) {}

    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(visiveis_.size()); }
    int columnCount(const QModelIndex& pai = {}) const override
    {
        return pai.isValid() ? 0 : g_->proxy_->columnCount();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override { return g_->proxy_->headerData(s, o, role); }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        if (!i.isValid())
            return Qt::NoItemFlags;
        const LinhaAgrupada& l = linha(i.row());
        // A heading can be selected but not edited; a data row keeps the flags its source gives
        // it.
        return l.ehTitulo() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : g_->proxy_->flags(g_->proxy_->index(l.linhaProxy, i.column()));
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const LinhaAgrupada& l = linha(i.row());
        if (!l.ehTitulo())
            return g_->proxy_->index(l.linhaProxy, i.column()).data(role);
        switch (role) {
        case kPapelTitulo: return true;
        case Qt::DisplayRole:
            // The text goes in one cell only, the first visible column, which is also where
            // marcarTitulos starts the span. If the columns were moved and there is no span, the
            // other cells of the heading stay blank.
            if (i.column() != colunaDoTitulo())
                return {};
            // Four spaces of indent per level, then a triangle pointing right when folded and down
            // when open. A heading of level 1 starts after four spaces, one of level 0 at the
            // edge.
            return QString(l.nivel * 4, u' ') + (recolhidos_.contains(l.chave) ? QStringLiteral("\u25B8 ") : QStringLiteral("\u25BE "))
                + l.titulo;
        case Qt::FontRole: {
            QFont f;
            f.setBold(true);
            return f;
        }
        default: return {};
        }
    }
    // The view sorts whichever model it holds, so the request is handed to the proxy. Its
    // layoutChanged then rebuilds the groups through the handler connected in the TGrade
    // constructor.
    void sort(int coluna, Qt::SortOrder ordem) override { g_->proxy_->sort(coluna, ordem); }

    // Maps a view row through visiveis_ into todas_ with no range check; callers must pass a row
    // below rowCount(). The reference lasts until the next reconstruir replaces todas_.
    const LinhaAgrupada& linha(int r) const { return todas_[std::size_t(visiveis_[std::size_t(r)])]; }
    // First column in the order shown on screen that is not hidden, as a logical index; 0 when
    // none is visible.
    int colunaDoTitulo() const
    {
        const QHeaderView* h = g_->view_->horizontalHeader();
        for (int v = 0; v < h->count(); ++v)
            if (!h->isSectionHidden(h->logicalIndex(v)))
                return h->logicalIndex(v);
        return 0;
    }

    // Builds the rows again from the proxy's present contents. Both lists change inside one model
    // reset, and montar comes first because visiveis_ holds positions in todas_. recolhidos_ is
    // left alone, so a group whose key comes out the same stays folded.
    void reconstruir()
    {
        beginResetModel();
        todas_ = montar();
        filtrarVisiveis();
        endResetModel();
    }
    void alternar(const QString& chave)
    {
        beginResetModel();
        // remove returns false when the key was not there, meaning the group was open, and it is
        // then added as folded.
        if (!recolhidos_.remove(chave))
            recolhidos_.insert(chave);
        filtrarVisiveis();
        endResetModel();
    }
    void expandir(bool tudo)
    {
        beginResetModel();
        recolhidos_.clear();
        // Folds headings of every level, not just the outer ones, so opening an outer group
        // afterwards shows its inner groups still folded.
        if (!tudo)
            for (const auto& l : todas_)
                if (l.ehTitulo())
                    recolhidos_.insert(l.chave);
        filtrarVisiveis();
        endResetModel();
    }
    std::vector<LinhaAgrupada> todas() const { return todas_; }
    bool recolhido(const QString& chave) const { return recolhidos_.contains(chave); }
    std::vector<LinhaAgrupada> visiveis() const
    {
        std::vector<LinhaAgrupada> r;
        r.reserve(visiveis_.size());
        for (int k : visiveis_)
            r.push_back(todas_[std::size_t(k)]);
        return r;
    }

private:
    // Values of a grouped column compared as the column shows them: numbers and dates as such.
    int comparar(int coluna, const QVariant& a, const QVariant& b) const
    {
        // Null values tie with each other and come before the rest, so they form a group of their
        // own at the start in ascending order.
        const bool na = !a.isValid() || a.isNull(), nb = !b.isValid() || b.isNull();
        if (na || nb)
            return na == nb ? 0 : (na ? -1 : 1);
        const TipoColuna t = g_->formato(coluna).tipo;
        if (t == TipoColuna::Numero) {
            bool oa = false, ob = false;
            const double da = TGrade::numero(a, &oa), db = TGrade::numero(b, &ob);
            if (oa && ob)
                return da < db ? -1 : (da > db ? 1 : 0);
        }
        if (t == TipoColuna::Data || a.metaType().id() == QMetaType::QDate || a.metaType().id() == QMetaType::QDateTime) {
            // An unordered result matches none of the three cases and falls through to the text
            // comparison below.
            const QPartialOrdering o = QVariant::compare(a, b);
            if (o == QPartialOrdering::Less)
                return -1;
            if (o == QPartialOrdering::Greater)
                return 1;
            if (o == QPartialOrdering::Equivalent)
                return 0;
        }
        // Numeric mode compares runs of digits by value, so "Item 2" comes before "Item 10". The
        // collator is built once, on first use.
        static const QCollator colacao = [] {
            QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
            c.setNumericMode(true);
            return c;
        }();
        return colacao.compare(g_->textoValor(coluna, a), g_->textoValor(coluna, b));
    }

    // Orders the proxy rows by the grouped columns, then walks them once and opens a new heading
    // wherever a grouped value changes. Grouping one column whose proxy rows 0, 1, 2 hold x, y, x
    // gives the order 0, 2, 1 and the result: heading x (2), row 0, row 2, heading y (1), row 1.
    std::vector<LinhaAgrupada> montar() const
    {
        const QSortFilterProxyModel* p = g_->proxy_;
        const QList<int>& grupo = g_->agrupamento_;
        const int n = p->rowCount();
        std::vector<int> ordem(static_cast<std::size_t>(n));
        for (int r = 0; r < n; ++r)
            ordem[std::size_t(r)] = r;
        auto valor = [p](int r, int c) { return p->index(r, c).data(Qt::DisplayRole); };
        // The sort must be stable: rows equal in the grouped columns keep the proxy's order, which
        // is how a sort by an ungrouped column shows up inside each group.
        std::stable_sort(ordem.begin(), ordem.end(), [&](int a, int b) {
            for (int c : grupo) {
                int k = comparar(c, valor(a, c), valor(b, c));
                // When the user sorts a grouped column descending, its groups are reversed too;
                // the other grouped columns stay ascending.
                if (p->sortColumn() == c && p->sortOrder() == Qt::DescendingOrder)
                    k = -k;
                if (k != 0)
                    return k < 0;
            }
            return false;
        });
        std::vector<LinhaAgrupada> r;
        // Positions rather than pointers, because r grows while they are in use and may move its
        // elements. abertos and atuais are kept the same length.
        std::vector<std::size_t> abertos;   // index in r of each level's current heading
        std::vector<QVariant> atuais;
        for (int linha : ordem) {
            // Counts how many leading levels this row shares with the previous one. With two
            // levels and a change only in the second, igual is 1: the outer heading stays open and
            // one inner heading is added. A change in the first gives 0, and both are opened anew
            // even if the inner value is the same.
            std::size_t igual = 0;
            if (!abertos.empty())
                while (igual < std::size_t(grupo.size()) && comparar(grupo[int(igual)], atuais[igual], valor(linha, grupo[int(igual)])) == 0)
                    ++igual;
            abertos.resize(std::min(abertos.size(), igual));
            atuais.resize(abertos.size());
            for (std::size_t nivel = abertos.size(); nivel < std::size_t(grupo.size()); ++nivel) {
                const int c = grupo[int(nivel)];
                const QVariant v = valor(linha, c);
                LinhaAgrupada t;
                t.nivel = int(nivel);
                t.titulo = g_->caption(c) + QStringLiteral(": ") + g_->textoValor(c, v);
                // The key is the path of texts from the outermost level, joined by a control
                // character, so equal inner values under different outer groups fold separately.
                // It needs abertos.back() to be the parent heading, so it must be built before
                // this heading is pushed.
                t.chave = (nivel ? r[abertos.back()].chave + QChar(0x1F) : QString()) + g_->textoValor(c, v);
                abertos.push_back(r.size());
                atuais.push_back(v);
                r.push_back(std::move(t));
            }
            // A row counts in its heading at each level, so an outer heading totals the rows of
            // its inner groups, not the number of those groups.
            for (std::size_t a : abertos)
                ++r[a].quantidade;
            LinhaAgrupada d;
            d.nivel = int(grupo.size());
            d.linhaProxy = linha;
            r.push_back(std::move(d));
        }
        // The count is known only after the last row of a group, so it is appended to the titles
        // at the end. It stays out of the key, and a change in the number of rows does not unfold
        // a group.
        for (auto& l : r)
            if (l.ehTitulo())
                l.titulo += QStringLiteral(" (%1)").arg(l.quantidade);
        return r;
    }

    // Fills visiveis_ in one pass, leaving out what lies beneath a folded heading. For levels 0,
    // 1, 2, 2, 0 with the first heading folded, pular is 0, the next three entries are deeper and
    // are skipped, and the second level 0 ends the skip and is shown.
    void filtrarVisiveis()
    {
        visiveis_.clear();
        int pular = -1;   // inside a folded heading of this level
        for (std::size_t k = 0; k < todas_.size(); ++k) {
            const LinhaAgrupada& l = todas_[k];
            if (pular >= 0 && l.nivel > pular)
                continue;
            pular = -1;
            visiveis_.push_back(int(k));
            if (l.ehTitulo() && recolhidos_.contains(l.chave))
                pular = l.nivel;
        }
    }

    TGrade* g_;
    // Headings and data rows, folded or not. The data rows hold proxy row numbers, so these go
    // stale whenever the proxy's rows change.
    std::vector<LinhaAgrupada> todas_;
    // Positions in todas_ of the rows on view, in ascending order.
    std::vector<int> visiveis_;
    // Keys of folded headings. Keys of groups that a filter has removed stay here, so such a group
    // comes back folded.
    QSet<QString> recolhidos_;
};

namespace {

const QLocale& br()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

// Draws cells with the grid's own formats in place of the default conversion of the value.
class DelegadoGrade : public QStyledItemDelegate {
public:
    DelegadoGrade(TGrade* g) : QStyledItemDelegate(g), g_(g) {}
    // Empty because initStyleOption sets the text itself, from the column's format, which this
    // call is not told.
    QString displayText(const QVariant&, const QLocale&) const override { return {}; }
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        if (i.data(ModeloAgrupadoGrade::kPapelTitulo).toBool()) {
            o->text = i.data(Qt::DisplayRole).toString();
            // Leaves before the alignment below, so a heading placed in a number column is not
            // pushed to the right.
            return;
        }
        o->text = g_->textoValor(i.column(), i.data(Qt::DisplayRole));
        if (g_->formato(i.column()).tipo == TipoColuna::Numero)
            o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    TGrade* g_;
};

// Returns the decimal places a number mask asks for and, in agrupa, whether thousands are
// separated. "#,##0.00" gives 2 with grouping, "0.000" gives 3 without, "0" gives 0 without, and
// an empty mask gives 2 with grouping.
int casasDaMascara(const QString& m, bool* agrupa)
{
    *agrupa = m.isEmpty() || m.contains(u',');
    if (m.isEmpty())
        return 2;
    const qsizetype p = m.indexOf(u'.');
    if (p < 0)
        return 0;
    int n = 0;
    for (qsizetype i = p + 1; i < m.size() && (m[i] == u'0' || m[i] == u'#'); ++i)
        ++n;
    return n;
}

}  // namespace

TGrade::TGrade(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    linhaFiltro_ = new QWidget;
    linhaFiltro_->setFixedHeight(24);
    linhaFiltro_->hide();
    view_ = new QTableView;
    // Rows come in the model's order until the user sorts them.
    view_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the section the header indicates, so the indicator has to
    // be cleared before this line.
    view_->setSortingEnabled(true);
    view_->horizontalHeader()->setSectionsMovable(true);
    view_->setItemDelegate(new DelegadoGrade(this));
    view_->verticalHeader()->hide();
    rodape_ = new QWidget;
    rodape_->setFixedHeight(22);
    rodape_->hide();
    l->addWidget(linhaFiltro_);
    l->addWidget(view_);
    l->addWidget(rodape_);
    proxy_ = new ModeloFiltroGrade(this);
    view_->setModel(proxy_);
    auto* h = view_->horizontalHeader();
    // Filter editors and footer labels are separate widgets laid over the columns' positions, so
    // each change of the header's geometry or scroll must move them. Only resizing and moving also
    // count as a layout change for listeners.
    connect(h, &QHeaderView::sectionResized, this, [this] { posicionarLinhas(); emit layoutAlterado(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { posicionarLinhas(); emit layoutAlterado(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { posicionarLinhas(); });
    connect(view_->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { posicionarLinhas(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posicionarLinhas(); });

    agrupado_ = new ModeloAgrupadoGrade(this);
    // Grouped rows hold proxy row numbers and titles made from values, so a change in either makes
    // them wrong until rebuilt. The reset also invalidates the spans, which are set by row number,
    // hence marcarTitulos after it.
    auto refazer = [this] {
        if (!agrupamento_.isEmpty()) {
            agrupado_->reconstruir();
            marcarTitulos();
        }
    };
    connect(proxy_, &QAbstractItemModel::modelReset, this, refazer);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, refazer);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, refazer);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, refazer);
    connect(proxy_, &QAbstractItemModel::dataChanged, this, refazer);
    connect(h, &QHeaderView::sectionMoved, this, [this] { marcarTitulos(); });
    h->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(h, &QHeaderView::customContextMenuRequested, this, [this, h](const QPoint& pos) {
        const int c = h->logicalIndexAt(pos);
        if (c < 0)
            return;
        QMenu* m = menuCabecalho(c, this);
        // popup() returns at once with the menu still open, so the menu has to outlive this
        // handler and delete itself when it closes.
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->popup(h->mapToGlobal(pos));
    });
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            alternarGrupo(i.row());
    });
    view_->installEventFilter(this);
}

// Lets the keyboard fold and unfold the current heading. Enter and Space toggle; Plus and Right
// act only on a folded group, Minus and Left only on an open one. A key used here is taken from
// the view; others, such as Right on an open group, go on to it as usual.
bool TGrade::eventFilter(QObject* alvo, QEvent* e)
{
    if (alvo == view_ && e->type() == QEvent::KeyPress && !agrupamento_.isEmpty()) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        const int linha = view_->currentIndex().row();
        if (ehTitulo(linha)) {
            const bool recolhido = agrupado_->recolhido(agrupado_->linha(linha).chave);
            const bool alternar = tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space
                || ((tecla == Qt::Key_Plus || tecla == Qt::Key_Right) && recolhido)
                || ((tecla == Qt::Key_Minus || tecla == Qt::Key_Left) && !recolhido);
            if (alternar) {
                alternarGrupo(linha);
                return true;
            }
        }
    }
    return QWidget::eventFilter(alvo, e);
}

// Puts the right model in the view after agrupamento_ changes. The grouped rows are built before
// the view receives them, and spans and strips are set last because they depend on both the model
// and the restored header.
void TGrade::aplicarModeloDaView()
{
    QAbstractItemModel* querido = agrupamento_.isEmpty() ? static_cast<QAbstractItemModel*>(proxy_) : agrupado_;
    if (!agrupamento_.isEmpty())
        agrupado_->reconstruir();
    if (view_->model() != querido) {
        // A new model resets the header: keep the user's order, widths, hidden columns and sort.
        QHeaderView* h = view_->horizontalHeader();
        // Saved before the swap and restored after it. The state fits either way because the two
        // models have the same number of columns.
        const QByteArray estado = h->saveState();
        view_->setModel(querido);
        h->restoreState(estado);
        h->setContextMenuPolicy(Qt::CustomContextMenu);
    }
    marcarTitulos();
    posicionarLinhas();
    emit layoutAlterado();
}

// Heading rows take the whole width when the columns are in their own order.
void TGrade::marcarTitulos()
{
    view_->clearSpans();
    // A span covers neighbouring logical columns, which are no longer side by side on screen once
    // the user has moved a section.
    if (agrupamento_.isEmpty() || view_->model() != agrupado_ || view_->horizontalHeader()->sectionsMoved())
        return;
    const int n = agrupado_->columnCount();
    const int c = agrupado_->colunaDoTitulo();
    // With 5 columns and the first one hidden, c is 1 and the heading spans 4. A single remaining
    // column needs no span.
    for (int r = 0; r < agrupado_->rowCount(); ++r)
        if (agrupado_->linha(r).ehTitulo() && n - c > 1)
            view_->setSpan(r, c, 1, n - c);
}

// Drops columns that do not exist and repeats, keeping the first of each: with 4 columns, {2, 7,
// 2, 0} becomes {2, 0}. The order of the list is the order of the levels, outermost first.
void TGrade::setAgrupamento(const QList<int>& lista)
{
    QList<int> validas;
    for (int c : lista)
        if (c >= 0 && c < colunas() && !validas.contains(c))
            validas.push_back(c);
    agrupamento_ = validas;
    aplicarModeloDaView();
}

// Adds the column as the innermost level; a column already grouped keeps its level.
void TGrade::agrupar(int coluna)
{
    if (coluna < 0 || coluna >= colunas() || agrupamento_.contains(coluna))
        return;
    QList<int> g = agrupamento_;
    g.push_back(coluna);
    setAgrupamento(g);
}

// A negative column removes the whole grouping.
void TGrade::desagrupar(int coluna)
{
    QList<int> g = agrupamento_;
    if (coluna < 0)
        g.clear();
    else
        g.removeAll(coluna);
    setAgrupamento(g);
}

// Rows as grouped, either complete or as folded on screen. Without grouping, one entry per proxy
// row at its own position. linhaProxy is a row of the proxy, not of the source model.
std::vector<LinhaAgrupada> TGrade::linhasAgrupadas(bool todasExpandidas) const
{
    if (agrupamento_.isEmpty()) {
        std::vector<LinhaAgrupada> r(std::size_t(proxy_->rowCount()));
        for (std::size_t k = 0; k < r.size(); ++k)
            r[k].linhaProxy = int(k);
        return r;
    }
    return todasExpandidas ? agrupado_->todas() : agrupado_->visiveis();
}

// Takes any row number, including the -1 of a view with no current cell, and does the range check
// that linha leaves out.
bool TGrade::ehTitulo(int linhaView) const
{
    return !agrupamento_.isEmpty() && linhaView >= 0 && linhaView < agrupado_->rowCount()
        && agrupado_->linha(linhaView).ehTitulo();
}

bool TGrade::alternarGrupo(int linhaView)
{
    if (!ehTitulo(linhaView))
        return false;
    const QString chave = agrupado_->linha(linhaView).chave;
    agrupado_->alternar(chave);
    marcarTitulos();
    // The reset cleared the current cell. Folding changes only rows below the heading, so
    // linhaView is still its row and the keyboard can go on from there.
    view_->setCurrentIndex(agrupado_->index(linhaView, agrupado_->colunaDoTitulo()));
    return true;
}

void TGrade::expandirGrupos(bool expandir)
{
    if (agrupamento_.isEmpty())
        return;
    agrupado_->expandir(expandir);
    marcarTitulos();
}

// Source row behind an index of the proxy, the grouped model or the source model itself; -1 for a
// heading, an invalid index or one of another model.
int TGrade::linhaDaFonte(const QModelIndex& i) const
{
    if (!i.isValid())
        return -1;
    if (i.model() == proxy_)
        return proxy_->mapToSource(i).row();
    if (i.model() == agrupado_) {
        const LinhaAgrupada& l = agrupado_->linha(i.row());
        return l.ehTitulo() ? -1 : proxy_->mapToSource(proxy_->index(l.linhaProxy, 0)).row();
    }
    return i.model() == modelo() ? i.row() : -1;
}

// Builds the menu but does not show it; the caller decides when it is freed. agrupamentoPermitido_
// governs only the entries for one column, so an existing grouping can still be removed, expanded
// or folded.
QMenu* TGrade::menuCabecalho(int coluna, QWidget* pai)
{
    auto* m = new QMenu(pai);
    if (agrupamentoPermitido_ && coluna >= 0 && coluna < colunas()) {
        if (!agrupamento_.contains(coluna))
            connect(m->addAction(QStringLiteral("Agrupar por esta coluna")), &QAction::triggered, this,
                    [this, coluna] { agrupar(coluna); });
        else
            connect(m->addAction(QStringLiteral("Desagrupar esta coluna")), &QAction::triggered, this,
                    [this, coluna] { desagrupar(coluna); });
    }
    if (!agrupamento_.isEmpty()) {
        connect(m->addAction(QStringLiteral("Remover agrupamento")), &QAction::triggered, this, [this] { desagrupar(-1); });
        m->addSeparator();
        connect(m->addAction(QStringLiteral("Expandir todos os grupos")), &QAction::triggered, this,
                [this] { expandirGrupos(true); });
        connect(m->addAction(QStringLiteral("Recolher todos os grupos")), &QAction::triggered, this,
                [this] { expandirGrupos(false); });
    }
    return m;
}

TGrade::~TGrade() = default;

// Replaces the source model and starts the columns afresh: formats, summaries, filters and
// grouping are dropped, while the search text stays. Null is accepted and leaves zero columns.
void TGrade::setModel(QAbstractItemModel* modelo)
{
    proxy_->setSourceModel(modelo);
    const int n = colunas();
    // Sized from the new model before reconstruirLinhas, whose footer update reads sumarios_ with
    // at() and would throw on a short vector.
    formatos_.assign(std::size_t(n), FormatoColuna{});
    sumarios_.assign(std::size_t(n), TipoSumario::Nenhum);
    proxy_->filtros.assign(std::size_t(n), QString());
    if (!agrupamento_.isEmpty()) {
        agrupamento_.clear();
        aplicarModeloDaView();
    }
    if (modelo) {
        // Connected after setSourceModel, so the proxy has already taken in a change when the
        // footer sums its rows.
        connect(modelo, &QAbstractItemModel::modelReset, this, [this] { atualizarRodape(); });
        connect(modelo, &QAbstractItemModel::dataChanged, this, [this] { atualizarRodape(); });
        connect(modelo, &QAbstractItemModel::rowsInserted, this, [this] { atualizarRodape(); });
        connect(modelo, &QAbstractItemModel::rowsRemoved, this, [this] { atualizarRodape(); });
    }
    reconstruirLinhas();
}

QAbstractItemModel* TGrade::modelo() const { return proxy_->sourceModel(); }
QSortFilterProxyModel* TGrade::proxy() const { return proxy_; }
int TGrade::colunas() const { return modelo() ? modelo()->columnCount() : 0; }

// The model may give a column a name under UserRole in the header; without one the caption serves.
// A model must be set.
QString TGrade::nomeColuna(int c) const
{
    const QVariant n = modelo()->headerData(c, Qt::Horizontal, Qt::UserRole);
    return n.isValid() && !n.toString().isEmpty() ? n.toString() : caption(c);
}

QString TGrade::caption(int c) const { return modelo()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(); }

int TGrade::colunaPorNome(const QString& nome) const
{
    for (int c = 0; c < colunas(); ++c)
        if (nomeColuna(c).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// The column must exist, as at() throws otherwise. The footer is redone because it uses the same
// mask.
void TGrade::setFormato(int c, FormatoColuna f)
{
    formatos_.at(std::size_t(c)) = std::move(f);
    view_->viewport()->update();
    atualizarRodape();
}

// Any column is accepted; one out of range gets a default format, so callers need no check of
// their own.
FormatoColuna TGrade::formato(int c) const
{
    return c >= 0 && std::size_t(c) < formatos_.size() ? formatos_[std::size_t(c)] : FormatoColuna{};
}

// Reads a value as a number. Numeric types convert directly; text is tried first with a point as
// the decimal sign, then in Brazilian form, so "12.5" gives 12.5 and "1.234,50" gives 1234.5. Null
// and text that is neither set ok to false, and callers must test it, since the 0 returned then is
// not a value.
double TGrade::numero(const QVariant& v, bool* ok)
{
    *ok = false;
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Long:
        *ok = true;
        return v.toDouble();
    default:
        break;
    }
    const QString t = v.toString().trimmed();
    double d = t.toDouble(ok);
    if (!*ok)
        d = br().toDouble(t, ok);
    return d;
}

// Text of a value in the column's format, empty for null. What does not fit the format, such as
// words in a number column, is shown as it is rather than hidden.
QString TGrade::textoValor(int c, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const FormatoColuna f = formato(c);
    if (f.tipo == TipoColuna::Numero) {
        bool ok = false;
        const double d = numero(v, &ok);
        if (!ok)
            return v.toString();
        bool agrupa = true;
        const int casas = casasDaMascara(f.mascara, &agrupa);
        QString s = br().toString(d, 'f', casas);
        // In this locale the group separator is the point and the decimal sign the comma, so
        // removing it leaves the decimals whole: 1234.5 with mask "0.00" goes from "1.234,50" to
        // "1234,50".
        if (!agrupa)
            s.remove(br().groupSeparator());
        return s;
    }
    if (f.tipo == TipoColuna::Data) {
        QString m = f.mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy") : f.mascara;
        // Masks write months as mm and minutes as nn, while Qt uses MM and mm. The order matters:
        // replaced the other way round, minutes would turn into months. "dd/mm/yyyy hh:nn" becomes
        // "dd/MM/yyyy hh:mm".
        m.replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
        if (v.metaType().id() == QMetaType::QDateTime)
            return v.toDateTime().toString(m);
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(m) : v.toString();
    }
    return v.toString();
}

void TGrade::setFiltro(int c, const QString& texto)
{
    // Stored before the editor is touched: setText emits textChanged, whose handler compares with
    // this value and, finding it equal, does not call back here.
    proxy_->filtros.at(std::size_t(c)) = texto;
    if (std::size_t(c) < editoresFiltro_.size() && editoresFiltro_[std::size_t(c)]->text() != texto)
        editoresFiltro_[std::size_t(c)]->setText(texto);
    proxy_->aplicar();
    atualizarRodape();
}

void TGrade::setPesquisa(const QString& texto)
{
    proxy_->pesquisa = texto;
    proxy_->aplicar();
    atualizarRodape();
}

QString TGrade::filtro(int c) const { return proxy_->filtros.at(std::size_t(c)); }

void TGrade::setSumario(int c, TipoSumario s)
{
    sumarios_.at(std::size_t(c)) = s;
    atualizarRodape();
}

TipoSumario TGrade::sumario(int c) const { return sumarios_.at(std::size_t(c)); }

// Summarises the rows that pass the filters, including those inside folded groups, since it reads
// the proxy. Contagem counts rows; the others skip what is not a number, so 10, null and 20 give a
// count of 3 but a mean of 15.
QString TGrade::textoSumario(int c) const
{
    const TipoSumario s = sumario(c);
    if (s == TipoSumario::Nenhum)
        return {};
    const int linhas = proxy_->rowCount();
    if (s == TipoSumario::Contagem)
        return br().toString(linhas);
    double soma = 0, menor = 0, maior = 0;
    int n = 0;
    for (int r = 0; r < linhas; ++r) {
        bool ok = false;
        const double d = numero(proxy_->index(r, c).data(Qt::DisplayRole), &ok);
        if (!ok)
            continue;
        soma += d;
        // The first number replaces the starting 0, which would otherwise win as the minimum of 5
        // and 8.
        menor = n == 0 ? d : std::min(menor, d);
        maior = n == 0 ? d : std::max(maior, d);
        ++n;
    }
    double valor = 0;
    switch (s) {
    case TipoSumario::Soma: valor = soma; break;
    // With no numbers the mean is 0, like the other results, and there is no division by zero.
    case TipoSumario::Media: valor = n ? soma / n : 0; break;
    case TipoSumario::Minimo: valor = menor; break;
    case TipoSumario::Maximo: valor = maior; break;
    default: break;
    }
    FormatoColuna f = formato(c);
    // A sum over a column not marked as numeric is shown with the default number format, two
    // decimals and grouping.
    if (f.tipo != TipoColuna::Numero)
        f = FormatoColuna{TipoColuna::Numero, {}};
    bool agrupa = true;
    const int casas = casasDaMascara(f.mascara, &agrupa);
    QString t = br().toString(valor, 'f', casas);
    if (!agrupa)
        t.remove(br().groupSeparator());
    return t;
}

void TGrade::setLinhaFiltroVisivel(bool v)
{
    // Kept apart from the widget's own visibility, which is false while the grid itself is not on
    // screen. Hiding the strip leaves its filters in force.
    linhaFiltroVisivel_ = v;
    linhaFiltro_->setVisible(v);
    posicionarLinhas();
}

bool TGrade::linhaFiltroVisivel() const { return linhaFiltroVisivel_; }

void TGrade::setRodapeVisivel(bool v)
{
    rodapeVisivel_ = v;
    rodape_->setVisible(v);
    posicionarLinhas();
}

bool TGrade::rodapeVisivel() const { return rodapeVisivel_; }

// Creates one editor and one label per column, in step, so the same index serves both lists. The
// old ones are deleted by hand because their parents, the two strips, live on.
void TGrade::reconstruirLinhas()
{
    for (auto* e : editoresFiltro_)
        delete e;
    for (auto* r : rotulosRodape_)
        delete r;
    editoresFiltro_.clear();
    rotulosRodape_.clear();
    for (int c = 0; c < colunas(); ++c) {
        auto* e = new QLineEdit(linhaFiltro_);
        e->setPlaceholderText(QStringLiteral("Clique aqui para definir um filtro"));
        connect(e, &QLineEdit::textChanged, this, [this, c](const QString& t) {
            // Stops the loop when the text came from setFiltro, which has already stored it.
            if (proxy_->filtros.at(std::size_t(c)) != t)
                setFiltro(c, t);
        });
        editoresFiltro_.push_back(e);
        auto* r = new QLabel(rodape_);
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rotulosRodape_.push_back(r);
    }
    // Also shows the new widgets: a child created under a parent already on screen stays hidden
    // until told otherwise.
    posicionarLinhas();
    atualizarRodape();
}

void TGrade::posicionarLinhas()
{
    const QHeaderView* h = view_->horizontalHeader();
    // Strips start at the grid's edge, columns inside the view's frame and after its row header,
    // if shown. With a frame of 1, a column at 100 and a scroll of 30, x is 71; a column scrolled
    // off to the left gets a negative x and is clipped by the strip.
    const int x0 = view_->frameWidth() + (view_->verticalHeader()->isVisible() ? view_->verticalHeader()->width() : 0);
    for (std::size_t c = 0; c < editoresFiltro_.size(); ++c) {
        const bool oculto = h->isSectionHidden(int(c));
        const int x = x0 + h->sectionViewportPosition(int(c));
        const int w = h->sectionSize(int(c));
        editoresFiltro_[c]->setGeometry(x, 0, w, linhaFiltro_->height());
        editoresFiltro_[c]->setVisible(!oculto);
        rotulosRodape_[c]->setGeometry(x, 0, w - 2, rodape_->height());
        rotulosRodape_[c]->setVisible(!oculto);
    }
}

// Runs through the filtered rows once for each column with a numeric summary, on each change of
// data, filter or format.
void TGrade::atualizarRodape()
{
    for (std::size_t c = 0; c < rotulosRodape_.size(); ++c)
        rotulosRodape_[c]->setText(textoSumario(int(c)));
}
