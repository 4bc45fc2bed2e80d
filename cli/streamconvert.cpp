// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streamconvert.h"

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
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
template <typename T> class AlignedBuffer {
  public:
    AlignedBuffer() = default;
    AlignedBuffer(const AlignedBuffer &) = delete;
    AlignedBuffer &operator=(const AlignedBuffer &) = delete;
    ~AlignedBuffer() { std::free(data_); }

    T *Data() noexcept { return data_; }
    const T *Data() const noexcept { return data_; }
    [[nodiscard]] std::size_t Capacity() const noexcept { return capacity_; }

    /// Makes room for `count` elements, keeping the first `keep`.
    void Reserve(std::size_t count, std::size_t keep) {
        if (count <= capacity_)
            return;
        const std::size_t grown = std::max(count, capacity_ + capacity_ / 2);
        const std::size_t bytes = RoundUpToPage(grown * sizeof(T));
        T *fresh = static_cast<T *>(std::aligned_alloc(kPage, bytes));
        if (fresh == nullptr)
            throw std::bad_alloc();
        if (keep > 0)
            std::memcpy(fresh, data_, keep * sizeof(T));
        std::free(data_);
        data_ = fresh;
        capacity_ = bytes / sizeof(T);
    }

    /// Gives the memory back if a long line made it large.
    void Trim() noexcept {
        if (capacity_ * sizeof(T) > kKeepCapacity) {
            std::free(data_);
            data_ = nullptr;
            capacity_ = 0;
        }
    }

  private:
    T *data_ = nullptr;
    std::size_t capacity_ = 0;
};

/// A block of whole lines of one input, and what became of it.
struct Chunk {
    // Input side, filled by the reader.
    AlignedBuffer<unsigned char> raw;
    std::size_t begin = 0, end = 0; // the lines, in raw
    std::size_t input = 0;          // index of the input it came from
    TextEncoding encoding = TextEncoding::Utf8;
    bool last = false;              // the input's last chunk: may end without a line break
    bool withByteOrderMark = false; // the output starts here and takes a mark
    TextEncoding outputEncoding = TextEncoding::Utf8;
    std::uint64_t bytesRead = 0; // input bytes this chunk accounts for
    std::uint64_t sequence = 0;
    std::size_t budgeted = 0;
    // Set when the converter reads the chunk itself: the lines that start in the block
    // [blockStart, blockEnd) of a regular file.
    std::shared_ptr<const struct BlockSource> source;
    std::uint64_t blockStart = 0, blockEnd = 0;

    // Output side, filled by a converter.
    AlignedBuffer<unsigned char> out;
    std::size_t outSize = 0;
    std::size_t lines = 0; // line breaks converted
    bool invalid = false;  // stopped at bad input after `lines` lines
    std::size_t errorColumn = 0;
    std::string errorWhat;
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

/// An open input: a file, or standard input for "-".
class InputFile {
  public:
    explicit InputFile(const std::string &path) : name_(InputDisplayName(path)) {
        if (path == "-") {
            fd_ = STDIN_FILENO;
        } else {
            fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd_ < 0)
                throw RunError(exitcode::kNoInput, SystemErrorMessage(path, "cannot open", errno));
            ownsFd_ = true;
        }
        struct stat st {};
        if (fstat(fd_, &st) == 0) {
            if (S_ISDIR(st.st_mode)) {
                Close();
                throw RunError(exitcode::kNoInput, path + ": is a directory");
            }
            if (S_ISREG(st.st_mode)) {
                regular_ = true;
                size_ = static_cast<std::uint64_t>(st.st_size);
                posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
            }
        }
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile() { Close(); }

    [[nodiscard]] int Fd() const noexcept { return fd_; }
    [[nodiscard]] const std::string &Name() const noexcept { return name_; }
    /// A regular file can be read at any offset, by several threads at once.
    [[nodiscard]] bool IsRegular() const noexcept { return regular_; }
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

