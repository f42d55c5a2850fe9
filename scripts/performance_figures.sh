#!/usr/bin/env bash
# Runs the benchmarks with five repetitions each and writes their medians into
# docs/performance.md, between the figures' markers. Options go to both benchmark binaries.
#   scripts/performance_figures.sh [BENCHMARK_OPTION]...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELTOR_BUILD:-$root/build-release}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for bench in veltor_bench veltor_plain_bench; do
  "$build/bench/$bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/$bench.json" --benchmark_out_format=json "$@" >/dev/null
done

python3 - "$root/docs/performance.md" "$work"/*.json <<'PY'
import json, re, sys

document, results = sys.argv[1], sys.argv[2:]
rows, context = [], None
for path in results:
    data = json.load(open(path))
    context = data["context"]
    for run in data["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        name = run["run_name"]
        unit = run["time_unit"]
        time = run["real_time"]
        scale = {"ns": 1e-3, "us": 1, "ms": 1e3, "s": 1e6}[unit]
        micro = time * scale
        shown = f"{micro / 1000:.1f} ms" if micro >= 1000 else f"{micro:.3g} µs"
        counters = {k: v for k, v in run.items()
                    if k not in ("name", "run_name", "run_type", "repetitions", "repetition_index",
                                 "threads", "aggregate_name", "aggregate_unit", "iterations",
                                 "real_time", "cpu_time", "time_unit", "family_index",
                                 "per_family_instance_index", "label", "error_occurred",
                                 "error_message")
                    and isinstance(v, (int, float))}
        extra = ", ".join(f"{k} {v:.3g}" for k, v in sorted(counters.items()))
        if run.get("label"):
            extra = (run["label"] + ("; " + extra if extra else ""))
        rows.append(f"| `{name}` | {shown} | {extra} |")

cpu = f"{context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz" if context else ""
table = "\n".join([
    f"Measured on {context.get('host_name', 'this machine')} ({cpu}), {context.get('date', '')}:",
    "",
    "| Benchmark | Median | Counters |",
    "|---|---|---|",
    *rows,
])
text = open(document).read()
begin = "<!-- figures: made by scripts/performance_figures.sh; do not edit by hand -->"
end = "<!-- end of figures -->"
text = re.sub(re.escape(begin) + ".*?" + re.escape(end),
              lambda _: begin + "\n" + table + "\n" + end, text, flags=re.S)
open(document, "w").write(text)
PY
echo "docs/performance.md: figures written"
