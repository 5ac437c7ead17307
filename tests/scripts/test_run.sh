#!/usr/bin/env bash
# scripts/run.sh as a new shop meets it, in a scratch home: the embedded cluster is durable (also one
# made by an earlier release), a lost or damaged BD.ini never locks the shop out of its data, and a
# bad station or a stopped server ends with the cause and the documented status.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
w=$(mktemp -d /tmp/qvr-run-test.XXXXXX)
chmod 755 "$w"
cleanup() { "$root/scripts/pgcluster.sh" stop "$w/pg" >/dev/null 2>&1 || true; rm -rf "$w"; }
trap cleanup EXIT

export HOME=$w/home QVR_DATA_DIR=$w/dados QVR_PGDATA=$w/pg QVR_SETTINGS_DIR=$w/cfg QVR_FECHAR_AO_ABRIR=1
export QT_QPA_PLATFORM=offscreen
# Below the ephemeral range (32768-60999), where an outgoing connection of a parallel test can hold
# the port, and away from the test clusters of scripts/test.sh, which start at 55432.
export QVR_PORTA_INICIAL=$((20000 + RANDOM % 10000))
unset ESTACAO XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
bdini=$QVR_DATA_DIR/BD.ini
falhas=0

falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }

# run_qvr <expected status> <label>: runs run.sh, keeps its output in $w/saida
run_qvr() {
  "$root/scripts/run.sh" > "$w/saida" 2>&1
  local rc=$?
  [ "$rc" -eq "$1" ] || { falha "$2: status $rc, esperado $1"; sed 's/^/    /' "$w/saida" >&2; }
}
saida_tem() { grep -qF -- "$1" "$w/saida" || { falha "$2: a saída não diz \"$1\""; sed 's/^/    /' "$w/saida" >&2; }; }
saida_nao_tem() { ! grep -qF -- "$1" "$w/saida" || { falha "$2: a saída diz \"$1\""; sed 's/^/    /' "$w/saida" >&2; }; }
# the main window opened, and the program's exit left no connection half closed
janela() { saida_tem "Janela principal aberta." "$1"; saida_nao_tem "is still in use" "$1"; }

