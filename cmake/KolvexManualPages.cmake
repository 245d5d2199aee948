# KolvexManualPages.cmake: manual pages, dated by the version's entry in CHANGELOG.md and
# compressed as manual pages are installed.
include(KolvexChangelog)
kolvex_release_date("${PROJECT_SOURCE_DIR}/CHANGELOG.md" "${PROJECT_VERSION}"
                    KOLVEX_RELEASE_DATE)
find_program(KOLVEX_GZIP gzip)

# kolvex_add_manual_page(<source> <target> <out>): makes the page <name>.<section> from
# <source> (<name>.<section>.in), built by <target>, and sets <out> to the file to install.
function(kolvex_add_manual_page source target out)
  get_filename_component(page "${source}" NAME_WLE)
  set(made "${CMAKE_CURRENT_BINARY_DIR}/${page}")
  configure_file("${source}" "${made}" @ONLY)
  if(KOLVEX_GZIP)
    add_custom_command(OUTPUT "${made}.gz" COMMAND "${KOLVEX_GZIP}" -9nf --keep "${made}"
                       DEPENDS "${made}" COMMENT "Compressing the manual page ${page}")
    add_custom_target(${target} ALL DEPENDS "${made}.gz")
    set(${out} "${made}.gz" PARENT_SCOPE)
  else()
    set(${out} "${made}" PARENT_SCOPE)
  endif()
endfunction()
