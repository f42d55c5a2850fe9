#!/usr/bin/env bash
# The manual page: groff reads it with every warning on and says nothing, man renders it as
# lintian does without a warning, shows no markup of its scdoc source, and it has the sections a
# manual page needs and every option the program's --help lists.
#   manual_test.sh MANUAL-PAGE VELTOR-BINARY
set -euo pipefail
source "$(dirname "$0")/lib.sh"
page=$1 binary=$2
need groff man
make_scratch

groff -ww -man -z "$page" 2>"$scratch/groff.txt" || fail "groff cannot read $page"
[ ! -s "$scratch/groff.txt" ] || fail "groff -ww warns: $(head -3 "$scratch/groff.txt")"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings=w -E UTF-8 -l -Tutf8 -Z "$page" \
  >/dev/null 2>"$scratch/man.txt" || fail "man cannot render $page"
[ ! -s "$scratch/man.txt" ] || fail "man -l warns: $(head -3 "$scratch/man.txt")"

LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b >"$scratch/page.txt"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS POINTER "FRONT ENDS" RECORDING \
  "EXIT STATUS" ENVIRONMENT FILES EXAMPLES COPYRIGHT "SEE ALSO"; do
  grep -qx "$section" "$scratch/page.txt" || fail "the manual page has no section $section"
done
# scdoc's markup does not show: an underscore or an asterisk at the edge of a word is one that
# scdoc took for text.
if stray=$(grep -nE '(^|[^[:alnum:]_])[_*][[:alnum:]]|[[:alnum:]][_*]([^[:alnum:]_]|$)' \
  "$scratch/page.txt"); then
  fail "the manual page shows markup: $stray"
fi
for variable in DISPLAY COLORTERM SDL_VIDEODRIVER; do
  grep -q "^ *$variable" "$scratch/page.txt" || fail "the manual page does not explain $variable"
done
for option in $("$binary" --help | grep -E '^ {1,4}-' | grep -oE -- '--?[a-z][a-z-]*'); do
  grep -qE -- "(^|[ ,])$option([ =,]|$)" "$scratch/page.txt" ||
    fail "the manual page does not describe $option"
done
echo "the manual page renders without a warning and covers every option"
