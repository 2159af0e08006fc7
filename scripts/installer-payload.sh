#!/usr/bin/env bash
# The installer's payload files that are not programs: the delivered
# config.ini (the data service, its public key, the home page), the first
# data set and its date file.
#   scripts/installer-payload.sh OUT_DIR NATIVE_BUILD [PUBLIC_KEY]
# PUBLIC_KEY: the service's key, 128 hexadecimal digits (the build setting
# KESTRIN_SERVICE_PUBLIC_KEY); without it, the demo key of build/demo-service.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
native="$2"
key="${3:-}"
if [ -n "$key" ]; then
  if ! [[ "$key" =~ ^[0-9A-Fa-f]{128}$ ]]; then
    echo "installer-payload.sh: the public key is not 128 hexadecimal digits" >&2
    exit 2
  fi
else
  "$root/scripts/demo-key.sh" "$root/build/demo-service" "$native"
  key="$(cat "$root/build/demo-service/key.pub")"
fi
mkdir -p "$out"
"$native/tools/gensample/gensample" "$out" >/dev/null
printf '[Service]\r\nHost=data.lumaro.cn\r\nPublicKey=%s\r\n[Site]\r\nHomePage=http://www.lumaro.cn\r\n' \
  "$key" >"$out/config.ini"
