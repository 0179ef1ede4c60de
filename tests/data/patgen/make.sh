#!/usr/bin/env bash
# Makes the inputs of each generation case again and patgen's answers for
# them: its patterns, its pattmp.N list and its report, without its banner,
# prompts and the figures of its own tables.  Run from anywhere; it needs
# patgen (texlive-binaries), python3 and gzip.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data=$(cd "$here/.." && pwd)
bash "$here/../../../scripts/install-deps.sh" texlive-binaries python3 gzip
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zcat "$data/en-us-all/answers-2-3.txt.gz" >"$work/en.dic"

# patgen's transcript as hyphpat generate reports it.
report_of() {
  sed -e 's/^hyph_start, hyph_finish: //' -e 's/pat_start, pat_finish: //g' \
    -e 's/good weight, bad weight, threshold: //g' -e 's/^hyphenate word list? //' \
    -e 's/^left_hyphen_min, right_hyphen_min: //' "$1" |
    grep -v -E -e '^This is PATGEN' -e '^pattern trie has' -e 'nodes in count trie' \
      -e 'outputs deleted' -e '^([0-9]+K )* $' -e '^$' || true
}

# Runs patgen on a case: its words (words.dic, or the file words-from names
# in the data folder), start.pat and patgen.tr when there, params on
# standard input; keeps what it wrote.
answer() {
  local case=$here/$1 run=$work/run-$1 words
  rm -rf "$run" && mkdir -p "$run"
  if [ -f "$case/words-from" ]; then
    words=$data/$(cat "$case/words-from")
    case $words in *.gz) zcat "$words" >"$run/words.dic"; words=$run/words.dic ;; esac
  else
    words=$case/words.dic
  fi
  local patterns=/dev/null translate=/dev/null
  [ -f "$case/start.pat" ] && patterns=$case/start.pat
  [ -f "$case/patgen.tr" ] && translate=$case/patgen.tr
  (cd "$run" && patgen "$words" "$patterns" out.pat "$translate" <"$case/params" >log 2>&1) ||
    { echo "patgen failed on $1"; cat "$run/log"; exit 1; }
  cp "$run/out.pat" "$case/expected.pat"
  report_of "$run/log" >"$case/expected.report"
  rm -f "$case"/expected-pattmp.*
  for list in "$run"/pattmp.*; do
    [ -e "$list" ] || continue
    if [ "$(stat -c %s "$list")" -gt 100000 ]; then
      gzip -9 -n -c "$list" >"$case/expected-$(basename "$list").gz"
    else
      cp "$list" "$case/expected-$(basename "$list")"
    fi
  done
}

# The inputs made from the test data, each case's own.
python3 - "$here" "$data" "$work/en.dic" <<'PY'
import sys, os, gzip, unicodedata
here, data, en = sys.argv[1], sys.argv[2], sys.argv[3]
english = open(en, encoding='ascii').read().split('\n')[:-1]
def put(case, name, text):
    os.makedirs(os.path.join(here, case), exist_ok=True)
    with open(os.path.join(here, case, name), 'w', encoding='utf-8', newline='\n') as f:
        f.write(text)

# Every fourth English word, with word weights (sticky) and gap weights.
lines = []
for k, word in enumerate(english[::4]):
    if k % 97 == 0:
        lines.append(str(k % 10))
    if k % 13 == 0 and len(word) > 3:
        word = word[:2] + str(k % 9 + 1) + word[2:]
    if k % 31 == 0:
        word = word.upper()
    lines.append(word)
put('weights', 'words.dic', '\n'.join(lines) + '\n')

# Every eighth English word, and then words beyond patgen's 48 letters at
# weight 0: they change no pattern.
sample = english[1::8]
put('starting-patterns', 'words.dic', '\n'.join(sample) + '\n')
few = english[3::32]
put('long-words', 'patgen-part.dic', '\n'.join(few) + '\n')
long = ['-'.join(english[k:k + 12]) for k in range(100, 2000, 97)]
put('long-words', 'words.dic', '\n'.join(few) + '\n0' + '\n'.join(long) + '\n')

