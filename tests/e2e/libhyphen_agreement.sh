#!/usr/bin/env bash
# libhyphen itself, on the dictionaries that hyphpat convert --to=libhyphen
# writes, against hyphpat hyphenate --tex on the same patterns and
# exceptions: every lower-case word of a word list made of the patterns'
# letters alone, at the language's own minimums, must come out the same.
# Left out, as libhyphen's own: words shorter than the two minimums
# together, and words with an apostrophe.
#
# usage: libhyphen_agreement.sh HYPHPAT LIBHYPHEN_WORDS DATA
set -u
hyphpat=$(realpath "$1")
libhyphen_words=$(realpath "$2")
data=$(realpath "$3")
dict=/usr/share/dict

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# The words of LIST that are lower case, of the letters of the pattern and
# exception files alone (digits, "." and "-" aside), no apostrophe, and of
# LEFT + RIGHT to 63 characters.
select_words() {
  local list=$1 least=$2
  shift 2
  perl -CSD -e '
    my ($list, $least, @files) = @ARGV;
    my %letter;
    for my $file (@files) {
      open(my $in, "<:encoding(UTF-8)", $file) or die "$file: $!";
      while (<$in>) {
        next if /^\s*%/;
        s/%.*//;
        $letter{$_} = 1 for grep { !/[\s\d.\-\\{}]/ } split //;
      }
    }
    open(my $in, "<:encoding(UTF-8)", $list) or die "$list: $!";
    while (my $word = <$in>) {
      chomp $word;
      next if $word ne lc($word) || $word =~ /[\x{27}\x{2019}]/;
      my @characters = split //, $word;
      next if @characters < $least || @characters > 63;
      next if grep { !$letter{$_} } @characters;
      print "$word\n";
    }' "$list" "$least" "$@"
}

# compare NAME PATTERNS EXCEPTIONS LIST LEFT RIGHT, EXCEPTIONS "-" for none;
# LEFT and RIGHT "header" for the minimums of the pattern file's own header,
# which both commands take when none are given (the words then of at least
# HEADER_LEAST letters).
compare() {
  local name=$1 patterns=$2 exceptions=$3 list=$4 left=$5 right=$6
  local minimums=(--left="$left" --right="$right") least=$((${left/header/0} + ${right/header/0}))
  if [ "$left" = header ]; then
    minimums=()
    least=$HEADER_LEAST
  fi
  local extra=() files=("$patterns")
  if [ "$exceptions" != - ]; then
    extra=(--exceptions="$exceptions")
    files+=("$exceptions")
  fi
  select_words "$list" "$least" "${files[@]}" >"$work/words" || {
    echo "$name: cannot select the words of $list"
    failed=1
    return
  }
  local count
  count=$(wc -l <"$work/words")
  if [ "$count" -lt 1000 ]; then
    echo "$name: only $count words selected from $list"
    failed=1
    return
  fi
  if ! "$hyphpat" convert --to=libhyphen "${extra[@]}" "${minimums[@]}" \
    "$patterns" "$work/dictionary.dic"; then
    echo "$name: convert failed"
    failed=1
    return
  fi
  "$hyphpat" hyphenate --tex -p "$patterns" "${extra[@]}" "${minimums[@]}" \
    <"$work/words" >"$work/tex" || { echo "$name: hyphenate failed"; failed=1; return; }
  "$libhyphen_words" "$work/dictionary.dic" <"$work/words" >"$work/libhyphen" ||
    { echo "$name: libhyphen failed"; failed=1; return; }
  local differ
  differ=$(diff "$work/tex" "$work/libhyphen" | grep -c '^<')
  if [ "$differ" -ne 0 ] || ! cmp -s "$work/tex" "$work/libhyphen"; then
    echo "$name: libhyphen differs on $differ of $count words (TeX's rules <, libhyphen >):"
    diff "$work/tex" "$work/libhyphen" | head -n 20
    failed=1
    return
  fi
  echo "$name, minimums ${minimums[*]:-of the header}: $count words alike"
}

