/*
 * Loads one station's parameter row into a hash of lower-case column names and texts, converted on
 * demand. Turning the row into JSON pairs lets one query serve tables with different columns.
 */
#include "orders/comum/parametros.h"

#include "platform/pg/pgdireto.h"
#include "shell/funcoes_sql.h"

namespace orders {

ParametrosLinha ParametrosLinha::Ler(QSqlDatabase db, const QString& tabela, int estacao)
{
    ParametrosLinha p;
    // The name is joined into the SQL, where no parameter can stand, so it is checked first; a
    // refused name gives an empty object.
    if (!funcoes::IdentificadorValido(tabela) || !funcoes::TabelaExiste(tabela, db)) return p;
    const auto r = pgdireto::ExecutaPreparado(
        db,
        QStringLiteral("SELECT j.key, j.value FROM (SELECT row_to_json(t) AS l FROM %1 t WHERE estacao = $1::integer "
                       "LIMIT 1) x, json_each_text(x.l) j")
            .arg(tabela),
        {QString::number(estacao)});
    // An SQL NULL is not stored, so it reads like a missing column and yields the caller's
    // default.
    for (const auto& l : r.linhas)
        if (l[0] && l[1]) p.valores_.insert(l[0]->toLower(), *l[1]);
    return p;
}

QString ParametrosLinha::Texto(const QString& coluna, const QString& padrao) const
{
    const auto it = valores_.constFind(coluna.toLower());
    return it == valores_.constEnd() ? padrao : *it;
}

bool ParametrosLinha::Logico(const QString& coluna, bool padrao) const
{
    const auto it = valores_.constFind(coluna.toLower());
    if (it == valores_.constEnd()) return padrao;
    const QString s = it->trimmed().toUpper();
    // A stored value outside this list is false even when padrao is true.
    return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("1");
}

int ParametrosLinha::Inteiro(const QString& coluna, int padrao) const
{
    const auto it = valores_.constFind(coluna.toLower());
    bool ok = false;
    // Empty or non-numeric text leaves ok false and gives padrao, while a stored "0" is returned
    // as 0.
    const int v = it == valores_.constEnd() ? 0 : it->trimmed().toInt(&ok);
    return ok ? v : padrao;
}

Currency ParametrosLinha::Valor(const QString& coluna) const
{
    return Currency::fromString(Texto(coluna));
}

}  // namespace orders
