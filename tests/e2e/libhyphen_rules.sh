#!/usr/bin/env bash
# hyphpat hyphenate --libhyphen on the small dictionaries of
# data/libhyphen-rules, each showing one of libhyphen's rules, against the
# answers libhyphen itself gave (made by tools/make-libhyphen-rules.sh):
# every word with every minimums kept there.
#
# usage: libhyphen_rules.sh HYPHPAT DATA
set -u
hyphpat=$(realpath "$1")
rules=$(realpath "$2")/libhyphen-rules
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
found=0
for answers in "$rules"/*.answers; do
  name=$(basename "$answers" .answers)
  cut -f 1 "$answers" | uniq >"$work/minimums"
  while IFS= read -r minimums; do
    found=$((found + 1))
    extra=()
    if [ "$minimums" != file ]; then
      read -r left right <<<"$minimums"
      extra=(--left="$left" --right="$right")
    fi
    awk -F '\t' -v m="$minimums" '$1 == m' "$answers" >"$work/cases"
    cut -f 2 "$work/cases" >"$work/words"
    cut -f 3 "$work/cases" >"$work/expected"
    if ! "$hyphpat" hyphenate --libhyphen -p "$rules/$name.dic" "${extra[@]}" \
      <"$work/words" >"$work/got" 2>"$work/errors"; then
      echo "$name ($minimums): hyphpat failed:"
      cat "$work/errors"
      failed=1
      continue
    fi
    if ! cmp -s "$work/got" "$work/expected"; then
      echo "$name ($minimums): hyphpat's answers (<) differ from libhyphen's (>):"
      diff "$work/got" "$work/expected" | head -n 20
      failed=1
    fi
  done <"$work/minimums"
done
if [ "$found" -eq 0 ]; then
  echo "no answers found in $rules"
  failed=1
fi
exit $failed
