#!/usr/bin/env bash
# Measures hyphtest on real words with the bundled US English patterns:
# instructions per word and at start-up (callgrind, repeatable on a busy
# machine), and wall-clock words per second and start-up time (hyperfine);
# then hyphpat hyphenate on the same words, by the tester's rules and by
# TeX's, and by TeX's on German words; the loading of the patterns by TeX's
# rules, English, German and Hungarian; then hyphpat convert --to=libhyphen
# on the Hungarian patterns side by side with libhyphen's substrings.pl;
# then hyphpat generate beside patgen: instructions, wall-clock on one
# thread and on all cores, peak memory, and a million words; evaluate, tune
# and prune against their goals; last, the C
# library beside hyphpat hyphenate --tex (a word's instructions, the
# loading) and the Python module beside pyphen (words a second).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make wamerican wngerman hyperfine valgrind unicode-data \
  libhyphen-dev perl texlive-lang-european texlive-binaries time python3-dev python3-pyphen

build=$root/build-bench
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
binary=$build/hyphtest
hyphpat=$build/hyphpat

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/en-us/txhyphen.dat" "$work/"
cd "$work"
grep -E '^[a-z]+$' /usr/share/dict/american-english >words
: >empty
for _ in $(seq 16); do cat words; done >repeated
head -n 1000000 repeated >million
word_count=$(wc -l <words)
million_count=$(wc -l <million)

