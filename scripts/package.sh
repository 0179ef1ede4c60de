#!/usr/bin/env bash
# Builds the Debian packages of the normal build with `cpack -G DEB` (the
# programs, hyphtest; the shared library, libhyphpat1; its development
# files, libhyphpat-dev) and checks them: their files (dpkg-deb -c),
# lintian with no error or warning, and, when run as root on a machine
# without them, installing them with dpkg, running the installed programs
# and a C program built against the installed library, and removing them
# again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh" cmake g++ make lintian pkg-config dpkg-dev
build=$root/build
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
out=$build/package
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/hyphtest_*.deb)
library_deb=$(ls "$out"/libhyphpat1_*.deb)
dev_deb=$(ls "$out"/libhyphpat-dev_*.deb)
echo "Debian packages: $deb $library_deb $dev_deb"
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
if grep -q 'libhyphpat' <<<"$listing"; then
  fail "the programs' package holds the library's files"
fi

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
listing=$(dpkg-deb -c "$library_deb" | awk '{ print $6 }')
for file in "./usr/lib/$multiarch/libhyphpat.so.1" "./usr/lib/$multiarch/libhyphpat.so.1.0.0" \
  ./usr/share/doc/libhyphpat1/copyright ./usr/share/lintian/overrides/libhyphpat1; do
  grep -qx "$file" <<<"$listing" || fail "libhyphpat1: $file is missing"
done
grep -q '\.so$\|\.h$\|\.a$' <<<"$listing" && fail "libhyphpat1 holds development files"
listing=$(dpkg-deb -c "$dev_deb" | awk '{ print $6 }')
for file in ./usr/include/hyphpat.h "./usr/lib/$multiarch/libhyphpat.so" \
  "./usr/lib/$multiarch/libhyphpat.a" "./usr/lib/$multiarch/pkgconfig/hyphpat.pc" \
  "./usr/lib/$multiarch/cmake/hyphpat/hyphpat-config.cmake" \
  ./usr/share/doc/libhyphpat-dev/copyright; do
  grep -qx "$file" <<<"$listing" || fail "libhyphpat-dev: $file is missing"
done
[ "$(dpkg-deb -f "$dev_deb" Depends)" = "libhyphpat1 (= $(dpkg-deb -f "$deb" Version))" ] ||
  fail "libhyphpat-dev depends on: $(dpkg-deb -f "$dev_deb" Depends)"

# Lintian's own notes on running as root are no finding.
if ! lintian --fail-on error,warning "$deb" "$library_deb" "$dev_deb" \
  2> >(grep -v 'running with root privileges' >&2); then
  fail "lintian finds fault"
fi
echo "lintian: no errors, no warnings"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
  exit 0
fi
for package in hyphtest libhyphpat1 libhyphpat-dev; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "$package is installed already: the packages are not installed over it"
    exit 0
  fi
done
dpkg -i "$deb" "$library_deb" "$dev_deb" >/dev/null
work=$(mktemp -d)
trap 'dpkg -r libhyphpat-dev libhyphpat1 hyphtest >/dev/null; rm -rf "$work"' EXIT
answer=$(cd /usr/share/hyphtest/en-us && printf 'hyphenation\n' | /usr/bin/hyphtest)
[ "$answer" = $'Hyphenation test of TeX macro.\r\n? hyphenation\r\nhy-phen-ation\r\n? \r' ] ||
  fail "the installed tester answers: $answer"
/usr/bin/hyphpat check /usr/share/hyphtest/en-us/txhyphen.dat | grep -q '; 0 errors, 0 warnings$' ||
  fail "the installed check does not pass the installed patterns"
if command -v man >/dev/null; then
  man -w hyphpat >/dev/null || fail "man does not find hyphpat's page"
fi
# A program of another project, built by pkg-config against the installed
# library alone.
cc -std=c99 -Wall -Wextra -Werror -o "$work/consumer" "$root/tests/e2e/library_consumer/consumer.c" \
  $(pkg-config --cflags --libs hyphpat)
answer=$("$work/consumer" /usr/share/hyphtest/en-us/txhyphen.dat hyphenation)
[ "$answer" = "$(dpkg-deb -f "$deb" Version) hy-phen-ation" ] ||
  fail "a program built against the installed library answers: $answer"
dpkg -r libhyphpat-dev libhyphpat1 hyphtest >/dev/null
trap 'rm -rf "$work"' EXIT
[ ! -e /usr/bin/hyphtest ] || fail "removing the package leaves /usr/bin/hyphtest"
[ ! -e "/usr/lib/$multiarch/libhyphpat.so.1" ] || fail "removing libhyphpat1 leaves the library"
echo "installed with dpkg, run, built against and removed: $(dpkg-deb -f "$deb" Version)"
