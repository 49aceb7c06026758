#!/usr/bin/env bash
# Runs one windowed test program on an X server of its own, so that GUI test
# programs run side by side. Xvfb picks a free display itself (-displayfd),
# which does not race the way xvfb-run -a does when several start at once.
# KV_XVFB_SCREEN (WIDTHxHEIGHTxDEPTH) sets the screen, KV_XVFB_WM names a
# window manager to run on it (openbox): a run that looks as a desktop does.
set -euo pipefail
fifo="$(mktemp -u "${TMPDIR:-/tmp}/kvxvfb.XXXXXX")"
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 "${KV_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp 4>"$fifo" 2>/dev/null &
server=$!
wm=""
trap 'kill $wm "$server" 2>/dev/null || true; wait $wm "$server" 2>/dev/null || true; rm -f "$fifo"' EXIT
display=""
read -r -t 30 display <"$fifo" || true
if [ -z "$display" ]; then
  echo "xvfb-test: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
if [ -n "${KV_XVFB_WM:-}" ]; then
  "$KV_XVFB_WM" >/dev/null 2>&1 &
  wm=$!
  sleep 1
fi
status=0
"$@" || status=$?
exit "$status"