# Instructions: the run over the word list less the run over no input.  The
# C library reads the environment as the program starts, some 550
# instructions a variable, so the runs get an empty one: the figures are
# then the same from any shell.
instructions() {
  instructions_of "$1" "$binary"
}
# The same for any command: instructions_of INPUT COMMAND [ARGUMENTS...].
instructions_of() {
  local input=$1
  shift
  # The command's status may be a finding (score's 1), not a failure here.
  { env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file=/dev/null "$@" \
    <"$input" 2>&1 >/dev/null || true; } | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
start_up=$(instructions empty)
with_words=$(instructions words)
echo "words in the list:           $word_count"
echo "start-up, instructions:      $start_up"
echo "per word, instructions:      $(((with_words - start_up) / word_count))"
tables=0
for size in $(nm -S "$binary" | awk '$4 ~ /storage|platform_output|streams/ { print $2 }'); do
  tables=$((tables + 16#$size))
done
echo "static tables, bytes:        $tables"

# hyphpat hyphenate, a filter over the same words, and hyphpat score over
# the same words as TeX hyphenated them: by the tester's rules on the
# tester's file, and by TeX's on the same patterns.
gzip -dc "$root/tests/data/en-us-all/answers-2-3.txt.gz" >hyphenated
for command in hyphenate score; do
  input=words
  [ "$command" = score ] && input=hyphenated
  count=$(wc -l <$input)
  for rules in "" "--tex"; do
    label="by TeX's rules (--tex)"
    [ -z "$rules" ] && label="by the tester's rules"
    hyphpat_start=$(instructions_of empty "$hyphpat" $command $rules -p txhyphen.dat)
    hyphpat_words=$(instructions_of $input "$hyphpat" $command $rules -p txhyphen.dat)
    echo "hyphpat $command, $label:"
    echo "  start-up, instructions:    $hyphpat_start"
    echo "  per word, instructions:    $(((hyphpat_words - hyphpat_start) / count))"
  done
done

# hyphpat hyphenate by TeX's rules on German: the hyph-de-1996 patterns of
# tests/data/de, minimums 2 and 2, over every word of ngerman.
LC_ALL=C.UTF-8 grep -xE '[[:alpha:]]+' /usr/share/dict/ngerman >german
german_count=$(wc -l <german)
german_patterns=$root/tests/data/de/hyph-de-1996.pat.txt
german_start=$(instructions_of empty "$hyphpat" hyphenate --tex --left=2 --right=2 -p "$german_patterns")
german_words=$(instructions_of german "$hyphpat" hyphenate --tex --left=2 --right=2 -p "$german_patterns")
echo "hyphpat hyphenate, by TeX's rules (--tex), German, $german_count words:"
echo "  start-up, instructions:    $german_start"
echo "  per word, instructions:    $(((german_words - german_start) / german_count))"

# Loading patterns by TeX's rules: hyphpat hyphenate --tex on an empty
# input, so that the run is the start-up and the loading alone, in
# instructions a byte of the pattern file.  Hungarian (the largest file of
# hyph-utf8's Latin-script languages) is Debian's texlive-lang-european's,
# installed above; German and the bundled English are the files above.
hungarian=/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/txt/hyph-hu.pat.txt
# Beside each, the same run before the loading was made lean (commit
# c687df2), before its rows went to the nodes with children alone and the
# file's bytes were kept for the patterns' texts (commit 51931f2), and
# before a list was read whole, in one pass into tables with room ahead
# (commit 07086df).
declare -A loaded_first=([txhyphen.dat]=9502951 [hyph-de-1996.pat.txt]=83217820
  [hyph-hu.pat.txt]=159652585)
declare -A loaded_second=([txhyphen.dat]=3619767 [hyph-de-1996.pat.txt]=27370890
  [hyph-hu.pat.txt]=50926058)
declare -A loaded_third=([txhyphen.dat]=3144707 [hyph-de-1996.pat.txt]=22784335
  [hyph-hu.pat.txt]=42846402)
echo "hyphpat hyphenate --tex, loading the patterns (empty input), instructions:"
for patterns in txhyphen.dat "$german_patterns" "$hungarian"; do
  name=$(basename "$patterns")
  bytes=$(wc -c <"$patterns")
  load=$(instructions_of empty "$hyphpat" hyphenate --tex -p "$patterns")
  first=${loaded_first[$name]}
  second=${loaded_second[$name]}
  third=${loaded_third[$name]}
  awk -v name="$name" -v bytes="$bytes" -v load="$load" -v first="$first" -v second="$second" \
    -v third="$third" 'BEGIN {
      printf "  %-21s %7d bytes: %11d, %5.1f a byte (first %.0f a byte, then %.0f, then %.0f)\n",
        name, bytes, load, load / bytes, first / bytes, second / bytes, third / bytes }'
done

hyperfine --warmup 3 --runs 30 --export-json startup.json "'$binary' <empty >/dev/null" >/dev/null 2>&1
hyperfine --warmup 1 --runs 5 --export-json million.json "'$binary' <million >/dev/null" >/dev/null 2>&1
mean() { sed -n 's/.*"mean": *\([0-9.e-]*\).*/\1/p' "$1" | head -n 1; }
awk -v s="$(mean startup.json)" 'BEGIN { printf "start-up to first prompt:    %.2f ms\n", s * 1000 }'
awk -v t="$(mean million.json)" -v n="$million_count" \
  'BEGIN { printf "%d lines:              %.3f s, %.0f words/s\n", n, t, n / t }'

# A libhyphen dictionary of hyph-utf8's Hungarian patterns (528 KB), at
# their minimums 2 and 2: hyphpat convert against libhyphen's own
# substrings.pl, wall clock, and the size of what each writes, its two
# minimum lines aside (substrings.pl writes them in another order).
substrings=$(dpkg -L libhyphen-dev | grep '/substrings.pl$')
hyperfine --warmup 1 --runs 10 --export-json convert.json \
  "'$hyphpat' convert --to=libhyphen --left=2 --right=2 '$hungarian' ours.dic" >/dev/null 2>&1
hyperfine --warmup 1 --runs 3 --export-json substrings.json \
  "perl '$substrings' '$hungarian' theirs.dic UTF-8 2 2 >/dev/null" >/dev/null 2>&1
without_minimums() { grep -v HYPHENMIN "$1" | wc -c; }
awk -v ours="$(mean convert.json)" -v theirs="$(mean substrings.json)" 'BEGIN {
  printf "libhyphen dictionary, Hungarian: hyphpat convert %.3f s, substrings.pl %.3f s (%.1f times)\n",
    ours, theirs, theirs / ours }'
echo "  dictionary bytes, minimum lines aside: hyphpat $(without_minimums ours.dic)," \
  "substrings.pl $(without_minimums theirs.dic)"

# hyphpat generate beside patgen, on the English list as TeX hyphenated it,
# with five levels like those of TeX's own English patterns; patgen gets
# the same answers on standard input.  Instructions, all threads summed, on
# every fourth word; wall-clock and peak memory on the whole list, patgen
# and hyphpat one after another in the same run, with the machine's load,
# since other programs on the cores slow the threads.
printf '1 5\n2 5\n1 2 20\n2 5\n2 1 8\n2 6\n1 4 7\n2 7\n3 2 1\n2 8\n1 4 1\ny\n' >answers
awk 'NR % 4 == 1' hyphenated >quarter
mkdir -p by-patgen by-hyphpat
quarter_patgen=$(cd by-patgen && instructions_of ../answers "$(command -v patgen)" ../quarter ../empty out.pat ../empty)
quarter_one=$(cd by-hyphpat && instructions_of ../empty "$hyphpat" generate --jobs=1 \
  --params=../answers -o out.pat ../quarter)
cmp -s by-patgen/out.pat by-hyphpat/out.pat || { echo "generate: patterns differ from patgen's"; exit 1; }
quarter_all=$(cd by-hyphpat && instructions_of ../empty "$hyphpat" generate \
  --jobs="$(nproc)" --params=../answers -o out.pat ../quarter)
cmp -s by-patgen/out.pat by-hyphpat/out.pat || { echo "generate: patterns differ from patgen's"; exit 1; }
echo "generate, every fourth English word ($(wc -l <quarter)), five levels, instructions:"
echo "  patgen:                     $quarter_patgen"
awk -v p="$quarter_patgen" -v o="$quarter_one" -v a="$quarter_all" -v n="$(nproc)" 'BEGIN {
  printf "  hyphpat generate --jobs=1:  %d (%.1f times fewer)\n", o, p / o
  printf "  hyphpat generate --jobs=%d: %d, all threads\n", n, a }'
