// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the Python module asks of the engine and of the converter's codec, in one place:
// plain C++ over UTF-16 code units and bytes, with no Python in it.
#pragma once

#include "engine/convert.h"
#include "engine/wordmap.h"
#include "text/codec.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumaret::python {

using engine::LetterSet;
using engine::ScriptKind;

/// A conversion: the scripts on either side, the letter set, and whether markup (placeholders,
/// tags, entities, escapes, addresses) is copied unchanged.
struct Direction {
    ScriptKind source = ScriptKind::skLatin;
    ScriptKind target = ScriptKind::skTifinagh;
    LetterSet letters = LetterSet::Classic;
    bool keepMarkup = false;
};

/// The scripts' names in the order of ScriptKind: "arabic", "latin", "tifinagh", "kavro".
[[nodiscard]] const std::vector<std::string> &ScriptNames();
/// The letter sets' names in the order of LetterSet: "classic", "extended".
[[nodiscard]] const std::vector<std::string> &LetterSetNames();
/// A script by its name or first letter, without regard to case.
[[nodiscard]] std::optional<ScriptKind> ParseScript(std::string_view name);
/// A letter set by its name, without regard to case.
[[nodiscard]] std::optional<LetterSet> ParseLetterSet(std::string_view name);

/// The whole-text pass: line by line, every break kept as it came.
[[nodiscard]] std::u16string ConvertText(std::u16string_view text, const Direction &direction);

/// One place where a conversion lost a character; line and column count from 1, the column
/// in characters (code points).
struct Loss {
    std::size_t line = 0, column = 0;
    char32_t character = 0;
    bool dropped = false; ///< else left unconverted
};

/// The losses of the whole-text pass over text, in the order of the text.
[[nodiscard]] std::vector<Loss> FindLosses(std::u16string_view text, const Direction &direction);

/// The script of a text's letters; none, with the reason, when they do not tell.
[[nodiscard]] std::optional<ScriptKind> GuessScript(std::u16string_view text, std::string &reason);

/// The word map between a line and its conversion.
[[nodiscard]] engine::WordMap MapWords(std::u16string_view line, const Direction &direction);

/// "U+06AD ARABIC LETTER NG".
[[nodiscard]] std::string DescribeCharacter(char32_t c);

/// Strict UTF-8 to UTF-16; on bad bytes, where they are.
struct Decoded {
    std::u16string text;
    std::optional<std::size_t> badByte; ///< offset of the first ill-formed byte
};
[[nodiscard]] Decoded DecodeUtf8(std::string_view bytes);
/// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string EncodeUtf8(std::u16string_view text);

/// A stretch of a file that begins at the start of a line, converted as the command-line
/// converter converts it: lines end at LF (a CR before it belongs to the break), a lone CR
/// stays in its line, the same errors and the same losses.
struct PieceOptions {
    text::TextEncoding input = text::TextEncoding::Utf8;
    text::TextEncoding output = text::TextEncoding::Utf8;
    bool lossy = false;  ///< U+FFFD for bad input instead of failing
    bool report = false; ///< gather the losses
};
/// The document format that lumaret-convert reads a file of this name in ("po", "xliff", "ts",
/// "srt", "html"): only the texts in it are converted. Empty for plain text.
[[nodiscard]] std::string DocumentFormatOf(std::string_view path);

/// A whole document converted as lumaret-convert converts it: its texts only, markup kept.
struct DocumentResult {
    std::string bytes;
    bool failed = false;
    std::size_t errorLine = 0, errorColumn = 0; ///< from 1
    std::string errorWhat;
};
[[nodiscard]] DocumentResult ConvertDocument(std::string_view format, std::string_view bytes,
                                             const Direction &direction);

/// A buffer that keeps its memory from one piece to the next and leaves new room
/// uninitialised: a fresh buffer of many MiB costs a page fault every 4 KiB and a clearing,
/// which together cost more than the conversion.
template <typename T> class ScratchBuffer {
  public:
    /// Room for n elements; the first `keep` are kept when it grows.
    T *Reserve(std::size_t n, std::size_t keep = 0) {
        if (n > capacity_) {
            const std::size_t grown = std::max(n, capacity_ + capacity_ / 2);
            std::unique_ptr<T[]> bigger(new T[grown]);
            std::copy(data_.get(), data_.get() + keep, bigger.get());
            data_ = std::move(bigger);
            capacity_ = grown;
        }
        return data_.get();
    }
    [[nodiscard]] T *Data() const noexcept { return data_.get(); }

  private:
    std::unique_ptr<T[]> data_;
    std::size_t capacity_ = 0;
};

/// The buffers of ConvertPiece, kept by its caller for the next piece.
struct PieceScratch {
    ScratchBuffer<unsigned char> input;
    ScratchBuffer<char16_t> units, converted;
    ScratchBuffer<unsigned char> output;
};

struct PieceResult {
    std::size_t size = 0;  ///< bytes of the converted piece in scratch.output
    std::size_t lines = 0; ///< line feeds in the piece
    /// On failure the line (from 1, within the piece), the column and what was wrong.
    bool failed = false;
    std::size_t errorLine = 0, errorColumn = 0;
    std::string errorWhat;
    std::vector<Loss> losses; ///< lines from 1 within the piece
};
/// Converts the piece `bytes` (which may lie in scratch.input) into scratch.output.
[[nodiscard]] PieceResult ConvertPiece(std::string_view bytes, const Direction &direction,
                                       const PieceOptions &options, PieceScratch &scratch);

} // namespace lumaret::python
