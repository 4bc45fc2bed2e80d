#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What --keep-markup costs lumaret-convert on text without markup.

Builds a 64 MiB file in each of Tifinagh, Latin and Arabic script from the project's sample
texts (which hold no markup), then times each pair with and without --keep-markup, at -j 1 and
at the default thread count, and prints the best of --repeat runs of each and their ratio (the
goal is at most 1.2).

Build first:  cmake --preset bench && cmake --build --preset bench
Then run:     python3 bench/cli/markup_bench.py [--convert build/release/cli/lumaret-convert]
"""

import argparse
import os
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MIB = 1 << 20
PAIRS = [("tifinagh", "latin"), ("latin", "tifinagh"), ("tifinagh", "arabic"),
         ("arabic", "tifinagh"), ("latin", "arabic")]
GOAL = 1.2


def make_input(folder, script, size):
    with open(os.path.join(ROOT, "samples", script + ".txt"), encoding="utf-8") as f:
        sample = f.read().encode("utf-8")
    path = os.path.join(folder, script + ".txt")
    with open(path, "wb") as f:
        written = 0
        while written < size:
            f.write(sample)
            written += len(sample)
    return path


def best_time(command, repeat):
    best = None
    for _ in range(repeat):
        start = time.perf_counter()
        subprocess.run(command, check=True)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--convert", default=os.path.join(ROOT, "build", "bench", "cli",
                                                          "lumaret-convert"))
    parser.add_argument("--size-mib", type=int, default=64)
    parser.add_argument("--repeat", type=int, default=5)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        inputs = {s: make_input(folder, s, args.size_mib * MIB)
                  for s in {source for source, _ in PAIRS}}
        output = os.path.join(folder, "out.txt")
        print(f"{'pair':<20} {'jobs':>4} {'plain s':>8} {'kept s':>8} {'ratio':>6}")
        worst = 0.0
        for source, target in PAIRS:
            for jobs in (["-j", "1"], []):
                base = [args.convert, "-f", source, "-t", target, *jobs, "-o", output,
                        inputs[source]]
                # Alternate the two so that a busy machine weighs on both alike.
                plain = kept = None
                for _ in range(args.repeat):
                    p = best_time(base, 1)
                    k = best_time(base + ["--keep-markup"], 1)
                    plain = p if plain is None else min(plain, p)
                    kept = k if kept is None else min(kept, k)
                ratio = kept / plain
                worst = max(worst, ratio)
                print(f"{source + ' -> ' + target:<20} {jobs[1] if jobs else 'auto':>4} "
                      f"{plain:8.3f} {kept:8.3f} {ratio:6.2f}")
        print(f"worst ratio {worst:.2f} (goal {GOAL})")


if __name__ == "__main__":
    main()
