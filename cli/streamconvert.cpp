// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streamconvert.h"

#include "cli/displayname.h"
#include "cli/outputfile.h"
#include "cli/progress.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace lumaret::cliio {

namespace {

// read() into page-aligned, reused blocks is several times faster than into fresh or merely
// 16-byte-aligned memory, so every buffer here is page-aligned and kept between chunks.
constexpr std::size_t kPage = 4096;
// Chunks in flight may hold this much input before the reader waits (one chunk always may).
constexpr std::size_t kInFlightBudget = 48u << 20;
// A buffer grown past this by a long line is given back after use.
constexpr std::size_t kKeepCapacity = 4u << 20;

constexpr std::size_t RoundUpToPage(std::size_t n) noexcept {
    return (n + kPage - 1) & ~(kPage - 1);
}

/// A growable page-aligned buffer of trivial elements; growth keeps a prefix, nothing is zeroed.
/// A large buffer is mapped on its own and grows by mremap(), which moves pages instead of
/// copying them: a long line then never needs its old and its new buffer at once.
template <typename T> class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;
    ~AlignedBuffer() { Release(); }

    T *Data() noexcept { return data_; }
    const T *Data() const noexcept { return data_; }
    [[nodiscard]] std::size_t Capacity() const noexcept { return capacity_; }

    /// Makes room for `count` elements, keeping the first `keep`.
    void Reserve(std::size_t count, std::size_t keep) {
        if (count <= capacity_)
            return;
        const std::size_t grown = std::max(count, capacity_ + capacity_ / 2);
        const std::size_t bytes = RoundUpToPage(grown * sizeof(T));
        if (bytes >= kMapped) {
            void *fresh = mapped_ ? mremap(data_, capacity_ * sizeof(T), bytes, MREMAP_MAYMOVE)
                                  : mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (fresh == MAP_FAILED)
                throw std::bad_alloc();
            if (!mapped_) {
                if (keep > 0)
                    std::memcpy(fresh, data_, keep * sizeof(T));
                std::free(data_);
            }
            data_ = static_cast<T *>(fresh);
            mapped_ = true;
        } else {
            T *fresh = static_cast<T *>(std::aligned_alloc(kPage, bytes));
            if (fresh == nullptr)
                throw std::bad_alloc();
            if (keep > 0)
                std::memcpy(fresh, data_, keep * sizeof(T));
            std::free(data_);
            data_ = fresh;
        }
        capacity_ = bytes / sizeof(T);
    }

    /// Gives the memory back if a long line made it large.
    void Trim() noexcept {
        if (capacity_ * sizeof(T) > kKeepCapacity)
            Release();
    }

  private:
    // Buffers from this size on are mapped. Smaller ones come from the allocator, whose arenas
    // (one for each thread) would otherwise keep the freed buffers of every thread: memory
    // would grow with the number of threads instead of staying within the run's budget.
    static constexpr std::size_t kMapped = 1u << 20;

    void Release() noexcept {
        if (mapped_)
            munmap(data_, capacity_ * sizeof(T));
        else
            std::free(data_);
        data_ = nullptr;
        capacity_ = 0;
        mapped_ = false;
    }

    T *data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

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

/// Offset just past the last line break in data (0 when there is none).
std::size_t EndOfLastLine(const unsigned char *data, std::size_t size, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        const void *lf = memrchr(data, '\n', size);
        return lf == nullptr
                   ? 0
                   : static_cast<std::size_t>(static_cast<const unsigned char *>(lf) - data) + 1;
    }
    // In UTF-16 the 0x0A byte of an LF unit sits at an even offset (LE) or odd offset (BE),
    // with a zero byte beside it.
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    std::size_t limit = size & ~std::size_t(1);
    while (limit > 0) {
        const void *hit = memrchr(data, '\n', limit);
        if (hit == nullptr)
            return 0;
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - data);
        const std::size_t unit = at & ~std::size_t(1);
        const bool placed = bigEndian ? (at & 1) == 1 : (at & 1) == 0;
        if (placed && data[bigEndian ? unit : unit + 1] == 0)
            return unit + 2;
        limit = at;
    }
    return 0;
}

/// Ends a read when the run is stopped from elsewhere (the writer failed).
struct Stopped {};

/// An open input: a file, or standard input for "-".
class InputFile {
  public:
    InputFile(const Input &input, bool followSymlinks) : name_(InputDisplayName(input.path)) {
        const std::string &path = input.path;
        if (input.fd >= 0) {
            fd_ = input.fd;
        } else if (path == "-") {
            fd_ = STDIN_FILENO;
            standardInput_ = true;
        } else {
            // Not blocking, so that opening a named pipe does not wait for its writer (that
            // wait could hold up the inputs before it); reads wait in poll() instead.
            fd_ = open(path.c_str(),
                       O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followSymlinks ? 0 : O_NOFOLLOW));
            if (fd_ < 0)
                throw RunError(exitcode::kNoInput, SystemErrorMessage(path, "cannot open", errno));
            ownsFd_ = true;
        }
        struct stat st {};
        if (fstat(fd_, &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                Close();
                throw RunError(exitcode::kNoInput, name_ + ": is a directory");
            }
            if (S_ISREG(st.st_mode)) {
                regular_ = true;
                size_ = static_cast<std::uint64_t>(st.st_size);
                modified_ = st.st_mtim;
                posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
            }
        }
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile() { Close(); }

