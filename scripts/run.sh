#!/usr/bin/env bash
# Sets up, builds and runs the program. When no BD.ini points at a server, a private PostgreSQL
# cluster is created (first time only) and started, and BD.ini is written to point at it as the
# stations' role "qvr" (no superuser power, no change of the structure) with a generated password; an
# installation of an earlier release, whose stations were the superuser, is moved to that role once.
# The shop's database and everything in it but the stations' work tables belong to a second role,
# the owner "qvr_dono", whose generated password is kept only in the file "pg-dono" of the cluster's
# folder, readable by the cluster's operating-system account only, never in the data folder that
# BD.ini, its key and pg-embutido share (and are copied from to the stations): at every start the protection (scripts/protecao-loja.sql) hands it
# whatever is not yet its own (once, with a message, for an installation of an earlier release), the
# schema is brought up to date by qvr-migrate as the owner, and the protection runs again for what the
# migration made (the audit copies, the users' tables). Then qvr starts: it checks the schema with its
# splash window and shows every failure in a window (on the terminal when there is no display).
#
# The embedded installation keeps its own copy of the stations' connection settings, owner-only, in
# the file "pg-embutido" of the data folder: from it qvr writes BD.ini again when BD.ini is lost or
# damaged.
# Exit status: qvr's own (0 done, 1 database, 3 station, 4 settings; see docs/instalacao.md).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target qvr qvr-migrate
build=${QVR_BUILD_DIR:-$root/build}

data=${QVR_DATA_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/QVR}
mkdir -p "$data"
bdini="$data/BD.ini"
marca="$data/pg-embutido"
marca_dono=""   # the cluster's pg-dono, once the cluster's folder is known

ini_get() {  # ini_get <file> <key>: the value of a key of [BancoDados]; empty when unreadable
  [ -r "$1" ] || return 0
  LC_ALL=C sed -n "/^\[BancoDados\]/,/^\[/{s/^$2[[:space:]]*=[[:space:]]*//p}" "$1" 2>/dev/null |
    head -n1 | LC_ALL=C tr -d '\r' | LC_ALL=C tr -cd '[:print:]' || true
}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

