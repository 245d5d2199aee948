# KolvexTestSupport.cmake: tests that cannot run on this machine, and what to install for them.

# Some tests need a tool that a machine may lack. When one is missing, its tests are still
# registered, as one skipped test that says what to install, so that a run never looks more
# complete than it was. With KOLVEX_TEST_TOOLS_REQUIRED (the test presets), configure stops
# instead and names the packages to install.
function(kolvex_add_skipped_test name reason)
  set(package "${ARGV2}")  # one package, or a list of them
  if(package)
    list(JOIN package " " packages)
    string(APPEND reason " (install ${packages})")
    set_property(GLOBAL APPEND PROPERTY KOLVEX_MISSING_TEST_PACKAGES ${package})
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()
