# embedding_tests.cmake: kolvex_add_python_embedding_tests(), a C program that builds on fStack
# and embeds Python, whose package must work on the very same fStack.

# Two tests: the program that only calls the library's functions, and one that names fStack
# itself and so holds a copy of it. They embed `kolvex_python` (from kolvex_find_python()).
function(kolvex_add_python_embedding_tests)
  set(Python3_EXECUTABLE "${kolvex_python}")
  find_package(Python3 COMPONENTS Interpreter Development.Embed QUIET)
  if(NOT Python3_Development.Embed_FOUND)
    kolvex_add_skipped_test(python_embedding
                            "Python's headers and library were not found for ${kolvex_python}"
                            python3-dev)
    return()
  endif()
  foreach(variant calls_functions names_fstack)
    set(program kolvex_python_embedding_${variant})
    add_executable(${program} "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embedding.c")
    target_link_libraries(${program} PRIVATE ${KOLVEX_SHARED_TARGET} Python3::Python)
    kolvex_apply_build_settings(${program})
    set(options)
    if(variant STREQUAL "names_fstack")
      target_compile_definitions(${program} PRIVATE NAMES_FSTACK)
      if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
        # Position-dependent code reaches fStack directly, so the linker gives the program a copy.
        target_compile_options(${program} PRIVATE -fno-pie)
        target_link_options(${program} PRIVATE -no-pie)
        set(options -DCOPY_RELOCATION=ON "-DREADELF=${CMAKE_READELF}")
      endif()
    endif()
    add_test(NAME python_embedding_${variant}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                     -DPACKAGE=${PROJECT_SOURCE_DIR}/python/kolvex
                     -DLIBRARY=$<TARGET_FILE:${KOLVEX_SHARED_TARGET}>
                     -DWORK=${CMAKE_CURRENT_BINARY_DIR}/embedding_${variant} ${options}
                     -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run.cmake")
    if(KOLVEX_SANITIZE)
      # The interpreter's own allocations live until the process ends.
      set_tests_properties(python_embedding_${variant} PROPERTIES ENVIRONMENT
                                                                 ASAN_OPTIONS=detect_leaks=0)
    endif()
  endforeach()
endfunction()
