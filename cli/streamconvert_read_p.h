// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the inputs into chunks: a regular file block by block (each converter reads its
// own), anything else as it arrives.
#pragma once

#include "cli/streamconvert_chunk_p.h"
#include "cli/streamconvert_input_p.h"

#include <optional>
#include <vector>

namespace lumaret::cliio::detail {

/// Reads the file's bytes [from, from + count) into the chunk at a page-aligned place (the
/// kernel copies misaligned data several times slower), keeping `extra` bytes of room.
/// Returns where they start in raw and how many there were: fewer at the end of the file.
std::pair<std::size_t, std::size_t> ReadSpan(Chunk &chunk, const InputFile &file,
                                             std::uint64_t from, std::size_t count,
                                             std::size_t extra);

/// Reads the pieces of text that start in the chunk's block: from the first place at or after
/// the block's start where a piece begins (just after a line break, or where the converter
/// may cut; the block's first byte at the file's start) to the first such place at or after
/// its end, which may lie beyond the block. Neighbouring blocks thus meet exactly. Only bytes
/// that were read are used, however the file's size changes meanwhile.
void FillBlock(Chunk &chunk, std::size_t extension, CutTest mayCut);

/// Reads the chunk's block for a piecewise transform: from the first cut point at or after
/// the block's start to the first at or after its end, so that neighbouring blocks meet
/// exactly and no character or CR LF is split.
void FillPieces(Chunk &chunk);

/// One input that is not read in blocks (standard input, a pipe), cut into chunks of whole
/// lines as it arrives; a line longer than `pieceSize` is cut as well, between characters for
/// a piecewise transform, where the converter may cut for another.
class InputReader {
  public:
    InputReader(const InputFile &file, const StreamOptions &options, int stopFd)
        : file_(file), readSize_(options.readSize), mayCut_(CutTestOf(options)),
          pieceSize_(options.conversion.piecewise || mayCut_ != nullptr
                         ? std::max<std::size_t>(options.pieceSize, 16)
                         : 0),
          stopFd_(stopFd) {}
    InputReader(const InputReader &) = delete;
    InputReader &operator=(const InputReader &) = delete;

    [[nodiscard]] bool HadByteOrderMark() const noexcept { return byteOrderMark_; }

    /// Fills the chunk with the next whole lines (at the end: whatever is left, maybe
    /// nothing). Returns false once the input is used up.
    bool Fill(Chunk &chunk) {
        if (atEnd_)
            return false;
        const std::size_t head = RoundUpToPage(carry_.size());
        chunk.raw.Reserve(head + readSize_, 0);
        chunk.begin = head - carry_.size();
        if (!carry_.empty())
            std::memcpy(chunk.raw.Data() + chunk.begin, carry_.data(), carry_.size());
        chunk.end = head;
        chunk.bytesRead = 0;
        chunk.continuesLine = carryContinuesLine_;
        carry_.clear();
        carryContinuesLine_ = false;
        // Places before this one were judged and are no cuts.
        std::size_t judged = chunk.begin;
        // The carried start of a line holds no break: only the bytes read here are searched,
        // so that a long line costs time in proportion to its length.
        std::size_t searched = chunk.begin;
        for (;;) {
            chunk.raw.Reserve(chunk.end + readSize_, chunk.end);
            const std::size_t got =
                file_.ReadSome(chunk.raw.Data() + chunk.end, readSize_, stopFd_);
            chunk.end += got;
            chunk.bytesRead += got;
            atEnd_ = got == 0;
            if (!encoding_) {
                const auto mark = DetectByteOrderMark(chunk.raw.Data() + chunk.begin,
                                                      chunk.end - chunk.begin, atEnd_);
                if (!mark)
                    continue;
                encoding_ = mark->encoding;
                byteOrderMark_ = mark->length > 0;
                chunk.begin += mark->length;
                searched = judged = chunk.begin;
            }
            chunk.encoding = *encoding_;
            chunk.last = atEnd_;
            if (atEnd_)
                return true;
            const unsigned char *data = chunk.raw.Data();
            // In UTF-16 the search starts on a unit of the text.
            const std::size_t from = searched - (searched - chunk.begin) % 2 *
                                                    (*encoding_ == TextEncoding::Utf8 ? 0 : 1);
            const std::size_t cut = EndOfLastLine(data + from, chunk.end - from, *encoding_);
            searched = chunk.end > 0 ? chunk.end - 1 : chunk.end;
            if (cut > 0) {
                Carry(chunk, from + cut);
                return true;
            }
            if (pieceSize_ > 0 && chunk.end - chunk.begin >= pieceSize_) {
                // A line longer than a piece: cut it at the last place near the end where it
                // may be cut.
                const std::size_t at =
                    mayCut_ != nullptr ? LastCut(chunk, judged) : LastCutPoint(chunk);
                if (at > chunk.begin) {
                    Carry(chunk, at);
                    carryContinuesLine_ = true;
                    return true;
                }
            }
            // No line break yet: a line longer than a block. Keep reading into this chunk.
        }
    }

  private:
    /// The last place after the chunk's start where a character may be cut off, or its start.
    std::size_t LastCutPoint(const Chunk &chunk) const {
        const std::size_t unit = *encoding_ == TextEncoding::Utf8 ? 1 : 2;
        std::size_t at = chunk.begin + (chunk.end - chunk.begin - unit) / unit * unit;
        while (at > chunk.begin && !IsCutPoint(chunk.raw.Data(), chunk.begin, at, *encoding_))
            at -= unit;
        return at;
    }

    /// The last place after `judged` where the converter may cut the chunk's line, judged with
    /// the bytes after it, or the chunk's start; every place that could be judged now is.
    std::size_t LastCut(const Chunk &chunk, std::size_t &judged) const {
        const std::size_t unit = *encoding_ == TextEncoding::Utf8 ? 1 : 2;
        if (chunk.end - chunk.begin < kCutLookAhead + unit)
            return chunk.begin;
        const std::size_t last =
            chunk.begin + (chunk.end - kCutLookAhead - chunk.begin) / unit * unit;
        const std::size_t stop = judged;
        judged = std::max(judged, last);
        for (std::size_t at = last; at > stop; at -= unit)
            if (MayCutAt(chunk.raw.Data(), chunk.begin, at, chunk.end, *encoding_, mayCut_))
                return at;
        return chunk.begin;
    }

    /// Keeps the bytes from `at` for the next chunk.
    void Carry(Chunk &chunk, std::size_t at) {
        carry_.assign(chunk.raw.Data() + at, chunk.raw.Data() + chunk.end);
        chunk.end = at;
    }

    const InputFile &file_;
    std::size_t readSize_;
    CutTest mayCut_;
    std::size_t pieceSize_; // 0: lines are never cut
    int stopFd_;
    bool atEnd_ = false;
    std::optional<TextEncoding> encoding_;
    bool byteOrderMark_ = false;
    std::vector<unsigned char> carry_; // the start of a line that the next block completes
    bool carryContinuesLine_ = false;  // carry_ begins at a cut, not after a break
};

} // namespace lumaret::cliio::detail
