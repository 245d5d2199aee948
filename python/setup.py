"""setup.py: what pyproject.toml cannot say to every setuptools from 61 on.

The licence: setuptools 77 and later take it as an SPDX expression (License-Expression) and
deprecate the older form, which is all that earlier ones know (License).

The wheel of a package folder that holds the library (libkolvex.so.1 or kolvex.dll): a wheel
for one platform, which any Python 3 there can install. Its platform is the library's, which
the building interpreter cannot know (a DLL made by a cross compiler), so it must be given:
    python3 -m build --wheel -C--build-option=--plat-name=manylinux_2_17_x86_64
Without the library inside, the wheel is the pure one, py3-none-any.
"""

from pathlib import Path

import setuptools

try:
    from setuptools.command.bdist_wheel import bdist_wheel
except ImportError:  # before setuptools 70.1, the wheel package has it
    from wheel.bdist_wheel import bdist_wheel

LIBRARIES = ("libkolvex.so.1", "kolvex.dll")


class LibraryInside(setuptools.Distribution):
    """Not pure: the library is for one platform, so the wheel says Root-Is-Purelib: false and
    its files go where a platform's do."""

    def has_ext_modules(self) -> bool:
        return True


class platform_wheel(bdist_wheel):
    """Tagged py3-none-PLATFORM: no interpreter or ABI, since the package is pure Python and
    loads the library with ctypes."""

    def get_tag(self) -> tuple[str, str, str]:
        if not self.plat_name_supplied:
            raise SystemExit(
                "setup.py: the package holds the library, so the wheel is for the library's "
                "platform: give it with --plat-name (manylinux_2_17_x86_64, win_amd64, win32)"
            )
        return "py3", "none", self.plat_name.replace("-", "_").replace(".", "_")


def licence() -> dict[str, str]:
    major = int(setuptools.__version__.split(".")[0])
    return {"license_expression": "MIT"} if major >= 77 else {"license": "MIT"}


package = Path(__file__).resolve().parent / "kolvex"
if any((package / name).exists() for name in LIBRARIES):
    setuptools.setup(distclass=LibraryInside, cmdclass={"bdist_wheel": platform_wheel}, **licence())
else:
    setuptools.setup(**licence())
