// SPDX-License-Identifier: GPL-3.0-or-later
// An open input of the stream: a file, or standard input.
#pragma once

#include "cli/outputfile.h"
#include "cli/streamconvert.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::cliio::detail {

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

} // namespace lumaret::cliio::detail
