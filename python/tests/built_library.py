"""built_library.py: the kolvex shared library built in this source tree that this Python can
load, for the tests and the benchmark when they are run from a source tree.

A build made with sanitizers (the sanitize preset, -fsanitize in its flags) needs their run-time
loaded first, and a build for another word size (-m32) cannot be loaded at all: neither is taken.
"""

import struct
import sys
from pathlib import Path
from typing import List

SOURCE = Path(__file__).resolve().parents[2]
NAME = "kolvex.dll" if sys.platform == "win32" else "libkolvex.so.1"


def _loadable(library: Path) -> bool:
    cache = library.parents[1] / "CMakeCache.txt"
    if cache.is_file():
        settings = cache.read_text(errors="replace")
        if "-fsanitize" in settings or "KOLVEX_SANITIZE:BOOL=ON" in settings:
            return False
    with open(library, "rb") as file:
        header = file.read(5)
    if header[:4] == b"\x7fELF":  # its class: 1 for 32-bit code, 2 for 64-bit
        return header[4] == (2 if struct.calcsize("P") == 8 else 1)
    return True


def built_libraries() -> List[Path]:
    """This tree's builds of the library that this Python can load, the newest last (lib/ on
    Linux, bin/ on Windows)."""
    found = [path for path in SOURCE.glob(f"build/*/*/{NAME}") if _loadable(path)]
    return sorted(found, key=lambda path: path.stat().st_mtime)


def what_to_do() -> str:
    """What to build or set when there is no such library."""
    return (
        f"there is no build/*/*/{NAME} in {SOURCE} that this Python can load (builds with "
        "sanitizers or for another word size are left out): build the shared library (cmake "
        "--preset shared && cmake --build --preset shared), or set KOLVEX_LIBRARY to the "
        "library's file."
    )
