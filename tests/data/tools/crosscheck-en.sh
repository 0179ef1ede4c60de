#!/usr/bin/env bash
# Asks LuaTeX for the US English sets too and prints where it differs from TeX82's answers.
# usage: bash tests/data/tools/crosscheck-en.sh   (after make-all.sh; changes no file)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
data=$(dirname "$tools")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# hyphen.tex's two lists, in the layout of hyph-utf8's .pat.txt and .hyp.txt.
awk -v pat="$work/en.pat.txt" -v hyp="$work/en.hyp.txt" '
  /^\\patterns\{/ { list = pat; next }
  /^\\hyphenation\{/ { list = hyp; next }
  /^\}/ { list = ""; next }
  list != "" { print > list }' "$data/en-us/hyphen.tex"
for minimums in "2 3" "1 1" "3 4" "2 2"; do
  set -- $minimums
  bash "$tools/luatex-answers.sh" "$work/en.pat.txt" "$data/en-us/words.txt" "$1" "$2" \
    "$work/luatex.txt" "$work/en.hyp.txt" 2>/dev/null
  echo "en-us at ($1,$2): word, TeX82, LuaTeX where they differ"
  paste "$data/en-us/words.txt" "$data/en-us/answers-$1-$2.txt" "$work/luatex.txt" |
    awk -F '\t' '$2 != $3 { print "  " $1 "  " $2 "  " $3 }'
done
gzip -dc "$data/en-us-all/words.txt.gz" >"$work/all.txt"
bash "$tools/luatex-answers.sh" "$work/en.pat.txt" "$work/all.txt" 2 3 "$work/luatex.txt" \
  "$work/en.hyp.txt" 2>/dev/null
echo "en-us-all at (2,3): $(gzip -dc "$data/en-us-all/answers-2-3.txt.gz" |
  cmp -s - "$work/luatex.txt" && echo same || echo DIFFERENT)"
