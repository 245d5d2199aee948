# KolvexPackaging.cmake: what `cpack` makes. For Windows, a zip of the install for people who
# never build from source (the windows-x64-package and windows-x86-package presets).
if(WIN32)
  if(BUILD_SHARED_LIBS AND MINGW AND NOT KOLVEX_MSVC_IMPORT_LIBRARY)
    message(FATAL_ERROR "The Windows zip holds kolvex.lib, made by llvm-dlltool, which was not "
                        "found (on Debian or Ubuntu: sudo apt-get install llvm)")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(kolvex_windows win64)
  else()
    set(kolvex_windows win32)
  endif()
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_NAME kolvex)
  set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
  set(CPACK_PACKAGE_FILE_NAME "kolvex-${PROJECT_VERSION}-${kolvex_windows}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

# Elsewhere, the package preset builds the Debian packages with debhelper from debian/, as
# Debian's own packages are built, into the package folder:
#   libkolvex1      the shared library, named after its SONAME
#   libkolvex-dev   headers, the .so link, the static library, CMake and pkg-config files
#   kolvex-tools    the self-test program kolvex_cvi and its manual page
#   python3-kolvex  the Python package
set(CPACK_GENERATOR External)
set(CPACK_PACKAGE_NAME kolvex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_EXTERNAL_REQUESTED_VERSIONS "1.0")
set(CPACK_EXTERNAL_ENABLE_STAGING OFF)
# Nothing of this build is installed for it: debhelper builds and installs on its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KolvexDebianPackages.cmake")
set(CPACK_KOLVEX_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
include(CPack)
