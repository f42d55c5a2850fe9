#!/usr/bin/env bash
# An installed veltor, run from a folder that holds nothing of the program's:
#   run_installed.sh INSTALLED-BINARY BUILT-BINARY EXPECTED-MODULE
# Its headless text and picture are those of the build's binary, and under a private Xvfb display
# it opens its window with the window module EXPECTED-MODULE, found from its own place.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
installed=$1 built=$2 module=$3
make_scratch
cd "$scratch"
unset LD_LIBRARY_PATH
# In a sanitizer build the leak check stays off: SDL's system libraries keep memory to the end.
export ASAN_OPTIONS=detect_leaks=0

keys='{Enter}111112222255555P77B'
timeout 60 "$installed" --keys="$keys" --png=installed.png >installed.txt ||
  fail "the installed binary's headless run failed"
timeout 60 "$built" --keys="$keys" --png=built.png >built.txt
cmp -s installed.txt built.txt || fail "the installed binary's text differs from the build's"
cmp -s installed.png built.png || fail "the installed binary's picture differs from the build's"

need Xvfb xdotool
exec 3>display
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 2>/dev/null &
stop_at_exit=$!
exec 3>&-
for _ in $(seq 200); do [ -s display ] && break; sleep 0.1; done
[ -s display ] || fail "Xvfb gave no display number"
DISPLAY=:$(cat display)
export DISPLAY

"$installed" --display=window >window.txt 2>window_err.txt &
viewer=$!
stop_at_exit="$viewer $stop_at_exit"
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^VELTOR$' | head -1) ||
  fail "no window named VELTOR: $(cat window_err.txt)"
loaded=$(grep -o '/.*veltor-window\.so$' "/proc/$viewer/maps" | sort -u)
[ "$loaded" = "$(realpath "$module")" ] ||
  fail "the window module loaded is '$loaded', not $(realpath "$module")"
timeout 30 xdotool windowfocus --sync "$window" key --delay 20 Return q ||
  fail "cannot type into the window"
status=0
timeout 30 tail --pid="$viewer" -f /dev/null || fail "the window stayed open after Q"
wait "$viewer" || status=$?
[ "$status" -eq 0 ] || fail "the window's run ended with status $status: $(cat window_err.txt)"
[ "$(tail -1 window.txt)" = "Thanks for using VELTOR" ] || fail "no farewell after Q"
echo "the installed binary runs headless and in its window"
