# KolvexRun.cmake: kolvex_run(), how the project's CMake scripts run a command.

# kolvex_run(<command> [<argument>...]) runs the command. When it fails, the script stops with
# the command line and everything it wrote. Otherwise its standard output is left in
# `kolvex_run_output` in the caller's scope and shown, unless KOLVEX_RUN_QUIET is true there.
function(kolvex_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " command "${ARGN}")
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}${err}")
  endif()
  if(NOT KOLVEX_RUN_QUIET AND NOT out STREQUAL "")
    message(STATUS "${out}")
  endif()
  set(kolvex_run_output "${out}" PARENT_SCOPE)
endfunction()
