# SPDX-License-Identifier: GPL-3.0-or-later
# The corpus command on a local cluster of two workers that the test starts, byte for byte
# against lumaret-convert (LUMARET_CONVERT) on each file.
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from distributed import Client, LocalCluster

CONVERT = os.environ["LUMARET_CONVERT"]
SAMPLES = os.environ["LUMARET_SAMPLES"]
PIECE = 4096


def sample(name):
    with open(os.path.join(SAMPLES, name), encoding="utf-8") as f:
        return f.read()


LATIN = sample("latin.txt") + sample("standard-latin.txt")


def utf16(text, order):
    return "\ufeff".encode("utf-16" + order) + text.encode("utf-16" + order)


# name -> bytes: encodings, breaks and sizes, each converted from Latin to Tifinagh.
TREE = {
    "plain.txt": LATIN.encode(),
    "marked.txt": b"\xef\xbb\xbf" + LATIN.encode(),
    "breaks.txt": b"azul\r\nfell\rawen\n\nxf\r\n\r\ntanemmirt",
    "empty.txt": b"",
    # Documents: only their texts are converted.
    "doc/messages.po": ('msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n\n'
                        'msgid "%s files"\nmsgstr "%s ifuyla azul"\n').encode(),
    "doc/page.html": "<html><body><p class=\"x\">azul <b>fell</b> &amp; ṛ</p></body></html>\n"
                     .encode(),
    "markup.txt": "%1$s azul <b>fell</b> {name}\r\n&amp; www.example.org ṛ ţ\n".encode(),
    "only-a-mark.txt": b"\xef\xbb\xbf",
    "deep/er/le.txt": utf16(LATIN.replace("\n", "\r\n"), "-le"),
    "deep/be.txt": utf16(LATIN, "-be"),
    # Larger than a piece, so cut into pieces that must come back in order.
    "large.txt": (LATIN * 100).encode(),
    "large-le.txt": utf16(LATIN * 100, "-le"),
    "one-long-line.txt": ("azul " * 3000).encode(),
}
# Bad text after some pieces: the line and column count from the file's start.
BAD = {
    "bad/late.txt": (LATIN * 30 + "azul ḍ").encode() + b"\xff\nazul\n",
    "bad/surrogate.txt": utf16(LATIN * 10, "-le") + b"\x00\xd8a\x00",
    "bad/odd.txt": utf16("azul", "-le") + b"a",
}
# Bad only as a catalogue (--format auto): as text it converts.
BAD_DOCUMENTS = {
    "bad/broken.po": b'msgid "azul"\nmsgstr "fell\n',
}


def write_tree(root, files):
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


def expected_of(path, *extra):
    """lumaret-convert's output and error for one file."""
    done = subprocess.run([CONVERT, "-f", "l", "-t", "t", *extra, path], capture_output=True)
    return done.returncode, done.stdout, done.stderr.decode()


