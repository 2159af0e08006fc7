#!/usr/bin/env bash
# A data service for the sample client on this machine: publishes a newer
# sample data set, signed with the demo key, serves it with nginx on
# 127.0.0.1 and points the sample client (build/run, made by scripts/run.sh)
# at it. Then, in the client: 更新数据, 第一步：查询最新数据, 第三步：下载更新数据.
#   scripts/serve-demo.sh [DATE]   publish (DATE: the data date, default today) and serve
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
date="${1:-$(date +%Y-%m-%d)}"
scripts/install-deps.sh
configure_native
cmake --build build/native -j "$jobs" --target gensample xqmpublish >/dev/null
configure_win
cmake --build build/win -j "$jobs" --target xqmdata >/dev/null
scripts/demo-key.sh "$demo"

# Newer data: another seed gives other values for the same stocks.
rm -rf "$demo/data" "$demo/www"
build/native/tools/gensample/gensample "$demo/data" --seed "$(date +%s)" >/dev/null
build/native/tools/xqmpublish publish "$demo/data" "$date" "$demo/key.pem" \
  build/win/programs/xqmdata.exe "$demo/www"
tests/net/nginx.sh stop "$demo/nginx" >/dev/null 2>&1 || true
port="$(tests/net/nginx.sh start "$demo/www" "$demo/nginx" </dev/null)"
echo "The data service (data date $date) is at http://127.0.0.1:$port/update/"
if [ -d "$client" ]; then
  printf '[Service]\r\nHost=127.0.0.1:%s\r\nPublicKey=%s\r\n' "$port" "$(cat "$demo/key.pub")" \
    >"$client/config.ini"
  echo "The sample client in $client now asks it (its config.ini); stop with: $0 stop"
fi
