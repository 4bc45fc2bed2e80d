// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/replace.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace lumaret::output {

namespace {

// The new file to remove if a signal ends the process: its folder's handle and its name in a
// fixed buffer, armed last so that the handler never sees half a name.
int g_pendingFolder = -1;
char g_pendingName[256];
volatile std::sig_atomic_t g_pendingArmed = 0;

constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The extended attribute that holds a file's POSIX access ACL.
constexpr const char *kAccessAcl = "system.posix_acl_access";

void ArmPending(int folder, const std::string &name) noexcept {
    g_pendingArmed = 0;
    if (name.size() >= sizeof g_pendingName)
        return;
    std::memcpy(g_pendingName, name.c_str(), name.size() + 1);
    g_pendingFolder = folder;
    g_pendingArmed = 1;
}

void DisarmPending() noexcept {
    g_pendingArmed = 0;
}

extern "C" void RemovePendingAndDie(int signalNumber) {
    if (g_pendingArmed)
        unlinkat(g_pendingFolder, g_pendingName, 0);
    // Installed with SA_RESETHAND, so this ends the process as the signal would.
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

/// Closes a descriptor at the end of a scope.
class ScopedFd {
  public:
    explicit ScopedFd(int fd) noexcept : fd_(fd) {}
    ~ScopedFd() {
        if (fd_ >= 0)
            close(fd_);
    }
    ScopedFd(const ScopedFd &) = delete;
    ScopedFd &operator=(const ScopedFd &) = delete;
    [[nodiscard]] int Get() const noexcept { return fd_; }

  private:
    int fd_;
};

std::string Reason(const std::string &what, int error) {
    return what + ": " + std::strerror(error);
}

std::pair<std::string, std::string> SplitPath(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

int OpenFolderNoSymlinks(const std::string &folder) noexcept {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, AT_FDCWD, folder.c_str(), &how, sizeof how);
    if (fd >= 0 || (errno != ENOSYS && errno != E2BIG && errno != EPERM))
        return static_cast<int>(fd);
    return detail::OpenFolderStepByStep(folder); // an older kernel, or a filter that bars it
}

/// The folder of the path by handle, and the name in it. With `follow`, symbolic links are
/// resolved here, once; the folder that comes out is then opened with none on the way, so
/// that a swap made later is seen.
struct OpenedFolder {
    int fd;
    std::string path; // with no symbolic link on it
    std::string leaf;
};
OpenedFolder OpenFolderOf(const std::string &path, bool follow) {
    auto [folder, leaf] = SplitPath(path);
    if (follow) {
        struct stat st {};
        if (char *real = realpath(path.c_str(), nullptr); real != nullptr) {
            std::tie(folder, leaf) = SplitPath(real);
            std::free(real);
        } else if (errno == ENOENT && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            throw Error(Failure::DanglingLink, path, "is a symbolic link to nothing");
        } else if (char *realFolder = realpath(folder.c_str(), nullptr); realFolder != nullptr) {
            folder = realFolder;
            std::free(realFolder);
        }
    }
    if (leaf.empty() || leaf == "." || leaf == "..")
        throw Error(Failure::IsDirectory, path, "is a directory");
    const int fd = OpenFolderNoSymlinks(folder);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            throw Error(Failure::LinkOnTheWay, path, "a folder on its path is a symbolic link",
                        error);
        if (error == ENOENT || error == ENOTDIR)
            throw Error(Failure::NotFound, path, Reason("cannot open its folder", error), error);
        throw Error(Failure::CannotCreate, path, Reason("cannot open its folder", error), error);
    }
    return {fd, folder, leaf};
}

/// Gives the new file fd everything the old file (`source`, an O_PATH handle with status st)
/// has that decides who may do what with it: owner and group, extended attributes with the
/// POSIX ACL among them, and mode. Throws when that cannot all be kept, so that access is
/// never widened.
void KeepMetadata(int fd, int source, int folder, const std::string &leaf, const struct stat &st,
                  const std::string &path) {
    const auto refuse = [&](const std::string &what, int error) {
        throw Error(Failure::CannotKeep, path,
                    "cannot keep its " + what + ": " + std::strerror(error) + "; left as it was",
                    error);
    };
    mode_t mode = st.st_mode & 07777;
    // The owner may be ours instead (a user cannot give files away; that narrows access), but
    // the group must stay: its permissions would otherwise go to another group.
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        if (fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
            refuse("group " + std::to_string(st.st_gid), errno);
        mode &= ~mode_t(06000); // never hand set-id bits to another owner
    }

    // The attributes are read through the handle's name under /proc, which reaches the very
    // file looked at; without /proc, through the name (which Commit checks again).
    const std::string handlePath = "/proc/self/fd/" + std::to_string(source);
    ScopedFd readable(access(handlePath.c_str(), F_OK) == 0
                          ? -1
                          : openat(folder, leaf.c_str(),
                                   O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    const auto list = [&](char *into, std::size_t size) {
        return readable.Get() >= 0 ? flistxattr(readable.Get(), into, size)
                                   : listxattr(handlePath.c_str(), into, size);
    };
    const auto get = [&](const char *name, void *into, std::size_t size) {
        return readable.Get() >= 0 ? fgetxattr(readable.Get(), name, into, size)
                                   : getxattr(handlePath.c_str(), name, into, size);
    };
    ssize_t length = list(nullptr, 0);
    std::vector<char> names(length > 0 ? static_cast<std::size_t>(length) : 0);
    if (length > 0)
        length = list(names.data(), names.size());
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
        ssize_t size = get(attribute, nullptr, 0);
        if (size >= 0) {
            value.resize(static_cast<std::size_t>(size) + 1);
            size = get(attribute, value.data(), value.size());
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

/// Renames `from` to `to` in the folder unless `to` exists; false with EEXIST when it does.
bool RenameNoReplace(int folder, const char *from, const char *to) noexcept {
    if (syscall(SYS_renameat2, folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE: a link cannot replace either.
    if (linkat(folder, from, folder, to, 0) != 0)
        return false;
    unlinkat(folder, from, 0);
    return true;
}

} // namespace

namespace detail {
int OpenFolderStepByStep(const std::string &folder) noexcept {
    int at = folder.starts_with('/') ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                     : open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t from = 0;
    while (at >= 0 && from < folder.size()) {
        const std::size_t slash = std::min(folder.find('/', from), folder.size());
        const std::string name = folder.substr(from, slash - from);
        from = slash + 1;
        if (name.empty() || name == ".")
            continue;
        const int next = openat(at, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        close(at);
        at = next;
        if (at < 0) {
            // A symbolic link opened with O_PATH | O_NOFOLLOW | O_DIRECTORY fails ENOTDIR.
            errno = error;
            struct stat st {};
            if (error == ENOTDIR &&
                fstatat(AT_FDCWD, folder.substr(0, slash).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISLNK(st.st_mode))
                errno = ELOOP;
        }
    }
    return at;
}
} // namespace detail

FileState FileState::Of(const struct stat &st) noexcept {
    return {st.st_dev,  st.st_ino,  static_cast<std::int64_t>(st.st_size),
            st.st_mtim, st.st_ctim, st.st_nlink};
}

bool FileState::SameAs(const FileState &other) const noexcept {
    const auto same = [](const timespec &a, const timespec &b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    };
    return device == other.device && inode == other.inode && size == other.size &&
           same(modified, other.modified) && same(changed, other.changed);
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

std::string PartialName(const std::string &leaf) {
    constexpr std::size_t kLongest = 200; // the name limit is 255 bytes
    std::string name = ".";
    if (leaf.size() <= kLongest) {
        name.append(leaf).append(".partial~");
        return name;
    }
    // A long name is shortened and told apart from others that begin alike by its hash.
    std::uint64_t hash = 14695981039346656037u;
    for (unsigned char c : leaf)
        hash = (hash ^ c) * 1099511628211u;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    name.append(leaf, 0, kLongest).append("-").append(hex).append(".partial~");
    return name;
}

Replacement Replacement::Open(const std::string &path, const ReplaceOptions &options) {
    Replacement r;
    r.path_ = path;
    r.sync_ = options.sync;
    OpenedFolder folder = OpenFolderOf(path, options.followSymlinks);
    r.folder_ = folder.fd;
    r.folderPath_ = std::move(folder.path);
    r.leaf_ = std::move(folder.leaf);
    struct stat st {};
    fstat(r.folder_, &st);
    r.folderId_ = {st.st_dev, st.st_ino};
    if (fstatat(r.folder_, r.leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throw Error(Failure::CannotCreate, path, Reason("cannot open", errno), errno);
        r.kind_ = Kind::Missing;
        return r;
    }
    if (S_ISLNK(st.st_mode))
        throw Error(Failure::SymbolicLink, path, "is a symbolic link");
    r.kind_ = S_ISREG(st.st_mode)   ? Kind::Regular
              : S_ISDIR(st.st_mode) ? Kind::Directory
                                    : Kind::Other;
    if (r.kind_ == Kind::Regular) {
        if (st.st_nlink > 1 && !options.breakLinks)
            throw Error(Failure::SeveralLinks, path,
                        "has " + std::to_string(st.st_nlink) +
                            " links; replacing it would split them");
        r.original_ = FileState::Of(st);
    }
    return r;
}

Replacement::Replacement(Replacement &&other) noexcept
    : folder_(other.folder_), fd_(other.fd_), kind_(other.kind_), sync_(other.sync_),
      named_(other.named_), path_(std::move(other.path_)),
      folderPath_(std::move(other.folderPath_)), leaf_(std::move(other.leaf_)),
      folderId_(other.folderId_), original_(other.original_) {
    other.folder_ = -1;
    other.fd_ = -1;
    other.named_ = false;
}

Replacement::~Replacement() {
    Discard();
    if (folder_ >= 0)
        close(folder_);
}

int Replacement::OpenOriginal() {
    const int fd =
        openat(folder_, leaf_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            throw Error(Failure::Changed, path_, "was replaced by a symbolic link meanwhile");
        throw Error(kind_ == Kind::Missing ? Failure::NotFound : Failure::CannotCreate, path_,
                    Reason("cannot open", error), error);
    }
    struct stat st {};
    fstat(fd, &st);
    const FileState now = FileState::Of(st);
    if (!original_ || now.device != original_->device || now.inode != original_->inode) {
        close(fd);
        throw Error(Failure::Changed, path_, "was replaced by another file meanwhile");
    }
    original_ = now;
    return fd;
}

int Replacement::OpenDirectly() {
    const int fd = openat(folder_, leaf_.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw Error(Failure::CannotCreate, path_, Reason("cannot open", errno), errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
        close(fd);
        throw Error(Failure::Changed, path_, "was replaced by another file meanwhile");
    }
    return fd;
}

int Replacement::Begin() {
    if (kind_ == Kind::Directory)
        throw Error(Failure::IsDirectory, path_, "is a directory");
    if (kind_ == Kind::Other)
        throw Error(Failure::NotRegular, path_, "is not a regular file");
    // A rename would replace a file that we could not write to; refuse as a redirection would.
    if (kind_ == Kind::Regular && faccessat(folder_, leaf_.c_str(), W_OK, 0) != 0)
        throw Error(Failure::CannotCreate, path_, Reason("cannot write", errno), errno);
    const std::string partial = PartialName(leaf_);
    unlinkat(folder_, partial.c_str(), 0); // left by a run that was killed while naming it
    // A new file is made as `>` makes one (0666 less the umask, or the folder's default ACL);
    // a replacement is private until it has the old file's permissions.
    const mode_t mode = kind_ == Kind::Missing ? 0666 : 0600;
    // Unnamed until it is complete, so that a killed run leaves nothing behind. It is named
    // by linkat() through /proc; without /proc, or where the file system has no O_TMPFILE,
    // it takes the partial name at once.
    if (access("/proc/self/fd", X_OK) == 0) {
        fd_ = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            throw Error(Failure::CannotCreate, path_,
                        Reason("cannot create a temporary file", errno), errno);
    }
    if (fd_ < 0) {
        SignalBlock block; // no interrupt between creating the file and recording its name
        fd_ = openat(folder_, partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     mode);
        if (fd_ < 0)
            throw Error(Failure::CannotCreate, path_,
                        Reason("cannot create a temporary file", errno), errno);
        ArmPending(folder_, partial);
        named_ = true;
    }
    if (kind_ == Kind::Regular) {
        const ScopedFd source(openat(folder_, leaf_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat st {};
        if (source.Get() < 0 || fstat(source.Get(), &st) != 0 || st.st_ino != original_->inode ||
            st.st_dev != original_->device) {
            Discard();
            throw Error(Failure::Changed, path_, "was replaced by another file meanwhile");
        }
        try {
            KeepMetadata(fd_, source.Get(), folder_, leaf_, st, path_);
        } catch (...) {
            Discard();
            throw;
        }
    }
    return fd_;
}

void Replacement::Commit() {
    const auto fail = [this](Failure failure, const std::string &reason, int error = 0) {
        Discard();
        throw Error(failure, path_, error != 0 ? Reason(reason, error) : reason, error);
    };
    if (fd_ < 0)
        fail(Failure::CannotCreate, "nothing to put in place");
    if (sync_ && fsync(fd_) != 0)
        fail(Failure::WriteFailed, "write failed", errno);
    const std::string partial = PartialName(leaf_);
    const bool fresh = kind_ == Kind::Missing;
    // The check that nobody changed the file since it was read: another program's save would
    // otherwise be lost. (A write through a descriptor that program keeps open after this
    // check cannot be seen.)
    const auto check = [&] {
        if (!FolderStillThere())
            fail(Failure::Changed, "its folder was moved or replaced meanwhile; left as it is");
        struct stat st {};
        const bool exists = fstatat(folder_, leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        if (fresh ? exists : !exists || !original_->SameAs(FileState::Of(st)))
            fail(Failure::Changed, fresh ? "was created by someone else meanwhile; left as it is"
                                         : "was changed by someone else meanwhile; left as it is");
    };
    SignalBlock block;
    if (!named_) {
        // linkat() cannot replace a file: a new file takes its name at once, a replacement
        // takes the partial name first.
        const std::string procPath = "/proc/self/fd/" + std::to_string(fd_);
        if (fresh)
            check();
        const char *name = fresh ? leaf_.c_str() : partial.c_str();
        if (linkat(AT_FDCWD, procPath.c_str(), folder_, name, AT_SYMLINK_FOLLOW) != 0) {
            const int error = errno;
            if (fresh && error == EEXIST)
                fail(Failure::Changed, "was created by someone else meanwhile; left as it is");
            fail(Failure::CannotCreate, "cannot replace", error);
        }
        if (!fresh) {
            ArmPending(folder_, partial);
            named_ = true;
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0)
        fail(Failure::WriteFailed, "write failed", errno);
    if (named_) {
        if (!fresh)
            check();
        const bool renamed = fresh
                                 ? RenameNoReplace(folder_, partial.c_str(), leaf_.c_str())
                                 : renameat(folder_, partial.c_str(), folder_, leaf_.c_str()) == 0;
        if (!renamed) {
            const int error = errno;
            if (error == EEXIST)
                fail(Failure::Changed, "was created by someone else meanwhile; left as it is");
            fail(Failure::CannotCreate, "cannot replace", error);
        }
        DisarmPending();
        named_ = false;
    }
    if (sync_) {
        // A handle opened by path alone cannot be flushed; the folder itself can.
        const ScopedFd folder(openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() < 0 || fsync(folder.Get()) != 0)
            throw Error(Failure::FolderNotFlushed, path_,
                        Reason("written, but its folder could not be flushed", errno), errno);
    }
}

bool Replacement::FolderStillThere() const noexcept {
    const ScopedFd now(OpenFolderNoSymlinks(folderPath_));
    struct stat st {};
    return now.Get() >= 0 && fstat(now.Get(), &st) == 0 &&
           std::pair(st.st_dev, st.st_ino) == folderId_;
}

void Replacement::Discard() noexcept {
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (named_) {
        SignalBlock block;
        unlinkat(folder_, PartialName(leaf_).c_str(), 0);
        DisarmPending();
        named_ = false;
    }
}

} // namespace lumaret::output
