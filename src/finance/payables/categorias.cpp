/*
 * Runs the expense and revenue categories with one set of functions, each told by a TipoCategoria
 * which table to work on. The two descriptors also list the columns elsewhere that hold a
 * category's code, and the delete walks that list. Listing gives each row a version beside its
 * data, and a rename hands the listed row back to the shared versioned write. Table and column
 * names are placed into the SQL text because identifiers cannot be bound; they come from the
 * descriptors, while codes and names are bound.
 */
#include "finance/payables/categorias.h"

#include "shell/funcoes_sql.h"

#include <QStringList>

namespace Categorias {

// The list of uses at the end decides what blocks a delete: a new table that stores codigo_despesa
// has to be added here, or ExcluirCategoria will not look at it.
const TipoCategoria& Despesas()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const TipoCategoria t{QStringLiteral("TFrmManutencaoDespesas"),
                                 QStringLiteral("Manutenção De Despesas"),
                                 QStringLiteral("despesas"),
                                 QStringLiteral("Pesquisa De Despesas"),
                                 {{QStringLiteral("pagar"), QStringLiteral("codigo_despesa"), QStringLiteral("contas a pagar")},
                                  {QStringLiteral("pagamentos1"), QStringLiteral("codigo_despesa"), QStringLiteral("pagamentos")},
                                  {QStringLiteral("lancamentos_banco"), QStringLiteral("codigo_despesa"),
                                   QStringLiteral("lançamentos bancários")},
                                  {QStringLiteral("despesasfixas"), QStringLiteral("codigo_despesa"),
                                   QStringLiteral("despesas fixas")},
                                  {QStringLiteral("caimov1"), QStringLiteral("codigo_despesa"),
                                   QStringLiteral("movimentos de caixa")},
                                  {QStringLiteral("entrad1"), QStringLiteral("codigo_despesa"),
                                   QStringLiteral("entradas de produtos")}}};
    return t;
}

const TipoCategoria& Receitas()
{
    // Revenues are looked for in the cash movements alone, through codigo_receita.
    static const TipoCategoria t{QStringLiteral("TFrmManutencaoReceitas"),
                                 QStringLiteral("Manutenção De Receitas"),
                                 QStringLiteral("receitas"),
                                 QStringLiteral("Pesquisa De Receitas"),
                                 {{QStringLiteral("caimov1"), QStringLiteral("codigo_receita"),
                                   QStringLiteral("movimentos de caixa")}}};
    return t;
}

void CarregarCategorias(Financeiro::ModeloGradeVersao& modelo, const TipoCategoria& t)
{
    // The md5 is taken over the whole row as text, so a change in any column gives another
    // version, not just one in the name.
    modelo.Carregar(QStringLiteral("SELECT md5(%1::text) AS versao_linha, * FROM %1 ORDER BY codigo").arg(t.tabela), {});
}

// The name is bound as a null string, so the row starts with nome NULL rather than with an empty
// text.
int IncluirCategoria(QSqlDatabase db, const TipoCategoria& t)
{
    // Bound, so the key comes back through a prepared statement; an answer lost on the way leaves no
    // second empty category when the clerk includes again.
    return funcoes::InsereConferido(db, QStringLiteral("INSERT INTO %1 (nome) VALUES (:pNome) RETURNING codigo").arg(t.tabela),
                                    {{QStringLiteral(":pNome"), QVariant(QMetaType(QMetaType::QString))}}, t.tabela,
                                    QStringLiteral("codigo"))
        .toInt();
}

std::optional<Financeiro::LinhaGravada> GravarNome(QSqlDatabase db, const TipoCategoria& t, const Financeiro::LinhaVersao& linha,
                                  const QVariant& nome)
{
    return Financeiro::GravarCelulaVersao(db, t.tabela, linha, QStringLiteral("nome = :pValor"), nome,
                                          QStringLiteral("codigo"));
}

void ExcluirCategoria(QSqlDatabase db, const TipoCategoria& t, int codigo)
{
    funcoes::EmTransacaoConferida(db, [&] {
        // The row held first, so no use can be added before the delete.
        funcoes::ExecuteSQL(QStringLiteral("SELECT 1 FROM %1 WHERE codigo = :pCod FOR UPDATE").arg(t.tabela),
                            {{QStringLiteral(":pCod"), codigo}}, db);
        // Every use is tried instead of stopping at the first, so one refusal names them all: a
        // code found in pagar and caimov1 gives "contas a pagar, movimentos de caixa".
        QStringList usos;
        for (const auto& u : t.usos)
            if (funcoes::ValorSQL(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :pCod LIMIT 1").arg(u.tabela, u.coluna),
                                  {{QStringLiteral(":pCod"), codigo}}, db)
                    .isValid())
                usos << u.descricao;
        // Throwing here leaves the transaction's body before the DELETE is reached.
        if (!usos.isEmpty())
            throw Financeiro::EManutencaoRecusada(
                QStringLiteral("Não é possível excluir este registro: ele está em %1.").arg(usos.join(QStringLiteral(", "))));
        funcoes::ExecuteSQL(QStringLiteral("DELETE FROM %1 WHERE codigo = :pCod").arg(t.tabela),
                            {{QStringLiteral(":pCod"), codigo}}, db);
    }, [&] { return Financeiro::LinhaExcluida(db, t.tabela, QStringLiteral("codigo"), codigo); });
}

}  // namespace Categorias
