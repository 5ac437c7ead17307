# Helpers shared by every folder of the build.

set(QVR_WARNINGS -Wall -Wextra -Wno-unused-parameter)

# qvr_add_library(<target> [DEPS <targets...>])
# A static library of every .cpp of the calling folder and of its ui/ subfolder.
function(qvr_add_library target)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
  file(GLOB hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
  add_library(${target} STATIC ${srcs} ${hdrs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${QVR_WARNINGS})
  target_link_libraries(${target} PUBLIC ${A_DEPS})
endfunction()

# qvr_add_test(<name> SOURCES <files...> [LIBS <targets...>] [DB] [GUI])
# One GoogleTest program, one CTest test. DB: the program gets a fresh database of its own,
# cloned from the template the migration built. GUI: a QApplication (offscreen under CI).
function(qvr_add_test name)
  cmake_parse_arguments(A "DB;GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE ${QVR_WARNINGS})
  if(A_GUI)
    target_link_libraries(${name} PRIVATE qvr_test_main_gui)
  else()
    target_link_libraries(${name} PRIVATE qvr_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
  set(envs "QT_QPA_PLATFORM=offscreen" "QVR_SOURCE_DIR=${CMAKE_SOURCE_DIR}" "QVR_BINARY_DIR=${CMAKE_BINARY_DIR}")
  if(A_DB)
    list(APPEND envs "QVR_TEST_NEEDS_DB=1")
    set_tests_properties(${name} PROPERTIES LABELS db)
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${envs}" TIMEOUT 900)
endfunction()
