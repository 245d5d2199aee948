# check_package.cmake: builds and runs a consumer of kolvex the way a user would.
#   -DMODE=pkg-config      a C file built with the flags pkg-config gives for PREFIX
#   -DMODE=find-package    a CMake project that finds PREFIX with find_package (CXX_STANDARD=17|20)
#   -DMODE=subproject      a C-only CMake project that builds kolvex (KOLVEX_SOURCE) inside it,
#                          by add_subdirectory or FetchContent (INCLUDE_WITH), and installs
#   -DMODE=system-prefix   installs the build BUILD under /usr into a DESTDIR and checks that
#                          pkg-config gives the plain flags of a system library
#   -DPREFIX=path  -DLIBDIR=lib   the install prefix and its library directory
#   -DSOURCE=path                 the consumer: a C file, or a CMake project folder
#   -DWORK=path                   a scratch folder
#   -DSETTINGS=file               compilers, flags, build type and generator of the build under
#                                 test, as an initial cache (-C) for the consumer's own build;
#                                 without it, the system's defaults
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}${err}")
  endif()
  message(STATUS "${out}")
endfunction()

# Configures, builds and runs the CMake project SOURCE in WORK, with the build's settings.
function(build_and_run program)
  set(settings)
  if(SETTINGS)
    set(settings -C "${SETTINGS}" -G "${CMAKE_GENERATOR}")
  endif()
  run("${CMAKE_COMMAND}" ${settings} -S "${SOURCE}" -B "${WORK}/build" ${ARGN})
  run("${CMAKE_COMMAND}" --build "${WORK}/build")
  run("${WORK}/build/${program}")
endfunction()

function(pkg_config_flags out)
  execute_process(COMMAND pkg-config --cflags --libs kolvex OUTPUT_VARIABLE flags
                  RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find kolvex in $ENV{PKG_CONFIG_PATH}")
  endif()
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(SETTINGS)
  include("${SETTINGS}")
else()
  set(CMAKE_C_COMPILER cc)
endif()
# A shared build is found at run time the same way.
set(ENV{LD_LIBRARY_PATH} "${PREFIX}/${LIBDIR}")

if(MODE STREQUAL "pkg-config")
  set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
  pkg_config_flags(flags)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(
    build_flags UNIX_COMMAND
    "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS}
     ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(libraries UNIX_COMMAND "${CMAKE_C_STANDARD_LIBRARIES}")
  run("${CMAKE_C_COMPILER}" -std=c99 -pedantic -Wall -Wextra -Werror ${build_flags} "${SOURCE}"
      ${flags} ${libraries} -o "${WORK}/consumer")
  run("${WORK}/consumer")
elseif(MODE STREQUAL "find-package")
  build_and_run(app "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_STANDARD=${CXX_STANDARD}")
elseif(MODE STREQUAL "subproject")
  build_and_run(acquire "-DINCLUDE_WITH=${INCLUDE_WITH}" "-DKOLVEX_SOURCE=${KOLVEX_SOURCE}")
  run("${CMAKE_COMMAND}" --install "${WORK}/build" --prefix "${WORK}/prefix")
  file(GLOB_RECURSE installed RELATIVE "${WORK}/prefix" "${WORK}/prefix/*")
  foreach(file lib/cmake/kolvex/kolvex-config.cmake lib/cmake/acquisition/acquisition.cmake
               include/kolvex/kolvex.h)
    if(NOT file IN_LIST installed)
      message(FATAL_ERROR "the parent's install lacks ${file}; it has: ${installed}")
    endif()
  endforeach()
  # The parent's packaging is its own.
  file(STRINGS "${WORK}/build/CPackConfig.cmake" cpack REGEX "CPACK_PACKAGE_(NAME|VERSION) ")
  if(NOT cpack MATCHES "\"acquisition\"" OR NOT cpack MATCHES "\"2\\.3\\.0\"")
    message(FATAL_ERROR "kolvex changed the parent's package settings: ${cpack}")
  endif()
elseif(MODE STREQUAL "system-prefix")
  set(ENV{DESTDIR} "${WORK}/root")
  set(config)
  if(CONFIG)
    set(config --config "${CONFIG}")
  endif()
  run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr ${config})
  set(ENV{PKG_CONFIG_PATH} "${WORK}/root/usr/${LIBDIR}/pkgconfig")
  pkg_config_flags(flags)
  if(NOT flags STREQUAL "-lkolvex")
    message(FATAL_ERROR "pkg-config gives '${flags}' for a /usr install, not '-lkolvex'")
  endif()
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
