#!/usr/bin/env bash
# Configures and builds into build/ (or $KV_BUILD_DIR) with every core.
# Arguments go to the first configure; KV_TARGETS (space-separated) builds only
# those targets instead of everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KV_BUILD_DIR:-$root/build}"
# shellcheck source=scripts/ccache-env.sh
. "$root/scripts/ccache-env.sh"
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ $# -gt 0 ]; then
  cmake -S "$root" -B "$build" "$@" >/dev/null
fi
# Otherwise the build itself configures again when a CMake file or a globbed
# folder changed: a configure at every run cost seconds for nothing.
targets=()
for t in ${KV_TARGETS:-}; do
  targets+=(--target "$t")
done
cmake --build "$build" -j "${KV_JOBS:-$(nproc)}" "${targets[@]}"
