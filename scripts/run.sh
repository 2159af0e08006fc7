#!/usr/bin/env bash
# Builds the client and opens it under Wine on the sample data. Without a
# display of its own it runs the client on a virtual display and saves a
# screenshot of the main window instead (the path is printed).
# The program folder, build/run, is written once: run again, the script keeps
# its data and settings as they are (an update the user made stays) and only
# puts the newly built client in it.
#   scripts/run.sh           the client on build/run
#   scripts/run.sh --fresh   the sample data and settings written anew first
set -euo pipefail
fresh=0
case "${1:-}" in
  "") ;;
  --fresh) fresh=1 ;;
  -h | --help)
    sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'
    exit 0
    ;;
  *)
    echo "usage: $0 [--fresh]" >&2
    exit 2
    ;;
esac
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
. scripts/build-dirs.sh
scripts/install-deps.sh

# The sample data set, written by the generator.
configure_native
cmake --build build/native -j "$jobs" --target gensample xqmpublish xqmtool >/dev/null
# The client and its launcher.
configure_win
cmake --build build/win -j "$jobs" --target xqmxqm clientrun xqmtool >/dev/null

# The program folder: the client beside its data, as the installer lays it out.
folder="$root/build/run"
scripts/demo-key.sh "$root/build/demo-service"
if [ "$fresh" = 1 ] || [ ! -f "$folder/xqmdata.txt" ]; then
  rm -rf "$folder"
  mkdir -p "$folder"
  build/native/tools/gensample/gensample "$folder" >/dev/null
  # Its settings: the data service's public key (the demo service's, made in
  # the build folder) and, until scripts/serve-demo.sh points it elsewhere,
  # the maker's host.
  printf '[Service]\r\nHost=data.lumaro.cn\r\nPublicKey=%s\r\n' \
    "$(cat "$root/build/demo-service/key.pub")" >"$folder/config.ini"
  echo "The sample data, dated $(tr -d '\r\n' <"$folder/xqmdata.txt"), is in $folder"
else
  echo "Keeping $folder as it is, data dated $(tr -d '\r\n' <"$folder/xqmdata.txt") (--fresh writes the sample anew)"
fi
cp build/win/programs/xqmxqm.exe "$folder/"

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
