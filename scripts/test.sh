#!/usr/bin/env bash
# The test command. Three trees, each building only what it proves:
#   build-test/  the program, the windowed tests and the benchmarks, lightly
#                optimised; runs the GUI tests and the script checks (build/,
#                the tree scripts/build.sh and scripts/run.sh use, is left
#                alone);
#   build-asan/  AddressSanitizer and UBSan, windowless, unoptimised;
#                builds and runs the unit and service tests;
#   build-tsan/  ThreadSanitizer, windowless; builds only the test programs
#                that start threads, with only the application code they
#                reach (tests/ThreadedAppSources.cmake), and runs those tests
#                (tests/CMakeLists.txt, KV_THREADED_TESTS), but for the
#                interleaving walks'
#                enumerations, which run in build-asan/ only
#                (KV_WALK_ENUMERATIONS).
# Each tree's tests run while the next tree builds; their output follows in
# order once all have run. Arguments go to the normal tree's ctest.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
# shellcheck source=scripts/ccache-env.sh
. "$root/scripts/ccache-env.sh"
jobs="${KV_JOBS:-$(nproc)}"
ctest_jobs=$(( jobs * 2 ))
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
logs="$(mktemp -d "${TMPDIR:-/tmp}/kvtest.XXXXXX")"
trap 'rm -rf "$logs"' EXIT

# configure DIR ARGS...: every time, so a tree made before a flag changed
# takes it too.
# A tree made with another compiler is made afresh: CMake would otherwise drop
# its cache and with it every setting given here (the sanitizer among them).
configure() {
  local dir="$1"; shift
  local arg compiler=""
  for arg in "$@"; do
    case "$arg" in -DCMAKE_CXX_COMPILER=*) compiler="${arg#*=}" ;; esac
  done
  if [ -n "$compiler" ] && [ -f "$dir/CMakeCache.txt" ] &&
     [ "$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")" != "$compiler" ]; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$dir" "${generator[@]}" "$@" >/dev/null
  else
    cmake -S "$root" -B "$dir" "$@" >/dev/null
  fi
}
# The sanitized trees carry line tables only: what a sanitizer's report needs,
# at a fraction of the compile time of full debug information. The normal tree
# carries none: nothing there reads it (a failed assertion names its own file
# and line, a crash is reported by its signal alone), and writing it cost
# about a sixth of a unit's compile time under GCC. The program's own
# libraries are shared ones here (CMakeLists.txt, KV_SHARED_LIBS): every test
# program holding a copy of them took gigabytes of disk.
# These trees are only ever built whole, so their sources are compiled a few
# files at a time in one unit (a unity build): the shared headers are parsed
# once per batch instead of once per file. Names private to a file must
# therefore be distinct from those of the files beside it.
light_flags() {  # light_flags OPT DEBUG: the flags of a tree optimised at OPT
  flags=(-DCMAKE_BUILD_TYPE=Debug "-DCMAKE_C_FLAGS_DEBUG=$1 $2" "-DCMAKE_CXX_FLAGS_DEBUG=$1 $2" -DCMAKE_UNITY_BUILD=ON
         -DKV_SHARED_LIBS=ON)
}
# The address sanitizer's instrumentation doubles the optimiser's work, so
# that tree is not optimised; the thread sanitizer's tests run too slowly
# without it.
light_flags -O1 -g0; test_flags=("${flags[@]}")
light_flags -O1 -g1; tsan_flags=("${flags[@]}")
light_flags -O0 -g1; asan_flags=("${flags[@]}")
# The tests' own code needs no optimiser, and the sanitized tree checks the
# program's code for undefined behaviour, not the tests' (whose assertion
# macros made up most of that tree's build). Every memory access of the tests'
# code is still checked, but its own stack frames carry no guard zones: that
# instrumentation of the assertion macros' temporaries cost a fifth of the
# tests' build.
test_flags+=(-DKV_TEST_CODE_OPTIONS=-O0); tsan_flags+=(-DKV_TEST_CODE_OPTIONS=-O0)
asan_flags+=("-DKV_TEST_CODE_OPTIONS=-fno-sanitize=undefined;SHELL:-mllvm -asan-stack=0")
# clang compiles the sanitized trees in less CPU time than GCC for the same
# checks (CMakeLists.txt gives both compilers the same set): the address-
# sanitized one in half, the thread-sanitized one in three fifths. The normal
# tree stays with GCC, the compiler the program is built with.
clang=("-DCMAKE_C_COMPILER=$(command -v clang)" "-DCMAKE_CXX_COMPILER=$(command -v clang++)")
asan_flags+=("${clang[@]}"); tsan_flags+=("${clang[@]}")
windowless=(-DKV_BUILD_GUI=OFF -DKV_BUILD_BENCH=OFF)

# tests NAME DIR ARGS...: runs ctest in DIR in the background, output to a log.
pids=()
names=()
tests() {
  local name="$1" dir="$2"; shift 2
  echo "test: the ${name} tree was built at ${SECONDS} s; its tests start" >&2
  ( rc=0
    cd "$dir" && ctest --output-on-failure -j "$ctest_jobs" "$@" || rc=$?
    echo "test: the ${name} tree's tests ended at ${SECONDS} s"
    exit "$rc" ) >"$logs/$name.log" 2>&1 &
  pids+=($!)
  names+=("$name")
}

build="${KV_TEST_BUILD_DIR:-$root/build-test}"
configure "$build" "${test_flags[@]}"
cmake --build "$build" -j "$jobs" --target kestrovan kv_gui_tests kv_benches
tests normal "$build" -L 'gui|script' "$@"

asan="${KV_ASAN_BUILD_DIR:-$root/build-asan}"
configure "$asan" "${asan_flags[@]}" "${windowless[@]}" -DKV_SANITIZE=ON
cmake --build "$asan" -j "$jobs"
# Memory the programs free is kept, not handed back to the system every few
# seconds: handing it back and faulting it in again cost a sixth of the
# sanitized tests' time, and finds nothing.
# Freed memory waits in a quarantine of 32 MB before it is used again, not the
# default 256 MB: a long test program (the interleaving walks) otherwise takes
# fresh, cold pages for every allocation until a quarter of a gigabyte has been
# freed, which cost a quarter to a third of its time. A use after free is still
# caught while hundreds of thousands of later frees have not yet reused the block.
# Each allocation records ten callers, not thirty: walking the stack on every
# allocation and free was a fourteenth of a sanitized service test's time, and
# ten frames name the code that allocated.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:allocator_release_to_os_interval_ms=-1:quarantine_size_mb=32:malloc_context_size=10"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
tests asan "$asan" -L 'unit|service' -LE script

tsan="${KV_TSAN_BUILD_DIR:-$root/build-tsan}"
configure "$tsan" "${tsan_flags[@]}" "${windowless[@]}" -DKV_TSAN=ON
cmake --build "$tsan" -j "$jobs" --target kv_tsan_tests
tests tsan "$tsan" -L tsan

status=0
failed=()
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { status=1; failed+=("${names[$i]}"); }
done
for name in tsan asan normal; do
  echo "==================== ${name} tree ===================="
  cat "$logs/$name.log"
done
echo "test: ${SECONDS} s in all" >&2
if [ "$status" -ne 0 ]; then
  echo "test: failures in the ${failed[*]} tree(s) (see above)" >&2
fi
exit "$status"
