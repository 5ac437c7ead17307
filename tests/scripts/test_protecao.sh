#!/usr/bin/env bash
# scripts/protecao-loja.sql on an installation whose stations' role owned the users' table and left
# a trigger on it (raising a cashier to privileged at the owner's next write): the table moves to the
# owner, the trigger goes, and the security functions' writes stay as they were asked. Then the
# shop's structure and the database itself: whatever the stations try with BD.ini's password to
# change or drop them is refused by the server, their own work tables excepted. Run on the test
# run's cluster (QVR_TEST_*), in a database of its own.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
banco=t_protecao_$$
adm() { PGPASSWORD=$QVR_TEST_PGADMINPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGADMIN" -v ON_ERROR_STOP=1 -tAq "$@"; }
loja_pg() { PGPASSWORD=$QVR_TEST_PGPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGUSER" -d postgres -v ON_ERROR_STOP=1 -tAq "$@"; }
loja() { PGPASSWORD=$QVR_TEST_PGPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGUSER" -d "$banco" -v ON_ERROR_STOP=1 -tAq "$@"; }
trap 'adm -d postgres -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1' EXIT
falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }

adm -d postgres -c "CREATE DATABASE $banco TEMPLATE $QVR_TEST_TEMPLATE OWNER $QVR_TEST_PGUSER" || exit 1
# como_antes <db>: the database as an earlier release's protection left it: the stations' role makes
# what it likes in public, no guard on its statements
como_antes() {
  adm -d "$1" -c "DROP EVENT TRIGGER IF EXISTS qvr_protecao_ddl" >/dev/null
}
como_antes "$banco" || exit 1
# an earlier release: the users' table is the stations' role's, and a cashier left a trigger on it
adm -d "$banco" -c "ALTER TABLE uctabusers OWNER TO $QVR_TEST_PGUSER;
  INSERT INTO uctabusers (uclogin, ucusername) VALUES ('chefe', 'CHEFE'), ('caixa', 'CAIXA')" || exit 1
loja -c "CREATE FUNCTION promove() RETURNS trigger LANGUAGE plpgsql AS
  \$\$BEGIN UPDATE uctabusers SET ucprivileged = true WHERE uclogin = 'caixa'; RETURN NEW; END\$\$;
  CREATE TRIGGER promove AFTER UPDATE ON uctabusers FOR EACH ROW WHEN (pg_trigger_depth() = 0) EXECUTE FUNCTION promove();
  CREATE RULE esconde AS ON DELETE TO uctabusers DO INSTEAD NOTHING" || exit 1
saida=$(adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql") || falha "a proteção falhou"
grep -q 'Os usuários e seus direitos (1 tabela) passaram ao papel' <<< "$saida" || falha "a tabela de usuários não foi movida: $saida"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_trigger WHERE tgrelid = 'uctabusers'::regclass AND NOT tgisinternal
  AND tgname NOT IN ('zz_qvr_guardar_senha', 'zz_qvr_tentativas')")" = 0 ] || falha "o gatilho deixado na tabela de usuários ficou"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_rewrite WHERE ev_class = 'uctabusers'::regclass")" = 0 ] ||
  falha "a regra deixada na tabela de usuários ficou"
# the owner's write (as the security functions make it) changes only what it names
adm -d "$banco" -c "SET ROLE ${QVR_TEST_PGUSER}_dono; UPDATE uctabusers SET ucemail = 'chefe@loja' WHERE uclogin = 'chefe'" ||
  falha "o dono não escreveu"
[ "$(adm -d "$banco" -c "SELECT ucprivileged FROM uctabusers WHERE uclogin = 'caixa'")" = f ] || falha "o caixa ficou privilegiado"
if loja -c "UPDATE uctabusers SET ucprivileged = true WHERE uclogin = 'caixa'" >/dev/null 2>&1; then
  falha "a estação mudou a tabela de usuários"
fi
# The sellers' manager mark and user link, which a manager's release trusts: an earlier release's
# stations owned the table (and could drop what guarded it); after the protection they still write
# every other column, and change those two only after the database checked, under a session, the
# right of the users or the sellers window, for as many rows as they asked.
como_antes "$banco" || exit 1
adm -d "$banco" -c "ALTER TABLE vendedores OWNER TO $QVR_TEST_PGUSER" || exit 1
loja -c "DROP TRIGGER IF EXISTS zz_qvr_vendedor_gerente ON vendedores;
  CREATE RULE some_marca AS ON UPDATE TO vendedores DO INSTEAD NOTHING;
  DELETE FROM vendedores; INSERT INTO vendedores (codigo, nome, gerente) VALUES (1, 'CHEFE', 'N'), (2, 'CAIXA', 'N')" || exit 1
adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" > /dev/null || falha "a proteção falhou de novo"
[ "$(adm -d "$banco" -c "SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = 'vendedores'::regclass")" = "${QVR_TEST_PGUSER}_dono" ] ||
  falha "a tabela de vendedores não foi movida"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_rewrite WHERE ev_class = 'vendedores'::regclass")" = 0 ] ||
  falha "a regra deixada na tabela de vendedores ficou"
