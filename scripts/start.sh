#!/usr/bin/env bash
# Builds hyphtest and starts it on the bundled US English patterns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=OFF >/dev/null
cmake --build "$root/build" -j "$(nproc)" >/dev/null
cd "$root/examples/en-us"
exec "$root/build/hyphtest"
