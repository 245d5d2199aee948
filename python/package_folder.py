"""package_folder.py PREFIX: where this interpreter looks for packages installed under PREFIX.

Prints that folder relative to PREFIX and, on a second line, how to make the interpreter look
there when it does not on its own. Debian's interpreter looks in dist-packages
(lib/python3/dist-packages under /usr); others in lib/pythonX.Y/site-packages.
"""

import os
import sys
import sysconfig

prefix = sys.argv[1]
if "deb_system" in sysconfig.get_scheme_names():
    if prefix == "/usr":
        folder = "lib/python3/dist-packages"
    else:
        folder = f"lib/python3.{sys.version_info[1]}/dist-packages"
else:
    path = sysconfig.get_path("purelib", "posix_prefix", vars={"base": prefix, "platbase": prefix})
    folder = os.path.relpath(path, prefix)
print(folder.replace(os.sep, "/"))

absolute = os.path.normpath(os.path.join(prefix, folder))
if absolute not in (os.path.normpath(entry) for entry in sys.path):
    print(f"{sys.executable} does not look there on its own: set PYTHONPATH={absolute}")
else:
    print(f"{sys.executable} finds it there.")