    [[nodiscard]] int Fd() const noexcept { return fd_; }
    [[nodiscard]] const std::string &Name() const noexcept { return name_; }
    [[nodiscard]] bool IsStandardInput() const noexcept { return standardInput_; }
    /// A regular file can be read at any offset, by several threads at once.
    [[nodiscard]] bool IsRegular() const noexcept { return regular_; }
    /// The size it had when opened. Files under /proc and /sys report a made-up size.
    [[nodiscard]] std::uint64_t Size() const noexcept { return size_; }

    /// Reads up to count bytes at offset into `into`; fewer only at the end of the file.
    std::size_t ReadAt(unsigned char *into, std::size_t count, std::uint64_t offset) const {
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = pread(fd_, into + got, count - got, static_cast<off_t>(offset + got));
            if (n == 0)
                break;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "read failed", errno));
            }
            got += static_cast<std::size_t>(n);
        }
        return got;
    }

    /// Reads what has arrived, waiting for it; 0 at the end. Throws Stopped as soon as
    /// `stopFd` (when not -1) becomes readable, however long the input keeps quiet.
    std::size_t ReadSome(unsigned char *into, std::size_t count, int stopFd) const {
        for (;;) {
            pollfd waits[2] = {{fd_, POLLIN, 0}, {stopFd, POLLIN, 0}};
            const int ready = poll(waits, stopFd < 0 ? 1 : 2, -1);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "read failed", errno));
            }
            if (stopFd >= 0 && waits[1].revents != 0)
                throw Stopped{};
            const ssize_t got = read(fd_, into, count);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR && errno != EAGAIN)
                throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "read failed", errno));
        }
    }

    /// Throws kIoError when a regular file's size or modification time is no longer what it
    /// was when opened: what was read may then mix old and new text.
    void CheckUnchanged() const {
        if (!regular_)
            return;
        struct stat st {};
        if (fstat(fd_, &st) != 0)
            throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "read failed", errno));
        if (static_cast<std::uint64_t>(st.st_size) != size_ ||
            st.st_mtim.tv_sec != modified_.tv_sec || st.st_mtim.tv_nsec != modified_.tv_nsec)
            throw RunError(exitcode::kIoError, name_ + ": changed while being read");
    }

  private:
    void Close() noexcept {
        if (ownsFd_ && fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    std::string name_;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool standardInput_ = false;
    bool regular_ = false;
    std::uint64_t size_ = 0;
    timespec modified_{};
};

/// A regular file that the converters read block by block, each finding its own lines.
struct BlockSource {
    std::shared_ptr<const InputFile> file;
    TextEncoding encoding;
    std::uint64_t dataStart; // after the byte-order mark
};

/// Offset of the first LF unit in data[from, to), or `to`.
std::size_t FindLineBreak(const unsigned char *data, std::size_t from, std::size_t to,
                          TextEncoding encoding) {
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    while (from < to) {
        const void *hit = std::memchr(data + from, '\n', to - from);
        if (hit == nullptr)
            return to;
        const auto at = static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - data);
        if (encoding == TextEncoding::Utf8)
            return at;
        // UTF-16 units start at even offsets; the LF unit is 0A 00 or 00 0A.
        const std::size_t unit = at & ~std::size_t(1);
        const bool placed = bigEndian ? (at & 1) == 1 : (at & 1) == 0;
        if (placed && unit + 1 < to && data[bigEndian ? unit : unit + 1] == 0)
            return unit;
        from = at + 1;
    }
    return to;
}

/// The UTF-16 code unit at data[at].
char16_t UnitAt(const unsigned char *data, std::size_t at, bool bigEndian) noexcept {
    return static_cast<char16_t>(bigEndian ? data[at] << 8 | data[at + 1]
                                           : data[at + 1] << 8 | data[at]);
}

/// True when text may be cut just before data[at] without changing how it decodes or
/// converts: not inside a character (a UTF-8 sequence, a surrogate pair) and not inside a
/// CR LF. Needs the unit at `at` and up to three bytes before it (`from` is the first byte
/// there is, itself a place to cut).
bool IsCutPoint(const unsigned char *data, std::size_t from, std::size_t at,
                TextEncoding encoding) {
    if (at <= from)
        return true;
    if (encoding == TextEncoding::Utf8) {
        const auto continuation = [&](std::size_t k) { return (data[k] & 0xC0) == 0x80; };
        if (data[at - 1] == '\r' && data[at] == '\n')
            return false;
        // A continuation byte after three others can belong to no sequence that began earlier.
        return !continuation(at) || (at >= from + 3 && continuation(at - 1) &&
                                     continuation(at - 2) && continuation(at - 3));
    }
    const bool bigEndian = encoding == TextEncoding::Utf16BE;
    const char16_t before = UnitAt(data, at - 2, bigEndian), here = UnitAt(data, at, bigEndian);
    if (before == u'\r' && here == u'\n')
        return false;
    return !(before >= 0xD800 && before <= 0xDBFF && here >= 0xDC00 && here <= 0xDFFF);
}

