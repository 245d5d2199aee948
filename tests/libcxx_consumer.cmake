# libcxx_consumer.cmake: registers cpp_header_libcxx, the C++ header built by clang++ with
# libc++ against the library built by g++ with libstdc++, both with the flags of this build; or,
# where that cannot be, a skipped test that says why.

# Sets `reason` in the caller to the first line of what a failed probe step wrote, less the
# process number a sanitizer puts before its messages.
function(kolvex_libcxx_probe_failure output)
  string(REGEX REPLACE "\n.*" "" line "${output}")
  string(REGEX REPLACE "^==[0-9]+==" "" line "${line}")
  string(STRIP "${line}" line)
  string(REPLACE ";" "," line "${line}")
  set(reason "${line}" PARENT_SCOPE)
endfunction()

# Runs the steps of the probe in `work` with the consumer's options; sets `reason` in the caller
# to why it failed, or to "" when a libc++ program with them uses a g++ library built with the
# build's own flags and runs.
function(kolvex_libcxx_probe work compile_flags library_link_flags compile_options
         link_options)
  file(REMOVE_RECURSE "${work}")
  file(WRITE "${work}/library.cpp" "extern \"C\" int kolvex_probe_answer() { return 42; }\n")
  file(WRITE "${work}/consumer.cpp"
       "#include <array>\nextern \"C\" int kolvex_probe_answer();\n"
       "int main() { return std::array<int, 1>{kolvex_probe_answer()}[0] == 42 ? 0 : 1; }\n")
  set(library "${work}/libkolvex_probe.so")
  set(steps library compile link run)
  set(library_command ${CMAKE_CXX_COMPILER} ${compile_flags} -fPIC -shared
                      ${library_link_flags} "${work}/library.cpp" -o "${library}")
  set(compile_command ${KOLVEX_CLANGXX} ${compile_options} -c "${work}/consumer.cpp"
                      -o "${work}/consumer.o")
  set(link_command ${KOLVEX_CLANGXX} ${link_options} "${work}/consumer.o" "${library}"
                   "-Wl,-rpath,${work}" -o "${work}/consumer")
  set(run_command "${work}/consumer")
  foreach(step IN LISTS steps)
    execute_process(COMMAND ${${step}_command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      kolvex_libcxx_probe_failure("${output}")
      if(reason STREQUAL "")
        set(reason "exit code ${result}")
      endif()
      set(reason "${step} step: ${reason}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(reason "" PARENT_SCOPE)
endfunction()

function(kolvex_add_libcxx_consumer_test)
  set(name cpp_header_libcxx)
  if(NOT KOLVEX_SHARED_TARGET OR CMAKE_CROSSCOMPILING)
    kolvex_add_skipped_test(${name} "needs a shared library of the build machine")
    return()
  elseif(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    kolvex_add_skipped_test(${name} "the library is built by ${CMAKE_CXX_COMPILER_ID}, not by g++")
    return()
  endif()
  find_program(KOLVEX_CLANGXX clang++)
  if(NOT KOLVEX_CLANGXX)
    kolvex_add_skipped_test(${name} "clang++ was not found" "clang;libc++-dev;libc++abi-dev")
    return()
  endif()

  # The flags this build compiles and links its own C++ programs with (sanitizers, -m32 and the
  # like), as CMake puts them on the command line.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" config)
  set(compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${config}}")
  set(exe_link_flags "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${config}}")
  set(library_link_flags "${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS_${config}}")
  foreach(flags compile_flags exe_link_flags library_link_flags)
    separate_arguments(${flags} UNIX_COMMAND "${${flags}}")
  endforeach()
  if(KOLVEX_SANITIZE)
    list(APPEND compile_flags ${KOLVEX_SANITIZE_FLAGS})
  endif()
  set(compile_options -std=c++17 -stdlib=libc++ -Wall -Wextra -Wpedantic -Werror ${compile_flags})
  set(link_options -stdlib=libc++ ${compile_flags} ${exe_link_flags})

  # First libc++ itself, then the build's flags: a missing package is told apart from flags
  # that clang++ and libc++ cannot share with this g++ build.
  set(work "${CMAKE_CURRENT_BINARY_DIR}/libcxx_probe")
  kolvex_libcxx_probe("${work}" "" "" "-stdlib=libc++" "-stdlib=libc++")
  if(NOT reason STREQUAL "")
    kolvex_add_skipped_test(${name} "libc++ was not found for ${KOLVEX_CLANGXX} (${reason})"
                            "libc++-dev;libc++abi-dev")
    return()
  endif()
  kolvex_libcxx_probe("${work}" "${compile_flags}" "${library_link_flags}" "${compile_options}"
                      "${link_options}")
  if(NOT reason STREQUAL "")
    list(JOIN compile_flags " " shown)
    string(CONCAT reason "clang++ and libc++ with this build's flags (${shown}) give no program "
                         "that runs with a library g++ built with them: ${reason}")
    kolvex_add_skipped_test(${name} "${reason}")
    return()
  endif()

  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DCXX=${KOLVEX_CLANGXX} -DNM=${CMAKE_NM}
                   "-DCOMPILE_OPTIONS=${compile_options}" "-DLINK_OPTIONS=${link_options}"
                   -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}/cpp_header_test.cpp
                   "-DINCLUDES=${PROJECT_SOURCE_DIR}/include;${PROJECT_BINARY_DIR}/include"
                   -DLIBRARY=$<TARGET_FILE:${KOLVEX_SHARED_TARGET}>
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/libcxx
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_libcxx_consumer.cmake)
endfunction()

kolvex_add_libcxx_consumer_test()
