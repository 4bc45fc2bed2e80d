# SPDX-License-Identifier: GPL-3.0-or-later
"""Convert every file of a tree into a tree of the same shape, on a Dask cluster.

    python3 -m lumaret.corpus SRC_DIR DEST_DIR -f latin -t tifinagh [--workers N]
    python3 -m lumaret.corpus SRC_DIR DEST_DIR -f l -t t --scheduler tcp://HOST:8786

Each file is read and written as lumaret-convert reads and writes it: UTF-8, or UTF-16 after
a byte-order mark, in the same encoding out; lines end at LF and every break is kept; bad
text stops that file with FILE:LINE:COLUMN. A large file is cut at line breaks into pieces
that the workers convert apart; the pieces are joined in order into a temporary file, which
takes the output's name only when the whole file converted, so nothing is ever written from
a half-done file. A worker that dies has its pieces converted again elsewhere.

The workers read the files by their paths: on a cluster SRC_DIR must be reachable at the
same path on every worker (a shared file system), and lumaret must be importable there.
"""

import argparse
import collections
import fnmatch
import os
import signal
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Optional

from . import LetterSet, Script, _lumaret

PROGRAM = "lumaret.corpus"
# Exit statuses, as lumaret-convert's.
EXIT_USAGE = 64
EXIT_DATA = 65
EXIT_NO_INPUT = 66
EXIT_CANNOT_CREATE = 73
EXIT_IO = 74

# Pieces in flight per worker: enough to keep each one busy while the results of the pieces
# before are written, few enough that the results waiting stay small.
IN_FLIGHT_PER_WORKER = 3
# How far past a piece's nominal end the reader looks at once for the line break.
SCAN_BLOCK = 64 * 1024


def convert_piece(path: str, start: int, end: int, direction: tuple, encoding: str,
                  output_encoding: str, lossy: bool, report: bool):
    """A worker's task: the bytes [start, end) of a file, which begin at a line's start,
    converted. Gives (bytes, line feeds, error, losses by character); the error is None or
    (line, column, what) with the line counted within the piece."""
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read(end - start)
    if len(data) != end - start:
        return b"", 0, (1, 1, "changed while being read"), {}
    source, target, letters = direction
    out, lines, error, losses = _lumaret.convert_piece(
        data, source, target, letters, encoding, output_encoding, lossy, report)
    # Only counts and the first place of each character go back to the client.
    summary: dict = {}
    for line, column, character, dropped in losses:
        entry = summary.get(character)
        if entry is None:
            entry = summary[character] = [0, 0, line, column]
        entry[0 if dropped else 1] += 1
    return out, lines, error, summary


def line_feed_of(encoding: str) -> bytes:
    return {"utf-8": b"\n", "utf-16le": b"\n\0", "utf-16be": b"\0\n"}[encoding]


def piece_bounds(path: str, begin: int, size: int, encoding: str, piece_size: int) -> list:
    """Where the file's text [begin, size) is cut: just after a line feed at or past each
    piece_size bytes, so that every piece holds whole lines (but perhaps the last)."""
    feed = line_feed_of(encoding)
    unit = len(feed)
    bounds = [begin]
    with open(path, "rb") as f:
        at = begin
        while size - at > piece_size:
            # A UTF-16 line feed sits on a unit boundary counted from the text's start.
            look = at + piece_size
            look += (look - begin) % unit
            cut = None
            while cut is None and look < size:
                f.seek(look)
                block = f.read(SCAN_BLOCK + unit)
                if not block:
                    break
                i = block.find(feed)
                while i >= 0 and (look + i - begin) % unit:
                    i = block.find(feed, i + 1)
                if 0 <= i and i + unit <= len(block):
                    cut = look + i + unit
                else:
                    look += SCAN_BLOCK
            if cut is None or cut >= size:
                break
            bounds.append(cut)
            at = cut
    bounds.append(size)
    return bounds


@dataclass
class CharacterLosses:
    dropped: int = 0
    left: int = 0
    first: str = ""


@dataclass
class FileJob:
    """One file of the tree on its way through the cluster."""

    source: str
    name: str  # as messages show it
    destination: str
    encoding: str
    output_encoding: str
    mark: bytes
    bounds: list
    stat: os.stat_result
    next_piece: int = 0
    lines_before: int = 0
    output: Optional[object] = None
    temporary: Optional[str] = None
    failed: bool = False
    losses: dict = field(default_factory=collections.OrderedDict)


