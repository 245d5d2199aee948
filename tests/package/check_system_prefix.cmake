# check_system_prefix.cmake: the build BUILD installed under /usr into a DESTDIR, where
# pkg-config must give the plain flags of a system library.
#   -DBUILD=path  -DLIBDIR=lib  [-DCONFIG=Debug]  -DWORK=path
include("${CMAKE_CURRENT_LIST_DIR}/consumer.cmake")

set(ENV{DESTDIR} "${WORK}/root")
set(config)
if(CONFIG)
  set(config --config "${CONFIG}")
endif()
kolvex_run("${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr ${config})
set(ENV{PKG_CONFIG_PATH} "${WORK}/root/usr/${LIBDIR}/pkgconfig")
pkg_config_flags(flags)
if(NOT flags STREQUAL "-lkolvex")
  message(FATAL_ERROR "pkg-config gives '${flags}' for a /usr install, not '-lkolvex'")
endif()
