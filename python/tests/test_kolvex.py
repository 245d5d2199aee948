"""Tests of the Python package against the C library it loads (KOLVEX_LIBRARY)."""

import ctypes
import os
import subprocess
import sys
from pathlib import Path

import pytest

import kolvex

REPOSITORY = Path(__file__).resolve().parents[2]
PACKAGE = Path(kolvex.__file__).resolve().parent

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
    """A stack with N = n (1 + 6k + 4j words appended)."""
    stack = kolvex.Stack()
    writes, rest = divmod(n - 1, 6)
    stack.multi_write(0x39, 0, 0x341080, writes, 2, 0)
    if rest:
        assert rest == 4
        stack.append(0x2000, 0xFAFB)
    assert stack.count == n
    return stack


@pytest.mark.parametrize(
    "n, call, needs",
    [
        (997, lambda s: s.append(0x2000, 0xFAFB), 4),
        (995, lambda s: s.append_data(0x39, 0x341032, 4), 6),
        (991, lambda s: s.conditional_read(0x39, 0, 0x34100E, 1), 10),
        (1, lambda s: s.multi_read(0x39, 0, 0x341080, 250, 2), 1000),
        (1, lambda s: s.multi_write(0x39, 0, 0x341080, 167, 2, 0), 1002),
        (7, lambda s: s.multi_write(0x39, 0, 0, 2**31 - 1, 1, 0), 6 * (2**31 - 1)),
    ],
    ids=["append", "append_data", "conditional_read", "multi_read", "multi_write", "huge_count"],
)
def test_refused_append_raises_and_changes_nothing(n, call, needs):
    stack = filled_to(n)
    before = stack.image()
    with pytest.raises(kolvex.StackFullError, match=f"needs {needs} words, but only {999 - n} are left"):
        call(stack)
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


@pytest.mark.parametrize(
    "value, error",
    [
        (1.0, TypeError),
        ("0x39", TypeError),
        (None, TypeError),
        (True, TypeError),
        (2**32, ValueError),
        (-(2**31) - 1, ValueError),
    ],
)
def test_bad_arguments_raise_and_change_nothing(value, error):
    stack = kolvex.Stack()
    stack.append_data(0x39, 0x341032, 4)
    for call in (lambda: stack.append(value, 0), lambda: stack.append_data(0x39, 0, value),
                 lambda: stack.multi_write(0x39, 0, 0x341080, 2, 2, value),
                 lambda: stack.conditional_read(0x39, value, 0, 0)):  # fmt: skip
        with pytest.raises(error):
            call()
    assert stack.image() == [7, 0, 0x39, 0, 0x1032, 0x34, 4, 0]


def test_count_is_signed_and_any_integer_type_is_accepted():
    stack = kolvex.Stack()
    with pytest.raises(ValueError, match="count"):
        stack.multi_read(0x39, 0, 0x341080, 2**31, 2)
    stack.multi_read(0x39, 0, 0x341080, -(2**31), 2)

    class Register:  # an integer type of a caller's, as numpy's are
        def __index__(self):
            return 0x341080

    stack.multi_read(0x39, 0, Register(), 1, 2)
    assert stack.image() == [5, 0, 0x139, 0, 0x1080, 0x34]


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
    assert kolvex.__version__ == kolvex.library_version() == "1.0.0"


def import_in_child(package_parent, environment):
    """Imports kolvex from package_parent in a new interpreter; returns its standard error."""
    environment = {**os.environ, "PYTHONPATH": str(package_parent), **environment}
    environment = {key: value for key, value in environment.items() if value is not None}
    child = subprocess.run(
        [sys.executable, "-c", "import ctypes.util\n"
         "ctypes.util.find_library = lambda name: None\n"  # as on a system without kolvex
         "import kolvex"],
        env=environment, capture_output=True, text=True, check=False,
    )  # fmt: skip
    return child.returncode, child.stderr


def test_import_without_a_library_names_every_place_it_looked(tmp_path):
    returncode, errors = import_in_child(PACKAGE.parent, {"KOLVEX_LIBRARY": None})
    assert returncode != 0
    assert "ImportError" in errors
    for place in ("KOLVEX_LIBRARY", str(PACKAGE / "libkolvex.so.1"), "find_library"):
        assert place in errors

    missing = tmp_path / "libkolvex.so.1"
    returncode, errors = import_in_child(PACKAGE.parent, {"KOLVEX_LIBRARY": str(missing)})
    assert returncode != 0 and f"KOLVEX_LIBRARY could not be loaded: {missing}" in errors


def test_import_against_a_library_of_another_version_fails(tmp_path):
    copy = tmp_path / "kolvex"
    copy.mkdir()
    source = (PACKAGE / "__init__.py").read_text()
    (copy / "__init__.py").write_text(source.replace('__version__ = "1.0.0"', '__version__ = "2.0.0"'))
    returncode, errors = import_in_child(tmp_path, {})
    assert returncode != 0
    assert "ImportError" in errors and "version 2.0.0" in errors and "version 1.0.0" in errors
