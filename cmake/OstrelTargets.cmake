# ostrel_add_library(<name> SOURCES ... [DEPS ...])
# One static library per layer. Every layer includes from src/, so headers are named by their
# layer: #include "search/find_file.h". A layer without sources yet is a header-only target.
function(ostrel_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# ostrel_add_program_resources(<target>)
# On Windows, gives an executable the program manifest (UTF-8 as its ANSI code page).
function(ostrel_add_program_resources target)
  if(WIN32)
    target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/win32/resources/program.rc)
  endif()
endfunction()

# ostrel_add_test(<name> SOURCES ... [DEPS ...])
# A GoogleTest program, registered with CTest test by test. Tests link the shared support
# library (scratch folders, and HOME, XDG_* and TMPDIR pointed at a fresh folder).
# A source whose name holds the word "posix" or "win32" (posix_listing_test.cpp,
# find_file_posix_test.cpp) tests one platform's mapping and is built for that platform only.
function(ostrel_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(WIN32)
    list(FILTER ARG_SOURCES EXCLUDE REGEX "(^|[/_])posix_[^/]*$|_posix[_.][^/]*$")
  else()
    list(FILTER ARG_SOURCES EXCLUDE REGEX "(^|[/_])win32_[^/]*$|_win32[_.][^/]*$")
  endif()
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  ostrel_add_program_resources(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ostrel_test_support GTest::gmock GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    # Listing the tests needs the emulator (Wine); do it when the tests run, not when they
    # build, so a target that is compiled but never run (32-bit Windows) needs none.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 DISCOVERY_MODE PRE_TEST)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
