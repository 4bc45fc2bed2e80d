// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streamconvert_read_p.h"

namespace lumaret::cliio::detail {

/// Reads the file's bytes [from, from + count) into the chunk at a page-aligned place (the
/// kernel copies misaligned data several times slower), keeping `extra` bytes of room.
/// Returns where they start in raw and how many there were: fewer at the end of the file.
std::pair<std::size_t, std::size_t> ReadSpan(Chunk &chunk, const InputFile &file,
                                             std::uint64_t from, std::size_t count,
                                             std::size_t extra) {
    const std::size_t skip = from % kPage;
    chunk.raw.Reserve(skip + count + extra, 0);
    const std::size_t got = file.ReadAt(chunk.raw.Data(), skip + count, from - skip);
    return {skip, got > skip ? got - skip : 0};
}

/// Reads the pieces of text that start in the chunk's block: from the first place at or after
/// the block's start where a piece begins (just after a line break, or where the converter
/// may cut; the block's first byte at the file's start) to the first such place at or after
/// its end, which may lie beyond the block. Neighbouring blocks thus meet exactly. Only bytes
/// that were read are used, however the file's size changes meanwhile.
void FillBlock(Chunk &chunk, std::size_t extension, CutTest mayCut) {
    const BlockSource &source = *chunk.source;
    const InputFile &file = *source.file;
    const TextEncoding encoding = source.encoding;
    const std::size_t unit = encoding == TextEncoding::Utf8 ? 1 : 2;
    const bool atStart = chunk.blockStart == source.dataStart;
    // Enough before the block to see the unit before it, or the character a cut follows.
    const std::size_t behind = static_cast<std::size_t>(
        std::min<std::uint64_t>(chunk.blockStart - source.dataStart, mayCut != nullptr ? 4 : unit));
    const std::size_t ahead = mayCut != nullptr ? kCutLookAhead : 0;
    const std::uint64_t from = chunk.blockStart - behind;
    const auto span = static_cast<std::size_t>(chunk.blockEnd - from);
    const auto wanted = static_cast<std::size_t>(
        std::min<std::uint64_t>(span + ahead, std::max(file.Size(), chunk.blockEnd) - from));

    auto [skip, have] = ReadSpan(chunk, file, from, wanted, extension);
    // The end of the file as it was opened, or an earlier one: what follows was not there.
    bool atEnd = have < wanted || from + have >= file.Size();
    unsigned char *data = chunk.raw.Data() + skip;
    chunk.begin = chunk.end = skip;
    chunk.continuesLine = false;
    std::size_t begin = 0;
    if (!atStart) {
        const std::size_t last = std::min(span, have); // the block's bytes that are there
        if (last <= behind)
            return;
        begin = NextPieceStart(data, behind, behind + (last - 1 - behind) / unit * unit, have,
                               encoding, mayCut);
        if (begin == kNoPieceStart)
            return; // no piece starts in this block: its bytes belong to a longer line
        chunk.continuesLine = !FollowsLineBreak(data, begin, encoding);
    }
    // The first place at or after the block's end; a cut there is judged once the bytes after
    // it are there.
    std::size_t search = begin + (span - begin + unit - 1) / unit * unit;
    std::size_t end;
    for (;;) {
        const std::size_t decided = atEnd ? have : have - std::min(have, ahead);
        if (decided >= search) {
            const std::size_t to = search + (decided - search) / unit * unit;
            const std::size_t found = NextPieceStart(data, search, to, have, encoding, mayCut);
            if (found != kNoPieceStart) {
                end = found;
                break;
            }
            search = to + unit;
        }
        if (atEnd) {
            end = have; // the file's last line, without a break
            break;
        }
        chunk.raw.Reserve(skip + have + extension, skip + have);
        data = chunk.raw.Data() + skip;
        const std::size_t got = file.ReadAt(data + have, extension, from + have);
        atEnd = got < extension;
        have += got;
    }
    // Where the file ends in this block, what follows the last break (a part of a UTF-16
    // unit) belongs to this block's last line, so that decoding reports it.
    if (atEnd && end < span)
        end = have;
    chunk.begin = skip + begin;
    chunk.end = skip + std::max(begin, end);
}

/// Reads the chunk's block for a piecewise transform: from the first cut point at or after
/// the block's start to the first at or after its end, so that neighbouring blocks meet
/// exactly and no character or CR LF is split.
void FillPieces(Chunk &chunk) {
    const BlockSource &source = *chunk.source;
    const InputFile &file = *source.file;
    const TextEncoding encoding = source.encoding;
    // Enough to look back over a UTF-8 sequence and ahead to the next cut point.
    constexpr std::size_t kBehind = 4, kAhead = 8;
    const std::uint64_t from = std::max(
        source.dataStart, chunk.blockStart - std::min<std::uint64_t>(chunk.blockStart, kBehind));
    const auto span = static_cast<std::size_t>(chunk.blockEnd - from);
    const auto [skip, have] = ReadSpan(chunk, file, from, span + kAhead, 0);
    const unsigned char *data = chunk.raw.Data() + skip;
    const std::size_t lead = static_cast<std::size_t>(chunk.blockStart - from);
    const std::size_t begin = std::min(have, NextCutPoint(data, 0, lead, have, encoding));
    const std::size_t end = std::max(begin, NextCutPoint(data, 0, span, have, encoding));
    chunk.begin = skip + begin;
    chunk.end = skip + end;
    chunk.continuesLine = false;
}

} // namespace lumaret::cliio::detail
