// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streamconvert_chunkconvert_p.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace lumaret::cliio::detail {

namespace {

std::string HexByte(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

std::string HexUnit(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

/// The notes of a UTF-8 chunk's source text, on the lines where the screen finds something
/// (before a bad byte only, as the chunk's conversion stops there): the others are not decoded.
void NoteScreenedLines(Chunk &chunk, const StreamOptions &options, const unsigned char *in,
                       std::size_t size) {
    std::u16string units;
    std::size_t at = 0, line = 0, lineStart = 0; // `line` breaks lie before lineStart
    auto lineFeedIn = [&](std::size_t from, std::size_t to) {
        const void *lf = std::memchr(in + from, '\n', to - from);
        return lf ? static_cast<std::size_t>(static_cast<const unsigned char *>(lf) - in) : to;
    };
    while (at < size) {
        at += options.noteScreen->Find(in + at, size - at);
        if (at == size)
            return;
        // The whole line around it, as the way through UTF-16 reads it.
        for (std::size_t lf; (lf = lineFeedIn(lineStart, at)) < at; ++line)
            lineStart = lf + 1;
        const std::size_t lf = lineFeedIn(at, size);
        const std::size_t lineEnd = lf < size && lf > lineStart && in[lf - 1] == '\r' ? lf - 1 : lf;
        units.resize(lineEnd - lineStart + 1);
        const DecodeResult decoded =
            DecodeUtf8(in + lineStart, lineEnd - lineStart, units.data(), options.lossy);
        if (decoded.invalid)
            return; // the bad line, which the conversion reports
        options.inspectSource(
            chunk.input, std::u16string_view(units.data(), decoded.written),
            [&](const LineNote &note) { chunk.AddNote(line, note, options.placesPerNote); });
        if (lf >= size)
            return;
        at = lineStart = lf + 1;
        ++line;
    }
}

/// Converts a UTF-8 chunk straight into UTF-8 by the code point map (or, without one, by the
/// converter of UTF-8 lines), with the same lines, columns and error as the way through UTF-16.
void MapChunk(Chunk &chunk, const CodePointMap *codePoints, const StreamOptions &options,
              std::string_view mark) {
    const unsigned char *in = chunk.raw.Data() + chunk.begin;
    const std::size_t size = chunk.end - chunk.begin;
    const Conversion &conversion = options.conversion;
    const Utf8LineConverter &utf8Lines = conversion.utf8Lines;
    chunk.out.Reserve(mark.size() + (codePoints ? codePoints->MaxOutput(size, options.lossy)
                                                : utf8Lines.room(size)),
                      0);
    if (!mark.empty())
        std::memcpy(chunk.out.Data(), mark.data(), mark.size());
    std::size_t written = mark.size();
    chunk.lines = 0;
    // Whole lines from `from` to `to` by the map; false when it stops at bad input.
    auto mapLines = [&](std::size_t from, std::size_t to) {
        chunk.out.Reserve(written + codePoints->MaxOutput(to - from, options.lossy), written);
        unsigned char *const out = chunk.out.Data() + written;
        const MapResult result = codePoints->Convert(in + from, to - from, out, options.lossy);
        chunk.lines += result.lineFeeds;
        if (!result.invalid) {
            written += result.written;
            return true;
        }
        // The lines before the bad one are written, the start of the bad one is not.
        const std::size_t bad = from + result.consumed;
        chunk.invalid = true;
        chunk.errorWhat = "invalid UTF-8 byte " + HexByte(in[bad]);
        const void *lf = memrchr(in + from, '\n', result.consumed);
        const std::size_t lineStart =
            lf ? static_cast<std::size_t>(static_cast<const unsigned char *>(lf) - in) + 1 : from;
        written += codePoints->Convert(in + from, lineStart - from, out, false).written;
        chunk.errorColumn = CountUtf8CodePoints(in + lineStart, in + bad) + 1;
        return false;
    };
    // The lines from `at` on by the converter of UTF-8 lines, up to the first it leaves.
    auto convertLines = [&](std::size_t at) {
        chunk.out.Reserve(written + utf8Lines.room(size - at), written);
        const Utf8LinesTaken taken =
            utf8Lines.convert(utf8Lines.context, in + at, size - at, chunk.out.Data() + written);
        written += taken.written;
        chunk.lines += taken.lineFeeds;
        return at + taken.consumed;
    };
    // By the map up to the first code point of the conversion's mapScreen (or ill-formed
    // sequence), which it returns; the lines before that one's are written.
    auto mapUntilScreened = [&](std::size_t at) {
        chunk.out.Reserve(written + codePoints->MaxOutput(size - at, options.lossy), written);
        const MapResult result = codePoints->ConvertUntil(
            in + at, size - at, chunk.out.Data() + written, options.lossy, *conversion.mapScreen);
        chunk.lines += result.lineFeeds;
        const std::size_t hit = at + result.consumed;
        if (!result.stopped) {
            written += result.written;
            return hit;
        }
        // The start of the stopped line is taken back: what it became is what it becomes alone.
        const void *before = memrchr(in + at, '\n', result.consumed);
        const std::size_t lineStart =
            before ? static_cast<std::size_t>(static_cast<const unsigned char *>(before) - in) + 1
                   : at;
        const std::size_t end = written + result.written;
        chunk.out.Reserve(end + codePoints->MaxOutput(hit - lineStart, false), end);
        written =
            end -
            codePoints->Convert(in + lineStart, hit - lineStart, chunk.out.Data() + end, false)
                .written;
        return hit;
    };
    // A line that holds a code point of the conversion's mapScreen, or that the converter of
    // UTF-8 lines leaves, goes through UTF-16 and the transform instead.
    std::u16string units;
    for (std::size_t at = 0; at < size;) {
        const bool screened = codePoints && conversion.mapScreen;
        const std::size_t hit = !codePoints ? convertLines(at)
                                : screened  ? mapUntilScreened(at)
                                            : size;
        if (hit == size) {
            if (codePoints && !screened)
                mapLines(at, size);
            break;
        }
        const void *before = memrchr(in + at, '\n', hit - at);
        const std::size_t lineStart =
            before ? static_cast<std::size_t>(static_cast<const unsigned char *>(before) - in) + 1
                   : at;
        const void *after = std::memchr(in + hit, '\n', size - hit);
        const std::size_t lf =
            after ? static_cast<std::size_t>(static_cast<const unsigned char *>(after) - in) : size;
        const std::size_t lineEnd = lf < size && lf > lineStart && in[lf - 1] == '\r' ? lf - 1 : lf;
        units.resize(lineEnd - lineStart + 1);
        const DecodeResult decoded =
            DecodeUtf8(in + lineStart, lineEnd - lineStart, units.data(), options.lossy);
        if (decoded.invalid) {
            chunk.invalid = true;
            chunk.errorWhat = "invalid UTF-8 byte " + HexByte(in[lineStart + decoded.consumed]);
            chunk.errorColumn =
                CountUtf8CodePoints(in + lineStart, in + lineStart + decoded.consumed) + 1;
            break;
        }
        const std::u16string result =
            conversion.TransformOf(chunk.input)(std::u16string_view(units.data(), decoded.written));
        const std::size_t next = lf < size ? lf + 1 : size;
        chunk.out.Reserve(written + MaxEncodedSize(result.size()) + (next - lineEnd), written);
        written += Encode(TextEncoding::Utf8, result, chunk.out.Data() + written);
        std::memcpy(chunk.out.Data() + written, in + lineEnd, next - lineEnd); // its break
        written += next - lineEnd;
        chunk.lines += lf < size ? 1 : 0;
        at = next;
    }
    chunk.outSize = written;
    if (!chunk.invalid && (conversion.piecewise || CutTestOf(options) != nullptr)) {
        const void *lf = memrchr(in, '\n', size);
        const unsigned char *tail = lf ? static_cast<const unsigned char *>(lf) + 1 : in;
        chunk.tailColumns = CountUtf8CodePoints(tail, in + size);
    }
    chunk.raw.Trim();
}

/// Decodes the chunk's bytes into units; on bad input notes what it is in the chunk. Returns
/// what was decoded up to the first bad character.
DecodeResult DecodeChunk(Chunk &chunk, const StreamOptions &options,
                         AlignedBuffer<char16_t> &units) {
    const unsigned char *in = chunk.raw.Data() + chunk.begin;
    const std::size_t size = chunk.end - chunk.begin;
    units.Reserve(chunk.encoding == TextEncoding::Utf8 ? size + 1 : size / 2 + 1, 0);
    DecodeResult decoded{};
    if (chunk.encoding == TextEncoding::Utf8) {
        decoded = DecodeUtf8(in, size, units.Data(), options.lossy);
        if (decoded.invalid)
            chunk.errorWhat = "invalid UTF-8 byte " + HexByte(in[decoded.consumed]);
    } else {
        const bool bigEndian = chunk.encoding == TextEncoding::Utf16BE;
        decoded = DecodeUtf16(in, size, bigEndian, units.Data(), options.lossy);
        if (decoded.invalid) {
            const unsigned char *p = in + decoded.consumed;
            chunk.errorWhat = "unpaired UTF-16 surrogate " +
                              HexUnit(bigEndian ? (p[0] << 8 | p[1]) : (p[1] << 8 | p[0]));
        } else if (decoded.consumed < size) {
            // Only the input's last chunk can end in the middle of a code unit.
            if (options.lossy) {
                units.Data()[decoded.written++] = 0xFFFD;
            } else {
                decoded.invalid = true;
                chunk.errorWhat = "incomplete UTF-16 code unit at the end of the input";
            }
        }
    }
    chunk.invalid = decoded.invalid;
    return decoded;
}

/// The converted lines of a chunk with their breaks, gathered and encoded into its output in
/// one go: encoding many short lines one by one spends much of its time at their ends. A long
/// line is converted into a buffer of its size.
class ConvertedText {
  public:
    ConvertedText(Chunk &chunk, AlignedBuffer<char16_t> &buffer) : chunk_(chunk), buffer_(buffer) {
        buffer_.Reserve(kGather, 0);
    }
    ConvertedText(const ConvertedText &) = delete;
    ConvertedText &operator=(const ConvertedText &) = delete;

    /// Room for `count` more units, at the returned place; Wrote() then says how many.
    char16_t *Room(std::size_t count) {
        if (size_ + count > buffer_.Capacity()) {
            Flush();
            buffer_.Reserve(count, 0);
        }
        return buffer_.Data() + size_;
    }
    void Wrote(const char16_t *end) noexcept {
        size_ = static_cast<std::size_t>(end - buffer_.Data());
    }
    void Append(const char16_t *from, const char16_t *to) {
        Wrote(std::copy(from, to, Room(static_cast<std::size_t>(to - from))));
    }
    void Append(std::u16string_view text) { Append(text.data(), text.data() + text.size()); }
    /// Encodes what was gathered at the end of the chunk's output.
    void Flush() {
        Chunk &c = chunk_;
        c.out.Reserve(c.outSize + MaxEncodedSize(size_), c.outSize);
        c.outSize += Encode(c.outputEncoding, std::u16string_view(buffer_.Data(), size_),
                            c.out.Data() + c.outSize);
        size_ = 0;
    }
    [[nodiscard]] bool Full() const noexcept { return size_ >= kGather; }

  private:
    static constexpr std::size_t kGather = 64 * 1024;
    Chunk &chunk_;
    AlignedBuffer<char16_t> &buffer_;
    std::size_t size_ = 0;
};

/// Converts the chunk's lines, one at a time, the way the run's conversion allows.
class LineConverting {
  public:
    LineConverting(Chunk &chunk, const StreamOptions &options, ConvertedText &out)
        : chunk_(chunk), options_(options), writer_(options.conversion.writer), out_(out),
          transform_(options.conversion.TransformOf(chunk.input)),
          // The fast ways give no line to look at: they serve a run without notes.
          byWriter_(!options.inspect && writer_.convert != nullptr),
          // The chunk's first line began in an earlier chunk, which cut it where its parts
          // convert on their own: its rest is converted as such a part.
          partOfLine_(CutTestOf(options) != nullptr && chunk.continuesLine) {}

    /// Converts `line` (without its break) into the output; `mayHoldCr` is false when the
    /// chunk has no CR at all.
    void Convert(std::u16string_view line, bool mayHoldCr) {
        if (!byWriter_)
            ByTransform(line);
        else if (const char16_t *cr =
                     mayHoldCr ? FindUnit(line.data(), End(line), u'\r') : End(line);
                 cr != End(line))
            AroundCarriageReturns(line, static_cast<std::size_t>(cr - line.data()));
        else
            Write(line, partOfLine_);
        partOfLine_ = false;
    }

  private:
    static const char16_t *End(std::u16string_view text) noexcept {
        return text.data() + text.size();
    }

    void ByTransform(std::u16string_view line) {
        const std::u16string result = transform_(line);
        if (options_.inspect) {
            notes_.clear();
            options_.inspect(chunk_.input, line, result, notes_);
            for (const LineNote &note : notes_)
                chunk_.AddNote(chunk_.lines, note, options_.placesPerNote);
        }
        out_.Append(result);
    }

    void Write(std::u16string_view text, bool part) {
        char16_t *const at = out_.Room(writer_.room(text.size()));
        if (char16_t *const end = (part ? writer_.convertPart : writer_.convert)(text, at))
            out_.Wrote(end);
        else
            out_.Append(writer_.convertAroundCarriageReturns(writer_.context, text));
    }

    // A lone CR ends the part of a line that began in an earlier chunk.
    void AroundCarriageReturns(std::u16string_view line, std::size_t cr) {
        if (partOfLine_) {
            Write(line.substr(0, cr), true);
            out_.Append(u"\r");
            line.remove_prefix(cr + 1);
        }
        out_.Append(writer_.convertAroundCarriageReturns(writer_.context, line));
    }

    Chunk &chunk_;
    const StreamOptions &options_;
    const LineConverter &writer_;
    ConvertedText &out_;
    const LineTransform &transform_;
    const bool byWriter_;
    bool partOfLine_;
    std::vector<LineNote> notes_;
};

} // namespace

void ConvertChunk(Chunk &chunk, const StreamOptions &options, Scratch &scratch) {
    const TextEncoding outEncoding = chunk.outputEncoding;
    chunk.outSize = 0;
    chunk.lines = 0;
    chunk.tailColumns = 0;
    chunk.invalid = false;
    chunk.errorWhat.clear();
    chunk.ClearNotes();
    const std::string_view mark = chunk.withByteOrderMark ? ByteOrderMarkBytes(outEncoding) : "";
    const Conversion &conversion = options.conversion;
    if (!options.inspect &&
        (conversion.codePoints != nullptr || conversion.utf8Lines.convert != nullptr) &&
        chunk.encoding == TextEncoding::Utf8 && outEncoding == TextEncoding::Utf8 &&
        (!options.inspectSource || options.noteScreen != nullptr) &&
        (conversion.mayMapChunk == nullptr ||
         conversion.mayMapChunk(chunk.raw.Data() + chunk.begin, chunk.end - chunk.begin))) {
        if (options.inspectSource)
            NoteScreenedLines(chunk, options, chunk.raw.Data() + chunk.begin,
                              chunk.end - chunk.begin);
        MapChunk(chunk, options.conversion.codePoints, options, mark);
        return;
    }
    const bool mayHoldCr =
        chunk.encoding != TextEncoding::Utf8 ||
        std::memchr(chunk.raw.Data() + chunk.begin, '\r', chunk.end - chunk.begin) != nullptr;
    const DecodeResult decoded = DecodeChunk(chunk, options, scratch.decoded);
    // A long line's bytes are not needed once decoded.
    chunk.raw.Trim();
    chunk.out.Reserve(mark.size() + MaxEncodedSize(decoded.written / 2 + 16), 0);
    std::memcpy(chunk.out.Data(), mark.data(), mark.size());
    chunk.outSize = mark.size();

    ConvertedText out(chunk, scratch.converted);
    LineConverting lines(chunk, options, out);
    const bool cut = options.conversion.piecewise || CutTestOf(options) != nullptr;
    const char16_t *p = scratch.decoded.Data();
    const char16_t *const end = p + decoded.written;
    while (p < end) {
        const char16_t *lf = FindLineFeed(p, end);
        if (lf == end && chunk.invalid)
            break; // the start of the bad line is not written
        const char16_t *lineEnd = lf != end && lf > p && lf[-1] == u'\r' ? lf - 1 : lf;
        // Past the last line there is nothing; otherwise a piece of a line that goes on in the
        // next chunk.
        const char16_t *next = lf == end ? end : lf + 1;
        const std::u16string_view line(p, static_cast<std::size_t>(lineEnd - p));
        lines.Convert(line, mayHoldCr);
        if (options.inspectSource)
            options.inspectSource(chunk.input, line, [&](const LineNote &note) {
                chunk.AddNote(chunk.lines, note, options.placesPerNote);
            });
        out.Append(lineEnd, next);
        if (lf != end)
            ++chunk.lines;
        else if (cut)
            chunk.tailColumns = CountCodePoints(p, end);
        p = next;
        if (out.Full())
            out.Flush();
    }
    if (chunk.invalid)
        chunk.errorColumn = CountCodePoints(p, end) + 1;
    // A long line's decoded text goes before its converted text is encoded.
    scratch.decoded.Trim();
    out.Flush();
}

} // namespace lumaret::cliio::detail
