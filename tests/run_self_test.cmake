# run_self_test.cmake: runs the self-test program once and checks its whole behaviour.
#   -DPROGRAM=path       the program
#   -DLAUNCHER=a;b       an emulator and its arguments to run it with (wine, or
#                        qemu-aarch64-static;-L;/usr/aarch64-linux-gnu), as one list
#   -DEXPECTED=path      the exact text of standard output
#   -DARGS=a;b           command-line arguments, which must change nothing
#   -DOUTPUT_FILE=path   send standard output there instead; then only the exit code is checked
#   -DEXIT_CODE=n        the expected exit code (0)
#   -DNORMALIZE_LINE_ENDS=ON  accept CR LF line ends (console text of a Windows program)
#   -DMIN_SECONDS=s      the least time the run may take (10)
cmake_minimum_required(VERSION 3.20)
if(NOT DEFINED EXIT_CODE)
  set(EXIT_CODE 0)
endif()
if(NOT DEFINED MIN_SECONDS)
  set(MIN_SECONDS 10)
endif()

set(redirect)
if(DEFINED OUTPUT_FILE)
  set(redirect OUTPUT_FILE "${OUTPUT_FILE}")
else()
  set(redirect OUTPUT_VARIABLE output)
endif()

# string(TIMESTAMP) gives SOURCE_DATE_EPOCH instead of the time when it is set, as package
# builds set it; the run is timed by the clock.
unset(ENV{SOURCE_DATE_EPOCH})
string(TIMESTAMP started "%s%f" UTC)
execute_process(COMMAND ${LAUNCHER} "${PROGRAM}" ${ARGS} ${redirect} ERROR_VARIABLE errors
                RESULT_VARIABLE result)
string(TIMESTAMP ended "%s%f" UTC)
math(EXPR elapsed_ms "(${ended} - ${started}) / 1000")
math(EXPR min_ms "${MIN_SECONDS} * 1000")

set(failures)
if(NOT "${result}" STREQUAL "${EXIT_CODE}")
  list(APPEND failures "exit code ${result}, expected ${EXIT_CODE}")
endif()
# An emulator such as Wine may write notes of its own to standard error.
if(NOT "${errors}" STREQUAL "" AND "${LAUNCHER}" STREQUAL "")
  list(APPEND failures "standard error not empty:\n${errors}")
endif()
if(elapsed_ms LESS min_ms)
  list(APPEND failures "ran ${elapsed_ms} ms, less than ${MIN_SECONDS} s")
endif()
if(NOT DEFINED OUTPUT_FILE)
  file(READ "${EXPECTED}" expected)
  if(NORMALIZE_LINE_ENDS)
    string(REPLACE "\r\n" "\n" output "${output}")
  endif()
  if(NOT output STREQUAL expected)
    file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/self_test_actual.txt" "${output}")
    list(APPEND failures "standard output differs from ${EXPECTED}; it is in "
                         "${CMAKE_CURRENT_BINARY_DIR}/self_test_actual.txt")
  endif()
endif()

if(failures)
  string(REPLACE ";" "\n  " failures "${failures}")
  message(FATAL_ERROR "self-test run failed:\n  ${failures}")
endif()
message(STATUS "self-test run: exit code ${result} after ${elapsed_ms} ms")