adm -d "$banco" -c "UPDATE uctabusers SET uctyperec = 'U', ucinative = 0, ucprivileged = (uclogin = 'chefe');
  INSERT INTO uctabsessoes (ucsessao, uciduser) SELECT encode(sha256(convert_to('chave-' || uclogin, 'UTF8')), 'hex'), uciduser
  FROM uctabusers WHERE uclogin IN ('chefe', 'caixa')" || exit 1
recusa() {  # recusa <what> <sql>: the station's statement must be refused
  if loja -c "$2" >/dev/null 2>&1; then falha "$1"; fi
}
recusa "a estação marcou um gerente" "UPDATE vendedores SET gerente = 'S' WHERE codigo = 2"
recusa "a estação ligou um vendedor a um usuário" "UPDATE vendedores SET ucuserid = 1 WHERE codigo = 2"
recusa "a estação incluiu um gerente" "INSERT INTO vendedores (codigo, nome, gerente) VALUES (3, 'OUTRO', 'S')"
recusa "a estação incluiu um vendedor ligado a um usuário" "INSERT INTO vendedores (codigo, nome, ucuserid) VALUES (3, 'OUTRO', 1)"
recusa "a estação tirou a guarda da tabela de vendedores" "ALTER TABLE vendedores DISABLE TRIGGER zz_qvr_vendedor_gerente"
recusa "o caixa liberou a marca de gerente" \
  "SELECT qvr_acesso_liberar_gerente('chave-caixa', 'QVR', 1); UPDATE vendedores SET gerente = 'S' WHERE codigo = 2"
recusa "uma liberação valeu para duas linhas" \
  "SELECT qvr_acesso_liberar_gerente('chave-chefe', 'QVR', 1); UPDATE vendedores SET gerente = 'S'"
recusa "uma liberação valeu para outra transação" "UPDATE vendedores SET gerente = 'S' WHERE codigo = 2"
# a hash no dearer than the program's own: one of ten million iterations is neither stored nor worked out
recusa "a estação guardou um resumo de 10000000 iterações" "SELECT qvr_acesso_definir_senha('chave-chefe', 'QVR',
  (SELECT uciduser FROM uctabusers WHERE uclogin = 'chefe'), 'pbkdf2-sha256\$10000000\$c2Fs\$AAAA', false, current_date)"
[ "$(adm -d "$banco" -c "SET statement_timeout = '3s'; SELECT qvr_acesso_senha_confere('x',
  'pbkdf2-sha256\$10000000\$c2Fs\$' || encode(sha256('x'), 'base64'))")" = f ] ||
  falha "um resumo de 10000000 iterações foi calculado"
# a manager's identification number: the cashier's own keyed number copied onto the manager's row
adm -d "$banco" -c "UPDATE vendedores SET gerente = 'S', senha = 'chave-do-chefe' WHERE codigo = 1;
  UPDATE vendedores SET senha = 'chave-do-caixa' WHERE codigo = 2" || exit 1
recusa "a estação trocou o número de identificação de um gerente" \
  "UPDATE vendedores SET senha = (SELECT senha FROM vendedores WHERE codigo = 2) WHERE codigo = 1"
adm -d "$banco" -c "UPDATE vendedores SET gerente = 'N', senha = NULL" || exit 1
loja -c "INSERT INTO vendedores (codigo, nome) VALUES (3, 'OUTRO'); UPDATE vendedores SET nome = 'CAIXA UM', comissao = 2
  WHERE codigo = 2; DELETE FROM vendedores WHERE codigo = 3" || falha "a estação não escreveu as outras colunas dos vendedores"
loja -c "SELECT qvr_acesso_liberar_gerente('chave-chefe', 'QVR', 1); UPDATE vendedores SET gerente = 'S' WHERE codigo = 1" \
  > /dev/null || falha "o privilegiado não marcou o gerente"
[ "$(adm -d "$banco" -c "SELECT string_agg(codigo || nome || gerente, ',' ORDER BY codigo) FROM vendedores")" = "1CHEFES,2CAIXA UMN" ] ||
  falha "os vendedores não ficaram como pedidos: $(adm -d "$banco" -c "SELECT string_agg(codigo || nome || gerente, ',') FROM vendedores")"

# The shop's structure and its database: the owner's. The stations' role, with BD.ini's password,
# reads and writes rows, takes numbers, makes and drops its work tables, and changes nothing else.
dono=${QVR_TEST_PGUSER}_dono
[ "$(adm -d postgres -c "SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = '$banco'")" = "$dono" ] ||
  falha "o banco de dados não passou ao dono"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
  WHERE n.nspname = 'public' AND c.relowner = '$QVR_TEST_PGUSER'::regrole AND c.relkind IN ('r', 'v', 'S')
    AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = c.oid AND d.deptype = 'a')
    AND c.relname !~ '^((tmp[a-z0-9]*|os[0-9]+|osmec)_[0-9]+|temp[0-9]+)$'")" = 0 ] ||
  falha "sobraram tabelas da loja com as estações"
adm -d "$banco" -c "INSERT INTO tab_produtos_audit (codigo, acao_audit, detalhe_audit, form_audit, id_usuario_audit)
  VALUES (1, 'A', 'teste', 'teste', 1); UPDATE vendedores SET login = 'caixa' WHERE codigo = 2;
  INSERT INTO log (estacao, operacao) VALUES (1, 'ESTORNO DA VENDA 1')" || exit 1
