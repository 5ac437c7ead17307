# What the checks' planted-case scripts share (sourced by test_alvos.sh and casos_construidos.sh):
# the small project in $p, built in $tmp/b, read with the Qt libraries in ${qt[@]}.

# iniciar <repository root> <Qt Widgets library> <Qt SQL library> <Qt Print Support library>: the
# arguments both scripts take, a scratch folder removed at the end, the project's folder in it
iniciar() {
  raiz=$(cd "${1:?raiz do repositório}" && pwd)
  qt=("${2:?biblioteca do Qt Widgets}" "${3:?biblioteca do Qt SQL}" "${4:?biblioteca do Qt Print Support}")
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  p=$tmp/projeto
  mkdir -p "$p/tests/camadas"
  cp "$raiz"/tests/camadas/{areas.txt,excecoes.txt,buscas.txt,caixas_fora_das_janelas.txt} "$p/tests/camadas/"
}

# pedir_modelo <build folder>: the build tree asks CMake for its model of the targets, as
# scripts/build.sh does, before it is configured
pedir_modelo() {
  mkdir -p "$1/.cmake/api/v1/query"
  : > "$1/.cmake/api/v1/query/codemodel-v2"
}

# apontados <output> <"case|what the refusal must name">...: fails (showing the output) unless the
# build reading named every case
apontados() {
  local saida=$1 c faltam=0
  shift
  for c in "$@"; do
    if ! grep -qF "${c#*|}" "$saida"; then
      echo "FALHA: a leitura do build não apontou o caso \"${c%%|*}\" (esperado: ${c#*|})." >&2
      faltam=$((faltam + 1))
    fi
  done
  [ "$faltam" -eq 0 ] || { cat "$saida"; return 1; }
}

# configurar <case>: the project configured afresh with that case
configurar() {
  rm -rf "$tmp/b"
  pedir_modelo "$tmp/b"
  cmake -S "$p" -B "$tmp/b" -G Ninja -DCASO="$1" > "$tmp/saida" 2>&1
}

# construir: builds the configured project and reads it (construido.py's output in $tmp/saida)
construir() {
  cmake --build "$tmp/b" > "$tmp/saida" 2>&1 || { cat "$tmp/saida"; echo "FALHA: o projeto não compilou." >&2; exit 1; }
  python3 "$raiz/tests/camadas/construido.py" "$tmp/b" "${qt[@]}" > "$tmp/saida" 2>&1
}