  private:
    void Close() noexcept {
        if (ownsFd_ && fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

    std::string name_;
    int fd_ = -1;
    bool ownsFd_ = false;
    bool regular_ = false;
    std::uint64_t size_ = 0;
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

/// Reads the lines that start in the chunk's block: from just after the first break at or
/// after the unit before the block (the block's first byte at the file's start) to the break
/// that ends the block's last line, which may lie beyond the block.
void FillBlock(Chunk &chunk, std::size_t extension) {
    const BlockSource &source = *chunk.source;
    const InputFile &file = *source.file;
    const TextEncoding encoding = source.encoding;
    const std::size_t unit = encoding == TextEncoding::Utf8 ? 1 : 2;
    const bool atStart = chunk.blockStart == source.dataStart;
    const std::uint64_t from = atStart ? chunk.blockStart : chunk.blockStart - unit;
    const auto span = static_cast<std::size_t>(chunk.blockEnd - from);
    // The file is read from a page boundary, so that file and buffer offsets agree modulo the
    // page size: the kernel copies misaligned data several times slower.
    const std::size_t skip = from % kPage;

    chunk.raw.Reserve(skip + span + extension, 0);
    std::size_t have = file.ReadAt(chunk.raw.Data(), skip + span, from - skip);
    have = have > skip ? have - skip : 0;
    unsigned char *data = chunk.raw.Data() + skip;
    chunk.begin = chunk.end = skip;
    std::size_t begin = 0;
    if (!atStart) {
        const std::size_t lf = FindLineBreak(data, 0, have, encoding);
        if (lf + unit >= span)
            return; // no line starts in this block: its bytes belong to a longer line
        begin = lf + unit;
    }
    // The block's last line ends at the first break at or after the block's last unit.
    const std::size_t lastUnit = span / unit * unit;
    std::size_t search = std::max(begin, lastUnit >= unit ? lastUnit - unit : 0);
    std::size_t end;
    for (;;) {
        const std::size_t lf = FindLineBreak(data, search, have, encoding);
        if (lf < have) {
            end = lf + unit;
            break;
        }
        chunk.raw.Reserve(skip + have + extension, skip + have);
        data = chunk.raw.Data() + skip;
        const std::size_t got = file.ReadAt(data + have, extension, from + have);
        if (got == 0) {
            end = have; // the file's last line, without a break
            break;
        }
        search = have / unit * unit;
        have += got;
    }
    // A last block whose last line ends before its last byte ends on a part of a UTF-16 unit:
    // it belongs to that line, so that decoding reports it instead of dropping it.
    if (chunk.blockEnd == file.Size() && end < span)
        end = span;
    chunk.begin = skip + begin;
    chunk.end = skip + end;
}

/// One input that is not read in blocks (standard input, a pipe), cut into chunks of whole
/// lines as it arrives.
class InputReader {
  public:
    InputReader(const InputFile &file, std::size_t readSize)
        : name_(file.Name()), fd_(file.Fd()), readSize_(readSize) {}
    InputReader(const InputReader &) = delete;
    InputReader &operator=(const InputReader &) = delete;

    [[nodiscard]] const std::string &Name() const noexcept { return name_; }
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
        carry_.clear();
        for (;;) {
            chunk.raw.Reserve(chunk.end + readSize_, chunk.end);
            const std::size_t got = ReadSome(chunk.raw.Data() + chunk.end);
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
            }
            chunk.encoding = *encoding_;
            chunk.last = atEnd_;
            if (atEnd_)
                return true;
            const std::size_t cut =
                EndOfLastLine(chunk.raw.Data() + chunk.begin, chunk.end - chunk.begin, *encoding_);
            if (cut > 0) {
                carry_.assign(chunk.raw.Data() + chunk.begin + cut, chunk.raw.Data() + chunk.end);
                chunk.end = chunk.begin + cut;
                return true;
            }
            // No line break yet: a line longer than a block. Keep reading into this chunk.
        }
    }

  private:
    std::size_t ReadSome(unsigned char *into) {
        for (;;) {
            const ssize_t got = read(fd_, into, readSize_);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "read failed", errno));
        }
    }

