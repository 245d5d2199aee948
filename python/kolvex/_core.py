"""What the kolvex package is made of: the C library, loaded through ctypes, and Stack over it.

The library is loaded as a ctypes.PyDLL, so every call into it keeps the GIL: where there is a
GIL, a call is one step that no other Python thread of the interpreter can enter halfway, and
threads that each use a Stack of their own do not hand the GIL back and forth around every few
nanoseconds of C work. A free-threaded build has no GIL to keep: there each buffer has a lock
of its own, taken around every method call, and fStack has one lock for all its Stacks.

The functions are called without argtypes. Every argument is checked here first (a plain int
in the range of a 32-bit value, or a buffer of this module), and ctypes passes such an int as a
C int directly, where argtypes would make a converter object for every argument of every call:
that is what makes a call through Stack cheaper than a ctypes user's own call with argtypes.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import functools
import importlib
import operator
import os
import sys
import sysconfig
import threading
from typing import Any, Callable, Dict, List, Optional, SupportsIndex, Tuple, TypeVar, Union, cast

from kolvex import __version__

#: Elements in a stack buffer; the stack is elements 0 to N, so N is at most STACK_SIZE - 1.
STACK_SIZE = 1000
_LAST_INDEX = STACK_SIZE - 1

# Characters the longest listing of any buffer content takes, with its NUL
# (KOLVEX_LISTING_SIZE of kolvex/kolvex.h).
_LISTING_SIZE = 11051

# Words that each kind of entry takes, for the figures of refused appends.
_ENTRY_WORDS = 4
_DATA_ENTRY_WORDS = 6
_CONDITIONAL_READ_WORDS = 10

# Arguments are 32-bit values, signed or unsigned as the caller writes them; count is signed,
# and so is every element of a buffer.
_VALUE_MIN = -(2**31)
_VALUE_MAX = 2**32 - 1
_SIGNED_MAX = 2**31 - 1

# What every integer parameter takes: any object that operator.index takes (numpy's integers).
_Index = SupportsIndex

_ENVIRONMENT_VARIABLE = "KOLVEX_LIBRARY"
_MAJOR, _MINOR = (int(part) for part in __version__.split(".")[:2])

# Whether this is a free-threaded build. It is the build that counts, not whether the GIL is on
# at the moment: a free-threaded interpreter can turn its GIL on and off while it runs.
_FREE_THREADED = bool(sysconfig.get_config_var("Py_GIL_DISABLED"))


class StackError(Exception):
    """A stack call was refused: element 0 holds no count of 0 to 999. Nothing changed.

    Attributes:
        count: what element 0 held at the refusal.
    """

    __module__ = "kolvex"

    def __init__(self, count: int) -> None:
        super().__init__(count)
        self.count = count

    def __str__(self) -> str:
        return f"element 0 holds {self.count}, not a count in 0..{_LAST_INDEX}; init() starts over"


class StackFullError(StackError):
    """An append was refused because its words would not fit. Nothing changed.

    Attributes:
        call: the name of the refused method, such as "append_data".
        needed: the words the call needs (4 * count for multi_read, say).
        left: the words that were left, 999 - count.
        count: N at the refusal.
    """

    __module__ = "kolvex"

    def __init__(self, call: str, needed: int, left: int, count: int) -> None:
        super().__init__(count)
        self.args = (call, needed, left, count)  # what pickle and copy build it again from
        self.call, self.needed, self.left = call, needed, left

    def __str__(self) -> str:
        room = "none is" if self.left == 0 else f"only {_words(self.left)} {_is_or_are(self.left)}"
        return (
            f"{self.call} needs {_words(self.needed)}, but {room} left "
            f"(N = {self.count}, at most {_LAST_INDEX})"
        )


def _words(number: int) -> str:
    return f"{number} word" if number == 1 else f"{number} words"


def _is_or_are(number: int) -> str:
    return "is" if number == 1 else "are"


def _library_file_name() -> str:
    if sys.platform == "win32":
        return "kolvex.dll"
    if sys.platform == "darwin":
        return f"libkolvex.{_MAJOR}.dylib"
    return f"libkolvex.so.{_MAJOR}"


def _reason(error: OSError, path: str) -> str:
    """The loader's complaint, without the path it usually starts with."""
    text = str(error)
    prefix = f"{path}: "
    start = len(prefix)
    return text[start:] if text.startswith(prefix) else text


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


