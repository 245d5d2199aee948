# check_pkg_config.cmake: a C99 file built with the flags pkg-config gives for the install in
# PREFIX, and the build's own flags, then run.
#   -DSOURCE=file.c  -DPREFIX=path  -DLIBDIR=lib  -DWORK=path  [-DSETTINGS=file]
#   [-DLINK=static|shared]   link the static library (-Wl,-Bstatic) or the shared one, and check
#                            that the program was linked that way
include("${CMAKE_CURRENT_LIST_DIR}/consumer.cmake")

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
kolvex_run("${CMAKE_C_COMPILER}" -std=c99 -pedantic -Wall -Wextra -Werror ${build_flags}
           "${SOURCE}" ${flags} ${libraries} -o "${WORK}/consumer")
check_link("${WORK}/consumer")
kolvex_run("${WORK}/consumer")
