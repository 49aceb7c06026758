#!/usr/bin/env bash
# The test command: install what is missing, build once, run every test in parallel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${KV_BUILD_DIR:-$root/build}"
cd "$build"
ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "$@"
