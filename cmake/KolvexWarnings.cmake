# KolvexWarnings.cmake: the compiler warnings of the project's own targets.

# Warnings for a target built in this project; errors too with KOLVEX_WARNINGS_AS_ERRORS. They
# stay PRIVATE: users of the installed library get none of them.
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
endfunction()