/// The first cut point at or after `at` (in steps of a unit), or `have` when the data ends
/// first: the end of the text is always one. So is the place of a part of a unit, which can
/// only be the file's odd last byte: its piece's decoding reports it.
std::size_t NextCutPoint(const unsigned char *data, std::size_t from, std::size_t at,
                         std::size_t have, TextEncoding encoding) {
    const std::size_t unit = encoding == TextEncoding::Utf8 ? 1 : 2;
    for (; at < have; at += unit)
        if (at + unit > have || IsCutPoint(data, from, at, encoding))
            return at;
    return have;
}

/// Where the converter may cut a line (see LineConverter::mayCut), when this run may use it:
/// not for a transform that maps unit by unit, which is cut anywhere, nor for one whose lines
/// are looked at.
using CutTest = bool (*)(char16_t before, char16_t after) noexcept;
CutTest CutTestOf(const StreamOptions &options) noexcept {
    const LineConverter &converter = options.converter;
    if (options.piecewise || options.inspect || converter.convert == nullptr ||
        converter.convertPart == nullptr)
        return nullptr;
    return converter.mayCut;
}

bool IsSurrogate(char32_t c) noexcept {
    return c >= 0xD800 && c <= 0xDFFF;
}

/// The character that begins at data[at] and ends by `to`, when it is a valid one of the
/// Basic Multilingual Plane, as its UTF-16 unit, and its length; {0, 0} otherwise.
std::pair<char16_t, std::size_t> CharacterAt(const unsigned char *data, std::size_t at,
                                             std::size_t to, TextEncoding encoding) noexcept {
    if (encoding != TextEncoding::Utf8) {
        if (at + 2 > to)
            return {0, 0};
        const char16_t unit = UnitAt(data, at, encoding == TextEncoding::Utf16BE);
        return IsSurrogate(unit) ? std::pair<char16_t, std::size_t>{0, 0}
                                 : std::pair<char16_t, std::size_t>{unit, 2};
    }
    if (at >= to)
        return {0, 0};
    const unsigned lead = data[at];
    const auto continuation = [&](std::size_t k) {
        return at + k < to && (data[at + k] & 0xC0) == 0x80;
    };
    if (lead < 0x80)
        return {static_cast<char16_t>(lead), 1};
    if (lead >= 0xC2 && lead < 0xE0 && continuation(1))
        return {static_cast<char16_t>((lead & 0x1F) << 6 | (data[at + 1] & 0x3F)), 2};
    if (lead >= 0xE0 && lead < 0xF0 && continuation(1) && continuation(2)) {
        const char32_t c = (lead & 0x0F) << 12 | (data[at + 1] & 0x3F) << 6 | (data[at + 2] & 0x3F);
        if (c >= 0x800 && !IsSurrogate(c))
            return {static_cast<char16_t>(c), 3};
    }
    return {0, 0};
}

/// True when the converter may cut the text just before data[at]: a whole character of the
/// Basic Multilingual Plane ends there and another begins, and the converter's test allows
/// it. Looks at data[from, to) only, so that every reader of the same bytes agrees.
bool MayCutAt(const unsigned char *data, std::size_t from, std::size_t at, std::size_t to,
              TextEncoding encoding, CutTest mayCut) noexcept {
    // Never beside a break: after a lone CR a line's rest converts as a line of its own.
    const auto allowed = [mayCut](char16_t before, char16_t after) {
        return before != u'\r' && before != u'\n' && after != u'\r' && after != u'\n' &&
               mayCut(before, after);
    };
    const auto [after, afterLength] = CharacterAt(data, at, to, encoding);
    if (afterLength == 0)
        return false;
    if (encoding == TextEncoding::Utf8 && at > from && data[at - 1] < 0x80)
        return allowed(static_cast<char16_t>(data[at - 1]), after); // most text
    const std::size_t longest = encoding == TextEncoding::Utf8 ? 3 : 2;
    for (std::size_t length = encoding == TextEncoding::Utf8 ? 1 : 2;
         length <= longest && length <= at - from; ++length) {
        const auto [before, beforeLength] = CharacterAt(data, at - length, at, encoding);
        if (beforeLength == length)
            return allowed(before, after);
        if (encoding != TextEncoding::Utf8)
            break;
    }
    return false;
}

constexpr std::size_t kNoPieceStart = static_cast<std::size_t>(-1);
// Bytes after a place that decide whether the converter may cut there.
constexpr std::size_t kCutLookAhead = 4;

