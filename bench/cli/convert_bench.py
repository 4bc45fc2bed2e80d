#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end speed of lumaret-convert: file in, file out.

Builds a 64 MiB file in each of Tifinagh, Latin and Arabic script by repeating the project's
sample text, then prints MB/s of input for lumaret-convert at -j 1 and -j N, next to cat on the
same file (the input/output limit) and next to the same letter-for-letter conversion
(Tifinagh to Latin) done with Python's str.translate, all in this one run, with the peak
resident memory of every run. Each lumaret-convert and cat figure is the best of --repeat runs.
Then the peak memory of each conversion on a 1 GiB file of the same lines (--memory-gib).
Then the extended letter set beside the classic one, and the cost of --report and of
--check-round-trip beside a plain run (--checks-only runs that last part alone).

Build first:  cmake --preset bench && cmake --build --preset bench
Then run:     python3 bench/cli/convert_bench.py
"""

import argparse
import os
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
MIB = 1 << 20

# (input script, target script) pairs; the goals name the first three.
CONVERSIONS = [("tifinagh", "latin"), ("latin", "tifinagh"), ("tifinagh", "arabic"),
               ("arabic", "tifinagh")]
# Times str.translate (Tifinagh to Latin) that lumaret-convert at -j 1 is to reach.
GOALS = {("tifinagh", "latin"): 40, ("latin", "tifinagh"): 15, ("tifinagh", "arabic"): 12,
         ("arabic", "tifinagh"): 6}
# The widest -j of Tifinagh to Latin against cat on the same file.
CAT_GOAL = 0.7
# The extended letter set against the classic one at -j 1, and --report against a plain run.
EXTENDED_GOAL = 1.3
REPORT_GOAL = 1.3
# Peak resident memory on the large file of ordinary lines.
MEMORY_GOAL_MIB = 32

TRANSLATE_CHILD = r"""
import sys
table = {int(k, 16): int(v, 16) for k, v in (p.split(':') for p in sys.argv[3].split(','))}
with open(sys.argv[1], encoding='utf-8', newline='') as fin, \
        open(sys.argv[2], 'w', encoding='utf-8', newline='') as fout:
    for line in fin:
        fout.write(line.translate(table))
