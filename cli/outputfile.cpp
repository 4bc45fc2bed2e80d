// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputfile.h"

#include "cli/displayname.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace lumaret::cliio {

namespace {

// The temporary file to remove if a signal ends the process. Only async-signal-safe state:
// a fixed buffer and a flag, set in this order so that the handler never sees half a path.
char g_pendingPath[4096];
volatile std::sig_atomic_t g_pendingArmed = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

constexpr char kNameLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The extended attribute that holds a file's POSIX access ACL.
constexpr const char *kAccessAcl = "system.posix_acl_access";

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

/// A hidden name beside the target for the new file: ".NAME.XXXXXX", for mkostemp.
std::string TemporaryName(const std::string &target) {
    std::string base = BaseNameOf(target);
    if (base.size() > 200)
        base = "lumaret-convert";
    return DirectoryOf(target) + "/." + base + ".XXXXXX";
}

/// Gives the new file fd everything the file at `target` (with status st) has that decides
/// who may do what with it: owner and group, extended attributes with the POSIX ACL among
/// them, and mode. Throws when that cannot all be kept, so that access is never widened.
void KeepMetadata(int fd, const std::string &target, const struct stat &st,
                  const std::string &name) {
    const auto refuse = [&](const std::string &what, int error) {
        throw RunError(exitcode::kCantCreate, name + ": cannot keep its " + what + ": " +
                                                  std::strerror(error) + "; left as it was");
    };
    mode_t mode = st.st_mode & 07777;
    // The owner may be ours instead (a user cannot give files away; that narrows access), but
    // the group must stay: its permissions would otherwise go to another group.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        if (fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
            refuse("group " + std::to_string(st.st_gid), errno);
        mode &= ~mode_t(06000); // never hand set-id bits to another owner
    }

    ssize_t length = llistxattr(target.c_str(), nullptr, 0);
    std::vector<char> names(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (length > 0)
        length = llistxattr(target.c_str(), names.data(), names.size());
    if (length < 0) {
        if (errno != ENOTSUP)
            refuse("extended attributes", errno);
        length = 0;
    }
    bool hadAcl = false;
    std::vector<char> value;
    for (ssize_t at = 0; at < length;) {
        const char *attribute = names.data() + at;
        at += static_cast<ssize_t>(std::strlen(attribute)) + 1;
        hadAcl = hadAcl || std::strcmp(attribute, kAccessAcl) == 0;
        ssize_t size = lgetxattr(target.c_str(), attribute, nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size) + 1);
            size = lgetxattr(target.c_str(), attribute, value.data(), value.size());
        }
        if (size < 0) {
            if (errno == ENODATA)
                continue; // removed meanwhile
            refuse(std::string("attribute ") + attribute, errno);
        }
        if (fsetxattr(fd, attribute, value.data(), static_cast<std::size_t>(size), 0) != 0)
            refuse(std::string("attribute ") + attribute, errno);
    }
    // The new file may have taken the folder's default ACL; the old one had none.
    if (!hadAcl && fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != ENOTSUP &&
        errno != EOPNOTSUPP)
        refuse("permissions", errno);
    if (fchmod(fd, mode) != 0)
        refuse("permissions", errno);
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
    : fd_(other.fd_), ownsFd_(other.ownsFd_), sync_(other.sync_), unnamed_(other.unnamed_),
      name_(std::move(other.name_)), targetPath_(std::move(other.targetPath_)),
      tempPath_(std::move(other.tempPath_)) {
    other.fd_ = -1;
    other.ownsFd_ = false;
    other.unnamed_ = false;
    other.targetPath_.clear();
    other.tempPath_.clear();
}

OutputFile::~OutputFile() {
    Discard();
}

OutputFile OutputFile::StandardOutput() {
    return OutputFile(STDOUT_FILENO, false, "<stdout>");
}

