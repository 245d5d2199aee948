# check_cpp_face.cmake: the C++ face holds no rules of its own. A program that uses every member
# of CommandStack (cpp_header_test.cpp) must need, of kolvex, exactly the KolvexStack function
# behind each member, and no C++ name.
#   -DNM=nm  -DOBJECT=cpp_header_test.cpp.o
cmake_minimum_required(VERSION 3.20)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/KolvexRun.cmake")

set(KOLVEX_RUN_QUIET ON)
kolvex_run("${NM}" -u "${OBJECT}")
string(REGEX MATCHALL "[^ \n]+\n" undefined "${kolvex_run_output}")
set(needed)
foreach(symbol IN LISTS undefined)
  string(STRIP "${symbol}" symbol)
  if(symbol MATCHES "^_Z.*6kolvex")
    message(FATAL_ERROR "${OBJECT} needs kolvex's C++ name ${symbol}")
  endif()
  # A DLL's functions are reached through __imp_ pointers, and 32-bit Windows puts an
  # underscore before C names.
  if(symbol MATCHES "^(__imp_)?_?(Kolvex[A-Za-z]+)$")
    list(APPEND needed ${CMAKE_MATCH_2})
  endif()
endforeach()
set(members Init Clear Append AppendData MultiRead MultiWrite ConditionalRead Get Print Listing)
set(missing)
foreach(member IN LISTS members)
  if(NOT KolvexStack${member} IN_LIST needed)
    list(APPEND missing KolvexStack${member})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${OBJECT} uses every member of CommandStack but does not call ${missing}; "
                      "of kolvex it needs ${needed}")
endif()
list(REMOVE_DUPLICATES needed)
message(STATUS "every member of CommandStack calls its C function: ${needed}")
