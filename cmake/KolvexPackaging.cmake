# KolvexPackaging.cmake: the packages of kolvex. For Windows, a zip of the install made by
# `cpack`, for people who never build from source (the windows-x64-package and
# windows-x86-package presets); elsewhere the Debian packages.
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

# Elsewhere, the package preset builds the Debian source package and, from it, the binary
# packages, with debhelper from debian/, as Debian's own packages are built, into the package
# folder (the target debian_packages):
#   libkolvex1      the shared library, named after its SONAME
#   libkolvex-dev   headers, the .so link, the static library, CMake and pkg-config files,
#                   kolvex(3) and the README
#   kolvex-tools    the self-test program kolvex_cvi and its manual page
#   python3-kolvex  the Python package
# and the -dbgsym packages of the first and the third.
add_custom_target(
  debian_packages
  COMMAND "${CMAKE_COMMAND}" -DSOURCE=${PROJECT_SOURCE_DIR} -DOUTPUT=${PROJECT_BINARY_DIR}
          -DVERSION=${PROJECT_VERSION} -P "${CMAKE_CURRENT_LIST_DIR}/KolvexDebianPackages.cmake"
  USES_TERMINAL
  COMMENT "Building the Debian packages")
