#!/usr/bin/env bash
# .ci/sid-distributions.sh VERSION SDIST WHEEL WORK: run by .ci/python-sid inside a Debian
# unstable root, with the repository in /ci/src. From the source distribution
# SDIST, the root's front end and setuptools build a source distribution and the pure wheel,
# and with the library of the manylinux wheel WHEEL inside the package a manylinux wheel, in
# WORK/dist; none may print a warning (such as setuptools' deprecations, which become errors
# on their due date). check_distributions.py and twine check --strict then pass all three.
set -euo pipefail
version=$1 sdist=$2 wheel=$3 work=$4
platform=$(basename "$wheel" .whl)
platform=${platform##*-}
fail() {
  echo "sid-distributions: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/pure" "$work/platform"
tar -C "$work/pure" -xzf "$sdist"
tar -C "$work/platform" -xzf "$sdist"
source=kolvex-$version
python3 -c "import sys, zipfile
zipfile.ZipFile(sys.argv[1]).extract('kolvex/libkolvex.so.1', sys.argv[2])" "$wheel" \
  "$work/platform/$source"

# build [OPTION...] FOLDER: the front end on FOLDER, into WORK/dist, with no warning.
build() {
  python3 -m build --no-isolation --outdir "$work/dist" "$@" > "$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "python3 -m build $* failed"; }
  if grep -i -B2 -A8 "warning" "$work/build.log"; then
    fail "python3 -m build $* printed a warning"
  fi
}
build "$work/pure/$source"
build --wheel "-C--build-option=--plat-name=$platform" "$work/platform/$source"
echo "ok: $(python3 -m build --version | head -n 1), setuptools $(python3 -c \
  "import setuptools; print(setuptools.__version__)"): no warning"

python3 /ci/src/python/check_distributions.py --version "$version" --package /ci/src/python/kolvex \
  --tool readelf "$work"/dist/*
twine check --strict "$work"/dist/*
