# SPDX-License-Identifier: GPL-3.0-or-later
# The lumaret module against lumaret-convert, which the environment names (LUMARET_CONVERT),
# on the samples (LUMARET_SAMPLES).
import collections
import doctest
import glob
import io
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import lumaret

CONVERT = os.environ["LUMARET_CONVERT"]
SAMPLES = sorted(glob.glob(os.path.join(os.environ["LUMARET_SAMPLES"], "*.txt")))
SCRIPTS = list(lumaret.Script)
LETTER_SETS = list(lumaret.LetterSet)


def read_sample(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def run_convert(path, source, target, letters, *extra):
    done = subprocess.run([CONVERT, "-f", source, "-t", target, "--letters", letters, *extra,
                           path], capture_output=True, check=True)
    return done.stdout, done.stderr.decode()


def converts_with_extended(character, source, target):
    """The classic set loses the character alone, the extended set converts it."""
    return (lumaret.losses(character, source, target, "classic") and
            not lumaret.losses(character, source, target, "extended"))


def summary_of(losses, name, source, target, letters):
    """lumaret-convert's --report, made from the module's losses."""
    by_character = collections.OrderedDict()
    for loss in losses:
        entry = by_character.setdefault(loss.character, [0, 0, f"{name}:{loss.line}:{loss.column}"])
        entry[0 if loss.kind == lumaret.LossKind.DROPPED else 1] += 1
    dropped = sum(e[0] for e in by_character.values())
    left = sum(e[1] for e in by_character.values())
    if dropped + left == 0:
        return "lumaret-convert: every character converted\n"
    times = lambda n: f"{n} time" if n == 1 else f"{n} times"
    lines = [f"lumaret-convert: {dropped} character{'' if dropped == 1 else 's'} dropped, "
             f"{left} left unconverted"]
    extended = sum(d + l for character, (d, l, _) in by_character.items()
                   if letters == "classic" and converts_with_extended(character, source, target))
    if extended:
        lines.append(f"lumaret-convert: {extended} of these would convert with --letters extended")
    for character, (d, l, first) in by_character.items():
        how = ([f"dropped {times(d)}"] if d else []) + ([f"left unconverted {times(l)}"] if l else [])
        lines.append(f"{lumaret._lumaret.describe_character(ord(character))}: "
                     f"{' and '.join(how)}, first at {first}")
    return "\n".join(lines) + "\n"


class EveryPairOnTheSamples(unittest.TestCase):
    def test_convert_and_losses_as_the_command_line(self):
        # The samples hold a web and a mail address, which markup keeps.
        for path in SAMPLES:
            with open(path, "rb") as f:
                data = f.read()
            text = data.decode()
            for source in SCRIPTS:
                for target in SCRIPTS:
                    for letters in LETTER_SETS:
                        with self.subTest(sample=os.path.basename(path), source=source,
                                          target=target, letters=letters):
                            expected, report = run_convert(path, source, target, letters,
                                                           "--report")
                            self.assertEqual(lumaret.convert(text, source, target, letters),
                                             expected.decode())
                            self.assertEqual(lumaret.convert(data, source, target, letters),
                                             expected)
                            self.assertEqual(
                                summary_of(lumaret.losses(text, source, target, letters), path,
                                           source, target, letters),
                                report)
                            kept, report = run_convert(path, source, target, letters,
                                                       "--report", "--keep-markup")
                            self.assertEqual(lumaret.convert(text, source, target, letters,
                                                             keep_markup=True), kept.decode())
                            self.assertEqual(
                                summary_of(lumaret.losses(text, source, target, letters,
                                                          keep_markup=True), path,
                                           source, target, letters), report)

    def test_a_stream_of_lines(self):
        # Lines with CR LF, a lone CR inside one and none at the end, read as a file gives them.
        text = "azul a ɛmmi\r\nḍḥɛɣ ṣṭẓ\nxf\rwawal\nifassen"
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", newline="", suffix=".txt") as f:
            f.write(text)
            f.flush()
            for target in SCRIPTS:
                expected, _ = run_convert(f.name, "latin", target, "classic")
                with open(f.name, encoding="utf-8", newline="") as lines:
                    converted = list(lumaret.convert_lines(lines, "latin", target))
                self.assertEqual("".join(converted), expected.decode())
                self.assertEqual(len(converted), 5)  # a text file ends a line at a lone CR too
                with open(f.name, "rb") as lines:
                    self.assertEqual(b"".join(lumaret.convert_lines(lines, "l", target)), expected)


class Markup(unittest.TestCase):
    def test_markup_is_copied_and_the_text_around_it_converted(self):
        cases = [("%1$s azul", "%1$s ⴰⵣⵓⵍ"), ("<b>azul</b>", "<b>ⴰⵣⵓⵍ</b>"),
                 ("{name} fell &amp; www.example.org", "{name} ⴼⵍⵍ &amp; www.example.org")]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(lumaret.convert(text, "latin", "tifinagh", keep_markup=True),
                                 expected)
                self.assertNotEqual(lumaret.convert(text, "latin", "tifinagh"), expected)

    def test_without_markup_the_breaks_come_out_as_the_whole_text_pass_gives_them(self):
        # A line that converts to nothing between a lone CR and a lone LF among them.
        texts = ["azul\r\nfell\rawen\n\nxf", "a\re\nb", "\r\n\r", "ⴰ\rⴻ\nⵣ", "أ\rَ\nز"]
        for text in texts:
            for source in SCRIPTS:
                for target in SCRIPTS:
                    with self.subTest(text=text, source=source, target=target):
                        self.assertEqual(
                            lumaret.convert(text, source, target, keep_markup=True),
                            lumaret.convert(text, source, target))
                        self.assertEqual(lumaret.losses(text, source, target, keep_markup=True),
                                         lumaret.losses(text, source, target))

    def test_nothing_inside_markup_is_a_loss(self):
        text = 'azul\n<a title="ڭ"> ڭ'
        self.assertEqual([(loss.line, loss.column) for loss in
                          lumaret.losses(text, "latin", "tifinagh", keep_markup=True)], [(2, 15)])
        self.assertEqual(len(lumaret.losses(text, "latin", "tifinagh")), 2)


class Characters(unittest.TestCase):
    def test_every_width_of_str_as_the_command_line(self):
        # Python keeps a str one, two or four bytes a character: each is read as UTF-16.
        cases = ["azul ad", "azul ḍ ɣ", "azul 😀 ḍ𝐚", "😀", ""]
        for text in cases:
            with self.subTest(text=text), tempfile.NamedTemporaryFile("wb") as f:
                f.write(text.encode())
                f.flush()
                expected, _ = run_convert(f.name, "latin", "tifinagh", "classic")
                self.assertEqual(lumaret.convert(text, "latin", "tifinagh"), expected.decode())

    def test_characters_beyond_the_basic_plane_are_whole_characters_out(self):
        converted = lumaret.convert("ⴰ😀ⵣ", "tifinagh", "latin")
        self.assertEqual(converted, "a😀z")
        self.assertEqual(len(converted), 3)

    def test_a_lone_surrogate_is_refused_where_it_stands(self):
        for text, at in [("a\ud800b", 1), ("ḍ\udfff", 1), ("😀\udc00", 1)]:
            with self.subTest(text=repr(text)):
                with self.assertRaises(UnicodeError) as caught:
                    lumaret.convert(text, "latin", "tifinagh")
                self.assertEqual(caught.exception.start, at)
                with self.assertRaises(UnicodeError):
                    lumaret.losses(text, "latin", "tifinagh")

    def test_bytes_that_are_not_utf8_are_refused_where_they_stand(self):
        for data, at in [(b"az\xffl", 2), (b"\xc3", 0), (b"a\xed\xa0\x80", 1)]:
            with self.subTest(data=data):
                with self.assertRaises(UnicodeDecodeError) as caught:
                    lumaret.convert(data, "latin", "tifinagh")
                self.assertEqual(caught.exception.start, at)


class Arguments(unittest.TestCase):
    def test_names_and_enums_alike(self):
        expected = lumaret.convert("azul", "latin", "tifinagh")
        for source, target in [(lumaret.Script.LATIN, lumaret.Script.TIFINAGH), ("L", "T"),
                               ("Latin", "TIFINAGH")]:
            self.assertEqual(lumaret.convert("azul", source, target, lumaret.LetterSet.CLASSIC),
                             expected)

    def test_bad_arguments(self):
        cases = [
            (("azul", "latin", "cyrillic"), ValueError, "unknown script 'cyrillic'"),
            (("azul", "", "tifinagh"), ValueError, "source: unknown script ''"),
            (("azul", "latin", "tifinagh", "modern"), ValueError, "unknown letter set 'modern'"),
            ((42, "latin", "tifinagh"), TypeError, "text must be str or bytes"),
            ((bytearray(b"azul"), "latin", "tifinagh"), TypeError, "text must be .* not bytearray"),
            (("azul", 1, "tifinagh"), TypeError, "source must be a script name"),
            (("azul", "latin", None), TypeError, "target must be a script name"),
            (("azul", "latin", "tifinagh", 0), TypeError, "letters must be a letter set name"),
        ]
        for (text, *rest), error, message in cases:
            calls = [(lumaret.convert, text), (lumaret.losses, text)]
            if not message.startswith("text"):  # convert_lines reads the items later
                calls.append((lumaret.convert_lines, [text]))
            for function, first in calls:
                with self.subTest(function=function.__name__, arguments=(first, *rest)):
                    with self.assertRaisesRegex(error, message):
                        function(first, *rest)

    def test_convert_lines_checks_its_arguments_at_once(self):
        with self.assertRaises(ValueError):
            lumaret.convert_lines(iter(()), "latin", "klingon")


class Threads(unittest.TestCase):
    def test_threads_convert_as_one_does(self):
        texts = [read_sample(path) * 50 for path in SAMPLES]
        expected = [lumaret.convert(t, "tifinagh", "arabic", "extended") for t in texts]
        results = [None] * (4 * len(texts))

        def work(i):
            results[i] = lumaret.convert(texts[i % len(texts)], "tifinagh", "arabic", "extended")

        threads = [threading.Thread(target=work, args=(i,)) for i in range(len(results))]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(results, expected * 4)

    def test_the_interpreter_runs_on_while_a_thread_converts(self):
        text = read_sample(SAMPLES[1]) * 20000  # some 12 MB
        entering = threading.Event()
        done = []

        def work():
            entering.set()
            lumaret.convert(text, "latin", "arabic")
            done.append(True)

        # With no forced switches, a thread that held the lock through the conversion would
        # keep it until the conversion is done: this loop would not turn once.
        interval = sys.getswitchinterval()
        sys.setswitchinterval(1000)
        try:
            worker = threading.Thread(target=work)
            worker.start()
            entering.wait()
            turns = 0
            while not done:
                turns += 1
                time.sleep(0.001)
            worker.join()
        finally:
            sys.setswitchinterval(interval)
        self.assertGreater(turns, 0)


class WordsAndScripts(unittest.TestCase):
    def test_word_map_in_characters_as_python_counts(self):
        line = "😀 azul fellawen"
        m = lumaret.word_map(line, "latin", "tifinagh")
        self.assertEqual(m.line, line)
        self.assertEqual(m.converted, lumaret.convert(line, "latin", "tifinagh"))
        for word in ["azul", "fellawen"]:
            start = line.index(word)
            begin, end = m.to_converted(start, start + len(word))
            self.assertEqual(m.converted[begin:end], lumaret.convert(word, "latin", "tifinagh"))
            self.assertEqual(m.to_source(begin, end), (start, start + len(word)))

    def test_word_map_refuses_what_is_not_one_line(self):
        with self.assertRaisesRegex(ValueError, "no line break"):
            lumaret.word_map("azul\nfell", "latin", "tifinagh")
        m = lumaret.word_map("azul", "latin", "tifinagh")
        for start, end in [(-1, 2), (3, 2), (0, 5)]:
            with self.assertRaisesRegex(ValueError, "not within 0:4"):
                m.to_converted(start, end)

    def test_guess_script(self):
        cases = [("ⴰⵣⵓⵍ ⴼⵍⵍⴰⵡⵏ", lumaret.Script.TIFINAGH), ("أزول فلّاون", lumaret.Script.ARABIC),
                 ("azul fellawen", lumaret.Script.LATIN), ("ḍ ḥ ɛ azul".encode(), lumaret.Script.LATIN),
                 ("12 345", None)]
        for text, script in cases:
            with self.subTest(text=text):
                self.assertIs(lumaret.guess_script(text), script)


class Documentation(unittest.TestCase):
    def test_the_examples_in_the_help_hold(self):
        failed, attempted = doctest.testmod(lumaret)
        self.assertGreater(attempted, 0)
        self.assertEqual(failed, 0)


if __name__ == "__main__":
    unittest.main()
