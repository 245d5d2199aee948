"""Threads that share one Stack: each method call is atomic, as list.append is.

Each probe runs many rounds with the interpreter switching threads as often as it can (on a
free-threaded build they run truly at once), so that a call that is not one step for other
threads shows up as a wrong count, a missing or torn entry, a refusal that contradicts itself,
or a snapshot cut short.
"""

import copy
import pickle

import re
import sys
import threading

import pytest

import kolvex

ROUNDS = 1000
THREADS = 8
FULL_STACK = re.compile(
    r"^\w+ needs (\d+) words, but (?:only (\d+) words? (?:is|are)|none is) left "
    r"\(N = (\d+), at most 999\)$"
)


@pytest.fixture(autouse=True)
def switch_threads_often():
    interval = sys.getswitchinterval()
    sys.setswitchinterval(1e-6)
    yield
    sys.setswitchinterval(interval)


def run_together(*works):
    """Runs each work on a thread of its own, all released at once; returns their results.

    A failed check on any thread fails the test."""
    barrier = threading.Barrier(len(works))
    results = [None] * len(works)
    failures = []

    def run(index, work):
        barrier.wait()
        try:
            results[index] = work()
        except BaseException as failure:  # handed to the test's own thread
            failures.append(failure)

    threads = [threading.Thread(target=run, args=item) for item in enumerate(works)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if failures:
        raise failures[0]
    return results


def check_refusal(error, needs):
    """A refusal states the room as it was: fewer words left than the call needs."""
    match = FULL_STACK.match(str(error))
    assert match, str(error)
    words, left, n = int(match[1]), int(match[2] or 0), int(match[3])
    assert words == needs and left == 999 - n and left < needs, str(error)
    assert (error.needed, error.left, error.count) == (words, left, n), str(error)


def entries(image):
    """The entries of an image of raw appends: (cmd, addr) and (cmd, addr, data)."""
    found, i = [], 2
    while i < len(image):
        size = 4 if image[i] == 0x2000 else 6
        end = i + size
        words = image[i:end]
        values = tuple(words[k] | words[k + 1] << 16 for k in range(0, size, 2))
        found.append(values)
        i += size
    return found


def appender(stack, thread):
    """Appends 40 entries that name the thread, four words and six in turn, until refused."""

    def work():
        done = []
        for k in range(40):
            addr = thread << 16 | k
            try:
                if k % 2:
                    stack.append(0x2000, addr)
                    done.append((0x2000, addr))
                else:
                    stack.append_data(0x39, addr, k)
                    done.append((0x39, addr, k))
            except kolvex.StackFullError as error:
                check_refusal(error, 4 if k % 2 else 6)
        return done

    return work


def test_threads_appending_to_one_stack_lose_and_tear_nothing():
    for _ in range(ROUNDS):
        stack = kolvex.Stack()
        done = run_together(*(appender(stack, thread) for thread in range(THREADS)))
        appended = [entry for thread in done for entry in thread]
        image = stack.image()
        assert stack.count == 1 + sum(2 * len(entry) for entry in appended)
        assert sorted(entries(image)) == sorted(appended)


def test_of_two_runs_on_fstack_that_cannot_both_fit_one_is_appended_whole():
    stack = kolvex.global_stack()
    expected = [901, 0] + [
        word for i in range(150) for word in (0x39, 0, (0x1000 + 2 * i), 0x34, 7, 0)
    ]

    def run():
        try:  # each thread on a Stack of its own over fStack: they share one guard
            kolvex.global_stack().multi_write(0x39, 0, 0x341000, 150, 2, 7)
            return None
        except kolvex.StackFullError as error:
            return error

    try:
        for _ in range(ROUNDS):
            stack.init()
            outcomes = run_together(run, run)
            refusals = [outcome for outcome in outcomes if outcome is not None]
            assert len(refusals) == 1 and stack.image() == expected
            check_refusal(refusals[0], 900)
    finally:
        stack.init()


def listed(listing):
    """The elements a listing shows; its size line must agree with them."""
    lines = listing.splitlines()
    assert lines[-1] == f"size of stack {len(lines) - 1} " + "_" * 34, listing
    return [int(line, 16) for line in lines[:-1]]


SNAPSHOTS = [
    pytest.param(lambda stack: listed(stack.listing()), id="listing"),
    pytest.param(lambda stack: stack.image(), id="image"),
    pytest.param(lambda stack: copy.copy(stack).image(), id="copy"),
    pytest.param(lambda stack: pickle.loads(pickle.dumps(stack)).image(), id="pickle"),
]
APPENDS = 160
ALL_APPENDED = [1 + 6 * APPENDS, 0] + [
    word for k in range(APPENDS) for word in (0x39, 0, 0x1000 + k, 0x34, k, 0)
]


@pytest.mark.parametrize("snapshot", SNAPSHOTS)
def test_a_snapshot_is_one_moment_of_a_stack_being_appended_to(snapshot):
    for _ in range(ROUNDS):
        stack = kolvex.Stack()
        appending = threading.Event()
        appending.set()

        def append():
            for k in range(APPENDS):
                stack.append_data(0x39, 0x341000 + k, k)
            appending.clear()

        def read():
            seen = []
            while appending.is_set():
                seen.append(snapshot(stack))
            return seen

        for elements in run_together(append, read)[1]:
            end = elements[0] + 1
            assert len(elements) == end and elements[1:] == ALL_APPENDED[1:end], elements


def test_a_refusal_states_the_room_as_it_was_while_another_thread_starts_over():
    for _ in range(ROUNDS):
        stack = kolvex.Stack()

        def fill():
            for k in range(400):
                try:
                    stack.append_data(0x39, 0x341000, k)
                except kolvex.StackFullError as error:
                    check_refusal(error, 6)

        def start_over():
            for _ in range(20):
                stack.init()

        run_together(fill, start_over)