load_before=$(cut -d' ' -f1 /proc/loadavg)
(cd by-patgen && hyperfine --warmup 1 --runs 5 --export-json ../patgen.json \
  "patgen ../hyphenated ../empty out.pat ../empty <../answers" >/dev/null 2>&1)
(cd by-hyphpat && hyperfine --warmup 1 --runs 5 --export-json ../one.json \
  "'$hyphpat' generate --quiet --jobs=1 --params=../answers -o out.pat ../hyphenated" >/dev/null 2>&1)
(cd by-hyphpat && hyperfine --warmup 2 --runs 20 --export-json ../all.json \
  "'$hyphpat' generate --quiet --params=../answers -o out.pat ../hyphenated" >/dev/null 2>&1)
cmp -s by-patgen/out.pat by-hyphpat/out.pat || { echo "generate: patterns differ from patgen's"; exit 1; }
load_after=$(cut -d' ' -f1 /proc/loadavg)
peak_patgen=$(cd by-patgen && /usr/bin/time -f %M patgen ../hyphenated ../empty out.pat ../empty \
  <../answers 2>&1 >/dev/null | tail -n 1)
peak_one=$(cd by-hyphpat && /usr/bin/time -f %M "$hyphpat" generate --quiet --jobs=1 \
  --params=../answers -o out.pat ../hyphenated 2>&1 >/dev/null | tail -n 1)
peak_all=$(cd by-hyphpat && /usr/bin/time -f %M "$hyphpat" generate --quiet --params=../answers \
  -o out.pat ../hyphenated 2>&1 >/dev/null | tail -n 1)
spread() { sed -n 's/.*"stddev": *\([0-9.e-]*\).*/\1/p' "$1" | head -n 1; }
awk -v p="$(mean patgen.json)" -v o="$(mean one.json)" -v a="$(mean all.json)" \
  -v ps="$(spread patgen.json)" -v os="$(spread one.json)" -v as="$(spread all.json)" \
  -v pm="$peak_patgen" -v om="$peak_one" -v am="$peak_all" -v n="$(nproc)" \
  -v l1="$load_before" -v l2="$load_after" 'BEGIN {
    printf "generate, whole English list, wall-clock (load %s before, %s after):\n", l1, l2
    printf "  patgen:                     %.2f s +- %.2f, peak memory %.1f MB\n", p, ps, pm / 1024
    printf "  hyphpat generate --jobs=1:  %.2f s +- %.2f, peak memory %.1f MB (%.1f times faster)\n",
      o, os, om / 1024, p / o
    printf "  hyphpat generate (%d cores): %.2f s +- %.2f, peak memory %.1f MB (%.1f times faster)\n",
      n, a, as, am / 1024, p / a }'

