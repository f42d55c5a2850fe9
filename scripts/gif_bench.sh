#!/usr/bin/env bash
# Measures the movie's GIF with every picture a frame: its size as veltor writes it and as
# `gifsicle -O3` makes it, the time each takes (the median of a few runs, in processor time: user
# and system, which a busy machine disturbs less than the time on the clock), and veltor's time
# without the recording; then the size and time of the default recording, in frames of 2 cs.
#   scripts/gif_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
veltor="$build/veltor"
[ -x "$veltor" ] || { echo "gif_bench: no $veltor; build first" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The median processor time of `runs` runs of a command, in seconds.
median_seconds() {
  local times=() TIMEFORMAT='%U %S'
  for ((i = 0; i < runs; i++)); do
    times+=("$({ time "$@" >/dev/null 2>&1; } 2>&1 | awk '{print $1 + $2}')")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{t[NR] = $1} END {printf "%.3f", t[int((NR + 1) / 2)]}'
}

size_of() { stat -c %s "$1"; }

record=$(median_seconds "$veltor" --keys=M --gif="$work/movie.gif" --gif-every-picture)
plain=$(median_seconds "$veltor" --keys=M)
bytes=$(size_of "$work/movie.gif")
echo "veltor --keys=M --gif=movie.gif --gif-every-picture: $bytes bytes in ${record} s" \
  "(${plain} s without --gif)"
merged=$(median_seconds "$veltor" --keys=M --gif="$work/merged.gif")
echo "veltor --keys=M --gif=merged.gif: $(size_of "$work/merged.gif") bytes in ${merged} s"
if ! command -v gifsicle >/dev/null; then
  echo "gifsicle is not installed: its figures are left out (apt-get install gifsicle)"
  exit 0
fi
optimise=$(median_seconds gifsicle -O3 "$work/movie.gif" -o "$work/optimised.gif")
optimised=$(size_of "$work/optimised.gif")
echo "gifsicle -O3 movie.gif: $optimised bytes in ${optimise} s"
awk -v b="$bytes" -v o="$optimised" -v r="$record" -v p="$plain" -v g="$optimise" 'BEGIN {
  printf "gifsicle -O3 shrinks it by %.2f%%; veltor takes %.2f of gifsicle'"'"'s time (the recording alone %.2f)\n",
    100 * (b - o) / b, r / g, (r - p) / g
}'
