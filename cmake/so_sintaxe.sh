#!/bin/sh
# Compiler launcher of the header check: each unit is compiled for its diagnostics only
# (-fsyntax-only: no code generated, no assembler run) and its empty object is then written, so the
# build tool sees the step done and rebuilds it only when the header or what it includes changes.
# The precompiled header the units share is built as usual.
saida=""
anterior=""
for a in "$@"; do
  [ "$anterior" = "-o" ] && saida=$a
  anterior=$a
done
case "$saida" in
  *.gch|"") exec "$@" ;;
esac
"$@" -fsyntax-only || exit $?
: > "$saida"
