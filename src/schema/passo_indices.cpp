/*
 * Creates the indexes listed in indices.txt that the database lacks. LerIndices validates the text
 * that later goes straight into SQL, and faltantes decides which records can be made now, passing
 * over those that lack a table, an extension, a column or unique data. Pendente and Executar both
 * rest on that decision, so an index that cannot be made does not count as pending. Only Executar
 * collects the repeated values that block a unique index and hands them to the alert.
 */
#include "schema/passo_indices.h"

#include "schema/passo_comum.h"
#include "shell/funcoes_sql.h"

#include <QDir>
#include <QSqlQuery>
#include <QRegularExpression>

namespace esquema {

QList<IndiceDef> LerIndices(const QString& arquivo)
{
    // columns, operator classes and calls on columns ("(substr(nome, 2, 3))")
    static const QRegularExpression expressao(QStringLiteral("^[A-Za-z0-9_ ,()]+$"));
    // a partial index's condition: columns, constants and comparisons only
    static const QRegularExpression condicao(QStringLiteral("^[A-Za-z0-9_ ,'=<>()]+$"));
    QList<IndiceDef> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        if (r.campos.size() < 4 || r.campos.size() > 6)
            throw ErroDefinicao(arquivo, r.linha,
                                QStringLiteral("esperados tabela, índice, método, expressão, extensão e condição"));
        IndiceDef i{r.campo(0), r.campo(1), r.campo(2).toLower(), r.campo(3), r.campo(4), false, r.campo(5), r.linha};
        ExigeIdentificador(i.tabela, false, arquivo, r.linha);
        ExigeIdentificador(i.nome, false, arquivo, r.linha);
        // "unique" is a word of the file and not a PostgreSQL access method: it becomes btree with
        // the unico mark, which must happen before the method is tested below.
        if (i.metodo == QLatin1String("unique")) {
            i.metodo = QStringLiteral("btree");
            i.unico = true;
        }
        if (i.metodo != QLatin1String("btree") && i.metodo != QLatin1String("gin") && i.metodo != QLatin1String("gist"))
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("método de índice desconhecido: %1").arg(i.metodo));
        // The expression is pasted into the statements unquoted, so the pattern is what keeps out
        // quotes and semicolons. An empty expression fails too, since at least one character is
        // required.
        if (!expressao.match(i.expressao).hasMatch())
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("expressão de índice inválida: %1").arg(i.expressao));
        if (!i.condicao.isEmpty() && !condicao.match(i.condicao).hasMatch())
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("condição de índice inválida: %1").arg(i.condicao));
        if (!i.extensao.isEmpty()) ExigeIdentificador(i.extensao, false, arquivo, r.linha);
        out << i;
    }
    return out;
}

PassoIndices::PassoIndices(QList<IndiceDef> indices) : indices_(std::move(indices)) {}

std::shared_ptr<PassoIndices> PassoIndices::Carregar(const QString& pasta)
{
    return std::make_shared<PassoIndices>(LerIndices(QDir(pasta).filePath(QStringLiteral("indices.txt"))));
}

// A unique record for index ix_a on table t, with expression codigo and condition ativo = 'S',
// gives CREATE UNIQUE INDEX IF NOT EXISTS ix_a ON t USING btree (codigo) WHERE ativo = 'S'.
QString PassoIndices::Comando(const IndiceDef& i)
{
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 USING %4 (%5)%6")
        .arg(i.unico ? QStringLiteral("UNIQUE ") : QString(), i.nome, i.tabela, i.metodo, i.expressao,
             i.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.condicao);
}

// Uses the index's own condition, so rows outside a partial index are not counted. For the
// expression "codigo, loja", three rows with 7 and 2 come back as "7 / 2 (3 vezes)".
QString PassoIndices::ComandoRepetidos(const IndiceDef& i)
{
    return QStringLiteral("SELECT concat_ws(' / ', %1) || ' (' || count(*) || ' vezes)' FROM %2%3 GROUP BY %1 HAVING "
                          "count(*) > 1 ORDER BY 1 LIMIT 5")
        .arg(i.expressao, i.tabela, i.condicao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.condicao);
}

