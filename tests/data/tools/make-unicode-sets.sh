#!/usr/bin/env bash
# Makes the word lists and LuaTeX's answers of the sets whose words hold letters their patterns
# never mention (Italian, Spanish, Bulgarian, Hindi, Ukrainian), with every Unicode letter and
# mark a letter, as a Unicode TeX format has them.
# usage: make-unicode-sets.sh [HYPH_UTF8]   (HYPH_UTF8: hyph-utf8's patterns folder, the one that
#   holds txt/ and tex/; default: TeX Live's, as make-all.sh installs it)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
data=$(dirname "$tools")
hyph_utf8=${1:-/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns}
cd "$data"
# SET  DICTIONARY  WORD-LIST PACKAGE  LEFT RIGHT (the minimums of hyph-utf8's loader)  FOLDER (of
# the patterns: the set's own, or libhyphen/, whose copies the peers of convert share)
while read -r set dictionary package left right folder; do
  mkdir -p "$set"
  patterns=$folder/hyph-$set.pat.txt
  if [ "$folder" = "$set" ]; then
    cp "$hyph_utf8/txt/hyph-$set.pat.txt" "$set/"
    # The copyright and licence: the comment lines in front of the loader's first command (the
    # Bulgarian one, kept for the Windows console session, is there already).
    [ -f "$set/hyph-$set.LICENCE.txt" ] ||
      awk '!/^%/ { exit } { print }' "$hyph_utf8/tex/hyph-$set.tex" >"$set/hyph-$set.LICENCE.txt"
  fi
  if [ "$package" = hunspell-hi ]; then
    # The copyright of all LibreOffice dictionaries: its head, the Hindi dictionary's
    # paragraph, and the text of the licence that paragraph names.
    awk -v RS= -v ORS='\n\n' 'NR == 1 || /^Files: dictionaries\/hi_IN\// ||
      /^License: GPL-2\+\n/' "/usr/share/doc/$package/copyright" >"$set/$package-copyright.txt"
  else
    cp "/usr/share/doc/$package/copyright" "$set/$package-copyright.txt"
  fi
  texlua "$tools/select-words-unicode.lua" "$set" "$dictionary" "$patterns" "$set/words.txt"
  # LuaTeX leaves a word that holds its \exhyphenchar ("-") unhyphenated; with none, a "-" is
  # a letter of the Ukrainian patterns as any other.
  ANSWERS_ALL_LETTERS=1 ANSWERS_EXHYPHENCHAR=-1 bash "$tools/luatex-answers.sh" \
    "$patterns" "$set/words.txt" "$left" "$right" "$set/answers-$left-$right.txt"
done <<'SETS'
it /usr/share/dict/italian witalian 2 2 libhyphen
es /usr/share/dict/spanish wspanish 2 2 libhyphen
bg /usr/share/dict/bulgarian wbulgarian 2 2 bg
hi /usr/share/hunspell/hi_IN.dic hunspell-hi 1 1 hi
uk /usr/share/dict/ukrainian wukrainian 2 2 uk
SETS
