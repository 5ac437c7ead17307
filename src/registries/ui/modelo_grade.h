#pragma once
// A read-only grid model over rows kept as maps (a registry's search result, a history tab):
// the columns and captions given, dates dd/MM/yyyy, decimals with ','. A predicate may mark rows
// to paint as irregular (bold, black on light red).

#include "registries/declaracao.h"

#include <QAbstractTableModel>
#include <QVariantMap>

#include <functional>

namespace registries {

class ModeloGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloGrade(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // Rows given again unchanged keep the view as it is; the same rows with more after them (a
    // listing's next page) are inserted after the others.
    void Definir(QList<ColunaGrade> colunas, QList<QVariantMap> linhas);
    std::function<bool(const QVariantMap&)> Destaque;
    // A listing read a page at a time: whether more rows follow, and reading them (they come back
    // through Definir).
    std::function<bool()> TemMais;
    std::function<void()> LerMais;
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && TemMais && TemMais(); }
    void fetchMore(const QModelIndex& parent) override
    {
        if (!parent.isValid() && LerMais) LerMais();
    }
    const QVariantMap& Linha(int i) const { return linhas_.at(i); }

    int rowCount(const QModelIndex& = {}) const override { return linhas_.size(); }
    int columnCount(const QModelIndex& = {}) const override { return colunas_.size(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ColunaGrade> colunas_;
    QList<QVariantMap> linhas_;
};

// A value as a registry shows it.
QString TextoExibido(const QVariant& valor);

}  // namespace registries
