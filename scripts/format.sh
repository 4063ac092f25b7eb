#!/usr/bin/env bash
# Formats the C and C++ sources of the tree with clang-format and the style
# in .clang-format. With --check it changes nothing and fails when a file
# is not formatted.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run -Werror "${files[@]}"
else
  clang-format -i "${files[@]}"
fi
