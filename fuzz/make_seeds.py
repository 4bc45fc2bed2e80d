#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the fuzzers' seed corpora (fuzz/corpus/TARGET/) and dictionaries (fuzz/dict/) from
the tests' string cases and the sample texts. Run it again after the cases change; the files
are named by their content, so unchanged seeds keep their names."""

import hashlib
import pathlib
import re
import shutil
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
FUZZ = ROOT / "fuzz"

# Script pairs as the first byte of a whole-text seed: source | target << 2 | extended << 4.
ARABIC, LATIN, TIFINAGH, KAVRO = range(4)
# The script each sample text is written in.
SAMPLE_SCRIPTS = {"arabic": ARABIC, "latin": LATIN, "tifinagh": TIFINAGH,
                  "standard-latin": LATIN, "standard-tifinagh": TIFINAGH}
# What the extended letter set reads besides the letters: address beginnings.
ADDRESS_TOKENS = ["http://", "https://", "www.", "HTTP://", "@", ".ma", "(www.", "a@b.ma"]


def pair(source, target, extended=False):
    return bytes([source | target << 2 | int(extended) << 4])


def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")


def cpp_literals(path):
    """The u"..." string literals of a C++ file, decoded; adjacent literals are joined."""
    source = path.read_text(encoding="utf-8")
    found = []
    for match in re.finditer(r'u"((?:[^"\\\n]|\\.)*)"(?:\s*u"((?:[^"\\\n]|\\.)*)")*', source):
        pieces = re.findall(r'u"((?:[^"\\\n]|\\.)*)"', match.group(0))
        found.append("".join(unescape(p) for p in pieces))
    return found


def unescape(body):
    simple = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "0": "\0"}
    out, i = [], 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e == "u":
            out.append(chr(int(body[i + 2 : i + 6], 16)))
            i += 6
        elif e == "x":
            digits = re.match(r"[0-9A-Fa-f]+", body[i + 2 :]).group(0)
            out.append(chr(int(digits, 16)))
            i += 2 + len(digits)
        else:
            out.append(simple.get(e, e))
            i += 2
    return "".join(out)


def sample_lines():
    lines = []
    for path in sorted((ROOT / "samples").glob("*.txt")):
        lines += path.read_text(encoding="utf-8").splitlines()
    return [line for line in lines if line]


def samples():
    return {p.stem: p.read_text(encoding="utf-8") for p in sorted((ROOT / "samples").glob("*.txt"))}


def write_corpus(name, seeds):
    folder = FUZZ / "corpus" / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    unique = {hashlib.sha1(s).hexdigest(): s for s in seeds if s}
    for digest, data in sorted(unique.items()):
        (folder / digest).write_bytes(data)
    print(f"{name}: {len(unique)} seeds")


def write_dict(name, tokens):
    lines = [f"# Tokens for {name}, written by fuzz/make_seeds.py."]
    for token in sorted(set(t for t in tokens if t)):
        lines.append('"' + "".join(f"\\x{b:02X}" for b in token) + '"')
    (FUZZ / "dict").mkdir(exist_ok=True)
    (FUZZ / "dict" / f"{name}.dict").write_text("\n".join(lines) + "\n")


def engine_cases():
    cases = []
    for path in sorted((ROOT / "engine" / "tests").glob("*.cpp")):
        cases += cpp_literals(path)
    return [c for c in cases if c]


def letters():
    """Every unit the tables and rules know: the Arabic block, Tifinagh, and the Latin and
    Greek letters of the samples and tests."""
    units = set(chr(c) for c in range(0x0600, 0x0700)) | set(chr(c) for c in range(0x2D30, 0x2D80))
    for text in engine_cases() + sample_lines():
        units |= set(text)
    return sorted(u for u in units if not 0xD800 <= ord(u) <= 0xDFFF)


def converters():
    write_corpus("converters", [utf16(t) for t in engine_cases() + sample_lines()])
    write_dict("converters", [utf16(u) for u in letters()] + [utf16(t) for t in ["\r\n"] + ADDRESS_TOKENS])


def joined(lines, variant):
    """The lines joined by CR LF, LF and CR in turn, starting at a different one per variant,
    with a final break on every other variant."""
    breaks = ["\r\n", "\n", "\r"]
    text = ""
    for i, line in enumerate(lines):
        text += line + (breaks[(i + variant) % 3] if i + 1 < len(lines) or variant % 2 else "")
    return text


def whole_text():
    seeds = []
    for name, text in samples().items():
        source = SAMPLE_SCRIPTS.get(name, LATIN)
        lines = text.splitlines()
        for target in range(4):
            for extended in (False, True):
                seeds.append(pair(source, target, extended) + utf16(joined(lines, target)))
                if source == LATIN:  # Latin text read as Kavro
                    seeds.append(pair(KAVRO, target, extended) + utf16(joined(lines, target + 1)))
    # The tests' cases, a few lines to a text, each from two scripts in both letter sets.
    cases = engine_cases()
    for i in range(0, len(cases), 6):
        text = joined(cases[i : i + 6], i)
        for k, source in enumerate(((i // 6) % 4, (i // 6 + 1) % 4)):
            target = (source + 1 + k) % 4
            for extended in (False, True):
                seeds.append(pair(source, target, extended) + utf16(text))
    mixed = ["ab\r\ncd", "ab\r\nc", "x\r\n", "\r\n", "abc\r\n\r\n", "a\nb\rc", "a\r\r\nb\n\nc\r",
             "azul\r\n\r\ntamaziɣt\r\n", "ازول\rتامازيغت\nبيت\r\n", "ⴰⵣⵓⵍ\nⵜⴰⵎⴰⵣⵉⵖⵜ\r\n\r",
             "\rEE\n", "\r\u2D3B\n", "www.x.ma\r\nhttp://a.b\n", "a@b.ma\r\r\n", "d\u0323\n\uFEFB\r"]
    for text in mixed:
        for source in range(4):
            for extended in (False, True):
                seeds.append(pair(source, (source + 2) % 4, extended) + utf16(text))
    write_corpus("whole_text", seeds)
    write_dict("whole_text", [utf16(u) for u in letters()] +
               [utf16(t) for t in ["\r\n", "\r", "\n"] + ADDRESS_TOKENS])


def word_map():
    # The pair byte, then four bytes for the stretches: a word or two, part of one, the line.
    seeds = []
    spans = [bytes([0, 255, 64, 128]), bytes([40, 90, 50, 60]), bytes([128, 128, 128, 128])]
    cases = ["azul   tamaziɣt", "azul ee azul", "e azul", "azul e", "  ازول  تامازيغت  ",
             "ازول ث ازول", "ث ازول", "ⴰⵣⵓⵍ ⴻ ⴰⵣⵓⵍ", "ⵜ a ⵜ", "a😀b", "čaw", "\tب ب"]
    for line in sample_lines() + cases:
        for source in range(4):
            for target in range(4):
                seeds.append(pair(source, target) + spans[(source + target) % 3] + utf16(line))
    write_corpus("word_map", seeds)
    write_dict("word_map", [utf16(u) for u in letters()] + [utf16(" "), utf16("  ")])


def input_decoding():
    def header(lossy=False, jobs=1, output=0, block=2048, pipe=False):
        flags = int(lossy) | jobs << 1 | output << 3 | int(pipe) << 5
        return bytes([flags]) + struct.pack("<H", block - 1)

    bodies = list(samples().values()) + ["azul\r\nⴰⵣⵓⵍ\nازول", "", "\n", "\r\n", "a\rb", "x\U0001F600y\n"]
    seeds = []
    for text in bodies:
        for crlf in (False, True):
            t = text.replace("\n", "\r\n") if crlf else text
            files = [t.encode("utf-8"), b"\xEF\xBB\xBF" + t.encode("utf-8"),
                     b"\xFF\xFE" + t.encode("utf-16-le"), b"\xFE\xFF" + t.encode("utf-16-be")]
            for i, data in enumerate(files):
                block = (1, 3, 7, 64, 8192)[(len(seeds) + i) % 5]
                seeds.append(header(jobs=1 + i % 3, output=i % 4, block=block, pipe=len(seeds) % 3 == 0) + data)
    # Invalid input on a later line, at a block edge, and the same with --lossy.
    bad = [b"ab\ncd\xE2\x82\nef", b"ok\n\xC0\xAF\n", b"\xED\xA0\x80\n", b"\xF4\x90\x80\x80",
           b"\xFF\xFEa\x00\n\x00\x00\xD8b\x00", b"\xFE\xFF\x00a\x00\n\xDC\x00", b"\xFF\xFEa\x00\n\x00z"]
    for data in bad:
        for lossy in (False, True):
            seeds.append(header(lossy=lossy, block=5, pipe=lossy) + data)
    write_corpus("input_decoding", seeds)
    tokens = [b"\xEF\xBB\xBF", b"\xFF\xFE", b"\xFE\xFF", b"\r\n", b"\r\x00\n\x00", b"\x00\r\x00\n",
              b"\x00\xD8\x00\xDC", b"\xD8\x00\xDC\x00", b"\xED\xA0\x80", b"\xF4\x8F\xBF\xBF", b"\xC2\x80"]
    tokens += [u.encode("utf-8") for u in letters() if ord(u) >= 0x80][:200]
    write_dict("input_decoding", tokens)


def text_routines():
    cases = cpp_literals(ROOT / "controls" / "tests" / "general_test.cpp")
    cases += ["  a   b  ", "-12.5.3x", "1-2", "150", "100", "1000", "7", "12 ", "بـــب", "a \u0640 b",
              "(ب", "#!", " ب", "12 ب", "א", "ܐ", "ab", "<>", "50%", "a'b", "x-1"]
    choices = (0x01, 0x02, 0x03, 0x04 | 2 << 3, 0x04 | 3 << 3, 0x04 | 4 << 3, 0x04)
    seeds = []
    for i, text in enumerate(cases):
        for flags in (choices[i % len(choices)], choices[(i + 3) % len(choices)]):
            seeds.append(bytes([flags]) + utf16(text))
    seeds.append(bytes([0x84]) + struct.pack("<d", 123.456) + utf16("99999.5"))
    write_corpus("text_routines", seeds)
    write_dict("text_routines", [utf16(c) for c in " \u0640-.0123456789\"%'*,-;<=>!#$()+@[]^\u05D0\u070D"])


def markup():
    # The markup cases of the engine's tests, each under a few pairs and both letter sets.
    cases = cpp_literals(ROOT / "engine" / "tests" / "markup_test.cpp")
    pairs = [(LATIN, TIFINAGH), (TIFINAGH, ARABIC), (ARABIC, LATIN), (LATIN, ARABIC)]
    seeds = []
    for i, text in enumerate(cases):
        source, target = pairs[i % len(pairs)]
        seeds.append(pair(source, target, i % 3 == 0) + utf16(text))
    write_corpus("markup", seeds)
    write_dict("markup", [utf16(t) for t in ["%s", "%1$s", "%(", ")s", "%%", "%L1", "{0}", "{ $n }",
                                             " -> ", "[one]", "*[other]", ", plural, ", "one {",
                                             "} other {", "#", "<b>", "</b>", "<a href=\"", "\">",
                                             "<br/>", "<!--", "-->", "&amp;", "&#x2D30;", "\\n",
                                             "\\u2D30", "{\\an8}", "${", "$(", "https://",
                                             "www.", "@", ".org", " ", "\r"] + ADDRESS_TOKENS])


if __name__ == "__main__":
    converters()
    markup()
    whole_text()
    word_map()
    input_decoding()
    text_routines()
