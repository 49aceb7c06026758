#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Safe to run again: only missing packages are fetched.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build ccache lld
  libwxgtk3.2-dev libwxbase3.2-1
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
  libx11-dev  # the GUI tests read window stacking from the X server
)

# One query for all: a query per package cost seconds at every start of scripts/run.sh.
installed="$(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null |
  awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }' || true)"
missing=()
for p in "${PACKAGES[@]}"; do
  if ! grep -qxF -- "$p" <<<"$installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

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
