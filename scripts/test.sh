#!/usr/bin/env bash
# Sets up, builds and runs every test: installs what is missing, builds, starts a private PostgreSQL
# cluster for the run on a free port, builds the template database with the migration, runs the tests
# offscreen, and stops the cluster at the end, also on failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# every header of src/ compiled alone too (the build's header check)
QVR_CMAKE_OPCOES="-DQVR_CHECAR_CABECALHOS=ON ${QVR_CMAKE_OPCOES:-}" "$root/scripts/build.sh"
build=${QVR_BUILD_DIR:-$root/build}

work=$(mktemp -d /tmp/qvr-test.XXXXXX)
chmod 755 "$work"
cluster="$work/pg"
cleanup() {
  "$root/scripts/pgcluster.sh" stop "$cluster" || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
(umask 077; printf '%s\n' "$password" > "$work/pw")
"$root/scripts/pgcluster.sh" init "$cluster" "$work/pw" --teste
port=$("$root/scripts/pgcluster.sh" start "$cluster")

export QVR_TEST_PGHOST=127.0.0.1 QVR_TEST_PGPORT=$port QVR_TEST_PGUSER=postgres QVR_TEST_PGPASSWORD=$password
export QVR_TEST_TEMPLATE=qvr_template
export PGPASSWORD=$password
export QT_QPA_PLATFORM=offscreen
psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -q -c "CREATE DATABASE qvr_template ENCODING 'UTF8' TEMPLATE template0"
if [ -x "$build/src/schema/migrate/qvr-migrate" ]; then
  echo "Criando o banco modelo dos testes..."
  mkdir -p "$work/migrate"
  ESTACAO=1 QVR_DATA_DIR="$work/migrate" QVR_SETTINGS_DIR="$work/migrate" \
    "$build/src/schema/migrate/qvr-migrate" -ip 127.0.0.1 -pt "$port" -ub postgres -bd qvr_template
fi
unset PGPASSWORD

jobs=${QVR_JOBS:-$(nproc 2>/dev/null || echo 2)}
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
