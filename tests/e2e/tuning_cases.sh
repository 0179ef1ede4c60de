#!/usr/bin/env bash
# evaluate, tune and prune on small lists, each held to what the commands
# they stand on give by hand: generate and score for each fold, evaluate for
# each row of tune's front, hyphenate --tex for prune's patterns.
#
# Usage: tuning_cases.sh HYPHPAT DATA evaluate|tune|prune
set -u
HYPHPAT=$(realpath "$1")
DATA=$(realpath "$2")
what=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

gzip -dc "$DATA/en-us-all/answers-2-3.txt.gz" | head -n 1500 >list.dic
head -n 12 list.dic >twelve.dic
# The first line of score's totals: "G good, B bad, M missed" as "G B M".
score_counts() {
  "$HYPHPAT" score --tex "$@" | head -n 1 | sed 's/ good, / /; s/ bad, / /; s/ missed//'
}

# evaluate: the folds partition the list, each trains on the others in
# the list's order, and each row is generate and score run by hand.
# Case: list, folds, seed, generate's options.
evaluate_cases=(
  "list.dic|2|1|--level=1-3:1,1,1"
  "list.dic|5|7|--level=2-5:1,2,20 --level=2-5:2,1,8 --level=2-6:1,4,7"
  "list.dic|3|1|--left=1 --right=2 --level=1-4:1,1,2 --level=1-4:1,1,1"
  "list.dic|7|42|--jobs=1 --level=2-4:1,1,3"
  "twelve.dic|12|3|--level=1-3:1,1,1"
)
check_evaluate() {
  local n=0
  for entry in "${evaluate_cases[@]}"; do
    n=$((n + 1))
    IFS='|' read -r list folds seed levels <<<"$entry"
    rm -rf kept && mkdir kept
    # shellcheck disable=SC2086
    if ! "$HYPHPAT" evaluate --folds="$folds" --seed="$seed" --tsv --keep=kept $levels "$list" \
        >table.tsv 2>errors; then
      fail "evaluate case $n: $(cat errors)"
      continue
    fi
    /usr/bin/python3 - "$list" "$folds" kept <<'PY' || fail "evaluate case $n: folds"
import sys
lines = open(sys.argv[1], encoding="utf-8", errors="surrogateescape").read().split("\n")[:-1]
folds = int(sys.argv[2])
seen = []
sizes = []
for f in range(1, folds + 1):
    test = open(f"{sys.argv[3]}/{f}.test", encoding="utf-8", errors="surrogateescape").read().split("\n")[:-1]
    train = open(f"{sys.argv[3]}/{f}.train", encoding="utf-8", errors="surrogateescape").read().split("\n")[:-1]
    sizes.append(len(test))
    # The training lines are the list less the fold's, in order: a walk
    # down the list takes each in turn, the others going to the fold.
    t = 0
    rest = []
    for line in lines:
        if t < len(train) and line == train[t]:
            t += 1
        else:
            rest.append(line)
    assert t == len(train), f"fold {f}: training lines out of the list's order"
    assert sorted(rest) == sorted(test), f"fold {f}: the held-out lines are not the rest"
    seen += test
assert sorted(seen) == sorted(lines), "the folds do not partition the list"
assert max(sizes) - min(sizes) <= 1, f"fold sizes {sizes}"
PY
    local sums=(0 0 0 0 0 0) f=0
    while IFS=$'\t' read -r fold train test patterns good bad missed; do
      [ "$fold" = fold ] && continue
      if [ "$fold" = all ]; then
        [ "$train $test $good $bad $missed" = "${sums[0]} ${sums[1]} ${sums[3]} ${sums[4]} ${sums[5]}" ] ||
          fail "evaluate case $n: the all row is not the folds' sums"
        [ "$patterns" = $((sums[2] / folds)) ] || fail "evaluate case $n: the all row's mean patterns"
        continue
      fi
      f=$((f + 1))
      [ "$fold" = "$f" ] || fail "evaluate case $n: fold $fold in row $f"
      # shellcheck disable=SC2086
      "$HYPHPAT" generate --quiet $levels -o by-hand.pat "kept/$f.train"
      cmp -s by-hand.pat "kept/$f.pat" || fail "evaluate case $n fold $f: patterns differ from generate's"
      [ "$patterns" = "$(wc -l <"kept/$f.pat")" ] || fail "evaluate case $n fold $f: pattern count"
      [ "$train $test" = "$(wc -l <"kept/$f.train") $(wc -l <"kept/$f.test")" ] ||
        fail "evaluate case $n fold $f: line counts"
      local minimums
      minimums=$(grep -o -- '--left=[0-9]* --right=[0-9]*' <<<"$levels" || echo "--left=2 --right=3")
      # shellcheck disable=SC2086
      [ "$good $bad $missed" = "$(score_counts $minimums -p "kept/$f.pat" "kept/$f.test")" ] ||
        fail "evaluate case $n fold $f: counts differ from score --tex's"
      sums=($((sums[0] + train)) $((sums[1] + test)) $((sums[2] + patterns)) $((sums[3] + good))
        $((sums[4] + bad)) $((sums[5] + missed)))
    done <table.tsv
    [ "$f" = "$folds" ] || fail "evaluate case $n: $f rows for $folds folds"
  done
  # The same seed gives the same folds, another seed others.
  "$HYPHPAT" evaluate --folds=4 --seed=9 --tsv --level=1-3:1,1,1 list.dic >one.tsv
  "$HYPHPAT" evaluate --folds=4 --seed=9 --tsv --jobs=1 --level=1-3:1,1,1 list.dic >again.tsv
  "$HYPHPAT" evaluate --folds=4 --seed=10 --tsv --level=1-3:1,1,1 list.dic >other.tsv
  cmp -s one.tsv again.tsv || fail "evaluate: the same seed gave other folds"
  cmp -s one.tsv other.tsv && fail "evaluate: another seed gave the same folds"
}

