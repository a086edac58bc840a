// Q.DAT, the scratch file of the random sort, in the record layout of QUIZ.DAT: made anew for each sort
// and thrown away after it.
#pragma once

#include "quizfile/file_system.h"
#include "quizfile/record_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

inline constexpr const char* kScratchFileName = "Q.DAT";

class ScratchFile {
  public:
    explicit ScratchFile(FileSystem& files) : files_(files) {}
    ~ScratchFile() { (void)discard(); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Creates Q.DAT anew, empty and readable only by its owner: whatever bore the name is removed first (a
    // leftover, a hard or symbolic link; never what a link leads to), so the sort never writes through it.
    [[nodiscard]] FileFailure create();
    bool isOpen() const { return file_.isOpen(); }
    RecordFile& file() { return file_; }
    // Lets the file go unsynced (its content is of no use) and removes it: 0, or the errno of the removal.
    // One attempt: a removal that failed is told once.
    [[nodiscard]] int discard();

  private:
    FileSystem& files_;
    RecordFile file_;
    bool onDisk_ = false;
};

}  // namespace marvent
