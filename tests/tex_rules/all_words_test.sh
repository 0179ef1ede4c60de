#!/usr/bin/env bash
# Every lower-case word of american-english hyphenated by TeX's rules with
# hyphen.tex, against TeX82's own answers (tests/data/en-us-all).
#   all_words_test.sh DRIVER DATA
set -euo pipefail
driver=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gzip -dc "$data/en-us-all/words.txt.gz" >"$work/words"
gzip -dc "$data/en-us-all/answers-2-3.txt.gz" >"$work/answers"
"$driver" "$data/en-us/hyphen.tex" 2 3 <"$work/words" >"$work/ours"
words=$(wc -l <"$work/words")
differ=$(diff "$work/ours" "$work/answers" | grep -c '^<' || true)
echo "$((words - differ)) of $words words as TeX82 hyphenates them"
[ "$words" -gt 60000 ] && [ "$differ" -eq 0 ]