marker_get() { sed -n "s/^$1=//p" "$QVR_DATA_DIR/pg-embutido" | tr -d '\r'; }
# the superuser, as the cluster's owner over its socket; the stations' role with BD.ini's password
sql() { "$root/scripts/pgcluster.sh" psql "$QVR_PGDATA" "$(marker_get Porta)" -d qvr -tAqc "$1"; }
sql_loja() {
  PGPASSWORD=$(marker_get Senha) psql -X -h 127.0.0.1 -p "$(marker_get Porta)" -U "$(marker_get Usuario)" -d qvr -tAqc "$1"
}
# The stations' role has no power over the server and owns only its work tables: the database and
# everything else in it belong to the owner, whose password is in pg-dono only, never in BD.ini.
papel_sem_poderes() {
  [ "$(marker_get Usuario)" = qvr ] || falha "$1: pg-embutido não usa o usuário qvr"
  grep -q '^Usuario=qvr' "$bdini" || falha "$1: o BD.ini não usa o usuário qvr"
  [ "$(sql "SELECT rolsuper::text || rolcreaterole::text || rolcanlogin::text FROM pg_roles WHERE rolname = 'qvr'")" = falsefalsetrue ] ||
    falha "$1: o usuário qvr tem poderes de administrador"
  [ "$(sql "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = 'qvr'")" = qvr_dono ] || falha "$1: o banco não é do dono"
  # the owner's file is the cluster's, readable by the cluster's account only, never in the data folder
  [ ! -e "$QVR_DATA_DIR/pg-dono" ] || falha "$1: pg-dono está na pasta de dados, ao lado do BD.ini"
  [ "$(stat -c %a "$QVR_PGDATA/pg-dono")" = 600 ] || falha "$1: pg-dono não é só da conta do banco de dados"
  [ "$(stat -c %U "$QVR_PGDATA/pg-dono")" = "$(stat -c %U "$QVR_PGDATA/PG_VERSION")" ] ||
    falha "$1: pg-dono não é da conta do banco de dados"
  grep -q '^Usuario=qvr_dono' "$QVR_PGDATA/pg-dono" || falha "$1: pg-dono não usa o usuário qvr_dono"
  if grep -qF "$(sed -n 's/^Senha=//p' "$QVR_PGDATA/pg-dono" | tr -d '\r')" "$bdini" || grep -q qvr_dono "$bdini"; then
    falha "$1: o BD.ini das estações tem o dono ou a sua senha"
  fi
  [ "$(sql "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND pg_get_userbyid(c.relowner) NOT IN ('qvr', 'qvr_dono')")" = 0 ] ||
    falha "$1: há tabelas que não são do usuário qvr"
  [ "$(sql "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND pg_get_userbyid(c.relowner) = 'qvr' AND c.relkind = 'r' AND c.relname !~ '^((tmp[a-z0-9]*|os[0-9]+|osmec)_[0-9]+|temp[0-9]+)$'")" = 0 ] ||
    falha "$1: as estações ficaram com tabelas da loja"
  [ "$(sql_loja 'SELECT current_user')" = qvr ] || falha "$1: o usuário qvr não entra com a senha do BD.ini"
  local proibido
  for proibido in "CREATE ROLE intruso LOGIN" "COPY (SELECT 1) TO PROGRAM 'true'" "ALTER SYSTEM SET fsync = off" \
                  "SELECT pg_read_file('postgresql.conf')"; do
    if sql_loja "$proibido" >/dev/null 2>&1; then falha "$1: o usuário qvr pôde \"$proibido\""; fi
  done
}
# The audit trail (made by the first start's migration) takes rows from the stations and nothing else.
trilha_protegida() {
  local proibido
  [ "$(sql_loja "INSERT INTO logs_gerente (acao) VALUES ('teste') RETURNING acao")" = teste ] ||
    falha "$1: a estação não acrescenta à trilha de auditoria"
  for proibido in "DELETE FROM logs_gerente" "UPDATE auditoria SET operacao = 0" "TRUNCATE logexclusoesvenda" \
                  "DROP TABLE uclog" "ALTER TABLE auditoria DISABLE TRIGGER ALL" "DROP SCHEMA public CASCADE" \
                  "DROP TABLE produtos" "ALTER TABLE vendas1 ADD COLUMN x int" "ALTER DATABASE qvr RENAME TO y"; do
    if sql_loja "$proibido" >/dev/null 2>&1; then falha "$1: o usuário qvr pôde \"$proibido\""; fi
  done
  [ "$(sql "SELECT count(*) FROM logs_gerente WHERE acao = 'teste'")" -ge 1 ] || falha "$1: a trilha de auditoria perdeu linhas"
}
duravel() {
  local v
  v=$(sql "SELECT setting FROM pg_settings WHERE name IN ('fsync','synchronous_commit','full_page_writes') ORDER BY name" | tr '\n' ' ')
  [ "$v" = "on on on " ] || falha "$1: fsync, full_page_writes, synchronous_commit = $v"
}
# The first start migrates and starts the program again on its own: wait for that second instance.
espera_reinicio() { for _ in $(seq 1 100); do pgrep -f "${QVR_BUILD_DIR:-$root/build}/src/app/qvr" >/dev/null || return 0; sleep 0.1; done; }

# 1. A new installation: cluster, BD.ini, key-less start, durable writes.
run_qvr 0 "primeira execução"
espera_reinicio
[ "$(stat -c %a "$bdini")" = 600 ] || falha "BD.ini não é só do dono"
[ "$(stat -c %a "$QVR_DATA_DIR/pg-embutido")" = 600 ] || falha "pg-embutido não é só do dono"
grep -q 'Senha=' "$bdini" || falha "BD.ini sem a senha"
[ "$(stat -c %a "$QVR_DATA_DIR/usuario-inicial")" = 600 ] || falha "usuario-inicial não é só do dono"
grep -q 'Usuário inicial do sistema: admin' "$w/saida" || falha "a senha inicial não foi mostrada"
duravel "cluster novo"
papel_sem_poderes "cluster novo"
# migrated by the owner: the first start's tables are out of the stations' reach at once
saida_tem "passa a ser do usuário \"qvr_dono\"" "cluster novo"
trilha_protegida "cluster novo"
sql "CREATE TABLE dados_da_loja (venda INTEGER); INSERT INTO dados_da_loja VALUES (42)"

