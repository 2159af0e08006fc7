#!/usr/bin/env bash
# Builds the client and opens it under Wine on the sample data. Without a
# display of its own it runs the client on a virtual display and saves a
# screenshot of the main window instead (the path is printed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
. scripts/build-dirs.sh
scripts/install-deps.sh

# The sample data set, written by the generator.
configure_native
cmake --build build/native -j "$jobs" --target gensample xqmpublish >/dev/null
# The client and its launcher.
configure_win
cmake --build build/win -j "$jobs" --target xqmxqm clientrun >/dev/null

# The program folder: the client beside its data, as the installer lays it out.
folder="$root/build/run"
mkdir -p "$folder"
build/native/tools/gensample/gensample "$folder"
cp build/win/programs/xqmxqm.exe "$folder/"
# Its settings: the data service's public key (the demo service's, made in
# the build folder) and, until scripts/serve-demo.sh points it elsewhere, the
# maker's host.
scripts/demo-key.sh "$root/build/demo-service"
if ! grep -q "^PublicKey=$(cat "$root/build/demo-service/key.pub")" "$folder/config.ini" 2>/dev/null; then
  printf '[Service]\r\nHost=data.lumaro.cn\r\nPublicKey=%s\r\n' \
    "$(cat "$root/build/demo-service/key.pub")" >"$folder/config.ini"
fi

scripts/wine-prefix.sh "$root/build/win" >/dev/null
. scripts/wine-env.sh "$root/build/win"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "Starting the client in $folder"
  cd "$folder" && exec wine xqmxqm.exe
fi

# No display: a virtual one, and a screenshot of the main window.
. scripts/xvfb-start.sh
trap 'wineserver -k 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true' EXIT
shot="$root/build/kestrin-main-window.png"
wine "$root/build/win/tools/clientrun.exe" "$(winepath -w "$folder")" "$(winepath -w "$shot")"
echo "No display here: the client ran on a virtual display."
echo "Screenshot of its main window: $shot"
