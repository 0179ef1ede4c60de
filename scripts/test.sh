#!/usr/bin/env bash
# Builds hyphtest and runs every test: the unit, golden and terminal tests in
# a normal build and again under AddressSanitizer and UBSan, a link-time
# build that fails on a name defined twice, the allocation check, the suite
# once more for its coverage figures (gcovr; printed, never a reason to fail),
# the Debian package (lintian, and installed, run and removed when run as
# root), the library's thread test under ThreadSanitizer, clang-tidy, each
# fuzzer for a bounded time (FUZZ_SECONDS, default 60), and the Windows build
# with its golden cases under Wine.  Fails when any of them fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make libgtest-dev valgrind unicode-data groff-base \
  pkg-config python3-dev python3-pytest
# The peers that convert's layouts are tested against, and the word lists
# they hyphenate: libhyphen, INITEX.
bash "$root/scripts/install-deps.sh" libhyphen-dev texlive-binaries texlive-base perl wamerican \
  wngerman wfrench witalian wspanish wbulgarian wdutch wdanish wpolish
jobs=$(nproc)
# Each build folder is configured with the tests on, whatever its cache held,
# and CTest fails when it finds no test.

echo "== normal build"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build" -j "$jobs" >/dev/null
ctest --test-dir "$root/build" -j "$jobs" --output-on-failure --no-tests=error

echo "== link-time build: no name with two definitions"
# Optimised across objects, the linker compares the types and declarations
# that every object holds: one name defined twice differently (undefined
# behaviour) fails the build.  Built only, the tests with it.
odr_flags="-Wodr -Werror=odr -Werror=lto-type-mismatch"
cmake -S "$root" -B "$root/build-lto" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON \
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DCMAKE_CXX_FLAGS="$odr_flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$odr_flags" >/dev/null
cmake --build "$root/build-lto" -j "$jobs" >/dev/null

echo "== Debian package"
bash "$root/scripts/package.sh"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DHYPHTEST_SANITIZE=ON \
  -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build-sanitize" -j "$jobs" >/dev/null
ctest --test-dir "$root/build-sanitize" -j "$jobs" --output-on-failure --no-tests=error

echo "== ThreadSanitizer: one loaded set hyphenating on several threads"
# Only the library and its thread test are built here.
cmake -S "$root" -B "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYPHTEST_THREAD_SANITIZE=ON \
  -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build-tsan" -j "$jobs" --target api_threads >/dev/null
TSAN_OPTIONS=halt_on_error=1 "$root/build-tsan/tests/api/api_threads" \
  "$root/tests/data/en-us/hyphen.tex" "$root/tests/data/en-us/words.txt"

echo "== coverage of src/ by the CTest suite (a figure, not a gate)"
bash "$root/scripts/coverage.sh"

echo "== clang-tidy"
bash "$root/scripts/tidy.sh"

echo "== fuzzers"
bash "$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-60}"

echo "== Windows"
bash "$root/scripts/windows.sh"
