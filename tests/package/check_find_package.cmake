# check_find_package.cmake: a CMake project that finds the install in PREFIX with find_package,
# built with the build's settings, then its program run.
#   -DSOURCE=folder  -DPROGRAM=name  -DPREFIX=path  -DLIBDIR=lib  -DWORK=path  [-DSETTINGS=file]
#   [-DCXX_STANDARD=17|20]     the standard the project chooses
#   [-DLINK=static|shared]     link kolvex::kolvex_static or kolvex::kolvex, and check that the
#                              program was linked that way
include("${CMAKE_CURRENT_LIST_DIR}/consumer.cmake")

set(target kolvex::kolvex)
if(LINK STREQUAL "static")
  set(target kolvex::kolvex_static)
endif()
set(options "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DKOLVEX_TARGET=${target}")
if(CXX_STANDARD)
  list(APPEND options "-DCMAKE_CXX_STANDARD=${CXX_STANDARD}")
endif()
if(NOT PROGRAM)
  set(PROGRAM app)
endif()
configure_and_build("${SOURCE}" ${options})
check_link("${WORK}/build/${PROGRAM}")
kolvex_run("${WORK}/build/${PROGRAM}")
