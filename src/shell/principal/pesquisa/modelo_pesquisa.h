#pragma once
// The rows a look-up's statement finds, every one fetched at once: the look-up's grid sorts and
// moves over all of them.

#include "shell/principal/pesquisa/pesquisa.h"

#include <QSqlQueryModel>

namespace shell {

class ModeloPesquisa : public QSqlQueryModel {
public:
    using QSqlQueryModel::QSqlQueryModel;
    // Runs the statement with its bound values; a database error raises and leaves the rows as they were.
    void Abrir(QSqlDatabase db, const TPesquisaDados::Consulta& c);
    // Dates shown as the program shows them everywhere (dd/MM/yyyy), whatever the system's language.
    QVariant data(const QModelIndex& item, int role = Qt::DisplayRole) const override;
};

}  // namespace shell
