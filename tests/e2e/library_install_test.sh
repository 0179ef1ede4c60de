#!/usr/bin/env bash
# Installs the build into a fresh prefix with `cmake --install` and builds
# programs against the installed library as another project would: a C
# program by `pkg-config --cflags --libs hyphpat` alone, and a CMake
# project by find_package(hyphpat), linked with the shared library and with
# the static one; and the Python module imported where it is installed.
# Each must hyphenate a word with the installed patterns.
#
# Usage: library_install_test.sh CMAKE C_COMPILER BUILD_FOLDER CONSUMER_FOLDER
set -euo pipefail
cmake=$1
cc=$2
build=$3
consumer=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "installed library: $*"; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null
libdir=$(dirname "$(find "$prefix" -name libhyphpat.so.1 | head -n 1)")
[ -n "$libdir" ] || fail "libhyphpat.so.1 is missing"
for file in "$prefix/include/hyphpat.h" "$libdir/libhyphpat.so" "$libdir/libhyphpat.a" \
  "$libdir/pkgconfig/hyphpat.pc" "$libdir/cmake/hyphpat/hyphpat-config.cmake"; do
  [ -e "$file" ] || fail "${file#"$prefix"/} is missing"
done
patterns=$prefix/share/hyphtest/en-us/txhyphen.dat
expected="$("$prefix/bin/hyphpat" --version | awk '{ print $2 }') hy-phen-ation"

# pkg-config alone gives the compiler what it needs.
flags=$(PKG_CONFIG_PATH=$libdir/pkgconfig pkg-config --cflags --libs hyphpat)
"$cc" -std=c99 -Wall -Wextra -Werror -o "$prefix/by-pkg-config" "$consumer/consumer.c" $flags
answer=$(LD_LIBRARY_PATH=$libdir "$prefix/by-pkg-config" "$patterns" hyphenation)
[ "$answer" = "$expected" ] || fail "the program built by pkg-config answers '$answer'"

# find_package, in a project of its own.
"$cmake" -S "$consumer" -B "$prefix/consumer-build" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
"$cmake" --build "$prefix/consumer-build" >/dev/null
for program in consumer consumer_static; do
  answer=$(LD_LIBRARY_PATH=$libdir "$prefix/consumer-build/$program" "$patterns" hyphenation)
  [ "$answer" = "$expected" ] || fail "$program, built by find_package, answers '$answer'"
done
if readelf -d "$prefix/consumer-build/consumer_static" | grep -q 'libhyphpat'; then
  fail "consumer_static needs the shared library"
fi
# The Python module, where the build made one, imported from where it is
# installed.
module=$(find "$prefix" -name 'hyphpat.cpython-*.so' | head -n 1)
if [ -n "$module" ]; then
  answer=$(PYTHONPATH=$(dirname "$module") /usr/bin/python3 -c \
    "import hyphpat, sys; print(hyphpat.Patterns(sys.argv[1]).hyphenate('hyphenation'))" "$patterns")
  [ "$answer" = hy-phen-ation ] || fail "the installed Python module answers '$answer'"
fi
echo "built against the installed library by pkg-config and by find_package: $expected"
