// SPDX-License-Identifier: GPL-3.0-or-later
// Where a conversion writes: standard output, a descriptor, a device or pipe, or a regular file
// that is only replaced once the whole conversion succeeded. Also the errors that end a run.
#pragma once

#include "output/replace.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace lumaret::cliio {

/// Exit statuses of the converter (the values of BSD sysexits).
namespace exitcode {
inline constexpr int kUsage = 64;       ///< bad command line
inline constexpr int kDataError = 65;   ///< input that is not valid text in its encoding
inline constexpr int kNoInput = 66;     ///< an input that cannot be opened
inline constexpr int kCantCreate = 73;  ///< an output that cannot be created or replaced
inline constexpr int kIoError = 74;     ///< reading or writing failed part-way
inline constexpr int kSoftware = 70;    ///< an internal error
inline constexpr int kOutOfMemory = 71; ///< memory ran out (EX_OSERR)
inline constexpr int kBrokenPipe = 141; ///< the reader of our output went away: end quietly
} // namespace exitcode

/// Ends a run: what() is the whole message for standard error (empty: end quietly).
class RunError : public std::runtime_error {
  public:
    RunError(int exitCode, const std::string &message)
        : std::runtime_error(message), exitCode_(exitCode) {}
    [[nodiscard]] int ExitCode() const noexcept { return exitCode_; }

  private:
    int exitCode_;
};

/// "PATH: WHAT: REASON" with REASON from errno and PATH as DisplayName shows it.
[[nodiscard]] std::string SystemErrorMessage(const std::string &path, const std::string &what,
                                             int errorNumber);

/// Writes all of data to fd; throws RunError (kIoError) naming `name` when it cannot.
void WriteAll(int fd, const unsigned char *data, std::size_t size, const std::string &name);

/// Removes the pending new file when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrives, then lets
/// the signal end the process as usual. Call once, early.
void InstallInterruptCleanup();

/// The open descriptor that a path such as /dev/stdout, /dev/stderr, /dev/fd/N or
/// /proc/self/fd/N names; nothing for any other path.
[[nodiscard]] std::optional<int> DescriptorOfPath(const std::string &path);

/// How OutputFile::Create treats the file it replaces.
struct ReplaceOptions {
    /// Converting a file into itself: the file is also opened for reading, through the same
    /// handle on its folder.
    bool inPlace = false;
    /// Follow symbolic links on the path to the file and at its end; otherwise they are
    /// refused.
    bool followSymlinks = false;
    /// Replace a file with several hard links, which then keep the old text.
    bool breakLinks = false;
    /// Flush the new file and its folder to the disk, so that a power cut leaves the old file
    /// or the new one; off for scratch work.
    bool sync = true;
};

/// The output of one run: standard output or a descriptor it names, a device or pipe written
/// directly, or a regular file replaced through a new file (output::Replacement) once the
/// whole conversion succeeded; until then the file stays as it was.
class OutputFile {
  public:
    /// Standard output, written directly.
    static OutputFile StandardOutput();
    /// Output to `path`: a descriptor path is written through that descriptor; a regular file,
    /// new or existing, is replaced keeping what decides access to it (or refused when that
    /// cannot all be kept); devices and pipes are written directly. Throws RunError.
    static OutputFile Create(const std::string &path, const ReplaceOptions &options = {});

    OutputFile(OutputFile &&other) noexcept;
    OutputFile &operator=(OutputFile &&) = delete;
    OutputFile(const OutputFile &) = delete;
    ~OutputFile();

    [[nodiscard]] int Fd() const noexcept { return fd_; }
    /// With inPlace: the file to convert, opened for reading through its folder's handle.
    [[nodiscard]] int InputFd() const noexcept { return inputFd_; }
    /// The name to show in messages: the path as given, or "<stdout>".
    [[nodiscard]] const std::string &Name() const noexcept { return name_; }
    /// True when Commit puts a new file in place of the path.
    [[nodiscard]] bool Replaces() const noexcept { return replacement_.has_value(); }

    /// Finishes the output: for a replacement, flushes it, checks that the file was not
    /// changed meanwhile (kIoError, and it is left alone), puts it in place and flushes the
    /// folder.
    void Commit();
    /// Gives up: removes the new file, leaving the target untouched.
    void Discard() noexcept;

  private:
    OutputFile(int fd, bool ownsFd, std::string name) noexcept;
    void CloseInput() noexcept;

    int fd_ = -1;
    bool ownsFd_ = false;
    int inputFd_ = -1;
    bool inPlace_ = false;
    std::string name_;
    std::optional<output::Replacement> replacement_;
};

} // namespace lumaret::cliio
