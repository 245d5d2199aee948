# check_subproject.cmake: a C-only project (c_parent) that builds kolvex as part of itself, runs
# its program, installs its own library that links kolvex, and keeps packaging of its own.
#   -DSOURCE=c_parent  -DKOLVEX_SOURCE=path  -DWORK=path  [-DSETTINGS=file]
#   -DINCLUDE_WITH=add_subdirectory|FetchContent|documented
#       documented: the FetchContent lines of docs/cmake.md as they are written, with the
#       placeholder for the repository replaced by KOLVEX_SOURCE (a git work tree); they fetch
#       its branch main
include("${CMAKE_CURRENT_LIST_DIR}/consumer.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/KolvexDocBlock.cmake")

set(options "-DINCLUDE_WITH=${INCLUDE_WITH}" "-DKOLVEX_SOURCE=${KOLVEX_SOURCE}")
set(program acquire)
if(INCLUDE_WITH STREQUAL "documented")
  kolvex_doc_block("${KOLVEX_SOURCE}/docs/cmake.md" fetchcontent lines)
  string(REPLACE "/path/to/kolvex" "${KOLVEX_SOURCE}" lines "${lines}")
  file(WRITE "${WORK}/documented.cmake" "${lines}")
  list(APPEND options "-DDOCUMENTED=${WORK}/documented.cmake")
  set(program app)
endif()
configure_and_build("${SOURCE}" ${options})
kolvex_run("${WORK}/build/${program}")
kolvex_run("${CMAKE_COMMAND}" --install "${WORK}/build" --prefix "${WORK}/prefix")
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