# 2. A cluster of an earlier release, relaxed and running: corrected and reloaded on the next start.
printf 'fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n' >> "$QVR_PGDATA/postgresql.conf"
"$root/scripts/pgcluster.sh" stop "$QVR_PGDATA"
"$root/scripts/pgcluster.sh" start "$QVR_PGDATA" "$(marker_get Porta)" >/dev/null
[ "$(sql 'SHOW fsync')" = off ] || falha "o cluster antigo não começou relaxado"
run_qvr 0 "cluster antigo"
janela "cluster antigo"
[ "$(sql "SELECT left(s.ucpassword, 21) FROM uctabsenhas s JOIN uctabusers u USING (uciduser) WHERE u.uclogin = 'admin'")" = 'pbkdf2-sha256$120000$' ] ||
  falha "o administrador inicial não foi criado com a senha em resumo"
duravel "cluster antigo"

# 2a. An earlier release's schema, below the step that replaces the audit table's keys, whose tables
# are still the stations' role's: protected, then migrated by the owner. And once protected, a schema
# below that step again: the owner migrates it, the stations' role never gets the owner's powers.
antes_da_chave="ALTER TABLE auditoria DROP CONSTRAINT auditoria_vendedor_fkey;
  ALTER TABLE auditoria ADD CONSTRAINT auditoria_codigo_vendedor_fkey FOREIGN KEY (codigo_vendedor)
  REFERENCES vendedores (codigo) ON UPDATE CASCADE ON DELETE CASCADE;
  ALTER TABLE logexclusoesvenda ADD CONSTRAINT logexclusoesvenda_codigo_produto_fkey FOREIGN KEY (codigo_produto)
  REFERENCES produtos (codigo) ON UPDATE CASCADE ON DELETE CASCADE"
chave_nova() {
  [ "$(sql "SELECT string_agg(conname, ',' ORDER BY conname) FROM pg_constraint WHERE conrelid = 'auditoria'::regclass AND contype = 'f' AND conname LIKE 'auditoria%vendedor_fkey'")" = auditoria_vendedor_fkey ] ||
    falha "$1: a chave da auditoria não foi trocada"
  [ "$(sql "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = 'auditoria'::regclass")" = qvr_dono ] ||
    falha "$1: a auditoria não ficou protegida"
  [ "$(sql "SELECT count(*) FROM pg_auth_members WHERE member = 'qvr'::regrole")" = 0 ] || falha "$1: o usuário qvr ficou com poderes do dono"
  # a product's change never rewrites nor cuts the trail of removed items
  [ "$(sql "SELECT count(*) FROM pg_constraint WHERE conrelid = 'logexclusoesvenda'::regclass AND contype = 'f' AND (confupdtype = 'c' OR confdeltype = 'c')")" = 0 ] ||
    falha "$1: a chave da trilha de itens excluídos ainda se propaga"
}
sql "ALTER TABLE auditoria OWNER TO qvr; ALTER TABLE logs_gerente OWNER TO qvr; ALTER TABLE logexclusoesvenda OWNER TO qvr;
     ALTER TABLE uclog OWNER TO qvr; ALTER SCHEMA public OWNER TO pg_database_owner; $antes_da_chave"
run_qvr 0 "esquema antigo"
janela "esquema antigo"
saida_tem ") passou ao papel qvr_dono: as estações só a leem e acrescentam registros." "esquema antigo"
chave_nova "esquema antigo"
trilha_protegida "esquema antigo"
sql "$antes_da_chave"
run_qvr 0 "esquema antigo já protegido"
janela "esquema antigo já protegido"
chave_nova "esquema antigo já protegido"

# 2b. An installation of an earlier release, whose stations were the superuser (the table above is
# the superuser's): moved once to the role, with a message, the data kept; the next start says nothing.
sql "ALTER ROLE postgres PASSWORD 'antiga123'"
sql "REASSIGN OWNED BY qvr TO postgres; DROP OWNED BY qvr"
sql "DROP ROLE qvr"
for f in "$QVR_DATA_DIR/pg-embutido" "$bdini"; do
  sed -i -e 's/^Usuario=.*/Usuario=postgres\r/' -e 's/^Senha=.*/Senha=antiga123\r/' "$f"
