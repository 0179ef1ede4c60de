#!/usr/bin/env bash
# Runs one golden case: hyphtest in a fresh folder, with the case's input
# piped in, compared byte for byte with the expected output and exit status.
#
# A case folder holds:
#   files/     copied into the run's folder (the pattern file, under any name)
#   setup      optional; run in that folder to make larger or odd files;
#              $EXAMPLES names the bundled examples
#   input      the piped standard input (none: empty input)
#   expected   the exact output
#   status     the exit status
set -u
binary=$1
case_dir=$2
export EXAMPLES=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -d "$case_dir/files" ] && cp -R "$case_dir/files/." "$work/"
if [ -f "$case_dir/setup" ]; then
  (cd "$work" && bash "$case_dir/setup") || { echo "setup failed"; exit 1; }
fi
input=/dev/null
[ -f "$case_dir/input" ] && input=$case_dir/input

(cd "$work" && timeout 20 "$binary" <"$input" >"$work/.output")
status=$?
expected_status=$(cat "$case_dir/status")

failed=0
if ! cmp -s "$case_dir/expected" "$work/.output"; then
  echo "output differs from $case_dir/expected:"
  diff <(od -An -c "$case_dir/expected") <(od -An -c "$work/.output") | head -40
  failed=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"
  failed=1
fi
exit $failed
