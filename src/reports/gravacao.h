#pragma once
// A row edited on a form is written only while it is as the form read it: inside one transaction
// the row is read again under a lock and compared column by column with what the form holds (a
// number by its value, a date by its day, a text as it stands); another station's save in between
// refuses the write, and the form reloads the row. Table, key and columns are the program's own
// names, never typed text.

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace relatorios {

using LinhaLida = QMap<QString, QVariant>;  // column (lower case) -> value

// Writes `nova` (its columns only) over the row whose `chave` is `valorChave`, only while the row's
// columns of `lida` still hold their values; false (nothing written) when the row changed or is gone.
bool gravarComoLida(QSqlDatabase db, const QString& tabela, const QString& chave, const QVariant& valorChave, const LinhaLida& lida,
                    const LinhaLida& nova);

}  // namespace relatorios
