#!/usr/bin/env bash
# TeX's layouts that hyphpat convert writes answer as what they were made
# from: the TeX source (--to=tex) loaded by INITEX gives TeX82's answers of
# the original, hyph-utf8's pair of lists (--to=hyph-utf8) loaded by LuaTeX
# gives LuaTeX's, and both, read back by hyphenate --tex, give the
# original's answers word for word.
#
# usage: tex_layouts.sh HYPHPAT DATA
set -u
hyphpat=$(realpath "$1")
data=$(realpath "$2")
tools=$data/tools
dict=/usr/share/dict

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# differs NAME EXPECTED GOT: says how GOT differs from EXPECTED, if it does.
differs() {
  if ! cmp -s "$2" "$3"; then
    echo "$1: differs (expected <, got >):"
    diff "$2" "$3" | head -n 20
    failed=1
    return 0
  fi
  return 1
}

# initex NAME PATTERNS EXCEPTIONS WORDS LEFT RIGHT EXPECTED [ENGINE]: INITEX
# (or ENGINE, LuaTeX, with the same driver) on the converted TeX source
# against EXPECTED, EXCEPTIONS "-" for none.
initex() {
  local name=$1 patterns=$2 exceptions=$3 words=$4 left=$5 right=$6 expected=$7
  local engine=${8:-INITEX} driver=$tools/tex82-answers.lua
  [ "$engine" = LuaTeX ] && driver=$work/luatex-ini-answers.lua
  local extra=()
  [ "$exceptions" != - ] && extra=(--exceptions="$exceptions")
  "$hyphpat" convert --to=tex "${extra[@]}" "$patterns" "$work/converted.tex" ||
    { echo "$name: convert failed"; failed=1; return; }
  texlua "$driver" "$work/converted.tex" "$words" "$left" "$right" "$work/initex" >/dev/null ||
    { echo "$name: $engine failed"; failed=1; return; }
  differs "$name, TeX source in $engine at $left and $right" "$expected" "$work/initex" ||
    echo "$name, TeX source in $engine at $left and $right: $(wc -l <"$words") words alike"
}

# read_back NAME PATTERNS EXCEPTIONS WORDS LEFT RIGHT: both layouts read by
# TeX's rules against the original, EXCEPTIONS "-" for none.
read_back() {
  local name=$1 patterns=$2 exceptions=$3 words=$4 left=$5 right=$6
  local extra=() minimums=(--left="$left" --right="$right")
  [ "$exceptions" != - ] && extra=(--exceptions="$exceptions")
  "$hyphpat" hyphenate --tex -p "$patterns" "${extra[@]}" "${minimums[@]}" <"$words" \
    >"$work/original" || { echo "$name: hyphenate failed"; failed=1; return; }
  "$hyphpat" convert --to=tex "${extra[@]}" "$patterns" "$work/converted.tex" &&
    "$hyphpat" convert --to=hyph-utf8 "${extra[@]}" "$patterns" "$work/converted.pat.txt" ||
    { echo "$name: convert failed"; failed=1; return; }
  "$hyphpat" hyphenate --tex -p "$work/converted.tex" "${minimums[@]}" <"$words" >"$work/tex"
  "$hyphpat" hyphenate --tex -p "$work/converted.pat.txt" \
    --exceptions="$work/converted.hyp.txt" "${minimums[@]}" <"$words" >"$work/lists"
  local alike=1
  differs "$name, --to=tex read back" "$work/original" "$work/tex" && alike=0
  differs "$name, --to=hyph-utf8 read back" "$work/original" "$work/lists" && alike=0
  [ $alike = 1 ] && echo "$name, both layouts read back: $(wc -l <"$words") words alike"
}

own=$data/libhyphen
for answers in "$data"/en-us/answers-*.txt; do
  minimums=${answers##*/answers-}
  minimums=${minimums%.txt}
  initex en-us "$data/en-us/hyphen.tex" - "$data/en-us/words.txt" "${minimums%-*}" \
    "${minimums#*-}" "$answers"
done
gzip -dc "$data/en-us-all/words.txt.gz" >"$work/all-words"
gzip -dc "$data/en-us-all/answers-2-3.txt.gz" >"$work/all-answers"
initex en-us-all "$data/en-us/hyphen.tex" - "$work/all-words" 2 3 "$work/all-answers"
# LuaTeX in its INITEX mode, through the same driver, gives TeX82's answers
# on these words with hyphen.tex (tests/data/README.md).
sed 's/"tex -ini /"luatex -ini /' "$tools/tex82-answers.lua" >"$work/luatex-ini-answers.lua"
grep -q '"luatex -ini ' "$work/luatex-ini-answers.lua" || { echo "no LuaTeX driver"; failed=1; }
initex en-us-all "$data/en-us/hyphen.tex" - "$work/all-words" 2 3 "$work/all-answers" LuaTeX
# hyph-utf8's English lists through INITEX against our rules on them.
"$hyphpat" hyphenate --tex -p "$own/hyph-en-us.pat.txt" --exceptions="$own/hyph-en-us.hyp.txt" \
  <"$data/en-us/words.txt" >"$work/ours"
initex hyph-en-us "$own/hyph-en-us.pat.txt" "$own/hyph-en-us.hyp.txt" "$data/en-us/words.txt" \
  2 3 "$work/ours"

# luatex NAME PATTERNS WORDS LEFT RIGHT EXPECTED: LuaTeX on the converted
# hyph-utf8 pair against EXPECTED.
luatex_lists() {
  local name=$1 patterns=$2 words=$3 left=$4 right=$5 expected=$6
  "$hyphpat" convert --to=hyph-utf8 "$patterns" "$work/lua.pat.txt" ||
    { echo "$name: convert failed"; failed=1; return; }
  bash "$tools/luatex-answers.sh" "$work/lua.pat.txt" "$words" "$left" "$right" "$work/luatex" \
    "$work/lua.hyp.txt" || { echo "$name: LuaTeX failed"; failed=1; return; }
  differs "$name, lists in LuaTeX at $left and $right" "$expected" "$work/luatex" ||
    echo "$name, lists in LuaTeX at $left and $right: $(wc -l <"$words") words alike"
}
luatex_lists de "$data/de/hyph-de-1996.pat.txt" "$data/de/words.txt" 2 2 \
  "$data/de/answers-2-2.txt"
luatex_lists fr "$data/fr/hyph-fr.pat.txt" "$data/fr/words.txt" 2 3 "$data/fr/answers-2-3.txt"
luatex_lists en-us-all "$data/en-us/hyphen.tex" "$work/all-words" 2 3 "$work/all-answers"

read_back en-us "$data/en-us/hyphen.tex" - "$dict/american-english" 2 3
read_back hyph-en-us "$own/hyph-en-us.pat.txt" "$own/hyph-en-us.hyp.txt" \
  "$dict/american-english" 2 3
read_back de "$data/de/hyph-de-1996.pat.txt" - "$dict/ngerman" 2 2
read_back fr "$data/fr/hyph-fr.pat.txt" - "$dict/french" 2 3
read_back nl "$own/hyph-nl.pat.txt" "$own/hyph-nl.hyp.txt" "$dict/dutch" 2 2
read_back bg "$data/bg/hyph-bg.pat.txt" - "$dict/bulgarian" 2 2
exit $failed