    std::string name_;
    int fd_;
    std::size_t readSize_;
    bool atEnd_ = false;
    std::optional<TextEncoding> encoding_;
    bool byteOrderMark_ = false;
    std::vector<unsigned char> carry_; // the start of a line that the next block completes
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

/// Decodes, transforms and encodes one chunk.
void ConvertChunk(Chunk &chunk, const StreamOptions &options, Scratch &scratch) {
    AlignedBuffer<char16_t> &units = scratch.decoded;
    const unsigned char *in = chunk.raw.Data() + chunk.begin;
    const std::size_t size = chunk.end - chunk.begin;
    const TextEncoding outEncoding = chunk.outputEncoding;
    chunk.outSize = 0;
    chunk.lines = 0;
    chunk.invalid = false;
    chunk.errorWhat.clear();

    units.Reserve(size + 1, 0);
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

    // The converted lines are gathered and encoded in one go: encoding many short lines one
    // by one spends much of its time at their ends.
    AlignedBuffer<char16_t> &converted = scratch.converted;
    std::size_t convertedSize = 0;
    auto append = [&](std::u16string_view text) {
        converted.Reserve(convertedSize + text.size(), convertedSize);
        std::memcpy(converted.Data() + convertedSize, text.data(), text.size() * sizeof(char16_t));
        convertedSize += text.size();
    };
    converted.Reserve(decoded.written + decoded.written / 4 + 16, 0);

    const char16_t *p = units.Data();
    const char16_t *const end = p + decoded.written;
    while (p < end) {
        const char16_t *lf = FindLineFeed(p, end);
        if (lf == end && chunk.invalid)
            break; // the start of the bad line is not written
        const char16_t *lineEnd = lf;
        if (lf != end && lf > p && lf[-1] == u'\r')
            --lineEnd;
        append(options.transform(std::u16string_view(p, static_cast<std::size_t>(lineEnd - p))));
        if (lf == end) {
            p = end; // the last line of the input, which has no break
            break;
        }
        append(std::u16string_view(lineEnd, static_cast<std::size_t>(lf + 1 - lineEnd)));
        ++chunk.lines;
        p = lf + 1;
    }
    if (chunk.invalid)
        chunk.errorColumn = CountCodePoints(p, end) + 1;

    const std::string_view mark = chunk.withByteOrderMark ? ByteOrderMarkBytes(outEncoding) : "";
    chunk.out.Reserve(mark.size() + MaxEncodedSize(convertedSize), 0);
    if (!mark.empty())
        std::memcpy(chunk.out.Data(), mark.data(), mark.size());
    chunk.outSize =
        mark.size() + Encode(outEncoding, std::u16string_view(converted.Data(), convertedSize),
                             chunk.out.Data() + mark.size());
}

/// Writes converted chunks in order and keeps the line count for messages.
class ChunkWriter {
  public:
    ChunkWriter(const std::vector<std::string> &names, int fd, const std::string &name,
                ProgressMeter *progress)
        : names_(names), fd_(fd), name_(name), progress_(progress) {}

    void Write(const Chunk &chunk) {
        WriteAll(fd_, chunk.out.Data(), chunk.outSize, name_);
        if (chunk.input != input_) {
            input_ = chunk.input;
            linesBefore_ = 0;
        }
        if (chunk.invalid)
            throw RunError(exitcode::kDataError,
                           names_[chunk.input] + ":" +
                               std::to_string(linesBefore_ + chunk.lines + 1) + ":" +
                               std::to_string(chunk.errorColumn) + ": " + chunk.errorWhat);
        linesBefore_ += chunk.lines;
        if (progress_ != nullptr)
            progress_->Advance(chunk.bytesRead);
    }

