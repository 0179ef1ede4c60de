#!/usr/bin/env bash
# Every reader of lines takes LF, CR LF and a lone CR as line ends alike:
# each case is run with its input's lines ended each way, and each run must
# give the same answers, counts and messages, at the same line numbers.
#
# Usage: line_ends.sh HYPHPAT EXAMPLES
set -u
HYPHPAT=$(realpath "$1")
EXAMPLES=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

printf '%s\n' '\patterns{hy3ph he2n hena4 hen5at 1na n2at 1tio 2io o2n}' >p.tex
cp "$EXAMPLES/en-us/txhyphen.dat" .

# A case: its name, the exit status, its input with "@" for each line end
# (printf's escapes taken), the output and standard error (printf's
# escapes taken, LF line ends, "LIST" for where the input is), and the
# command.  An argument "LIST" is the input in a file of that name; "ARG"
# the input itself; with neither, the input is standard input.
check() {
  local name=$1 status=$2 input=$3 output=$4 errors=$5
  shift 5
  local end shown
  for end in LF CRLF CR; do
    case $end in
      LF) shown='\n' ;;
      CRLF) shown='\r\n' ;;
      CR) shown='\r' ;;
    esac
    local text
    text=$(printf '%b' "${input//@/$shown}" | od -An -v -tx1 | tr -d ' \n')
    printf '%b' "${input//@/$shown}" >LIST
    local args=() arg from_input=1
    for arg in "$@"; do
      if [ "$arg" = LIST ]; then
        from_input=0
        args+=(LIST)
      elif [ "$arg" = ARG ]; then
        from_input=0
        args+=("$(printf '%b' "${input//@/$shown}")")
      else
        args+=("$arg")
      fi
    done
    local got=0
    if [ $from_input = 1 ]; then
      "$HYPHPAT" "${args[@]}" <LIST >out 2>err || got=$?
    else
      "$HYPHPAT" "${args[@]}" </dev/null >out 2>err || got=$?
    fi
    printf '%b' "$output" >expected-out
    printf '%b' "$errors" >expected-err
    if [ "$got" != "$status" ] || ! cmp -s out expected-out || ! cmp -s err expected-err; then
      echo "FAIL: $name, $end line ends (input $text): status $got"
      diff expected-out out
      diff expected-err err
      failures=$((failures + 1))
    fi
  done
}

# The pattern readers: a fault's line.
check check-tex 1 'a1b@a12b@' 'LIST:2: error: '"'"'a12b'"'"': two digits in a row\nLIST: 2 patterns, 0 exceptions, by TeX'"'"'s rules; 1 error, 0 warnings\n' '' check --tex LIST

# score's list, from a file and from standard input: the lines said, the
# totals.
list='hy-phen-ation@-table@ta--ble@%a comment@@hy-phen-ation@'
totals='4 good, 0 bad, 1 missed\n80.00 %, 0.00 %, 20.00 %\n1 of the list'"'"'s hyphens too near a word'"'"'s edge for --left=2 --right=3, not counted\n'
said='hyphpat score: WHERE:2: "-table": a mark at the word'"'"'s start or end\nhyphpat score: WHERE:3: "ta--ble": two marks in a row, taken as one\n'
check score-list 1 "$list" "$totals" "${said//WHERE/LIST}" score --tex -p p.tex LIST
check score-input 1 "$list" "$totals" "${said//WHERE/-}" score --tex -p p.tex
check score-last-line-without-end 1 'ta-ble@hy-phen-ation' '2 good, 0 bad, 1 missed\n66.67 %, 0.00 %, 33.33 %\n0 of the list'"'"'s hyphens too near a word'"'"'s edge for --left=2 --right=3, not counted\n' '' score --tex -p p.tex LIST
check score-not-utf8 1 'hy-phen-ation@@ta\xffble@' '2 good, 0 bad, 0 missed\n100.00 %, 0.00 %, 0.00 %\n0 of the list'"'"'s hyphens too near a word'"'"'s edge for --left=2 --right=3, not counted\n' 'hyphpat score: LIST:3: "ta<0xff>ble": not UTF-8, not scored\n' score --tex -p p.tex LIST
# By the tester's rules each line is its word typed.
check score-tester 1 'hy-phen-ation@ta-ble@' '2 good, 0 bad, 1 missed\n66.67 %, 0.00 %, 33.33 %\n' '' score -p txhyphen.dat LIST

# hyphenate: an answer for each line, LF-ended, and the lines said.
check hyphenate-tex 0 'hyphenation@\xff@@ab' 'hy-phen-ation\n\xff\n\nab\n' 'hyphpat hyphenate: -:2: "<0xff>": not UTF-8, left as it is\n' hyphenate --tex -p p.tex
check hyphenate-all-words 0 'hyphenation hyphenation@x@' 'hy-phen-ation hy-phen-ation\nx\n' '' hyphenate --tex -p p.tex --all-words
check hyphenate-tester 0 'hyphenation@ A@ta' 'hy-phen-ation\n A\nta\n' '' hyphenate -p txhyphen.dat
check hyphenate-word-given 0 'hyphenation@hyphenation' 'hy-phen-ation\nhy-phen-ation\n' '' hyphenate --tex -p p.tex ARG

# The lists of generate, evaluate, tune and prune.
check generate-bad-line 1 'hy-phen-ation@@ta\xffble@' '' 'hyphpat generate: LIST:3: error: byte <0xff> is no UTF-8 character\n' generate --level=1-3:1,1,1 -o out.pat LIST
check evaluate-bad-line 1 'hy-phen-ation@@ta\xffble@' '' 'hyphpat evaluate: LIST:3: error: byte <0xff> is no UTF-8 character\n' evaluate --folds=2 --level=1-3:1,1,1 LIST
check tune-bad-line 1 'hy-phen-ation@@ta\xffble@' '' 'hyphpat tune: LIST:3: error: byte <0xff> is no UTF-8 character\n' tune --folds=2 --rounds=1 LIST
check evaluate-lines 0 'hy-phen-ation@ta-ble@hy-phen@ta-ble@' 'fold\ttrain\ttest\tpatterns\tgood\tbad\tmissed\n1\t2\t2\t3\t2\t0\t0\n2\t2\t2\t2\t2\t0\t1\nall\t4\t4\t2\t4\t0\t1\n' '' evaluate --folds=2 --tsv --level=1-3:1,1,1 LIST
check prune-words 0 'hyphenation@%a comment@@table@' '' 'hyphpat prune: kept 2 of 9 patterns (0 digits dropped from those kept); every word of LIST keeps its answer, words outside it may not\n' prune -p p.tex -o kept.tex LIST

if [ "$failures" -gt 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "every reader takes LF, CR LF and CR alike"
