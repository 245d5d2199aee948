# tests.cmake: kolvex_add_python_tests(), the package's tests (pytest, through CTest) against the
# build's shared library, and the embedding tests beside them.

include("${PROJECT_SOURCE_DIR}/tests/python_embedding/embedding_tests.cmake")

# The interpreter is not instrumented: with KOLVEX_SANITIZE the sanitizers' run-time goes in
# first, and leaks of the interpreter's own are not ours to report. Sets `environment` in the
# caller's scope to what the interpreter's environment needs.
function(kolvex_sanitizer_environment)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(runtimes "libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so")  # UBSan's included
  else()
    set(runtimes libasan.so libubsan.so)
  endif()
  set(preload)
  foreach(runtime ${runtimes})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    list(APPEND preload "${path}")
  endforeach()
  list(JOIN preload ":" preload)
  set(environment "LD_PRELOAD=${preload}" "ASAN_OPTIONS=detect_leaks=0" PARENT_SCOPE)
endfunction()

# The test python_tests, or a skipped test that says why it cannot run here.
function(kolvex_add_python_tests)
  set(has_pytest 1)
  if(kolvex_python_usable)
    execute_process(COMMAND "${kolvex_python}" -c "import pytest" RESULT_VARIABLE has_pytest
                    OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT kolvex_python_usable)
    kolvex_add_skipped_test(python_tests "Python 3.9 or later was not found" python3)
    return()
  elseif(NOT has_pytest EQUAL 0)
    kolvex_add_skipped_test(python_tests "pytest was not found for ${kolvex_python}"
                            python3-pytest)
    return()
  elseif(NOT kolvex_python_pointer_size EQUAL CMAKE_SIZEOF_VOID_P)
    # A 32-bit library (-m32, say) cannot be loaded into a 64-bit interpreter.
    set(reason "${kolvex_python} has ${kolvex_python_pointer_size}-byte pointers, the library")
    kolvex_add_skipped_test(python_tests "${reason} ${CMAKE_SIZEOF_VOID_P}-byte ones")
    return()
  elseif(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    # An uninstrumented interpreter cannot load a library built with sanitizers it knows
    # nothing of.
    kolvex_add_skipped_test(python_tests "the library is built with sanitizers of its own flags")
    return()
  endif()
  set(environment)
  if(KOLVEX_SANITIZE)
    kolvex_sanitizer_environment()
  endif()
  list(APPEND environment "KOLVEX_LIBRARY=$<TARGET_FILE:${KOLVEX_SHARED_TARGET}>"
       "PYTHONPATH=${CMAKE_CURRENT_SOURCE_DIR}" PYTHONDONTWRITEBYTECODE=1)
  add_test(NAME python_tests COMMAND "${kolvex_python}" -m pytest -q -p no:cacheprovider
                                     "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  set_tests_properties(python_tests PROPERTIES ENVIRONMENT "${environment}")
  kolvex_add_python_embedding_tests()
endfunction()
