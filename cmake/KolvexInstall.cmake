# KolvexInstall.cmake: install rules, the CMake package and the pkg-config file.
include(CMakePackageConfigHelpers)

set(KOLVEX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/kolvex")

set(kolvex_libraries kolvex)
if(TARGET kolvex_static)
  list(APPEND kolvex_libraries kolvex_static)
endif()
install(TARGETS ${kolvex_libraries} EXPORT kolvex-targets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${KOLVEX_PUBLIC_HEADERS} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/kolvex")
if(TARGET kolvex_cvi)
  install(TARGETS kolvex_cvi RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  # An installed program finds a shared library installed beside it relative to itself, so that
  # an install under any prefix runs as it is. The system's own library folders need no path.
  if(BUILD_SHARED_LIBS AND NOT WIN32)
    set(kolvex_libdir "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
    if(NOT kolvex_libdir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
      file(RELATIVE_PATH kolvex_bin_to_lib "/prefix/${CMAKE_INSTALL_BINDIR}"
           "/prefix/${CMAKE_INSTALL_LIBDIR}")
      if(APPLE)
        set(kolvex_origin "@loader_path")
      else()
        set(kolvex_origin "$ORIGIN")
      endif()
      set_target_properties(kolvex_cvi PROPERTIES INSTALL_RPATH
                                                  "${kolvex_origin}/${kolvex_bin_to_lib}")
    endif()
  endif()
endif()

install(EXPORT kolvex-targets NAMESPACE kolvex:: DESTINATION "${KOLVEX_CMAKE_DIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/kolvex-config.cmake.in"
                              "${PROJECT_BINARY_DIR}/kolvex-config.cmake"
                              INSTALL_DESTINATION "${KOLVEX_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/kolvex-config-version.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/kolvex-config.cmake"
              "${PROJECT_BINARY_DIR}/kolvex-config-version.cmake"
        DESTINATION "${KOLVEX_CMAKE_DIR}")

# pkg-config. Under /usr the file names its folders plainly, as every system library does, so
# that pkg-config recognises them as the system's and gives just -lkolvex. Under any other
# prefix the prefix is found from where the file lies, so that an install made with
# `cmake --install --prefix P`, or moved later, still points at its own headers and library.
# The prefix is only known for sure at install time, so the choice is made then.
set(KOLVEX_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH kolvex_pc_to_prefix "/prefix/${KOLVEX_PC_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" kolvex_pc_to_prefix "${kolvex_pc_to_prefix}")
foreach(kind system relocatable)
  if(kind STREQUAL "system")
    set(KOLVEX_PC_PREFIX "/usr")
  else()
    set(KOLVEX_PC_PREFIX "\${pcfiledir}/${kolvex_pc_to_prefix}")
  endif()
  configure_file("${CMAKE_CURRENT_LIST_DIR}/kolvex.pc.in"
                 "${PROJECT_BINARY_DIR}/pkgconfig/${kind}/kolvex.pc" @ONLY)
endforeach()
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(kolvex_pc_kind system)
  else()
    set(kolvex_pc_kind relocatable)
  endif()
  file(INSTALL \"${PROJECT_BINARY_DIR}/pkgconfig/\${kolvex_pc_kind}/kolvex.pc\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${KOLVEX_PC_DIR}\")
")
