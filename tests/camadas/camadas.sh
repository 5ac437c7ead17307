#!/usr/bin/env bash
# The layers, checked over the sources: the document libraries (src/fiscal, src/banking) and the
# platform (src/platform) include no header of the shell, the schema, the program or a business
# area, no Qt SQL and no Qt Widgets header; the platform includes nothing of src/ outside itself.
# The few platform units that are a database or window stand-in by design are named below.
# Usage: camadas.sh <src folder> <Qt Widgets header folder>
set -euo pipefail
src=${1:?pasta src}
widgets=${2:?pasta dos cabeçalhos do Qt Widgets}
cd "$src"

# Named exceptions: a path (file, or folder ending in /) relative to src/, with why.
excecoes_widgets=(
  platform/report/ui/        # the report engine's preview window
  platform/messagebox.cpp    # the message-box host every question goes through
  platform/printers.cpp      # the printer stand-in's printer choice dialog
  platform/report/saida.cpp  # a report's output asks whether a window can open at all
)
excecoes_sql=(
  platform/pg/                 # the libpq layer under the program's Qt SQL connections
  platform/acesso/             # the user-access component keeps its own tables
  platform/report/relatorio.cpp  # a report's data view over a query the caller ran
)

excecao() {  # excecao <arquivo> <lista...>
  local f=$1 e
  shift
  for e in "$@"; do
    case $e in
      */) [[ $f == "$e"* ]] && return 0 ;;
      *) [[ $f == "$e" ]] && return 0 ;;
    esac
  done
  return 1
}

# Every folder of src/ but the lower floors is above them.
acima=()
for d in */; do
  d=${d%/}
  case $d in platform|fiscal|banking) ;; *) acima+=("$d") ;; esac
done
fora_platform=()
for d in */; do
  d=${d%/}
  [ "$d" = platform ] || fora_platform+=("$d")
done
re_acima="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(IFS='|'; echo "${acima[*]}"))/"
re_fora="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(IFS='|'; echo "${fora_platform[*]}"))/"
re_sql='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtSql/|QSql)'
# The Widgets classes are the headers of Qt's Widgets folder, and the print dialogs of Print Support.
nomes=$(cd "$widgets" && ls | grep -E '^Q[A-Za-z]+$' | grep -vx 'QtWidgets\|QtWidgetsDepends\|QtWidgetsVersion' || true)
nomes="$nomes QPrintDialog QPrintPreviewDialog QPrintPreviewWidget QPageSetupDialog QAbstractPrintDialog"
[ -n "$nomes" ] || { echo "Nenhum cabeçalho do Qt Widgets em $widgets" >&2; exit 2; }
re_widgets="^[[:space:]]*#[[:space:]]*include[[:space:]]*<(QtWidgets/|($(echo $nomes | tr ' ' '|'))>)"

falhas=0
relatar() {  # relatar <regra> <saída do grep>
  [ -n "$2" ] || return 0
  while IFS= read -r linha; do
    echo "src/$linha  ($1)"
    falhas=$((falhas + 1))
  done <<< "$2"
}

arquivos=$(find fiscal banking platform -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
for f in $arquivos; do
  relatar "camada de cima" "$(grep -HnE "$re_acima" "$f" || true)"
  case $f in
    platform/*) relatar "fora de src/platform" "$(grep -HnE "$re_fora" "$f" | grep -vE "$re_acima" || true)" ;;
  esac
  excecao "$f" "${excecoes_sql[@]}" || relatar "Qt SQL" "$(grep -HnE "$re_sql" "$f" || true)"
  excecao "$f" "${excecoes_widgets[@]}" || relatar "Qt Widgets" "$(grep -HnE "$re_widgets" "$f" || true)"
done

if [ "$falhas" -gt 0 ]; then
  echo "$falhas inclusões atravessam as camadas (acima). As bibliotecas de documentos e a plataforma não" \
       "conhecem banco, janela nem as áreas de negócio." >&2
  exit 1
fi
echo "Camadas em ordem: $(echo "$arquivos" | wc -l) arquivos de src/fiscal, src/banking e src/platform."