_library = _open_library()
_library.KolvexVersion.restype = ctypes.c_char_p


def library_version() -> str:
    """The version of the loaded C library, such as "1.1.0"."""
    version: bytes = _library.KolvexVersion()
    return version.decode("ascii")


library_version.__module__ = "kolvex"

if not _compatible(library_version()):
    raise ImportError(
        f"kolvex: the Python package is version {__version__} and needs a library of version "
        f"{_MAJOR}.{_MINOR} or a later {_MAJOR}.x, but {_library._name} is version "
        f"{library_version()}; install matching versions"
    )


def _function(name: str, result: Optional[type]) -> Any:
    """The library's function `name`, returning `result` (int32_t: a C int, ctypes' default)."""
    function = getattr(_library, name)
    function.restype = result
    return function


_init = _function("KolvexStackInit", None)
_append = _function("KolvexStackAppend", ctypes.c_int32)
_append_data = _function("KolvexStackAppendData", ctypes.c_int32)
_multi_read = _function("KolvexStackMultiRead", ctypes.c_int32)
_multi_write = _function("KolvexStackMultiWrite", ctypes.c_int32)
_conditional_read = _function("KolvexStackConditionalRead", ctypes.c_int32)
_get = _function("KolvexStackGet", ctypes.c_int32)
_listing = _function("KolvexStackListing", ctypes.c_int32)

_Buffer = ctypes.c_int32 * STACK_SIZE
_global_buffer = _Buffer.from_address(_function("KolvexGlobalStack", ctypes.c_void_p)())


# The one lock of fStack. Every buffer has a lock, but only free-threaded builds take them.
_global_lock = threading.Lock()


def _is_numpy_bool(value: object) -> bool:
    kind = type(value)
    return kind.__module__ == "numpy" and kind.__name__ in ("bool_", "bool")


def _checked(value: object, name: str, low: int, high: int) -> int:
    """value as operator.index takes it, in low..high; else TypeError or ValueError."""
    if isinstance(value, bool) or _is_numpy_bool(value) or not isinstance(value, SupportsIndex):
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}")
    try:
        number = operator.index(value)
    except TypeError as error:
        raise TypeError(f"{name} must be an integer, not {type(value).__name__}") from error
    number = int.__index__(number)  # an int subclass's own value, as a plain int
    if not low <= number <= high:
        raise ValueError(f"{name} must be in {low:#x}..{high:#x}, not {number:#x}")
    return number


def _value(value: _Index, name: str) -> int:
    # Most arguments are plain ints in range: check those without a further call.
    if type(value) is int and _VALUE_MIN <= value <= _VALUE_MAX:
        return value
    return _checked(value, name, _VALUE_MIN, _VALUE_MAX)


def _count(value: _Index) -> int:
    if type(value) is int and _VALUE_MIN <= value <= _SIGNED_MAX:
        return value
    return _checked(value, "count", _VALUE_MIN, _SIGNED_MAX)


def _run(
    am: _Index, base: _Index, addr: _Index, count: _Index, increment: _Index
) -> Tuple[int, int, int, int, int]:
    """The arguments of a run of reads or writes, checked, as the C functions take them."""
    checked = (_value(am, "am"), _value(base, "base"), _value(addr, "addr"), _count(count))
    return checked + (_value(increment, "increment"),)


