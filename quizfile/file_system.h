// The file system seam: how the question files are opened, read, written, synced, renamed and deleted,
// all relative to one working directory. Every operation gives 0 or the errno of its failure; the record
// routines turn a failure into the fatal report. Tests wrap it to inject faults and watch the order of
// writes and syncs.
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

namespace marvent {

// Who may do what with a file: its mode bits and its owner.
struct FileAttributes {
    unsigned mode = 0;  // permission bits (07777)
    unsigned owner = 0;
    unsigned group = 0;
};

enum class LockKind { Shared, Exclusive };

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
    [[nodiscard]] virtual int openExisting(const std::string& name, LockKind lock, std::unique_ptr<File>& file) = 0;
    // Opens `name` as openExisting does (with `createMissing`, a missing file is created empty, as open
    // does), but waits for the lock instead of refusing: for files that every holder keeps locked only for
    // a moment, such as a results file that many sittings append to.
    [[nodiscard]] virtual int openWaiting(const std::string& name, LockKind lock, bool createMissing,
                                          std::unique_ptr<File>& file) {
        (void)name, (void)lock, (void)createMissing, (void)file;
        return ENOTSUP;
    }
    // Creates a new empty file readable and writable only by its owner, replacing a leftover of that name,
    // and locks it as openLocked does, so that it is locked already when it is renamed into place.
    [[nodiscard]] virtual int createNew(const std::string& name, std::unique_ptr<File>& file) = 0;
    // Puts `from` in the place of `to` in one step.
    [[nodiscard]] virtual int rename(const std::string& from, const std::string& to) = 0;
    [[nodiscard]] virtual int remove(const std::string& name) = 0;
    // Makes the directory's entries (creations, renames, removals) durable.
    [[nodiscard]] virtual int syncDirectory() = 0;
};

// The file system of a directory: "." for the program, a temporary directory for a test session. When the
// directory cannot be opened, every operation fails with the reason.
std::unique_ptr<FileSystem> openWorkingDirectory(const std::string& directory);

}  // namespace marvent
