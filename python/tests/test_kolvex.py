"""Tests of the Python package against the C library it loads (KOLVEX_LIBRARY)."""

import copy
import ctypes
import os
import pickle
from pathlib import Path

import pytest

import kolvex

REPOSITORY = Path(__file__).resolve().parents[2]

SECOND_STACK = [
    37, 0, 0x39, 0, 0x1032, 0x34, 4, 0, 0x39, 0, 0x1034, 0x34, 4, 0,
    0x139, 0x2, 0x100E, 0x34, 0x139, 0xA, 0x100E, 0x34, 1, 0,
    0x139, 0x2, 0, 0x34, 0x139, 0xA, 0, 0x34, 0, 0x400,
    0x2000, 0, 0xFAFB, 0,
]  # fmt: skip


def first_reference_stack(stack):
    stack.init()
    stack.append_data(0x39, 0x34103C, 0)
    stack.append_data(0x39, 0x341002, 1)
    stack.multi_write(0x39, 0, 0x341080, 32, 2, 0)
    for addr, data in [(0x341006, 0x80), (0x341008, 0x80), (0x341060, 0xFF),
                       (0x341032, 0x5000), (0x341032, 4), (0x341034, 4)]:  # fmt: skip
        stack.append_data(0x39, addr, data)


def second_reference_stack(stack):
    stack.init()
    stack.append_data(0x39, 0x341032, 4)
    stack.append_data(0x39, 0x341034, 4)
    stack.conditional_read(0x39, 0, 0x34100E, 1)
    stack.conditional_read(0x39, 0, 0x340000, 0x4000000)
    stack.append(0x2000, 0xFAFB)


def c_library():
    """The library the package loaded, for calling the C functions directly."""
    library = ctypes.CDLL(os.environ["KOLVEX_LIBRARY"])
    library.fflush = ctypes.CDLL(None).fflush
    return library


def fstack():
    return (ctypes.c_int32 * kolvex.STACK_SIZE).in_dll(c_library(), "fStack")


def test_reference_stacks_list_as_the_self_test_does():
    stack = kolvex.Stack()
    first_reference_stack(stack)
    first = stack.listing()
    second_reference_stack(stack)
    expected = (REPOSITORY / "tests" / "data" / "self_test_output.txt").read_text()
    assert first + stack.listing() == expected
    assert stack.count == 37
    assert stack.image() == SECOND_STACK


def test_new_stack_is_initialised_and_unsigned_arguments_are_accepted():
    stack = kolvex.Stack()
    assert stack.image() == [1, 0]
    stack.append(0xFFFF0000, -1)
    stack.append_data(-(2**31), 2**32 - 1, 0x80000000)
    assert stack.image() == [11, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF,
                             0, 0x8000, 0xFFFF, 0xFFFF, 0, 0x8000]  # fmt: skip


def test_two_stacks_side_by_side():
    setup, readout = kolvex.Stack(), kolvex.Stack()
    setup.multi_write(0x39, 0, 0x341060, 2, 4, 0x4000000)
    readout.multi_read(0x39, 0, 0x341080, 3, 2)
    assert setup.image() == [13, 0, 0x39, 0, 0x1060, 0x34, 0, 0x400,
                             0x39, 0, 0x1064, 0x34, 0, 0x400]  # fmt: skip
    assert readout.image() == [13, 0, 0x139, 0, 0x1080, 0x34, 0x139, 0, 0x1082, 0x34,
                               0x139, 0, 0x1084, 0x34]  # fmt: skip


