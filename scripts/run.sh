#!/usr/bin/env bash
# Sets up, builds and runs the program. When no BD.ini points at a server, a private PostgreSQL
# cluster is created (first time only) and started, and BD.ini is written to point at it as the
# shop's role "qvr" (owner of the database, no superuser power) with a generated password; an
# installation of an earlier release, whose stations were the superuser, is moved to that role once.
# The schema is then brought up to date (qvr-migrate, as the stations' role), and only after it the
# audit trail and the users' rights pass to a second role, of which the stations' role only reads
# them and adds to the trail (scripts/protecao-loja.sql, at every start: the tables a migration or a
# restore made are moved). Then qvr starts: it checks the schema with its splash window and shows
# every failure in a window (on the terminal when there is no display).
#
# The embedded installation keeps its own copy of the connection settings, owner-only, in the file
# "pg-embutido" of the data folder: from it qvr writes BD.ini again when BD.ini is lost or damaged.
# Exit status: qvr's own (0 done, 1 database, 3 station, 4 settings; see README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target qvr qvr-migrate
build=${QVR_BUILD_DIR:-$root/build}

data=${QVR_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/QVR}
mkdir -p "$data"
bdini="$data/BD.ini"
marca="$data/pg-embutido"

ini_get() {  # ini_get <file> <key>: the value of a key of [BancoDados]; empty when unreadable
  [ -r "$1" ] || return 0
  LC_ALL=C sed -n "/^\[BancoDados\]/,/^\[/{s/^$2[[:space:]]*=[[:space:]]*//p}" "$1" 2>/dev/null |
    head -n1 | LC_ALL=C tr -d '\r' | LC_ALL=C tr -cd '[:print:]' || true
}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

write_marker() {  # write_marker <user> <password> <port> <cluster>
  (umask 077
   printf '[BancoDados]\r\nIP Servidor=127.0.0.1\r\nNome Banco Dados=qvr\r\nUsuario=%s\r\nSenha=%s\r\nPorta=%s\r\nPasta=%s\r\n' \
     "$1" "$2" "$3" "$4" > "$marca.tmp")
  mv -f "$marca.tmp" "$marca"
}

