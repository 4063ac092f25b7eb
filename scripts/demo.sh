#!/usr/bin/env bash
# Installs dependencies, builds, and runs the demo: a solution driven through
# the tool shell, and a design written by the compiler driver.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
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
