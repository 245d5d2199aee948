# consumer.cmake: what the packaging checks share: the build's settings, and building and running
# a consumer of kolvex as a user would.
#   -DWORK=path       a scratch folder, made anew
#   -DSETTINGS=file   compilers, flags, build type and generator of the build under test, as an
#                     initial cache (-C) for the consumer's own build; without it, the system's
#                     defaults
#   -DPREFIX=path  -DLIBDIR=lib   an install to use, found at run time too
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/KolvexRun.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(SETTINGS)
  include("${SETTINGS}")
else()
  set(CMAKE_C_COMPILER cc)
endif()
if(PREFIX)
  set(ENV{LD_LIBRARY_PATH} "${PREFIX}/${LIBDIR}")
endif()

# Configures and builds the CMake project `source` in WORK/build with the build's settings and
# the given -D options.
function(configure_and_build source)
  set(settings)
  if(SETTINGS)
    set(settings -C "${SETTINGS}" -G "${CMAKE_GENERATOR}")
  endif()
  kolvex_run("${CMAKE_COMMAND}" ${settings} -S "${source}" -B "${WORK}/build" ${ARGN})
  kolvex_run("${CMAKE_COMMAND}" --build "${WORK}/build")
endfunction()

# Fails unless `program` needs the shared library exactly when LINK is shared.
function(check_link program)
  if(NOT LINK)
    return()
  endif()
  execute_process(COMMAND readelf -d "${program}" OUTPUT_VARIABLE dynamic
                  COMMAND_ERROR_IS_FATAL ANY)
  string(FIND "${dynamic}" "libkolvex.so" needs_shared)
  if(needs_shared LESS 0)
    set(linked static)
  else()
    set(linked shared)
  endif()
  if(NOT linked STREQUAL LINK)
    message(FATAL_ERROR "${program} is linked to the ${linked} library, not the ${LINK} one")
  endif()
endfunction()

# Sets `out` to what pkg-config gives for kolvex, white space as a tool may vary it (pkgconf 2.5
# puts a blank before the flags) trimmed.
function(pkg_config_flags out)
  execute_process(COMMAND pkg-config --cflags --libs kolvex OUTPUT_VARIABLE flags
                  RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find kolvex in $ENV{PKG_CONFIG_PATH}")
  endif()
  string(STRIP "${flags}" flags)
  string(REGEX REPLACE "[ \t]+" " " flags "${flags}")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()
