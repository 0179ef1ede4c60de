#!/usr/bin/env bash
# Cross-builds hyphtest and hyphpat for Windows with MinGW-w64, warnings as
# errors, and runs the golden cases of both on the result under Wine, then
# sessions at Wine's console on a pseudo-terminal; makes the zip for Windows
# users and checks what it holds.  Cases marked posix-only need a file
# system that tells upper from lower case.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake make g++ g++-mingw-w64-x86-64 gcc-mingw-w64-x86-64 \
  wine wine64 libgtest-dev groff-base unzip unicode-data
build=$root/build-windows
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS=-Werror -DCMAKE_C_FLAGS=-Werror >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
echo "Windows build: $build/hyphtest.exe, $build/hyphpat.exe"

work=$(mktemp -d)
trap 'wineserver -w 2>/dev/null; rm -rf "$work"' EXIT
# The golden driver's byte maker runs on this machine: built here, on its
# own, so that no other build folder need hold it.
make_bytes=$work/make_bytes
c++ -std=c++20 -O2 -o "$make_bytes" "$root/tests/e2e/make_bytes.cpp"
# Each program runs under Wine through a wrapper that the drivers take for
# the program itself.
for program in hyphtest hyphpat; do
  printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$build/$program.exe" >"$work/$program"
  chmod +x "$work/$program"
done
export WINEDEBUG=-all WINEPREFIX=$work/wine
# A new prefix is finished by processes that outlive the first run: set it
# up first and wait for them, so that no case meets it half made and Wine's
# own messages stay out of the standard error that cases compare.
wine wineboot --init >/dev/null 2>&1
wineserver -w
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
for case_dir in "$root"/tests/golden-hyphpat/*/; do
  [ -f "$case_dir/posix-only" ] && continue
  if bash "$root/tests/e2e/run_hyphpat_golden.sh" "$work/hyphpat" "$case_dir" "$root/examples" \
    "$root/tests/data" "$work/hyphtest"; then
    passed=$((passed + 1))
  else
    echo "failed under Wine: hyphpat $(basename "$case_dir")"
    failed=$((failed + 1))
  fi
done
echo "golden cases under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

# A closed pipe: Windows sends no signal, so the run ends at the first write
# that fails, with its message and status 2.
mkdir "$work/pipe"
cp "$root/examples/en-us/txhyphen.dat" "$work/pipe/"
yes hyphenation | head -n 100000 >"$work/pipe/words" || true
(cd "$work/pipe" && { wine "$build/hyphtest.exe" <words 2>errors && echo 0 >status || echo $? >status; } |
  head -n 1 >/dev/null)
if [ "$(cat "$work/pipe/status")" != 2 ] ||
  [ "$(cat "$work/pipe/errors")" != "hyphtest: write error: Broken pipe" ]; then
  echo "a closed pipe under Wine: status $(cat "$work/pipe/status"), $(cat "$work/pipe/errors")"
  exit 1
fi
echo "a closed pipe under Wine: the write error and status 2"

# The console sessions are a test of this machine's, driving Wine; they
# type words of tests/data's languages.
c++ -std=c++20 -O2 -I"$root/tests/e2e" -DHYPHTEST_EXE="\"$build/hyphtest.exe\"" \
  -DHYPHPAT_EXE="\"$build/hyphpat.exe\"" \
  -DHYPHTEST_EXAMPLES="\"$root/examples\"" -DHYPHPAT_DATA="\"$root/tests/data\"" -o "$work/wine_terminal_test" \
  "$root/tests/e2e/wine_terminal_test.cpp" -lgtest_main -lgtest -lutil -pthread
"$work/wine_terminal_test" --gtest_brief=1

# The zip: both programs, the patterns with their note, the licence, a plain-text manual
# for each man page; the programs run from the unpacked folder.
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$build/hyphtest-$(sed -n 's/^project(hyphtest VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")-windows-x86_64.zip
unzip -q "$zip" -d "$work/zip"
folder=$(echo "$work"/zip/*)
expected="LICENSE.txt hyphpat.exe hyphtest.exe txhyphen.dat txhyphen.txt hyphpat.dll \
  libhyphpat.dll.a hyphpat.h"
for page in "$root"/man/*.[1-9]; do
  [ -e "$page" ] && expected="$expected $(basename "${page%.*}").txt"
done
held=$(cd "$folder" && ls | sort | xargs)
expected=$(echo $expected | tr ' ' '\n' | sort | xargs)
zip_fault() {
  echo "zip $(basename "$zip"): $1"
  exit 1
}
[ "$held" = "$expected" ] || zip_fault "holds $held, expected $expected"
cmp -s "$folder/txhyphen.dat" "$root/examples/en-us/txhyphen.dat" || zip_fault "txhyphen.dat differs"
grep -q 'Unlimited copying and redistribution' "$folder/txhyphen.txt" || zip_fault "no copyright note"
cmp -s "$folder/LICENSE.txt" "$root/LICENSE" || zip_fault "LICENSE.txt is not the programs' licence"
for text in "$folder"/*.txt; do
  [ -s "$text" ] && ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$text" ||
    zip_fault "$(basename "$text") is not plain text"
done
answer=$(cd "$folder" && printf 'hyphenation\n' | wine ./hyphtest.exe | tr -d '\r')
[ "$answer" = "$(printf 'Hyphenation test of TeX macro.\n? hyphenation\nhy-phen-ation\n? ')" ] ||
  zip_fault "hyphtest.exe answers: $answer"
(cd "$folder" && wine ./hyphpat.exe --version >/dev/null) || zip_fault "hyphpat.exe --version fails"
# The library: the DLL exports hyphpat.h's functions alone and needs no DLL
# but Windows' own; a C program built against the zip's header and import
# library runs with the DLL beside it.
exports=$(x86_64-w64-mingw32-objdump -p "$folder/hyphpat.dll" |
  sed -n '/Ordinal\/Name Pointer/,/^$/p' | awk 'NR > 1 && NF { print $NF }' | sort | xargs)
declared=$(grep -o 'hyphpat_[a-z_]*(' "$folder/hyphpat.h" | tr -d '(' | sort -u | xargs)
[ "$exports" = "$declared" ] || zip_fault "hyphpat.dll exports $exports"
needed=$(x86_64-w64-mingw32-objdump -p "$folder/hyphpat.dll" | awk '/DLL Name:/ { print $3 }' | xargs)
[ "$needed" = "KERNEL32.dll msvcrt.dll" ] || zip_fault "hyphpat.dll needs $needed"
x86_64-w64-mingw32-gcc -std=c99 -Wall -Wextra -Werror -I"$folder" -o "$folder/consumer.exe" \
  "$root/tests/e2e/library_consumer/consumer.c" "$folder/libhyphpat.dll.a"
answer=$(cd "$folder" && wine ./consumer.exe txhyphen.dat hyphenation | tr -d '\r')
[ "$answer" = "$(sed -n 's/^project(hyphtest VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt") hy-phen-ation" ] ||
  zip_fault "a program built against hyphpat.dll answers: $answer"
echo "zip for Windows: $zip"
