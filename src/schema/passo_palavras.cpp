#include "schema/passo_palavras.h"

#include "schema/passo_comum.h"
#include "shell/funcoes_sql.h"

#include <QSqlQuery>

#include <algorithm>

namespace esquema {

namespace {

// Fine buckets a build takes at most, and how many of them make a coarse one.
constexpr int kFaixas = 1024;
constexpr int kFinasPorGrossa = 32;
// Above this many names a coarse bucket's pair is read fine bucket by fine bucket.
constexpr int kLidosDeUmaVez = 300;

// One key of the index: a position, the two characters there and the coarse bucket, hashed (a
// collision only hands the search's filter a name more).
QString chave(const QString& posicao, const QString& par, const QString& grossa)
{
    return QStringLiteral("hashtext(%1 || ' ' || %2 || ' ' || %3)").arg(posicao, par, grossa);
}

struct Funcao {
    QString nome;
    QString cabecalho;  // arguments, result, language and attributes, up to AS
    QString corpo;      // as the catalog keeps it (compared to know the step done)
    QStringList ajustes;  // the settings it runs with, "name=value" as the catalog keeps them
};

// Every routine of the step. The index's key function and the bucket look-up name only the server's
// own routines and the step's tables, so a restore builds the index before any search path is set.
const QList<Funcao>& funcoes()
{
    static const QList<Funcao> f{
        {QStringLiteral("produtos_nomes_chaves"),
         QStringLiteral("(nome text, faixa integer) RETURNS integer[] LANGUAGE sql IMMUTABLE PARALLEL SAFE"),
         QStringLiteral("\n  SELECT array_agg(k) FROM (\n"
                        "    SELECT %1 k FROM generate_series(2, length(nome) - 1) p\n"
                        "    UNION ALL SELECT hashtext('f' || COALESCE(faixa, 0))) s\n")
             .arg(chave(QStringLiteral("p"), QStringLiteral("substr(nome, p, 2)"),
                        QStringLiteral("(COALESCE(faixa, 0) / %1)").arg(kFinasPorGrossa))),
         {}},
        // a name's bucket: the last whose first name is not after it, so buckets follow the name's
        // order whatever is inserted later (their balance drifts, never the order)
        {QStringLiteral("produtos_nomes_faixa"), QStringLiteral("(nome text) RETURNS integer LANGUAGE sql STABLE"),
         QStringLiteral("\n  SELECT COALESCE((SELECT f.faixa FROM public.produtos_nomes_faixas f WHERE f.nome <= $1 "
                        "ORDER BY f.nome DESC, f.faixa DESC LIMIT 1), 0)\n"),
         {}},
        {QStringLiteral("produtos_nomes_faixa_nova"), QStringLiteral("() RETURNS trigger LANGUAGE plpgsql"),
         QStringLiteral("\nBEGIN\n"
                        "  NEW.faixa := produtos_nomes_faixa(NEW.nome);\n"
                        "  RETURN NEW;\n"
                        "END\n"),
         {}},
        // the pairs a name brings that the table lacks; its counts stay those of the last build (they
        // only choose how a bucket is read), and a pair no name holds any more is only read in vain
        {QStringLiteral("produtos_nomes_pares_novos"), QStringLiteral("() RETURNS trigger LANGUAGE plpgsql"),
         QStringLiteral("\nBEGIN\n"
                        "  INSERT INTO produtos_nomes_pares (par, posicao, faixa, quantos)\n"
                        "  SELECT substr(NEW.nome, p, 2), p, NEW.faixa / %1, 1 FROM generate_series(2, length(NEW.nome) - 1) p\n"
                        "  ORDER BY 1, 2 ON CONFLICT DO NOTHING;\n"
                        "  RETURN NULL;\n"
                        "END\n")
             .arg(kFinasPorGrossa),
         {}},
        // The names holding `texto` (two characters or more) first at a position from `desde` on, in
        // the grid's order (position, name, code), up to `limite` rows. The (position, coarse bucket)
        // where the text's first, middle and last pairs are all present, in order; for each, the GIN
        // index hands that bucket's names holding them there (the whole coarse bucket when few, else
        // fine bucket by fine bucket), those where the text first comes there kept, by name and code,
        // each cut at the page; the outer limit stops at the first full page. Buckets follow the
        // name's order, so the rows come in the grid's order. With the JIT on, the estimate passes its
        // threshold and every search would compile (20 ms and more). Its one plan is made at the
        // session's first call (the connection's readying): the first five custom plans took 0.7 ms
        // each to plan, more than the search, and the generic one reads alike whatever the text.
        {QStringLiteral("produtos_nomes_palavra"),
         QStringLiteral("(texto text, limite bigint, desde integer, so_ativos boolean) "
                        "RETURNS TABLE (codigo bigint, posicao integer, nome text) LANGUAGE plpgsql STABLE"),
         QStringLiteral(
             "\n#variable_conflict use_column\n"
             "DECLARE\n"
             "  meio integer := (length(texto) - 2) / 2;\n"
             "  fim integer := length(texto) - 2;\n"
             "BEGIN\n"
             "  IF length(texto) < 2 THEN\n"
             "    RETURN;\n"
             "  END IF;\n"
             "  RETURN QUERY\n"
             "  SELECT g.codigo, s.posicao, g.nome FROM (\n"
             "    SELECT a.posicao, a.faixa, least(a.quantos, b.quantos, z.quantos) AS q FROM produtos_nomes_pares a\n"
             "    JOIN produtos_nomes_pares b ON b.par = substr(texto, meio + 1, 2) AND b.posicao = a.posicao + meio "
             "AND b.faixa = a.faixa\n"
             "    JOIN produtos_nomes_pares z ON z.par = substr(texto, fim + 1, 2) AND z.posicao = a.posicao + fim "
             "AND z.faixa = a.faixa\n"
             "    WHERE a.par = substr(texto, 1, 2) AND a.posicao >= desde ORDER BY a.posicao, a.faixa) s\n"
             "  CROSS JOIN LATERAL (SELECT f FROM generate_series(s.faixa * %1, s.faixa * %1 + %2) f WHERE s.q > %3\n"
             "                      UNION ALL SELECT -1 WHERE s.q <= %3) fs\n"
             "  CROSS JOIN LATERAL (\n"
             "    SELECT x.codigo, x.nome FROM produtos_nomes x\n"
             "    WHERE produtos_nomes_chaves(x.nome, x.faixa) @> (ARRAY[%4, %5, %6]\n"
             "          || CASE WHEN fs.f >= 0 THEN ARRAY[hashtext('f' || fs.f)] ELSE '{}'::integer[] END)\n"
             "      AND (fs.f < 0 OR x.faixa = fs.f) AND substr(x.nome, s.posicao, length(texto)) = texto\n"
             "      AND position(texto IN x.nome) = s.posicao AND (x.ativo OR NOT so_ativos)\n"
             "    ORDER BY x.nome, x.codigo LIMIT limite) g\n"
             "  LIMIT limite;\n"
             "END\n")
             .arg(kFinasPorGrossa)
             .arg(kFinasPorGrossa - 1)
             .arg(kLidosDeUmaVez)
             .arg(chave(QStringLiteral("s.posicao"), QStringLiteral("substr(texto, 1, 2)"), QStringLiteral("s.faixa")),
                  chave(QStringLiteral("(s.posicao + meio)"), QStringLiteral("substr(texto, meio + 1, 2)"), QStringLiteral("s.faixa")),
                  chave(QStringLiteral("(s.posicao + fim)"), QStringLiteral("substr(texto, fim + 1, 2)"), QStringLiteral("s.faixa"))),
         // no parallel plan either: a Gather hands the workers' rows in any order, and the page is
         // cut from the order the loops make
         {QStringLiteral("jit=off"), QStringLiteral("plan_cache_mode=force_generic_plan"),
          QStringLiteral("max_parallel_workers_per_gather=0")}},
    };
    return f;
}

struct Gatilho {
    QString nome;
    QString definicao;  // after "CREATE TRIGGER <nome> "
};

// A new name takes its bucket and brings its pairs; a rename does it again; a change of state only
// touches neither. A deleted name leaves its pairs (a pair without names is read in vain, never
// wrongly), and so do the copy's truncation and refill (the refill's inserts bring theirs).
const QList<Gatilho>& gatilhos()
{
    static const QList<Gatilho> g{
        {QStringLiteral("produtos_nomes_faixa"),
         QStringLiteral("BEFORE INSERT ON produtos_nomes FOR EACH ROW EXECUTE FUNCTION produtos_nomes_faixa_nova()")},
        {QStringLiteral("produtos_nomes_faixa_renome"),
         QStringLiteral("BEFORE UPDATE OF nome ON produtos_nomes FOR EACH ROW WHEN (OLD.nome IS DISTINCT FROM NEW.nome) "
                        "EXECUTE FUNCTION produtos_nomes_faixa_nova()")},
        {QStringLiteral("produtos_nomes_pares"),
         QStringLiteral("AFTER INSERT ON produtos_nomes FOR EACH ROW EXECUTE FUNCTION produtos_nomes_pares_novos()")},
        {QStringLiteral("produtos_nomes_pares_renome"),
         QStringLiteral("AFTER UPDATE OF nome ON produtos_nomes FOR EACH ROW WHEN (OLD.nome IS DISTINCT FROM NEW.nome) "
                        "EXECUTE FUNCTION produtos_nomes_pares_novos()")},
    };
    return g;
}

const QString kIndice = QStringLiteral("produtos_nomes_chaves_gin");

}  // namespace

QStringList PassoPalavras::Objetos()
{
    QStringList l{
        QStringLiteral("SET LOCAL client_min_messages = warning;"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS produtos_nomes_faixas (faixa integer PRIMARY KEY, nome text NOT NULL, "
                       "quantos integer NOT NULL DEFAULT 0);"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS produtos_nomes_faixas_nome ON produtos_nomes_faixas (nome, faixa);"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS produtos_nomes_pares (par text NOT NULL, posicao integer NOT NULL, "
                       "faixa integer NOT NULL, quantos integer NOT NULL, PRIMARY KEY (par, posicao, faixa));"),
        // a key function of another release leaves an index built from other keys: the rebuild makes it again
        QStringLiteral("DROP INDEX IF EXISTS %1;").arg(kIndice),
    };
    for (const Funcao& f : funcoes()) {
        QString ajustes;
        for (const QString& a : f.ajustes) ajustes += QStringLiteral(" SET ") + QString(a).replace(u'=', QStringLiteral(" = "));
        l << QStringLiteral("CREATE OR REPLACE FUNCTION %1%2%3 AS $palavras$%4$palavras$;").arg(f.nome, f.cabecalho, ajustes, f.corpo);
    }
    for (const Gatilho& g : gatilhos())
        l << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON produtos_nomes;").arg(g.nome)
          << QStringLiteral("CREATE TRIGGER %1 %2;").arg(g.nome, g.definicao);
    return l + Reparticao();
}

QStringList PassoPalavras::Reparticao()
{
    return {
        QStringLiteral("SET LOCAL maintenance_work_mem = '256MB';"),
        // writers wait for the rebuild; the index's drop holds the readers too until it is made again
        QStringLiteral("LOCK TABLE produtos_nomes IN SHARE ROW EXCLUSIVE MODE;"),
        QStringLiteral("DROP INDEX IF EXISTS %1;").arg(kIndice),
        QStringLiteral("DELETE FROM produtos_nomes_faixas;"),
        QStringLiteral("INSERT INTO produtos_nomes_faixas (faixa, nome) SELECT b, min(nome) FROM (SELECT nome, ntile(%1) OVER "
                       "(ORDER BY nome) - 1 AS b FROM produtos_nomes WHERE nome IS NOT NULL) s GROUP BY b;")
            .arg(kFaixas),
        QStringLiteral("ANALYZE produtos_nomes_faixas;"),
        QStringLiteral("UPDATE produtos_nomes SET faixa = produtos_nomes_faixa(nome) WHERE faixa IS DISTINCT FROM "
                       "produtos_nomes_faixa(nome);"),
        QStringLiteral("UPDATE produtos_nomes_faixas f SET quantos = n.quantos FROM (SELECT faixa, count(*) AS quantos FROM "
                       "produtos_nomes GROUP BY faixa) n WHERE n.faixa = f.faixa;"),
        QStringLiteral("TRUNCATE produtos_nomes_pares;"),
        QStringLiteral("INSERT INTO produtos_nomes_pares (par, posicao, faixa, quantos) SELECT substr(nome, p, 2), p, faixa / %1, "
                       "count(*) FROM produtos_nomes, generate_series(2, length(nome) - 1) p GROUP BY 1, 2, 3;")
            .arg(kFinasPorGrossa),
        QStringLiteral("CREATE INDEX %1 ON produtos_nomes USING gin (produtos_nomes_chaves(nome, faixa)) WITH (fastupdate = off);")
            .arg(kIndice),
        QStringLiteral("ANALYZE produtos_nomes;"),
        QStringLiteral("ANALYZE produtos_nomes_pares;"),
    };
}

// The buckets are taken again when there are none yet and there are names (a shop's first names
// share bucket 0 until then), or when the copy holds more than 10,000 names and its largest bucket
// (from the column's statistics) holds over four times the mean and over four times the largest of
// the last build (names that repeat share a bucket however the buckets are taken). Taking them again
// at a million names takes a few minutes, at a start, so drift alone never costs it while small.
// Only a run that owns the copy takes them (it drops and makes the index and analyses the tables): a
// station of a protected shop connects as a role that may not, and its start is never held for it;
// the owner's run (qvr-migrate, at each update of the program) does it there. Until then a name's
// bucket still comes from the stored boundaries, so the search stays exact, only slower.
bool PassoPalavras::Desequilibrada(double nomes, int faixas, double maiorAgora, double maiorAoFazer)
{
    if (faixas <= 0) return nomes > 0;
    if (nomes <= 10000) return false;
    return maiorAgora > 4 * std::max(nomes / faixas, maiorAoFazer);
}

PassoPalavras::Falta PassoPalavras::falta(ContextoMigracao& ctx) const
{
    if (!TabelaCatalogada(ctx, QStringLiteral("PRODUTOS_NOMES")) ||
        !ColunaCatalogada(ctx, QStringLiteral("PRODUTOS_NOMES"), QStringLiteral("faixa")))
        return Falta::Nada;
    QStringList rotinas, gats;
    funcoes::Parametros v;
    for (qsizetype i = 0; i < funcoes().size(); ++i) {
        rotinas << QStringLiteral("(p.proname = :n%1 AND p.prosrc = :c%1 AND COALESCE(array_to_string(p.proconfig, ','), '') = COALESCE(:a%1, ''))")
                       .arg(i);
        v.emplace_back(QStringLiteral(":n%1").arg(i), funcoes()[i].nome);
        v.emplace_back(QStringLiteral(":c%1").arg(i), funcoes()[i].corpo);
        v.emplace_back(QStringLiteral(":a%1").arg(i), funcoes()[i].ajustes.join(u','));
    }
    for (const Gatilho& g : gatilhos()) gats << u'\'' + g.nome + u'\'';
    const bool feitos =
        funcoes::ValorSQL(QStringLiteral("SELECT (SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                         "WHERE n.nspname = 'public' AND (%1)) = %2 "
                                         "AND (SELECT count(*) FROM pg_trigger WHERE tgrelid = to_regclass('produtos_nomes') "
                                         "AND tgname IN (%3)) = %4 AND to_regclass('%5') IS NOT NULL "
                                         "AND to_regclass('produtos_nomes_faixas_nome') IS NOT NULL "
                                         "AND to_regclass('produtos_nomes_pares') IS NOT NULL")
                              .arg(rotinas.join(QStringLiteral(" OR ")))
                              .arg(funcoes().size())
                              .arg(gats.join(QStringLiteral(", ")))
                              .arg(gatilhos().size())
                              .arg(kIndice),
                          v, ctx.db)
            .toBool();
    if (!feitos) return Falta::Objetos;
    QSqlQuery q(ctx.db);
    funcoes::Executa(q,
                     QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM produtos_nomes WHERE nome IS NOT NULL) THEN "
                                    "greatest(c.reltuples, 1) ELSE 0 END, (SELECT count(*) FROM produtos_nomes_faixas), "
                                    "COALESCE((SELECT max(f) FROM pg_stats s, unnest(s.most_common_freqs) f WHERE s.schemaname = "
                                    "'public' AND s.tablename = 'produtos_nomes' AND s.attname = 'faixa'), 0) * c.reltuples, "
                                    "COALESCE((SELECT max(quantos) FROM produtos_nomes_faixas), 0) "
                                    "FROM pg_class c WHERE c.oid = to_regclass('produtos_nomes') AND pg_has_role(c.relowner, 'MEMBER')"),
                     {});
    if (!q.next()) return Falta::Nada;
    return Desequilibrada(q.value(0).toDouble(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toDouble()) ? Falta::Faixas
                                                                                                                 : Falta::Nada;
}

bool PassoPalavras::Pendente(ContextoMigracao& ctx, QStringList* motivos)
{
    const Falta f = falta(ctx);
    if (motivos && f == Falta::Objetos) *motivos << QStringLiteral("falta a busca por palavra nos nomes dos produtos");
    if (motivos && f == Falta::Faixas) *motivos << QStringLiteral("as faixas dos nomes dos produtos precisam ser refeitas");
    return f != Falta::Nada;
}

void PassoPalavras::Executar(ContextoMigracao& ctx)
{
    const Falta f = falta(ctx);
    if (f == Falta::Objetos) ExecutaLote(ctx, Objetos());
    if (f == Falta::Faixas) ExecutaLote(ctx, Reparticao());
}

}  // namespace esquema