"""


def find_converter(given):
    if given:
        return given
    for build in ("bench", "release"):
        path = os.path.join(ROOT, "build", build, "cli", "lumaret-convert")
        if os.access(path, os.X_OK):
            return path
    found = shutil.which("lumaret-convert")
    if found:
        return found
    sys.exit("lumaret-convert not found: build it (cmake --preset bench && "
             "cmake --build --preset bench) or pass --converter")


def make_input(script, path, size):
    """Repeats the sample text of the script, whole lines only, to about `size` bytes."""
    with open(os.path.join(ROOT, "samples", script + ".txt"), "rb") as f:
        sample = f.read()
    if not sample.endswith(b"\n"):
        sample += b"\n"
    block = sample * max(1, MIB // len(sample))
    written = 0
    with open(path, "wb") as out:
        while written + len(block) <= size:
            out.write(block)
            written += len(block)
        for line in sample.splitlines(keepends=True):
            if written + len(line) > size:
                break
            out.write(line)
            written += len(line)
    return written


def peak_kib(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(argv, stdout_path=None):
    """Runs argv; returns (seconds, peak resident KiB, exit status).

    The main thread waits for the child in one blocking call, so that the time is not rounded
    up to a polling step; another thread reads the peak from /proc meanwhile (the rusage of a
    child counts the memory of the process that started it as well). cat and lumaret-convert
    are timed alike.
    """
    out_fd = os.open(stdout_path or os.devnull, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    # The report and the round trip write to standard error; their messages are not wanted.
    err_fd = os.open(os.devnull, os.O_WRONLY)
    peak = [0]
    finished = threading.Event()
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, out_fd, 1),
                                       (os.POSIX_SPAWN_DUP2, err_fd, 2)])

    def sample():
        while not finished.is_set():
            peak[0] = max(peak[0], peak_kib(pid))
            finished.wait(0.001)

    sampler = threading.Thread(target=sample)
    sampler.start()
    _, status = os.waitpid(pid, 0)
    seconds = time.perf_counter() - start
    finished.set()
    sampler.join()
    os.close(out_fd)
    os.close(err_fd)
    return seconds, peak[0], os.waitstatus_to_exitcode(status)


def best_of(repeat, argv, output, stdout=False, statuses=(0,)):
    """Best time and highest peak of `repeat` runs; `output` (a file the run writes, or
    os.devnull for standard output thrown away) is removed before each."""
    best, peak = None, 0
    for _ in range(repeat):
        if output != os.devnull and os.path.exists(output):
            os.remove(output)
        os.sync()  # no write-back of the last run's output during this one
        seconds, kib, status = run(argv, output if stdout else None)
        if status not in statuses:
            sys.exit("failed (%d): %s" % (status, " ".join(argv)))
        best = seconds if best is None else min(best, seconds)
        peak = max(peak, kib)
    if output != os.devnull:
        os.remove(output)
    return best, peak


def startup(converter, work, runs=300):
    """Median wall time of starting on an empty file, lumaret-convert beside cat, in turns."""
    empty = os.path.join(work, "empty.txt")
    open(empty, "wb").close()
    commands = [["/bin/cat", empty], [converter, "-f", "t", "-t", "l", "-j", "1", empty]]
    times = [[] for _ in commands]
    null = os.open(os.devnull, os.O_WRONLY)
    for _ in range(runs):
        for argv, spent in zip(commands, times):
            start = time.perf_counter()
            pid = os.posix_spawn(argv[0], argv, os.environ,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, null, 1)])
            os.waitpid(pid, 0)
            spent.append(time.perf_counter() - start)
    os.close(null)
    cat, ours = (sorted(spent)[len(spent) // 2] * 1e3 for spent in times)
    print("Start-up on an empty file, median of %d runs: lumaret-convert -f t -t l -j 1 %.2f ms, "
          "cat %.2f ms\n" % (runs, ours, cat))


def tifinagh_to_latin_table(converter, work):
    """The letter-for-letter table, taken from lumaret-convert itself."""
    probe, mapped = os.path.join(work, "probe.txt"), os.path.join(work, "probe.out")
    letters = [chr(c) for c in range(0x2D30, 0x2D80)]
    with open(probe, "w", encoding="utf-8", newline="") as f:
        f.write("".join(c + "\n" for c in letters))
    run([converter, "-f", "t", "-t", "l", "-j", "1", "-o", mapped, probe])
    with open(mapped, encoding="utf-8", newline="") as f:
        out = f.read().split("\n")
    table = {ord(a): ord(b) for a, b in zip(letters, out) if len(b) == 1 and a != b}
    return ",".join("%x:%x" % kv for kv in sorted(table.items()))


def checks(converter, inputs, output, jobs, repeat):
    """The loss report and the round trip beside a plain run of the same conversion."""
    print("The cost of --report and --check-round-trip (seconds, and times a plain run)")
    print("%-24s%8s%22s%22s" % ("", "-j", "--report", "--check-round-trip"))
    worst = 0.0
    for source, target in CONVERSIONS:
        path, _ = inputs[source]
        for n in sorted({1, jobs[-1]}):
            base = [converter, "--from", source, "--to", target, "-j", str(n), "--no-sync",
                    "-o", output, path]
            plain, _ = best_of(repeat, base, output)
            report, _ = best_of(repeat, base + ["--report"], output)
            trip, _ = best_of(repeat, base + ["--check-round-trip"], output, statuses=(0, 1))
            worst = max(worst, report / plain)
            print("%-24s%8d%22s%22s" % (source + " -> " + target, n,
                                        "%.2f s = %.2f x" % (report, report / plain),
                                        "%.2f s = %.2f x" % (trip, trip / plain)))
    print("  --report costs at most %.2f x a plain run (goal %.1f x)  %s"
          % (worst, REPORT_GOAL, "met" if worst <= REPORT_GOAL else "NOT MET"))


def extended(converter, inputs, repeat):
    """The extended letter set beside the classic one, -j 1, into /dev/null."""
    print("The extended letter set against the classic one (-j 1, seconds)")
    worst = 0.0
    for source, target in (("tifinagh", "latin"), ("latin", "tifinagh"), ("arabic", "tifinagh")):
        path, _ = inputs[source]
        base = [converter, "--from", source, "--to", target, "-j", "1", path]
        classic, _ = best_of(repeat, base, os.devnull)
        wide, _ = best_of(repeat, base + ["--letters", "extended"], os.devnull)
        worst = max(worst, wide / classic)
        print("  %-20s classic %.3f s, extended %.3f s = %.2f x" % (source + " -> " + target,
                                                                  classic, wide, wide / classic))
    print("  --letters extended costs at most %.2f x the classic set (goal %.1f x)  %s"
          % (worst, EXTENDED_GOAL, "met" if worst <= EXTENDED_GOAL else "NOT MET"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--converter", help="path of lumaret-convert")
    parser.add_argument("--dir", help="folder for the files (default: a new one under TMPDIR)")
    parser.add_argument("--size-mib", type=int, default=64)
    parser.add_argument("--memory-gib", type=int, default=1,
                        help="size of the file for the memory figures (0: none)")
    parser.add_argument("--repeat", type=int, default=3, help="runs per figure; the best counts")
    parser.add_argument("--checks-only", action="store_true",
                        help="only the cost of --report and --check-round-trip")
    args = parser.parse_args()

    converter = find_converter(args.converter)
    cores = os.cpu_count() or 1
    jobs = [1] + [n for n in (2, 4, 8) if n <= cores]
    work = tempfile.mkdtemp(prefix="lumaret-bench-", dir=args.dir)
    try:
        inputs = {}
        for script in ("tifinagh", "latin", "arabic"):
            path = os.path.join(work, script + ".txt")
            inputs[script] = (path, make_input(script, path, args.size_mib * MIB))
            run(["/bin/cat", path])  # into the page cache
        output = os.path.join(work, "out.txt")
        if args.checks_only:
            checks(converter, inputs, output, jobs, args.repeat)
            return

        print("lumaret-convert end to end (%s), %d MiB per input into /dev/null, %d cores, best of %d runs"
              % (converter, args.size_mib, cores, args.repeat))
        print("load average at the start: %s" % " ".join("%.2f" % x for x in os.getloadavg()))
        print("MB/s of input (peak resident memory)\n")
        header = "%-24s" % "" + "".join("%22s" % ("-j %d" % n) for n in jobs)
        print(header)

        results = {}
        cat_rates = {}
        for script in ("tifinagh", "latin", "arabic"):
            path, size = inputs[script]
            seconds, kib = best_of(args.repeat, ["/bin/cat", path], os.devnull)
            cat_rates[script] = size / seconds / 1e6
            print("%-24s%22s" % ("cat " + script, "%.0f (%.1f MiB)" % (size / seconds / 1e6, kib / 1024)))
        for source, target in CONVERSIONS:
            path, size = inputs[source]
            cells = []
            for n in jobs:
                # The conversion's own speed, into /dev/null as cat's; writing a file and
                # flushing it are measured apart below.
                argv = [converter, "--from", source, "--to", target, "-j", str(n), path]
                seconds, kib = best_of(args.repeat, argv, os.devnull)
                results[(source, target, n)] = (size / seconds / 1e6, kib)
                cells.append("%.0f (%.1f MiB)" % (size / seconds / 1e6, kib / 1024))
            print("%-24s" % (source + " -> " + target) + "".join("%22s" % c for c in cells))

        print()
        startup(converter, work)
        print("Flushing the replaced file and its folder to the disk (the default):")
        for source, target in CONVERSIONS[:2]:
            path, size = inputs[source]
            base = [converter, "--from", source, "--to", target, "-o", output, path]
            flushed, _ = best_of(args.repeat, base, output)
            unflushed, _ = best_of(args.repeat, base + ["--no-sync"], output)
            print("  %-20s %.2f s, with --no-sync %.2f s (+%.2f s)"
                  % (source + " -> " + target, flushed, unflushed, flushed - unflushed))
        print()

        table = tifinagh_to_latin_table(converter, work)
        path, size = inputs["tifinagh"]
        seconds, kib, status = run([sys.executable, "-c", TRANSLATE_CHILD, path, output, table])
        if status != 0:
            sys.exit("str.translate run failed")
        translate = size / seconds / 1e6
        check = os.path.join(work, "check.txt")
        run([converter, "-f", "t", "-t", "l", "-o", check, path])
        same = open(check, "rb").read() == open(output, "rb").read()
        os.remove(check)
        os.remove(output)
        print("%-24s%22s" % ("str.translate t -> l", "%.1f (%.1f MiB)" % (translate, kib / 1024)))
        print("(str.translate output %s lumaret-convert's)\n" % ("is identical to" if same else "DIFFERS from"))

        memory = {}
        if args.memory_gib > 0:
            print("Peak resident memory on %d GiB of the same lines, -j default:" % args.memory_gib)
            for script in ("tifinagh", "latin", "arabic"):
                big = os.path.join(work, "big-" + script + ".txt")
                make_input(script, big, args.memory_gib << 30)
                for source, target in CONVERSIONS:
                    if source != script:
                        continue
                    argv = [converter, "--from", source, "--to", target, "--no-sync", "-o",
                            output, big]
                    _, kib = best_of(1, argv, output)
                    memory[(source, target)] = kib
                    print("  %-20s %.1f MiB" % (source + " -> " + target, kib / 1024))
                os.remove(big)
            print()

        print("Goals (reference: str.translate t -> l, %.1f MB/s)" % translate)
        for (source, target), times in GOALS.items():
            rate = results[(source, target, 1)][0]
            print("  %-20s -j 1 = %5.1f x str.translate   (goal %d x)  %s"
                  % (source + " -> " + target, rate / translate, times,
                     "met" if rate >= times * translate else "NOT MET"))
        widest = jobs[-1]
        rate = results[("tifinagh", "latin", widest)][0]
        print("  %-20s -j %d = %4.2f x cat to /dev/null  (goal %.1f x)  %s"
              % ("tifinagh -> latin", widest, rate / cat_rates["tifinagh"], CAT_GOAL,
                 "met" if rate >= CAT_GOAL * cat_rates["tifinagh"] else "NOT MET"))
        # More threads cannot take a run past the input and output: a run at CAT_GOAL of cat
        # has reached that limit, however fast its -j 1 is.
        for source, target in CONVERSIONS:
            one = results[(source, target, 1)][0]
            for n in jobs[1:]:
                rate = results[(source, target, n)][0]
                scale = rate / one
                verdict = "met" if scale >= 0.7 * n else "NOT MET"
                if verdict != "met" and rate >= CAT_GOAL * cat_rates[source]:
                    verdict = "met: at the input/output limit, %.2f x cat" % (
                        rate / cat_rates[source])
                print("  %-20s -j %d = %4.2f x -j 1          (goal %.1f x)  %s"
                      % (source + " -> " + target, n, scale, 0.7 * n, verdict))
        if memory:
            peak = max(memory.values())
            print("  peak memory on %d GiB: %.1f MiB (goal under %d MiB)  %s"
                  % (args.memory_gib, peak / 1024, MEMORY_GOAL_MIB,
                     "met" if peak < MEMORY_GOAL_MIB * 1024 else "NOT MET"))
        peak = max(kib for _, kib in results.values())
        print("  peak memory of lumaret-convert: %.1f MiB (goal under 100 MiB)  %s"
              % (peak / 1024, "met" if peak < 100 * 1024 else "NOT MET"))
        print()
        extended(converter, inputs, args.repeat)
        print()
        checks(converter, inputs, output, jobs, args.repeat)
        print("load average at the end: %s" % " ".join("%.2f" % x for x in os.getloadavg()))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
