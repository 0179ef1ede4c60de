#!/usr/bin/env bash
# Runs one golden case: hyphtest in a fresh folder, with the case's input
# piped in, compared byte for byte with the expected output and exit status.
#
# A case folder holds:
#   files/     copied into the run's folder (the pattern file, under any name)
#   setup      optional; run in that folder to make larger or odd files;
#              $EXAMPLES names the bundled examples, $MAKE_BYTES a program
#              that writes seeded pseudo-random bytes; a file or folder
#              .input made there replaces input
#   input      the piped standard input (none: empty input)
#   args       optional; the command-line arguments, one a line
#   output-to  optional; a path standard output goes to in place of the
#              output file (/dev/full, say), which then stays empty
#   expected   the exact output
#   errors     optional; the exact standard error (none: not compared)
#   status     the exit status
#   check      in place of expected and status where the output cannot be
#              written down: run with the output file and the exit status,
#              it fails when they break the rules
set -u
binary=$(realpath "$1")
case_dir=$(realpath "$2")
EXAMPLES=$(realpath "$3")
MAKE_BYTES=$(realpath "$4")
export EXAMPLES MAKE_BYTES

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$case_dir/files" ] && cp -R "$case_dir/files/." "$work/"
if [ -f "$case_dir/setup" ]; then
  (cd "$work" && bash "$case_dir/setup") || { echo "setup failed"; exit 1; }
fi
input=/dev/null
[ -f "$case_dir/input" ] && input=$case_dir/input
[ -e "$work/.input" ] && input=$work/.input
output=$work/.output
: >"$output"
[ -f "$case_dir/output-to" ] && output=$(cat "$case_dir/output-to")
# Standard error goes to the driver's own, or to a file when it is compared.
exec 3>&2
[ -f "$case_dir/errors" ] && exec 3>"$work/.errors"

args=()
[ -f "$case_dir/args" ] && mapfile -t args <"$case_dir/args"

(cd "$work" && timeout 20 "$binary" "${args[@]}" <"$input" >"$output" 2>&3)
status=$?
exec 3>&-
if [ -f "$case_dir/check" ]; then
  bash "$case_dir/check" "$work/.output" "$status"
  exit $?
fi
expected_status=$(cat "$case_dir/status")

failed=0
if ! cmp -s "$case_dir/expected" "$work/.output"; then
  echo "output differs from $case_dir/expected:"
  diff <(od -An -c "$case_dir/expected") <(od -An -c "$work/.output") | head -40
  failed=1
fi
if [ -f "$case_dir/errors" ] && ! cmp -s "$case_dir/errors" "$work/.errors"; then
  echo "standard error differs from $case_dir/errors:"
  diff "$case_dir/errors" "$work/.errors" | head -20
  failed=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
