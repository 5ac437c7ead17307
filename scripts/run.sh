#!/usr/bin/env bash
# Sets up, builds and runs the program. When no BD.ini points at a server, a private PostgreSQL
# cluster is created in the user's data folder (first time only), started, and BD.ini is written
# to point at it with a generated password; the schema is brought up to date and qvr starts.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build=${QVR_BUILD_DIR:-$root/build}

data=${QVR_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/QVR}
mkdir -p "$data"
bdini="$data/BD.ini"

ini_get() {  # ini_get <key>: the value of a key of [BancoDados] in BD.ini
  [ -f "$bdini" ] || return 0
  sed -n "/^\[BancoDados\]/,/^\[/{s/^$1[[:space:]]*=[[:space:]]*//p}" "$bdini" | head -n1 | tr -d '\r'
}

server=$(ini_get "IP Servidor")
if [ -z "$server" ] || [ -f "$data/pg-embutido" ]; then
  # The embedded default: a private cluster of this user.
  if [ "$(id -u)" -eq 0 ]; then cluster=/var/lib/qvr/pgdata; else cluster="$data/pgdata"; fi
  if [ ! -f "$cluster/PG_VERSION" ]; then
    echo "Criando o banco de dados local em $cluster ..."
    pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    tmp=$(mktemp); chmod 600 "$tmp"; printf '%s\n' "$pw" > "$tmp"
    mkdir -p "$(dirname "$cluster")"
    "$root/scripts/pgcluster.sh" init "$cluster" "$tmp"
    rm -f "$tmp"
    port=55432
    while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
    umask 077
    printf '[BancoDados]\r\nIP Servidor=127.0.0.1\r\nNome Banco Dados=qvr\r\nUsuario=postgres\r\nSenha=%s\r\nPorta=%s\r\n' \
      "$pw" "$port" > "$bdini"
    chmod 600 "$bdini"
    : > "$data/pg-embutido"
  fi
  port=$(ini_get "Porta")
  if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
    "$root/scripts/pgcluster.sh" start "$cluster" "$port" >/dev/null
  fi
  PGPASSWORD=$(ini_get "Senha") psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -tAc \
    "SELECT 1 FROM pg_database WHERE datname = 'qvr'" | grep -q 1 ||
    PGPASSWORD=$(ini_get "Senha") psql -h 127.0.0.1 -p "$port" -U postgres -d postgres -qc \
      "CREATE DATABASE qvr ENCODING 'UTF8' TEMPLATE template0"
fi

export QVR_DATA_DIR="$data"
export ESTACAO=${ESTACAO:-1}
if [ -x "$build/src/schema/migrate/qvr-migrate" ]; then
  "$build/src/schema/migrate/qvr-migrate" "$@"
fi
exec "$build/src/app/qvr" "$@"
