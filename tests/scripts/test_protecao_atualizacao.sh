#!/usr/bin/env bash
# The upgrade of a shop protected by an earlier release, whose login throttle kept its count of
# wrong passwords in uctabtentativas alone (tests/scripts/fixtures/protecao-loja-98849c10.sql, that
# release's scripts/protecao-loja.sql as it was), at the next starts of this release's run.sh: the
# protection, the migration as the owner, the protection again, and the same at a later start. Each
# step passes; the count goes on from the table's, in sequences of the owner's; the users of that
# release log in; wrong guesses the stations' role rolls back at psql lock the user, and a later
# start keeps the lock. Run on the test run's cluster (QVR_TEST_*), in a database of its own.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${QVR_BUILD_DIR:-$root/build}
anterior=$root/tests/scripts/fixtures/protecao-loja-98849c10.sql
banco=t_protecao_atual_$$
dono=${QVR_TEST_PGUSER}_dono
pasta=$(mktemp -d /tmp/qvr-protecao-atual.XXXXXX)
adm() { PGPASSWORD=$QVR_TEST_PGADMINPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGADMIN" -v ON_ERROR_STOP=1 -tAq "$@"; }
loja() { PGPASSWORD=$QVR_TEST_PGPASSWORD psql -X -h "$QVR_TEST_PGHOST" -p "$QVR_TEST_PGPORT" -U "$QVR_TEST_PGUSER" -d "$banco" -v ON_ERROR_STOP=1 -tAq "$@"; }
trap 'rm -rf "$pasta"; adm -d postgres -c "DROP DATABASE IF EXISTS $banco WITH (FORCE)" >/dev/null 2>&1' EXIT
falhas=0
falha() { echo "FALHOU: $*" >&2; falhas=$((falhas + 1)); }
recusa() {  # recusa <what> <sql>: the station's statement must be refused
  if loja -c "$2" >/dev/null 2>&1; then falha "$1"; fi
}
senha_dono=${QVR_TEST_PGDONOPASSWORD:-}
if [ -z "$senha_dono" ]; then
  senha_dono=dono-$$
  adm -d postgres -c "ALTER ROLE $dono LOGIN PASSWORD '$senha_dono'" || exit 1
fi
# A user's stored password as the program makes it (one iteration: the tests' own)
resumo_de() {
  local r
  r=$(openssl kdf -keylen 32 -kdfopt digest:SHA256 -kdfopt pass:"$1" -kdfopt salt:sal -kdfopt iter:1 PBKDF2) || return 1
  printf 'pbkdf2-sha256$1$c2Fs$%s' "$(printf '%s' "${r//:/}" | xxd -r -p | base64)"
}
id_de() { adm -d "$banco" -c "SELECT uciduser FROM uctabusers WHERE uclogin = '$1'"; }

# The database as that release left it: the structure without what this release's protection and
# migration added (the count's schema and sequences, its functions and triggers, the address of the
# last login), protected by that release's script at two starts.
adm -d postgres -c "CREATE DATABASE $banco TEMPLATE $QVR_TEST_TEMPLATE OWNER $dono" || exit 1
adm -d "$banco" -v anteriores="$(grep -o 'FUNCTION public\.qvr_acesso_[a-z_]*' "$anterior" | sed 's/.*\.//' | sort -u | paste -sd,)" \
  >/dev/null <<'SQL' || exit 1
DROP SCHEMA IF EXISTS qvr_tentativas CASCADE;
SELECT format('DROP FUNCTION %s CASCADE', p.oid::regprocedure) FROM pg_proc p
WHERE p.pronamespace = 'public'::regnamespace AND p.proname LIKE 'qvr\_acesso\_%'
  AND p.proname <> ALL (string_to_array(:'anteriores', ',')) \gexec
ALTER TABLE uctabtentativas DROP COLUMN IF EXISTS ucendereco;
SQL
adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$anterior" >/dev/null || falha "a proteção da versão anterior falhou"
# its users: the first one made by the installation, a cashier, and a manager made by the first
# through that release's security functions; three committed wrong passwords of the cashier's, in
# the table; a sale
adm -d "$banco" -c "INSERT INTO uctabusers (uclogin, ucusername, uctyperec, ucinative, ucprivileged, ucpassword) VALUES
  ('chefe', 'CHEFE', 'U', 0, true, '$(resumo_de senha-chefe)'), ('caixa', 'CAIXA', 'U', 0, false, '$(resumo_de senha-caixa)')" ||
  exit 1
loja -v senha="$(resumo_de senha-gerente)" >/dev/null <<'SQL' || falha "os usuários não foram feitos pelas funções da versão anterior"
SELECT qvr_acesso_entrar('chefe', 'senha-chefe') AS sessao \gset
SELECT qvr_acesso_salvar_usuario(:'sessao', 'QVR', 0, 'GERENTE', 'gerente', NULL, true, 'U', 0, 'N', NULL, 0, 0) AS id \gset
SELECT qvr_acesso_definir_senha(:'sessao', 'QVR', :id, :'senha', false, current_date);
SELECT qvr_acesso_sair(:'sessao');
SELECT qvr_acesso_conferir('caixa', 'errada1'), qvr_acesso_conferir('caixa', 'errada2'), qvr_acesso_conferir('caixa', 'errada3');
INSERT INTO vendas1 (numero, emissao, estacao, turno, total) VALUES (1, current_date, 1, 1, 5);
SQL
adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$anterior" >/dev/null || falha "a proteção da versão anterior falhou na segunda vez"
[ "$(adm -d "$banco" -c "SELECT ucfalhas FROM uctabtentativas WHERE uciduser = $(id_de caixa)")" = 3 ] ||
  falha "a versão anterior não contou as tentativas na tabela"
id_caixa=$(id_de caixa)
id_gerente=$(id_de gerente)

# The starts of this release: each step as run.sh takes it, every one passing.
passo() {  # passo <step>: its output; its status
  case $1 in
    "migração das estações")
      mkdir -p "$pasta/e"
      ESTACAO=1 QVR_DATA_DIR="$pasta/e" QVR_SETTINGS_DIR="$pasta/e" PGPASSWORD=$QVR_TEST_PGPASSWORD \
        "$build/src/schema/migrate/qvr-migrate" -ip "$QVR_TEST_PGHOST" -pt "$QVR_TEST_PGPORT" -ub "$QVR_TEST_PGUSER" -bd "$banco" 2>&1 ;;
    proteção) adm -d "$banco" -v papel="$QVR_TEST_PGUSER" -f "$root/scripts/protecao-loja.sql" 2>&1 ;;
    migração)
      mkdir -p "$pasta/m"
      ESTACAO=1 QVR_DATA_DIR="$pasta/m" QVR_SETTINGS_DIR="$pasta/m" PGPASSWORD=$senha_dono \
        "$build/src/schema/migrate/qvr-migrate" -ip "$QVR_TEST_PGHOST" -pt "$QVR_TEST_PGPORT" -ub "$dono" -bd "$banco" 2>&1 ;;
  esac
}
inicio() {  # inicio <label>: a start of run.sh
  local p saida
  for p in proteção migração proteção; do
    saida=$(passo "$p") || falha "$1, $p: falhou: $saida"
    ! grep -qE '(ERROR|ERRO|WARNING|AVISO):' <<< "$saida" || falha "$1, $p: disse um erro: $saida"
  done
}
# (where the protection fails, run.sh migrates as the stations, who may not change the owner's
# tables: that says to migrate as the owner, and never to rename or drop a table of the shop's)
saida=$(passo "migração das estações") && falha "a migração das estações mudou as tabelas do dono"
grep -qF "rode o qvr-migrate conectado como o dono" <<< "$saida" || falha "a migração das estações não disse o que fazer: $saida"
! grep -qF "Renomeie ou apague" <<< "$saida" || falha "a migração das estações mandou renomear ou apagar uma tabela da loja: $saida"
inicio "primeiro início"
# the count's sequences, two a user, and every security function, the owner's
[ "$(adm -d "$banco" -c "SELECT count(*) FILTER (WHERE c.relowner = '$dono'::regrole) || '/' || count(*)
  FROM pg_class c WHERE c.relnamespace = 'qvr_tentativas'::regnamespace AND c.relkind = 'S'")" = \
  "$(( 2 * $(adm -d "$banco" -c "SELECT count(*) FROM uctabusers WHERE uctyperec = 'U'") ))/$(( 2 * $(adm -d "$banco" -c "SELECT count(*) FROM uctabusers WHERE uctyperec = 'U'") ))" ] ||
  falha "as sequências da contagem não ficaram duas por usuário, do dono: $(adm -d "$banco" -c "SELECT c.relname || ':' ||
    pg_get_userbyid(c.relowner) FROM pg_class c WHERE c.relnamespace = 'qvr_tentativas'::regnamespace")"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM pg_proc WHERE proname LIKE 'qvr\_acesso\_%' AND proowner <> '$dono'::regrole")" = 0 ] ||
  falha "há funções de segurança que não são do dono"
