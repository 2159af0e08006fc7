#!/usr/bin/env bash
# Runs every test on a fresh machine: installs what is missing, then builds and
# tests the native core, the same under AddressSanitizer and UBSan, the Windows
# build under Wine, and each fuzz target for a bounded time.
#   FUZZ_SECONDS=N   seconds per fuzz target (default 20)
#   JOBS=N           parallel build and test jobs (default: the number of cores)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
. scripts/build-dirs.sh
fuzz_seconds="${FUZZ_SECONDS:-20}"

step() { printf '\n== %s\n' "$*"; }

# CTest over a build folder; when a test fails, the failed ones run once more
# at the end with their output, so that the end of the log says what failed
# and whether it fails again.
run_ctest() {
  local dir="$1"
  shift
  if ctest --test-dir "$dir" -j "$jobs" --output-on-failure "$@"; then return 0; fi
  printf '\n== the failed tests in %s once more\n' "$dir"
  ctest --test-dir "$dir" --rerun-failed --output-on-failure "$@" 2>&1 | tail -n 200 || true
  return 1
}

step "packages"
scripts/install-deps.sh

step "format"
scripts/format.sh --check

step "native build and tests"
configure_native
cmake --build build/native -j "$jobs"
run_ctest build/native

step "sanitizer build and tests (ASan, UBSan)"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRIN_SANITIZE=ON \
  -DKESTRIN_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest build/asan

step "Windows build and tests under Wine"
configure_win
cmake --build build/win -j "$jobs"
# The window tests need a display: a virtual one unless there is one.
if ! { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  . scripts/xvfb-start.sh
fi
# Wine's server and services start here, outside CTest, so that they do not
# hold CTest's output pipes open.
scripts/wine-prefix.sh "$root/build/win"
status=0
run_ctest build/win || status=$?
( . scripts/wine-env.sh "$root/build/win"; wineserver -k ) >/dev/null 2>&1 || true
[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
[ "$status" -eq 0 ] || exit "$status"
echo "Screenshots of the client: $root/build/win/screenshots/"

step "fuzz targets (${fuzz_seconds}s each)"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRIN_FUZZ=ON -DKESTRIN_TESTS=OFF -DKESTRIN_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs"
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  # A target's seeds (text files in fuzz/seeds/NAME) start its corpus.
  [ -d "fuzz/seeds/$name" ] && cp -n "fuzz/seeds/$name"/* "$corpus/"
  echo "-- $name"
  dict=()
  [ -f "fuzz/$name.dict" ] && dict=(-dict="fuzz/$name.dict")
  log="build/fuzz/$name.log"
  status=0
  "$target" "$corpus" "${dict[@]}" -max_total_time="$fuzz_seconds" -rss_limit_mb=2048 \
    -artifact_prefix="build/fuzz/$name-" -print_final_stats=1 >"$log" 2>&1 || status=$?
  grep -E 'stat::number_of_executed_units' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log"
    echo "$name found an input that fails (saved in build/fuzz/)"
    exit 1
  fi
done

printf '\nAll tests passed.\n'
