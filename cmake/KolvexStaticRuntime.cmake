# KolvexStaticRuntime.cmake: Windows programs and DLLs that need nothing but the system's DLLs.

# With MinGW, links the compiler's run-time libraries (libgcc, libstdc++, libwinpthread) into the
# target, so that it runs on a plain Windows machine without their DLLs.
function(kolvex_link_runtime_statically target)
  if(MINGW)
    target_link_options(${target} PRIVATE -static)
  endif()
endfunction()