[ "$(adm -d "$banco" -c "SELECT count(*) FROM vendas1 WHERE numero = 1")" = 1 ] || falha "a venda da versão anterior sumiu"
# the cashier's count goes on from the table's, a rolled-back guess counted
[ "$(loja -c "SELECT falhas FROM qvr_acesso_tentativas($id_caixa)")" = 3 ] ||
  falha "a contagem da tabela não passou às sequências: $(loja -c "SELECT * FROM qvr_acesso_tentativas($id_caixa)")"
loja -c "BEGIN; SELECT qvr_acesso_conferir('caixa', 'errada4'); ROLLBACK" >/dev/null || falha "a tentativa do caixa não rodou"
[ "$(loja -c "SELECT falhas FROM qvr_acesso_tentativas($id_caixa)")" = 4 ] || falha "a tentativa desfeita do caixa não contou"
recusa "a estação leu a contagem" "SELECT last_value FROM qvr_tentativas.u${id_caixa}_fora"
# the users of that release log in, and a user made now gets its count
for u in chefe caixa gerente; do
  [ "$(loja -c "SELECT qvr_acesso_entrar('$u', 'senha-$u') IS NOT NULL")" = t ] || falha "o usuário $u não entrou depois da atualização"
done
loja -v senha="$(resumo_de senha-novo)" >/dev/null <<'SQL' || falha "o usuário novo não foi feito"
SELECT qvr_acesso_entrar('chefe', 'senha-chefe') AS sessao \gset
SELECT qvr_acesso_salvar_usuario(:'sessao', 'QVR', 0, 'NOVO', 'novo', NULL, false, 'U', 0, 'N', NULL, 0, 0) AS id \gset
SELECT qvr_acesso_definir_senha(:'sessao', 'QVR', :id, :'senha', false, current_date);
SELECT qvr_acesso_sair(:'sessao');
SQL
loja -c "BEGIN; SELECT qvr_acesso_conferir('novo', 'errada'); ROLLBACK" >/dev/null || falha "a tentativa do usuário novo não rodou"
[ "$(loja -c "SELECT falhas FROM qvr_acesso_tentativas($(id_de novo))")" = 1 ] || falha "a tentativa desfeita do usuário novo não contou"
# forty wrong guesses at the manager, each rolled back: ten, then each refused without a check; the
# right password is then refused saying until when
respostas=
for i in $(seq 1 40); do
  case $(loja -c "BEGIN" -c "SELECT qvr_acesso_conferir('gerente', 'errada$i')" -c "ROLLBACK" 2>&1) in
    *bloqueado*) respostas+=b ;;
    *errada*) respostas+=e ;;
    *) respostas+="?" ;;
  esac
