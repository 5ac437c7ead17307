#pragma once
// The grids' model over a search: the statement is read one page at a time (the order made total by
// the row's key), each page one round trip, the next one when the view asks for more rows, so a long
// result shows its first rows at once. Each search replaces it. Cells are shown the Brazilian way:
// numbers with ',' and '.' between thousands, at least two decimals (more only where they count) or
// the decimals set for the column; dates dd/MM/yyyy. Valor() and the edit role give the value read.

#include "products/pesquisa.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
namespace pgdireto {
class Enviado;
}

class ModeloPesquisa : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloPesquisa(QSqlDatabase db, QObject* parent = nullptr);
    ~ModeloPesquisa() override;

    // Runs the search (an empty one clears the grid). Database errors reach the caller.
    void Pesquisar(const pesquisa::Consulta& c);
    // The columns of a row that its grid does not show, read when the row is chosen (`c` reads that
    // row alone); Valor finds them, the grid keeps its own columns.
    void Completar(int linha, const pesquisa::Consulta& c);
    void Limpar();
    // The same search sent without waiting, for the searches run as the user types: the rows shown
    // stay until the new first page is in, then replace it, and `pronto` runs (with the error's text
    // when it failed). A search, a clear or another search started before that cancels it at the
    // server (PQcancel): a keystroke never waits behind the search it made stale.
    void PesquisarAoFundo(const pesquisa::Consulta& c, std::function<void(const QString& erro)> pronto = {});
    bool Pesquisando() const { return static_cast<bool>(m_enviado); }
    // Readies a connection for the search's kind before its first search: each statement the grid
    // sends for it prepared where the search keeps them, and run once for a page of no rows, so the
    // server has read the descriptions of its tables and indexes into the session; its statement of
    // one plan (Consulta::umPlano) runs prepared, kVezesUmPlano times, so the first search finds its
    // plan made. Nothing is read or written and no transaction stays open; the search's texts only
    // choose its statements. One run a call, `vez` from 0: whether more remain.
    static bool Aquecer(QSqlDatabase db, const pesquisa::Consulta& c, int vez);
    static constexpr int kVezesUmPlano = 6;
    void Cancelar();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The caption set for a column, else its name; the edit role gives the name.
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = QModelIndex()) const override;
    void fetchMore(const QModelIndex& parent = QModelIndex()) override;

    // The value of a column of a row by its name (invalid when there is no such column).
    QVariant Valor(int linha, const QString& coluna) const;
    int Coluna(const QString& nome) const { return static_cast<int>(m_registro.indexOf(nome.toLower())); }
    void DefinirTitulo(const QString& coluna, const QString& titulo);
    // A column shown with exactly these decimals (prices "#,##0.00": 2).
    void DefinirCasas(const QString& coluna, int casas);
    // The text a cell shows.
    QString Texto(int linha, int coluna) const;
    // Reads every row (the callers that need the count).
    void LerTudo();

    static constexpr int kLote = 100;

private:
    QSqlDatabase m_db;
    pesquisa::Consulta m_consulta;
    QStringList m_registro;  // column names, lower case
    std::vector<unsigned> m_tipos;  // their type OIDs
    QHash<QString, int> m_casas;
    std::vector<std::vector<QVariant>> m_linhas;
    QHash<QString, QString> m_titulos;
    bool m_fim = true;
    int m_parte = 0;          // the statement of the search being read (0: sql, then seguintes)
    size_t m_inicioParte = 0;  // the rows the statements before it gave
    QHash<int, QHash<QString, QVariant>> m_completas;
    // the search sent without waiting
    void preparar(const pesquisa::Consulta& c);
    void enviarParte();
    void chegou();
    std::unique_ptr<pgdireto::Enviado> m_enviado;
    std::unique_ptr<QSocketNotifier> m_aviso;
    std::function<void(const QString&)> m_pronto;
    std::vector<std::vector<QVariant>> m_chegando;
    QStringList m_registroChegando;
    std::vector<unsigned> m_tiposChegando;
    size_t m_falta = 0;
};
