"""Command stacks for a VME bus controller, built by the kolvex C library.

A stack is the list of 16-bit words that tells the controller which bus operations to carry
out. Element 0 holds N, the index of the last element in use; element 1 is a leading 0 word;
elements 2 to N are the words, in the order of the calls. Every 32-bit value takes two words,
bits 0-15 first. A buffer has 1000 elements, so N is at most 999.

Every word comes from the C library; this module only checks the types and ranges of its
arguments and turns refusals into exceptions::

    import kolvex

    stack = kolvex.Stack()
    stack.append_data(0x39, 0x341032, 4)
    stack.conditional_read(0x39, 0, 0x34100E, 1)
    print(stack.listing(), end="")

The shared library is looked for, in this order, in the file named by the environment variable
KOLVEX_LIBRARY (then nowhere else), in a copy installed beside this package, and where the
system keeps its libraries (ctypes.util.find_library("kolvex")).
"""

from __future__ import annotations

import ctypes
import ctypes.util
import os
import sys
from pathlib import Path
from typing import List

__all__ = [
    "STACK_SIZE",
    "Stack",
    "StackError",
    "StackFullError",
    "global_stack",
    "library_version",
]

__version__ = "1.0.0"

#: Elements in a stack buffer; the stack is elements 0 to N, so N is at most STACK_SIZE - 1.
STACK_SIZE = 1000
_LAST_INDEX = STACK_SIZE - 1

# Words that each kind of entry takes, for the messages of refused appends.
_ENTRY_WORDS = 4
_DATA_ENTRY_WORDS = 6
_CONDITIONAL_READ_WORDS = 10

# Arguments are 32-bit values, signed or unsigned as the caller writes them; count is signed.
_VALUE_MIN = -(2**31)
_VALUE_MAX = 2**32 - 1
_COUNT_MAX = 2**31 - 1

_ENVIRONMENT_VARIABLE = "KOLVEX_LIBRARY"


class StackError(Exception):
    """A stack call was refused: the stack's count (element 0) is not a count of 0 to 999."""


class StackFullError(StackError):
    """An append was refused because its words would not fit; the stack is unchanged."""


def _library_file_name() -> str:
    major = __version__.split(".")[0]
    if sys.platform == "win32":
        return "kolvex.dll"
    if sys.platform == "darwin":
        return f"libkolvex.{major}.dylib"
    return f"libkolvex.so.{major}"


def _open_library() -> ctypes.CDLL:
    named = os.environ.get(_ENVIRONMENT_VARIABLE)
    if named:
        try:
            return ctypes.CDLL(named)
        except OSError as error:
            raise ImportError(
                f"kolvex: the library named by {_ENVIRONMENT_VARIABLE} could not be loaded: "
                f"{named}: {error}"
            ) from error
    beside = Path(__file__).resolve().parent / _library_file_name()
    found = ctypes.util.find_library("kolvex")
    problems = []
    for candidate in (str(beside) if beside.exists() else None, found):
        if candidate is None:
            continue
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            problems.append(f"{candidate}: {error}")
    raise ImportError(
        "kolvex: the kolvex shared library was not found. It is looked for in the file named "
        f"by the environment variable {_ENVIRONMENT_VARIABLE} (not set), beside the package "
        f"as {beside}, and among the system's libraries (ctypes.util.find_library('kolvex')). "
        "Install libkolvex1, or set KOLVEX_LIBRARY to the library's path."
        + ("".join(f"\n  {problem}" for problem in problems))
    )


def _declare(library: ctypes.CDLL) -> None:
    words = ctypes.POINTER(ctypes.c_int32)
    i32 = ctypes.c_int32
    prototypes = {
        "KolvexStackInit": (None, [words]),
        "KolvexStackAppend": (i32, [words, i32, i32]),
        "KolvexStackAppendData": (i32, [words, i32, i32, i32]),
        "KolvexStackMultiRead": (i32, [words, i32, i32, i32, i32, i32]),
        "KolvexStackMultiWrite": (i32, [words, i32, i32, i32, i32, i32, i32]),
        "KolvexStackConditionalRead": (i32, [words, i32, i32, i32, i32]),
        "KolvexStackGet": (i32, [words, i32, words]),
        "KolvexStackPrint": (None, [words]),
        "KolvexStackListing": (i32, [words, ctypes.c_char_p, i32]),
        "KolvexVersion": (ctypes.c_char_p, []),
    }
    for name, (result, arguments) in prototypes.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments


_library = _open_library()
try:
    _declare(_library)
except AttributeError as missing:
    raise ImportError(f"kolvex: the library {_library._name} lacks a function: {missing}") from None
_Buffer = ctypes.c_int32 * STACK_SIZE


def library_version() -> str:
    """The version of the loaded C library, such as "1.0.0"."""
    return _library.KolvexVersion().decode("ascii")


if library_version() != __version__:
    raise ImportError(
        f"kolvex: the Python package is version {__version__}, but the library "
        f"{_library._name} is version {library_version()}; install matching versions"
    )

_init = _library.KolvexStackInit
_append = _library.KolvexStackAppend
_append_data = _library.KolvexStackAppendData
_multi_read = _library.KolvexStackMultiRead
_multi_write = _library.KolvexStackMultiWrite
_conditional_read = _library.KolvexStackConditionalRead
_get = _library.KolvexStackGet
_listing = _library.KolvexStackListing


