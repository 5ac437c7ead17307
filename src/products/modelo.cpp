/*
 * Pages a search's rows into a Qt table model, either on the spot (Pesquisar, then fetchMore for
 * each later page) or through a request whose answer a socket notifier announces
 * (PesquisarAoFundo, enviarParte, chegou). Both ways go through preparar and share the position in
 * the search: the statement being read, the rows given by those before it, and m_fim, which stops
 * further reading. A search may be several statements read one after another as a single list, so
 * a page can start in one and end in the next. Cancelar has to come before that position is reset,
 * or a late answer would land in the new search.
 */
#include "products/modelo.h"

#include "platform/pg/pgdireto.h"

#include "platform/decimal.h"

#include <QBrush>
#include <QSocketNotifier>
#include <QColor>
#include <QDate>
#include <QFont>

namespace {
// Compared with the type OIDs in m_tipos; a column of a type not listed here gets neither the
// number format nor right alignment.
bool numericoPesquisa(unsigned tipo) { return tipo == 1700 || tipo == 700 || tipo == 701; }

// A statement's own values and its page: `quantas` rows from the `inicio`-th of its order.
pgdireto::ParametrosNomeados valoresDaPagina(const QString& sql, const funcoes::Parametros& valores, size_t quantas, size_t inicio)
{
    pgdireto::ParametrosNomeados v = pesquisa::ValoresDe(sql, valores);
    v.emplace_back(QStringLiteral(":pLimiteGrade"), static_cast<qlonglong>(quantas));
    v.emplace_back(QStringLiteral(":pInicioGrade"), static_cast<qlonglong>(inicio));
    return v;
}

// A statement that places its own page (:pLimiteGrade) has its order made total already; any other
// gets the search's key after its order, and the page.
void desempatar(QString& sql, const QString& desempate)
{
    if (sql.contains(QLatin1String(":pLimiteGrade"))) return;
    // The key must close the order because pages are cut by OFFSET: rows that tie could otherwise
    // change places between two reads, showing one twice and skipping another. The test is textual
    // and case-sensitive, so a statement's own order has to be written in capitals.
    sql += sql.contains(QLatin1String("ORDER BY")) ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ");
    sql += desempate;
    sql += QStringLiteral(" LIMIT :pLimiteGrade OFFSET :pInicioGrade");
}

void acrescentarLinhas(const pgdireto::Resultado& r, std::vector<std::vector<QVariant>>& destino)
{
    for (const auto& linha : r.linhas) {
        std::vector<QVariant> l;
        l.reserve(r.colunas.size());
        for (size_t c = 0; c < r.colunas.size(); ++c) l.push_back(pgdireto::Converter(linha[c], r.tipos[c]));
        destino.push_back(std::move(l));
    }
}
}  // namespace

