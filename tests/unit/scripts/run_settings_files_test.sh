#!/usr/bin/env bash
# scripts/run.sh writes the service's address into the preference file as the
# program writes its settings: whole or not at all. A preference file placed
# as a link (an administrator's shared one) stays a link, and the file it
# names gets the address, keeping its permission bits. With the configuration
# folder full the script says what is full, by the folder and the cause, and
# leaves the old file and no part of a new one: no traceback, no empty
# KVPreferenceApp.xml.tmp. The disk is full through the interpreter's own
# start-up hook (sitecustomize), as a test without the rights to mount a
# small file system can make one. The program, the service and the demo's
# file makers are stand-ins: only the script's own steps run.
set -euo pipefail
. "$(dirname "$0")/run_stand_ins.sh" "$1" kvsettingsfiles
prefs="$config/KVPreferenceApp.xml"
run() { bash "$root/scripts/run.sh" >"$work/out" 2>&1; }

# Placed as a link to a shared file: the link stays, the shared file gets the address.
mkdir -p -m 700 "$config" "$work/admin"
shared="$work/admin/KVPreferenceApp.xml"
printf '<?xml version="1.0" encoding="UTF-8" ?><APP-PREF-FILE-PREFERENCESDATA><DBNAME>ADS</DBNAME><WebserviceUrl></WebserviceUrl></APP-PREF-FILE-PREFERENCESDATA>' >"$shared"
chmod 640 "$shared"
ln -s "$shared" "$prefs"
run || fail "run.sh failed: $(cat "$work/out")"
[ -L "$prefs" ] || fail "the preference file placed as a link is a link no more"
grep -q "<WebserviceUrl>http://127.0.0.1:9/WebService/kv.asmx</WebserviceUrl>" "$shared" ||
  fail "the shared file did not get the address: $(cat "$shared")"
grep -q "<DBNAME>ADS</DBNAME>" "$shared" || fail "the shared file lost its settings: $(cat "$shared")"
[ "$(stat -c %a "$shared")" = 640 ] || fail "the shared file's mode went from 640 to $(stat -c %a "$shared")"

# The configuration folder full: said as that, the old file kept, nothing left beside it.
rm -f "$prefs"
printf '<?xml version="1.0" encoding="UTF-8" ?><APP-PREF-FILE-PREFERENCESDATA><DBNAME>OLD</DBNAME></APP-PREF-FILE-PREFERENCESDATA>' >"$prefs"
before="$(cat "$prefs")"
mkdir -p "$work/full"
cat >"$work/full/sitecustomize.py" <<'PY'
import errno, os
_folder = os.environ["KV_FULL_FOLDER"]
_write = os.write
def _full_write(fd, data):
    try:
        path = os.readlink("/proc/self/fd/%d" % fd)
    except OSError:
        path = ""
    if path.startswith(_folder + "/"):
        raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
    return _write(fd, data)
os.write = _full_write
PY
if KV_FULL_FOLDER="$(cd "$config" && pwd -P)" PYTHONPATH="$work/full" run; then
  fail "run.sh went on with the configuration folder full: $(cat "$work/out")"
fi
grep -qF "There is no room left in $config (No space left on device): $prefs was not written." "$work/out" ||
  fail "no word of the full folder: $(cat "$work/out")"
grep -q Traceback "$work/out" && fail "a traceback: $(cat "$work/out")"
[ "$(cat "$prefs")" = "$before" ] || fail "the preference file changed: $(cat "$prefs")"
left="$(ls -A "$config" | grep -v -e '^KVPreferenceApp.xml$' || true)"
[ -z "$left" ] || fail "left in the configuration folder: $left"
echo ok
