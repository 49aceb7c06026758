#!/usr/bin/env bash
# Installs what is missing, builds, starts the local test service with demo
# data on a free port and runs the program against it; the service stops when
# the program ends. When the user's preference file already names another
# service (not one this script started), the program uses that one instead.
# While the program runs (started by this script or not), a second run says so
# and starts nothing; it touches nothing.
# The demo's database and files persist between runs; --fresh starts the demo
# as shipped (it removes them first, and only when this run starts the demo).
set -euo pipefail
fresh=0
for arg in "$@"; do
  case "$arg" in
    --fresh) fresh=1 ;;
    *) echo "usage: scripts/run.sh [--fresh]" >&2; exit 2 ;;
  esac
done
root="$(cd "$(dirname "$0")/.." && pwd)"
config="${XDG_CONFIG_HOME:-$HOME/.config}/Kestrovan"
prefs="$config/KVPreferenceApp.xml"
state="${XDG_STATE_HOME:-$HOME/.local/state}/kestrovan"
mkdir -p "$config" "$state"
chmod 700 "$config"

# One run at a time owns the preference file; the program keeps the lock (it
# inherits it) for as long as it runs.
exec 9>"$state/run.lock"
# runs_this_program PID: whether the process runs the program: its executable
# is named as the program's own, or (a program run by an interpreter) one of
# its first two arguments names it.
runs_this_program() {
  local exe arg
  local -a args=()
  exe="$(readlink "/proc/$1/exe" 2>/dev/null || true)"
  exe="${exe% (deleted)}"
  [ "${exe##*/}" = kestrovan ] && return 0
  mapfile -d '' -t args < <(head -c 4096 "/proc/$1/cmdline" 2>/dev/null || true)
  for arg in "${args[@]:0:2}"; do
    [ "${arg##*/}" = kestrovan ] && return 0
  done
  return 1
}
program_runs() {
  # The program's own single-instance file holds its process id. It lives in
  # the runtime folder, beside the callback socket (in the state folder's
  # sockets/ when someone else made that folder, the home folder when neither
  # is private to the user).
  local runtime file pid
  if [ -n "${XDG_RUNTIME_DIR:-}" ] && [ -d "$XDG_RUNTIME_DIR" ]; then
    runtime="$XDG_RUNTIME_DIR/kestrovan"
  else
    runtime="/tmp/kestrovan-$(id -u)"
  fi
  for file in "$runtime/Kestrovan-$(id -un)" "$state/sockets/Kestrovan-$(id -un)" "$HOME/Kestrovan-$(id -un)" \
    "$HOME/.Kestrovan-$(id -un)"; do
    # Only a plain file is read ([ -f ] follows a link; a pipe would hold
    # the read for good).
    [ -f "$file" ] && [ ! -L "$file" ] || continue
    pid="$(head -c 64 "$file" 2>/dev/null | tr -dc '0-9' || true)"
    # A live id counts only when it is this program: the id of a run that
    # ended may belong to any other process since.
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && runs_this_program "$pid"; then
      return 0
    fi
  done
  return 1
}
# Before anything is installed or built: a second run touches nothing.
if ! flock -n 9 || program_runs; then
  # Nothing new starts: a second program would only put up its "already
  # running" box and wait for an OK.
  echo "Kestrovan is already running; nothing was started, and the preference file and the service are left as they are."
  [ "$fresh" = 1 ] && echo "The demo was not started afresh: quit the running program first."
  exit 0
fi

"$root/scripts/install-deps.sh"
# Every Python helper runs on Debian's interpreter, the one whose packages
# install-deps.sh installs (python3-pyftpdlib): another python3 first on PATH
# (a virtual environment, pyenv) would not see them.
py=/usr/bin/python3
[ -x "$py" ] || py="$(command -v python3)"
# Only the program: the tests and benchmarks are for scripts/test.sh.
KV_TARGETS="kestrovan kv_plugin_peer" "$root/scripts/build.sh"
build="${KV_BUILD_DIR:-$root/build}"
program="$build/src/kestrovan"
if [ ! -x "$program" ]; then
  echo "The program was not built: see the build output above." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session (or set DISPLAY)." >&2
  exit 1
fi

# The service address the preference file holds, if any.
held_url() {
  [ -f "$prefs" ] || return 0
  "$py" - "$prefs" <<'PY'
import re, sys
data = open(sys.argv[1], "rb").read()
m = re.search(rb"<WebserviceUrl>([^<]*)</WebserviceUrl>", data)
print(m.group(1).decode("latin-1") if m else "")
PY
}

