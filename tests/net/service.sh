#!/usr/bin/env bash
# A data service on loopback for the network tests: a key pair, a published
# data set, nginx serving it, and the fault server serving a copy that tests
# may change.
#
#   service.sh start STATE_DIR NATIVE_BUILD PACKAGE_PROGRAM
#   service.sh stop STATE_DIR
#
# STATE_DIR afterwards holds: key.pem and key.pub (the public key for
# config.ini), day0/ (the data published on 2026-12-01), data/ (the data
# published on 2026-12-15, the next trading day's changes), www/ (nginx's
# tree, with the differential package from 2026-12-01),
# faultwww/ (the fault server's tree), nginx.port, fault.port, the servers'
# logs, and client/: a program folder with older data and a config.ini that
# points at nginx. NATIVE_BUILD is the native build folder (gensample,
# xqmpublish); PACKAGE_PROGRAM the package's Windows program.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
date_published="2026-12-15"

stop() {
  local state="$1"
  "$here/nginx.sh" stop "$state/nginx" >/dev/null 2>&1 || true
  if [ -f "$state/fault.pid" ]; then
    kill "$(cat "$state/fault.pid")" 2>/dev/null || true
    rm -f "$state/fault.pid"
  fi
  rm -f "$state/nginx.port" "$state/fault.port"
}

start() {
  local state="$1" native="$2" program="$3"
  mkdir -p "$state"
  stop "$state"
  [ -f "$state/key.pem" ] || "$native/tools/xqmpublish" keygen "$state/key.pem" "$state/key.pub"
  rm -rf "$state/day0" "$state/data" "$state/www" "$state/faultwww" "$state/large" \
    "$state/stored"
  # Two publications: the data of 2026-12-01 (day0/), then the data
  # published, its next trading day's changes: the service then has the
  # differential package from 2026-12-01 too.
  "$native/tools/gensample/gensample" "$state/day0" --stocks 300 --days 20 --capital-days 5 \
    --seed 11 >/dev/null
  printf '2026-12-01\r\n' >"$state/day0/xqmdata.txt"
  "$native/tools/xqmpublish" publish "$state/day0" 2026-12-01 "$state/key.pem" \
    "$program" "$state/www" >/dev/null
  "$native/tools/gensample/gensample" "$state/data" --next-day "$state/day0" >/dev/null
  "$native/tools/xqmpublish" publish "$state/data" "$date_published" "$state/key.pem" \
    "$program" "$state/www" >/dev/null
  # The fault server serves the whole packages only.
  cp -r "$state/www" "$state/faultwww"
  rm -rf "$state/faultwww/update/diff" "$state/faultwww/history"
  # A package over 1 MB, for the tests of the size limit: a larger data
  # set with its files stored as they are (the form of earlier packages).
  "$native/tools/gensample/gensample" "$state/large" --stocks 2000 --days 20 --capital-days 5 \
    --seed 13 >/dev/null
  "$native/tools/xqmpublish" publish "$state/large" "$date_published" "$state/key.pem" \
    "$program" "$state/stored" --store >/dev/null

  # Both servers keep none of the caller's output open (a test runner waits
  # for its pipes to close).
  "$here/nginx.sh" start "$state/www" "$state/nginx" </dev/null >"$state/nginx.out" 2>&1
  cp "$state/nginx/port" "$state/nginx.port"
  rm -rf "$state/client"
  "$native/tools/gensample/gensample" "$state/client" --stocks 200 --days 20 --capital-days 5 \
    --seed 3 >/dev/null
  printf '2026-12-01\r\n' >"$state/client/xqmdata.txt"
  printf '[Service]\r\nHost=127.0.0.1:%s\r\nPublicKey=%s\r\n' "$(cat "$state/nginx.port")" \
    "$(cat "$state/key.pub")" >"$state/client/config.ini"
  setsid python3 "$here/fault_server.py" --root "$state/faultwww" --port-file "$state/fault.port" \
    </dev/null >"$state/fault.log" 2>&1 &
  echo $! >"$state/fault.pid"
  for _ in $(seq 100); do
    [ -s "$state/fault.port" ] && return 0
    sleep 0.05
  done
  echo "service.sh: the fault server did not start" >&2
  cat "$state/fault.log" >&2
  exit 1
}

case "${1:-}" in
  start) [ $# -eq 4 ] || { echo "usage: service.sh start STATE_DIR NATIVE_BUILD PROGRAM" >&2; exit 2; }
    start "$2" "$3" "$4" ;;
  stop) [ $# -eq 2 ] || { echo "usage: service.sh stop STATE_DIR" >&2; exit 2; }
    stop "$2" ;;
  *) echo "usage: service.sh start|stop ..." >&2; exit 2 ;;
esac
