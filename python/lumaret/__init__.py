# SPDX-License-Identifier: GPL-3.0-or-later
"""Convert Amazigh (Berber) text between the Arabic script, Latin, Tifinagh and Latin Kavro.

    >>> import lumaret
    >>> lumaret.convert("azul", "latin", "tifinagh")
    'ⴰⵣⵓⵍ'

Scripts are named "arabic", "latin", "tifinagh" and "kavro" (or a, l, t, k), or given as
members of Script; letter sets are "classic", "extended" and "kabyle", or members of
LetterSet.
Text is a str, or bytes in UTF-8 (which give bytes back). Lines end at CR LF, a lone CR or
a lone LF; every break is kept as it came.

The conversions run without the interpreter lock, so threads convert in parallel.
"""

import enum
from typing import Iterable, Iterator, NamedTuple, Optional, Union

from . import _lumaret

__version__ = _lumaret.__version__

__all__ = [
    "Script", "LetterSet", "LossKind", "Loss", "WordMap",
    "convert", "convert_lines", "losses", "guess_script", "word_map",
]


class Script(enum.StrEnum):
    """The scripts a text is converted from and into."""

    ARABIC = "arabic"
    LATIN = "latin"
    TIFINAGH = "tifinagh"
    KAVRO = "kavro"  #: Latin Kavro: the diacritic letters written with plain letters


class LetterSet(enum.StrEnum):
    """The letters a conversion knows."""

    CLASSIC = "classic"  #: the classic letter tables and their rules
    EXTENDED = "extended"  #: today's standard spelling besides; addresses kept as they are
    KABYLE = "kabyle"  #: the extended set with Kabyle's neutral vowel written, ţ and ç kept


class LossKind(enum.StrEnum):
    """What happened to a character that the conversion lost."""

    DROPPED = "dropped"  #: it gave nothing
    LEFT_UNCONVERTED = "left unconverted"  #: a letter of another script, copied as it was


class Loss(NamedTuple):
    """One lost character: its line and column (both from 1, the column in characters)."""

    line: int
    column: int
    character: str
    kind: LossKind


WordMap = _lumaret.WordMap
WordMap.__module__ = __name__

Text = Union[str, bytes]
ScriptName = Union[Script, str]
LetterSetName = Union[LetterSet, str]


def convert(text: Text, source: ScriptName, target: ScriptName,
            letters: LetterSetName = "classic", keep_markup: bool = False) -> Text:
    r"""Convert text from the source script into the target script.

    text is a str, or bytes in UTF-8, and the result is of the same type. Lines end at
    CR LF, a lone CR or a lone LF; each line converts on its own and every break is kept.

    >>> convert("azul\r\ntanemmirt", Script.LATIN, Script.TIFINAGH)
    'ⴰⵣⵓⵍ\r\nⵜⴰⵏⵎⵎⵉⵔⵜ'
    >>> convert("ⴰⵣⵓⵍ".encode(), "t", "l")
    b'azul'

    With keep_markup, the stretches of a line that are not text are copied unchanged: printf,
    Qt and brace placeholders, the keywords of plural and select messages, tags, entities,
    escapes, web and mail addresses.

    >>> convert("<b>%1$s</b> azul", "latin", "tifinagh", keep_markup=True)
    '<b>%1$s</b> ⴰⵣⵓⵍ'

    Raises TypeError when text is neither str nor bytes or a script is not a str,
    ValueError for an unknown script or letter set, UnicodeEncodeError for a lone surrogate
    in a str and UnicodeDecodeError for bytes that are not UTF-8.
    """
    return _lumaret.convert(text, source, target, letters, keep_markup)


def convert_lines(lines: Iterable[Text], source: ScriptName, target: ScriptName,
                  letters: LetterSetName = "classic", keep_markup: bool = False
                  ) -> Iterator[Text]:
    """Convert a stream of lines (an open file, a list), yielding each one converted.

    Each item keeps its own line break, so that ``out.writelines(convert_lines(f, ...))``
    writes the file converted. The arguments are checked at once, not at the first line.
    """
    _lumaret.convert("", source, target, letters, keep_markup)

    def converted() -> Iterator[Text]:
        for line in lines:
            yield _lumaret.convert(line, source, target, letters, keep_markup)

    return converted()


def losses(text: Text, source: ScriptName, target: ScriptName,
           letters: LetterSetName = "classic", keep_markup: bool = False) -> list[Loss]:
    """The characters that converting text would lose, in the order of the text.

    A character is lost when it gives nothing (LossKind.DROPPED) and no rule drops it on
    purpose, or when it is a letter of another script than the target's, copied into it
    (LossKind.LEFT_UNCONVERTED). With keep_markup, nothing inside markup is a loss.

    >>> losses("azul ڭ", "latin", "tifinagh")
    [Loss(line=1, column=6, character='ڭ', kind=<LossKind.LEFT_UNCONVERTED: 'left unconverted'>)]
    """
    return [Loss(line, column, character,
                 LossKind.DROPPED if dropped else LossKind.LEFT_UNCONVERTED)
            for line, column, character, dropped in
            _lumaret.losses(text, source, target, letters, keep_markup)]


def guess_script(text: Text) -> Optional[Script]:
    """The script of the text's letters, when one outnumbers the others two to one; else None.

    >>> guess_script("ⴰⵣⵓⵍ")
    <Script.TIFINAGH: 'tifinagh'>
    """
    name, _reason = _lumaret.guess_script(text)
    return None if name is None else Script(name)


def word_map(line: str, source: ScriptName, target: ScriptName,
             letters: LetterSetName = "classic") -> WordMap:
    """Pair the words of one line (a str without line breaks) with what they became.

    The map's ``converted`` is the line converted; ``to_converted(start, end)`` gives the
    stretch of it that line[start:end] became, and ``to_source(start, end)`` the way back.

    >>> m = word_map("azul fellawen", "latin", "tifinagh")
    >>> start, end = m.to_converted(5, 13)
    >>> m.converted[start:end]
    'ⴼⵍⵍⴰⵡⵏ'
    """
    return _lumaret.WordMap(line, source, target, letters)
