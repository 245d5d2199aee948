#!/usr/bin/env python3
"""python_bench.py: what kolvex.Stack.append_data costs, alone and with threads.

1. One call: the package beside a bare ctypes call of the same C function
   (KolvexStackAppendData with argtypes set, loaded as the package loads it, keeping the GIL),
   each building the same full stack (166 six-word writes) into a buffer of its own. Rounds of
   the two alternate, so that both see the same machine; the best round of each is compared.
   The goal is at most 2 x.
2. Threads: eight threads, each building full stacks on a Stack of its own, beside one thread
   that does the same number of calls alone: the wall time per call of each. The goal is at
   most 1.25 x: threads on stacks of their own must not slow each other down.

    KOLVEX_LIBRARY=build/wheels/lib/libkolvex.so.1 PYTHONPATH=python \\
        /usr/bin/python3 bench/python_bench.py [rounds]
"""

import ctypes
import ctypes.util
import os
import sys
import threading
import time

import kolvex

WRITES = 166
FIRST_ADDRESS = 0x341080
THREADS = 8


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


def bare_library():
    """The package's library, opened again as a plain ctypes user would, keeping the GIL."""
    path = os.environ.get("KOLVEX_LIBRARY") or ctypes.util.find_library("kolvex")
    library = ctypes.PyDLL(os.path.abspath(path) if os.sep in path else path)
    words = ctypes.POINTER(ctypes.c_int32)
    library.KolvexStackInit.argtypes = [words]
    library.KolvexStackInit.restype = None
    i32 = ctypes.c_int32
    library.KolvexStackAppendData.argtypes = [words, i32, i32, i32]
    library.KolvexStackAppendData.restype = i32
    return library


def one_call(rounds):
    library = bare_library()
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
    print(f"Stack.append_data                  {package:7.0f} ns per call")
    print(f"KolvexStackAppendData, bare ctypes {bare:7.0f} ns per call")
    print(f"ratio                              {package / bare:7.2f} x (goal: at most 2 x)")


def wall_time_per_call(threads, stacks_each):
    """Wall time per append_data when `threads` threads each build `stacks_each` full stacks."""
    barrier = threading.Barrier(threads + 1)

    def build():
        stack = kolvex.Stack()
        barrier.wait()
        for _ in range(stacks_each):
            through_the_package(stack)

    workers = [threading.Thread(target=build) for _ in range(threads)]
    for worker in workers:
        worker.start()
    barrier.wait()
    started = time.perf_counter_ns()
    for worker in workers:
        worker.join()
    return (time.perf_counter_ns() - started) / (threads * stacks_each * WRITES)


def threads_apart(rounds):
    # Pairs of rounds, one thread then eight, each pair close in time: a shared machine's speed
    # drifts from one second to the next. The ratio is the median of the pairs' ratios. Each
    # thread has many GIL switch intervals of work, so starting the threads weighs little.
    stacks_each = 100
    pairs = []
    for _ in range(max(rounds // 100, 9)):
        one = wall_time_per_call(1, stacks_each * THREADS)
        eight = wall_time_per_call(THREADS, stacks_each)
        pairs.append((eight / one, one, eight))
    pairs.sort()
    ratio, one, eight = pairs[len(pairs) // 2]
    print(f"one thread                         {one:7.0f} ns per call (wall time)")
    print(f"{THREADS} threads, a Stack each            {eight:7.0f} ns per call (wall time)")
    print(f"ratio                              {ratio:7.2f} x (goal: at most 1.25 x; "
          f"median of {len(pairs)} pairs)")


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    print(f"Python {sys.version.split()[0]}, kolvex {kolvex.library_version()}")
    one_call(rounds)
    threads_apart(rounds)


if __name__ == "__main__":
    main()
