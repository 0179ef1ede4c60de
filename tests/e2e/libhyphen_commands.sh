#!/usr/bin/env bash
# The commands by libhyphen's rules on small .dic files made here: each case
# runs hyphpat and compares what it writes, and its exit status, with what
# libhyphen's rules give (worked out by libhyphen itself on the same files,
# as libhyphen_made_up.py and the dictionaries' answers check at large).
#
# usage: libhyphen_commands.sh HYPHPAT DATA
set -u
hyphpat=$(realpath "$1")
data=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
failed=0

# expect NAME STATUS EXPECTED COMMAND...: standard output and status.
expect() {
  local name=$1 status=$2 expected=$3
  shift 3
  local got
  got=$("$@" 2>"$work/stderr")
  local code=$?
  if [ "$code" != "$status" ] || [ "$got" != "$expected" ]; then
    echo "$name: status $code (wanted $status), output:"
    echo "$got"
    echo "wanted:"
    echo "$expected"
    echo "standard error:"
    cat "$work/stderr"
    failed=1
  fi
}
# expect_error NAME STATUS TEXT COMMAND...: standard error holds TEXT.
expect_error() {
  local name=$1 status=$2 text=$3
  shift 3
  "$@" >/dev/null 2>"$work/stderr" </dev/null
  local code=$?
  if [ "$code" != "$status" ] || ! grep -qF -- "$text" "$work/stderr"; then
    echo "$name: status $code (wanted $status), standard error:"
    cat "$work/stderr"
    echo "wanted it to hold: $text"
    failed=1
  fi
}

printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n.as5szon2y/sz=,2,1\nó1e\n' >hu.dic
# KOI8-R: "ма1ма" ("мама"), the word in and out as UTF-8.
printf 'KOI8-R\n\xcd\xc11\xcd\xc1\n' >ru.dic
printf 'ISO8859-2\n\xb61\xe6\n' >pl.dic
printf 'ISO8859-1\nd1e\nNEXTLEVEL\n1a1\n1b1\n1c1\n1d1\n1e1\n1f1\n' >two.dic
printf 'MADE-UP-CHARSET\nab1c\n' >unknown.dic

expect "non-standard change" 0 "asz-szony" "$hyphpat" hyphenate --libhyphen -p hu.dic asszony
expect "--mark" 0 "asz=szony" "$hyphpat" hyphenate --libhyphen -p hu.dic --mark== asszony
expect "UTF-8 minimums" 0 "ló-erő" "$hyphpat" hyphenate --libhyphen -p hu.dic lóerő
expect "KOI8-R" 0 "ма-ма" "$hyphpat" hyphenate --libhyphen -p ru.dic мама
expect "ISO8859-2" 0 "ś-ć" "$hyphpat" hyphenate --libhyphen -p pl.dic --left=1 --right=1 ść
# The compound level breaks at d|e; each part is hyphenated again, its
# right end kept two letters from the break; the file's minimums are 2.
expect "two levels" 0 "ab-cd-e-f-gh" "$hyphpat" hyphenate --libhyphen -p two.dic abcdefgh
expect "--left and --right" 0 "a-b-cd-e-f-gh" "$hyphpat" hyphenate --libhyphen -p two.dic \
  --left=1 --right=1 abcdefgh
# Changes against the minimums, each answer libhyphen's (hnj_hyphen_hyphenate3
# with these minimums): the letters a change writes count, not those it cuts.
printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n.as5szon2y/sz=,2,1\nó1e\nc1cs/cs=cs,1,3\n' >changes2.dic
printf 'b1b/b=,1,1\n' >>changes2.dic
while read -r word left right answer; do
  expect "changes2.dic: $word $left $right" 0 "$answer" "$hyphpat" hyphenate --libhyphen \
    -p changes2.dic --left="$left" --right="$right" "$word"
