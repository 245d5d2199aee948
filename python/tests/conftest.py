"""The package and library the tests run on, found as a user's `pytest python/tests` finds them.

The package is the one Python finds (an installed wheel, say), or else this source tree's. This
tree's package loads the library KOLVEX_LIBRARY names, or else the newest shared library built
in this tree that this Python can load (build/*/lib*/libkolvex.so.1, see built_library.py); an
installed package finds its own, as it does for its users. When there is none, the run stops
and says what to build or set.
"""

import importlib.util
import os
import sys
from pathlib import Path

import pytest

from built_library import built_libraries, what_to_do

TESTS = Path(__file__).resolve().parent


_library = None  # the file of the library the package loaded


def pytest_configure(config):
    global _library
    found = importlib.util.find_spec("kolvex")
    if found is None:
        sys.path.insert(0, str(TESTS.parent))
    from_this_tree = found is None or Path(found.origin).parent == TESTS.parent / "kolvex"
    named = os.environ.get("KOLVEX_LIBRARY")
    builds = built_libraries() if from_this_tree and not named else []
    if builds:
        os.environ["KOLVEX_LIBRARY"] = str(builds[-1])
    try:
        importlib.import_module("kolvex")
    except ImportError as error:
        hint = ""
        if from_this_tree and not named:
            hint = f"\n\nAnd {what_to_do()}"
        raise pytest.UsageError(f"{error}{hint}") from error
    _library = loaded_library()


def loaded_library():
    """The file of the library that kolvex loaded."""
    name = sys.modules["kolvex._core"]._library._name
    if os.path.isfile(name):
        return Path(name).resolve()
    # Found by the loader (the system's libraries): the process's map of files says where.
    with open("/proc/self/maps", encoding="utf-8", errors="replace") as maps:
        for line in maps:
            path = line.split(maxsplit=5)[-1].strip()
            if os.path.basename(path) == os.path.basename(name):
                return Path(path).resolve()
    raise pytest.UsageError(f"kolvex loaded {name}, but its file was not found")


@pytest.fixture(scope="session")
def library_path():
    """The file of the library that kolvex loaded."""
    return _library
