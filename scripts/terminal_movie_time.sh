#!/usr/bin/env bash
# The wall time and the CPU time (user + system seconds) of the whole movie in the terminal, at the
# mode's pace, in a pane of a tmux server of its own:
#   scripts/terminal_movie_time.sh [-g COLUMNSxROWS] VELTOR-BINARY [RUNS] [OPTION]...
# The options go to veltor (--object=120-cell, say); the pane is 160x48 unless -g says otherwise,
# and tmux shows braille. Types Enter, M and Q at once once the intro is on the screen (they wait
# in the type-ahead while the movie plays), times from the keys to the program's exit, and prints
# one line per run and the medians. Needs tmux and bc.
set -euo pipefail
size=160x48
if [ "${1:-}" = -g ]; then
  size=$2
  shift 2
fi
binary=$(realpath "$1")
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
# The command the pane runs, each word quoted for its shell.
command=$(printf '%q ' "$binary" --display=terminal "$@")

socket=veltor-movie-$$
timeFile=$(mktemp)
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -f "$timeFile"
}
trap cleanup EXIT

walls=()
seconds=()
for run in $(seq "$runs"); do
  tmux -L "$socket" -f /dev/null new-session -d -x "${size%x*}" -y "${size#*x}" \
    "/usr/bin/time -o '$timeFile' -f '%U %S' $command; tmux -L '$socket' wait-for -S ended"
  for _ in $(seq 200); do
    tmux -L "$socket" capture-pane -p 2>/dev/null | grep -q 'Hit Return to start' && break
    sleep 0.05
  done
  start=$(date +%s.%N)
  tmux -L "$socket" send-keys Enter m q
  tmux -L "$socket" wait-for ended
  wall=$(echo "$(date +%s.%N) - $start" | bc)
  tmux -L "$socket" kill-server 2>/dev/null || true
  read -r user system < <(tail -1 "$timeFile")
  total=$(echo "$user + $system" | bc)
  echo "  run $run: wall $(printf '%.2f' "$wall") s, ${user} s user + ${system} s system = ${total} s"
  walls+=("$wall")
  seconds+=("$total")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
echo "median wall time of the movie: $(printf '%.2f' "$(median "${walls[@]}")") s, CPU time $(median "${seconds[@]}") s"