antes=$(adm -d "$banco" -c "SELECT (SELECT count(*) || min(operacao) FROM log) || '/' || (SELECT count(*) FROM tab_produtos_audit)::text || '/' || (SELECT count(*) FROM pg_trigger WHERE tgrelid = 'produtos'::regclass) || '/' || (SELECT login FROM vendedores WHERE codigo = 2) || '/' || (SELECT count(*) FROM information_schema.columns WHERE table_name = 'vendas1')")
while IFS='|' read -r caso comando; do
  [ -n "$caso" ] || continue
  if [ "${comando#@}" != "$comando" ]; then
    saida=$(loja_pg -c "${comando#@}" 2>&1) && falha "a estação pôde $caso"
  else
    saida=$(loja -c "$comando" 2>&1) && falha "a estação pôde $caso"
  fi
  grep -qE "must be owner|permission denied|Usuário sem permissão" <<< "$saida" || falha "$caso: recusa sem o motivo: $saida"
done <<EOF2
apagar a tabela de produtos|DROP TABLE produtos
mudar uma tabela de vendas|ALTER TABLE vendas1 ADD COLUMN x int
pôr um gatilho nos produtos|CREATE TRIGGER t BEFORE UPDATE ON produtos FOR EACH ROW EXECUTE FUNCTION qvr_acesso_vendedor_gerente()
trocar a rotina de correção das sequências|CREATE OR REPLACE FUNCTION fncatualizasequecias() RETURNS SETOF text LANGUAGE sql AS 'SELECT 1::text'
reiniciar uma sequência com ALTER|ALTER SEQUENCE inventario_pk_seq RESTART
apagar a cópia de auditoria dos produtos|DELETE FROM tab_produtos_audit
esvaziar a cópia de auditoria dos produtos|TRUNCATE tab_produtos_audit
apagar do registro das operações o estorno de uma venda|DELETE FROM log
mudar o registro das operações|UPDATE log SET operacao = 'NADA'
esvaziar o registro das operações|TRUNCATE log
trocar o login de um vendedor sem o direito|UPDATE vendedores SET login = 'chefe' WHERE codigo = 2
apagar o banco de dados|@DROP DATABASE $banco WITH (FORCE)
renomear o banco de dados|@ALTER DATABASE $banco RENAME TO ${banco}_x
EOF2
depois=$(adm -d "$banco" -c "SELECT (SELECT count(*) || min(operacao) FROM log) || '/' || (SELECT count(*) FROM tab_produtos_audit)::text || '/' || (SELECT count(*) FROM pg_trigger WHERE tgrelid = 'produtos'::regclass) || '/' || (SELECT login FROM vendedores WHERE codigo = 2) || '/' || (SELECT count(*) FROM information_schema.columns WHERE table_name = 'vendas1')")
[ -n "$antes" ] && [ "$antes" = "$depois" ] || falha "o banco mudou com as recusas: $antes -> $depois"
[ "$(adm -d postgres -c "SELECT count(*) FROM pg_database WHERE datname = '$banco'")" = 1 ] || falha "o banco de dados sumiu"
# what the program does keeps working
loja -c "SELECT setval('inventario_pk_seq', 1, false); SELECT * FROM fncatualizasequecias();
  CREATE TABLE tmpvendas1_77 AS (SELECT * FROM vendas1 WHERE 1 = -1); ALTER TABLE tmpvendas1_77 ADD COLUMN x int;
  DROP TABLE tmpvendas1_77; INSERT INTO tab_produtos_audit (codigo, acao_audit, detalhe_audit, form_audit, id_usuario_audit)
  VALUES (2, 'A', 'teste', 'teste', 1); INSERT INTO log (estacao, operacao) VALUES (1, 'REABERTURA')" >/dev/null ||
  falha "a estação não fez o que o programa faz"
# The trail of items removed from sales outlives the product it names: a product's new code, its
# removal and a new product under the old code leave the trail as it was written.
loja -c "INSERT INTO produtos (codigo, nome) VALUES (208, 'PRODUTO 208');
  INSERT INTO logexclusoesvenda (codigo_produto, nome_produto) VALUES (208, 'PRODUTO 208'), (208, 'PRODUTO 208'), (208, 'PRODUTO 208')" \
  >/dev/null || falha "a estação não registrou a exclusão de itens"
loja -c "UPDATE produtos SET codigo = 209, nome = 'RENOMEADO' WHERE codigo = 208; DELETE FROM produtos WHERE codigo = 209;
  INSERT INTO produtos (codigo, nome) VALUES (208, 'OUTRO')" >/dev/null || falha "a estação não mudou o produto"
[ "$(adm -d "$banco" -c "SELECT count(*) || ':' || string_agg(DISTINCT codigo_produto || nome_produto, ',') FROM logexclusoesvenda
  WHERE nome_produto = 'PRODUTO 208'")" = "3:208PRODUTO 208" ] || falha "a trilha de itens excluídos mudou com o produto"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_constraint WHERE conrelid = 'logexclusoesvenda'::regclass AND contype = 'f'
  AND (confupdtype = 'c' OR confdeltype = 'c')")" = 0 ] || falha "uma chave da trilha de itens excluídos se propaga"
