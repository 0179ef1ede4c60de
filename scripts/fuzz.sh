#!/usr/bin/env bash
# Builds the fuzzers with clang and runs each for a bounded time (seconds,
# default 60) from the seed corpus; fails on any finding, whose input is left
# in fuzz-out/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
bash "$root/scripts/install-deps.sh" cmake make clang-14 libclang-rt-14-dev unicode-data

build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DHYPHTEST_FUZZ=ON -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

out=$root/fuzz-out
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for seeds in "$root"/tests/fuzz/corpus/*/; do
  name=$(basename "$seeds")
  # The seeds stay as they are; what the fuzzer finds grows a copy.
  cp -R "$seeds" "$work/$name"
  log=$work/$name.log
  if "$build/tests/fuzz/${name}_fuzzer" -max_total_time="$seconds" -max_len=40000 -timeout=5 \
      -print_final_stats=1 -artifact_prefix="$out/$name-" "$work/$name" >"$log" 2>&1; then
    echo "$name fuzzer: $(grep -o 'Done [0-9]* runs' "$log"), no findings"
  else
    echo "$name fuzzer: FINDING"
    grep -E 'ERROR|does not hold|SUMMARY|Test unit written' "$log" || tail -20 "$log"
    failed=1
  fi
done
exit $failed
