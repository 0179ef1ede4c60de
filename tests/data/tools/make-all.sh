#!/usr/bin/env bash
# Makes every word list and every answer file under tests/data again, with TeX82 and LuaTeX.
# usage: bash tests/data/tools/make-all.sh   (from anywhere; needs root to install what is missing)
set -euo pipefail
tools=$(cd "$(dirname "$0")" && pwd)
data=$(dirname "$tools")
root=$(cd "$data/../.." && pwd)
bash "$root/scripts/install-deps.sh" texlive-binaries texlive-base texlive-lang-german \
  texlive-lang-french texlive-lang-italian texlive-lang-spanish texlive-lang-cyrillic \
  texlive-lang-other wamerican wngerman wfrench witalian wspanish wbulgarian wukrainian \
  hunspell-hi unicode-data gzip
tex --version | head -n 1
luatex --version | head -n 1
cd "$data"
hyph_utf8=/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns

# US English: TeX82 with plain TeX's hyphen.tex, at several minimums.
texlua "$tools/select-words.lua" en-us /usr/share/dict/american-english en-us/words.txt
for minimums in "2 3" "1 1" "3 4" "2 2"; do
  set -- $minimums
  texlua "$tools/tex82-answers.lua" en-us/hyphen.tex en-us/words.txt "$1" "$2" \
    "en-us/answers-$1-$2.txt"
done

# Every lower-case word of the US English list, at plain TeX's minimums, compressed.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
texlua "$tools/select-words.lua" en-us-all /usr/share/dict/american-english "$work/words.txt"
texlua "$tools/tex82-answers.lua" en-us/hyphen.tex "$work/words.txt" 2 3 "$work/answers-2-3.txt"
gzip -9 -n -c "$work/words.txt" >en-us-all/words.txt.gz
gzip -9 -n -c "$work/answers-2-3.txt" >en-us-all/answers-2-3.txt.gz
cp /usr/share/doc/wamerican/copyright en-us/wamerican-copyright.txt

# German (reformed spelling) and French: LuaTeX with the hyph-utf8 patterns.
cp "$hyph_utf8/txt/hyph-de-1996.pat.txt" de/
cp "$hyph_utf8/txt/hyph-fr.pat.txt" fr/
sed -n '1,/^% =====/p' "$hyph_utf8/tex/hyph-de-1996.tex" >de/hyph-de-1996.LICENCE.txt
sed -n '1,/^% =====/p' "$hyph_utf8/tex/hyph-fr.tex" >fr/hyph-fr.LICENCE.txt
cp /usr/share/doc/wngerman/copyright de/wngerman-copyright.txt
cp /usr/share/doc/wfrench/copyright fr/wfrench-copyright.txt
texlua "$tools/select-words.lua" de /usr/share/dict/ngerman de/words.txt de/hyph-de-1996.pat.txt
texlua "$tools/select-words.lua" fr /usr/share/dict/french fr/words.txt fr/hyph-fr.pat.txt
bash "$tools/luatex-answers.sh" de/hyph-de-1996.pat.txt de/words.txt 2 2 de/answers-2-2.txt
bash "$tools/luatex-answers.sh" fr/hyph-fr.pat.txt fr/words.txt 2 3 fr/answers-2-3.txt

# Italian, Spanish, Bulgarian, Hindi, Ukrainian: LuaTeX with every Unicode letter and mark a
# letter, on words that hold letters of no pattern too.
bash "$tools/make-unicode-sets.sh" "$hyph_utf8"
