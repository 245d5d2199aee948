# wheels.cmake: kolvex_add_wheels(), the target kolvex_wheels: the package's distributions,
# built by the standard front end (python3 -m build) from pyproject.toml, each checked by
# check_distributions.py, into KOLVEX_WHEEL_DIR.
#
# A native Linux build makes the source distribution, the pure wheel (for a kolvex library
# installed on the system) and a manylinux_2_17 wheel with the library inside the package; a
# Windows build makes a win_amd64 or win32 wheel with kolvex.dll inside. Each is built from a
# copy of the package's sources in this build tree, so that the source tree gets no build/ or
# egg-info of its own, and only what passed its checks reaches KOLVEX_WHEEL_DIR.

set(KOLVEX_WHEEL_DIR "${PROJECT_BINARY_DIR}" CACHE PATH
    "Where the wheels and the source distribution go; the wheels preset gives a folder of their own")

# Stops at configure unless `kolvex_python` has the front end and setuptools 61 or later (and
# the wheel package, which setuptools before 70.1 builds wheels with).
function(kolvex_check_wheel_tools)
  if(kolvex_python_usable)
    execute_process(COMMAND "${kolvex_python}" -c "import build, setuptools
version = tuple(int(part) for part in setuptools.__version__.split('.')[:2])
if version < (70, 1):
    import wheel
raise SystemExit(version < (61, 0))" RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT kolvex_python_usable OR NOT result EQUAL 0)
    message(FATAL_ERROR "KOLVEX_WHEELS needs Python 3.9 or later with build, setuptools 61 or "
                        "later and wheel (on Debian or Ubuntu: sudo apt-get install python3-build "
                        "python3-setuptools python3-wheel); set KOLVEX_PYTHON_EXECUTABLE to "
                        "choose the interpreter")
  endif()
endfunction()

# Sets `platform` in the caller's scope to the platform tag of this build's library, and `tool`
# to what check_distributions.py reads it with.
function(kolvex_wheel_platform)
  if(WIN32)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
      set(platform win_amd64 PARENT_SCOPE)
    else()
      set(platform win32 PARENT_SCOPE)
    endif()
    set(tool "${CMAKE_OBJDUMP}" PARENT_SCOPE)
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" machine)
    if(machine MATCHES "^(amd64|x86_64)$")
      set(machine x86_64)
      if(CMAKE_SIZEOF_VOID_P EQUAL 4)
        set(machine i686)
      endif()
    endif()
    set(platform manylinux_2_17_${machine} PARENT_SCOPE)
    set(tool "${CMAKE_READELF}" PARENT_SCOPE)
  else()
    message(FATAL_ERROR "KOLVEX_WHEELS: wheels for Linux and Windows, not ${CMAKE_SYSTEM_NAME}")
  endif()
endfunction()

# kolvex_add_distribution(KIND OUTPUT <file name>... [BUILD <front end option>...]
#                         [LIBRARY <name> TOOL <tool>])
# adds the command that makes the distributions OUTPUT from a new copy of the sources (the
# caller's kolvex_project_files and kolvex_package_files) in python/KIND of the build tree,
# with the build's library inside the package as LIBRARY when that is given, then checks them
# and copies them to KOLVEX_WHEEL_DIR.
function(kolvex_add_distribution kind)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;TOOL" "OUTPUT;BUILD")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${kind}")
  set(source "${work}/source")
  set(copy_library)
  set(check_library)
  set(depends ${kolvex_project_files} ${kolvex_package_files} check_distributions.py)
  if(arg_LIBRARY)
    list(APPEND depends ${KOLVEX_SHARED_TARGET})
    set(inside "${source}/kolvex/${arg_LIBRARY}")
    set(copy_library COMMAND "${CMAKE_COMMAND}" -E copy "$<TARGET_FILE:${KOLVEX_SHARED_TARGET}>"
                             "${inside}")
    if(CMAKE_STRIP)
      list(APPEND copy_library COMMAND "${CMAKE_STRIP}" --strip-unneeded "${inside}")
    endif()
    set(check_library --tool "${arg_TOOL}")
  endif()
  set(built)
  set(outputs)
  foreach(name ${arg_OUTPUT})
    list(APPEND built "${work}/dist/${name}")
    list(APPEND outputs "${KOLVEX_WHEEL_DIR}/${name}")
  endforeach()
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${work}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${source}/kolvex" "${KOLVEX_WHEEL_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${kolvex_project_files} "${source}"
    COMMAND "${CMAKE_COMMAND}" -E copy ${kolvex_package_files} "${source}/kolvex"
    ${copy_library}
    COMMAND "${kolvex_python}" -m build --no-isolation ${arg_BUILD} --outdir "${work}/dist"
            "${source}"
    COMMAND "${kolvex_python}" "${CMAKE_CURRENT_SOURCE_DIR}/check_distributions.py"
            --version ${PROJECT_VERSION} --package "${CMAKE_CURRENT_SOURCE_DIR}/kolvex"
            ${check_library} ${built}
    COMMAND "${CMAKE_COMMAND}" -E copy ${built} "${KOLVEX_WHEEL_DIR}"
    DEPENDS ${depends}
    COMMENT "Building and checking ${arg_OUTPUT}"
    VERBATIM)
endfunction()

function(kolvex_add_wheels)
  if(NOT BUILD_SHARED_LIBS)
    message(FATAL_ERROR "KOLVEX_WHEELS needs BUILD_SHARED_LIBS: a wheel carries the shared library")
  endif()
  kolvex_check_wheel_tools()
  kolvex_wheel_platform()
  # What the distributions are made of: the package as it is in python/kolvex (new modules
  # included), and beside it what the build reads.
  file(GLOB package CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/kolvex/*.py"
       "${CMAKE_CURRENT_SOURCE_DIR}/kolvex/*.pyi" "${CMAKE_CURRENT_SOURCE_DIR}/kolvex/py.typed")
  set(kolvex_package_files ${package})
  set(kolvex_project_files "${CMAKE_CURRENT_SOURCE_DIR}/pyproject.toml"
      "${CMAKE_CURRENT_SOURCE_DIR}/setup.py" "${CMAKE_CURRENT_SOURCE_DIR}/README.md"
      "${PROJECT_SOURCE_DIR}/LICENSE")
  set(prefix kolvex-${PROJECT_VERSION})
  if(WIN32)
    set(library kolvex.dll)
  else()
    set(library libkolvex.so.${PROJECT_VERSION_MAJOR})
  endif()
  kolvex_add_distribution(${platform} OUTPUT ${prefix}-py3-none-${platform}.whl
                          BUILD --wheel "-C--build-option=--plat-name=${platform}"
                          LIBRARY ${library} TOOL "${tool}")
  set(wheels "${KOLVEX_WHEEL_DIR}/${prefix}-py3-none-${platform}.whl")
  if(NOT CMAKE_CROSSCOMPILING AND NOT WIN32)
    # With neither --sdist nor --wheel, the front end builds the wheel from the source
    # distribution, which so shows that it holds all that a build needs.
    kolvex_add_distribution(pure OUTPUT ${prefix}.tar.gz ${prefix}-py3-none-any.whl)
    list(APPEND wheels "${KOLVEX_WHEEL_DIR}/${prefix}.tar.gz"
         "${KOLVEX_WHEEL_DIR}/${prefix}-py3-none-any.whl")
  endif()
  add_custom_target(kolvex_wheels ALL DEPENDS ${wheels})
endfunction()
