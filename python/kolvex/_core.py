"""What the kolvex package is made of: the C library, loaded through ctypes, and Stack over it.

The library is loaded as a ctypes.PyDLL, so every call into it keeps the GIL: a call is one
step that no other Python thread can enter halfway, and threads that each use a Stack of their
own do not hand the GIL back and forth around every few nanoseconds of C work.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import operator
import os
import sys
from typing import List, Optional

from kolvex import __version__

#: Elements in a stack buffer; the stack is elements 0 to N, so N is at most STACK_SIZE - 1.
STACK_SIZE = 1000
_LAST_INDEX = STACK_SIZE - 1

# Characters the longest listing of any buffer content takes, with its NUL
# (KOLVEX_LISTING_SIZE of kolvex/kolvex.h).
_LISTING_SIZE = 11051

# Words that each kind of entry takes, for the messages of refused appends.
_ENTRY_WORDS = 4
_DATA_ENTRY_WORDS = 6
_CONDITIONAL_READ_WORDS = 10

# Arguments are 32-bit values, signed or unsigned as the caller writes them; count is signed.
_VALUE_MIN = -(2**31)
_VALUE_MAX = 2**32 - 1
_COUNT_MAX = 2**31 - 1

_ENVIRONMENT_VARIABLE = "KOLVEX_LIBRARY"
_MAJOR, _MINOR = (int(part) for part in __version__.split(".")[:2])


class StackError(Exception):
    """A stack call was refused: the stack's count (element 0) is not a count of 0 to 999."""

    __module__ = "kolvex"


class StackFullError(StackError):
    """An append was refused because its words would not fit; the stack is unchanged."""

    __module__ = "kolvex"


def _library_file_name() -> str:
    if sys.platform == "win32":
        return "kolvex.dll"
    if sys.platform == "darwin":
        return f"libkolvex.{_MAJOR}.dylib"
    return f"libkolvex.so.{_MAJOR}"


def _reason(error: OSError, path: str) -> str:
    """The loader's complaint, without the path it usually starts with."""
    text = str(error)
    return text[len(path) + 2 :] if text.startswith(f"{path}: ") else text


def _already_loaded(file_name: str) -> Optional[ctypes.PyDLL]:
    """The kolvex library that this process has loaded already, if any; loads nothing."""
    if sys.platform == "win32":
        kernel32 = ctypes.WinDLL("kernel32")
        get_module_handle = kernel32.GetModuleHandleW
        get_module_handle.restype = ctypes.c_void_p
        get_module_handle.argtypes = [ctypes.c_wchar_p]
        handle = get_module_handle(file_name)
        return ctypes.PyDLL(file_name, handle=handle) if handle else None
    no_load = getattr(os, "RTLD_NOLOAD", None)
    if no_load is None:
        return None
    try:
        return ctypes.PyDLL(file_name, mode=no_load)
    except OSError:
        return None


def _open_library() -> ctypes.PyDLL:
    file_name = _library_file_name()
    named = os.environ.get(_ENVIRONMENT_VARIABLE)
    if named:
        # A file, never a name for the loader to look up on a search path.
        path = os.path.abspath(named)
        if not os.path.isfile(path):
            reason = "there is no such file"
        else:
            try:
                return ctypes.PyDLL(path)
            except OSError as error:
                reason = f"it failed to load: {_reason(error, path)}"
        raise ImportError(f"kolvex: {_ENVIRONMENT_VARIABLE} names {path}, but {reason}")

    loaded = _already_loaded(file_name)
    if loaded is not None:
        return loaded
    places = [
        f"the environment variable {_ENVIRONMENT_VARIABLE}: not set",
        f"a {file_name} this process has already loaded: none",
    ]
    beside = os.path.join(os.path.dirname(os.path.abspath(__file__)), file_name)
    if os.path.exists(beside):
        try:
            return ctypes.PyDLL(beside)
        except OSError as error:
            places.append(f"{beside}: found, but it failed to load: {_reason(error, beside)}")
    else:
        places.append(f"{beside}: not there")
    found = ctypes.util.find_library("kolvex")
    if found:
        try:
            return ctypes.PyDLL(found)
        except OSError as error:
            places.append(
                f"the system's libraries: found {found}, but it failed to load: "
                f"{_reason(error, found)}"
            )
    else:
        places.append("the system's libraries (ctypes.util.find_library('kolvex')): not found")
    raise ImportError(
        "kolvex: no kolvex library could be loaded. Where it was looked for:\n"
        + "".join(f"  {place}\n" for place in places)
        + "Install libkolvex1, or this package's wheel for your platform, which carries the "
        f"library, or set {_ENVIRONMENT_VARIABLE} to the library's file."
    )