  private:
    const std::vector<std::string> &names_;
    int fd_;
    const std::string &name_;
    ProgressMeter *progress_;
    std::size_t input_ = 0;
    std::size_t linesBefore_ = 0;
};

/// Reads the inputs in order and hands each chunk to `submit`; `acquire` gives an empty
/// chunk or nullptr when the run is to stop. With `blocks`, regular files are handed out as
/// blocks that the converters read themselves, so that reading runs on all of them.
template <typename Acquire, typename Submit, typename Release>
void ReadAll(const std::vector<std::string> &inputs, const StreamOptions &options, bool blocks,
             Acquire &&acquire, Submit &&submit, Release &&release) {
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
    };
    // Even, so that UTF-16 blocks start on a code unit.
    const std::uint64_t blockSize =
        std::max<std::size_t>(2, options.readSize + (options.readSize & 1));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto file = std::make_shared<const InputFile>(inputs[i]);
        // Standard input is streamed even from a file: its offset is shared with whoever
        // redirected it and must end where a plain reader would leave it.
        if (blocks && file->IsRegular() && inputs[i] != "-") {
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
                submit(chunk);
            } while (at < file->Size());
            continue;
        }
        InputReader reader(*file, options.readSize);
        for (;;) {
            Chunk *chunk = acquire();
            if (chunk == nullptr)
                return;
            chunk->source.reset();
            if (!reader.Fill(*chunk)) {
                release(chunk);
                break;
            }
            start(*chunk, i, reader.HadByteOrderMark());
            submit(chunk);
        }
    }
}

void ConvertSequentially(const std::vector<std::string> &inputs,
                         const std::vector<std::string> &names, int fd, const std::string &name,
                         const StreamOptions &options) {
    Chunk chunk;
    Scratch scratch;
    ChunkWriter writer(names, fd, name, options.progress);
    ReadAll(
        inputs, options, false, [&] { return &chunk; },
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
class ParallelRun {
  public:
    ParallelRun(const std::vector<std::string> &names, int fd, const std::string &name,
                const StreamOptions &options)
        : options_(options), writer_(names, fd, name, options.progress),
          maxInFlight_(2 * static_cast<std::size_t>(options.jobs) + 2) {}

    void Run(const std::vector<std::string> &inputs) {
        std::vector<std::thread> threads;
        try {
            for (unsigned i = 0; i < options_.jobs; ++i)
                threads.emplace_back([this] { GuardThread([this] { ConvertLoop(); }); });
            threads.emplace_back([this] { GuardThread([this] { WriteLoop(); }); });
            ReadAll(
                inputs, options_, true, [this] { return Acquire(); },
                [this](Chunk *c) { Submit(c); }, [this](Chunk *c) { Release(c); });
        } catch (...) {
            Fail(std::current_exception());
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

    void Fail(std::exception_ptr error) noexcept {
        {
            std::lock_guard lock(mutex_);
            if (!failure_)
                failure_ = std::move(error);
            stop_ = true;
        }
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
            chunk->source.reset(); // the last block of an input closes it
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
            if (chunk->source)
                FillBlock(*chunk, std::max<std::size_t>(options_.readSize, 16 * 1024));
            ConvertChunk(*chunk, options_, scratch);
            scratch.Trim();
            {
                std::lock_guard lock(mutex_);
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
                if (found == done_.end())
                    return; // everything read has been written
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
    std::exception_ptr failure_;
};

} // namespace

std::string InputDisplayName(const std::string &path) {
    return path == "-" ? "<stdin>" : path;
}

void ConvertStreams(const std::vector<std::string> &inputs, int outputFd,
                    const std::string &outputName, const StreamOptions &options) {
    std::vector<std::string> names;
    names.reserve(inputs.size());
    for (const auto &path : inputs)
        names.push_back(InputDisplayName(path));
    if (options.jobs == 0) {
        ConvertSequentially(inputs, names, outputFd, outputName, options);
        return;
    }
    ParallelRun run(names, outputFd, outputName, options);
    run.Run(inputs);
}

} // namespace lumaret::cliio