def _elements(state: object) -> List[int]:
    """The 1000 elements of a pickled stack; TypeError or ValueError if no buffer holds them."""
    if not isinstance(state, (list, tuple)):
        raise TypeError(f"a Stack's elements are a list of ints, not {type(state).__name__}")
    if len(state) != STACK_SIZE:
        raise ValueError(f"a Stack has {STACK_SIZE} elements, not {len(state)}")
    for index, element in enumerate(state):
        if type(element) is not int:
            raise TypeError(f"element {index} must be an int, not {type(element).__name__}")
    if not _VALUE_MIN <= min(state) <= max(state) <= _SIGNED_MAX:
        index, element = next(
            (index, element)
            for index, element in enumerate(state)
            if not _VALUE_MIN <= element <= _SIGNED_MAX
        )
        raise ValueError(
            f"element {index} must be a 32-bit signed value, {_VALUE_MIN}..{_SIGNED_MAX}, "
            f"not {element}"
        )
    return list(state)


# The slots of Stack itself, which its state holds in its own way.
_STACK_SLOTS = ("_buffer", "_lock")


def _subclass_slots(kind: type) -> List[str]:
    """The names of the slots that subclasses of Stack add, as attributes are named."""
    names = []
    for klass in kind.__mro__:
        declared = klass.__dict__.get("__slots__", ())
        for name in (declared,) if isinstance(declared, str) else declared:
            if name.startswith("__") and not name.endswith("__"):
                name = f"_{klass.__name__.lstrip('_')}{name}"  # as Python mangles it
            if name not in _STACK_SLOTS and name not in ("__dict__", "__weakref__"):
                names.append(name)
    return names


_Method = TypeVar("_Method", bound=Callable[..., Any])


def _atomic(method: _Method) -> _Method:
    """method as it is where there is a GIL; under the buffer's lock on a free-threaded build.

    A method made so calls no other such method: the lock is taken once per call."""
    if not _FREE_THREADED:
        return method

    @functools.wraps(method)
    def locked(self: Stack, *arguments: Any) -> Any:
        with self._lock:
            return method(self, *arguments)

    return cast(_Method, locked)


_State = Union[List[int], Tuple[List[int], Optional[Dict[str, Any]], Optional[Dict[str, Any]]]]