# German in UTF-8: patgen gets a translate file of the same letters in
# the same order (code point of the lower case), each with its upper case.
german = open(os.path.join(data, 'de', 'answers-2-2.txt'), encoding='utf-8').read()
letters = sorted({c.lower() for c in german if c not in '-\n'})
forms = {l: sorted({c for c in german if c not in '-\n' and c.lower() == l} - {l}) for l in letters}
lines = [' 2 2']
for l in letters:
    upper = l.upper() if len(l.upper()) == 1 else None
    reps = [l] + [u for u in ([upper] if upper and upper != l else []) + forms[l] if u != l]
    reps = list(dict.fromkeys(reps))
    lines.append(' ' + ' '.join(reps) + ' ')
put('german-utf8', 'patgen.tr', '\n'.join(lines) + '\n')

# Hyphens of the list too near a word's edge for the minimums, and words
# shorter than both minimums: patgen counts neither, and score --tex of its
# patterns must count as it does (two-byte letters count as one).
near_edges = ['e-mail', 'ko-bie-ta', 'za-ba-wa', 'a-le', 'żół-ty', 'ża-ba', 'o-ko', 'ró-ża',
              'zie-lo-ny', 'a-ku-ku', 'mi-ło-ść', 'u-ro-dzi-ny', 'pszczo-ła', 'ję-zyk',
              'a-ni-o-ł', 'dą-b', 'o-k', 'ba-ba', 'ka-ła-mą-ca', 'i-gła', 'bu-ł-ka', 'e-e-e']
for case, left, right in (('minimums', 2, 2), ('minimums-3-1', 3, 1)):
    put(case, 'words.dic', '\n'.join(near_edges) + '\n')
    own = sorted({c for word in near_edges for c in word if c.isalpha()})
    put(case, 'patgen.tr', ' %d %d\n' % (left, right) + ''.join(' %s %s \n' % (l, l.upper()) for l in own))
    put(case, 'ours.args', '--left=%d\n--right=%d\n' % (left, right))
    put(case, 'score', '%d %d\n' % (left, right))

# Weight digits in front of the words and on lines of their own: patgen's
# list shows a word's weight whenever a digit changed it since the word
# written before, even when a later one changed it back.
put('weight-digits', 'words.dic', '\n'.join([
    '21ab-cd-ef', '3ab-cd-ef', '2', '3gh-ij-kl', '11ab-cd', '2ab-cd', '12ef-gh', '2ab-cd', '1', '2',
    'ef-gh', '3ab-cd', '33gh-ij', '0', '4', '4kl-mn', 'ab2-cd-ef', '5a', '9', '5mn-op-qr', '7',
    '-7ab-cd', '77', 'gh-i3j-kl', '12', '21', 'cd-ef-gh', '1', 'k']) + '\n')

# The tiny, the empty and the weights' list: their own letters for patgen too.
for case in ('tiny', 'empty', 'weight-digits'):
    text = open(os.path.join(here, case, 'words.dic'), encoding='utf-8').read()
    own = sorted({c.lower() for c in text if c.isalpha()})
    put(case, 'patgen.tr', ' 2 3\n' + ''.join(' %s %s \n' % (l, l.upper()) for l in own))

# 312 letters: the English words in 12 copies, each over 26 letters of its
# own (CJK ideographs from U+4E00 on), so that a code takes 9 bits and a
# candidate of 8 letters straddles two words of its packed key.  patgen
# takes at most 254 letters, so it answers for copies 1-6 and 7-12 apart,
# each with a translate file of its 156 letters: no pattern holds letters
# of two copies, and the patterns of the whole are those of the two halves
# in code order.
sample = english[5::64]
def shifted(word, copy):
    return ''.join(c if c == '-' else chr(0x4E00 + 26 * copy + ord(c) - ord('a')) for c in word)
