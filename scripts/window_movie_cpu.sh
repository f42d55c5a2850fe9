#!/usr/bin/env bash
# The CPU time (user + system seconds) that the whole movie takes in the window on a private Xvfb
# display, with SDL's software renderer and no pacing:
#   scripts/window_movie_cpu.sh VELTOR-BINARY [RUNS]
# Types Enter, M and Q at once (the keys wait in the type-ahead while the movie plays) and prints
# one line per run, then the median. Needs Xvfb and xdotool.
set -euo pipefail
binary=$1
runs=${2:-3}

numberFile=$(mktemp)
timeFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberFile" 2>/dev/null &
xvfb=$!
viewer=
cleanup() {
  set +e
  [ -n "$viewer" ] && kill "$viewer" 2>/dev/null && wait "$viewer" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  rm -f "$numberFile" "$timeFile"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$numberFile" ] && break; sleep 0.1; done
[ -s "$numberFile" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(cat "$numberFile")
export SDL_RENDER_DRIVER=software

seconds=()
for run in $(seq "$runs"); do
  /usr/bin/time -o "$timeFile" -f '%U %S' "$binary" --display=window --refresh=0 >/dev/null &
  viewer=$!
  window=
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^VELTOR$' 2>/dev/null | head -1) &&
      [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
  xdotool key --window "$window" Return m q
  wait "$viewer"
  viewer=
  read -r user system <"$timeFile"
  total=$(echo "$user + $system" | bc)
  echo "run $run: ${user} s user + ${system} s system = ${total} s"
  seconds+=("$total")
done
median=$(printf '%s\n' "${seconds[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
echo "median CPU time of the movie in the window: ${median} s"
