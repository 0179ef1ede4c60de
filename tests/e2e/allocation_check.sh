#!/usr/bin/env bash
# Runs hyphtest (or the command given: BINARY EXAMPLES [ARGUMENTS...]) under
# valgrind's memcheck on 10 and on 10,000 piped words: the number of heap
# allocations must be the same, with no errors and no leaks, so answering a
# word allocates nothing.
set -euo pipefail
binary=$(realpath "$1")
examples=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$examples/en-us/txhyphen.dat" "$work/"
cd "$work"
words="hyphenation concatenation algorithm mathematics table project typesetting manuscript
       bibliography laboratory"
for _ in $(seq 1000); do printf '%s\n' $words; done >many
printf '%s\n' $words >few

arguments=("$@")

# Prints the allocation count of one run, after checking its report.
allocations() {
  # The command's own status may be a finding (score's 1); 99 is valgrind's.
  local status=0
  valgrind --tool=memcheck --leak-check=full --error-exitcode=99 "$binary" "${arguments[@]}" \
    <"$1" >/dev/null 2>report || status=$?
  [ "$status" -ne 99 ] || { echo "valgrind reports errors on $1:" >&2; cat report >&2; exit 1; }
  grep -q 'in use at exit: 0 bytes' report || { echo "memory left in use on $1:" >&2; cat report >&2; exit 1; }
  sed -n 's/.*total heap usage: \([0-9,]*\) allocs.*/\1/p' report
}
few_count=$(allocations few) || exit 1
many_count=$(allocations many) || exit 1
echo "heap allocations: $few_count for 10 words, $many_count for 10,000 words"
[ "$few_count" = "$many_count" ]