class Run:
    """Plans the files, hands their pieces to the cluster a few at a time in the order of
    the tree, and writes each piece's result as soon as every piece before it is written."""

    def __init__(self, client, args, workers: int):
        self.client = client
        self.args = args
        self.direction = (str(args.source), str(args.target), str(args.letters))
        self.window = max(1, workers) * IN_FLIGHT_PER_WORKER
        self.status = 0
        self.converted = 0
        self.not_converted: list[str] = []
        self.open_jobs: list[FileJob] = []  # those whose temporary file may exist

    def abandon(self) -> None:
        """Removes the temporary files of a run that stops before its end."""
        for job in self.open_jobs:
            self.discard(job)
        self.open_jobs.clear()

    def fail(self, job: Optional[FileJob], status: int, message: str) -> None:
        print(message, file=sys.stderr, flush=True)
        if self.status == 0:
            self.status = status
        if job is not None and not job.failed:
            job.failed = True
            self.not_converted.append(job.name)
            self.discard(job)

    def discard(self, job: FileJob) -> None:
        if job.output is not None:
            job.output.close()
            job.output = None
        if job.temporary is not None:
            try:
                os.unlink(job.temporary)
            except FileNotFoundError:
                pass
            job.temporary = None

    def plan(self, source: str, name: str, destination: str) -> Optional[FileJob]:
        try:
            st = os.stat(source)
            with open(source, "rb") as f:
                head = f.read(4)
            encoding, mark_length = _lumaret.byte_order_mark_of(head)
            output_encoding = self.args.output_encoding or encoding
            mark = b""
            if mark_length or output_encoding != "utf-8":
                mark = _lumaret.mark_bytes(output_encoding)
            bounds = piece_bounds(source, mark_length, st.st_size, encoding,
                                  self.args.piece_size)
        except OSError as error:
            self.fail(None, EXIT_NO_INPUT, f"{PROGRAM}: {name}: {error.strerror}")
            self.not_converted.append(name)
            return None
        return FileJob(source, name, destination, encoding, output_encoding, mark, bounds, st)

    def open_output(self, job: FileJob) -> bool:
        directory = os.path.dirname(job.destination)
        try:
            os.makedirs(directory, exist_ok=True)
            fd, job.temporary = tempfile.mkstemp(
                prefix="." + os.path.basename(job.destination) + ".", suffix=".part",
                dir=directory)
            self.open_jobs.append(job)
            job.output = os.fdopen(fd, "wb")
            job.output.write(job.mark)
        except OSError as error:
            self.fail(job, EXIT_CANNOT_CREATE,
                      f"{PROGRAM}: {job.destination}: {error.strerror}")
            return False
        return True

    def take(self, job: FileJob, result) -> None:
        """Writes one piece's result, in order; the last piece commits the file."""
        if job.failed:
            return
        out, lines, error, losses = result
        if error is not None:
            line, column, what = error
            if what == "changed while being read":
                self.fail(job, EXIT_IO, f"{PROGRAM}: {job.name}: {what}")
            else:
                self.fail(job, EXIT_DATA,
                          f"{job.name}:{job.lines_before + line}:{column}: {what}")
            return
        for character, (dropped, left, line, column) in losses.items():
            entry = job.losses.get(character)
            if entry is None:
                entry = job.losses[character] = CharacterLosses(
                    first=f"{job.name}:{job.lines_before + line}:{column}")
            entry.dropped += dropped
            entry.left += left
        job.lines_before += lines
        try:
            job.output.write(out)
            if job.next_piece == len(job.bounds) - 1:
                self.commit(job)
        except OSError as error:
            self.fail(job, EXIT_IO, f"{PROGRAM}: {job.destination}: {error.strerror}")

    def commit(self, job: FileJob) -> None:
        try:
            st = os.stat(job.source)
        except OSError as error:
            self.fail(job, EXIT_IO, f"{PROGRAM}: {job.name}: {error.strerror}")
            return
        if (st.st_size, st.st_mtime_ns) != (job.stat.st_size, job.stat.st_mtime_ns):
            self.fail(job, EXIT_IO, f"{PROGRAM}: {job.name}: changed while being read")
            return
        job.output.flush()
        if not self.args.no_sync:
            os.fsync(job.output.fileno())
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(job.temporary, 0o666 & ~umask)
        job.output.close()
        job.output = None
        os.replace(job.temporary, job.destination)
        job.temporary = None
        self.open_jobs.remove(job)
        self.converted += 1
        self.summarise(job)

    def summarise(self, job: FileJob) -> None:
        if not self.args.report:
            return
        dropped = sum(e.dropped for e in job.losses.values())
        left = sum(e.left for e in job.losses.values())
        if dropped + left == 0:
            print(f"{job.name}: every character converted")
            return
        plural = "character" if dropped == 1 else "characters"
        print(f"{job.name}: {dropped} {plural} dropped, {left} left unconverted")
        for character, e in job.losses.items():
            how = []
            if e.dropped:
                how.append(f"dropped {times(e.dropped)}")
            if e.left:
                how.append(f"left unconverted {times(e.left)}")
            print(f"  {_lumaret.describe_character(character)}: {' and '.join(how)}, "
                  f"first at {e.first}")

    def pieces(self, jobs):
        """(job, piece index, start, end) for every piece of every file, in order."""
        for job in jobs:
            if job is None:
                continue
            if not self.open_output(job):
                continue
            for i in range(len(job.bounds) - 1):
                yield job, i, job.bounds[i], job.bounds[i + 1]

    def run(self, jobs) -> None:
        pending = collections.deque()
        todo = self.pieces(jobs)
        report = self.args.report
        while True:
            while len(pending) < self.window:
                item = next(todo, None)
                if item is None:
                    break
                job, index, start, end = item
                if job.failed:
                    continue
                future = self.client.submit(
                    convert_piece, job.source, start, end, self.direction, job.encoding,
                    job.output_encoding, self.args.lossy, report, pure=False)
                pending.append((job, index, future))
            if not pending:
                break
            job, index, future = pending.popleft()
            if job.failed:
                future.cancel()
                continue
            try:
                result = future.result()
            except Exception as error:  # the task itself failed, or the cluster gave up on it
                self.fail(job, EXIT_IO, f"{PROGRAM}: {job.name}: {error}")
                continue
            job.next_piece = index + 1
            self.take(job, result)


