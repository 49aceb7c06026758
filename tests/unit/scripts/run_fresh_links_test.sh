#!/usr/bin/env bash
# scripts/run.sh --fresh removes the demo's database, its drive S: and the
# outsourcers' FTP folder. With a link on the way to any of them (a folder or
# file of the user's in its place) it removes nothing and says so. The
# program, the service and the demo's file makers are stand-ins: only the
# script's own steps run.
set -euo pipefail
source_root="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/kvfreshlinks.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root/scripts" "$root/build/src" "$root/testservice" "$root/tests/service/Common/Files" "$work/home"
cp "$source_root/scripts/run.sh" "$root/scripts/"
for stand_in in scripts/install-deps.sh scripts/build.sh build/src/kestrovan; do
  printf '#!/bin/sh\nexit 0\n' >"$root/$stand_in"
  chmod +x "$root/$stand_in"
done
# The service and the FTP server each print where they listen and wait to be stopped.
printf 'import time\nprint("http://127.0.0.1:9/WebService/kv.asmx", flush=True)\ntime.sleep(60)\n' \
  >"$root/testservice/kvservice.py"
printf 'import time\nprint("9", flush=True)\ntime.sleep(60)\n' >"$root/tests/service/Common/Files/ftp_server.py"
: >"$root/testservice/demo_files.py"
# A session of its own: the user's running program, found through the
# runtime folder, is none of this test's business.
mkdir -p -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state" DISPLAY=:kv
export XDG_RUNTIME_DIR="$work/run"
unset KV_BUILD_DIR
config="$XDG_CONFIG_HOME/Kestrovan"
state="$XDG_STATE_HOME/kestrovan"
mine="$work/home/mine"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The demo's files as a run left them, and the user's own beside them.
demo() {
  rm -rf "$config/drives" "$state/demo.sqlite" "$state/ftp" "$mine"
  mkdir -p "$config/drives/S" "$state/ftp/in" "$mine/S"
  printf 'demo' >"$config/drives/S/kept"
  printf 'demo' >"$state/demo.sqlite"
  printf 'demo' >"$state/ftp/in/kept"
  printf 'important' >"$mine/important.txt"
  printf 'important' >"$mine/S/important.txt"
}
fresh() { bash "$root/scripts/run.sh" --fresh >"$work/out" 2>&1 || fail "run.sh failed: $(cat "$work/out")"; }

# Without a link, all three go.
demo
fresh
grep -q "The demo starts afresh." "$work/out" || fail "no fresh start: $(cat "$work/out")"
[ -e "$config/drives/S/kept" ] || [ -e "$state/demo.sqlite" ] || [ -e "$state/ftp/in/kept" ] &&
  fail "a fresh start kept the demo's files"

for at in "$config/drives" "$config/drives/S" "$state/ftp" "$state/demo.sqlite"; do
  demo
  rm -rf "$at"
  case "$at" in
    */demo.sqlite) ln -s "$mine/important.txt" "$at" ;;
    *) ln -s "$mine" "$at" ;;
  esac
  fresh
  for own in important.txt S/important.txt; do
    [ "$(cat "$mine/$own" 2>/dev/null)" = important ] || fail "the user's $own went through the link $at"
  done
  grep -qF "The demo was not started afresh: $at is a link, and nothing was removed." "$work/out" ||
    fail "no word of the link $at: $(cat "$work/out")"
  [ -L "$at" ] || fail "the link $at went"
  for kept in "$config/drives/S/kept" "$state/demo.sqlite" "$state/ftp/in/kept"; do
    case "$kept" in "$at" | "$at"/*) continue ;; esac
    [ -e "$kept" ] || fail "$kept went with a link at $at"
  done
done
echo ok
