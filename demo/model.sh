#!/usr/bin/env bash
# Writes the models of the demo design with the compiler driver and, when
# SystemC is at hand, compiles and runs the demo test bench against them.
# Usage: demo/model.sh BUILD_DIR OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=$(cd "$1" && pwd)
out=$2
driver="$build/host/casdriver/cas-write"

mkdir -p "$out"
echo "cas-write $here/mac.json $out"
"$driver" --list "$here/mac.json" "$out"
echo "--- $out/top.cas.h (first lines)"
head -n 20 "$out/top.cas.h"

if ! pkg-config --exists systemc; then
  echo "SystemC not found: the bench is not built"
  exit 0
fi
echo "--- compiling the test bench"
# shellcheck disable=SC2046
g++ -std=c++17 -O1 -o "$out/mac_bench" "$here/mac_bench.cpp" \
  -isystem "$out" -isystem "$root/host/casrt/include" $(pkg-config --cflags --libs systemc)
echo "--- running it"
(cd "$out" && SYSTEMC_DISABLE_COPYRIGHT_MESSAGE=1 ./mac_bench)
