"""Tests of the Python package against the C library it loads."""

import copy
import copyreg
import ctypes
import io
import pickle
import re
import runpy
import sys
import weakref
from pathlib import Path

import pytest

import kolvex

TESTS = Path(__file__).resolve().parent
REPOSITORY = TESTS.parents[1]

# The text of a self-test run, and the stack its second listing shows (elements 0 to 37, the
# element lines before the size line that ends the run).
SELF_TEST_OUTPUT = (REPOSITORY / "tests" / "data" / "self_test_output.txt").read_text()
SECOND_STACK = [int(line, 16) for line in SELF_TEST_OUTPUT.splitlines()[-39:-1]]


def first_reference_stack(stack):
    stack.init()
    stack.append_data(0x39, 0x34103C, 0)
    stack.append_data(0x39, 0x341002, 1)
    stack.multi_write(0x39, 0, 0x341080, 32, 2, 0)
    writes = [(0x341006, 0x80), (0x341008, 0x80), (0x341060, 0xFF)]
    writes += [(0x341032, 0x5000), (0x341032, 4), (0x341034, 4)]
    for addr, data in writes:
        stack.append_data(0x39, addr, data)


def second_reference_stack(stack):
    stack.init()
    stack.append_data(0x39, 0x341032, 4)
    stack.append_data(0x39, 0x341034, 4)
    stack.conditional_read(0x39, 0, 0x34100E, 1)
    stack.conditional_read(0x39, 0, 0x340000, 0x4000000)
    stack.append(0x2000, 0xFAFB)


@pytest.fixture
def c_library(library_path):
    """The library the package loaded, for calling the C functions directly."""
    library = ctypes.CDLL(str(library_path))
    library.fflush = ctypes.CDLL(None).fflush
    return library


@pytest.fixture
def fstack(c_library):
    return (ctypes.c_int32 * kolvex.STACK_SIZE).in_dll(c_library, "fStack")


def test_reference_stacks_list_as_the_self_test_does():
    stack = kolvex.Stack()
    first_reference_stack(stack)
    first = stack.listing()
    second_reference_stack(stack)
    assert first + stack.listing() == SELF_TEST_OUTPUT
    assert stack.count == 37
    assert stack.image() == SECOND_STACK


def test_new_stack_is_initialised_and_unsigned_arguments_are_accepted():
    stack = kolvex.Stack()
    assert stack.image() == [1, 0]
    stack.append(0xFFFF0000, -1)
    stack.append_data(-(2**31), 2**32 - 1, 0x80000000)
    assert stack.image() == (
        [11, 0] + [0, 0xFFFF, 0xFFFF, 0xFFFF] + [0, 0x8000, 0xFFFF, 0xFFFF, 0, 0x8000]
    )


