# check_package.cmake: builds and runs a consumer against an installed kolvex.
#   -DMODE=pkg-config|find-package   how the consumer finds the library
#   -DPREFIX=path                    the install prefix
#   -DLIBDIR=lib                     its library directory, relative to PREFIX
#   -DSOURCE=path                    the consumer: a C file, or a CMake project folder
#   -DWORK=path                      a scratch folder
#   -DCC=, -DCXX=, -DGENERATOR=      the tools to build with
#   -DEXTRA_FLAGS=a;b                compile and link flags the build needs (sanitizers)
#   -DEXTRA_C_LIBS=a;b               libraries a C program then needs as well
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}${err}")
  endif()
  message(STATUS "${out}")
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A shared build is found at run time the same way.
set(ENV{LD_LIBRARY_PATH} "${PREFIX}/${LIBDIR}")

if(MODE STREQUAL "pkg-config")
  set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
  execute_process(COMMAND pkg-config --cflags --libs kolvex OUTPUT_VARIABLE flags
                  RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find kolvex under ${PREFIX}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run("${CC}" -std=c99 -pedantic -Wall -Wextra -Werror ${EXTRA_FLAGS} "${SOURCE}" ${flags}
      ${EXTRA_C_LIBS} -o "${WORK}/consumer")
  run("${WORK}/consumer")
elseif(MODE STREQUAL "find-package")
  string(REPLACE ";" " " flags "${EXTRA_FLAGS}")
  run("${CMAKE_COMMAND}" -S "${SOURCE}" -B "${WORK}" -G "${GENERATOR}"
      "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_FLAGS=${flags}"
      "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
  run("${CMAKE_COMMAND}" --build "${WORK}")
  run("${WORK}/app")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
