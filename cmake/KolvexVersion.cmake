# KolvexVersion.cmake: the version of kolvex, kept here and nowhere else.
#
# The top-level CMakeLists.txt includes this file before project(); every other reader asks it:
#   cmake -P cmake/KolvexVersion.cmake      prints the version, such as 1.1.0
# Copies that must be written out (the Python package's __version__, the newest entries of
# CHANGELOG.md and debian/changelog) are checked against it by tests.
set(KOLVEX_VERSION 1.1.0)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${KOLVEX_VERSION}")
endif()
