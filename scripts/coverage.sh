#!/usr/bin/env bash
# Measures how much of the programs' own code the whole CTest suite runs:
# builds with gcc --coverage in build-coverage/, runs every test there, and
# prints gcovr's line and branch coverage of src/ (the tests themselves are
# not counted), for the tester's folders, for each library and program
# beside it, and for all of src/ together.
#
# Branches counted are those of the code as written: gcovr leaves out the
# branches the compiler adds for exceptions thrown through a call
# (--exclude-throw-branches) and those on lines that hold no code of their
# own, such as a closing brace (--exclude-unreachable-branches).  The build
# is unoptimised, so each branch is one of the source.  Runs that end
# through _Exit write their counts first (HYPHTEST_COVERAGE).
#
# A source that a second target compiles again (its objects lie under a
# "__" folder, as the C library's copies of sources/, tex_rules/ and utf8/
# do) is counted by its first target's objects alone: gcov marks no branch
# of a function that a copy never ran as one for exceptions, so that copy's
# exception branches would count as branches never taken.  Its code must
# be run by the tests of its own target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make libgtest-dev valgrind gcovr
jobs=$(nproc)

build=$root/build-coverage
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DHYPHTEST_COVERAGE=ON \
  -DCMAKE_CXX_COMPILER=g++ >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
find "$build" -name '*.gcda' -delete
ctest --test-dir "$build" -j "$jobs" --no-tests=error --output-on-failure >"$build/ctest.log" ||
  { cat "$build/ctest.log"; exit 1; }
grep 'tests passed' "$build/ctest.log"

cd "$root"
gcovr --root "$root" --object-directory "$build" --filter 'src/' --exclude-throw-branches \
  --exclude-unreachable-branches --exclude-directories '.*/CMakeFiles/[^/]*\.dir/__' \
  --json "$build/coverage.json" >/dev/null
# Prints the line and branch figures of the files whose path matches filter.
summary() {
  local name=$1 filter=$2
  gcovr --add-tracefile "$build/coverage.json" --filter "$filter" --print-summary \
    --output "$build/summary.txt" | awk -v name="$name" '
      /^lines:/ { sub(/^lines: /, ""); lines = $0 } /^branches:/ { sub(/^branches: /, ""); branches = $0 }
      END { printf "%-38s lines %-24s branches %s\n", name, lines, branches }'
}
summary "tester (src/ but hyphpat, tex_rules)" 'src/(console|control|hyphenation|patterns|platform)/'
for part in src/*/; do
  case $part in src/console/ | src/control/ | src/hyphenation/ | src/patterns/ | src/platform/) continue ;; esac
  [ -n "$(ls "$part"*.cpp 2>/dev/null)" ] && summary "$part" "$part"
done
summary "all of src/" 'src/'
echo "branches by file: gcovr --add-tracefile $build/coverage.json --branches"