def _checked(value: object, name: str, low: int, high: int) -> int:
    """value as an int in low..high, or TypeError / ValueError naming the argument."""
    if type(value) is not int:  # the quick way for the usual case comes first
        if isinstance(value, bool) or not hasattr(type(value), "__index__"):
            raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
        value = int(value.__index__())  # type: ignore[attr-defined]
    if not low <= value <= high:  # type: ignore[operator]
        raise ValueError(f"{name} must be in {low:#x}..{high:#x}, not {value:#x}")
    return value  # type: ignore[return-value]


def _value(value: object, name: str) -> int:
    # Most arguments are plain ints in range: check those without a further call.
    if type(value) is int and _VALUE_MIN <= value <= _VALUE_MAX:
        return value
    return _checked(value, name, _VALUE_MIN, _VALUE_MAX)


def _count(value: object) -> int:
    if type(value) is int and _VALUE_MIN <= value <= _COUNT_MAX:
        return value
    return _checked(value, "count", _VALUE_MIN, _COUNT_MAX)


class Stack:
    """A command stack in a buffer of its own, started as after init().

    Several stacks can be built side by side. An append that does not fit raises
    StackFullError and changes nothing; arguments out of range raise ValueError, arguments
    that are not integers TypeError, and neither changes anything either.
    """

    __slots__ = ("_buffer",)

    def __init__(self) -> None:
        self._buffer = _Buffer()
        _init(self._buffer)

    @classmethod
    def _over(cls, buffer: ctypes.Array) -> "Stack":
        stack = cls.__new__(cls)
        stack._buffer = buffer
        return stack

    def __repr__(self) -> str:
        return f"<kolvex.Stack count={self.count}>"

    @property
    def count(self) -> int:
        """N, element 0: the index of the last element in use."""
        return int(self._buffer[0])

    def init(self) -> None:
        """Starts a new, empty stack: N = 1, leading word 0."""
        _init(self._buffer)

    def clear(self) -> None:
        """Exactly init()."""
        _init(self._buffer)

    def append(self, cmd: int, addr: int) -> None:
        """Appends cmd and addr: four words, each value low half first."""
        if not _append(self._buffer, _value(cmd, "cmd"), _value(addr, "addr")):
            self._refused("append", _ENTRY_WORDS)

    def append_data(self, cmd: int, addr: int, data: int) -> None:
        """Appends cmd, addr and data: six words, each value low half first."""
        if not _append_data(
            self._buffer, _value(cmd, "cmd"), _value(addr, "addr"), _value(data, "data")
        ):
            self._refused("append_data", _DATA_ENTRY_WORDS)

    def multi_read(self, am: int, base: int, addr: int, count: int, increment: int) -> None:
        """Appends count reads, command am | 0x100, entry i at base + addr + i * increment.

        Addresses wrap at 32 bits. The run is appended whole or not at all; count <= 0
        appends nothing.
        """
        entries = _count(count)
        if not _multi_read(
            self._buffer,
            _value(am, "am"),
            _value(base, "base"),
            _value(addr, "addr"),
            entries,
            _value(increment, "increment"),
        ):
            self._refused("multi_read", _ENTRY_WORDS * max(entries, 0))

    def multi_write(
        self, am: int, base: int, addr: int, count: int, increment: int, data: int
    ) -> None:
        """Appends count writes of data, command am, addressed as multi_read."""
        entries = _count(count)
        if not _multi_write(
            self._buffer,
            _value(am, "am"),
            _value(base, "base"),
            _value(addr, "addr"),
            entries,
            _value(increment, "increment"),
            _value(data, "data"),
        ):
            self._refused("multi_write", _DATA_ENTRY_WORDS * max(entries, 0))

    def conditional_read(self, am: int, base: int, addr: int, data: int) -> None:
        """Appends two reads of base | addr (ten words): am | 0x20100, then am | 0xA0100 and data."""
        if not _conditional_read(
            self._buffer,
            _value(am, "am"),
            _value(base, "base"),
            _value(addr, "addr"),
            _value(data, "data"),
        ):
            self._refused("conditional_read", _CONDITIONAL_READ_WORDS)

    def image(self) -> List[int]:
        """Elements 0 to N, the stack image to hand to the controller."""
        copy = _Buffer()
        n = _get(self._buffer, STACK_SIZE, copy)
        if n < 0:
            raise self._corrupt()
        return copy[: n + 1]

    def listing(self) -> str:
        """The listing that KolvexStackPrint writes: one "0x%04x" line per element, then the
        size line."""
        length = _listing(self._buffer, None, 0)
        text = ctypes.create_string_buffer(length + 1)
        _listing(self._buffer, text, length + 1)
        return text.value.decode("ascii")

    def _corrupt(self) -> StackError:
        return StackError(
            f"element 0 holds {self.count}, not a count in 0..{_LAST_INDEX}; init() starts over"
        )

    def _refused(self, call: str, words: int) -> None:
        n = self.count
        if not 0 <= n <= _LAST_INDEX:
            raise self._corrupt()
        raise StackFullError(
            f"{call} needs {words} words, but only {_LAST_INDEX - n} are left "
            f"(N = {n}, at most {_LAST_INDEX})"
        )


def global_stack() -> Stack:
    """The library's own stack, fStack, as a Stack: what C code in this process built there.

    It is not started anew: call init() to start a stack in it.
    """
    return Stack._over(_Buffer.in_dll(_library, "fStack"))
