# KolvexInstall.cmake: install rules, the CMake package and the pkg-config file.
#
# Each rule belongs to a component, as the Debian packages split them: runtime (the shared
# library), development (headers, link library, static library, CMake and pkg-config files),
# program (kolvex_cvi and its manual page) and python (the Python package).
include(CMakePackageConfigHelpers)

set(KOLVEX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/kolvex")

set(kolvex_libraries kolvex)
if(TARGET kolvex_static)
  list(APPEND kolvex_libraries kolvex_static)
endif()
install(TARGETS ${kolvex_libraries} EXPORT kolvex-targets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development
        LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT runtime
                NAMELINK_COMPONENT development
        RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT runtime)
install(FILES ${KOLVEX_PUBLIC_HEADERS} DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/kolvex"
        COMPONENT development)
# kolvex(3), and a link to it by the name of each C name the library exports, so that
# `man KolvexStackAppend` opens it.
if(KOLVEX_LIBRARY_MANUAL_PAGE)
  get_filename_component(kolvex_page "${KOLVEX_LIBRARY_MANUAL_PAGE}" NAME)
  string(REPLACE "kolvex.3" "" kolvex_page_suffix "${kolvex_page}")
  kolvex_read_def("${KOLVEX_EXPORTS_DEF}" kolvex_names kolvex_data_names)
  set(kolvex_page_links)
  foreach(name IN LISTS kolvex_names)
    if(NOT name MATCHES "^_Z")
      set(link "${PROJECT_BINARY_DIR}/man3/${name}.3${kolvex_page_suffix}")
      file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/man3")
      file(CREATE_LINK "${kolvex_page}" "${link}" SYMBOLIC)
      list(APPEND kolvex_page_links "${link}")
    endif()
  endforeach()
  install(FILES "${KOLVEX_LIBRARY_MANUAL_PAGE}" ${kolvex_page_links}
          DESTINATION "${CMAKE_INSTALL_MANDIR}/man3" COMPONENT development)
endif()
if(KOLVEX_MSVC_IMPORT_LIBRARY)
  install(FILES "${KOLVEX_MSVC_IMPORT_LIBRARY}" "${KOLVEX_EXPORTS_DEF}"
          DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development)
endif()
if(TARGET kolvex_cvi)
  install(TARGETS kolvex_cvi RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT program)
  if(KOLVEX_MANUAL_PAGE)
    install(FILES "${KOLVEX_MANUAL_PAGE}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1"
            COMPONENT program)
  endif()
  # The run path the program has (see selftest/) suits an install under any prefix but the
  # system's own library folders, where the install removes it. Which it is is known only at
  # install time (cmake --install --prefix, DESTDIR).
  get_target_property(kolvex_cvi_run_path kolvex_cvi INSTALL_RPATH)
  if(kolvex_cvi_run_path)
    set(kolvex_cvi_file "${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:kolvex_cvi>")
    install(CODE "
      set(system_folders [==[${CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES}]==])
      get_filename_component(folder \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}\" ABSOLUTE)
      list(FIND system_folders \"\${folder}\" index)
      if(index GREATER -1)
        file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${kolvex_cvi_file}\")
      endif()
    " COMPONENT program)
  endif()
endif()

install(EXPORT kolvex-targets NAMESPACE kolvex:: DESTINATION "${KOLVEX_CMAKE_DIR}"
        COMPONENT development)
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/kolvex-config.cmake.in"
                              "${PROJECT_BINARY_DIR}/kolvex-config.cmake"
                              INSTALL_DESTINATION "${KOLVEX_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/kolvex-config-version.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/kolvex-config.cmake"
              "${PROJECT_BINARY_DIR}/kolvex-config-version.cmake"
        DESTINATION "${KOLVEX_CMAKE_DIR}" COMPONENT development)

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
" COMPONENT development)

# The licence, the README and the changelog go with every install: on Windows at the top of
# the install, as a zip of it shows them, elsewhere in the documentation folder. (The Debian
# packages carry debian/copyright and the changelog instead.)
if(WIN32)
  set(kolvex_doc_dir .)
else()
  set(kolvex_doc_dir "${CMAKE_INSTALL_DOCDIR}")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_SOURCE_DIR}/README.md"
              "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION "${kolvex_doc_dir}" COMPONENT development)
