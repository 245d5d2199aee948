"""make_wheels.py: builds the kolvex package's wheels with setuptools, and checks each.

    make_wheels.py OUT pure
        kolvex-<v>-py3-none-any.whl (for a kolvex library installed on the system) and the
        source distribution kolvex-<v>.tar.gz
    make_wheels.py OUT PLATFORM LIBRARY TOOL STRIP
        kolvex-<v>-py3-none-PLATFORM.whl with LIBRARY inside the package, stripped by STRIP,
        under the name the package looks for beside itself. PLATFORM is manylinux_2_17_<machine>, win_amd64 or
        win32; TOOL is readelf (manylinux) or the target's objdump (Windows), to check that the
        library keeps the wheel's promise: on manylinux_2_17 it needs only libc.so.6 and no
        glibc symbol version above 2.17; on Windows it is a DLL of the wheel's machine that
        imports only KERNEL32.dll and msvcrt.dll.

Each wheel is built from a copy of the package in OUT/stage-<kind>, never in the source tree.
Any check that fails stops with a message and exit code 1.
"""

import re
import shutil
import subprocess
import sys
import tarfile
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
MODULES = ["__init__.py", "_core.py", "py.typed"]
GLIBC_LIMIT = (2, 17)
WINDOWS_MACHINES = {"win_amd64": "pei-x86-64", "win32": "pei-i386"}
WINDOWS_IMPORTS = {"KERNEL32.dll", "msvcrt.dll"}


def fail(message):
    sys.exit(f"make_wheels.py: {message}")


def version():
    init = (HERE / "kolvex" / "__init__.py").read_text()
    return re.search(r'^__version__ = "([^"]+)"$', init, re.MULTILINE)[1]


def library_name(platform):
    return "kolvex.dll" if platform.startswith("win") else "libkolvex.so.1"


def stage(out, kind, library=None, strip=None):
    """A copy of the package's sources to build from, with the library inside the package."""
    folder = out / f"stage-{kind}"
    shutil.rmtree(folder, ignore_errors=True)
    (folder / "kolvex").mkdir(parents=True)
    for name in ["pyproject.toml", "README.md"]:
        shutil.copy(HERE / name, folder)
    shutil.copy(HERE.parent / "LICENSE", folder)
    for name in MODULES:
        shutil.copy(HERE / "kolvex" / name, folder / "kolvex")
    if library is not None:
        inside = folder / "kolvex" / library_name(kind)
        shutil.copy(library, inside)
        tool_output(strip, "--strip-unneeded", str(inside))
    return folder


def setuptools(folder, out, *commands):
    command = [sys.executable, "-c", "from setuptools import setup; setup()", *commands]
    result = subprocess.run(command + ["--dist-dir", str(out)], cwd=folder,
                            capture_output=True, text=True, check=False)  # fmt: skip
    if result.returncode != 0:
        fail(f"setuptools failed in {folder}:\n{result.stdout}{result.stderr}")


def check_wheel(wheel, platform, library_inside):
    """The wheel's name, tag and files: the package, its metadata, the library if any."""
    v = version()
    if wheel.name != f"kolvex-{v}-py3-none-{platform}.whl":
        fail(f"unexpected wheel name {wheel.name}")
    with zipfile.ZipFile(wheel) as archive:
        names = set(archive.namelist())
        info = f"kolvex-{v}.dist-info"
        expected = {f"kolvex/{name}" for name in MODULES}
        if library_inside:
            expected.add(f"kolvex/{library_name(platform)}")
        package_files = {name for name in names if not name.startswith(info + "/")}
        if package_files != expected:
            fail(f"{wheel.name} holds {sorted(package_files)}, not {sorted(expected)}")
        for name in ["METADATA", "WHEEL", "RECORD"]:
            if f"{info}/{name}" not in names:
                fail(f"{wheel.name} has no {info}/{name}")
        tags = archive.read(f"{info}/WHEEL").decode().splitlines()
        if f"Tag: py3-none-{platform}" not in tags or "Root-Is-Purelib: true" not in tags:
            fail(f"{wheel.name}: its WHEEL file says {tags}")
        metadata = archive.read(f"{info}/METADATA").decode().splitlines()
        for line in ["Name: kolvex", f"Version: {v}", "Requires-Python: >=3.9"]:
            if line not in metadata:
                fail(f"{wheel.name}: its METADATA lacks '{line}'")
    print(f"{wheel.name}: {len(names)} files, tag py3-none-{platform}")


def tool_output(*command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        fail(f"{' '.join(command)} failed:\n{result.stderr}")
    return result.stdout


def check_manylinux_library(library, readelf):
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]",
                        tool_output(readelf, "-dW", str(library)))  # fmt: skip
    if needed != ["libc.so.6"]:
        fail(f"{library} needs {needed}; a manylinux_2_17 wheel may need libc.so.6 alone")
    # What the library needs of glibc, not the versions it may define itself.
    needs = tool_output(readelf, "-VW", str(library)).partition("Version needs section")[2]
    versions = {
        tuple(int(part) for part in found.split("."))
        for found in re.findall(r"Name: GLIBC_(\d+\.\d+(?:\.\d+)?)", needs)
    }
    newest = max(versions, default=(0, 0))
    if newest > GLIBC_LIMIT:
        fail(f"{library} needs GLIBC_{'.'.join(map(str, newest))}; manylinux_2_17 allows 2.17")
    print(f"{library.name}: needs only libc.so.6, glibc {'.'.join(map(str, newest))} at most")


def check_windows_library(library, platform, objdump):
    header = tool_output(objdump, "-f", str(library))
    machine = WINDOWS_MACHINES[platform]
    if f"file format {machine}" not in header:
        fail(f"{library} is not a {machine} DLL, as {platform} needs:\n{header}")
    imports = set(re.findall(r"DLL Name: (\S+)", tool_output(objdump, "-p", str(library))))
    if imports != WINDOWS_IMPORTS:
        fail(f"{library} imports {sorted(imports)}, not only {sorted(WINDOWS_IMPORTS)}")
    print(f"{library.name}: {machine}, imports {', '.join(sorted(imports))}")


def main():
    out = Path(sys.argv[1]).resolve()
    kind = sys.argv[2]
    out.mkdir(parents=True, exist_ok=True)
    v = version()
    if kind == "pure":
        folder = stage(out, "pure")
        setuptools(folder, out, "-q", "bdist_wheel")
        setuptools(folder, out, "-q", "sdist")
        check_wheel(out / f"kolvex-{v}-py3-none-any.whl", "any", library_inside=False)
        with tarfile.open(out / f"kolvex-{v}.tar.gz") as sdist:
            names = sdist.getnames()
        if f"kolvex-{v}/PKG-INFO" not in names or f"kolvex-{v}/kolvex/_core.py" not in names:
            fail(f"kolvex-{v}.tar.gz holds {names}")
        print(f"kolvex-{v}.tar.gz: {len(names)} entries")
        return
    library, tool, strip = Path(sys.argv[3]), sys.argv[4], sys.argv[5]
    if kind.startswith("manylinux_2_17_"):
        check_manylinux_library(library, tool)
    elif kind in WINDOWS_MACHINES:
        check_windows_library(library, kind, tool)
    else:
        fail(f"unknown platform {kind}")
    folder = stage(out, kind, library, strip)
    setuptools(folder, out, "-q", "bdist_wheel", "--plat-name", kind)
    check_wheel(out / f"kolvex-{v}-py3-none-{kind}.whl", kind, library_inside=True)


if __name__ == "__main__":
    main()
