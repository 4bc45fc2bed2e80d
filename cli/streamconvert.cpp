// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/streamconvert.h"

#include "cli/displayname.h"
#include "cli/outputfile.h"
#include "cli/progress.h"
#include "cli/streamconvert_chunkconvert_p.h"
#include "cli/streamconvert_read_p.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace lumaret::cliio {

namespace {

using namespace detail;

// Chunks in flight may hold this much input before the reader waits (one chunk always may).
constexpr std::size_t kInFlightBudget = 48u << 20;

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

/// The blocks of a regular file, which the converters take one at a time and read themselves.
class BlockRange {
  public:
    BlockRange(std::shared_ptr<const BlockSource> source, std::size_t input,
               std::uint64_t blockSize, bool withByteOrderMark, TextEncoding outputEncoding)
        : source_(std::move(source)), input_(input), next_(source_->dataStart),
          blockSize_(blockSize), withByteOrderMark_(withByteOrderMark),
          outputEncoding_(outputEncoding) {}

    [[nodiscard]] bool Done() const noexcept { return done_; }

    /// Sets the chunk up for the next block, which must be there (not Done()).
    void Take(Chunk &chunk) {
        const std::uint64_t size = source_->file->Size();
        const std::uint64_t at = next_;
        chunk.source = source_;
        chunk.encoding = source_->encoding;
        chunk.blockStart = at;
        chunk.blockEnd = std::max(at, std::min(at + blockSize_, size));
        chunk.bytesRead = chunk.blockEnd - at + (at == source_->dataStart ? source_->dataStart : 0);
        chunk.withByteOrderMark = withByteOrderMark_ && at == source_->dataStart;
        chunk.input = input_;
        chunk.outputEncoding = outputEncoding_;
        chunk.failure = nullptr;
        next_ = chunk.blockEnd;
        chunk.last = next_ >= size;
        done_ = chunk.last;
    }

