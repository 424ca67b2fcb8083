#!/usr/bin/env bash
# Cross-builds the Windows program, build-win/Tindaro.exe, with MinGW-w64:
# one file with the browser application, the icon and the installer inside.
set -euo pipefail
cd "$(dirname "$0")/.."
# The cross compiler comes with the test tools; test.sh has set them up already.
[ -n "${TINDARO_SETUP_DONE:-}" ] || bash scripts/setup.sh --tests
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f build-win/build.ninja ] || cmake -S . -B build-win -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release "${launcher[@]}"
cmake --build build-win
ls -l build-win/Tindaro.exe
