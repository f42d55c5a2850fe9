#!/usr/bin/env bash
# The CPU time (user + system seconds) and the memory peak (the largest resident size) of the
# whole movie in the window on a private Xvfb display, without pacing, both as the window chooses
# its way of drawing by itself and the cheaper way asked for by hand (SDL's software renderer on
# the window surface over X shared memory), and the movie's wall time:
#   scripts/window_movie_cpu.sh [-s WIDTHxHEIGHT] [-p] VELTOR-BINARY [RUNS] [OPTION]...
# The options go to veltor (--look=smooth or --object=120-cell, say). With -s the display is that
# large and the window covers it (F11, full screen); otherwise the display is 1280x1024 and the
# window opens at its own size. With -p the movie keeps the mode's pace (the wall time is then
# the movie's). Types F11 and waits until the window covers the display; then types Enter, M and
# Q at once (they wait in the type-ahead while the movie plays) and prints one line per run, the
# medians and the default's figures against the cheaper way's. Needs Xvfb, xdotool and bc.
set -euo pipefail
screen=1280x1024
cover=
pace=(--refresh=0)
while [ "${1:-}" = -s ] || [ "${1:-}" = -p ]; do
  if [ "$1" = -s ]; then
    screen=$2
    cover=yes
    shift 2
  else
    pace=()
    shift
  fi
done
binary=$1
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
options=("$@")

numberFile=$(mktemp)
timeFile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$numberFile" 2>/dev/null &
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

# Runs the movie RUNS times with the environment given; prints each run and leaves the medians in
# $median (seconds), $peak (kilobytes) and $wall (seconds from the keys typed to the exit).
measure() {
  local seconds=() peaks=() walls=() run window size user system kilobytes total start
  for run in $(seq "$runs"); do
    env "$@" /usr/bin/time -o "$timeFile" -f '%U %S %M' "$binary" --display=window "${pace[@]}" \
      "${options[@]}" >/dev/null &
    viewer=$!
    window=
    for _ in $(seq 200); do
      window=$(xdotool search --onlyvisible --name '^VELTOR$' 2>/dev/null | head -1) &&
        [ -n "$window" ] && break
      sleep 0.05
    done
    [ -n "$window" ] || { echo "no window appeared" >&2; exit 1; }
    if [ -n "$cover" ]; then
      xdotool key --window "$window" F11
      size=
      for _ in $(seq 200); do
        size=$(xdotool getwindowgeometry "$window" 2>/dev/null | sed -n 's/^ *Geometry: //p')
        [ "$size" = "$screen" ] && break
        sleep 0.05
      done
      [ "$size" = "$screen" ] || { echo "the window did not cover the display" >&2; exit 1; }
    fi
    start=$(date +%s.%N)
    xdotool key --window "$window" Return m q
    wait "$viewer"
    viewer=
    walls+=("$(echo "$(date +%s.%N) - $start" | bc)")
    read -r user system kilobytes < <(tail -1 "$timeFile")
    total=$(echo "$user + $system" | bc)
    echo "  run $run: ${user} s user + ${system} s system = ${total} s, peak $((kilobytes / 1024)) MB, wall $(printf '%.2f' "${walls[-1]}") s"
    seconds+=("$total")
    peaks+=("$kilobytes")
  done
  median=$(printf '%s\n' "${seconds[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  peak=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
  wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
}

echo "the window's own choice:"
measure -u SDL_RENDER_DRIVER -u SDL_FRAMEBUFFER_ACCELERATION
chosen=$median
chosenPeak=$peak
chosenWall=$wall
echo "SDL's software renderer on the window surface (SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0):"
measure SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
cheaper=$median
cheaperPeak=$peak
cheaperWall=$wall
echo "median CPU time of the movie in the window: ${chosen} s by its own choice, ${cheaper} s the cheaper way"
echo "own choice against the cheaper way: $(echo "scale=2; $chosen / $cheaper" | bc)"
echo "median memory peak: $((chosenPeak / 1024)) MB by its own choice, $((cheaperPeak / 1024)) MB the cheaper way"
echo "own choice's peak against the cheaper way's: $(echo "scale=2; $chosenPeak / $cheaperPeak" | bc)"
echo "median wall time of the movie: $(printf '%.2f' "$chosenWall") s by its own choice, $(printf '%.2f' "$cheaperWall") s the cheaper way"
