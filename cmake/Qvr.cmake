# Helpers shared by every folder of the build.

set(QVR_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# qvr_add_library(<target> [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# A static library of every .cpp of the calling folder and of its ui/ subfolder. DEPS reach its users
# too (headers and links); PRIVATE_DEPS only its own sources (its users link them, never include them).
function(qvr_add_library target)
  cmake_parse_arguments(A "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(${target} STATIC ${srcs} ${hdrs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QVR_WARNINGS})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  if(A_PRIVATE_DEPS)
    target_link_libraries(${target} PRIVATE ${A_PRIVATE_DEPS})
  endif()
endfunction()

# qvr_add_test(<name> SOURCES <files...> [LIBS <targets...>] [DB] [GUI] [PROTEGIDA] [PROGRAMA <program>])
# One CTest test over GoogleTest cases. DB: the test gets a fresh database of its own, cloned from the
# template the migration built. GUI: a QApplication (offscreen under CI). Without PROGRAMA the test is
# a program of its own; with PROGRAMA the sources join that program (one link for many tests of one
# library), and the test runs it with a filter on the suites its own sources declare. <name> is then a
# target that the program depends on, so add_dependencies(<name> ...) still works. PROTEGIDA: GUI
# with the program's own application object (shell::AplicacaoProtegida, the event loop's catch).
function(qvr_add_test name)
  cmake_parse_arguments(A "DB;GUI;PROTEGIDA" "PROGRAMA" "SOURCES;LIBS" ${ARGN})
  if(A_PROTEGIDA)
    set(A_GUI ON)
  endif()
  set(fontes)
  foreach(f IN LISTS A_SOURCES)
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND fontes ${abs})
  endforeach()
  if(A_PROGRAMA)
    set(prog ${A_PROGRAMA})
  else()
    set(prog ${name})
  endif()
  if(A_GUI)
    set(gui ON)
  else()
    set(gui OFF)
  endif()
  if(NOT TARGET ${prog})
    add_executable(${prog} ${fontes})
    set_target_properties(${prog} PROPERTIES QVR_TESTE ON QVR_GUI ${gui})
    target_compile_options(${prog} PRIVATE ${QVR_WARNINGS})
    if(A_PROTEGIDA)
      target_link_libraries(${prog} PRIVATE qvr_test_main_protegida)
    elseif(A_GUI)
      target_link_libraries(${prog} PRIVATE qvr_test_main_gui)
    else()
      target_link_libraries(${prog} PRIVATE qvr_test_main)
    endif()
  else()
    get_target_property(gui_prog ${prog} QVR_GUI)
    if(NOT gui_prog STREQUAL gui)
      message(FATAL_ERROR "${name}: o programa de testes ${prog} é GUI=${gui_prog}, este teste GUI=${gui}")
    endif()
    target_sources(${prog} PRIVATE ${fontes})
  endif()
  target_link_libraries(${prog} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${prog} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(A_PROGRAMA)
    _qvr_suites_gtest("${fontes}" suites)
    if(NOT suites)
      message(FATAL_ERROR "${name}: nenhum TEST/TEST_F/TEST_P nas fontes ${A_SOURCES}")
    endif()
    # A suite declared by two tests of one program would run twice, or clash: refused here.
    get_target_property(vistas ${prog} QVR_SUITES)
    foreach(su IN LISTS suites)
      if(vistas AND "${su}" IN_LIST vistas)
        message(FATAL_ERROR "${name}: a suíte ${su} já está em outro teste do programa ${prog}")
      endif()
    endforeach()
    if(vistas)
      list(APPEND vistas ${suites})
    else()
      set(vistas ${suites})
    endif()
    set_target_properties(${prog} PROPERTIES QVR_SUITES "${vistas}")
    set(filtro)
    foreach(su IN LISTS suites)
      list(APPEND filtro "${su}.*" "*/${su}.*" "${su}/*" "*/${su}/*")
    endforeach()
    list(JOIN filtro ":" filtro)
    add_custom_target(${name})
    add_dependencies(${prog} ${name})
    add_test(NAME ${name} COMMAND ${prog} --gtest_filter=${filtro})
  else()
    add_test(NAME ${name} COMMAND ${prog})
  endif()
  set(envs "QT_QPA_PLATFORM=offscreen" "QVR_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QVR_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(A_DB)
    list(APPEND envs "QVR_TEST_NEEDS_DB=1")
    set_tests_properties(${name} PROPERTIES LABELS db)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${envs}" TIMEOUT 900)
endfunction()

# The GoogleTest suites that <fontes> declare (TEST, TEST_F, TEST_P, TYPED_TEST, TYPED_TEST_P).
function(_qvr_suites_gtest fontes saida)
  set(suites)
  foreach(f IN LISTS fontes)
    file(STRINGS ${f} linhas REGEX "^[ \t]*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)[ \t]*\\([ \t]*[A-Za-z_0-9]+")
    foreach(l IN LISTS linhas)
      string(REGEX REPLACE "^[ \t]*[A-Z_]+[ \t]*\\([ \t]*([A-Za-z_0-9]+).*" "\\1" su "${l}")
      list(APPEND suites ${su})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${saida} ${suites} PARENT_SCOPE)
endfunction()

# ---------------------------------------------------------------------------------------------------
# Build speed. Every target of src/, tests/ and bench/ is set up once, after the whole tree is read
# (qvr_acelerar_build at the end of the top CMakeLists.txt), so a folder's CMakeLists.txt stays plain:
#  - precompiled headers of stable outside headers only (the standard library, Qt, libxml2 and, for
#    the test programs, GoogleTest), compiled twice in the whole tree and reused by every target;
#    our own headers never go in, so a change in our code rebuilds only what includes it;
#  - unity batches: a library is one batch of all its sources (QVR_UNITY_BATCH 0; the nine
#    libraries that had two or three batches of sixteen took 13 % less CPU as one, measured cold and
#    alternated twice), and so is a test program (QVR_UNITY_BATCH_TESTES 0): its sources share the
#    headers of the libraries it tests, so the programs that had two or three batches take a quarter
#    less CPU as one; the tree still has about two hundred objects for the cores to share;
#  - the fastest linker the machine has (mold, then lld, else the default).
# A target opts out with the property QVR_SEM_PCH or QVR_SEM_UNITY; QVR_PCH=OFF / QVR_UNITY=OFF turn
# either off for the whole build (the header check never batches and takes its own precompiled header).
# Measured on today's tree, with the batches on: the precompiled header takes a quarter off the
# libraries' units and two fifths off the test programs' (sampled units compiled with and without), so
# both are on by default. The header check runs when asked for (-DQVR_CHECAR_CABECALHOS=ON): the test
# command asks for it.
option(QVR_PCH "Cabeçalhos pré-compilados" ON)
option(QVR_PCH_TESTES "Cabeçalhos pré-compilados nos programas de teste" ON)
option(QVR_CHECAR_CABECALHOS "Compila cada cabeçalho de src/ sozinho" OFF)
option(QVR_CABECALHOS_PCH "A verificação de cabeçalhos usa a biblioteca padrão pré-compilada" ON)
option(QVR_UNITY "Compilação em lotes (unity build)" ON)
set(QVR_UNITY_BATCH 0 CACHE STRING "Fontes por lote das bibliotecas (0: a biblioteca inteira)")
set(QVR_UNITY_BATCH_TESTES 0 CACHE STRING "Fontes por lote dos programas de teste (0: o programa inteiro)")
set(QVR_LINKER "auto" CACHE STRING "Ligador: auto, mold, lld ou padrao")

if(QVR_LINKER STREQUAL "auto")
  set(_qvr_ligador "")
  foreach(l mold lld)
    find_program(_qvr_ld_${l} NAMES ld.${l} ${l})
    if(_qvr_ld_${l})
      include(CheckLinkerFlag)
      check_linker_flag(CXX "-fuse-ld=${l}" QVR_LIGADOR_${l})
      if(QVR_LIGADOR_${l})
        set(_qvr_ligador ${l})
        break()
      endif()
    endif()
  endforeach()
elseif(QVR_LINKER STREQUAL "padrao")
  set(_qvr_ligador "")
else()
  set(_qvr_ligador ${QVR_LINKER})
endif()
if(_qvr_ligador)
  add_link_options(-fuse-ld=${_qvr_ligador})
  message(STATUS "Ligador: ${_qvr_ligador}")
endif()

# What the header check takes precompiled: the standard library and Qt's value classes; for the
# headers above the lower floors also the widget, the dialog and the connection most of them declare
# or take (a fifth less CPU for the check: 174 to 178 CPU-seconds against 223 to 228, alternated
# twice; more of Qt Widgets made it slower again, every unit loading the larger header).
set(QVR_CABECALHOS_PCH_LISTA
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
  <map> <memory> <mutex> <optional> <set> <stdexcept> <string> <string_view> <utility> <variant>
  <vector> <QByteArray> <QDate> <QDateTime> <QHash> <QList> <QMap> <QString> <QStringList>
  <QVariant>)
set(QVR_CABECALHOS_PCH_LISTA_CIMA ${QVR_CABECALHOS_PCH_LISTA} <QWidget> <QDialog> <QSqlDatabase> <QSqlQuery>)

# The outside headers most units include, in one list shared by both precompiled headers.
set(QVR_PCH_CABECALHOS
  <algorithm> <atomic> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <exception>
  <functional> <map> <memory> <mutex> <optional> <stdexcept> <string> <thread> <utility> <vector>
  <QByteArray> <QBuffer> <QCoreApplication> <QDate> <QDateTime> <QDir> <QElapsedTimer> <QFile>
  <QFileInfo> <QHash> <QList> <QLocale> <QMap> <QProcess> <QRegularExpression> <QSaveFile> <QSet>
  <QString> <QStringList> <QTemporaryDir> <QThread> <QTimer> <QVariant>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>
  <QImage> <QKeyEvent> <QApplication> <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton>
  <QComboBox> <QHBoxLayout> <QVBoxLayout> <QHeaderView> <QTableView>
  <libxml/parser.h> <libxml/tree.h>)

# Include folders of the modules above without their usage definitions, so that the hosts define only
# what every consumer defines too (QT_CORE_LIB, QT_NO_DEBUG): a macro set differently makes GCC ignore
# a precompiled header.
add_library(qvr_pch_pastas INTERFACE)
foreach(m Gui Widgets Sql)
  target_include_directories(qvr_pch_pastas SYSTEM INTERFACE
    $<TARGET_PROPERTY:Qt6::${m},INTERFACE_INCLUDE_DIRECTORIES>)
endforeach()
target_include_directories(qvr_pch_pastas SYSTEM INTERFACE ${LIBXML2_INCLUDE_DIRS})

# The lower floors (the document libraries and the platform but its few window and database units,
# QVR_CAMADAS_EXCECOES) are built with a precompiled header and include folders of their own, without
# Qt Widgets and Qt SQL: a window or a query there does not compile (cmake/Camadas.cmake).
set(QVR_PCH_CABECALHOS_BAIXO ${QVR_PCH_CABECALHOS})
list(REMOVE_ITEM QVR_PCH_CABECALHOS_BAIXO <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord> <QApplication>
     <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QHBoxLayout> <QVBoxLayout>
     <QHeaderView> <QTableView>)
add_library(qvr_pch_pastas_baixo INTERFACE)
target_include_directories(qvr_pch_pastas_baixo SYSTEM INTERFACE
  $<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES> ${LIBXML2_INCLUDE_DIRS})

function(_qvr_andar_baixo t saida)
  get_target_property(pasta ${t} SOURCE_DIR)
  set(baixo OFF)
  if(pasta MATCHES "^${CMAKE_SOURCE_DIR}/src/(platform|fiscal|banking)(/|$)" AND NOT t IN_LIST QVR_CAMADAS_EXCECOES)
    set(baixo ON)
  endif()
  set(${saida} ${baixo} PARENT_SCOPE)
endfunction()

function(_qvr_pch_hospedeiro nome)
  add_library(${nome} STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/vazio.cpp)
  set_target_properties(${nome} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
  target_link_libraries(${nome} PRIVATE Qt6::Core qvr_pch_pastas ${ARGN})
  target_compile_options(${nome} PRIVATE ${QVR_WARNINGS})
  target_precompile_headers(${nome} PRIVATE ${QVR_PCH_CABECALHOS})
endfunction()

function(_qvr_coletar_alvos pasta saida)
  get_property(alvos DIRECTORY ${pasta} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subpastas DIRECTORY ${pasta} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subpastas)
    _qvr_coletar_alvos(${s} sub)
    list(APPEND alvos ${sub})
  endforeach()
  set(${saida} ${alvos} PARENT_SCOPE)
endfunction()

function(qvr_acelerar_build)
  if(QVR_PCH)
    _qvr_pch_hospedeiro(qvr_pch)
    add_library(qvr_pch_baixo STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/vazio.cpp)
    set_target_properties(qvr_pch_baixo PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
    target_link_libraries(qvr_pch_baixo PRIVATE Qt6::Core qvr_pch_pastas_baixo)
    target_compile_options(qvr_pch_baixo PRIVATE ${QVR_WARNINGS})
    target_precompile_headers(qvr_pch_baixo PRIVATE ${QVR_PCH_CABECALHOS_BAIXO})
  endif()
  if(QVR_PCH OR QVR_PCH_TESTES)
    # built with the test programs' own flags: a header made at another -O is refused by GCC (the
    # __OPTIMIZE__ macro differs) and every unit would parse the headers again after building it
    _qvr_pch_hospedeiro(qvr_pch_testes GTest::gtest)
    target_precompile_headers(qvr_pch_testes PRIVATE <gtest/gtest.h>)
    target_compile_options(qvr_pch_testes PRIVATE -O0 -g0)
  endif()
  _qvr_coletar_alvos(${CMAKE_SOURCE_DIR} alvos)
  _qvr_moc_proprio(moc_proprio)
  if(QVR_CHECAR_CABECALHOS)
    _qvr_checar_cabecalhos("${alvos}")
  endif()
  _qvr_alvo_dos_testes("${alvos}")
  foreach(t IN LISTS alvos)
    if(t MATCHES "^qvr_pch")
      continue()
    endif()
    get_target_property(tipo ${t} TYPE)
    if(NOT tipo MATCHES "^(STATIC_LIBRARY|EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(fontes ${t} SOURCES)
    set(fontes_c ${fontes})
    list(FILTER fontes INCLUDE REGEX "\\.cpp$")
    list(FILTER fontes_c INCLUDE REGEX "\\.c$")
    if(NOT fontes)
      continue()
    endif()
    _qvr_sem_moc(${t})
    get_target_property(automoc ${t} AUTOMOC)
    if(automoc AND moc_proprio)
      set_target_properties(${t} PROPERTIES AUTOMOC_EXECUTABLE ${moc_proprio})
    endif()
    get_target_property(sem_unity ${t} QVR_SEM_UNITY)
    get_target_property(e_teste ${t} QVR_TESTE)
    set(em_lote OFF)
    if(QVR_UNITY AND NOT sem_unity)
      if(e_teste)
        set(lote ${QVR_UNITY_BATCH_TESTES})
      else()
        set(lote ${QVR_UNITY_BATCH})
      endif()
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${lote})
      _qvr_excecoes_fora_do_lote(${t})
      _qvr_moc_no_lote(${t} em_lote)
    endif()
    # The test programs' own code is built unoptimised and without debug information (a fifth less
    # CPU for them); the libraries they test keep the flags they ship with.
    if(e_teste)
      target_compile_options(${t} PRIVATE -O0 -g0)
    endif()
    get_target_property(sem_pch ${t} QVR_SEM_PCH)
    get_target_property(opcoes ${t} COMPILE_OPTIONS)
    # Shared objects built with other code-generation options (the device simulators) and targets
    # with C sources (whose units cannot take the C++ header) go without.
    get_target_property(teste ${t} QVR_TESTE)
    if(teste)
      set(pch_alvo ${QVR_PCH_TESTES})
    else()
      set(pch_alvo ${QVR_PCH})
    endif()
    if(pch_alvo AND NOT sem_pch AND NOT tipo MATCHES "^(SHARED|MODULE)_LIBRARY$"
       AND NOT "${opcoes}" MATCHES "visibility" AND NOT fontes_c)
      _qvr_andar_baixo(${t} baixo)
      if(teste)
        target_precompile_headers(${t} REUSE_FROM qvr_pch_testes)
        target_link_libraries(${t} PRIVATE qvr_pch_pastas)
      elseif(baixo)
        target_precompile_headers(${t} REUSE_FROM qvr_pch_baixo)
        target_link_libraries(${t} PRIVATE qvr_pch_pastas_baixo)
      else()
        target_precompile_headers(${t} REUSE_FROM qvr_pch)
        target_link_libraries(${t} PRIVATE qvr_pch_pastas)
      endif()
      if(NOT em_lote)
        _qvr_moc_sem_pch(${t})
      endif()
    endif()
  endforeach()
endfunction()

# The platform's window and database units (tests/camadas/excecoes.txt) compile outside the batches
# of a target that holds other units too: the symbol check (tests/camadas/construido.py) finds what
# Qt Widgets or Qt SQL each object uses, and an exception's object then holds only the exception.
function(_qvr_excecoes_fora_do_lote t)
  if(NOT t IN_LIST QVR_CAMADAS_EXCECOES)
    return()
  endif()
  get_target_property(fontes ${t} SOURCES)
  get_target_property(pasta ${t} SOURCE_DIR)
  set(dentro)
  set(fora OFF)
  foreach(f IN LISTS fontes)
    if(NOT f MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${pasta})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${abs})
    set(listado OFF)
    foreach(c IN LISTS QVR_CAMADAS_CAMINHOS_${t})
      if(rel STREQUAL c OR (c MATCHES "/$" AND rel MATCHES "^${c}"))
        set(listado ON)
      endif()
    endforeach()
    if(listado)
      list(APPEND dentro ${abs})
    else()
      set(fora ON)
    endif()
  endforeach()
  if(fora AND dentro)
    set_source_files_properties(${dentro} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endfunction()

# The meta-object compiler behind a launcher that hands it only our own include folders
# (cmake/moc_proprio.sh.in); <saida> is empty where Qt's moc is not found, and the targets keep the
# one CMake finds. -DQVR_MOC_PROPRIO=OFF gives moc every folder again.
option(QVR_MOC_PROPRIO "moc reads only the project's own include folders" ON)
function(_qvr_moc_proprio saida)
  set(${saida} "" PARENT_SCOPE)
  if(NOT QVR_MOC_PROPRIO OR NOT TARGET Qt6::moc)
    return()
  endif()
  get_target_property(QVR_MOC_REAL Qt6::moc IMPORTED_LOCATION)
  if(NOT QVR_MOC_REAL)
    get_target_property(QVR_MOC_REAL Qt6::moc LOCATION)
  endif()
  if(NOT QVR_MOC_REAL)
    return()
  endif()
  set(lancador ${CMAKE_BINARY_DIR}/moc_proprio.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/moc_proprio.sh.in ${lancador} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(${saida} ${lancador} PARENT_SCOPE)
endfunction()

# qvr_para_testes: everything of "all" that the test run needs, that is all but the benches. The test
# command builds it first and the benches beside the tests, at the lowest priority, with the header
# check (scripts/test.sh), where the tests leave the processor idle.
function(_qvr_alvo_dos_testes alvos)
  add_custom_target(qvr_para_testes)
  foreach(t IN LISTS alvos)
    get_target_property(pasta ${t} SOURCE_DIR)
    get_target_property(fora ${t} EXCLUDE_FROM_ALL)
    if(pasta MATCHES "^${CMAKE_SOURCE_DIR}/bench(/|$)" OR fora)
      continue()
    endif()
    add_dependencies(qvr_para_testes ${t})
  endforeach()
endfunction()

# The meta-object code of a batched target is compiled inside its last batch instead of in a unit of
# its own: the meta-object unit includes the headers the batch has already parsed and would load the
# precompiled header once more. CMake keeps that unit out of the batches, so the batch takes a
# one-line source that includes it and the unit itself is no longer compiled.
function(_qvr_moc_no_lote t saida)
  set(${saida} OFF PARENT_SCOPE)
  get_target_property(automoc ${t} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  get_target_property(pasta_autogen ${t} AUTOGEN_BUILD_DIR)
  get_target_property(bin ${t} BINARY_DIR)
  if(NOT pasta_autogen)
    set(pasta_autogen ${bin}/${t}_autogen)
  endif()
  set(moc ${pasta_autogen}/mocs_compilation.cpp)
  set(ponte ${bin}/${t}_moc_no_lote.cpp)
  file(CONFIGURE OUTPUT ${ponte} CONTENT "#include \"${moc}\"\n" @ONLY)
  target_sources(${t} PRIVATE ${ponte})
  set_source_files_properties(${ponte} TARGET_DIRECTORY ${t} PROPERTIES SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
  set_source_files_properties(${moc} TARGET_DIRECTORY ${t} PROPERTIES HEADER_FILE_ONLY ON)
  set(${saida} ON PARENT_SCOPE)
endfunction()

# The files the meta-object compiler reads for a target: its own headers, those that share a base
# name with one of its sources, and its sources (a source that defines a QObject includes its .moc).
# <pede_cabecalho> is ON when a header asks for moc, <pede_fonte> when a source does; both are ON
# when a source cannot be read at configure time (generated, or given by an expression).
function(_qvr_pedidos_moc t pede_cabecalho pede_fonte)
  set(${pede_cabecalho} ON PARENT_SCOPE)
  set(${pede_fonte} ON PARENT_SCOPE)
  get_target_property(fontes ${t} SOURCES)
  get_target_property(pasta ${t} SOURCE_DIR)
  set(cabecalhos)
  set(cpps)
  foreach(f IN LISTS fontes)
    if(f MATCHES "\\$<")
      return()
    endif()
    get_filename_component(abs ${f} ABSOLUTE BASE_DIR ${pasta})
    if(abs MATCHES "\\.h$")
      list(APPEND cabecalhos ${abs})
    elseif(abs MATCHES "\\.cpp$")
      if(NOT EXISTS ${abs})
        return()
      endif()
      list(APPEND cpps ${abs})
      string(REGEX REPLACE "\\.cpp$" ".h" irmao ${abs})
      if(EXISTS ${irmao})
        list(APPEND cabecalhos ${irmao})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES cabecalhos)
  set(h_pede OFF)
  foreach(h IN LISTS cabecalhos)
    if(NOT EXISTS ${h})
      return()
    endif()
    file(STRINGS ${h} marcas REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
    if(marcas)
      set(h_pede ON)
      break()
    endif()
  endforeach()
  set(c_pede OFF)
  foreach(c IN LISTS cpps)
    file(STRINGS ${c} marcas REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#[ \t]*include[ \t]*[\"<][^\">]*(\\.moc|moc_[^\">]*)[\">]" LIMIT_COUNT 1)
    if(marcas)
      set(c_pede ON)
      break()
    endif()
  endforeach()
  set(${pede_cabecalho} ${h_pede} PARENT_SCOPE)
  set(${pede_fonte} ${c_pede} PARENT_SCOPE)
endfunction()

# A target whose files ask nothing of moc gets no meta-object step at all (most test programs): the
# step would start a process per target to scan them and compile an empty unit.
function(_qvr_sem_moc t)
  get_target_property(automoc ${t} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  _qvr_pedidos_moc(${t} cabecalho fonte)
  if(NOT cabecalho AND NOT fonte)
    set_target_properties(${t} PROPERTIES AUTOMOC OFF)
  endif()
endfunction()

# A target none of whose headers asks for moc (only a source that includes its .moc) gets an empty
# meta-object unit: loading the precompiled header there would cost more than the unit itself.
function(_qvr_moc_sem_pch t)
  get_target_property(automoc ${t} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  _qvr_pedidos_moc(${t} cabecalho fonte)
  if(cabecalho)
    return()
  endif()
  get_target_property(saida ${t} BINARY_DIR)
  set_source_files_properties(${saida}/${t}_autogen/mocs_compilation.cpp TARGET_DIRECTORY ${t}
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# The header of src/ that <h> includes before anything else (its first line of code after
# "#pragma once", comments aside), or empty. A line of code, a macro or an outside header first, or
# a block comment, leaves it empty: the header then gets a unit of its own.
function(_qvr_primeiro_include h saida)
  set(${saida} "" PARENT_SCOPE)
  file(STRINGS ${h} linhas ENCODING UTF-8 REGEX "^[ \t]*[^ \t/]" LIMIT_COUNT 2)
  list(LENGTH linhas n)
  if(n LESS 2)
    return()
  endif()
  list(GET linhas 0 l0)
  list(GET linhas 1 l1)
  if(NOT l0 MATCHES "^[ \t]*#[ \t]*pragma[ \t]+once[ \t]*$"
     OR NOT l1 MATCHES "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\"[ \t]*(//.*)?$")
    return()
  endif()
  set(inc ${CMAKE_MATCH_1})
  get_filename_component(pasta ${h} DIRECTORY)
  foreach(c ${pasta}/${inc} ${CMAKE_SOURCE_DIR}/src/${inc})
    get_filename_component(c ${c} ABSOLUTE)
    if(EXISTS ${c})
      if(c MATCHES "^${CMAKE_SOURCE_DIR}/src/.*\\.h$")
        set(${saida} ${c} PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

# _qvr_unidades_cabecalhos(<headers> <out>): the units of the header check for <headers>.
function(_qvr_unidades_cabecalhos cabecalhos saida)
  # A header whose first line after "#pragma once" includes another of ours is compiled with that
  # one first, exactly as that one's own unit would compile it: the header's unit checks both, and
  # the included one needs no unit of its own. Each unit holds such a chain, from the header no
  # other one starts with down to the first of the chain, each included twice in its place (a third
  # of the units fewer on today's tree; a header of the chain that does not compile alone still
  # fails, as the first thing of the unit after the precompiled header).
  set(primeiros)
  foreach(h IN LISTS cabecalhos)
    _qvr_primeiro_include(${h} p)
    if(NOT p IN_LIST cabecalhos)
      set(p "")
    endif()
    set(_qvr_primeiro_${h} ${p})
    if(p)
      list(APPEND primeiros ${p})
    endif()
  endforeach()
  set(fontes)
  foreach(h IN LISTS cabecalhos)
    # the chain below the header; where first includes go round in a circle, no chain is taken
    set(cadeia)
    set(c ${h})
    while(c AND NOT c IN_LIST cadeia)
      list(PREPEND cadeia ${c})
      set(c ${_qvr_primeiro_${c}})
    endwhile()
    if(c)
      set(cadeia ${h})
    elseif(h IN_LIST primeiros)
      continue()
    endif()
    set(conteudo "")
    foreach(c IN LISTS cadeia)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${c})
      string(APPEND conteudo "#include \"${rel}\"\n#include \"${rel}\"\n")
    endforeach()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${h})
    string(MAKE_C_IDENTIFIER "${rel}" id)
    set(f ${CMAKE_BINARY_DIR}/cabecalhos/${id}.cpp)
    file(CONFIGURE OUTPUT ${f} CONTENT "${conteudo}" @ONLY)
    list(APPEND fontes ${f})
  endforeach()
  set(${saida} ${fontes} PARENT_SCOPE)
endfunction()

# _qvr_alvo_cabecalhos(<target> <units> <libraries>): the object library of a share of the check.
function(_qvr_alvo_cabecalhos nome fontes bibliotecas lista)
  add_library(${nome} OBJECT ${fontes})
  # Not part of "all": the test command builds it beside the test run (scripts/test.sh).
  set_target_properties(${nome} PROPERTIES AUTOMOC OFF UNITY_BUILD OFF EXCLUDE_FROM_ALL ON)
  # same flags as every unit (a different -O changes __OPTIMIZE__, which would void the header)
  target_compile_options(${nome} PRIVATE ${QVR_WARNINGS})
  target_link_libraries(${nome} PRIVATE ${bibliotecas})
  if(QVR_CABECALHOS_PCH)
    target_precompile_headers(${nome} PRIVATE ${${lista}})
  endif()
  # diagnostics only: no code generated nor assembled for objects nothing uses (a sixth to a
  # quarter of the check's CPU); the launcher writes the empty object the build tool waits for
  set_target_properties(${nome} PROPERTIES CXX_COMPILER_LAUNCHER
    "${CMAKE_SOURCE_DIR}/cmake/so_sintaxe.sh;${CMAKE_CXX_COMPILER_LAUNCHER}")
endfunction()

# The header check: every header of src/ compiled alone, outside any batch, in a unit of its own
# (twice, so that its include guard is checked too): what a header needs of our code it includes
# itself, a batch is never what makes it compile. The headers of the lower floors (the document
# libraries and the platform, but the platform's window and database units of
# tests/camadas/excecoes.txt, read by cmake/Camadas.cmake) are compiled with only
# what those floors build against: no Qt Widgets or Qt SQL folder, so a window or a query there does
# not compile. Parsing the standard library and Qt's value classes again in every unit is most of
# its cost (measured: 3.6 times the CPU), so the units share a precompiled header of just those
# (QVR_CABECALHOS_PCH_LISTA; above the lower floors with QWidget, QDialog, QSqlDatabase and QSqlQuery,
# QVR_CABECALHOS_PCH_LISTA_CIMA); our own headers and every other outside header (the rest of Qt's
# modules, libxml2, libpq) are still checked. -DQVR_CABECALHOS_PCH=OFF checks those few outside headers too,
# at the full cost. The objects are thrown away: nothing links them.
function(_qvr_checar_cabecalhos alvos)
  set(bibliotecas)
  set(bibliotecas_baixo)
  foreach(t IN LISTS alvos)
    get_target_property(tipo ${t} TYPE)
    get_target_property(pasta ${t} SOURCE_DIR)
    if(tipo STREQUAL "STATIC_LIBRARY" AND pasta MATCHES "^${CMAKE_SOURCE_DIR}/src(/|$)")
      list(APPEND bibliotecas ${t})
      if(pasta MATCHES "^${CMAKE_SOURCE_DIR}/src/(platform|fiscal|banking)(/|$)" AND NOT t IN_LIST QVR_CAMADAS_PASSAM)
        list(APPEND bibliotecas_baixo ${t})
      endif()
    endif()
  endforeach()
  file(GLOB_RECURSE cabecalhos CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.h)
  set(baixo ${cabecalhos})
  list(FILTER baixo INCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/(platform|fiscal|banking)/")
  foreach(c IN LISTS QVR_CAMADAS_CABECALHOS_PROPRIOS)
    if(c MATCHES "/$")
      string(REPLACE "." "\\." c "${c}")
      list(FILTER baixo EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/src/${c}")
    else()
      list(REMOVE_ITEM baixo ${CMAKE_SOURCE_DIR}/src/${c})
    endif()
  endforeach()
  set(cima ${cabecalhos})
  list(REMOVE_ITEM cima ${baixo})
  _qvr_unidades_cabecalhos("${baixo}" fontes_baixo)
  _qvr_unidades_cabecalhos("${cima}" fontes_cima)
  _qvr_alvo_cabecalhos(qvr_cabecalhos_baixo "${fontes_baixo}" "${bibliotecas_baixo}" QVR_CABECALHOS_PCH_LISTA)
  _qvr_alvo_cabecalhos(qvr_cabecalhos "${fontes_cima}" "${bibliotecas}" QVR_CABECALHOS_PCH_LISTA_CIMA)
  add_dependencies(qvr_cabecalhos qvr_cabecalhos_baixo)
endfunction()
