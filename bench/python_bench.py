#!/usr/bin/env python3
"""python_bench.py: what kolvex.Stack.append_data costs, alone and with threads.

1. One call: the package beside a bare ctypes call of the same C function
   (KolvexStackAppendData with argtypes set, loaded as the package loads it, keeping the GIL),
   each building the same full stack (166 six-word writes) into a buffer of its own. Rounds of
   the two alternate, so that both see the same machine; the best round of each is compared.
   The goal is at most 1.25 x.
2. Threads: eight threads, each building full stacks on a buffer of its own, beside one thread
   that does the same number of calls alone: the wall time per call of each, for the package
   and for the bare ctypes call. Where there is a GIL, eight threads take as long per call as
   one; on a free-threaded build they take less. The goal is that the package's ratio (eight
   to one) is at most 1.25 times the bare call's: the package makes threads on stacks of their
   own wait for each other no more than ctypes itself does.

The package is the one Python finds, or else this source tree's; the library is the file that
KOLVEX_LIBRARY names, or else the newest build/*/lib*/libkolvex.so.1 (kolvex.dll on Windows) of
this source tree that this Python can load (not a build with sanitizers, say):

    python3 bench/python_bench.py [rounds]
"""

import ctypes
import importlib.util
import os
import sys
import threading
import time
from pathlib import Path

WRITES = 166
FIRST_ADDRESS = 0x341080
THREADS = 8
GOAL = 1.25
SOURCE = Path(__file__).resolve().parents[1]


def find_library():
    """The library the package is to load, set in KOLVEX_LIBRARY; exits saying what to set."""
    named = os.environ.get("KOLVEX_LIBRARY")
    if named:
        return os.path.abspath(named)
    sys.path.insert(0, str(SOURCE / "python" / "tests"))
    from built_library import built_libraries, what_to_do

    found = built_libraries()
    if not found:
        sys.exit(f"python_bench.py: {what_to_do()}")
    os.environ["KOLVEX_LIBRARY"] = str(found[-1])
    return str(found[-1])


def bare_library(path):
    """The package's library, opened again as a plain ctypes user would, keeping the GIL."""
    library = ctypes.PyDLL(path)
    words = ctypes.POINTER(ctypes.c_int32)
    library.KolvexStackInit.argtypes = [words]
    library.KolvexStackInit.restype = None
    i32 = ctypes.c_int32
    library.KolvexStackAppendData.argtypes = [words, i32, i32, i32]
    library.KolvexStackAppendData.restype = i32
    return library


class Package:
    """Full stacks built through kolvex.Stack."""

    def __init__(self, kolvex):
        self.stack = kolvex.Stack()

    def build(self):
        stack = self.stack
        stack.init()
        append_data = stack.append_data
        for i in range(WRITES):
            append_data(0x39, FIRST_ADDRESS + 2 * i, 0)

    def image(self):
        return self.stack.image()


class Bare:
    """Full stacks built by bare ctypes calls."""

    def __init__(self, library):
        self.library = library
        self.buffer = (ctypes.c_int32 * 1000)()

    def build(self):
        buffer = self.buffer
        self.library.KolvexStackInit(buffer)
        append_data = self.library.KolvexStackAppendData
        for i in range(WRITES):
            append_data(buffer, 0x39, FIRST_ADDRESS + 2 * i, 0)

    def image(self):
        return list(self.buffer[: self.buffer[0] + 1])


def best_time_per_call(builder, rounds):
    times = []
    for _ in range(rounds):
        started = time.perf_counter_ns()
        builder.build()
        times.append(time.perf_counter_ns() - started)
    return min(times) / WRITES


def one_call(package, bare, rounds):
    package_times, bare_times = [], []
    for _ in range(max(rounds // 10, 1)):  # interleaved in bursts of ten rounds
        package_times.append(best_time_per_call(package, 10))
        bare_times.append(best_time_per_call(bare, 10))
    if package.image() != bare.image():
        sys.exit("python_bench.py: the two ways built different stacks")
    package_time, bare_time = min(package_times), min(bare_times)
    ratio = package_time / bare_time
    print(f"Stack.append_data                  {package_time:7.0f} ns per call")
    print(f"KolvexStackAppendData, bare ctypes {bare_time:7.0f} ns per call")
    print(f"ratio                              {ratio:7.2f} x (goal with a GIL: at most {GOAL} x)")
    return ratio


def wall_time_per_call(make, threads, stacks_each):
    """Wall time per append_data when `threads` threads each build `stacks_each` full stacks."""
    barrier = threading.Barrier(threads + 1)

    def build():
        builder = make()
        barrier.wait()
        for _ in range(stacks_each):
            builder.build()

    workers = [threading.Thread(target=build) for _ in range(threads)]
    for worker in workers:
        worker.start()
    barrier.wait()
    started = time.perf_counter_ns()
    for worker in workers:
        worker.join()
    return (time.perf_counter_ns() - started) / (threads * stacks_each * WRITES)


def threads_apart(make_package, make_bare, rounds):
    # Rounds of one thread and of eight, for the package and the bare call in turn, close in
    # time: a shared machine's speed drifts from one second to the next. Each figure is the
    # median over the rounds. Each thread has many GIL switch intervals of work, so starting
    # the threads weighs little.
    stacks_each = 50
    figures = {"package": [], "bare": []}
    for _ in range(max(rounds // 200, 9)):
        for name, make in (("package", make_package), ("bare", make_bare)):
            one = wall_time_per_call(make, 1, stacks_each * THREADS)
            eight = wall_time_per_call(make, THREADS, stacks_each)
            figures[name].append((eight / one, one, eight))
    ratios = {}
    for name, label in (("package", "Stack.append_data"), ("bare", "bare ctypes")):
        rows = sorted(figures[name])
        ratios[name], one, eight = rows[len(rows) // 2]
        print(f"{label:<18} one thread      {one:7.0f} ns per call (wall time)")
        print(f"{label:<18} {THREADS} threads       {eight:7.0f} ns per call (wall time)")
        print(f"{label:<18} ratio           {ratios[name]:7.2f} x (median of {len(rows)})")
    relative = ratios["package"] / ratios["bare"]
    print(
        f"threads, package's ratio to the bare call's {relative:5.2f} x "
        f"(goal: at most {GOAL} x)"
    )
    return relative


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 2000
    path = find_library()
    if importlib.util.find_spec("kolvex") is None:
        sys.path.insert(0, str(SOURCE / "python"))
    import kolvex  # once KOLVEX_LIBRARY is set

    library = bare_library(path)
    free_threaded = not getattr(sys, "_is_gil_enabled", lambda: True)()
    build = "free-threaded, GIL off" if free_threaded else "with a GIL"
    print(f"Python {sys.version.split()[0]} ({build}), {kolvex.__file__}")
    print(f"library {kolvex.library_version()}, {path}")
    one_call(Package(kolvex), Bare(library), rounds)
    threads_apart(lambda: Package(kolvex), lambda: Bare(library), rounds)


if __name__ == "__main__":
    main()