  private:
    std::shared_ptr<const BlockSource> source_;
    std::size_t input_;
    std::uint64_t next_;
    std::uint64_t blockSize_;
    bool withByteOrderMark_;
    TextEncoding outputEncoding_;
    bool done_ = false;
};

/// Even, so that UTF-16 blocks start on a code unit.
std::uint64_t BlockSizeOf(const StreamOptions &options) noexcept {
    return std::max<std::size_t>(2, options.readSize + (options.readSize & 1));
}

/// Whether the input is read in blocks at any offset. Standard input is streamed even from a
/// file: its offset is shared with whoever redirected it and must end where a plain reader
/// would leave it. A regular file of size 0 may still hold text (files under /proc): it is
/// streamed.
bool ReadInBlocks(const InputFile &file) noexcept {
    return file.IsRegular() && !file.IsStandardInput() && file.Size() > 0;
}

/// Reads the inputs in order. A file read in blocks is handed to `blocks` as a BlockRange;
/// anything else is cut into chunks of whole lines, each handed to `submit`; `acquire` gives
/// an empty chunk or nullptr when the run is to stop. A chunk that was acquired is always
/// submitted or released, also when reading fails.
template <typename Blocks, typename Acquire, typename Submit, typename Release>
void ReadAll(const std::vector<std::shared_ptr<const InputFile>> &files,
             const StreamOptions &options, int stopFd, Blocks &&blocks, Acquire &&acquire,
             Submit &&submit, Release &&release) {
    bool outputStarted = false;
    TextEncoding outEncoding = TextEncoding::Utf8;
    // Whether the output starts with this input, with a mark.
    auto begin = [&](TextEncoding encoding, bool hadMark) {
        if (outputStarted)
            return false;
        outputStarted = true;
        outEncoding = options.outputEncoding.value_or(encoding);
        return hadMark || outEncoding != TextEncoding::Utf8;
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto &file = files[i];
        if (ReadInBlocks(*file)) {
            unsigned char head[3];
            const std::size_t got = file->ReadAt(head, sizeof head, 0);
            const ByteOrderMark mark = *DetectByteOrderMark(head, got, true);
            const bool withMark = begin(mark.encoding, mark.length > 0);
            BlockRange range(
                std::make_shared<const BlockSource>(BlockSource{file, mark.encoding, mark.length}),
                i, BlockSizeOf(options), withMark, outEncoding);
            if (!blocks(range))
                return;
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
            chunk->withByteOrderMark = begin(chunk->encoding, reader.HadByteOrderMark());
            chunk->input = i;
            chunk->outputEncoding = outEncoding;
            chunk->failure = nullptr;
            submit(chunk);
        }
    }
}

/// Reads a chunk that the converter reads itself, then converts it.
void ReadAndConvert(Chunk &chunk, const StreamOptions &options, Scratch &scratch) {
    if (chunk.source) {
        if (options.conversion.piecewise)
            FillPieces(chunk);
        else
            FillBlock(chunk, std::max<std::size_t>(options.readSize, 16 * 1024),
                      CutTestOf(options));
    }
    ConvertChunk(chunk, options, scratch);
}

/// Everything on the calling thread, a chunk at a time: no thread to start or to hand over to.
void ConvertSequentially(const std::vector<std::shared_ptr<const InputFile>> &files, int fd,
                         const std::string &name, const StreamOptions &options) {
    Chunk chunk;
    Scratch scratch;
    ChunkWriter writer(files, fd, name, options);
    auto convertAndWrite = [&](Chunk &c) {
        ReadAndConvert(c, options, scratch);
        writer.Write(c);
        c.raw.Trim();
        c.out.Trim();
        scratch.Trim();
    };
    ReadAll(
        files, options, -1,
        [&](BlockRange &range) {
            while (!range.Done()) {
                range.Take(chunk);
                convertAndWrite(chunk);
            }
            chunk.source.reset();
            return true;
        },
        [&] { return &chunk; }, [&](Chunk *c) { convertAndWrite(*c); }, [](Chunk *) {});
}

/// How many threads a run on `jobs` threads starts besides the calling one, which converts
/// too: none for a run that one thread does alone, fewer than `jobs` for files of fewer blocks
/// than that. Input that is streamed gets `jobs` converters, the calling thread reading it.
unsigned ThreadsToStart(const std::vector<std::shared_ptr<const InputFile>> &files,
                        const StreamOptions &options) noexcept {
    if (options.jobs <= 1)
        return 0;
    const std::uint64_t blockSize = BlockSizeOf(options);
    std::uint64_t blocks = 0;
    for (const auto &file : files) {
        if (!ReadInBlocks(*file))
            return options.jobs;
        blocks += (file->Size() + blockSize - 1) / blockSize;
    }
    return static_cast<unsigned>(std::min<std::uint64_t>(options.jobs, blocks) - 1);
}

/// `threads` converters and the calling thread, meeting under one lock. The converters take
/// the blocks of a regular file themselves, the calling thread among them; streamed input is
/// read by the calling thread and handed over chunk by chunk. Whichever thread finishes the
/// chunk that is next in the text writes it, and the chunks after it that are ready: there is
/// no thread that only writes.
///
/// Failures keep their place in the stream: a chunk that could not be read or converted
/// carries its exception, and a failure of the reader takes the next place. Everything before
/// a failure is written and then it is raised, so that the status, the message and the output
/// are the same for every number of threads. The reader waits in poll() on a stop event too,
/// so that a quiet pipe does not hold up a run that failed.
class ParallelRun {
  public:
    ParallelRun(const std::vector<std::shared_ptr<const InputFile>> &files, int fd,
                const std::string &name, const StreamOptions &options, unsigned threads)
        : options_(options), threads_(threads), writer_(files, fd, name, options),
          maxInFlight_(2 * static_cast<std::size_t>(threads) + 4),
          resumeAt_(maxInFlight_ - std::max<std::size_t>(1, maxInFlight_ / 4)),
          stopEvent_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), ready_(maxInFlight_, nullptr) {
        if (stopEvent_ < 0)
            throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    ParallelRun(const ParallelRun &) = delete;
    ParallelRun &operator=(const ParallelRun &) = delete;
    ~ParallelRun() { close(stopEvent_); }

    void Run(const std::vector<std::shared_ptr<const InputFile>> &files) {
        Provide();
        std::vector<std::thread> threads;
        try {
            for (unsigned i = 0; i < threads_; ++i)
                threads.emplace_back([this] { GuardThread([this] { ConvertLoop(false); }); });
        } catch (...) {
            Fail(std::current_exception()); // the threads that started end at once
        }
        Scratch scratch;
        if (!Stopping()) {
            try {
                ReadAll(
                    files, options_, stopEvent_,
                    [&](BlockRange &range) {
                        {
                            std::lock_guard lock(mutex_);
                            range_ = &range;
                        }
                        workReady_.notify_all();
                        // Converts blocks as well, until every one is taken.
                        GuardThread([&] { ConvertLoop(true, &scratch); });
                        std::lock_guard lock(mutex_);
                        range_ = nullptr;
                        return !stop_;
                    },
                    [this] { return Acquire(); }, [this](Chunk *c) { Submit(c); },
                    [this](Chunk *c) { Release(c); });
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
        GuardThread([&] { ConvertLoop(false, &scratch); });
        for (auto &thread : threads)
            thread.join();
        if (failure_)
            std::rethrow_exception(failure_);
        // Everything read has been written; the reader's failure comes last.
        if (readFailure_)
            std::rethrow_exception(readFailure_);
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
        slotFree_.notify_all();
    }

    /// Every chunk the run may have in flight, with the buffers a block takes, made before
    /// any converter starts: made by the converters, the buffers would each come from their
    /// thread's own heap, which the allocator grows a few pages at a time while the others
    /// wait for it. Only the pages used are ever touched.
    void Provide() {
        const std::size_t block = BlockSizeOf(options_);
        const std::size_t raw =
            kPage + block + std::max<std::size_t>(options_.readSize, 16 * 1024) + 2 * kCutLookAhead;
        for (std::size_t i = 0; i < maxInFlight_; ++i) {
            auto chunk = std::make_unique<Chunk>();
            chunk->raw.Reserve(raw, 0);
            chunk->out.Reserve(block + kPage, 0);
            idle_.push_back(chunk.get());
            pool_.push_back(std::move(chunk));
        }
    }

    /// A free chunk, under the lock; the caller has checked MayAcquire.
    Chunk *TakeIdle() {
        if (idle_.empty()) {
            pool_.push_back(std::make_unique<Chunk>());
            idle_.push_back(pool_.back().get());
        }
        Chunk *chunk = idle_.back();
        idle_.pop_back();
        ++inFlight_;
        return chunk;
    }

    /// The reader's chunk for streamed input.
    Chunk *Acquire() {
        std::unique_lock lock(mutex_);
        if (!MayAcquire(maxInFlight_)) {
            // Once full, the reader waits until a few chunks are free rather than waking for
            // each one that is written.
            readerWaiting_ = true;
            slotFree_.wait(lock, [this] { return MayAcquire(resumeAt_); });
            readerWaiting_ = false;
        }
        return stop_ ? nullptr : TakeIdle();
    }

    /// Streamed input goes over at once, since the next read may wait.
    void Submit(Chunk *chunk) {
        {
            std::lock_guard lock(mutex_);
            Enter(chunk);
            work_.push_back(chunk);
        }
        workReady_.notify_one();
    }

    /// Gives the chunk its place in the text and its share of the budget, under the lock.
    void Enter(Chunk *chunk) {
        chunk->sequence = submitted_++;
        chunk->budgeted = chunk->raw.Capacity() + chunk->out.Capacity();
        inFlightBytes_ += chunk->budgeted;
    }

    /// Puts a written (or unread) chunk back, under the lock; says whether a thread waiting
    /// for a free chunk is to be woken.
    bool PutBack(Chunk *chunk) {
        chunk->raw.Trim();
        chunk->out.Trim();
        chunk->source.reset();
        chunk->failure = nullptr;
        idle_.push_back(chunk);
        --inFlight_;
        inFlightBytes_ -= chunk->budgeted;
        chunk->budgeted = 0;
        return readerWaiting_ && MayAcquire(resumeAt_);
    }

    void Release(Chunk *chunk) {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            wake = PutBack(chunk);
        }
        if (wake)
            slotFree_.notify_one();
    }

    /// Whether a chunk may be taken while fewer than `limit` are in flight (one always may),
    /// under the lock.
    [[nodiscard]] bool MayAcquire(std::size_t limit) const noexcept {
        return stop_ || inFlight_ == 0 || (inFlight_ < limit && inFlightBytes_ < kInFlightBudget);
    }

    /// The next chunk to convert, under the lock: one handed over, or the next block of the
    /// file being read in blocks, waiting for either; nullptr when the run stops, when reading
    /// is done and nothing is left, or (for the reader) once every block is taken.
    Chunk *NextWork(std::unique_lock<std::mutex> &lock, bool reader) {
        for (;;) {
            if (stop_)
                return nullptr;
            if (!work_.empty()) {
                Chunk *chunk = work_.front();
                work_.pop_front();
                return chunk;
            }
            const bool blocksLeft = range_ != nullptr && !range_->Done();
            if (blocksLeft && MayAcquire(maxInFlight_)) {
                Chunk *chunk = TakeIdle();
                range_->Take(*chunk);
                Enter(chunk);
                return chunk;
            }
            if (!blocksLeft && (reader || readingDone_))
                return nullptr;
            ++waiting_;
            workReady_.wait(lock);
            --waiting_;
        }
    }

    void ConvertLoop(bool reader, Scratch *given = nullptr) {
        Scratch own;
        Scratch &scratch = given != nullptr ? *given : own;
        std::unique_lock lock(mutex_);
        for (;;) {
            Chunk *chunk = NextWork(lock, reader);
            if (chunk == nullptr)
                return;
            lock.unlock();
            try {
                ReadAndConvert(*chunk, options_, scratch);
            } catch (...) {
                chunk->failure = std::current_exception();
            }
            scratch.Trim();
            lock.lock();
            // The budget is the run's, whatever the number of threads: it counts what each
            // chunk holds once converted, until it is written.
            const std::size_t held = chunk->raw.Capacity() + chunk->out.Capacity();
            inFlightBytes_ = inFlightBytes_ - chunk->budgeted + held;
            chunk->budgeted = held;
            ready_[chunk->sequence % ready_.size()] = chunk;
            WriteReady(lock);
        }
    }

    /// Writes the chunks that are next in the text and ready, unless another thread is at it;
    /// with the lock held, which it lets go while it writes.
    void WriteReady(std::unique_lock<std::mutex> &lock) {
        if (writing_)
            return;
        writing_ = true;
        bool freed = false;
        while (!stop_ && ready_[written_ % ready_.size()] != nullptr) {
            Chunk *chunk = std::exchange(ready_[written_ % ready_.size()], nullptr);
            lock.unlock();
            try {
                writer_.Write(*chunk);
            } catch (...) {
                lock.lock();
                writing_ = false;
                lock.unlock();
                Fail(std::current_exception());
                lock.lock();
                return;
            }
            lock.lock();
            ++written_;
            if (PutBack(chunk)) {
                lock.unlock();
                slotFree_.notify_one();
                lock.lock();
            }
            freed = true;
        }
        writing_ = false;
        // A converter may wait for a free chunk to take the next block into.
        if (freed && waiting_ > 0)
            workReady_.notify_all();
    }

    const StreamOptions &options_;
    const unsigned threads_;
    ChunkWriter writer_;
    const std::size_t maxInFlight_;
    const std::size_t resumeAt_; // a reader that found no free chunk waits for this many
    const int stopEvent_;

    std::mutex mutex_;
    std::condition_variable workReady_, slotFree_;
    std::vector<std::unique_ptr<Chunk>> pool_;
    std::vector<Chunk *> idle_;
    std::deque<Chunk *> work_;
    BlockRange *range_ = nullptr; // the file whose blocks the converters take, if any
    // The converted chunks not yet written, by their place in the text: no more than the
    // chunks in flight, so a ring (which allocates nothing as chunks come and go).
    std::vector<Chunk *> ready_;
    std::size_t inFlight_ = 0;
    std::size_t inFlightBytes_ = 0;
    std::size_t waiting_ = 0; // converters waiting for work
    std::uint64_t submitted_ = 0;
    std::uint64_t written_ = 0; // the chunk to write next
    bool writing_ = false;      // a thread is writing
    bool readerWaiting_ = false;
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
    const unsigned threads = ThreadsToStart(files, options);
    if (threads == 0) {
        ConvertSequentially(files, outputFd, outputName, options);
        return;
    }
    ParallelRun run(files, outputFd, outputName, options, threads);
    run.Run(files);
}

} // namespace lumaret::cliio
