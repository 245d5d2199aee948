# check_package.cmake: builds and runs a consumer of kolvex the way a user would.
#   -DMODE=pkg-config      a C file built with the flags pkg-config gives for PREFIX
#   -DMODE=find-package    a CMake project that finds PREFIX with find_package (CXX_STANDARD=17|20)
#   -DMODE=subproject      a C-only CMake project that builds kolvex (KOLVEX_SOURCE) inside it,
#                          by add_subdirectory or FetchContent (INCLUDE_WITH), and installs
#   -DMODE=system-prefix   installs the build BUILD under /usr into a DESTDIR and checks that
#                          pkg-config gives the plain flags of a system library
#   -DMODE=python-install  builds KOLVEX_SOURCE with the Python package, installs it and runs
#                          the README's Python example with the interpreter PYTHON
#   -DLINK=static|shared          for pkg-config and find-package: link the static library
#                                 (-Wl,-Bstatic; kolvex::kolvex_static) or the shared one, and
#                                 check that the program was linked that way
#   -DPREFIX=path  -DLIBDIR=lib   the install prefix and its library directory
#   -DSOURCE=path                 the consumer: a C file, or a CMake project folder
#   -DWORK=path                   a scratch folder
#   -DSETTINGS=file               compilers, flags, build type and generator of the build under
#                                 test, as an initial cache (-C) for the consumer's own build;
#                                 without it, the system's defaults
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/../run_command.cmake")

# Configures and builds the CMake project SOURCE in WORK/build, with the build's settings.
function(configure_and_build)
  set(settings)
  if(SETTINGS)
    set(settings -C "${SETTINGS}" -G "${CMAKE_GENERATOR}")
  endif()
  run("${CMAKE_COMMAND}" ${settings} -S "${SOURCE}" -B "${WORK}/build" ${ARGN})
  run("${CMAKE_COMMAND}" --build "${WORK}/build")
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
if(PREFIX)
  set(ENV{LD_LIBRARY_PATH} "${PREFIX}/${LIBDIR}")
endif()

if(MODE STREQUAL "pkg-config")
  set(ENV{PKG_CONFIG_PATH} "${PREFIX}/${LIBDIR}/pkgconfig")
  pkg_config_flags(flags)
  if(LINK STREQUAL "static")
    set(flags "-Wl,-Bstatic ${flags} -Wl,-Bdynamic")
  endif()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  separate_arguments(
    build_flags UNIX_COMMAND
    "${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${config}} ${CMAKE_EXE_LINKER_FLAGS}
     ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(libraries UNIX_COMMAND "${CMAKE_C_STANDARD_LIBRARIES}")
  run("${CMAKE_C_COMPILER}" -std=c99 -pedantic -Wall -Wextra -Werror ${build_flags} "${SOURCE}"
      ${flags} ${libraries} -o "${WORK}/consumer")
  check_link("${WORK}/consumer")
  run("${WORK}/consumer")
elseif(MODE STREQUAL "find-package")
  set(target kolvex::kolvex)
  if(LINK STREQUAL "static")
    set(target kolvex::kolvex_static)
  endif()
  configure_and_build("-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_STANDARD=${CXX_STANDARD}"
                      "-DKOLVEX_TARGET=${target}")
  check_link("${WORK}/build/app")
  run("${WORK}/build/app")
elseif(MODE STREQUAL "subproject")
  configure_and_build("-DINCLUDE_WITH=${INCLUDE_WITH}" "-DKOLVEX_SOURCE=${KOLVEX_SOURCE}")
  run("${WORK}/build/acquire")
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
elseif(MODE STREQUAL "python-install")
  # This source tree with the Python package switched on, installed, then the README's Python
  # example run by that interpreter with nothing but the install's package folder on its path.
  set(SOURCE "${KOLVEX_SOURCE}")
  configure_and_build(-DKOLVEX_PYTHON=ON -DBUILD_TESTING=OFF -DKOLVEX_PROGRAM=OFF
                      "-DKOLVEX_PYTHON_EXECUTABLE=${PYTHON}")
  # Configured for the default prefix, installed under another: the package and its library
  # go where that other prefix's Python looks.
  run("${CMAKE_COMMAND}" --install "${WORK}/build" --prefix "${WORK}/prefix")
  file(GLOB_RECURSE package RELATIVE "${WORK}/prefix" "${WORK}/prefix/__init__.py")
  if(NOT package MATCHES "^lib/python3[^/]*/(site|dist)-packages/kolvex/__init__.py$")
    message(FATAL_ERROR "the Python package was installed as '${package}'")
  endif()
  get_filename_component(python_dir "${package}" DIRECTORY)
  get_filename_component(python_dir "${python_dir}" DIRECTORY)
  if(NOT EXISTS "${WORK}/prefix/${python_dir}/kolvex/libkolvex.so.1")
    message(FATAL_ERROR "no copy of the library beside the package in ${python_dir}/kolvex")
  endif()
  file(READ "${KOLVEX_SOURCE}/README.md" readme)
  set(heading "<!-- ci: example.py -->\n```python\n")
  string(FIND "${readme}" "${heading}" start)
  if(start LESS 0)
    message(FATAL_ERROR "README.md has no Python example marked <!-- ci: example.py -->")
  endif()
  string(LENGTH "${heading}" heading_length)
  math(EXPR start "${start} + ${heading_length}")
  string(SUBSTRING "${readme}" ${start} -1 example)
  string(FIND "${example}" "```" end)
  string(SUBSTRING "${example}" 0 ${end} example)
  file(WRITE "${WORK}/example.py" "${example}")
  unset(ENV{KOLVEX_LIBRARY})
  unset(ENV{LD_LIBRARY_PATH})
  set(ENV{PYTHONPATH} "${WORK}/prefix/${python_dir}")
  execute_process(COMMAND "${PYTHON}" "${WORK}/example.py" RESULT_VARIABLE result
                  OUTPUT_VARIABLE out ERROR_VARIABLE err WORKING_DIRECTORY "${WORK}")
  if(NOT result EQUAL 0 OR NOT out MATCHES "size of stack 38 _+\n$")
    message(FATAL_ERROR "the README's Python example failed (${result}):\n${out}${err}")
  endif()
  message(STATUS "${out}")
else()
  message(FATAL_ERROR "unknown MODE ${MODE}")
endif()
