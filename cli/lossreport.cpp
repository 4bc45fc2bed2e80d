// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/lossreport.h"
#include "engine/letter_hint.h"
#include "engine/losses.h"
#include "engine/markup.h"
#include "engine/utf16.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

namespace lumaret::convert {
namespace {

std::size_t CodePoints(std::u16string_view s) {
    return s.size() - static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char16_t c) {
               return engine::IsLowSurrogate(c);
           }));
}

std::string Times(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " time" : " times");
}

} // namespace

std::u16string Direction::Convert(std::u16string_view line) const {
    if (keepMarkup) {
        std::u16string out;
        for (std::size_t pos = 0;;) {
            const std::size_t end = std::min(line.find(u'\r', pos), line.size());
            out += engine::ConvertLineKeepingMarkup(line.substr(pos, end - pos), source, target,
                                                    letters);
            if (end == line.size())
                return out;
            out += u'\r';
            pos = end + 1;
        }
    }
    // The whole-text pass converts the pieces between lone CRs on their own and keeps each CR,
    // where a converter would take it for a word break and drop it.
    if (line.find(u'\r') == std::u16string_view::npos)
        return engine::ConvertLine(line, source, target, letters);
    return engine::ConvertWholeText(line, source, target, letters);
}

void NoteLineLosses(const Direction &direction, std::u16string_view line,
                    const cliio::NoteSink &note) {
    std::size_t column = 0; // of the piece looked at, in the line
    const std::function<void(const engine::LossPlace &)> take =
        [&](const engine::LossPlace &place) {
            const NoteKind kind = place.kind == engine::LossKind::Dropped
                                      ? NoteKind::Dropped
                                      : NoteKind::LeftUnconverted;
            note({column + place.column, EncodeNote(kind, place.character)});
        };
    // A kept stretch of markup may hold any character: such a line is looked at whole.
    std::vector<engine::LossPlace> places;
    auto lossesOf = [&](std::u16string_view piece) {
        if (!direction.keepMarkup) {
            engine::ForEachLineLoss(piece, direction.source, direction.target, direction.letters, 0,
                                    take);
            return;
        }
        places.clear();
        engine::AppendLineLossesKeepingMarkup(piece, direction.source, direction.target,
                                              direction.letters, 0, places);
        for (const auto &place : places)
            take(place);
    };
    // Only the Arabic-script rules read a line by its words, where a lone CR ends one: for the
    // others a CR is a character like any other.
    if (direction.source != engine::ScriptKind::skArabic) {
        lossesOf(line);
        return;
    }
    // Each piece between lone CRs is a line of the whole-text pass; the columns count from the
    // start of the whole line.
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = std::min(line.find(u'\r', pos), line.size());
        const std::u16string_view piece = line.substr(pos, end - pos);
        lossesOf(piece);
        if (end == line.size())
            break;
        column += CodePoints(piece) + 1;
        pos = end + 1;
    }
}

void NoteLine(const Direction &direction, std::u16string_view line, std::u16string_view converted,
              bool losses, bool roundTrip, std::vector<LineNote> &notes) {
    if (losses)
        NoteLineLosses(direction, line, [&](const LineNote &n) { notes.push_back(n); });
    if (roundTrip) {
        const Direction back{direction.target, direction.source, direction.letters,
                             direction.keepMarkup};
        const std::u16string returned = back.Convert(converted);
        if (returned != line) {
            const auto differs =
                std::mismatch(line.begin(), line.end(), returned.begin(), returned.end()).first;
            std::size_t at = static_cast<std::size_t>(differs - line.begin());
            if (at > 0 && at < line.size() && engine::IsLowSurrogate(line[at]))
                --at; // the pair's first unit
            notes.push_back({CodePoints(line.substr(0, at)), EncodeNote(NoteKind::NoRoundTrip, 0)});
        }
    }
}

cliio::CodePointSet LossScreen(const Direction &direction) {
    const auto mayLose = [&](char16_t unit) {
        return engine::MayTakePartInLoss(unit, direction.source, direction.target,
                                         direction.letters);
    };
    return cliio::CodePointSet::Of(mayLose, mayLose(0xD800) || mayLose(0xDC00));
}

std::string DescribeCharacter(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    const std::string name = engine::CharacterName(c);
    return name.empty() ? code : std::string(code) + " " + name;
}

void LossSummary::Add(NoteKind kind, char32_t character, const std::string &place,
                      std::size_t count, const Direction *direction) {
    const auto [it, fresh] = index_.try_emplace(character, entries_.size());
    if (fresh)
        entries_.push_back({character, 0, 0, place,
                            direction && direction->letters == engine::LetterSet::Classic &&
                                engine::ConvertsWithExtendedLetters(character, direction->source,
                                                                    direction->target)});
    Entry &entry = entries_[it->second];
    (kind == NoteKind::Dropped ? entry.dropped : entry.left) += count;
}

void LossSummary::Print(std::ostream &out, std::string_view program) const {
    std::size_t dropped = 0, left = 0, extended = 0;
    for (const auto &e : entries_) {
        dropped += e.dropped;
        left += e.left;
        extended += e.convertsWithExtended ? e.dropped + e.left : 0;
    }
    if (dropped + left == 0) {
        out << program << ": every character converted\n";
        return;
    }
    out << program << ": " << dropped << (dropped == 1 ? " character" : " characters")
        << " dropped, " << left << " left unconverted\n";
    if (extended > 0)
        out << program << ": " << extended << " of these would convert with --letters extended\n";
    for (const auto &e : entries_) {
        out << DescribeCharacter(e.character) << ": ";
        if (e.dropped)
            out << "dropped " << Times(e.dropped);
        if (e.dropped && e.left)
            out << " and ";
        if (e.left)
            out << "left unconverted " << Times(e.left);
        out << ", first at " << e.first << '\n';
    }
}

} // namespace lumaret::convert