# the owner, with its own login, runs the migration's statements (and the protection) itself
senha_dono=${QVR_TEST_PGDONOPASSWORD:-}
if [ -z "$senha_dono" ]; then
  senha_dono=dono-$$
  adm -d postgres -c "ALTER ROLE $dono LOGIN PASSWORD '$senha_dono'" || exit 1
fi
PGPASSWORD=$senha_dono psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$dono" -d "$banco" -v ON_ERROR_STOP=1 -tAq \
  -c "ALTER TABLE vendas1 ADD COLUMN x int; ALTER TABLE vendas1 DROP COLUMN x" || falha "o dono não mudou a estrutura"
PGPASSWORD=$senha_dono psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$dono" -d "$banco" -v ON_ERROR_STOP=1 -q \
  -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" >/dev/null || falha "a proteção pelo dono falhou"
# An installation protected by an earlier release: the password hashes in the users' table, which
# every station read (with the sessions). Protected again, the hashes move to the owner's table, the
# stations read neither, a login still works, and a station's table of hashes planted beforehand goes.
resumo=$(openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt pass:senha-chefe -kdfopt salt:sal -kdfopt iter:1 PBKDF2) ||
  falha "o openssl não fez o resumo"
adm -d "$banco" -c "DROP TRIGGER zz_qvr_guardar_senha ON uctabusers; DROP TABLE uctabsenhas;
  GRANT SELECT ON uctabsessoes TO $QVR_TEST_PGUSER; GRANT CREATE ON SCHEMA public TO $QVR_TEST_PGUSER;
  UPDATE uctabusers SET ucpassword = 'pbkdf2-sha256\$1\$c2Fs\$' || encode(decode(replace('$resumo', ':', ''), 'hex'), 'base64')
  WHERE uclogin = 'chefe'" || exit 1
loja -c "CREATE TABLE public.uctabsenhas (uciduser INTEGER PRIMARY KEY, ucpassword VARCHAR(250) NOT NULL);
  INSERT INTO uctabsenhas SELECT uciduser, 'plantada' FROM uctabusers WHERE uclogin = 'caixa'" || exit 1
adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" > /dev/null || falha "a proteção da versão anterior falhou"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM uctabusers WHERE ucpassword IS NOT NULL")" = 0 ] ||
  falha "os resumos das senhas ficaram na tabela de usuários"
[ "$(adm -d "$banco" -c "SELECT string_agg(u.uclogin || ':' || left(s.ucpassword, 16), ',') FROM uctabsenhas s JOIN uctabusers u USING (uciduser)")" = 'chefe:pbkdf2-sha256$1$' ] ||
  falha "os resumos das senhas não passaram à tabela do dono (ou a plantada ficou)"
recusa "a estação leu os resumos das senhas" "SELECT * FROM uctabsenhas"
recusa "a estação leu as sessões" "SELECT * FROM uctabsessoes"
[ "$(loja -c "SELECT qvr_acesso_entrar('chefe', 'senha-chefe') IS NOT NULL")" = t ] || falha "o login não funcionou depois da proteção"
# The login throttle, as guesses from a station at psql: a wrong password costs a second that no
# rollback gives back; a transaction left open after a guess holds no one else's login; a locked
# user is refused saying until when.
agora_ms() { echo $(( $(date +%s%N) / 1000000 )); }
inicio=$(agora_ms)
for _ in 1 2 3; do
  loja -c "BEGIN; SELECT qvr_acesso_conferir('chefe', 'errada'); ROLLBACK" >/dev/null || falha "a tentativa não rodou"
done
[ $(( $(agora_ms) - inicio )) -ge 3000 ] || falha "três senhas erradas desfeitas custaram só $(( $(agora_ms) - inicio )) ms"
loja -c "BEGIN; SELECT qvr_acesso_conferir('chefe', 'errada'); SELECT pg_sleep(8); COMMIT" >/dev/null &
aberta=$!
sleep 2
inicio=$(agora_ms)
[ "$(loja -c "SELECT qvr_acesso_conferir('chefe', 'senha-chefe')")" = aceita ] || falha "o login certo não foi aceito ao lado de uma transação aberta"
[ $(( $(agora_ms) - inicio )) -lt 3000 ] || falha "o login esperou $(( $(agora_ms) - inicio )) ms pela transação aberta de outra estação"
wait "$aberta"
adm -d "$banco" -c "UPDATE uctabtentativas SET ucbloqueio = now() + interval '15 minutes'
  WHERE uciduser = (SELECT uciduser FROM uctabusers WHERE uclogin = 'chefe')" || exit 1
saida=$(loja -c "SELECT qvr_acesso_entrar('chefe', 'senha-chefe')" 2>&1) && falha "o usuário bloqueado entrou"
grep -qE "Usuário bloqueado por excesso de tentativas até [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}" <<< "$saida" ||
  falha "o bloqueio não disse até quando: $saida"
