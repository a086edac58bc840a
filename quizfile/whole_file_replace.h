// The one way a whole new question file takes the place of the old: written beside the real file, synced,
// given the old file's permissions and owner, renamed over it in one step and the directory synced, so
// that an interruption at any point leaves either the old file or the whole new one under its name.
//
//     std::string path;
//     files.resolve("QUIZ.DAT", path);      // once: the real file, where symbolic links lead
//     files.openLocked(path, old);          // the old file, held for the whole replace
//     WholeFileReplace replace(files);
//     replace.start(path);                  // PATH.new.XXXXXX beside it: empty, owner-only, locked
//     replace.file().write(...);            // records or bytes, in any order
//     old.file().attributes(attributes);
//     replace.commit(attributes, old);      // renamed over PATH; `old` is the new file from then on
//
// The new file bears a name no other writer has, and stays locked until it is renamed, so that two writers
// of one name never take each other's file; leftovers of earlier replaces (a writer killed) are removed
// as the replace starts, each only once its lock is taken. A failed step, or the end of the replace before
// its commit, leaves the new file to abandon(), which removes it (the destructor does too, unreported).
// Steps give a FileFailure; nothing here reports.
#pragma once

#include <string>
#include <string_view>

#include "quizfile/file_failure.h"
#include "quizfile/file_system.h"
#include "quizfile/record_file.h"

namespace marvent {

// Which of the old file's owner and group the new file was given. The mode is the old file's either way.
struct Ownership {
    bool ownerKept = true;
    bool groupKept = true;
    // Neither: the old owner would be locked out of the file; such a replace is refused (EPERM).
    bool locksOut() const { return !ownerKept && !groupKept; }
};

class WholeFileReplace {
  public:
    explicit WholeFileReplace(FileSystem& files) : files_(files) {}
    ~WholeFileReplace() { (void)abandon(); }
    WholeFileReplace(const WholeFileReplace&) = delete;
    WholeFileReplace& operator=(const WholeFileReplace&) = delete;

    // Creates the new file for `path` (a path as FileSystem::resolve gives it), the leftovers of earlier
    // replaces that no one holds removed first. Nothing may be under way.
    [[nodiscard]] FileFailure start(const std::string& path);
    // Created and neither renamed into place nor abandoned.
    bool underWay() const { return underWay_; }
    // The new file's name while it is under way.
    const std::string& newFileName() const { return newName_; }
    // What commit could keep of the old owner and group.
    const Ownership& ownership() const { return ownership_; }
    // The new file, while the replace is under way.
    RecordFile& file() { return file_; }
    // Gives the new file `attributes` (the old file's permissions and owner), syncs it, renames it over
    // the real file and syncs that directory. When the owner and the group can both not be given, the
    // replace is refused (EPERM) and the new file is left to abandon(). From the rename on, `placed` holds
    // the new file, still locked, and what it held before (the old file) is let go; a failure of the
    // directory sync comes after that.
    [[nodiscard]] FileFailure commit(const FileAttributes& attributes, RecordFile& placed);
    // Closes and removes the new file if the replace is under way: 0, or the errno of the removal.
    [[nodiscard]] int abandon();

  private:
    FileSystem& files_;
    std::string path_, newName_;
    RecordFile file_;
    Ownership ownership_;
    bool underWay_ = false;
};

// The whole replace in one call, for a caller that has every byte: `bytes` become the file at `path` (as
// FileSystem::resolve gives it), with the permissions and owner of `placed` when it is open (the old file)
// or else mode 0644 and the caller's own. Afterwards `placed` is the new file, open and locked; on failure
// no new file is left. `kept`, when given, tells what of the old owner and group was kept.
[[nodiscard]] FileFailure replaceWholeFile(FileSystem& files, const std::string& path, RecordFile& placed,
                                           std::string_view bytes, Ownership* kept = nullptr);

}  // namespace marvent
