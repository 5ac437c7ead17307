#!/usr/bin/env bash
# The layering check fails on each way of crossing a layer: on a copy of src/, the cases below are
# planted, each in a file of its own, and the check must name every one (and pass on the copy as it
# is, and on includes inside comments).
# With the Qt libraries, the cases only the compiled tree shows follow, on a small project built for
# them (casos_construidos.sh).
# Usage: test_camadas.sh <src folder> <Qt Widgets header folder> [<Qt Widgets, Qt SQL and Qt Print Support libraries>]
set -euo pipefail
src=$(cd "${1:?pasta src}" && pwd)
widgets=${2:?pasta dos cabeçalhos do Qt Widgets}
shift 2
aqui=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -r "$src" "$tmp/src"
mkdir -p "$tmp/tests/fiscal/cte/fixtures"
cp "$src/../tests/fiscal/cte/fixtures/cte_fixtures.h" "$tmp/tests/fiscal/cte/fixtures/"

checar() { bash "$aqui/camadas.sh" "$tmp/src" "$widgets" > "$tmp/saida" 2>&1; }

# The intact copy, with a file whose comments name upper headers (no include), in one run of the
# check (a run reads the whole tree): both pass.
comentario=fiscal/framework/plantado_comentario.cpp
printf '// #include "shell/bancodados.h"\n/* #include <QDialog> */\n' > "$tmp/src/$comentario"
if ! checar; then
  cat "$tmp/saida"
  if grep -q "src/$comentario:" "$tmp/saida"; then
    echo "FALHA: uma inclusão dentro de um comentário foi contada." >&2
  else
    echo "FALHA: a verificação recusa a cópia intacta de src/." >&2
  fi
  exit 1
fi

# <case name>|<file under src/, created for the case>|<its text>
casos=(
  "área de cima no fiscal|fiscal/framework/plantado.cpp|#include \"shell/bancodados.h\""
  "área de negócio no banco|banking/core/plantado.h|#include \"sales/screen/venda_aberta.h\""
  "janela no fiscal|fiscal/framework/plantado.cpp|#include <QDialog>"
  "consulta no fiscal|fiscal/framework/plantado.cpp|#include <QSqlQuery>"
  "plataforma incluindo o fiscal|platform/plantado.cpp|#include \"fiscal/framework/dfeutil.h\""
  "módulo Widgets inteiro|fiscal/framework/plantado.cpp|#include <QtWidgets>"
  "módulo Sql inteiro|banking/core/plantado.cpp|#include <QtSql>"
  "cabeçalho minúsculo do Qt|fiscal/framework/plantado.cpp|#include <qdialog.h>"
  "caminho com ../|fiscal/framework/plantado.cpp|#include \"../../shell/bancodados.h\""
  "arquivo .inl|fiscal/framework/plantado.inl|#include \"shell/bancodados.h\""
  "inclusão por macro|fiscal/framework/plantado.cpp|#define CABECALHO \"shell/bancodados.h\"
#include CABECALHO"
  "janela pela plataforma|fiscal/framework/plantado.cpp|#include \"platform/report/ui/janelas.h\""
  "banco pela plataforma|fiscal/framework/plantado.cpp|#include \"platform/pg/pgdireto.h\""
  "janela na camada do banco|platform/pg/plantado.cpp|#include <QDialog>"
  "vendas incluindo o programa|sales/plantado.cpp|#include \"app/principal.h\""
  "src incluindo tests|products/plantado.cpp|#include \"fiscal/cte/fixtures/cte_fixtures.h\""
  "área fora do desenho|registries/plantado.cpp|#include \"orders/tables/mesa.h\""
  "o caixa subindo à venda|cash/recebimento/plantado.cpp|#include \"sales/payment/pagamento_aberto.h\""
  "SQL numa janela|registries/ui/plantado.cpp|static const char *k = \"SELECT codigo FROM clientes\";"
  "QSqlQuery numa janela|sales/screen/ui/plantado.cpp|#include \"platform/pg/pgdireto.h\"
void f() { QSqlQuery q; }"
  "cabeçalho do fiscal com ../|fiscal/framework/plantado.h|#pragma once
#include \"../../shell/bancodados.h\""
  "QSqlQuery por macro|fiscal/framework/plantado.cpp|#define CONSULTA <QSqlQuery>
#include CONSULTA"
  "SQL num texto cru numa janela|registries/ui/plantado.cpp|static const char* k = R\"sql(
    SELECT codigo FROM clientes
)sql\";"
  "tests/ por ../../../tests/|products/entrada/plantado.cpp|#include \"../../../tests/fiscal/cte/fixtures/cte_fixtures.h\""
  "Widgets entre aspas na NF-e|fiscal/nfe/plantado.cpp|#include \"QtWidgets/QMessageBox\""
  "SQL entre aspas no banco|banking/core/plantado.cpp|#include \"QtSql/QSqlQuery\""
  "vendas por ./ no fiscal|fiscal/framework/plantado.cpp|#include \"./sales/screen/venda_aberta.h\""
  "pedidos por ../ no caixa|cash/plantado.cpp|#include \"../orders/tables/mesa.h\""
  "SQL minúsculo numa janela|sales/screen/ui/plantado.cpp|void f(Consulta& q) { q.prepare(\"select codigo from produtos where codigo = :p\"); }"
  "diálogo fora de ui/ com DELETE|orders/plantado.cpp|#include <QDialog>
class DlgPlantado : public QDialog { void apagar(); };
void DlgPlantado::apagar() { PgDireto::exec(\"delete from pedidos where codigo = 1\"); }"
)
# Every case planted at once, each in a file of its own: the check must fail and name each file.
falhas=0
i=0
for c in "${casos[@]}"; do
  resto=${c#*|}
  arquivo=${resto%%|*}
  arquivo=${arquivo/plantado/plantado$i}
  i=$((i + 1))
  mkdir -p "$(dirname "$tmp/src/$arquivo")"
  printf '%s\n' "${resto#*|}" > "$tmp/src/$arquivo"
done
if checar; then
  echo "FALHA: a verificação aceitou os casos plantados." >&2
  exit 1
fi
i=0
for c in "${casos[@]}"; do
  nome=${c%%|*}
  resto=${c#*|}
  arquivo=${resto%%|*}
  arquivo=${arquivo/plantado/plantado$i}
  i=$((i + 1))
  if ! grep -q "src/$arquivo:" "$tmp/saida"; then
    echo "FALHA: a verificação não apontou o caso \"$nome\" ($arquivo)." >&2
    falhas=$((falhas + 1))
  fi
  rm -f "$tmp/src/$arquivo"
done
[ "$falhas" -eq 0 ] || { cat "$tmp/saida"; exit 1; }
# the commented file stood beside the planted cases too: named by none of them
if grep -q "src/$comentario:" "$tmp/saida"; then
  cat "$tmp/saida"
  echo "FALHA: uma inclusão dentro de um comentário foi contada." >&2
  exit 1
fi
echo "A verificação das camadas recusou os ${#casos[@]} casos plantados."
if [ $# -gt 0 ]; then
  bash "$aqui/casos_construidos.sh" "$src/.." "$@"
fi
