#!/usr/bin/env bash
# Runs hyphpat generate on one case of tests/data/patgen and compares what
# it writes with what patgen wrote for the same input: the patterns, the
# pattmp.N list and the report, byte for byte.
#
# Usage: generate_cases.sh HYPHPAT DATA CASE [JOBS]
#
# A case folder holds params (patgen's answers, given as --params), the
# words (words.dic, or words-from naming a file of DATA, gzipped or not),
# and when there: start.pat (-p), ours.args (more arguments, one a line,
# @CASE@ for the folder), score ("L R": score --tex of the patterns made
# must give the report's last totals), same-patterns (the words beyond
# patgen change only its count of hopeless patterns), patterns-only
# (patgen answered for parts of the list: only the patterns and the last
# line are compared).  patgen's answers: expected.pat,
# expected-pattmp.N (or .gz) and expected.report.  Where patgen was not
# asked for its list, it printed no last totals, and the report is
# compared up to them.
set -u
HYPHPAT=$(realpath "$1")
DATA=$(realpath "$2")
case_dir=$(realpath "$3")
jobs=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -f "$case_dir/words-from" ]; then
  words=$DATA/$(cat "$case_dir/words-from")
  case $words in *.gz) gzip -dc "$words" >"$work/words.dic"; words=$work/words.dic ;; esac
else
  words=$case_dir/words.dic
fi
args=(generate)
if [ -f "$case_dir/ours.args" ]; then
  while IFS= read -r line; do args+=("${line//@CASE@/$case_dir}"); done <"$case_dir/ours.args"
fi
[ -f "$case_dir/start.pat" ] && args+=(-p "$case_dir/start.pat")
[ -n "$jobs" ] && args+=("--jobs=$jobs")
args+=("--params=$case_dir/params" -o out.pat "$words")

(cd "$work" && "$HYPHPAT" "${args[@]}" 2>report)
status=$?
failed=0
[ $status -eq 0 ] || { echo "exit status $status"; cat "$work/report"; failed=1; }
cmp "$case_dir/expected.pat" "$work/out.pat" || failed=1
# The report ends with hyphpat's own line of what it wrote; the rest is
# patgen's.
patterns=$(wc -l <"$case_dir/expected.pat")
written="hyphpat generate: $patterns pattern$([ "$patterns" = 1 ] || echo s) written to out.pat"
for expected in "$case_dir"/expected-pattmp.*; do
  [ -e "$expected" ] || continue
  name=${expected##*/expected-}
  written+=", the list to ${name%.gz}"
done
last=$(tail -n 1 "$work/report")
if [ "$last" != "$written" ]; then
  echo "last report line '$last', not '$written'"; failed=1
fi
sed -i '$d' "$work/report"
for expected in "$case_dir"/expected-pattmp.*; do
  [ -e "$expected" ] || continue
  name=${expected##*/expected-}
  case $name in
    *.gz) gzip -dc "$expected" | cmp - "$work/${name%.gz}" || failed=1 ;;
    *) cmp "$expected" "$work/$name" || failed=1 ;;
  esac
done
if [ -f "$case_dir/patterns-only" ]; then
  exit $failed
fi
if [ -f "$case_dir/same-patterns" ]; then
  hopeless='s/ and [0-9]* bad patterns added/ and some bad patterns added/'
  sed "$hopeless" "$case_dir/expected.report" >"$work/expected.report"
  sed -i "$hopeless" "$work/report"
  case_dir_report=$work/expected.report
else
  case_dir_report=$case_dir/expected.report
fi
if ls "$case_dir"/expected-pattmp.* >/dev/null 2>&1; then
  if ! cmp -s "$case_dir_report" "$work/report"; then
    echo "report differs:"; diff "$case_dir_report" "$work/report" | head -20; failed=1
  fi
else
  size=$(wc -c <"$case_dir_report")
  rest=$(tail -c +$((size + 1)) "$work/report" | grep -c -v -E '^[0-9]+ good, [0-9]+ bad, [0-9]+ missed$|^[0-9.]+ %, [0-9.]+ %, [0-9.]+ %$')
  if ! cmp -s -n "$size" "$case_dir_report" "$work/report" || [ "$rest" != 0 ]; then
    echo "report differs:"; diff "$case_dir_report" "$work/report" | head -20; failed=1
  fi
fi
if [ -f "$case_dir/score" ]; then
  read -r left right <"$case_dir/score"
  scored=$("$HYPHPAT" score --tex --left="$left" --right="$right" -p "$work/out.pat" "$words" | head -1)
  generated=$(grep -E '^[0-9]+ good, [0-9]+ bad, [0-9]+ missed$' "$work/report" | tail -1)
  if [ "$scored" != "$generated" ]; then
    echo "score gives '$scored', generate '$generated'"; failed=1
  fi
fi
exit $failed
