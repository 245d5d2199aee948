# KolvexExports.cmake: reads src/kolvex.def, the list of every name the library exports, for
# the ELF version script and for the check of the built library's exports.

# Sets `names` to the names under EXPORTS in `def`, and `data` to those marked DATA.
function(kolvex_read_def def names data)
  file(STRINGS "${def}" lines)
  set(all)
  set(marked)
  set(in_exports FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^EXPORTS")
      set(in_exports TRUE)
    elseif(in_exports AND line MATCHES "^[ \t]+([A-Za-z_][A-Za-z0-9_]*)([ \t]+DATA)?[ \t]*$")
      list(APPEND all ${CMAKE_MATCH_1})
      if(CMAKE_MATCH_2)
        list(APPEND marked ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
  set(${names} ${all} PARENT_SCOPE)
  set(${data} ${marked} PARENT_SCOPE)
endfunction()
