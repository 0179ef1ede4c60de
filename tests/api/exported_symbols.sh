#!/usr/bin/env bash
# The shared library exports hyphpat.h's functions and nothing else, and
# carries its SONAME.
#
# Usage: exported_symbols.sh LIBRARY HEADER
set -euo pipefail
library=$1
header=$2
fail() { echo "exported symbols: $*"; exit 1; }
soname=$(objdump -p "$library" | awk '$1 == "SONAME" { print $2 }')
[ "$soname" = libhyphpat.so.1 ] || fail "SONAME is '$soname', not libhyphpat.so.1"
# Defined symbols but for the version node (type A).
exported=$(nm -D --defined-only "$library" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }' | sort)
declared=$(grep -o 'hyphpat_[a-z_]*(' "$header" | tr -d '(' | sort -u)
[ -n "$exported" ] || fail "nothing exported"
if [ "$exported" != "$declared" ]; then
  diff <(echo "$declared") <(echo "$exported") || true
  fail "the exports differ from the header's functions"
fi
echo "exports: $(echo "$exported" | wc -l) functions, all hyphpat.h's"
