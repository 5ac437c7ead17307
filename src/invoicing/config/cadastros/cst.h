#pragma once
// The tax situation codes (CST) a fiscal profile offers per tax, read once from the code list
// data/fiscal/cst.tsv (format in its README), and the code a profile stores for a chosen item.

#include <QList>
#include <QString>

namespace fiscalconfig {

enum class ImpostoCst { Icms, Ipi, Pis, Cofins, Issqn };

struct ItemCst {
    QString codigo;  // the stored code, trimmed
    QString texto;   // the item as the list shows it
};

// The items of a tax in list order.
const QList<ItemCst>& ListaCst(ImpostoCst imposto);

// The code column's value for a chosen item text: its first three characters (one for ISSQN), or
// the list's stored code where that cut is not a code the fiscal documents match (the one-digit IPI
// entry items become "00" to "05"). An empty text gives an empty code.
QString CodigoCst(ImpostoCst imposto, const QString& texto);

}  // namespace fiscalconfig
