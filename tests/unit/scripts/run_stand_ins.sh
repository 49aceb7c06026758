# Sourced by the tests of scripts/run.sh that run only the script's own
# steps: a copy of the script in a folder of its own ($root, below $work),
# whose program, service, FTP server, package check, build and demo file
# maker are stand-ins, and a home and session of the test's own. Takes the
# source tree's root and a name for the work folder; sets work, root,
# config, state and fail.
source_root="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/$2.XXXXXX")"
trap 'rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root/scripts" "$root/build/src" "$root/testservice" "$root/tests/service/Common/Files" "$work/home"
cp "$source_root/scripts/run.sh" "$root/scripts/"
cp "$source_root/testservice/wholefiles.py" "$root/testservice/"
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
fail() { echo "FAIL: $*" >&2; exit 1; }
