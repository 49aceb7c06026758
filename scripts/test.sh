#!/usr/bin/env bash
# The test command: install what is missing, build once with AddressSanitizer
# and UBSan and run the unit and service tests there, then build the normal
# tree and run every test in parallel. The normal run comes last, so its
# summary closes the output.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# Compiles of another checkout of the same sources hit the compiler cache too.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

# The sanitizer tree: windowless, lightly optimised to keep the build short.
asan="${KV_ASAN_BUILD_DIR:-$root/build-asan}"
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
if [ ! -f "$asan/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$asan" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
    -DKV_SANITIZE=ON -DKV_BUILD_GUI=OFF >/dev/null
fi
cmake --build "$asan" -j "$(nproc)"
sanitized=0
(
  cd "$asan"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  # The Python checks of the test service gain nothing from the sanitizers.
  ctest --output-on-failure -j "$(( $(nproc) * 2 ))" -L 'unit|service' -E '^py_'
) || sanitized=$?
if [ "$sanitized" -ne 0 ]; then
  echo "test: the sanitizer build's tests failed (see above)" >&2
fi

"$root/scripts/build.sh"
build="${KV_BUILD_DIR:-$root/build}"
cd "$build"
status=0
ctest --output-on-failure -j "$(( $(nproc) * 2 ))" "$@" || status=$?
if [ "$status" -eq 0 ] && [ "$sanitized" -ne 0 ]; then
  status=$sanitized
fi
exit "$status"