def test_two_stacks_side_by_side():
    setup, readout = kolvex.Stack(), kolvex.Stack()
    setup.multi_write(0x39, 0, 0x341060, 2, 4, 0x4000000)
    readout.multi_read(0x39, 0, 0x341080, 3, 2)
    assert setup.image() == (
        [13, 0] + [0x39, 0, 0x1060, 0x34, 0, 0x400] + [0x39, 0, 0x1064, 0x34, 0, 0x400]
    )
    assert readout.image() == (
        [13, 0] + [0x139, 0, 0x1080, 0x34] + [0x139, 0, 0x1082, 0x34] + [0x139, 0, 0x1084, 0x34]
    )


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
    "n, call, arguments, needed, room",
    [
        pytest.param(997, "append", (0x2000, 0xFAFB), 4, "only 2 words are", id="append"),
        pytest.param(995, "append_data", (0x39, 0x341032, 4), 6, "only 4 words are", id="data"),
        pytest.param(999, "conditional_read", (0x39, 0, 0x34100E, 1), 10, "none is", id="cond"),
        pytest.param(998, "append", (0x2000, 0xFAFB), 4, "only 1 word is", id="one_word_left"),
        pytest.param(1, "multi_read", (0x39, 0, 0x341080, 250, 2), 1000, "only 998", id="reads"),
        pytest.param(
            1, "multi_write", (0x39, 0, 0x341080, 167, 2, 0), 1002, "only 998", id="writes"
        ),
        pytest.param(
            7,
            "multi_write",
            (0x39, 0, 0, 2**31 - 1, 1, 0),
            6 * (2**31 - 1),
            "",
            id="huge_count",
        ),
    ],
)
def test_refused_append_raises_its_figures_and_changes_nothing(n, call, arguments, needed, room):
    stack = filled_to(n)
    before = stack.image()
    with pytest.raises(kolvex.StackFullError) as raised:
        getattr(stack, call)(*arguments)
    assert stack.image() == before
    error = raised.value
    assert (error.call, error.needed, error.left, error.count) == (call, needed, 999 - n, n)
    text = f"^{call} needs {needed} words, but {re.escape(room)}.* left \\(N = {n}, at most 999\\)$"
    assert re.match(text, str(error))
    for twin in (copy.copy(error), pickle.loads(pickle.dumps(error))):
        assert (twin.call, twin.needed, twin.left, twin.count) == (call, needed, 999 - n, n)
        assert str(twin) == str(error)


def test_full_stack_takes_what_fits_exactly():
    stack = filled_to(995)
    stack.append(0x2000, 0xFAFB)
    stack.multi_read(0x39, 0, 0, 0, 2)  # nothing to append, and nothing refused
    assert stack.count == 999


@pytest.mark.parametrize("count", [1000, -1, -(2**31)])
def test_corrupt_count_raises_stack_error_saying_what_element_0_holds(count, fstack):
    stack = kolvex.global_stack()
    stack.init()
    fstack[0] = count
    calls = [lambda: stack.append(0, 0), lambda: stack.multi_read(0x39, 0, 0, 0, 1), stack.image]
    for call in calls:
        with pytest.raises(kolvex.StackError, match=f"element 0 holds {count},") as raised:
            call()
        assert not isinstance(raised.value, kolvex.StackFullError)
        assert raised.value.count == pickle.loads(pickle.dumps(raised.value)).count == count
    assert fstack[0] == count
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
        pytest.param(1.0, TypeError, id="float"),
        pytest.param("0x39", TypeError, id="str"),
        pytest.param(None, TypeError, id="None"),
        pytest.param(True, TypeError, id="bool"),
        pytest.param(NumpyBool(), TypeError, id="numpy_bool"),
        pytest.param(Index(3.9), TypeError, id="index_float"),
        pytest.param(Index("17"), TypeError, id="index_str"),
        pytest.param(2**32, ValueError, id="above"),
        pytest.param(-(2**31) - 1, ValueError, id="below"),
        pytest.param(Index(2**32), ValueError, id="index_above"),
    ],
)
def test_bad_arguments_raise_and_change_nothing(value, error):
    stack = kolvex.Stack()
    stack.append_data(0x39, 0x341032, 4)
    calls = [
        lambda: stack.append(value, 0),
        lambda: stack.append_data(0x39, 0, value),
        lambda: stack.multi_write(0x39, 0, 0x341080, 2, 2, value),
        lambda: stack.conditional_read(0x39, value, 0, 0),
    ]
    for call in calls:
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


def test_a_typed_users_script_runs():
    assert runpy.run_path(str(TESTS / "typed_user.py"))["main"]() == [5, 0, 0x2000, 0, 0x1032]


def test_count_is_signed():
    stack = kolvex.Stack()
    with pytest.raises(ValueError, match="count"):
        stack.multi_read(0x39, 0, 0x341080, 2**31, 2)
    stack.multi_read(0x39, 0, 0x341080, -(2**31), 2)
    assert stack.count == 1


