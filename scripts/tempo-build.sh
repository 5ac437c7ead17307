#!/usr/bin/env bash
# Times a cold build of the last commit (checked out apart, no ccache) in a temporary folder and prints, for configure, compile,
# link and the test run, the CPU-seconds and the wall time; the ten costliest objects; and the
# CPU-seconds per thousand lines of our code. With --comparar <commit> the same is measured, in the same
# run, for that commit (checked out into a temporary worktree), so a change is read as a ratio.
#
#   ./scripts/tempo-build.sh [--nucleos N] [--jobs N] [--sem-testes] [--comparar <commit>] [--manter]
#
# --nucleos N holds every step to the first N processors (taskset), as a small CI machine would be;
# --jobs defaults to the processors used. --sem-testes skips the test run. --manter keeps the folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

nucleos=""
jobs=""
testes=1
comparar=""
manter=0
while [ $# -gt 0 ]; do
  case "$1" in
    --nucleos) nucleos=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --sem-testes) testes=0; shift ;;
    --comparar) comparar=$2; shift 2 ;;
    --manter) manter=1; shift ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "Opção desconhecida: $1 (veja --help)" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"

prefixo=()
if [ -n "$nucleos" ]; then
  case "$nucleos" in ''|*[!0-9]*) echo "--nucleos espera um número, não \"$nucleos\"" >&2; exit 2 ;; esac
  prefixo=(taskset -c "0-$((nucleos - 1))")
  jobs=${jobs:-$nucleos}
fi
jobs=${jobs:-$(nproc)}

trabalho=$(mktemp -d /tmp/qvr-tempo.XXXXXX)
limpar() {
  if [ "$manter" -eq 0 ]; then
    for f in fontes-base fontes-atual; do
      [ -d "$trabalho/$f" ] && git -C "$root" worktree remove --force "$trabalho/$f" 2>/dev/null || true
    done
    rm -rf "$trabalho"
  else
    echo "Pastas mantidas em $trabalho"
  fi
}
trap limpar EXIT INT TERM

# The launcher every compile and link goes through: it runs the step and appends its CPU-seconds
# (user + system of the step and its children) and its output file to a log.
lancador="$trabalho/lancador.sh"
cat > "$lancador" <<'EOF'
#!/usr/bin/env bash
tipo=$1; log=$2; shift 2
# mold hands its work to a child it does not wait for, whose time "times" would miss: kept in
# this process, the link's CPU-seconds are counted
if [ "$tipo" = ligar ]; then
  for a in "$@"; do
    if [ "$a" = "-fuse-ld=mold" ]; then set -- "$@" -Wl,--no-fork; break; fi
  done
fi
"$@"; rc=$?
saida=""
prev=""
for a in "$@"; do
  if [ "$prev" = "-o" ]; then saida=$a; fi
  prev=$a
done
# times must run in this shell (a pipe or $(...) would ask a fresh subshell, with no children yet)
times > "$log.$$"
t=$(tail -1 "$log.$$")
rm -f "$log.$$"
printf '%s %s %s\n' "$tipo" "$t" "$saida" >> "$log"
exit $rc
EOF
chmod +x "$lancador"

# CPU-seconds of a command run by this shell (its children's user + system time).
segundos_cpu() {
  local antes depois rc=0
  cpu_filhos; antes=$(cat "$trabalho/cpu")
  "$@" || rc=$?
  cpu_filhos; depois=$(cat "$trabalho/cpu")
  awk -v a="$antes" -v b="$depois" 'BEGIN { printf "%.1f", b - a }' > "$trabalho/ultimo-cpu"
  return $rc
}
cpu_filhos() {
  times > "$trabalho/tempos"
  tail -1 "$trabalho/tempos" | awk '{
    s = 0
    for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
    printf "%.3f", s }' > "$trabalho/cpu"
}
agora() { date +%s.%N; }
decorrido() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

