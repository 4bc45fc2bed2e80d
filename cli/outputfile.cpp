// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/displayname.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumaret::cliio {

namespace {

// The temporary file to remove if a signal ends the process. Only async-signal-safe state:
// a fixed buffer and a flag, set in this order so that the handler never sees half a path.
char g_pendingPath[4096];
volatile std::sig_atomic_t g_pendingArmed = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void ArmPending(const std::string &path) noexcept {
    g_pendingArmed = 0;
    if (path.size() >= sizeof g_pendingPath)
        return; // too long to keep; an interrupt would leave it behind
    std::memcpy(g_pendingPath, path.c_str(), path.size() + 1);
    g_pendingArmed = 1;
}

void DisarmPending() noexcept {
    g_pendingArmed = 0;
}

extern "C" void RemovePendingAndDie(int signalNumber) {
    if (g_pendingArmed)
        unlink(g_pendingPath);
    // The handler was installed with SA_RESETHAND, so this ends the process as the signal would.
    raise(signalNumber);
}

/// Blocks the cleanup signals for the lifetime of the object.
class SignalBlock {
  public:
    SignalBlock() noexcept {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kCleanupSignals)
            sigaddset(&set, s);
        pthread_sigmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalBlock() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
    SignalBlock(const SignalBlock &) = delete;
    SignalBlock &operator=(const SignalBlock &) = delete;

  private:
    sigset_t saved_;
};

std::string DirectoryOf(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() noexcept {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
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
    for (int s : kCleanupSignals) {
        struct sigaction old {};
        sigaction(s, nullptr, &old);
        if (old.sa_handler == SIG_IGN)
            continue; // started in the background with the signal ignored: keep it so
        struct sigaction action {};
        action.sa_handler = RemovePendingAndDie;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(s, &action, nullptr);
    }
}

OutputFile::OutputFile(int fd, bool ownsFd, std::string name) noexcept
    : fd_(fd), ownsFd_(ownsFd), name_(std::move(name)) {}

OutputFile::OutputFile(OutputFile &&other) noexcept
    : fd_(other.fd_), ownsFd_(other.ownsFd_), name_(std::move(other.name_)),
      targetPath_(std::move(other.targetPath_)), tempPath_(std::move(other.tempPath_)) {
    other.fd_ = -1;
    other.ownsFd_ = false;
    other.tempPath_.clear();
}

OutputFile::~OutputFile() {
    if (!tempPath_.empty())
        Discard();
    else if (ownsFd_ && fd_ >= 0)
        close(fd_);
}

OutputFile OutputFile::StandardOutput() {
    return OutputFile(STDOUT_FILENO, false, "<stdout>");
}

OutputFile OutputFile::Create(const std::string &path) {
    std::string target = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char *real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw RunError(exitcode::kCantCreate, path + ": is a directory");
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced; it is written as it is.
        const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            throw RunError(exitcode::kCantCreate, SystemErrorMessage(path, "cannot open", errno));
        return OutputFile(fd, true, path);
    }
    // A rename would replace a file that we could not write to; refuse as a redirection would.
    if (exists && access(target.c_str(), W_OK) != 0)
        throw RunError(exitcode::kCantCreate, SystemErrorMessage(path, "cannot write", errno));

    std::string base = BaseNameOf(target);
    if (base.size() > 200)
        base = "lumaret-convert";
    const std::string directory = DirectoryOf(target);
    std::string temp = directory + "/." + base + ".XXXXXX";
    OutputFile output(-1, true, path);
    {
        SignalBlock block; // no interrupt between creating the file and recording its name
        output.fd_ = mkostemp(temp.data(), O_CLOEXEC);
        if (output.fd_ < 0)
            throw RunError(exitcode::kCantCreate,
                           SystemErrorMessage(directory, "cannot create a temporary file", errno));
        ArmPending(temp);
    }
    output.tempPath_ = temp;
    output.targetPath_ = target;

    mode_t mode = exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (exists && fchown(output.fd_, st.st_uid, st.st_gid) != 0)
        mode &= ~mode_t(06000); // never hand set-id bits to another owner
    if (fchmod(output.fd_, mode) != 0)
        throw RunError(exitcode::kCantCreate,
                       SystemErrorMessage(path, "cannot set permissions", errno));
    return output;
}

void OutputFile::Commit() {
    if (tempPath_.empty()) {
        if (ownsFd_ && fd_ >= 0) {
            const int fd = fd_;
            fd_ = -1;
            if (close(fd) != 0)
                throw RunError(exitcode::kIoError,
                               SystemErrorMessage(name_, "write failed", errno));
        }
        return;
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        const int error = errno;
        Discard();
        throw RunError(exitcode::kIoError, SystemErrorMessage(name_, "write failed", error));
    }
    SignalBlock block;
    if (rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
        const int error = errno;
        Discard();
        throw RunError(exitcode::kCantCreate, SystemErrorMessage(name_, "cannot replace", error));
    }
    DisarmPending();
    tempPath_.clear();
}

void OutputFile::Discard() noexcept {
    if (ownsFd_ && fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!tempPath_.empty()) {
        SignalBlock block;
        unlink(tempPath_.c_str());
        DisarmPending();
        tempPath_.clear();
    }
}

} // namespace lumaret::cliio