# Puts the address into the preference file (a new file holds only it). The
# file is replaced whole, through a link placed there; a full disk is told as
# one, the old file kept.
store_url() {
  "$py" - "$prefs" "$1" "$root/testservice" <<'PY'
import os, re, sys
sys.path.insert(0, sys.argv[3])
from wholefiles import NotWritten, write_whole
path, url = sys.argv[1], sys.argv[2].encode("ascii")
element = b"<WebserviceUrl>" + url + b"</WebserviceUrl>"
if os.path.exists(path):
    data = open(path, "rb").read()
    if re.search(rb"<WebserviceUrl>[^<]*</WebserviceUrl>|<WebserviceUrl\s*/>", data):
        data = re.sub(rb"<WebserviceUrl>[^<]*</WebserviceUrl>|<WebserviceUrl\s*/>", lambda m: element, data, count=1)
    else:
        data = None
else:
    data = None
if data is None:
    data = (b'<?xml version="1.0" encoding="UTF-8" ?><APP-PREF-FILE-PREFERENCESDATA><DBNAME></DBNAME>'
            + element + b"</APP-PREF-FILE-PREFERENCESDATA>")
try:
    write_whole(path, data)
except NotWritten as refused:
    sys.exit(str(refused))
PY
}

# Every address this script ever wrote: such an address names a service that
# ended with its run (the run lock shows none is running), never the user's own.
ours="$state/local-urls"
[ -f "$state/local-url" ] && cat "$state/local-url" >>"$ours"
rm -f "$state/local-url"
current="$(held_url)"
service=""
peer=""
ftp=""
cleanup() {
  for pid in $service $peer $ftp; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT

if [ -n "$current" ] && ! grep -qxF -- "$current" "$ours" 2>/dev/null; then
  echo "Using the service named in $prefs: $current"
  [ "$fresh" = 1 ] && echo "--fresh only starts the demo afresh: nothing was removed."
else
  if [ "$fresh" = 1 ]; then
    # What the demo's roads change: its database, the demo file server
    # (drive S:) and the outsourcers' FTP folder; all are made again below.
    # A link on the way to any of them (the configuration and state folders
    # included) may lead to the user's own files: then nothing is removed.
    linked=""
    for path in "$config" "$config/drives" "$config/drives/S" "$state" "$state/demo.sqlite" \
      "$state/demo.sqlite-journal" "$state/ftp"; do
      if [ -L "$path" ]; then
        linked="$path"
        break
      fi
    done
    if [ -n "$linked" ]; then
      echo "The demo was not started afresh: $linked is a link, and nothing was removed."
    else
      rm -f "$state/demo.sqlite" "$state/demo.sqlite-journal"
      rm -rf "$config/drives/S" "$state/ftp"
      echo "The demo starts afresh."
    fi
  fi
  urlfile="$state/testservice.url"
  : >"$urlfile"
  "$py" "$root/testservice/kvservice.py" --port 0 --db "$state/demo.sqlite" \
    --dialect "${KV_DIALECT:-oracle}" --seed demo >"$urlfile" 2>"$state/testservice.log" 9>&- &
  service=$!
  for _ in $(seq 100); do
    [ -s "$urlfile" ] && break
    kill -0 "$service" 2>/dev/null || break
    sleep 0.1
  done
  url="$(head -n1 "$urlfile")"
  if [ -z "$url" ]; then
    echo "The local test service did not start; see $state/testservice.log" >&2
    exit 1
  fi
  printf '%s\n' "$url" >>"$ours"
  store_url "$url"
  # The demo user starts with a default search (the ads that start tomorrow, as
  # the demo ads do), so the
  # window opens with ads in it; a default the user chose later is kept.
  # Gives the demo user (id 1) a setting unless it has one already.
  user_setting() {
    "$py" - "${url%%/WebService*}" "$1" "$2" <<'PY' || echo "Skipped: the demo setting $1 could not be stored."
import sys, urllib.parse, urllib.request
name, value = sys.argv[2], sys.argv[3]
sql = ("INSERT INTO SHAPPSETTINGS (USERID, PROGRAMID, VARNAME, VARVALUE) "
       "SELECT 1, 161, '%s', '%s' WHERE NOT EXISTS (SELECT 1 FROM SHAPPSETTINGS "
       "WHERE USERID = 1 AND VARNAME = '%s')" % (name, value, name))
data = urllib.parse.urlencode({"sql": sql}).encode()
urllib.request.urlopen(sys.argv[1] + "/_test/sql", data, timeout=10).read()
PY
  }
  user_setting SavedDefaultSearchName 2
  echo "Local test service at $url (user admin, password admin)"

  # Demo mode plays InDesign CC too: the registry stand-in says it is
  # installed (its automation class is the plug-in peer), the demo user has
  # chosen it, and the peer answers the program's messages, logging them.
  peer_program="$build/tests/kv_plugin_peer"
  if [ -x "$peer_program" ]; then
    "$py" - "$config/Registry.xml" "$peer_program" "$root/testservice" <<'PY'
import os, sys
import xml.etree.ElementTree as ET
sys.path.insert(0, sys.argv[3])
from wholefiles import NotWritten, write_whole
path, program = sys.argv[1], sys.argv[2]
cc = "{FB6F0F4B-0467-4F63-88EC-3960B8E1B3EE}"
# The peer's process counts as InDesign's: the program checks that InDesign
# runs before it trusts its list of open documents.
wanted = [
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\InDesign.Application.CC\\CLSID", "", cc),
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\CLSID\\" + cc + "\\LocalServer32", "", program),
    ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrovan\\Stand-ins\\" + os.path.basename(program), "Plays", "InDesign.exe"),
]
root = ET.parse(path).getroot() if os.path.exists(path) else ET.Element("Registry")
if root.tag != "Registry":
    sys.exit("not a registry file: " + path)
keys = {k.get("Path", "").lower(): k for k in root.findall("Key")}
for key, name, value in wanted:
    element = keys.get(key.lower())
    if element is None:
        element = keys[key.lower()] = ET.SubElement(root, "Key", Path=key)
    for old in [v for v in element.findall("Value") if v.get("Name", "").lower() == name.lower()]:
        element.remove(old)
    ET.SubElement(element, "Value", Name=name).text = value
try:
    write_whole(path, ET.tostring(root, encoding="UTF-8", xml_declaration=True))
except NotWritten as refused:
    sys.exit(str(refused))
PY
    user_setting PrefsInDesignVersion 6
    "$peer_program" --log "$state/plugin-peer.log" 9>&- &
    peer=$!
    echo "InDesign CC played by the plug-in peer; its calls go to $state/plugin-peer.log"
  else
    echo "Skipped: the plug-in peer ($peer_program) was not built; Start Ad finds no layout application."
  fi
  # The demo ads' files on the demo file server (drive S: of the path
  # mapping): documents, a saved version, outputs, proofs and e-proofs, the
  # PDF files made by Ghostscript; the demo components' files (originals,
  # previews, pictures) on the same file server and in its archive; and the
  # outsourcers' job jacket for A1000 when their FTP server can run. Files
  # already there are kept, so a road that deleted some gets them back here.
  ftp_root="$state/ftp"
  jacket=()
  if "$py" -c "import pyftpdlib" 2>/dev/null; then
    mkdir -p "$ftp_root/in/proof" "$ftp_root/in/output"
    jacket=(--job-jacket "$ftp_root/in/proof")
  fi
  "$py" "$root/testservice/demo_files.py" "$config/drives" --ads ${jacket[@]+"${jacket[@]}"} ||
    echo "Skipped: the demo files could not all be made (see the lines above)."

  # The outsourcers' FTP server on loopback, holding a job jacket for A1000
  # in its proof "In" folder; the demo groups' outsourcing settings point at
  # it. The password is made here and goes only into the settings.
  if [ ${#jacket[@]} -gt 0 ]; then
    ftp_password="$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
    : >"$state/ftp.port"
    "$py" "$root/tests/service/Common/Files/ftp_server.py" "$ftp_root" outsourcer "$ftp_password" \
      >"$state/ftp.port" 2>/dev/null 9>&- &
    ftp=$!
    for _ in $(seq 100); do
      [ -s "$state/ftp.port" ] && break
      sleep 0.1
    done
    ftp_port="$(head -n1 "$state/ftp.port")"
    if [ -n "$ftp_port" ]; then
      "$py" - "${url%%/WebService*}" "$ftp_port" "$ftp_password" <<'PY' || true
import sys, urllib.parse, urllib.request
base, port, password = sys.argv[1:4]
for name, value in (("OSConnectivityPath", "127.0.0.1"), ("OSftpPort", port), ("OSftpUsername", "outsourcer"),
                    ("OSftpPassword", password)):
    sql = "UPDATE SHAPPSETTINGS SET VARVALUE = '%s' WHERE VARNAME = '%s'" % (value, name)
    data = urllib.parse.urlencode({"sql": sql}).encode()
    urllib.request.urlopen(base + "/_test/sql", data, timeout=10).read()
PY
      echo "Outsourcers' FTP server on 127.0.0.1:$ftp_port holds a job jacket for A1000"
    else
      echo "Skipped: the outsourcers' FTP server did not start; Import JobJacket has nothing to fetch."
    fi
  else
    echo "Skipped: $py has no pyftpdlib (Debian package python3-pyftpdlib): no outsourcers' FTP server," \
      "so Import JobJacket has nothing to fetch."
  fi
fi

"$program" || status=$?
exit "${status:-0}"
