// QUIZ.DAT while an action has it open: found once where its symbolic links lead, held under its
// exclusive lock, read and written a whole record at a time through its RecordFile.
#pragma once

#include <string>

#include "quizfile/file_system.h"
#include "quizfile/record_file.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

inline constexpr const char* kQuizFileName = "QUIZ.DAT";
// A new QUIZ.DAT is built under this name and then renamed over the old one (when QUIZ.DAT is a symbolic
// link, the new file is named after the real file and stands beside it).
inline constexpr const char* kReplacementFileName = "QUIZ.DAT.new";

class QuizFile {
  public:
    // Opens QUIZ.DAT, created empty when missing, where its symbolic links lead (a link to nothing is
    // refused), and locks it: EWOULDBLOCK when another program has it. A file found empty (one just
    // created) has its directory synced at once, so that the records synced into it later are not lost
    // with an entry that a power loss takes away.
    [[nodiscard]] FileFailure open(FileSystem& files);
    bool isOpen() const { return file_.isOpen(); }
    // The real file's path, while it is open.
    const std::string& path() const { return path_; }
    RecordFile& file() { return file_; }

  private:
    std::string path_;
    RecordFile file_;
};

}  // namespace marvent
