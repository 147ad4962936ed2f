#!/usr/bin/env python3
"""Runs analysis_bench once and prints each analyser path's cost as a ratio of bare KissFFT's
(one kiss_fftr + one kiss_fftri of the same size), per block size, back to back and paced.

usage: ratio.py path/to/analysis_bench [repetitions] [extra benchmark arguments...]
Every case runs interleaved with the others in the same process, so the machine's load hits
them alike; each ratio is of medians of wall-clock time. Exits 1 when a path that does one
forward and one inverse transform is above the goal at any size.
"""
import json
import subprocess
import sys

GOAL = 1.3
BASELINE = "BareKissFft"
# Path, and whether it does one forward and one inverse transform (the goal applies to those).
PATHS = [
    ("KissData", False),
    ("KissAmplitude", False),
    ("KissResynthesis", True),
    ("KissAmplitudeAndResynthesis", True),
]

bench = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
out = subprocess.run(
    [bench, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
     "--benchmark_format=json", *sys.argv[3:]],
    check=True, capture_output=True, text=True).stdout

medians = {}
for run in json.loads(out)["benchmarks"]:
    if run.get("aggregate_name") == "median":
        name, size, paced = run["run_name"].split("/")[:3]
        medians[(name, int(size.split(":")[1]), paced == "paced:1")] = run["real_time"]

worst = 0.0
sizes = sorted({size for (_, size, _) in medians})
for paced in (False, True):
    print("one block per 16 ms" if paced else "back to back")
    for size in sizes:
        bare = medians[(BASELINE, size, paced)]
        cells = []
        for path, goal in PATHS:
            ratio = medians[(path, size, paced)] / bare
            if goal:
                worst = max(worst, ratio)
            cells.append(f"{path[len('Kiss'):]} {ratio:.2f}{'*' if goal else ''}")
        print(f"  N={size:6d}  bare {bare:8.1f} us   " + "   ".join(cells))
print(f"* one forward and one inverse transform: worst {worst:.2f} (goal <= {GOAL})")
sys.exit(0 if worst <= GOAL else 1)
