# SPDX-License-Identifier: GPL-3.0-or-later
"""The corpus command on a local cluster against lumaret-convert, on a corpus it makes.

    PYTHONPATH=build/release/python python3 python/bench/corpus_speed.py \
        build/release/cli/lumaret-convert [SIZE_MIB] [WORKDIR]

Makes SIZE_MIB (default 1024) of Latin text in 64 files under WORKDIR (default a temporary
folder), then prints the seconds and MiB/s of converting it to Tifinagh with 1, 2 and 4
local workers, and with lumaret-convert -j 1, 2 and 4 one file after the other. Every output
is flushed to the disk by neither (--no-sync). Prints the load average before each run: the
machine may be shared.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "samples")
FILES = 64


def make_corpus(root, size):
    with open(os.path.join(SAMPLES, "latin.txt"), "rb") as f:
        sample = f.read() + open(os.path.join(SAMPLES, "standard-latin.txt"), "rb").read()
    each = size // FILES
    block = sample * (each // len(sample) + 1)
    for i in range(FILES):
        path = os.path.join(root, f"part{i // 16}", f"text{i:02}.txt")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(block[:each - each % len(sample)] if i else block[:each])
    return sum(os.path.getsize(os.path.join(d, n)) for d, _, ns in os.walk(root) for n in ns)


def timed(label, command_or_function, total):
    load = os.getloadavg()[0]
    start = time.perf_counter()
    if callable(command_or_function):
        command_or_function()
    else:
        subprocess.run(command_or_function, check=True, stdout=subprocess.DEVNULL)
    took = time.perf_counter() - start
    print(f"{label:34} {took:7.2f} s {total / took / (1 << 20):8.1f} MiB/s  (load {load:.1f})",
          flush=True)


def main():
    convert = sys.argv[1]
    size = int(sys.argv[2] if len(sys.argv) > 2 else 1024) << 20
    work = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="lumaret-corpus-")
    src, dest = os.path.join(work, "src"), os.path.join(work, "dest")
    if not os.path.isdir(src):
        os.makedirs(src)
        make_corpus(src, size)
    total = sum(os.path.getsize(os.path.join(d, n)) for d, _, ns in os.walk(src) for n in ns)
    print(f"{total / (1 << 20):.0f} MiB in {FILES} files, {os.cpu_count()} processors")
    try:
        for workers in (1, 2, 4):
            for report in ([], ["--no-report"]):
                shutil.rmtree(dest, ignore_errors=True)
                timed(f"corpus --workers {workers} {' '.join(report)}",
                      [sys.executable, "-m", "lumaret.corpus", src, dest, "-f", "l", "-t", "t",
                       "--workers", str(workers), "--no-sync", *report], total)
        names = [os.path.relpath(os.path.join(d, n), src)
                 for d, _, ns in os.walk(src) for n in ns]
        for jobs in (1, 2, 4):
            shutil.rmtree(dest, ignore_errors=True)

            def one_by_one():
                for name in names:
                    out = os.path.join(dest, name)
                    os.makedirs(os.path.dirname(out), exist_ok=True)
                    subprocess.run([convert, "-f", "l", "-t", "t", "-j", str(jobs), "--no-sync",
                                    "-o", out, os.path.join(src, name)], check=True)

            timed(f"lumaret-convert -j {jobs}", one_by_one, total)
    finally:
        shutil.rmtree(dest, ignore_errors=True)
        if len(sys.argv) <= 3:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
