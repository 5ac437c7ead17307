/*
 * Builds the SQL of the sequence repair function and runs that function on a connection. One
 * column's failure is caught inside the loop and comes back as a row, so the other columns are
 * still repaired; a query that fails as a whole throws instead.
 */
#include "shell/sequencias.h"

#include "shell/funcoes_sql.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace {

// The default's text comes from pg_get_expr (servers from 12 on have no adsrc). A sequence moves
// only when the column's highest value has reached the number it would hand out next.
const char* const kCorpo = R"SQL(
DECLARE
  r record;
  seq regclass;
  maximo numeric;
  ultimo bigint;
  chamado boolean;
BEGIN
  FOR r IN
    SELECT c.relname AS tabela, a.attname AS coluna, pg_get_expr(d.adbin, d.adrelid) AS padrao
      FROM pg_attrdef d
      JOIN pg_attribute a ON a.attrelid = d.adrelid AND a.attnum = d.adnum AND NOT a.attisdropped
      JOIN pg_class c ON c.oid = d.adrelid
      JOIN pg_namespace n ON n.oid = c.relnamespace
     WHERE n.nspname = 'public' AND c.relkind = 'r' AND c.relname NOT LIKE 'pg\_%'
       AND pg_get_expr(d.adbin, d.adrelid) LIKE '%nextval%'
     ORDER BY c.relname, a.attname
  LOOP
    BEGIN
      seq := substring(r.padrao FROM 'nextval\(''(.*)''::regclass\)')::regclass;
      EXECUTE format('SELECT max(%I) FROM public.%I', r.coluna, r.tabela) INTO maximo;
      IF maximo IS NOT NULL THEN
        EXECUTE format('SELECT last_value, is_called FROM %s', seq) INTO ultimo, chamado;
        IF maximo >= (CASE WHEN chamado THEN ultimo + 1 ELSE ultimo END) THEN
          PERFORM setval(seq, maximo::bigint, true);
        END IF;
      END IF;
    EXCEPTION WHEN OTHERS THEN
      RETURN NEXT r.tabela || '.' || r.coluna || ': ' || SQLERRM;
    END;
  END LOOP;
END
)SQL";

}  // namespace

// The body compares the highest value with the next number due: last_value 10 already called gives
// 11 next, so a maximum of 10 changes nothing, while 11 sets the sequence to 11 and the next
// number is 12. An empty table has no maximum and is skipped.
QString CorpoFuncaoSequencias() { return QString::fromUtf8(kCorpo); }

QString SqlFuncaoSequencias()
{
    // Dollar quoting lets the body keep its single quotes as they are; the body must never contain
    // $fnc$ itself.
    return QStringLiteral("CREATE OR REPLACE FUNCTION FNCAtualizaSequecias() RETURNS SETOF text LANGUAGE plpgsql AS $fnc$") +
           CorpoFuncaoSequencias() + QStringLiteral("$fnc$");
}

ResultadoSequencias ArrumarSequencias(QSqlDatabase db)
{
    QSqlQuery q(db);
    // made by the migration (the database's owner): a station only calls it
    if (!q.exec(QStringLiteral("SELECT to_regprocedure('fncatualizasequecias()') IS NOT NULL")))
        throw std::runtime_error(q.lastError().text().toStdString());
    // to_regprocedure gives null, not an error, for an absent function, so absence arrives here as
    // false and gets its own message.
    if (!q.next() || !q.value(0).toBool())
        throw std::runtime_error(
            funcoes::MensagemObjetoDaMigracaoFaltando(QStringLiteral("A função de correção das sequências (FNCAtualizaSequecias)"))
                .toStdString());
    if (!q.exec(QStringLiteral("SELECT * FROM FNCAtualizaSequecias()")))
        throw std::runtime_error(q.lastError().text().toStdString());
    ResultadoSequencias r;
    // No rows means that no column failed.
    while (q.next())
        r.falhas << q.value(0).toString();
    return r;
}