def times(n: int) -> str:
    return f"{n} time" if n == 1 else f"{n} times"


def files_of(root: str, pattern: Optional[str]):
    """The regular files under root, in a stable order, as paths relative to it. Symbolic
    links are not followed: a link could lead out of the tree."""
    for directory, subdirectories, names in os.walk(root):
        subdirectories.sort()
        for name in sorted(names):
            path = os.path.join(directory, name)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            if pattern is not None and not fnmatch.fnmatch(name, pattern):
                continue
            yield os.path.relpath(path, root)


def script_name(text: str) -> Script:
    for script in Script:
        if text.lower() in (script.value, script.value[0]):
            return script
    raise argparse.ArgumentTypeError(
        f"unknown script '{text}' (choose arabic, latin, tifinagh or kavro, or a, l, t, k)")


def letter_set_name(text: str) -> LetterSet:
    try:
        return LetterSet(text.lower())
    except ValueError:
        choices = " or ".join(s.value for s in LetterSet)
        raise argparse.ArgumentTypeError(f"unknown letter set '{text}' (choose {choices})")


def encoding_name(text: str) -> str:
    name = text.lower().replace("-", "")
    names = {"utf8": "utf-8", "utf16le": "utf-16le", "utf16be": "utf-16be"}
    if name not in names:
        raise argparse.ArgumentTypeError(
            f"unknown encoding '{text}' (choose utf-8, utf-16le or utf-16be)")
    return names[name]


def size_value(text: str) -> int:
    units = {"k": 1 << 10, "m": 1 << 20, "g": 1 << 30}
    scale = units.get(text[-1:].lower(), 1)
    digits = text[:-1] if scale != 1 else text
    if not digits.isdigit() or int(digits) * scale < 1:
        raise argparse.ArgumentTypeError(f"'{text}' is not a size (such as 4096, 512k, 16M)")
    return int(digits) * scale