done <<'CASES'
asszony 3 3 asz-szony
asszony 4 2 asszony
asszony 2 5 asz-szony
accs 2 2 acs-cs
accs 3 3 accs
abba 2 2 ab-ba
abba 3 3 abba
ccsó 2 5 cs-csó
ccsó 3 3 ccsó
lóerő 3 3 lóerő
CASES
# A charset's name in any case, "ISO-8859" for "ISO8859"; windows-1250
# has "ś" at another byte than ISO 8859-2 (the answer libhyphen's on the
# bytes iconv makes of the word).
printf 'iso-8859-2\n\xb61\xe6\n' >pl-lower.dic
printf 'microsoft-CP1250\n\x9c1\xe6\n' >cp1250.dic
for file in pl-lower.dic cp1250.dic; do
  expect "charset name of $file" 0 "ś-ć" "$hyphpat" hyphenate --libhyphen -p $file --left=1 \
    --right=1 ść
done
# Charset names: known ones in any case and with "ISO-", near misses not.
known="UTF-8, ISO8859-1 to -5, -7, -9, -10, -13 to -15, KOI8-R, KOI8-U, microsoft-cp1250, -cp1251, -cp1252, -cp1257"
while read -r name status; do
  printf '%s\nab1c\n' "$name" >charset.dic
  expect "charset $name" "$status" \
    "$([ "$status" = 0 ] || echo "charset.dic:1: error: unknown charset '$name' (known: $known)")" \
    "$hyphpat" check --libhyphen charset.dic
done <<'CASES'
ISO-8859-10 0
iso8859-15 0
KOI8-u 0
Microsoft-CP1251 0
IXO-8859-1 1
ISX-8859-1 1
ISO-8859-16 1
UTF~8 1
CASES
# A character below U+0100 that the charset holds at another byte ("°" is
# 0x9C in KOI8-R), and one that it holds nowhere.
expect "KOI8-R: °" 0 "°" "$hyphpat" hyphenate --libhyphen -p ru.dic °
expect_error "ISO8859-2: ñ" 0 "word 1: not UTF-8, or a character that the charset of pl.dic" \
  "$hyphpat" hyphenate --libhyphen -p pl.dic ñ
# The file's bytes in messages: one that stands for no character of its
# charset as U+FFFD, KOI8-R's box drawing as three bytes of UTF-8.
printf 'ISO8859-3\n#\xa5\n' >undefined.dic
printf 'KOI8-R\n#\x80\xc1\n' >box.dic
for case in "undefined.dic #�" "box.dic #─а"; do
  read -r file shown <<<"$case"
  expect "bytes of $file shown" 1 "$file:2: error: '$shown': libhyphen takes a line starting with '#' for a pattern, not a comment (comments start with '%')" \
    "$hyphpat" check --libhyphen "$file"
done
# Bytes that are no UTF-8 are left as they stand: cut short, overlong, a
# surrogate, a lead byte beyond U+10FFFF, a character cut short behind a
# good one, a lone continuation byte, a lead byte before no continuation,
# beyond U+10FFFF in four bytes.
for word in $'\xc3' $'\xe0\x80\x80' $'\xed\xa0\x80' $'\xf5\x80\x80\x80' $'\xc5\x9b\xc3' $'\x80' \
  $'\xc3\x41' $'\xf4\x90\x80\x80'; do
  expect "not UTF-8: $(printf '%s' "$word" | od -An -tx1)" 0 "$word" \
    "$hyphpat" hyphenate --libhyphen -p pl.dic --left=1 --right=1 "$word"
  expect_error "not UTF-8, said" 0 "-:1: not UTF-8, or a character that the charset of pl.dic" \
    bash -c "printf '%s\n' '$word' | '$hyphpat' hyphenate --libhyphen -p pl.dic"
done
expect_error "character not in the charset" 0 "does not hold" \
  "$hyphpat" hyphenate --libhyphen -p pl.dic Ω
expect_error "unknown charset" 2 "unknown.dic:1: unknown charset 'MADE-UP-CHARSET'" \
  "$hyphpat" hyphenate --libhyphen -p unknown.dic word
expect_error "no file" 2 "--libhyphen needs the .dic file" "$hyphpat" hyphenate --libhyphen word
expect_error "with --tex" 2 "--libhyphen takes no --tex" \
  "$hyphpat" hyphenate --libhyphen --tex -p hu.dic word

