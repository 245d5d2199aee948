# .ci/debian-root.sh: new Debian roots for CI's checks, sourced by the scripts that use them.
# Every root takes its Debian mirror from this machine's own apt sources, so that no archive's
# host is written into the project. Needs root and debootstrap.

# Prints the URI of this machine's Debian archive, or with "security" of its security archive:
# the first URI of a deb822 source (/etc/apt/sources.list.d/*.sources) whose suites are of that
# kind, else of a "deb" line of /etc/apt/sources.list.
machine_mirror() {
  local kind=${1:-archive} uri
  uri=$(cat /etc/apt/sources.list.d/*.sources 2> /dev/null | awk -v kind="$kind" '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris != "" &&
          ((kind == "security") == (suites ~ /-security/)) && found == "") {
        split(uris, list, " "); found = list[1]
      }
      types = ""; uris = ""; suites = ""
    }
    /^[ \t]*$/ { flush(); next }
    /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
    END { flush(); print found }')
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

# make_base SUITE: a minimal root of SUITE, made once with debootstrap, that make_root copies.
# It lies in KOLVEX_DEBIAN_ROOTS (build/debian-roots).
make_base() {
  local suite=$1 base archive
  base="${KOLVEX_DEBIAN_ROOTS:-build/debian-roots}/$suite-base"
  archive=$(machine_mirror) || return 1
  rm -rf --one-file-system "$base" "$base.new"
  mkdir -p "$(dirname "$base")"
  debootstrap --variant=minbase "$suite" "$base.new" "$archive" > "$base.log" 2>&1 ||
    { tail -20 "$base.log" >&2; echo "debootstrap of $suite failed" >&2; return 1; }
  mv "$base.new" "$base"
}

# make_root SUITE ROOT [release-only]: a new minimal root of SUITE in ROOT, ready for apt-get:
# a copy of make_base's root, made first if there is none. Its sources name SUITE,
# SUITE-updates and SUITE-security, or with release-only SUITE alone.
make_root() {
  local suite=$1 root=$2 sources=all base
  if [ "${3:-}" = release-only ]; then
    sources=release
  fi
  base="${KOLVEX_DEBIAN_ROOTS:-build/debian-roots}/$suite-base"
  [ -d "$base" ] || make_base "$suite" || return 1
  local archive security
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
  mount -t proc proc "$root/proc"
}

# release_root ROOT: undoes what make_root mounted.
release_root() {
  umount "$1/proc" 2> /dev/null || true
}

# in_root ROOT COMMAND: runs the shell command in ROOT as root, in a clean environment.
in_root() {
  chroot "$1" /usr/bin/env -i HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c "set -euo pipefail; $2"
}

# as_user ROOT USER COMMAND: the same as USER, a user of ROOT with a home folder.
as_user() {
  chroot --userspec="$2:$2" "$1" /usr/bin/env -i HOME="/home/$2" USER="$2" \
    PATH=/usr/local/bin:/usr/bin:/bin bash -c "set -euo pipefail; $3"
}
