// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/displayname.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace lumaret::cliio {

namespace {

using output::Failure;

/// A RunError for a failed replacement, worded for the command line.
RunError Translate(const output::Error &error, bool inPlace) {
    const std::string name = DisplayName(error.Path());
    const char *verb = inPlace ? "convert" : "replace";
    std::string message = name + ": " + error.what();
    int code = exitcode::kCantCreate;
    switch (error.Kind()) {
    case Failure::SymbolicLink:
        message += std::string("; give --follow-symlinks to ") + verb + " the file it points to";
        break;
    case Failure::LinkOnTheWay:
        message += "; give --follow-symlinks to follow it";
        break;
    case Failure::DanglingLink:
        message += "; not replacing it with a file";
        break;
    case Failure::SeveralLinks:
        message = name + ": " + error.what();
        message.replace(message.rfind("replacing"), 9, inPlace ? "converting" : "replacing");
        message += std::string(" (give --break-links to ") + verb + " it anyway)";
        break;
    case Failure::NotFound:
        if (inPlace)
            code = exitcode::kNoInput;
        break;
    case Failure::IsDirectory:
    case Failure::NotRegular:
        if (inPlace) {
            code = exitcode::kNoInput;
            message = name + ": not a regular file, cannot convert it in place";
        }
        break;
    case Failure::Changed:
    case Failure::WriteFailed:
    case Failure::FolderNotFlushed:
        code = exitcode::kIoError;
        break;
    case Failure::CannotCreate:
    case Failure::CannotKeep:
        break;
    }
    return RunError(code, message);
}

/// The number after `prefix` in path, when that is all there is.
std::optional<int> NumberAfter(const std::string &path, std::string_view prefix) {
    if (!path.starts_with(prefix) || path.size() == prefix.size())
        return std::nullopt;
    int value = -1;
    const char *end = path.data() + path.size();
    const auto [stop, error] = std::from_chars(path.data() + prefix.size(), end, value);
    if (error != std::errc() || stop != end || value < 0)
        return std::nullopt;
    return value;
}

} // namespace

std::string SystemErrorMessage(const std::string &path, const std::string &what, int errorNumber) {
    return DisplayName(path) + ": " + what + ": " + std::strerror(errorNumber);
}

void WriteAll(int fd, const unsigned char *data, std::size_t size, const std::string &name) {
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EPIPE)
                throw RunError(exitcode::kBrokenPipe, "");
            throw RunError(exitcode::kIoError, SystemErrorMessage(name, "write failed", errno));
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void InstallInterruptCleanup() {
    output::InstallInterruptCleanup();
}

std::optional<int> DescriptorOfPath(const std::string &path) {
    if (path == "/dev/stdin")
        return STDIN_FILENO;
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    for (const char *prefix : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"})
        if (const auto fd = NumberAfter(path, prefix))
            return fd;
    return std::nullopt;
}

OutputFile::OutputFile(int fd, bool ownsFd, std::string name) noexcept
    : fd_(fd), ownsFd_(ownsFd), name_(std::move(name)) {}

OutputFile::OutputFile(OutputFile &&other) noexcept
    : fd_(other.fd_), ownsFd_(other.ownsFd_), inputFd_(other.inputFd_), inPlace_(other.inPlace_),
      name_(std::move(other.name_)), replacement_(std::move(other.replacement_)) {
    other.fd_ = -1;
    other.ownsFd_ = false;
    other.inputFd_ = -1;
    other.replacement_.reset();
}

OutputFile::~OutputFile() {
    Discard();
}

OutputFile OutputFile::StandardOutput() {
    return OutputFile(STDOUT_FILENO, false, "<stdout>");
}

OutputFile OutputFile::Create(const std::string &path, const ReplaceOptions &options) {
    const std::string name = DisplayName(path);
    if (const auto fd = DescriptorOfPath(path); fd && !options.inPlace) {
        // An open file, as standard output is one: written where it stands (appended to when
        // it was opened to append), never replaced.
        const int flags = fcntl(*fd, F_GETFL);
        if (flags < 0)
            throw RunError(exitcode::kCantCreate, SystemErrorMessage(path, "cannot write", errno));
        if ((flags & O_ACCMODE) == O_RDONLY)
            throw RunError(exitcode::kCantCreate, name + ": is not open for writing");
        return OutputFile(*fd, false, name);
    }
    OutputFile result(-1, true, name);
    result.inPlace_ = options.inPlace;
    try {
        auto replacement =
            output::Replacement::Open(path, {.followSymlinks = options.followSymlinks,
                                             .breakLinks = options.breakLinks,
                                             .sync = options.sync});
        using Kind = output::Replacement::Kind;
        if (options.inPlace) {
            if (replacement.What() == Kind::Missing)
                throw RunError(exitcode::kNoInput, SystemErrorMessage(path, "cannot open", ENOENT));
            if (replacement.What() != Kind::Regular)
                throw RunError(exitcode::kNoInput,
                               name + ": not a regular file, cannot convert it in place");
            result.inputFd_ = replacement.OpenOriginal();
        } else if (replacement.What() == Kind::Other) {
            // A device or a pipe cannot be replaced; it is written as it is.
            result.fd_ = replacement.OpenDirectly();
            return result;
        }
        result.fd_ = replacement.Begin();
        result.ownsFd_ = false; // the replacement's
        result.replacement_.emplace(std::move(replacement));
    } catch (const output::Error &error) {
        throw Translate(error, options.inPlace);
    }
    return result;
}

void OutputFile::CloseInput() noexcept {
    if (inputFd_ >= 0)
        close(inputFd_);
    inputFd_ = -1;
}

void OutputFile::Commit() {
    CloseInput();
    if (replacement_) {
        fd_ = -1;
        try {
            replacement_->Commit();
        } catch (const output::Error &error) {
            replacement_.reset();
            throw Translate(error, inPlace_);
        }
        replacement_.reset();
        return;
    }
    if (ownsFd_ && fd_ >= 0) {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0)
            throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "write failed", errno));
    }
}

void OutputFile::Discard() noexcept {
    CloseInput();
    if (ownsFd_ && fd_ >= 0)
        close(fd_);
    fd_ = -1;
    replacement_.reset(); // removes the new file
}

} // namespace lumaret::cliio
