#!/usr/bin/env bash
# The check on the targets (cmake/Camadas.cmake) fails the configuration on each crossing: a small
# project of the tree's shape is configured as it is (it must pass) and with each bad link alone.
# Then what the configuration cannot judge (a link through a generator expression, an include folder
# or a source of tests/, a symbol of Qt or of a higher area reached with no include and no link): the
# project is built and tests/camadas/construido.py reads its build tree; it must pass on the project as
# it is and name each case planted.
# Usage: test_alvos.sh <repository root> <Qt Widgets library> <Qt SQL library> <Qt Print Support library>
set -euo pipefail
source "$(dirname "$0")/casos_comum.sh"
iniciar "$@"
pastas="src/platform src/platform/pg src/fiscal src/banking src/shell src/cash src/sales src/orders tests/apoio"
for d in $pastas; do
  mkdir -p "$p/$d"
  : > "$p/$d/vazio.cpp"
done
# the platform's message-box host, an exception of excecoes.txt: its object may use Qt Widgets
cat > "$p/src/platform/messagebox.cpp" <<'FIM'
#include <QMessageBox>
void perguntar() { QMessageBox::about(nullptr, QString(), QString()); }
FIM
# what the planted cases of the build use: a Widgets header in quotes through Qt's root folder, a
# query class the same way, a Widgets symbol and a higher area's function declared by hand
cat > "$p/src/fiscal/janela.cpp" <<'FIM'
#include "QtWidgets/QMessageBox"
void avisar() { QMessageBox::about(nullptr, QString(), QString()); }
FIM
cat > "$p/src/fiscal/sem_cabecalho.cpp" <<'FIM'
class QWidget { public: void show(); };
void mostrar(QWidget* w) { w->show(); }
FIM
cat > "$p/src/banking/consulta.cpp" <<'FIM'
#include "QtSql/QSqlQuery"
bool consultar() { QSqlQuery q; return q.exec(); }
FIM
cat > "$p/src/fiscal/venda.cpp" <<'FIM'
int total_da_venda();
int imposto() { return total_da_venda() / 10; }
FIM
cat > "$p/src/sales/venda.cpp" <<'FIM'
int total_da_venda() { return 100; }
FIM
echo 'int main() { return 0; }' > "$p/src/shell/programa.cpp"
cat > "$p/src/orders/pedido.cpp" <<'FIM'
int pedido_aberto() { return 1; }
FIM
cat > "$p/src/cash/caixa.cpp" <<'FIM'
int pedido_aberto();
int caixa() { return pedido_aberto(); }
FIM
cat > "$p/CMakeLists.txt" <<FIM
cmake_minimum_required(VERSION 3.25)
project(camadas LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql PrintSupport)
include($raiz/cmake/Camadas.cmake)
foreach(d $pastas)
  add_subdirectory(\${d})
endforeach()
qvr_checar_camadas()
FIM
cat > "$p/src/platform/CMakeLists.txt" <<'FIM'
add_library(qvr_platform STATIC vazio.cpp messagebox.cpp)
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
elseif(CASO STREQUAL "construido")
  add_library(qvr_fiscal_ligado STATIC vazio.cpp)
  target_link_libraries(qvr_fiscal_ligado PRIVATE $<LINK_ONLY:qvr_sales_screen>)
  add_library(qvr_fiscal_nfe STATIC janela.cpp)
  target_link_libraries(qvr_fiscal_nfe PUBLIC qvr_platform)
  add_library(qvr_fiscal_simbolo STATIC sem_cabecalho.cpp)
  add_library(qvr_fiscal_imposto STATIC venda.cpp)
endif()
FIM
cat > "$p/src/banking/CMakeLists.txt" <<'FIM'
add_library(qvr_banking STATIC vazio.cpp)
target_link_libraries(qvr_banking PUBLIC qvr_platform)
if(CASO STREQUAL "banco_liga_teste")
  target_link_libraries(qvr_banking PRIVATE qvr_test_apoio)
elseif(CASO STREQUAL "construido")
  add_library(qvr_banking_consulta STATIC consulta.cpp)
  target_link_libraries(qvr_banking_consulta PUBLIC qvr_platform)
endif()
FIM
cat > "$p/src/shell/CMakeLists.txt" <<'FIM'
add_library(qvr_shell STATIC vazio.cpp)
target_link_libraries(qvr_shell PUBLIC qvr_fiscal_framework qvr_platform_pg Qt6::Widgets)
add_executable(qvr programa.cpp)
target_link_libraries(qvr PRIVATE qvr_shell)
if(CASO STREQUAL "programa_liga_teste")
  target_link_libraries(qvr PRIVATE qvr_test_apoio)
