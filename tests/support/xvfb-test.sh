#!/usr/bin/env bash
# Runs one windowed test program on an X server of its own, so that GUI test
# programs run side by side. Xvfb picks a free display itself (-displayfd),
# which does not race the way xvfb-run -a does when several start at once.
# KV_XVFB_SCREEN (WIDTHxHEIGHTxDEPTH) sets the screen, KV_XVFB_WM names a
# window manager to run on it (openbox): a run that looks as a desktop does.
# KV_XVFB_PANEL (pixels) keeps that much of the screen's bottom off the work
# area, as a desktop's panel does, through openbox's margins.
#
# The test program runs in a process group of its own, and whatever it
# started and left running when it ended (a crash skips its own clean-up)
# is ended with it: such a process holds the test's output open, and the
# test runner would wait for it until its own time-out.
#
# The server offers no GLX: nothing here draws with OpenGL, and without it
# neither the server nor the toolkit loads the software renderer, which cost
# a second of each start (a fresh-program case starts one per window).
#
# -noreset: by default the server resets when its last client leaves, and
# the probe below that waits for the window manager is such a client. A
# manager connecting during that reset is refused ("Failed to open the
# display") and ends; on a loaded machine about one start in eighty did.
#
# -r: no key repeats. A key a test gives is let go once the test program runs
# again; on a loaded machine that came after the server's repeat delay, and
# the server repeated the key: one Shift+F5 refreshed three times, with a
# failure box for each refresh.
set -euo pipefail
fifo="$(mktemp -u "${TMPDIR:-/tmp}/kvxvfb.XXXXXX")"
mkfifo "$fifo"
Xvfb -displayfd 4 -screen 0 "${KV_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset -r -extension GLX 4>"$fifo" 2>/dev/null &
server=$!
wm=""
group=""
config=""
wm_log=""
end_group() {
  [ -n "$group" ] || return 0
  kill -TERM -- "-$group" 2>/dev/null || return 0
  for _ in $(seq 50); do
    kill -0 -- "-$group" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL -- "-$group" 2>/dev/null || true
}
trap 'end_group; kill $wm "$server" 2>/dev/null || true; wait $wm "$server" 2>/dev/null || true; rm -f "$fifo" $config $wm_log' EXIT
display=""
read -r -t 30 display <"$fifo" || true
if [ -z "$display" ]; then
  echo "xvfb-test: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"
if [ -n "${KV_XVFB_WM:-}" ]; then
  wm_args=()
  if [ -n "${KV_XVFB_PANEL:-}" ]; then
    config="$(mktemp "${TMPDIR:-/tmp}/kvopenbox.XXXXXX")"
    cat >"$config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>0</top><bottom>${KV_XVFB_PANEL}</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF
    wm_args=(--config-file "$config")
  fi
  wm_log="$(mktemp "${TMPDIR:-/tmp}/kvwm.XXXXXX")"
  "$KV_XVFB_WM" "${wm_args[@]}" >"$wm_log" 2>&1 &
  wm=$!
  # The manager is running once it has named its check window on the root
  # and published the work area (with the margins of a panel): a program
  # started before then maps its windows unmanaged and reads the whole screen.
  # Bounded by time, not by tries: on a machine busy with builds and many
  # fresh programs at once, openbox has been seen to take over ten seconds.
  ready=""
  gone=""
  deadline=$((SECONDS + 90))
  while [ "$SECONDS" -lt "$deadline" ]; do
    props="$(xprop -root _NET_SUPPORTING_WM_CHECK _NET_WORKAREA 2>/dev/null || true)"
    if grep -q "^_NET_SUPPORTING_WM_CHECK(WINDOW)" <<<"$props" && grep -q "^_NET_WORKAREA(CARDINAL)" <<<"$props"; then
      ready=1
      break
    fi
    kill -0 "$wm" 2>/dev/null || { gone=1; break; }
    sleep 0.05
  done
  if [ -z "$ready" ]; then
    if [ -n "$gone" ]; then
      echo "xvfb-test: the window manager $KV_XVFB_WM ended before it was running:" >&2
      tail -n 5 "$wm_log" >&2
    else
      echo "xvfb-test: the window manager $KV_XVFB_WM was not running after 90 s" >&2
    fi
    exit 1
  fi
fi
status=0
set -m  # the next job leads a process group of its own
"$@" &
group=$!
set +m
wait "$group" || status=$?
if [ "$status" -gt 128 ]; then
  echo "xvfb-test: the test program ended by signal $((status - 128)) ($(kill -l "$status" 2>/dev/null || echo ?))" >&2
fi
exit "$status"
