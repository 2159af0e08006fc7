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
cmake --build build/native -j "$jobs" --target bench_data bench_pages bench_processes \
  bench_service gensample xqmpublish >/dev/null
build/native/bench/bench_data
build/native/bench/bench_pages
build/native/bench/bench_processes
build/native/bench/bench_service

configure_win
cmake --build build/win -j "$jobs" --target xqmxqm minimal_window bench_client_start \
  bench_grid_paint bench_client_memory bench_chart bench_update xqmdata >/dev/null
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
wine build/win/bench/win/bench_chart.exe "$(winepath -w "$folder")" 20

# The data update against nginx serving a full-market package; curl fetches
# the same file for the throughput comparison.
update="$root/build/bench-update"
rm -rf "$update/before" "$update/data" "$update/www" "$update/stored" "$update/scratch"
mkdir -p "$update/scratch"
[ -f "$update/key.pem" ] || build/native/tools/xqmpublish keygen "$update/key.pem" "$update/key.pub"
# Two trading days: the day before, then the day published, with the
# differential package from the day before.
build/native/tools/gensample/gensample "$update/before" --stocks 5000 --days 60 \
  --capital-days 60 >/dev/null
build/native/tools/xqmpublish publish "$update/before" 2026-12-15 "$update/key.pem" \
  build/win/programs/xqmdata.exe "$update/www" >/dev/null
build/native/tools/gensample/gensample "$update/data" --next-day "$update/before" >/dev/null
build/native/tools/xqmpublish publish "$update/data" 2026-12-16 "$update/key.pem" \
  build/win/programs/xqmdata.exe "$update/www" >/dev/null
build/native/tools/xqmpublish publish "$update/data" 2026-12-16 "$update/key.pem" \
  build/win/programs/xqmdata.exe "$update/stored" --store >/dev/null
port="$(tests/net/nginx.sh start "$update/www" "$update/nginx" </dev/null 2>/dev/null)"
curl_ms=1000000
for _ in 1 2 3; do
  seconds="$(curl -s -o /dev/null -w '%{time_total}' "http://127.0.0.1:$port/update/xqmdata.exe")"
  curl_ms="$(awk -v a="$curl_ms" -v b="$seconds" 'BEGIN { b *= 1000; print (b < a ? b : a) }')"
done
wine build/win/bench/win/bench_update.exe "$port" "$(cat "$update/key.pub")" \
  "$(winepath -w "$update/www/update/xqmdata.exe")" "$(winepath -w "$update/scratch")" "$curl_ms" \
  "$(winepath -w "$update/stored/update/xqmdata.exe")" \
  "$(winepath -w "$update/www/update/diff/2026-12-15.bin")" "$(winepath -w "$update/before")" ||
  true
tests/net/nginx.sh stop "$update/nginx" >/dev/null 2>&1 || true
wineserver -k || true