# A million words: the English list, then copies of it with every letter
# moved on by one place in the alphabet, by two, and so on, so that the
# copies bring new candidates and patterns, not only more of the same.
awk -v n=1000000 'BEGIN { a = "abcdefghijklmnopqrstuvwxyz" }
  { words[NR] = $0 }
  END {
    for (k = 0; out < n; k++)
      for (i = 1; i <= NR && out < n; i++) {
        w = words[i]; s = ""
        for (j = 1; j <= length(w); j++) {
          c = substr(w, j, 1); p = index(a, c)
          s = s (p ? substr(a, (p - 1 + k) % 26 + 1, 1) : c)
        }
        print s; out++
      }
  }' hyphenated >million-hyphenated
million_peak=$(cd by-hyphpat && /usr/bin/time -f "%e %M" "$hyphpat" generate --quiet \
  --params=../answers -o out.pat ../million-hyphenated 2>&1 >/dev/null | tail -n 1)
echo "$million_peak" | awk -v n="$(nproc)" '{
  printf "generate, a million words, five levels, %d cores: %.2f s, peak memory %.0f MB\n",
    n, $1, $2 / 1024 }'

# Parameters chosen by measurement.  evaluate: ten folds of the English
# list with the five levels, beside one patgen run of the same levels on the
# whole list, in one hyperfine run; the goal is at most half patgen's time.
levels="--level=2-5:1,2,20 --level=2-5:2,1,8 --level=2-6:1,4,7 --level=2-7:3,2,1 --level=2-8:1,4,1"
(cd by-patgen && hyperfine --warmup 1 --runs 5 --export-json ../folds.json \
  "patgen ../hyphenated ../empty out.pat ../empty <../answers" \
  "'$hyphpat' evaluate --folds=10 --tsv $levels ../hyphenated" >/dev/null 2>&1)
means=$(sed -n 's/.*"mean": *\([0-9.e-]*\).*/\1/p' folds.json | head -n 2 | tr '\n' ' ')
echo "$means" | awk -v l="$(cut -d' ' -f1 /proc/loadavg)" '{
  printf "evaluate, ten folds of the English list, five levels (load %s): %.2f s, patgen on the whole list %.2f s: %.2f of it (goal: at most 0.5)\n",
    l, $2, $1, $2 / $1 }'

# tune: five folds, seed 1, 300 s on all cores.  The goals, beside the five
# levels held out: a set with no more patterns and fewer bad + missed, and
# one with at most 3/4 of their patterns and at most 1.25 times their bad +
# missed.
# shellcheck disable=SC2086
base=$("$hyphpat" evaluate --folds=5 --seed=1 --tsv $levels hyphenated |
  awk -F'\t' '$1 == "all" { print $4, $6 + $7 }')
tune_start=$(date +%s)
"$hyphpat" tune --folds=5 --seed=1 --budget=300 --tsv hyphenated >front.tsv
tune_seconds=$(($(date +%s) - tune_start))
echo "$base" | awk -v s="$tune_seconds" -v l="$(cut -d' ' -f1 /proc/loadavg)" -F'\t' '
  NR == FNR { split($0, b, " "); patterns = b[1]; errors = b[2]; next }
  FNR > 1 {
    e = $2 + $3
    if ($1 <= patterns && e < errors && (better == "" || e < best)) { better = $1 " patterns, " e " bad + missed: " $4; best = e }
    if ($1 <= patterns * 3 / 4 && e <= errors * 1.25 && smaller == "") smaller = $1 " patterns, " e " bad + missed: " $4
    rows++ }
  END {
    printf "tune, five folds of the English list, %d s (load %s), %d on the front; the five levels: %d patterns, %d bad + missed held out\n",
      s, l, rows, patterns, errors
    printf "  no more patterns, fewer errors: %s\n", better == "" ? "none found" : better
    printf "  at most 3/4 of the patterns, at most 1.25 times the errors: %s\n", smaller == "" ? "none found" : smaller }' \
  - front.tsv

