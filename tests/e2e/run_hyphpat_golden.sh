#!/usr/bin/env bash
# Runs one golden case of hyphpat: the command line of the case in a fresh
# folder, with its input piped in, compared byte for byte with the expected
# output, errors and exit status.
#
# A case folder holds:
#   args       the arguments, one a line; @EXAMPLES@ and @DATA@ in them stand
#              for the bundled examples and the test data folder
#   files/     copied into the run's folder
#   setup      optional; run in that folder first, with $EXAMPLES and $DATA
#   input      the piped standard input (none: empty input)
#   output-to  optional; a path standard output goes to in place of the
#              output file (/dev/full, say), which then stays empty
#   expected   the exact standard output
#   errors     the exact standard error (none: it must be empty)
#   status     the exit status
set -u
binary=$(realpath "$1")
case_dir=$(realpath "$2")
EXAMPLES=$(realpath "$3")
DATA=$(realpath "$4")
export EXAMPLES DATA

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$case_dir/files" ] && cp -R "$case_dir/files/." "$work/"
if [ -f "$case_dir/setup" ]; then
  (cd "$work" && bash "$case_dir/setup") || { echo "setup failed"; exit 1; }
fi
args=()
while IFS= read -r line || [ -n "$line" ]; do
  line=${line//@EXAMPLES@/$EXAMPLES}
  args+=("${line//@DATA@/$DATA}")
done <"$case_dir/args"
input=/dev/null
[ -f "$case_dir/input" ] && input=$case_dir/input

output=$work/.output
: >"$output"
[ -f "$case_dir/output-to" ] && output=$(cat "$case_dir/output-to")

(cd "$work" && timeout 20 "$binary" "${args[@]}" <"$input" >"$output" 2>"$work/.errors")
status=$?

failed=0
if ! cmp -s "$case_dir/expected" "$work/.output"; then
  echo "output differs from $case_dir/expected:"
  diff "$case_dir/expected" "$work/.output" | head -40
  failed=1
fi
expected_errors=/dev/null
[ -f "$case_dir/errors" ] && expected_errors=$case_dir/errors
if ! cmp -s "$expected_errors" "$work/.errors"; then
  echo "standard error differs from $expected_errors:"
  diff "$expected_errors" "$work/.errors" | head -20
  failed=1
fi
if [ "$status" != "$(cat "$case_dir/status")" ]; then
  echo "exit status $status, expected $(cat "$case_dir/status")"
  failed=1
fi
exit $failed