# How libhyphen reads a file's lines, each case's answers by libhyphen itself
# (tests/data/tools/libhyphen_words.c) on the same file: CR LF line ends,
# blanks and a sign before a minimum, comments and empty lines; NOHYPHEN;
# a line beyond 99 bytes read as two; a NUL ending what is read of a line;
# a line starting with a blank; a second NEXTLEVEL ending the file; a
# negative minimum.
printf 'ISO8859-1\r\nLEFTHYPHENMIN  +1\r\nRIGHTHYPHENMIN\t1\r\n%% comment\r\n\r\nab1c\r\n' >crlf.dic
printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nNOHYPHEN x,yy\n1a1\n' >nohyphen.dic
printf 'ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nb1b%100sc1c\n' '' >long.dic
printf 'ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nd1d\0e1e\nf1f\n' >nul.dic
printf 'ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n  b1b\nBOGUS\nc1c\n' >blank.dic
printf 'ISO8859-1\nCOMPOUNDLEFTHYPHENMIN 1\nCOMPOUNDRIGHTHYPHENMIN 1\nd1e\nNEXTLEVEL\n' >levels.dic
printf 'LEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1a1\n1b1\nNEXTLEVEL\n1c1\n' >>levels.dic
printf 'ISO8859-1\nLEFTHYPHENMIN -1\nRIGHTHYPHENMIN 1\nb1a\na1b\n' >negative.dic
while read -r file word answer; do
  expect "$file: $word" 0 "$answer" "$hyphpat" hyphenate --libhyphen -p "$file" "$word"
done <<'CASES'
crlf.dic abc ab-c
crlf.dic abcdefg ab-cdefg
nohyphen.dic xax x-a-x
nohyphen.dic yyayy yy-a-yy
nohyphen.dic baba b-a-b-a
long.dic bbcc b-bcc
nul.dic ddeeff d-deef-f
blank.dic bbb bbb
blank.dic ccc c-c-c
levels.dic yyayy yy-a-yy
levels.dic bbcc bb-cc
levels.dic abcdefg ab-cd-efg
levels.dic baba ba-ba
negative.dic baba ba-b-a
negative.dic aba ab-a
CASES
# An empty text among NOHYPHEN's in the compound level (libhyphen itself
# crashes on it) takes no hyphen away: the answers are those without it.
printf 'ISO8859-1\nNOHYPHEN a,,b\n1x1\nNEXTLEVEL\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n1a1\n1b1\n1c1\n' \
  >empty-text.dic
expect "NOHYPHEN with an empty text" 0 "$(cut -f 3 "$data/libhyphen-rules/nohyphen-compound.answers")" \
  "$hyphpat" hyphenate --libhyphen -p empty-text.dic <"$data/libhyphen-rules/nohyphen-compound.words"
expect "check, lines read otherwise" 0 "long.dic:4: warning: a line longer than 99 bytes: libhyphen reads each 99 bytes of it as a line of its own
long.dic:4: warning: 'c1c' after a blank at the line's start: libhyphen reads a line's pattern up to its first blank, here none" \
  "$hyphpat" check --libhyphen long.dic
expect "check, a blank first" 0 "blank.dic:4: warning: 'b1b' after a blank at the line's start: libhyphen reads a line's pattern up to its first blank, here none" \
  "$hyphpat" check --libhyphen blank.dic
expect "check, a second NEXTLEVEL" 0 "levels.dic:10: warning: a second NEXTLEVEL: libhyphen has two levels and stops reading here
levels.dic:11: warning: after a second NEXTLEVEL: libhyphen reads no more of the file" \
  "$hyphpat" check --libhyphen levels.dic
# libhyphen takes "utf-8" for a single-byte charset: "á" is two characters.
printf 'utf-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\n\xc3\xa11b\n' >lower.dic
expect_error "a charset in lower case" 2 "lower.dic:1: charset 'utf-8': libhyphen takes only 'UTF-8', as written, for UTF-8" \
  "$hyphpat" hyphenate --libhyphen -p lower.dic word
