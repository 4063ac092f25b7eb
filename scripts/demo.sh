#!/usr/bin/env bash
# Installs dependencies, builds, and runs the demo: a solution driven through
# the tool shell, and a design written by the compiler driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
echo "building (log in build/demo-build.log) ..."
mkdir -p "$root/build"
if ! "$root/scripts/build.sh" "$root/build" > "$root/build/demo-build.log" 2>&1; then
  tail -n 40 "$root/build/demo-build.log"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -x "$root/build/host/shell/kelq" ]; then
  echo "== tool shell =="
  "$root/build/host/shell/kelq" "$root/demo/solution.tcl" "$work"
fi
if [ -x "$root/build/host/casdriver/cas-write" ]; then
  echo "== compiler driver =="
  "$root/demo/model.sh" "$root/build" "$work/model"
fi
