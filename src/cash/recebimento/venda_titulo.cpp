/*
 * Reads a sale for display, the header from vendas1 and the lines from the table of the part asked
 * for. Both functions ask for high precision, which makes the driver hand decimals over as text,
 * so the caller can convert them without rounding.
 */
#include "cash/recebimento/venda_titulo.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace RecebimentoConta {

std::optional<QVariantList> CabecalhoVendaTitulo(QSqlDatabase db, int numero)
{
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, QStringLiteral("SELECT emissao, sub_total, desconto, total, codigo_vendedor, nome_vendedor FROM "
                                       "vendas1 WHERE numero = :nNum"),
                     {{QStringLiteral(":nNum"), numero}});
    // No row means no such sale, which the caller can tell from a sale with null fields.
    if (!q.next()) return std::nullopt;
    QVariantList r;
    for (int i = 0; i < 6; ++i) r << q.value(i);
    return r;
}

std::vector<QVariantList> LinhasVendaTitulo(QSqlDatabase db, ParteVenda parte, int numero, const QStringList& colunas)
{
    const QString sql = parte == ParteVenda::Produtos ? QStringLiteral("SELECT * FROM vendas2 WHERE numero = :nNum ORDER BY pk")
                        : parte == ParteVenda::Servicos
                            ? QStringLiteral("SELECT * FROM vendas6 WHERE numero = :nNum ORDER BY numero, pk")
                            : QStringLiteral("SELECT * FROM vendas3 WHERE numero = :nNum ORDER BY pk");
    QSqlQuery q(db);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    funcoes::Executa(q, sql, {{QStringLiteral(":nNum"), numero}});
    std::vector<QVariantList> r;
    while (q.next()) {
        QVariantList l;
        // Values are fetched by name, so the result follows colunas, not the table; a name the
        // table lacks yields an invalid, hence null, value.
        for (const QString& c : colunas) l << q.value(c);
        r.push_back(std::move(l));
    }
    return r;
}

}  // namespace RecebimentoConta