printf 'UTF-8\nas5sz/sz=,2\nas5sz/sz,2,1\nas4sz/sz=,2,1\nas5sz/sz=,0,1\nx1y\nLEFT\n' >changes.dic
expect "check, faulty changes" 1 "changes.dic:2: error: non-standard pattern 'as5sz/sz=,2' has no cut after its start
changes.dic:3: error: non-standard pattern 'as5sz/sz,2,1': its change has no '=', so the hyphen is lost from the word
changes.dic:3: warning: pattern 'as5sz/sz,2,1' has the letters of 'as5sz/sz=,2' at line 2: libhyphen keeps this one, the earlier is lost
changes.dic:4: error: non-standard pattern 'as4sz/sz=,2,1' has no odd value: its change is never made
changes.dic:4: warning: pattern 'as4sz/sz=,2,1' has the letters of 'as5sz/sz,2,1' at line 3: libhyphen keeps this one, the earlier is lost
changes.dic:5: error: non-standard pattern 'as5sz/sz=,0,1': start 0 and cut 1 reach beyond its letters
changes.dic:5: warning: pattern 'as5sz/sz=,0,1' has the letters of 'as4sz/sz=,2,1' at line 4: libhyphen keeps this one, the earlier is lost
changes.dic:7: warning: 'LEFT' is no header keyword libhyphen knows; read as a pattern" \
  "$hyphpat" check --libhyphen changes.dic
# A negative cut in UTF-8 (on which libhyphen crashes), an empty first line.
printf 'UTF-8\nb1b/x=y,1,-1\n' >negative-cut.dic
expect "check, a negative cut" 1 "negative-cut.dic:2: error: non-standard pattern 'b1b/x=y,1,-1': start 1 and cut -1 reach beyond its letters" \
  "$hyphpat" check --libhyphen negative-cut.dic
printf '\nab1c\n' >empty-charset.dic
expect "check, an empty charset line" 1 "empty-charset.dic:1: error: unknown charset '' (known: $known)" \
  "$hyphpat" check --libhyphen empty-charset.dic
printf 'a1b.\nc1d\n' >no-charset.dic
expect "a pattern for the charset" 1 "no-charset.dic:1: error: the first line 'a1b.' looks like a pattern, but libhyphen takes it for the charset's name" \
  "$hyphpat" check --libhyphen no-charset.dic
printf 'ISO8859-1-and-more-than-19\nab1c\n' >long-name.dic
expect "a charset's name cut" 1 "long-name.dic:1: error: unknown charset 'ISO8859-1-and-more-than-19' (known: UTF-8, ISO8859-1 to -5, -7, -9, -10, -13 to -15, KOI8-R, KOI8-U, microsoft-cp1250, -cp1251, -cp1252, -cp1257)
long-name.dic:1: warning: the charset's name is cut to its first 19 bytes by libhyphen" \
  "$hyphpat" check --libhyphen long-name.dic

printf 'asz-szony\nló-erő\nlóe-rő\n' >list.txt
# aszszony holds no pattern; lóe-rő is hyphenated ló-erő.
expect "score" 1 "1 good, 1 bad, 2 missed
33.33 %, 33.33 %, 66.67 %" "$hyphpat" score --libhyphen -p hu.dic list.txt

# convert: a rewrite that libhyphen reads as the original, and refusals.
expect "convert --to=libhyphen" 0 "UTF-8
LEFTHYPHENMIN 1
RIGHTHYPHENMIN 1
.as5szon2y/sz=,2,1
ó1e" "$hyphpat" convert --to=libhyphen hu.dic
expect_error "convert refuses a change" 1 "hu.dic:4: the non-standard pattern" \
  "$hyphpat" convert --to=tex hu.dic out.tex
expect_error "convert refuses two levels" 1 "two.dic:2: a pattern of the compound level" \
  "$hyphpat" convert --to=tex two.dic out.tex