def filled_to(n):
    """A stack with N = n (1 + 6k + 4j words appended; an even n by writing element 0)."""
    stack = kolvex.Stack()
    if n % 2 == 0:
        state = stack.__getstate__()
        state[0] = n
        stack.__setstate__(state)
        return stack
    writes, rest = divmod(n - 1, 6)
    if rest == 2:  # 8 words of two appends instead of one write and 2 words
        writes, rest = writes - 1, 8
    stack.multi_write(0x39, 0, 0x341080, writes, 2, 0)
    for _ in range(rest // 4):
        stack.append(0x2000, 0xFAFB)
    assert stack.count == n
    return stack


@pytest.mark.parametrize(
    "n, call, arguments, room",
    [
        (997, "append", (0x2000, 0xFAFB), "needs 4 words, but only 2 words are left"),
        (995, "append_data", (0x39, 0x341032, 4), "needs 6 words, but only 4 words are left"),
        (999, "conditional_read", (0x39, 0, 0x34100E, 1), "needs 10 words, but none is left"),
        (998, "append", (0x2000, 0xFAFB), "needs 4 words, but only 1 word is left"),
        (1, "multi_read", (0x39, 0, 0x341080, 250, 2), "needs 1000 words, but only 998 words"),
        (1, "multi_write", (0x39, 0, 0x341080, 167, 2, 0), "needs 1002 words, but only 998"),
        (7, "multi_write", (0x39, 0, 0, 2**31 - 1, 1, 0), f"needs {6 * (2**31 - 1)} words"),
    ],
    ids=["append", "append_data", "conditional_read", "one_word_left", "multi_read",
         "multi_write", "huge_count"],
)  # fmt: skip
def test_refused_append_raises_and_changes_nothing(n, call, arguments, room):
    stack = filled_to(n)
    before = stack.image()
    with pytest.raises(kolvex.StackFullError, match=f"^{call} {room}.* \\(N = {n}, at most 999\\)"):
        getattr(stack, call)(*arguments)
    assert stack.image() == before


def test_full_stack_takes_what_fits_exactly():
    stack = filled_to(995)
    stack.append(0x2000, 0xFAFB)
    stack.multi_read(0x39, 0, 0, 0, 2)  # nothing to append, and nothing refused
    assert stack.count == 999


@pytest.mark.parametrize("count", [1000, -1, -(2**31)])
def test_corrupt_count_raises_stack_error_saying_what_element_0_holds(count):
    stack = kolvex.global_stack()
    stack.init()
    fstack()[0] = count
    for call in (lambda: stack.append(0, 0), lambda: stack.multi_read(0x39, 0, 0, 0, 1),
                 stack.image):  # fmt: skip
        with pytest.raises(kolvex.StackError, match=f"element 0 holds {count},") as raised:
            call()
        assert not isinstance(raised.value, kolvex.StackFullError)
    assert fstack()[0] == count
    stack.init()


class Index:
    """An integer type of a caller's, as numpy's are: its value is what __index__ returns."""

    def __init__(self, value):
        self.value = value

    def __index__(self):
        return self.value


class Flags(int):
    """An int subclass whose __index__ says something else than its value."""

    def __index__(self):
        return 0


class NumpyBool:
    """Stands for numpy.bool_, which is no subclass of bool but has an __index__."""

    __module__ = "numpy"

    def __index__(self):
        return 1


NumpyBool.__name__ = "bool_"


@pytest.mark.parametrize(
    "value, error",
    [
        (1.0, TypeError),
        ("0x39", TypeError),
        (None, TypeError),
        (True, TypeError),
        (NumpyBool(), TypeError),
        (Index(3.9), TypeError),
        (Index("17"), TypeError),
        (2**32, ValueError),
        (-(2**31) - 1, ValueError),
        (Index(2**32), ValueError),
    ],
    ids=["float", "str", "None", "bool", "numpy_bool", "index_float", "index_str", "above",
         "below", "index_above"],
)  # fmt: skip
def test_bad_arguments_raise_and_change_nothing(value, error):
    stack = kolvex.Stack()
    stack.append_data(0x39, 0x341032, 4)
    for call in (lambda: stack.append(value, 0), lambda: stack.append_data(0x39, 0, value),
                 lambda: stack.multi_write(0x39, 0, 0x341080, 2, 2, value),
                 lambda: stack.conditional_read(0x39, value, 0, 0)):  # fmt: skip
        with pytest.raises(error):
            call()
    assert stack.image() == [7, 0, 0x39, 0, 0x1032, 0x34, 4, 0]


@pytest.mark.parametrize(
    "value", [0x341080, Index(0x341080), Flags(0x341080)], ids=["int", "index", "int_subclass"]
)
def test_arguments_are_taken_as_operator_index_takes_them(value):
    stack = kolvex.Stack()
    stack.multi_read(0x39, 0, value, 1, 2)
    assert stack.image() == [5, 0, 0x139, 0, 0x1080, 0x34]


def test_count_is_signed():
    stack = kolvex.Stack()
    with pytest.raises(ValueError, match="count"):
        stack.multi_read(0x39, 0, 0x341080, 2**31, 2)
    stack.multi_read(0x39, 0, 0x341080, -(2**31), 2)
    assert stack.count == 1


DUPLICATES = [copy.copy, copy.deepcopy] + [
    lambda stack, protocol=protocol: pickle.loads(pickle.dumps(stack, protocol=protocol))
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1)
]


@pytest.mark.parametrize(
    "duplicate",
    DUPLICATES,
    ids=["copy", "deepcopy"] + [f"pickle{p}" for p in range(pickle.HIGHEST_PROTOCOL + 1)],
)
@pytest.mark.parametrize("make", [kolvex.Stack, kolvex.global_stack], ids=["own", "global"])
def test_copies_and_pickles_are_stacks_of_their_own_with_the_same_elements(make, duplicate):
    stack = make()
    first_reference_stack(stack)
    second_reference_stack(stack)  # elements 38 to 241 still hold words of the first stack
    elements = stack.__getstate__()
    twin = duplicate(stack)
    assert type(twin) is kolvex.Stack and twin.__getstate__() == elements
    twin.append(0x2000, 0xFAFB)
    assert stack.__getstate__() == elements
    stack.init()
    assert twin.image() == [41] + SECOND_STACK[1:] + [0x2000, 0, 0xFAFB, 0]


def test_global_stack_is_the_one_c_code_builds():
    library = c_library()
    library.KolvexInit()
    library.KolvexAppend(0x2000, 0xFAFB)
    stack = kolvex.global_stack()
    assert stack.image() == [5, 0, 0x2000, 0, 0xFAFB, 0]

    stack.conditional_read(0x39, 0, 0x34100E, 1)
    copy = (ctypes.c_int32 * kolvex.STACK_SIZE)()
    assert library.KolvexGet(kolvex.STACK_SIZE, copy) == 15
    assert list(copy[:16]) == stack.image()


def test_listing_is_what_kolvex_stack_print_writes(capfd):
    library = c_library()
    stack = kolvex.global_stack()
    second_reference_stack(stack)
    capfd.readouterr()
    library.KolvexPrint()
    library.fflush(None)
    assert capfd.readouterr().out == stack.listing()
    fstack()[0] = -1
    library.KolvexPrint()
    library.fflush(None)
    assert capfd.readouterr().out == stack.listing() == "0xffffffff\n"
    stack.init()


def test_version_is_the_librarys():
    assert kolvex.__version__ == kolvex.library_version()
