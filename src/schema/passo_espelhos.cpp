/*
 * Keeps narrow copies of table columns in step with their source through PostgreSQL triggers.
 * Records read from espelhos.txt become definitions, and faltantes compares them with the catalog
 * and with the triggers in the database. Pendente reports what that comparison returns, while
 * Executar repeats it and runs one batch from Lote for each entry found. CorpoFuncao serves both
 * sides: Lote installs its text and faltantes compares it, so a change to that text makes the
 * existing copies count as missing.
 */
#include "schema/passo_espelhos.h"

#include "schema/passo_comum.h"
#include "shell/funcoes_sql.h"

#include <QDir>

namespace esquema {

QList<EspelhoDef> LerEspelhos(const QString& arquivo)
{
    QList<EspelhoDef> out;
    for (const RegistroDados& r : LerRegistros(arquivo)) {
        if (r.campos.size() != 3)
            throw ErroDefinicao(arquivo, r.linha, QStringLiteral("esperados cópia, tabela e colunas"));
        EspelhoDef e{r.campo(0), r.campo(1), {}, r.linha};
        ExigeIdentificador(e.espelho, false, arquivo, r.linha);
        ExigeIdentificador(e.origem, false, arquivo, r.linha);
        // A field "Codigo, Nome," gives codigo and nome: empty parts are skipped, blanks trimmed
        // and letters lowered. The order is kept because the first column serves as the key.
        for (const QString& c : r.campo(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            ExigeIdentificador(c.trimmed(), false, arquivo, r.linha);
            e.colunas << c.trimmed().toLower();
        }
        // CorpoFuncao and Lote take the first column without a test, so an empty list has to be
        // refused here.
        if (e.colunas.isEmpty()) throw ErroDefinicao(arquivo, r.linha, QStringLiteral("nenhuma coluna copiada"));
        out << e;
    }
    return out;
}

PassoEspelhos::PassoEspelhos(QList<EspelhoDef> espelhos) : espelhos_(std::move(espelhos)) {}

std::shared_ptr<PassoEspelhos> PassoEspelhos::Carregar(const QString& pasta)
{
    return std::make_shared<PassoEspelhos>(LerEspelhos(QDir(pasta).filePath(QStringLiteral("espelhos.txt"))));
}

// With the columns codigo and nome, a row goes in as NEW.codigo, NEW.nome, and a conflict on
// codigo runs UPDATE SET nome = EXCLUDED.nome. ON CONFLICT needs a unique index or constraint on
// the copy's key. The final RETURN NULL is enough because the triggers run after the change, when
// the result is ignored.
QString PassoEspelhos::CorpoFuncao(const EspelhoDef& e)
{
    const QString copia = e.espelho.toLower();
    const QString chave = e.colunas.first();
    QStringList novos, troca;
    for (const QString& c : e.colunas) {
        novos << QStringLiteral("NEW.") + c;
        if (c != chave) troca << c + QStringLiteral(" = EXCLUDED.") + c;
    }
    // A copy made of the key alone has nothing to update, and UPDATE SET with an empty list would
    // be a syntax error.
    const QString conflito = troca.isEmpty() ? QStringLiteral("NOTHING") : QStringLiteral("UPDATE SET ") + troca.join(QStringLiteral(", "));
    // a key changed moves the copy's row; a row without a key has no copy
    return QStringLiteral(
               "\nBEGIN\n"
               "  IF TG_OP = 'TRUNCATE' THEN\n"
               "    DELETE FROM %1;\n"
               "    RETURN NULL;\n"
               "  END IF;\n"
               "  IF TG_OP IN ('DELETE', 'UPDATE') THEN\n"
               "    IF TG_OP = 'DELETE' OR OLD.%2 IS DISTINCT FROM NEW.%2 THEN\n"
               "      DELETE FROM %1 WHERE %2 = OLD.%2;\n"
               "    END IF;\n"
               "  END IF;\n"
               "  IF TG_OP IN ('INSERT', 'UPDATE') AND NEW.%2 IS NOT NULL THEN\n"
               "    INSERT INTO %1 (%3) VALUES (%4) ON CONFLICT (%2) DO %5;\n"
               "  END IF;\n"
               "  RETURN NULL;\n"
               "END\n")
        .arg(copia, chave, e.colunas.join(QStringLiteral(", ")), novos.join(QStringLiteral(", ")), conflito);
}

QStringList PassoEspelhos::Lote(const EspelhoDef& e)
{
    const QString g = e.Gatilho();
    const QString origem = e.origem.toLower();
    const QString cols = e.colunas.join(QStringLiteral(", "));
    // The order counts: the function must exist before a trigger names it, and the old triggers go
    // first because CREATE TRIGGER fails on a name in use. TRUNCATE needs its own trigger, as
    // PostgreSQL fires it only per statement. The copy is emptied before it is filled, so the
    // batch can be repeated.
    return {
        // the drops of a trigger not made yet say so to no one
        QStringLiteral("SET LOCAL client_min_messages = warning;"),
        QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $espelho$%2$espelho$;")
            .arg(g, CorpoFuncao(e)),
        QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2;").arg(g, origem),
        QStringLiteral("DROP TRIGGER IF EXISTS %1_limpa ON %2;").arg(g, origem),
        // only the copied columns wake it: a stock or price update of the table costs nothing more
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %3 ON %2 FOR EACH ROW EXECUTE FUNCTION %1();")
            .arg(g, origem, cols),
        QStringLiteral("CREATE TRIGGER %1_limpa AFTER TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %1();").arg(g, origem),
        // the trigger made in the same unit holds writers off until the copy is whole
        QStringLiteral("DELETE FROM %1;").arg(e.espelho.toLower()),
        QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3 WHERE %4 IS NOT NULL;").arg(e.espelho.toLower(), cols, origem, e.colunas.first()),
        QStringLiteral("ANALYZE %1;").arg(e.espelho.toLower()),
    };
}

QList<const EspelhoDef*> PassoEspelhos::faltantes(ContextoMigracao& ctx) const
{
    QList<const EspelhoDef*> out;
    for (const EspelhoDef& e : espelhos_) {
        // A copy whose tables or columns are not in the catalog yet is passed over, not reported,
        // so it does not hold the check behind.
        if (!TabelaCatalogada(ctx, e.origem) || !TabelaCatalogada(ctx, e.espelho)) continue;
        bool colunas = true;
        for (const QString& c : e.colunas)
            colunas = colunas && ColunaCatalogada(ctx, e.origem, c) && ColunaCatalogada(ctx, e.espelho, c);
        if (!colunas) continue;
        // Two rows are expected, the row trigger and its _limpa companion, both on the source
        // table and both calling a function with exactly this body. One missing trigger or one
        // changed character gives less than 2, and the whole batch runs again.
        const bool pronto =
            funcoes::ValorSQL(QStringLiteral("SELECT count(*) FROM pg_trigger t JOIN pg_proc p ON p.oid = t.tgfoid "
                                             "WHERE t.tgname IN (:g, :g || '_limpa') AND t.tgrelid = to_regclass(:t) "
                                             "AND p.proname = :g AND p.prosrc = :c"),
                              {{QStringLiteral(":g"), e.Gatilho()},
                               {QStringLiteral(":t"), e.origem.toLower()},
                               {QStringLiteral(":c"), CorpoFuncao(e)}},
                              ctx.db)
                .toInt() == 2;
        // The pointers lead into espelhos_, so they hold only while that list is left unchanged.
        if (!pronto) out << &e;
    }
    return out;
}

bool PassoEspelhos::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    const QList<const EspelhoDef*> l = faltantes(ctx);
    if (motivos)
        for (const EspelhoDef* e : l) *motivos << QStringLiteral("falta a cópia %1 de %2").arg(e->espelho, e->origem);
    return !l.isEmpty();
}

void PassoEspelhos::Executar(ContextoMigracao& ctx)
{
    for (const EspelhoDef* e : faltantes(ctx)) ExecutaLote(ctx, Lote(*e));
}

}  // namespace esquema