def _compatible(version: str) -> bool:
    """Whether a library of `version` has everything this package calls."""
    try:
        major, minor = (int(part) for part in version.split(".")[:2])
    except ValueError:
        return False
    return major == _MAJOR and minor >= _MINOR


def _declare(library: ctypes.PyDLL) -> None:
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
        "KolvexStackListing": (i32, [words, ctypes.c_char_p, i32]),
        "KolvexGlobalStack": (ctypes.c_void_p, []),
    }
    for name, (result, arguments) in prototypes.items():
        function = getattr(library, name)
        function.restype = result
        function.argtypes = arguments


_library = _open_library()
_library.KolvexVersion.restype = ctypes.c_char_p
_library.KolvexVersion.argtypes = []


def library_version() -> str:
    """The version of the loaded C library, such as "1.1.0"."""
    return _library.KolvexVersion().decode("ascii")


library_version.__module__ = "kolvex"

if not _compatible(library_version()):
    raise ImportError(
        f"kolvex: the Python package is version {__version__} and needs a library of version "
        f"{_MAJOR}.{_MINOR} or a later {_MAJOR}.x, but {_library._name} is version "
        f"{library_version()}; install matching versions"
    )
_declare(_library)

_Buffer = ctypes.c_int32 * STACK_SIZE
_global_buffer = _Buffer.from_address(_library.KolvexGlobalStack())

_init = _library.KolvexStackInit
_append = _library.KolvexStackAppend
_append_data = _library.KolvexStackAppendData
_multi_read = _library.KolvexStackMultiRead
_multi_write = _library.KolvexStackMultiWrite
_conditional_read = _library.KolvexStackConditionalRead
_get = _library.KolvexStackGet
_listing = _library.KolvexStackListing


def _is_numpy_bool(value: object) -> bool:
    kind = type(value)
    return kind.__module__ == "numpy" and kind.__name__ in ("bool_", "bool")


def _checked(value: object, name: str, low: int, high: int) -> int:
    """value as operator.index takes it, in low..high; else TypeError or ValueError."""
    if isinstance(value, bool) or _is_numpy_bool(value):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    try:
        number = operator.index(value)  # type: ignore[arg-type]
    except TypeError as error:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from error
    number = int.__index__(number)  # an int subclass's own value, as a plain int
    if not low <= number <= high:
        raise ValueError(f"{name} must be in {low:#x}..{high:#x}, not {number:#x}")
    return number


def _value(value: object, name: str) -> int:
    # Most arguments are plain ints in range: check those without a further call.
    if type(value) is int and _VALUE_MIN <= value <= _VALUE_MAX:
        return value
    return _checked(value, name, _VALUE_MIN, _VALUE_MAX)


def _count(value: object) -> int:
    if type(value) is int and _VALUE_MIN <= value <= _COUNT_MAX:
        return value
    return _checked(value, "count", _VALUE_MIN, _COUNT_MAX)


def _run(am: object, base: object, addr: object, count: object, increment: object) -> tuple:
    """The arguments of a run of reads or writes, checked, as the C functions take them."""
    return (_value(am, "am"), _value(base, "base"), _value(addr, "addr"), _count(count),
            _value(increment, "increment"))  # fmt: skip


def _words(number: int) -> str:
    return f"{number} word" if number == 1 else f"{number} words"


def _is_or_are(number: int) -> str:
    return "is" if number == 1 else "are"


