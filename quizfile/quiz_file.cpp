/*
 * Resolves the path, locks the file, and only then keeps both, so a failure up to that point
 * leaves the object unopened.
 */
#include "quizfile/quiz_file.h"

#include <cerrno>

namespace marvent {

FileFailure QuizFile::open(FileSystem& files) {
    if (file_.isOpen()) return {EBUSY, FileStep::Open};
    std::string path;
    if (int e = files.resolve(kQuizFileName, path)) return {e, FileStep::Open};
    std::unique_ptr<File> file;
    if (int e = files.openLocked(path, file)) return {e, FileStep::Open};
    path_ = path;
    file_ = RecordFile(path, std::move(file));
    bool empty = false;
    // Record 1 starts at offset 0, so it lies beyond the end exactly when the size is 0.
    if (int e = file_.beyondEnd(1, empty)) return {e, FileStep::Access};
    if (empty) {
        if (int e = files.syncDirectory(path)) return {e, FileStep::Access};
    }
    return {};
}

}  // namespace marvent
