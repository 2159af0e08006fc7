#!/usr/bin/env bash
# A build made with another service key (the build setting
# KESTRIN_SERVICE_PUBLIC_KEY) delivers that key in config.ini, and its client
# refuses a package signed with the demo key; the same client with the demo
# key takes the package (so it is the key that decides).
#
#   release_key.sh WORK_DIR NATIVE_BUILD WINE_RUN XQMTOOL_EXE PACKAGE_PROGRAM SERVICE_DIR
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
work="$1" native="$2" wine_run="$3" xqmtool="$4" program="$5" service="$6"

rm -rf "$work"
mkdir -p "$work"
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true; }
trap cleanup EXIT

fail() { echo "release_key.sh: $*" >&2; exit 1; }

# The demo key, and a release key of the service's own.
"$root/scripts/demo-key.sh" "$root/build/demo-service" "$native"
demo_pub="$(cat "$root/build/demo-service/key.pub")"
"$native/tools/xqmpublish" keygen "$work/release.pem" "$work/release.pub" >/dev/null
release_pub="$(cat "$work/release.pub")"

# The installer's settings file made with the release key.
"$root/scripts/installer-payload.sh" "$work/payload" "$native" "$release_pub"
grep -q "^PublicKey=$release_pub" "$work/payload/config.ini" || fail "config.ini lacks the key"
grep -q "$demo_pub" "$work/payload/config.ini" && fail "config.ini holds the demo key"
# A key that is not one is refused by the build.
if "$root/scripts/installer-payload.sh" "$work/bad" "$native" "1234" 2>/dev/null; then
  fail "a malformed key was taken"
fi

# The service's data, signed with the demo key, served on loopback.
"$native/tools/xqmpublish" publish "$service/data" 2026-12-15 \
  "$root/build/demo-service/key.pem" "$program" "$work/www" >/dev/null
python3 "$here/fault_server.py" --root "$work/www" --port-file "$work/port" \
  </dev/null >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
port="$(tr -d '\n' <"$work/port")"
[ -n "$port" ] || fail "the server did not start"

printf 'call frmXiaZai.btnQuery_1Click\ncall frmXiaZai.btnQuery_3Click\nget frmXiaZai.btnQuery_3.Enabled\n' \
  >"$work/update.script"

# Runs an update in a fresh client folder whose config.ini carries KEY;
# prints what xqmtool printed.
update_with() {
  local key="$1" client="$work/client-$2"
  cp -r "$service/client" "$client"
  # The service's client folder may have been brought up to date by another
  # test already: its copy starts from the older date again.
  printf '2026-12-01\r\n' >"$client/xqmdata.txt"
  sed "s/^Host=.*/Host=127.0.0.1:$port\r/; s/^PublicKey=.*/PublicKey=$key\r/" \
    "$work/payload/config.ini" >"$client/config.ini"
  "$wine_run" "$xqmtool" run "$client" "$work/update.script"
}

refused="$(update_with "$release_pub" release)"
echo "$refused"
echo "$refused" | grep -q "数据包校验失败,已删除,未进行数据更新!" || fail "the demo package was not refused"
cmp -s "$service/client/xqmstockdata_5.bin" "$work/client-release/xqmstockdata_5.bin" ||
  fail "the refused package changed the data"
[ "$(cat "$work/client-release/xqmdata.txt")" = "$(printf '2026-12-01\r')" ] ||
  fail "the refused package changed the date"

taken="$(update_with "$demo_pub" demo)"
echo "$taken"
echo "$taken" | grep -q "数据包下载完毕,并且已完成数据更新,请查阅!" || fail "the demo key did not take it"
echo "release key: refused; demo key: taken"
