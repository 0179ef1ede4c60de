#!/usr/bin/env bash
# Runs clang-tidy with the checked-in .clang-tidy over the program and the
# fuzzers; fails on any warning.  The GoogleTest files are left out: the
# test macros themselves trip the cert checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake make clang-14 clang-tidy-14 libclang-rt-14-dev unicode-data
build=$root/build-tidy
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DHYPHTEST_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
# The character table of TeX's rules is made by the build; the library that
# includes it is built first so that it is there to be read.
cmake --build "$build" --target tex_rules -j "$(nproc)" >/dev/null
cd "$root"
# The Windows calls are not in a Linux build; the rest is.
files=$(ls src/*/*.cpp tests/support/*.cpp tests/fuzz/*.cpp | grep -v system_windows)
# One clang-tidy a file, as many at once as there are cores; each writes a
# log of its own so that their reports do not mix.
logs=$build/tidy-logs
rm -rf "$logs"
mkdir -p "$logs"
if ! printf '%s\n' $files | xargs -P "$(nproc)" -I{} sh -c \
  'clang-tidy-14 -p "$1" --quiet "$2" >"$3/$(echo "$2" | tr / _).log" 2>&1' sh "$build" {} "$logs"; then
  cat "$logs"/*.log | grep -v 'warnings generated'
  exit 1
fi
echo "clang-tidy: no warnings in $(echo $files | wc -w) files"
