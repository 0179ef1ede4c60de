#!/usr/bin/env bash
# Asks LuaTeX to hyphenate a word list (see luatex-answers.lua) and writes its answers.
# usage: luatex-answers.sh PATTERNS WORDS LEFT RIGHT OUTPUT [EXCEPTIONS]
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: luatex-answers.sh PATTERNS WORDS LEFT RIGHT OUTPUT [EXCEPTIONS]" >&2; exit 2; }
absolute() { case "$1" in /*) printf '%s\n' "$1" ;; *) printf '%s\n' "$PWD/$1" ;; esac; }
export ANSWERS_PATTERNS ANSWERS_WORDS ANSWERS_OUTPUT ANSWERS_EXCEPTIONS ANSWERS_SCRIPT
ANSWERS_PATTERNS=$(absolute "$1")
ANSWERS_WORDS=$(absolute "$2")
export ANSWERS_LEFT=$3 ANSWERS_RIGHT=$4
ANSWERS_OUTPUT=$(absolute "$5")
ANSWERS_EXCEPTIONS=${6:+$(absolute "$6")}
export ANSWERS_UNICODE=${UNICODE_DATA:-/usr/share/unicode/UnicodeData.txt}
ANSWERS_SCRIPT=$(absolute "$(dirname "$0")/luatex-answers.lua")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' '\catcode`\{=1 \catcode`\}=2 \directlua{dofile(os.getenv("ANSWERS_SCRIPT"))}\end' >"$work/run.tex"
rm -f "$ANSWERS_OUTPUT"
(cd "$work" && luatex --ini --interaction=batchmode run.tex >/dev/null) || true
# LuaTeX ends with status 0 after a Lua error; the answers file is written only on success.
if ! grep -q -e "luatex-answers" -e "^!" "$work/run.log" && [ -s "$ANSWERS_OUTPUT" ]; then exit 0; fi
cat "$work/run.log" >&2
exit 1
