#!/usr/bin/env bash
# Runs one golden case of hyphpat: the command line of the case in a fresh
# folder, with its input piped in, compared byte for byte with the expected
# output, errors and exit status.
#
# Usage: run_hyphpat_golden.sh HYPHPAT CASE EXAMPLES DATA [HYPHTEST]
# HYPHPAT and HYPHTEST may be wrappers (a script that runs the program under
# Wine, say); HYPHTEST is needed by cases whose check runs the tester.
#
# A case folder holds:
#   args        the arguments, one a line; @EXAMPLES@ and @DATA@ in them
#               stand for the bundled examples and the test data folder
#               (none: no arguments)
#   files/      copied into the run's folder
#   setup       optional; run in that folder first, with $EXAMPLES and $DATA;
#               a file or folder .input made there replaces input
#   input       the piped standard input (none: empty input)
#   output-to   optional; a path standard output goes to in place of the
#               output file (/dev/full, say), which then stays empty
#   expected    the exact standard output; may be left out where check looks
#               at it
#   errors      the exact standard error (none: it must be empty)
#   status      the exit status
#   check       optional; run in the run's folder afterwards, with the files
#               of standard output and standard error and the exit status as
#               arguments and $HYPHPAT, $HYPHTEST, $EXAMPLES, $DATA set; it
#               fails when what the run left breaks the rules
#   posix-only  the case needs a file system that tells upper from lower
#               case, a POSIX device, POSIX words for a failure, or an
#               argument of bytes that are no UTF-8 (a Windows command line
#               is UTF-16 and cannot hold them)
set -u
HYPHPAT=$(realpath "$1")
case_dir=$(realpath "$2")
EXAMPLES=$(realpath "$3")
DATA=$(realpath "$4")
HYPHTEST=${5:+$(realpath "$5")}
export HYPHPAT HYPHTEST EXAMPLES DATA

# The run's folder holds what the case put there and nothing of the driver's.
work=$(mktemp -d)
results=$(mktemp -d)
trap 'rm -rf "$work" "$results"' EXIT

[ -d "$case_dir/files" ] && cp -R "$case_dir/files/." "$work/"
if [ -f "$case_dir/setup" ]; then
  (cd "$work" && bash "$case_dir/setup") || { echo "setup failed"; exit 1; }
fi
args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line//@EXAMPLES@/$EXAMPLES}
    args+=("${line//@DATA@/$DATA}")
  done <"$case_dir/args"
fi
input=/dev/null
[ -f "$case_dir/input" ] && input=$case_dir/input
if [ -e "$work/.input" ]; then
  mv "$work/.input" "$results/input"
  input=$results/input
fi

output=$results/output
: >"$output"
[ -f "$case_dir/output-to" ] && output=$(cat "$case_dir/output-to")

(cd "$work" && timeout 60 "$HYPHPAT" "${args[@]}" <"$input" >"$output" 2>"$results/errors")
status=$?

failed=0
if [ -f "$case_dir/expected" ] || [ ! -f "$case_dir/check" ]; then
  if ! cmp -s "$case_dir/expected" "$results/output"; then
    echo "output differs from $case_dir/expected:"
    diff "$case_dir/expected" "$results/output" | head -40
    failed=1
  fi
fi
expected_errors=/dev/null
[ -f "$case_dir/errors" ] && expected_errors=$case_dir/errors
if ! cmp -s "$expected_errors" "$results/errors"; then
  echo "standard error differs from $expected_errors:"
  diff "$expected_errors" "$results/errors" | head -20
  failed=1
fi
if [ "$status" != "$(cat "$case_dir/status")" ]; then
  echo "exit status $status, expected $(cat "$case_dir/status")"
  failed=1
fi
if [ -f "$case_dir/check" ]; then
  (cd "$work" && bash "$case_dir/check" "$results/output" "$results/errors" "$status") || {
    echo "check failed"
    failed=1
  }
fi
exit $failed
