"""How the package finds its library, which versions it takes, and what it says when it fails.

Each case imports a copy of the package in a new interpreter, on a system without kolvex:
ctypes.util.find_library finds nothing there.
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

import pytest

import kolvex

PACKAGE = Path(kolvex.__file__).resolve().parent
BESIDE_NAME = "libkolvex.so.1"


def package_copy(parent, version=None, beside=None):
    """A copy of the package in parent/kolvex, its version changed, a file beside it."""
    target = parent / "kolvex"
    target.mkdir(parents=True)
    for source in PACKAGE.glob("*.py"):
        shutil.copy(source, target)
    if version:
        init = target / "__init__.py"
        init.write_text(
            init.read_text().replace(
                f'__version__ = "{kolvex.__version__}"', f'__version__ = "{version}"'
            )
        )
    if beside is not None:
        shutil.copy(beside, target / BESIDE_NAME)
    return target


def run_child(package_parent, code="import kolvex", library=None, cwd=None, environment=()):
    """Runs code in a new interpreter that finds the package in package_parent.

    The current folder is package_parent unless cwd says otherwise: python -c looks for modules
    there first, and a kolvex package in the folder the tests were started from would win.
    """
    env = {key: value for key, value in os.environ.items() if key != "KOLVEX_LIBRARY"}
    env.update({"PYTHONPATH": str(package_parent), **dict(environment)})
    if library is not None:
        env["KOLVEX_LIBRARY"] = str(library)
    prelude = "import ctypes.util\nctypes.util.find_library = lambda name: None\n"
    child = subprocess.run(
        [sys.executable, "-c", prelude + code],
        env=env,
        cwd=cwd or package_parent,
        capture_output=True,
        text=True,
        check=False,
    )
    return child.returncode, child.stdout, child.stderr


def test_without_a_library_the_error_names_each_place_once(tmp_path):
    package = package_copy(tmp_path)
    returncode, _, errors = run_child(tmp_path)
    assert returncode != 0 and "ImportError: kolvex: no kolvex library could be loaded" in errors
    beside = str(package / BESIDE_NAME)
    assert errors.count(beside) == 1 and f"{beside}: not there" in errors
    places = ["KOLVEX_LIBRARY: not set", "already loaded: none", "('kolvex')): not found"]
    for place in places:
        assert errors.count(place) == 1, errors


def test_a_copy_that_fails_to_load_is_named_with_the_reason(tmp_path):
    broken = tmp_path / "broken.so"
    broken.write_bytes(b"not a library")
    package = package_copy(tmp_path / "site", beside=broken)
    returncode, _, errors = run_child(tmp_path / "site")
    beside = str(package / BESIDE_NAME)
    assert returncode != 0 and errors.count(beside) == 1
    assert f"{beside}: found, but it failed to load: " in errors and "not there" not in errors


@pytest.mark.parametrize(
    "named, present, problem",
    [
        pytest.param("lib/missing.so", False, "there is no such file", id="missing"),
        # not looked up on LD_LIBRARY_PATH
        pytest.param(BESIDE_NAME, False, "there is no such file", id="no_search_path"),
        pytest.param("copy.so", True, None, id="current_folder"),
    ],
)
def test_kolvex_library_names_a_file_relative_to_the_current_folder(
    tmp_path, library_path, named, present, problem
):
    package_copy(tmp_path / "site")
    work = tmp_path / "work"
    work.mkdir()
    if present:
        shutil.copy(library_path, work / named)
    returncode, out, errors = run_child(
        tmp_path / "site",
        "import kolvex; print(kolvex.library_version())",
        library=named,
        cwd=work,
        environment={"LD_LIBRARY_PATH": str(library_path.parent)},
    )
    if problem is None:
        assert returncode == 0 and out.strip() == kolvex.__version__, errors
    else:
        path = str(work / named)
        assert returncode != 0 and f"KOLVEX_LIBRARY names {path}, but {problem}" in errors
        assert errors.count(path) == 1


def test_a_library_the_process_has_loaded_comes_before_the_copy_beside_the_package(
    tmp_path, library_path
):
    package_copy(tmp_path, beside=library_path)  # another file: another fStack, if it were loaded
    code = (
        "import ctypes\n"
        f"loaded = ctypes.CDLL({str(library_path)!r})\n"
        "loaded.KolvexInit()\n"
        "loaded.KolvexAppend(0x2000, 0xFAFB)\n"
        "import kolvex\n"
        "print(kolvex.global_stack().count)\n"
    )
    returncode, out, errors = run_child(tmp_path, code)
    assert returncode == 0 and out.strip() == "5", errors


MAJOR, MINOR = (int(part) for part in kolvex.library_version().split(".")[:2])


@pytest.mark.parametrize(
    "package_version, accepted",
    [
        (f"{MAJOR}.{MINOR}.99", True),  # the patch level is not compared
        (f"{MAJOR}.{max(MINOR - 1, 0)}.0", True),  # an older package on a newer library
        (f"{MAJOR}.{MINOR + 1}.0", False),  # a newer package needs what the library lacks
        (f"{MAJOR + 1}.0.0", False),
        (f"{MAJOR - 1}.{MINOR}.0", False),
    ],
    ids=["patch", "older_minor", "newer_minor", "newer_major", "older_major"],
)
def test_the_library_needs_the_packages_major_and_at_least_its_minor_version(
    tmp_path, library_path, package_version, accepted
):
    package_copy(tmp_path, version=package_version)
    returncode, _, errors = run_child(tmp_path, library=library_path)
    if accepted:
        assert returncode == 0, errors
    else:
        assert returncode != 0
        assert f"the Python package is version {package_version} and needs a library" in errors
        assert f"is version {kolvex.library_version()}" in errors


def test_the_namespace_holds_what_all_names():
    names = {name for name in vars(kolvex) if not (name.startswith("__") and name.endswith("__"))}
    assert names == set(kolvex.__all__)
