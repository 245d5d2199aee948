# mingw-w64.cmake: the common part of the MinGW-w64 toolchain files (POSIX threads), for
# kolvex_mingw_prefix, the target triplet they set. Programs and tests run under Wine when it
# is installed, so CTest works on the build host.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${kolvex_mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kolvex_mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${kolvex_mingw_prefix}-windres)

# Packages, libraries and headers are found under these roots alone. Roots given on the command
# line (-DCMAKE_FIND_ROOT_PATH=<an unpacked kolvex zip>, say) are kept.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${kolvex_mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's wine runs 32-bit and 64-bit programs alike (32-bit ones need wine32:i386).
find_program(KOLVEX_WINE NAMES wine wine64)
if(KOLVEX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KOLVEX_WINE})
endif()
