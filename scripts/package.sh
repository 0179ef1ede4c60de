#!/usr/bin/env bash
# Builds the Debian package of the normal build with `cpack -G DEB` and
# checks it: its files (dpkg-deb -c), lintian with no error or warning, and,
# when run as root on a machine without the package, installing it with
# dpkg, running the installed programs and removing it again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make lintian
build=$root/build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
out=$build/package
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/hyphtest_*.deb)
echo "Debian package: $deb"
fail() { echo "package: $*"; exit 1; }

listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
for file in ./usr/bin/hyphtest ./usr/bin/hyphpat ./usr/share/man/man1/hyphtest.1.gz \
  ./usr/share/man/man1/hyphpat.1.gz ./usr/share/hyphtest/en-us/txhyphen.dat \
  ./usr/share/hyphtest/en-us/README.md ./usr/share/doc/hyphtest/copyright \
  ./usr/share/doc/hyphtest/changelog.gz ./usr/share/lintian/overrides/hyphtest; do
  grep -qx "$file" <<<"$listing" || fail "$file is missing"
done
[ "$(dpkg-deb -f "$deb" Package)" = hyphtest ] || fail "wrong package name"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/hyphtest/copyright |
  grep -q '^License: MIT$' || fail "the copyright file names no MIT licence"

# Lintian's own notes on running as root are no finding.
if ! lintian --fail-on error,warning "$deb" 2> >(grep -v 'running with root privileges' >&2); then
  fail "lintian finds fault"
fi
echo "lintian: no errors, no warnings"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
  exit 0
fi
if dpkg-query -W -f='${Status}' hyphtest 2>/dev/null | grep -q 'install ok installed'; then
  echo "hyphtest is installed already: the package is not installed over it"
  exit 0
fi
dpkg -i "$deb" >/dev/null
trap 'dpkg -r hyphtest >/dev/null' EXIT
answer=$(cd /usr/share/hyphtest/en-us && printf 'hyphenation\n' | /usr/bin/hyphtest)
[ "$answer" = $'Hyphenation test of TeX macro.\r\n? hyphenation\r\nhy-phen-ation\r\n? \r' ] ||
  fail "the installed tester answers: $answer"
/usr/bin/hyphpat check /usr/share/hyphtest/en-us/txhyphen.dat | grep -q '; 0 errors, 0 warnings$' ||
  fail "the installed check does not pass the installed patterns"
if command -v man >/dev/null; then
  man -w hyphpat >/dev/null || fail "man does not find hyphpat's page"
fi
dpkg -r hyphtest >/dev/null
trap - EXIT
[ ! -e /usr/bin/hyphtest ] || fail "removing the package leaves /usr/bin/hyphtest"
echo "installed with dpkg, run and removed: $(dpkg-deb -f "$deb" Version)"
