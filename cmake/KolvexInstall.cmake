# KolvexInstall.cmake: install rules, the CMake package, pkg-config file and Debian package.
include(CMakePackageConfigHelpers)

set(KOLVEX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/kolvex")

install(TARGETS kolvex EXPORT kolvex-targets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES ${KOLVEX_PUBLIC_HEADERS} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/kolvex")
if(TARGET kolvex_cvi)
  install(TARGETS kolvex_cvi RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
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

# pkg-config: the prefix is found from where the .pc file lies, so that an install made with
# `cmake --install --prefix P`, or moved later, still points at its own headers and library.
set(KOLVEX_PC_DIR "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH KOLVEX_PC_TO_PREFIX "/prefix/${KOLVEX_PC_DIR}" "/prefix")
string(REGEX REPLACE "/$" "" KOLVEX_PC_TO_PREFIX "${KOLVEX_PC_TO_PREFIX}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/kolvex.pc.in" "${PROJECT_BINARY_DIR}/kolvex.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/kolvex.pc" DESTINATION "${KOLVEX_PC_DIR}")

# cpack -G DEB
set(CPACK_PACKAGE_NAME kolvex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "kolvex developers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kolvex)
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
set(CPACK_DEBIAN_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