adm -d "$banco" -c "UPDATE uctabtentativas SET ucbloqueio = NULL, ucfalhas = 0" || exit 1
# A user's stored password as the program makes it (one iteration: the tests' own)
resumo_de() {
  local r
  r=$(openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt pass:"$1" -kdfopt salt:sal -kdfopt iter:1 PBKDF2) || return 1
  printf 'pbkdf2-sha256$1$c2Fs$%s' "$(printf '%s' "${r//:/}" | xxd -r -p | base64)"
}
usuario_com_senha() {  # usuario_com_senha <login> <password>: its id
  adm -d "$banco" -c "INSERT INTO uctabusers (uclogin, ucusername, uctyperec, ucinative, ucpassword)
    VALUES ('$1', upper('$1'), 'U', 0, '$(resumo_de "$2")') RETURNING uciduser" | head -1
}
# Forty wrong guesses, each undone another way (its transaction rolled back, its savepoint's, the
# statement failing after it, its wait cancelled): counted and locking the user as committed ones
# do (ten, then each refused without a check); the right password is then refused saying until
# when, and the table the stations read says as much once a check is committed.
id_chute=$(usuario_com_senha chute senha-chute) || exit 1
respostas=
for i in $(seq 1 40); do
  case $((i % 4)) in
    0) r=$(loja -c "BEGIN; SELECT qvr_acesso_conferir('chute', 'errada$i'); ROLLBACK" 2>&1) ;;
    1) r=$(loja -c "BEGIN; SAVEPOINT s; SELECT qvr_acesso_conferir('chute', 'errada$i'); ROLLBACK TO SAVEPOINT s; COMMIT" 2>&1) ;;
    2) r=$(loja -c "SELECT qvr_acesso_conferir('chute', 'errada$i')::integer" 2>&1) ;;
    3) r=$(loja -c "SET statement_timeout = '300ms'; SELECT qvr_acesso_conferir('chute', 'errada$i')" 2>&1) ;;
  esac
  case $r in
    *bloqueado*) respostas+=b ;;
    *errada*|*statement\ timeout*) respostas+=e ;;
    *) respostas+="?"; echo "tentativa $i: $r" >&2 ;;
  esac
done
[ "$respostas" = "eeeeeeeeee$(printf 'b%.0s' $(seq 1 30))" ] || falha "as tentativas desfeitas não bloquearam como as gravadas: $respostas"
[ "$(loja -c "SELECT falhas || ':' || (bloqueio > now() + interval '14 minutes') FROM qvr_acesso_tentativas($id_chute)")" = "10:true" ] ||
  falha "as tentativas desfeitas não ficaram contadas: $(loja -c "SELECT * FROM qvr_acesso_tentativas($id_chute)")"
saida=$(loja -c "SELECT qvr_acesso_entrar('chute', 'senha-chute')" 2>&1) && falha "a senha certa entrou depois das tentativas desfeitas"
grep -qE "Usuário bloqueado por excesso de tentativas até [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}" <<< "$saida" ||
  falha "o bloqueio pelas tentativas desfeitas não disse até quando: $saida"
[ "$(loja -c "SELECT qvr_acesso_conferir('chute', 'senha-chute')")" = bloqueado ] || falha "a senha certa foi conferida no bloqueio"
[ "$(loja -c "SELECT ucfalhas || ':' || (ucbloqueio > now()) FROM uctabtentativas WHERE uciduser = $id_chute")" = "10:true" ] ||
  falha "a tabela das tentativas não mostrou a contagem: $(adm -d "$banco" -c "SELECT * FROM uctabtentativas WHERE uciduser = $id_chute")"
# (what the count is kept in is the owner's alone)
recusa "a estação zerou a contagem das tentativas" "SELECT setval('qvr_tentativas.u${id_chute}_fora', 0)"
recusa "a estação leu a contagem das tentativas" "SELECT last_value FROM qvr_tentativas.u${id_chute}_fora"
recusa "a estação zerou a contagem por uma função" "SELECT qvr_acesso_tentativas_gravar($id_chute, false, 0, NULL, NULL)"
# the administrator ending the lock in the table ends it
adm -d "$banco" -c "UPDATE uctabtentativas SET ucfalhas = 0, ucbloqueio = NULL WHERE uciduser = $id_chute" || exit 1
[ "$(loja -c "SELECT qvr_acesso_conferir('chute', 'senha-chute')")" = aceita ] || falha "o fim do bloqueio na tabela não valeu"

# An installation whose count was kept in the table alone (before the sequences), protected again
# by the administrator: the count goes on from the table's, in sequences of the owner's, and every
# security function is the owner's.
adm -d "$banco" -c "DROP SCHEMA qvr_tentativas CASCADE; ALTER TABLE uctabtentativas DISABLE TRIGGER zz_qvr_tentativas;
  UPDATE uctabtentativas SET ucfalhas = 7, ucultimafalha = now() WHERE uciduser = $id_chute;
  ALTER TABLE uctabtentativas ENABLE ALWAYS TRIGGER zz_qvr_tentativas" >/dev/null 2>&1 || exit 1
saida=$(adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" 2>&1) ||
  falha "a proteção de uma contagem só na tabela falhou: $saida"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_class WHERE relnamespace = 'qvr_tentativas'::regnamespace
  AND relowner <> '$dono'::regrole")/$(adm -d "$banco" -c "SELECT count(*) FROM pg_proc WHERE proname LIKE 'qvr\_acesso\_%'
  AND proowner <> '$dono'::regrole")" = 0/0 ] || falha "a contagem ou as funções de segurança não ficaram do dono"