# The stations' role of the embedded database: it owns the database "qvr" and everything in it but
# the audit trail, and holds no superuser power. papel_loja <password> makes the role (or sets its password) and the
# database, or hands an existing database and its objects over to the role.
papel=qvr
papel_loja() {
  # the script on standard input: as root psql runs as the cluster's owner, who may not read the clone
  QVR_SENHA_PAPEL=$1 "$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d postgres -q -v ON_ERROR_STOP=1 \
    -v papel="$papel" -v banco=qvr < "$root/scripts/papel-loja.sql" >/dev/null
}
# The schema brought up to date before the protection: a migration of an earlier release's schema
# may change the audit tables, which the stations' role owns until the protection moves them. A
# migration that must change a table the protection moved already (it says that it needs the owner)
# runs once more with the stations' role lent the owner's powers for that run only.
migrar() {  # migrar <password>: 0 when the schema is current
  local log=$data/qvr-migrate.log
  if PGPASSWORD=$1 "$build/src/schema/migrate/qvr-migrate" -ip 127.0.0.1 -pt "$port" -ub "$papel" -bd qvr \
       > "$log" 2>&1; then
    # what is not routine: the progress of a migration, a BD.ini written again
    grep -v -e '^Servidor ' -e '^Aguarde\.\.\.Verificando' -e '^Estrutura do banco de dados em dia' "$log" || true
    return 0
  fi
  if grep -q 'precisa do dono' "$log"; then
    echo "A atualização do banco de dados local altera tabelas protegidas: feita com os poderes do dono delas."
    local rc=0
    sql_dono "GRANT \"${papel}_dono\" TO \"$papel\"" &&
      { PGPASSWORD=$1 "$build/src/schema/migrate/qvr-migrate" -ip 127.0.0.1 -pt "$port" -ub "$papel" -bd qvr \
          > "$log" 2>&1 || rc=$?; } || rc=1
    sql_dono "REVOKE \"${papel}_dono\" FROM \"$papel\"" || rc=1
    [ "$rc" -ne 0 ] || return 0
  fi
  sed 's/^/  /' "$log" >&2
  echo "O banco de dados local não pôde ser atualizado (acima): o programa tenta de novo ao abrir." >&2
  return 1
}
sql_dono() { "$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d qvr -q -v ON_ERROR_STOP=1 -c "$1" >/dev/null; }
# The audit tables out of the stations' reach; says so when it moves any.
protecao_loja() {
  "$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d qvr -q -v ON_ERROR_STOP=1 -v papel="$papel" \
    < "$root/scripts/protecao-loja.sql"
}

export QVR_DATA_DIR="$data"
# Station 1 for a new workstation (the migration below works on its tables), unless the user has a stored station: the program says which
# one it keeps (qvr --estacao), wherever its settings live.
estacao=${ESTACAO:-}
if [ -z "${estacao//[[:space:]]/}" ]; then
  guardada=$("$build/src/app/qvr" --estacao) || exit $?
  export ESTACAO=${guardada:-1}
fi
# A new installation, or one whose BD.ini is still the empty one the program writes: the embedded
# database. A BD.ini that names a server, or that cannot be read, is never replaced here.
embedded=0
if [ -f "$marca" ]; then
  embedded=1
elif [ ! -e "$bdini" ]; then
  embedded=1
elif LC_ALL=C grep -q '^\[BancoDados\]' "$bdini" 2>/dev/null && [ -z "$(ini_get "$bdini" "IP Servidor")" ]; then
  embedded=1
fi

if [ "$embedded" -eq 1 ]; then
  # QVR_PGDATA: another folder for the cluster (the scripted checks of an installation use it).
  if [ -n "${QVR_PGDATA:-}" ]; then cluster=$QVR_PGDATA
  elif [ "$(id -u)" -eq 0 ]; then cluster=/var/lib/qvr/pgdata; else cluster="$data/pgdata"; fi
  novo=0
  if [ ! -f "$cluster/PG_VERSION" ]; then
    echo "Criando o banco de dados local em $cluster ..."
    # the superuser's password is kept nowhere: the cluster's owner reaches it over the socket
    tmp=$(mktemp); head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' > "$tmp"; echo >> "$tmp"
    mkdir -p "$(dirname "$cluster")"
    "$root/scripts/pgcluster.sh" init "$cluster" "$tmp"
    rm -f "$tmp"
    port=${QVR_PORTA_INICIAL:-55432}   # first port tried for a new cluster
    while listening "$port"; do port=$((port + 1)); done
    write_marker "" "" "$port" "$cluster"   # the port, until the role is made
    novo=1
  else
    # Clusters of earlier releases were made without durable writes, and without the owner's way in.
    "$root/scripts/pgcluster.sh" duravel "$cluster"
    "$root/scripts/pgcluster.sh" dono "$cluster"
    port=$(ini_get "$marca" Porta)
    # A marker of an earlier release is empty: the port is BD.ini's.
    [[ "$port" =~ ^[0-9]+$ ]] || port=$(ini_get "$bdini" Porta)
  fi
  if [[ "$port" =~ ^[0-9]+$ ]]; then
    if ! listening "$port"; then
      # A server that does not start is reported by qvr, with the log's place.
      "$root/scripts/pgcluster.sh" start "$cluster" "$port" >/dev/null ||
        echo "O banco de dados local não iniciou: veja $cluster/server.log" >&2
    fi
    if listening "$port"; then
      usuario=$(ini_get "$marca" Usuario)
      senha=$(ini_get "$marca" Senha)
      if [ "$usuario" != "$papel" ] || [ -z "$senha" ]; then
        # A new installation, or one of an earlier release whose stations were the superuser: once,
        # the role is made, the database and its objects become its own, and BD.ini names it.
        senha=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
        if papel_loja "$senha"; then
          antigo=$(ini_get "$bdini" Usuario)
          write_marker "$papel" "$senha" "$port" "$cluster"
          if [ "$novo" -eq 1 ] || [ -z "$antigo" ] || [ "$antigo" = "${usuario:-postgres}" ]; then
            (umask 077; sed '/^Pasta=/d' "$marca" > "$bdini.tmp"); mv -f "$bdini.tmp" "$bdini"
          fi
          [ "$novo" -eq 1 ] || echo "O banco de dados local agora é usado pelo usuário \"$papel\", dono do banco e" \
            "sem poderes de administrador do servidor; o BD.ini ($bdini) foi atualizado."
        else
          echo "O banco de dados local não pôde ser passado ao usuário \"$papel\": as estações seguem como antes." >&2
        fi
      elif [ "$("$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d postgres -tAc \
               "SELECT 1 FROM pg_database WHERE datname = 'qvr'" 2>/dev/null || true)" != 1 ]; then
        papel_loja "$senha" || true
      fi
      if [ "$(ini_get "$marca" Usuario)" = "$papel" ]; then
        migrar "$(ini_get "$marca" Senha)" || true
        if ! protecao_loja; then
          echo "A trilha de auditoria do banco de dados local não pôde ser protegida (acima): as estações seguem como antes." >&2
        fi
      fi
    fi
  fi
fi

# The first user of the embedded database: "admin" with a generated password, printed once and kept
# readable by its owner only in the data folder; the program asks for a new one at the first login.
inicial="$data/usuario-inicial"
if [ -e "$marca" ] && [ ! -e "$inicial" ]; then
  senha_inicial=$(head -c 24 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9' | cut -c1-16)
  (umask 077; printf 'admin\n%s\n' "$senha_inicial" > "$inicial")
  echo "Usuário inicial do sistema: admin, senha: $senha_inicial (guardada em $inicial; troque-a no primeiro login)."
fi
exec "$build/src/app/qvr" "$@"
