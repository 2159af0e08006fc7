#!/usr/bin/env bash
# Builds what is needed, writes the sample data and shows the strength table
# as the client loads it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
scripts/install-deps.sh
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j "$(nproc)" --target xqmtool gensample >/dev/null
build/native/tools/gensample/gensample build/sample
echo "Sample data written to $root/build/sample"
build/native/tools/xqmtool/xqmtool dump build/sample/xqmstockdata_1.bin | head -n 40
