# check_libcxx_consumer.cmake: builds cpp_header_test.cpp as C++17 with clang++ and libc++,
# links it against the library (built by g++ with libstdc++) and runs it. The object file may
# need nothing of the library under a C++ name: what it needs of kolvex are C names. (Names of
# the C++ run-time, std::terminate and the like, come from libc++.)
#   -DCXX=clang++  -DNM=nm  -DSOURCE=file  -DINCLUDES=a;b  -DLIBRARY=libkolvex.so.1  -DWORK=dir
#   -DCOMPILE_OPTIONS=a;b  -DLINK_OPTIONS=a;b   the whole options of the compile and of the link
#                        (-std=c++17 -stdlib=libc++, the warnings, and the build's own flags)
cmake_minimum_required(VERSION 3.20)

include("${CMAKE_CURRENT_LIST_DIR}/../cmake/KolvexRun.cmake")

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(includes)
foreach(folder IN LISTS INCLUDES)
  list(APPEND includes "-I${folder}")
endforeach()
set(object "${WORK}/consumer.o")
kolvex_run("${CXX}" ${COMPILE_OPTIONS} ${includes} -c "${SOURCE}" -o "${object}")

kolvex_run("${NM}" -u "${object}")
set(symbols "${kolvex_run_output}")
string(REGEX MATCHALL "[^ \n]+\n" undefined "${symbols}")
foreach(symbol IN LISTS undefined)
  string(STRIP "${symbol}" symbol)
  if(symbol MATCHES "^_Z.*6kolvex")
    message(FATAL_ERROR "${object} needs kolvex's C++ name ${symbol}; undefined:\n${symbols}")
  endif()
endforeach()

get_filename_component(library_dir "${LIBRARY}" DIRECTORY)
kolvex_run("${CXX}" ${LINK_OPTIONS} "${object}" "${LIBRARY}" "-Wl,-rpath,${library_dir}"
           -o "${WORK}/consumer")
kolvex_run("${WORK}/consumer")
set(output "${kolvex_run_output}")
if(NOT output MATCHES "C\\+\\+17: ok\n$")
  message(FATAL_ERROR "the libc++ consumer printed:\n${output}")
endif()
string(REGEX MATCHALL "Kolvex[A-Za-z]+" names "${symbols}")
message(STATUS "libc++ consumer ran; of kolvex it needs only ${names}")