write_ini() {  # write_ini <file> <user> <password> <port> [<cluster>]: owner-only, replaced whole
  (umask 077
   printf '[BancoDados]\r\nIP Servidor=127.0.0.1\r\nNome Banco Dados=qvr\r\nUsuario=%s\r\nSenha=%s\r\nPorta=%s\r\n' \
     "$2" "$3" "$4" > "$1.tmp"
   [ $# -lt 5 ] || printf 'Pasta=%s\r\n' "$5" >> "$1.tmp")
  mv -f "$1.tmp" "$1"
}
write_marker() { write_ini "$marca" "$@"; }  # write_marker <user> <password> <port> <cluster>
# The owner's settings, in the same format, for qvr-migrate, qvr-backup and the restore window.
write_dono() {  # write_dono <password> <port>: readable by the cluster's account only
  write_ini "$marca_dono" "$dono" "$@"
  [ "$(id -u)" -ne 0 ] || chown postgres:postgres "$marca_dono"
}

# The stations' role of the embedded database, with no superuser power. papel_loja <password> makes the
# role (or sets its password) and the database, or hands an existing database of an earlier release
# and its objects over to the role, from which the protection below then hands them to the owner.
papel=qvr
dono=${papel}_dono
# verificador <password>: its SCRAM-SHA-256 verifier, made here, which the server keeps as it is: the
# password itself never goes in a statement (a server logging its statements would keep it)
verificador() {
  [ -n "$1" ] || return 0
  QVR_SENHA_VERIFICAR=$1 python3 -c '
import base64, hashlib, hmac, os
senha = os.environ["QVR_SENHA_VERIFICAR"].encode()
sal = os.urandom(16)
chave = hashlib.pbkdf2_hmac("sha256", senha, sal, 4096)
cliente = hmac.new(chave, b"Client Key", hashlib.sha256).digest()
servidor = hmac.new(chave, b"Server Key", hashlib.sha256).digest()
b = lambda x: base64.b64encode(x).decode()
print("SCRAM-SHA-256$4096:%s$%s:%s" % (b(sal), b(hashlib.sha256(cliente).digest()), b(servidor)))'
}
papel_loja() {
  # the script on standard input: as root psql runs as the cluster's owner, who may not read the clone
  QVR_SENHA_PAPEL=$(verificador "$1") "$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d postgres -q -v ON_ERROR_STOP=1 \
    -v papel="$papel" -v banco=qvr < "$root/scripts/papel-loja.sql" >/dev/null
}
# The owner of the shop's database: made (or its password set) by the protection, with the password of
# pg-dono, generated once.
dono_loja() {
  if [ -z "$(ini_get "$marca_dono" Senha)" ]; then
    write_dono "$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')" "$port"
    echo "O banco de dados local passa a ser do usuário \"$dono\", que faz as atualizações da estrutura, as cópias" \
      "de segurança e as restaurações; sua senha fica só em $marca_dono (nunca no BD.ini das estações)."
  elif [ "$(ini_get "$marca_dono" Porta)" != "$port" ]; then
    write_dono "$(ini_get "$marca_dono" Senha)" "$port"
  fi
}
# Everything of the shop to the owner, the stations keeping what the program needs; says what it moved.
protecao_loja() {
  # the stations make no database (an earlier release's role could)
  "$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d postgres -q -v ON_ERROR_STOP=1 -v papel="$papel" <<'SQL' >/dev/null
SET search_path = pg_catalog, pg_temp;
SELECT format('ALTER ROLE %I NOCREATEDB', rolname) FROM pg_roles WHERE rolname = :'papel' AND rolcreatedb \gexec
SQL
  # the owner's and the stations' passwords as they are kept (the stations' may have been changed by a
  # station since the last start), each as a verifier
  QVR_SENHA_DONO=$(verificador "$(ini_get "$marca_dono" Senha)") QVR_SENHA_PAPEL=$(verificador "$(ini_get "$marca" Senha)") \
    "$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d qvr -q \
    -v ON_ERROR_STOP=1 -v papel="$papel" < "$root/scripts/protecao-loja.sql"
}
migrar() {  # migrar <user> <password>: 0 when the schema is current
  local log=$data/qvr-migrate.log
  # the password in the environment the program takes it from (a BD.ini's Senha, the stations', would
  # win over libpq's PGPASSWORD), never on the command line
  if QVR_SENHA_REINICIO=$2 "$build/src/schema/migrate/qvr-migrate" -ip 127.0.0.1 -pt "$port" -ub "$1" -bd qvr \
       > "$log" 2>&1; then
    # what is not routine: the progress of a migration, a BD.ini written again
    grep -v -e '^Servidor ' -e '^Aguarde\.\.\.Verificando' -e '^Estrutura do banco de dados em dia' "$log" || true
    return 0
  fi
  sed 's/^/  /' "$log" >&2
  echo "O banco de dados local não pôde ser atualizado (acima): o programa tenta de novo ao abrir." >&2
  return 1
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
  marca_dono="$cluster/pg-dono"
  novo=0
  perdida=0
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
    # A data folder lost (another home, the folder removed) beside a cluster that stands: the port is
    # in the cluster's own files, and the stations' password, kept only in the lost marker, is set
    # anew below
    if ! [[ "$port" =~ ^[0-9]+$ ]] && [ ! -f "$marca" ]; then
      port=$(ini_get "$marca_dono" Porta)
      [[ "$port" =~ ^[0-9]+$ ]] || port=$(sed -n 4p "$cluster/postmaster.pid" 2>/dev/null | tr -cd '0-9' || true)
      if [[ "$port" =~ ^[0-9]+$ ]]; then
        perdida=1
        write_marker "" "" "$port" "$cluster"
      fi
    fi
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
      # A restore cut between its two renames leaves the shop's data under another name: said, and no
      # empty database made in its place
      sobras=$("$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d postgres -tAc \
        "SELECT string_agg(datname, ', ' ORDER BY datname DESC) FROM pg_database
         WHERE (datname LIKE 'qvr\_antigo\_%' OR datname = 'qvr_restauracao')
           AND NOT EXISTS (SELECT 1 FROM pg_database WHERE datname = 'qvr')" 2>/dev/null || true)
      if [ -n "$sobras" ]; then
        guardado=$(tr ',' '\n' <<< "$sobras" | tr -d ' ' | grep '^qvr_antigo_' | head -n1 || true)
        {
          echo "O banco de dados da loja (qvr) não existe no servidor local, mas uma restauração interrompida deixou: $sobras."
          if [ -n "$guardado" ]; then
            echo "Os dados da loja de antes da restauração estão em $guardado. Nada foi criado no lugar; para voltar a eles:"
            echo "  $root/scripts/pgcluster.sh psql $cluster $port -d postgres -c 'ALTER DATABASE $guardado RENAME TO qvr'"
          else
            echo "O banco restaurado está em qvr_restauracao. Nada foi criado no lugar; para usá-lo:"
            echo "  $root/scripts/pgcluster.sh psql $cluster $port -d postgres -c 'ALTER DATABASE qvr_restauracao RENAME TO qvr'"
          fi
          echo "e rode de novo o scripts/run.sh."
        } >&2
        exit 1
      fi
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
          if [ "$perdida" -eq 1 ]; then
            echo "A pasta de dados ($data) não tinha o arquivo pg-embutido do banco de dados local em $cluster: a senha" \
              "do usuário \"$papel\" foi gerada de novo e o BD.ini ($bdini) foi escrito. Copie este BD.ini (e a sua" \
              "chave) para as outras estações: as delas ainda têm a senha antiga."
          elif [ "$novo" -ne 1 ]; then
            echo "O banco de dados local agora é usado pelo usuário \"$papel\", sem poderes de" \
              "administrador do servidor; o BD.ini ($bdini) foi atualizado."
          fi
        else
          echo "O banco de dados local não pôde ser passado ao usuário \"$papel\": as estações seguem como antes." >&2
        fi
      elif [ "$("$root/scripts/pgcluster.sh" psql "$cluster" "$port" -d postgres -tAc \
               "SELECT 1 FROM pg_database WHERE datname = 'qvr'" 2>/dev/null || true)" != 1 ]; then
        papel_loja "$senha" || true
      fi
      if [ "$(ini_get "$marca" Usuario)" = "$papel" ]; then
        # an earlier release kept the owner's file beside BD.ini
        if [ -f "$data/pg-dono" ]; then
          if [ -z "$(ini_get "$marca_dono" Senha)" ] && [ -n "$(ini_get "$data/pg-dono" Senha)" ]; then
            write_dono "$(ini_get "$data/pg-dono" Senha)" "$port"
          fi
          rm -f "$data/pg-dono"
          echo "A senha do dono do banco de dados local saiu da pasta de dados ($data) para $marca_dono," \
            "que só a conta do banco de dados local lê."
        fi
        dono_loja
        if protecao_loja; then
          migrar "$dono" "$(ini_get "$marca_dono" Senha)" || true
          protecao_loja || echo "O que a atualização fez no banco de dados local não pôde ser protegido (acima)." >&2
        else
          echo "O banco de dados local não pôde passar ao seu dono (acima): as estações seguem como antes." >&2
          migrar "$papel" "$(ini_get "$marca" Senha)" || true
        fi
      fi
    fi
  fi
fi

# The first user of the embedded database: "admin" with a generated password, printed once and kept
# readable by its owner only in the data folder; the program asks for a new one at the first login.
inicial="$data/usuario-inicial"
if [ -e "$marca" ] && [ ! -e "$inicial" ] && [ "${perdida:-0}" -eq 1 ]; then
  # the shop's users are in the cluster that stood: none is made, so no password is told
  (umask 077; : > "$inicial")
elif [ -e "$marca" ] && [ ! -e "$inicial" ]; then
  senha_inicial=$(head -c 24 /dev/urandom | base64 | LC_ALL=C tr -dc 'A-Za-z0-9' | cut -c1-16)
  (umask 077; printf 'admin\n%s\n' "$senha_inicial" > "$inicial")
  echo "Usuário inicial do sistema: admin, senha: $senha_inicial (guardada em $inicial; troque-a no primeiro login)."
fi
exec "$build/src/app/qvr" "$@"