done
[ "$respostas" = "eeeeeeeeee$(printf 'b%.0s' $(seq 1 30))" ] || falha "as tentativas desfeitas não bloquearam o gerente: $respostas"
saida=$(loja -c "SELECT qvr_acesso_entrar('gerente', 'senha-gerente')" 2>&1) && falha "o gerente entrou depois das tentativas desfeitas"
grep -qE "Usuário bloqueado por excesso de tentativas até [0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}" <<< "$saida" ||
  falha "o bloqueio não disse até quando: $saida"

# A later start keeps the counts and the lock, and hands over nothing again.
inicio "segundo início"
[ "$(loja -c "SELECT qvr_acesso_conferir('gerente', 'senha-gerente')")" = bloqueado ] || falha "o início seguinte desfez o bloqueio"
[ "$(loja -c "SELECT falhas FROM qvr_acesso_tentativas($(id_de novo))")" = 1 ] || falha "o início seguinte mudou a contagem do usuário novo"
saida=$(passo proteção)
! grep -q 'passaram ao papel' <<< "$saida" || falha "o início seguinte passou algo ao dono de novo: $saida"

[ "$falhas" -eq 0 ] || { echo "$falhas verificação(ões) falharam" >&2; exit 1; }
echo "atualização da proteção: todas as verificações passaram"
