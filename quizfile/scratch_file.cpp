/*
 * Creates and deletes the scratch file, tracking its presence on disk apart from its being open,
 * so a repeated discard does nothing.
 */
#include "quizfile/scratch_file.h"

#include <cerrno>

namespace marvent {

FileFailure ScratchFile::create() {
    if (file_.isOpen()) return {EBUSY, FileStep::Open};
    std::unique_ptr<File> file;
    if (int e = files_.createNew(kScratchFileName, file)) return {e, FileStep::Open};
    file_ = RecordFile(kScratchFileName, std::move(file));
    onDisk_ = true;
    return {};
}

int ScratchFile::discard() {
    file_.drop();
    if (!onDisk_) return 0;
    // Cleared before the removal, so a failed one is reported once and not retried.
    onDisk_ = false;
    return files_.remove(kScratchFileName);
}

}  // namespace marvent
