#!/usr/bin/env python3
"""Runs analysis_bench once and prints the analyser's cost per block as a ratio of bare KissFFT's.

usage: ratio.py path/to/analysis_bench [repetitions]
Both benchmarks run interleaved in the same process, so the machine's load hits them alike.
"""
import json
import subprocess
import sys

GOAL = 1.3

bench = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "10"
out = subprocess.run(
    [bench, "--benchmark_filter=^(KissBlock|BareKissFft)/", f"--benchmark_repetitions={repetitions}",
     "--benchmark_enable_random_interleaving=true", "--benchmark_format=json"],
    check=True, capture_output=True, text=True).stdout
medians = {}
for run in json.loads(out)["benchmarks"]:
    if run.get("aggregate_name") == "median":
        medians[run["run_name"]] = run["real_time"]
worst = 0.0
for threads in ("0", "2"):
    kiss, bare = medians[f"KissBlock/{threads}"], medians[f"BareKissFft/{threads}"]
    ratio = kiss / bare
    worst = max(worst, ratio)
    label = "all threads" if threads == "0" else f"{threads} threads"
    print(f"{label}: analyser {kiss / 1000:.1f} us, bare KissFFT {bare / 1000:.1f} us, ratio {ratio:.2f} (goal <= {GOAL})")
sys.exit(0 if worst <= GOAL else 1)
