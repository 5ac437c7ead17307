#pragma once
// The entries of a period as the goods receipt desk lists them: number, dates, supplier, the
// header's figures, expense and flags, in number order. Dates show dd/MM/yyyy, money "#,##0.00" the
// Brazilian way, and a posted entry's row in bold on money green. After the query's columns comes
// "Ações", where the desk puts each row's delete button (the desk shows it first).

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace Entrada {

class ModeloListaEntradas : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // The entries issued between the two dates (both included).
    void Ler(QSqlDatabase db, const QDate& de, const QDate& ate);
    QVariant data(const QModelIndex& i, int role) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant headerData(int secao, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // The column "Ações" (after the query's).
    int ColunaAcoes() const { return QSqlQueryModel::columnCount(); }
};

}  // namespace Entrada
