#!/usr/bin/env bash
# Installs dependencies, builds, and runs the whole test suite twice: once in
# a plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
#
# Each stage prints one line and keeps its whole output in a log file in the
# tree it works on (build/deps.log, build/format.log, build/build.log,
# build/test.log, build-asan/build.log, build-asan/test.log). The test stages
# also print ctest's summary. A failing stage prints the tail of its log and
# ends the run with a non-zero status.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
tail_lines=60

indent() { sed 's/^/    /'; }

# stage LABEL LOG COMMAND...: runs COMMAND with its output in LOG.
stage() {
  local label=$1 log=$2 start=$SECONDS status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%-32s' "$label"
  "$@" >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "ok, $((SECONDS - start)) s ($log)"
    return 0
  fi
  echo "FAILED with status $status after $((SECONDS - start)) s; the last lines of $log:"
  tail -n "$tail_lines" "$log" | indent
  exit "$status"
}

# run_tests LABEL DIR: runs ctest in DIR and prints its summary; on a failure
# also the output of the last failing tests before it.
run_tests() {
  local label=$1 dir=$2 log=$2/test.log start=$SECONDS status=0
  printf '%-32s' "$label"
  (cd "$dir" && ctest --output-on-failure -j"$jobs") >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "ok, $((SECONDS - start)) s ($log)"
  else
    echo "FAILED with status $status after $((SECONDS - start)) s ($log)"
  fi
  local summary
  summary=$(grep -n 'tests passed, ' "$log" | tail -n 1 | cut -d: -f1 || true)
  if [ -z "$summary" ]; then
    # ctest ended before its summary: its last words say why.
    tail -n "$tail_lines" "$log" | indent
  else
    [ "$status" -eq 0 ] || head -n "$((summary - 1))" "$log" | tail -n "$tail_lines" | indent
    # The summary as ctest printed it, for whoever reads the run.
    tail -n "+$summary" "$log"
  fi
  [ "$status" -eq 0 ] || exit "$status"
}

stage "dependencies" "$root/build/deps.log" "$root/scripts/install-deps.sh"
# One code style: a file clang-format would change fails the run.
stage "format check" "$root/build/format.log" "$root/scripts/format.sh" --check

stage "plain build" "$root/build/build.log" "$root/scripts/build.sh" "$root/build"
run_tests "plain tests" "$root/build"

# Instrumented programs also run during the build (test discovery, model
# generation), so the sanitizer settings hold for both steps.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
stage "sanitizer build" "$root/build-asan/build.log" \
  "$root/scripts/build.sh" "$root/build-asan" -DKELQ_SANITIZE=ON -DKELQ_BUILD_BENCHMARKS=OFF
run_tests "sanitizer tests" "$root/build-asan"
