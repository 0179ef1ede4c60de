#!/usr/bin/env bash
# Installs the build into a fresh prefix with `cmake --install` and runs the
# installed programs there: both answer --version, the tester answers a word
# with the installed patterns, check passes them clean, and both manual
# pages are in place and read without a warning; nothing of the Debian
# package's own lands in the prefix.
#
# Usage: install_test.sh CMAKE BUILD_FOLDER
set -euo pipefail
cmake=$1
build=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() { echo "installed: $*"; exit 1; }

for file in bin/hyphtest bin/hyphpat share/man/man1/hyphtest.1.gz share/man/man1/hyphpat.1.gz \
  share/hyphtest/en-us/txhyphen.dat share/hyphtest/en-us/README.md \
  share/doc/hyphtest/copyright; do
  [ -f "$prefix/$file" ] || fail "$file is missing"
done
grep -q 'NOT TO BE CHANGED IN ANY WAY' "$prefix/share/hyphtest/en-us/README.md" ||
  fail "the patterns' copyright note is missing"
grep -q '^License: MIT$' "$prefix/share/doc/hyphtest/copyright" ||
  fail "the copyright file names no MIT licence"
# Lintian's overrides are the Debian package's alone.
[ ! -e "$prefix/share/lintian" ] || fail "share/lintian is installed outside the package"

version=$("$prefix/bin/hyphtest" --version)
[ "$version" = "$("$prefix/bin/hyphpat" --version | sed 's/^hyphpat/hyphtest/')" ] ||
  fail "the two programs give different versions"
answer=$(cd "$prefix/share/hyphtest/en-us" && printf 'hyphenation\n' | "$prefix/bin/hyphtest")
[ "$answer" = $'Hyphenation test of TeX macro.\r\n? hyphenation\r\nhy-phen-ation\r\n? \r' ] ||
  fail "the tester answers: $answer"
"$prefix/bin/hyphpat" check "$prefix/share/hyphtest/en-us/txhyphen.dat" | grep -q '; 0 errors, 0 warnings$' ||
  fail "check does not pass the installed patterns"

# groff's warnings go to standard error; a page that reads clean has none.
if command -v groff >/dev/null; then
  for page in hyphtest hyphpat; do
    warnings=$(gzip -dc "$prefix/share/man/man1/$page.1.gz" | groff -man -Tutf8 -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  done
fi
echo "installed and run: $version"
