#!/usr/bin/env bash
# The installer's payload files that are not programs: the delivered
# config.ini (the data service, the demo key's public half, the home page),
# the first data set and its date file.
#   scripts/installer-payload.sh OUT_DIR NATIVE_BUILD
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
native="$2"
mkdir -p "$out"
"$native/tools/gensample/gensample" "$out" >/dev/null
"$root/scripts/demo-key.sh" "$root/build/demo-service" "$native"
printf '[Service]\r\nHost=data.lumaro.cn\r\nPublicKey=%s\r\n[Site]\r\nHomePage=http://www.lumaro.cn\r\n' \
  "$(cat "$root/build/demo-service/key.pub")" >"$out/config.ini"