# prune: the five levels' patterns of the English list on that list (goal:
# at least 10% fewer), keeping to the set's own patterns and with --shorter,
# and hyph-de-1996 on the German word list; each kept set answers every word
# as the set it was pruned from.
# shellcheck disable=SC2086
"$hyphpat" generate --quiet $levels -o en5.pat hyphenated
tr -d '-' <hyphenated >bare
for shorter in "" --shorter; do
  # shellcheck disable=SC2086
  "$hyphpat" prune $shorter -p en5.pat -o en5-pruned.pat hyphenated 2>pruned.said
  cmp -s <("$hyphpat" hyphenate --tex -p en5.pat <bare) <("$hyphpat" hyphenate --tex -p en5-pruned.pat <bare) ||
    { echo "prune $shorter: the English patterns kept answer otherwise"; exit 1; }
  sed -n 's/.*kept \([0-9]*\) of \([0-9]*\) patterns.*/\1 \2/p' pruned.said | awk -v how="${shorter:-its own patterns}" '{
    printf "prune, the five levels on the English list, %s: %d of %d patterns kept, %.1f%% fewer (goal: at least 10%%)\n",
      how, $1, $2, 100 * ($2 - $1) / $2 }'
done
german=$root/tests/data/de/hyph-de-1996.pat.txt
prune_start=$(date +%s)
"$hyphpat" prune -p "$german" -o de-pruned.pat /usr/share/dict/ngerman 2>pruned.said
prune_seconds=$(($(date +%s) - prune_start))
cmp -s <("$hyphpat" hyphenate --tex -p "$german" </usr/share/dict/ngerman) \
  <("$hyphpat" hyphenate --tex -p de-pruned.pat </usr/share/dict/ngerman) ||
  { echo "prune: the German patterns kept answer otherwise"; exit 1; }
sed -n 's/.*kept \([0-9]*\) of \([0-9]*\) patterns.*/\1 \2/p' pruned.said | awk -v s="$prune_seconds" \
  -v n="$(wc -l </usr/share/dict/ngerman)" '{
  printf "prune, hyph-de-1996 on the %d words of wngerman: %d of %d patterns kept, every answer the same, %d s\n",
    n, $1, $2, s }'

# The library beside the program, on the 63,849 English words that TeX
# hyphenated (tests/data/en-us-all) with plain TeX's hyphen.tex, minimums 2
# and 3.  Instructions inside a word's hyphenation: the C call
# hyphpat_hyphenate, through the shared library, against what hyphenate
# --tex spends in TeX's rules on the same word (tex_hyphenate_into, which
# both run, or tex_hyphenate and a writer of its hyphens), each collected
# by callgrind in those functions alone; and the loading of the patterns through hyphpat_load_file against
# hyphenate --tex's loading (load_word_rules), for English, German and
# Hungarian.
gzip -dc "$root/tests/data/en-us-all/words.txt.gz" >all-words
all_count=$(wc -l <all-words)
hyphen_tex=$root/tests/data/en-us/hyphen.tex
cc -O2 -std=c99 -I"$root/include" -o hyphenate_words "$root/tests/api/hyphenate_words.c" \
  -L"$build/lib" -lhyphpat -Wl,-rpath,"$build/lib"
collected_in() {
  local input=$1 functions=$2
  shift 2
  local toggles=()
  for function in $functions; do toggles+=("--toggle-collect=$function"); done
  { env -i "$(command -v valgrind)" --tool=callgrind --callgrind-out-file=/dev/null "${toggles[@]}" \
    "$@" <"$input" 2>&1 >/dev/null || true; } | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
./hyphenate_words "$hyphen_tex" - 2 3 - <all-words >by-library
"$hyphpat" hyphenate --tex --left=2 --right=3 -p "$hyphen_tex" <all-words >by-program
cmp -s by-library by-program || { echo "library: answers differ from hyphenate --tex"; exit 1; }
program_inside=$(collected_in all-words "tex_rules::tex_hyphenate* tex_rules::tex_write_hyphenated*" \
  "$hyphpat" hyphenate --tex --left=2 --right=3 -p "$hyphen_tex")
program_start=$(instructions_of empty "$hyphpat" hyphenate --tex --left=2 --right=3 -p "$hyphen_tex")
program_all=$(instructions_of all-words "$hyphpat" hyphenate --tex --left=2 --right=3 -p "$hyphen_tex")
library_inside=$(collected_in all-words "hyphpat_hyphenate" ./hyphenate_words "$hyphen_tex" - 2 3 -)
library_start=$(instructions_of empty ./hyphenate_words "$hyphen_tex" - 2 3 -)
library_all=$(instructions_of all-words ./hyphenate_words "$hyphen_tex" - 2 3 -)
echo "library, $all_count English words, hyphen.tex, instructions a word:"
awk -v p="$program_inside" -v l="$library_inside" -v n="$all_count" -v s="$library_start" \
  -v a="$library_all" -v ps="$program_start" -v pa="$program_all" 'BEGIN {
    w = (pa - ps) / n
    printf "  hyphenate --tex, a word in all:         %.1f\n", w
    printf "  hyphenate --tex, in the TeX rules:      %.1f\n", p / n
    printf "  hyphpat_hyphenate, the C call:          %.1f (%.3f times the rules, goal: at most 1.05; %.3f the word)\n",
      l / n, l / p, l / n / w
    printf "  the C driver in all, stdio included:    %.1f\n", (a - s) / n }'
