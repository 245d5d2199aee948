# wine_prefix.cmake: when the tests run under Wine, every test of the including folder starts
# after one test, wine_prefix, has made and started the Wine prefix.
#
# Wine programs that start together on a prefix that has never been started race its first
# start, and some stop with "wine: chdir to <Wine's server folder>: No such file or directory".
# The tests are given the fixture once they are all registered (at the end of the folder), so a
# new test gets it too.

if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 kolvex_emulator)
  get_filename_component(kolvex_emulator "${kolvex_emulator}" NAME)
  if(kolvex_emulator MATCHES "^wine(64)?$")
    add_test(NAME wine_prefix
             COMMAND ${CMAKE_COMMAND} "-DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}"
                     -P ${CMAKE_CURRENT_LIST_DIR}/start_wine.cmake)
    set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP kolvex_wine_prefix TIMEOUT 600)

    function(kolvex_tests_need_wine_prefix)
      get_property(tests DIRECTORY PROPERTY TESTS)
      list(REMOVE_ITEM tests wine_prefix)
      if(tests)
        set_property(TEST ${tests} APPEND PROPERTY FIXTURES_REQUIRED kolvex_wine_prefix)
      endif()
    endfunction()
    cmake_language(DEFER CALL kolvex_tests_need_wine_prefix)
  endif()
endif()