OutputFile OutputFile::Create(const std::string &path, const ReplaceOptions &options) {
    const std::string name = DisplayName(path);
    std::string target = path;
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (options.inPlace && !options.followSymlinks)
            throw RunError(exitcode::kCantCreate,
                           name + ": is a symbolic link; give --follow-symlinks to convert the "
                                  "file it points to");
        char *real = realpath(path.c_str(), nullptr);
        if (real == nullptr) {
            if (errno == ENOENT)
                throw RunError(exitcode::kCantCreate,
                               name + ": is a symbolic link to nothing; not replacing it with a "
                                      "file");
            throw RunError(exitcode::kCantCreate, SystemErrorMessage(path, "cannot open", errno));
        }
        target = real;
        std::free(real);
    }
    const bool exists = stat(target.c_str(), &st) == 0;
    if (options.inPlace && !exists)
        throw RunError(exitcode::kNoInput, SystemErrorMessage(path, "cannot open", errno));
    if (options.inPlace && !S_ISREG(st.st_mode))
        throw RunError(exitcode::kNoInput,
                       name + ": not a regular file, cannot convert it in place");
    if (exists && S_ISDIR(st.st_mode))
        throw RunError(exitcode::kCantCreate, name + ": is a directory");
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced; it is written as it is.
        const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            throw RunError(exitcode::kCantCreate, SystemErrorMessage(path, "cannot open", errno));
        return OutputFile(fd, true, name);
    }
    if (exists && options.inPlace && st.st_nlink > 1 && !options.breakLinks)
        throw RunError(exitcode::kCantCreate,
                       name + ": has " + std::to_string(st.st_nlink) +
                           " links; converting it would split them (give --break-links to "
                           "convert it anyway)");
    // A rename would replace a file that we could not write to; refuse as a redirection would.
    if (exists && access(target.c_str(), W_OK) != 0)
        throw RunError(exitcode::kCantCreate, SystemErrorMessage(path, "cannot write", errno));

    OutputFile output(-1, true, name);
    output.sync_ = options.sync;
    output.targetPath_ = target;
    const std::string directory = DirectoryOf(target);
    // Unnamed until it is complete: a killed run then leaves nothing behind. linkat() names it
    // through /proc; without /proc, or where the file system has no O_TMPFILE, the new file
    // gets a hidden name at once.
    if (access("/proc/self/fd", X_OK) == 0) {
        output.fd_ = open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        output.unnamed_ = output.fd_ >= 0;
        if (output.fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw RunError(exitcode::kCantCreate,
                           SystemErrorMessage(directory, "cannot create a temporary file", errno));
    }
    if (!output.unnamed_) {
        std::string temp = TemporaryName(target);
        SignalBlock block; // no interrupt between creating the file and recording its name
        output.fd_ = mkostemp(temp.data(), O_CLOEXEC);
        if (output.fd_ < 0)
            throw RunError(exitcode::kCantCreate,
                           SystemErrorMessage(directory, "cannot create a temporary file", errno));
        ArmPending(temp);
        output.tempPath_ = temp;
    }

    if (exists) {
        KeepMetadata(output.fd_, target, st, name);
    } else if (fchmod(output.fd_, 0666 & ~CurrentUmask()) != 0) {
        throw RunError(exitcode::kCantCreate,
                       SystemErrorMessage(path, "cannot set permissions", errno));
    }
    return output;
}

void OutputFile::Commit() {
    if (targetPath_.empty()) {
        if (ownsFd_ && fd_ >= 0) {
            const int fd = fd_;
            fd_ = -1;
            if (close(fd) != 0)
                throw RunError(exitcode::kIoError,
                               SystemErrorMessage(name_, "write failed", errno));
        }
        return;
    }
    auto fail = [this](int code, const char *what, int error) {
        Discard();
        throw RunError(code, SystemErrorMessage(name_, what, error));
    };
    if (sync_ && fsync(fd_) != 0)
        fail(exitcode::kIoError, "write failed", errno);
    if (unnamed_) {
        // Named under a hidden name first: linkat() cannot replace the target.
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
        std::random_device random;
        for (int attempt = 0;; ++attempt) {
            std::string temp = TemporaryName(targetPath_);
            for (auto at = temp.size() - 6; at < temp.size(); ++at)
                temp[at] = kNameLetters[random() % (sizeof kNameLetters - 1)];
            SignalBlock block;
            if (linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                ArmPending(temp);
                tempPath_ = temp;
                unnamed_ = false;
                break;
            }
            if (errno != EEXIST || attempt == 100)
                fail(exitcode::kCantCreate, "cannot replace", errno);
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        fail(exitcode::kIoError, "write failed", errno);
    {
        SignalBlock block;
        if (rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
            fail(exitcode::kCantCreate, "cannot replace", errno);
        DisarmPending();
        tempPath_.clear();
    }
    if (sync_) {
        const int folder =
            open(DirectoryOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = folder >= 0 && fsync(folder) == 0;
        const int error = errno;
        if (folder >= 0)
            close(folder);
        targetPath_.clear();
        if (!synced)
            throw RunError(
                exitcode::kIoError,
                SystemErrorMessage(name_, "written, but its folder could not be flushed", error));
    }
    targetPath_.clear();
}

void OutputFile::Discard() noexcept {
    if (ownsFd_ && fd_ >= 0)
        close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (!tempPath_.empty()) {
        SignalBlock block;
        unlink(tempPath_.c_str());
        DisarmPending();
        tempPath_.clear();
    }
}

} // namespace lumaret::cliio
