#!/usr/bin/env bash
# hyphpat's outputs on a real file system: a link planted where a temporary
# might go is never written through, a name as long as the system allows is
# written, and two runs writing one output at once each leave one run's
# whole file there, never a mixture, with no temporary left.
#
# Usage: output_files.sh HYPHPAT EXAMPLES
set -euo pipefail
hyphpat=$1
patterns=$(cd "$2" && pwd)/en-us/txhyphen.dat
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
fail() { echo "output files: $*"; exit 1; }

# Two inputs whose outputs differ at every length.
cp "$patterns" long.dat
head -c 4000 "$patterns" | sed '$d' >short.dat
"$hyphpat" convert --to=tex long.dat long.tex
"$hyphpat" convert --to=tex short.dat short.tex
cmp -s long.tex short.tex && fail "the two inputs give the same output"

# A link at the name the temporary once had, and one to a file beside it.
echo precious >victim
ln -s victim out.tex.hyphpat-partial
ln -s victim .hyphpat-partial
"$hyphpat" convert --to=tex long.dat out.tex
[ "$(cat victim)" = precious ] || fail "the file behind a link was written"
[ -L out.tex.hyphpat-partial ] && [ -L .hyphpat-partial ] || fail "a planted link is gone"
[ ! -L out.tex ] && cmp -s out.tex long.tex || fail "out.tex is not the whole output"
rm out.tex out.tex.hyphpat-partial .hyphpat-partial victim

# A name of 250 bytes, and a pair whose longer name is 255.
long_name=$(printf 'n%.0s' {1..250})
"$hyphpat" convert --to=tex long.dat "$long_name" || fail "a 250-byte name cannot be written"
cmp -s "$long_name" long.tex || fail "the 250-byte name does not hold the output"
"$hyphpat" convert --to=hyph-utf8 long.dat "${long_name:0:247}.pat.txt" ||
  fail "a 255-byte pair cannot be written"
[ -f "${long_name:0:247}.hyp.txt" ] || fail "the 255-byte pair's exceptions are missing"
rm -f n*

# Two runs at once, twenty times over.
for try in $(seq 20); do
  "$hyphpat" convert --to=tex long.dat shared.tex &
  first=$!
  "$hyphpat" convert --to=tex short.dat shared.tex &
  second=$!
  wait "$first" || fail "try $try: the first run failed"
  wait "$second" || fail "try $try: the second run failed"
  cmp -s shared.tex long.tex || cmp -s shared.tex short.tex ||
    fail "try $try: shared.tex holds neither run's whole output"
done
left=$(find . -name '.hyphpat-*')
[ -z "$left" ] || fail "temporaries are left: $left"
