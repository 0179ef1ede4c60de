#!/usr/bin/env bash
# Makes the answers of libhyphen-cases/ again: for each small NAME.dic
# there, libhyphen's hyphenation of each line of NAME.words (UTF-8, put into
# the file's charset by iconv and back) with the file's own minimums, by the
# driver libhyphen_words.c built here against libhyphen-dev, into
# NAME.answers.
#
# usage: make-libhyphen-cases.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cases=$(dirname "$here")/libhyphen-cases
bash "$here/../../../scripts/install-deps.sh" libhyphen-dev gcc libc-bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/libhyphen_words" "$here/libhyphen_words.c" -lhyphen
for dic in "$cases"/*.dic; do
  name=${dic%.dic}
  charset=$(head -n 1 "$dic" | tr -d '\r')
  case $charset in
    ISO8859-*) charset=ISO-8859-${charset#ISO8859-} ;;
    microsoft-cp*) charset=CP${charset#microsoft-cp} ;;
  esac
  iconv -f UTF-8 -t "$charset" "$name.words" >"$work/words"
  "$work/libhyphen_words" -n "$dic" <"$work/words" >"$work/answers"
  iconv -f "$charset" -t UTF-8 "$work/answers" >"$name.answers"
done
