# 64-bit Windows with MinGW-w64.
set(OSTREL_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
