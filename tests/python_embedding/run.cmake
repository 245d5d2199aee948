# run.cmake: runs the embedding program with the kolvex package in a folder of its own, beside
# which a copy of the library lies, as a platform wheel has one. The program has already
# loaded the library by then; the package must use that one, not its copy.
#   -DPROGRAM=path  -DPACKAGE=python/kolvex  -DLIBRARY=the shared library  -DWORK=scratch
#   -DREADELF=readelf  -DCOPY_RELOCATION=ON  the program must hold its own copy of fStack
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${WORK}")
file(GLOB modules "${PACKAGE}/*.py")
file(COPY ${modules} DESTINATION "${WORK}/kolvex")
file(COPY_FILE "${LIBRARY}" "${WORK}/kolvex/libkolvex.so.1")

if(COPY_RELOCATION)
  execute_process(COMMAND "${READELF}" -rW "${PROGRAM}" OUTPUT_VARIABLE relocations
                  COMMAND_ERROR_IS_FATAL ANY)
  if(NOT relocations MATCHES "_COPY[^\n]* fStack")
    message(FATAL_ERROR "${PROGRAM} has no copy relocation for fStack; the case is not tested")
  endif()
endif()

unset(ENV{KOLVEX_LIBRARY})
set(ENV{PYTHONPATH} "${WORK}")
set(ENV{PYTHONDONTWRITEBYTECODE} 1)
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE result OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed (${result}):\n${out}${err}")
endif()
message(STATUS "${out}")