class Stack:
    """A command stack in a buffer of its own, started as after init().

    Several stacks can be built side by side. An append that does not fit raises
    StackFullError and changes nothing; arguments out of range raise ValueError, arguments
    that are not integers TypeError, and neither changes anything either.

    Each method call is atomic with respect to other Python threads, also on a Stack that
    several threads share: an append is carried out whole or refused whole, image() and
    listing() show the stack as it stood at one moment, and a refusal states the room as it
    was. C code writing the same buffer at the same time is not covered.

    copy.copy(), copy.deepcopy() and pickling give a new Stack with a buffer of its own that
    holds the same 1000 elements.
    """

    __module__ = "kolvex"
    __slots__ = ("_buffer",)

    def __init__(self) -> None:
        self._buffer = _Buffer()
        _init(self._buffer)

    @classmethod
    def _over(cls, buffer: ctypes.Array) -> Stack:
        stack = cls.__new__(cls)
        stack._buffer = buffer
        return stack

    def __repr__(self) -> str:
        return f"<kolvex.Stack count={self.count}>"

    def __getstate__(self) -> List[int]:
        return self._buffer[:]  # all 1000 elements in one step

    def __setstate__(self, state: List[int]) -> None:
        if len(state) != STACK_SIZE:
            raise ValueError(f"a Stack has {STACK_SIZE} elements, not {len(state)}")
        self._buffer = _Buffer(*state)

    @property
    def count(self) -> int:
        """N, element 0: the index of the last element in use."""
        return self._buffer[0]

    def init(self) -> None:
        """Starts a new, empty stack: N = 1, leading word 0."""
        _init(self._buffer)

    def clear(self) -> None:
        """Exactly init()."""
        _init(self._buffer)

    def append(self, cmd: int, addr: int) -> None:
        """Appends cmd and addr: four words, each value low half first."""
        cmd, addr = _value(cmd, "cmd"), _value(addr, "addr")
        while not _append(self._buffer, cmd, addr):
            self._refused("append", _ENTRY_WORDS)

    def append_data(self, cmd: int, addr: int, data: int) -> None:
        """Appends cmd, addr and data: six words, each value low half first."""
        cmd, addr, data = _value(cmd, "cmd"), _value(addr, "addr"), _value(data, "data")
        while not _append_data(self._buffer, cmd, addr, data):
            self._refused("append_data", _DATA_ENTRY_WORDS)

    def multi_read(self, am: int, base: int, addr: int, count: int, increment: int) -> None:
        """Appends count reads, command am | 0x100, entry i at base + addr + i * increment.

        Addresses wrap at 32 bits. The run is appended whole or not at all; count <= 0
        appends nothing.
        """
        arguments = _run(am, base, addr, count, increment)
        while not _multi_read(self._buffer, *arguments):
            self._refused("multi_read", _ENTRY_WORDS * max(arguments[3], 0))

    def multi_write(
        self, am: int, base: int, addr: int, count: int, increment: int, data: int
    ) -> None:
        """Appends count writes of data, command am, addressed as multi_read."""
        arguments = _run(am, base, addr, count, increment) + (_value(data, "data"),)
        while not _multi_write(self._buffer, *arguments):
            self._refused("multi_write", _DATA_ENTRY_WORDS * max(arguments[3], 0))

    def conditional_read(self, am: int, base: int, addr: int, data: int) -> None:
        """Appends two reads of base | addr (ten words): am | 0x20100, then am | 0xA0100, data."""
        arguments = (
            _value(am, "am"),
            _value(base, "base"),
            _value(addr, "addr"),
            _value(data, "data"),
        )
        while not _conditional_read(self._buffer, *arguments):
            self._refused("conditional_read", _CONDITIONAL_READ_WORDS)

    def image(self) -> List[int]:
        """Elements 0 to N, the stack image to hand to the controller."""
        copy = _Buffer()
        while True:
            n = _get(self._buffer, STACK_SIZE, copy)
            if n >= 0:
                return copy[: n + 1]
            self._refused("image", 0)

    def listing(self) -> str:
        """The listing that KolvexStackPrint writes: one "0x%04x" line per element, then the
        size line."""
        text = ctypes.create_string_buffer(_LISTING_SIZE)
        length = _listing(self._buffer, text, _LISTING_SIZE)
        return ctypes.string_at(text, length).decode("ascii")

    def _refused(self, call: str, words: int) -> None:
        """Raises why the library refused `call`, which takes `words` more words.

        The library decided on the buffer as it was during its call; another thread may have
        changed the count since. When the count as it is now would refuse the call too, that
        is the refusal reported. When it would not, this returns and the caller tries again,
        so that a call is refused only for a reason that held at one moment during it.
        """
        n = self._buffer[0]
        if not 0 <= n <= _LAST_INDEX:
            raise StackError(
                f"element 0 holds {n}, not a count in 0..{_LAST_INDEX}; init() starts over"
            )
        left = _LAST_INDEX - n
        if words > left:
            room = "none is" if left == 0 else f"only {_words(left)} {_is_or_are(left)}"
            raise StackFullError(
                f"{call} needs {_words(words)}, but {room} left (N = {n}, at most {_LAST_INDEX})"
            )


def global_stack() -> Stack:
    """The library's own stack, fStack, as a Stack: what C code in this process built there.

    It is the fStack that the library's C functions use, also in a program that names fStack
    itself. It is not started anew: call init() to start a stack in it. A copy or a pickle of
    it is a Stack with a buffer of its own, detached from fStack.
    """
    return Stack._over(_global_buffer)


global_stack.__module__ = "kolvex"
