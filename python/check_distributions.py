"""check_distributions.py: checks the kolvex distributions that a build front end made.

    check_distributions.py --version V --package DIR [--tool TOOL] FILE...

Each FILE is the source distribution kolvex-V.tar.gz or a wheel kolvex-V-py3-none-PLATFORM.whl,
with PLATFORM any (the pure wheel), manylinux_2_17_<machine>, win_amd64 or win32. DIR is the
package folder the distributions were made from (python/kolvex): they must hold its modules,
no more and no fewer. Every distribution says its name, version, licence and the Pythons it
takes. A platform wheel says Root-Is-Purelib: false and carries the library inside the package,
which TOOL (readelf for manylinux, the target's objdump for Windows) shows to keep the wheel's
promise: on manylinux_2_17 it needs only libc.so.6 and no glibc symbol version above 2.17; on
Windows it is a DLL of the wheel's machine that imports only KERNEL32.dll and msvcrt.dll.

Any check that fails stops with a message and exit code 1.
"""

import argparse
import re
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from email.parser import HeaderParser
from pathlib import Path
from typing import NoReturn, Optional

GLIBC_LIMIT = (2, 17)
LINUX_MACHINES = {
    "x86_64": "Advanced Micro Devices X86-64",
    "i686": "Intel 80386",
    "aarch64": "AArch64",
    "ppc64le": "PowerPC64",
    "s390x": "IBM S/390",
}
WINDOWS_MACHINES = {"win_amd64": "pei-x86-64", "win32": "pei-i386"}
WINDOWS_IMPORTS = {"KERNEL32.dll", "msvcrt.dll"}


def fail(message: str) -> NoReturn:
    sys.exit(f"check_distributions.py: {message}")


def library_name(platform: str) -> str:
    return "kolvex.dll" if platform.startswith("win") else "libkolvex.so.1"


def check_metadata(where: str, text: str, version: str) -> None:
    """The core metadata (a wheel's METADATA, an sdist's PKG-INFO) that an index shows."""
    metadata = HeaderParser().parsestr(text)
    for field, value in [("Name", "kolvex"), ("Version", version)]:
        if metadata[field] != value:
            fail(f"{where} says {field}: {metadata[field]}, not {value}")
    if not metadata["Requires-Python"]:
        fail(f"{where} has no Requires-Python")
    # Metadata 2.4 states the licence as an SPDX expression, earlier versions in License.
    licence = metadata["License-Expression"] or metadata["License"]
    if licence != "MIT":
        fail(f"{where} gives the licence as {licence!r}, not MIT")
    classifiers = metadata.get_all("Classifier") or []
    if any(classifier.startswith("License ::") for classifier in classifiers):
        fail(f"{where} has a licence classifier, which the licence expression supersedes")
    if metadata["Description-Content-Type"] != "text/markdown":
        fail(f"{where}: the description is {metadata['Description-Content-Type']}, not Markdown")


def check_wheel(wheel: Path, version: str, modules: list[str], tool: Optional[str]) -> None:
    """Name, tag, files and metadata; for a platform wheel also the library inside."""
    match = re.fullmatch(rf"kolvex-{re.escape(version)}-py3-none-(\w+)\.whl", wheel.name)
    if not match:
        fail(f"unexpected wheel name {wheel.name}")
    platform = match[1]
    pure = platform == "any"
    expected = {f"kolvex/{name}" for name in modules}
    if not pure:
        expected.add(f"kolvex/{library_name(platform)}")
    info = f"kolvex-{version}.dist-info"
    with zipfile.ZipFile(wheel) as archive:
        names = set(archive.namelist())
        package_files = {name for name in names if not name.startswith(f"{info}/")}
        if package_files != expected:
            fail(f"{wheel.name} holds {sorted(package_files)}, not {sorted(expected)}")
        for name in ["METADATA", "WHEEL", "RECORD"]:
            if f"{info}/{name}" not in names:
                fail(f"{wheel.name} has no {info}/{name}")
        if not names & {f"{info}/LICENSE", f"{info}/licenses/LICENSE"}:
            fail(f"{wheel.name} does not carry the licence")
        lines = archive.read(f"{info}/WHEEL").decode().splitlines()
        tags = [line for line in lines if line.startswith("Tag: ")]
        purelib = f"Root-Is-Purelib: {'true' if pure else 'false'}"
        if tags != [f"Tag: py3-none-{platform}"] or purelib not in lines:
            fail(f"{wheel.name}: its WHEEL file says {lines}")
        check_metadata(f"{wheel.name} METADATA", archive.read(f"{info}/METADATA").decode(), version)
        if not pure:
            with tempfile.TemporaryDirectory() as folder:
                library = Path(archive.extract(f"kolvex/{library_name(platform)}", folder))
                check_library(library, platform, tool)
    print(f"{wheel.name}: {len(names)} files, tag py3-none-{platform}")