ModeloPesquisa::ModeloPesquisa(QSqlDatabase db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

ModeloPesquisa::~ModeloPesquisa() { Cancelar(); }

QString ModeloPesquisa::Texto(int linha, int coluna) const
{
    // Out-of-range cells give an empty text, so callers need not check the indexes.
    if (linha < 0 || linha >= static_cast<int>(m_linhas.size()) || coluna < 0 || coluna >= m_registro.size()) return {};
    const QVariant& v = m_linhas[static_cast<size_t>(linha)][static_cast<size_t>(coluna)];
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    if (static_cast<size_t>(coluna) >= m_tipos.size() || !numericoPesquisa(m_tipos[static_cast<size_t>(coluna)]))
        return v.toString();
    bool ok = false;
    const Decimal d = Decimal::fromString(v.toString(), &ok);
    // A value Decimal cannot parse is shown just as it was read.
    if (!ok) return v.toString();
    int casas = m_casas.value(m_registro[coluna], -1);
    if (casas < 0) {
        const QString curto = d.toShortString();
        const qsizetype ponto = curto.indexOf(u'.');
        // Counts the digits after the point in the short form, with two as the floor: "0.125" has
        // its point at 1 and size 5, so 5 - 1 - 1 = 3 decimals; "7.5" gives 1, raised to 2.
        casas = std::max<int>(2, ponto < 0 ? 0 : static_cast<int>(curto.size() - ponto - 1));
    }
    return d.toStringBR(casas, true);
}

void ModeloPesquisa::Limpar()
{
    // Cancelled first, so that a search still on its way cannot refill the grid after it is
    // cleared. The column names stay, and with them the header.
    Cancelar();
    beginResetModel();
    m_linhas.clear();
    m_completas.clear();
    m_fim = true;
    endResetModel();
}

void ModeloPesquisa::preparar(const pesquisa::Consulta& c)
{
    m_fim = true;
    m_parte = 0;
    m_inicioParte = 0;
    if (!c.ok()) return;
    m_consulta = c;
    // Only the model's copy gets the tie-break and the page; the caller's search is left as it
    // was. With a search that is not ok, m_consulta keeps the previous one, and m_fim is what
    // keeps it from being read.
    desempatar(m_consulta.sql, c.desempate);
    for (QString& s : m_consulta.seguintes) desempatar(s, c.desempate);
    m_fim = false;
}

bool ModeloPesquisa::Aquecer(QSqlDatabase db, const pesquisa::Consulta& c, int vez)
{
    if (!c.ok()) return false;
    QStringList partes{c.sql};
    partes += c.seguintes;
    // each statement once, and the statement of one plan again up to the runs that settle its plan
    std::vector<std::pair<qsizetype, bool>> vezes;  // the statement, and whether it runs as its prepared one
    for (qsizetype i = 0; i < partes.size(); ++i) {
        // Compared before desempatar changes the text, so umPlano has to equal the statement
        // exactly as the search gives it.
        const bool umPlano = c.preparada && !c.umPlano.isEmpty() && partes[i] == c.umPlano;
        for (int k = 0; k < (umPlano ? kVezesUmPlano : 1); ++k) vezes.emplace_back(i, umPlano);
    }
    // The list is rebuilt on each call, so `vez` is the only progress kept. With two statements,
    // the first of one plan, it holds 6 + 1 = 7 runs: `vez` 0 to 5 return true, 6 returns false,
    // and 7 runs nothing.
    if (vez < 0 || static_cast<size_t>(vez) >= vezes.size()) return false;
    const auto [parte, umPlano] = vezes[static_cast<size_t>(vez)];
    QString sql = partes[parte];
    desempatar(sql, c.desempate);
    // a page of no rows: planned and started as the grid's first page is, read nothing
    const auto [posicional, valores] = pgdireto::ParaPosicionais(sql, valoresDaPagina(sql, c.valores, 0, 0));
    if (umPlano) {
        // its plan does not depend on the values: these runs count among the five before it settles
        pgdireto::ExecutaPreparado(db, posicional, valores);
    } else {
        if (c.preparada) pgdireto::Preparar(db, posicional, static_cast<int>(valores.size()));
        // run apart from the prepared one, whose plan the connection chooses from the user's searches
        pgdireto::Executa(db, posicional, valores);
    }
    return static_cast<size_t>(vez) + 1 < vezes.size();
}

void ModeloPesquisa::Pesquisar(const pesquisa::Consulta& c)
{
    Cancelar();
    beginResetModel();
    m_linhas.clear();
    m_completas.clear();
    preparar(c);
    try {
        // The rows were emptied above, so fetchMore sees a first page and sends no insert signals,
        // which must not be nested in a reset.
        if (!m_fim) fetchMore();
    } catch (...) {
        // The reset has to be closed before the error leaves, or the views would stay waiting for
        // its end. The grid is then empty, and m_fim keeps a view from asking for the failed
        // search again.
        m_fim = true;
        endResetModel();
        throw;
    }
    endResetModel();
}

void ModeloPesquisa::Cancelar()
{
    if (!m_enviado) return;
    // The notifier goes before the request because it watches that request's socket. The callback
    // is dropped without being run: a cancelled search reports nothing.
    m_aviso.reset();
    m_enviado.reset();  // the server stops it; what it still sends is dropped
    m_chegando.clear();
    m_pronto = nullptr;
}

void ModeloPesquisa::PesquisarAoFundo(const pesquisa::Consulta& c, std::function<void(const QString&)> pronto)
{
    Cancelar();
    if (!c.ok()) {
        Limpar();
        if (pronto) pronto(QString());
        return;
    }
    preparar(c);
    // preparar has already put the new search in m_consulta, so a fetchMore now would append its
    // rows to the old ones. If the search fails this stays true: the old rows remain, without
    // further pages.
    m_fim = true;  // the rows shown are the last search's until the new page is in
    m_pronto = std::move(pronto);
    m_chegando.clear();
    m_registroChegando.clear();
    m_falta = kLote + 1;
    try {
        enviarParte();
    } catch (...) {
        Cancelar();
        throw;
    }
}

void ModeloPesquisa::enviarParte()
{
    const QString& sql = m_parte == 0 ? m_consulta.sql : m_consulta.seguintes[m_parte - 1];
    // The offset counts within the current statement. Here it comes out as 0, since each statement
    // is sent once, when m_chegando holds just the rows of those before it.
    const auto [posicional, valores] =
        pgdireto::ParaPosicionais(sql, valoresDaPagina(sql, m_consulta.valores, m_falta, m_chegando.size() - m_inicioParte));
    m_enviado = std::make_unique<pgdireto::Enviado>(m_db, posicional, valores, m_consulta.preparada);
    m_aviso = std::make_unique<QSocketNotifier>(m_enviado->Socket(), QSocketNotifier::Read);
    connect(m_aviso.get(), &QSocketNotifier::activated, this, [this] { chegou(); });
}

void ModeloPesquisa::chegou()
{
    // Readable data may be only part of the answer; the notifier is kept and calls again when more
    // arrives.
    if (!m_enviado || !m_enviado->Pronto()) return;
    // the notifier that called goes once its call is over
    m_aviso.release()->deleteLater();
    pgdireto::Resultado r;
    QString erro;
    try {
        r = m_enviado->Receber();
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    }
    m_enviado.reset();
    // Copied so that m_pronto can be cleared before the call: the callback may start another
    // search, whose own callback must not be wiped afterwards.
    auto pronto = m_pronto;
    if (!erro.isEmpty()) {
        m_chegando.clear();
        m_pronto = nullptr;
        if (pronto) pronto(erro);
        return;
    }
    // The first statement names the columns for the whole search, so the following ones must give
    // the same columns in the same order. Names are lowered because Coluna looks them up that way.
    if (m_registroChegando.isEmpty()) {
        for (const QString& c : r.colunas) m_registroChegando << c.toLower();
        m_tiposChegando = r.tipos;
    }
    acrescentarLinhas(r, m_chegando);
    // If 101 rows were asked for and 30 came, the next statement is asked for 71 and m_inicioParte
    // becomes 30.
    if (r.linhas.size() < m_falta && m_parte < m_consulta.seguintes.size()) {
        m_falta -= r.linhas.size();
        ++m_parte;
        m_inicioParte = m_chegando.size();
        try {
            // This runs from the event loop, with no caller to catch an exception, so the error
            // goes to the callback as text.
            enviarParte();
        } catch (const std::exception& e) {
            m_chegando.clear();
            m_pronto = nullptr;
            if (pronto) pronto(QString::fromUtf8(e.what()));
        }
        return;
    }
    beginResetModel();
    m_registro = m_registroChegando;
    m_tipos = m_tiposChegando;
    // Completed values are filed by row number, and those numbers now belong to other rows.
    m_completas.clear();
    // A 101st row only proves that another page exists. It is dropped here and read again as the
    // first row of the next page.
    m_fim = m_chegando.size() <= static_cast<size_t>(kLote);
    if (m_chegando.size() > static_cast<size_t>(kLote)) m_chegando.resize(kLote);
    m_linhas = std::move(m_chegando);
    m_chegando.clear();
    endResetModel();
    m_pronto = nullptr;
    if (pronto) pronto(QString());
}

int ModeloPesquisa::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloPesquisa::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_registro.size());
}