class Tagged(kolvex.Stack):
    """A subclass of a user's, with attributes in its __dict__."""

    def __init__(self, name):
        super().__init__()
        self.name = name


class Slotted(kolvex.Stack):
    """A subclass with slots of its own, one of them private (its name mangled)."""

    __slots__ = ("crate", "__station")

    def __init__(self, crate, station):
        super().__init__()
        self.crate, self.__station = crate, station

    @property
    def station(self):
        return self.__station


STACKS = [
    pytest.param(kolvex.Stack, id="own"),
    pytest.param(kolvex.global_stack, id="global"),
    pytest.param(lambda: Tagged("readout"), id="subclass"),
]


def attributes(stack):
    """What a subclass adds to a Stack, to compare."""
    return {name: getattr(stack, name, None) for name in ("name", "crate", "station", "__dict__")}


DUPLICATES = [
    pytest.param(copy.copy, id="copy"),
    pytest.param(copy.deepcopy, id="deepcopy"),
] + [
    pytest.param(
        lambda stack, protocol=protocol: pickle.loads(pickle.dumps(stack, protocol=protocol)),
        id=f"pickle{protocol}",
    )
    for protocol in range(pickle.HIGHEST_PROTOCOL + 1)
]


@pytest.mark.parametrize("duplicate", DUPLICATES)
@pytest.mark.parametrize(
    "make", STACKS + [pytest.param(lambda: Slotted(3, "south"), id="subclass_slots")]
)
def test_copies_and_pickles_are_stacks_of_their_own_with_the_same_elements(make, duplicate):
    stack = make()
    first_reference_stack(stack)
    second_reference_stack(stack)  # elements 38 to 241 still hold words of the first stack
    elements = stack.__getstate__()
    twin = duplicate(stack)
    assert type(twin) is type(stack) and attributes(twin) == attributes(stack)
    assert twin.__getstate__() == elements
    twin.append(0x2000, 0xFAFB)
    assert stack.__getstate__() == elements
    stack.init()
    assert twin.image() == [41] + SECOND_STACK[1:] + [0x2000, 0, 0xFAFB, 0]


def as_1_1_0_pickled(stack, protocol):
    """A pickle of stack as 1.1.0 made it: the class, then a state of the 1000 elements alone."""
    elements = stack.__getstate__()

    class Pickler(pickle.Pickler):
        def reducer_override(self, obj):
            if type(obj) is not kolvex.Stack:
                return NotImplemented
            if protocol < 2:
                return copyreg._reconstructor, (kolvex.Stack, object, None), elements
            return copyreg.__newobj__, (kolvex.Stack,), elements

    file = io.BytesIO()
    Pickler(file, protocol).dump(stack)
    return file.getvalue()


@pytest.mark.parametrize("protocol", range(pickle.HIGHEST_PROTOCOL + 1))
def test_pickles_made_by_1_1_0_still_load(protocol):
    stack = kolvex.Stack()
    second_reference_stack(stack)
    stack.append_data(0xFFFF, -1, -(2**31))  # elements 38 to 43
    made = as_1_1_0_pickled(stack, protocol)
    assert pickle.dumps(stack, protocol) == made  # so 1.1.0 loads a plain Stack of today's
    twin = pickle.loads(made)
    assert type(twin) is kolvex.Stack and twin.__getstate__() == stack.__getstate__()


BAD_ELEMENTS = [0] * 999


