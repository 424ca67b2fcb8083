#!/bin/sh
# Runs build-win/Tindaro.exe under Wine in place of build/tindaro, for the
# browser tests (scripts/wine-e2e.sh):
#   TINDARO_BIN=scripts/wine-tindaro.sh npx playwright test
# A Linux path after --data becomes its Wine form (Z:\...). exec keeps the
# process id, so the test's signals reach the Windows process itself.
here=$(cd "$(dirname "$0")" && pwd)
exe=${TINDARO_WIN_EXE:-$here/../build-win/Tindaro.exe}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree=;mshtml=}
count=$#
prev=
for arg in "$@"; do
  if [ "$prev" = "--data" ]; then
    case $arg in /*) arg="Z:$(printf '%s' "$arg" | tr / '\\')" ;; esac
  fi
  set -- "$@" "$arg"
  prev=$arg
done
shift "$count"
exec wine "$exe" "$@"
