# KolvexPackaging.cmake: `cpack` (the package preset) builds the Debian packages with debhelper
# from debian/, as Debian's own packages are built, into the package folder:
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
