// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a regular file safely: the new text goes into a new file in the same folder,
// which takes the old file's owner, group, mode, ACL and extended attributes and is renamed
// over it once complete. Everything is done through a handle on the folder opened once at the
// start, so that a folder swapped for a symbolic link meanwhile cannot redirect the write.
//
//   auto file = Replacement::Open(path, options);    // the folder by handle, the name looked at
//   const int in = file.OpenOriginal();               // optional: read the old text
//   const int out = file.Begin();                     // the new file, still unnamed
//   ... write out ...
//   file.Commit();  // still the file that was read? then rename over it, else Error Changed
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <utility>

namespace lumaret::output {

/// What went wrong; the caller words it for its user.
enum class Failure {
    SymbolicLink,    ///< the name is a symbolic link (and following was not asked for)
    LinkOnTheWay,    ///< a folder on the path is a symbolic link (likewise)
    DanglingLink,    ///< following a symbolic link that points to nothing
    NotFound,        ///< a folder on the path, or the file to read, does not exist
    IsDirectory,     ///< the name is a folder
    NotRegular,      ///< the file is a device, pipe or socket, which cannot be replaced
    SeveralLinks,    ///< the file has other hard links, which a replacement would split
    CannotCreate,    ///< the folder cannot be opened or the new file cannot be made or named
    CannotKeep,      ///< owner, group, mode, ACL or an attribute cannot be kept
    Changed,         ///< someone else changed the file since it was looked at
    WriteFailed,     ///< flushing the new file failed
    FolderNotFlushed ///< replaced, but the folder could not be flushed to the disk
};

/// Why a replacement failed. what() is the reason without the path ("cannot create a
/// temporary file: No space left on device"); Path() is the path as the caller gave it.
class Error : public std::runtime_error {
  public:
    Error(Failure failure, std::string path, const std::string &reason, int errorNumber = 0)
        : std::runtime_error(reason), failure_(failure), path_(std::move(path)),
          errorNumber_(errorNumber) {}
    [[nodiscard]] Failure Kind() const noexcept { return failure_; }
    [[nodiscard]] const std::string &Path() const noexcept { return path_; }
    /// The errno behind it, 0 when there was none.
    [[nodiscard]] int ErrorNumber() const noexcept { return errorNumber_; }

  private:
    Failure failure_;
    std::string path_;
    int errorNumber_;
};

/// What tells whether a file is still the one that was read: the same inode with the same
/// size, modification time and change time (an edit that puts the mtime back changes ctime).
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    std::int64_t size = 0;
    timespec modified{};
    timespec changed{};
    nlink_t links = 0;

    [[nodiscard]] static FileState Of(const struct stat &st) noexcept;
    /// Same file, same content as far as the file system tells (links aside).
    [[nodiscard]] bool SameAs(const FileState &other) const noexcept;
};

struct ReplaceOptions {
    /// Follow symbolic links on the path and at its end (resolved once, at Open); otherwise
    /// any of them is refused.
    bool followSymlinks = false;
    /// Replace a file that has other hard links, which then keep the old text.
    bool breakLinks = false;
    /// Flush the new file and its folder to the disk, so that a power cut leaves the old file
    /// or the new one; off for scratch work.
    bool sync = true;
};

/// Removes a pending new file when SIGINT, SIGTERM, SIGHUP or SIGQUIT arrives, then lets the
/// signal end the process as usual. Call once, early.
void InstallInterruptCleanup();

/// The name a new file has between being named and replacing the old one, beside it:
/// ".NAME.partial~". A run that was killed in that moment leaves it; the next replacement of
/// the same file removes it.
[[nodiscard]] std::string PartialName(const std::string &leaf);

/// One replacement of the file at a path, or the creation of a new one there.
class Replacement {
  public:
    enum class Kind { Missing, Regular, Directory, Other };

    /// Opens the path's folder by handle and looks at the name in it. Throws Error for a
    /// symbolic link on the way (unless followed), a missing folder, or a regular file with
    /// other hard links (unless breakLinks).
    [[nodiscard]] static Replacement Open(const std::string &path,
                                          const ReplaceOptions &options = {});

    Replacement(Replacement &&other) noexcept;
    Replacement &operator=(Replacement &&) = delete;
    Replacement(const Replacement &) = delete;
    ~Replacement();

    [[nodiscard]] Kind What() const noexcept { return kind_; }
    [[nodiscard]] const std::string &Path() const noexcept { return path_; }
    /// The state of the file as it was looked at (nothing for a new file); Commit checks it.
    [[nodiscard]] const std::optional<FileState> &Original() const noexcept { return original_; }
    /// The folder's handle and the name in it, for whatever else is done beside the file.
    [[nodiscard]] int FolderFd() const noexcept { return folder_; }
    [[nodiscard]] const std::string &Leaf() const noexcept { return leaf_; }

    /// Opens the regular file for reading through the folder's handle (the caller closes it);
    /// throws Changed when the name no longer holds the file looked at. Commit then checks
    /// the state it has now.
    [[nodiscard]] int OpenOriginal();
    /// Opens a device or pipe for writing (the caller closes it); such files are written as
    /// they are, never replaced.
    [[nodiscard]] int OpenDirectly();
    /// Sets the state that Commit expects, for a caller that read the file long before.
    void Expect(const FileState &state) { original_ = state; }

    /// Makes the new file, with what the old one had that decides who may do what with it
    /// (a new file gets what the shell's `>` would give); returns its descriptor, which stays
    /// the replacement's. Throws Error (IsDirectory, NotRegular, CannotCreate, CannotKeep).
    int Begin();
    /// Flushes the new file, checks that the name still holds what was looked at (Changed
    /// otherwise, and nothing is replaced; so also when the folder's path no longer leads to
    /// the folder opened), then puts the new file in its place and flushes
    /// the folder.
    void Commit();
    /// Gives up: removes the new file, leaving the old one untouched.
    void Discard() noexcept;

  private:
    Replacement() = default;
    /// The folder's path still leads to the folder opened, with no symbolic link on the way.
    [[nodiscard]] bool FolderStillThere() const noexcept;

    int folder_ = -1;
    int fd_ = -1;
    Kind kind_ = Kind::Missing;
    bool sync_ = true;
    bool named_ = false; // the new file has the partial name
    std::string path_;
    std::string folderPath_;
    std::string leaf_;
    std::pair<dev_t, ino_t> folderId_{};
    std::optional<FileState> original_;
};

namespace detail {
/// Opens a folder by handle with no symbolic link anywhere on the way, one name at a time:
/// what openat2's RESOLVE_NO_SYMLINKS does where the kernel lacks it. -1 with errno set
/// (ELOOP for a link).
[[nodiscard]] int OpenFolderStepByStep(const std::string &folder) noexcept;
} // namespace detail

} // namespace lumaret::output
