#!/usr/bin/env bash
# The browser tests of the spine against the Windows program, build-win/
# Tindaro.exe (bash scripts/windows.sh), under Wine in a prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v wine >/dev/null || ! command -v wineboot >/dev/null; then
  echo "wine no está instalado: se saltean las pruebas de navegador contra Tindaro.exe"
  exit 0
fi
if [ ! -f build-win/Tindaro.exe ]; then
  echo "falta build-win/Tindaro.exe: compilalo con bash scripts/windows.sh" >&2
  exit 1
fi
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tindaro-wine-XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" DISPLAY=
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
wineboot -i >/dev/null 2>&1
cd web
TINDARO_BIN="$PWD/../scripts/wine-tindaro.sh" npx playwright test e2e/home.test.ts e2e/liveSharing.test.ts e2e/access.test.ts
