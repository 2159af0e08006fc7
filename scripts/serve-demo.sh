#!/usr/bin/env bash
# A data service for the sample client on this machine, signed with the demo
# key and served by nginx on 127.0.0.1; the sample client (build/run, made by
# scripts/run.sh) is pointed at it. Each call publishes the next trading day
# after the data published last (the first call: after the sample client's
# own data, which it publishes first under the client's date), so that the
# service always has the day's differential package from the day before:
# /update/diff/<that date>.bin besides the whole package.
# Then, in the client: 更新数据, 第一步：查询最新数据, 第三步：下载更新数据.
#   scripts/serve-demo.sh          publish the next day and serve
#   scripts/serve-demo.sh stop     stop serving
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
scripts/install-deps.sh
configure_native
cmake --build build/native -j "$jobs" --target gensample xqmpublish >/dev/null
configure_win
cmake --build build/win -j "$jobs" --target xqmdata >/dev/null
scripts/demo-key.sh "$demo"
publish() {
  build/native/tools/xqmpublish publish "$1" "$(tr -d '\r\n' <"$1/xqmdata.txt")" \
    "$demo/key.pem" build/win/programs/xqmdata.exe "$demo/www"
}

# The data published last: the first time, the sample client's (or a new
# sample's), published under its own date.
if [ ! -f "$demo/data/xqmdata.txt" ]; then
  rm -rf "$demo/data" "$demo/www"
  if [ -f "$client/xqmdata.txt" ]; then
    mkdir -p "$demo/data"
    cp "$client"/xqmstockdata_*.bin "$client/xqmband.bin" "$client/stocktype.bin" \
      "$client/xqmdata.txt" "$demo/data/"
  else
    build/native/tools/gensample/gensample "$demo/data" >/dev/null
  fi
  publish "$demo/data"
fi
# The next trading day.
build/native/tools/gensample/gensample "$demo/data" --next-day "$demo/data" >/dev/null
publish "$demo/data"
date="$(tr -d '\r\n' <"$demo/data/xqmdata.txt")"

tests/net/nginx.sh stop "$demo/nginx" >/dev/null 2>&1 || true
port="$(tests/net/nginx.sh start "$demo/www" "$demo/nginx" </dev/null)"
echo "The data service (data date $date) is at http://127.0.0.1:$port/update/"
echo "Differential packages: $(cd "$demo/www/update/diff" && ls | tr '\n' ' ')"
if [ -d "$client" ]; then
  printf '[Service]\r\nHost=127.0.0.1:%s\r\nPublicKey=%s\r\n' "$port" "$(cat "$demo/key.pub")" \
    >"$client/config.ini"
  echo "The sample client in $client now asks it (its config.ini); stop with: $0 stop"
fi
