#!/usr/bin/env bash
# The layers, checked over the sources (what the build cannot see by itself):
# - the document libraries (src/fiscal, src/banking) and the platform (src/platform) include no header
#   of the shell, the schema, the program or a business area, no Qt SQL and no Qt Widgets header, in
#   any spelling (<QDialog>, <QtWidgets>, <QtWidgets/QDialog>, <qdialog.h>, "QtWidgets/QDialog"), no
#   header through a "../" path or a macro, and no header of the platform's few window and database
#   units from outside them; the platform includes nothing of src/ outside itself;
# - nothing under src/ includes a header of tests/, however the path is spelled;
# - a business area includes only the areas below it in the house's picture (areas.txt), with no
#   exception;
# - a quoted include with "./" or "../" is judged by the file it reaches (beside the including file
#   first, then from src/, as the compiler finds it), not by its spelling;
# - a window file (under a ui/ folder, or any file that defines a widget: janelas.py) holds no SQL
#   (string literals, raw strings too, any case) and no QSqlQuery.
# Every source file counts (.h .hpp .cpp .cc .cxx .inl .ipp .tpp), comments aside.
# Usage: camadas.sh <src folder> <Qt Widgets header folder>
set -euo pipefail
src=$(cd "${1:?pasta src}" && pwd)
widgets=${2:?pasta dos cabeçalhos do Qt Widgets}
aqui=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$src/../tests" 2>/dev/null && pwd || true)
cd "$src"

