#!/usr/bin/env bash
# Makes libhyphen's answers for the small dictionaries of libhyphen-rules/,
# each showing one of its rules: for NAME.dic (in its own charset) and the
# UTF-8 words of NAME.words, libhyphen (through the driver
# libhyphen_words.c, built here against libhyphen-dev) hyphenates each word
# with each minimums of NAME.minimums: "file" for hnj_hyphen_hyphenate2,
# "LEFT RIGHT" for hnj_hyphen_hyphenate3 with those and the compound
# minimums that libhyphen holds for the file.  NAME.answers gets a line
# "MINIMUMS<TAB>WORD<TAB>ANSWER" for each, ANSWER in UTF-8 as LibreOffice
# lays it out.
#
# usage: make-libhyphen-rules.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=$(dirname "$here")/libhyphen-rules
bash "$here/../../../scripts/install-deps.sh" libhyphen-dev gcc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/libhyphen_words" "$here/libhyphen_words.c" -lhyphen
driver=$work/libhyphen_words
for dic in "$out"/*.dic; do
  name=${dic%.dic}
  charset=$(head -n 1 "$dic" | cut -d $'\r' -f 1)
  [ "$charset" = UTF-8 ] || charset=ISO-8859-1
  iconv -f UTF-8 -t "$charset" "$name.words" >"$work/words"
  fields=$("$driver" -d "$dic" | head -n 1)
  compound_left=$(echo "$fields" | sed 's/.* clhmin \(-*[0-9]*\) .*/\1/')
  compound_right=$(echo "$fields" | sed 's/.* crhmin \(-*[0-9]*\) .*/\1/')
  : >"$name.answers.new"
  while read -r left right; do
    minimums=(-n)
    shown=file
    if [ "$left" != file ]; then
      minimums=(-n -3 "$left" "$right" "$compound_left" "$compound_right")
      shown="$left $right"
    fi
    "$driver" "${minimums[@]}" "$dic" <"$work/words" | iconv -f "$charset" -t UTF-8 >"$work/answers"
    paste "$name.words" "$work/answers" | sed "s/^/$shown\t/" >>"$name.answers.new"
  done <"$name.minimums"
  mv "$name.answers.new" "$name.answers"
done
