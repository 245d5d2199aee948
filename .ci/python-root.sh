# .ci/python-root.sh: new Debian roots made by mmdebstrap, for the checks of the Python package
# on the Pythons of other Debian releases (.ci/python-sid, .ci/python-free-threaded), which
# source it from the top of the repository. Needs root, mmdebstrap and a Debian mirror in this
# machine's apt sources.
# shellcheck shell=bash

# shellcheck source=.ci/debian-root.sh
source .ci/debian-root.sh

# python_root SUITE ROOT PACKAGES [deb-src]: a new root of SUITE in ROOT with PACKAGES (a
# comma-separated list) and its /proc mounted (release_root undoes that), holding the
# repository's files in /ci/src as a clone has them (the package's tests read some). With
# deb-src, apt-get source works there too: its source lists name SUITE as well, and stay.
python_root() {
  local suite=$1 root=$2 packages=$3 mirror
  mirror=$(machine_mirror) || return 1
  local sources=("deb $mirror $suite main") options=()
  if [ "${4:-}" = deb-src ]; then
    sources+=("deb-src $mirror $suite main")
    options+=(--skip=cleanup/apt/lists)
  fi
  release_root "$root"
  rm -rf --one-file-system "$root"
  mkdir -p "$(dirname "$root")"
  # The archive these machines reach is a snapshot that can be weeks old, which apt refuses for
  # sid unless told not to check how long a Release file is valid.
  mmdebstrap --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' "${options[@]}" \
    --include="$packages" "$suite" "$root" "${sources[@]}" > "$root.log" 2>&1 ||
    { tail -20 "$root.log" >&2; echo "mmdebstrap of $suite failed" >&2; return 1; }
  mount -t proc proc "$root/proc"
  mkdir -p "$root/ci/src"
  git ls-files -z --cached --others --exclude-standard |
    tar --null -T - -cf - | tar -C "$root/ci/src" -xf -
}
