#!/usr/bin/env bash
# The C library against hyphpat hyphenate --tex: the same patterns, word
# lists, minimums and marks give the same bytes, line for line, on every
# bundled language and on lines that are no plain words.
#
# Usage: api_agreement.sh HYPHPAT HYPHENATE_WORDS DATA EXAMPLES
set -u
hyphpat=$(realpath "$1")
driver=$(realpath "$2")
data=$(realpath "$3")
examples=$(realpath "$4")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# compare PATTERNS EXCEPTIONS|- WORDS LEFT RIGHT MARK; WORDS may be gzipped.
compare() {
  local patterns=$1 exceptions=$2 words=$3 left=$4 right=$5 mark=$6
  local listed=()
  [ "$exceptions" != - ] && listed=(--exceptions="$exceptions")
  gzip -dcf "$words" >"$work/words"
  "$hyphpat" hyphenate --tex -p "$patterns" "${listed[@]}" --left="$left" --right="$right" \
    --mark="$mark" <"$work/words" >"$work/expected" || { echo "hyphpat failed on $words"; failed=1; }
  "$driver" "$patterns" "$exceptions" "$left" "$right" "$mark" <"$work/words" >"$work/got" ||
    { echo "the library's driver failed on $words"; failed=1; }
  if ! cmp -s "$work/expected" "$work/got"; then
    echo "${patterns##*/} on ${words##*/}, $left $right '$mark': the library differs"
    diff "$work/expected" "$work/got" | head -n 10
    failed=1
  fi
}

# Lines that are no plain words: letters behind other characters, an
# apostrophe, upper case, digits, invalid UTF-8, a CR of a CR LF, long
# runs of letters, an empty line.
odd=$work/odd-lines
{
  printf '  hyphenation, concatenation\n'
  printf "computer's\n"
  printf 'HYPHENATION\n'
  printf 'Hyphenation123\n'
  printf '\n'
  printf 'hyph\xffenation\n'
  printf 'hyphenation\xe2\x82\n'
  printf 'associate\r\n'
  printf '%s\n' "$(printf 'hyphenation%.0s' {1..20})"
  printf '\xc3\xa9l\xc3\xa9phant B\xc3\xa4renh\xc3\xb6hle\n'
  printf '...\n'
  printf 'a\n'
} >"$odd"

for minimums in "1 1" "2 3" "3 4" "0 999"; do
  compare "$data/en-us/hyphen.tex" - "$data/en-us/words.txt" $minimums -
done
compare "$data/en-us/hyphen.tex" - "$data/en-us-all/words.txt.gz" 2 3 -
# The tester's layout, its bundled file, is a list to TeX's rules.
compare "$examples/en-us/txhyphen.dat" - "$data/en-us/words.txt" 2 3 -
compare "$data/en-us/hyphen.tex" - "$odd" 2 3 -
compare "$data/en-us/hyphen.tex" - "$odd" 1 1 "<shy>"
compare "$data/libhyphen/hyph-en-us.pat.txt" "$data/libhyphen/hyph-en-us.hyp.txt" \
  "$data/en-us/words.txt" 2 3 "="
compare "$data/de/hyph-de-1996.pat.txt" - "$data/de/words.txt" 2 2 -
compare "$data/de/hyph-de-1996.pat.txt" - "$odd" 2 2 $'\xc2\xad'
compare "$data/fr/hyph-fr.pat.txt" - "$data/fr/words.txt" 2 3 -
compare "$data/bg/hyph-bg.pat.txt" - "$data/bg/words.txt" 2 2 -
compare "$data/uk/hyph-uk.pat.txt" - "$data/uk/words.txt" 2 2 -
compare "$data/hi/hyph-hi.pat.txt" - "$data/hi/words.txt" 1 1 -
[ "$failed" -eq 0 ] && echo "the library answers as hyphpat hyphenate --tex"
exit $failed
