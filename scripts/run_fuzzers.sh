#!/usr/bin/env bash
# Runs every fuzz target side by side for the given number of seconds, each from a copy of its
# committed seed corpus. Fails when any target finds a crash or a broken rule.
#   scripts/run_fuzzers.sh FUZZ_BINARY_FOLDER SECONDS
set -euo pipefail
binaries=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
names=()
for corpus in "$root"/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp "$corpus"/* "$work/$name/corpus/"
  "$binaries/${name}_fuzzer" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -artifact_prefix="$work/$name/artifacts/" "$work/$name/corpus" >"$work/$name/log" 2>&1 &
  pids+=($!)
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "${names[$i]}: $(grep -E '^Done [0-9]+ runs' "$work/${names[$i]}/log" || echo done)"
  else
    echo "${names[$i]}: FAILED"
    tail -n 40 "$work/${names[$i]}/log"
    for artifact in "$work/${names[$i]}"/artifacts/*; do
      [ -f "$artifact" ] && echo "input: $(base64 -w0 "$artifact")"
    done
    failed=1
  fi
done
exit $failed