def check_sdist(sdist: Path, version: str, modules: list[str]) -> None:
    """What a build from it needs, its metadata, and no library, which belongs to a platform."""
    if sdist.name != f"kolvex-{version}.tar.gz":
        fail(f"unexpected source distribution {sdist.name}")
    top = f"kolvex-{version}"
    with tarfile.open(sdist) as archive:
        names = set(archive.getnames())
        for name in ["PKG-INFO", "pyproject.toml", "setup.py", "README.md", "LICENSE"]:
            if f"{top}/{name}" not in names:
                fail(f"{sdist.name} has no {top}/{name}")
        package_files = {name for name in names if name.startswith(f"{top}/kolvex/")}
        expected = {f"{top}/kolvex/{name}" for name in modules}
        if package_files != expected:
            fail(f"{sdist.name} holds {sorted(package_files)}, not {sorted(expected)}")
        pkg_info = archive.extractfile(f"{top}/PKG-INFO")
        if pkg_info is None:
            fail(f"{sdist.name}: {top}/PKG-INFO is not a file")
        check_metadata(f"{sdist.name} PKG-INFO", pkg_info.read().decode(), version)
    print(f"{sdist.name}: {len(names)} entries")


def tool_output(*command: str) -> str:
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        fail(f"{' '.join(command)} failed:\n{result.stderr}")
    return result.stdout


def check_library(library: Path, platform: str, tool: Optional[str]) -> None:
    if tool is None:
        fail(f"a platform wheel needs --tool to check its library ({platform})")
    if platform.startswith("manylinux_2_17_"):
        check_manylinux_library(library, platform.removeprefix("manylinux_2_17_"), tool)
    elif platform in WINDOWS_MACHINES:
        check_windows_library(library, platform, tool)
    else:
        fail(f"unknown platform {platform}")


def check_manylinux_library(library: Path, machine: str, readelf: str) -> None:
    if machine not in LINUX_MACHINES:
        fail(f"no machine check for {machine}")
    header = tool_output(readelf, "-hW", str(library))
    if not re.search(rf"Machine:\s+{re.escape(LINUX_MACHINES[machine])}\n", header):
        fail(f"the library in the {machine} wheel is for another machine:\n{header}")
    dynamic = tool_output(readelf, "-dW", str(library))
    needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic)
    if needed != ["libc.so.6"]:
        fail(f"the library needs {needed}; a manylinux_2_17 wheel may need libc.so.6 alone")
    # What the library needs of glibc, not the versions it may define itself.
    needs = tool_output(readelf, "-VW", str(library)).partition("Version needs section")[2]
    versions = {
        tuple(int(part) for part in found.split("."))
        for found in re.findall(r"Name: GLIBC_(\d+\.\d+(?:\.\d+)?)", needs)
    }
    newest = max(versions, default=(0, 0))
    if newest > GLIBC_LIMIT:
        fail(f"the library needs GLIBC_{'.'.join(map(str, newest))}; manylinux_2_17 allows 2.17")
    print(f"{library.name}: {machine}, needs only libc.so.6, glibc {'.'.join(map(str, newest))}")


def check_windows_library(library: Path, platform: str, objdump: str) -> None:
    header = tool_output(objdump, "-f", str(library))
    machine = WINDOWS_MACHINES[platform]
    if f"file format {machine}" not in header:
        fail(f"{library.name} is not a {machine} DLL, as {platform} needs:\n{header}")
    imports = set(re.findall(r"DLL Name: (\S+)", tool_output(objdump, "-p", str(library))))
    if imports != WINDOWS_IMPORTS:
        fail(f"{library.name} imports {sorted(imports)}, not only {sorted(WINDOWS_IMPORTS)}")
    print(f"{library.name}: {machine}, imports {', '.join(sorted(imports))}")


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--version", required=True)
    parser.add_argument("--package", required=True, type=Path)
    parser.add_argument("--tool")
    parser.add_argument("files", nargs="+", type=Path)
    arguments = parser.parse_args()
    modules = sorted(
        path.name
        for pattern in ["*.py", "*.pyi", "py.typed"]
        for path in arguments.package.glob(pattern)
    )
    if not modules:
        fail(f"{arguments.package} holds no package")
    for file in arguments.files:
        if file.name.endswith(".tar.gz"):
            check_sdist(file, arguments.version, modules)
        else:
            check_wheel(file, arguments.version, modules, arguments.tool)


if __name__ == "__main__":
    main()