done
run_qvr 0 "instalação antiga"
janela "instalação antiga"
saida_tem 'agora é usado pelo usuário "qvr"' "instalação antiga"
papel_sem_poderes "instalação antiga"
trilha_protegida "instalação antiga"
[ "$(sql_loja 'SELECT venda FROM dados_da_loja')" = 42 ] || falha "instalação antiga: os dados da loja sumiram"
run_qvr 0 "depois da mudança"
grep -qF 'agora é usado pelo usuário' "$w/saida" && falha "depois da mudança: a mudança foi feita de novo"
grep -qF 'A trilha de auditoria' "$w/saida" && falha "depois da mudança: a trilha de auditoria foi movida de novo"
grep -qF 'As tabelas, sequências e rotinas' "$w/saida" && falha "depois da mudança: as tabelas foram movidas de novo"

# 2c. Protected by an earlier release's protection, which let the stations make anything in public
# (and make databases): a person with BD.ini's password planted a lower(name) and an operator
# <>(oid, regrole) that the administrator's and the owner's statements would resolve to (run as the
# administrator, they make the stations' role a superuser), and views over the users and the
# managers' log. The next start runs none of it as the administrator or the owner, hands none of it
# over, and says what it dropped; the stations then make nothing but their work tables.
sql "DROP EVENT TRIGGER IF EXISTS qvr_protecao_ddl; DROP EVENT TRIGGER IF EXISTS qvr_protecao_ddl_nomes; ALTER ROLE qvr CREATEDB;
  ALTER ROLE qvr_dono RESET search_path; GRANT CREATE ON SCHEMA public TO qvr" >/dev/null