halves = [[shifted(w, c) for c in range(6 * h, 6 * h + 6) for w in sample] for h in (0, 1)]
os.makedirs(os.path.join(here, 'letters-312'), exist_ok=True)
with open(os.path.join(here, 'letters-312', 'words.dic.gz'), 'wb') as raw, \
        gzip.GzipFile('', 'wb', 9, raw, mtime=0) as f:
    f.write(('\n'.join(halves[0] + halves[1]) + '\n').encode('utf-8'))
put('letters-312', 'words-from', 'patgen/letters-312/words.dic.gz\n')
work = os.path.dirname(en)
for h in (0, 1):
    with open(os.path.join(work, 'half%d.dic' % h), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(halves[h]) + '\n')
    with open(os.path.join(work, 'half%d.tr' % h), 'w', encoding='utf-8', newline='\n') as f:
        f.write(' 2 3\n' + ''.join(' %s \n' % chr(0x4E00 + k) for k in range(156 * h, 156 * h + 156)))

# A translate file of its own: hyphen characters ! = + for the erroneous,
# the true and the found hyphen, letters in reverse order, the German
# letters as UTF-8 and as TeX control sequences, a delimiter other than a
# space, and a comment line.
lines = [' 2 2!=+', '== the letters, from z to a']
for l in reversed(letters):
    if l == 'ß':
        lines.append(' \\ss \\SS ß ')
    elif l in 'äöü':
        lines.append('/' + l + '/' + l.upper() + '/\\"' + {'ä': 'a', 'ö': 'o', 'ü': 'u'}[l] + '//')
    else:
        lines.append(' ' + l + ' ' + l.upper() + ' ')
put('translate-multibyte', 'patgen.tr', '\n'.join(lines) + '\n')
words = []
for k, word in enumerate(german.split('\n')[:-1]):
    if k % 3 == 0:
        word = word.replace('ä', '\\"a').replace('ß', '\\SS' if k % 2 else '\\ss')
    words.append(word.replace('-', '=' if k % 2 else '+'))
put('translate-multibyte', 'words.dic', '\n'.join(words) + '\n')
PY
cp "$data/patgen/starting-patterns/start.pat" "$work/start.pat" 2>/dev/null || true

answer en-us-all
answer weights
answer german-utf8
answer translate-multibyte
answer tiny
answer empty
answer minimums
answer minimums-3-1
answer weight-digits
# The starting patterns are patgen's first two levels over the same words.
printf '1 2\n2 4\n1 2 10\n2 5\n2 1 5\nn\n' >"$work/two-levels"
(cd "$work" && patgen "$here/starting-patterns/words.dic" /dev/null start.pat /dev/null \
  <two-levels >/dev/null)
cp "$work/start.pat" "$here/starting-patterns/start.pat"
answer starting-patterns
cp "$here/starting-patterns/start.pat" "$here/starting-warning/start.pat"
answer starting-warning
# The 312 letters: patgen's patterns of the two halves, merged in code order
# (the edge first, then the letters by code point).
for h in 0 1; do
  rm -rf "$work/half$h" && mkdir "$work/half$h"
  (cd "$work/half$h" && patgen ../half$h.dic /dev/null out.pat ../half$h.tr \
    <"$here/letters-312/params" >log 2>&1) || { echo "patgen failed on half $h"; exit 1; }
done
python3 - "$work/half0/out.pat" "$work/half1/out.pat" "$here/letters-312/expected.pat" <<'PY'
import sys
def codes(line):
    return [0 if c == '.' else ord(c) for c in line if not c.isdigit()]
lines = []
for half in sys.argv[1:3]:
    lines += open(half, encoding='utf-8').read().split('\n')[:-1]
with open(sys.argv[3], 'w', encoding='utf-8', newline='\n') as f:
    f.write(''.join(line + '\n' for line in sorted(lines, key=codes)))
PY
# The long words are beyond patgen: it answers for the list without them.
cp "$here/long-words/words.dic" "$work/long-words.dic"
cp "$here/long-words/patgen-part.dic" "$here/long-words/words.dic"
answer long-words
cp "$work/long-words.dic" "$here/long-words/words.dic"
rm -f "$here"/long-words/expected-pattmp.*
echo "made the answers of $(ls -d "$here"/*/ | wc -l) cases"