expect "convert to TeX" 0 '\patterns{
ś1ć
}' bash -c "'$hyphpat' convert --to=tex pl.dic | grep -v '^%'"
# The rewrite of a file of both levels, CR LF line ends and comments behind
# the charset: patterns that "%" or a keyword would start keep their 0, a
# UTF-8 change keeps its start and cut in characters; libhyphen gives the
# same answers on both files, as here.
printf 'UTF-8\r\n%% first comment\r\n%% second\r\nCOMPOUNDLEFTHYPHENMIN 2\r\n' >both.dic
printf 'COMPOUNDRIGHTHYPHENMIN 2\r\nd1e\r\nNEXTLEVEL\r\nLEFTHYPHENMIN 1\r\n' >>both.dic
printf 'RIGHTHYPHENMIN 1\r\nNOHYPHEN x,yy\r\n0%%1a\r\n0NEXTLEVEL1a\r\n1b1\r\nó1é/o=é,1,2\r\n' >>both.dic
expect "convert, both levels" 0 "UTF-8
% first comment
% second
COMPOUNDLEFTHYPHENMIN 2
COMPOUNDRIGHTHYPHENMIN 2
d1e
NEXTLEVEL
LEFTHYPHENMIN 1
RIGHTHYPHENMIN 1
NOHYPHEN x,yy
0%1a
0NEXTLEVEL1a
1b1
ó1é/o=é,1,2" "$hyphpat" convert --to=libhyphen both.dic
"$hyphpat" convert --to=libhyphen both.dic both-rewritten.dic
for case in "abab ab-ab" "abdebab abd-eb-ab" "bóéb bo-éb"; do
  read -r word answer <<<"$case"
  for file in both.dic both-rewritten.dic; do
    expect "$file: $word" 0 "$answer" "$hyphpat" hyphenate --libhyphen -p $file "$word"
  done
done
# The rewrite of files at the edges: comments behind the charset with LF
# line ends, the last with none; a file of the charset line alone; changes
# written as they were where their start and cut cannot be written again
# (no cut, a start of 0, bytes that are no UTF-8), an 8-bit change by
# bytes; a change whose line is libhyphen's whole piece of 99 bytes; a
# NOHYPHEN line that a blank would take beyond the piece; a comment longer
# than the piece, whose rest libhyphen reads as a line of its own (here
# NEXTLEVEL), kept as far as libhyphen passes over it, and in UTF-8 cut in
# front of a character that the piece ends inside.
printf 'ISO8859-1\n%%a\n%%b' >comments.dic
printf 'ISO8859-1' >charset-only.dic
printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nas5sz/sz=,2\nb1b/x=y,0,1\n\x80a1b/a=b,2,1\nó1é/o=é,1,2\n' \
  >kept-changes.dic
printf 'ISO8859-1\nc1k/k=k,1,1\n.c1k/k=k,1,1\n' >byte-change.dic
printf 'ISO8859-1\na1b/%s=,1,1\n' "$(head -c 90 /dev/zero | tr '\0' x)" >piece-change.dic
printf 'ISO8859-1\nNOHYPHEN %s,%s\n1a1\n' "$(head -c 45 /dev/zero | tr '\0' x)" \
  "$(head -c 45 /dev/zero | tr '\0' y)" >long-nohyphen.dic
printf 'ISO8859-1\n%% %sNEXTLEVEL\n1b1\n' "$(head -c 97 /dev/zero | tr '\0' x)" >long-comment.dic
printf 'UTF-8\n%% %s\xc3\xa9\n' "$(head -c 96 /dev/zero | tr '\0' x)" >utf8-comment.dic
x90=$(head -c 90 /dev/zero | tr '\0' x)
x45=$(head -c 45 /dev/zero | tr '\0' x)
y44=$(head -c 44 /dev/zero | tr '\0' y)
x96=$(head -c 96 /dev/zero | tr '\0' x)
x97=$(head -c 97 /dev/zero | tr '\0' x)
while IFS='|' read -r file wanted; do
  expect "convert $file" 0 "$(printf '%b' "$wanted")" "$hyphpat" convert --to=libhyphen "$file"
