#!/usr/bin/env python3
"""python_bench.py: the cost of kolvex.Stack.append_data beside a bare ctypes call.

Both build the same full stack (166 six-word writes) into a buffer of their own: once through
the package, which checks its arguments, and once through KolvexStackAppendData itself, called
through ctypes with argtypes set. Rounds of the two alternate in one run, so that both see the
same machine; the best round of each is compared. The goal is at most 2x.

    KOLVEX_LIBRARY=build/default/python/libkolvex.so.1 PYTHONPATH=python \\
        /usr/bin/python3 bench/python_bench.py [rounds]
"""

import ctypes
import sys
import time

import kolvex

WRITES = 166
FIRST_ADDRESS = 0x341080


def through_the_package(stack):
    stack.init()
    append_data = stack.append_data
    for i in range(WRITES):
        append_data(0x39, FIRST_ADDRESS + 2 * i, 0)


def bare_ctypes(library, buffer):
    library.KolvexStackInit(buffer)
    append_data = library.KolvexStackAppendData
    for i in range(WRITES):
        append_data(buffer, 0x39, FIRST_ADDRESS + 2 * i, 0)


def timed(work, times):
    started = time.perf_counter_ns()
    work()
    times.append(time.perf_counter_ns() - started)


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    library = ctypes.CDLL(kolvex._library._name)
    words = ctypes.POINTER(ctypes.c_int32)
    library.KolvexStackInit.argtypes = [words]
    library.KolvexStackInit.restype = None
    library.KolvexStackAppendData.argtypes = [words, ctypes.c_int32, ctypes.c_int32, ctypes.c_int32]
    library.KolvexStackAppendData.restype = ctypes.c_int32
    buffer = (ctypes.c_int32 * kolvex.STACK_SIZE)()
    stack = kolvex.Stack()

    package_times, bare_times = [], []
    for _ in range(rounds):
        timed(lambda: through_the_package(stack), package_times)
        timed(lambda: bare_ctypes(library, buffer), bare_times)

    if stack.image() != list(buffer[: stack.count + 1]):
        sys.exit("the two ways built different stacks")
    package = min(package_times) / WRITES
    bare = min(bare_times) / WRITES
    print(f"Stack.append_data          {package:7.0f} ns per call")
    print(f"KolvexStackAppendData bare {bare:7.0f} ns per call (ctypes, argtypes set)")
    print(f"ratio                      {package / bare:7.2f} x (goal: at most 2 x)")


if __name__ == "__main__":
    main()
