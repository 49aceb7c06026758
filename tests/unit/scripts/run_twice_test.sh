#!/usr/bin/env bash
# scripts/run.sh started while the program it started still runs: the second
# run starts nothing (no second program waiting on its "already running"
# box) and leaves the preference file and the service alone, and after the first
# program wrote its address back on exit, the next run starts a new service
# rather than adopting the address of one that is gone.
set -euo pipefail
source_root="$1"
work="$(mktemp -d "${TMPDIR:-/tmp}/kvruntwice.XXXXXX")"
trap 'touch "$work/release"; sleep 0.5; rm -rf "$work"' EXIT
root="$work/root"
mkdir -p "$root/scripts" "$root/build/src" "$work/home"
cp "$source_root/scripts/run.sh" "$root/scripts/"
ln -s "$source_root/testservice" "$root/testservice"
# The package check and the build say that they ran.
printf '#!/bin/sh\necho install >>"$WORK/steps"\n' >"$root/scripts/install-deps.sh"
printf '#!/bin/sh\necho build >>"$WORK/steps"\n' >"$root/scripts/build.sh"
# A stand-in program: one instance at a time (its instance file holds its
# process id, as the program's does); reads the address at start, waits for
# the test, then writes the address it read back, as the program does on exit.
cat >"$root/build/src/kestrovan" <<'PROGRAM'
#!/usr/bin/env bash
prefs="$XDG_CONFIG_HOME/Kestrovan/KVPreferenceApp.xml"
mkdir -p -m 700 "$XDG_RUNTIME_DIR/kestrovan"
lock="$XDG_RUNTIME_DIR/kestrovan/Kestrovan-$(id -un)"
if [ -f "$lock" ] && kill -0 "$(cat "$lock")" 2>/dev/null; then
  echo second >>"$WORK/starts"; exit 0
fi
echo $$ >"$lock"
held="$(cat "$prefs")"
echo first >>"$WORK/starts"
while [ ! -f "$WORK/release" ]; do sleep 0.1; done
printf '%s' "$held" >"$prefs"
rm -f "$lock" "$WORK/release"
PROGRAM
chmod +x "$root/build/src/kestrovan" "$root/scripts/"*.sh
mkdir -p -m 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state" DISPLAY=:kv WORK="$work"
export XDG_RUNTIME_DIR="$work/run"
unset KV_BUILD_DIR
prefs="$XDG_CONFIG_HOME/Kestrovan/KVPreferenceApp.xml"
url() { grep -o '<WebserviceUrl>[^<]*' "$prefs" | sed 's/<WebserviceUrl>//'; }
fail() { echo "FAIL: $*" >&2; exit 1; }

bash "$root/scripts/run.sh" >"$work/first.out" 2>&1 &
first=$!
# Starting the service takes long on a loaded machine: wait for the program
# itself, as long as run.sh is still at it, within the test's own time limit.
deadline=$((SECONDS + 240))
until [ -f "$work/starts" ] || ! kill -0 "$first" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.1; done
[ -f "$work/starts" ] || fail "the first program did not start: $(cat "$work/first.out")"
first_url="$(url)"
[ -n "$first_url" ] || fail "no address written"

steps_before="$(cat "$work/steps")"

# Asking for a fresh demo while the program runs removes nothing.
mkdir -p "$XDG_CONFIG_HOME/Kestrovan/drives/S"
touch "$XDG_CONFIG_HOME/Kestrovan/drives/S/kept"
bash "$root/scripts/run.sh" --fresh >"$work/second.out" 2>&1 || true
[ -f "$XDG_CONFIG_HOME/Kestrovan/drives/S/kept" ] || fail "a fresh start under a running program removed the demo files"
[ "$(url)" = "$first_url" ] || fail "the second run changed the preference file"
grep -q "Local test service" "$work/second.out" && fail "the second run started a service"
[ "$(cat "$work/starts")" = first ] || fail "the second run started the program again"
grep -q "Kestrovan is already running; nothing was started" "$work/second.out" || fail "the second run did not say why"
[ "$(cat "$work/steps")" = "$steps_before" ] || fail "the second run checked the packages or built before saying so"

touch "$work/release"
wait "$first"
[ "$(url)" = "$first_url" ] || fail "the first program's address was not written back"

touch "$work/release"  # the third program ends at once
bash "$root/scripts/run.sh" >"$work/third.out" 2>&1 || true
grep -q "Using the service named in" "$work/third.out" && fail "adopted the address of a service that is gone: $(cat "$work/third.out")"
grep -q "Local test service at" "$work/third.out" || fail "no new service: $(cat "$work/third.out")"
[ "$(url)" != "$first_url" ] || fail "the address of the gone service stayed"

# The demo keeps what its roads changed; --fresh brings it back as shipped.
db="$XDG_STATE_HOME/kestrovan/demo.sqlite"
first_name() { /usr/bin/python3 -c 'import sqlite3, sys; print(sqlite3.connect(sys.argv[1]).execute("SELECT USERFNAME FROM USRUSERS WHERE USERID = 1").fetchone()[0])' "$db"; }
/usr/bin/python3 -c 'import sqlite3, sys; c = sqlite3.connect(sys.argv[1]); c.execute("UPDATE USRUSERS SET USERFNAME = '"'"'Changed'"'"' WHERE USERID = 1"); c.commit()' "$db"
touch "$work/release"
bash "$root/scripts/run.sh" >"$work/fourth.out" 2>&1 || true
[ "$(first_name)" = Changed ] || fail "the demo database did not persist"
touch "$work/release"
bash "$root/scripts/run.sh" --fresh >"$work/fifth.out" 2>&1 || true
grep -q "The demo starts afresh" "$work/fifth.out" || fail "no fresh start: $(cat "$work/fifth.out")"
[ "$(first_name)" = Ada ] || fail "the fresh demo kept the changed database"
[ -f "$XDG_CONFIG_HOME/Kestrovan/drives/S/kept" ] && fail "the fresh demo kept a file of the old file server"

# A program started without this script (so without its lock) is found by its
# instance file in the runtime folder: the script starts nothing beside it.
"$root/build/src/kestrovan" &
direct=$!
until [ -f "$XDG_RUNTIME_DIR/kestrovan/Kestrovan-$(id -un)" ] || ! kill -0 "$direct" 2>/dev/null; do sleep 0.1; done
steps_before="$(cat "$work/steps")"
bash "$root/scripts/run.sh" >"$work/sixth.out" 2>&1 || true
touch "$work/release"
wait "$direct"
grep -q "Kestrovan is already running" "$work/sixth.out" || fail "a running program was not found: $(cat "$work/sixth.out")"
[ "$(cat "$work/steps")" = "$steps_before" ] || fail "a run beside a running program checked the packages or built"

# The instance file of a run that ended, whose process id another program of
# the user took since: nothing runs, and the script goes on to start it.
sleep 600 &
other=$!
echo "$other" >"$XDG_RUNTIME_DIR/kestrovan/Kestrovan-$(id -un)"
touch "$work/release"
bash "$root/scripts/run.sh" >"$work/seventh.out" 2>&1 || true
kill "$other" 2>/dev/null || true
grep -q "Kestrovan is already running" "$work/seventh.out" && fail "another program's process kept the program out: $(cat "$work/seventh.out")"
grep -q "Local test service at" "$work/seventh.out" || fail "nothing started beside another program's process: $(cat "$work/seventh.out")"
echo ok