done <<CASES
comments.dic|ISO8859-1\n%a\n%b
charset-only.dic|ISO8859-1
kept-changes.dic|UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nas5sz/sz=,2\nb1b/x=y,0,1\n\x80a1b/a=b,2,1\nó1é/o=é,1,2
byte-change.dic|ISO8859-1\nc1k/k=k,1,1\n.c1k/k=k,1,1
piece-change.dic|ISO8859-1\na1b/$x90=,1,1
long-nohyphen.dic|ISO8859-1\nNOHYPHEN$x45,$y44\ny\n1a1
long-comment.dic|ISO8859-1\n% $x97\nNEXTLEVEL\n1b1
utf8-comment.dic|UTF-8\n% $x96\n\xa9
CASES
for case in "byte-change.dic backen ck" "long-nohyphen.dic yay aya" "kept-changes.dic asszony bóéb" \
  "long-comment.dic ababa"; do
  read -r file words <<<"$case"
  "$hyphpat" convert --to=libhyphen "$file" "rewritten-$file"
  for word in $words; do
    expect "$file rewritten: $word" 0 "$("$hyphpat" hyphenate --libhyphen -p "$file" "$word")" \
      "$hyphpat" hyphenate --libhyphen -p "rewritten-$file" "$word"
  done
done
# The first line TeX's patterns cannot stand for: a change whose letters
# come again later keeps the place of the first; the compound level's
# first pattern that stands; none when NEXTLEVEL opens the file.
printf 'ISO8859-1\nab1c/x=y,1,1\nd1e/x=y,1,1\nab1c/q=r,1,1\n' >later-change.dic
printf 'ISO8859-1\nx1y\nz1w\nx1y\nNEXTLEVEL\nab1c/x=y,1,1\n' >compound-again.dic
printf 'ISO8859-1\nNEXTLEVEL\na1b\n' >no-compound.dic
expect_error "convert, a change read again" 1 "later-change.dic:3: the non-standard pattern 'd1e/x=y,1,1'" \
  "$hyphpat" convert --to=tex later-change.dic out.tex
printf 'ISO8859-1\nab1c/x=y,1,1\nd1e/x=y,1,1\n' >two-changes.dic
expect_error "convert, two changes" 1 "two-changes.dic:2: the non-standard pattern 'ab1c/x=y,1,1'" \
  "$hyphpat" convert --to=tex two-changes.dic out.tex
expect_error "convert, the compound level read again" 1 "compound-again.dic:3: a pattern of the compound level" \
  "$hyphpat" convert --to=tex compound-again.dic out.tex
expect "convert, an empty compound level" 0 '\patterns{
a1b
}' bash -c "'$hyphpat' convert --to=tex no-compound.dic | grep -v '^%'"
gzip -dc "$data/libhyphen-dic/de/hyph_de_DE.dic.gz" >de.dic
gzip -dc "$data/libhyphen-dic/de/words.txt.gz" >de-words
"$hyphpat" convert --to=libhyphen de.dic rewritten.dic
"$hyphpat" hyphenate --libhyphen -p rewritten.dic <de-words >rewritten-answers
if ! gzip -dc "$data/libhyphen-dic/de/answers-file.txt.gz" | cmp -s - rewritten-answers; then
  echo "the German dictionary rewritten by convert hyphenates otherwise"
  failed=1
fi

# trace: the pattern with its change, the compound break, the minimums.
"$hyphpat" trace --libhyphen -p hu.dic asszony >trace-hu
# A pattern too long for the label's column stands whole on a line of its
# own, the row below it in the word's columns.
for line in ".as5szon2y/sz=,2,1" \
  "              . a s5s z o n2y  line 4, change sz=,2,1 (text, first letter, letters cut)" \
  "result        asz-szony"; do
  grep -qxF -- "$line" trace-hu || { echo "trace lacks: $line"; cat trace-hu; failed=1; }
done
"$hyphpat" trace --libhyphen -p two.dic abcdefgh >trace-two
for line in "d1e                   d1e  line 2" "  parts' level, \"efgh\":" \
  "    minimums 2 and 2 take the hyphen behind: \"a\" \"abc\""; do
  grep -qF -- "$line" trace-two || { echo "trace lacks: $line"; cat trace-two; failed=1; }
