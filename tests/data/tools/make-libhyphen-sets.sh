#!/usr/bin/env bash
# Makes the sets of libhyphen-dic/ again: for each of Debian's hyphen-*
# dictionaries, a gzipped copy of the .dic with its package's copyright, a
# sample of a word list of the language and libhyphen's answers for it (by
# the driver libhyphen_words.c, built here against libhyphen-dev), with
# the file's own minimums and with 2 and 3.
#
# usage: make-libhyphen-sets.sh [COUNT]   (COUNT words a set, default 3000)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=$(dirname "$here")
out=$data/libhyphen-dic
count=${1:-3000}
bash "$data/../../scripts/install-deps.sh" libhyphen-dev gcc gzip hyphen-de hyphen-hu hyphen-fr \
  hyphen-it hyphen-es hyphen-nl hyphen-da hyphen-en-us hyphen-pl hyphen-ca hyphen-pt-br hyphen-no \
  hyphen-ru hyphen-cs wngerman wfrench witalian wspanish wdutch wdanish wamerican wpolish wcatalan \
  wbrazilian wnorwegian hunspell-hu hunspell-ru hunspell-cs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gcc -O2 -o "$work/libhyphen_words" "$here/libhyphen_words.c" -lhyphen

# A package's copyright; of LibreOffice's collection (one file for all its
# dictionaries) the head, the paragraphs of the file NAME and the licences
# they name.
copyright_of() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
paragraphs = text.split("\n\n")
if not paragraphs[0].startswith("Format:") or len(text) < 60000:
    sys.stdout.write(text)
    sys.exit()
name = sys.argv[2]
folder = {"hyph_nb_NO.dic": "no", "hyph_fr.dic": "fr_FR", "hyph_ca_ES.dic": "ca",
          "hyph_de_DE.dic": "de", "hyph_es_ES.dic": "es"}.get(
    name, name[5:-4] if name.startswith("hyph_") else name[:-4])
kept = [paragraphs[0]]
names = set()
for p in paragraphs[1:]:
    files = re.match(r"Files: (.*)", p)
    if files and (name in files.group(1) or "/%s/" % folder in files.group(1)):
        kept.append(p)
        for licence in re.findall(r"^License: (.*)$", p, re.M):
            names.update(n.strip() for n in licence.split(" or "))
for p in paragraphs[1:]:
    head = re.match(r"License: (.*)", p)
    if head and head.group(1).strip() in names:
        kept.append(p)
sys.stdout.write("\n\n".join(kept) + "\n")
PY
}

# NAME DICTIONARY PACKAGE LIST CHARSET (Python's name for it)
sets="de hyph_de_DE.dic hyphen-de /usr/share/dict/ngerman latin-1
hu hyph_hu_HU.dic hyphen-hu /usr/share/hunspell/hu_HU.dic utf-8
fr hyph_fr.dic hyphen-fr /usr/share/dict/french utf-8
it hyph_it_IT.dic hyphen-it /usr/share/dict/italian utf-8
es hyph_es_ES.dic hyphen-es /usr/share/dict/spanish utf-8
nl hyph_nl_NL.dic hyphen-nl /usr/share/dict/dutch latin-1
da hyph_da_DK.dic hyphen-da /usr/share/dict/danish latin-1
en-us hyph_en_US.dic hyphen-en-us /usr/share/dict/american-english utf-8
pl hyph_pl_PL.dic hyphen-pl /usr/share/dict/polish iso8859-2
ca hyph_ca_ES.dic hyphen-ca /usr/share/dict/catalan utf-8
pt-br hyph_pt_BR.dic hyphen-pt-br /usr/share/dict/brazilian utf-8
no hyph_nb_NO.dic hyphen-no /usr/share/dict/bokmaal latin-1
ru hyph_ru_RU.dic hyphen-ru /usr/share/hunspell/ru_RU.dic koi8-r
cs hyph_cs_CZ.dic hyphen-cs /usr/share/hunspell/cs_CZ.dic iso8859-2"

while read -r name dic package list charset; do
  dir=$out/$name
  mkdir -p "$dir"
  gzip -9 -n <"/usr/share/hyphen/$dic" >"$dir/$dic.gz"
  copyright_of "/usr/share/doc/$package/copyright" "$dic" >"$dir/$package-copyright.txt"
  listpackage=$(dpkg -S "$(readlink -f "$list")" | cut -d: -f1)
  copyright_of "/usr/share/doc/$listpackage/copyright" "$(basename "$list")" \
    >"$dir/$listpackage-copyright.txt"
  # The list's words, a hunspell stem without its flags, lower case, each
  # once, those the dictionary's charset holds; ordered by the MD5 of
  # "libhyphen-1:NAME:WORD" and the first COUNT taken, in the list's order.
  /usr/bin/python3 - "$list" "$name" "$charset" "$count" >"$dir/words.txt" <<'PY'
import hashlib, sys
path, name, charset, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
hunspell = path.endswith(".dic")
seen, words = set(), []
with open(path, "rb") as lines:
    for number, raw in enumerate(lines):
        try:
            line = raw.decode("utf-8").lstrip("\ufeff").rstrip("\r\n")
        except UnicodeDecodeError:
            continue
        if hunspell:
            if number == 0:
                continue
            line = line.split("/")[0].split("\t")[0]
        word = line.strip().lower()
        if not word or " " in word or word in seen:
            continue
        try:
            word.encode(charset)
        except UnicodeEncodeError:
            continue
        seen.add(word)
        words.append(word)
key = lambda w: hashlib.md5(("libhyphen-1:%s:%s" % (name, w)).encode()).hexdigest()
chosen = set(sorted(words, key=key)[:count])
sys.stdout.write("".join(w + "\n" for w in words if w in chosen))
PY
  read -r left right < <("$work/libhyphen_words" -d "/usr/share/hyphen/$dic" |
    awk 'NR == 1 { print $8, $10 }')
  /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode("utf-8").encode(sys.argv[1]))' \
    "$charset" <"$dir/words.txt" >"$work/words"
  answers() {
    "$work/libhyphen_words" -n "$@" "/usr/share/hyphen/$dic" <"$work/words" |
      /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode(sys.argv[1]).encode("utf-8"))' "$charset"
  }
  answers | gzip -9 -n >"$dir/answers-file.txt.gz"
  answers -3 2 3 "$left" "$right" | gzip -9 -n >"$dir/answers-2-3.txt.gz"
  echo "$name: $(wc -l <"$dir/words.txt") words, compound minimums $left and $right"
  gzip -9 -n -f "$dir/words.txt"
done <<<"$sets"
