#!/usr/bin/env bash
# Builds a Release tree and prints one line per performance measure: the
# project's figure, its baseline's figure measured in the same run, their
# ratio and the goal (bench/README.md explains each line).
# Usage: bench.sh [BUILD_DIR]   (default build-bench)
# KELQ_BENCH_QUICK=1 runs smaller sizes and fewer repetitions.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
jobs=${KELQ_BENCH_JOBS:-3}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELQ_BUILD_TESTS=OFF \
  -DKELQ_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$jobs" --target kelq kelq_pic_tasks cas-write cas_write_bench \
  cas_pure_write cas_json_floor kelq-bench-collections kelq_bench_noop kelq_bench_solution kelq_bench_probe cas_model_bench >/dev/null

kelq=$build/host/shell/kelq
noop=$build/bench/noop/libkelq_bench_noop.so
solution=$build/bench/solution/libkelq_bench_solution.so
probe=$build/bench/probe/libkelq_bench_probe.so
b=$root/bench
if [[ -n ${KELQ_BENCH_QUICK:-} ]]; then
  cas_sizes="1000 10000"; reps=3; files=1000; add_base=10000; add_calls=100; budget=10
  gb_filter='/(1000|10000)/'; coll_size=10000; model_scale=0.25
  open_sizes="1000 10000"; mem_sizes=10000
  held_many=20000; help_calls=30000; round_files=20000; session_s=30
else
  cas_sizes="1000 10000 100000"; reps=5; files=10000; add_base=100000; add_calls=1000; budget=60
  gb_filter='/(1000|10000|100000)/'; coll_size=100000; model_scale=1
  open_sizes="10000 100000"; mem_sizes="20000 100000"
  held_many=100000; help_calls=100000; round_files=100000; session_s=600
fi
gbench=(--benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true --benchmark_format=csv)

printf '%-50s %-16s %-16s %8s  %s\n' measure project baseline ratio goal
tclsh "$b/cas_write.tcl" "$build/host/casdriver/cas-write" "$build/bench/cas/cas_pure_write" \
  "$build/bench/cas/cas_json_floor" "$cas_sizes" "$reps"
"$build/bench/cas/cas_write_bench" --benchmark_filter="BM_CasWrite$gb_filter" "${gbench[@]}" \
  2>/dev/null | tclsh "$b/gbench_report.tcl" writer
"$kelq" "$b/command_overhead.tcl" "$noop" 5000 "$((4 * reps + 1))"
"$build/bench/collections/kelq-bench-collections" "${gbench[@]}" \
  --benchmark_filter="(CollectionOptionAndBack|PlainListLrepeat).*/$coll_size\$" \
  2>/dev/null | tclsh "$b/gbench_report.tcl" collections "$coll_size"
"$kelq" "$b/save.tcl" "$noop" "$files" 9
"$kelq" "$b/add_files_single.tcl" "$add_base" "$add_calls" "$budget"
"$kelq" "$b/open_solution.tcl" "$solution" "$open_sizes" "$((2 * reps + 1))"
"$kelq" "$b/open_memory.tcl" "$mem_sizes" 3
"$kelq" "$b/held_objects.tcl" "$held_many" 1000 2000 "$reps"
"$kelq" "$b/help_loop.tcl" "$probe" "$help_calls"
"$kelq" "$b/solution_rounds.tcl" "$round_files" 3
"$kelq" "$b/session.tcl" "$session_s"
tclsh "$b/model_sim.tcl" "$build/bench/casmodel/cas_model_bench" "$reps" "$model_scale"
