#!/usr/bin/env bash
# scripts/run.sh --fresh removes the demo's database, its drive S: and the
# outsourcers' FTP folder. With a link on the way to any of them (a folder or
# file of the user's in its place) it removes nothing and says so. The
# program, the service and the demo's file makers are stand-ins: only the
# script's own steps run.
set -euo pipefail
. "$(dirname "$0")/run_stand_ins.sh" "$1" kvfreshlinks
mine="$work/home/mine"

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