QVariant ModeloPesquisa::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_linhas.size())) return {};
    const auto& linha = m_linhas[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) return Texto(index.row(), index.column());
    if (role == Qt::EditRole) return linha[static_cast<size_t>(index.column())];
    if (role == Qt::TextAlignmentRole && static_cast<size_t>(index.column()) < m_tipos.size() &&
        numericoPesquisa(m_tipos[static_cast<size_t>(index.column())]))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    // rows with no stock or below it stand out
    const int e = Coluna(QStringLiteral("estoque"));
    // The row is judged by its "estoque" cell whichever column is being drawn, so it is coloured
    // whole; a search without that column has no colours.
    if (e >= 0 && (role == Qt::BackgroundRole || role == Qt::FontRole || role == Qt::ForegroundRole)) {
        const QVariant v = linha[static_cast<size_t>(e)];
        if (v.isNull()) return {};
        const QString t = v.toString().trimmed();
        const bool negativo = t.startsWith(u'-');
        // Works on the text, whatever the scale: "0.000" is 4 zeros + 1 point = its 5 characters,
        // so zero; "0.500" gives 3 + 1 = 4 of 5, so not.
        const bool zero = !negativo && t.count(u'0') + t.count(u'.') == t.size();
        if (!negativo && !zero) return {};
        if (role == Qt::ForegroundRole) return QBrush(Qt::black);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QBrush(negativo ? QColor(255, 128, 128) : QColor(Qt::yellow));
    }
    return {};
}