echo "library, loading, instructions:"
for patterns in "$hyphen_tex" "$german_patterns" "$hungarian"; do
  program_load=$(collected_in empty "load_word_rules*" "$hyphpat" hyphenate --tex -p "$patterns")
  library_load=$(collected_in empty "hyphpat_load_file" ./hyphenate_words "$patterns" - 2 3 -)
  awk -v name="$(basename "$patterns")" -v p="$program_load" -v l="$library_load" 'BEGIN {
    printf "  %-21s hyphenate --tex %11d, hyphpat_load_file %11d (%.3f times)\n",
      name, p, l, l / p }'
done

# The Python module beside pyphen, which reads a libhyphen dictionary that
# hyphpat convert writes from the same hyphen.tex: words a second on one
# pass over the English words, each in a fresh process (pyphen keeps every
# word it has seen), the median of five.
"$hyphpat" convert --to=libhyphen --left=2 --right=3 "$hyphen_tex" hyph_en_US.dic
cat >python_words.py <<'PYTHON'
import sys, time
which, patterns, words_file = sys.argv[1:4]
words = open(words_file, encoding="utf-8").read().split()
if which == "hyphpat":
    import hyphpat
    hyphenate = hyphpat.Patterns(patterns).hyphenate
else:
    import pyphen
    hyphenate = pyphen.Pyphen(filename=patterns, left=2, right=3).inserted
start = time.perf_counter()
answers = [hyphenate(word) for word in words]
elapsed = time.perf_counter() - start
print(len(words) / elapsed)
PYTHON
python_rate() {
  for _ in 1 2 3 4 5; do
    PYTHONPATH=$build/python /usr/bin/python3 python_words.py "$@" all-words
  done | sort -g | sed -n 3p
}
module_rate=$(python_rate hyphpat "$hyphen_tex")
pyphen_rate=$(python_rate pyphen hyph_en_US.dic)
awk -v m="$module_rate" -v p="$pyphen_rate" -v n="$all_count" 'BEGIN {
  printf "Python, %d English words, one pass in a fresh process, words a second:\n", n
  printf "  pyphen (libhyphen dictionary):  %9.0f\n", p
  printf "  hyphpat module:                 %9.0f (%.1f times)\n", m, m / p }'

# libhyphen's rules beside libhyphen itself, on German: Debian's
# hyph_de_DE.dic (ISO8859-1, two levels), every lower-case word of ngerman
# made of letters; hyphpat hyphenate --libhyphen takes them in UTF-8,
# libhyphen (through the agreement test's driver, hnj_hyphen_hyphenate2 and
# the word laid out) in the file's charset.  A word's instructions net of
# the loading (the run on no input), and the loading in instructions a byte.
bash "$root/scripts/install-deps.sh" hyphen-de gcc
gcc -O2 -o libhyphen_words "$root/tests/data/tools/libhyphen_words.c" -lhyphen
dic=/usr/share/hyphen/hyph_de_DE.dic
LC_ALL=C.UTF-8 grep -xE '[[:lower:]]+' /usr/share/dict/ngerman >german_lower
/usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(open(sys.argv[1], encoding="utf-8").read().encode("latin-1"))' \
  german_lower >german_latin1
