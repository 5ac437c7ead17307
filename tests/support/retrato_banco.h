#pragma once
// Snapshots of every table of a test database, to show that an operation and its undoing leave
// the database as it was: each table's rows as JSON texts in a fixed order (a table untouched since
// an earlier snapshot of the program keeps the rows read then), and the tables whose rows differ
// between two snapshots, with the rows on each side.

#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace qvrtest {

struct RetratoBanco {
    QMap<QString, QStringList> linhas;  // lower-case table name -> its rows, sorted
};

// Columns left out of the comparison, by lower-case table name.
using ColunasFora = QMap<QString, QStringList>;

// Every base table of the connection's schemas (work tables included).
RetratoBanco Retratar(QSqlDatabase db, const ColunasFora& fora = {});

// The differing tables but those in `permitidas`, one text per table: its name and the rows only
// before ("-") or only after ("+"). Empty when equal.
QStringList Diferencas(const RetratoBanco& antes, const RetratoBanco& depois, const QSet<QString>& permitidas = {});

}  // namespace qvrtest