class CorpusOnALocalCluster(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                   dashboard_address=None)
        cls.client = Client(cls.cluster)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()

    def setUp(self):
        self.temporary = tempfile.TemporaryDirectory()
        self.src = os.path.join(self.temporary.name, "src")
        self.dest = os.path.join(self.temporary.name, "dest")

    def tearDown(self):
        self.temporary.cleanup()

    def command(self, *extra):
        return [sys.executable, "-m", "lumaret.corpus", self.src, self.dest, "-f", "latin",
                "-t", "tifinagh", "--scheduler", self.cluster.scheduler_address,
                "--piece-size", str(PIECE), *extra]

    def assert_converted_as_the_command_line(self, names, *extra):
        for name in names:
            with self.subTest(file=name):
                status, expected, _ = expected_of(os.path.join(self.src, name), *extra)
                self.assertEqual(status, 0)
                with open(os.path.join(self.dest, name), "rb") as f:
                    self.assertEqual(f.read(), expected)

    def left_behind(self):
        return [name for _, _, names in os.walk(self.dest) for name in names
                if name.startswith(".")]

    def test_a_tree_with_bad_files(self):
        write_tree(self.src, TREE | BAD | BAD_DOCUMENTS)
        self.assertGreater(len(TREE["large.txt"]), 10 * PIECE)
        # With the loss report each line is looked at; without it the pair's writer runs.
        for extra in [], ["--no-report"], ["--no-report", "--keep-markup", "--letters", "kabyle",
                                           "--format", "auto"]:
            documents = "auto" in extra
            bad = BAD | (BAD_DOCUMENTS if documents else {})
            good = TREE | ({} if documents else BAD_DOCUMENTS)
            with self.subTest(extra=extra):
                shutil.rmtree(self.dest, ignore_errors=True)
                done = subprocess.run(self.command(*extra), capture_output=True, text=True,
                                      timeout=120)
                self.assertEqual(done.returncode, 65, done.stderr)
                same = [flag for flag in extra if flag != "--no-report"]
                self.assert_converted_as_the_command_line(good, *same)
                for name in bad:
                    path = os.path.join(self.src, name)
                    status, _, error = expected_of(path, *same)
                    self.assertEqual(status, 65)
                    self.assertIn(error, done.stderr)  # "FILE:LINE:COLUMN: what", the same place
                    self.assertFalse(os.path.exists(os.path.join(self.dest, name)))
                self.assertIn(f"{len(good)} of {len(good) + len(bad)} files converted",
                              done.stderr)
                self.assertEqual(self.left_behind(), [])
                if not extra:
                    reported = done.stdout
        # The summary of losses names each file and the first place of each character.
        self.assertIn(os.path.join(self.src, "empty.txt") + ": every character converted",
                      reported)
        self.assertRegex(reported, r"U\+1E5B LATIN SMALL LETTER R WITH DOT BELOW: left "
                                      r"unconverted \d+ times, first at .*/plain.txt:\d+:\d+")

    def test_a_worker_killed_during_the_run(self):
        write_tree(self.src, {"big.txt": (LATIN * 20000).encode(), "small.txt": LATIN.encode()})
        run = subprocess.Popen(self.command("--piece-size", "256k", "--no-report"), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
        try:
            # Once pieces are being converted, kill the process of a worker that holds some.
            victim = None
            deadline = time.monotonic() + 60
            while victim is None and time.monotonic() < deadline:
                busy = [w for w, tasks in self.client.processing().items() if tasks]
                if busy:
                    victim = busy[0]
                time.sleep(0.01)
            self.assertIsNotNone(victim, "no piece was ever converted")
            pid = self.client.run(os.getpid, workers=[victim])[victim]
            self.assertIsNone(run.poll(), "the run ended before the worker could be killed")
            os.kill(pid, signal.SIGKILL)
            _, errors = run.communicate(timeout=120)
        finally:
            run.kill()
            run.wait()
        self.assertEqual(run.returncode, 0, errors)
        self.assert_converted_as_the_command_line(["big.txt", "small.txt"])
        self.assertEqual(self.left_behind(), [])

    def test_usage_errors(self):
        os.makedirs(self.src)
        cases = [
            (["-f", "latin", "-t", "cyrillic"], 64, "unknown script 'cyrillic'"),
            (["--piece-size", "0"], 64, "is not a size"),
            (["--letters", "modern"], 64, "unknown letter set 'modern'"),
        ]
        for extra, status, message in cases:
            with self.subTest(extra=extra):
                done = subprocess.run(self.command(*extra), capture_output=True, text=True)
                self.assertEqual(done.returncode, status)
                self.assertIn(message, done.stderr)
        inside = subprocess.run(
            [sys.executable, "-m", "lumaret.corpus", self.src, os.path.join(self.src, "out"),
             "-f", "l", "-t", "t"], capture_output=True, text=True)
        self.assertEqual(inside.returncode, 64)
        self.assertIn("may not be SRC_DIR or lie inside it", inside.stderr)


if __name__ == "__main__":
    unittest.main()
