#!/usr/bin/env bash
# Start-up of the server: build/tindaro on Linux against build-win/Tindaro.exe
# under Wine, from the spawn to the first 200 of /api/whoami, on an empty data
# folder. Wine figures are with its server already running (as every start
# after the first in a session) and cold (a fresh prefix's first process).
#   bash bench/windows_startup.sh [runs] [linux-exe] [windows-exe]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
linux=${2:-build/tindaro}
windows=${3:-build-win/Tindaro.exe}
work=$(mktemp -d /tmp/tindaro-startup-XXXXXX)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" DISPLAY=
export TINDARO_CDN=http://127.0.0.1:1
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

port=18600
# Seconds from now until the server on $port answers /api/whoami.
until_alive() {
  local start=$1
  until curl -s -o /dev/null -m 1 "http://127.0.0.1:$port/api/whoami"; do sleep 0.01; done
  echo "$(date +%s.%N) - $start" | bc
}
measure() {  # name, then the command
  local name=$1 total=0 t
  shift
  for i in $(seq "$runs"); do
    port=$((port + 1))
    local start=$(date +%s.%N)
    "$@" --serve --port "$port" --data "$(data_arg "$name" "$i")" >/dev/null 2>&1 &
    t=$(until_alive "$start")
    curl -s -o /dev/null -X POST -H "Content-Type: application/json" -d "{}" "http://127.0.0.1:$port/api/quit"
    wait
    total=$(echo "$total + $t" | bc)
    printf '%-28s run %d: %.3f s\n' "$name" "$i" "$t"
  done
  printf '%-28s mean:  %.3f s\n' "$name" "$(echo "$total / $runs" | bc -l)"
}
data_arg() {
  local dir=$work/data-$1-$2
  mkdir -p "$dir"
  case $1 in wine*) echo "Z:${dir//\//\\}" ;; *) echo "$dir" ;; esac
}

ls -l "$linux" "$windows"
measure linux "$linux"
# A fresh prefix, then its first process: wineserver and the prefix start cold.
wineboot -i >/dev/null 2>&1
wineserver -k
runs_saved=$runs; runs=1
measure wine-cold wine "$windows"
runs=$runs_saved
wineserver -p 60 || true  # keeps the Wine server up between runs, as during a session
measure wine-warm wine "$windows"
