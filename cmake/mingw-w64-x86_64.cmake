# mingw-w64-x86_64.cmake: cross-build for 64-bit Windows with MinGW-w64 (POSIX threads).
# Programs and tests run under Wine when it is installed, so CTest works on the build host.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(kolvex_mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${kolvex_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kolvex_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${kolvex_mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${kolvex_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(KOLVEX_WINE NAMES wine wine64)
if(KOLVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVEX_WINE})
endif()
