# ostrel_add_library(<name> SOURCES ... [DEPS ...])
# One static library per layer. Every layer includes from src/, so headers are named by their
# layer: #include "search/find_file.h".
function(ostrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# ostrel_add_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest program, registered with CTest test by test. Tests link the shared support
# library (temporary folders, environment pointed at them).
function(ostrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ostrel_test_support GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
