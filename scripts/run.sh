#!/usr/bin/env bash
# Builds everything and runs the server on http://localhost:8787/ with the
# default data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
echo "Abrí http://localhost:8787/ en el navegador (Ctrl+C para terminar)."
exec build/tindaro --serve --port 8787