class Stack:
    """A command stack in a buffer of its own, started as after init().

    Several stacks can be built side by side. An append that does not fit raises
    StackFullError and changes nothing; arguments out of range raise ValueError, arguments
    that are not integers TypeError, and neither changes anything either. Arguments are taken
    as operator.index takes them (typing.SupportsIndex), so numpy's integers work.

    Each method call is atomic with respect to other Python threads, also on a Stack that
    several threads share, on builds with a GIL and on free-threaded builds alike: an append is
    carried out whole or refused whole, image() and listing() show the stack as it stood at
    one moment, and a refusal states the room as it was. Threads on Stacks of their own do not
    wait for each other. Each interpreter of a process may build Stacks of its own. Not
    covered: C code writing the same buffer at the same time.

    copy.copy(), copy.deepcopy() and pickling give a new Stack with a buffer of its own that
    holds the same 1000 elements, of the same class and with the same attributes. Weak
    references to a Stack work.
    """

    __module__ = "kolvex"
    __slots__ = ("_buffer", "_lock", "__weakref__")

    _buffer: ctypes.Array[ctypes.c_int32]
    _lock: threading.Lock

    def __init__(self) -> None:
        self._buffer = _Buffer()
        self._lock = threading.Lock()
        _init(self._buffer)

    @classmethod
    def _over(cls, buffer: ctypes.Array[ctypes.c_int32], lock: threading.Lock) -> Stack:
        stack = cls.__new__(cls)
        stack._buffer = buffer
        stack._lock = lock
        return stack

    def __repr__(self) -> str:
        return f"<{type(self).__module__}.{type(self).__qualname__} count={self.count}>"

    @_atomic
    def _snapshot(self) -> List[int]:
        """All 1000 elements, copied in one step."""
        return _Buffer.from_buffer_copy(self._buffer)[:]

    def __getstate__(self) -> _State:
        # A Stack's state is its 1000 elements, as in 1.1.0; a subclass's attributes come after.
        elements = self._snapshot()
        attributes = getattr(self, "__dict__", None) or None
        slots = {
            name: getattr(self, name) for name in _subclass_slots(type(self)) if hasattr(self, name)
        }
        if attributes is None and not slots:
            return elements
        return (elements, attributes, slots or None)

    def __setstate__(self, state: _State) -> None:
        attributes: object = None
        slots: object = None
        if isinstance(state, tuple) and len(state) == 3:
            state, attributes, slots = state
        elements = _elements(state)
        for extra in (attributes, slots):
            if extra is not None and not isinstance(extra, dict):
                raise TypeError(f"a Stack's attributes are a dict, not {type(extra).__name__}")
        if isinstance(attributes, dict):
            self.__dict__.update(attributes)
        if isinstance(slots, dict):
            for name, value in slots.items():
                setattr(self, name, value)
        if hasattr(self, "_buffer"):
            self._load(elements)  # a Stack in use, global_stack() say, keeps its buffer
        else:
            self._buffer = _Buffer(*elements)
            self._lock = threading.Lock()

    @_atomic
    def _load(self, elements: List[int]) -> None:
        values: List[Union[ctypes.c_int32, int]] = list(elements)
        self._buffer[:] = values

    @property
    @_atomic
    def count(self) -> int:
        """N, element 0: the index of the last element in use."""
        count: int = self._buffer[0]
        return count

    @_atomic
    def init(self) -> None:
        """Starts a new, empty stack: N = 1, leading word 0."""
        _init(self._buffer)

    @_atomic
    def clear(self) -> None:
        """Exactly init()."""
        _init(self._buffer)

    @_atomic
    def append(self, cmd: _Index, addr: _Index) -> None:
        """Appends cmd and addr: four words, each value low half first."""
        cmd, addr = _value(cmd, "cmd"), _value(addr, "addr")
        while not _append(self._buffer, cmd, addr):
            self._refused("append", _ENTRY_WORDS)

    @_atomic
    def append_data(self, cmd: _Index, addr: _Index, data: _Index) -> None:
        """Appends cmd, addr and data: six words, each value low half first."""
        cmd, addr, data = _value(cmd, "cmd"), _value(addr, "addr"), _value(data, "data")
        while not _append_data(self._buffer, cmd, addr, data):
            self._refused("append_data", _DATA_ENTRY_WORDS)

    @_atomic
    def multi_read(
        self, am: _Index, base: _Index, addr: _Index, count: _Index, increment: _Index
    ) -> None:
        """Appends count reads, command am | 0x100, entry i at base + addr + i * increment.

        Addresses wrap at 32 bits. The run is appended whole or not at all; count <= 0
        appends nothing.
        """
        arguments = _run(am, base, addr, count, increment)
        while not _multi_read(self._buffer, *arguments):
            self._refused("multi_read", _ENTRY_WORDS * max(arguments[3], 0))

    @_atomic
    def multi_write(
        self, am: _Index, base: _Index, addr: _Index, count: _Index, increment: _Index, data: _Index
    ) -> None:
        """Appends count writes of data, command am, addressed as multi_read."""
        arguments = _run(am, base, addr, count, increment) + (_value(data, "data"),)
        while not _multi_write(self._buffer, *arguments):
            self._refused("multi_write", _DATA_ENTRY_WORDS * max(arguments[3], 0))

    @_atomic
    def conditional_read(self, am: _Index, base: _Index, addr: _Index, data: _Index) -> None:
        """Appends two reads of base | addr (ten words): am | 0x20100, then am | 0xA0100, data."""
        arguments = (
            _value(am, "am"),
            _value(base, "base"),
            _value(addr, "addr"),
            _value(data, "data"),
        )
        while not _conditional_read(self._buffer, *arguments):
            self._refused("conditional_read", _CONDITIONAL_READ_WORDS)

    @_atomic
    def image(self) -> List[int]:
        """Elements 0 to N, the stack image to hand to the controller."""
        copy = _Buffer()
        while True:
            n = _get(self._buffer, STACK_SIZE, copy)
            if n >= 0:
                return copy[: n + 1]
            self._refused("image", 0)

    @_atomic
    def listing(self) -> str:
        """The listing that KolvexStackPrint writes: one "0x%04x" line per element, then the
        size line."""
        text = ctypes.create_string_buffer(_LISTING_SIZE)
        _listing(self._buffer, text, _LISTING_SIZE)
        listing: bytes = text.value
        return listing.decode("ascii")

    def _refused(self, call: str, words: int) -> None:
        """Raises why the library refused `call`, which takes `words` more words.

        The library decided on the buffer as it was during its call. Where only the GIL keeps
        calls apart, another thread may have changed the count since. When the count as it is
        now would refuse the call too, that is the refusal reported. When it would not, this
        returns and the caller tries again, so that a call is refused only for a reason that
        held at one moment during it.
        """
        n: int = self._buffer[0]
        if not 0 <= n <= _LAST_INDEX:
            raise StackError(n)
        left = _LAST_INDEX - n
        if words > left:
            raise StackFullError(call, words, left, n)


