#!/usr/bin/env bash
# Builds hyphtest and starts it on the bundled US English patterns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make unicode-data
# Python's headers, so that the build makes the Python module too.
bash "$root/scripts/install-deps.sh" python3-dev
# A folder of its own, so that its settings never reach the test command's.
build=$root/build-start
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
cd "$root/examples/en-us"
exec "$build/hyphtest"