dic_count=$(wc -l <german_lower)
ours_start=$(instructions_of empty "$hyphpat" hyphenate --libhyphen -p "$dic")
ours_words=$(instructions_of german_lower "$hyphpat" hyphenate --libhyphen -p "$dic")
theirs_start=$(instructions_of empty ./libhyphen_words -n "$dic")
theirs_words=$(instructions_of german_latin1 ./libhyphen_words -n "$dic")
dic_bytes=$(wc -c <"$dic")
awk -v n="$dic_count" -v os="$ours_start" -v ow="$ours_words" -v ts="$theirs_start" \
  -v tw="$theirs_words" -v bytes="$dic_bytes" 'BEGIN {
    ours = (ow - os) / n; theirs = (tw - ts) / n
    printf "libhyphen rules, hyph_de_DE.dic (%d bytes), %d German words:\n", bytes, n
    printf "  per word, instructions:    hyphpat %.0f, libhyphen %.0f (%.2f of it)\n", ours, theirs,
      ours / theirs
    printf "  loading, instructions:     hyphpat %.0f (%.1f a byte), libhyphen %.0f (%.1f a byte)\n",
      os, os / bytes, ts, ts / bytes }'

# Loading a .dic beside loading TeX's patterns: hyphenate --libhyphen and
# hyphenate --tex on an empty input, so that each run is the start-up and
# the loading, in instructions a byte of the file and a pattern; German
# (Debian's hyph_de_DE.dic, two levels, and hyph-de-1996), Hungarian
# (Debian's hyph_hu_HU.dic, 2,223 non-standard patterns, and hyph-utf8's),
# and hyph-de-1996 itself as hyphpat convert writes it as a .dic, the same
# patterns by both rule sets.  Beside each .dic, its loading before the
# reader was made lean (commit 8592b11) and before its letters were walked
# down the trie as read (commit 6e9db33).
bash "$root/scripts/install-deps.sh" hyphen-hu
"$hyphpat" convert --to=libhyphen "$german_patterns" hyph-de-1996.dic
declare -A dic_loaded_first=([hyph_de_DE.dic]=241538765 [hyph_hu_HU.dic]=181591867)
declare -A dic_loaded_before=([hyph_de_DE.dic]=92751799 [hyph_hu_HU.dic]=76529240
  [hyph-de-1996.dic]=30837034)
# The patterns of a .dic: its lines after the charset but comments, header
# keywords and blank lines; of a TeX list, its words.
dic_patterns() {
  awk 'NR > 1 && NF && $1 !~ /^%/ && $1 !~ /^(LEFT|RIGHT|COMPOUNDLEFT|COMPOUNDRIGHT)HYPHENMIN|^NOHYPHEN|^NEXTLEVEL/' "$1" | wc -l
}
echo "loading, a .dic beside TeX's patterns (empty input), instructions:"
for pair in "$dic $german_patterns" "/usr/share/hyphen/hyph_hu_HU.dic $hungarian" \
  "hyph-de-1996.dic $german_patterns"; do
  read -r dic_file tex_file <<<"$pair"
  dic_load=$(instructions_of empty "$hyphpat" hyphenate --libhyphen -p "$dic_file")
  tex_load=$(instructions_of empty "$hyphpat" hyphenate --tex -p "$tex_file")
  name=$(basename "$dic_file")
  awk -v dic="$name" -v tex="$(basename "$tex_file")" -v dl="$dic_load" -v tl="$tex_load" \
    -v db="$(wc -c <"$dic_file")" -v tb="$(wc -c <"$tex_file")" -v dp="$(dic_patterns "$dic_file")" \
    -v tp="$(wc -w <"$tex_file")" -v first="${dic_loaded_first[$name]:-0}" \
    -v before="${dic_loaded_before[$name]}" 'BEGIN {
      printf "  %-21s %7d bytes, %6d patterns: %11d, %5.1f a byte, %4.0f a pattern (",
        dic, db, dp, dl, dl / db, dl / dp
      if (first > 0)
        printf "first %.0f a byte, ", first / db
      printf "before %.1f a byte)\n", before / db
      printf "  %-21s %7d bytes, %6d patterns: %11d, %5.1f a byte, %4.0f a pattern\n",
        tex, tb, tp, tl, tl / tb, tl / tp }'
done
