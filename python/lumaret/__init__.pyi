# SPDX-License-Identifier: GPL-3.0-or-later
import enum
from typing import Iterable, Iterator, NamedTuple, Optional, TypeVar, Union, overload

__version__: str

class Script(enum.StrEnum):
    ARABIC = "arabic"
    LATIN = "latin"
    TIFINAGH = "tifinagh"
    KAVRO = "kavro"

class LetterSet(enum.StrEnum):
    CLASSIC = "classic"
    EXTENDED = "extended"
    KABYLE = "kabyle"

class LossKind(enum.StrEnum):
    DROPPED = "dropped"
    LEFT_UNCONVERTED = "left unconverted"

class Loss(NamedTuple):
    line: int
    column: int
    character: str
    kind: LossKind

class WordMap:
    def __init__(self, line: str, source: ScriptName, target: ScriptName,
                 letters: LetterSetName = ...) -> None: ...
    @property
    def line(self) -> str: ...
    @property
    def converted(self) -> str: ...
    def to_converted(self, start: int, end: int) -> tuple[int, int]: ...
    def to_source(self, start: int, end: int) -> tuple[int, int]: ...

Text = Union[str, bytes]
ScriptName = Union[Script, str]
LetterSetName = Union[LetterSet, str]
_T = TypeVar("_T", str, bytes)

@overload
def convert(text: str, source: ScriptName, target: ScriptName,
            letters: LetterSetName = "classic", keep_markup: bool = False) -> str: ...
@overload
def convert(text: bytes, source: ScriptName, target: ScriptName,
            letters: LetterSetName = "classic", keep_markup: bool = False) -> bytes: ...
def convert_lines(lines: Iterable[_T], source: ScriptName, target: ScriptName,
                  letters: LetterSetName = "classic", keep_markup: bool = False) -> Iterator[_T]: ...
def losses(text: Text, source: ScriptName, target: ScriptName,
           letters: LetterSetName = "classic", keep_markup: bool = False) -> list[Loss]: ...
def guess_script(text: Text) -> Optional[Script]: ...
def word_map(line: str, source: ScriptName, target: ScriptName,
             letters: LetterSetName = "classic") -> WordMap: ...