# Made-up pattern sets, where short patterns lie inside longer ones far more
# often than in a language's: over the letters a, b and é, with digits 1 to
# 8 and exceptions, from a fixed seed, under a long header comment; every
# word of 2 to 6 of those letters.
made_up() {
  perl -CSD -e '
    srand(1000 + $ARGV[0]);
    my @letters = ("a", "b", "\x{e9}");
    my $word = sub { join "", map { $letters[int rand @letters] } 1 .. $_[0] };
    my (%seen, @patterns);
    while (@patterns < 40) {
      my @characters = split //, $word->(1 + int rand 4);
      unshift @characters, "." if rand() < 0.15;
      push @characters, "." if rand() < 0.15;
      my $text = "";
      for my $c (@characters, "") {
        $text .= 1 + int rand 8 if rand() < 0.4;
        $text .= $c;
      }
      (my $letters = $text) =~ s/\d//g;
      push @patterns, $text unless $seen{$letters}++;
    }
    my @exceptions;
    for (1 .. 6) {
      my @characters = split //, $word->(2 + int rand 4);
      push @exceptions, join "", map { ($_ > 0 && rand() < 0.5 ? "-" : "") . $characters[$_] }
        0 .. $#characters;
    }
    # A header line longer than the pieces libhyphen reads a line in, of
    # digits and letters: a piece of it read as a pattern would show.
    print "% ", join(" ", map { "9" . $word->(2) . "8" . $word->(1) } 1 .. 40), "\n";
    print "\\patterns{\n", map("$_\n", @patterns), "}\n\\hyphenation{\n",
      map("$_\n", @exceptions), "}\n";' "$1"
}
perl -CSD -e 'my @l = ("a", "b", "\x{e9}"); my @w = ("");
  for (1 .. 6) { @w = map { my $w = $_; map { $w . $_ } @l } @w; print map("$_\n", @w) if $_ > 1 }
  ' >"$work/made-up-words"
for seed in 1 2 3 4 5 6 7 8; do
  made_up $seed >"$work/made-up-$seed.tex"
  cp "$work/made-up-words" "$work/made-up-$seed.words"
  compare "made-up set $seed" "$work/made-up-$seed.tex" - "$work/made-up-$seed.words" 1 1
done

own=$data/libhyphen
compare en-us "$data/en-us/hyphen.tex" - "$dict/american-english" 2 3
compare en-us "$data/en-us/hyphen.tex" - "$dict/american-english" 1 1
compare en-us "$data/en-us/hyphen.tex" - "$dict/american-english" 3 4
compare hyph-en-us "$own/hyph-en-us.pat.txt" "$own/hyph-en-us.hyp.txt" \
  "$dict/american-english" 2 3
compare de "$data/de/hyph-de-1996.pat.txt" - "$dict/ngerman" 2 2
compare fr "$data/fr/hyph-fr.pat.txt" - "$dict/french" 2 3
compare it "$own/hyph-it.pat.txt" - "$dict/italian" 2 2
compare es "$own/hyph-es.pat.txt" - "$dict/spanish" 2 2
compare bg "$data/bg/hyph-bg.pat.txt" - "$dict/bulgarian" 2 2
compare nl "$own/hyph-nl.pat.txt" "$own/hyph-nl.hyp.txt" "$dict/dutch" 2 2
compare da "$own/hyph-da.pat.txt" - "$dict/danish" 2 2
# The Polish source's header says 2 and 2, and its licence goes into the
# dictionary as comments; every 16th word of the list's 4 million.
awk 'NR % 16 == 0' "$dict/polish" >"$work/polish"
HEADER_LEAST=4 compare pl "$data/pl/hyph-pl.tex" - "$work/polish" header header
grep -q '^% licence:' "$work/dictionary.dic" || { echo "pl: the header is not in the dictionary"; failed=1; }
exit $failed
