#!/usr/bin/env bash
# Cross-builds hyphtest for Windows with MinGW-w64, warnings as errors, and
# runs the golden cases on the result under Wine, then a session at Wine's
# console on a pseudo-terminal.  Cases marked posix-only need a file system
# that tells upper from lower case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake make g++ g++-mingw-w64-x86-64 wine64 libgtest-dev
build=$root/build-windows
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS=-Werror >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
echo "Windows build: $build/hyphtest.exe"

work=$(mktemp -d)
trap 'wineserver -w 2>/dev/null; rm -rf "$work"' EXIT
# The golden driver's byte maker runs on this machine: built here, on its
# own, so that no other build folder need hold it.
make_bytes=$work/make_bytes
c++ -std=c++20 -O2 -o "$make_bytes" "$root/tests/e2e/make_bytes.cpp"
# Standard error is in text mode on Windows, its lines end in CR LF; the
# golden files hold them as LF.
cat >"$work/hyphtest" <<END
#!/bin/sh
wine "$build/hyphtest.exe" "\$@" 2>"$work/errors"
status=\$?
sed 's/\r\$//' "$work/errors" >&2
exit \$status
END
chmod +x "$work/hyphtest"
export WINEDEBUG=-all WINEPREFIX=$work/wine
# A first run makes the Wine prefix, so that Wine's own messages stay out of
# the standard error that cases compare.
(cd "$work" && wine "$build/hyphtest.exe" </dev/null >/dev/null 2>&1) || true
passed=0 failed=0
for case_dir in "$root"/tests/golden/*/; do
  [ -f "$case_dir/posix-only" ] && continue
  if bash "$root/tests/e2e/run_golden.sh" "$work/hyphtest" "$case_dir" "$root/examples" "$make_bytes"; then
    passed=$((passed + 1))
  else
    echo "failed under Wine: $(basename "$case_dir")"
    failed=$((failed + 1))
  fi
done
echo "golden cases under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

# The console session is a test of this machine's, driving Wine.
c++ -std=c++20 -O2 -I"$root/tests/e2e" -DHYPHTEST_EXE="\"$build/hyphtest.exe\"" \
  -DHYPHTEST_EXAMPLES="\"$root/examples\"" -o "$work/wine_terminal_test" \
  "$root/tests/e2e/wine_terminal_test.cpp" -lgtest_main -lgtest -lutil -pthread
"$work/wine_terminal_test" --gtest_brief=1
