#!/usr/bin/env bash
# A private PostgreSQL 15 cluster for the program or the tests.
#   pgcluster.sh init  <dir> <password-file> [--teste]   create the cluster (once)
#   pgcluster.sh start <dir> [port]            start it on 127.0.0.1 (a free port when none is given); prints the port
#   pgcluster.sh stop  <dir>                   stop it
#   pgcluster.sh duravel <dir>                 make an existing cluster durable again (reloads it when running)
#   pgcluster.sh dono <dir>                    let the cluster's owner in as the superuser over its socket
#   pgcluster.sh psql <dir> <port> [args]      psql as the superuser, over the socket, as the cluster's owner
# A cluster is durable (PostgreSQL's own fsync, synchronous commit and full-page writes): a power cut
# never loses a committed sale. Only --teste, the throw-away cluster of one test run, relaxes them.
# PostgreSQL refuses to run as root: as root the cluster belongs to, and runs as, the postgres user.
# The superuser is reached only by the operating-system account that owns the cluster, over the
# socket in the cluster's folder (peer authentication): its password is kept nowhere, and the
# stations connect as the shop's role, which holds no superuser power (scripts/papel-loja.sql).
set -euo pipefail

PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}
cmd=${1:?init|start|stop}
dir=${2:?cluster folder}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# The first rule of pg_hba.conf: the owner's account, on the socket, is the superuser. Idempotent.
dono_local() {
  local conta
  if [ "$(id -u)" -eq 0 ]; then conta=postgres; else conta=$(id -un); fi
  if ! as_owner grep -q '^local[[:space:]]\+all[[:space:]]\+postgres[[:space:]]\+peer map=qvrdono' "$dir/pg_hba.conf"; then
    as_owner sed -i '1i local   all   postgres   peer map=qvrdono' "$dir/pg_hba.conf"
  fi
  if ! as_owner grep -q "^qvrdono[[:space:]]\+$conta[[:space:]]\+postgres\$" "$dir/pg_ident.conf"; then
    echo "qvrdono   $conta   postgres" | as_owner tee -a "$dir/pg_ident.conf" >/dev/null
  fi
}

port_free() {
  ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

case "$cmd" in
  init)
    pwfile=${3:?password file}
    if [ -f "$dir/PG_VERSION" ]; then exit 0; fi
    mkdir -p "$dir"
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      chown postgres:postgres "$dir"
      tmp=$(mktemp); cp "$pwfile" "$tmp"; chown postgres "$tmp"; pwfile_use=$tmp
    else
      pwfile_use=$pwfile
    fi
    as_owner "$PGBIN/initdb" -D "$dir" -U postgres --pwfile="$pwfile_use" -E UTF8 --locale=C.UTF-8 \
      --auth-local=scram-sha-256 --auth-host=scram-sha-256 >/dev/null
    [ "$(id -u)" -eq 0 ] && rm -f "$tmp"
    {
      echo "listen_addresses = '127.0.0.1'"
      echo "unix_socket_directories = '$dir'"
      echo "max_connections = 200"
      echo "shared_buffers = 128MB"
      if [ "${4:-}" = "--teste" ]; then
        # The cluster of one test run lives minutes and is thrown away with its data: speed over
        # durability. Never for a cluster that keeps a shop's data.
        echo "fsync = off"
        echo "synchronous_commit = off"
        echo "full_page_writes = off"
        # Its queries are small and its test programs run side by side on every core: a parallel
        # plan only adds the start of its workers (a large UNION ALL of a test's snapshot of every
        # table took twice the time with them).
        echo "max_parallel_workers_per_gather = 0"
      fi
    } | as_owner tee -a "$dir/postgresql.conf" >/dev/null
    dono_local
    ;;
  dono)
    antes=$(as_owner cat "$dir/pg_hba.conf" "$dir/pg_ident.conf" | md5sum)
    dono_local
    if [ "$antes" != "$(as_owner cat "$dir/pg_hba.conf" "$dir/pg_ident.conf" | md5sum)" ] && [ -f "$dir/postmaster.pid" ]; then
      as_owner "$PGBIN/pg_ctl" -D "$dir" reload >/dev/null
    fi
    ;;
  psql)
    port=${3:?port}
    shift 3
    # the administrator's session resolves names in the system's catalog first (not named, it is
    # searched before the path), then in the shop's schema, never the stations'; a function or an
    # operator of the shop's schema never stands in for the catalog's own (the scripts it runs set a
    # stricter path of their own before their first statement)
    as_owner env PGOPTIONS="-c search_path=public,pg_temp ${PGOPTIONS:-}" psql -X -h "$dir" -p "$port" -U postgres "$@"
    ;;
  duravel)
    conf="$dir/postgresql.conf"
    if as_owner grep -Eq '^[[:space:]]*(fsync|synchronous_commit|full_page_writes)[[:space:]]*=' "$conf"; then
      as_owner sed -i -E '/^[[:space:]]*(fsync|synchronous_commit|full_page_writes)[[:space:]]*=/d' "$conf"
      if [ -f "$dir/postmaster.pid" ]; then
        as_owner "$PGBIN/pg_ctl" -D "$dir" reload >/dev/null
      fi
      echo "O banco de dados local ($dir) voltou a gravar com segurança (fsync, synchronous_commit e full_page_writes)."
    fi
    ;;
  start)
    port=${3:-}
    if [ -n "$port" ]; then
      as_owner "$PGBIN/pg_ctl" -D "$dir" -o "-p $port" -l "$dir/server.log" -w -t 60 start >/dev/null
      echo "$port"
      exit 0
    fi
    # A free port can be taken by another cluster starting at the same moment: the next one is tried.
    port=55432
    for tentativa in $(seq 1 20); do
      while ! port_free "$port"; do port=$((port + 1)); done
      if as_owner "$PGBIN/pg_ctl" -D "$dir" -o "-p $port" -l "$dir/server.log" -w -t 60 start >/dev/null; then
        echo "$port"
        exit 0
      fi
      as_owner grep -q "could not bind\|could not create lock file\|Address already in use" "$dir/server.log" || exit 1
      port=$((port + 1))
    done
    exit 1
    ;;
  stop)
    if [ -f "$dir/postmaster.pid" ]; then
      as_owner "$PGBIN/pg_ctl" -D "$dir" -m fast -w stop >/dev/null || true
    fi
    ;;
  *)
    echo "uso: $0 init|start|stop|duravel|dono|psql <pasta> ..." >&2; exit 2 ;;
esac
