#pragma once
// The store condition of every statement of the desk on a store's rows (nota1 and its children):
// with several stores the chosen one, bound as :wL; with one store no condition, and new rows take
// store 1.

#include "shell/funcoes_sql.h"

#include <QString>

#include <optional>

namespace nfedesk {

struct LojaNFe {
    std::optional<int> loja;  // empty: the store selector is hidden

    // " and loja = :wL", or empty.
    QString Condicao() const { return loja ? QStringLiteral(" and loja = :wL") : QString(); }
    // The parameters with :wL added when the condition is used.
    funcoes::Parametros Com(funcoes::Parametros p) const
    {
        if (loja)
            p.emplace_back(QStringLiteral(":wL"), *loja);
        return p;
    }
    int LojaNova() const { return loja.value_or(1); }
};

}  // namespace nfedesk
