"""Several interpreters in one process (Python 3.13 and later): Stacks of their own, one fStack.

Each interpreter imports kolvex, and so ctypes, while no other interpreter runs: CPython's
ctypes can crash when one interpreter imports it while another with a GIL of its own runs
ctypes code, with or without kolvex.
"""

import sysconfig
import threading
from pathlib import Path

import pytest

import kolvex

interpreters = pytest.importorskip("_interpreters", reason="Python 3.13 or later")

FREE_THREADED = bool(sysconfig.get_config_var("Py_GIL_DISABLED"))
PACKAGE_PARENT = str(Path(kolvex.__file__).resolve().parents[1])


def run(interpreter, code):
    """Runs code in interpreter; an exception there fails the test here."""
    failure = interpreters.exec(interpreter, code)
    assert failure is None, failure.errdisplay


@pytest.fixture
def started():
    """Makes interpreters (config "isolated": a GIL of their own; "legacy": the main GIL's)
    that have imported kolvex, one at a time; destroys them afterwards."""
    made = []

    def start(config):
        interpreter = interpreters.create(config)
        made.append(interpreter)
        run(interpreter, f"import sys\nsys.path.insert(0, {PACKAGE_PARENT!r})\nimport kolvex")
        return interpreter

    yield start
    for interpreter in made:
        interpreters.destroy(interpreter)


def run_together(interpreter_codes):
    """Runs each (interpreter, code) on a thread of its own, all at once."""
    failures = []

    def work(interpreter, code):
        failures.append(interpreters.exec(interpreter, code))

    threads = [threading.Thread(target=work, args=pair) for pair in interpreter_codes]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert failures == [None] * len(threads), [f.errdisplay for f in failures if f]


OWN_STACK = """
stack = kolvex.Stack()
for round in range(200):
    stack.init()
    stack.multi_write(0x39, 0, 0x341080, 166, 2, round)
    image = stack.image()
    assert image[0] == 997 and image[-2:] == [round, 0], image[:8]
    try:
        stack.append(0x2000, 0xFAFB)
    except kolvex.StackFullError as error:
        assert (error.needed, error.left, error.count) == (4, 2, 997)
    else:
        raise AssertionError("an append past N = 999 was taken")
"""


def test_interpreters_with_gils_of_their_own_build_stacks_of_their_own_at_once(started):
    pair = [started("isolated"), started("isolated")]
    run_together([(interpreter, OWN_STACK) for interpreter in pair])


REFUSED = """
try:
    kolvex.global_stack()
except RuntimeError as error:
    assert "fStack is one buffer for the whole process" in str(error), error
    assert "Build on a kolvex.Stack() of this interpreter's own" in str(error), error
else:
    raise AssertionError("global_stack() was taken")
"""


def test_global_stack_is_refused_where_no_gil_keeps_interpreters_apart(started):
    fstack = kolvex.global_stack()
    fstack.init()
    fstack.append(0x2000, 0xFAFB)
    pair = [started("isolated"), started("isolated")]
    run_together([(interpreter, REFUSED) for interpreter in pair])
    assert fstack.image() == [5, 0, 0x2000, 0, 0xFAFB, 0]
    fstack.init()


SHARED = """
stack = kolvex.global_stack()
for k in range(100):
    stack.append(0x2000, k)
"""


def test_global_stack_is_shared_with_interpreters_of_the_main_gil(started):
    fstack = kolvex.global_stack()
    fstack.init()
    pair = [started("legacy"), started("legacy")]
    if FREE_THREADED:  # no GIL to share: refused as where each has its own
        run_together([(interpreter, REFUSED) for interpreter in pair])
        assert fstack.count == 1
        return
    run_together([(interpreter, SHARED) for interpreter in pair])
    image = fstack.image()
    assert image[0] == 1 + 2 * 100 * 4
    appended = sorted(image[i + 2] for i in range(2, len(image), 4))
    assert appended == sorted(list(range(100)) * 2)
    fstack.init()
