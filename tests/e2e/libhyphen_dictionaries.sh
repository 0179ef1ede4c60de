#!/usr/bin/env bash
# hyphpat hyphenate --libhyphen on Debian's hyphen-* dictionaries, against
# the answers libhyphen itself gave for a sample of a word list of each
# language (tests/data/libhyphen-dic, made by make-libhyphen-sets.sh):
# with the file's own minimums, and with --left=2 --right=3.
#
# usage: libhyphen_dictionaries.sh HYPHPAT DATA
set -u
hyphpat=$(realpath "$1")
sets=$(realpath "$2")/libhyphen-dic
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
found=0
for dir in "$sets"/*/; do
  name=$(basename "$dir")
  dic=$(ls "$dir"hyph_*.dic.gz)
  gzip -dc "$dic" >"$work/dictionary.dic"
  gzip -dc "$dir/words.txt.gz" >"$work/words"
  count=$(wc -l <"$work/words")
  for minimums in file 2-3; do
    extra=()
    [ "$minimums" = 2-3 ] && extra=(--left=2 --right=3)
    found=$((found + 1))
    gzip -dc "$dir/answers-$minimums.txt.gz" >"$work/expected"
    if ! "$hyphpat" hyphenate --libhyphen -p "$work/dictionary.dic" "${extra[@]}" \
      <"$work/words" >"$work/got"; then
      echo "$name ($minimums): hyphpat failed"
      failed=1
      continue
    fi
    differ=$(diff "$work/got" "$work/expected" | grep -c '^<')
    if [ "$differ" -ne 0 ] || ! cmp -s "$work/got" "$work/expected"; then
      echo "$name ($minimums): $differ of $count words differ from libhyphen's (hyphpat <, libhyphen >):"
      diff "$work/got" "$work/expected" | head -n 10
      failed=1
    else
      echo "$name ($minimums minimums): $count words alike"
    fi
  done
done
if [ "$found" -lt 28 ]; then
  echo "only $found sets found in $sets"
  failed=1
fi
exit $failed