done
# A label takes a column a character, whatever the file's charset, and one
# too long for its column is written whole, never cut inside a character.
printf 'UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nabcdefghijkl\xc3\xa41\n' >long.dic
while IFS='|' read -r dic word line; do
  "$hyphpat" trace --libhyphen -p "$dic" "$word" >trace-label
  grep -qxF -- "$line" trace-label || { echo "trace lacks: $line"; cat trace-label; failed=1; }
done <<'CASES'
long.dic|abcdefghijkläx|abcdefghijklä1
long.dic|abcdefghijkläx|                a b c d e f g h i j k l ä1  line 4
pl.dic|aść|ś1ć               ś1ć  line 2
CASES
printf 'ISO8859-1\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\nab1c\n1b\n' >inner.dic
"$hyphpat" trace --libhyphen -p inner.dic abc >trace-inner
grep -qF "TeX would apply 1b (line 5) too, which changes a hyphen" trace-inner ||
  { echo "trace does not say where TeX's matching differs"; cat trace-inner; failed=1; }

"$hyphpat" trace --libhyphen -p "$data/libhyphen-rules/nohyphen-compound.dic" cacbc >trace-nohyphen
grep -qxF 'NOHYPHEN takes the hyphen behind: "ca" "cac"' trace-nohyphen ||
  { echo "trace does not say what NOHYPHEN takes"; cat trace-nohyphen; failed=1; }

# check: each fault at its line, and the places TeX's matching differs.
printf 'UTF-8\nab1c\n1b\nab1c\nx1y z1w\n#c1d\nNEXTLEVEL\n' >faults.dic
printf 'e1f/ef=,3,2\n' >>faults.dic
expect "check" 1 "faults.dic:3: warning: '1b' is not applied where a word holds 'ab': libhyphen applies there only what that state holds, nothing (TeX applies both; substrings.pl adds the missing values)
faults.dic:4: warning: pattern 'ab1c' has the letters of 'ab1c' at line 2: a duplicate
faults.dic:5: warning: 'z1w' after the pattern 'x1y': libhyphen reads one pattern a line, up to the first blank
faults.dic:6: error: '#c1d': libhyphen takes a line starting with '#' for a pattern, not a comment (comments start with '%')
faults.dic:8: error: non-standard pattern 'e1f/ef=,3,2': start 3 and cut 2 reach beyond its letters
faults.dic: warning: 1 places where libhyphen's answers differ from TeX's: a pattern inside a longer string of the automaton is not applied there" \
  "$hyphpat" check --libhyphen faults.dic
# Bad input: a change cut short, NEXTLEVEL with nothing behind it, a word
# beyond the room.
printf 'UTF-8\nas5sz/sz=\nNEXTLEVEL\n' >short.dic
expect "check, bad input" 1 "short.dic:2: error: non-standard pattern 'as5sz/sz=' has no start and cut: libhyphen changes from its first letter on, as many bytes as the pattern has characters with its digits (5)
short.dic:3: warning: NEXTLEVEL with no pattern after it: no word is hyphenated but at its compound breaks" \
  "$hyphpat" check --libhyphen short.dic
long=$(head -c 5000 /dev/zero | tr '\0' a)
expect "a word beyond the room" 0 "$long" "$hyphpat" hyphenate --libhyphen -p hu.dic "$long"
expect_error "a word beyond the room, said" 0 "word 1: longer than libhyphen's rules take here" \
  "$hyphpat" hyphenate --libhyphen -p hu.dic "$long"
expect "check, a charset unknown" 1 "unknown.dic:1: error: unknown charset 'MADE-UP-CHARSET' (known: UTF-8, ISO8859-1 to -5, -7, -9, -10, -13 to -15, KOI8-R, KOI8-U, microsoft-cp1250, -cp1251, -cp1252, -cp1257)" \
  "$hyphpat" check --libhyphen unknown.dic

exit $failed
