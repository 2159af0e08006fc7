#!/usr/bin/env bash
# A data service for the sample client on this machine, run by the service's
# engine on a simulated market, signed with the demo key and served by nginx
# on 127.0.0.1; the sample client (build/run, made by scripts/run.sh) is
# pointed at it.
# The first call writes a simulated market's trading days (gensample
# --market), ingests all but its last few into the engine's history, builds
# and publishes that day, and gives the sample client that day's data. Each
# call then runs the engine's evening on the next trading day (xqmservice
# daily: ingest, build, publish), so that the service has the day's
# differential package from the day before: /update/diff/<that date>.bin
# besides the whole package.
# Then, in the client: 更新数据, 第一步：查询最新数据, 第三步：下载更新数据.
# It prints the sizes of what it published.
#   scripts/serve-demo.sh          publish the next day and serve
#   scripts/serve-demo.sh stop     stop serving
# KESTRIN_NO_BUILD=1 takes the programs as they are built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
. scripts/build-dirs.sh
demo="$root/build/demo-service"
client="$root/build/run"

if [ "${1:-}" = "stop" ]; then
  tests/net/nginx.sh stop "$demo/nginx"
  exit 0
fi
[ $# -eq 0 ] || { echo "usage: $0 [stop]" >&2; exit 2; }
if [ "${KESTRIN_NO_BUILD:-0}" != 1 ]; then
  scripts/install-deps.sh
  configure_native
  cmake --build build/native -j "$jobs" --target gensample xqmpublish xqmservice >/dev/null
  configure_win
  cmake --build build/win -j "$jobs" --target xqmdata >/dev/null
fi
scripts/demo-key.sh "$demo"
market="$demo/market" db="$demo/history.db" www="$demo/www"
program=build/win/programs/xqmdata.exe

# The first call: the market, the history up to its fifth-last day, that
# day published, and the sample client given its data. (A demo the engine
# did not mark as its own is made again.)
if [ ! -f "$db" ] || [ ! -f "$www/data/xqmdata.txt" ] || [ ! -f "$www/.xqmservice" ]; then
  rm -rf "$market" "$db" "$db-wal" "$db-shm" "$www"
  mkdir -p "$market"
  build/native/tools/gensample/gensample --market "$market" --stocks 1000 --days 70 \
    --trades-days 2 >/dev/null
  mapfile -t days < <(ls -d "$market"/*/ | sort)
  build/native/tools/xqmservice ingest "$db" "${days[@]:0:$((${#days[@]} - 5))}" >/dev/null
  build/native/tools/xqmservice daily "$db" "${days[$((${#days[@]} - 5))]}" "$www" \
    "$demo/key.pem" "$program" >/dev/null
  if [ -d "$client" ]; then
    cp "$www/data"/xqmstockdata_*.bin "$www/data/xqmband.bin" "$www/data/stocktype.bin" \
      "$www/data/xqmdata.txt" "$client/"
  fi
fi
# The vendor's next trading day, through the engine's evening.
last="$(tr -d '\r\n' <"$www/data/xqmdata.txt")"
next=""
for day in "$market"/*/; do
  name="$(basename "$day")"
  if [[ "$name" > "$last" ]]; then
    next="$day"
    break
  fi
done
if [ -z "$next" ]; then
  echo "The simulated market has no trading day after $last: remove $db to start again" >&2
  exit 1
fi
build/native/tools/xqmservice daily "$db" "$next" "$www" "$demo/key.pem" "$program" >/dev/null
date="$(tr -d '\r\n' <"$www/data/xqmdata.txt")"

tests/net/nginx.sh stop "$demo/nginx" >/dev/null 2>&1 || true
port="$(tests/net/nginx.sh start "$demo/www" "$demo/nginx" </dev/null)"
echo "The data service (data date $date) is at http://127.0.0.1:$port/update/"
# The sizes, as a client downloads them.
megabytes() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.2f MB", b / 1048576 }'; }
echo "Whole package: $(megabytes "$www/update/xqmdata.bin")"
for diff in "$www/update/diff"/*.bin; do
  echo "Difference from $(basename "$diff" .bin): $(megabytes "$diff")"
done
if [ -d "$client" ]; then
  printf '[Service]\r\nHost=127.0.0.1:%s\r\nPublicKey=%s\r\n' "$port" "$(cat "$demo/key.pub")" \
    >"$client/config.ini"
  echo "The sample client in $client now asks it (its config.ini); stop with: $0 stop"
fi
