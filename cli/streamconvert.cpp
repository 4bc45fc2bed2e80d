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
#include <map>
#include <memory>
#include <mutex>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>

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

/// Reads the inputs in order and hands each chunk to `submit`, saying whether more blocks of
/// the same file follow at once; `acquire` gives an empty chunk or nullptr when the run is to
/// stop. With `blocks`, regular files are handed out as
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
                submit(chunk, !chunk->last);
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
            submit(chunk, false);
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

void ConvertSequentially(const std::vector<std::shared_ptr<const InputFile>> &files, int fd,
                         const std::string &name, const StreamOptions &options) {
    Chunk chunk;
    Scratch scratch;
    ChunkWriter writer(files, fd, name, options);
    ReadAll(
        files, options, false, -1, [&] { return &chunk; },
        [&](Chunk *c, bool) {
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
          batch_(std::max(1u, options.jobs)),
          resumeAt_(maxInFlight_ - std::max<std::size_t>(1, maxInFlight_ / 4)),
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
                    [this](Chunk *c, bool more) { Submit(c, more); },
                    [this](Chunk *c) { Release(c); });
            } catch (const Stopped &) {
            } catch (...) {
                std::lock_guard lock(mutex_);
                readFailure_ = std::current_exception();
            }
            Flush();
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
        if (!MayAcquire(maxInFlight_) && !pending_.empty()) {
            lock.unlock();
            Flush();
            lock.lock();
        }
        if (!MayAcquire(maxInFlight_)) {
            // Once full, the reader waits until a few chunks are free rather than waking for
            // each one the writer gives back.
            readerWaiting_ = true;
            slotFree_.wait(lock, [this] { return MayAcquire(resumeAt_); });
            readerWaiting_ = false;
        }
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

    /// Blocks of a regular file cost the reader next to nothing, so they are handed over a
    /// few at a time: one lock and one wake-up for several chunks. Anything else goes at once,
    /// since the next read may wait.
    void Submit(Chunk *chunk, bool more) {
        pending_.push_back(chunk);
        if (!more || pending_.size() >= batch_)
            Flush();
    }

    void Flush() {
        if (pending_.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            for (Chunk *chunk : pending_) {
                chunk->sequence = submitted_++;
                chunk->budgeted = chunk->raw.Capacity() + chunk->out.Capacity();
                inFlightBytes_ += chunk->budgeted;
                work_.push_back(chunk);
            }
        }
        if (pending_.size() == 1)
            workReady_.notify_one();
        else
            workReady_.notify_all();
        pending_.clear();
    }

    void Release(Chunk *chunk) {
        bool wake = false;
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
            wake = readerWaiting_ && MayAcquire(resumeAt_);
        }
        if (wake)
            slotFree_.notify_one();
    }

    /// Whether the reader may take a chunk while fewer than `limit` are in flight (one
    /// always may), under the lock.
    [[nodiscard]] bool MayAcquire(std::size_t limit) const noexcept {
        return stop_ || inFlight_ == 0 || (inFlight_ < limit && inFlightBytes_ < kInFlightBudget);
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
            bool wake = false;
            {
                // The budget is the run's, whatever the number of threads: it counts what each
                // chunk holds once converted, until it is written.
                std::lock_guard lock(mutex_);
                const std::size_t held = chunk->raw.Capacity() + chunk->out.Capacity();
                inFlightBytes_ = inFlightBytes_ - chunk->budgeted + held;
                chunk->budgeted = held;
                done_.emplace(chunk->sequence, chunk);
                // Only the chunk the writer waits for wakes it.
                wake = chunk->sequence == writing_;
            }
            if (wake)
                doneReady_.notify_one();
        }
    }

    void WriteLoop() {
        for (std::uint64_t next = 0;; ++next) {
            Chunk *chunk = nullptr;
            {
                std::unique_lock lock(mutex_);
                writing_ = next;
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
    const std::size_t batch_;    // chunks handed over at once
    const std::size_t resumeAt_; // a reader that found no free chunk waits for this many
    const int stopEvent_;

    std::mutex mutex_;
    std::condition_variable workReady_, doneReady_, slotFree_;
    std::vector<std::unique_ptr<Chunk>> pool_;
    std::vector<Chunk *> idle_;
    std::deque<Chunk *> work_;
    std::vector<Chunk *> pending_; // the reader's, not yet handed over
    std::map<std::uint64_t, Chunk *> done_;
    std::size_t inFlight_ = 0;
    std::size_t inFlightBytes_ = 0;
    std::uint64_t submitted_ = 0;
    std::uint64_t writing_ = 0; // the chunk the writer writes next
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
    if (options.jobs == 0) {
        ConvertSequentially(files, outputFd, outputName, options);
        return;
    }
    ParallelRun run(files, outputFd, outputName, options);
    run.Run(files);
}

} // namespace lumaret::cliio
