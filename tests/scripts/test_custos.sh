#!/usr/bin/env bash
# Every test has its recorded cost (tests/custos-ctest.txt): a clean build schedules by it, and a test
# missing there starts last, so that a long one runs alone at the end while the other core idles.
set -uo pipefail
build=$1
custos=$2
testes=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: *//p' | sort -u)
# a tree whose tests cannot be listed is no tree whose tests all have their cost
[ -n "$testes" ] || { echo "Os testes de $build não puderam ser listados." >&2; exit 1; }
faltam=$(comm -23 <(echo "$testes") <(grep -v '^#' "$custos" | awk 'NF == 3 {print $1}' | sort -u))
if [ -n "$faltam" ]; then
  echo "Testes sem custo registrado em $custos (acrescente cada um com o seu tempo, de" \
       "<build>/Testing/Temporary/CTestCostData.txt):" >&2
  echo "$faltam" >&2
  exit 1
fi
