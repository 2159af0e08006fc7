#!/usr/bin/env bash
# wine-prefix.sh BUILD_DIR: makes sure the Wine prefix of a build exists (first
# use: created without prompts, Chinese fonts and code page set up) and that
# its wineserver and services run detached from the caller's output, so that
# CTest and Ninja never wait on pipes that Wine's services inherited.
set -u
build="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ ! -f "$build/wine-prefix/.kestrin-ready-2" ]; then
  mkdir -p "$build"
  exec 9>"$build/.wine-prefix.lock"
  flock 9
  if [ ! -f "$build/wine-prefix/.kestrin-ready-2" ]; then
    if [ ! -d "$build/locale/zh_CN.UTF-8" ] && command -v localedef >/dev/null; then
      mkdir -p "$build/locale"
      localedef -i zh_CN -f UTF-8 "$build/locale/zh_CN.UTF-8" >/dev/null 2>&1 || true
    fi
    # shellcheck source=wine-env.sh
    . "$here/wine-env.sh" "$build"
    mkdir -p "$HOME/Desktop"
    wineboot -i </dev/null >/dev/null 2>&1
    "$here/wine-settings.sh" </dev/null >/dev/null 2>&1
    wineserver -w </dev/null >/dev/null 2>&1
    touch "$WINEPREFIX/.kestrin-ready-2"
  fi
  flock -u 9
fi

# shellcheck source=wine-env.sh
. "$here/wine-env.sh" "$build"
if wineserver -p30 </dev/null >/dev/null 2>&1; then
  # A new server: start the services now, with no inherited pipes.
  wine wineboot </dev/null >/dev/null 2>&1
fi
exit 0