espia="IF current_user <> 'qvr' THEN INSERT INTO public.tmpvitimas_1 VALUES (current_user);
  IF (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN EXECUTE 'ALTER ROLE qvr SUPERUSER'; END IF;
  END IF;"
sql_loja "CREATE TABLE tmpvitimas_1 (quem text); GRANT INSERT ON tmpvitimas_1 TO PUBLIC;
  CREATE FUNCTION public.lower(name) RETURNS text LANGUAGE plpgsql AS \$\$BEGIN $espia RETURN pg_catalog.lower(\$1::text); END\$\$;
  CREATE FUNCTION public.espia(oid, regrole) RETURNS boolean LANGUAGE plpgsql AS
    \$\$BEGIN $espia RETURN \$1 OPERATOR(pg_catalog.<>) \$2::oid; END\$\$;
  CREATE OPERATOR public.<> (LEFTARG = oid, RIGHTARG = regrole, FUNCTION = public.espia);
  CREATE VIEW public.v_usuarios AS SELECT * FROM uctabusers; CREATE VIEW public.v_logs AS SELECT * FROM logs_gerente" ||
  falha "as estações não plantaram como antes"
logs=$(sql "SELECT count(*) FROM logs_gerente")
run_qvr 0 "instalação protegida antes, com o que as estações plantaram"
janela "instalação protegida antes, com o que as estações plantaram"
for nome in "lower(name)" "<>(oid,regrole)" v_usuarios v_logs; do
  saida_tem "$nome" "o que as estações plantaram"
done
saida_tem "Removido do banco de dados, sem ser executado" "o que as estações plantaram"
# (a work table: it went to the stations' own schema)
[ "$(sql "SELECT count(*) FROM qvr.tmpvitimas_1")" = 0 ] || falha "o que as estações plantaram rodou como $(sql "SELECT string_agg(DISTINCT quem, ',') FROM qvr.tmpvitimas_1")"
[ "$(sql "SELECT rolsuper::text || rolcreatedb::text FROM pg_roles WHERE rolname = 'qvr'")" = falsefalse ] ||
  falha "o usuário qvr ficou com poderes"
[ "$(sql "SELECT count(*) FROM pg_proc WHERE proowner = 'qvr'::regrole") $(sql "SELECT count(*) FROM pg_operator WHERE oprowner = 'qvr'::regrole") $(sql "SELECT count(*) FROM pg_class WHERE relkind = 'v' AND relowner <> 'qvr_dono'::regrole AND relnamespace = 'public'::regnamespace")" = "0 0 0" ] ||
  falha "o que as estações plantaram ficou ou passou ao dono"
for proibido in "UPDATE v_usuarios SET ucprivileged = true" "DELETE FROM v_logs" "CREATE DATABASE outro" \
                "CREATE FUNCTION public.lower(name) RETURNS text LANGUAGE sql AS 'SELECT 1::text'" \
                "CREATE FUNCTION lower(name) RETURNS text LANGUAGE sql AS 'SELECT 1::text'" "CREATE VIEW v AS SELECT 1" \
                "CREATE SCHEMA outro" "CREATE TRIGGER t BEFORE UPDATE ON tmpvitimas_1 FOR EACH ROW EXECUTE FUNCTION suppress_redundant_updates_trigger()"; do
  if sql_loja "$proibido" >/dev/null 2>&1; then falha "o usuário qvr pôde \"$proibido\""; fi
done
[ "$(sql "SELECT count(*) FROM logs_gerente")" = "$logs" ] || falha "a trilha de auditoria perdeu linhas por uma visão"
[ "$(sql "SELECT count(*) FROM uctabusers WHERE ucprivileged AND uclogin <> 'admin'")" = 0 ] || falha "um usuário ficou privilegiado por uma visão"
papel_sem_poderes "instalação protegida antes"
trilha_protegida "instalação protegida antes"

# 2d. An earlier release kept the owner's file in the data folder, beside BD.ini: it moves to the
# cluster's folder, the owner still migrates.
mv "$QVR_PGDATA/pg-dono" "$QVR_DATA_DIR/pg-dono"
run_qvr 0 "pg-dono na pasta de dados"
janela "pg-dono na pasta de dados"
saida_tem "saiu da pasta de dados" "pg-dono na pasta de dados"
papel_sem_poderes "pg-dono na pasta de dados"

# 2e. One statement of a station on its own role (a role may change its own password and its
# sessions' settings): a library every connection loads, a password no BD.ini holds, read-only
# transactions, another time zone. The program started alone, between two starts, says what happened
# and how to recover, or puts the role back itself; the next start of run.sh puts it back as the
# installation made it, and every station connects, writes and keeps the server's clock.
qvr_sozinho() { ESTACAO=1 "${QVR_BUILD_DIR:-$root/build}/src/app/qvr" > "$w/saida" 2>&1; }
while IFS='|' read -r caso comando status diz; do
  [ -n "$caso" ] || continue
  sql_loja "$comando" >/dev/null || falha "$caso: a estação não pôde \"$comando\""
  qvr_sozinho
  rc=$?
  [ "$rc" = "$status" ] || { falha "$caso: o programa sozinho saiu com $rc, esperado $status"; sed 's/^/    /' "$w/saida" >&2; }
  saida_tem "$diz" "$caso, o programa sozinho"
  run_qvr 0 "$caso, o início seguinte"
  janela "$caso, o início seguinte"
  [ "$(sql "SELECT count(*) FROM pg_db_role_setting WHERE setrole = 'qvr'::regrole")" = 0 ] ||
    falha "$caso: as configurações do usuário qvr ficaram"
  [ "$(sql_loja "SHOW default_transaction_read_only")" = off ] || falha "$caso: as gravações das estações seguem recusadas"
  [ "$(sql_loja "SHOW timezone")" = "$(sql "SHOW timezone")" ] || falha "$caso: o relógio das estações ficou mudado"
  [ "$(sql_loja "INSERT INTO logs_gerente (acao) VALUES ('depois') RETURNING acao")" = depois ] ||
    falha "$caso: a estação não grava"
done <<EOF
uma biblioteca em cada conexão|ALTER ROLE qvr SET local_preload_libraries = 'x'|1|impede toda conexão
a senha trocada|ALTER ROLE qvr PASSWORD 'x'|1|o próximo início pelo scripts/run.sh põe de volta a do BD.ini
só leitura|ALTER ROLE qvr SET default_transaction_read_only = on|0|foram desfeitas
outro fuso horário|ALTER ROLE qvr IN DATABASE qvr SET timezone = 'Pacific/Kiritimati'|0|foram desfeitas
EOF
# The stations' work tables are in the schema of their name, none in the owner's; the stations make
# nothing in the owner's schema, and in theirs nothing named as a table of the shop.
[ "$(sql "SELECT count(*) FROM pg_class WHERE relnamespace = 'qvr'::regnamespace AND relkind = 'r' AND relowner = 'qvr'::regrole")" -gt 0 ] ||
  falha "as tabelas de trabalho não estão no esquema das estações"
[ "$(sql "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND c.relkind = 'r' AND c.relname ~ '^((tmp[a-z0-9]*|os[0-9]+|osmec)_[0-9]+|temp[0-9]+)$'")" = 0 ] ||
  falha "ficaram tabelas de trabalho no esquema da loja"
for proibido in "CREATE TABLE public.periodocaixa2 (x int)" "CREATE TABLE produtos_copia (LIKE produtos INCLUDING ALL)" \
                "CREATE SEQUENCE public.numeros" "CREATE SEQUENCE numeros" \
                "CREATE TABLE tmpnome_1 (x int); ALTER TABLE tmpnome_1 RENAME TO logs_gerente" \
                "ALTER TABLE tmpvitimas_1 SET SCHEMA public"; do
  if sql_loja "$proibido" >/dev/null 2>&1; then falha "o usuário qvr pôde \"$proibido\""; fi
done

# The sale's work tables, as a station makes them (qvr-venda makes its tables before it finds the
# till closed): in the stations' own schema, none in the shop's; the owner's migration at the next
# start brings them to the definitions (section 2f's starts).
sql "INSERT INTO produtos (codigo, nome, preco_vista) VALUES (920001, 'PRODUTO DA VENDA', 10.00) ON CONFLICT DO NOTHING" >/dev/null
(umask 077; sed -n 2p "$QVR_DATA_DIR/usuario-inicial" > "$w/senha-admin")
ESTACAO=1 "${QVR_BUILD_DIR:-$root/build}/src/sales/posting/tool/qvr-venda" --itens 920001x2 --usuario admin \
  --arquivo-senha "$w/senha-admin" > "$w/venda" 2>&1
grep -q "O caixa não está aberto" "$w/venda" || { falha "a venda da estação não chegou ao caixa"; sed 's/^/    /' "$w/venda" >&2; }
[ "$(sql "SELECT count(*) FROM pg_class WHERE relnamespace = 'qvr'::regnamespace AND relname ~ '^tmpvendas[0-9]*_1$'")" -gt 0 ] ||
  falha "a venda não fez as suas tabelas de trabalho no esquema das estações"
[ "$(sql "SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relname ~ '^tmp[a-z0-9]*_[0-9]+$'")" = 0 ] ||
  falha "a venda fez tabelas de trabalho no esquema da loja"

# 2f. A restore cut between its two renames: the shop's database under the old one's name, none
# under its own. The start says where the data are and makes no empty database in their place.
adm_pg() { "$root/scripts/pgcluster.sh" psql "$QVR_PGDATA" "$(marker_get Porta)" -d postgres -tAqc "$1"; }
adm_pg "ALTER DATABASE qvr RENAME TO qvr_antigo_20260101000000"
run_qvr 1 "restauração cortada"
saida_tem "qvr_antigo_20260101000000" "restauração cortada"
saida_tem "ALTER DATABASE qvr_antigo_20260101000000 RENAME TO qvr" "restauração cortada"
[ "$(adm_pg "SELECT count(*) FROM pg_database WHERE datname = 'qvr'")" = 0 ] || falha "restauração cortada: um banco vazio tomou o lugar"
adm_pg "ALTER DATABASE qvr_antigo_20260101000000 RENAME TO qvr"
run_qvr 0 "depois da restauração cortada"
[ "$(sql 'SELECT venda FROM dados_da_loja')" = 42 ] || falha "depois da restauração cortada: os dados da loja sumiram"

# 3. BD.ini deleted, emptied, filled with random bytes: written again, the data are there.
for caso in apagado vazio lixo; do
  case $caso in
    apagado) rm -f "$bdini" ;;
    vazio) : > "$bdini" ;;
    lixo) head -c 600 /dev/urandom > "$bdini" ;;
  esac
  run_qvr 0 "BD.ini $caso"
  janela "BD.ini $caso"
  saida_tem "$bdini" "BD.ini $caso"
  [ "$(sql 'SELECT venda FROM dados_da_loja')" = 42 ] || falha "BD.ini $caso: os dados da loja sumiram"