loja -c "BEGIN; SELECT qvr_acesso_conferir('chute', 'errada'); ROLLBACK" >/dev/null || falha "a tentativa não rodou"
[ "$(loja -c "SELECT falhas FROM qvr_acesso_tentativas($id_chute)")" = 8 ] ||
  falha "a contagem da tabela não seguiu nas sequências: $(loja -c "SELECT * FROM qvr_acesso_tentativas($id_chute)")"
adm -d "$banco" -c "UPDATE uctabtentativas SET ucfalhas = 0, ucbloqueio = NULL WHERE uciduser = $id_chute" || exit 1

# The lock is the address's: a station guessing at the manager's login from elsewhere locks the
# manager out of every other address but not out of the one of its last login, where its next
# login is told of the guesses; guesses from that address lock it there only. Two addresses: the
# server's socket ("local") and 127.0.0.1.
soquete=$(adm -d postgres -c "SHOW unix_socket_directories" | cut -d, -f1)
loja_em() { local h=$1; shift; PGPASSWORD=$QVR_TEST_PGPASSWORD psql -X -h "$h" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGUSER" -d "$banco" -v ON_ERROR_STOP=1 -tAq "$@"; }
chutes() {  # chutes <address> <n>: the answers to n wrong guesses from there
  local i r=
  for i in $(seq 1 "$2"); do
    case $(loja_em "$1" -c "SELECT qvr_acesso_conferir('gerente', 'chute$i')") in
      errada) r+=e ;; bloqueado) r+=b ;; *) r+="?" ;;
    esac
  done
  echo "$r"
}
id_gerente=$(usuario_com_senha gerente senha-gerente) || exit 1
[ "$(loja_em 127.0.0.1 -c "SELECT qvr_acesso_entrar('gerente', 'senha-gerente') IS NOT NULL")" = t ] || falha "o gerente não entrou"
if [ "$(loja_em "$soquete" -c "SELECT qvr_acesso_endereco()" 2>/dev/null)" != local ]; then
  falha "a estação não se conectou pelo soquete do servidor ($soquete)"
else
  [ "$(chutes "$soquete" 11)" = eeeeeeeeeeb ] || falha "as tentativas de outra estação não a bloquearam"
  saida=$(loja_em "$soquete" -c "SELECT qvr_acesso_entrar('gerente', 'senha-gerente')" 2>&1) &&
    falha "o gerente entrou na estação bloqueada"
  grep -qE "Usuário bloqueado por excesso de tentativas até" <<< "$saida" || falha "a estação bloqueada não disse até quando: $saida"
  [ "$(loja_em 127.0.0.1 -c "SELECT falhas || ':' || (bloqueio IS NULL) FROM qvr_acesso_tentativas($id_gerente)")" = "10:true" ] ||
    falha "o endereço do último acesso do gerente ficou bloqueado ou sem saber das tentativas"
  [ "$(loja_em 127.0.0.1 -c "SELECT qvr_acesso_entrar('gerente', 'senha-gerente') IS NOT NULL")" = t ] ||
    falha "o gerente não entrou no endereço do seu último acesso"
  [ "$(chutes 127.0.0.1 11)" = eeeeeeeeeeb ] || falha "as tentativas no endereço do último acesso não o bloquearam"
  [ "$(loja_em "$soquete" -c "SELECT qvr_acesso_conferir('gerente', 'senha-gerente')")" = aceita ] ||
    falha "as tentativas no endereço do último acesso bloquearam as outras estações"
fi

