#!/usr/bin/env bash
# The check on the targets (cmake/Camadas.cmake) fails the configuration on each crossing: a small
# project of the tree's shape is configured as it is (it must pass) and with each bad link alone.
# Usage: test_alvos.sh <repository root>
set -euo pipefail
raiz=$(cd "${1:?raiz do repositório}" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
p=$tmp/projeto
for d in src/platform src/platform/pg src/fiscal src/banking src/shell src/sales src/orders tests/apoio; do
  mkdir -p "$p/$d"
  : > "$p/$d/vazio.cpp"
done
cat > "$p/CMakeLists.txt" <<FIM
cmake_minimum_required(VERSION 3.25)
project(camadas LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql PrintSupport)
include($raiz/cmake/Camadas.cmake)
foreach(d src/platform src/platform/pg src/fiscal src/banking src/shell src/sales src/orders tests/apoio)
  add_subdirectory(\${d})
endforeach()
qvr_checar_camadas()
FIM
cat > "$p/src/platform/CMakeLists.txt" <<'FIM'
add_library(qvr_platform STATIC vazio.cpp)
target_link_libraries(qvr_platform PUBLIC Qt6::Core PRIVATE Qt6::Widgets)
if(CASO STREQUAL "plataforma_publica")
  target_link_libraries(qvr_platform PUBLIC Qt6::Widgets)
endif()
FIM
cat > "$p/src/platform/pg/CMakeLists.txt" <<'FIM'
add_library(qvr_platform_pg STATIC vazio.cpp)
target_link_libraries(qvr_platform_pg PUBLIC qvr_platform Qt6::Sql)
if(CASO STREQUAL "banco_da_plataforma_com_janela")
  target_link_libraries(qvr_platform_pg PRIVATE Qt6::Widgets)
endif()
FIM
cat > "$p/src/fiscal/CMakeLists.txt" <<'FIM'
add_library(qvr_fiscal_framework STATIC vazio.cpp)
target_link_libraries(qvr_fiscal_framework PUBLIC qvr_platform)
if(CASO STREQUAL "fiscal_widgets")
  target_link_libraries(qvr_fiscal_framework PRIVATE Qt6::Widgets)
elseif(CASO STREQUAL "fiscal_sql_pela_plataforma")
  target_link_libraries(qvr_fiscal_framework PRIVATE qvr_platform_pg)
elseif(CASO STREQUAL "fiscal_shell")
  target_link_libraries(qvr_fiscal_framework PUBLIC qvr_shell)
elseif(CASO STREQUAL "fiscal_print_support")
  target_link_libraries(qvr_fiscal_framework PRIVATE Qt6::PrintSupport)
endif()
FIM
cat > "$p/src/banking/CMakeLists.txt" <<'FIM'
add_library(qvr_banking STATIC vazio.cpp)
target_link_libraries(qvr_banking PUBLIC qvr_platform)
if(CASO STREQUAL "banco_liga_teste")
  target_link_libraries(qvr_banking PRIVATE qvr_test_apoio)
endif()
FIM
cat > "$p/src/shell/CMakeLists.txt" <<'FIM'
add_library(qvr_shell STATIC vazio.cpp)
target_link_libraries(qvr_shell PUBLIC qvr_fiscal_framework qvr_platform_pg Qt6::Widgets)
add_executable(qvr vazio.cpp)
target_link_libraries(qvr PRIVATE qvr_shell)
if(CASO STREQUAL "programa_liga_teste")
  target_link_libraries(qvr PRIVATE qvr_test_apoio)
elseif(CASO STREQUAL "plataforma_no_fiscal")
  target_link_libraries(qvr_platform PRIVATE qvr_fiscal_framework)
endif()
FIM
mkdir -p "$p/tests/camadas"
cp "$raiz/tests/camadas/areas.txt" "$raiz/tests/camadas/excecoes.txt" "$p/tests/camadas/"
cat > "$p/src/sales/CMakeLists.txt" <<'FIM'
add_library(qvr_sales_screen STATIC vazio.cpp)
target_link_libraries(qvr_sales_screen PUBLIC qvr_shell)
if(CASO STREQUAL "vendas_ligam_pedidos")
  target_link_libraries(qvr_sales_screen PUBLIC qvr_orders)
endif()
FIM
cat > "$p/src/orders/CMakeLists.txt" <<'FIM'
add_library(qvr_orders STATIC vazio.cpp)
target_link_libraries(qvr_orders PUBLIC qvr_sales_screen)
FIM
cat > "$p/tests/apoio/CMakeLists.txt" <<'FIM'
add_library(qvr_test_apoio STATIC vazio.cpp)
target_link_libraries(qvr_test_apoio PUBLIC qvr_shell)
FIM

configurar() { rm -rf "$tmp/b"; cmake -S "$p" -B "$tmp/b" -DCASO="$1" > "$tmp/saida" 2>&1; }

if ! configurar nenhum; then
  cat "$tmp/saida"
  echo "FALHA: o projeto sem travessias foi recusado." >&2
  exit 1
fi
# <case>|<what the refusal must name>
casos=(
  "plataforma_publica|qvr_fiscal_framework (src/fiscal) compila com Qt6::Widgets"
  "fiscal_widgets|qvr_fiscal_framework (src/fiscal) compila com Qt6::Widgets"
  "fiscal_sql_pela_plataforma|qvr_fiscal_framework (src/fiscal) compila com Qt6::Sql"
  "fiscal_shell|qvr_fiscal_framework (src/fiscal) compila com qvr_shell, de um andar acima"
  "fiscal_print_support|qvr_fiscal_framework (src/fiscal) compila com Qt6::PrintSupport"
  "banco_liga_teste|qvr_banking liga qvr_test_apoio, um alvo de tests/"
  "programa_liga_teste|qvr liga qvr_test_apoio, um alvo de tests/"
  "banco_da_plataforma_com_janela|qvr_platform_pg (src/platform) compila com Qt6::Widgets"
  "plataforma_no_fiscal|qvr_platform (src/platform) compila com qvr_fiscal_framework, de um andar acima"
  "vendas_ligam_pedidos|qvr_sales_screen (src/sales) liga qvr_orders (src/orders), fora do desenho das áreas"
)
falhas=0
for c in "${casos[@]}"; do
  caso=${c%%|*}
  esperado=${c#*|}
  if configurar "$caso"; then
    echo "FALHA: o caso $caso foi aceito." >&2
    falhas=$((falhas + 1))
  elif ! grep -qF "$esperado" "$tmp/saida"; then
    cat "$tmp/saida"
    echo "FALHA: no caso $caso a recusa não diz \"$esperado\"." >&2
    falhas=$((falhas + 1))
  fi
done
[ "$falhas" -eq 0 ] || exit 1
echo "A verificação dos alvos recusou os ${#casos[@]} casos."