def positive(text: str) -> int:
    if not text.isdigit() or int(text) < 1:
        raise argparse.ArgumentTypeError(f"'{text}' is not a number of workers (1 or more)")
    return int(text)


class Parser(argparse.ArgumentParser):
    def error(self, message):
        self.print_usage(sys.stderr)
        self.exit(EXIT_USAGE, f"{PROGRAM}: {message}\n")


def parse_arguments(argv):
    parser = Parser(
        prog=f"python3 -m {PROGRAM}",
        description="Convert every file of a tree of Amazigh text into a tree of the same "
                    "shape, on a Dask cluster; files and line breaks are read and written as "
                    "lumaret-convert does.")
    parser.add_argument("src", metavar="SRC_DIR", help="the tree to convert")
    parser.add_argument("dest", metavar="DEST_DIR",
                        help="where the converted files go, by the same relative paths")
    parser.add_argument("-f", "--from", dest="source", required=True, type=script_name,
                        metavar="SCRIPT", help="arabic, latin, tifinagh or kavro (or a, l, t, k)")
    parser.add_argument("-t", "--to", dest="target", required=True, type=script_name,
                        metavar="SCRIPT", help="the script of the output")
    parser.add_argument("--letters", type=letter_set_name, default=LetterSet.CLASSIC,
                        metavar="SET", help="classic (the default) or extended")
    parser.add_argument("--output-encoding", type=encoding_name, metavar="ENCODING",
                        help="utf-8, utf-16le or utf-16be (default: each file's own)")
    parser.add_argument("--lossy", action="store_true",
                        help="write U+FFFD for invalid input instead of failing the file")
    parser.add_argument("--no-report", dest="report", action="store_false",
                        help="leave out the summary of lost characters per file")
    parser.add_argument("--match", metavar="PATTERN",
                        help="convert only the files whose names match, such as '*.txt'")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="the running Dask cluster to use, such as tcp://10.0.0.5:8786 "
                             "(default: a local cluster of --workers processes)")
    parser.add_argument("--workers", type=positive, default=None, metavar="N",
                        help="worker processes of the local cluster (default: the processors)")
    parser.add_argument("--piece-size", type=size_value, default=16 << 20, metavar="BYTES",
                        help="files larger than this are cut at line breaks into pieces of "
                             "about this size (default: 16M)")
    parser.add_argument("--no-sync", action="store_true",
                        help="do not flush each output to the disk before it takes its name")
    args = parser.parse_args(argv)
    if args.scheduler and args.workers:
        parser.error("--workers is for the local cluster; a running one has its own")
    return parser, args


def check_trees(parser, args) -> None:
    if not os.path.isdir(args.src):
        print(f"{PROGRAM}: {args.src}: not a directory", file=sys.stderr)
        sys.exit(EXIT_NO_INPUT)
    src = os.path.realpath(args.src)
    dest = os.path.realpath(args.dest)
    if dest == src or dest.startswith(src + os.sep):
        parser.error("DEST_DIR may not be SRC_DIR or lie inside it")
    if src.startswith(dest + os.sep):
        parser.error("SRC_DIR may not lie inside DEST_DIR")


def start_client(args):
    # Imported here so that --help and argument errors come without Dask's start-up.
    from distributed import Client, LocalCluster

    if args.scheduler:
        client = Client(args.scheduler)
        return client, None, max(1, len(client.scheduler_info()["workers"]))
    workers = args.workers or os.cpu_count() or 1
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                           dashboard_address=None)
    return Client(cluster), cluster, workers


def main(argv=None) -> int:
    parser, args = parse_arguments(argv)
    check_trees(parser, args)
    # Killed by a signal, the run still removes its temporary files.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))
    client, cluster, workers = start_client(args)
    run = Run(client, args, workers)
    names = list(files_of(args.src, args.match))
    try:
        jobs = (run.plan(os.path.join(args.src, relative), os.path.join(args.src, relative),
                         os.path.join(args.dest, relative)) for relative in names)
        run.run(jobs)
    finally:
        run.abandon()
        client.close()
        if cluster is not None:
            cluster.close()
    if run.not_converted:
        print(f"{PROGRAM}: {run.converted} of {len(names)} files converted; not converted: "
              + " ".join(run.not_converted), file=sys.stderr)
    return run.status


if __name__ == "__main__":
    sys.exit(main())
