// SPDX-License-Identifier: GPL-3.0-or-later
// A chunk of the stream: the bytes of whole lines (or pieces of one) read from an input, and
// what became of them; and the working memory of a converting thread.
#pragma once

#include "cli/streamconvert.h"
#include "cli/streamconvert_buffer_p.h"
#include "cli/streamconvert_cuts_p.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumaret::cliio::detail {

struct BlockSource;

/// A block of whole lines of one input (or, for a piecewise transform, a run of whole
/// characters), and what became of it.
struct Chunk {
    // Input side, filled by the reader.
    AlignedBuffer<unsigned char> raw;
    std::size_t begin = 0, end = 0; // the text, in raw
    std::size_t input = 0;          // index of the input it came from
    TextEncoding encoding = TextEncoding::Utf8;
    bool last = false;              // the input's last chunk
    bool withByteOrderMark = false; // the output starts here and takes a mark
    TextEncoding outputEncoding = TextEncoding::Utf8;
    std::uint64_t bytesRead = 0; // input bytes this chunk accounts for
    std::uint64_t sequence = 0;
    std::size_t budgeted = 0;
    // Set when the converter reads the chunk itself: the text that starts in the block
    // [blockStart, blockEnd) of a regular file.
    std::shared_ptr<const struct BlockSource> source;
    std::uint64_t blockStart = 0, blockEnd = 0;
    bool continuesLine = false; // begins where the converter cut a line, not after a break

    // Output side, filled by a converter.
    AlignedBuffer<unsigned char> out;
    std::size_t outSize = 0;
    std::size_t lines = 0;       // line breaks converted
    std::size_t tailColumns = 0; // characters after the last break, for a line that goes on
    bool invalid = false;        // stopped at bad input after `lines` lines
    std::size_t errorColumn = 0;
    std::string errorWhat;
    struct Note {
        std::size_t line; // breaks before it in the chunk
        LineNote note;
        std::size_t count = 1; // the notes of its value it stands for
    };
    std::vector<Note> notes;
    struct NotesOfValue {
        std::size_t kept = 0, last = 0; // how many are in `notes`, and where the last one is
    };
    std::unordered_map<std::uint64_t, NotesOfValue> noteValues; // with placesPerNote

    void AddNote(std::size_t line, const LineNote &note, std::size_t placesPerNote) {
        if (placesPerNote == 0) {
            notes.push_back({line, note});
            return;
        }
        NotesOfValue &value = noteValues[note.value];
        if (value.kept == placesPerNote) {
            ++notes[value.last].count;
            return;
        }
        ++value.kept;
        value.last = notes.size();
        notes.push_back({line, note});
    }
    void ClearNotes() {
        notes.clear();
        noteValues.clear();
    }
    std::exception_ptr failure; // reading or converting it failed; nothing of it is written
};

/// Working memory of one converting thread, kept from chunk to chunk.
struct Scratch {
    AlignedBuffer<char16_t> decoded;   // the chunk's input as UTF-16
    AlignedBuffer<char16_t> converted; // the converted lines with their breaks

    void Trim() noexcept {
        decoded.Trim();
        converted.Trim();
    }
};

/// Where the converter may cut a line (see LineConverter::mayCut), when this run may use it:
/// not for a transform that maps unit by unit, which is cut anywhere, nor for one whose lines
/// are looked at.
inline CutTest CutTestOf(const StreamOptions &options) noexcept {
    const LineConverter &converter = options.conversion.writer;
    if (options.conversion.piecewise || options.inspect || converter.convert == nullptr ||
        converter.convertPart == nullptr)
        return nullptr;
    return converter.mayCut;
}

} // namespace lumaret::cliio::detail
