#!/usr/bin/env bash
# Sets up, builds and runs every test: installs what is missing, builds, starts a private PostgreSQL
# cluster for the run on a free port, builds the template database with the migration, runs the tests
# offscreen, and stops the cluster at the end, also on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The test command builds a tree of its own (build-testes/, or QVR_BUILD_DIR): the libraries at -Og
# without debug information (QVR_ARVORE_DE_TESTES, see CMakeLists.txt), the program of run.sh stays
# in build/. The header check (every header of src/ compiled alone) is configured here and built
# beside the tests, with the benches; first everything the tests run.
build=${QVR_BUILD_DIR:-$root/build-testes}
export QVR_BUILD_DIR=$build
QVR_CMAKE_OPCOES="-DQVR_ARVORE_DE_TESTES=ON -DQVR_CHECAR_CABECALHOS=ON ${QVR_CMAKE_OPCOES:-}" \
  "$root/scripts/build.sh" --target qvr_para_testes
jobs=${QVR_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The tests wait about half their time (on the database, the stand-in servers and the programs they
# start): one test more than the processors keeps them busy once the build beside them is done.
jobs_testes=$((jobs + 1))

work=$(mktemp -d /tmp/qvr-test.XXXXXX)
chmod 755 "$work"
cluster="$work/pg"
fundo=""
certs=""
cleanup() {
  [ -n "$fundo" ] && kill -- "-$fundo" 2>/dev/null || true
  [ -n "$certs" ] && { kill "$certs" 2>/dev/null; wait "$certs" 2>/dev/null; } || true
  "$root/scripts/pgcluster.sh" stop "$cluster" || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# At the lowest priority, the rest of the build (the benches) and the header check take the processor
# time the tests leave idle (waiting on the database, on the stand-in servers, on outside programs);
# their result counts like a test's.
resto=(all)
if grep -q '^QVR_CHECAR_CABECALHOS:BOOL=ON' "$build/CMakeCache.txt"; then
  resto+=(qvr_cabecalhos)
fi
setsid nice -n 19 cmake --build "$build" -j "$jobs" --target "${resto[@]}" > "$work/fundo.log" 2>&1 &
fundo=$!

# The test certificates and the trust-folder tests' chain, made once for the whole run (each test
# program copies them), while the cluster starts and the template is migrated
echo "Criando os certificados dos testes..."
{ bash "$root/tests/fiscal/framework/certs/make_test_certs.sh" "$work/certs" &&
  bash "$root/tests/fiscal/framework/certs/make_trust_certs.sh" "$work/confianca"; } > "$work/certs.log" 2>&1 &
certs=$!

password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
(umask 077; printf '%s\n' "$password" > "$work/pw")
"$root/scripts/pgcluster.sh" init "$cluster" "$work/pw" --teste
port=$("$root/scripts/pgcluster.sh" start "$cluster")

# The program under test connects as the stations' role, as a station does: no superuser power, and
# no change of the structure of the shop's tables, which belong to the owner role (qvr_dono), as on a
# store's server (scripts/protecao-loja.sql): the owner migrates the template, and every database
# cloned from it keeps that. The superuser only makes and drops the databases of the run.
senha_loja=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
senha_dono=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
export QVR_TEST_PGHOST=127.0.0.1 QVR_TEST_PGPORT=$port QVR_TEST_PGUSER=qvr QVR_TEST_PGPASSWORD=$senha_loja
export QVR_TEST_PGADMIN=postgres QVR_TEST_PGADMINPASSWORD=$password
export QVR_TEST_PGDONO=qvr_dono QVR_TEST_PGDONOPASSWORD=$senha_dono
export QVR_TEST_TEMPLATE=qvr_template
export QT_QPA_PLATFORM=offscreen
PGPASSWORD=$password QVR_SENHA_PAPEL=$senha_loja psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -q \
  -v ON_ERROR_STOP=1 -v papel=qvr -v banco=qvr_template -f "$root/scripts/papel-loja.sql"
proteger_modelo() {
  PGPASSWORD=$password QVR_SENHA_DONO=$senha_dono psql -h 127.0.0.1 -p "$port" -U postgres -d qvr_template -q \
    -v ON_ERROR_STOP=1 -v papel=qvr -f "$root/scripts/protecao-loja.sql" >/dev/null
}
if [ -x "$build/src/schema/migrate/qvr-migrate" ]; then
  echo "Criando o banco modelo dos testes..."
  # the owner first (its password, the schema), then the migration as the owner, then the protection
  # again for what the migration made
  proteger_modelo
  mkdir -p "$work/migrate"
  ESTACAO=1 QVR_DATA_DIR="$work/migrate" QVR_SETTINGS_DIR="$work/migrate" PGPASSWORD=$senha_dono \
    "$build/src/schema/migrate/qvr-migrate" -ip 127.0.0.1 -pt "$port" -ub qvr_dono -bd qvr_template
  proteger_modelo
  # Each test program's database is made from the template owned by the stations' role
  # (tests/support/testdb.cpp): a database of the stations' own, where they make their fixtures and
  # work tables in public as on a database not yet protected; a shop's layout (the work tables in
  # the stations' schema, none in the owner's) is checked by tests/scripts/.
  PGPASSWORD=$password psql -h 127.0.0.1 -p "$port" -U postgres -d qvr_template -q -v ON_ERROR_STOP=1 <<'SQL'
SET search_path = pg_catalog, pg_temp;
SELECT format('ALTER TABLE qvr.%I SET SCHEMA public', c.relname) FROM pg_class c
WHERE c.relnamespace = 'qvr'::regnamespace AND c.relkind IN ('r', 'p') \gexec
DROP SCHEMA qvr;
GRANT CREATE ON SCHEMA public TO qvr;
SQL
  # A shop's stations make no database; the restore tests and the benches still restore and copy
  # as the stations' role into databases of their own (tests/scripts/test_run.sh checks the shop's
  # role as run.sh leaves it).
  PGPASSWORD=$password psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 -c "ALTER ROLE qvr CREATEDB"
  # the owner's now: the benches, as the stations' role, still copy it into databases of their own
  PGPASSWORD=$password psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -q -v ON_ERROR_STOP=1 \
    -c "ALTER DATABASE qvr_template IS_TEMPLATE true"
fi

if ! wait "$certs"; then
  certs=""
  cat "$work/certs.log" >&2
  echo "Os certificados dos testes não puderam ser criados (acima)." >&2
  exit 1
fi
certs=""
export QVR_TEST_CERTS="$work/certs" QVR_TEST_TRUST_CERTS="$work/confianca"

cd "$build"
# a build with no timings of its own yet takes the recorded ones: the long tests start first
if [ ! -s Testing/Temporary/CTestCostData.txt ]; then
  mkdir -p Testing/Temporary
  { grep -v '^#' "$root/tests/custos-ctest.txt"; echo "---"; } > Testing/Temporary/CTestCostData.txt
fi
rc=0
# the benches' short runs (label bench) wait for the benches, built beside the tests
ctest --output-on-failure -j "$jobs_testes" -LE bench "$@" || rc=$?
if [ -n "$fundo" ]; then
  fim_testes=$SECONDS
  if wait "$fundo"; then
    echo "Benches compilados; verificação dos cabeçalhos: cada cabeçalho de src/ compila sozinho" \
      "($((SECONDS - fim_testes)) s depois do fim dos testes)."
    # Every bench once, in its short mode, on a fresh database beside the seeds: a bench that no
    # longer runs fails the command like a test (bench/curto.txt).
    ctest --output-on-failure -j "$jobs_testes" -L bench "$@" || rc=$?
  else
    grep -v '^\[' "$work/fundo.log" | tail -60
    echo "A compilação ao lado dos testes falhou: um bench, ou um cabeçalho de src/ que não compila sozinho (acima)." >&2
    rc=1
  fi
  fundo=""
fi
exit $rc
