#!/usr/bin/env bash
# hyphpat hyphenate --tex against the answers that TeX82 and LuaTeX gave for
# real words (tests/data, see its README): every word list with every pair
# of minimums it was hyphenated with, each compared line for line.
set -u
hyphpat=$(realpath "$1")
data=$(realpath "$2")

failed=0
# compare NAME PATTERNS WORDS ANSWERS LEFT RIGHT, where WORDS and ANSWERS
# may be gzip-compressed.
compare() {
  local name=$1 patterns=$2 words=$3 answers=$4 left=$5 right=$6
  local got
  got=$(gzip -dcf "$words" | "$hyphpat" hyphenate --tex -p "$patterns" --left="$left" \
    --right="$right"; echo "status $?")
  if ! diff <(gzip -dcf "$answers"; echo "status 0") <(echo "$got") >"$work/diff"; then
    echo "$name, minimums $left and $right: differs from $answers"
    head -n 20 "$work/diff"
    failed=1
  fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for answers in "$data"/en-us/answers-*.txt; do
  minimums=${answers##*/answers-}
  minimums=${minimums%.txt}
  compare en-us "$data/en-us/hyphen.tex" "$data/en-us/words.txt" "$answers" \
    "${minimums%-*}" "${minimums#*-}"
done
compare en-us-all "$data/en-us/hyphen.tex" "$data/en-us-all/words.txt.gz" \
  "$data/en-us-all/answers-2-3.txt.gz" 2 3
compare de "$data/de/hyph-de-1996.pat.txt" "$data/de/words.txt" "$data/de/answers-2-2.txt" 2 2
compare fr "$data/fr/hyph-fr.pat.txt" "$data/fr/words.txt" "$data/fr/answers-2-3.txt" 2 3
exit $failed
