# KolvexWarnings.cmake: the project's warning and sanitizer flags, applied per target.

# What KOLVEX_SANITIZE adds to the compile and link of the project's targets.
set(KOLVEX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                          -fno-omit-frame-pointer)

# Warnings for a target built in this project, with sanitizers when KOLVEX_SANITIZE is on,
# fuzzer coverage when KOLVEX_FUZZ is on and static run-time libraries with MinGW. They stay
# PRIVATE: users of the installed library get none of them.
function(kolvex_set_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /permissive-)
    if(KOLVEX_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(KOLVEX_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
  if(MINGW)
    # Programs and DLLs that run on a plain Windows machine, without the compiler's run-time
    # DLLs (libgcc, libstdc++, libwinpthread): those go into them.
    target_link_options(${target} PRIVATE -static)
  endif()
  if(KOLVEX_SANITIZE)
    target_compile_options(${target} PRIVATE ${KOLVEX_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${KOLVEX_SANITIZE_FLAGS})
  endif()
  if(KOLVEX_FUZZ)
    # Coverage for the fuzzer in everything it links; the fuzzer's own main comes at its link.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