QList<const IndiceDef*> PassoIndices::faltantes(ContextoMigracao& ctx, QStringList* repetidos) const
{
    QList<const IndiceDef*> out;
    for (const IndiceDef& i : indices_) {
        if (!TabelaCatalogada(ctx, i.tabela)) continue;
        // The name alone decides, looked up in the schemas of the search path. A record whose
        // expression changes under a name already present therefore leads to no new index. The
        // name is lowered because PostgreSQL stores unquoted names that way.
        const bool existe = funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = ANY (current_schemas(false)) "
                                                             "AND indexname = lower(:i)"),
                                              {{QStringLiteral(":i"), i.nome}}, ctx.db)
                                .toInt() > 0;
        if (existe) continue;
        if (!i.extensao.isEmpty()) {
            // installed, or installable by this user (a superuser, or a trusted extension and the
            // right to create in the database)
            const bool pode = funcoes::ValorSQL(
                                  QStringLiteral(
                                      "SELECT EXISTS (SELECT 1 FROM pg_extension WHERE extname = :e) OR EXISTS (SELECT 1 "
                                      "FROM pg_available_extension_versions v WHERE v.name = :e AND ((SELECT rolsuper FROM "
                                      "pg_roles WHERE rolname = current_user) OR (v.trusted AND "
                                      "has_database_privilege(current_database(), 'CREATE'))))"),
                                  {{QStringLiteral(":e"), i.extensao}}, ctx.db)
                                  .toBool();
            // Without the extension, CREATE INDEX would fail on the operator class, so the record
            // is left out and asked about again next time.
            if (!pode) continue;
        }
        if (i.unico) {
            // made once its columns are there (an older database gets them from the column pass first)
            bool colunas = true;
            // The column is the first word of each part: "nome varchar_pattern_ops" gives nome.
            // Trimming comes first, because the part " loja" would otherwise give an empty word
            // before its blank.
            for (const QString& c : i.expressao.split(QLatin1Char(','), Qt::SkipEmptyParts))
                colunas = colunas && funcoes::CampoExiste(i.tabela, c.trimmed().section(QLatin1Char(' '), 0, 0), ctx.db);
            if (!colunas) continue;
            // a unique index over repeated values cannot be made: the repeats are told, the index waits
            QSqlQuery q(ctx.db);
            funcoes::Executa(q, ComandoRepetidos(i));
            QStringList valores;
            while (q.next()) valores << q.value(0).toString();
            if (!valores.isEmpty()) {
                if (repetidos)
                    *repetidos << QStringLiteral("O índice único %1 de %2 não foi criado: há valores repetidos (%3). "
                                                 "Corrija-os para que ele seja criado.")
                                      .arg(i.nome, i.tabela, valores.join(QStringLiteral("; ")));
                // The index is left out even when no list was passed, as in Pendente, so repeated
                // rows alone never make this step pending.
                continue;
            }
        }
        out << &i;
    }
    return out;
}

bool PassoIndices::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    const QList<const IndiceDef*> l = faltantes(ctx);
    if (motivos)
        for (const IndiceDef* i : l) *motivos << QStringLiteral("falta o índice %1 de %2").arg(i->nome, i->tabela);
    return !l.isEmpty();
}

void PassoIndices::Executar(ContextoMigracao& ctx)
{
    QStringList repetidos;
    // The list is worked out again here, not carried over from Pendente, because this call also
    // gathers the repeats.
    const QList<const IndiceDef*> l = faltantes(ctx, &repetidos);
    if (ctx.alerta)
        for (const QString& r : repetidos) ctx.alerta(r);
    for (const IndiceDef* i : l) {
        // The extension comes first, since the index may use an operator class that it brings.
        if (!i->extensao.isEmpty()) ctx.Executar(QStringLiteral("CREATE EXTENSION IF NOT EXISTS %1").arg(i->extensao));
        ctx.Executar(Comando(*i));
    }
}

}  // namespace esquema
