# SPDX-License-Identifier: GPL-3.0-or-later
"""Convert every file of a tree into a tree of the same shape, on a Dask cluster.

    python3 -m lumaret.corpus SRC_DIR DEST_DIR -f latin -t tifinagh [--workers N]
    python3 -m lumaret.corpus SRC_DIR DEST_DIR -f l -t t --scheduler tcp://HOST:8786

Each file is read and written as lumaret-convert reads and writes it: UTF-8, or UTF-16 after
a byte-order mark, in the same encoding out; lines end at LF and every break is kept; bad
text stops that file with FILE:LINE:COLUMN. With --format, catalogues, XLIFF and Qt Linguist
files, subtitles and web pages (by extension with --format auto: .po .pot .xlf .xliff .ts
.srt .html .htm .xhtml) have only their texts converted, each file whole, as lumaret-convert
--format converts them. A large file is cut at line breaks into pieces
that the workers convert apart, each into a hidden file beside the output; the pieces are
joined in order, and the whole takes the output's name only when every piece converted, so
nothing is ever written from a half-done file. A worker that dies has its pieces converted
again elsewhere.

The workers read the files and write the pieces by their paths: on a cluster SRC_DIR and
DEST_DIR must be reachable at the same paths on every worker (a shared file system), and
lumaret must be importable there.
"""

import argparse
import collections
import fnmatch
import logging
import os
import shutil
import signal
import sys
import uuid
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
EXIT_UNAVAILABLE = 69  # the cluster cannot be reached, or has no workers
# How long a running cluster is given to answer and to have a worker.
CLUSTER_TIMEOUT = 30

# Pieces in flight per worker: enough to keep each one busy while the results of the pieces
# before are written, few enough that the results waiting stay small.
IN_FLIGHT_PER_WORKER = 3
CHANGED = "changed while being read"
# How far past a piece's nominal end the reader looks at once for the line break.
SCAN_BLOCK = 64 * 1024


def convert_piece(path: str, start: int, end: int, direction: tuple, encoding: str,
                  output_encoding: str, lossy: bool, report: bool, piece_path: str,
                  mark: bytes, document: str = ""):
    """A worker's task: the bytes [start, end) of a file, which begin at a line's start,
    converted into the file piece_path (after mark). Gives (line feeds, error, losses by
    character); the error is None or (line, column, what) with the line counted within the
    piece, and then nothing is written. The piece is written under a name of its own and
    renamed, so that a worker that dies while writing leaves no piece that looks whole."""
    source, target, letters, keep_markup = direction
    writing = f"{piece_path}.{os.getpid()}"
    lines, error, losses = _lumaret.convert_piece(
        path, start, end, source, target, letters, keep_markup, encoding, output_encoding,
        lossy, report, writing, mark, document)
    if error is not None:
        return lines, error, {}
    os.replace(writing, piece_path)
    # Only counts and the first place of each character go back to the client.
    summary: dict = {}
    for line, column, character, dropped in losses:
        entry = summary.get(character)
        if entry is None:
            entry = summary[character] = [0, 0, line, column]
        entry[0 if dropped else 1] += 1
    return lines, None, summary


def append_file(target, path: str) -> None:
    """Appends the file at path to the open file target, in the kernel where it can."""
    with open(path, "rb") as source:
        size = os.fstat(source.fileno()).st_size
        try:
            while size > 0:
                copied = os.copy_file_range(source.fileno(), target.fileno(), size)
                if copied == 0:
                    break
                size -= copied
        except OSError:
            source.seek(os.fstat(source.fileno()).st_size - size)
            target.seek(0, os.SEEK_END)
            shutil.copyfileobj(source, target, 1 << 20)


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
    """One file of the tree on its way through the cluster. Its pieces are written by the
    workers beside the output, as hidden files named after it and this run; the first piece
    grows into the whole file, which takes the output's name when the last piece is in."""

    source: str
    name: str  # as messages show it
    destination: str
    encoding: str
    output_encoding: str
    mark: bytes
    bounds: list
    stat: os.stat_result
    document: str = ""  # the format of a document, converted whole; "" for text
    prefix: str = ""  # of the hidden files of this file's pieces
    lines_before: int = 0
    output: Optional[object] = None  # the first piece, open to append the others
    failed: bool = False
    losses: dict = field(default_factory=collections.OrderedDict)

    def piece_path(self, index: int) -> str:
        return f"{self.prefix}{index:06}.part"


