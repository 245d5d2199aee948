# KolvexBuildSettings.cmake: the settings every target of the project's own gets, each from the
# helper that owns it.
include(KolvexWarnings)
include(KolvexSanitizers)
include(KolvexStaticRuntime)

# Warnings, the sanitizers or fuzzer coverage when they are on, and MinGW's static run-time.
function(kolvex_apply_build_settings target)
  kolvex_set_warnings(${target})
  kolvex_add_sanitizers(${target})
  kolvex_add_fuzzer_coverage(${target})
  kolvex_link_runtime_statically(${target})
endfunction()
