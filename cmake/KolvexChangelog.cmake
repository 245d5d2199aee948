# KolvexChangelog.cmake: the release date of a version and the Debian changelog, both read
# from CHANGELOG.md, so that the two changelogs never disagree.
#
#   cmake -P cmake/KolvexChangelog.cmake [-DOUTPUT=path] [-DCHECK=ON]
# writes debian/changelog (or OUTPUT) from CHANGELOG.md, with the maintainer of debian/control;
# with CHECK, it writes OUTPUT and fails unless debian/changelog is the same.
#
# CHANGELOG.md has a section "## X.Y.Z - YYYY-MM-DD" per version, newest first, whose items
# are lines "- text" with continuation lines indented by two blanks.

# The day of the week of an ISO date, as a Debian changelog names it (Sakamoto's method).
function(kolvex_weekday date out)
  string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" matched "${date}")
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday
       "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Sets `out` to the date (YYYY-MM-DD) CHANGELOG.md gives for `version`.
function(kolvex_release_date changelog version out)
  file(STRINGS "${changelog}" heading REGEX "^## ${version} - ")
  if(NOT heading MATCHES "^## [^ ]+ - ([0-9]+-[0-9]+-[0-9]+)$")
    message(FATAL_ERROR "${changelog} has no section \"## ${version} - YYYY-MM-DD\"")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Writes the Debian changelog of `package` (a native package) from CHANGELOG.md to `output`.
function(kolvex_debian_changelog changelog package maintainer output)
  file(STRINGS "${changelog}" lines)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  set(text "")
  set(entry "")
  set(trailer "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) - (([0-9]+)-([0-9]+)-([0-9]+))$")
      string(APPEND text "${entry}${trailer}")
      set(version ${CMAKE_MATCH_1})
      kolvex_weekday("${CMAKE_MATCH_2}" weekday)
      math(EXPR month_index "${CMAKE_MATCH_4} - 1")
      list(GET months ${month_index} month)
      set(entry "${package} (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${maintainer}  ${weekday}, ${CMAKE_MATCH_5} ${month} ${CMAKE_MATCH_3} 00:00:00 +0000\n\n")
    elseif(entry AND line MATCHES "^- (.*)$")
      string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
    elseif(entry AND line MATCHES "^  (.+)$")
      string(APPEND entry "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  string(APPEND text "${entry}${trailer}")
  string(REGEX REPLACE "\n\n$" "\n" text "${text}")
  file(WRITE "${output}" "${text}")
  file(STRINGS "${output}" written)
  foreach(line IN LISTS written)
    string(LENGTH "${line}" length)
    if(length GREATER 80)
      message(FATAL_ERROR "${changelog}: a line of the Debian changelog would be longer than 80 "
                          "characters; wrap the items of CHANGELOG.md at 76: ${line}")
    endif()
  endforeach()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
  if(NOT OUTPUT)
    set(OUTPUT "${root}/debian/changelog")
  endif()
  file(STRINGS "${root}/debian/control" maintainer REGEX "^Maintainer: ")
  string(REGEX REPLACE "^Maintainer: " "" maintainer "${maintainer}")
  kolvex_debian_changelog("${root}/CHANGELOG.md" kolvex "${maintainer}" "${OUTPUT}")
  if(CHECK)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUTPUT}"
                            "${root}/debian/changelog" RESULT_VARIABLE differs)
    if(differs)
      message(FATAL_ERROR "debian/changelog does not agree with CHANGELOG.md; run "
                          "cmake -P cmake/KolvexChangelog.cmake to make it again")
    endif()
  endif()
endif()