# tune: every row of the front is what evaluate gives its levels, the rows
# rise in patterns and fall in errors, and the threads change nothing.
check_tune() {
  for entry in "3|1|" "4|5|--left=1 --right=2"; do
    IFS='|' read -r folds seed minimums <<<"$entry"
    # shellcheck disable=SC2086
    "$HYPHPAT" tune --folds="$folds" --seed="$seed" --rounds=2 --tsv $minimums list.dic >front.tsv ||
      fail "tune --folds=$folds: status $?"
    # shellcheck disable=SC2086
    "$HYPHPAT" tune --folds="$folds" --seed="$seed" --rounds=2 --jobs=1 --tsv $minimums list.dic \
      >front-one.tsv
    cmp -s front.tsv front-one.tsv || fail "tune --folds=$folds: the front depends on --jobs"
    [ "$(head -n 1 front.tsv)" = "$(printf 'patterns\tbad\tmissed\tlevels')" ] ||
      fail "tune: the header of --tsv"
    [ "$(wc -l <front.tsv)" -ge 2 ] || fail "tune --folds=$folds: no row"
    local last_patterns=-1 last_errors=-1
    while IFS=$'\t' read -r patterns bad missed levels; do
      [ "$patterns" = patterns ] && continue
      local args=()
      for level in $levels; do args+=("--level=$level"); done
      # shellcheck disable=SC2086
      row=$("$HYPHPAT" evaluate --folds="$folds" --seed="$seed" --tsv $minimums "${args[@]}" list.dic |
        awk -F'\t' '$1 == "all" { print $4, $6, $7 }')
      [ "$row" = "$patterns $bad $missed" ] || fail "tune row '$levels': evaluate gives $row"
      if [ "$last_patterns" -ge 0 ]; then
        [ "$patterns" -gt "$last_patterns" ] && [ $((bad + missed)) -lt "$last_errors" ] ||
          fail "tune: row '$levels' is not on the front"
      fi
      last_patterns=$patterns
      last_errors=$((bad + missed))
    done <front.tsv
  done
}

# prune: the patterns kept answer every word as the patterns given, and are
# fewer.  Case: patterns, words, options.
check_prune() {
  "$HYPHPAT" generate --quiet --level=2-5:1,2,20 --level=2-5:2,1,8 --level=2-6:1,4,7 \
    --level=2-7:3,2,1 -o made.pat list.dic
  "$HYPHPAT" generate --quiet --left=1 --right=1 --level=1-4:1,1,1 --level=1-4:1,1,1 \
    --level=1-5:1,1,1 -o made-1-1.pat list.dic
  printf '\\patterns{\n%s}\n\\hyphenation{\nas-so-ciate\nta-ble\n}\n' "$(cat made.pat)" >made.tex
  local cases=(
    "made.pat|list.dic|"
    "made-1-1.pat|list.dic|--left=1 --right=1"
    "made.tex|list.dic|"
    "$DATA/de/hyph-de-1996.pat.txt|$DATA/de/words.txt|--left=2 --right=2"
  )
  local n=0
  for entry in "${cases[@]}"; do
    n=$((n + 1))
    IFS='|' read -r patterns words minimums <<<"$entry"
    # shellcheck disable=SC2086
    if ! "$HYPHPAT" prune -p "$patterns" $minimums -o pruned.pat "$words" 2>said; then
      fail "prune case $n: $(cat said)"
      continue
    fi
    grep -q "kept [0-9]* of [0-9]* patterns" said || fail "prune case $n: it says not what it kept"
    tr -d '-' <"$words" >bare
    # shellcheck disable=SC2086
    "$HYPHPAT" hyphenate --tex $minimums -p "$patterns" <bare >given.out
    # shellcheck disable=SC2086
    "$HYPHPAT" hyphenate --tex $minimums -p pruned.pat <bare >pruned.out
    cmp -s given.out pruned.out || fail "prune case $n: the patterns kept answer otherwise"
    kept=$(sed -n 's/.*kept \([0-9]*\) of \([0-9]*\).*/\1 \2/p' said)
    read -r kept_count given_count <<<"$kept"
    [ "$kept_count" -lt "$given_count" ] || fail "prune case $n: nothing pruned ($kept)"
  done
  grep -q 'hyphenation' pruned.pat && fail "prune: a list of patterns came out as a TeX source"
  "$HYPHPAT" prune -p made.tex -o pruned.tex list.dic 2>/dev/null
  grep -q '^\\hyphenation{' pruned.tex || fail "prune: the exceptions of a TeX source were lost"
}

case $what in
  evaluate) check_evaluate ;;
  tune) check_tune ;;
  prune) check_prune ;;
  *) echo "unknown part $what"; exit 2 ;;
esac
[ "$failures" = 0 ] || exit 1
echo "$what: all cases pass"
