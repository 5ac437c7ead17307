/*
 * Asks PostgreSQL's catalogs which objects made by less powerful roles the current session could
 * end up running, and words the refusal that names them. The caller runs the query first and
 * passes its list to the message; an empty list means that nothing was found.
 */
#include "shell/confianca.h"

#include "shell/funcoes_sql.h"

#include <QSqlQuery>

namespace funcoes {

namespace {

// Whose objects this session must not run: a role it holds power over (a member role, or any role
// for the administrator) that is neither itself nor an administrator, and holds no power of the
// database's owner (the stations' role, on the shop's database).
const char* const kObjetos = R"SQL(
WITH abaixo AS (
    SELECT r.oid FROM pg_catalog.pg_roles r
    WHERE r.rolname OPERATOR(pg_catalog.<>) current_user AND NOT r.rolsuper
      AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER')
      AND NOT pg_catalog.pg_has_role(r.oid, (SELECT d.datdba FROM pg_catalog.pg_database d
                                             WHERE d.datname OPERATOR(pg_catalog.=) current_database()), 'MEMBER')),
caminho AS (
    SELECT n.oid FROM pg_catalog.pg_namespace n WHERE n.nspname OPERATOR(pg_catalog.=) ANY (ARRAY['pg_catalog', 'public']::name[]))
SELECT 'função ' || p.oid::pg_catalog.regprocedure::text FROM pg_catalog.pg_proc p
WHERE p.proowner IN (SELECT oid FROM abaixo) AND p.pronamespace IN (SELECT oid FROM caminho)
UNION ALL
SELECT 'operador ' || o.oid::pg_catalog.regoperator::text FROM pg_catalog.pg_operator o
WHERE o.oprowner IN (SELECT oid FROM abaixo) AND o.oprnamespace IN (SELECT oid FROM caminho)
UNION ALL
SELECT 'tipo ' || t.oid::pg_catalog.regtype::text FROM pg_catalog.pg_type t
WHERE t.typowner IN (SELECT oid FROM abaixo) AND t.typnamespace IN (SELECT oid FROM caminho)
  AND t.typelem OPERATOR(pg_catalog.=) 0::pg_catalog.oid
  AND (t.typtype OPERATOR(pg_catalog.<>) 'c'::"char"
       OR (SELECT c.relkind FROM pg_catalog.pg_class c WHERE c.oid OPERATOR(pg_catalog.=) t.typrelid) OPERATOR(pg_catalog.=) 'c'::"char")
UNION ALL
SELECT 'visão ' || c.oid::pg_catalog.regclass::text FROM pg_catalog.pg_class c
WHERE c.relowner IN (SELECT oid FROM abaixo) AND c.relnamespace IN (SELECT oid FROM caminho)
  AND c.relkind OPERATOR(pg_catalog.=) ANY (ARRAY['v', 'm']::"char"[])
UNION ALL
SELECT 'conversão de tipo (' || k.castsource::pg_catalog.regtype::text || ' AS ' || k.casttarget::pg_catalog.regtype::text || ')'
FROM pg_catalog.pg_cast k
WHERE EXISTS (SELECT 1 FROM pg_catalog.pg_proc f WHERE f.oid OPERATOR(pg_catalog.=) k.castfunc AND f.proowner IN (SELECT oid FROM abaixo))
   OR EXISTS (SELECT 1 FROM pg_catalog.pg_type t WHERE t.oid OPERATOR(pg_catalog.=) ANY (ARRAY[k.castsource, k.casttarget])
              AND t.typowner IN (SELECT oid FROM abaixo))
ORDER BY 1
)SQL";

}  // namespace

// The query first gathers the roles concerned (abaixo) and the two schemas searched (caminho),
// then joins one branch per kind of object. Array types are skipped, as they come along with their
// element type, and so are the row types of tables; a composite type made on its own is kept. A
// cast has no owner in the catalog, so it counts when its function or one of its two types belongs
// to such a role.
QStringList ObjetosDeOutroPapel(QSqlDatabase db)
{
    QSqlQuery q(db);
    // The explicit pg_catalog qualifiers in the text keep those names from resolving to a namesake
    // in another schema.
    Executa(q, QString::fromUtf8(kObjetos));
    QStringList nomes;
    while (q.next()) nomes << q.value(0).toString();
    return nomes;
}

// The joined names fill %1, in the order the query sorted them, so the same findings give the same
// text.
QString MensagemObjetosDeOutroPapel(const QStringList& objetos)
{
    return QStringLiteral("O banco de dados tem o que o usuário das estações fez e esta conexão executaria com os seus "
                          "poderes (%1): nada foi feito. Proteja o banco de dados (scripts/protecao-loja.sql, que os "
                          "apaga guardando a definição no registro) e tente de novo.")
        .arg(objetos.join(QStringLiteral(", ")));
}

}  // namespace funcoes
