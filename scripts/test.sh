#!/usr/bin/env bash
# Installs dependencies, builds, and runs the whole test suite twice: once in
# a plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# One code style: a file clang-format would change fails the run.
"$root/scripts/format.sh" --check
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j"$jobs")

# Instrumented programs also run during the build (test discovery, model
# generation), so the sanitizer settings hold for both steps.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
"$root/scripts/build.sh" "$root/build-asan" -DKELQ_SANITIZE=ON -DKELQ_BUILD_BENCHMARKS=OFF
(cd "$root/build-asan" && ctest --output-on-failure -j"$jobs")
