// The one way a whole new question file takes the place of the old: written beside the real file, synced,
// given the old file's permissions and owner, renamed over it in one step and the directory synced, so
// that an interruption at any point leaves either the old file or the whole new one under its name.
//
//     std::string path;
//     files.resolve("QUIZ.DAT", path);      // once: the real file, where symbolic links lead
//     files.openLocked(path, old);          // the old file, held for the whole replace
//     WholeFileReplace replace(files);
//     replace.start(path);                  // PATH.new beside it: empty, owner-only, locked
//     replace.file().write(...);            // records or bytes, in any order
//     old.file().attributes(attributes);
//     replace.commit(attributes, old);      // renamed over PATH; `old` is the new file from then on
//
// A failed step, or the end of the replace before its commit, leaves the new file to abandon(), which
// removes it (the destructor does too, unreported). Steps give a FileFailure; nothing here reports.
#pragma once

#include <string>
#include <string_view>

#include "quizfile/file_errors.h"
#include "quizfile/file_system.h"
#include "quizfile/record_file.h"

namespace marvent {

// 0, or the errno of a failed step and what the step was doing.
struct FileFailure {
    int error = 0;
    FileStep step = FileStep::Access;
    explicit operator bool() const { return error != 0; }
};

class WholeFileReplace {
  public:
    explicit WholeFileReplace(FileSystem& files) : files_(files) {}
    ~WholeFileReplace() { (void)abandon(); }
    WholeFileReplace(const WholeFileReplace&) = delete;
    WholeFileReplace& operator=(const WholeFileReplace&) = delete;

    // The name of the new file for the real file `path`: PATH.new, in the same directory.
    static std::string newFileName(const std::string& path) { return path + ".new"; }

    // Creates the new file for `path` (a path as FileSystem::resolve gives it), whatever bore its name
    // removed first. Nothing may be under way.
    [[nodiscard]] FileFailure start(const std::string& path);
    // Created and neither renamed into place nor abandoned.
    bool underWay() const { return underWay_; }
    // The new file, while the replace is under way.
    RecordFile& file() { return file_; }
    // Gives the new file `attributes` (the old file's permissions and owner), syncs it, renames it over
    // the real file and syncs that directory. From the rename on, `placed` holds the new file, still
    // locked, and what it held before (the old file) is let go; a failure of the directory sync comes
    // after that.
    [[nodiscard]] FileFailure commit(const FileAttributes& attributes, RecordFile& placed);
    // Closes and removes the new file if the replace is under way: 0, or the errno of the removal.
    [[nodiscard]] int abandon();

  private:
    FileSystem& files_;
    std::string path_;
    RecordFile file_;
    bool underWay_ = false;
};

// The whole replace in one call, for a caller that has every byte: `bytes` become the file at `path` (as
// FileSystem::resolve gives it), with the permissions and owner of `placed` when it is open (the old file)
// or else mode 0644 and the caller's own. Afterwards `placed` is the new file, open and locked; on failure
// no new file is left.
[[nodiscard]] FileFailure replaceWholeFile(FileSystem& files, const std::string& path, RecordFile& placed,
                                           std::string_view bytes);

}  // namespace marvent
