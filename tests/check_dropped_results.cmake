# check_dropped_results.cmake: dropping the result of each of CommandStack's five appends draws
# a warning, so that a refused append cannot pass unseen; a (void) cast silences it.
#   -DCXX=c++  "-DFLAGS=the build's flags"  -DSOURCE=dropped_result.cpp  -DINCLUDE=include
#   -DGENERATED_INCLUDE=build/include
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/KolvexRun.cmake")

separate_arguments(flags NATIVE_COMMAND "${FLAGS}")
set(compile "${CXX}" ${flags} -std=c++17 -fsyntax-only "-I${INCLUDE}" "-I${GENERATED_INCLUDE}" "${SOURCE}")

execute_process(COMMAND ${compile} RESULT_VARIABLE result ERROR_VARIABLE warnings)
string(REGEX MATCHALL "warning: [^\n]*\\[-Wunused-result\\]" found "${warnings}")
list(LENGTH found count)
if(NOT count EQUAL 5)
  message(FATAL_ERROR "dropping the five appends' results drew ${count} warnings, not "
                      "5:\n${warnings}")
endif()

set(KOLVEX_RUN_QUIET ON)
kolvex_run(${compile} -DSILENCED -Werror -Wall -Wextra)
message(STATUS "each dropped append result warns; (void) silences it")