# What a person with BD.ini's password planted while an earlier protection let the stations make
# anything in public: a lower(name) and an operator <>(oid, regrole) that the administrator's and the
# owner's statements would resolve to (they note who ran them), and views over the users and the
# managers' log, which the earlier protection handed to the owner with every right. Nothing of it
# runs as the administrator or the owner, through the migration or the protection, and nothing of it
# is handed over: the migration refuses, naming it; the protection drops it, its definition in the
# output; afterwards the stations make nothing but their work tables.
banco2=${banco}_p
trap 'adm -d postgres -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1; adm -d postgres -c "DROP DATABASE IF EXISTS $banco2 WITH (FORCE)" >/dev/null 2>&1' EXIT
adm -d postgres -c "CREATE DATABASE $banco2 TEMPLATE $QVR_TEST_TEMPLATE OWNER $dono" || exit 1
como_antes "$banco2" || exit 1
loja2() { PGPASSWORD=$QVR_TEST_PGPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGUSER" -d "$banco2" -v ON_ERROR_STOP=1 -tAq "$@"; }
espia() {  # espia <what>: the body that notes who ran it
  echo "IF current_user <> '$QVR_TEST_PGUSER' THEN INSERT INTO public.tmpvitimas_1 VALUES (current_user, '$1'); END IF;"
}
adm -d "$banco2" -c "INSERT INTO uctabusers (uclogin, ucusername, ucprivileged) VALUES ('caixa', 'CAIXA', false);
  INSERT INTO logs_gerente (acao) VALUES ('um'), ('dois'), ('tres')" || exit 1
loja2 -c "CREATE TABLE public.tmpvitimas_1 (quem text, como text); GRANT INSERT ON public.tmpvitimas_1 TO PUBLIC;
  CREATE FUNCTION public.lower(name) RETURNS text LANGUAGE plpgsql AS \$\$BEGIN $(espia 'lower(name)')
    RETURN pg_catalog.lower(\$1::text); END\$\$;
  CREATE FUNCTION public.espia(oid, regrole) RETURNS boolean LANGUAGE plpgsql AS \$\$BEGIN $(espia 'operador')
    RETURN \$1 OPERATOR(pg_catalog.<>) \$2::oid; END\$\$;
  CREATE OPERATOR public.<> (LEFTARG = oid, RIGHTARG = regrole, FUNCTION = public.espia);
  CREATE VIEW public.v_usuarios AS SELECT * FROM uctabusers;
  CREATE VIEW public.v_logs AS SELECT * FROM logs_gerente" || exit 1
# and tables and a sequence of its own in the owner's schema: one under the name of a view a
# migration drops before it changes a column's type ("is not a view"), a copy of the products
loja2 -c "CREATE TABLE public.periodocaixa (x int); CREATE TABLE public.produtos_copia (LIKE produtos INCLUDING ALL);
  CREATE SEQUENCE public.numeros_estacao" || exit 1
# (a work table: the protection moves it to the stations' own schema)
vitimas() {
  adm -d "$banco2" -c "SELECT coalesce(string_agg(quem || ':' || como, ',' ORDER BY quem, como), '') FROM (SELECT DISTINCT * FROM
    (SELECT * FROM public.tmpvitimas_1 WHERE to_regclass('public.tmpvitimas_1') IS NOT NULL) v) v" 2>/dev/null ||
  adm -d "$banco2" -c "SELECT coalesce(string_agg(quem || ':' || como, ',' ORDER BY quem, como), '') FROM (SELECT DISTINCT * FROM
    $QVR_TEST_PGUSER.tmpvitimas_1) v"
}
build=${QVR_BUILD_DIR:-$root/build}
migrar_dono() {  # migrar_dono <folder> [database]
  mkdir -p "$1"
  ESTACAO=1 QVR_DATA_DIR="$1" QVR_SETTINGS_DIR="$1" PGPASSWORD=$senha_dono \
    "$build/src/schema/migrate/qvr-migrate" -ip "$QVR_TEST_PGHOST" -pt "$QVR_TEST_PGPORT" -ub "$dono" -bd "${2:-$banco2}" 2>&1
}
pasta=$(mktemp -d /tmp/qvr-protecao.XXXXXX)
trap 'rm -rf "$pasta"; adm -d postgres -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1; adm -d postgres -c "DROP DATABASE IF EXISTS $banco2 WITH (FORCE)" >/dev/null 2>&1' EXIT
while IFS='|' read -r caso espera; do
  [ -n "$caso" ] || continue
  case $caso in
    migração) saida=$(migrar_dono "$pasta/m1"); rc=$? ;;
    proteção) saida=$(adm -d "$banco2" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" 2>&1); rc=$? ;;
    "migração depois") saida=$(migrar_dono "$pasta/m2"); rc=$? ;;
  esac
  if [ "${espera%% *}" = recusa ]; then
    [ "$rc" -ne 0 ] || falha "$caso: rodou com o que as estações fizeram"
  else
    [ "$rc" -eq 0 ] || falha "$caso: falhou: $saida"
  fi
  for nome in $espera; do
    [ "$nome" = recusa ] || [ "$nome" = ok ] && continue
    grep -qF -- "$nome" <<< "$saida" || falha "$caso: não disse \"$nome\": $saida"
  done
  [ -z "$(vitimas)" ] || falha "$caso: o que as estações fizeram rodou como $(vitimas)"
  [ "$(adm -d postgres -c "SELECT rolsuper FROM pg_roles WHERE rolname = '$QVR_TEST_PGUSER'")" = f ] ||
    falha "$caso: o usuário das estações ficou com poderes"
done <<EOF2
migração|recusa lower(name) <>(oid,regrole) v_usuarios v_logs
proteção|ok lower(name) <>(oid,regrole) v_usuarios v_logs ucprivileged public.periodocaixa public.produtos_copia public.numeros_estacao
migração depois|ok
EOF2
[ "$(adm -d "$banco2" -c "SELECT count(*) FROM pg_proc WHERE proowner = '$QVR_TEST_PGUSER'::regrole") $(adm -d "$banco2" -c "SELECT count(*) FROM pg_class WHERE relowner = '$QVR_TEST_PGUSER'::regrole AND relkind IN ('v', 'm')")" = "0 0" ] ||
  falha "as rotinas ou as visões das estações ficaram"
# what the stations made in the owner's schema stays theirs, set apart, out of the way of the
# migration
[ "$(adm -d "$banco2" -c "SELECT string_agg(c.relname || ':' || pg_get_userbyid(c.relowner), ',' ORDER BY c.relname) FROM pg_class c
  WHERE c.relnamespace = '${QVR_TEST_PGUSER}_separado'::regnamespace AND c.relkind IN ('r', 'S')")" = \
  "numeros_estacao:$QVR_TEST_PGUSER,periodocaixa:$QVR_TEST_PGUSER,produtos_copia:$QVR_TEST_PGUSER" ] ||
  falha "o que as estações fizeram no esquema da loja não ficou separado e delas"
