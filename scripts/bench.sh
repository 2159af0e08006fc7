#!/usr/bin/env bash
# Runs the benchmarks: the data core and the pages natively on a full-market
# data set, then the client's start and its grid painting under Wine on a
# virtual display. Each prints ratios measured in one run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
. scripts/build-dirs.sh
scripts/install-deps.sh
configure_native
cmake --build build/native -j "$jobs" --target bench_data bench_pages bench_processes gensample \
  >/dev/null
build/native/bench/bench_data
build/native/bench/bench_pages
build/native/bench/bench_processes

configure_win
cmake --build build/win -j "$jobs" --target xqmxqm minimal_window bench_client_start \
  bench_grid_paint bench_client_memory >/dev/null
folder="$root/build/bench-client"
mkdir -p "$folder"
build/native/tools/gensample/gensample "$folder" --stocks 5000 --days 60 --capital-days 60
cp build/win/programs/xqmxqm.exe "$folder/"
if ! { [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; }; then
  . scripts/xvfb-start.sh
  trap 'kill $XVFB_PID 2>/dev/null || true' EXIT
fi
scripts/wine-prefix.sh "$root/build/win"
. scripts/wine-env.sh "$root/build/win"
wine build/win/bench/win/bench_client_start.exe "$(winepath -w "$folder")" 5
wine build/win/bench/win/bench_grid_paint.exe "$(winepath -w "$folder")" 20
wine build/win/bench/win/bench_client_memory.exe "$(winepath -w "$folder")"
wineserver -k || true
