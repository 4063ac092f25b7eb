#!/usr/bin/env bash
# Installs dependencies, builds what the demo runs, and runs it: a solution
# driven through the tool shell, and a design written by the compiler driver
# whose model is compiled against SystemC and simulated.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-demo"
"$root/scripts/install-deps.sh"

# Only the programs the demo runs; tests and benchmarks stay out of this
# build (scripts/test.sh builds them in build/).
echo "building the tool shell, the extension, the compiler driver and the model writer"
echo "(full log in build-demo/demo-build.log)"
mkdir -p "$build"
log="$build/demo-build.log"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELQ_BUILD_TESTS=OFF -DKELQ_BUILD_BENCHMARKS=OFF > "$log" 2>&1
set +e
cmake --build "$build" -j"$(nproc)" --target kelq kelq_pic_tasks cas-write cas_model_writer 2>&1 \
  | tee -a "$log" | { grep --line-buffered -oE 'Built target .*' | awk '!seen[$0]++ { print "  " $0; fflush() }'; true; }
status=${PIPESTATUS[0]}
set -e
if [ "$status" != 0 ]; then
  tail -n 40 "$log"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo
echo "== tool shell: $build/host/shell/kelq demo/solution.tcl"
"$build/host/shell/kelq" "$root/demo/solution.tcl" "$work"
echo
echo "== compiler driver: demo/model.sh"
"$root/demo/model.sh" "$build" "$work/model"
echo
echo "demo finished: the tool shell built, ran and reopened a solution, and the compiler driver's model simulated correctly"
