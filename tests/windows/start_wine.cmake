# start_wine.cmake: makes the Wine prefix (WINEPREFIX, else ~/.wine) ready for the tests:
# starts it, which makes it the first time, and waits until Wine is done with it.
#   -DWINE=wine        the emulator the tests run under (a list: the program and its arguments)
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/KolvexRun.cmake")

set(KOLVEX_RUN_QUIET ON)
kolvex_run(${WINE} wineboot --init)

# wineboot returns while the processes it started (services, the registry's first save) may
# still run; the wineserver ends after them. One that does not end within the limit serves a
# program of someone else's in a prefix that was started long since.
list(GET WINE 0 wine)
get_filename_component(wine_folder "${wine}" DIRECTORY)
find_program(wineserver wineserver HINTS "${wine_folder}")
if(wineserver)
  execute_process(COMMAND "${wineserver}" --wait TIMEOUT 120 RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(STATUS "the wineserver is still running (${result}); the prefix was started")
  endif()
endif()
set(prefix "$ENV{WINEPREFIX}")
if(prefix STREQUAL "")
  set(prefix "$ENV{HOME}/.wine")
endif()
message(STATUS "Wine prefix ready: ${prefix}")