def _why_fstack_is_out_of_reach() -> Optional[str]:
    """Why this interpreter may not use fStack, or None where it may.

    fStack is one buffer for the whole process, and only a GIL shared by every interpreter that
    uses it (or one lock, on a free-threaded build) keeps their calls apart. The main
    interpreter and those that share its GIL have that; an interpreter with a GIL of its own
    has not, nor has any interpreter but the main one on a free-threaded build, since each
    interpreter has its own copy of this module and of its lock. Before Python 3.13 ctypes
    loads only where the main GIL is shared.
    """
    try:
        interpreters = importlib.import_module("_interpreters")
    except ImportError:
        return None
    current, main = interpreters.get_current(), interpreters.get_main()
    current = current[0] if isinstance(current, tuple) else current
    main = main[0] if isinstance(main, tuple) else main
    if current == main:
        return None
    if _FREE_THREADED:
        reason = "this build has no GIL, and each interpreter has a lock of its own"
    elif interpreters.get_config(current).gil != "shared":
        reason = "this interpreter has a GIL of its own"
    else:
        return None
    return (
        "kolvex.global_stack() is refused in this interpreter: fStack is one buffer for the "
        f"whole process, and {reason}, so nothing would keep its calls apart from those of "
        "other interpreters. Build on a kolvex.Stack() of this interpreter's own, and hand on "
        "its image(); global_stack() works in the main interpreter."
    )


_FSTACK_OUT_OF_REACH = _why_fstack_is_out_of_reach()


def global_stack() -> Stack:
    """The library's own stack, fStack, as a Stack: what C code in this process built there.

    It is the fStack that the library's C functions use, also in a program that names fStack
    itself. It is not started anew: call init() to start a stack in it. Every Stack it returns
    shares one guard, so calls through any of them are atomic as those of one Stack are. A
    copy or a pickle of it is a Stack with a buffer of its own, detached from fStack.

    Several interpreters: it works in the main interpreter and in those that share its GIL.
    In an interpreter with a GIL of its own (concurrent.interpreters), and in any interpreter
    but the main one on a free-threaded build, it raises RuntimeError: nothing could keep that
    interpreter's calls on fStack apart from those of the others. Use a Stack of its own there.
    """
    if _FSTACK_OUT_OF_REACH:
        raise RuntimeError(_FSTACK_OUT_OF_REACH)
    return Stack._over(_global_buffer, _global_lock)


global_stack.__module__ = "kolvex"