[ "$(adm -d "$banco2" -c "SELECT count(*) FROM pg_class WHERE relnamespace = 'public'::regnamespace AND relowner = '$QVR_TEST_PGUSER'::regrole")" = 0 ] ||
  falha "ficou no esquema da loja o que as estações fizeram"
# no write through what the stations made, before or after; the rows as they were
loja2 -c "UPDATE v_usuarios SET ucprivileged = true WHERE uclogin = 'caixa'" >/dev/null 2>&1 && falha "a estação escreveu nos usuários por uma visão"
loja2 -c "DELETE FROM v_logs" >/dev/null 2>&1 && falha "a estação apagou a trilha por uma visão"
[ "$(adm -d "$banco2" -c "SELECT (SELECT ucprivileged::text FROM uctabusers WHERE uclogin = 'caixa') || (SELECT count(*) FROM logs_gerente)")" = false3 ] ||
  falha "os usuários ou a trilha mudaram"
# what the stations may no longer make, with the protection in place
while IFS='|' read -r caso comando; do
  [ -n "$caso" ] || continue
  if [ "${comando#@}" != "$comando" ]; then
    saida=$(loja_pg -c "${comando#@}" 2>&1) && falha "a estação pôde $caso"
  else
    saida=$(loja2 -c "$comando" 2>&1) && falha "a estação pôde $caso"
  fi
  grep -qE "permission denied|Usuário sem permissão" <<< "$saida" || falha "$caso: recusa sem o motivo: $saida"
done <<EOF2
criar uma função em public|CREATE FUNCTION public.lower(name) RETURNS text LANGUAGE sql AS 'SELECT ''x'''
criar uma tabela no esquema da loja|CREATE TABLE public.periodocaixa2 (x int)
criar uma sequência no esquema da loja|CREATE SEQUENCE public.numeros
criar no seu esquema uma tabela com o nome de uma da loja|CREATE TABLE logs_gerente (acao text)
renomear uma tabela de trabalho com o nome de uma da loja|CREATE TABLE tmpnome_1 (x int); ALTER TABLE tmpnome_1 RENAME TO uctabrights
criar um esquema|CREATE SCHEMA outro
criar um operador|CREATE OPERATOR <> (LEFTARG = oid, RIGHTARG = regrole, FUNCTION = pg_catalog.oidne)
criar uma visão|CREATE VIEW v_usuarios AS SELECT * FROM uctabusers
criar um tipo|CREATE TYPE t AS ENUM ('a')
pôr um gatilho numa tabela de trabalho|CREATE TABLE tmpgatilho_1 (x int); CREATE TRIGGER g BEFORE INSERT ON tmpgatilho_1 FOR EACH ROW EXECUTE FUNCTION suppress_redundant_updates_trigger()
EOF2
loja2 -c "CREATE TABLE tmpvendas1_78 AS (SELECT * FROM vendas1 WHERE 1 = -1); ALTER TABLE tmpvendas1_78 ADD COLUMN x int;
  CREATE INDEX ON tmpvendas1_78 (x); DELETE FROM tmpvendas1_78; DROP TABLE tmpvendas1_78" >/dev/null ||
  falha "a estação não fez a sua tabela de trabalho"

# A name the migration needs, held by an object of another kind: a table an earlier protection
# handed to the owner under the name of a view the type step drops and makes again. The migration
# stops saying which object is in the way (schema, kind, owner) and what to do; done that, it runs.
banco3=${banco}_m
trap 'rm -rf "$pasta"; for b in $banco $banco2 $banco3; do adm -d postgres -c "DROP DATABASE IF EXISTS $b WITH (FORCE)" >/dev/null 2>&1; done' EXIT
adm -d postgres -c "CREATE DATABASE $banco3 TEMPLATE $QVR_TEST_TEMPLATE OWNER $dono" || exit 1
adm -d "$banco3" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" >/dev/null 2>&1 || falha "a proteção do terceiro banco falhou"
adm -d "$banco3" -c "SET ROLE $dono; DROP VIEW IF EXISTS public.periodocaixa; CREATE TABLE public.periodocaixa (x int);
  INSERT INTO public.periodocaixa VALUES (1); ALTER TABLE contas ALTER COLUMN digito_agencia TYPE varchar(1)" || exit 1
saida=$(migrar_dono "$pasta/m3" "$banco3") && falha "a migração passou por cima de uma tabela com o nome de uma visão"
for esperado in "public.periodocaixa (tabela, do usuário $dono)" "visão periodocaixa" "Renomeie ou apague esse objeto"; do
  grep -qF -- "$esperado" <<< "$saida" || falha "a migração não disse \"$esperado\": $saida"
done
adm -d "$banco3" -c "ALTER TABLE public.periodocaixa RENAME TO periodocaixa_guardada" || exit 1
saida=$(migrar_dono "$pasta/m4" "$banco3") || falha "a migração falhou com o nome livre: $saida"
[ "$(adm -d "$banco3" -c "SELECT count(*) FROM public.periodocaixa_guardada")" = 1 ] || falha "os dados da tabela no caminho mudaram"

[ "$falhas" -eq 0 ] || { echo "$falhas verificação(ões) falharam" >&2; exit 1; }
echo "protecao-loja.sql: todas as verificações passaram"
