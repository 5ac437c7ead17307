#include "products/modelo.h"

#include <QBrush>
#include <QColor>
#include <QFont>

ModeloPesquisa::ModeloPesquisa(QSqlDatabase db, QObject* parent) : QAbstractTableModel(parent), m_db(db) {}

void ModeloPesquisa::Limpar()
{
    beginResetModel();
    m_query.reset();
    m_linhas.clear();
    m_fim = true;
    endResetModel();
}

void ModeloPesquisa::Pesquisar(const pesquisa::Consulta& c)
{
    beginResetModel();
    m_query.reset();
    m_linhas.clear();
    m_fim = true;
    if (c.ok()) {
        m_consulta = c;
        m_consulta.sql += m_consulta.sql.contains(QLatin1String("ORDER BY")) ? QStringLiteral(", ") : QStringLiteral(" ORDER BY ");
        m_consulta.sql += c.desempate;
        pesquisa::Consulta pagina = m_consulta;
        pagina.sql += QStringLiteral(" LIMIT %1").arg(kLote);
        auto q = std::make_unique<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        try {
            pesquisa::Executa(*q, pagina);
        } catch (...) {
            endResetModel();
            throw;
        }
        m_registro = q->record();
        m_query = std::move(q);
        m_primeiraPagina = true;
        m_fim = false;
    }
    endResetModel();
    if (!m_fim) fetchMore();
}

int ModeloPesquisa::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_linhas.size());
}

int ModeloPesquisa::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_registro.count();
}

QVariant ModeloPesquisa::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_linhas.size())) return {};
    const auto& linha = m_linhas[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return linha[static_cast<size_t>(index.column())];
    // rows with no stock or below it stand out
    const int e = m_registro.indexOf(QStringLiteral("estoque"));
    if (e >= 0 && (role == Qt::BackgroundRole || role == Qt::FontRole || role == Qt::ForegroundRole)) {
        const QVariant v = linha[static_cast<size_t>(e)];
        if (v.isNull()) return {};
        const double estoque = v.toDouble();  // a sign test only
        if (estoque > 0) return {};
        if (role == Qt::ForegroundRole) return QBrush(Qt::black);
        if (role == Qt::FontRole) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return QBrush(estoque < 0 ? QColor(255, 128, 128) : QColor(Qt::yellow));
    }
    return {};
}

QVariant ModeloPesquisa::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section >= m_registro.count()) return {};
    const QString nome = m_registro.fieldName(section);
    return m_titulos.value(nome.toLower(), nome);
}

bool ModeloPesquisa::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_fim;
}

void ModeloPesquisa::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || m_fim || !m_query) return;
    std::vector<std::vector<QVariant>> novas;
    while (static_cast<int>(novas.size()) < kLote) {
        if (!m_query->next()) {
            if (m_primeiraPagina && m_linhas.size() + novas.size() == static_cast<size_t>(kLote)) {
                // the first page was full: the rest of the result follows it
                m_primeiraPagina = false;
                pesquisa::Consulta resto = m_consulta;
                resto.sql += QStringLiteral(" OFFSET %1").arg(kLote);
                m_query = std::make_unique<QSqlQuery>(m_db);
                m_query->setForwardOnly(true);
                pesquisa::Executa(*m_query, resto);
                continue;
            }
            m_fim = true;
            break;
        }
        std::vector<QVariant> l;
        l.reserve(static_cast<size_t>(m_registro.count()));
        for (int c = 0; c < m_registro.count(); ++c) l.push_back(m_query->value(c));
        novas.push_back(std::move(l));
    }
    if (m_fim) m_query.reset();
    if (novas.empty()) return;
    const int primeira = static_cast<int>(m_linhas.size());
    beginInsertRows(QModelIndex(), primeira, primeira + static_cast<int>(novas.size()) - 1);
    for (auto& l : novas) m_linhas.push_back(std::move(l));
    endInsertRows();
}

QVariant ModeloPesquisa::Valor(int linha, const QString& coluna) const
{
    const int c = m_registro.indexOf(coluna);
    if (c < 0 || linha < 0 || linha >= static_cast<int>(m_linhas.size())) return {};
    return m_linhas[static_cast<size_t>(linha)][static_cast<size_t>(c)];
}

void ModeloPesquisa::DefinirTitulo(const QString& coluna, const QString& titulo)
{
    m_titulos.insert(coluna.toLower(), titulo);
}

void ModeloPesquisa::LerTudo()
{
    while (canFetchMore()) fetchMore();
}
