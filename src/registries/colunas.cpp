/*
 * Reads a table's columns from the PostgreSQL catalog and classifies them for searching and
 * editing. LerColunas runs the catalog query and passes each type and length through
 * TipoDoCatalogo, then sets the flags that the kind alone can't express. The other two functions
 * turn a kind or a column name into display text.
 */
#include "registries/colunas.h"

#include "shell/funcoes_sql.h"
#include "shell/funcoes_texto.h"

#include <QSqlQuery>

namespace registries {

namespace {
// Longer character columns are edited as memos and are not searched.
constexpr int kTextoLongo = 4000;
}

QString NomeTipoCampo(TipoCampo tipo)
{
    switch (tipo) {
    case TipoCampo::Texto: return QStringLiteral("TEXTO");
    case TipoCampo::Inteiro: return QStringLiteral("INTEIRO");
    case TipoCampo::Numero: return QStringLiteral("NUMERO");
    case TipoCampo::Data: return QStringLiteral("DATA");
    case TipoCampo::Desconhecido: break;
    }
    return QStringLiteral("DESCONHECIDO");
}

// The length matters only for character types: varchar(60) is Texto, while varchar(5000) or a
// varchar with no limit, reported as length 0, is Desconhecido. Types not named here, such as
// text, boolean and bytea, also end as Desconhecido.
TipoCampo TipoDoCatalogo(const QString& tipoSql, int tamanho)
{
    const QString t = tipoSql.toLower();
    if (t == QLatin1String("character varying") || t == QLatin1String("character"))
        return (tamanho > 0 && tamanho <= kTextoLongo) ? TipoCampo::Texto : TipoCampo::Desconhecido;
    if (t == QLatin1String("smallint") || t == QLatin1String("integer"))
        return TipoCampo::Inteiro;
    if (t == QLatin1String("bigint") || t == QLatin1String("numeric") || t == QLatin1String("real")
        || t == QLatin1String("double precision") || t == QLatin1String("money"))
        return TipoCampo::Numero;
    if (t == QLatin1String("date") || t.startsWith(QLatin1String("timestamp")) || t.startsWith(QLatin1String("time")))
        return TipoCampo::Data;
    return TipoCampo::Desconhecido;
}

QList<ColunaInfo> LerColunas(const QString& tabela, QSqlDatabase db)
{
    QSqlQuery q(db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT column_name, data_type, COALESCE(character_maximum_length, 0), "
                                    "COALESCE(column_default, ''), is_nullable = 'NO' FROM information_schema.columns "
                                    "WHERE table_schema = ANY (current_schemas(false)) AND table_name = lower(:pTAB) "
                                    "ORDER BY ordinal_position"),
                     {{QStringLiteral(":pTAB"), tabela.trimmed()}});
    QList<ColunaInfo> colunas;
    while (q.next()) {
        ColunaInfo c;
        c.nome = q.value(0).toString();
        c.tipoSql = q.value(1).toString();
        c.tamanho = q.value(2).toInt();
        c.tipo = TipoDoCatalogo(c.tipoSql, c.tamanho);
        // Runs after the classification, which needs the real length; a varchar(5000) is therefore
        // reported with length 0.
        if (c.tipo != TipoCampo::Texto) c.tamanho = 0;
        c.serial = q.value(3).toString().startsWith(QLatin1String("nextval("));
        // A timestamp is also of kind Data, so this flag is what tells a plain date apart.
        c.dataSemHora = c.tipoSql == QLatin1String("date");
        c.logico = c.tipoSql == QLatin1String("boolean");
        c.binario = c.tipoSql == QLatin1String("bytea");
        // The default is read as expression text, so even an empty-string default counts as one. A
        // NOT NULL key filled by nextval is serial and not obrigatoria.
        c.obrigatoria = q.value(4).toBool() && q.value(3).toString().isEmpty();
        colunas.append(c);
    }
    // The catalog query returns no rows, rather than failing, for an unknown name, so the empty
    // list is the only sign of it.
    if (colunas.isEmpty())
        throw EDatabaseError(QStringLiteral("A tabela %1 não existe no banco de dados.").arg(tabela));
    return colunas;
}

QString LegendaColuna(const QString& coluna)
{
    return funcoes::PrimeiraLetraMaiscula(funcoes::TiraUnderline(coluna));
}

}  // namespace registries