medir() { # <rótulo> <fontes> <pasta de build>
  local rotulo=$1 fontes=$2 build=$3 log="$3.passos" t0 t1
  rm -rf "$build"
  : > "$log"
  echo "== $rotulo: configurando em $build"
  t0=$(agora)
  segundos_cpu env CCACHE_DISABLE=1 "${prefixo[@]}" cmake -S "$fontes" -B "$build" -G Ninja \
    -DQVR_CHECAR_CABECALHOS=ON -DCMAKE_CXX_COMPILER_LAUNCHER="$lancador;compilar;$log" -DCMAKE_C_COMPILER_LAUNCHER="$lancador;compilar;$log" \
    -DCMAKE_CXX_LINKER_LAUNCHER="$lancador;ligar;$log" -DCMAKE_C_LINKER_LAUNCHER="$lancador;ligar;$log" >/dev/null
  t1=$(agora)
  local conf_cpu conf_wall
  conf_cpu=$(cat "$trabalho/ultimo-cpu"); conf_wall=$(decorrido "$t0" "$t1")
  # the header check is outside "all" (the test command builds it beside the tests): counted here
  local alvos=(all)
  if ninja -C "$build" -t targets all 2>/dev/null | grep -c '^qvr_cabecalhos:' >/dev/null; then alvos+=(qvr_cabecalhos); fi
  echo "== $rotulo: compilando com $jobs tarefas ${nucleos:+em $nucleos núcleos}"
  t0=$(agora)
  segundos_cpu env CCACHE_DISABLE=1 "${prefixo[@]}" ninja -C "$build" -j "$jobs" "${alvos[@]}" >"$build.saida" 2>&1 || {
    tail -30 "$build.saida"; echo "A compilação de $rotulo falhou (saída em $build.saida)" >&2; exit 1; }
  t1=$(agora)
  local build_cpu build_wall
  build_cpu=$(cat "$trabalho/ultimo-cpu"); build_wall=$(decorrido "$t0" "$t1")
  local teste_cpu="-" teste_wall="-"
  if [ "$testes" -eq 1 ]; then
    echo "== $rotulo: testes"
    t0=$(agora)
    segundos_cpu env QVR_BUILD_DIR="$build" QVR_JOBS="$jobs" "${prefixo[@]}" "$fontes/scripts/test.sh" \
      >"$build.testes" 2>&1 || { tail -30 "$build.testes"; echo "Testes de $rotulo falharam" >&2; }
    t1=$(agora)
    teste_cpu=$(cat "$trabalho/ultimo-cpu"); teste_wall=$(decorrido "$t0" "$t1")
  fi
  local linhas
  linhas=$(find "$fontes/src" "$fontes/tests" "$fontes/bench" -name '*.cpp' -o -name '*.h' -o -name '*.c' |
           xargs cat | wc -l)
  awk -v r="$rotulo" -v cc="$conf_cpu" -v cw="$conf_wall" -v bc="$build_cpu" -v bw="$build_wall" \
      -v tc="$teste_cpu" -v tw="$teste_wall" -v linhas="$linhas" '
    function seg(campo,   p) { split(campo, p, "m"); sub("s", "", p[2]); return p[1] * 60 + p[2] }
    { c = seg($2) + seg($3); if ($1 == "compilar") { comp += c; n++ } else { lig += c; m++ } }
    END {
      printf "\n%s\n", r
      printf "  %-22s %10s %10s\n", "etapa", "CPU (s)", "parede (s)"
      printf "  %-22s %10.1f %10.1f\n", "configuração", cc, cw
      printf "  %-22s %10.1f %10s\n", "compilação (" n " obj.)", comp, "-"
      printf "  %-22s %10.1f %10s\n", "ligação (" m " alvos)", lig, "-"
      printf "  %-22s %10.1f %10.1f\n", "build inteiro", bc, bw
      printf "  %-22s %10s %10s\n", "testes", tc, tw
      printf "  linhas de código: %d; CPU de compilação e ligação por mil linhas: %.2f s\n", linhas, (comp + lig) / (linhas / 1000)
    }' "$log" | tee -a "$trabalho/relatorio"
  echo "  os dez objetos mais caros (CPU s):" | tee -a "$trabalho/relatorio"
  awk '$1 == "compilar" { split($2, a, "m"); sub("s", "", a[2]); split($3, b, "m"); sub("s", "", b[2]);
        printf "%.1f %s\n", a[1] * 60 + a[2] + b[1] * 60 + b[2], $4 }' "$log" |
    sort -rn | awk 'NR <= 10' | sed "s|$build/||; s/^/    /" | tee -a "$trabalho/relatorio"
  echo "$build_cpu" > "$build.cpu"
}

if [ -n "$comparar" ]; then
  git -C "$root" worktree add --detach "$trabalho/fontes-base" "$comparar" >/dev/null
  medir "Base ($comparar)" "$trabalho/fontes-base" "$trabalho/build-base"
fi
# the last commit, checked out apart: edits made while the build runs do not reach it
git -C "$root" worktree add --detach "$trabalho/fontes-atual" HEAD >/dev/null
medir "Árvore atual ($(git -C "$root" rev-parse --short HEAD))" "$trabalho/fontes-atual" "$trabalho/build-atual"

echo
echo "===== Resumo"
cat "$trabalho/relatorio" | grep -v "^    " || true
if [ -n "$comparar" ]; then
  awk -v a="$(cat "$trabalho/build-base.cpu")" -v b="$(cat "$trabalho/build-atual.cpu")" \
    'BEGIN { printf "CPU do build inteiro: atual / base = %.1f / %.1f = %.0f%%\n", b, a, 100 * b / a }'
fi