/// The first place in [at, to] (steps of a unit from `at`, at > 0) where a piece of text
/// begins: just after a line break, or where the converter may cut. kNoPieceStart if none.
/// A cut at a place p is judged from data[p - 3, p + kCutLookAhead), within [0, end).
std::size_t NextPieceStart(const unsigned char *data, std::size_t at, std::size_t to,
                           std::size_t end, TextEncoding encoding, CutTest mayCut) {
    const std::size_t unit = encoding == TextEncoding::Utf8 ? 1 : 2;
    const std::size_t lf = FindLineBreak(data, at - unit, std::min(to, end), encoding);
    const std::size_t afterBreak = lf < std::min(to, end) ? lf + unit : kNoPieceStart;
    if (mayCut != nullptr)
        for (std::size_t b = at; b <= to && b < afterBreak; b += unit)
            if (MayCutAt(data, 0, b, end, encoding, mayCut))
                return b;
    return afterBreak;
}

bool FollowsLineBreak(const unsigned char *data, std::size_t at, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8)
        return at >= 1 && data[at - 1] == '\n';
    return at >= 2 && UnitAt(data, at - 2, encoding == TextEncoding::Utf16BE) == u'\n';
}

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

/// One input that is not read in blocks (standard input, a pipe), cut into chunks of whole
/// lines as it arrives; a line longer than `pieceSize` is cut as well, between characters for
/// a piecewise transform, where the converter may cut for another.
class InputReader {
  public:
    InputReader(const InputFile &file, const StreamOptions &options, int stopFd)
        : file_(file), readSize_(options.readSize), mayCut_(CutTestOf(options)),
          pieceSize_(options.piecewise || mayCut_ != nullptr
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

/// Working memory of one converting thread, kept from chunk to chunk.
struct Scratch {
    AlignedBuffer<char16_t> decoded;   // the chunk's input as UTF-16
    AlignedBuffer<char16_t> converted; // the converted lines with their breaks

    void Trim() noexcept {
        decoded.Trim();
        converted.Trim();
    }
};

/// The notes of a UTF-8 chunk's source text, on the lines where the screen finds something
/// (before a bad byte only, as the chunk's conversion stops there): the others are not decoded.
void NoteScreenedLines(Chunk &chunk, const StreamOptions &options, const unsigned char *in,
                       std::size_t size) {
    std::u16string units;
    std::size_t at = 0, line = 0, lineStart = 0; // `line` breaks lie before lineStart
    while (at < size) {
        at += options.noteScreen->Find(in + at, size - at);
        if (at == size)
            return;
        // The whole line around it, as the way through UTF-16 reads it.
        auto lineFeedIn = [&](std::size_t from, std::size_t to) {
            const void *lf = std::memchr(in + from, '\n', to - from);
            return lf ? static_cast<std::size_t>(static_cast<const unsigned char *>(lf) - in) : to;
        };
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
        at = lineStart = lf + 1;
        ++line;
        if (lf >= size)
            return;
    }
}

/// Converts a UTF-8 chunk straight into UTF-8 by the code point map, with the same lines,
/// columns and error as the way through UTF-16.
void MapChunk(Chunk &chunk, const CodePointMap &map, const StreamOptions &options,
              std::string_view mark, const LineTransform &transform) {
    const unsigned char *in = chunk.raw.Data() + chunk.begin;
    const std::size_t size = chunk.end - chunk.begin;
    chunk.out.Reserve(mark.size() + map.MaxOutput(size, options.lossy), 0);
    if (!mark.empty())
        std::memcpy(chunk.out.Data(), mark.data(), mark.size());
    std::size_t written = mark.size();
    chunk.lines = 0;
    // Whole lines from `from` to `to` by the map; false when it stops at bad input.
    auto mapLines = [&](std::size_t from, std::size_t to) {
        chunk.out.Reserve(written + map.MaxOutput(to - from, options.lossy), written);
        unsigned char *const out = chunk.out.Data() + written;
        const MapResult result = map.Convert(in + from, to - from, out, options.lossy);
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
        written += map.Convert(in + from, lineStart - from, out, false).written;
        chunk.errorColumn = CountUtf8CodePoints(in + lineStart, in + bad) + 1;
        return false;
    };
    // A line that holds a code point of the run's mapScreen goes through UTF-16 and the
    // transform instead.
    std::u16string units;
    for (std::size_t at = 0; at < size;) {
        const std::size_t hit =
            options.mapScreen ? at + options.mapScreen->Find(in + at, size - at) : size;
        if (hit == size) {
            mapLines(at, size);
            break;
        }
        const void *before = memrchr(in + at, '\n', hit - at);
        const std::size_t lineStart =
            before ? static_cast<std::size_t>(static_cast<const unsigned char *>(before) - in) + 1
                   : at;
        if (!mapLines(at, lineStart))
            break;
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
        const std::u16string result = transform(std::u16string_view(units.data(), decoded.written));
        const std::size_t next = lf < size ? lf + 1 : size;
        chunk.out.Reserve(written + MaxEncodedSize(result.size()) + (next - lineEnd), written);
        written += Encode(TextEncoding::Utf8, result, chunk.out.Data() + written);
        std::memcpy(chunk.out.Data() + written, in + lineEnd, next - lineEnd); // its break
        written += next - lineEnd;
        chunk.lines += lf < size ? 1 : 0;
        at = next;
    }
    chunk.outSize = written;
    if (!chunk.invalid && (options.piecewise || CutTestOf(options) != nullptr)) {
        const void *lf = memrchr(in, '\n', size);
        const unsigned char *tail = lf ? static_cast<const unsigned char *>(lf) + 1 : in;
        chunk.tailColumns = CountUtf8CodePoints(tail, in + size);
    }
    chunk.raw.Trim();
}

/// Decodes, converts and encodes one chunk.
void ConvertChunk(Chunk &chunk, const StreamOptions &options, Scratch &scratch) {
    AlignedBuffer<char16_t> &units = scratch.decoded;
    const unsigned char *in = chunk.raw.Data() + chunk.begin;
    const std::size_t size = chunk.end - chunk.begin;
    const TextEncoding outEncoding = chunk.outputEncoding;
    chunk.outSize = 0;
    chunk.lines = 0;
    chunk.tailColumns = 0;
    chunk.invalid = false;
    chunk.errorWhat.clear();
    chunk.ClearNotes();
    const LineTransform &transform =
        options.transforms.empty() ? options.transform : options.transforms[chunk.input];
    std::vector<LineNote> lineNotes;
    // The fast ways give no line to look at: they serve a run without notes.
    const bool plain = !options.inspect;
    const std::string_view mark = chunk.withByteOrderMark ? ByteOrderMarkBytes(outEncoding) : "";
    if (plain && options.codePoints != nullptr && chunk.encoding == TextEncoding::Utf8 &&
        outEncoding == TextEncoding::Utf8 &&
        (!options.inspectSource || options.noteScreen != nullptr) &&
        (options.mayMapChunk == nullptr || options.mayMapChunk(in, size))) {
        if (options.inspectSource)
            NoteScreenedLines(chunk, options, in, size);
        MapChunk(chunk, *options.codePoints, options, mark, transform);
        return;
    }

    units.Reserve(chunk.encoding == TextEncoding::Utf8 ? size + 1 : size / 2 + 1, 0);
    DecodeResult decoded{};
    bool carriageReturns = true; // the chunk may hold a CR
    if (chunk.encoding == TextEncoding::Utf8) {
        carriageReturns = std::memchr(in, '\r', size) != nullptr;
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
    // A long line's bytes are not needed once decoded.
    chunk.raw.Trim();

    chunk.out.Reserve(mark.size() + MaxEncodedSize(decoded.written / 2 + 16), 0);
    if (!mark.empty())
        std::memcpy(chunk.out.Data(), mark.data(), mark.size());
    chunk.outSize = mark.size();

    // Converted lines are gathered and encoded in one go: encoding many short lines one by one
    // spends much of its time at their ends. A long line is converted into a buffer of its size.
    constexpr std::size_t kGather = 64 * 1024;
    AlignedBuffer<char16_t> &converted = scratch.converted;
    converted.Reserve(kGather, 0);
    std::size_t convertedSize = 0;
    auto flush = [&] {
        chunk.out.Reserve(chunk.outSize + MaxEncodedSize(convertedSize), chunk.outSize);
        chunk.outSize += Encode(outEncoding, std::u16string_view(converted.Data(), convertedSize),
                                chunk.out.Data() + chunk.outSize);
        convertedSize = 0;
    };
    // Room for `count` more units.
    auto roomFor = [&](std::size_t count) {
        if (convertedSize + count <= converted.Capacity())
            return;
        flush();
        converted.Reserve(count, 0);
    };
    auto append = [&](const char16_t *from, const char16_t *to) {
        roomFor(static_cast<std::size_t>(to - from));
        std::copy(from, to, converted.Data() + convertedSize);
        convertedSize += static_cast<std::size_t>(to - from);
    };

    const LineConverter &converter = options.converter;
    const bool cut = CutTestOf(options) != nullptr;
    // The chunk's first line began in an earlier chunk, which cut it where its parts convert
    // on their own: its rest is converted as such a part.
    bool partOfLine = cut && chunk.continuesLine;
    auto convertInto = [&](std::u16string_view text, bool part) {
        roomFor(converter.room(text.size()));
        char16_t *const at = converted.Data() + convertedSize;
        convertedSize += static_cast<std::size_t>(
            (part ? converter.convertPart : converter.convert)(text, at) - at);
    };
    const char16_t *p = units.Data();
    const char16_t *const end = p + decoded.written;
    while (p < end) {
        const char16_t *lf = FindLineFeed(p, end);
        if (lf == end && chunk.invalid)
            break; // the start of the bad line is not written
        const char16_t *lineEnd = lf;
        if (lf != end && lf > p && lf[-1] == u'\r')
            --lineEnd;
        // Past the last line there is nothing; otherwise a piece of a line that goes on in the
        // next chunk.
        const char16_t *next = lf == end ? end : lf + 1;
        const std::u16string_view line(p, static_cast<std::size_t>(lineEnd - p));
        if (!plain || converter.convert == nullptr) {
            const std::u16string result = transform(line);
            if (options.inspect) {
                lineNotes.clear();
                options.inspect(chunk.input, line, result, lineNotes);
                for (const LineNote &note : lineNotes)
                    chunk.AddNote(chunk.lines, note, options.placesPerNote);
            }
            append(result.data(), result.data() + result.size());
        } else if (const char16_t *cr = carriageReturns ? FindUnit(p, lineEnd, u'\r') : lineEnd;
                   cr != lineEnd) {
            // A lone CR ends the part of a line that began in an earlier chunk.
            const char16_t *rest = p;
            if (partOfLine) {
                convertInto(std::u16string_view(p, static_cast<std::size_t>(cr - p)), true);
                append(cr, cr + 1);
                rest = cr + 1;
            }
            const std::u16string result = converter.convertAroundCarriageReturns(
                converter.context,
                std::u16string_view(rest, static_cast<std::size_t>(lineEnd - rest)));
            append(result.data(), result.data() + result.size());
        } else {
            convertInto(line, partOfLine);
        }
        if (options.inspectSource)
            options.inspectSource(chunk.input, line, [&](const LineNote &note) {
                chunk.AddNote(chunk.lines, note, options.placesPerNote);
            });
        partOfLine = false;
        append(lineEnd, next);
        if (lf != end)
            ++chunk.lines;
        else if (options.piecewise || cut)
            chunk.tailColumns = CountCodePoints(p, end);
        p = next;
        if (convertedSize >= kGather)
            flush();
    }
    if (chunk.invalid)
        chunk.errorColumn = CountCodePoints(p, end) + 1;
    // A long line's decoded text goes before its converted text is encoded.
    units.Trim();
    flush();
}

/// Writes converted chunks in order, keeps the place in the text for messages, and raises a
/// chunk's failure once everything before it is written.
class ChunkWriter {
  public:
    ChunkWriter(const std::vector<std::shared_ptr<const InputFile>> &files, int fd,
                const std::string &name, const StreamOptions &options)
        : files_(files), fd_(fd), name_(name), progress_(options.progress),
          receive_(options.receive) {}

    void Write(const Chunk &chunk) {
        if (chunk.failure)
            std::rethrow_exception(chunk.failure);
        if (chunk.last)
            files_[chunk.input]->CheckUnchanged();
        if (chunk.input != input_) {
            input_ = chunk.input;
            linesBefore_ = 0;
            columnsBefore_ = 0;
        }
        if (receive_)
            for (const auto &[line, note, count] : chunk.notes)
                receive_(chunk.input, files_[chunk.input]->Name(), linesBefore_ + line + 1,
                         note.column + 1 + (line == 0 ? columnsBefore_ : 0), note.value, count);
        // Bad text in a file that changed meanwhile may be a character cut by the change:
        // the change is what is reported.
        if (chunk.invalid)
            files_[chunk.input]->CheckUnchanged();
        WriteAll(fd_, chunk.out.Data(), chunk.outSize, name_);
        if (chunk.invalid) {
            // A line cut into pieces began in earlier chunks.
            const std::size_t column = chunk.errorColumn + (chunk.lines == 0 ? columnsBefore_ : 0);
            throw RunError(exitcode::kDataError,
                           files_[chunk.input]->Name() + ":" +
                               std::to_string(linesBefore_ + chunk.lines + 1) + ":" +
                               std::to_string(column) + ": " + chunk.errorWhat);
        }
        columnsBefore_ = chunk.tailColumns + (chunk.lines == 0 ? columnsBefore_ : 0);
        linesBefore_ += chunk.lines;
        if (progress_ != nullptr)
            progress_->Advance(chunk.bytesRead);
    }

  private:
    const std::vector<std::shared_ptr<const InputFile>> &files_;
    int fd_;
    const std::string &name_;
    ProgressMeter *progress_;
    const NoteReceiver &receive_;
    std::size_t input_ = 0;
    std::size_t linesBefore_ = 0;
    std::size_t columnsBefore_ = 0;
};

/// Reads the inputs in order and hands each chunk to `submit`; `acquire` gives an empty
/// chunk or nullptr when the run is to stop. With `blocks`, regular files are handed out as
/// blocks that the converters read themselves, so that reading runs on all of them. A chunk
/// that was acquired is always submitted or released, also when reading fails.
template <typename Acquire, typename Submit, typename Release>
void ReadAll(const std::vector<std::shared_ptr<const InputFile>> &files,
             const StreamOptions &options, bool blocks, int stopFd, Acquire &&acquire,
             Submit &&submit, Release &&release) {
    bool outputStarted = false;
    TextEncoding outEncoding = TextEncoding::Utf8;
    auto start = [&](Chunk &chunk, std::size_t input, bool hadMark) {
        chunk.withByteOrderMark = false;
        if (!outputStarted) {
            outputStarted = true;
            outEncoding = options.outputEncoding.value_or(chunk.encoding);
            chunk.withByteOrderMark = hadMark || outEncoding != TextEncoding::Utf8;
        }
        chunk.input = input;
        chunk.outputEncoding = outEncoding;
        chunk.failure = nullptr;
    };
    // Even, so that UTF-16 blocks start on a code unit.
    const std::uint64_t blockSize =
        std::max<std::size_t>(2, options.readSize + (options.readSize & 1));
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto &file = files[i];
        // Standard input is streamed even from a file: its offset is shared with whoever
        // redirected it and must end where a plain reader would leave it.
        // A regular file of size 0 may still hold text (files under /proc): it is streamed.
        if (blocks && file->IsRegular() && !file->IsStandardInput() && file->Size() > 0) {
            unsigned char head[3];
            const std::size_t got = file->ReadAt(head, sizeof head, 0);
            const ByteOrderMark mark = *DetectByteOrderMark(head, got, true);
            auto source =
                std::make_shared<const BlockSource>(BlockSource{file, mark.encoding, mark.length});
            std::uint64_t at = mark.length;
            do {
                Chunk *chunk = acquire();
                if (chunk == nullptr)
                    return;
                chunk->source = source;
                chunk->encoding = mark.encoding;
                chunk->blockStart = at;
                chunk->blockEnd = std::max(at, std::min(at + blockSize, file->Size()));
                chunk->bytesRead = chunk->blockEnd - at + (at == mark.length ? mark.length : 0);
                start(*chunk, i, mark.length > 0);
                at = chunk->blockEnd;
                chunk->last = at >= file->Size();
                submit(chunk);
            } while (at < file->Size());
            continue;
        }
        InputReader reader(*file, options, stopFd);
        for (;;) {
            Chunk *chunk = acquire();
            if (chunk == nullptr)
                return;
            chunk->source.reset();
            bool filled = false;
            try {
                filled = reader.Fill(*chunk);
            } catch (...) {
                release(chunk);
                throw;
            }
            if (!filled) {
                release(chunk);
                break;
            }
            start(*chunk, i, reader.HadByteOrderMark());
            submit(chunk);
        }
    }
}

/// Reads a chunk that the converter reads itself, then converts it.
void ReadAndConvert(Chunk &chunk, const StreamOptions &options, Scratch &scratch) {
    if (chunk.source) {
        if (options.piecewise)
            FillPieces(chunk);
        else
            FillBlock(chunk, std::max<std::size_t>(options.readSize, 16 * 1024),
                      CutTestOf(options));
    }
    ConvertChunk(chunk, options, scratch);
}

void ConvertSequentially(const std::vector<std::shared_ptr<const InputFile>> &files, int fd,
                         const std::string &name, const StreamOptions &options) {
    Chunk chunk;
    Scratch scratch;
    ChunkWriter writer(files, fd, name, options);
    ReadAll(
        files, options, false, -1, [&] { return &chunk; },
        [&](Chunk *c) {
            ConvertChunk(*c, options, scratch);
            writer.Write(*c);
            c->raw.Trim();
            c->out.Trim();
            scratch.Trim();
        },
        [](Chunk *) {});
}

/// The reader (the calling thread), `jobs` converters and one writer, meeting under one lock:
/// reading and writing overlap the conversion even with one converter.
///
/// Failures keep their place in the stream: a chunk that could not be read or converted
/// carries its exception, and a failure of the reader takes the next place. The writer
/// writes everything before it and then raises it, so that the status, the message and the
/// output are the same for every number of threads. Only the writer stops the run; the
/// reader waits in poll() on a stop event too, so that a quiet pipe does not hold it up.
class ParallelRun {
  public:
    ParallelRun(const std::vector<std::shared_ptr<const InputFile>> &files, int fd,
                const std::string &name, const StreamOptions &options)
        : options_(options), writer_(files, fd, name, options),
          maxInFlight_(2 * static_cast<std::size_t>(options.jobs) + 2),
          stopEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
        if (stopEvent_ < 0)
            throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    ParallelRun(const ParallelRun &) = delete;
    ParallelRun &operator=(const ParallelRun &) = delete;
    ~ParallelRun() { close(stopEvent_); }

    void Run(const std::vector<std::shared_ptr<const InputFile>> &files) {
        std::vector<std::thread> threads;
        try {
            threads.emplace_back([this] { GuardThread([this] { WriteLoop(); }); });
            for (unsigned i = 0; i < options_.jobs; ++i)
                threads.emplace_back([this] { GuardThread([this] { ConvertLoop(); }); });
        } catch (...) {
            Fail(std::current_exception()); // the threads that started end at once
        }
        if (!Stopping()) {
            try {
                ReadAll(
                    files, options_, true, stopEvent_, [this] { return Acquire(); },
                    [this](Chunk *c) { Submit(c); }, [this](Chunk *c) { Release(c); });
            } catch (const Stopped &) {
            } catch (...) {
                std::lock_guard lock(mutex_);
                readFailure_ = std::current_exception();
            }
        }
        {
            std::lock_guard lock(mutex_);
            readingDone_ = true;
        }
        workReady_.notify_all();
        doneReady_.notify_all();
        for (auto &thread : threads)
            thread.join();
        if (failure_)
            std::rethrow_exception(failure_);
    }

  private:
    template <typename Body> void GuardThread(Body &&body) noexcept {
        try {
            body();
        } catch (...) {
            Fail(std::current_exception());
        }
    }

    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    void Fail(std::exception_ptr error) noexcept {
        {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::move(error);
            stop_ = true;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = write(stopEvent_, &one, sizeof one);
        workReady_.notify_all();
        doneReady_.notify_all();
        slotFree_.notify_all();
    }

    Chunk *Acquire() {
        std::unique_lock lock(mutex_);
        slotFree_.wait(lock, [this] {
            return stop_ || (inFlight_ < maxInFlight_ &&
                             (inFlight_ == 0 || inFlightBytes_ < kInFlightBudget));
        });
        if (stop_)
            return nullptr;
        if (idle_.empty()) {
            pool_.push_back(std::make_unique<Chunk>());
            idle_.push_back(pool_.back().get());
        }
        Chunk *chunk = idle_.back();
        idle_.pop_back();
        ++inFlight_;
        return chunk;
    }

    void Submit(Chunk *chunk) {
        {
            std::lock_guard lock(mutex_);
            chunk->sequence = submitted_++;
            chunk->budgeted = chunk->raw.Capacity() + chunk->out.Capacity();
            inFlightBytes_ += chunk->budgeted;
            work_.push_back(chunk);
        }
        workReady_.notify_one();
    }

    void Release(Chunk *chunk) {
        {
            std::lock_guard lock(mutex_);
            chunk->raw.Trim();
            chunk->out.Trim();
            chunk->source.reset();
            chunk->failure = nullptr;
            idle_.push_back(chunk);
            --inFlight_;
            inFlightBytes_ -= chunk->budgeted;
            chunk->budgeted = 0;
        }
        slotFree_.notify_one();
    }

    void ConvertLoop() {
        Scratch scratch;
        for (;;) {
            Chunk *chunk = nullptr;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [this] { return stop_ || !work_.empty() || readingDone_; });
                if (stop_ || work_.empty())
                    return;
                chunk = work_.front();
                work_.pop_front();
            }
            try {
                ReadAndConvert(*chunk, options_, scratch);
            } catch (...) {
                chunk->failure = std::current_exception();
            }
            scratch.Trim();
            {
                // The budget is the run's, whatever the number of threads: it counts what each
                // chunk holds once converted, until it is written.
                std::lock_guard lock(mutex_);
                const std::size_t held = chunk->raw.Capacity() + chunk->out.Capacity();
                inFlightBytes_ = inFlightBytes_ - chunk->budgeted + held;
                chunk->budgeted = held;
                done_.emplace(chunk->sequence, chunk);
            }
            doneReady_.notify_all();
        }
    }

    void WriteLoop() {
        for (std::uint64_t next = 0;; ++next) {
            Chunk *chunk = nullptr;
            {
                std::unique_lock lock(mutex_);
                doneReady_.wait(lock, [&] {
                    return stop_ || done_.count(next) > 0 || (readingDone_ && next == submitted_);
                });
                if (stop_)
                    return;
                const auto found = done_.find(next);
                if (found == done_.end()) {
                    // Everything read has been written; the reader's failure comes last.
                    if (readFailure_)
                        std::rethrow_exception(readFailure_);
                    return;
                }
                chunk = found->second;
                done_.erase(found);
            }
            writer_.Write(*chunk);
            Release(chunk);
        }
    }

    const StreamOptions &options_;
    ChunkWriter writer_;
    const std::size_t maxInFlight_;
    const int stopEvent_;

    std::mutex mutex_;
    std::condition_variable workReady_, doneReady_, slotFree_;
    std::vector<std::unique_ptr<Chunk>> pool_;
    std::vector<Chunk *> idle_;
    std::deque<Chunk *> work_;
    std::map<std::uint64_t, Chunk *> done_;
    std::size_t inFlight_ = 0;
    std::size_t inFlightBytes_ = 0;
    std::uint64_t submitted_ = 0;
    bool readingDone_ = false;
    bool stop_ = false;
    std::exception_ptr readFailure_;
    std::exception_ptr failure_;
};

} // namespace

std::string InputDisplayName(const std::string &path) {
    return path == "-" ? "<stdin>" : DisplayName(path);
}

void ConvertStreams(const std::vector<std::string> &inputs, int outputFd,
                    const std::string &outputName, const StreamOptions &options) {
    std::vector<Input> opened;
    opened.reserve(inputs.size());
    for (const auto &path : inputs)
        opened.push_back({path});
    ConvertStreams(opened, outputFd, outputName, options);
}

void ConvertStreams(const std::vector<Input> &inputs, int outputFd, const std::string &outputName,
                    const StreamOptions &options) {
    // Every input is opened before anything is written, so that one that cannot be opened
    // fails the run before any output.
    std::vector<std::shared_ptr<const InputFile>> files;
    files.reserve(inputs.size());
    for (const auto &input : inputs)
        files.push_back(std::make_shared<const InputFile>(input, options.followSymlinks));
    if (options.jobs == 0) {
        ConvertSequentially(files, outputFd, outputName, options);
        return;
    }
    ParallelRun run(files, outputFd, outputName, options);
    run.Run(files);
}

} // namespace lumaret::cliio
