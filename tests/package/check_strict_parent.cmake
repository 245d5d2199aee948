# check_strict_parent.cmake: the plug-in project with kolvex as its subproject, under its strict
# warnings and with the compilers given (g++ or clang, say), the build's other settings kept:
# kolvex's sources must compile without a warning, and its static library link into the
# plug-in, a shared library.
#   -DSOURCE=plugin  -DKOLVEX_SOURCE=path  -DC_COMPILER=cc  -DCXX_COMPILER=c++  -DWORK=path
#   [-DSETTINGS=file]
include("${CMAKE_CURRENT_LIST_DIR}/consumer.cmake")

configure_and_build("${SOURCE}" "-DKOLVEX_SOURCE=${KOLVEX_SOURCE}" -DBUILD_SHARED_LIBS=OFF
                    "-DCMAKE_C_COMPILER=${C_COMPILER}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
kolvex_run("${WORK}/build/host")
