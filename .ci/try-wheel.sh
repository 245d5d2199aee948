#!/usr/bin/env bash
# .ci/try-wheel.sh PYTHON WHEEL TESTS EXAMPLE WORK: the kolvex wheel WHEEL as a user of the
# interpreter PYTHON gets it, on this machine or inside a Debian root (copied in and run there).
# In a new virtual environment WORK/venv, pip installs the wheel with no index; then, from WORK,
# with no KOLVEX_LIBRARY, PYTHONPATH or LD_LIBRARY_PATH: import kolvex loads the library inside
# the wheel, the README's example EXAMPLE prints its listing, and the package's tests (the
# folder TESTS) pass against that library. On a free-threaded build the GIL stays off through
# all of it.
#
# pip is the environment's own where PYTHON's venv gives it one, else Debian's pip wheel
# (python3-pip-whl), run as pip runs from its wheel. pytest is Debian's (python3-pytest, pure
# Python): its folder is added after the environment's own, so the wheel's kolvex comes first.
set -euo pipefail
python=$1 wheel=$2 tests=$3 example=$4 work=$5
fail() {
  echo "try-wheel ($python): $*" >&2
  exit 1
}

venv=$work/venv
rm -rf "$venv"
mkdir -p "$work"
if ! "$python" -m venv "$venv" > /dev/null 2>&1; then
  rm -rf "$venv"
  "$python" -m venv --without-pip "$venv"
fi
if "$venv/bin/python" -c "import pip" 2> /dev/null; then
  pip=("$venv/bin/python" -m pip)
else
  pip_wheels=(/usr/share/python-wheels/pip-*.whl)
  [ -f "${pip_wheels[0]}" ] || fail "the environment has no pip, nor is there a pip wheel"
  pip=("$venv/bin/python" "${pip_wheels[0]}/pip")
fi
python=$venv/bin/python
site=$("$python" -c "import sysconfig; print(sysconfig.get_path('purelib'))")
echo /usr/lib/python3/dist-packages > "$site/debian-pytest.pth"

# Warnings pip gives on install (an unsupported tag, say) fail the check too.
"${pip[@]}" install --no-index --disable-pip-version-check "$wheel" > "$work/pip.log" 2>&1 ||
  { cat "$work/pip.log"; fail "pip could not install $wheel"; }
if grep -i "warning" "$work/pip.log"; then
  fail "pip warned when it installed $wheel"
fi

run() {
  (cd "$work" && env -u KOLVEX_LIBRARY -u PYTHONPATH -u LD_LIBRARY_PATH PYTHONDONTWRITEBYTECODE=1 \
    "$python" "$@")
}

library=$(run -c "import kolvex
print(*[line.split()[-1] for line in open('/proc/self/maps') if 'libkolvex' in line][:1])")
[ "$library" = "$site/kolvex/libkolvex.so.1" ] ||
  fail "import kolvex loaded '$library', not the library in the wheel"

run "$example" > "$work/listing.txt" || fail "the README's example failed"
tail -n 1 "$work/listing.txt" | grep -q "^size of stack 38 _" ||
  fail "the README's example printed something else: $(tail -n 1 "$work/listing.txt")"

# The tests take the library from KOLVEX_LIBRARY: the wheel's own. pytest runs in this process,
# so that the GIL is seen as the tests left it.
(cd "$work" && env -u PYTHONPATH -u LD_LIBRARY_PATH PYTHONDONTWRITEBYTECODE=1 \
  KOLVEX_LIBRARY="$library" "$python" - "$tests" > "$work/pytest.log" 2>&1) << 'PYTHON' ||
import sys
import sysconfig

import pytest

import kolvex

free_threaded = sysconfig.get_config_var("Py_GIL_DISABLED") == 1
if free_threaded and sys._is_gil_enabled():
    sys.exit("the GIL is on after import kolvex")
code = pytest.main(["-q", "-p", "no:cacheprovider", sys.argv[1]])
if free_threaded and sys._is_gil_enabled():
    sys.exit("the GIL is on after the tests")
sys.exit(code)
PYTHON
  { cat "$work/pytest.log"; fail "the package's tests failed"; }
summary=$(grep -E "^[0-9]+ passed" "$work/pytest.log" | tail -n 1)
build=$("$python" -c "import sys, sysconfig
gil = ', free-threaded' if sysconfig.get_config_var('Py_GIL_DISABLED') else ''
print(sys.version.split()[0] + gil)")
echo "ok: Python $build: the example, and the tests ($summary), on $library"
