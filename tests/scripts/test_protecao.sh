#!/usr/bin/env bash
# scripts/protecao-loja.sql on an installation whose stations' role owned the users' table and left
# a trigger on it (raising a cashier to privileged at the owner's next write): the table moves to the
# owner, the trigger goes, and the security functions' writes stay as they were asked. Run on the
# test run's cluster (QVR_TEST_*), in a database of its own.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
banco=t_protecao_$$
adm() { PGPASSWORD=$QVR_TEST_PGADMINPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGADMIN" -v ON_ERROR_STOP=1 -tAq "$@"; }
loja() { PGPASSWORD=$QVR_TEST_PGPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGUSER" -d "$banco" -v ON_ERROR_STOP=1 -tAq "$@"; }
trap 'adm -d postgres -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1' EXIT
falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }

adm -d postgres -c "CREATE DATABASE $banco TEMPLATE $QVR_TEST_TEMPLATE OWNER $QVR_TEST_PGUSER" || exit 1
# an earlier release: the users' table is the stations' role's, and a cashier left a trigger on it
adm -d "$banco" -c "ALTER TABLE uctabusers OWNER TO $QVR_TEST_PGUSER;
  INSERT INTO uctabusers (uclogin, ucusername) VALUES ('chefe', 'CHEFE'), ('caixa', 'CAIXA')" || exit 1
loja -c "CREATE FUNCTION promove() RETURNS trigger LANGUAGE plpgsql AS
  \$\$BEGIN UPDATE uctabusers SET ucprivileged = true WHERE uclogin = 'caixa'; RETURN NEW; END\$\$;
  CREATE TRIGGER promove AFTER UPDATE ON uctabusers FOR EACH ROW WHEN (pg_trigger_depth() = 0) EXECUTE FUNCTION promove();
  CREATE RULE esconde AS ON DELETE TO uctabusers DO INSTEAD NOTHING" || exit 1
saida=$(adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql") || falha "a proteção falhou"
grep -q 'Os usuários e seus direitos (1 tabelas) passaram ao papel' <<< "$saida" || falha "a tabela de usuários não foi movida: $saida"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_trigger WHERE tgrelid = 'uctabusers'::regclass AND NOT tgisinternal")" = 0 ] ||
  falha "o gatilho deixado na tabela de usuários ficou"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_rewrite WHERE ev_class = 'uctabusers'::regclass")" = 0 ] ||
  falha "a regra deixada na tabela de usuários ficou"
# the owner's write (as the security functions make it) changes only what it names
adm -d "$banco" -c "SET ROLE ${QVR_TEST_PGUSER}_dono; UPDATE uctabusers SET ucemail = 'chefe@loja' WHERE uclogin = 'chefe'" ||
  falha "o dono não escreveu"
[ "$(adm -d "$banco" -c "SELECT ucprivileged FROM uctabusers WHERE uclogin = 'caixa'")" = f ] || falha "o caixa ficou privilegiado"
if loja -c "UPDATE uctabusers SET ucprivileged = true WHERE uclogin = 'caixa'" >/dev/null 2>&1; then
  falha "a estação mudou a tabela de usuários"
fi
[ "$falhas" -eq 0 ] || { echo "$falhas verificação(ões) falharam" >&2; exit 1; }
echo "protecao-loja.sql: todas as verificações passaram"
