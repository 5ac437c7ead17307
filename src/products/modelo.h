#pragma once
// The grids' model over a search: the statement is read one page at a time (the order made total by
// the row's key), each page one round trip, the next one when the view asks for more rows, so a long
// result shows its first rows at once. Each search replaces it.

#include "products/pesquisa.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class ModeloPesquisa : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPesquisa(QSqlDatabase db, QObject* parent = nullptr);

    // Runs the search (an empty one clears the grid). Database errors reach the caller.
    void Pesquisar(const pesquisa::Consulta& c);
    void Limpar();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // The value of a column of a row by its name (invalid when there is no such column).
    QVariant Valor(int linha, const QString& coluna) const;
    int Coluna(const QString& nome) const { return static_cast<int>(m_registro.indexOf(nome.toLower())); }
    void DefinirTitulo(const QString& coluna, const QString& titulo);
    // Reads every row (the callers that need the count).
    void LerTudo();

    static constexpr int kLote = 100;

private:
    QSqlDatabase m_db;
    pesquisa::Consulta m_consulta;
    QStringList m_registro;  // column names, lower case
    std::vector<std::vector<QVariant>> m_linhas;
    QHash<QString, QString> m_titulos;
    bool m_fim = true;
};
