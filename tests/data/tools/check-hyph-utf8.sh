#!/usr/bin/env bash
# Checks every hyph-utf8 pattern file of Debian's texlive-lang-* packages by TeX's rules: each
# loads for hyphenate --tex (with its exceptions, where it has a .hyp.txt), and check --tex finds
# no error in it. Prints one line a file (patterns, exceptions, errors, warnings) and a total.
# usage: check-hyph-utf8.sh HYPHPAT [SCRATCH]
#   HYPHPAT  the hyphpat to run
#   SCRATCH  a folder for the packages (made when missing; default: a temporary one, removed)
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: check-hyph-utf8.sh HYPHPAT [SCRATCH]" >&2; exit 2; }
hyphpat=$(realpath "$1")
if [ $# -ge 2 ]; then
  scratch=$2
  mkdir -p "$scratch"
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi
scratch=$(realpath "$scratch")
patterns=$scratch/tree/usr/share/texlive/texmf-dist/tex/generic/hyph-utf8/patterns/txt
if [ ! -d "$patterns" ]; then
  mkdir -p "$scratch/debs" "$scratch/tree"
  mapfile -t packages < <(apt-cache search --names-only '^texlive-lang-' | awk '{print $1}' |
    grep -v -e '^texlive-lang-all$')
  (cd "$scratch/debs" && apt-get download "${packages[@]}" >/dev/null 2>&1)
  for deb in "$scratch"/debs/*.deb; do dpkg -x "$deb" "$scratch/tree"; done
fi
files=0
failed=0
for pat in "$patterns"/hyph-*.pat.txt; do
  name=$(basename "$pat" .pat.txt)
  hyp=${pat%.pat.txt}.hyp.txt
  exceptions=()
  [ -f "$hyp" ] && exceptions=(--exceptions="$hyp")
  files=$((files + 1))
  status=0
  summary=$("$hyphpat" check --tex "${exceptions[@]}" "$pat" | tail -n 1) || status=$?
  loaded=0
  printf 'word\n' | "$hyphpat" hyphenate --tex "${exceptions[@]}" -p "$pat" >/dev/null || loaded=$?
  if [ "$status" -ne 0 ] || [ "$loaded" -ne 0 ]; then
    failed=$((failed + 1))
    echo "FAILED $name: check status $status, hyphenate status $loaded: ${summary#*: }"
  else
    echo "$name: ${summary#*: }"
  fi
done
echo "$files files, $failed failed"
[ "$failed" -eq 0 ]
