#include "shell/ui/tgrade.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

class ModeloFiltroGrade : public QSortFilterProxyModel {
public:
    explicit ModeloFiltroGrade(TGrade* g) : QSortFilterProxyModel(g), grade_(g) {}
    std::vector<QString> filtros;
    QString pesquisa;

    void aplicar() { invalidateRowsFilter(); }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override
    {
        const QAbstractItemModel* m = sourceModel();
        if (!pesquisa.isEmpty()) {
            bool achou = false;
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

namespace {

const QLocale& br()
{
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}

class DelegadoGrade : public QStyledItemDelegate {
public:
    DelegadoGrade(TGrade* g) : QStyledItemDelegate(g), g_(g) {}
    QString displayText(const QVariant&, const QLocale&) const override { return {}; }
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        o->text = g_->textoValor(i.column(), i.data(Qt::DisplayRole));
        if (g_->formato(i.column()).tipo == TipoColuna::Numero)
            o->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }

private:
    TGrade* g_;
};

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
    connect(h, &QHeaderView::sectionResized, this, [this] { posicionarLinhas(); emit layoutAlterado(); });
    connect(h, &QHeaderView::sectionMoved, this, [this] { posicionarLinhas(); emit layoutAlterado(); });
    connect(h, &QHeaderView::geometriesChanged, this, [this] { posicionarLinhas(); });
    connect(view_->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { posicionarLinhas(); });
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posicionarLinhas(); });
}

TGrade::~TGrade() = default;

void TGrade::setModel(QAbstractItemModel* modelo)
{
    proxy_->setSourceModel(modelo);
    const int n = colunas();
    formatos_.assign(std::size_t(n), FormatoColuna{});
    sumarios_.assign(std::size_t(n), TipoSumario::Nenhum);
    proxy_->filtros.assign(std::size_t(n), QString());
    if (modelo) {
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

void TGrade::setFormato(int c, FormatoColuna f)
{
    formatos_.at(std::size_t(c)) = std::move(f);
    view_->viewport()->update();
    atualizarRodape();
}

FormatoColuna TGrade::formato(int c) const
{
    return c >= 0 && std::size_t(c) < formatos_.size() ? formatos_[std::size_t(c)] : FormatoColuna{};
}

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
        if (!agrupa)
            s.remove(br().groupSeparator());
        return s;
    }
    if (f.tipo == TipoColuna::Data) {
        QString m = f.mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy") : f.mascara;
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
        menor = n == 0 ? d : std::min(menor, d);
        maior = n == 0 ? d : std::max(maior, d);
        ++n;
    }
    double valor = 0;
    switch (s) {
    case TipoSumario::Soma: valor = soma; break;
    case TipoSumario::Media: valor = n ? soma / n : 0; break;
    case TipoSumario::Minimo: valor = menor; break;
    case TipoSumario::Maximo: valor = maior; break;
    default: break;
    }
    FormatoColuna f = formato(c);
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
            if (proxy_->filtros.at(std::size_t(c)) != t)
                setFiltro(c, t);
        });
        editoresFiltro_.push_back(e);
        auto* r = new QLabel(rodape_);
        r->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rotulosRodape_.push_back(r);
    }
    posicionarLinhas();
    atualizarRodape();
}

void TGrade::posicionarLinhas()
{
    const QHeaderView* h = view_->horizontalHeader();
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

void TGrade::atualizarRodape()
{
    for (std::size_t c = 0; c < rotulosRodape_.size(); ++c)
        rotulosRodape_[c]->setText(textoSumario(int(c)));
}