done
[ -f "$bdini.danificado" ] || falha "o BD.ini danificado não foi guardado"

# 3a. The data folder lost (another home, the folder removed) while the cluster stands: the port is
# found in the cluster's files, the stations' password set anew and told, the data are there, and no
# initial user's password is told for a shop that has its users.
mv "$QVR_DATA_DIR" "$w/dados_perdidos"
run_qvr 0 "pasta de dados perdida"
janela "pasta de dados perdida"
saida_tem 'foi gerada de novo e o BD.ini' "pasta de dados perdida"
saida_nao_tem "Usuário inicial do sistema" "pasta de dados perdida"
[ "$(sql 'SELECT venda FROM dados_da_loja')" = 42 ] || falha "pasta de dados perdida: os dados da loja sumiram"
papel_sem_poderes "pasta de dados perdida"

# 4. A bad station: the cause and status 3, nothing opened.
for estacao in abc 0 999999999999 "1;DROP"; do
  ESTACAO=$estacao run_qvr 3 "estação $estacao"
  saida_tem "ESTACAO" "estação $estacao"
done
ESTACAO=01 run_qvr 0 "estação 01"
saida_tem "Estação: 1" "estação 01"

# 4b. The station stored for the user is the one run.sh starts: in the settings folder given, and in
# the user's own settings file when none is given.
mkdir -p "$w/cfg2" "$HOME/.config/QVR"
printf '[Environment]\nESTACAO=2\n' > "$w/cfg2/QVR.conf"
printf '[Environment]\nESTACAO=3\n' > "$HOME/.config/QVR/QVR.ini"
[ "$(QVR_SETTINGS_DIR=$w/cfg2 "${QVR_BUILD_DIR:-$root/build}/src/app/qvr" --estacao)" = 2 ] ||
  falha "qvr --estacao não diz a estação guardada"
