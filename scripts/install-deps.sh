#!/usr/bin/env bash
# Installs every Debian package the build and the tests need.
# Does nothing (and needs no network) when they are all present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build g++ clang clang-format libclang-rt-14-dev
  googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine64 xvfb xauth x11-apps x11-utils imagemagick
  fonts-wqy-microhei locales
  nginx-light libssl-dev libsqlite3-dev sqlite3 python3 curl
  zlib1g-dev libz-mingw-w64-dev xdelta3
  unicode-data rime-data-pinyin-simp
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