@pytest.mark.parametrize(
    "state, error, message",
    [
        pytest.param(BAD_ELEMENTS, ValueError, "1000 elements, not 999", id="too_few"),
        pytest.param(BAD_ELEMENTS + [0, 0], ValueError, "not 1001", id="too_many"),
        pytest.param(None, TypeError, "not NoneType", id="none"),
        pytest.param({"elements": 0}, TypeError, "not dict", id="dict"),
        pytest.param(BAD_ELEMENTS + [1.0], TypeError, "element 999 must be an int", id="float"),
        pytest.param(["1"] + BAD_ELEMENTS, TypeError, "element 0 .* not str", id="str"),
        pytest.param(BAD_ELEMENTS + [True], TypeError, "not bool", id="bool"),
        pytest.param(BAD_ELEMENTS + [2**31], ValueError, "element 999 .* not 2147483648", id="+"),
        pytest.param([-(2**31) - 1] + BAD_ELEMENTS, ValueError, "-2147483649", id="below"),
        pytest.param(BAD_ELEMENTS + [2**40], ValueError, str(2**40), id="far_above"),
        pytest.param((BAD_ELEMENTS + [0], [], None), TypeError, "a dict, not list", id="dict_kind"),
        pytest.param((BAD_ELEMENTS, {"name": 1}, None), ValueError, "not 999", id="with_dict"),
    ],
)
@pytest.mark.parametrize("make", STACKS)
def test_a_state_no_stack_holds_is_refused_and_changes_nothing(make, state, error, message):
    stack = make()
    second_reference_stack(stack)
    before = stack.__getstate__(), attributes(stack)
    with pytest.raises(error, match=message):
        stack.__setstate__(state)
    assert (stack.__getstate__(), attributes(stack)) == before
    fresh = kolvex.Stack.__new__(kolvex.Stack)
    with pytest.raises(error, match=message):
        fresh.__setstate__(state)


def test_a_state_set_on_global_stack_stays_in_fstack(fstack):
    stack = kolvex.global_stack()
    twin = copy.copy(stack)
    second_reference_stack(twin)
    stack.__setstate__(twin.__getstate__())
    assert list(fstack[: 37 + 1]) == SECOND_STACK


@pytest.mark.parametrize("make", STACKS)
def test_weak_references_reach_a_stack_until_it_is_gone(make):
    stack = make()
    reference = weakref.ref(stack)
    assert reference() is stack
    del stack
    assert reference() is None


def test_global_stack_is_the_one_c_code_builds(c_library):
    c_library.KolvexInit()
    c_library.KolvexAppend(0x2000, 0xFAFB)
    stack = kolvex.global_stack()
    assert stack.image() == [5, 0, 0x2000, 0, 0xFAFB, 0]

    stack.conditional_read(0x39, 0, 0x34100E, 1)
    copy = (ctypes.c_int32 * kolvex.STACK_SIZE)()
    assert c_library.KolvexGet(kolvex.STACK_SIZE, copy) == 15
    assert list(copy[:16]) == stack.image()


def test_listing_is_what_kolvex_stack_print_writes(capfd, c_library, fstack):
    stack = kolvex.global_stack()
    second_reference_stack(stack)
    capfd.readouterr()
    c_library.KolvexPrint()
    c_library.fflush(None)
    assert capfd.readouterr().out == stack.listing()
    fstack[0] = -1
    c_library.KolvexPrint()
    c_library.fflush(None)
    assert capfd.readouterr().out == stack.listing() == "0xffffffff\n"
    stack.init()


def test_the_longest_listing_fits_the_size_the_header_gives():
    header = REPOSITORY / "include" / "kolvex" / "kolvex.h"
    if not header.is_file():
        pytest.skip(f"no {header}: these tests are not in a kolvex source tree")
    size = re.search(r"^#define KOLVEX_LISTING_SIZE (\d+)$", header.read_text(), re.MULTILINE)
    assert size, f"{header} defines no KOLVEX_LISTING_SIZE"
    assert sys.modules["kolvex._core"]._LISTING_SIZE == int(size[1])
    longest = kolvex.Stack()  # no stack's elements: each is a 32-bit value, not a word
    longest.__setstate__([999, -1] + [-(2**31)] * 998)
    assert len(longest.listing()) + 1 == int(size[1])


def test_version_is_the_librarys():
    assert kolvex.__version__ == kolvex.library_version()
