# KolvexSanitizers.cmake: the instrumentation of the project's own targets, for the sanitize and
# fuzz presets.

# What KOLVEX_SANITIZE adds to the compile and link of the project's targets (and the packaging
# tests to their consumers).
set(KOLVEX_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
                          -fno-omit-frame-pointer)

# AddressSanitizer and UndefinedBehaviorSanitizer, when KOLVEX_SANITIZE is on.
function(kolvex_add_sanitizers target)
  if(KOLVEX_SANITIZE)
    target_compile_options(${target} PRIVATE ${KOLVEX_SANITIZE_FLAGS})
    target_link_options(${target} PRIVATE ${KOLVEX_SANITIZE_FLAGS})
  endif()
endfunction()

# Coverage for the fuzzer, when KOLVEX_FUZZ is on, in everything it links; the fuzzer's own main
# comes at its link.
function(kolvex_add_fuzzer_coverage target)
  if(KOLVEX_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
