#pragma once
// The expense and revenue categories: one mechanism over two tables. A category's name is written
// cell by cell over the row as listed; a category is deleted only while nothing names it (payables,
// payments, bank entries, fixed expenses, cash movements, goods receipts), the uses named.

#include "finance/core/grade_versao.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace Categorias {

struct TipoCategoria {
    QString classe;          // the window's class
    QString titulo;          // its caption
    QString tabela;          // "despesas" / "receitas"
    QString tituloPesquisa;  // "Pesquisa De Despesas" / "Pesquisa De Receitas"
    struct Uso {
        QString tabela, coluna, descricao;
    };
    std::vector<Uso> usos;
};

const TipoCategoria& Despesas();
const TipoCategoria& Receitas();

// Every category of the kind into the grid, by code, each row with its version.
void CarregarCategorias(Financeiro::ModeloGradeVersao& modelo, const TipoCategoria& t);
// Inserts a category with an empty name, in a transaction of its own whose lost commit answer is
// looked for (funcoes::InsereConferido); its code.
int IncluirCategoria(QSqlDatabase db, const TipoCategoria& t);
// Writes the category's name over the row as listed; the new version, nullopt when it changed.
std::optional<Financeiro::LinhaGravada> GravarNome(QSqlDatabase db, const TipoCategoria& t, const Financeiro::LinhaVersao& linha,
                                  const QVariant& nome);
// Deletes the category; EManutencaoRecusada naming its uses while something names it.
void ExcluirCategoria(QSqlDatabase db, const TipoCategoria& t, int codigo);

}  // namespace Categorias
