#!/usr/bin/env bash
# The crossings that only the compiled tree shows, planted on a small project of the tree's shape
# (its sales library one batch of windows and rules together, as the tree's libraries are) and read
# by tests/camadas/construido.py: it must pass on the project as it is, then name each case planted,
# all at once, each in a target or a file of its own.
# Usage: casos_construidos.sh <repository root> <Qt Widgets library> <Qt SQL library> <Qt Print Support library>
set -euo pipefail
source "$(dirname "$0")/casos_comum.sh"
iniciar "$@"
escrever() { mkdir -p "$(dirname "$p/$1")"; cat > "$p/$1"; }

: | escrever src/platform/vazio.cpp
: | escrever src/fiscal/vazio.cpp
escrever src/shell/banco.h <<'FIM'
#pragma once
inline constexpr int kConexoes = 1;
FIM
escrever src/shell/programa.cpp <<'FIM'
#ifdef COM_FIXTURE
const char* token_csrt_do_teste();
int main() { return token_csrt_do_teste()[0] == 'x'; }
#else
int main() { return 0; }
#endif
FIM
escrever tests/apoio/fixture.cpp <<'FIM'
const char* token_csrt_do_teste() { return "token-de-teste"; }
FIM
escrever src/sales/venda.cpp <<'FIM'
int total_da_venda() { return 100; }
FIM
escrever src/sales/consulta_macro.h <<'FIM'
#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#define LIMPAR_ITENS(db) QSqlQuery(db).exec(QStringLiteral("DELETE FROM itens"))
FIM
escrever src/sales/regras.cpp <<'FIM'
#include <QSqlDatabase>
#include <QSqlQuery>
bool gravar_venda(QSqlDatabase db) { return QSqlQuery(db).exec(QStringLiteral("UPDATE vendas SET total = 1")); }
FIM
escrever src/sales/avisos.cpp <<'FIM'
#include <QMessageBox>
#include <QString>
#ifdef CASOS
using Caixa = QMessageBox;
void avisar_estoque() { Caixa::warning(nullptr, QString(), QStringLiteral("Sem estoque")); }
#endif
QString texto_do_aviso() { return QStringLiteral("Sem estoque"); }
FIM
escrever src/sales/ui/janela.cpp <<'FIM'
#include <QDialog>
#include <QMessageBox>
#include <QSqlDatabase>
#include "sales/consulta_macro.h"
bool gravar_venda(QSqlDatabase db);
class JanelaVenda : public QDialog {
public:
    void gravar();
    void limpar();
    QSqlDatabase db_;
};
void JanelaVenda::gravar()
{
    if (gravar_venda(db_)) QMessageBox::information(this, QString(), QStringLiteral("Venda gravada"));
}
#ifdef CASOS
void JanelaVenda::limpar() { LIMPAR_ITENS(db_); }
#endif
FIM
escrever src/fiscal/fraca.cpp <<'FIM'
[[gnu::weak]] int total_da_venda();
int imposto_da_venda() { return total_da_venda ? total_da_venda() / 10 : 0; }
FIM
escrever src/fiscal/busca.cpp <<'FIM'
#include <dlfcn.h>
int total_por_nome()
{
    auto f = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "_Z14total_da_vendav"));
    return f ? f() : 0;
}
FIM
escrever src/fiscal/invocacao.cpp <<'FIM'
#include <QMetaObject>
#include <QObject>
void listar_venda(QObject* janela) { QMetaObject::invokeMethod(janela, "ListarVenda"); }
FIM
escrever src/fiscal/ferramenta.cpp <<'FIM'
int total_da_venda();
int main() { return total_da_venda() > 0 ? 0 : 1; }
FIM
escrever src/fiscal/fragmento.inc <<'FIM'
#include "shell/banco.h"
FIM
escrever src/fiscal/com_fragmento.cpp <<'FIM'
#include "fragmento.inc"
int conexoes_fiscais() { return kConexoes; }
FIM
escrever src/fiscal/com_gerado.cpp <<'FIM'
#include "precos_gerados.h"
int preco_fiscal() { return kPrecoGerado; }
FIM

escrever CMakeLists.txt <<FIM
cmake_minimum_required(VERSION 3.25)
project(camadas_construidas LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Sql PrintSupport)
include_directories(\${CMAKE_SOURCE_DIR}/src)
# no check of the targets here (cmake/Camadas.cmake refuses a test library by its file at once):
# what is read is the build
foreach(d src/platform src/shell src/sales src/fiscal tests/apoio)
  add_subdirectory(\${d})
