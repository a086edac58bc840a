// The file system seam: how the question files are opened, read, written, synced, renamed and deleted.
// A path is relative to one working directory, or absolute, and may name a file in another directory
// (where a symbolic link leads). Every operation gives 0 or the errno of its failure; the record routines
// turn a failure into the fatal report. Tests wrap it to inject faults and watch the order of writes and
// syncs.
//
// Two programs on one QUIZ.DAT never write in turn: an action holds an exclusive advisory lock on the file
// for as long as it has it open, and a program that finds it locked is refused (EWOULDBLOCK).
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace marvent {

// Who may do what with a file: its mode bits and its owner.
struct FileAttributes {
    unsigned mode = 0;  // permission bits (07777)
    unsigned owner = 0;
    unsigned group = 0;
    std::int64_t modified = 0;  // when its content last changed, seconds since 1970 (setAttributes keeps it)
};

enum class LockKind { Shared, Exclusive };

// What a name stands for, symbolic links followed.
enum class FileKind { Missing, Regular, Directory, CharacterDevice, BlockDevice, Fifo, Socket, DanglingLink };

// Which file a name stands for, so that two names of one file are told equal. A missing file is known by
// the directory that would hold it and its last name there.
struct FileIdentity {
    FileKind kind = FileKind::Missing;
    std::uint64_t device = 0, inode = 0;  // of the file; of the directory that would hold a missing one
    std::string name;  // a missing file's last name; for a dangling link, the missing target it names
    bool sameFileAs(const FileIdentity& other) const {
        if (kind == FileKind::DanglingLink || other.kind == FileKind::DanglingLink) return false;
        if ((kind == FileKind::Missing) != (other.kind == FileKind::Missing)) return false;
        return device == other.device && inode == other.inode &&
               (kind != FileKind::Missing || name == other.name);
    }
};

class File {
  public:
    virtual ~File() = default;  // closes the file if still open, ignoring errors
    // Up to `out.size()` bytes from `offset`; `got` is how many the file has there (fewer at its end).
    [[nodiscard]] virtual int readAt(std::uint64_t offset, std::span<char> out, std::size_t& got) = 0;
    // All of `bytes` at `offset`; a write beyond the end makes the file longer (a gap reads as zeros).
    [[nodiscard]] virtual int writeAt(std::uint64_t offset, std::span<const char> bytes) = 0;
    [[nodiscard]] virtual int size(std::uint64_t& bytes) = 0;
    // Everything written so far is on the disk.
    [[nodiscard]] virtual int sync() = 0;
    [[nodiscard]] virtual int attributes(FileAttributes& out) = 0;
    // Sets the mode, and the owner where the process may give a file away.
    [[nodiscard]] virtual int setAttributes(const FileAttributes& attributes) = 0;
    // The first `size` bytes of the file mapped into memory for reading, valid until the file is closed
    // or destroyed: pages are read as they are touched, so a long input costs memory only as far as it
    // is read. ENOTSUP where files cannot be mapped (the caller reads them instead).
    [[nodiscard]] virtual int map(std::uint64_t size, const char*& bytes) {
        (void)size, (void)bytes;
        return ENOTSUP;
    }
    // Cuts the file back to `bytes` long.
    [[nodiscard]] virtual int truncate(std::uint64_t bytes) {
        (void)bytes;
        return ENOTSUP;
    }
    // After close nothing else may be called.
    [[nodiscard]] virtual int close() = 0;
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // Opens a regular file for reading and writing, creating it empty when it is missing. A symbolic link
    // whose target is missing is refused (ELOOP): its target is not created.
    [[nodiscard]] virtual int open(const std::string& name, std::unique_ptr<File>& file) = 0;
    // As open, and takes an exclusive advisory lock on the file without waiting, held until it is closed:
    // EWOULDBLOCK when another program holds it. The lock is on the file that bears the name once locked.
    [[nodiscard]] virtual int openLocked(const std::string& name, std::unique_ptr<File>& file) = 0;
    // Opens a file that exists, without creating it (ENOENT when missing), and locks it without waiting:
    // a shared lock for reading only, which many readers hold at once, or an exclusive one for reading and
    // writing, which keeps readers and the console program out. EWOULDBLOCK when the other kind is held.
    [[nodiscard]] virtual int openExisting(const std::string& name, LockKind lock,
                                           std::unique_ptr<File>& file) = 0;
    // Opens `name` as openExisting does (with `createMissing`, a missing file is created empty, as open
    // does), but waits for the lock instead of refusing: for files that every holder keeps locked only for
    // a moment, such as a results file that many sittings append to.
    [[nodiscard]] virtual int openWaiting(const std::string& name, LockKind lock, bool createMissing,
                                          std::unique_ptr<File>& file) {
        (void)name, (void)lock, (void)createMissing, (void)file;
        return ENOTSUP;
    }
    // Removes whatever bears the name (a file, a hard or symbolic link, dangling or not; never what a link
    // leads to), then creates a new empty file there that no other name can stand for (O_CREAT | O_EXCL |
    // O_NOFOLLOW), readable and writable only by its owner, and locks it as openLocked does, so that it is
    // locked already when it is renamed into place.
    [[nodiscard]] virtual int createNew(const std::string& name, std::unique_ptr<File>& file) = 0;
    // Creates the new file of a whole-file replace of `path` beside it, under a name no other writer has:
    // PATH.new.XXXXXX, the six characters drawn until the name is free (as mkstemp draws them), created
    // as createNew creates (O_EXCL, owner-only) and locked exclusively until it is closed, so that no one
    // else removes it while it is written. `name` is the name chosen. A file system without such names
    // uses PATH.new through createNew.
    [[nodiscard]] virtual int createTemporary(const std::string& path, std::string& name,
                                              std::unique_ptr<File>& file) {
        name = path + ".new";
        return createNew(name, file);
    }
    // Removes the new files of earlier replaces of `path` that their writers left (PATH.new and
    // PATH.new.XXXXXX): only those whose lock it can take, so never one that a writer still writes.
    [[nodiscard]] virtual int removeLeftovers(const std::string& path) {
        (void)path;
        return 0;
    }
    // Which file `name` stands for (links followed; a link to nothing is DanglingLink, with its target).
    [[nodiscard]] virtual int identify(const std::string& name, FileIdentity& out) {
        (void)name, (void)out;
        return ENOTSUP;
    }
    // Opens an existing character device or FIFO for writing only, written in place: never created,
    // never truncated. A FIFO waits for its reader.
    [[nodiscard]] virtual int openInPlace(const std::string& name, std::unique_ptr<File>& file) {
        (void)name, (void)file;
        return ENOTSUP;
    }
    // Takes an exclusive advisory lock on the directory `name` itself without waiting (EWOULDBLOCK when
    // another program holds it), held until `held` is closed. No file is created for it.
    [[nodiscard]] virtual int lockDirectory(const std::string& name, std::unique_ptr<File>& held) {
        (void)name, (void)held;
        return ENOTSUP;
    }
    // Puts `from` in the place of `to` in one step (both in one directory).
    [[nodiscard]] virtual int rename(const std::string& from, const std::string& to) = 0;
    [[nodiscard]] virtual int remove(const std::string& name) = 0;
    // Makes the entries (creations, renames, removals) of the directory that holds `path` durable (where
    // that directory may be written but not read, by syncing the file system that holds `path`).
    [[nodiscard]] virtual int syncDirectory(const std::string& path) = 0;
    // The path of the file that `name` stands for: `name` itself when it is no symbolic link (or missing,
    // to be created there), else the end of its chain of links, each link's target taken from the
    // directory that holds the link. A link to nothing, or a chain that comes round, fails with ELOOP.
    [[nodiscard]] virtual int resolve(const std::string& name, std::string& realPath) = 0;
    // Creates the directory `name` and every missing directory above it, each new one made durable in the
    // directory that holds it; 0 when it is there already. ENOTSUP where directories cannot be made.
    [[nodiscard]] virtual int makeDirectory(const std::string& name) {
        (void)name;
        return ENOTSUP;
    }

    // For a folder that several accounts share (a sitting's drop folder), ENOTSUP where not given:
    // Creates `name` with O_CREAT | O_EXCL | O_NOFOLLOW and the permission bits `mode` exactly (no umask),
    // unlocked; EEXIST when the name is taken.
    [[nodiscard]] virtual int createExclusive(const std::string& name, unsigned mode,
                                              std::unique_ptr<File>& file) {
        (void)name, (void)mode, (void)file;
        return ENOTSUP;
    }
    // Creates the directory `name` (in a directory that exists) with the permission bits `mode` exactly.
    [[nodiscard]] virtual int makeDirectoryWithMode(const std::string& name, unsigned mode) {
        (void)name, (void)mode;
        return ENOTSUP;
    }
    // Removes the empty directory `name`.
    [[nodiscard]] virtual int removeDirectory(const std::string& name) {
        (void)name;
        return ENOTSUP;
    }
    // The names in the directory `name`, without "." and "..", in no order.
    [[nodiscard]] virtual int listDirectory(const std::string& name, std::vector<std::string>& names) {
        (void)name, (void)names;
        return ENOTSUP;
    }
    // The login name of the account `uid`, or its number when it has none.
    virtual std::string accountName(unsigned uid) { return std::to_string(uid); }
};

// The file system of a directory: "." for the program, a temporary directory for a test session. When the
// directory cannot be opened, every operation fails with the reason.
std::unique_ptr<FileSystem> openWorkingDirectory(const std::string& directory);

}  // namespace marvent
