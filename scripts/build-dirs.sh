# Sourced: configures the build folders the same way for every script.
#   configure_native   build/native: g++, Release
#   configure_win      build/win: mingw-w64, Release (its tests run under Wine)
configure_native() {
  cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
}
configure_win() {
  cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DKESTRIN_BENCH=OFF \
    -DKESTRIN_NATIVE_TOOLS="$PWD/build/native" >/dev/null
}