endforeach()
FIM
escrever src/platform/CMakeLists.txt <<'FIM'
add_library(qvr_platform STATIC vazio.cpp)
target_link_libraries(qvr_platform PUBLIC Qt6::Core)
FIM
escrever src/shell/CMakeLists.txt <<'FIM'
add_executable(qvr programa.cpp)
if(CASO STREQUAL "casos")
  # a test library by its file
  add_dependencies(qvr qvr_test_apoio)
  target_compile_definitions(qvr PRIVATE COM_FIXTURE)
  target_link_libraries(qvr PRIVATE ${CMAKE_BINARY_DIR}/tests/apoio/libqvr_test_apoio.a)
endif()
FIM
escrever src/sales/CMakeLists.txt <<'FIM'
add_library(qvr_sales STATIC venda.cpp regras.cpp avisos.cpp ui/janela.cpp)
set_target_properties(qvr_sales PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
target_link_libraries(qvr_sales PUBLIC Qt6::Widgets Qt6::Sql)
if(CASO STREQUAL "casos")
  target_compile_definitions(qvr_sales PRIVATE CASOS)
endif()
FIM
escrever src/fiscal/CMakeLists.txt <<'FIM'
add_library(qvr_fiscal STATIC vazio.cpp)
if(CASO STREQUAL "casos")
  add_library(qvr_fiscal_fraca STATIC fraca.cpp)
  add_library(qvr_fiscal_busca STATIC busca.cpp)
  add_library(qvr_fiscal_invocacao STATIC invocacao.cpp)
  target_link_libraries(qvr_fiscal_invocacao PRIVATE Qt6::Core)
  add_executable(qvr-fiscal-ferramenta ferramenta.cpp ${CMAKE_SOURCE_DIR}/src/sales/venda.cpp)
  add_library(qvr_fiscal_fragmento STATIC com_fragmento.cpp)
  # a header written when the build is configured, in the build folder of an area above
  file(WRITE ${CMAKE_BINARY_DIR}/src/sales/gerado/precos_gerados.h "inline constexpr int kPrecoGerado = 3;\n")
  add_library(qvr_fiscal_gerado STATIC com_gerado.cpp)
  target_include_directories(qvr_fiscal_gerado PRIVATE ${CMAKE_BINARY_DIR}/src/sales/gerado)
endif()
FIM
escrever tests/apoio/CMakeLists.txt <<'FIM'
add_library(qvr_test_apoio STATIC fixture.cpp)
FIM

ler() {  # ler <case>: configures, builds and reads the project
  configurar "$1" || { cat "$tmp/saida"; echo "FALHA: o projeto dos casos do build não configurou ($1)." >&2; exit 1; }
  construir
}

ler nenhum || { cat "$tmp/saida"; echo "FALHA: a leitura do build recusou o projeto sem travessias." >&2; exit 1; }
# <case>|<what the refusal must name>
casos=(
  "uma declaração fraca chamando as vendas|qvr_fiscal_fraca: fraca.cpp.o (src/fiscal) usa o que só qvr_sales (src/sales) define"
  "dlsym pelo nome|(fiscal/busca.cpp) busca código pelo nome (dlsym): dlsym"
  "invokeMethod pelo nome|(fiscal/invocacao.cpp) busca código pelo nome (invokeMethod)"
  "código das vendas num programa do fiscal|qvr-fiscal-ferramenta (src/fiscal) compila lendo src/sales/venda.cpp, de src/sales"
  "um .inc que inclui o shell|qvr_fiscal_fragmento (src/fiscal) compila lendo src/shell/banco.h, de src/shell"
  "um cabeçalho gerado na configuração|src/sales/gerado/precos_gerados.h, de src/sales (arquivos lidos)"
  "uma biblioteca de tests/ ligada pelo arquivo|qvr (src/shell) leva código de uma biblioteca de tests/: token_csrt_do_teste()"
  "SQL numa janela por uma macro|a janela JanelaVenda::limpar() (sales/ui/janela.cpp) executa SQL: QSqlQuery::exec(QString const&)"
  "QMessageBox por um using no código sem janela|o código sem janela avisar_estoque() (sales/avisos.cpp) mostra uma caixa: QMessageBox::warning"
)
if ler casos; then
  cat "$tmp/saida"
  echo "FALHA: a leitura do build aceitou os casos plantados." >&2
  exit 1
fi
apontados "$tmp/saida" "${casos[@]}"
echo "A leitura do build recusou os ${#casos[@]} casos plantados."
