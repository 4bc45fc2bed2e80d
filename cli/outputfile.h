// SPDX-License-Identifier: GPL-3.0-or-later
// Where a conversion writes: standard output, a device or pipe, or a regular file that is only
// replaced once the whole conversion succeeded. Also the errors that end a run.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

struct stat;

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

/// Removes the pending temporary file, if any, when SIGINT, SIGTERM, SIGHUP or SIGQUIT
/// arrives, then lets the signal end the process as usual. Call once, early.
void InstallInterruptCleanup();

/// How OutputFile::Create treats the file it replaces.
struct ReplaceOptions {
    /// Converting a file into itself: a symbolic link is refused unless `followSymlinks`, and a
    /// file with several hard links unless `breakLinks`.
    bool inPlace = false;
    bool followSymlinks = false;
    bool breakLinks = false;
    /// Flush the new file and its folder to the disk, so that a power cut leaves the old file
    /// or the new one; off for scratch work.
    bool sync = true;
};

/// The output of one run. Replacing a regular file goes through a new file in the same folder,
/// unnamed where the file system allows it (so that a killed run leaves nothing), that Commit
/// names and renames over the target; until then the target stays as it was.
class OutputFile {
  public:
    /// Standard output, written directly.
    static OutputFile StandardOutput();
    /// Output to `path`. A regular file, new or existing, is written through a new file that
    /// takes the existing file's mode, owner and group (as far as the user may set them: the
    /// group must be kept), POSIX ACL and extended attributes; when they cannot all be kept,
    /// it is refused. Devices and pipes are written directly. Without `inPlace`, a symbolic
    /// link is followed, so the link stays and its target is replaced; a dangling one is
    /// refused.
    static OutputFile Create(const std::string &path, const ReplaceOptions &options = {});

    OutputFile(OutputFile &&other) noexcept;
    OutputFile &operator=(OutputFile &&) = delete;
    OutputFile(const OutputFile &) = delete;
    ~OutputFile();

    [[nodiscard]] int Fd() const noexcept { return fd_; }
    /// The name to show in messages: the path as given, or "<stdout>".
    [[nodiscard]] const std::string &Name() const noexcept { return name_; }
    /// The file that Commit replaces (a symbolic link's target), empty when writing directly.
    [[nodiscard]] const std::string &TargetPath() const noexcept { return targetPath_; }
    /// True when the new file has a name of its own before Commit (no unnamed files here).
    [[nodiscard]] bool HasTemporaryName() const noexcept { return !tempPath_.empty(); }

    /// Finishes the output: flushes it (unless told not to), gives it the target's name, then
    /// flushes the folder.
    void Commit();
    /// Gives up: removes the new file, leaving the target untouched.
    void Discard() noexcept;

  private:
    OutputFile(int fd, bool ownsFd, std::string name) noexcept;

    int fd_ = -1;
    bool ownsFd_ = false;
    bool sync_ = true;
    bool unnamed_ = false; // the new file was made with O_TMPFILE
    std::string name_;
    std::string targetPath_; // the file that Commit replaces
    std::string tempPath_;   // the new file's name, while it has one
};

} // namespace lumaret::cliio
