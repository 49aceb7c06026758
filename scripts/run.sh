#!/usr/bin/env bash
# Installs what is missing, builds, starts the local test service with demo
# data and runs the program against it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${KV_BUILD_DIR:-$root/build}"

if [ ! -x "$build/src/kestrovan" ]; then
  echo "The application window is not built yet: the libraries and tests are."
  echo "Run scripts/test.sh to exercise them."
  exit 0
fi

state="${XDG_STATE_HOME:-$HOME/.local/state}/kestrovan"
mkdir -p "$state"
urlfile="$(mktemp)"
python3 "$root/testservice/kvservice.py" --port 0 --db "$state/demo.sqlite" \
  --dialect oracle --seed demo >"$urlfile" 2>"$state/testservice.log" &
service=$!
trap 'kill $service 2>/dev/null || true; rm -f "$urlfile"' EXIT
for _ in $(seq 50); do
  [ -s "$urlfile" ] && break
  sleep 0.1
done
url="$(head -n1 "$urlfile")"
echo "Local test service at $url (user admin, password admin)"
KESTROVAN_SERVICE_URL="$url" "$build/src/kestrovan"
