#!/usr/bin/env bash
# The desktop entry: desktop-file-validate finds no error, no warning and no hint (such as one of
# more than one main category, which shows the entry twice in a menu), and the entry starts the
# window of the program on PATH, with the program's icon, in the menu's education category under
# mathematics.
#   desktop_entry_test.sh DESKTOP-FILE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
entry=$1
need desktop-file-validate

report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
if grep -qE 'error:|warning:|hint:' <<<"$report"; then fail "desktop-file-validate: $report"; fi
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Type)" = Application ] || fail "Type is not Application"
[ "$(value Exec)" = "veltor --display=window" ] || fail "Exec does not open the window"
[ "$(value Terminal)" = false ] || fail "the entry asks for a terminal"
[ "$(value Icon)" = veltor ] || fail "the icon is not the program's"
[ "$(value Categories)" = "Education;Math;" ] || fail "Categories are '$(value Categories)'"
echo "the desktop entry is valid"