class Run:
    """Plans the files, hands their pieces to the cluster a few at a time in the order of
    the tree, and joins each file's pieces in order as they come in."""

    def __init__(self, client, args, workers: int):
        self.client = client
        self.args = args
        self.direction = (str(args.source), str(args.target), str(args.letters),
                          args.keep_markup)
        self.window = max(1, workers) * IN_FLIGHT_PER_WORKER
        self.status = 0
        self.converted = 0
        self.not_converted: list[str] = []
        self.started: list[FileJob] = []  # whose hidden files may exist
        self.pending = collections.deque()

    def abandon(self) -> None:
        """Removes the hidden files of a run that stops before its end, once the pieces being
        converted have stopped."""
        futures = [future for _, _, future in self.pending]
        if futures:
            from distributed import wait
            self.client.cancel(futures)
            try:
                wait(futures, timeout=10)
            except Exception:
                pass
        for job in self.started:
            self.sweep(job)
        self.started.clear()

    def fail(self, job: Optional[FileJob], status: int, message: str) -> None:
        print(message, file=sys.stderr, flush=True)
        if self.status == 0:
            self.status = status
        if job is not None and not job.failed:
            job.failed = True
            self.not_converted.append(job.name)
            self.sweep(job)

    def sweep(self, job: FileJob) -> None:
        if job.output is not None:
            job.output.close()
            job.output = None
        directory, prefix = os.path.split(job.prefix)
        try:
            names = os.listdir(directory)
        except OSError:
            return
        for name in names:
            if name.startswith(prefix):
                try:
                    os.unlink(os.path.join(directory, name))
                except FileNotFoundError:
                    pass

    def plan(self, source: str, name: str, destination: str) -> Optional[FileJob]:
        try:
            st = os.stat(source)
            document = self.args.format
            if document == "auto":
                document = _lumaret.document_format_of(source)
            if document != "text" and document:
                # Catalogues, subtitles and web pages: the whole file, its texts only.
                return FileJob(source, name, destination, "utf-8", "utf-8", b"",
                               [0, st.st_size], st, document)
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

    def start(self, job: FileJob) -> bool:
        directory, base = os.path.split(job.destination)
        try:
            os.makedirs(directory, exist_ok=True)
        except OSError as error:
            self.fail(job, EXIT_CANNOT_CREATE, f"{PROGRAM}: {directory}: {error.strerror}")
            return False
        job.prefix = os.path.join(directory, f".{base}.{uuid.uuid4().hex[:12]}.")
        self.started.append(job)
        return True

    def take(self, job: FileJob, index: int, result) -> None:
        """Joins one piece, in order; the last piece commits the file."""
        lines, error, losses = result
        if error is not None:
            line, column, what = error
            if what == CHANGED:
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
        piece = job.piece_path(index)
        try:
            if index == 0:
                # Not opened to append: the kernel copies into no file opened so.
                job.output = open(piece, "r+b", buffering=0)
                job.output.seek(0, os.SEEK_END)
            else:
                append_file(job.output, piece)
                os.unlink(piece)
            if index == len(job.bounds) - 2:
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
            self.fail(job, EXIT_IO, f"{PROGRAM}: {job.name}: {CHANGED}")
            return
        job.output.flush()
        if not self.args.no_sync:
            os.fsync(job.output.fileno())
        umask = os.umask(0)
        os.umask(umask)
        os.chmod(job.output.fileno(), 0o666 & ~umask)
        job.output.close()
        job.output = None
        os.replace(job.piece_path(0), job.destination)
        self.started.remove(job)
        self.sweep(job)  # the files of pieces that a dead worker left half-written
        self.converted += 1
        self.summarise(job)

    def summarise(self, job: FileJob) -> None:
        if not self.args.report:
            return
        if job.document:
            print(f"{job.name}: converted as a {job.document} document, whose losses are not "
                  "counted")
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
            if job is None or not self.start(job):
                continue
            for i in range(len(job.bounds) - 1):
                yield job, i, job.bounds[i], job.bounds[i + 1]

    def run(self, jobs) -> None:
        pending = self.pending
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
                    job.output_encoding, self.args.lossy, report and not job.document,
                    job.piece_path(index), job.mark if index == 0 else b"", job.document,
                    pure=False)
                pending.append((job, index, future))
            if not pending:
                break
            job, index, future = pending[0]
            try:
                result = future.result()
            except Exception as error:  # the task itself failed, or the cluster gave up on it
                result = error
            pending.popleft()
            if job.failed:
                self.sweep(job)  # what a piece converted after the failure wrote
            elif isinstance(result, Exception):
                self.fail(job, EXIT_IO, f"{PROGRAM}: {job.name}: {result}")
            else:
                self.take(job, index, result)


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
                    "lumaret-convert does.",
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog="Exit status: 0 every file converted, 64 wrong usage, 65 invalid text in a "
               "file,\n66 a file cannot be read, 69 the cluster cannot be reached or has no "
               "workers,\n73 an output cannot be created, 74 read or write error (also a file "
               "that\nchanged while it was read). Each file that fails is named on standard "
               "error;\nthe others are converted all the same.")
    parser.add_argument("src", metavar="SRC_DIR", help="the tree to convert")
    parser.add_argument("dest", metavar="DEST_DIR",
                        help="where the converted files go, by the same relative paths")
    parser.add_argument("-f", "--from", dest="source", required=True, type=script_name,
                        metavar="SCRIPT", help="arabic, latin, tifinagh or kavro (or a, l, t, k)")
    parser.add_argument("-t", "--to", dest="target", required=True, type=script_name,
                        metavar="SCRIPT", help="the script of the output")
    parser.add_argument("--letters", type=letter_set_name, default=LetterSet.CLASSIC,
                        metavar="SET", help="classic (the default), extended or kabyle")
    parser.add_argument("--format", choices=["text", "po", "xliff", "ts", "srt", "html", "auto"],
                        default="text", metavar="FORMAT",
                        help="text (the default), po, xliff, ts, srt or html: convert only the "
                             "texts of each document; auto: by each file's extension")
    parser.add_argument("--keep-markup", action="store_true",
                        help="copy placeholders, tags, entities, escapes and addresses unchanged")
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
        try:
            client = Client(args.scheduler, timeout=CLUSTER_TIMEOUT)
        except (OSError, ValueError) as error:
            print(f"{PROGRAM}: cannot reach the cluster at {args.scheduler}: {error}",
                  file=sys.stderr)
            sys.exit(EXIT_UNAVAILABLE)
        try:
            client.wait_for_workers(1, timeout=CLUSTER_TIMEOUT)
        except Exception:
            client.close()
            print(f"{PROGRAM}: the cluster at {args.scheduler} has no workers",
                  file=sys.stderr)
            sys.exit(EXIT_UNAVAILABLE)
        return client, None, max(1, len(client.scheduler_info()["workers"]))
    workers = args.workers or os.cpu_count() or 1
    # The workers' own log stays quiet: what fails in a piece comes back with its result, and
    # a local cluster's shutdown logs lost heartbeats that mean nothing.
    cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                           dashboard_address=None, silence_logs=logging.CRITICAL)
    return Client(cluster), cluster, workers


def main(argv=None) -> int:
    parser, args = parse_arguments(argv)
    check_trees(parser, args)
    # Killed by a signal, the run still removes its hidden files.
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
