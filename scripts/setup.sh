#!/usr/bin/env bash
# Installs what the build needs (Debian packages, npm packages) and builds
# everything into build/. With --tests it also installs what only the tests
# use (Chromium, the Windows cross compiler, Wine and a virtual display).
# Safe to run again: each step is skipped when done.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config libboost1.81-dev libboost-json1.81-dev
          libcurl4-openssl-dev zlib1g-dev libgtest-dev)
if [ "${1:-}" = "--tests" ]; then
  packages+=(chromium g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 xvfb xdotool)
fi
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Instalando paquetes: ${missing[*]}"
  sudo=""; [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

node_major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$node_major" -lt 20 ]; then
  echo "Hace falta Node.js 20 o más nuevo (hay $(node --version))." >&2
  exit 1
fi

# npm packages of the browser application, again only when the lock changed.
lock_hash=$(sha256sum web/package-lock.json | cut -d' ' -f1)
if [ "$(cat web/node_modules/.lock-hash 2>/dev/null || true)" != "$lock_hash" ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
  echo "$lock_hash" > web/node_modules/.lock-hash
fi

# ccache, when the machine has it, lets several checkouts share compiled objects.
launcher=(); command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
cmake --build build
