#!/usr/bin/env python3
"""Runs analysis_bench once and prints each analyser path's cost as a ratio of bare KissFFT's
(one kiss_fftr + one kiss_fftri of the same size), per block size, back to back and paced.

usage: ratio.py path/to/analysis_bench [repetitions] [extra benchmark arguments...]
Each case times its path's blocks in alternation with blocks of bare KissFFT of the same size, so
the load of a shared machine hits both alike; only the work of a block is timed. A case's ratio is
of its median path block to its median bare block; printed is the median over the repetitions,
with the lowest and highest in brackets when there are several. BareKissFft against itself
("Bare") shows what the alternation alone gives. Exits 1 when a path that does one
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
repetitions = sys.argv[2] if len(sys.argv) > 2 else "3"
out = subprocess.run(
    [bench, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
     "--benchmark_format=json", *sys.argv[3:]],
    check=True, capture_output=True, text=True).stdout

runs = {}
for run in json.loads(out)["benchmarks"]:
    if run.get("run_type") == "iteration":
        name, size, paced = run["run_name"].split("/")[:3]
        runs.setdefault((name, int(size.split(":")[1]), paced == "paced:1"), []).append(run)


def median(values):
    values = sorted(values)
    middle = len(values) // 2
    return values[middle] if len(values) % 2 else (values[middle - 1] + values[middle]) / 2


worst = 0.0
sizes = sorted({size for (_, size, _) in runs})
for paced in (False, True):
    print("one block per 16 ms" if paced else "back to back")
    for size in sizes:
        bare = median(r["bare_median_us"] for r in runs[(BASELINE, size, paced)])
        cells = []
        ratios = {}
        for path, goal in [(BASELINE, False)] + PATHS:
            values = [r["ratio"] for r in runs[(path, size, paced)]]
            ratios[path] = median(values)
            if goal:
                worst = max(worst, ratios[path])
            spread = f" [{min(values):.2f}-{max(values):.2f}]" if len(values) > 1 else ""
            cells.append(f"{path[len('Kiss'):] if path != BASELINE else 'Bare'} {ratios[path]:.2f}{'*' if goal else ''}{spread}")
        # The polar form is work the bare transforms do not do: its share of them, from the two
        # paths that differ only by it.
        polar = ratios["KissAmplitudeAndResynthesis"] - ratios["KissResynthesis"]
        print(f"  N={size:6d}  bare {bare:8.1f} us  " + "  ".join(cells) + f"  (polar form {polar:+.2f})")
print(f"* one forward and one inverse transform: worst {worst:.2f} (goal <= {GOAL})")
sys.exit(0 if worst <= GOAL else 1)
