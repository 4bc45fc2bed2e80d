// SPDX-License-Identifier: GPL-3.0-or-later
// What lumaret-convert says about losses and round trips: the notes its converting threads take
// of each line, and the summary and messages made of them in the order of the text.
#pragma once

#include "cli/streamconvert.h"
#include "engine/convert.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumaret::convert {

using cliio::LineNote;

/// One direction of a run: what each line is converted with.
struct Direction {
    engine::ScriptKind source, target;
    engine::LetterSet letters;
    /// Markup (placeholders, tags, entities, escapes, addresses) is copied unchanged.
    bool keepMarkup = false;
    /// The line converted as the run converts it (a lone CR stays inside its line).
    [[nodiscard]] std::u16string Convert(std::u16string_view line) const;
};

enum class NoteKind : std::uint8_t { Dropped, LeftUnconverted, NoRoundTrip };
[[nodiscard]] constexpr std::uint64_t EncodeNote(NoteKind kind, char32_t character) {
    return std::uint64_t{static_cast<std::uint8_t>(kind)} << 32 | character;
}
[[nodiscard]] constexpr NoteKind KindOfNote(std::uint64_t value) {
    return static_cast<NoteKind>(value >> 32);
}
[[nodiscard]] constexpr char32_t CharacterOfNote(std::uint64_t value) {
    return static_cast<char32_t>(value & 0xFFFFFFFFu);
}

/// Gives `note` the losses of one line, or of a part of one where the run's converter may cut
/// it (columns in characters from its start, lone CRs included), one by one as they are found.
void NoteLineLosses(const Direction &direction, std::u16string_view line,
                    const cliio::NoteSink &note);

/// Appends the losses of one line (columns in characters of the whole line, lone CRs
/// included), and with roundTrip a note at the first column where converting back differs.
void NoteLine(const Direction &direction, std::u16string_view line, std::u16string_view converted,
              bool losses, bool roundTrip, std::vector<LineNote> &notes);

/// The code points that may be lost in the direction: UTF-8 text without any of them holds no
/// loss, and is not decoded to be looked at.
[[nodiscard]] cliio::CodePointSet LossScreen(const Direction &direction);

/// "U+06AD ARABIC LETTER NG".
[[nodiscard]] std::string DescribeCharacter(char32_t c);

/// The losses of a run by character, in the order each first came.
class LossSummary {
  public:
    /// `count` losses of the character, the first of them at `place`. With the direction of a
    /// classic conversion, the first note of a character also learns whether the extended set
    /// would convert it.
    void Add(NoteKind kind, char32_t character, const std::string &place, std::size_t count = 1,
             const Direction *direction = nullptr);
    /// The summary lines: a total, "N of these would convert with --letters extended" when
    /// some would, then "U+06AD ARABIC LETTER NG: dropped 12 times, first at a.txt:3:14" for
    /// each character.
    void Print(std::ostream &out, std::string_view program) const;

  private:
    struct Entry {
        char32_t character;
        std::size_t dropped = 0, left = 0;
        std::string first;
        bool convertsWithExtended = false;
    };
    std::vector<Entry> entries_;
    std::unordered_map<char32_t, std::size_t> index_;
};

} // namespace lumaret::convert