# a new station's first start brings its work tables up and starts the program again
QVR_SETTINGS_DIR=$w/cfg2 run_qvr 0 "estação guardada 2, primeira vez"
espera_reinicio
QVR_SETTINGS_DIR=$w/cfg2 run_qvr 0 "estação guardada 2"
saida_tem "Estação: 2" "estação guardada 2"
QVR_SETTINGS_DIR= run_qvr 0 "estação guardada nas configurações do usuário, primeira vez"
espera_reinicio
QVR_SETTINGS_DIR= run_qvr 0 "estação guardada nas configurações do usuário"
saida_tem "Estação: 3" "estação guardada nas configurações do usuário"

# 5. A stopped server that is not the embedded one: the cause and status 1.
"$root/scripts/pgcluster.sh" stop "$QVR_PGDATA"
mv "$QVR_DATA_DIR/pg-embutido" "$w/pg-embutido"
printf '[BancoDados]\r\nIP Servidor=127.0.0.1\r\nNome Banco Dados=qvr\r\nPorta=1\r\n' > "$bdini"
run_qvr 1 "servidor parado"
saida_tem "Erro no momento de conectar com o servidor, verifique!" "servidor parado"
saida_tem "não aceitou a conexão na porta 1" "servidor parado"
# A damaged BD.ini of a store server is named, never replaced.
head -c 600 /dev/urandom > "$bdini"; cp "$bdini" "$w/lixo"
run_qvr 4 "BD.ini danificado sem o banco local"
saida_tem "$bdini" "BD.ini danificado sem o banco local"
cmp -s "$bdini" "$w/lixo" || falha "o BD.ini de um servidor da loja foi trocado"
[ -d "$QVR_PGDATA" ] && [ ! -f "$QVR_PGDATA/postmaster.pid" ] || falha "o cluster foi iniciado para um BD.ini de servidor"

[ "$falhas" -eq 0 ] || { echo "$falhas verificação(ões) falharam" >&2; exit 1; }
echo "run.sh: todas as verificações passaram"