# The named exceptions, the one list the build's checks read too (excecoes.txt): a path (file, or
# folder ending in /) relative to src/, what it may include (widgets, sql) and whether its headers
# bring them along ("proprios": the other files of the lower floors do not include them).
excecoes_widgets=()
excecoes_sql=()
cabecalhos_restritos=()
while read -r caminho _ usos cabecalhos _; do
  [[ -z "$caminho" || $caminho == \#* ]] && continue
  if [[ ,$usos, == *,widgets,* ]]; then excecoes_widgets+=("$caminho"); fi
  if [[ ,$usos, == *,sql,* ]]; then excecoes_sql+=("$caminho"); fi
  if [ "$cabecalhos" = proprios ]; then cabecalhos_restritos+=("$caminho"); fi
done < "$aqui/excecoes.txt"
[ ${#excecoes_widgets[@]} -gt 0 ] && [ ${#excecoes_sql[@]} -gt 0 ] && [ ${#cabecalhos_restritos[@]} -gt 0 ] ||
  { echo "tests/camadas/excecoes.txt: a lista das exceções não foi lida." >&2; exit 2; }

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

fontes() {  # fontes <pastas...>: every source file below them, sorted
  find "$@" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' \
    -o -name '*.inl' -o -name '*.ipp' -o -name '*.tpp' \) | sort
}

# The code of the files named on standard input without their comments, as "<file>:<line>:<code>"
# lines (blank lines left out): /* */ blocks and // tails blanked; text inside quotes kept.
sem_comentarios() {
  xargs awk '
    FNR == 1 { bloco = 0 }
    {
      linha = $0; saida = ""
      while (length(linha) > 0) {
        if (bloco) {
          p = index(linha, "*/")
          if (p == 0) { linha = ""; break }
          linha = substr(linha, p + 2); bloco = 0; continue
        }
        a = index(linha, "/*"); b = index(linha, "//")
        if (a > 0 && (b == 0 || a < b)) { saida = saida substr(linha, 1, a - 1) " "; linha = substr(linha, a + 2); bloco = 1; continue }
        if (b > 0) { saida = saida substr(linha, 1, b - 1); linha = ""; break }
        saida = saida linha; linha = ""
      }
      if (saida ~ /[^[:space:]]/) print FILENAME ":" FNR ":" saida
    }'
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
inc='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
re_acima="$inc[\"<]($(IFS='|'; echo "${acima[*]}"))/"
re_fora="$inc[\"<]($(IFS='|'; echo "${fora_platform[*]}"))/"
re_sql="$inc[\"<](QtSql[/\">]|QSql|qsql)"
re_relativo="$inc[\"<][^\">]*\.\./"
re_macro="$inc[^\"<[:space:]]"
re_restrito="$inc[\"<]($(IFS='|'; echo "${cabecalhos_restritos[*]}"))"
# The Widgets classes are the headers of Qt's Widgets folder (both spellings), and the print dialogs
# of Print Support.
nomes=$(cd "$widgets" && ls | grep -E '^Q[A-Za-z]+$' | grep -vx 'QtWidgets\|QtWidgetsDepends\|QtWidgetsVersion' || true)
nomes="$nomes QPrintDialog QPrintPreviewDialog QPrintPreviewWidget QPageSetupDialog QAbstractPrintDialog"
[ -n "$nomes" ] || { echo "Nenhum cabeçalho do Qt Widgets em $widgets" >&2; exit 2; }
minusculos=$(cd "$widgets" && ls | grep -E '^q[a-z0-9_]+\.h$' | sed 's/\.h$//' || true)
minusculos="$minusculos qprintdialog qprintpreviewdialog qprintpreviewwidget qpagesetupdialog qabstractprintdialog"
re_widgets="$inc[\"<](QtWidgets[/\">]|($(echo $nomes | tr ' ' '|'))[\">]|($(echo $minusculos | tr ' ' '|'))\.h[\">])"

falhas=0
relatar() {  # relatar <regra> <linhas "<arquivo>:<linha>:<código>">
  [ -n "$2" ] || return 0
  while IFS= read -r linha; do
    echo "src/$linha  ($1)"
    falhas=$((falhas + 1))
  done <<< "$2"
}
filtrar() {  # filtrar <regex> [<exceções...>]: the lines of $codigo whose code matches, outside the exceptions
  local re=$1 l f
  shift
  grep -E "^[^:]+:[0-9]+:$re" <<< "$codigo" | while IFS= read -r l; do
    f=${l%%:*}
    [ $# -gt 0 ] && excecao "$f" "$@" && continue
    echo "$l"
  done || true
}
inc_c=${inc#^}
re_acima=${re_acima#^}; re_fora=${re_fora#^}; re_sql=${re_sql#^}; re_relativo=${re_relativo#^}
re_macro=${re_macro#^}; re_restrito=${re_restrito#^}; re_widgets=${re_widgets#^}

# A quoted include spelled with "./" or "../" stands for the file it reaches: beside the including
# file, else from src/ (the one include folder of our own), else as spelled beside the file. Its line
# is judged again as "#include "<that path under src/>"" (a path that leaves src/ starts with ../).
resolvidas() {  # lines "<file>:<line>:<code>" on standard input
  local l f c r1 r2 r n
  grep -E "^[^:]+:[0-9]+:$inc_c\"[^\"]*\.\.?/" | while IFS= read -r l; do
    f=${l%%:*}
    [[ $l =~ ^[^:]+:[0-9]+:[^\"]*\"([^\"]+)\" ]] || continue
    c=${BASH_REMATCH[1]}
    r1=$(realpath -m --relative-to=. "$(dirname "$f")/$c")
    r2=$(realpath -m --relative-to=. "$c")
    if [ -e "$r1" ]; then r=$r1; elif [ -e "$r2" ]; then r=$r2; else r=$r1; fi
    n=${l#*:}
    echo "$f:${n%%:*}:#include \"$r\"  (escrito \"$c\")"
  done || true
}

# 1. The lower floors.
arquivos=$(fontes fiscal banking platform)
codigo=$(grep -l . $arquivos | sem_comentarios | grep -E "^[^:]+:[0-9]+:$inc_c" || true)
codigo_resolvido=$(resolvidas <<< "$codigo")
[ -z "$codigo_resolvido" ] || codigo=$(printf '%s\n%s' "$codigo" "$codigo_resolvido")
relatar "camada de cima" "$(filtrar "$re_acima")"
relatar "caminho com ../" "$(filtrar "$re_relativo")"
relatar "inclusão por macro" "$(filtrar "$re_macro")"
relatar "fora de src/platform" "$(filtrar "$re_fora" | grep '^platform/' | grep -vE "^[^:]+:[0-9]+:$re_acima" || true)"
relatar "Qt SQL" "$(filtrar "$re_sql" "${excecoes_sql[@]}")"
relatar "Qt Widgets" "$(filtrar "$re_widgets" "${excecoes_widgets[@]}")"
relatar "janela ou banco da plataforma" "$(filtrar "$re_restrito" "${cabecalhos_restritos[@]}")"
n_baixo=$(echo "$arquivos" | wc -l)

# 2. Nothing of src/ includes a header of tests/: a quoted include that names no file of src/ but one
#    of tests/.
todos=$(fontes .)
todos=${todos//.\//}
tudo=$(echo "$todos" | sem_comentarios)
inclusoes=$(grep -E "^[^:]+:[0-9]+:$inc_c" <<< "$tudo" || true)
inclusoes_resolvidas=$(resolvidas <<< "$inclusoes")
if [ -n "$tests" ]; then
  while IFS= read -r l; do
    f=${l%%:*}
    [[ $l =~ ^[^:]+:[0-9]+:[^\"]*\"([^\"]+)\" ]] || continue
    caminho=${BASH_REMATCH[1]}
    if [[ $caminho == ../tests/* ]]; then
      relatar "cabeçalho de tests/" "$l"
    elif [ ! -e "$caminho" ] && [ ! -e "${f%/*}/$caminho" ] && [ -e "$tests/$caminho" ]; then
      relatar "cabeçalho de tests/" "$l"
    fi
  done <<< "$(grep -E "^[^:]+:[0-9]+:$inc_c\"" <<< "$(printf '%s\n%s' "$inclusoes" "$inclusoes_resolvidas")" || true)"
fi
[ -z "$inclusoes_resolvidas" ] || inclusoes=$(printf '%s\n%s' "$inclusoes" "$inclusoes_resolvidas")

# 3. The business areas climb only down the picture.
declare -A nivel=()
while read -r area n _; do
  [[ -z "$area" || $area == \#* ]] && continue
  nivel[$area]=$n
done < "$aqui/areas.txt"
areas_lidas=0
for f in $todos; do
  a=${f%%/*}
  case $a in platform|fiscal|banking) continue ;; esac
  if [ -z "${nivel[$a]:-}" ]; then
    relatar "área fora de areas.txt" "$f:1:(a área $a não está no desenho das áreas)"
    continue
  fi
  areas_lidas=$((areas_lidas + 1))
done
while IFS= read -r l; do
  [ -n "$l" ] || continue
  f=${l%%:*}
  a=${f%%/*}
  [[ $l =~ ^[^:]+:[0-9]+:[^\"\<]*[\"\<]([a-z_]+)/ ]] || continue
  b=${BASH_REMATCH[1]}
  [ "$b" = "$a" ] && continue
  [ -n "${nivel[$a]:-}" ] && [ -n "${nivel[$b]:-}" ] || continue
  if [ "${nivel[$b]}" -ge "${nivel[$a]}" ]; then
    relatar "área $a → $b fora do desenho (areas.txt)" "$l"
  fi
done <<< "$(grep -vE '^(platform|fiscal|banking)/' <<< "$inclusoes" | grep -E "^[^:]+:[0-9]+:$inc_c[\"<][a-z_]+/" || true)"

# 4. Windows hold no SQL: every file that defines a widget, its literals in any case, raw strings
#    too (janelas.py); the windows still being emptied are the list that only shrinks.
saida_janelas=$(python3 "$aqui/janelas.py" "$src" "$widgets" "$aqui/janelas_com_sql.txt") ||
  { echo "$saida_janelas"; echo "janelas.py falhou." >&2; exit 2; }
janelas=$(sed -n 's/^janelas \([0-9]*\)$/\1/p' <<< "$saida_janelas")
relatar "SQL numa janela (mova os comandos para a classe de regras ao lado)" \
  "$(grep -v '^janelas [0-9]*$' <<< "$saida_janelas" | grep -v '^tests/camadas/' || true)"
while IFS= read -r l; do
  [ -n "$l" ] || continue
  echo "$l  (lista que só diminui)"
  falhas=$((falhas + 1))
done <<< "$(grep '^tests/camadas/' <<< "$saida_janelas" || true)"

if [ "$falhas" -gt 0 ]; then
  echo "$falhas inclusões ou comandos atravessam as camadas (acima). As bibliotecas de documentos e a" \
       "plataforma não conhecem banco, janela nem as áreas de negócio; uma área só inclui as de baixo;" \
       "uma janela não tem SQL." >&2
  exit 1
fi
echo "Camadas em ordem: $n_baixo arquivos de src/fiscal, src/banking e src/platform; $areas_lidas arquivos" \
     "das áreas; $janelas arquivos de janelas, nenhum com SQL fora dos $(grep -c '^[^#[:space:]]' "$aqui/janelas_com_sql.txt")" \
     "da lista que só diminui (janelas_com_sql.txt)."
