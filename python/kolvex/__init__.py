"""Command stacks for a VME bus controller, built by the kolvex C library.

A stack is the list of 16-bit words that tells the controller which bus operations to carry
out, in a buffer of 1000 elements whose element 0 holds N, the index of the last element in
use; the manual page kolvex(3) describes the layout in full.

Every word comes from the C library; this package only checks the types and ranges of its
arguments and turns refusals into exceptions::

    import kolvex

    stack = kolvex.Stack()
    stack.append_data(0x39, 0x341032, 4)
    stack.conditional_read(0x39, 0, 0x34100E, 1)
    print(stack.listing(), end="")

Threads: every method call on a Stack is atomic with respect to other Python threads, as
list.append is, also when several threads share one Stack, on builds with a GIL and on
free-threaded builds alike. Threads on Stacks of their own do not wait for each other.

Interpreters: each interpreter of a process may build Stacks of its own. global_stack() works
in the main interpreter and in those that share its GIL; in one with a GIL of its own, and in
any but the main one on a free-threaded build, it raises RuntimeError, since nothing would keep
that interpreter's calls on the one fStack apart from the others'.

Not covered: C code of the same process that writes the same buffer (fStack, say) at the same
time as Python does. It takes no part in the package's locking.

The shared library is looked for, in this order: in the file named by the environment variable
KOLVEX_LIBRARY (then nowhere else; a name without a folder is taken in the current folder);
among the libraries the process has already loaded (a C program that embeds Python, say); in a
copy installed beside this package; and where the system keeps its libraries
(ctypes.util.find_library("kolvex")). It must have the package's major version and at least its
minor version.
"""

__version__ = "1.1.0"

from kolvex._core import (
    STACK_SIZE,
    Stack,
    StackError,
    StackFullError,
    global_stack,
    library_version,
)

__all__ = [
    "STACK_SIZE",
    "Stack",
    "StackError",
    "StackFullError",
    "global_stack",
    "library_version",
]

# The package's namespace is its interface: the module that implements it stays out of sight.
globals().pop("_core")
