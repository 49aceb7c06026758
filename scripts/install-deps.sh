#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run again: only missing packages are fetched.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build ccache lld
  clang  # compiles the sanitized test trees in a half and three fifths of the time
  libwxgtk3.2-dev libwxbase3.2-1
  libgtk-3-dev  # the toolkit under wx: input held while the window waits
  libtinyxml2-dev
  gsoap libgsoap-dev libssl-dev openssl
  libgs-dev ghostscript
  libjpeg-dev libtiff-dev libpng-dev zlib1g-dev
  libcurl4-openssl-dev  # files named by a web address
  libsecret-1-dev dbus-daemon gnome-keyring
  googletest libgtest-dev libgmock-dev
  python3 python3-pyftpdlib
  locales
  xdg-utils  # xdg-open: how the program opens files in the desktop's own programs
  xvfb xauth
  openbox  # a window manager for the GUI tests that open each dialog as a user first meets it
  x11-utils  # xprop, to see that window manager running before the test starts
  libx11-dev  # the GUI tests read window stacking from the X server
  libxtst-dev  # and send it input without running the program's loop
  nodejs  # the test service parses each statement with its database's grammar
)
# npm installs those grammars. A node built with its own npm (as some
# machines have it) needs no Debian npm, which would want Debian's node.
if ! command -v npm >/dev/null 2>&1; then
  PACKAGES+=(npm)
fi

# One query for all: a query per package cost seconds at every start of scripts/run.sh.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qxF -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
  fi

  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! $SUDO apt-get update -qq >/tmp/kv-apt-update.log 2>&1; then
    cat /tmp/kv-apt-update.log >&2
    echo "install-deps: apt-get update failed" >&2
    exit 1
  fi
  if ! $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/kv-apt-install.log 2>&1; then
    cat /tmp/kv-apt-install.log >&2
    echo "install-deps: could not install: ${missing[*]}" >&2
    exit 1
  fi
fi

# The test service's SQL grammars (npm, pinned by testservice/sqlgrammar's
# lock file), installed outside the source tree into a folder named by the
# lock file's digest: testservice/kvgrammar.py looks for them there.
root="$(cd "$(dirname "$0")/.." && pwd)"
grammar_source="$root/testservice/sqlgrammar"
if [ -n "${KV_SQL_GRAMMAR_DIR:-}" ]; then
  grammar_dir="$KV_SQL_GRAMMAR_DIR"
else
  lock_digest="$(sha256sum "$grammar_source/package-lock.json" | cut -c1-16)"
  # The home folder as Python finds it too, also where HOME is not set.
  account="$(getent passwd "$(id -u)" | cut -d: -f6)"
  home="${HOME:-$account}"
  # npm and node open only paths whose names are UTF-8: under a home whose
  # name is not, the grammars go to the account's home (kvgrammar.py looks
  # there too).
  grammar_dir=""
  for cache in "${XDG_CACHE_HOME:-$home/.cache}" "$account/.cache"; do
    if [ -n "$cache" ] && printf '%s' "$cache" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
      grammar_dir="$cache/kestrovan/sqlgrammar-$lock_digest"
      break
    fi
  done
  if [ -z "$grammar_dir" ]; then
    echo "install-deps: the SQL grammars need a folder whose name is UTF-8 (npm opens no other):" \
      "set XDG_CACHE_HOME to one" >&2
    exit 1
  fi
fi
if [ ! -f "$grammar_dir/installed" ]; then
  echo "Installing the test service's SQL grammars into $grammar_dir"
  mkdir -p "$(dirname "$grammar_dir")"
  staging="$(mktemp -d "$(dirname "$grammar_dir")/sqlgrammar-staging.XXXXXX")"
  cp "$grammar_source/package.json" "$grammar_source/package-lock.json" "$staging/"
  if ! (cd "$staging" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error) >/tmp/kv-npm-install.log 2>&1; then
    cat /tmp/kv-npm-install.log >&2
    rm -rf "$staging"
    echo "install-deps: could not install the SQL grammars (npm ci)" >&2
    exit 1
  fi
  touch "$staging/installed"
  # Another run may have installed it meanwhile: either copy is whole.
  if ! mv -T "$staging" "$grammar_dir" 2>/dev/null; then
    rm -rf "$staging"
  fi
fi
