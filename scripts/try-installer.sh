#!/usr/bin/env bash
# Builds the installer (install.exe: the client, its first data set, its
# settings and UnInstall.exe in its resources) and starts it under Wine.
# The installation goes where the wizard says (by default C:\Program Files
# of the Wine prefix in build/win); the uninstaller is then in that folder
# and in the start menu ("Morvane软件\卸载程序"):
#   wine "C:\Program Files\xqmxqm\UnInstall.exe"
# Without a display of its own it runs on a virtual display and saves a
# screenshot of the welcome page (the path is printed).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${JOBS:-$(nproc)}"
. scripts/build-dirs.sh
scripts/install-deps.sh
configure_native
cmake --build build/native -j "$jobs" --target gensample xqmpublish >/dev/null
configure_win
cmake --build build/win -j "$jobs" --target installer >/dev/null
echo "The installer: $root/build/win/programs/install.exe"

scripts/wine-prefix.sh "$root/build/win" >/dev/null
. scripts/wine-env.sh "$root/build/win"
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec wine build/win/programs/install.exe
fi
. scripts/xvfb-start.sh
trap 'wineserver -k 2>/dev/null || true; kill $XVFB_PID 2>/dev/null || true' EXIT
wine build/win/programs/install.exe &
sleep 5
shot="$root/build/installer-welcome.png"
xwd -root -silent | convert xwd:- "$shot"
echo "No display here: the installer ran on a virtual display."
echo "Screenshot of its welcome page: $shot"
