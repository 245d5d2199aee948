#!/usr/bin/env bash
# .ci/free-threaded-build.sh PREFIX WORK: run by .ci/python-free-threaded inside a Debian 13 root
# with deb-src lines: fetches the source of python3.13 in Debian 13 into WORK, builds it as a
# free-threaded CPython (--disable-gil) and installs it in PREFIX. No PGO or LTO, no test
# modules and no ensurepip (pip comes from Debian's pip wheel), so that it fits a few minutes
# on two cores. Prints the new interpreter's version and whether its GIL is enabled.
#
# The source is built without Debian's patches, as upstream's layout, which free-threaded
# builds elsewhere have: Debian's site.py adds a virtual environment's lib/python3.13/
# site-packages, while a free-threaded build installs into lib/python3.13t/site-packages, so
# nothing installed in a virtual environment could be imported.
set -euo pipefail
prefix=$1 work=$2
mkdir -p "$work"
cd "$work"
apt-get source -q --download-only python3.13/trixie
dpkg-source --skip-patches -x python3.13_*.dsc
cd python3.13-*/
./configure --disable-gil --disable-test-modules --without-ensurepip --prefix="$prefix"
make -j"$(nproc)"
make install
"$prefix/bin/python3.13t" -c "import sys; print(sys.version, 'GIL enabled:', sys._is_gil_enabled())"
