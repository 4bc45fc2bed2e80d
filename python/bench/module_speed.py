# SPDX-License-Identifier: GPL-3.0-or-later
"""The module's speed against the engine's own, and threads against one thread.

    PYTHONPATH=build/release/python python3 python/bench/module_speed.py \
        build/release/python/lumaret_python_engine_speed [SIZE_MIB]

Prints, for each pair, MiB/s (of the UTF-8 text) of lumaret.convert on a str, on bytes, of
the engine's whole-text pass on one thread (lumaret_python_engine_speed, built by
`cmake --build --preset release --target lumaret_python_engine_speed`), their ratio, and
4 threads converting a quarter each against 1 thread converting it all.
"""

import os
import subprocess
import sys
import tempfile
import threading
import time

import lumaret

SAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "samples")
PAIRS = [("latin", "tifinagh", "latin.txt"), ("tifinagh", "latin", "tifinagh.txt"),
         ("arabic", "tifinagh", "arabic.txt"), ("latin", "arabic", "latin.txt")]


def text_of(name, size):
    with open(os.path.join(SAMPLES, name), encoding="utf-8") as f:
        sample = f.read()
    unit = len(sample.encode())
    return sample * (size // unit + 1)


def best(function, runs=3):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)


def threaded(parts, source, target):
    threads = [threading.Thread(target=lumaret.convert, args=(p, source, target)) for p in parts]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


def main():
    engine = sys.argv[1]
    size = int(sys.argv[2] if len(sys.argv) > 2 else 64) << 20
    print(f"{size >> 20} MiB a text; load average {os.getloadavg()[0]:.1f} "
          f"on {os.cpu_count()} processors")
    print(f"{'pair':20} {'str':>8} {'bytes':>8} {'engine':>8} {'str/eng':>8} "
          f"{'1 thread':>9} {'4 threads':>9} {'gain':>5}")
    for source, target, sample in PAIRS:
        text = text_of(sample, size)
        data = text.encode()
        mib = len(data) / (1 << 20)
        on_str = mib / best(lambda: lumaret.convert(text, source, target))
        on_bytes = mib / best(lambda: lumaret.convert(data, source, target))
        with tempfile.NamedTemporaryFile("wb") as f:
            f.write(data)
            f.flush()
            own = float(subprocess.run([engine, f.name, source, target], check=True,
                                       capture_output=True, text=True).stdout)
        quarter = len(text) // 4
        parts = [text[i * quarter:(i + 1) * quarter] for i in range(4)]
        one = mib / best(lambda: threaded([text], source, target))
        four = mib / best(lambda: threaded(parts, source, target))
        print(f"{source + ' > ' + target:20} {on_str:8.1f} {on_bytes:8.1f} {own:8.1f} "
              f"{on_str / own:8.2f} {one:9.1f} {four:9.1f} {four / one:5.2f}")


if __name__ == "__main__":
    main()
