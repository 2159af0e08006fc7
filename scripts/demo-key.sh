#!/usr/bin/env bash
# The demo data service's key pair, made once in the build folder (never in
# the repository): FOLDER/key.pem (private) and FOLDER/key.pub (the public
# key as config.ini takes it).
#   scripts/demo-key.sh FOLDER [NATIVE_BUILD]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="$1"
native="${2:-$root/build/native}"
mkdir -p "$folder"
[ -f "$folder/key.pem" ] && [ -f "$folder/key.pub" ] && exit 0
# Half a pair is made again (keygen never writes over a key).
rm -f "$folder/key.pem" "$folder/key.pub"
"$native/tools/xqmpublish" keygen "$folder/key.pem" "$folder/key.pub"
