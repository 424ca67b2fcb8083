#!/usr/bin/env bash
# Builds everything and runs every test: C++ unit and integration tests, the
# browser logic tests and the end-to-end tests in Chromium, and the Windows
# program under Wine (its own tests and the browser tests of the spine).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --tests
export TINDARO_SETUP_DONE=1  # windows.sh need not run it again
status=0
bash scripts/windows.sh || status=1  # Tindaro.exe, which the Wine tests run
(cd build && ctest --output-on-failure -j2 --timeout 300) || status=1
(cd web && npm test --silent) || status=1
(cd web && npm run --silent e2e) || status=1
bash scripts/wine-e2e.sh || status=1
if [ $status -ne 0 ]; then echo "ALGUNAS PRUEBAS FALLARON" >&2; fi
exit $status
