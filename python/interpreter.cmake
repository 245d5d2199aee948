# interpreter.cmake: kolvex_find_python(), the Python that the package's tests and the wheels
# use.

set(KOLVEX_PYTHON_EXECUTABLE "" CACHE FILEPATH
    "Python 3.9 or later for the package's tests and wheels; empty: /usr/bin/python3 if there is one, else python3 on PATH")

# Sets, in the caller's scope, `kolvex_python` to the interpreter (empty if there is none),
# `kolvex_python_usable` to whether it is 3.9 or later, and `kolvex_python_pointer_size` to its
# pointer size in bytes. Debian's packages (python3-pytest, python3-build) serve the system's own
# Python, which need not be the python3 that comes first on PATH, so the system's is preferred.
function(kolvex_find_python)
  set(python "${KOLVEX_PYTHON_EXECUTABLE}")
  if(NOT python)
    find_program(KOLVEX_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
    find_program(KOLVEX_PATH_PYTHON python3)
    set(python "${KOLVEX_SYSTEM_PYTHON}")
    if(NOT python)
      set(python "${KOLVEX_PATH_PYTHON}")
    endif()
  endif()
  set(usable FALSE)
  set(pointer_size 0)
  if(python)
    execute_process(COMMAND "${python}" -c "import sys, struct; print(struct.calcsize('P'))
sys.exit(sys.version_info < (3, 9))" RESULT_VARIABLE result OUTPUT_VARIABLE pointer_size
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(result EQUAL 0)
      set(usable TRUE)
    endif()
  endif()
  set(kolvex_python "${python}" PARENT_SCOPE)
  set(kolvex_python_usable ${usable} PARENT_SCOPE)
  set(kolvex_python_pointer_size "${pointer_size}" PARENT_SCOPE)
endfunction()