QVariant ModeloPesquisa::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || section < 0 || section >= m_registro.size()) return {};
    const QString nome = m_registro[section];
    if (role == Qt::EditRole) return nome;  // the column's own name
    if (role != Qt::DisplayRole) return {};
    return m_titulos.value(nome, nome);
}

bool ModeloPesquisa::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_fim;
}

void ModeloPesquisa::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_fim) return;
    // one more than a page tells whether another page follows; a statement that gives fewer than it
    // was asked for is done, and the next one of the search fills the page
    std::vector<std::vector<QVariant>> novas;
    size_t falta = kLote + 1;
    for (;;) {
        const QString& sql = m_parte == 0 ? m_consulta.sql : m_consulta.seguintes[m_parte - 1];
        // With 100 rows shown, 30 of them from an earlier statement, the offset is 100 + 0 - 30 =
        // 70 in the current one.
        const pgdireto::ParametrosNomeados v = valoresDaPagina(sql, m_consulta.valores, falta, m_linhas.size() + novas.size() - m_inicioParte);
        // a search run per keystroke is parsed and planned once per connection
        const pgdireto::Resultado r = m_consulta.preparada ? pgdireto::ExecutaNomeadoPreparado(m_db, sql, v)
                                                           : pgdireto::ExecutaNomeado(m_db, sql, v);
        // Columns are taken from the first statement of a fresh search; later pages and statements
        // keep them.
        if (m_registro.isEmpty() || (m_linhas.empty() && novas.empty() && m_parte == 0)) {
            m_registro.clear();
            for (const QString& c : r.colunas) m_registro << c.toLower();
            m_tipos = r.tipos;
        }
        acrescentarLinhas(r, novas);
        if (r.linhas.size() >= falta || m_parte >= m_consulta.seguintes.size()) break;
        falta -= r.linhas.size();
        ++m_parte;
        m_inicioParte = m_linhas.size() + novas.size();
    }
    m_fim = novas.size() <= static_cast<size_t>(kLote);
    const size_t n = std::min(novas.size(), static_cast<size_t>(kLote));
    if (n == 0) return;
    const int primeira = static_cast<int>(m_linhas.size());
    const bool reiniciando = primeira == 0;  // inside Pesquisar's reset: no insert signals
    // Qt wants the last index inclusive: 50 rows after 100 are announced as 100 to 149.
    if (!reiniciando) beginInsertRows(QModelIndex(), primeira, primeira + static_cast<int>(n) - 1);
    for (size_t i = 0; i < n; ++i) m_linhas.push_back(std::move(novas[i]));
    if (!reiniciando) endInsertRows();
}

void ModeloPesquisa::Completar(int linha, const pesquisa::Consulta& c)
{
    if (linha < 0 || linha >= static_cast<int>(m_linhas.size()) || !c.ok()) return;
    const pgdireto::Resultado r = pgdireto::ExecutaNomeadoPreparado(m_db, c.sql, c.valores);
    if (r.vazio()) return;
    // Filing by row number holds while pages are appended, since that renumbers nothing; whatever
    // replaces the rows must clear this.
    QHash<QString, QVariant>& extra = m_completas[linha];
    for (size_t i = 0; i < r.colunas.size(); ++i)
        extra.insert(r.colunas[i].toLower(), pgdireto::Converter(r.linhas[0][i], r.tipos[i]));
}

QVariant ModeloPesquisa::Valor(int linha, const QString& coluna) const
{
    const int c = Coluna(coluna);
    if (linha < 0 || linha >= static_cast<int>(m_linhas.size())) return {};
    // The grid's own column wins; completed values are consulted only for names it does not have.
    if (c < 0) {
        const auto it = m_completas.constFind(linha);
        return it == m_completas.cend() ? QVariant() : it->value(coluna.toLower());
    }
    return m_linhas[static_cast<size_t>(linha)][static_cast<size_t>(c)];
}

void ModeloPesquisa::DefinirTitulo(const QString& coluna, const QString& titulo)
{
    // Kept across searches under the lower-case name, so a caption can be set before its column is
    // first read.
    m_titulos.insert(coluna.toLower(), titulo);
}

void ModeloPesquisa::DefinirCasas(const QString& coluna, int casas)
{
    // A negative count brings back the automatic decimals of Texto.
    m_casas.insert(coluna.toLower(), casas);
}

// Ends because each fetchMore either adds a full page or sets m_fim. While a background search is
// pending m_fim is true, so this reads nothing.
void ModeloPesquisa::LerTudo()
{
    while (canFetchMore()) fetchMore();
}
