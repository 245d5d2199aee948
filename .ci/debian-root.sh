# .ci/debian-root.sh: new Debian roots for CI's checks, sourced by the scripts that use them.
# Every root takes its Debian mirror from this machine's own apt sources, so that no archive's
# host is written into the project. Shell that runs inside a root is a script of .ci/in-root/,
# which every root has in /srv/ci. Needs root and mmdebstrap.
# shellcheck shell=bash

# Prints the URI of this machine's Debian archive, or with "security" of its security archive:
# the first URI of a deb822 source (/etc/apt/sources.list.d/*.sources) whose suites are of that
# kind, else of a "deb" line of /etc/apt/sources.list.
machine_mirror() {
  local kind=${1:-archive} uri file deb822=()
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && deb822+=("$file")
  done
  # Each file is read on its own: a stanza ends with its file, blank line or not.
  if ((${#deb822[@]})); then
    uri=$(awk -v kind="$kind" '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && uris != "" &&
            ((kind == "security") == (suites ~ /-security/)) && found == "") {
          split(uris, list, " "); found = list[1]
        }
        types = ""; uris = ""; suites = ""
      }
      FNR == 1 { flush() }
      /^[ \t]*$/ { flush(); next }
      /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
      /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
      /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
      END { flush(); print found }' "${deb822[@]}")
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk -v kind="$kind" '
      $1 == "deb" {
        i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if (((kind == "security") == ($(i + 1) ~ /-security/)) && found == "") found = $i
      }
      END { print found }' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "no Debian $kind mirror in this machine's apt sources" >&2; return 1; }
  printf '%s\n' "$uri"
}

# The folder of the roots: KOLVEX_DEBIAN_ROOTS, or build/debian-roots of the work tree.
roots_folder() {
  printf '%s\n' "${KOLVEX_DEBIAN_ROOTS:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/debian-roots}"
}

# make_base SUITE: a minimal root of SUITE (bookworm, trixie, sid), made once by mmdebstrap, that
# make_root copies. The archive reached here is a snapshot, which can be weeks older than the
# Valid-Until of the Release files of sid and of the security suites: apt is told not to mind.
make_base() {
  local suite=$1 base archive
  base="$(roots_folder)/$suite-base"
  archive=$(machine_mirror) || return 1
  rm -rf --one-file-system "$base" "$base.new"
  mkdir -p "$(dirname "$base")"
  mmdebstrap --variant=minbase --aptopt='Acquire::Check-Valid-Until "false"' \
    "$suite" "$base.new" "$archive" > "$base.log" 2>&1 ||
    { tail -20 "$base.log" >&2; echo "mmdebstrap of $suite failed" >&2; return 1; }
  mv "$base.new" "$base"
}

# make_root SUITE ROOT [release-only]: a new minimal root of SUITE in ROOT, ready for apt-get:
# a copy of make_base's root, made first if there is none, with .ci/in-root in /srv/ci. Its
# sources name SUITE, SUITE-updates and SUITE-security, or with release-only SUITE alone; sid
# has only itself.
make_root() {
  local suite=$1 root=$2 sources=all base archive security
  if [ "${3:-}" = release-only ] || [ "$suite" = sid ]; then
    sources=release
  fi
  base="$(roots_folder)/$suite-base"
  [ -d "$base" ] || make_base "$suite" || return 1
  archive=$(machine_mirror) || return 1
  release_root "$root"
  rm -rf --one-file-system "$root"
  mkdir -p "$(dirname "$root")"
  cp -a "$base" "$root"
  {
    printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\n' "$archive" \
      "$([ $sources = all ] && echo "$suite $suite-updates" || echo "$suite")"
    printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    if [ $sources = all ]; then
      security=$(machine_mirror security) || return 1
      printf '\nTypes: deb\nURIs: %s\nSuites: %s-security\nComponents: main\n' "$security" "$suite"
      printf 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n'
    fi
  } > "$root/etc/apt/sources.list.d/debian.sources"
  rm -f "$root/etc/apt/sources.list"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf 'APT::Get::Assume-Yes "true";\nAPT::Install-Recommends "false";\n' \
    > "$root/etc/apt/apt.conf.d/90-ci"
  mkdir -p "$root/srv"
  cp -a "$(dirname "${BASH_SOURCE[0]}")/in-root" "$root/srv/ci"
  mount -t proc proc "$root/proc"
}

# release_root ROOT: undoes what make_root mounted.
release_root() {
  umount "$1/proc" 2> /dev/null || true
}

# in_root ROOT COMMAND [ARGUMENT...]: runs the command in ROOT as root, in a clean environment;
# VARIABLE=value words before the command are added to it.
in_root() {
  local root=$1
  shift
  chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

# as_user ROOT USER COMMAND [ARGUMENT...]: the same as USER, a user of ROOT with a home folder.
as_user() {
  local root=$1 user=$2
  shift 2
  chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="/home/$user" USER="$user" \
    PATH=/usr/local/bin:/usr/bin:/bin "$@"
}

# build_in_root ROOT USER DSC FOLDER [VARIABLE=value...] [-- OPTION...]: the source package DSC
# (a path inside ROOT) unpacked in FOLDER and built there by dpkg-buildpackage with OPTIONs, as
# USER, with the environment VARIABLEs (UMASK: the build's umask). The packages land in FOLDER's
# parent, the log in ROOT/FOLDER.log; a failing build shows the log's end.
build_in_root() {
  local root=$1 user=$2 dsc=$3 folder=$4 settings=()
  shift 4
  while (($#)) && [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  (($#)) && shift
  in_root "$root" /srv/ci/add-builder "$user" "$folder"
  as_user "$root" "$user" "${settings[@]}" /srv/ci/build-package "$dsc" "$folder" "$@" \
    > "$root$folder.log" 2>&1 || {
    tail -60 "$root$folder.log"
    echo "the build in $folder failed; its log is $root$folder.log" >&2
    return 1
  }
}

# test_summary LOG: prints the test suite's summary in the build log LOG, and the tests it
# skipped; fails when the log has no summary, as when the tests did not run.
test_summary() {
  grep -E "tests passed, [0-9]+ tests failed out of [0-9]+" "$1" ||
    { echo "$1 shows no test summary" >&2; return 1; }
  grep -E "\(Skipped\)" "$1" || true
}

# built_packages FOLDER: the names of the .deb files in FOLDER, one a line, sorted.
built_packages() {
  local deb
  for deb in "$1"/*.deb; do
    [ -e "$deb" ] && basename "${deb%%_*}"
  done | LC_ALL=C sort
}