elseif(CASO STREQUAL "programa_liga_arquivo_de_teste")
  target_link_libraries(qvr PRIVATE ${CMAKE_BINARY_DIR}/tests/apoio/libqvr_test_apoio.a)
elseif(CASO STREQUAL "plataforma_no_fiscal")
  target_link_libraries(qvr_platform PRIVATE qvr_fiscal_framework)
endif()
FIM
cat > "$p/src/sales/CMakeLists.txt" <<'FIM'
add_library(qvr_sales_screen STATIC vazio.cpp venda.cpp)
target_link_libraries(qvr_sales_screen PUBLIC qvr_shell)
if(CASO STREQUAL "vendas_ligam_pedidos")
  target_link_libraries(qvr_sales_screen PUBLIC qvr_orders)
elseif(CASO STREQUAL "construido")
  add_library(qvr_sales_apoio STATIC vazio.cpp)
  target_include_directories(qvr_sales_apoio PRIVATE ${CMAKE_SOURCE_DIR}/tests/apoio)
  add_library(qvr_sales_fonte STATIC ${CMAKE_SOURCE_DIR}/tests/apoio/vazio.cpp)
endif()
FIM
cat > "$p/src/orders/CMakeLists.txt" <<'FIM'
add_library(qvr_orders STATIC vazio.cpp pedido.cpp)
target_link_libraries(qvr_orders PUBLIC qvr_sales_screen)
FIM
cat > "$p/src/cash/CMakeLists.txt" <<'FIM'
add_library(qvr_cash STATIC vazio.cpp)
target_link_libraries(qvr_cash PUBLIC qvr_shell)
if(CASO STREQUAL "construido")
  add_library(qvr_cash_pedidos STATIC vazio.cpp)
  target_link_libraries(qvr_cash_pedidos PRIVATE $<BUILD_INTERFACE:qvr_orders>)
  add_library(qvr_cash_simbolo STATIC caixa.cpp)
endif()
FIM
cat > "$p/tests/apoio/CMakeLists.txt" <<'FIM'
add_library(qvr_test_apoio STATIC vazio.cpp)
target_link_libraries(qvr_test_apoio PUBLIC qvr_shell)
FIM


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
  "programa_liga_arquivo_de_teste|qvr liga $tmp/b/tests/apoio/libqvr_test_apoio.a, um arquivo de tests/"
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

# What was built, on the project as it is (its exception uses Qt Widgets) and with every case below
# planted at once, each in a target of its own: the check must pass, then name each.
configurar nenhum
if ! construir; then
  cat "$tmp/saida"
  echo "FALHA: a leitura do build recusou o projeto sem travessias." >&2
  exit 1
fi
# <case>|<what the refusal must name>
construidos=(
  "o caixa liga os pedidos por \$<BUILD_INTERFACE:...>|qvr_cash_pedidos (src/cash) depende de qvr_orders (src/orders), fora do desenho das áreas"
  "o fiscal liga as vendas por \$<LINK_ONLY:...>|qvr_fiscal_ligado (src/fiscal) depende de qvr_sales_screen (src/sales), de um andar acima"
  "uma pasta de inclusão de tests/|qvr_sales_apoio (src/sales) compila com a pasta $p/tests/apoio"
  "uma fonte de tests/|qvr_sales_fonte (src/sales) compila $p/tests/apoio/vazio.cpp, de tests/"
  "\"QtWidgets/QMessageBox\" entre aspas no fiscal|qvr_fiscal_nfe: janela.cpp.o (src/fiscal) usa Qt Widgets: QMessageBox::about"
  "um símbolo do Qt Widgets sem cabeçalho|qvr_fiscal_simbolo: sem_cabecalho.cpp.o (src/fiscal) usa Qt Widgets: QWidget::show()"
  "\"QtSql/QSqlQuery\" entre aspas no banco|qvr_banking_consulta: consulta.cpp.o (src/banking) usa Qt SQL: "
  "o fiscal chamando as vendas sem incluir nem ligar|qvr_fiscal_imposto: venda.cpp.o (src/fiscal) usa o que só qvr_sales_screen (src/sales) define"
  "o caixa chamando os pedidos sem incluir nem ligar|qvr_cash_simbolo: caixa.cpp.o (src/cash) usa o que só qvr_orders (src/orders) define"
)
configurar construido || { cat "$tmp/saida"; echo "FALHA: o projeto dos casos do build não configurou." >&2; exit 1; }
if construir; then
  cat "$tmp/saida"
  echo "FALHA: a leitura do build aceitou os casos plantados." >&2
  exit 1
fi
apontados "$tmp/saida" "${construidos[@]}"
echo "A verificação dos alvos recusou os ${#casos[@]} casos da configuração e os ${#construidos[@]} do build."
