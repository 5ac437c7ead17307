#include "pharmacy/livro/saida_livro.h"

#include <QSqlQuery>

namespace farmacia {

namespace {

OpcoesSaida opcoes(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    funcoes::Executa(q, sql);
    OpcoesSaida r;
    while (q.next()) r.emplace_back(q.value(0).toString(), q.value(1));
    return r;
}

}  // namespace

OpcoesSaida TiposDeReceita(QSqlDatabase db)
{
    return opcoes(db, QStringLiteral("SELECT receita, valor FROM tipo_receita ORDER BY codigo"));
}

OpcoesSaida TiposDeDocumento(QSqlDatabase db)
{
    return opcoes(db, QStringLiteral("SELECT documento, valor FROM tipo_documento ORDER BY valor"));
}

std::optional<CabecalhoGravado> LerCabecalhoSaida(QSqlDatabase db, int lancamento, const QStringList& colunas)
{
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("SELECT COALESCE(lancado, 'N'), %1 FROM vendas1_sngpc WHERE lancamento = :pL")
                            .arg(colunas.join(QStringLiteral(", "))),
                     {{QStringLiteral(":pL"), lancamento}});
    if (!q.next()) return std::nullopt;
    CabecalhoGravado c;
    c.lancado = q.value(0).toString() == QLatin1String("S");
    for (int i = 0; i < colunas.size(); ++i) c.valores << q.value(i + 1);
    return c;
}

std::optional<Prescritor> PrescritorDoRegistro(QSqlDatabase db, qint64 registro)
{
    QSqlQuery q(db);
    for (const char* col : {"crm", "rms"}) {
        funcoes::Executa(q, QStringLiteral("SELECT nome, %1, uf FROM medicos WHERE %1 = :nCod ORDER BY codigo LIMIT 1")
                                .arg(QLatin1String(col)),
                         {{QStringLiteral(":nCod"), registro}});
        if (q.next()) return Prescritor{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    return std::nullopt;
}

int NovoCabecalhoSaida(QSqlDatabase db, const std::vector<std::pair<QString, QVariant>>& valores)
{
    QStringList cols, marcas;
    funcoes::Parametros p;
    for (const auto& [col, v] : valores) {
        const QString m = QStringLiteral(":p%1").arg(p.size());
        cols << col;
        marcas << m;
        p.push_back({m, v});
    }
    return funcoes::ValorSQL(QStringLiteral("INSERT INTO vendas1_sngpc (%1, lancado) VALUES (%2, 'N') RETURNING lancamento")
                                 .arg(cols.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                             p, db)
        .toInt();
}

bool RegravarCabecalhoSaida(QSqlDatabase db, int lancamento, const std::vector<std::pair<QString, QVariant>>& valores)
{
    QStringList sets;
    funcoes::Parametros p;
    for (const auto& [col, v] : valores) {
        const QString m = QStringLiteral(":p%1").arg(p.size());
        sets << col + QStringLiteral(" = ") + m;
        p.push_back({m, v});
    }
    p.push_back({QStringLiteral(":pL"), lancamento});
    QSqlQuery q(db);
    funcoes::Executa(q, QStringLiteral("UPDATE vendas1_sngpc SET %1 WHERE lancamento = :pL AND COALESCE(lancado, 'N') = 'N'")
                            .arg(sets.join(QStringLiteral(", "))),
                     p);
    return q.numRowsAffected() == 1;
}

}  // namespace farmacia
