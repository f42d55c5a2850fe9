#!/usr/bin/env bash
# Takes a screenshot of the window on a private Xvfb display, after typing some keys:
#   [SCREEN=WIDTHxHEIGHT] scripts/window_screenshot.sh VELTOR-BINARY OUT.png [XDOTOOL-KEY]...
# The display is 1024x768 unless SCREEN gives its size.
# Needs Xvfb, xdotool and ImageMagick (the tests' packages); with openbox installed the window
# gets its frame and title bar.
set -euo pipefail
binary=$1 out=$2
shift 2
keys=("$@")
[ ${#keys[@]} -gt 0 ] || keys=(Return 1 1 1 1 1 2 2 2 2 2 5 5 5 5 5 7 7 p)

# The server picks a free display number and writes it into the file.
numberFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${SCREEN:-1024x768}x24" -nolisten tcp 3>"$numberFile" 2>/dev/null &
xvfb=$!
viewer= manager=
cleanup() {
  set +e
  kill $viewer $manager 2>/dev/null
  [ -n "$viewer" ] && wait "$viewer" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -f "$numberFile"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.1; done
[ -s "$numberFile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$numberFile")
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  manager=$!
  sleep 0.5
fi
"$binary" --display=window >/dev/null &
viewer=$!
window=
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^VELTOR$' 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
xdotool key --delay 50 "${keys[@]}"
sleep 1
import -frame -window "$window" "png:$out"
echo "wrote $out"
