# KolvexChangelog.cmake: what CHANGELOG.md says of each version: its release date, and that the
# Debian changelog, which keeps Debian's own entries, has packaged it.
#
# CHANGELOG.md has a section "## X.Y.Z - YYYY-MM-DD" per version, newest first.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.20)
endif()

# Sets `out` to the date (YYYY-MM-DD) CHANGELOG.md gives for `version`.
function(kolvex_release_date changelog version out)
  file(STRINGS "${changelog}" heading REGEX "^## ${version} - ")
  if(NOT heading MATCHES "^## [^ ]+ - ([0-9]+-[0-9]+-[0-9]+)$")
    message(FATAL_ERROR "${changelog} has no section \"## ${version} - YYYY-MM-DD\"")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Fails unless the Debian changelog has an entry (X.Y.Z-N) for every version X.Y.Z of
# CHANGELOG.md, and its newest entry packages `version`, the project's own.
function(kolvex_check_debian_changelog changelog debian_changelog version)
  file(STRINGS "${changelog}" upstream REGEX "^## [^ ]+ - ")
  file(STRINGS "${debian_changelog}" entries REGEX "^kolvex \\(")
  set(packaged)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "^kolvex \\(([^)-]+)-[^)]+\\) ")
      list(APPEND packaged ${CMAKE_MATCH_1})
    else()
      message(FATAL_ERROR "${debian_changelog}: '${entry}' has no Debian revision")
    endif()
  endforeach()
  list(GET packaged 0 newest)
  if(NOT newest STREQUAL version)
    message(FATAL_ERROR "${debian_changelog}: the newest entry packages ${newest}, the project "
                        "is version ${version}")
  endif()
  foreach(heading IN LISTS upstream)
    string(REGEX REPLACE "^## ([^ ]+) - .*" "\\1" released "${heading}")
    if(NOT released IN_LIST packaged)
      message(FATAL_ERROR "${debian_changelog} has no entry for version ${released} of "
                          "${changelog}")
    endif()
  endforeach()
endfunction()

#   cmake -DVERSION=X.Y.Z -P cmake/KolvexChangelog.cmake
# checks debian/changelog against CHANGELOG.md.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  kolvex_check_debian_changelog("${root}/CHANGELOG.md" "${root}/debian/changelog" "${VERSION}")
  message(STATUS "debian/changelog has an entry for every version of CHANGELOG.md")
endif()
